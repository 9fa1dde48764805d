/*
 * Turns 24-bit BGR pixels into an 8-bit palette image and wraps such an image in a BMP file.
 * ReduceTo8Bit normalises the input, sizes the zeroed index buffer and hands off to one of six
 * reducers. Each reducer fills the palette and writes one index per pixel, mostly through
 * ForEachPixel in buffer order. The fixed reducers look channel values up in nearest-level tables
 * built once. Median cut buckets pixels into 4096 cells and splits boxes of cells, while
 * popularity counts colours in an open-addressed table, coarsening masks until they fit.
 */
#include "storage/St/StColorReduce.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace storage {

// Not read anywhere in this file; ReduceTo8Bit always takes its mapping as an argument.
TColorMapping DefaultColorMapping = cmPopularity;

namespace {

// Filler for entries the fixed and popularity palettes leave unassigned; channel cycle and median
// cut leave theirs at the zero-initialised black instead.
constexpr RgbColor kGrey128{128, 128, 128};

// Evenly spaced levels from 0 to 255, rounded; the fixed palettes combine indexes into these sets.
constexpr uint8_t kLevels4[] = {0, 85, 170, 255};
constexpr uint8_t kLevels6[] = {0, 51, 102, 153, 204, 255};
constexpr uint8_t kLevels7[] = {0, 43, 85, 128, 170, 213, 255};
constexpr uint8_t kLevels8[] = {0, 36, 73, 109, 146, 182, 219, 255};

// Any count other than 4, 6, 7 or 8 throws std::invalid_argument.
std::span<const uint8_t> LevelSet(int levels) {
  switch (levels) {
    case 4: return kLevels4;
    case 6: return kLevels6;
    case 7: return kLevels7;
    case 8: return kLevels8;
    default: throw std::invalid_argument("no such level set");
  }
}

// For each channel value, picks the index of the nearest level. The strict < keeps the earlier,
// lower level on a tie: with 7 levels, 64 is 21 from both 43 and 85 and maps to index 1.
std::array<uint8_t, 256> BuildNearestTable(std::span<const uint8_t> set) {
  std::array<uint8_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    size_t best = 0;
    for (size_t i = 1; i < set.size(); ++i)
      if (std::abs(value - set[i]) < std::abs(value - set[best])) best = i;
    table[static_cast<size_t>(value)] = static_cast<uint8_t>(best);
  }
  return table;
}

// Members follow a BGR pixel's memory order, so Pixel{p[0], p[1], p[2]} reads blue, green, red.
struct Pixel {
  uint8_t blue, green, red;
};

// Calls `visit(x, y, pixel, index slot)` for every pixel in buffer order.
template <class Visit>
void ForEachPixel(const Bgr24Pixels& in, ReducedImage& out, Visit visit) {
  // The slot pointer walks the indexes contiguously while p restarts at each row's stride, so row
  // padding is skipped; indexes must already hold width x height bytes.
  uint8_t* slot = out.indexes.data();
  for (int y = 0; y < in.height; ++y) {
    const uint8_t* p = in.bits + static_cast<size_t>(y) * in.stride;
    for (int x = 0; x < in.width; ++x, p += 3) visit(x, y, Pixel{p[0], p[1], p[2]}, *slot++);
  }
}

void ReduceGrayscale(const Bgr24Pixels& in, ReducedImage& out) {
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    out.palette[static_cast<size_t>(i)] = {v, v, v};
  }
  ForEachPixel(in, out, [](int, int, Pixel p, uint8_t& index) {
    // The weights sum to 256, so white gives (256 x 255) >> 8 = 255 and pure red gives 19635 >> 8
    // = 76. The palette is the identity grey ramp, so the index is the grey itself; colorsUsed
    // stays 0.
    index = static_cast<uint8_t>((77 * p.red + 150 * p.green + 29 * p.blue) >> 8);
  });
}

void ReduceFixed666(const Bgr24Pixels& in, ReducedImage& out) {
  out.palette.fill(kGrey128);
  // Index i = 36 r + 6 g + b, with red outermost; entries 216 to 255 keep the grey filler.
  for (int i = 0; i < 216; ++i)
    out.palette[static_cast<size_t>(i)] = {LevelValue(6, i / 36), LevelValue(6, i / 6 % 6), LevelValue(6, i % 6)};
  out.colorsUsed = 216;
  const auto& six = NearestLevelTable(6);
  ForEachPixel(in, out, [&](int, int, Pixel p, uint8_t& index) {
    // Example: (200, 100, 50) takes levels 4, 2 and 1 (204, 102, 51), giving 144 + 12 + 1 = 157.
    index = static_cast<uint8_t>(36 * six[p.red] + 6 * six[p.green] + six[p.blue]);
  });
}

