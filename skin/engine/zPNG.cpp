/*
 * Decodes one PNG from a stream into a PngPicture. ReadHeaderInfo first scans from IHDR up to the
 * first gAMA or IEND to fill the header info. Load then rewinds to just behind the signature, and
 * ReadChunks walks the chunks in order: PLTE, gAMA, bKGD and tRNS set colour state, and the first
 * IDAT starts DecodeImageData. DecodeImageData fixes the colour format, sizes the bitmap and pulls
 * each row through InflateRow, the unfilter and the colour converter. Compressed input is taken
 * from IDAT chunks only as rows need it, so decoder input and other chunk reads share the chunk
 * reader's buffer. Errors throw, and the picture keeps what was set before them.
 */
#include "skin/engine/zPNG.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsErrors.h"
#include "skin/engine/PngChunkReader.h"
#include "skin/engine/PngColorManager.h"
#include "skin/engine/PngFilters.h"

namespace skin {

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr char kInvalidFormat[] = "Cannot load image. Invalid or unexpected %s image format.";
// Deflate never makes more than 1032 bytes of one byte of input.
constexpr uint64_t kMaxInflateRatio = 1032;

// The first row and column of a pass and its steps between rows and columns, all in pixels of the
// full image.
struct Adam7Pass {
  int row, column, rowStep, columnStep;
  uint8_t mask;  // which pixels of a full scan line the pass fills
};
constexpr Adam7Pass kPasses[7] = {
    {0, 0, 8, 8, 0x80}, {0, 4, 8, 8, 0x08}, {4, 0, 8, 4, 0x88}, {0, 2, 4, 4, 0x22},
    {2, 0, 4, 2, 0xAA}, {0, 1, 2, 2, 0x55}, {1, 0, 2, 1, 0xFF},
};

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Unknown colour types give SchemeNone; PrepareColorFormat refuses them when the image data
// arrive.
uint8_t SchemeOf(uint8_t colourType) {
  switch (colourType) {
    case 0: return SchemeGrey;
    case 2: return SchemeRgb;
    case 3: return SchemeIndexed;
    case 4: return SchemeGreyAlpha;
    case 6: return SchemeRgba;
    default: return SchemeNone;
  }
}

[[noreturn]] void RaiseNotSupported(const char* what) {
  char message[160];
  std::snprintf(message, sizeof message, "Cannot load image. %s not supported for %s files.", what, "PNG");
  throw plat::EInvalidGraphic(message);
}

// Rounded like the system's MulDiv, for non-negative values.
uint8_t PercentOf(int part, int whole) {
  // Example: PercentOf(2, 3) = (200 + 1) / 3 = 67. whole must not be zero; heights are at least 1
  // after the header check.
  return static_cast<uint8_t>((static_cast<int64_t>(part) * 100 + whole / 2) / whole);
}

// Bytes of one filtered row of `pixels` pixels, the filter-type byte included.
size_t RowLength(uint32_t pixels, int bitDepth, int unit) {
  // Bits are rounded up to whole bytes before multiplying by unit. For 13 pixels of 2 bits at unit
  // 1: (26 + 7) / 8 = 4, plus the filter byte gives 5. For 4 RGBA pixels of 8 bits at unit 4: 4 *
  // 4 + 1 = 17.
  return (static_cast<size_t>(pixels) * bitDepth + 7) / 8 * unit + 1;
}

// One load: it holds the stream, the chunk reader over it and the picture being filled, and lives
// for a single LoadPng call.
class PngLoader {
 public:
  PngLoader(plat::TStream& stream, PngPicture& picture, const PngProgressEvent& onProgress)
      : stream_(stream), chunks_(stream), picture_(picture), onProgress_(onProgress) {}

  void Load();

