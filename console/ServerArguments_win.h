// The VARIANT arguments the console passes to the accounting server.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/OleVariant.h"
#include "platform/core/Variant.h"

namespace console {

inline plat::UniqueVariant TextArgument(const std::string& ansi) {
  return plat::ToVARIANT(plat::Variant::FromAnsi(ansi));
}
inline plat::UniqueVariant IntegerArgument(int32_t value) {
  return plat::ToVARIANT(plat::Variant::FromInteger(value));
}
inline plat::UniqueVariant FloatArgument(double value) { return plat::ToVARIANT(plat::Variant::FromDouble(value)); }

}  // namespace console
