/*
 * Holds the storage options and settles how Boolean text is written and recognised. Each word list
 * is comma-separated, and only its first word is ever written. BooleanAsString can be on only
 * while both first words are non-empty: the list setters can switch it off but never on.
 * IsValueListString compares a value case-insensitively with every item of a list, where items
 * split at commas and blanks and double quotes group.
 */
#include "storage/St/StAppStorageOptions.h"

#include <vector>

#include "storage/util/LibStrings.h"

namespace storage {

namespace {

// Blank means a space or a control code from 9 to 13 (tab through carriage return).
bool IsBlank(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }

std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

// Comma text: items separated by commas or blanks, double quotes group.
std::vector<std::u16string> CommaItems(std::u16string_view s) {
  std::vector<std::u16string> items;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == u',' || (s[i] > 0 && s[i] <= u' '))) ++i;
    if (i >= s.size()) break;
    std::u16string item;
    if (s[i] == u'"') {
      ++i;
      while (i < s.size()) {
        if (s[i] == u'"') {
          // A doubled quote inside quotes yields one quote, e.g. "a""b" gives a"b; an unclosed
          // quote runs to the end of the text.
          if (i + 1 < s.size() && s[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += s[i++];
      }
    } else {
      while (i < s.size() && s[i] != u',' && !(s[i] > 0 && s[i] <= u' ')) item += s[i++];
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

void TStCustomAppStorageOptions::Assign(const TStCustomAppStorageOptions& source) {
  if (&source == this) return;
  // The lists are copied before the flag because SetBooleanAsString checks the words the object
  // holds at that moment.
  SetBooleanStringTrueValues(source.trueValues_);
  SetBooleanStringFalseValues(source.falseValues_);
  SetBooleanAsString(source.booleanAsString_);
  EnumerationAsString = source.EnumerationAsString;
  TypedIntegerAsString = source.TypedIntegerAsString;
  SetAsString = source.SetAsString;
  DateTimeAsString = source.DateTimeAsString;
  FloatAsString = source.FloatAsString;
  DefaultIfReadConvertError = source.DefaultIfReadConvertError;
  DefaultIfValueNotExists = source.DefaultIfValueNotExists;
  StoreDefaultValues = source.StoreDefaultValues;
  StoreStringListAsSingleString = source.StoreStringListAsSingleString;
  UseOldItemNameFormat = source.UseOldItemNameFormat;
}

void TStCustomAppStorageOptions::SetBooleanAsString(bool value) {
  booleanAsString_ = value && !TrueWord().empty() && !FalseWord().empty();
}

void TStCustomAppStorageOptions::SetBooleanStringTrueValues(std::u16string value) {
  trueValues_ = std::move(value);
  if (TrueWord().empty()) booleanAsString_ = false;
}

void TStCustomAppStorageOptions::SetBooleanStringFalseValues(std::u16string value) {
  falseValues_ = std::move(value);
  if (FalseWord().empty()) booleanAsString_ = false;
}

std::u16string TStCustomAppStorageOptions::FirstWord(std::u16string_view list) {
  const size_t comma = list.find(u',');
  // For example, " YES , Y" gives "YES"; a list that starts with a comma gives an empty word.
  return Trim(comma == std::u16string_view::npos ? list : list.substr(0, comma));
}

bool TStCustomAppStorageOptions::IsValueListString(std::u16string_view value, std::u16string_view list) {
  const std::u16string upperValue = StrUpper(value);
  for (const std::u16string& item : CommaItems(StrUpper(list)))
    if (item == upperValue) return true;
  return false;
}

}  // namespace storage