 private:
  bool ReadHeaderInfo();
  void ReadChunks();
  const std::vector<uint8_t>& ReadData();
  void ReadPalette();
  void ReadGamma();
  void ReadBackground();
  void ReadTransparency();
  int PrepareColorFormat();
  void DecodeImageData();
  void CheckDataCanHold(int unit);
  void StartBitmap();
  void InflateRow(uint8_t* dest, size_t count);
  // Makes compressed bytes ready, reading IDAT chunks as needed; false when
  // the image data are used up.
  bool NextImageData();
  void DecodeRow(std::vector<uint8_t>& row, const std::vector<uint8_t>& previous, size_t length, uint8_t mask, int y);
  void Progress(PngProgressStage stage, uint8_t percent, bool redraw, const char* message);

  plat::TStream& stream_;
  PngChunkReader chunks_;
  PngPicture& picture_;
  const PngProgressEvent& onProgress_;
  TColorManager colors_;
  TPngHeaderInfo header_;
  uint8_t colourType_ = 0;
  uint8_t interlaceMethod_ = 0;  // 0 none, 1 Adam7; other values are refused
  plat::TRect progressRect_;

  std::unique_ptr<TLZ77Decoder> decoder_;
  const uint8_t* readPosition_ = nullptr;  // next IDAT byte not yet given to the decoder
  // Bytes left at readPosition_. Zero makes NextImageData fetch the next IDAT.
  size_t inputLeft_ = 0;

  bool prepared_ = false;  // the colour format is set (by PLTE or the first IDAT)
  // Bytes between a file byte and the byte its filter refers to, set by PrepareColorFormat: 3 for
  // 8-bit RGB, 8 for 16-bit RGBA, 1 for small depths.
  int filterDistance_ = 1;
  int pixelBits_ = 0;
  bool hasPalette_ = false;
  std::vector<plat::TColor> palette_;
  // White unless a bKGD chunk of an RGB or RGBA image replaces it.
  plat::TColor background_ = 0xFFFFFF;

