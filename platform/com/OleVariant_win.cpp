// plat::Variant to VARIANT and back, safe arrays of bytes and of variants
// included.
#include "platform/com/OleVariant.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/com/OleErrors.h"
#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Deeper nesting than any reply of the server needs; the bound keeps a
// malformed reply from exhausting the stack.
constexpr int kMaxArrayDepth = 64;

// Reports any VARIANT that FromVARIANT cannot read as an EVariantError carrying the type in hex.
// This covers null references and element sizes that do not match the type, too.
[[noreturn]] void ThrowUnsupported(VARTYPE vt) {
  char text[64];
  std::snprintf(text, sizeof text, "Unsupported VARIANT type 0x%04X", static_cast<unsigned>(vt));
  throw EVariantError(text);
}

// SafeArrayCreateVector returns null on failure, which becomes an out-of-memory EOleSysError, so a
// returned array is never null.
UniqueSafeArray CreateVector(VARTYPE elementType, LONG lowBound, size_t count) {
  UniqueSafeArray array(SafeArrayCreateVector(elementType, lowBound, static_cast<ULONG>(count)));
  if (!array.get()) throw EOleSysError(OleErrorText(E_OUTOFMEMORY), E_OUTOFMEMORY);
  return array;
}

// Takes ownership of array and stores it in a fresh VARIANT tagged VT_ARRAY|elementType;
// destroying the UniqueVariant then frees the array.
UniqueVariant ArrayVariant(VARTYPE elementType, UniqueSafeArray array) {
  UniqueVariant result;
  VARIANT* v = result.put();
  V_VT(v) = VT_ARRAY | elementType;
  V_ARRAY(v) = array.release();
  return result;
}

// Byte arrays always start at index 0. An empty vector still yields an array of zero elements,
// without locking it.
UniqueVariant BytesToVARIANT(const std::vector<uint8_t>& bytes) {
  UniqueSafeArray array = CreateVector(VT_UI1, 0, bytes.size());
  if (!bytes.empty()) {
    SafeArrayAccess access(array.get());
    std::memcpy(access.Data<uint8_t>(), bytes.data(), bytes.size());
  }
  return ArrayVariant(VT_UI1, std::move(array));
}

// Each item is converted recursively and its VARIANT moved into a slot with release, so the array
// owns it. If a conversion throws, destroying the array clears the slots filled so far.
UniqueVariant ItemsToVARIANT(const Variant& value) {
  const std::vector<Variant>& items = value.AsRawArray();
  // The Variant's own low bound is kept, so Arr(..., -2) becomes a safe array starting at -2.
  UniqueSafeArray array = CreateVector(VT_VARIANT, value.ArrayLowBound(), items.size());
  if (!items.empty()) {
    // Destroyed before the array: the lock must be gone when a failure
    // below destroys the array with the items made so far.
    SafeArrayAccess access(array.get());
    VARIANT* slots = access.Data<VARIANT>();
    for (size_t i = 0; i < items.size(); ++i) slots[i] = ToVARIANT(items[i]).release();
  }
  return ArrayVariant(VT_VARIANT, std::move(array));
}

// A VT_BYREF value is read through its pointer, any other from the union.
template <class T>
T Read(const VARIANT& v, const T& direct, T* const& reference) {
  // reference is bound to the union member, so it is dereferenced only after the VT_BYREF check.
  if (!(V_VT(&v) & VT_BYREF)) return direct;
  if (!reference) ThrowUnsupported(V_VT(&v));
  return *reference;
}

Variant FromVARIANTAt(const VARIANT& v, int depth);

