// plat::Variant to VARIANT and back: every kind the server exchanges, nested
// arrays, references and the VARIANTs that cannot be read.
#include "platform/com/OleVariant.h"

#include <gtest/gtest.h>

#include "platform/com/OleErrors.h"
#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Shorthand for a variant array; lowBound is the index of its first item, so Arr({a, b}, -2) spans
// -2..-1.
Variant Arr(std::vector<Variant> items, int32_t lowBound = 0) {
  return Variant::FromArray(std::move(items), lowBound);
}

// The same kind and value after a trip through a VARIANT.
void ExpectSame(const Variant& back, const Variant& original, uint16_t type) {
  // type is the kind expected back, which can differ from the original's: ANSI and UString values
  // come back as varOleStr. The message names the original kind so that a failing case can be told
  // apart from the others.
  EXPECT_EQ(back.Type(), type) << VarTypeName(original.Type());
  EXPECT_TRUE(back.Equals(original)) << VarTypeName(original.Type());
  // For variant arrays the kinds are also checked item by item, recursing into nested arrays. A
  // string item of any kind is expected back as varOleStr, since ToVARIANT makes every string kind
  // a BSTR.
  if (back.IsArray() && original.IsArray() && back.Type() == varVariantArray) {
    ASSERT_EQ(back.AsRawArray().size(), original.AsRawArray().size());
    for (size_t i = 0; i < back.AsRawArray().size(); ++i) {
      const Variant& item = original.AsRawArray()[i];
      const uint16_t itemType = item.IsString() ? uint16_t{varOleStr} : item.Type();
      ExpectSame(back.AsRawArray()[i], item, itemType);
    }
  }
}

// Each case gives the value, the VARTYPE that ToVARIANT must choose and the plat kind that
// FromVARIANT must return. The three string kinds all collapse to VT_BSTR and come back as
// varOleStr. Values at the ends of the integer ranges (INT64_MIN, -128, 255, 65535, 4294967295)
// show that no cast along the way narrows them.
TEST(OleVariant, ScalarsKeepTheirKindAndValue) {
  struct Case {
    Variant value;
    VARTYPE vt;
    uint16_t typeBack;
  } const cases[] = {
      {Variant(), VT_EMPTY, varEmpty},
      {Variant::Null(), VT_NULL, varNull},
      {Variant::FromSmallint(-32768), VT_I2, varSmallint},
      {Variant::FromInteger(-1), VT_I4, varInteger},
      {Variant::FromInt64(INT64_MIN), VT_I8, varInt64},
      {Variant::FromShortInt(-128), VT_I1, varShortInt},
      {Variant::FromByte(255), VT_UI1, varByte},
      {Variant::FromWord(65535), VT_UI2, varWord},
      {Variant::FromLongWord(4294967295u), VT_UI4, varLongWord},
      {Variant::FromSingle(0.1f), VT_R4, varSingle},
      {Variant::FromDouble(-1234.5678), VT_R8, varDouble},
      {Variant::FromCurrency(Currency{-123456789}), VT_CY, varCurrency},
      {Variant::FromDate(45356.75), VT_DATE, varDate},
      {Variant::FromBoolean(true), VT_BOOL, varBoolean},
      {Variant::FromBoolean(false), VT_BOOL, varBoolean},
      {Variant::FromOleStr(u"{0F0E-guid}"), VT_BSTR, varOleStr},
      {Variant::FromUString(u"Группа 1"), VT_BSTR, varOleStr},
      {Variant::FromAnsi(Ansi(u8"Пароль")), VT_BSTR, varOleStr},
      {Variant::FromAnsi(""), VT_BSTR, varOleStr},
  };
  for (const Case& c : cases) {
    const UniqueVariant v = ToVARIANT(c.value);
    EXPECT_EQ(V_VT(&v.get()), c.vt) << VarTypeName(c.value.Type());
    ExpectSame(FromVARIANT(v.get()), c.value, c.typeBack);
  }
}

