// The operations journal as the journal window shows it: one row of texts per
// entry, the journal's fixed date text read without the locale, and the
// comparisons and the search the window sorts and finds rows with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DateTime.h"

namespace console {

// One journal entry. Texts are single-byte strings in the system code page.
struct TJournalRow {
  std::string DateTime;  // the row's caption
  // "AdminID", "Group", "Name", "Login", "Log" and the entry's element name.
  std::array<std::string, 6> SubItems;
};

// The entries of the journal file, in file order; none when the file does
// not exist. The file may be text or binary XML; one that cannot be read
// raises the XML store's error.
std::vector<TJournalRow> ReadJournal(const std::string& fileName);

// The time of a "dd.mm.yyyy hh:mm:ss" text, read by its fixed layout rather
// than by the locale's date order and separators; nothing for a text of any
// other layout or an impossible date or time.
std::optional<plat::TDateTime> JournalDate(std::string_view text);

// Negative when `a` goes first. Dates in time order, the latest first when
// `descending`. A text that is not a journal date counts as earlier than
// every date, and two such texts go by their bytes, so one damaged entry
// cannot stop the sort and the order stays the same every time.
int CompareJournalDates(const std::string& a, const std::string& b, bool descending);

// Byte by byte as unsigned values (Cyrillic in Windows-1251 byte order),
// reversed when `descending`.
int CompareJournalTexts(const std::string& a, const std::string& b, bool descending);

// Whether `cell` contains `text`, ignoring letter case by the Windows-1251
// case tables.
bool JournalCellContains(const std::string& cell, const std::string& text);

}  // namespace console
