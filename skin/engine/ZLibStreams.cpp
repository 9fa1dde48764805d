/*
 * Wraps zlib's inflate as a read-only stream over a borrowed source. Each Read refills a
 * 131072-byte input buffer from the source as inflate drains it and remembers where in the source
 * it stopped. Once the zlib stream ends, Read hands the unused input back to the source. Seek is
 * built on Read and moves forward by discarding inflated bytes; the only way back is a restart at
 * source byte 0. zlib failures become EZDecompressionError with the wrapper's message.
 */
#include "skin/engine/ZLibStreams.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace skin {

// A code outside this set gives an empty text.
const char* ZLibErrorMessage(int code) {
  switch (code) {
    case Z_NEED_DICT: return "need dictionary";
    case Z_STREAM_END: return "stream end";
    case Z_OK: return "ok";
    case Z_ERRNO: return "file error";
    case Z_STREAM_ERROR: return "stream error";
    case Z_DATA_ERROR: return "data error";
    case Z_MEM_ERROR: return "insufficient memory";
    case Z_BUF_ERROR: return "buffer error";
    case Z_VERSION_ERROR: return "incompatible version";
    default: return "";
  }
}

namespace {

constexpr size_t kSkipBlock = 16384;

[[noreturn]] void RaiseZLib(int code) { throw EZDecompressionError(ZLibErrorMessage(code), code); }

}  // namespace

// Starts with no input, so the first Read fills the buffer. The source position is taken here, so
// the zlib stream must begin at it.
TCustomZStream::TCustomZStream(plat::TStream& source)
    : source_(source), sourcePosition_(source.Position()), zstream_(std::make_unique<z_stream>()),
      buffer_(kBufferSize) {
  zstream_->next_in = buffer_.data();
  zstream_->avail_in = 0;
}

TCustomZStream::~TCustomZStream() = default;

void TCustomZStream::Progress() {
  if (OnProgress) OnProgress(*this);
}

TZDecompressionStream::TZDecompressionStream(plat::TStream& source) : TCustomZStream(source) {
  const int result = inflateInit(zstream_.get());
  if (result < 0) RaiseZLib(result);
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(zstream_.get()); }

size_t TZDecompressionStream::Read(void* buffer, size_t count) {
  // zlib counts in 32 bits; a caller asking for more gets it in later reads.
  count = std::min<size_t>(count, std::numeric_limits<uInt>::max());
  z_stream& z = *zstream_;
  z.next_out = static_cast<Bytef*>(buffer);
  z.avail_out = static_cast<uInt>(count);
  // Another user of the source may have moved it; reading goes on from where the last refill
  // ended.
  if (source_.Position() != sourcePosition_) source_.SetPosition(sourcePosition_);

  while (z.avail_out > 0 && lastResult_ != Z_STREAM_END) {
    if (z.avail_in == 0) {
      const size_t got = source_.Read(buffer_.data(), buffer_.size());
      // An exhausted source ends the read short without raising, and StreamEnded stays false.
      if (got == 0) break;
      z.next_in = buffer_.data();
      z.avail_in = static_cast<uInt>(got);
      sourcePosition_ = source_.Position();
      Progress();
    }
    lastResult_ = inflate(&z, Z_NO_FLUSH);
    // A stream that asks for a preset dictionary can never go on: inflate
    // would answer the same on every call.
    if (lastResult_ < 0 || lastResult_ == Z_NEED_DICT) RaiseZLib(lastResult_);
  }

  // Example: if the refill also took a four-byte suffix after the trailer, those four bytes are
  // left in avail_in, and the source is put back by four to the byte after the trailer.
  if (lastResult_ == Z_STREAM_END && z.avail_in > 0) {
    // Hand the input after the trailer back to the source.
    sourcePosition_ -= z.avail_in;
    source_.SetPosition(sourcePosition_);
    z.avail_in = 0;
  }
  const size_t produced = count - z.avail_out;
  produced_ += static_cast<int64_t>(produced);
  return produced;
}

size_t TZDecompressionStream::Write(const void*, size_t) {
  throw EZDecompressionError(kInvalidZStreamOperation, 0);
}

int64_t TZDecompressionStream::Seek(int64_t offset, plat::SeekOrigin origin) {
  using plat::SeekOrigin;
  // Rewinds to byte 0 of the source, not to the position taken at construction.
  if (offset == 0 && origin == SeekOrigin::Begin) {
    inflateReset(zstream_.get());
    zstream_->next_in = buffer_.data();
    zstream_->avail_in = 0;
    lastResult_ = Z_OK;
    produced_ = 0;
    source_.SetPosition(0);
    sourcePosition_ = 0;
  } else if (offset >= 0 && origin == SeekOrigin::Current) {
    Discard(offset);
  } else if (origin == SeekOrigin::Begin && offset > produced_) {
    Discard(offset - produced_);
  } else if (offset == 0 && origin == SeekOrigin::End) {
    std::vector<uint8_t> scratch(kSkipBlock);
    while (Read(scratch.data(), scratch.size()) > 0) {
    }
  } else {
    throw EZDecompressionError(kInvalidZStreamOperation, 0);
  }
  return produced_;
}

void TZDecompressionStream::Discard(int64_t count) {
  if (count <= 0) return;
  std::vector<uint8_t> scratch(kSkipBlock);
  // Example: 40000 bytes are two whole blocks of 16384, then 7232 bytes.
  for (int64_t block = 0; block < count / static_cast<int64_t>(kSkipBlock); ++block)
    ReadBuffer(scratch.data(), kSkipBlock);
  ReadBuffer(scratch.data(), static_cast<size_t>(count % static_cast<int64_t>(kSkipBlock)));
}

}  // namespace skin
