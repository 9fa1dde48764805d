// The skin engine's message boxes under Wine and Xvfb: each box is found
// while it is up, its caption, icon and buttons are read, and it is answered
// with a mouse click on a button or with a key, as an operator would.
#include "skin/engine/SkinnedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/PumpMessages_test.h"
#include "platform/win/Timer.h"

namespace skin {
namespace {

std::u16string TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::u16string ClassOf(HWND window) {
  wchar_t buffer[64] = {};
  GetClassNameW(window, buffer, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// What a shown box looked like.
struct Seen {
  HWND box = nullptr;
  std::u16string caption;
  bool icon = false;
  std::u16string text;
  std::vector<std::u16string> buttons;
};

Seen Inspect(HWND box) {
  Seen seen;
  seen.box = box;
  seen.caption = TextOf(box);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::u16string cls = ClassOf(child);
    if (cls == u"Button") {
      seen.buttons.push_back(TextOf(child));
    } else if (cls == u"Static") {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        seen.icon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
      else
        seen.text = TextOf(child);
    }
  }
  return seen;
}

HWND ButtonWithText(HWND box, const std::u16string& text) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassOf(child) == u"Button" && TextOf(child) == text) return child;
  return nullptr;
}

// A left click in the middle of the button, as the mouse delivers it.
void ClickWithMouse(HWND button) {
  RECT r{};
  GetClientRect(button, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

void PressKey(UINT key) {
  const HWND focus = GetFocus();
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(focus, WM_KEYDOWN, key, data);
  PostMessageW(focus, WM_KEYUP, key, data | (3u << 30));
}

// Waits, from a timer that runs inside the box's modal loop, for the
// message box to show; then inspects it and answers once.
class Answerer {
 public:
  explicit Answerer(std::function<void(HWND)> answer) : timer_(nullptr) {
    timer_.SetInterval(10);
    timer_.OnTimer = [this, answer](plat::TPersistent*) {
      const HWND box = FindWindowW(L"TMessageForm", nullptr);
      if (!box || !IsWindowVisible(box)) return;
      timer_.SetEnabled(false);
      seen_ = Inspect(box);
      answer(box);
    };
  }
  const Seen& Shown() const { return seen_; }

 private:
  plat::TTimer timer_;
  Seen seen_;
};

TEST(SkinnedMessageDlg, ShowsTheTypesCaptionIconAndButtonsAndReturnsTheAnswer) {
  enum class By { kMouse, kKey };
  struct Case {
    plat::TMsgDlgType type;
    plat::TMsgDlgButtons buttons;
    const char16_t* caption;
    bool icon;
    std::vector<std::u16string> row;
    By by;
    const char16_t* button;  // clicked with the mouse
    UINT key;                // or pressed
    int expected;
  };
  using namespace plat;
  const Case cases[] = {
      {mtError, mbYes | mbNo, u"Error", true, {u"&Yes", u"&No"}, By::kMouse, u"&Yes", 0, 6},
      {mtError, mbYes | mbNo, u"Error", true, {u"&Yes", u"&No"}, By::kMouse, u"&No", 0, 7},
      {mtWarning, mbYes | mbNo, u"Warning", true, {u"&Yes", u"&No"}, By::kKey, nullptr, VK_RETURN, 6},
      {mtConfirmation, mbYes | mbNo, u"Confirm", true, {u"&Yes", u"&No"}, By::kKey, nullptr, VK_ESCAPE, 7},
      {mtInformation, mbOK, u"Information", true, {u"OK"}, By::kMouse, u"OK", 0, 1},
      {mtCustom, mbOK, u"", false, {u"OK"}, By::kKey, nullptr, VK_RETURN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " answered " + std::to_string(c.expected));
    Answerer answerer([&](HWND box) {
      if (c.by == By::kMouse)
        ClickWithMouse(ButtonWithText(box, c.button));
      else
        PressKey(c.key);
    });
    const std::u16string msg = u"Ошибка при пополнении баланса.\r\nВыйти из программы?";
    EXPECT_EQ(SkinnedMessageDlg(msg, c.type, c.buttons, 0), c.expected);
    const Seen& seen = answerer.Shown();
    ASSERT_NE(seen.box, nullptr) << "no box was shown";
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.text, msg);
    EXPECT_EQ(seen.buttons, c.row);
    EXPECT_FALSE(IsWindow(seen.box)) << "the box is gone once answered";
  }
}

TEST(SkinnedShowMessage, ShowsTheTextWithoutCaptionOrIconAndOneOkButton) {
  Answerer answerer([](HWND box) { ClickWithMouse(ButtonWithText(box, u"OK")); });
  SkinnedShowMessage(u"Пароль пользователя [Пётр] успешно изменён на \"60817\"!");
  const Seen& seen = answerer.Shown();
  ASSERT_NE(seen.box, nullptr);
  EXPECT_EQ(seen.caption, u"");
  EXPECT_FALSE(seen.icon);
  EXPECT_EQ(seen.text, u"Пароль пользователя [Пётр] успешно изменён на \"60817\"!");
  EXPECT_EQ(seen.buttons, std::vector<std::u16string>{u"OK"});
}

}  // namespace
}  // namespace skin
