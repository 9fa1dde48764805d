// Packed skin files: the "SKzf" block that holds a skin's "Options.dat" and
// its images, each compressed with zlib; the reader that splits a block
// into its entries and the packer that writes one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"

namespace skin {

// A packed block that is damaged: a count, length or size that the bytes
// cannot hold, an entry that inflates to another size than it states,
// trailing bytes, a block without (or with two) "Options.dat".
class EPackedSkinError : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EPackedSkinError"; }
};
// Data that is not a packed skin at all (its first four bytes are not
// "SKzf"); the skin manager treats it as a skin that is not there.
QV_DECLARE_EXCEPTION(ENotPackedSkin, EPackedSkinError);

inline constexpr char kPackedSkinMagic[4] = {'S', 'K', 'z', 'f'};
inline constexpr const char* kNotPackedSkinMessage = "Loaded data is not packed skin file";
inline constexpr const char* kPackedOptionsName = "Options.dat";

// No skin is near these sizes; larger claims are taken as damage rather
// than allocated.
inline constexpr int64_t kMaxPackedEntrySize = int64_t{64} << 20;  // one unpacked entry
inline constexpr int64_t kMaxPackedSkinSize = int64_t{64} << 20;   // all entries unpacked, and a packed file

struct TzImageItem {
  std::string Name;                           // as packed: ANSI text
  std::unique_ptr<plat::TMemoryStream> Data;  // the unpacked bytes
};
using TzImageItems = std::vector<TzImageItem>;

// Splits a packed block into the skin text and its image entries.
class TzSkinConvertor : public plat::TPersistent {
 public:
  ~TzSkinConvertor() override;
  const char* ClassName() const override { return "TzSkinConvertor"; }

  int32_t ImageCount = 0;   // entries other than "Options.dat": N - 1
  TzImageItems ImageItems;  // in packed order
  std::unique_ptr<plat::TMemoryStream> Options;  // the unpacked "Options.dat"; null until read

  // The block to read: owned (a file's bytes) or lent by the caller (a
  // stored skin's Data), which then keeps it alive while it is set.
  void SetPackedData(std::unique_ptr<plat::TMemoryStream> data);
  void LendPackedData(plat::TMemoryStream& data);
  plat::TMemoryStream* PackedData() const { return packedData_; }
  // Frees owned data, forgets lent data.
  void FreePackedData();

  // Reads PackedData from its start into Options and ImageItems. Raises
  // ENotPackedSkin for a block without the magic, EPackedSkinError for a
  // damaged block and EZDecompressionError for a zlib failure; after any of
  // them the reader is empty (as after Clear) and usable again.
  void Unpack();
  // Frees the items, Options and PackedData.
  void Clear();

 private:
  void ReadEntries(plat::TMemoryStream& in);

  plat::TMemoryStream* packedData_ = nullptr;
  std::unique_ptr<plat::TMemoryStream> ownedPackedData_;
};

// Nothing when the file does not exist. Otherwise `reader` is emptied (or
// created) and unpacks the whole file; PackedData is freed afterwards when
// `freeData`, also when unpacking fails. Errors as Unpack, and
// EPackedSkinError for a file larger than kMaxPackedSkinSize.
void LoadPackedSkinFile(const std::string& fileName, std::unique_ptr<TzSkinConvertor>& reader, bool freeData);

struct PackedSkinEntry {
  std::string Name;  // ANSI text, for example "Options.dat" or "MASTER.BMP"
  std::vector<uint8_t> Data;
};

// Writes the "SKzf" block: the entries in the given order, each as one zlib
// stream at level 9. Raises EPackedSkinError for what the reader would
// refuse (no or two "Options.dat", sizes beyond the limits).
std::vector<uint8_t> PackSkinEntries(std::span<const PackedSkinEntry> entries);

// Whether `name` is the skin text's entry name, letter case ignored.
bool IsPackedOptionsName(const std::string& name);

}  // namespace skin