// depth counts array levels and VT_BYREF|VT_VARIANT hops from the top. The element type, depth and
// null checks all run before anything is read, so a null array of VT_I4 still fails.
Variant FromSafeArray(VARTYPE vt, const SAFEARRAY* array, int depth) {
  const VARTYPE elementType = vt & VT_TYPEMASK;
  if (elementType != VT_UI1 && elementType != VT_VARIANT) ThrowUnsupported(vt);
  if (depth > kMaxArrayDepth) throw EVariantError("Variant arrays nested too deeply");
  if (!array) return elementType == VT_UI1 ? Variant::FromBytes({}) : Variant::FromArray({});
  if (array->cDims != 1) throw EVariantError("Only one-dimensional safe arrays are supported");
  const size_t elementSize = elementType == VT_UI1 ? 1 : sizeof(VARIANT);
  // cbElements must match the element type, so the copy and the slot walk below step through whole
  // elements.
  if (array->cbElements != elementSize) ThrowUnsupported(vt);

  // Only the first dimension's count and low bound are used, since cDims is 1 here.
  const size_t count = array->rgsabound[0].cElements;
  // SafeArrayAccess locks the array, which writes its lock count; the data itself is only read.
  SAFEARRAY* mutableArray = const_cast<SAFEARRAY*>(array);  // the lock counts, nothing else changes
  if (elementType == VT_UI1) {
    std::vector<uint8_t> bytes(count);
    if (count) {
      SafeArrayAccess access(mutableArray);
      std::memcpy(bytes.data(), access.Data<uint8_t>(), count);
    }
    return Variant::FromBytes(std::move(bytes));
  }
  std::vector<Variant> items;
  items.reserve(count);
  if (count) {
    SafeArrayAccess access(mutableArray);
    const VARIANT* slots = access.Data<VARIANT>();
    // Each item is read one level deeper. A failure on any item unwinds through the lock and the
    // items built so far.
    for (size_t i = 0; i < count; ++i) items.push_back(FromVARIANTAt(slots[i], depth + 1));
  }
  return Variant::FromArray(std::move(items), array->rgsabound[0].lLbound);
}

Variant FromVARIANTAt(const VARIANT& v, int depth) {
  const VARTYPE vt = V_VT(&v);
  const bool isReference = (vt & VT_BYREF) != 0;
  // VT_ARRAY is tested before the type switch, because an array's low bits name its element type,
  // not its own kind. VT_BYREF is stripped so that FromSafeArray sees the plain array type.
  if (vt & VT_ARRAY) {
    return FromSafeArray(vt & ~VT_BYREF, Read<SAFEARRAY*>(v, V_ARRAY(&v), V_ARRAYREF(&v)), depth);
  }
  switch (vt & VT_TYPEMASK) {
    // VT_EMPTY and VT_NULL carry no value to point at, so a by-reference form of either is
    // rejected.
    case VT_EMPTY:
      if (isReference) ThrowUnsupported(vt);
      return Variant();
    case VT_NULL:
      if (isReference) ThrowUnsupported(vt);
      return Variant::Null();
    // A plain VT_VARIANT is rejected; only a reference to another VARIANT is read. Each hop counts
    // toward the depth limit, so a chain of references cannot recurse without end.
    case VT_VARIANT:
      if (!isReference || !V_VARIANTREF(&v)) ThrowUnsupported(vt);
      if (depth > kMaxArrayDepth) throw EVariantError("Variant arrays nested too deeply");
      return FromVARIANTAt(*V_VARIANTREF(&v), depth + 1);
    // The cast makes the CHAR of V_I1 an int8_t, whatever the signedness of char.
    case VT_I1: return Variant::FromShortInt(static_cast<int8_t>(Read(v, V_I1(&v), V_I1REF(&v))));
    case VT_I2: return Variant::FromSmallint(Read(v, V_I2(&v), V_I2REF(&v)));
    case VT_I4: return Variant::FromInteger(Read(v, V_I4(&v), V_I4REF(&v)));
    case VT_I8: return Variant::FromInt64(Read(v, V_I8(&v), V_I8REF(&v)));
    case VT_UI1: return Variant::FromByte(Read(v, V_UI1(&v), V_UI1REF(&v)));
    case VT_UI2: return Variant::FromWord(Read(v, V_UI2(&v), V_UI2REF(&v)));
    case VT_UI4: return Variant::FromLongWord(Read(v, V_UI4(&v), V_UI4REF(&v)));
    case VT_R4: return Variant::FromSingle(Read(v, V_R4(&v), V_R4REF(&v)));
    case VT_R8: return Variant::FromDouble(Read(v, V_R8(&v), V_R8REF(&v)));
    case VT_CY: return Variant::FromCurrency(Currency{Read(v, V_CY(&v), V_CYREF(&v)).int64});
    case VT_DATE: return Variant::FromDate(Read(v, V_DATE(&v), V_DATEREF(&v)));
    // Any non-zero VARIANT_BOOL reads as true, not only VARIANT_TRUE.
    case VT_BOOL: return Variant::FromBoolean(Read(v, V_BOOL(&v), V_BOOLREF(&v)) != VARIANT_FALSE);
    case VT_BSTR: {
      const BSTR text = Read(v, V_BSTR(&v), V_BSTRREF(&v));
      // A null BSTR reads as the empty string.
      if (!text) return Variant::FromOleStr({});
      // SysStringLen takes the length from the BSTR's length prefix, so embedded zero characters
      // are kept.
      return Variant::FromOleStr(std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
    }
    default:
      ThrowUnsupported(vt);
  }
}

}  // namespace

