#include "storage/St/StGifLzw.h"

#include <algorithm>
#include <array>

namespace storage::gif {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Reads codes from the low bit of each byte upwards.
class CodeReader {
 public:
  explicit CodeReader(std::span<const uint8_t> data) : data_(data) {}

  // False when the data ends before `width` more bits.
  bool Read(int width, unsigned& code) {
    if (bitCount_ < width) {
      Refill();
      if (bitCount_ < width) return false;
    }
    code = static_cast<unsigned>(bits_ & ((uint64_t{1} << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return true;
  }
  size_t Position() const { return position_; }

 private:
  void Refill() {
    while (bitCount_ <= 56 && position_ < data_.size()) {
      bits_ |= uint64_t{data_[position_++]} << bitCount_;
      bitCount_ += 8;
    }
  }

  std::span<const uint8_t> data_;
  size_t position_ = 0;
  uint64_t bits_ = 0;
  int bitCount_ = 0;
};

class ProgressSteps {
 public:
  ProgressSteps(const LzwProgress& progress, size_t total) : progress_(progress), total_(total) {}
  void Report(size_t done) {
    if (!progress_ || total_ == 0) return;
    const int percent = static_cast<int>(std::min<size_t>(done, total_) * 100 / total_);
    if (percent != last_) {
      last_ = percent;
      progress_(percent);
    }
  }

 private:
  const LzwProgress& progress_;
  size_t total_;
  int last_ = -1;
};

// Packs codes from the low bit into 255-byte sub-blocks.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Write(unsigned code, int width) {
    bits_ |= uint64_t{code} << bitCount_;
    bitCount_ += width;
    while (bitCount_ >= 8) {
      Put(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      bitCount_ -= 8;
    }
  }
  void Finish() {
    if (bitCount_ > 0) Put(static_cast<uint8_t>(bits_));
    bits_ = 0;
    bitCount_ = 0;
    FlushBlock();
    out_.push_back(0);
  }

 private:
  void Put(uint8_t byte) {
    block_[blockLength_++] = byte;
    if (blockLength_ == 255) FlushBlock();
  }
  void FlushBlock() {
    if (blockLength_ == 0) return;
    out_.push_back(static_cast<uint8_t>(blockLength_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + blockLength_);
    blockLength_ = 0;
  }

  std::vector<uint8_t>& out_;
  std::array<uint8_t, 255> block_{};
  size_t blockLength_ = 0;
  uint64_t bits_ = 0;
  int bitCount_ = 0;
};

}  // namespace

std::vector<uint8_t> JoinSubBlocks(std::span<const uint8_t> blocks) {
  std::vector<uint8_t> data;
  data.reserve(blocks.size());
  size_t at = 0;
  while (at < blocks.size()) {
    const size_t length = blocks[at++];
    if (length == 0) break;
    const size_t take = std::min(length, blocks.size() - at);
    data.insert(data.end(), blocks.begin() + static_cast<ptrdiff_t>(at),
                blocks.begin() + static_cast<ptrdiff_t>(at + take));
    at += take;
  }
  return data;
}

LzwDecodeResult DecodeLzw(std::span<const uint8_t> data, int minCodeSize, std::span<uint8_t> pixels,
                          const LzwProgress& progress) {
  minCodeSize = std::clamp(minCodeSize, 2, 9);
  const unsigned clearCode = 1u << minCodeSize;
  const unsigned endCode = clearCode + 1;

  // A string is its prefix string plus one suffix byte; its first byte and
  // length are kept so that it can be written backwards in one pass.
  std::array<uint16_t, kTableSize> prefix{};
  std::array<uint8_t, kTableSize> suffix{};
  std::array<uint8_t, kTableSize> first{};
  std::array<uint16_t, kTableSize> length{};
  for (unsigned code = 0; code < clearCode; ++code) {
    suffix[code] = static_cast<uint8_t>(code);
    first[code] = static_cast<uint8_t>(code);
    length[code] = 1;
  }

  CodeReader reader(data);
  ProgressSteps steps(progress, data.size());
  const size_t total = pixels.size();
  size_t written = 0;
  int width = minCodeSize + 1;
  unsigned next = endCode + 1;
  int previous = -1;  // the code before, -1 right after a clear code

  while (written < total) {
    unsigned code;
    if (!reader.Read(width, code)) return {LzwEnd::DataEnded, written};
    steps.Report(reader.Position());
    if (code == clearCode) {
      width = minCodeSize + 1;
      next = endCode + 1;
      previous = -1;
      continue;
    }
    if (code == endCode) return {LzwEnd::Finished, written};
    if (previous < 0) {
      if (code > clearCode) return {LzwEnd::Corrupt, written};
    } else {
      // code == next is the string before plus its own first byte.
      if (code > next || (code == next && next >= kTableSize)) return {LzwEnd::Corrupt, written};
      if (next < kTableSize) {
        const unsigned p = static_cast<unsigned>(previous);
        prefix[next] = static_cast<uint16_t>(p);
        suffix[next] = code == next ? first[p] : first[code];
        first[next] = first[p];
        length[next] = static_cast<uint16_t>(length[p] + 1);
        ++next;
        if (next == (1u << width) && width < kMaxCodeBits) ++width;
      }
    }
    // Write the string from its last byte back to its first, leaving out
    // what lies beyond the output.
    const size_t stringLength = length[code];
    size_t at = written + stringLength;
    unsigned walk = code;
    while (at > total) {
      walk = prefix[walk];
      --at;
    }
    uint8_t* out = pixels.data();
    while (at > written + 1) {
      out[--at] = suffix[walk];
      walk = prefix[walk];
    }
    out[written] = suffix[walk];
    written = std::min(total, written + stringLength);
    previous = static_cast<int>(code);
  }
  return {LzwEnd::Finished, written};
}

std::vector<uint8_t> EncodeLzw(std::span<const uint8_t> pixels, int bitsPerPixel, const LzwProgress& progress) {
  // Open addressing with linear probing; a slot's key is prefix × 256 + pixel.
  constexpr uint32_t kSlots = 17777;
  constexpr int32_t kEmpty = -1;
  constexpr unsigned kLastCodeBeforeClear = 4093;

  const int minCodeSize = std::max(bitsPerPixel, 2);
  const unsigned clearCode = 1u << minCodeSize;
  const unsigned endCode = clearCode + 1;
  std::vector<int32_t> keys(kSlots, kEmpty);
  std::vector<uint16_t> codes(kSlots, 0);

  std::vector<uint8_t> out;
  out.reserve(pixels.size() / 2 + 16);
  out.push_back(static_cast<uint8_t>(minCodeSize));
  CodeWriter writer(out);
  ProgressSteps steps(progress, pixels.size());

  int width = minCodeSize + 1;
  unsigned next = endCode + 1;
  writer.Write(clearCode, width);

  bool pending = false;  // a string is being extended
  unsigned prefixCode = 0;
  uint32_t hash = 0;
  uint32_t taken = 0;  // pixels taken since the last code was written
  const auto startString = [&](uint8_t pixel) {
    pending = true;
    prefixCode = pixel;
    hash = pixel * 301u + 903u;
    taken = 1;
  };

  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t pixel = pixels[i];
    steps.Report(i + 1);
    if (!pending) {
      startString(pixel);
      continue;
    }
    ++taken;
    hash = ((pixel + taken + 4) * hash) % kSlots;
    const int32_t key = static_cast<int32_t>(prefixCode << 8 | pixel);
    uint32_t slot = hash;
    while (keys[slot] != kEmpty && keys[slot] != key) slot = slot + 1 == kSlots ? 0 : slot + 1;
    if (keys[slot] == key) {
      prefixCode = codes[slot];
      continue;
    }
    writer.Write(prefixCode, width);
    const unsigned assigned = next++;
    keys[slot] = key;
    codes[slot] = static_cast<uint16_t>(assigned);
    if (assigned == (1u << width)) ++width;
    if (assigned > kLastCodeBeforeClear) {
      writer.Write(pixel, width);
      writer.Write(clearCode, width);
      std::fill(keys.begin(), keys.end(), kEmpty);
      width = minCodeSize + 1;
      next = endCode + 1;
      pending = false;
      continue;
    }
    startString(pixel);
  }
  if (pending) {
    writer.Write(prefixCode, width);
    // On reading that code a decoder adds the string this table would have
    // given `next`, and may widen before it reads the end code: follow it.
    if (next == (1u << width) && width < kMaxCodeBits) ++width;
  }
  writer.Write(endCode, width);
  writer.Finish();
  return out;
}

}  // namespace storage::gif