  // tRNS is kept as read and turned into the colour a matching pixel shows
  // when the rows begin, with the palette and gamma they are drawn with.
  enum class Transparency { None, Grey, Rgb } transparency_ = Transparency::None;
  // Samples already scaled to what the bitmap stores; grey values are palette indices here. They
  // are kept wider than 8 bits, so StartBitmap can spot a value no pixel can have.
  uint32_t transparentGrey_ = 0;
  uint32_t transparentRgb_[3] = {0, 0, 0};
};

void PngLoader::Progress(PngProgressStage stage, uint8_t percent, bool redraw, const char* message) {
  if (onProgress_) onProgress_(PngProgress{stage, percent, redraw, progressRect_, message});
}

bool PngLoader::ReadHeaderInfo() {
  // Returns false for a bad signature, a first chunk other than IHDR, an IHDR under 13 bytes, or a
  // size that is zero or over the limits.
  header_ = TPngHeaderInfo{};
  uint8_t signature[8];
  stream_.ReadBuffer(signature, sizeof signature);
  if (std::memcmp(signature, kSignature, sizeof signature) != 0) return false;
  chunks_.ReadChunkStart();
  if (!chunks_.TypeIs("IHDR")) return false;
  header_.Flags |= TPngHeaderInfo::FlagIhdrFirst;
  const std::vector<uint8_t>& ihdr = chunks_.ReadChunkData();
  if (ihdr.size() < 13) return false;
  header_.PixelWidth = BigEndian32(ihdr.data());
  header_.PixelHeight = BigEndian32(ihdr.data() + 4);
  // The product is 64-bit, so two large sides cannot wrap. For example, 16384 x 16384 passes the
  // side check but is 268435456 pixels, over kMaxPngPixels.
  const uint64_t pixels = static_cast<uint64_t>(header_.PixelWidth) * header_.PixelHeight;
  if (pixels == 0 || header_.PixelWidth > kMaxPngSide || header_.PixelHeight > kMaxPngSide || pixels > kMaxPngPixels)
    return false;
  colourType_ = ihdr[9];
  header_.Scheme = SchemeOf(colourType_);
  header_.SampleBits = ihdr[8];
  header_.SampleCount = colourType_ == 2 ? 3 : colourType_ == 6 ? 4 : 1;
  header_.PixelBits = static_cast<uint8_t>(header_.SampleCount * header_.SampleBits);
  // A file value of 0 is kept as Method 2; any other value gives 0, which Load refuses.
  header_.Method = ihdr[10] == 0 ? 2 : 0;
  header_.FilterKind = ihdr[11];
  header_.IsInterlaced = ihdr[12] != 0;
  interlaceMethod_ = ihdr[12];
  header_.CarriesAlpha = header_.Scheme == SchemeGreyAlpha || header_.Scheme == SchemeRgba || header_.Scheme == SchemeBgra;
  // Skips every chunk, IDAT included, until the first gAMA (whose value becomes the header's
  // gamma) or IEND. Load rewinds afterwards, so this pass only fills the header info.
  for (;;) {
    chunks_.ReadChunkStart();
    if (chunks_.TypeIs("gAMA")) {
      const std::vector<uint8_t>& data = chunks_.ReadChunkData();
      // The stored integer is divided by 100000: 45455 gives 0.45455.
      if (data.size() >= 4) header_.GammaValue = static_cast<float>(BigEndian32(data.data()) / 100000.0);
      return true;
    }
    if (chunks_.TypeIs("IEND")) return true;
    chunks_.SkipChunkData();
  }
}

void PngLoader::Load() {
  // The picture is emptied first, so a failure before StartBitmap leaves it empty.
  picture_ = PngPicture{};
  const int64_t base = stream_.Position();
  if (!ReadHeaderInfo()) RaisePngError(kInvalidFormat);
  picture_.Header = header_;
  // Back to just behind the signature, since ReadHeaderInfo moved the stream on as far as gAMA or
  // IEND. The offset is taken from base, so a PNG may start anywhere in the stream.
  stream_.SetPosition(base + 8);
  // One row high and as wide as the image; it moves down one row per Running report.
  progressRect_ = plat::TRect{0, 0, static_cast<int32_t>(header_.PixelWidth), 1};
  Progress(PngProgressStage::Starting, 0, false, "Preparing...");

  colors_.SourceFlags = FlagByteSwap;
  // Gamma stays off until ReadChunks meets a gAMA chunk.
  colors_.TargetFlags = static_cast<uint8_t>(colors_.TargetFlags & ~FlagApplyGamma);

  chunks_.ReadChunkStart();
  chunks_.ReadChunkData();  // IHDR again, its fields are in the header info
  if (header_.Method != 2) RaiseNotSupported("The compression scheme is");
  // Checked before any IDAT, so an unknown interlace layout fails before the picture is sized.
  if (interlaceMethod_ > 1) RaiseNotSupported("The interlace method is");

  decoder_ = std::make_unique<TLZ77Decoder>(Z_PARTIAL_FLUSH, false);
  // On any failure the decoder and chunk buffer are let go, and an Ending report still goes out
  // before the exception continues.
  try {
    decoder_->Start();
    ReadChunks();
  } catch (...) {
    decoder_.reset();
    chunks_.ReleaseBuffer();
    Progress(PngProgressStage::Ending, 0, false, "");
    throw;
  }
  // decoder_ is emptied before Finish, which may still throw after the buffer is released and
  // Ending has been reported.
  std::unique_ptr<TLZ77Decoder> decoder = std::move(decoder_);
  chunks_.ReleaseBuffer();
  Progress(PngProgressStage::Ending, 0, false, "");
  decoder->Finish();
}

void PngLoader::ReadChunks() {
  chunks_.ReadChunkStart();
  for (;;) {
    // Chunks before the image data set state and loop on. The IDAT branch consumes all consecutive
    // IDATs and leaves the reader at the chunk after them. That chunk goes to the shared tail
    // below, so a later tRNS or PLTE is never read, and a critical chunk there raises.
    if (chunks_.TypeIs("IDAT")) {
      // This Ending precedes DecodeImageData's Starting, which gives progress events the order
      // Starting, Ending, Starting.
      Progress(PngProgressStage::Ending, 0, false, "");
      DecodeImageData();
      // The chunk after the image data falls to the last rule below.
    } else if (chunks_.TypeIs("PLTE")) {
      ReadPalette();
      chunks_.ReadChunkStart();
      continue;
    } else if (chunks_.TypeIs("gAMA")) {
      ReadGamma();
      chunks_.ReadChunkStart();
      continue;
    } else if (chunks_.TypeIs("bKGD")) {
      ReadBackground();
      chunks_.ReadChunkStart();
      continue;
    } else if (chunks_.TypeIs("tRNS")) {
      ReadTransparency();
      chunks_.ReadChunkStart();
      continue;
    }
    // Ancillary chunks are skipped unread, critical chunks other than IEND raise, and IEND ends
    // the loop with the stream behind it.
    chunks_.SkipChunkData();
    if (chunks_.TypeIs("IEND")) return;
    if (chunks_.IsCritical()) throw plat::EInvalidGraphic("Cannot load PNG image. Unexpected but critical chunk detected.");
    chunks_.ReadChunkStart();
  }
}

const std::vector<uint8_t>& PngLoader::ReadData() {
  // The chunk buffer is about to hold other data: whatever compressed bytes
  // the decoder had not taken from it are gone.
  inputLeft_ = 0;
  readPosition_ = nullptr;
  return chunks_.ReadChunkData();
}

void PngLoader::ReadPalette() {
  // Checked on the announced length before any data are read: a length of 4 raises, while 0, 3 or
  // 768 pass.
  if (chunks_.Length() % 3 != 0) RaisePngError("Cannot load image. Palette in %s file is invalid.");
  const std::vector<uint8_t>& data = ReadData();
  // A PLTE in any other colour type is read and dropped. The palette is built with the gamma state
  // of this moment, so a gAMA before PLTE corrects its colours and one after it does not.
  if (colourType_ != 3) return;
  filterDistance_ = PrepareColorFormat();
  palette_ = colors_.MakeColorPalette(data.data(), data.size() / 3);
  hasPalette_ = true;
}

void PngLoader::ReadGamma() {
  const std::vector<uint8_t>& data = ReadData();
  if (data.size() < 4) return;  // no value to read: no gamma
  colors_.BuildGammaMap(static_cast<float>(BigEndian32(data.data()) / 100000.0), 2.2f);
  // From here on, palettes and rows built by colors_ pass through the map.
  colors_.TargetFlags |= FlagApplyGamma;
  header_.Flags |= TPngHeaderInfo::FlagGammaApplied;
  // picture_.Header was copied in Load before the chunks were read, so the flag must be set on
  // both.
  picture_.Header.Flags = header_.Flags;
}

void PngLoader::ReadBackground() {
  const std::vector<uint8_t>& data = ReadData();
  // Only colour types 2 and 6 take bKGD; other types keep white. 16-bit samples are scaled (0x8080
  // gives 128), and 8-bit samples are taken as they are.
  if ((colourType_ != 2 && colourType_ != 6) || data.size() < 6) return;
  uint8_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const uint16_t sample = BigEndian16(data.data() + 2 * i);
    rgb[i] = static_cast<uint8_t>(header_.SampleBits == 16 ? MulDiv16(sample, 255, 65535) : sample);
  }
  background_ = plat::RgbColor(rgb[0], rgb[1], rgb[2]);
}

