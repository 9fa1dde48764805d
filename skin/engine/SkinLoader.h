// Loading a skin into fresh tables: the skin's text ("Options.dat") with the
// files it names, or a stored skin's lists, read in three passes (images,
// patterns, section values), followed by the manager's extra sections and
// the recolouring. The caller swaps the result in; its own tables are never
// touched, so a skin that cannot be read leaves the current one as it was.
//
// Bad values do not stop a load: a value that cannot be read is skipped
// (that key gives no image, that gradient stays empty, that field keeps its
// value for "absent") and the load goes on to the end. A file that is
// missing, cannot be decoded or is 0 pixels wide gives no image.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/MemIniFile.h"
#include "skin/engine/SkinFileSource.h"
#include "skin/engine/SkinPngDecoder.h"
#include "skin/engine/SkinTables.h"
#include "skin/engine/StoredSkin.h"

namespace skin {

// Decoders of the picture formats other than BMP, which the loader reads
// itself. A missing decoder, or one that gives nothing, means the file gives
// no image. PNG has the portable reader; JPEG is the caller's (the platform's
// JPEG picture on Windows).
struct SkinDecoders {
  using Decode = std::function<std::optional<SkinPixels>(std::span<const uint8_t>)>;
  Decode png = DecodeSkinPng;  // blue, green, red, alpha (a 24-bit result is widened, alpha 0)
  Decode jpeg;                 // a 24-bit picture
};

// What the manager adds to every load.
struct LoadOptions {
  // INI lines of extra sections (blanks already removed by the manager).
  std::vector<std::string> commonSections;
  // Where ".BMP" and JPEG file names of the extra sections are looked up:
  // the skin's folder, for a packed skin too. Null: they find no file.
  const SkinFileSource* commonFiles = nullptr;
  int32_t hueOffset = 0;
  int32_t saturation = 0;
  // Every image record names it (TxMaskData::Manager).
  const TxSkinManager* manager = nullptr;
  // The skin loaded before: a stored skin's lists carry no title-button
  // values (BiSpace .. BIconMinGlowMargin), so they stay as they were.
  TxSkinInfo previousInfo;
};

struct LoadedSkin {
  SkinTables tables;  // FixedIndexes untouched: the manager refills them when it announces the skin
  TxSkinInfo info;
};

// A skin's text: `files` gives the files its values name (a folder, or the
// entries of an unpacked skin).
LoadedSkin LoadSkinFromText(std::string_view optionsDat, const SkinFileSource& files, const SkinDecoders& decoders,
                            const LoadOptions& options);
// A stored skin whose Data is empty, from its lists. (One whose Data holds a
// packed skin is unpacked by the caller and loaded with LoadSkinFromText and
// a PackedSkinSource.)
LoadedSkin LoadSkinFromStored(const StoredSkin& stored, const SkinDecoders& decoders, const LoadOptions& options);

// What the three passes read: the skin's text with its files, or else a
// stored skin's lists.
struct SkinLoadInput {
  const plat::TMemIniFile* text = nullptr;
  const SkinFileSource* files = nullptr;
  const StoredSkin* stored = nullptr;
};

// The passes, run in this order into the same tables. Each replaces what it
// fills: the images and master bitmap, the patterns, the sections.
void LoadSkinMasks(const SkinLoadInput& input, const SkinDecoders& decoders, const LoadOptions& options,
                   SkinTables& tables);
// May also add small JPEG pictures to the images, as textures.
void LoadSkinPatterns(const SkinLoadInput& input, const SkinDecoders& decoders, const LoadOptions& options,
                      SkinTables& tables);
// Ends with the recolouring by options.hueOffset and options.saturation.
void LoadSkinSections(const SkinLoadInput& input, const LoadOptions& options, SkinTables& tables,
                      TxSkinInfo& info);

// JPEG pictures of at least this many pixels are patterns; smaller ones are
// textures of their own.
inline constexpr int64_t kMinPatternPixels = 90000;

}  // namespace skin
