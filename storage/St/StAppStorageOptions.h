// The options of an application storage: how Booleans, enumerations, sets,
// floats and dates travel as text, and what a missing or unreadable value
// reads as.
#pragma once

#include <string>
#include <string_view>

namespace storage {

class TStCustomAppStorageOptions {
 public:
  virtual ~TStCustomAppStorageOptions() = default;

  // Copies every value through its writer (the two word lists first).
  virtual void Assign(const TStCustomAppStorageOptions& source);

  // True only while both first words are not empty.
  bool BooleanAsString() const { return booleanAsString_; }
  void SetBooleanAsString(bool value);
  const std::u16string& BooleanStringTrueValues() const { return trueValues_; }
  // A list whose first word is empty turns BooleanAsString off.
  void SetBooleanStringTrueValues(std::u16string value);
  const std::u16string& BooleanStringFalseValues() const { return falseValues_; }
  void SetBooleanStringFalseValues(std::u16string value);
  // The text up to the first ",", trimmed of blanks.
  static std::u16string FirstWord(std::u16string_view list);
  std::u16string TrueWord() const { return FirstWord(trueValues_); }
  std::u16string FalseWord() const { return FirstWord(falseValues_); }
  // The value, upper-cased, equals one item of the list (upper-cased, split
  // at commas and blanks, double quotes grouping).
  static bool IsValueListString(std::u16string_view value, std::u16string_view list);

  bool EnumerationAsString = true;
  bool TypedIntegerAsString = true;
  bool SetAsString = false;
  bool DateTimeAsString = true;
  bool FloatAsString = false;
  bool DefaultIfReadConvertError = false;
  bool DefaultIfValueNotExists = true;
  bool StoreDefaultValues = true;
  bool StoreStringListAsSingleString = false;
  bool UseOldItemNameFormat = true;

 private:
  bool booleanAsString_ = true;
  std::u16string trueValues_ = u"TRUE, YES, Y";
  std::u16string falseValues_ = u"FALSE, NO, N";
};

}  // namespace storage