void PngLoader::ReadTransparency() {
  const std::vector<uint8_t>& data = ReadData();
  const int depth = header_.SampleBits;
  // Brings a tRNS sample to what the bitmap stores. 16 bits are scaled to 8, and 2-bit grey is
  // multiplied by 5 to index the 16-entry ramp (1 gives 5). Depths 1, 4 and 8 are unchanged.
  auto toTarget = [depth](uint16_t sample) -> uint32_t {
    if (depth == 16) return MulDiv16(sample, 255, 65535);
    if (depth == 2) return sample * 15u / 3u;
    return sample;
  };
  // Only grey and RGB are taken, each only with enough bytes for its samples. A later tRNS
  // replaces an earlier one.
  if (colourType_ == 0 && data.size() >= 2) {
    transparency_ = Transparency::Grey;
    transparentGrey_ = toTarget(BigEndian16(data.data()));
  } else if (colourType_ == 2 && data.size() >= 6) {
    transparency_ = Transparency::Rgb;
    for (int i = 0; i < 3; ++i) transparentRgb_[i] = toTarget(BigEndian16(data.data() + 2 * i));
  }
}

int PngLoader::PrepareColorFormat() {
  const int depth = header_.SampleBits;
  auto depthIn = [depth](std::initializer_list<int> depths) {
    return std::find(depths.begin(), depths.end(), depth) != depths.end();
  };
  // Target sample size for grey and indexed images: 1 bit stays 1, 2 and 4 bits become 4, and
  // larger depths become 8.
  const uint8_t smallTarget = static_cast<uint8_t>(depth == 1 ? 1 : depth <= 4 ? 4 : 8);
  struct Format {
    uint8_t sourceScheme, sourceCount, targetScheme, targetCount, targetBits;
    int filterDistance;
    bool greyRamp;
  } format{};
  // Each case accepts only the depths its colour type allows. Any other pair leaves filterDistance
  // at 0 and raises below. Grey with alpha becomes an 8-bit index into the grey ramp, and its
  // alpha is dropped.
  switch (colourType_) {
    case 0:
      if (!depthIn({1, 2, 4, 8, 16})) break;
      format = {SchemeGrey, 1, SchemeGrey, 1, smallTarget, depth == 16 ? 2 : 1, true};
      break;
    case 2:
      if (!depthIn({8, 16})) break;
      format = {SchemeRgb, 3, SchemeBgr, 3, 8, depth == 16 ? 6 : 3, false};
      break;
    case 3:
      if (!depthIn({1, 2, 4, 8})) break;
      format = {SchemeIndexed, 1, SchemeIndexed, 1, smallTarget, 1, false};
      break;
    case 4:
      if (!depthIn({8, 16})) break;
      format = {SchemeGreyAlpha, 1, SchemeIndexed, 1, 8, depth == 16 ? 4 : 2, true};
      break;
    case 6:
      if (!depthIn({8, 16})) break;
      format = {SchemeRgba, 4, SchemeBgra, 4, 8, depth == 16 ? 8 : 4, false};
      break;
    default:
      break;
  }
  if (format.filterDistance == 0) RaisePngError("Invalid color format in %s file.");
  colors_.SourceScheme = format.sourceScheme;
  colors_.SourceSampleCount = format.sourceCount;
  colors_.SourceSampleBits = static_cast<uint8_t>(depth);
  colors_.TargetScheme = format.targetScheme;
  colors_.TargetSampleCount = format.targetCount;
  colors_.TargetSampleBits = format.targetBits;
  pixelBits_ = colors_.PixelFormatFor(1);
  if (format.greyRamp) {
    palette_ = colors_.MakeGrayPalette();
    hasPalette_ = true;
  }
  // Set whether reached through PLTE or the first IDAT, so DecodeImageData does not prepare twice.
  prepared_ = true;
  return format.filterDistance;
}

