// The clipboard: text in UTF-16 and in the ANSI code page, format checks, and
// opening that waits while another program holds it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/win/WinApi.h"

namespace plat {

QV_DECLARE_EXCEPTION(EClipboardException, Exception);

namespace detail {
class HiddenWindow;
}

// For the GUI thread. Every operation opens the clipboard for itself, so
// Open and Close are needed only to keep several operations together: the
// first change after Open empties the clipboard, later ones add formats.
class TClipboard {
 public:
  TClipboard();
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Opens are counted and only the outermost pair opens and closes the
  // system clipboard. While another program holds it, Open retries for about
  // a second, then raises EClipboardException "Cannot open clipboard".
  void Open();
  // The same wait; false instead of the exception.
  bool TryOpen();
  void Close();

  // Empties the clipboard and makes this program its owner.
  void Clear();
  bool HasFormat(UINT format);

  // CF_UNICODETEXT; "" when the clipboard holds no text.
  std::u16string AsText();
  // Puts the text as CF_UNICODETEXT only; the system offers it as CF_TEXT too.
  void SetAsText(std::u16string_view text);
  // CF_TEXT: bytes in the ANSI code page.
  std::string AnsiText();
  // Puts the bytes as CF_TEXT only, as the console's copy commands do.
  void SetAnsiText(std::string_view text);

 private:
  HWND Window();
  bool OpenSystem();
  void Adding();
  void SetBuffer(UINT format, const void* data, size_t size);

  int openCount_ = 0;
  bool emptied_ = false;
  std::unique_ptr<detail::HiddenWindow> window_;
};

// The program's one clipboard object.
TClipboard& Clipboard();

}  // namespace plat
