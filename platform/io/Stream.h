// Byte streams: the abstract stream with its reading and writing helpers,
// memory and string streams, and file streams opened with share modes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class SeekOrigin { Begin, Current, End };

class TStream {
 public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to `count` bytes; returns how many were read (0 at the end).
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Writes up to `count` bytes; returns how many were written.
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }
  virtual int64_t Size();

  // All or nothing: EReadError "Stream read error" / EWriteError
  // "Stream write error" when fewer bytes move.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  const std::vector<uint8_t>& Bytes() const { return data_; }

 private:
  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

// A stream over a single-byte string.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string text = {}) : text_(std::move(text)) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(text_.size()); }
  const std::string& DataString() const { return text_; }

 private:
  std::string text_;
  size_t position_ = 0;
};

enum class FileMode {
  OpenRead,       // existing file, read only
  OpenWrite,      // existing file, write only
  OpenReadWrite,  // existing file
  Create,         // created or truncated, read and write
};

enum class FileShare { Exclusive, DenyWrite, DenyNone };

// A file named by single-byte text in the ANSI code page. Opening failures
// raise EFOpenError "Cannot open file "%s". <system message>"; creating
// failures EFCreateError "Cannot create file "%s". <system message>".
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, FileMode mode, FileShare share = FileShare::Exclusive);
  ~TFileStream() override;
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // Forces written bytes to the disk; raises EWriteError when that fails.
  void Flush();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// Files by ANSI name.
bool FileExists(const std::string& fileName);  // a file, not a folder
bool FolderExists(const std::string& name);
bool DeleteFileAnsi(const std::string& fileName);
// Moves `source` over `target`, replacing it in one step; raises
// EFCreateError with the system's message when that fails.
void ReplaceFileWith(const std::string& source, const std::string& target);

// Writes a file so that a failure part-way never leaves less than the file
// held: `write` fills a temporary file beside `fileName`, which is flushed
// and then moved over the original. On any failure the temporary file is
// removed, the original stays as it was and the error passes on.
void WriteFileAtomically(const std::string& fileName, const std::function<void(TStream&)>& write);

}  // namespace plat
