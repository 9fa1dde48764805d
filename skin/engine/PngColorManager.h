// Turns decoded PNG rows into the scan lines of a device-independent bitmap
// and makes the palettes and the gamma table that go with them. It holds the
// formats of both sides; the PNG reader sets them for each image.
//
// Only the sources a PNG can carry are converted here: indexed and grey
// samples of 1 to 16 bits, grey with alpha, RGB and RGBA of 8 or 16 bits,
// into targets of at most 8 bits per sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/classes/IdentMaps.h"
#include "platform/core/Exceptions.h"

namespace skin {

class EColorConversionError : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EColorConversionError"; }
};

// Colour scheme codes.
inline constexpr uint8_t SchemeNone = 0;
inline constexpr uint8_t SchemeIndexed = 1;
inline constexpr uint8_t SchemeGrey = 2;
inline constexpr uint8_t SchemeGreyAlpha = 3;
inline constexpr uint8_t SchemeRgb = 4;
inline constexpr uint8_t SchemeRgba = 5;
inline constexpr uint8_t SchemeBgr = 6;
inline constexpr uint8_t SchemeBgra = 7;

// Flag bits of SourceFlags and TargetFlags.
inline constexpr uint8_t FlagAlpha = 1;       // the side carries alpha
inline constexpr uint8_t FlagApplyGamma = 2;  // target: colour samples go through GammaMap
inline constexpr uint8_t FlagByteSwap = 4;    // source: 16-bit samples are big-endian

class TColorManager {
 public:
  TColorManager();

  uint8_t SourceSampleBits = 8;
  uint8_t TargetSampleBits = 8;
  uint8_t SourceSampleCount = 3;
  uint8_t TargetSampleCount = 3;
  uint8_t SourceScheme = SchemeRgb;
  uint8_t TargetScheme = SchemeBgr;
  uint8_t SourceFlags = 0;
  uint8_t TargetFlags = 0;

  void BuildGammaMap(float fileGamma, float screenGamma);
  uint8_t GammaMap(uint8_t value) const { return gammaMap_[value]; }
  float FileGamma() const { return fileGamma_; }

  // Bits per pixel of the bitmap format for the source side (side 0) or the
  // target side: 1, 4, 8, 15, 24, 32, or 0 when no format fits.
  int PixelFormatFor(int side) const;

  // Converts one row of interleaved samples. Bit 7 of `mask` belongs to
  // target pixel 0 and the mask turns right by one bit per target pixel: a
  // set bit takes the next source pixel, a clear bit leaves the target pixel.
  void ConvertPixelRow(const uint8_t* source, uint8_t mask, int count, uint8_t* target);

  // 2^(target bits x target samples, at most 8) grey levels from black up.
  std::vector<plat::TColor> MakeGrayPalette() const;
  // A palette from `colorCount` 8-bit red, green, blue triples, spread to
  // the target sample size when it differs from the source's.
  std::vector<plat::TColor> MakeColorPalette(const uint8_t* triples, size_t colorCount) const;

  // A 16-bit sample as stored, turned to 8 bits (x 255 div 65535).
  uint8_t SampleTo8(const uint8_t* sample) const;

 private:
  enum class Converter { None, IndexedBits, GrayToGray, RgbToBgr };
  void ChooseRowConverter();
  uint16_t Sample16(const uint8_t* sample) const;
  uint8_t ColourSample8(uint8_t value) const;
  uint8_t ColourSample16(const uint8_t* sample) const;
  void RowIndexedBits(const uint8_t* source, uint8_t mask, int count, uint8_t* target) const;
  void RowGrayToGray(const uint8_t* source, uint8_t mask, int count, uint8_t* target) const;
  void RowRgbToBgr(const uint8_t* source, uint8_t mask, int count, uint8_t* target) const;

  float fileGamma_ = 1.0f;
  float screenGamma_ = 2.2f;
  std::array<uint8_t, 256> gammaMap_{};
  Converter converter_ = Converter::None;
  // The settings the converter was chosen for.
  std::array<uint8_t, 8> preparedFor_{};
};

// v x m div d over unsigned 16-bit values, truncating.
constexpr uint16_t MulDiv16(uint16_t v, uint16_t m, uint16_t d) {
  return static_cast<uint16_t>(static_cast<uint32_t>(v) * m / d);
}

}  // namespace skin