void PngLoader::CheckDataCanHold(int unit) {
  // Sums the filtered bytes the image needs, skipping Adam7 passes that hold no pixel. The image
  // is refused when the bytes left in the stream, plus one, times the largest inflation ratio
  // could not give that many. For example, a 16000 x 4000 RGB image needs 4000 rows of 48001
  // bytes.
  uint64_t rawBytes = 0;
  if (!header_.IsInterlaced) {
    rawBytes = static_cast<uint64_t>(header_.PixelHeight) * RowLength(header_.PixelWidth, header_.SampleBits, unit);
  } else {
    for (const Adam7Pass& pass : kPasses) {
      if (static_cast<uint32_t>(pass.column) >= header_.PixelWidth || static_cast<uint32_t>(pass.row) >= header_.PixelHeight)
        continue;
      // Ceiling division: for a width of 5 and a pass starting at column 4 with step 8, (5 + 8 - 4
      // - 1) / 8 = 1 column.
      const uint32_t columns = (header_.PixelWidth + pass.columnStep - pass.column - 1) / pass.columnStep;
      const uint64_t rows = (header_.PixelHeight + pass.rowStep - pass.row - 1) / pass.rowStep;
      rawBytes += rows * RowLength(columns, header_.SampleBits, unit);
    }
  }
  // An image larger than the rest of the file could ever inflate to is damaged.
  if (rawBytes > (chunks_.BytesLeft() + 1) * kMaxInflateRatio) RaisePngError(kInvalidFormat);
}

