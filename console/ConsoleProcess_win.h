// Driving the console program from another process, as an operator would:
// starting it, finding its windows by class and caption, posting keys,
// typed characters, clicks and menu choices to them, reading the rows of its
// lists, and reading what it put on the clipboard.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/win/WinApi.h"

#include <commctrl.h>

namespace console::test {

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Polls `done` every 50 ms until it holds or `timeoutMs` passes.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

inline std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           5000, &length)) {
    return {};
  }
  return std::wstring(text, length);
}

inline std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return std::wstring(name, length > 0 ? length : 0);
}

// The first window below `parent` (at any depth) of this class whose text is
// `text` (any text when empty), or null.
inline HWND FindDescendant(HWND parent, std::wstring_view className, std::wstring_view text = {}) {
  struct Search {
    std::wstring_view className, text;
    HWND found = nullptr;
  } search{className, text};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (ClassOf(child) != s->className) return TRUE;
        if (!s->text.empty() && WindowText(child) != s->text) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Posted input: the messages a key press, typed text or a click delivers.
inline void PostKey(HWND window, UINT key) {
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(window, WM_KEYDOWN, key, data);
  PostMessageW(window, WM_KEYUP, key, data | (3u << 30));
}

inline void PostText(HWND window, std::u16string_view text) {
  for (const char16_t ch : text) PostMessageW(window, WM_CHAR, ch, 1);
}

inline void PostEnter(HWND window) {
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, data);
  PostMessageW(window, WM_CHAR, u'\r', data);
  PostMessageW(window, WM_KEYUP, VK_RETURN, data | (3u << 30));
}

// A left click in the middle of the window.
inline void PostClick(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// The rows a tree window shows (every row that filtering left visible),
// counted through the common tree-view queries; -1 when it does not answer.
inline int VisibleTreeRows(HWND tree) {
  const auto next = [tree](UINT relation, LPARAM item) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(tree, TVM_GETNEXTITEM, relation, item, SMTO_ABORTIFHUNG, 5000, &result)) return LPARAM(-1);
    return static_cast<LPARAM>(result);
  };
  int rows = 0;
  for (LPARAM item = next(TVGN_LASTVISIBLE, 0); item != 0; item = next(TVGN_PREVIOUSVISIBLE, item)) {
    if (item == -1) return -1;
    ++rows;
  }
  return rows;
}

// The number a window answers to a query without pointers, -1 when it does not answer.
inline LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result)) return -1;
  return static_cast<LRESULT>(result);
}

// The text of a list box's line, asked across processes; empty when the
// line is missing.
inline std::wstring ListBoxText(HWND box, int index) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box, LB_GETTEXTLEN, index, 0, SMTO_ABORTIFHUNG, 5000, &length) ||
      static_cast<LRESULT>(length) == LB_ERR) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(box, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                           &copied) ||
      static_cast<LRESULT>(copied) == LB_ERR) {
    return {};
  }
  text.resize(copied);
  return text;
}

// Memory inside the process of a window, for the list-view queries whose
// records the system does not carry across processes.
class RemoteMemory {
 public:
  RemoteMemory(HWND window, size_t size) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id));
    if (process_) address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteMemory() {
    if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  void* Address(size_t offset = 0) const { return static_cast<char*>(address_) + offset; }
  bool Write(size_t offset, const void* data, size_t size) const {
    return address_ && WriteProcessMemory(process_.get(), Address(offset), data, size, nullptr);
  }
  bool Read(size_t offset, void* data, size_t size) const {
    return address_ && ReadProcessMemory(process_.get(), Address(offset), data, size, nullptr);
  }

 private:
  UniqueHandle process_;
  void* address_ = nullptr;
};

