// TXmlValue: how the store holds a typed value (an attribute's, an element's
// own, a text node's) in 12 bytes. Single-byte texts, what the readers make,
// are kept as bytes: up to 8 in place, longer ones in the reader's arena or,
// when set through the interfaces, in a heap block of their own. Numbers,
// dates and Booleans are kept in place; any other Variant in a heap box.
// A Variant is made only when one is asked for.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/Variant.h"
#include "xml/XmlStore/Arena.h"

namespace xml {

class TXmlValue {
 public:
  TXmlValue() noexcept = default;  // empty
  TXmlValue(const TXmlValue&) = delete;
  TXmlValue& operator=(const TXmlValue&) = delete;
  TXmlValue(TXmlValue&& other) noexcept : meta_(other.meta_) {
    std::memcpy(payload_, other.payload_, sizeof payload_);
    other.meta_ = 0;
  }
  TXmlValue& operator=(TXmlValue&& other) noexcept {
    if (this != &other) {
      Reset();
      meta_ = other.meta_;
      std::memcpy(payload_, other.payload_, sizeof payload_);
      other.meta_ = 0;
    }
    return *this;
  }
  ~TXmlValue() {
    if (meta_ & kOwned) FreeOwned();
  }

  // A copy of `value` owned by this value.
  static TXmlValue FromVariant(const plat::Variant& value);
  // A value of an integer type code (the Booleans' 0 or -1 included) or of
  // Currency (the scaled amount), and one of a floating-point type code.
  static TXmlValue FromInteger(uint16_t type, int64_t value) {
    TXmlValue v;
    v.meta_ = type;
    v.SetPayload(value);
    return v;
  }
  static TXmlValue FromFloat(uint16_t type, double value) {
    TXmlValue v;
    v.meta_ = type;
    v.SetPayload(value);
    return v;
  }
  // A single-byte text; its bytes are copied into `arena`, or into a heap
  // block of the value's own when `arena` is null.
  static TXmlValue FromText(std::string_view text, TXmlArena* arena = nullptr) {
    TXmlValue value;
    if (text.size() <= sizeof payload_) {
      value.meta_ = kText | static_cast<uint32_t>(text.size());
      CopyBytes(value.payload_, text.data(), text.size());
    } else if (arena && text.size() <= kSizeMask) {
      value.meta_ = kText | static_cast<uint32_t>(text.size());
      value.SetPayload(arena->Copy(text));
    } else {
      value = FromTextOnHeap(text);
    }
    return value;
  }
  // A copy that shares arena bytes with this value (the holder keeps the
  // arena alive) and duplicates what this value owns.
  TXmlValue Share() const;

  void Reset() noexcept {
    if (meta_ & kOwned) FreeOwned();
    meta_ = 0;
  }

  uint16_t Type() const;
  bool IsEmpty() const { return meta_ == 0; }
  // A single-byte string held as bytes.
  bool IsText() const { return meta_ & kText; }
  std::string_view TextView() const {
    const size_t size = meta_ & kSizeMask;
    return std::string_view(size <= sizeof payload_ ? reinterpret_cast<const char*>(payload_) : Pointer<char>(), size);
  }
  // Held in place: neither a text nor a boxed Variant. The payload is then a
  // 64-bit integer for the integer codes, Booleans and Currency, a double for
  // the floating-point codes, nothing for empty and null.
  bool IsInPlace() const { return !(meta_ & (kText | kOwned)); }
  int64_t IntegerPayload() const { return PayloadAs<int64_t>(); }
  double FloatPayload() const { return PayloadAs<double>(); }
  plat::Variant ToVariant() const;
  // The platform's Variant-to-text conversion of the value.
  std::string ToAnsi() const { return IsText() ? std::string(TextView()) : ToVariant().ToAnsi(); }

 private:
  // meta_: for a text, kText, the size and kOwned when the bytes are a heap
  // block of its own; otherwise the type code, with kOwned when the payload
  // points to a heap Variant.
  static constexpr uint32_t kText = 0x80000000u;
  static constexpr uint32_t kOwned = 0x40000000u;
  static constexpr uint32_t kSizeMask = 0x3FFFFFFFu;
  static constexpr uint32_t kTypeMask = 0xFFFFu;

  template <class T>
  T* Pointer() const {
    T* p;
    std::memcpy(&p, payload_, sizeof p);
    return p;
  }
  template <class T>
  void SetPayload(T value) {
    static_assert(sizeof(T) <= sizeof payload_);
    std::memcpy(payload_, &value, sizeof value);
  }
  template <class T>
  T PayloadAs() const {
    T value;
    std::memcpy(&value, payload_, sizeof value);
    return value;
  }
  void FreeOwned() noexcept;
  static TXmlValue FromTextOnHeap(std::string_view text);

  uint32_t meta_ = 0;
  unsigned char payload_[8] = {};
};

static_assert(sizeof(TXmlValue) == 12, "three words per value");

}  // namespace xml