void PngLoader::StartBitmap() {
  // The grey ramp, the file's palette, or none; an indexed image without PLTE gets an empty
  // palette.
  picture_.Palette = hasPalette_ ? palette_ : std::vector<plat::TColor>{};
  picture_.Width = static_cast<int>(header_.PixelWidth);
  picture_.Height = static_cast<int>(header_.PixelHeight);
  picture_.PixelBits = pixelBits_;
  picture_.BackgroundColor = background_;
  // Zero-filled rows of Stride bytes each. Rows of 24 and 32 bits then get the background colour
  // with alpha bytes left at 0, so rows never decoded show that colour.
  picture_.Bits.assign(picture_.Stride() * picture_.Height, 0);
  if (pixelBits_ == 24 || pixelBits_ == 32) {
    const uint8_t bgr[3] = {plat::ColorBlue(background_), plat::ColorGreen(background_), plat::ColorRed(background_)};
    const size_t bytesPerPixel = pixelBits_ / 8;
    for (int y = 0; y < picture_.Height; ++y) {
      uint8_t* p = picture_.Row(y);
      for (int x = 0; x < picture_.Width; ++x, p += bytesPerPixel) std::memcpy(p, bgr, 3);
    }
  }
  // A grey value is a palette index here. Levels past the ramp, such as 300 in an 8-bit image,
  // give no transparent colour.
  if (transparency_ == Transparency::Grey && transparentGrey_ < picture_.Palette.size()) {
    picture_.TransparentColor = picture_.Palette[transparentGrey_];
  } else if (transparency_ == Transparency::Rgb && transparentRgb_[0] < 256 && transparentRgb_[1] < 256 &&
             transparentRgb_[2] < 256) {
    // The same gamma map as the pixels, so the transparent colour equals the colour a matching
    // pixel shows.
    auto shown = [this](uint32_t sample) {
      const auto value = static_cast<uint8_t>(sample);
      return (colors_.TargetFlags & FlagApplyGamma) ? colors_.GammaMap(value) : value;
    };
    picture_.TransparentColor = plat::RgbColor(shown(transparentRgb_[0]), shown(transparentRgb_[1]), shown(transparentRgb_[2]));
  }
}

