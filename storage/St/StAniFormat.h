// The animated-cursor file format (a RIFF form of type "ACON") without any
// system calls: the header, rates, sequence, title, author and the icon or
// cursor file of every frame, read from untrusted bytes and written back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace storage::ani {

// The "anih" record: nine little-endian 32-bit fields.
struct AniHeader {
  uint32_t headerSize = 0;
  uint32_t frameCount = 0;
  uint32_t stepCount = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitCount = 0;
  uint32_t planes = 0;
  uint32_t defaultRate = 0;  // 1/60 s
  uint32_t flags = 0;
  friend bool operator==(const AniHeader&, const AniHeader&) = default;
};
inline constexpr size_t kAniHeaderSize = 36;
inline constexpr uint32_t kFramesAreIcons = 1;  // flags bit 0: frames are icon or cursor files

struct AniFrame {
  // An icon file (type 1); a cursor's file is stored with type 1 too, so
  // that an icon loader takes it, and its hotspot is kept here.
  std::vector<uint8_t> iconFile;
  bool fromIcon = true;  // false: the frame was a cursor
  int32_t hotX = 0;
  int32_t hotY = 0;
  uint32_t jiffies = 0;  // display time in 1/60 s
};

struct AniContents {
  AniHeader header;
  std::u16string name;
  std::u16string artist;
  std::vector<uint32_t> rates;  // one per step; empty when the file has none
  std::vector<uint32_t> order;  // frame number of each step; empty when none
  uint32_t stepCount = 0;
  uint16_t maxIconColors = 0;  // 2, 16 or 256; 0 for deeper images
  std::vector<AniFrame> frames;
};

// Decides whether a frame's icon can be used, and may adjust the frame (an
// icon's hotspot is the centre of the image the loader picked).
using IconLoader = std::function<bool(AniFrame& frame)>;

// Reads a whole file. Every read stays inside its chunk; a chunk running past
// the end ends the reading. Raises plat::EReadError "Stream read error" for
// bytes that are not a RIFF "ACON" form, an "anih" without its icon flag or
// frames, and a file left without a usable frame. Frames whose icon `load`
// refuses are dropped.
AniContents ReadAni(std::span<const uint8_t> bytes, const IconLoader& load);

// Examines the bytes of an "icon" chunk: false when they are neither an icon
// nor a cursor file. Otherwise `frame` gets the file (a cursor rewritten as
// an icon), whether it was an icon, and the cursor's hotspot; `maxColors`
// grows to the colour count of the deepest palette image.
bool ExamineIconChunk(std::span<const uint8_t> chunk, AniFrame& frame, uint16_t& maxColors);

// The file as the reader takes it back: an "INFO" list when there is a title
// or author, "anih" with the frame count, "rate" and "seq " when present,
// then the "fram" list. A cursor frame is written as a cursor file with its
// hotspot.
std::vector<uint8_t> WriteAni(const AniContents& contents);

}  // namespace storage::ani