void ReduceFixed784(const Bgr24Pixels& in, ReducedImage& out) {
  out.palette.fill(kGrey128);
  // 7 x 8 x 4 = 224 entries, indexed 32 r + 4 g + b.
  for (int i = 0; i < 224; ++i)
    out.palette[static_cast<size_t>(i)] = {LevelValue(7, i / 32), LevelValue(8, i / 4 % 8), LevelValue(4, i % 4)};
  out.colorsUsed = 224;
  const auto& seven = NearestLevelTable(7);
  const auto& eight = NearestLevelTable(8);
  const auto& four = NearestLevelTable(4);
  ForEachPixel(in, out, [&](int, int, Pixel p, uint8_t& index) {
    // Example: (200, 100, 50) takes red level 5 (213), green level 3 (109) and blue level 1 (85),
    // giving 160 + 12 + 1 = 173.
    index = static_cast<uint8_t>(32 * seven[p.red] + 4 * eight[p.green] + four[p.blue]);
  });
}

void ReduceChannelCycle(const Bgr24Pixels& in, ReducedImage& out) {
  // Three ramps of 64 steps of 4: red in 0-63, green in 64-127 and blue in 128-191. Entries
  // 192-255 stay black.
  for (int k = 0; k < 64; ++k) {
    const auto v = static_cast<uint8_t>(4 * k);
    out.palette[static_cast<size_t>(k)] = {v, 0, 0};
    out.palette[static_cast<size_t>(64 + k)] = {0, v, 0};
    out.palette[static_cast<size_t>(128 + k)] = {0, 0, v};
  }
  ForEachPixel(in, out, [](int x, int y, Pixel p, uint8_t& index) {
    // The diagonal position picks the one channel kept, and value / 4 lands in 0..63 of its ramp.
    // For example, orange at x 2, y 1 keeps red 200 as index 50.
    switch ((y + x) % 3) {
      case 0: index = static_cast<uint8_t>(p.red / 4); break;
      case 1: index = static_cast<uint8_t>(64 + p.green / 4); break;
      default: index = static_cast<uint8_t>(128 + p.blue / 4); break;
    }
  });
}

// ---- median cut ----

constexpr int kCells = 4096;  // 4 bits of red, green and blue

// Red comes from bits 8-11, green from 4-7 and blue from 0-3.
int CellChannel(int cell, int channel) {  // 0 red, 1 green, 2 blue
  return (cell >> (8 - 4 * channel)) & 15;
}

// A box of colour space. cells stays sorted by whichever channel last split it, and pixels totals
// their counts. low and extent give the span per channel on the 0..255 scale, changed only for the
// channel of each split.
struct Box {
  std::vector<uint16_t> cells;  // non-empty cells of the box
  uint64_t pixels = 0;
  int low[3] = {0, 0, 0};
  int extent[3] = {255, 255, 255};
};