void PngLoader::DecodeImageData() {
  Progress(PngProgressStage::Starting, 0, false, "Transfering...");
  if (!prepared_) filterDistance_ = PrepareColorFormat();
  // For 16-bit samples the filter distance is twice what RowLength counts per pixel: 16-bit RGB
  // has distance 6 and unit 3.
  const int unit = header_.SampleBits == 16 ? filterDistance_ / 2 : filterDistance_;
  CheckDataCanHold(unit);
  StartBitmap();

  // The full-width length. Adam7 passes use shorter lengths inside the same two buffers.
  const size_t rowLength = RowLength(header_.PixelWidth, header_.SampleBits, unit);
  std::vector<uint8_t> row(rowLength, 0);
  std::vector<uint8_t> previous(rowLength, 0);
  const int height = picture_.Height;
  if (!header_.IsInterlaced) {
    for (int y = 0; y < height; ++y) {
      DecodeRow(row, previous, rowLength, 0xFF, y);
      Progress(PngProgressStage::Running, PercentOf(y, height), true, "");
      progressRect_.Offset(0, 1);
      // The row just made becomes the previous row for the Up, Average and Paeth filters of the
      // next one.
      std::swap(row, previous);
    }
  } else {
    for (int p = 0; p < 7; ++p) {
      const Adam7Pass& pass = kPasses[p];
      if (static_cast<uint32_t>(pass.column) >= header_.PixelWidth) continue;
      const uint32_t columns = (header_.PixelWidth + pass.columnStep - pass.column - 1) / pass.columnStep;
      const size_t passLength = RowLength(columns, header_.SampleBits, unit);
      // Each pass starts with a zero previous row, because its first row has none above it.
      std::fill(previous.begin(), previous.end(), 0);
      // A pass whose first row is below the image makes no rows; one whose first column is right
      // of it was skipped above.
      for (int y = pass.row; y < height; y += pass.rowStep) {
        DecodeRow(row, previous, passLength, pass.mask, y);
        // Only the last pass reports, once per odd row. The rect moves one row per report,
        // whatever y is.
        if (p == 6) {
          Progress(PngProgressStage::Running, PercentOf(y, height), true, "");
          progressRect_.Offset(0, 1);
        }
        std::swap(row, previous);
      }
    }
  }
  // Further IDAT chunks are read and dropped.
  while (chunks_.TypeIs("IDAT")) {
    ReadData();
    chunks_.ReadChunkStart();
  }
}

void PngLoader::DecodeRow(std::vector<uint8_t>& row, const std::vector<uint8_t>& previous, size_t length,
                          uint8_t mask, int y) {
  // Inflates length bytes including the filter byte, unfilters them in place against previous, and
  // converts from byte 1 into row y. The mask picks which pixels of that row this pass sets.
  InflateRow(row.data(), length);
  UnfilterRow(row.data(), previous.data(), length, static_cast<size_t>(filterDistance_));
  colors_.ConvertPixelRow(row.data() + 1, mask, picture_.Width, picture_.Row(y));
}

bool PngLoader::NextImageData() {
  // Loops past empty IDATs. The reader moves on to the next chunk header at once, so TypeIs
  // answers for the chunk after the data now being decoded.
  while (inputLeft_ == 0) {
    if (!chunks_.TypeIs("IDAT")) return false;
    readPosition_ = chunks_.ReadChunkData().data();
    inputLeft_ = chunks_.Length();
    chunks_.ReadChunkStart();
  }
  return true;
}

void PngLoader::InflateRow(uint8_t* dest, size_t count) {
  while (count > 0) {
    // Without further image data the decoder may still hold output of its
    // own; a row it cannot finish means the data stopped early.
    const bool haveInput = NextImageData();
    uint8_t* out = dest;
    // Inflate advances out past the bytes it made; InputLeft gives what remains at readPosition_.
    decoder_->Inflate(readPosition_, out, count, inputLeft_);
    inputLeft_ = decoder_->InputLeft();
    const size_t made = static_cast<size_t>(out - dest);
    count -= made;
    dest = out;
    const int result = decoder_->Result();
    // The stream may end only with the row finished and no input left. A stream that ends before
    // the last row is reported as extra data too.
    if (result == Z_STREAM_END) {
      if (count > 0 || inputLeft_ > 0) RaisePngError("Cannot load image. Extra compressed data found in %s file.");
      return;
    }
    // No more IDAT input and no output means the data stopped early. Output the decoder still held
    // from earlier input lets the loop go on.
    if (!haveInput && made == 0) RaisePngError("Cannot load image. The image data in %s file end early.");
    if (result != Z_OK) RaisePngError("Cannot load image. Compression error found in %s file.");
  }
}

}  // namespace

void LoadPng(plat::TStream& stream, PngPicture& picture, const PngProgressEvent& onProgress) {
  // A new loader per call, so no state carries over between loads.
  PngLoader(stream, picture, onProgress).Load();
}

}  // namespace skin