// The text of a list view's cell (sub-item 0 is the row's caption), asked
// across processes; empty when the view does not answer.
inline std::wstring ListViewText(HWND list, int row, int subItem) {
  constexpr size_t kChars = 256;
  RemoteMemory memory(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = static_cast<LPWSTR>(memory.Address(sizeof item));
  item.cchTextMax = kChars;
  if (!memory.Write(0, &item, sizeof item)) return {};
  const LRESULT length = Ask(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory.Address()));
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');
  if (!memory.Read(sizeof item, text.data(), text.size() * sizeof(wchar_t))) return {};
  return text;
}

inline std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

inline void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

// One run of the console program.
class ConsoleProcess {
 public:
  explicit ConsoleProcess(const std::wstring& exe) {
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      process_.reset(info.hProcess);
      CloseHandle(info.hThread);
      id_ = info.dwProcessId;
    }
  }
  // A program still running (a test that failed half-way) is asked to close
  // first, so that it lets its server go; a server left with a killed client
  // would serve the next test.
  ~ConsoleProcess() {
    if (!process_ || !Running()) return;
    for (HWND window : TopWindows(L"TMessageForm")) PostMessageW(window, WM_COMMAND, IDNO, 0);
    for (HWND window : TopWindows(L"TRoroDuroDeviDerudaForm")) PostMessageW(window, WM_CLOSE, 0, 0);
    if (Ended(10000)) return;
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 30000);
  }
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  bool Running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

  // Whether the program ended within the time; its exit code in `code`.
  bool Ended(int timeoutMs, DWORD* code = nullptr) const {
    if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(process_.get(), code);
    return true;
  }

  // The program's visible top-level windows of this class.
  std::vector<HWND> TopWindows(std::wstring_view className) const {
    struct Search {
      DWORD id;
      std::wstring_view className;
      std::vector<HWND> found;
    } search{id_, className, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s->id && IsWindowVisible(window) && ClassOf(window) == s->className) s->found.push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // Waits for a visible top-level window of this class, or null.
  HWND WaitForWindow(std::wstring_view className, int timeoutMs = 30000) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
          const std::vector<HWND> windows = TopWindows(className);
          found = windows.empty() ? nullptr : windows.front();
          return found != nullptr || !Running();
        },
        timeoutMs);
    return found;
  }

  // Types a chord on the keyboard, as the operator would: `keys` go down in
  // order and up in reverse, once `focus` has the keyboard focus of the
  // program's active window and that window is the foreground one. Real
  // input keeps the program's key state whole; modifier state set from
  // outside is lost whenever the window manager's focus events resync it.
  // False when `focus` did not get there in time.
  static bool TypeChord(HWND focus, std::initializer_list<WORD> keys) {
    const HWND top = GetAncestor(focus, GA_ROOT);
    const DWORD thread = ThreadOf(focus);
    const bool ready = WaitUntil([&] {
      if (GetForegroundWindow() != top) SetForegroundWindow(top);
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      return GetForegroundWindow() == top && GetGUIThreadInfo(thread, &info) && info.hwndFocus == focus;
    }, 10000);
    if (!ready) return false;
    std::vector<INPUT> inputs;
    for (const WORD key : keys) inputs.push_back(KeyInput(key, 0));
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) inputs.push_back(KeyInput(*key, KEYEVENTF_KEYUP));
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
  }

  // Chooses an item of `window`'s menu bar with the keyboard, as Alt with
  // the popup's underlined letter, then Down `position` times and Enter
  // would (the menu of another process cannot be read from here under
  // Wine). False when the popup did not open.
  bool ChooseMenuItem(HWND window, wchar_t popupLetter, int position) const {
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, popupLetter);
    // The keys reach the menu's loop only once the popup is open.
    if (!WaitForWindow(L"#32768", 10000)) return false;
    for (int i = 0; i < position; ++i) PostKey(window, VK_DOWN);
    PostKey(window, VK_RETURN);
    return true;
  }

  static DWORD ThreadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

 private:
  static INPUT KeyInput(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
  }

  UniqueHandle process_;
  DWORD id_ = 0;
};

}  // namespace console::test