void ReduceMedianCut(const Bgr24Pixels& in, ReducedImage& out) {
  constexpr size_t kMaxBoxes = 256;
  std::vector<uint32_t> counts(kCells, 0);
  std::vector<uint16_t> cellOfPixel(out.indexes.size());
  size_t n = 0;
  ForEachPixel(in, out, [&](int, int, Pixel p, uint8_t&) {
    // The cell packs the top 4 bits of red, green and blue. cellOfPixel keeps it per pixel in the
    // same order as the indexes, so the final mapping needs no second pass over the pixels.
    const auto cell = static_cast<uint16_t>((p.red >> 4) * 256 + (p.green >> 4) * 16 + (p.blue >> 4));
    cellOfPixel[n++] = cell;
    ++counts[cell];
  });

  std::vector<Box> boxes(1);
  for (int cell = 0; cell < kCells; ++cell) {
    if (counts[static_cast<size_t>(cell)] == 0) continue;
    boxes[0].cells.push_back(static_cast<uint16_t>(cell));
    boxes[0].pixels += counts[static_cast<size_t>(cell)];
  }
  // An empty image has no cells; dropping the box skips splitting and makes colorsUsed 0.
  if (boxes[0].cells.empty()) boxes.clear();

  // Each pass turns one box into two, so there are at most 255 splits; the loop stops earlier once
  // every box has a single cell.
  while (boxes.size() < kMaxBoxes) {
    Box* widest = nullptr;
    int channel = 0;
    for (Box& box : boxes) {
      if (box.cells.size() < 2) continue;
      // Takes the largest extent among boxes of at least two cells; the strict > keeps the first
      // box and the lower channel on a tie.
      for (int c = 0; c < 3; ++c)
        if (!widest || box.extent[c] > widest->extent[channel]) {
          widest = &box;
          channel = c;
        }
    }
    if (!widest) break;
    Box& old = *widest;
    // The stable sort keeps the previous order among cells with equal values in this channel.
    std::stable_sort(old.cells.begin(), old.cells.end(),
                     [channel](uint16_t a, uint16_t b) { return CellChannel(a, channel) < CellChannel(b, channel); });
    const uint64_t half = old.pixels / 2;
    size_t run = 1;
    uint64_t runPixels = counts[old.cells[0]];
    while (run + 1 < old.cells.size() && runPixels + counts[old.cells[run]] <= half) runPixels += counts[old.cells[run++]];

    Box split;
    split.cells.assign(old.cells.begin() + static_cast<std::ptrdiff_t>(run), old.cells.end());
    split.pixels = old.pixels - runPixels;
    std::copy(std::begin(old.low), std::end(old.low), split.low);
    std::copy(std::begin(old.extent), std::end(old.extent), split.extent);
    // The upper part starts at its first cell's value and keeps the old upper bound, low + extent;
    // the lower part's extent is cut back to its last cell's value.
    split.low[channel] = 16 * CellChannel(split.cells.front(), channel);
    split.extent[channel] += old.low[channel] - split.low[channel];
    old.cells.resize(run);
    old.pixels = runPixels;
    old.extent[channel] = 16 * CellChannel(old.cells.back(), channel) - old.low[channel];
    // push_back may reallocate and invalidate the reference old, which is why it comes last.
    boxes.push_back(std::move(split));  // `old` is not used past here
  }

  std::vector<uint8_t> boxOfCell(kCells, 0);
  for (size_t k = 0; k < boxes.size(); ++k) {
    int sum[3] = {0, 0, 0};
    for (uint16_t cell : boxes[k].cells) {
      boxOfCell[cell] = static_cast<uint8_t>(k);
      for (int c = 0; c < 3; ++c) sum[c] += CellChannel(cell, c);
    }
    const int cells = static_cast<int>(boxes[k].cells.size());
    int mean[3];
    // Computed as (16 x sum + 15) / cells. A single cell with values 6, 12, 2 gives 111, 207, 47.
    for (int c = 0; c < 3; ++c) mean[c] = (16 * sum[c] + 15) / cells;
    // Boxes within 16 on every channel become pure black; the lone cell 0 would otherwise give 15,
    // 15, 15.
    if (mean[0] <= 16 && mean[1] <= 16 && mean[2] <= 16) mean[0] = mean[1] = mean[2] = 0;
    out.palette[k] = {static_cast<uint8_t>(mean[0]), static_cast<uint8_t>(mean[1]), static_cast<uint8_t>(mean[2])};
  }
  out.colorsUsed = static_cast<uint32_t>(boxes.size());
  // Entries past the box count remain black.
  for (size_t i = 0; i < out.indexes.size(); ++i) out.indexes[i] = boxOfCell[cellOfPixel[i]];
}

// ---- popularity ----

class ColorCounter {
 public:
  // Open addressing with linear probing. At most kMaxColors (2049) of the 5191 slots are ever
  // filled, so an empty slot always ends a probe.
  static constexpr size_t kSlots = 5191;
  static constexpr size_t kMaxColors = 2049;

  struct Slot {
    bool used = false;
    RgbColor color;
    uint64_t count = 0;
    uint8_t paletteIndex = 0;
  };

