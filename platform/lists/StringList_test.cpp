// Tests of the string list: sorted insertion and the duplicates rule, Find,
// sorting, case sensitivity with Cyrillic text, and its errors.
#include "platform/lists/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const TStrings& strings) {
  Lines out;
  for (int i = 0; i < strings.Count(); ++i) out.push_back(strings.Strings(i));
  return out;
}

// Each case builds the sorted list a, B, c and then adds "b", which equals "B" when case is
// ignored; the expected index and lines show where each duplicates rule puts the second B, or that
// it drops or rejects it.
TEST(StringList, SortedInsertionFollowsTheDuplicatesRule) {
  const struct {
    TDuplicates rule;
    Lines lines;
    // What Add("b") must return; it is never compared for the rule that raises.
    int indexOfSecondB;
    bool raises;
  } cases[] = {
      {dupIgnore, {"a", "B", "c"}, 1, false},
      {dupAccept, {"a", "b", "B", "c"}, 1, false},  // goes before its equal
      {dupError, {"a", "B", "c"}, -1, true},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.rule);
    // "c" goes into the empty list at 0, "a" sorts before it at 0, and "B" falls between them at
    // 1.
    EXPECT_EQ(list.Add("c"), 0);
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("B"), 1);
    // If Add throws, the EXPECT_FALSE is skipped and the catch checks that this rule was meant to
    // raise; if not, EXPECT_FALSE checks that it was not.
    try {
      EXPECT_EQ(list.Add("b"), c.indexOfSecondB);
      EXPECT_FALSE(c.raises) << "rule " << c.rule;
    } catch (const EStringListError& e) {
      EXPECT_TRUE(c.raises) << "rule " << c.rule;
      EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // Checked on both paths, so a rejected duplicate must leave the three lines as they were.
    EXPECT_EQ(LinesOf(list), c.lines) << "rule " << c.rule;
  }
}

// "X" equals "x" when case is ignored, yet the unsorted list appends it despite dupError, and
// IndexOf still finds the first of the two.
TEST(StringList, AnUnsortedListTakesDuplicatesWhateverTheRule) {
  TStringList list;
  list.SetDuplicates(dupError);
  list.Add("x");
  EXPECT_EQ(list.Add("X"), 1);
  EXPECT_EQ(list.IndexOf("x"), 0);
}

// Sorted without case, the list reads alpha, then the three spellings of charlie at 1 to 3, then
// delta at 4 and echo at 5. Find reports the first equal line, or else where the string would be
// inserted: "bravo" would go at 1, "0" sorts before every letter at 0, and "foxtrot" would go at
// Count, 6.
TEST(StringList, FindGivesTheFirstMatchOrTheInsertionPoint) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  for (const char* s : {"delta", "alpha", "Charlie", "charlie", "echo", "CHARLIE"}) list.Add(s);
  const struct {
    const char* s;
    bool found;
    int index;
  } cases[] = {
      {"charlie", true, 1}, {"ALPHA", true, 0}, {"echo", true, 5},
      {"0", false, 0},      {"bravo", false, 1}, {"foxtrot", false, 6},
  };
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_EQ(list.Find(c.s, index), c.found) << c.s;
    EXPECT_EQ(index, c.index) << c.s;
    // IndexOf agrees with Find on hits and gives -1 on every miss.
    EXPECT_EQ(list.IndexOf(c.s), c.found ? c.index : -1) << c.s;
  }
}

TEST(StringList, CyrillicMatchesWithoutCaseUnlessCaseSensitive) {
  TStringList list;
  // Ansi turns the UTF-8 literals into the code-page bytes the list stores; matching without case
  // folds Cyrillic letters, as it does Latin ones.
  for (const char8_t* s : {u8"привет", u8"Ёлка", u8"мир", u8"Ключ=Значение"}) list.Add(Ansi(s));
  EXPECT_EQ(list.IndexOf(Ansi(u8"ПРИВЕТ")), 0);
  EXPECT_EQ(list.IndexOf(Ansi(u8"ёлка")), 1);
  EXPECT_EQ(list.IndexOf(Ansi(u8"елка")), -1);  // е is not ё
  EXPECT_EQ(list.IndexOfName(Ansi(u8"КЛЮЧ")), 3);
  EXPECT_EQ(list.Values(Ansi(u8"ключ")), Ansi(u8"Значение"));

  // Once case counts, it counts for names too, so "ключ" no longer finds "Ключ=Значение".
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(Ansi(u8"ПРИВЕТ")), -1);
  EXPECT_EQ(list.IndexOf(Ansi(u8"привет")), 0);
  EXPECT_EQ(list.IndexOfName(Ansi(u8"ключ")), -1);

  TStringList sorted;
  sorted.SetSorted(true);
  // The expected order puts the Latin words before the Cyrillic ones and ignores case within each
  // script ("apple" before "Banana", "Альфа" before "бета").
  for (const char8_t* s : {u8"Гамма", u8"бета", u8"cherry", u8"Альфа", u8"Banana", u8"apple"}) {
    sorted.Add(Ansi(s));
  }
  EXPECT_EQ(LinesOf(sorted), (Lines{"apple", "Banana", "cherry", Ansi(u8"Альфа"), Ansi(u8"бета"),
                                    Ansi(u8"Гамма")}));
  int index = -1;
  EXPECT_TRUE(sorted.Find(Ansi(u8"БЕТА"), index));
  EXPECT_EQ(index, 4);
}

