// Driving the console's dialogs in tests as an operator would: acting on
// each form as it becomes the active one while the function under test runs
// its modal loop, and posting keys, typed characters and clicks to controls.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/win/Form.h"
#include "platform/win/Screen.h"
#include "platform/win/WinApi.h"

namespace console::test {

inline void Click(plat::TWinControl* button) { PostMessageW(button->Handle(), BM_CLICK, 0, 0); }

// A left click in the middle of the control, as the mouse delivers it.
inline void ClickWithMouse(plat::TWinControl& control) {
  const LPARAM at = MAKELPARAM(control.Width() / 2, control.Height() / 2);
  PostMessageW(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(control.Handle(), WM_LBUTTONUP, 0, at);
}

inline void PostKey(plat::TWinControl& control, UINT key) {
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(control.Handle(), WM_KEYDOWN, key, data);
  PostMessageW(control.Handle(), WM_KEYUP, key, data | (3u << 30));
}

// The characters as the keyboard's translation delivers them.
inline void TypeText(plat::TWinControl& control, const std::u16string& text) {
  for (const char16_t ch : text) PostMessageW(control.Handle(), WM_CHAR, ch, 1);
}

// Runs `act` once for each form that becomes the active one, while the
// dialog functions under test run their own modal loops.
class FormDriver {
 public:
  explicit FormDriver(std::function<void(plat::TCustomForm*)> act) : act_(std::move(act)) {
    plat::Screen().OnActiveFormChange = [this](plat::TPersistent*) {
      // By change, not by address: a form made after another was freed may
      // take its place in memory.
      plat::TCustomForm* form = plat::Screen().ActiveForm();
      if (form == last_) return;
      last_ = form;
      if (form) {
        ++count_;
        act_(form);
      }
    };
  }
  ~FormDriver() { plat::Screen().OnActiveFormChange = nullptr; }
  FormDriver(const FormDriver&) = delete;
  FormDriver& operator=(const FormDriver&) = delete;
  int Count() const { return count_; }

 private:
  std::function<void(plat::TCustomForm*)> act_;
  plat::TCustomForm* last_ = nullptr;
  int count_ = 0;
};

}  // namespace console::test
