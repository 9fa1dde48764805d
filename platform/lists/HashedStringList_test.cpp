// Tests of the hashed string list: its lookups agree with the plain list's
// through inserts, deletes, sorting and changes of case sensitivity.
#include "platform/lists/HashedStringList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Words that differ only in case, Cyrillic ones included, some as names of
// name-value lines, and lines without a name.
std::vector<std::string> Vocabulary() {
  // Each UTF-8 literal goes through Ansi before use, so both lists hold the same narrow strings
  // that their comparisons work on.
  std::vector<std::string> words;
  for (const char8_t* w : {u8"Key", u8"KEY", u8"key=1", u8"Key=2", u8"ключ", u8"КЛЮЧ=3",
                           u8"Ёж", u8"ёж=4", u8"еж", u8"=empty", u8"", u8"x:y", u8"X:z", u8"plain"}) {
    words.push_back(Ansi(w));
  }
  return words;
}

// Both lists are asked the same questions: each probe word is looked up whole with IndexOf, and
// its name part with IndexOfName, and the indexes must match.
void ExpectSameAnswers(const THashedStringList& hashed, const TStringList& plain,
                       const std::vector<std::string>& probes, int step) {
  ASSERT_EQ(hashed.Count(), plain.Count());
  for (const auto& probe : probes) {
    EXPECT_EQ(hashed.IndexOf(probe), plain.IndexOf(probe)) << "step " << step << " IndexOf " << probe;
    // The name is the text before the first '=' or ':'; with neither there, find_first_of gives
    // npos and substr keeps the whole word, so "x:y" gives "x", "plain" gives "plain" and "=empty"
    // gives "".
    const std::string name = probe.substr(0, probe.find_first_of("=:"));
    EXPECT_EQ(hashed.IndexOfName(name), plain.IndexOfName(name))
        << "step " << step << " IndexOfName " << name;
  }
}

TEST(HashedStringList, AgreesWithThePlainListThroughEveryKindOfChange) {
  const auto words = Vocabulary();
  // A fixed seed makes a failure repeat at the same step number.
  std::mt19937 random(20240601);
  // Returns 0 to n-1; n must be positive, which the callers below keep by adding one or checking
  // Count first.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  THashedStringList hashed;
  TStringList plain;
  // With dupAccept a sorted list takes in repeated words too, so lookups must choose the first of
  // several equal lines.
  hashed.SetDuplicates(dupAccept);
  plain.SetDuplicates(dupAccept);
  for (int step = 0; step < 400; ++step) {
    const std::string& word = words[pick(static_cast<int>(words.size()))];
    // Out of ten, three picks add, one inserts, two delete, one replaces, and one each toggles
    // sorting, case sensitivity and the separator.
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
        hashed.Add(word);
        plain.Add(word);
        break;
      case 3:
        // Insert raises on a sorted list, so inserts and replacements run only while the list is
        // unsorted.
        if (!plain.Sorted()) {
          // Count itself is a valid position and appends.
          const int at = pick(plain.Count() + 1);
          hashed.Insert(at, word);
          plain.Insert(at, word);
        }
        break;
      case 4:
      case 5:
        if (plain.Count() > 0) {
          const int at = pick(plain.Count());
          hashed.Delete(at);
          plain.Delete(at);
        }
        break;
      case 6:
        if (!plain.Sorted() && plain.Count() > 0) {
          const int at = pick(plain.Count());
          hashed.SetStrings(at, word);
          plain.SetStrings(at, word);
        }
        break;
      case 7: {
        const bool sorted = pick(2) == 0;
        hashed.SetSorted(sorted);
        plain.SetSorted(sorted);
        break;
      }
      case 8: {
        // Only one pick in three is case-sensitive, so most steps run where words that differ only
        // in case count as equal.
        const bool caseSensitive = pick(3) == 0;
        hashed.SetCaseSensitive(caseSensitive);
        plain.SetCaseSensitive(caseSensitive);
        break;
      }
      case 9: {
        const char separator = pick(2) == 0 ? '=' : ':';
        hashed.SetNameValueSeparator(separator);
        plain.SetNameValueSeparator(separator);
        break;
      }
    }
    // The lookups are compared only once both lists hold the same lines; ASSERT stops at the first
    // step where they part.
    ASSERT_TRUE(hashed.Equals(plain)) << "step " << step;
    ExpectSameAnswers(hashed, plain, words, step);
  }
}

TEST(HashedStringList, FindsTheFirstOfEqualLinesAndForgetsDeletedOnes) {
  THashedStringList list;
  list.SetText(Ansi(u8"a=1\nМир\nA=2\nмир\nb"));
  EXPECT_EQ(list.IndexOf(Ansi(u8"МИР")), 1);
  EXPECT_EQ(list.IndexOfName("A"), 0);
  EXPECT_EQ(list.Values("a"), "1");
  list.Delete(1);
  EXPECT_EQ(list.IndexOf(Ansi(u8"МИР")), 2);
  list.Delete(0);
  EXPECT_EQ(list.IndexOfName("a"), 0);
  EXPECT_EQ(list.Values("a"), "2");
  list.BeginUpdate();
  list.Delete(0);
  // Inside a bracket the tables already follow the change.
  EXPECT_EQ(list.IndexOfName("a"), -1);
  list.Add("a=3");
  // After the bracketed delete and the Add the lines are мир, b, a=3.
  EXPECT_EQ(list.IndexOfName("A"), 2);
  list.EndUpdate();
  EXPECT_EQ(list.IndexOf("missing"), -1);
}

}  // namespace
}  // namespace plat
