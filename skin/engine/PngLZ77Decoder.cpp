/*
 * Drives one zlib inflate stream. Start initialises it, each Inflate decompresses one input window
 * into one output window and moves both pointers, and Finish or the destructor ends the stream.
 */
#include "skin/engine/PngLZ77Decoder.h"

namespace skin {

namespace {
[[noreturn]] void RaiseCompressionError() { throw EGraphicCompression("LZ77 decompression error."); }
}  // namespace

TLZ77Decoder::TLZ77Decoder(int flushValue, bool autoReset) : flushValue_(flushValue), autoReset_(autoReset) {}

TLZ77Decoder::~TLZ77Decoder() {
  if (started_) inflateEnd(&stream_);
}

void TLZ77Decoder::Start() {
  if (inflateInit(&stream_) < 0) RaiseCompressionError();
  started_ = true;
}

void TLZ77Decoder::Inflate(const uint8_t*& source, uint8_t*& dest, size_t outputCount, size_t inputCount) {
  stream_.next_in = const_cast<Bytef*>(source);
  stream_.avail_in = static_cast<uInt>(inputCount);
  if (autoReset_) result_ = inflateReset(&stream_);
  // The input window is set before this check, so InputLeft reports the new count even when
  // nothing is inflated.
  if (result_ != Z_OK) return;
  stream_.next_out = dest;
  stream_.avail_out = static_cast<uInt>(outputCount);
  result_ = inflate(&stream_, flushValue_);
  source = stream_.next_in;
  dest = stream_.next_out;
}

void TLZ77Decoder::Finish() {
  if (!started_) return;
  // Cleared first so the destructor never ends the stream a second time, even if inflateEnd fails
  // here.
  started_ = false;
  if (inflateEnd(&stream_) < 0) RaiseCompressionError();
}

}  // namespace skin