// Checks the raw union members, not only the round trip. A true Boolean is stored as VARIANT_TRUE
// (-1), and a Currency as its scaled int64, so 12.5 becomes 125000. ANSI text is widened through
// the code page, so "Вход: ok" is 8 UTF-16 units.
TEST(OleVariant, PayloadsAreTheSystemsForms) {
  EXPECT_EQ(V_BOOL(&ToVARIANT(Variant::FromBoolean(true)).get()), VARIANT_TRUE);
  EXPECT_EQ(V_BOOL(&ToVARIANT(Variant::FromBoolean(true)).get()), -1);
  EXPECT_EQ(V_BOOL(&ToVARIANT(Variant::FromBoolean(false)).get()), VARIANT_FALSE);
  EXPECT_EQ(V_CY(&ToVARIANT(Variant::FromCurrency(Currency::FromDouble(12.5))).get()).int64, 125000);
  EXPECT_EQ(V_DATE(&ToVARIANT(Variant::FromDate(1.25)).get()), 1.25);
  const UniqueVariant text = ToVARIANT(Variant::FromAnsi(Ansi(u8"Вход: ok")));
  EXPECT_EQ(SysStringLen(V_BSTR(&text.get())), 8u);
  EXPECT_STREQ(V_BSTR(&text.get()), L"Вход: ok");
  EXPECT_EQ(FromVARIANT(text.get()).ToAnsi(), Ansi(u8"Вход: ok"));
  // A BOOL the server sets to any non-zero value still reads as True.
  VARIANT odd;
  V_VT(&odd) = VT_BOOL;
  V_BOOL(&odd) = 1;
  // FromVARIANT compares against VARIANT_FALSE, not VARIANT_TRUE, so a stored 1 reads as true.
  EXPECT_TRUE(FromVARIANT(odd).ToBool());
}

// ToVARIANT gives a byte array one dimension of VT_UI1 elements starting at 0. Eight ids therefore
// span 0..7, and an empty vector must also survive the round trip.
TEST(OleVariant, ByteArraysAreVectorsOfUnsignedBytesFromZero) {
  // The property ids the console asks for, as it sends them.
  const std::vector<uint8_t> ids{0, 5, 8, 48, 6, 44, 61, 69};
  const UniqueVariant v = ToVARIANT(Variant::FromBytes(ids));
  ASSERT_EQ(V_VT(&v.get()), VT_ARRAY | VT_UI1);
  SAFEARRAY* array = V_ARRAY(&v.get());
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  // Both start at -1 so that a bound query which fails leaves a value that cannot pass the checks
  // below.
  LONG low = -1, high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 7);
  VARTYPE element = VT_EMPTY;
  SafeArrayGetVartype(array, &element);
  EXPECT_EQ(element, VT_UI1);
  ExpectSame(FromVARIANT(v.get()), Variant::FromBytes(ids), varByteArray);
  ExpectSame(FromVARIANT(ToVARIANT(Variant::FromBytes({})).get()), Variant::FromBytes({}), varByteArray);
}

// The outer array starts at -2 and its second row at 1, so the indices below are relative to those
// bounds. back.ArrayItem(-2) is the first row, and ArrayItem(-1).ArrayItem(2) is the second item
// of the second row.
TEST(OleVariant, NestedVariantArraysKeepShapeAndBounds) {
  // Rows as the server lists users: each a variant array, GUID at index 1.
  const Variant rows = Arr({
      Arr({Variant::FromOleStr(u"Иванов"), Variant::FromOleStr(u"{A-1}"), Variant::FromInteger(3)}),
      Arr({Variant::Null(), Variant::FromOleStr(u"{B-2}"), Arr({}), Variant::FromBytes({1, 2})}, 1),
      Arr({}),
      Variant::FromDouble(0.5),
  }, -2);
  const UniqueVariant v = ToVARIANT(rows);
  ASSERT_EQ(V_VT(&v.get()), VT_ARRAY | VT_VARIANT);
  LONG low = 0;
  SafeArrayGetLBound(V_ARRAY(&v.get()), 1, &low);
  EXPECT_EQ(low, -2);

  const Variant back = FromVARIANT(v.get());
  ExpectSame(back, rows, varVariantArray);
  EXPECT_EQ(back.ArrayLowBound(), -2);
  // Four items starting at -2 end at index 1.
  EXPECT_EQ(back.ArrayHighBound(), 1);
  EXPECT_EQ(back.ArrayItem(-2).ArrayItem(1).ToAnsi(), "{A-1}");
  EXPECT_EQ(back.ArrayItem(-1).ArrayLowBound(), 1);
  EXPECT_EQ(back.ArrayItem(-1).ArrayItem(2).ToAnsi(), "{B-2}");
  EXPECT_EQ(back.ArrayItem(-1).ArrayItem(4).Type(), varByteArray);
  // ArrayItem(0) is the third row, Arr({}) from 0 with no items, so its high bound is one below
  // its low bound.
  EXPECT_EQ(back.ArrayItem(0).ArrayHighBound(), -1);
}

