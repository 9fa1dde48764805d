/*
 * Reads and writes the packed skin block: the magic, a little-endian entry count, then for each
 * entry a name length, the name bytes, the unpacked size and one zlib stream. ReadEntries checks
 * every count, length and size against the bytes left and the size limits before allocating
 * anything. It inflates each entry through InflateEntry and sorts it into Options or ImageItems.
 * Unpack wraps it so that any failure leaves the reader cleared, and PackSkinEntries writes the
 * same layout while refusing what the reader would refuse.
 */
#include "skin/engine/zSkinPack.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/LittleEndian.h"
#include "skin/engine/ZLibStreams.h"

namespace skin {

namespace {

// The smallest zlib stream: a two-byte header, an empty fixed-Huffman block
// (two bytes) and the four-byte Adler-32 trailer.
constexpr int64_t kMinZlibStreamBytes = 2 + 2 + 4;
// The smallest entry: L, an empty name, S and the smallest zlib stream.
constexpr int64_t kMinEntryBytes = 4 + 0 + 4 + kMinZlibStreamBytes;
// Deflate turns one byte into at most 1032 (a 258-byte match in two bits).
constexpr int64_t kMaxInflateRatio = 1032;
// Caps the first reservation, so a large stated size allocates only as inflated bytes actually
// arrive.
constexpr size_t kInflateChunk = 65536;

// For example, index 2 and "MASTER.BMP" give entry 2 ("MASTER.BMP").
std::string EntryLabel(int32_t index, const std::string& name) {
  return "entry " + std::to_string(index) + " (\"" + name + "\")";
}

[[noreturn]] void Damaged(const std::string& what) { throw EPackedSkinError("Packed skin is damaged: " + what); }

// Reads four little-endian bytes; a short read raises an error that names the field.
int32_t ReadInt32(plat::TMemoryStream& in, const char* field) {
  uint8_t bytes[4];
  if (in.Read(bytes, 4) != 4) Damaged(std::string("the data ends before ") + field);
  return static_cast<int32_t>(plat::le::U32(bytes));
}

// Inflates the zlib stream at the current position, which must give exactly
// `size` bytes and end there; leaves `in` at the byte after its trailer.
std::vector<uint8_t> InflateEntry(plat::TMemoryStream& in, int32_t size, const std::string& label) {
  TZDecompressionStream z(in);
  std::vector<uint8_t> bytes;
  bytes.reserve(std::min<size_t>(static_cast<size_t>(size), kInflateChunk));
  uint8_t chunk[4096];
  // Reads in 4096-byte pieces and never asks for more than size; a read of zero bytes means the
  // stream ended or its input ran out.
  while (bytes.size() < static_cast<size_t>(size)) {
    const size_t want = std::min(sizeof chunk, static_cast<size_t>(size) - bytes.size());
    const size_t got = z.Read(chunk, want);
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // StreamEnded tells a stream that is complete but too short apart from data cut off inside it.
  if (bytes.size() < static_cast<size_t>(size)) {
    if (z.StreamEnded())
      Damaged(label + " inflates to " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(size));
    Damaged("the data ends inside " + label);
  }
  uint8_t extra;
  // One more read probes for output beyond size. The stream must then also have ended, so exactly
  // size bytes without the trailer still count as cut off.
  if (z.Read(&extra, 1) != 0) Damaged(label + " inflates to more than " + std::to_string(size) + " bytes");
  if (!z.StreamEnded()) Damaged("the data ends inside " + label);
  return bytes;
}

}  // namespace

// Folds only ASCII A-Z, so "OPTIONS.DAT" matches while every other byte must be equal.
bool IsPackedOptionsName(const std::string& name) {
  const std::string_view options(kPackedOptionsName);
  if (name.size() != options.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(name[i]) != lower(options[i])) return false;
  }
  return true;
}

TzSkinConvertor::~TzSkinConvertor() { Clear(); }

// Dropping the old block first also forgets any lent stream before this one is owned.
void TzSkinConvertor::SetPackedData(std::unique_ptr<plat::TMemoryStream> data) {
  FreePackedData();
  ownedPackedData_ = std::move(data);
  packedData_ = ownedPackedData_.get();
}

void TzSkinConvertor::LendPackedData(plat::TMemoryStream& data) {
  FreePackedData();
  packedData_ = &data;
}

void TzSkinConvertor::FreePackedData() {
  packedData_ = nullptr;
  ownedPackedData_.reset();
}

void TzSkinConvertor::Clear() {
  while (!ImageItems.empty()) ImageItems.pop_back();
  ImageCount = 0;
  Options.reset();
  FreePackedData();
}

// Results are reset but the packed block is kept; on any failure Clear drops the block too before
// the exception passes on.
void TzSkinConvertor::Unpack() {
  ImageItems.clear();
  Options.reset();
  ImageCount = 0;
  try {
    if (!packedData_) throw ENotPackedSkin(kNotPackedSkinMessage);
    ReadEntries(*packedData_);
  } catch (...) {
    Clear();
    throw;
  }
}

void TzSkinConvertor::ReadEntries(plat::TMemoryStream& in) {
  in.SetPosition(0);
  const int64_t size = in.Size();
  char magic[4];
  if (in.Read(magic, 4) != 4 || std::memcmp(magic, kPackedSkinMagic, 4) != 0)
    throw ENotPackedSkin(kNotPackedSkinMessage);

  const int32_t count = ReadInt32(in, "the entry count");
  if (count < 1) Damaged("it states " + std::to_string(count) + " entries");
  // Each entry takes at least kMinEntryBytes = 16 bytes, so 100 bytes after the count allow at
  // most 6 entries.
  if (count > (size - in.Position()) / kMinEntryBytes)
    Damaged("an entry count of " + std::to_string(count) + " does not fit in " + std::to_string(size) + " bytes");

  int64_t total = 0;
  for (int32_t index = 0; index < count; ++index) {
    const int32_t nameLength = ReadInt32(in, "a name length");
    // After the name come the 4-byte size and a zlib stream of at least 8 bytes, so 12 bytes must
    // remain beyond the name.
    const int64_t restOfEntry = 4 + kMinZlibStreamBytes;
    if (nameLength < 0 || nameLength > size - in.Position() - restOfEntry)
      Damaged("the name length " + std::to_string(nameLength) + " of entry " + std::to_string(index) +
              " runs past the end");
    std::string name(static_cast<size_t>(nameLength), '\0');
    in.ReadBuffer(name.data(), name.size());
    const std::string label = EntryLabel(index, name);

    const int32_t entrySize = ReadInt32(in, "an entry size");
    const int64_t packedLeft = size - in.Position();
    if (entrySize < 0) Damaged(label + " states a negative size");
    if (entrySize > kMaxPackedEntrySize) Damaged(label + " states " + std::to_string(entrySize) + " bytes, beyond the limit");
    // With 10 packed bytes left, at most 10320 unpacked bytes can be stated. packedLeft also
    // counts later entries, so this check bounds the size rather than matching it.
    if (entrySize > packedLeft * kMaxInflateRatio)
      Damaged(label + " states " + std::to_string(entrySize) + " bytes, more than " + std::to_string(packedLeft) +
              " packed bytes can hold");
    // The running total of stated sizes is checked before the entry is inflated.
    total += entrySize;
    if (total > kMaxPackedSkinSize) Damaged("the entries together exceed the size limit");

    const bool isOptions = IsPackedOptionsName(name);
    if (isOptions && Options) Damaged(label + " is a second " + kPackedOptionsName);

    // InflateEntry leaves `in` at the next entry's name length.
    auto data = std::make_unique<plat::TMemoryStream>(InflateEntry(in, entrySize, label));
    if (isOptions)
      Options = std::move(data);
    else
      ImageItems.push_back(TzImageItem{std::move(name), std::move(data)});
  }
  if (in.Position() != size)
    Damaged(std::to_string(size - in.Position()) + " bytes follow the last entry");
  if (!Options) Damaged(std::string("no entry is ") + kPackedOptionsName);
  // A block passes only with exactly one options entry, so every other entry is an image.
  ImageCount = count - 1;
}

void LoadPackedSkinFile(const std::string& fileName, std::unique_ptr<TzSkinConvertor>& reader, bool freeData) {
  // A missing file leaves `reader` untouched, even when it is null.
  if (!plat::FileExists(fileName)) return;
  if (reader)
    reader->Clear();
  else
    reader = std::make_unique<TzSkinConvertor>();

  std::vector<uint8_t> bytes;
  {
    // The file is closed at the end of this block, before unpacking, and its size is checked
    // before the buffer is allocated.
    plat::TFileStream file(fileName, plat::FileMode::OpenRead, plat::FileShare::DenyWrite);
    const int64_t size = file.Size();
    if (size > kMaxPackedSkinSize)
      throw EPackedSkinError("Packed skin file \"" + fileName + "\" is larger than any skin can be");
    bytes.resize(static_cast<size_t>(size));
    file.ReadBuffer(bytes.data(), bytes.size());
  }
  reader->SetPackedData(std::make_unique<plat::TMemoryStream>(std::move(bytes)));
  try {
    reader->Unpack();
  } catch (...) {
    if (freeData) reader->FreePackedData();
    throw;
  }
  if (freeData) reader->FreePackedData();
}

std::vector<uint8_t> PackSkinEntries(std::span<const PackedSkinEntry> entries) {
  const auto optionsCount =
      std::count_if(entries.begin(), entries.end(), [](const PackedSkinEntry& e) { return IsPackedOptionsName(e.Name); });
  // Checked before any byte is written, so no partial block is built from a wrong entry list.
  if (optionsCount != 1)
    throw EPackedSkinError(std::string("A packed skin holds exactly one ") + kPackedOptionsName + ", not " +
                           std::to_string(optionsCount));

  std::vector<uint8_t> out(kPackedSkinMagic, kPackedSkinMagic + 4);
  plat::le::Put32(out, static_cast<uint32_t>(entries.size()));
  int64_t total = 0;
  for (const PackedSkinEntry& entry : entries) {
    const auto size = static_cast<int64_t>(entry.Data.size());
    total += size;
    // These limits are the reader's own, and keeping sizes within 64 MiB lets them fit the 32-bit
    // fields.
    if (size > kMaxPackedEntrySize || total > kMaxPackedSkinSize)
      throw EPackedSkinError("Skin file \"" + entry.Name + "\" makes the packed skin larger than the limit");
    if (entry.Name.size() > static_cast<size_t>(kMaxPackedEntrySize))
      throw EPackedSkinError("A skin file name is too long to pack");

    plat::le::Put32(out, static_cast<uint32_t>(entry.Name.size()));
    out.insert(out.end(), entry.Name.begin(), entry.Name.end());
    plat::le::Put32(out, static_cast<uint32_t>(size));

    // compressBound gives the worst-case size; compress2 sets packedSize to the bytes it wrote,
    // and only those are appended.
    uLongf packedSize = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> packed(packedSize);
    const int result = compress2(packed.data(), &packedSize, entry.Data.data(), static_cast<uLong>(size), 9);
    if (result != Z_OK) throw EZLibError(ZLibErrorMessage(result), result);
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  }
  return out;
}

}  // namespace skin
