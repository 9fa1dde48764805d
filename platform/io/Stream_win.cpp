// File streams and file operations over Win32 handles; names are ANSI text
// converted through the code page to the wide API.
#include "platform/win/WinApi.h"

#include "platform/core/Exceptions.h"
#include "platform/io/HandleIo_win.h"
#include "platform/io/Stream.h"
#include "platform/io/StreamSystem.h"
#include "platform/text/CodePage.h"
#include "platform/text/WideString_win.h"

namespace plat {
namespace {

// The system's text for an error code, without the trailing period and line
// break, in the ANSI code page.
std::string SystemMessage(DWORD error) {
  // FORMAT_MESSAGE_ALLOCATE_BUFFER has the call store a pointer to its own buffer, which is why
  // the address of buffer is passed as the text argument and the buffer is later freed with
  // LocalFree.
  wchar_t* buffer = nullptr;
  const DWORD len = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  // len counts wchar_t units without the terminator. wchar_t is 16 bits on Windows, so the
  // char16_t view reads the same units.
  if (len > 0 && buffer != nullptr) text.assign(reinterpret_cast<const char16_t*>(buffer), len);
  if (buffer != nullptr) LocalFree(buffer);
  // Besides the period and line breaks, trailing spaces are also trimmed; for example, a text
  // ending in ". \r\n" loses all four characters.
  while (!text.empty() && (text.back() == u'.' || text.back() == u'\r' || text.back() == u'\n' ||
                           text.back() == u' ')) {
    text.pop_back();
  }
  // A code the system has no text for still yields a message that carries its number.
  if (text.empty()) return "System error " + std::to_string(error);
  return WideToAnsi(text);
}

std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\". "; }

}  // namespace

uint32_t detail::CurrentProcessId() { return GetCurrentProcessId(); }

// Owns one handle and closes it when destroyed; copying is deleted so that no handle is closed
// twice.
struct TFileStream::Handle {
  explicit Handle(HANDLE h) : handle(h) {}
  ~Handle() { CloseHandle(handle); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE handle;
};

TFileStream::TFileStream(const std::string& fileName, FileMode mode, FileShare share) {
  // Read and write access is the default, covering OpenReadWrite and Create. Only Create changes
  // the disposition, and CREATE_ALWAYS empties a file that already exists.
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case FileMode::OpenRead: access = GENERIC_READ; break;
    case FileMode::OpenWrite: access = GENERIC_WRITE; break;
    case FileMode::OpenReadWrite: break;
    case FileMode::Create: disposition = CREATE_ALWAYS; break;
  }
  // Exclusive keeps shareMode at 0, so no other open is allowed. DenyWrite lets others read, and
  // DenyNone lets them read and write; delete sharing is granted in no mode.
  DWORD shareMode = 0;
  if (share == FileShare::DenyWrite) shareMode = FILE_SHARE_READ;
  if (share == FileShare::DenyNone) shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE h = CreateFileW(AnsiToWString(fileName).c_str(), access, shareMode, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const std::string message = Quoted(fileName) + SystemMessage(error);
    // Only sharing and lock violations count as held by another handle.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    if (mode == FileMode::Create) throw EFCreateError("Cannot create file " + message, held);
    throw EFOpenError("Cannot open file " + message, held);
  }
  handle_ = std::make_unique<Handle>(h);
}

TFileStream::~TFileStream() = default;

size_t TFileStream::Read(void* buffer, size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    // ReadFile takes a DWORD count, so HandleChunk sizes each request from what remains; 0 bytes
    // back means end of file.
    const DWORD ask = HandleChunk(count - done);
    DWORD got = 0;
    if (!ReadFile(handle_->handle, bytes + done, ask, &got, nullptr)) {
      throw EReadError("Stream read error");
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const DWORD ask = HandleChunk(count - done);
    DWORD put = 0;
    // A failed call or a call that writes nothing ends the loop with a short count, which is left
    // for the caller to raise.
    if (!WriteFile(handle_->handle, bytes + done, ask, &put, nullptr) || put == 0) break;
    done += put;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) { return SeekHandle(handle_->handle, offset, origin); }

// FlushFileBuffers writes the buffered data to the device, and a failure raises EWriteError.
void TFileStream::Flush() {
  if (!FlushFileBuffers(handle_->handle)) throw EWriteError("Stream write error");
}

// INVALID_FILE_ATTRIBUTES stands for a path that cannot be queried, and the directory bit
// separates folders from files.
bool FileExists(const std::string& fileName) {
  const DWORD attributes = GetFileAttributesW(AnsiToWString(fileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(AnsiToWString(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFileAnsi(const std::string& fileName) {
  return DeleteFileW(AnsiToWString(fileName).c_str()) != FALSE;
}

void ReplaceFileWith(const std::string& source, const std::string& target) {
  // A program that reads the target holds it for a moment, and the move
  // fails while it does: it is tried again for about a second before the
  // save is given up.
  constexpr int kAttempts = 50;
  constexpr DWORD kPauseMs = 20;
  const std::wstring from = AnsiToWString(source), to = AnsiToWString(target);
  // Attempt 50 throws without sleeping, so there are at most 49 pauses of 20 ms, about 980 ms plus
  // the time of the moves.
  for (int attempt = 1;; ++attempt) {
    // MOVEFILE_REPLACE_EXISTING overwrites the target, and MOVEFILE_WRITE_THROUGH returns only
    // once the move has reached the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
    const DWORD error = GetLastError();
    // Only a sharing violation or access denied is retried. Other errors, such as a missing
    // source, throw on the first attempt.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!held || attempt == kAttempts) throw EFCreateError("Cannot create file " + Quoted(target) + SystemMessage(error));
    Sleep(kPauseMs);
  }
}

}  // namespace plat