// "A" and "a" are equal when case is ignored, and the sort keeps them in the order they were
// added; each object moves with its line.
TEST(StringList, SortingCarriesObjectsAndKeepsEqualLinesInOrder) {
  int o1 = 1, o2 = 2, o3 = 3, o4 = 4;
  TStringList list;
  list.AddObject("b", &o1);
  list.AddObject("A", &o2);
  list.AddObject("a", &o3);
  list.AddObject("C", &o4);
  int changes = 0;
  // The handler is set after the AddObject calls, so only the sort that SetSorted(true) performs
  // is counted here.
  list.SetOnChange([&changes](TStringList&) { ++changes; });
  list.SetSorted(true);
  EXPECT_EQ(LinesOf(list), (Lines{"A", "a", "b", "C"}));
  EXPECT_EQ(list.Objects(0), &o2);
  EXPECT_EQ(list.Objects(1), &o3);
  EXPECT_EQ(list.Objects(3), &o4);
  EXPECT_EQ(changes, 1);
  list.Sort();  // sorted already: nothing happens
  EXPECT_EQ(changes, 1);

  // Byte order puts upper case first; the sorted list re-sorts itself.
  list.SetCaseSensitive(true);
  // In byte order every upper-case letter sorts before every lower-case one, so "C" now comes
  // before "a".
  EXPECT_EQ(LinesOf(list), (Lines{"A", "C", "a", "b"}));
  EXPECT_EQ(changes, 2);
  int index = -1;
  // Now that case counts, "c" sorts after "b", so its insertion point is the end of the list, 4.
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 4);
}

// The callback gets the list and two indexes, and a negative, zero or positive result orders line
// i before, equal to or after line j. Here lines order by length, and the expected equal-length
// pairs a, e and bb, dd keep their input order.
TEST(StringList, CustomSortOrdersByTheCallersCompare) {
  TStringList list;
  list.SetCommaText("ccc,a,bb,dd,e");
  std::vector<std::pair<int, int>> asked;
  list.CustomSort([&asked](TStringList& l, int i, int j) {
    asked.emplace_back(i, j);
    return static_cast<int>(l.Strings(i).size()) - static_cast<int>(l.Strings(j).size());
  });
  EXPECT_EQ(LinesOf(list), (Lines{"a", "e", "bb", "dd", "ccc"}));
  // Every index handed to the callback must name one of the five lines, since it reads them with
  // Strings.
  for (const auto& [i, j] : asked) {
    EXPECT_TRUE(i >= 0 && i < 5 && j >= 0 && j < 5);
  }
}

// Each case runs on a fresh two-line list and expects the error's exact message, which names the
// offending index; afterwards the list must still read a, b.
TEST(StringList, MisuseRaisesStringListError) {
  const struct {
    std::function<void(TStringList&)> operation;
    bool sorted;
    const char* message;
  } cases[] = {
      {[](TStringList& l) { l.Insert(0, "x"); }, true, "Operation not allowed on sorted list"},
      {[](TStringList& l) { l.SetStrings(0, "x"); }, true, "Operation not allowed on sorted list"},
      {[](TStringList& l) { l.Exchange(0, 1); }, true, "Operation not allowed on sorted list"},
      {[](TStringList& l) { l.Move(0, 1); }, true, "Operation not allowed on sorted list"},
      {[](TStringList& l) { l.Strings(2); }, false, "List index out of bounds (2)"},
      {[](TStringList& l) { l.Objects(-1); }, false, "List index out of bounds (-1)"},
      {[](TStringList& l) { l.SetObjects(2, nullptr); }, false, "List index out of bounds (2)"},
      {[](TStringList& l) { l.Insert(3, "x"); }, false, "List index out of bounds (3)"},
      {[](TStringList& l) { l.Delete(2); }, false, "List index out of bounds (2)"},
      {[](TStringList& l) { l.Exchange(1, 2); }, false, "List index out of bounds (2)"},
      {[](TStringList& l) { l.Move(0, 5); }, false, "List index out of bounds (5)"},
      {[](TStringList& l) { l.Names(9); }, false, "List index out of bounds (9)"},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetCommaText("a,b");
    // "a,b" is already in order, so making it sorted moves nothing.
    list.SetSorted(c.sorted);
    try {
      c.operation(list);
      // Reached only when the operation failed to throw.
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"})) << c.message;
  }
}

// Insert at Count (3) appends "d" and Insert at 0 puts "z" first; Move(0, 4) then takes "z" to the
// end. Move(3, 1) brings "d" to index 1 (a, d, b, c, z), and Exchange(0, 4) swaps the ends.
TEST(StringList, InsertMoveAndExchangeOnAnUnsortedList) {
  TStringList list;
  list.SetCommaText("a,b,c");
  list.Insert(3, "d");
  list.Insert(0, "z");
  list.Move(0, 4);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c", "d", "z"}));
  list.Move(3, 1);
  list.Exchange(0, 4);
  EXPECT_EQ(LinesOf(list), (Lines{"z", "d", "b", "c", "a"}));
}

}  // namespace
}  // namespace plat
