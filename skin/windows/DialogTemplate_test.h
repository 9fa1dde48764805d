// Builds dialog templates in memory, so that tests can make real "#32770"
// dialogs with the child windows they need.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skin::test {

class DialogTemplate {
 public:
  DialogTemplate(DWORD style, const std::wstring& title, short cx, short cy) {
    AlignTo(4);
    DLGTEMPLATE header{};
    header.style = style;
    header.cx = cx;
    header.cy = cy;
    Append(&header, sizeof header);
    countAt_ = offsetof(DLGTEMPLATE, cdit);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
  }

  DialogTemplate& Add(const std::wstring& className, const std::wstring& text, DWORD style, short x, short y,
                      short cx, short cy, WORD id = 0) {
    AlignTo(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Append(&item, sizeof item);
    Text(className);
    Text(text);
    Word(0);  // no creation data
    auto* count = reinterpret_cast<WORD*>(bytes_.data() + countAt_);
    ++*count;
    return *this;
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

  // A modeless dialog from the template; its procedure closes it on
  // IDCANCEL. `onInit` runs on WM_INITDIALOG, before the dialog gives the
  // focus to its first control (which activates it).
  HWND Create(HWND owner = nullptr, const std::function<void(HWND)>& onInit = nullptr) const {
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), Get(), owner, &Proc,
                                      reinterpret_cast<LPARAM>(&onInit));
  }

 private:
  static INT_PTR CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
      const auto* onInit = reinterpret_cast<const std::function<void(HWND)>*>(lParam);
      if (onInit && *onInit) (*onInit)(wnd);
      return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      DestroyWindow(wnd);
      return TRUE;
    }
    return FALSE;
  }
  void AlignTo(size_t n) {
    while (bytes_.size() % n) bytes_.push_back(0);
  }
  void Append(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void Word(WORD w) { Append(&w, sizeof w); }
  void Text(const std::wstring& text) { Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }

  std::vector<uint8_t> bytes_;
  size_t countAt_ = 0;
};

}  // namespace skin::test
