// Conversions between plat::Variant and the VARIANTs that cross COM
// interfaces: scalars, BSTRs, byte arrays and nested arrays of variants.
#pragma once

#include "platform/com/ComOwners.h"
#include "platform/core/Variant.h"

namespace plat {

// Empty, Null, the integer codes (ShortInt as VT_I1, Byte VT_UI1, Word
// VT_UI2, LongWord VT_UI4, Int64 VT_I8), Single, Double, Currency, Date and
// Boolean (VARIANT_TRUE is -1) keep their kind; every string kind becomes a
// BSTR, ANSI text through the code page; byte arrays become VT_ARRAY|VT_UI1
// from 0 and variant arrays VT_ARRAY|VT_VARIANT with their low bound.
UniqueVariant ToVARIANT(const Variant& value);

// The reverse of ToVARIANT; a BSTR becomes an OleStr (a null BSTR ""), a
// VT_BYREF value is read through its reference, and a null safe array is an
// empty array. Other VARIANT types and arrays of more than one dimension
// raise EVariantError.
Variant FromVARIANT(const VARIANT& value);

}  // namespace plat