  // Slot of `color`, added when new; kSlots when the table is full.
  size_t Add(RgbColor color) {
    size_t at = Hash(color);
    while (slots_[at].used) {
      if (slots_[at].color == color) {
        ++slots_[at].count;
        return at;
      }
      at = at + 1 == kSlots ? 0 : at + 1;
    }
    // The colour that would be the 2050th is not stored; the caller takes kSlots as the signal to
    // coarsen and recount.
    if (distinct_ == kMaxColors) return kSlots;
    slots_[at] = {true, color, 1, 0};
    ++distinct_;
    return at;
  }
  size_t Find(RgbColor color) const {
    size_t at = Hash(color);
    while (!(slots_[at].used && slots_[at].color == color)) at = at + 1 == kSlots ? 0 : at + 1;
    return at;
  }
  void Clear() {
    // Every slot is reset before a recount with coarser masks.
    slots_.assign(kSlots, Slot{});
    distinct_ = 0;
  }
  size_t Distinct() const { return distinct_; }
  std::vector<Slot>& Slots() { return slots_; }

 private:
  static size_t Hash(RgbColor c) {
    const uint32_t r = c.red, g = c.green, b = c.blue;
    // Each sum is at most 510, so the product stays below 2^32 and does not wrap. Pure red, green,
    // blue and black all hash to slot 0.
    return ((r + g) * (b + g) * (r + b)) % kSlots;
  }

  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
  size_t distinct_ = 0;
};

void ReducePopularity(const Bgr24Pixels& in, ReducedImage& out) {
  constexpr size_t kWanted = 256;
  uint8_t maskRed = 255, maskGreen = 255, maskBlue = 255;
  // Captures the masks by reference, so the final lookup uses the same masks as the last count.
  const auto masked = [&](Pixel p) {
    return RgbColor{static_cast<uint8_t>(p.red & maskRed), static_cast<uint8_t>(p.green & maskGreen),
                    static_cast<uint8_t>(p.blue & maskBlue)};
  };
  ColorCounter counter;
  for (;;) {
    bool full = false;
    for (int y = 0; y < in.height && !full; ++y) {
      const uint8_t* p = in.bits + static_cast<size_t>(y) * in.stride;
      for (int x = 0; x < in.width && !full; ++x, p += 3)
        full = counter.Add(masked(Pixel{p[0], p[1], p[2]})) == ColorCounter::kSlots;
    }
    if (!full) break;
    // Too many colours: drop a low bit of blue, red and green in turn.
    if (maskRed < maskGreen) {
      maskGreen = static_cast<uint8_t>(maskGreen << 1);
    } else if (maskBlue < maskRed) {
      maskRed = static_cast<uint8_t>(maskRed << 1);
    } else {
      maskBlue = static_cast<uint8_t>(maskBlue << 1);
    }
    counter.Clear();
  }

  auto& slots = counter.Slots();
  out.palette.fill(kGrey128);
  std::vector<bool> taken(ColorCounter::kSlots, false);
  size_t chosen = 0;
  // Selection by count: the strict > sends equal counts in slot order, and the chosen slot's
  // paletteIndex records its entry.
  for (; chosen < kWanted && chosen < counter.Distinct(); ++chosen) {
    size_t best = ColorCounter::kSlots;
    for (size_t s = 0; s < ColorCounter::kSlots; ++s)
      if (slots[s].used && !taken[s] && (best == ColorCounter::kSlots || slots[s].count > slots[best].count))
        best = s;
    taken[best] = true;
    slots[best].paletteIndex = static_cast<uint8_t>(chosen);
    out.palette[chosen] = slots[best].color;
  }
  // Every other colour points to the chosen entry nearest in squared RGB distance, the lower index
  // winning ties. With nothing chosen, nothing is done.
  for (size_t s = 0; s < ColorCounter::kSlots; ++s) {
    if (!slots[s].used || taken[s]) continue;
    int bestDistance = 0;
    for (size_t i = 0; i < chosen; ++i) {
      const int dr = slots[s].color.red - out.palette[i].red;
      const int dg = slots[s].color.green - out.palette[i].green;
      const int db = slots[s].color.blue - out.palette[i].blue;
      const int distance = dr * dr + dg * dg + db * db;
      if (i == 0 || distance < bestDistance) {
        bestDistance = distance;
        slots[s].paletteIndex = static_cast<uint8_t>(i);
      }
    }
  }
  // The last count was not full, so every masked pixel colour is stored and Find ends at its slot.
  ForEachPixel(in, out, [&](int, int, Pixel p, uint8_t& index) { index = slots[counter.Find(masked(p))].paletteIndex; });
}

