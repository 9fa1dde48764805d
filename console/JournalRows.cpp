// The journal's rows, its fixed date text, and the comparisons and search of
// the journal window.
#include "console/JournalRows.h"

#include <algorithm>
#include <cstring>

#include "platform/io/Stream.h"
#include "xml/AnsiText.h"
#include "xml/XmlStore.h"

namespace console {
namespace {

// The order here is the order of SubItems[0] to SubItems[4]; SubItems[5] is filled from the
// element name instead, so adding an attribute means moving that index too.
constexpr const char* kRowAttributes[] = {"AdminID", "Group", "Name", "Login", "Log"};

// Reads `count` decimal digits starting at `at`, most significant first, so "08" gives 8 and
// "2024" gives 2024. It does not check bounds: the caller must have checked the text's length
// first. On a non-digit it returns false, leaving a partial value.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

template <class T>
int Order(const T& a, const T& b) {
  // A three-way result built from `operator<` alone, so it works for sizes and dates alike:
  // Order(3, 5) is -1, Order(5, 5) is 0.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// memcmp compares unsigned bytes, so Cyrillic sorts above Latin whatever the
// signedness of char.
int CompareBytes(std::string_view a, std::string_view b) {
  // Only the common prefix is compared here. When it matches, the shorter text goes first: "ab"
  // against "abc" compares 2 equal bytes and then gives -1 by size.
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c < 0 ? -1 : 1;
  return Order(a.size(), b.size());
}

}  // namespace

// Each child of the root element becomes one row, so an entry with no attributes still gives a row
// of empty cells.
std::vector<TJournalRow> ReadJournal(const std::string& fileName) {
  std::vector<TJournalRow> rows;
  if (!plat::FileExists(fileName)) return rows;
  const xml::Ptr<xml::IXmlDocument> document = xml::NewXmlDocument({}, "1.0");
  document->LoadFromFile(fileName);
  const xml::Ptr<xml::IXmlElement> root = document->DocumentElement();
  // A document without a root element yields no rows rather than failing.
  if (!root) return rows;
  const xml::Ptr<xml::IXmlNodeList> entries = root->ChildNodes();
  rows.reserve(static_cast<size_t>(entries->Count()));
  for (int32_t i = 0; i < entries->Count(); ++i) {
    const xml::Ptr<xml::IXmlNode> entry = entries->Item(i);
    // The row is added before it is filled, so rows keep the file's order and stay aligned with
    // their entries.
    TJournalRow& row = rows.emplace_back();
    row.DateTime = entry->AttrText("DateTime");
    for (size_t a = 0; a < std::size(kRowAttributes); ++a) row.SubItems[a] = entry->AttrText(kRowAttributes[a]);
    row.SubItems[5] = entry->NodeName();
  }
  return rows;
}

// The layout is checked before any digit is read, so every index ReadDigits touches lies inside
// the 19 characters.
std::optional<plat::TDateTime> JournalDate(std::string_view text) {
  // dd.mm.yyyy hh:mm:ss
  if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  plat::DateTimeParts parts;
  if (!ReadDigits(text, 0, 2, parts.day) || !ReadDigits(text, 3, 2, parts.month) ||
      !ReadDigits(text, 6, 4, parts.year) || !ReadDigits(text, 11, 2, parts.hour) ||
      !ReadDigits(text, 14, 2, parts.minute) || !ReadDigits(text, 17, 2, parts.second))
    return std::nullopt;
  plat::TDateTime value = 0;
  // The parts are only digits at this point. Encoding is what rejects an impossible date or time
  // such as 31.04 or hour 24.
  if (!plat::TryEncodeDateTime(parts, value)) return std::nullopt;
  return value;
}

int CompareJournalDates(const std::string& a, const std::string& b, bool descending) {
  const std::optional<plat::TDateTime> da = JournalDate(a), db = JournalDate(b);
  int order;
  // With two dates, time decides. With one, the text that is no date comes first, e.g. "" against
  // "01.01.2024 00:00:00" gives -1. With none, the bytes decide, so the order never depends on
  // input order.
  if (da && db)
    order = Order(*da, *db);
  else if (da || db)
    order = da ? 1 : -1;  // the text that is no date goes first
  else
    order = CompareBytes(a, b);
  // The whole result is negated, so when descending, texts that are no dates come last.
  return descending ? -order : order;
}

int CompareJournalTexts(const std::string& a, const std::string& b, bool descending) {
  const int order = CompareBytes(a, b);
  return descending ? -order : order;
}

bool JournalCellContains(const std::string& cell, const std::string& text) {
  // The search text is the first argument and the cell the second. A position above zero counts as
  // found.
  return xml::PosNoCase(text, cell) > 0;
}

}  // namespace console
