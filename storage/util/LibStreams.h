// Streams of the utility library over the platform's streams: a base with a
// size operation, a decorator that forwards to an inner stream, and a
// buffered decorator with one read/write buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/io/Stream.h"

namespace storage {

// The inner stream's 64-bit seek, or -1 without a stream.
int64_t SeekStream(plat::TStream* stream, int64_t offset, plat::SeekOrigin origin);

class TLibStream : public plat::TStream {
 public:
  // Seeks nowhere (-1) unless a descendant says otherwise.
  int64_t Seek(int64_t offset, plat::SeekOrigin origin) override { return -1; }
  // Does nothing unless a descendant says otherwise.
  virtual void SetSize(int64_t newSize) {}
};

class TLibStreamDecorator : public TLibStream {
 public:
  using NotifyEvent = std::function<void(TLibStreamDecorator& sender)>;

  // Frees `inner` at the end when it owns it.
  explicit TLibStreamDecorator(plat::TStream* inner, bool ownsInner = false)
      : ownsInner_(ownsInner), inner_(inner) {}
  ~TLibStreamDecorator() override;

  plat::TStream* InnerStream() const { return inner_; }
  // Without an inner stream reading and writing move 0 bytes and seeking gives -1.
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, plat::SeekOrigin origin) override;
  // Reaches inner streams of this library; the platform's streams have no size to set.
  void SetSize(int64_t newSize) override;

  NotifyEvent OnStreamChanged;
  NotifyEvent OnStreamChanging;

 protected:
  virtual void DoStreamChanged();
  virtual void DoStreamChanging();

 private:
  bool ownsInner_;
  plat::TStream* inner_;
};

// Every read and write goes through one buffer of BufferSize bytes; the
// stream keeps its own logical position, so the inner stream's position
// means something only after a write-back or a reload.
class TLibBufferedStream : public TLibStreamDecorator {
 public:
  static constexpr int32_t kDefaultBufferSize = 4096;

  explicit TLibBufferedStream(plat::TStream* inner, bool ownsInner = false);
  // Writes the buffer back, swallowing a failure: call Flush first to see it.
  ~TLibBufferedStream() override;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, plat::SeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  // Writes changed bytes to the inner stream; a short write raises the
  // platform's EWriteError.
  void Flush() { WriteBackBuffer(); }

 protected:
  virtual int64_t ComputedSize();
  virtual bool ReloadBuffer();
  virtual void WriteBackBuffer();
  void DoStreamChanged() override;
  void DoStreamChanging() override;

  bool InBuffer() const { return position_ >= bufferStart_ && position_ < bufferStart_ + valid_; }

  std::vector<uint8_t> buffer_;
  int32_t valid_ = 0;     // bytes of the buffer that hold data
  int32_t dirtyEnd_ = 0;  // end of the last change from the buffer's start; 0 = clean
  int32_t bufferSize_ = kDefaultBufferSize;
  int64_t bufferStart_ = 0;
  int64_t position_ = 0;
};

}  // namespace storage
