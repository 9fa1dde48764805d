// Compact values: conversion from and to Variants, copies and freeing.
#include "xml/XmlStore/Value.h"

#include "xml/XmlStore/Arena.h"

namespace xml {

using plat::Variant;

namespace {

// Type codes held in place as a 64-bit integer or a double.
bool IsIntegerType(uint16_t type) {
  // The Boolean code is listed here, so a Boolean is held as a 64-bit integer in place; Currency
  // is not listed and is handled apart in FromVariant.
  switch (type) {
    case plat::varSmallint:
    case plat::varInteger:
    case plat::varBoolean:
    case plat::varShortInt:
    case plat::varByte:
    case plat::varWord:
    case plat::varLongWord:
    case plat::varInt64:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(uint16_t type) {
  // A date is a double, so varDate is kept in place like the floating-point codes.
  return type == plat::varSingle || type == plat::varDouble || type == plat::varDate;
}

}  // namespace

TXmlValue TXmlValue::FromTextOnHeap(std::string_view text) {
  // Texts too long for the size field are kept as a Variant.
  if (text.size() > kSizeMask) return FromVariant(Variant::FromAnsi(text));
  TXmlValue value;
  // The block holds exactly the text's bytes, with no terminator; TextView takes the size from
  // meta_. FromText calls this only for texts longer than 8 bytes, so TextView reads them through
  // the pointer.
  char* bytes = new char[text.size()];
  std::memcpy(bytes, text.data(), text.size());
  value.SetPayload(bytes);
  value.meta_ = kText | kOwned | static_cast<uint32_t>(text.size());
  return value;
}

TXmlValue TXmlValue::FromVariant(const Variant& source) {
  const uint16_t type = source.Type();
  // A string Variant's bytes are copied with no arena: they are kept in place up to 8 bytes, or
  // else in a heap block.
  if (type == plat::varString) return FromText(source.AsRawAnsi());
  if (IsIntegerType(type)) return FromInteger(type, source.AsRawInteger());
  if (IsFloatType(type)) return FromFloat(type, source.AsRawFloat());
  // Currency is stored as its scaled integer under the varCurrency code, and ToVariant rebuilds it
  // from that integer.
  if (type == plat::varCurrency) return FromInteger(type, source.AsRawCurrency().scaled);
  TXmlValue value;
  value.meta_ = type;
  // Empty and null carry only the type code; every other type is boxed, and Type and ToVariant
  // then read the box.
  if (type != plat::varEmpty && type != plat::varNull) {
    value.SetPayload(new Variant(source));
    value.meta_ |= kOwned;
  }
  return value;
}

TXmlValue TXmlValue::Share() const {
  // An in-place value or an arena text is copied bit for bit, so an arena text then points into
  // the same arena.
  if (!(meta_ & kOwned)) {
    TXmlValue copy;
    copy.meta_ = meta_;
    std::memcpy(copy.payload_, payload_, sizeof payload_);
    return copy;
  }
  // An owned text is always longer than 8 bytes, so FromText copies it into a new heap block.
  if (IsText()) return FromText(TextView());
  return FromVariant(*Pointer<Variant>());
}

void TXmlValue::FreeOwned() noexcept {
  // Only called when kOwned is set; the text bit decides between the byte array and the boxed
  // Variant.
  if (IsText()) {
    delete[] Pointer<char>();
  } else {
    delete Pointer<Variant>();
  }
}

uint16_t TXmlValue::Type() const {
  if (IsText()) return plat::varString;
  if (meta_ & kOwned) return Pointer<Variant>()->Type();
  return static_cast<uint16_t>(meta_ & kTypeMask);
}

Variant TXmlValue::ToVariant() const {
  if (IsText()) return Variant::FromAnsi(TextView());
  if (meta_ & kOwned) return *Pointer<Variant>();
  const auto type = static_cast<uint16_t>(meta_ & kTypeMask);
  switch (type) {
    case plat::varEmpty: return Variant();
    case plat::varNull: return Variant::Null();
    // Each integer code is narrowed back to its own width from the 64-bit payload it was widened
    // into.
    case plat::varSmallint: return Variant::FromSmallint(static_cast<int16_t>(PayloadAs<int64_t>()));
    case plat::varInteger: return Variant::FromInteger(static_cast<int32_t>(PayloadAs<int64_t>()));
    case plat::varBoolean: return Variant::FromBoolean(PayloadAs<int64_t>() != 0);
    case plat::varShortInt: return Variant::FromShortInt(static_cast<int8_t>(PayloadAs<int64_t>()));
    case plat::varByte: return Variant::FromByte(static_cast<uint8_t>(PayloadAs<int64_t>()));
    case plat::varWord: return Variant::FromWord(static_cast<uint16_t>(PayloadAs<int64_t>()));
    case plat::varLongWord: return Variant::FromLongWord(static_cast<uint32_t>(PayloadAs<int64_t>()));
    case plat::varInt64: return Variant::FromInt64(PayloadAs<int64_t>());
    case plat::varSingle: return Variant::FromSingle(static_cast<float>(PayloadAs<double>()));
    case plat::varDouble: return Variant::FromDouble(PayloadAs<double>());
    case plat::varDate: return Variant::FromDate(PayloadAs<double>());
    case plat::varCurrency: return Variant::FromCurrency(plat::Currency{PayloadAs<int64_t>()});
    // An in-place type code not handled above gives an empty Variant.
    default: return Variant();
  }
}

}  // namespace xml