// Little-endian, the byte order of the BMP headers.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Built once, on first call, as a function-local static; a count outside 4, 6, 7 and 8 throws.
const std::array<uint8_t, 256>& NearestLevelTable(int levels) {
  static const std::array<uint8_t, 256> tables[] = {BuildNearestTable(kLevels4), BuildNearestTable(kLevels6),
                                                    BuildNearestTable(kLevels7), BuildNearestTable(kLevels8)};
  switch (levels) {
    case 4: return tables[0];
    case 6: return tables[1];
    case 7: return tables[2];
    case 8: return tables[3];
    default: throw std::invalid_argument("no such level set");
  }
}

// An unknown set throws through LevelSet.
uint8_t LevelValue(int levels, int index) { return LevelSet(levels)[static_cast<size_t>(index)]; }

ReducedImage ReduceTo8Bit(const Bgr24Pixels& pixels, TColorMapping mapping) {
  ReducedImage out;
  // Works on a copy, so bad dimensions or a null buffer become a 0 x 0 image without touching the
  // caller's struct.
  Bgr24Pixels in = pixels;
  if (in.width <= 0 || in.height <= 0 || !in.bits) in.width = in.height = 0;
  // Checked only for non-empty images, since a shorter stride would make each row read into the
  // next.
  if (in.width > 0 && in.stride < static_cast<size_t>(in.width) * 3)
    throw std::invalid_argument("ReduceTo8Bit: rows shorter than the width");
  out.width = in.width;
  out.height = in.height;
  // Sized and zeroed before dispatch: ForEachPixel writes through its data, and median cut sizes
  // cellOfPixel from it.
  out.indexes.assign(static_cast<size_t>(in.width) * static_cast<size_t>(in.height), 0);
  switch (mapping) {
    case cmGrayscale: ReduceGrayscale(in, out); break;
    case cmFixed666: ReduceFixed666(in, out); break;
    case cmFixed784: ReduceFixed784(in, out); break;
    case cmChannelCycle: ReduceChannelCycle(in, out); break;
    case cmMedianCut: ReduceMedianCut(in, out); break;
    case cmPopularity: ReducePopularity(in, out); break;
    default: throw std::invalid_argument("ReduceTo8Bit: unknown colour mapping");
  }
  return out;
}

std::vector<uint8_t> BuildBmpFile(int width, int height, uint16_t bitCount, uint32_t colorsUsed,
                                  std::span<const RgbColor> palette, std::span<const uint8_t> rows) {
  constexpr uint32_t kFileHeader = 14, kInfoHeader = 40;
  // Gives 2^bitCount entries for up to 8 bits and none above. With 8 bits the offset is 14 + 40 +
  // 1024 = 1078.
  const uint32_t tableEntries = bitCount <= 8 ? 1u << bitCount : 0;
  const uint32_t offset = kFileHeader + kInfoHeader + 4 * tableEntries;
  std::vector<uint8_t> out;
  out.reserve(offset + rows.size());
  Put16(out, 19778);  // "BM"
  // File size covers the headers, the colour table and the rows.
  Put32(out, static_cast<uint32_t>(offset + rows.size()));
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offset);
  Put32(out, kInfoHeader);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, bitCount);
  Put32(out, 0);  // uncompressed
  // Image size is the byte count of rows as given, padding included.
  Put32(out, static_cast<uint32_t>(rows.size()));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, colorsUsed);
  Put32(out, 0);
  for (uint32_t i = 0; i < tableEntries; ++i) {
    // Entries past the palette are written as black; each entry is stored as blue, green, red,
    // then 0.
    const RgbColor c = i < palette.size() ? palette[i] : RgbColor{};
    out.insert(out.end(), {c.blue, c.green, c.red, 0});
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

std::vector<uint8_t> BuildBmpFile(const ReducedImage& image) {
  // Rows are padded to a multiple of 4 bytes, so width 5 gives 8; the padding stays 0.
  const size_t rowBytes = (static_cast<size_t>(image.width) + 3) / 4 * 4;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(y) * rowBytes,
                image.indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                static_cast<size_t>(image.width));
  // Rows are copied in the image's own order, so they must already be bottom-up.
  return BuildBmpFile(image.width, image.height, 8, image.colorsUsed, image.palette, rows);
}

}  // namespace storage
