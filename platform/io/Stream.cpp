// The stream base, memory and string streams, and the atomic file writer
// built on the system's file stream.
#include "platform/io/Stream.h"

#include <atomic>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/io/StreamSystem.h"

namespace plat {
namespace {

// The position a seek asks for, relative to `current` and `size`.
size_t SeekTarget(int64_t offset, SeekOrigin origin, size_t current, size_t size) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<int64_t>(current);
  if (origin == SeekOrigin::End) base = static_cast<int64_t>(size);
  if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) {
    throw EStreamError("Stream seek error");
  }
  return static_cast<size_t>(base + offset);
}

// Reads from a byte container at `position`.
template <typename Bytes>
size_t ReadFrom(const Bytes& data, size_t& position, void* buffer, size_t count) {
  if (position >= data.size() || count == 0) return 0;
  const size_t n = count < data.size() - position ? count : data.size() - position;
  std::memcpy(buffer, data.data() + position, n);
  position += n;
  return n;
}

// Writes into a byte container at `position`; a gap past the end is zeros.
template <typename Bytes>
size_t WriteTo(Bytes& data, size_t& position, const void* buffer, size_t count) {
  if (count == 0) return 0;
  if (data.size() < position + count) data.resize(position + count);
  std::memcpy(data.data() + position, buffer, count);
  position += count;
  return count;
}

}  // namespace

int64_t TStream::Size() {
  const int64_t position = Seek(0, SeekOrigin::Current);
  const int64_t size = Seek(0, SeekOrigin::End);
  Seek(position, SeekOrigin::Begin);
  return size;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const size_t n = Read(bytes + done, count - done);
    if (n == 0) throw EReadError("Stream read error");
    done += n;
  }
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const size_t n = Write(bytes + done, count - done);
    if (n == 0) throw EWriteError("Stream write error");
    done += n;
  }
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  return ReadFrom(data_, position_, buffer, count);
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  return WriteTo(data_, position_, buffer, count);
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  position_ = SeekTarget(offset, origin, position_, data_.size());
  return static_cast<int64_t>(position_);
}

size_t TStringStream::Read(void* buffer, size_t count) {
  return ReadFrom(text_, position_, buffer, count);
}

size_t TStringStream::Write(const void* buffer, size_t count) {
  return WriteTo(text_, position_, buffer, count);
}

int64_t TStringStream::Seek(int64_t offset, SeekOrigin origin) {
  position_ = SeekTarget(offset, origin, position_, text_.size());
  return static_cast<int64_t>(position_);
}

void WriteFileAtomically(const std::string& fileName, const std::function<void(TStream&)>& write) {
  static std::atomic<unsigned> counter{0};
  const std::string temp = fileName + ".~" + std::to_string(detail::CurrentProcessId()) + "." +
                           std::to_string(++counter);
  std::unique_ptr<TFileStream> stream;
  try {
    stream = std::make_unique<TFileStream>(temp, FileMode::Create, FileShare::Exclusive);
  } catch (EFCreateError& e) {
    // The caller knows nothing of the temporary name: report the file it asked for.
    std::string message = e.Message();
    const std::string quotedTemp = "\"" + temp + "\"";
    if (const size_t at = message.find(quotedTemp); at != std::string::npos) {
      message.replace(at, quotedTemp.size(), "\"" + fileName + "\"");
    }
    e.SetMessage(std::move(message));
    throw;
  }
  try {
    write(*stream);
    stream->Flush();
    stream.reset();  // Windows cannot move or delete an open file
    ReplaceFileWith(temp, fileName);
  } catch (...) {
    stream.reset();
    DeleteFileAnsi(temp);
    throw;
  }
}

}  // namespace plat
