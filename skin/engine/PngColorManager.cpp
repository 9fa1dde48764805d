/*
 * Converts pixel rows between the layouts described by the public fields and builds the matching
 * palettes and gamma table. ConvertPixelRow compares the eight settings with those the current
 * converter was chosen for. When they differ, or no converter is chosen yet, it calls
 * ChooseRowConverter. ChooseRowConverter refuses indexed/non-indexed pairs, makes both alpha flags
 * agree with the schemes and picks one of three row routines. Colour samples and palette entries
 * pass through gammaMap_ only when the target has FlagApplyGamma. The table's size depends on the
 * sample bits, so BuildGammaMap must be called again after they change.
 */
#include "skin/engine/PngColorManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/Color.h"

namespace skin {

namespace {

// Grey with alpha counts as indexed on the source side only, so a grey-with-alpha target is
// refused against any source.
bool IsIndexedSource(uint8_t scheme) {
  return scheme == SchemeIndexed || scheme == SchemeGrey || scheme == SchemeGreyAlpha;
}
bool IsIndexedTarget(uint8_t scheme) { return scheme == SchemeIndexed || scheme == SchemeGrey; }
bool SchemeCarriesAlpha(uint8_t scheme) {
  return scheme == SchemeGreyAlpha || scheme == SchemeRgba || scheme == SchemeBgra;
}
// Bit 7 is tested for each target pixel, then the mask turns right.
uint8_t NextMask(uint8_t mask) { return static_cast<uint8_t>((mask >> 1) | (mask << 7)); }

}  // namespace

// Starts with an 8-bit table for a file gamma of 1.0 and a screen gamma of 2.2.
TColorManager::TColorManager() { BuildGammaMap(1.0f, 2.2f); }

void TColorManager::BuildGammaMap(float fileGamma, float screenGamma) {
  // Values at or below zero fall back to 1.0 and 2.2.
  fileGamma_ = fileGamma > 0 ? fileGamma : 1.0f;
  screenGamma_ = screenGamma > 0 ? screenGamma : 2.2f;
  // With 1.0 and 2.2 the exponent is 0.4545, so entry 128 becomes (128/255)^0.4545 x 255 = 186.4,
  // which rounds to 186.
  const double exponent = 1.0 / (static_cast<double>(fileGamma_) * static_cast<double>(screenGamma_));
  const int targetTop = TargetSampleBits >= 8 ? 255 : (1 << TargetSampleBits) - 1;
  // A small source is looked up by target-sized values.
  const int sourceTop = SourceSampleBits >= 8 ? 255 : targetTop;
  // Only entries 0..sourceTop are rewritten; a small source leaves the higher entries as they
  // were.
  for (int i = 0; i <= sourceTop; ++i) {
    const double value = std::pow(static_cast<double>(i) / sourceTop, exponent) * targetTop;
    gammaMap_[i] = static_cast<uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
  }
}

// Side 0 is the source and any other value the target. For example, 3 samples of 5 bits give 15, 3
// of 8 give 24, and 2 samples give 0.
int TColorManager::PixelFormatFor(int side) const {
  const int samples = side == 0 ? SourceSampleCount : TargetSampleCount;
  const int bits = side == 0 ? SourceSampleBits : TargetSampleBits;
  if (samples == 1) {
    if (bits == 1) return 1;
    if (bits >= 2 && bits <= 4) return 4;
    if (bits >= 8 && bits <= 16) return 8;
    return 0;
  }
  if (samples == 3) return bits >= 1 && bits <= 5 ? 15 : 24;
  if (samples == 4 && bits >= 8) return 32;
  return 0;
}

void TColorManager::ChooseRowConverter() {
  // Cleared first, so a throw leaves no converter and the next call chooses again.
  converter_ = Converter::None;
  if (IsIndexedSource(SourceScheme) != IsIndexedTarget(TargetScheme))
    throw EColorConversionError("Conversion between indexed and non-indexed pixel formats is not supported.");
  // The alpha flag is forced from the scheme, overriding whatever the caller set, and the public
  // field itself changes.
  SourceFlags = static_cast<uint8_t>(SchemeCarriesAlpha(SourceScheme) ? SourceFlags | FlagAlpha : SourceFlags & ~FlagAlpha);
  TargetFlags = static_cast<uint8_t>(SchemeCarriesAlpha(TargetScheme) ? TargetFlags | FlagAlpha : TargetFlags & ~FlagAlpha);

  // Indexed sources take IndexedBits below 16 bits; 16-bit grey or grey with alpha needs an 8-bit
  // target; RGB(A) needs an 8-bit BGR(A) target from 8 or 16 bits. Any other case stays None.
  const bool sixteen = SourceSampleBits == 16 || TargetSampleBits == 16;
  const bool bothWide = SourceSampleBits >= 8 && TargetSampleBits >= 8;
  switch (SourceScheme) {
    case SchemeIndexed:
      if (!sixteen) converter_ = Converter::IndexedBits;
      break;
    case SchemeGrey:
      if (!sixteen) converter_ = Converter::IndexedBits;
      else if (bothWide && TargetSampleBits == 8) converter_ = Converter::GrayToGray;
      break;
    case SchemeGreyAlpha:
      if (bothWide && TargetSampleBits == 8) converter_ = Converter::GrayToGray;
      break;
    case SchemeRgb:
    case SchemeRgba:
      if ((TargetScheme == SchemeBgr || TargetScheme == SchemeBgra) && TargetSampleBits == 8 &&
          (SourceSampleBits == 8 || SourceSampleBits == 16))
        converter_ = Converter::RgbToBgr;
      break;
    default:
      break;
  }
  // Stored after the flag adjustment, so the next call compares equal unless the caller changes a
  // field.
  preparedFor_ = {SourceSampleBits, TargetSampleBits, SourceSampleCount, TargetSampleCount,
                  SourceScheme,     TargetScheme,     SourceFlags,       TargetFlags};
}

void TColorManager::ConvertPixelRow(const uint8_t* source, uint8_t mask, int count, uint8_t* target) {
  const std::array<uint8_t, 8> settings{SourceSampleBits, TargetSampleBits, SourceSampleCount, TargetSampleCount,
                                        SourceScheme,     TargetScheme,     SourceFlags,       TargetFlags};
  // The converter is chosen lazily, only on the first call or after any setting changed.
  if (converter_ == Converter::None || settings != preparedFor_) ChooseRowConverter();
  switch (converter_) {
    case Converter::IndexedBits:
      return RowIndexedBits(source, mask, count, target);
    case Converter::GrayToGray:
      return RowGrayToGray(source, mask, count, target);
    case Converter::RgbToBgr:
      return RowRgbToBgr(source, mask, count, target);
    case Converter::None:
      break;
  }
  // Reached when no routine fits, for example SchemeNone or 16-bit indexed samples.
  throw EColorConversionError("Color conversion failed. Could not find a proper method.");
}

uint16_t TColorManager::Sample16(const uint8_t* sample) const {
  // With FlagByteSwap the first byte is the high one, so {0x01, 0xFF} reads as 0x01FF; without it
  // the value is 0xFF01.
  return (SourceFlags & FlagByteSwap) ? static_cast<uint16_t>(sample[0] << 8 | sample[1])
                                      : static_cast<uint16_t>(sample[1] << 8 | sample[0]);
}

uint8_t TColorManager::SampleTo8(const uint8_t* sample) const {
  // Truncates: 0x01FF gives 511 x 255 / 65535 = 1.
  return static_cast<uint8_t>(MulDiv16(Sample16(sample), 255, 65535));
}

uint8_t TColorManager::ColourSample8(uint8_t value) const {
  return (TargetFlags & FlagApplyGamma) ? gammaMap_[value] : value;
}

uint8_t TColorManager::ColourSample16(const uint8_t* sample) const { return ColourSample8(SampleTo8(sample)); }

// The source is packed high bits first. The source bit position advances only for set mask bits,
// while the target position follows the pixel index.
void TColorManager::RowIndexedBits(const uint8_t* source, uint8_t mask, int count, uint8_t* target) const {
  const int sourceBits = SourceSampleBits;
  const int targetBits = TargetSampleBits;
  // Equal sizes with a full mask are a plain byte copy of ceil(count x bits / 8) bytes.
  if (sourceBits == targetBits && mask == 0xFF) {
    std::memcpy(target, source, (static_cast<size_t>(count) * sourceBits + 7) / 8);
    return;
  }
  const uint16_t sourceTop = static_cast<uint16_t>((1 << sourceBits) - 1);
  const uint16_t targetTop = static_cast<uint16_t>((1 << targetBits) - 1);
  size_t sourceBit = 0;
  for (int i = 0; i < count; ++i, mask = NextMask(mask)) {
    if (!(mask & 0x80)) continue;
    const int sourceShift = 8 - sourceBits - static_cast<int>(sourceBit & 7);
    const uint16_t value = (source[sourceBit >> 3] >> sourceShift) & sourceTop;
    sourceBit += sourceBits;
    // Widens or narrows by ratio; from 2 to 4 bits, value 1 becomes 1 x 15 / 3 = 5.
    const uint16_t scaled = MulDiv16(value, targetTop, sourceTop);
    const size_t targetBit = static_cast<size_t>(i) * targetBits;
    const int targetShift = 8 - targetBits - static_cast<int>(targetBit & 7);
    uint8_t& byte = target[targetBit >> 3];
    // Clears only this pixel's field before ORing, so the other pixels sharing the byte keep their
    // bits.
    byte = static_cast<uint8_t>((byte & ~(targetTop << targetShift)) | (scaled << targetShift));
  }
}

void TColorManager::RowGrayToGray(const uint8_t* source, uint8_t mask, int count, uint8_t* target) const {
  const size_t sampleBytes = SourceSampleBits / 8;
  // The alpha sample, if any, is stepped over and dropped. Grey levels are not passed through
  // gamma.
  const size_t step = sampleBytes * ((SourceFlags & FlagAlpha) ? 2 : 1);
  for (int i = 0; i < count; ++i, mask = NextMask(mask)) {
    if (!(mask & 0x80)) continue;
    target[i] = sampleBytes == 1 ? source[0] : SampleTo8(source);
    source += step;
  }
}

void TColorManager::RowRgbToBgr(const uint8_t* source, uint8_t mask, int count, uint8_t* target) const {
  const bool sourceAlpha = SourceFlags & FlagAlpha;
  // Alpha is written only when both sides carry it; if only the target does, its alpha byte stays
  // untouched.
  const bool copyAlpha = sourceAlpha && (TargetFlags & FlagAlpha);
  const size_t targetStep = (TargetFlags & FlagAlpha) ? 4 : 3;
  if (SourceSampleBits == 8) {
    const size_t step = sourceAlpha ? 4 : 3;
    // The target advances for every pixel, the source only for set mask bits.
    for (int i = 0; i < count; ++i, mask = NextMask(mask), target += targetStep) {
      if (!(mask & 0x80)) continue;
      target[0] = ColourSample8(source[2]);
      target[1] = ColourSample8(source[1]);
      target[2] = ColourSample8(source[0]);
      if (copyAlpha) target[3] = source[3];
      source += step;
    }
    return;
  }
  // 16-bit pixels take 6 or 8 bytes; red, green and blue sit at byte offsets 0, 2 and 4.
  const size_t step = sourceAlpha ? 8 : 6;
  for (int i = 0; i < count; ++i, mask = NextMask(mask), target += targetStep) {
    if (!(mask & 0x80)) continue;
    target[0] = ColourSample16(source + 4);
    target[1] = ColourSample16(source + 2);
    target[2] = ColourSample16(source);
    // Alpha is scaled to 8 bits but never gamma-mapped.
    if (copyAlpha) target[3] = SampleTo8(source + 6);
    source += step;
  }
}

std::vector<plat::TColor> TColorManager::MakeGrayPalette() const {
  const int bits = std::min(TargetSampleBits * TargetSampleCount, 8);
  const int entries = 1 << bits;
  // With 4 target bits there are 16 entries and a step of 17, so entry 5 is level 85; with 1 bit
  // the step is 255.
  const int step = 255 / (entries - 1);
  std::vector<plat::TColor> palette(entries);
  for (int i = 0; i < entries; ++i) {
    const uint8_t level = ColourSample8(static_cast<uint8_t>(i * step));
    palette[i] = plat::RgbColor(level, level, level);
  }
  return palette;
}

std::vector<plat::TColor> TColorManager::MakeColorPalette(const uint8_t* triples, size_t colorCount) const {
  // All 256 entries start black, so spreading may read indices beyond colorCount.
  std::vector<plat::TColor> palette(256, plat::RgbColor(0, 0, 0));
  const size_t entries = std::min<size_t>(colorCount, 256);
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* rgb = triples + i * 3;
    palette[i] = plat::RgbColor(ColourSample8(rgb[0]), ColourSample8(rgb[1]), ColourSample8(rgb[2]));
  }
  const int sourceTop = (1 << std::min<int>(SourceSampleBits, 8)) - 1;
  const int targetTop = (1 << TargetSampleBits) - 1;
  // When the target has more than 8 bits or both sizes match, the palette is returned unspread
  // with min(colorCount, 256) entries.
  if (TargetSampleBits > 8 || sourceTop == targetTop) {
    palette.resize(entries);
    return palette;
  }
  // Entry j takes the colour of the source value it stands for; the walk
  // runs so that no entry is read after it was overwritten.
  auto spread = [&](int j) {
    // From 2 to 4 bits, entry 5 reads 5 x 3 / 15 = 1 and entry 4 reads 0, so each source colour v
    // lands at 5v.
    palette[j] = palette[MulDiv16(static_cast<uint16_t>(j), static_cast<uint16_t>(sourceTop),
                                  static_cast<uint16_t>(targetTop))];
  };
  if (sourceTop >= targetTop) {
    for (int j = 0; j <= targetTop; ++j) spread(j);
  } else {
    for (int j = targetTop; j >= 0; --j) spread(j);
  }
  // The final length is 2^target bits, for example 16 for 4 bits.
  palette.resize(targetTop + 1);
  return palette;
}

}  // namespace skin
