// A read-only stream of the inflated bytes of a zlib stream that lies in
// another stream, and the errors of the zlib wrapper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"

struct z_stream_s;

namespace skin {

// A zlib failure or a forbidden operation; ErrorCode is zlib's result code
// (0 for an operation the stream does not allow).
class EZLibError : public plat::Exception {
 public:
  EZLibError(std::string message, int errorCode) : plat::Exception(std::move(message)), ErrorCode(errorCode) {}
  const char* ClassName() const noexcept override { return "EZLibError"; }
  int ErrorCode;
};

class EZDecompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
  const char* ClassName() const noexcept override { return "EZDecompressionError"; }
};

// The wrapper's text for a zlib result code ("data error" for -3, ...).
const char* ZLibErrorMessage(int code);

inline constexpr const char* kInvalidZStreamOperation = "Invalid ZStream operation!";

// The common part of the zlib streams: the source stream and where in it the
// next read continues, the progress event and the input buffer.
class TCustomZStream : public plat::TStream {
 public:
  static constexpr size_t kBufferSize = 131072;

  ~TCustomZStream() override;
  // Called after each refill of the input buffer.
  std::function<void(TCustomZStream&)> OnProgress;

 protected:
  explicit TCustomZStream(plat::TStream& source);
  void Progress();

  plat::TStream& source_;
  int64_t sourcePosition_;
  std::unique_ptr<z_stream_s> zstream_;
  std::vector<uint8_t> buffer_;
};

// Inflates the zlib stream that begins at the source's current position.
// The source is borrowed and must outlive this stream. When the zlib stream
// ends, the source is left at the byte after its trailer.
class TZDecompressionStream : public TCustomZStream {
 public:
  explicit TZDecompressionStream(plat::TStream& source);
  ~TZDecompressionStream() override;

  size_t Read(void* buffer, size_t count) override;
  // Always raises EZDecompressionError "Invalid ZStream operation!".
  size_t Write(const void* buffer, size_t count) override;
  // Forward only (or back to the very start of the source); returns the
  // number of inflated bytes produced so far.
  int64_t Seek(int64_t offset, plat::SeekOrigin origin) override;

  // True once inflate has met the end of the zlib stream (its trailer
  // checked); a read that returns fewer bytes than asked before that means
  // the source ran out.
  bool StreamEnded() const { return lastResult_ == kStreamEnd; }

 private:
  static constexpr int kStreamEnd = 1;  // Z_STREAM_END
  void Discard(int64_t count);

  int lastResult_ = 0;    // of the last inflate call
  int64_t produced_ = 0;  // inflated bytes handed out since the start
};

}  // namespace skin
