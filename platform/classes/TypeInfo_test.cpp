// Tests of type descriptions: enumeration names and values, set layout and
// the text forms of sets.
#include "platform/classes/TypeInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace plat {
namespace {

// The type is a function-local static, so its address stays fixed for the lifetime of the process,
// as LetterSet needs for its element type.
const TTypeInfo& Letters() {
  static const TTypeInfo t = TTypeInfo::Enumeration("TLetter", {"a", "b", "c", "d", "e"});
  return t;
}
const TTypeInfo& LetterSet() {
  static const TTypeInfo t = TTypeInfo::SetOf("TLetters", Letters());
  return t;
}
// Elements 9..20: the first byte of a value starts at element 8.
const TTypeInfo& Range9To20() {
  // The set's first byte starts at element 8 * (9 div 8) = 8, so element 9 is bit 1 and element 20
  // is bit 12. That needs two bytes, which is why the set's OrdType is expected to be otUWord.
  static const TTypeInfo t = TTypeInfo::Ordinal("TRange", tkInteger, otUByte, 9, 20);
  return t;
}
const TTypeInfo& RangeSet() {
  static const TTypeInfo t = TTypeInfo::SetOf("TRangeSet", Range9To20());
  return t;
}

// Builds a set value from bit positions, which must each be below 64 for the shift to be defined.
uint64_t Bits(std::initializer_list<int> bits) {
  uint64_t v = 0;
  for (int b : bits) v |= uint64_t{1} << b;
  return v;
}

TEST(TypeInfo, EnumerationNamesBothWays) {
  EXPECT_EQ(GetEnumName(Letters(), 0), "a");
  EXPECT_EQ(GetEnumName(Letters(), 4), "e");
  EXPECT_EQ(GetEnumName(Letters(), 5), "");
  EXPECT_EQ(GetEnumName(Letters(), -1), "");
  EXPECT_EQ(GetEnumValue(Letters(), "C"), 2);
  EXPECT_EQ(GetEnumValue(Letters(), "x"), -1);
  EXPECT_EQ(GetEnumValue(Letters(), ""), -1);
  EXPECT_EQ(Letters().OrdType(), otUByte);
  EXPECT_EQ(Letters().MaxValue(), 4);

  EXPECT_EQ(GetEnumName(TypeBoolean(), 1), "True");
  EXPECT_EQ(GetEnumValue(TypeBoolean(), "false"), 0);
}

// Both "abc" (value 0) and "ABC" (value 1) match "Abc" without regard to case, and the higher
// value, 1, wins.
TEST(TypeInfo, NamesDifferingOnlyInCaseGiveTheHighestValue) {
  const TTypeInfo t = TTypeInfo::Enumeration("TCase", {"abc", "ABC", "other"});
  EXPECT_EQ(GetEnumValue(t, "Abc"), 1);
}

TEST(TypeInfo, IntegerTypesUseDecimalText) {
  EXPECT_EQ(GetEnumName(TypeInteger(), -42), "-42");
  EXPECT_EQ(GetEnumValue(TypeInteger(), "17"), 17);
  // Text that is not a decimal number gives -1, the same result as an unknown enumeration name.
  EXPECT_EQ(GetEnumValue(TypeInteger(), "seventeen"), -1);
}

TEST(TypeInfo, SetLayoutStartsAtTheByteOfTheLowestElement) {
  EXPECT_EQ(SetElementBit(LetterSet(), 0), 0);
  EXPECT_EQ(SetElementBit(LetterSet(), 4), 4);
  EXPECT_EQ(SetByteSize(LetterSet()), 1);
  EXPECT_EQ(LetterSet().OrdType(), otUByte);
  // For element 9 the bit is 9 - 8 = 1; for element 20 it is 20 - 8 = 12.
  EXPECT_EQ(SetElementBit(RangeSet(), 9), 1);
  EXPECT_EQ(SetElementBit(RangeSet(), 20), 12);
  EXPECT_EQ(SetByteSize(RangeSet()), 2);
  EXPECT_EQ(RangeSet().OrdType(), otUWord);
  EXPECT_EQ(RangeSet().ElementType(), &Range9To20());
}

TEST(TypeInfo, SetsMustFitSixtyFourBits) {
  // TypeInteger's range is far wider than 64 elements. The range 0..64 holds 65 elements, one too
  // many, while 0..63 fills exactly 8 bytes.
  EXPECT_THROW(TTypeInfo::SetOf("TBad", TypeInteger()), std::logic_error);
  const TTypeInfo wide = TTypeInfo::Ordinal("TWide", tkInteger, otUByte, 0, 64);
  EXPECT_THROW(TTypeInfo::SetOf("TBad", wide), std::logic_error);
  const TTypeInfo fits = TTypeInfo::Ordinal("TFits", tkInteger, otUByte, 0, 63);
  EXPECT_EQ(SetByteSize(TTypeInfo::SetOf("TFits64", fits)), 8);
}

TEST(TypeInfo, SetToStringListsNames) {
  EXPECT_EQ(SetToString(LetterSet(), 0), "[]");
  EXPECT_EQ(SetToString(LetterSet(), Bits({0, 1, 2, 4})), "[a,b,c,e]");
  EXPECT_EQ(SetToString(LetterSet(), Bits({3}), false), "d");
  // Bits 1 and 12 of RangeSet stand for elements 9 and 20, which are written as decimal numbers.
  EXPECT_EQ(SetToString(RangeSet(), Bits({1, 12})), "[9,20]");
  // An enumeration is not a set type, so SetToString raises an error for it.
  EXPECT_THROW(SetToString(Letters(), 1), EPropertyError);
}

TEST(TypeInfo, StringToSetReadsEveryForm) {
  struct Case {
    const char* text;
    uint64_t value;
  };
  // A reversed range such as "d..b" adds no elements, and empty items between commas are skipped.
  const Case cases[] = {
      {"", 0},
      {"[]", 0},
      {"[ ]", 0},
      {"[a,b,c,e]", Bits({0, 1, 2, 4})},
      {"a, e", Bits({0, 4})},
      {" [ B ] ", Bits({1})},
      {"[b..d]", Bits({1, 2, 3})},
      {"[ b .. c , e ]", Bits({1, 2, 4})},
      {"[a,,c,]", Bits({0, 2})},
      {"[d..b]", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToSet(LetterSet(), c.text), c.value) << c.text;
}

TEST(TypeInfo, StringToSetRejectsUnknownNamesAndBadNumbers) {
  try {
    StringToSet(LetterSet(), "[a,x]");
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message(), "Unknown identifier 'x'.");
  }
  EXPECT_THROW(StringToSet(LetterSet(), "[a..zz]"), EPropertyConvertError);
  // In a set of numbers, "ten" is read as a number and fails with EConvertError rather than as an
  // unknown name.
  EXPECT_THROW(StringToSet(RangeSet(), "[9,ten]"), EConvertError);
}

TEST(TypeInfo, StringToSetOfNumbersLeavesOutElementsOutsideTheRange) {
  EXPECT_EQ(StringToSet(RangeSet(), "[9, 12..14, 20]"), Bits({1, 4, 5, 6, 12}));
  // Elements 1 and 200 are outside 9..20 and left out. The range 19..30 keeps only 19 and 20,
  // which are bits 11 and 12.
  EXPECT_EQ(StringToSet(RangeSet(), "[1, 200, 19..30]"), Bits({11, 12}));
}

TEST(TypeInfo, EverySetSurvivesTheTextRoundTrip) {
  // The values 0..31 cover every subset of the five letters.
  for (uint64_t v = 0; v < 32; ++v) {
    EXPECT_EQ(StringToSet(LetterSet(), SetToString(LetterSet(), v)), v);
    EXPECT_EQ(StringToSet(LetterSet(), SetToString(LetterSet(), v, false)), v);
  }
}

TEST(TypeInfo, SameIdentIgnoresAsciiCaseOnly) {
  EXPECT_TRUE(SameIdent("ItemIndex", "itemindex"));
  EXPECT_FALSE(SameIdent("ItemIndex", "ItemIndex2"));
  EXPECT_FALSE(SameIdent("a", "b"));
}

}  // namespace
}  // namespace plat