// Here the array is built by SafeArrayCreate instead of ToVARIANT: three elements from index 1,
// since SAFEARRAYBOUND lists the count first and then the low bound. This checks that FromVARIANT
// takes lLbound from the array itself.
TEST(OleVariant, ArraysMadeByTheSystemReadWithTheirBounds) {
  SAFEARRAYBOUND bound{3, 1};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 1, &bound);
  ASSERT_NE(array, nullptr);
  UniqueVariant v;
  // put hands out the VARIANT slot. From here on, the UniqueVariant owns the array and its
  // elements.
  VARIANT* slot = v.put();
  V_VT(slot) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(slot) = array;
  for (LONG i = 1; i <= 3; ++i) {
    UniqueVariant item = ToVARIANT(Variant::FromInteger(i * 10));
    VARIANT raw = item.release();
    SafeArrayPutElement(array, &i, &raw);  // copies
    // SafeArrayPutElement stored its own copy, so the local VARIANT taken out of item is cleared
    // here.
    VariantClear(&raw);
  }
  const Variant back = FromVARIANT(v.get());
  EXPECT_EQ(back.ArrayLowBound(), 1);
  EXPECT_EQ(back.ArrayItem(1).ToInt32(), 10);
  EXPECT_EQ(back.ArrayItem(3).ToInt32(), 30);
}

// Each VT_BYREF case points at locals that outlive the call. FromVARIANT must read through the
// pointer and return the plain kind.
TEST(OleVariant, ReferencesAreReadThroughTheirPointer) {
  LONG number = 42;
  VARIANT byRefInt;
  V_VT(&byRefInt) = VT_BYREF | VT_I4;
  V_I4REF(&byRefInt) = &number;
  ExpectSame(FromVARIANT(byRefInt), Variant::FromInteger(42), varInteger);

  UniqueBstr text(u"Сервер");
  // V_BSTRREF needs a BSTR*, so the BSTR is held in a local whose address is taken; text keeps
  // ownership of the string.
  BSTR textSlot = text.get();
  VARIANT byRefText;
  V_VT(&byRefText) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&byRefText) = &textSlot;
  ExpectSame(FromVARIANT(byRefText), Variant::FromOleStr(u"Сервер"), varOleStr);

  VARIANT_BOOL flag = VARIANT_TRUE;
  VARIANT byRefBool;
  V_VT(&byRefBool) = VT_BYREF | VT_BOOL;
  V_BOOLREF(&byRefBool) = &flag;
  ExpectSame(FromVARIANT(byRefBool), Variant::FromBoolean(true), varBoolean);

  const Variant row = Arr({Variant::FromOleStr(u"x"), Variant::FromInteger(1)});
  UniqueVariant inner = ToVARIANT(row);
  VARIANT byRefVariant;
  V_VT(&byRefVariant) = VT_BYREF | VT_VARIANT;
  // A VT_BYREF|VT_VARIANT points at another VARIANT, here an array, which FromVARIANT reads one
  // level deeper.
  V_VARIANTREF(&byRefVariant) = const_cast<VARIANT*>(&inner.get());
  ExpectSame(FromVARIANT(byRefVariant), row, varVariantArray);

  // The same array is reached through VT_BYREF|VT_ARRAY; it is borrowed from inner and is not
  // freed through these VARIANTs.
  SAFEARRAY* arraySlot = V_ARRAY(&inner.get());
  VARIANT byRefArray;
  V_VT(&byRefArray) = VT_BYREF | VT_ARRAY | VT_VARIANT;
  V_ARRAYREF(&byRefArray) = &arraySlot;
  ExpectSame(FromVARIANT(byRefArray), row, varVariantArray);

  VARIANT nullReference;
  V_VT(&nullReference) = VT_BYREF | VT_I4;
  V_I4REF(&nullReference) = nullptr;
  // A VT_BYREF tag with a null pointer must raise EVariantError rather than be dereferenced.
  EXPECT_THROW(FromVARIANT(nullReference), EVariantError);
}