// Starts from an empty UniqueVariant, so varEmpty needs only its break. Each case stores the
// payload narrowed to its VARIANT member, while the two array kinds return their own VARIANT
// instead. Any other kind raises EVariantError naming that kind.
UniqueVariant ToVARIANT(const Variant& value) {
  UniqueVariant result;
  VARIANT* v = result.put();
  switch (value.Type()) {
    case varEmpty: break;
    case varNull: V_VT(v) = VT_NULL; break;
    case varSmallint: V_VT(v) = VT_I2; V_I2(v) = static_cast<SHORT>(value.AsRawInteger()); break;
    case varInteger: V_VT(v) = VT_I4; V_I4(v) = static_cast<LONG>(value.AsRawInteger()); break;
    case varShortInt: V_VT(v) = VT_I1; V_I1(v) = static_cast<CHAR>(value.AsRawInteger()); break;
    case varByte: V_VT(v) = VT_UI1; V_UI1(v) = static_cast<BYTE>(value.AsRawInteger()); break;
    case varWord: V_VT(v) = VT_UI2; V_UI2(v) = static_cast<USHORT>(value.AsRawInteger()); break;
    case varLongWord: V_VT(v) = VT_UI4; V_UI4(v) = static_cast<ULONG>(value.AsRawInteger()); break;
    case varInt64: V_VT(v) = VT_I8; V_I8(v) = value.AsRawInteger(); break;
    case varSingle: V_VT(v) = VT_R4; V_R4(v) = static_cast<FLOAT>(value.AsRawFloat()); break;
    case varDouble: V_VT(v) = VT_R8; V_R8(v) = value.AsRawFloat(); break;
    case varDate: V_VT(v) = VT_DATE; V_DATE(v) = value.AsRawFloat(); break;
    case varCurrency: V_VT(v) = VT_CY; V_CY(v).int64 = value.AsRawCurrency().scaled; break;
    case varBoolean:
      V_VT(v) = VT_BOOL;
      // Any non-zero raw value becomes VARIANT_TRUE (-1).
      V_BOOL(v) = value.AsRawInteger() != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case varOleStr:
    case varUString:
      // The VT_BSTR tag is set only after V_BSTR holds the new string.
      V_BSTR(v) = UniqueBstr(value.AsRawWide()).release();
      V_VT(v) = VT_BSTR;
      break;
    case varString:
      // ANSI text is widened through the code page before it becomes a BSTR.
      V_BSTR(v) = UniqueBstr(AnsiToWide(value.AsRawAnsi())).release();
      V_VT(v) = VT_BSTR;
      break;
    case varByteArray: return BytesToVARIANT(value.AsRawBytes());
    case varVariantArray: return ItemsToVARIANT(value);
    default:
      throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(value.Type()) +
                          ") into type (OleVariant)");
  }
  return result;
}

// Top-level calls start at depth 0.
Variant FromVARIANT(const VARIANT& value) { return FromVARIANTAt(value, 0); }

}  // namespace plat
