/*
 * Writes and reads the stored-skins blob. The writer checks each name and size, then lays out the
 * magic, the count and the length-prefixed fields. The reader walks the same layout through
 * BlobReader, which checks every length against the bytes left before taking them, so a damaged
 * blob raises EStoredSkinsError instead of reading past its end. Names must be well-formed UTF-8
 * on both sides. The reader also refuses a size above kMaxPackedSkinSize and any bytes after the
 * last skin.
 */
#include "skin/engine/StoredSkinsBlob.h"

#include <cstring>

#include "platform/gdi/LittleEndian.h"
#include "skin/engine/zSkinPack.h"

namespace skin {

namespace {

// The fewest bytes one skin can take, a zero name length and a zero data length; the reader uses
// it to bound the count.
constexpr size_t kMinSkinBytes = 4 + 4;  // two empty lengths

[[noreturn]] void Damaged(const std::string& what) { throw EStoredSkinsError("Stored skins are damaged: " + what); }

// Accepts only well-formed UTF-8: sequences of one to four bytes, no overlong forms, no surrogates
// and nothing above U+10FFFF. An empty text passes.
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t follow = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      follow = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      follow = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      follow = 3, code = lead & 0x07;
    } else {
      return false;
    }
    // At least follow + 1 bytes must remain from i, else the sequence is cut off at the end of the
    // text.
    if (text.size() - i <= follow) return false;
    for (size_t k = 1; k <= follow; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // An overlong form decodes below the smallest value for its length and is refused: C0 AF gives
    // 0x2F, which is under 0x80.
    if (code < kSmallest[follow] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += follow + 1;
  }
  return true;
}

class BlobReader {
 public:
  explicit BlobReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Left() const { return bytes_.size() - at_; }
  // Reads a little-endian 32-bit value and raises with the field's name when fewer than four bytes
  // remain.
  uint32_t U32(const char* field) {
    if (Left() < 4) Damaged(std::string("the blob ends before ") + field);
    const uint32_t value = plat::le::U32(bytes_.data() + at_);
    at_ += 4;
    return value;
  }
  std::span<const uint8_t> Take(uint32_t length, const char* field) {
    // Comparing the length with the bytes left, rather than adding it to the offset, keeps a
    // length near 2^32 from wrapping.
    if (length > Left()) Damaged(std::string(field) + " of " + std::to_string(length) + " bytes runs past the end");
    const auto part = bytes_.subspan(at_, length);
    at_ += length;
    return part;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteStoredSkinsBlob(std::span<const StoredSkinsBlobEntry> skins) {
  std::vector<uint8_t> out(kStoredSkinsMagic, kStoredSkinsMagic + 4);
  plat::le::Put32(out, static_cast<uint32_t>(skins.size()));
  for (const StoredSkinsBlobEntry& skin : skins) {
    if (!IsUtf8(skin.NameUtf8)) throw EStoredSkinsError("A stored skin's name is not UTF-8 text");
    if (static_cast<int64_t>(skin.PackedData.size()) > kMaxPackedSkinSize)
      throw EStoredSkinsError("Stored skin \"" + skin.NameUtf8 + "\" is larger than any skin can be");
    plat::le::Put32(out, static_cast<uint32_t>(skin.NameUtf8.size()));
    out.insert(out.end(), skin.NameUtf8.begin(), skin.NameUtf8.end());
    plat::le::Put32(out, static_cast<uint32_t>(skin.PackedData.size()));
    out.insert(out.end(), skin.PackedData.begin(), skin.PackedData.end());
  }
  return out;
}

std::vector<StoredSkinsBlobEntry> ReadStoredSkinsBlob(std::span<const uint8_t> blob) {
  if (blob.size() < 4 || std::memcmp(blob.data(), kStoredSkinsMagic, 4) != 0)
    throw EStoredSkinsError("The data are not a list of stored skins");
  BlobReader in(blob.subspan(4));
  const uint32_t count = in.U32("the skin count");
  // Each skin needs at least kMinSkinBytes, so the count is checked before reserve. With 10 bytes
  // left, 10 / 8 allows one skin, so a count of 2 raises.
  if (count > in.Left() / kMinSkinBytes)
    Damaged("a count of " + std::to_string(count) + " skins does not fit in " + std::to_string(blob.size()) + " bytes");

  std::vector<StoredSkinsBlobEntry> skins;
  skins.reserve(count);
  for (uint32_t index = 0; index < count; ++index) {
    StoredSkinsBlobEntry skin;
    const auto name = in.Take(in.U32("a name length"), "a name");
    skin.NameUtf8.assign(name.begin(), name.end());
    if (!IsUtf8(skin.NameUtf8)) Damaged("the name of skin " + std::to_string(index) + " is not UTF-8 text");
    const uint32_t dataLength = in.U32("a data length");
    if (dataLength > kMaxPackedSkinSize) Damaged("skin \"" + skin.NameUtf8 + "\" is larger than any skin can be");
    const auto data = in.Take(dataLength, "the packed data");
    skin.PackedData.assign(data.begin(), data.end());
    skins.push_back(std::move(skin));
  }
  // Bytes after the last skin mean that the count or a length is wrong, so they are refused rather
  // than ignored.
  if (in.Left() != 0) Damaged(std::to_string(in.Left()) + " bytes follow the last skin");
  return skins;
}

}  // namespace skin
