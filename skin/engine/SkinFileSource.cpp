// Reading the files a skin names, from a folder or from unpacked entries.
#include "skin/engine/SkinFileSource.h"

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "skin/engine/SkinImageValue.h"

namespace skin {

std::optional<std::vector<uint8_t>> FolderSkinSource::Read(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  const std::string path = name.find(':') != std::string::npos ? name : folder_ + name;
  if (!plat::FileExists(path)) return std::nullopt;
  try {
    plat::TFileStream stream(path, plat::FileMode::OpenRead, plat::FileShare::DenyWrite);
    const int64_t size = stream.Size();
    if (size < 0 || size > kMaxSkinFileBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  } catch (const plat::Exception&) {
    // A file that exists but cannot be read counts as missing: the key
    // gives no image.
    return std::nullopt;
  }
}

std::optional<std::vector<uint8_t>> PackedSkinSource::Read(const std::string& name) const {
  for (const Entry& e : entries_) {
    if (UpperCaseAscii(e.first) == name) return e.second;
  }
  return std::nullopt;
}

}  // namespace skin