// A null BSTR and a null SAFEARRAY pointer are not errors. They read as an empty OleStr and as
// empty arrays of the matching kind.
TEST(OleVariant, NullBstrAndNullArrayReadAsEmptyValues) {
  VARIANT nullText;
  V_VT(&nullText) = VT_BSTR;
  V_BSTR(&nullText) = nullptr;
  ExpectSame(FromVARIANT(nullText), Variant::FromOleStr(u""), varOleStr);

  VARIANT nullItems;
  V_VT(&nullItems) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&nullItems) = nullptr;
  ExpectSame(FromVARIANT(nullItems), Arr({}), varVariantArray);

  VARIANT nullBytes;
  V_VT(&nullBytes) = VT_ARRAY | VT_UI1;
  V_ARRAY(&nullBytes) = nullptr;
  ExpectSame(FromVARIANT(nullBytes), Variant::FromBytes({}), varByteArray);
}

// Four rejections: an interface pointer, VT_DECIMAL, a safe array whose elements are neither UI1
// nor VARIANT, and a variant array with two dimensions.
TEST(OleVariant, UnreadableVariantsRaise) {
  VARIANT dispatch;
  V_VT(&dispatch) = VT_DISPATCH;
  V_DISPATCH(&dispatch) = nullptr;
  EXPECT_THROW(FromVARIANT(dispatch), EVariantError);

  VARIANT decimal;
  VariantInit(&decimal);
  V_VT(&decimal) = VT_DECIMAL;
  EXPECT_THROW(FromVARIANT(decimal), EVariantError);

  // The UniqueSafeArrays own the arrays; the VARIANTs only borrow them and are never cleared.
  UniqueSafeArray longs(SafeArrayCreateVector(VT_I4, 0, 2));
  VARIANT longArray;
  V_VT(&longArray) = VT_ARRAY | VT_I4;
  V_ARRAY(&longArray) = longs.get();
  EXPECT_THROW(FromVARIANT(longArray), EVariantError);

  // Two dimensions, each of two elements starting at 0.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  UniqueSafeArray square(SafeArrayCreate(VT_VARIANT, 2, bounds));
  VARIANT twoDimensions;
  V_VT(&twoDimensions) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&twoDimensions) = square.get();
  EXPECT_THROW(FromVARIANT(twoDimensions), EVariantError);
}

// deep has 101 levels of arrays, and its innermost array is read at depth 100, past the limit of
// 64 in FromVARIANT; ToVARIANT builds it without a limit. The 31 levels of fine read back whole.
TEST(OleVariant, NestingBeyondAnyReplyRaises) {
  Variant deep = Arr({});
  for (int i = 0; i < 100; ++i) deep = Arr({deep});
  const UniqueVariant v = ToVARIANT(deep);
  EXPECT_THROW(FromVARIANT(v.get()), EVariantError);

  Variant fine = Arr({});
  for (int i = 0; i < 30; ++i) fine = Arr({fine});
  ExpectSame(FromVARIANT(ToVARIANT(fine).get()), fine, varVariantArray);
}

}  // namespace
}  // namespace plat
