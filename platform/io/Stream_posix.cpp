// File streams and file operations over POSIX descriptors; names are ANSI
// text converted to UTF-8 for the file system.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "platform/io/StreamSystem.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Trailing periods and line breaks are stripped so the text can follow the "\"name\". " prefix
// directly; for example, a text ending in ".\n" loses both characters, and an empty text stays
// empty.
std::string SystemMessage(int error) {
  std::string text = std::strerror(error);
  while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// Produces the name in quotes followed by ". ", so the system text can be appended as is; for
// example, a.txt gives "\"a.txt\". ".
std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\". "; }

}  // namespace

uint32_t detail::CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

// Owns one descriptor and closes it when destroyed; copying is deleted so that no descriptor is
// closed twice.
struct TFileStream::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  ~Handle() { ::close(fd); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  int fd;
};

// Share modes become advisory flock locks: they keep our own processes from
// each other (Exclusive against any other open, the others against
// Exclusive) but not programs that do not lock.
TFileStream::TFileStream(const std::string& fileName, FileMode mode, FileShare share) {
  // O_CLOEXEC keeps the descriptor out of programs started through exec. Create adds O_CREAT but
  // not O_TRUNC, because truncating is left until the lock is held.
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::OpenRead: flags |= O_RDONLY; break;
    case FileMode::OpenWrite: flags |= O_WRONLY; break;
    case FileMode::OpenReadWrite: flags |= O_RDWR; break;
    case FileMode::Create: flags |= O_RDWR | O_CREAT; break;
  }
  const bool creating = mode == FileMode::Create;
  // Chooses EFCreateError for Create and EFOpenError for the other modes. The held flag is set
  // only for EWOULDBLOCK or EAGAIN, which a non-blocking flock returns when a conflicting lock
  // exists.
  const auto fail = [&](int error) {
    const std::string message = Quoted(fileName) + SystemMessage(error);
    const bool held = error == EWOULDBLOCK || error == EAGAIN;  // the lock of another holder
    if (creating) throw EFCreateError("Cannot create file " + message, held);
    throw EFOpenError("Cannot open file " + message, held);
  };
  const std::string path = AnsiToUtf8(fileName);
  int fd;
  // An open interrupted by a signal is tried again rather than reported.
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(errno);
  // The handle owns the descriptor before flock and ftruncate run, so a throw from fail closes it
  // through the unique_ptr.
  auto handle = std::make_unique<Handle>(fd);
  // DenyWrite and DenyNone both take a shared lock. LOCK_NB makes a conflicting lock fail at once
  // instead of waiting for its holder.
  const int lock = share == FileShare::Exclusive ? LOCK_EX : LOCK_SH;
  if (::flock(fd, lock | LOCK_NB) != 0) fail(errno);
  // Truncate only once the lock is ours, never under another holder.
  if (creating && ::ftruncate(fd, 0) != 0) fail(errno);
  handle_ = std::move(handle);
}

TFileStream::~TFileStream() = default;

// Loops until count bytes have arrived, retrying EINTR. Fewer than count come back only at end of
// file, and any other error throws.
size_t TFileStream::Read(void* buffer, size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(handle_->fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError("Stream read error");
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Stops at an error other than EINTR, or when nothing is written, and returns the short count. The
// FullStream test shows WriteBuffer turning that short count into EWriteError.
size_t TFileStream::Write(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(handle_->fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// The result is the new position counted from the start. lseek refuses a position before the
// start, and that failure raises EStreamError.
int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET
                     : origin == SeekOrigin::Current ? SEEK_CUR
                                                     : SEEK_END;
  const off_t result = ::lseek(handle_->fd, static_cast<off_t>(offset), whence);
  if (result < 0) throw EStreamError("Stream seek error");
  return static_cast<int64_t>(result);
}

// fsync pushes the file's data to the device, not just out of a user-space buffer.
void TFileStream::Flush() {
  if (::fsync(handle_->fd) != 0) throw EWriteError("Stream write error");
}

// Any stat failure, a missing path among them, counts as no file, and directories are excluded.
bool FileExists(const std::string& fileName) {
  struct stat info;
  return ::stat(AnsiToUtf8(fileName).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FolderExists(const std::string& name) {
  struct stat info;
  return ::stat(AnsiToUtf8(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DeleteFileAnsi(const std::string& fileName) {
  return ::unlink(AnsiToUtf8(fileName).c_str()) == 0;
}

// rename swaps the target in one step when both names are on the same file system. A failure is
// reported as a create error that names the target.
void ReplaceFileWith(const std::string& source, const std::string& target) {
  const std::string to = AnsiToUtf8(target);
  if (::rename(AnsiToUtf8(source).c_str(), to.c_str()) != 0) {
    throw EFCreateError("Cannot create file " + Quoted(target) + SystemMessage(errno));
  }
  // The rename is durable only once the folder is on disk as well.
  const size_t slash = to.find_last_of('/');
  // The folder of the target, for example "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt"
  // gives ".".
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
  // The rename has already happened, so a folder that cannot be opened or synced is not treated as
  // an error.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace plat
