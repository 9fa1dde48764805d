// Tests of type descriptions and of set and enumeration texts.
#include "storage/util/LibRTTI.h"

#include <gtest/gtest.h>

#include "platform/lists/StringList.h"
#include "storage/util/LibErrors.h"

namespace storage {
namespace {

// Five names, values 0..4.
const plat::TTypeInfo& Letters() {
  static const plat::TTypeInfo t = plat::TTypeInfo::Enumeration("TLetter", {"a", "b", "c", "d", "e"});
  return t;
}
const plat::TTypeInfo& LetterSet() {
  static const plat::TTypeInfo t = plat::TTypeInfo::SetOf("TLetters", Letters());
  return t;
}
// An integer range 3..15 kept in one byte, used to test set elements that are numbers and not
// names.
const plat::TTypeInfo& Small() {
  static const plat::TTypeInfo t = plat::TTypeInfo::Ordinal("TSmall", plat::tkInteger, plat::otUByte, 3, 15);
  return t;
}
const plat::TTypeInfo& SmallSet() {
  static const plat::TTypeInfo t = plat::TTypeInfo::SetOf("TSmallSet", Small());
  return t;
}

// Element e becomes bit e, so a mask can be written as a list of elements.
uint64_t Bits(std::initializer_list<int> elements) {
  uint64_t v = 0;
  for (int e : elements) v |= uint64_t{1} << e;
  return v;
}

TEST(LibRTTI, SetToTextTable) {
  EXPECT_EQ(SetValueToText(LetterSet(), 0), "[]");
  EXPECT_EQ(SetValueToText(LetterSet(), Bits({0, 1, 2, 4})), "[a, b, c, e]");
  // With ranges, the run 0..2 becomes one item, while 4 stands alone because a run needs two or
  // more elements.
  EXPECT_EQ(SetValueToText(LetterSet(), Bits({0, 1, 2, 4}), true, true), "[a .. c, e]");
  EXPECT_EQ(SetValueToText(LetterSet(), Bits({3, 4}), false, true), "d .. e");
  // Element 3 of 3..15 is bit 3 (bit 0 is element 0 of the first byte).
  EXPECT_EQ(SetValueToText(SmallSet(), Bits({3, 4, 15})), "[3, 4, 15]");
}

// Each case starts from a value holding all five elements, so the expectation also shows that the
// old elements were cleared. Matching ignores case and blanks, and the reversed "d .. b" gives no
// element.
TEST(LibRTTI, TextToSetTable) {
  struct Case {
    std::string_view text;
    uint64_t expected;
  };
  const Case cases[] = {
      {"[]", 0},         {"", 0},          {"[b..d]", Bits({1, 2, 3})}, {" B ", Bits({1})},
      {"[a, ,e]", Bits({0, 4})}, {"a,b", Bits({0, 1})}, {"[d .. b]", 0}, {"[ c ]", Bits({2})},
  };
  for (const auto& c : cases) {
    uint64_t value = Bits({0, 1, 2, 3, 4});
    TextToSetValue(LetterSet(), value, c.text);
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

// "x" is not an element name; "q" in a set of numbers fails as an integer conversion instead.
TEST(LibRTTI, UnknownNamesAndBadNumbersRaise) {
  uint64_t value = 0;
  try {
    TextToSetValue(LetterSet(), value, "x");
    FAIL() << "no error";
  } catch (const ELibRTTIError& e) {
    EXPECT_STREQ(e.what(), "Unknown identifier 'x'.");
  }
  EXPECT_THROW(TextToSetValue(SmallSet(), value, "[3, q]"), plat::EConvertError);
}

TEST(LibRTTI, FromListClearsEveryByteOfTheSetAndIgnoresOutsideElements) {
  uint64_t value = Bits({3, 9, 15}) | (uint64_t{1} << 40);  // bit 40 lies beyond the set's two bytes
  TextToSetValue(SmallSet(), value, "[5, 1..4, 99]");
  EXPECT_EQ(value, Bits({3, 4, 5}) | (uint64_t{1} << 40));
}

// "AB" matches both 0 and 1 without regard to case; the search starts at MaxValue, so 1 is found
// first.
TEST(LibRTTI, ValueOfNameTakesTheHighestOfNamesDifferingInCase) {
  static const plat::TTypeInfo twins = plat::TTypeInfo::Enumeration("TTwins", {"Ab", "aB", "c"});
  auto description = std::dynamic_pointer_cast<TLibEnumerationTypeInfo>(TypeDescriptionOf(twins));
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->ValueOfName("AB"), 1);
  EXPECT_EQ(description->ValueOfName("C"), 2);
  EXPECT_EQ(description->ValueOfName("d"), -1);
  EXPECT_EQ(description->Names(2), "c");
  EXPECT_EQ(description->MinValue(), 0);
  EXPECT_EQ(description->MaxValue(), 2);
}

// Four names keep their values in one byte, so 7 is readable but beyond 0..3.
TEST(LibRTTI, OrdinalValueNameOutOfRange) {
  static const plat::TTypeInfo four = plat::TTypeInfo::Enumeration("TFour", {"w", "x", "y", "z"});
  uint8_t value = 7;
  EXPECT_EQ(OrdinalValueName(four, &value), "Value out of range (ordinal=7).");
  value = 2;
  EXPECT_EQ(OrdinalValueName(four, &value), "y");
}

// A string has no ordinal description, while an integer gets a range description.
TEST(LibRTTI, DescriptionsByKind) {
  EXPECT_EQ(std::dynamic_pointer_cast<TLibOrdinalTypeInfo>(TypeDescriptionOf(plat::TypeString())), nullptr);
  EXPECT_EQ(TypeDescriptionOf(plat::TypeString())->TypeKind(), plat::tkUString);
  EXPECT_NE(std::dynamic_pointer_cast<TLibOrdinalRangeTypeInfo>(TypeDescriptionOf(plat::TypeInteger())), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TLibSetTypeInfo>(TypeDescriptionOf(LetterSet())), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TLibFloatTypeInfo>(TypeDescriptionOf(plat::TypeDouble())), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TLibInt64TypeInfo>(TypeDescriptionOf(plat::TypeInt64())), nullptr);
  auto set = std::dynamic_pointer_cast<TLibSetTypeInfo>(TypeDescriptionOf(LetterSet()));
  EXPECT_EQ(set->BaseType()->TypeName(), "TLetter");
  plat::TStringList list;
  // "old" is there to show that ToList clears the list before filling it.
  list.Add("old");
  set->ToList(Bits({1}), false, list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), "b");
}

}  // namespace
}  // namespace storage
