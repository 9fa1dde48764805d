// GIF files (versions 87a and 89a) as a model of plain data: the logical
// screen, the global colour table, the image comment, the looping setting
// and the frames with their extensions and still-compressed raster data.
// Reading keeps each frame's raster bytes as they are; decoding them is
// left to the caller (StGifPixels.h). Nothing here needs a window system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/classes/IdentMaps.h"

namespace storage::gif {

// Up to 256 entries of red, green, blue as GIF stores them; `count` is 0
// when the table is absent.
struct ColorTable {
  uint32_t count = 0;
  std::array<uint8_t, 256 * 3> rgb{};

  plat::TColor Color(size_t index) const {
    return static_cast<plat::TColor>(rgb[index * 3] | rgb[index * 3 + 1] << 8 | rgb[index * 3 + 2] << 16);
  }
  // The first entry equal to `color`, -1 when none.
  int IndexOf(plat::TColor color) const;
};

// The smallest number of bits (1-8) whose power of two holds `count` entries.
int BitsForCount(uint32_t count);

enum class ExtensionKind : uint8_t { GraphicControl = 0, PlainText = 1, Application = 2, Comment = 3 };

struct Extension {
  ExtensionKind kind = ExtensionKind::Comment;
  // The fixed bytes after the label: 6 for a graphic control block (size 4,
  // packed field, delay low and high, transparent index, terminator), 13
  // for plain text, 12 for an application block, none for a comment.
  std::vector<uint8_t> header;
  std::vector<std::string> subBlocks;  // one byte string per data sub-block
};

inline constexpr plat::TColor kNoColor = plat::clNone;

struct Frame {
  // The minimum code size byte and the data sub-blocks, as in the file.
  std::vector<uint8_t> rasterData;
  uint16_t width = 0;
  uint16_t height = 0;
  int tableBits = 8;  // 1-8
  ColorTable table;
  std::vector<Extension> extensions;
  int32_t left = 0;
  int32_t top = 0;
  plat::TColor transparencyColor = kNoColor;
  bool interlaced = false;
  bool damaged = false;
  bool grey = false;
  uint16_t delayMs = 0;
  uint8_t disposal = 0;  // 0-7
  bool localPalette = false;
};

enum class Version : uint8_t { None = 0, Gif87a = 1, Gif89a = 2 };

struct Image {
  uint8_t pixelAspect = 0;
  int tableBits = 0;  // bits of the global table, 0 without one
  int colorResolution = 8;
  ColorTable globalTable;
  std::vector<std::string> commentLines;
  std::vector<Frame> frames;
  Version version = Version::None;
  plat::TColor backColor = kNoColor;
  uint16_t loopCount = 1;
  bool loopEnabled = false;
  bool damaged = false;
  uint16_t logicalWidth = 0;
  uint16_t logicalHeight = 0;
};

// Fills `image` from the bytes of a GIF file; `image` is reset first. Raises
// plat::EInvalidGraphicOperation ("Unknown GIF version", "Unrecognized
// extension block: %.2x", "Stream read error"); the frames read before the
// fault stay in `image`. Raster data cut off by the end of the bytes marks
// its frame damaged when `tolerateDamage`, else raises "Stream read error".
void ReadImage(std::span<const uint8_t> bytes, Image& image, bool tolerateDamage = true);

// The comment lines kept in comment extensions, as the image comment takes
// them: the lines of each further extension follow one separator entry of
// "\r\n\r\n".
std::vector<std::string> CommentLinesOf(std::span<const Extension> extensions);

// Brings each frame's graphic control extension up to date with its delay,
// transparency and disposal; drops comment extensions without lines; makes
// the image 89a when a frame still has extensions.
void UpdateGraphicControl(Image& image);

// LogicalWidth and LogicalHeight: the furthest right and bottom edges of
// the frames.
void FitLogicalScreen(Image& image);

// The file bytes. Every frame must have its raster data; graphic control
// upkeep and the logical screen fit happen here. Raises "No GIF Data to
// write" without frames. A comment line makes the image 89a.
std::vector<uint8_t> WriteImage(Image& image);

}  // namespace storage::gif
