// The journal window's portable rules: reading the journal in either
// encoding, the fixed date text, the two sort orders and the search.
#include "console/JournalRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "console/ArrearsLog.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using plat::Ansi;

// Each test gets its own directory, named after the test plus a random number, so runs of the same
// test cannot share a journal. TearDown deletes it.
class JournalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qv-journal-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    // Only a path: nothing creates the file, which the missing-file test relies on.
    path_ = (dir_ / "Log.dbl").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

TEST_F(JournalFile, AMissingFileHasNoRows) { EXPECT_TRUE(ReadJournal(path_).empty()); }

TEST_F(JournalFile, BinaryEntriesComeInFileOrderWithTheirElementNames) {
  TRecordTarget target;
  target.OpLog = path_;
  target.AdminID = "Desk";
  int second = 0;
  // Calls 0 and 1 give second 0, calls 2 and 3 give second 1. The second record is expected a
  // second after the first, in both its caption and its element name.
  target.Now = [&] { return plat::EncodeDateTime({2024, 3, 9, 14, 5, second++ / 2, 0}); };
  // The element name is "_" followed by the ddmmyyhhmmss of the record's time, so 09.03.2024
  // 14:05:00 gives "_090324140500".
  WriteUserRecord(kRecordJournal, {"_A", Ansi(u8"Админы"), Ansi(u8"Пётр"), "petr", 0, TUserParam::kPasswordChanged},
                  target);
  WriteUserRecord(kRecordJournal, {"_B", "Guests", "Anna", "anna", 0, TUserParam::kPasswordReset}, target);

  const std::vector<TJournalRow> rows = ReadJournal(path_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DateTime, "09.03.2024 14:05:00");
  // The cells follow kRowAttributes, then the element name. kPasswordChanged is journalled as the
  // text "Изменён пароль".
  const std::array<std::string, 6> first = {"Desk", Ansi(u8"Админы"), Ansi(u8"Пётр"), "petr",
                                            Ansi(u8"Изменён пароль"), "_090324140500"};
  EXPECT_EQ(rows[0].SubItems, first);
  EXPECT_EQ(rows[1].DateTime, "09.03.2024 14:05:01");
  EXPECT_EQ(rows[1].SubItems[2], "Anna");
  EXPECT_EQ(rows[1].SubItems[5], "_090324140501");
}

TEST_F(JournalFile, TextEntriesWithMissingAttributesGiveEmptyCells) {
  // A text journal in Windows-1251. Its second entry has no DateTime and no Name.
  std::ofstream(path_, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Log>\n"
      << "<_010124000000 DateTime=\"01.01.2024 00:00:00\" Name=\"" << Ansi(u8"Ёлкин") << "\"/>\n"
      << "<_020124000000 Login=\"x\"/>\n</Log>\n";
  const std::vector<TJournalRow> rows = ReadJournal(path_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DateTime, "01.01.2024 00:00:00");
  const std::array<std::string, 6> first = {"", "", Ansi(u8"Ёлкин"), "", "", "_010124000000"};
  EXPECT_EQ(rows[0].SubItems, first);
  // An empty caption is what JournalDate rejects, so such a row sorts among the texts that are no
  // dates.
  EXPECT_EQ(rows[1].DateTime, "");
  EXPECT_EQ(rows[1].SubItems[3], "x");
}

TEST_F(JournalFile, AFileThatIsNoXmlRaisesTheStoresError) {
  // The element `_1` is never closed, so the store cannot load the file.
  std::ofstream(path_, std::ios::binary) << "<Log><_1 DateTime=\"x\"></Log>";
  EXPECT_ANY_THROW(ReadJournal(path_));
}

TEST(JournalDateTest, OnlyTheFixedLayoutWithARealDateAndTimeReads) {
  // 2024 is a leap year, so 29 February encodes.
  const std::optional<plat::TDateTime> read = JournalDate("29.02.2024 23:59:58");
  ASSERT_TRUE(read);
  const plat::DateTimeParts p = plat::DecodeDateTime(*read);
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.month, 2);
  EXPECT_EQ(p.year, 2024);
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.second, 58);

  // The cases fail at three stages. Length or separators: "", one-digit day, "/", year first, no
  // seconds, trailing blank, "T". Digits: "0a". Encoding: the impossible dates and times.
  const char* rejected[] = {
      "",                      // a missing "DateTime"
      "29.02.2023 10:00:00",   // no 29 February that year
      "31.04.2024 10:00:00",   // April has 30 days
      "01.13.2024 10:00:00",   // month 13
      "01.01.2024 24:00:00",   // hour 24
      "01.01.2024 10:60:00",   // minute 60
      "1.01.2024 10:00:00",    // one-digit day
      "01/01/2024 10:00:00",   // another separator
      "2024.01.01 10:00:00",   // another order
      "01.01.2024 10:00",      // no seconds
      "01.01.2024 10:00:00 ",  // a trailing blank
      "01.01.2024T10:00:00",
      "0a.01.2024 10:00:00",
  };
  for (const char* text : rejected) EXPECT_FALSE(JournalDate(text)) << '"' << text << '"';
}

