// A thin owner of one zlib inflate stream, as the PNG reader drives it: the
// caller hands in the input and output windows for each call and reads back
// how much of each is left. Once a call has ended the stream or failed, the
// kept result stays and further calls do nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include <zlib.h>

#include "platform/core/Exceptions.h"

namespace skin {

// inflateInit or inflateEnd refused: "LZ77 decompression error."
class EGraphicCompression : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EGraphicCompression"; }
};

class TLZ77Decoder {
 public:
  TLZ77Decoder(int flushValue, bool autoReset);
  ~TLZ77Decoder();
  TLZ77Decoder(const TLZ77Decoder&) = delete;
  TLZ77Decoder& operator=(const TLZ77Decoder&) = delete;

  void Start();
  // Inflates from `source` (inputCount bytes) into `dest` (outputCount
  // bytes); both pointers advance past what was used.
  void Inflate(const uint8_t*& source, uint8_t*& dest, size_t outputCount, size_t inputCount);
  void Finish();

  size_t InputLeft() const { return stream_.avail_in; }
  size_t OutputLeft() const { return stream_.avail_out; }
  int Result() const { return result_; }

 private:
  z_stream stream_{};
  int result_ = 0;
  int flushValue_;
  bool autoReset_;
  bool started_ = false;
};

}  // namespace skin
