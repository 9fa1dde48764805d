// A set over an enumeration: bit i stands for the member of ordinal i, in an
// integer of the width the stored form needs.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lazytree {

template <class E, class Bits>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  static constexpr EnumSet FromBits(Bits bits) {
    EnumSet result;
    result.bits_ = bits;
    return result;
  }
  constexpr Bits ToBits() const { return bits_; }
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Include(E m) { bits_ |= Bit(m); }
  constexpr void Exclude(E m) { bits_ &= static_cast<Bits>(~Bit(m)); }
  constexpr EnumSet operator+(EnumSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr EnumSet operator-(EnumSet other) const { return FromBits(bits_ & static_cast<Bits>(~other.bits_)); }
  constexpr EnumSet operator*(EnumSet other) const { return FromBits(bits_ & other.bits_); }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  static constexpr Bits Bit(E m) { return static_cast<Bits>(Bits{1} << static_cast<unsigned>(m)); }
  Bits bits_ = 0;
};

}  // namespace lazytree