TEST(JournalDateTest, ReadingDoesNotDependOnTheLocalesDateFormat) {
  // The guard restores the global settings afterwards. Month-first order with "/" would read 13 as
  // a month if the locale were used.
  plat::FormatSettingsGuard guard;
  plat::GlobalFormatSettings().dateSeparator = '/';
  plat::GlobalFormatSettings().shortDateFormat = "mm/dd/yyyy";
  const std::optional<plat::TDateTime> read = JournalDate("13.01.2024 08:00:00");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, plat::EncodeDateTime({2024, 1, 13, 8, 0, 0, 0}));
}

// Sorted with the window's comparison, as the window's sort would order them.
std::vector<std::string> SortedDates(std::vector<std::string> dates, bool descending) {
  // The sort needs the comparison to stay consistent. Stable sorting keeps equal texts in input
  // order.
  std::stable_sort(dates.begin(), dates.end(), [&](const std::string& a, const std::string& b) {
    return CompareJournalDates(a, b, descending) < 0;
  });
  return dates;
}

TEST(JournalSortTest, DatesSortByTimeNotByTheirText) {
  // As text, "31.12.2023" would follow "01.01.2024" and "05.02" would follow "10.01".
  const std::vector<std::string> dates = {"01.01.2024 00:00:01", "31.12.2023 23:59:59", "10.01.2024 09:00:00",
                                          "05.02.2024 09:00:00", "10.01.2024 08:59:59"};
  const std::vector<std::string> ascending = {"31.12.2023 23:59:59", "01.01.2024 00:00:01", "10.01.2024 08:59:59",
                                              "10.01.2024 09:00:00", "05.02.2024 09:00:00"};
  EXPECT_EQ(SortedDates(dates, false), ascending);
  EXPECT_EQ(SortedDates(dates, true), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
  // Equal times give 0 in either direction, since negating 0 leaves 0.
  EXPECT_EQ(CompareJournalDates("10.01.2024 09:00:00", "10.01.2024 09:00:00", true), 0);
}

TEST(JournalSortTest, TextsThatAreNoDatesGoBeforeEveryDateAscendingAndAfterDescending) {
  // "31.02.2024" does not encode, so it sorts as text. By bytes, "" comes before "31..." (0x33),
  // which comes before "garbage" (0x67).
  const std::vector<std::string> dates = {"02.01.2024 00:00:00", "", "01.01.2024 00:00:00", "garbage",
                                          "31.02.2024 00:00:00"};
  const std::vector<std::string> ascending = {"", "31.02.2024 00:00:00", "garbage", "01.01.2024 00:00:00",
                                              "02.01.2024 00:00:00"};
  EXPECT_EQ(SortedDates(dates, false), ascending);
  // Descending is exactly the reverse, so texts that are no dates end up last.
  EXPECT_EQ(SortedDates(dates, true), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST(JournalSortTest, TextsCompareByUnsignedBytes) {
  const struct {
    std::string a, b;
    int order;
  } cases[] = {
      {"abc", "abd", -1},
      {"ab", "abc", -1},
      {"B", "a", -1},                                  // capitals before small letters
      {"z", Ansi(u8"а"), -1},                          // Latin before Cyrillic (0xE0)
      {Ansi(u8"Я"), Ansi(u8"а"), -1},                  // 0xDF before 0xE0
      {Ansi(u8"ё"), Ansi(u8"а"), -1},                  // 0xB8 before 0xE0, unlike the alphabet
      {Ansi(u8"Изменён пароль"), Ansi(u8"Изменён пароль"), 0},
  };
  // Each case also checks that swapping the arguments or sorting descending negates the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(CompareJournalTexts(c.a, c.b, false), c.order);
    EXPECT_EQ(CompareJournalTexts(c.b, c.a, false), -c.order);
    EXPECT_EQ(CompareJournalTexts(c.a, c.b, true), -c.order);
  }
}

// "ab" in "abc" fails because the text is longer than the cell. The Ё/ё pair shows that case
// folding covers letters outside the main Cyrillic range.
TEST(JournalSearchTest, CellsContainTheTextIgnoringCaseByTheCodePagesTables) {
  const struct {
    std::string cell, text;
    bool found;
  } cases[] = {
      {Ansi(u8"ИВАНОВ Пётр"), Ansi(u8"иванов"), true},
      {Ansi(u8"ЁЛКИН"), Ansi(u8"ёлк"), true},
      {"Admin", "MIN", true},
      {"01.02.2024 10:00:00", "02.2024", true},
      {Ansi(u8"Иванов"), Ansi(u8"Петров"), false},
      {"", "a", false},
      {"ab", "abc", false},
  };
  for (const auto& c : cases) EXPECT_EQ(JournalCellContains(c.cell, c.text), c.found) << c.cell << " / " << c.text;
}

}  // namespace
}  // namespace console
