// The skins the program carries: one resource blob that lists, per skin, its
// name and its packed data ("SKzf" bytes).
//
// Layout, little-endian: the magic "QVSS", a 32-bit count, then per skin a
// 32-bit name length, the name in UTF-8, a 32-bit data length and the data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace skin {

class EStoredSkinsError : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EStoredSkinsError"; }
};

inline constexpr char kStoredSkinsMagic[4] = {'Q', 'V', 'S', 'S'};

struct StoredSkinsBlobEntry {
  std::string NameUtf8;
  std::vector<uint8_t> PackedData;
};

std::vector<uint8_t> WriteStoredSkinsBlob(std::span<const StoredSkinsBlobEntry> skins);

// Raises EStoredSkinsError for a blob that is not one, or whose counts and
// lengths its bytes cannot hold, whose name is not UTF-8 or that has bytes
// after the last skin.
std::vector<StoredSkinsBlobEntry> ReadStoredSkinsBlob(std::span<const uint8_t> blob);

}  // namespace skin
