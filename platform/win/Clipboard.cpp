// Clipboard access: the open count, global memory owned until the system
// takes it, and text in both formats.
#include "platform/win/Clipboard.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/win/HiddenWindow.h"

namespace plat {
namespace {

// Other programs (clipboard viewers, Wine's X11 bridge) hold the clipboard
// only briefly; a second covers them.
constexpr int kOpenAttempts = 100;
// Sleeps only after a failed attempt, so the wait before giving up is at most 100 × 10 ms plus the
// time of the calls themselves.
constexpr DWORD kOpenPauseMs = 10;

struct GlobalDeleter {
  // Frees the block whenever the owning pointer still holds it, which is the case on every throw
  // in SetBuffer.
  void operator()(HGLOBAL memory) const noexcept { GlobalFree(memory); }
};
using UniqueGlobal = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalDeleter>;

class GlobalLockGuard {
 public:
  // data_ is null when the lock fails, and the destructor unlocks only after a lock that
  // succeeded.
  explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  ~GlobalLockGuard() {
    if (data_) GlobalUnlock(memory_);
  }
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  void* data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

class OpenSession {
 public:
  // If Open throws, the object is never built and its destructor never runs, so openCount_ stays
  // as it was.
  explicit OpenSession(TClipboard& clipboard) : clipboard_(clipboard) { clipboard_.Open(); }
  ~OpenSession() { clipboard_.Close(); }
  OpenSession(const OpenSession&) = delete;
  OpenSession& operator=(const OpenSession&) = delete;

 private:
  TClipboard& clipboard_;
};

// The text up to its first zero unit, never past the block's end.
template <class Char>
std::basic_string<Char> ReadText(UINT format) {
  const HANDLE data = GetClipboardData(format);
  if (!data) return {};
  const GlobalLockGuard lock(data);
  if (!lock.data()) return {};
  const auto* text = static_cast<const Char*>(lock.data());
  // The block may be larger than the text. For example, a 10-byte CF_UNICODETEXT block gives a
  // capacity of 5 units, and "ab" followed by a zero stops at length 2.
  const size_t capacity = GlobalSize(data) / sizeof(Char);
  size_t length = 0;
  while (length < capacity && text[length] != 0) ++length;
  return std::basic_string<Char>(text, length);
}

}  // namespace

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

HWND TClipboard::Window() {
  // Made on first use as a message-only window. OpenSystem passes it to OpenClipboard as the
  // owner.
  if (!window_)
    window_ = std::make_unique<detail::HiddenWindow>(detail::HiddenWindow::Kind::kMessageOnly,
                                                     detail::HiddenWindow::Handler{});
  return window_->Handle();
}

bool TClipboard::OpenSystem() {
  const HWND owner = Window();
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(kOpenPauseMs);
  }
  return false;
}

bool TClipboard::TryOpen() {
  // Only the outermost open touches the system. Resetting emptied_ means the first change in this
  // session empties the clipboard.
  if (openCount_ == 0) {
    if (!OpenSystem()) return false;
    emptied_ = false;
  }
  ++openCount_;
  return true;
}

void TClipboard::Open() {
  if (!TryOpen()) throw EClipboardException("Cannot open clipboard");
}

void TClipboard::Close() {
  // A Close without a matching Open is ignored.
  if (openCount_ == 0) return;
  if (--openCount_ == 0) {
    CloseClipboard();
    emptied_ = false;
  }
}

void TClipboard::Adding() {
  // In one session, the first change empties the clipboard and later changes add formats. Outside
  // Open, each setter has its own session, so a second setter replaces the first.
  if (emptied_) return;
  EmptyClipboard();
  emptied_ = true;
}

void TClipboard::Clear() {
  const OpenSession session(*this);
  // Empties even when emptied_ is already set, so formats added earlier in the same outer session
  // go too.
  EmptyClipboard();
  emptied_ = true;
}

bool TClipboard::HasFormat(UINT format) { return IsClipboardFormatAvailable(format) != FALSE; }

void TClipboard::SetBuffer(UINT format, const void* data, size_t size) {
  const OpenSession session(*this);
  Adding();
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!memory) throw std::bad_alloc();
  {
    const GlobalLockGuard lock(memory.get());
    if (!lock.data()) throw std::bad_alloc();
    std::memcpy(lock.data(), data, size);
  }
  // If this fails, memory still holds the block and frees it as the exception leaves.
  if (!SetClipboardData(format, memory.get())) throw EClipboardException("Cannot put data on the clipboard");
  // The clipboard owns the block from here on.
  static_cast<void>(memory.release());
}

std::u16string TClipboard::AsText() {
  const OpenSession session(*this);
  return ReadText<char16_t>(CF_UNICODETEXT);
}

void TClipboard::SetAsText(std::u16string_view text) {
  const std::u16string buffer(text);
  // The size counts the terminating zero: "ab" gives 3 units, which is 6 bytes.
  SetBuffer(CF_UNICODETEXT, buffer.c_str(), (buffer.size() + 1) * sizeof(char16_t));
}

std::string TClipboard::AnsiText() {
  const OpenSession session(*this);
  return ReadText<char>(CF_TEXT);
}

void TClipboard::SetAnsiText(std::string_view text) {
  const std::string buffer(text);
  // The size counts the terminating zero: "ab" gives 3 bytes.
  SetBuffer(CF_TEXT, buffer.c_str(), buffer.size() + 1);
}

TClipboard& Clipboard() {
  // Never freed, so that it outlives every static that might copy text.
  static TClipboard* clipboard = new TClipboard;
  return *clipboard;
}

}  // namespace plat
