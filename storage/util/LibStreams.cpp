// The decorator and the buffered stream.
#include "storage/util/LibStreams.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace storage {

// Gives -1 for a null stream instead of calling through it; both the decorator's Seek and callers
// holding a raw pointer go through here.
int64_t SeekStream(plat::TStream* stream, int64_t offset, plat::SeekOrigin origin) {
  return stream ? stream->Seek(offset, origin) : -1;
}

// The inner stream is deleted only when the decorator was built with ownsInner; otherwise the
// caller keeps it alive at least as long as the decorator uses it.
TLibStreamDecorator::~TLibStreamDecorator() {
  if (ownsInner_) delete inner_;
}

size_t TLibStreamDecorator::Read(void* buffer, size_t count) { return inner_ ? inner_->Read(buffer, count) : 0; }

size_t TLibStreamDecorator::Write(const void* buffer, size_t count) {
  return inner_ ? inner_->Write(buffer, count) : 0;
}

int64_t TLibStreamDecorator::Seek(int64_t offset, plat::SeekOrigin origin) {
  return SeekStream(inner_, offset, origin);
}

// Platform streams that are not a TLibStream have no SetSize here, so for them the call does
// nothing.
void TLibStreamDecorator::SetSize(int64_t newSize) {
  if (auto* inner = dynamic_cast<TLibStream*>(inner_)) inner->SetSize(newSize);
}

void TLibStreamDecorator::DoStreamChanged() {
  if (OnStreamChanged) OnStreamChanged(*this);
}

void TLibStreamDecorator::DoStreamChanging() {
  if (OnStreamChanging) OnStreamChanging(*this);
}

// The logical position starts where the inner stream already stands, so reading continues from
// that point rather than from 0.
TLibBufferedStream::TLibBufferedStream(plat::TStream* inner, bool ownsInner) : TLibStreamDecorator(inner, ownsInner) {
  if (inner) position_ = inner->Position();
}

TLibBufferedStream::~TLibBufferedStream() {
  try {
    WriteBackBuffer();
  } catch (...) {
    // Destructors never throw; a writer that cares calls Flush first.
  }
}

// Dirty bytes are written back first, because the read below overwrites the whole buffer. The
// buffer then starts at the logical position. A result of false (0 bytes read) means the data ends
// there.
bool TLibBufferedStream::ReloadBuffer() {
  WriteBackBuffer();
  buffer_.resize(static_cast<size_t>(bufferSize_));
  valid_ = 0;
  if (plat::TStream* inner = InnerStream()) {
    inner->Seek(position_, plat::SeekOrigin::Begin);
    valid_ = static_cast<int32_t>(inner->Read(buffer_.data(), buffer_.size()));
  }
  bufferStart_ = position_;
  return valid_ > 0;
}

// Only bytes 0..dirtyEnd_ are written, at bufferStart_. A stream that only read has dirtyEnd_ 0
// and writes nothing.
void TLibBufferedStream::WriteBackBuffer() {
  plat::TStream* inner = InnerStream();
  if (!inner || dirtyEnd_ <= 0) return;
  inner->Seek(bufferStart_, plat::SeekOrigin::Begin);
  inner->WriteBuffer(buffer_.data(), static_cast<size_t>(dirtyEnd_));
  dirtyEnd_ = 0;
}

// For example, 10000 bytes with a 4096-byte buffer are copied as 4096, 4096 and 1808. The fourth
// reload reads 0 bytes and ends the loop, so a request for 10010 returns 10000.
size_t TLibBufferedStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count && (InBuffer() || ReloadBuffer())) {
    const size_t offset = static_cast<size_t>(position_ - bufferStart_);
    const size_t n = std::min(count - done, static_cast<size_t>(valid_) - offset);
    std::memcpy(out + done, buffer_.data() + offset, n);
    done += n;
    position_ += static_cast<int64_t>(n);
  }
  return done;
}

// On a fresh stream, position 0 equals bufferStart_ + valid_ (0 + 0). The buffer is then only
// sized, and for example 10 written bytes give valid_ and dirtyEnd_ 10.
size_t TLibBufferedStream::Write(const void* buffer, size_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (!InBuffer()) {
      // Only a write that continues the buffer's data may extend it without
      // a reload: anywhere else the bytes around the write must come from
      // the inner stream first, or the write-back would replace them.
      if (position_ == bufferStart_ + valid_ && position_ < bufferStart_ + bufferSize_) {
        buffer_.resize(static_cast<size_t>(bufferSize_));
      } else {
        ReloadBuffer();
      }
    }
    const size_t offset = static_cast<size_t>(position_ - bufferStart_);
    // n is capped at the buffer's end; the next pass finds the position outside the buffer and
    // reloads, writing these bytes back first.
    const size_t n = std::min(count - done, buffer_.size() - offset);
    std::memcpy(buffer_.data() + offset, in + done, n);
    // valid_ grows so that reads after the write see the new bytes; dirtyEnd_ grows so that the
    // write-back covers them.
    valid_ = std::max(valid_, static_cast<int32_t>(offset + n));
    dirtyEnd_ = std::max(dirtyEnd_, static_cast<int32_t>(offset + n));
    done += n;
    position_ += static_cast<int64_t>(n);
  }
  return done;
}

// Only the logical position moves; the inner stream is positioned at the next reload or
// write-back. A target past the end is allowed, and a negative one returns -1 with the position
// unchanged.
int64_t TLibBufferedStream::Seek(int64_t offset, plat::SeekOrigin origin) {
  int64_t target = offset;
  if (origin == plat::SeekOrigin::Current) target += position_;
  else if (origin == plat::SeekOrigin::End) target += ComputedSize();
  if (target < 0) return -1;
  position_ = target;
  return position_;
}

// The larger of the inner stream's size and the end of the unflushed changes, since a write past
// the inner end is not yet visible in the inner size.
int64_t TLibBufferedStream::ComputedSize() {
  const plat::TStream* inner = InnerStream();
  const int64_t innerSize = inner ? InnerStream()->Size() : 0;
  return std::max(innerSize, bufferStart_ + dirtyEnd_);
}

// The buffered extents are clipped to the new size so a later write-back cannot lengthen the
// stream again. For example, bufferStart_ 4096, dirtyEnd_ 100 and newSize 4120 give dirtyEnd_ 24.
void TLibBufferedStream::SetSize(int64_t newSize) {
  TLibStreamDecorator::SetSize(newSize);
  if (newSize < bufferStart_ + dirtyEnd_) dirtyEnd_ = static_cast<int32_t>(std::max<int64_t>(0, newSize - bufferStart_));
  if (newSize < bufferStart_ + valid_) valid_ = static_cast<int32_t>(std::max<int64_t>(0, newSize - bufferStart_));
  if (plat::TStream* inner = InnerStream()) position_ = inner->Position();
}

// Buffered changes are written back before the inner stream changes, so they land in the stream
// they were made for.
void TLibBufferedStream::DoStreamChanging() {
  TLibStreamDecorator::DoStreamChanging();
  WriteBackBuffer();
}

// valid_ 0 drops the buffered bytes, which may no longer match the changed inner stream; the
// position is taken again from the inner stream.
void TLibBufferedStream::DoStreamChanged() {
  TLibStreamDecorator::DoStreamChanged();
  valid_ = 0;
  bufferStart_ = 0;
  if (plat::TStream* inner = InnerStream()) position_ = inner->Position();
}

}  // namespace storage
