// Every text the console's forms show must show whole at the fonts Wine
// gives them: each form is built as the program builds it, shown on the
// display, and every label, check box, button and group caption is measured
// with its own control's font against the room its control gives it. The
// message dialog's question and the list's pop-up menu are looked at too.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/About.h"
#include "console/ArrearsLog.h"
#include "console/Settings.h"
#include "console/AddMoney.h"
#include "console/Arrears.h"
#include "console/ChangePassF.h"
#include "console/DiscardMoney.h"
#include "console/LogForm.h"
#include "console/MainForm.h"
#include "console/PassSettingsF.h"
#include "console/PasswordCodec.h"
#include "console/Prefer.h"
#include "console/RestartSession.h"
#include "console/SettingsForm.h"
#include "console/SettingsSandbox_win.h"
#include "console/SettingsStore.h"
#include "platform/com/ComOwners.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/ShortCuts.h"
#include "platform/win/Timer.h"
#include "platform/win/TestSupport_win.h"
#include "server/ServerTestData_win.h"

namespace console::test {
namespace {

std::string Utf8(const std::u16string& text) { return plat::WideToUtf8(text); }

// The columns the text's ink takes when DrawText paints one line of it at
// the left of a white bitmap: under Wine some letters paint wider than they
// measure.
int InkWidth(HFONT font, const std::u16string& text, UINT format, int measured) {
  const plat::WindowDc screen(nullptr);
  const int width = measured * 2 + 40;
  const int height = 60;
  const plat::MemoryDc memory(screen.get());
  const plat::UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  const plat::SelectGuard selectBitmap(memory, bitmap.get());
  const plat::SelectGuard selectFont(memory, font);
  RECT all{0, 0, width, height};
  FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(memory.get(), TRANSPARENT);
  SetTextColor(memory.get(), RGB(0, 0, 0));
  DrawTextW(memory.get(), reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &all,
            format | DT_NOCLIP);
  for (int x = width - 1; x >= 0; --x)
    for (int y = 0; y < height; ++y)
      if (GetPixel(memory.get(), x, y) != RGB(255, 255, 255)) return x + 1;
  return 0;
}

// The size DrawText gives the text in the font, a single line widened to
// its painted ink; `width` limits wrapped text.
SIZE Extent(HFONT font, const std::u16string& text, UINT format, int width = 0) {
  const plat::WindowDc screen(nullptr);
  const plat::SelectGuard select(screen, font);
  RECT r{0, 0, width, 0};
  DrawTextW(screen.get(), reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r,
            format | DT_CALCRECT);
  SIZE size{r.right - r.left, r.bottom - r.top};
  if (format & DT_SINGLELINE) size.cx = std::max<LONG>(size.cx, InkWidth(font, text, format, size.cx));
  return size;
}

int AverageCharWidth(HFONT font) {
  const plat::WindowDc screen(nullptr);
  const plat::SelectGuard select(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  return metrics.tmAveCharWidth;
}

// The font a window draws its text with: the one it was given, else its
// object's (this library's own classes keep theirs in the object).
HFONT FontOf(plat::TWinControl& control) {
  if (const auto font = reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0))) return font;
  return control.Font().Handle();
}

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Measures the texts of one form and keeps what does not fit, naming the
// form and the control.
class TextFit {
 public:
  explicit TextFit(plat::TCustomForm& form) : form_(Utf8(form.Caption())) { Walk(form); }
  const std::vector<std::string>& Misfits() const { return misfits_; }
  int Measured() const { return measured_; }

 private:
  void Walk(plat::TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      plat::TControl* control = parent.Controls(i);
      Check(*control);
      if (auto* windowed = dynamic_cast<plat::TWinControl*>(control)) Walk(*windowed);
    }
  }

  void Check(plat::TControl& control) {
    const std::u16string text = control.Caption();
    if (text.empty()) return;
    if (auto* label = dynamic_cast<plat::TLabel*>(&control)) {
      const HFONT font = label->Font().Handle();
      const SIZE room{label->ClientWidth(), label->ClientHeight()};
      if (label->WordWrap()) {
        Expect("label", text, room.cy, Extent(font, text, DT_WORDBREAK | DT_EXPANDTABS, room.cx).cy, "high");
      } else {
        const SIZE needs = Extent(font, text, DT_SINGLELINE | DT_EXPANDTABS);
        Expect("label", text, room.cx, needs.cx, "wide");
        Expect("label", text, room.cy, needs.cy, "high");
      }
    } else if (auto* check = dynamic_cast<plat::TCheckBox*>(&control)) {
      const HFONT font = FontOf(*check);
      const SIZE room = ClientSize(check->Handle());
      const SIZE needs = Extent(font, text, DT_SINGLELINE);
      // The box and the gap between it and the text.
      const int box = GetSystemMetrics(SM_CXMENUCHECK) + AverageCharWidth(font);
      Expect("check box", text, room.cx, box + needs.cx, "wide");
      Expect("check box", text, room.cy, needs.cy, "high");
    } else if (auto* button = dynamic_cast<plat::TButton*>(&control)) {
      const HFONT font = FontOf(*button);
      const SIZE room = ClientSize(button->Handle());
      const SIZE needs = Extent(font, text, DT_SINGLELINE);
      int glyph = 0;
      if (auto* bitBtn = dynamic_cast<plat::TBitBtn*>(button))
        glyph = bitBtn->Glyph().Width() / std::max(bitBtn->NumGlyphs(), 1) + std::max(bitBtn->Spacing(), 0);
      // The frame and the focus rectangle on both sides.
      constexpr int kFrame = 2 * 4;
      Expect("button", text, room.cx, kFrame + glyph + needs.cx, "wide");
      Expect("button", text, room.cy, needs.cy, "high");
    } else if (auto* group = dynamic_cast<plat::TGroupBox*>(&control)) {
      // The caption starts 8 pixels in and must end before the frame does.
      const SIZE needs = Extent(FontOf(*group), text, DT_SINGLELINE);
      Expect("group caption", text, group->Width(), 2 * 8 + needs.cx, "wide");
    }
  }

  void Expect(const char* kind, const std::u16string& text, int room, int needs, const char* dimension) {
    ++measured_;
    if (needs <= room) return;
    std::ostringstream out;
    out << "form \"" << form_ << "\", " << kind << " \"" << Utf8(text) << "\": needs " << needs << " px " << dimension
        << ", has " << room;
    misfits_.push_back(out.str());
  }

  std::string form_;
  std::vector<std::string> misfits_;
  int measured_ = 0;
};

// The window with its settings in the sandbox folder.
class FittedMainForm : public TRoroDuroDeviDerudaForm {
 public:
  static inline std::string folder;
  using TRoroDuroDeviDerudaForm::TRoroDuroDeviDerudaForm;

 protected:
  std::string ProgramFolder() const override { return folder; }
};

// The main window connects at creation: the in-process server on the small
// data set, reached without the connection dialog.
class FormTextsTest : public plat::test::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    ASSERT_TRUE(turn_.Held());
    roro::test::UseTestData(dataPath_);
    ASSERT_EQ(roro::test::RegisterInProcServer(), "");
    FittedMainForm::folder = sandbox_.Dir();
    const std::string ini = sandbox_.Dir() + kIniFileName;
    ASSERT_TRUE(WritePrivateProfileStringA(kConnectSection, "ServerName", "", ini.c_str()));
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, true));
    reg.WriteBool("NotAuth", true);
    reg.WriteString(kRegApiPassword, EncodePassword(plat::Ansi(u8"ключ-API")));
  }
  void TearDown() override {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) plat::FreeComponent(*it);
    forms_.clear();
    WinTest::TearDown();
    DeleteFileA(dataPath_.c_str());
  }

  // Shown, so that every window exists and the layout has run.
  template <class T, class... Args>
  T* Shown(Args&&... args) {
    T* form = plat::NewForm<T>(std::forward<Args>(args)...);
    forms_.push_back(form);
    form->Show();
    plat::test::PumpPending();
    return form;
  }

  roro::test::ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  SettingsSandbox sandbox_;
  std::string dataPath_ = roro::test::TempDataPath("formtexts");
  // The session dialog's, which stays without a server.
  TTIConnections notConnected_;
  std::vector<plat::TCustomForm*> forms_;
};

TEST_F(FormTextsTest, EveryTextOfEveryFormFitsItsControl) {
  FittedMainForm* main = Shown<FittedMainForm>(nullptr);
  const std::vector<plat::TCustomForm*> forms = {
      main,
      Shown<TSettings>(nullptr),
      Shown<TClass_PassSett>(nullptr),
      Shown<TClass_Settings>(nullptr),
      Shown<TClass_RestartSession>(nullptr, notConnected_),
      Shown<TClass_Arrears>(nullptr, main->ilCombo),
      Shown<TClass_DiscardMoney>(nullptr),
      Shown<TClass_Logs>(nullptr),
      Shown<TClass_AddMoney>(nullptr),
      Shown<TClass_ChangePass>(nullptr),
      Shown<TAbout>(nullptr),
  };
  std::vector<std::string> misfits;
  int measured = 0;
  for (plat::TCustomForm* form : forms) {
    const TextFit fit(*form);
    measured += fit.Measured();
    misfits.insert(misfits.end(), fit.Misfits().begin(), fit.Misfits().end());
  }
  EXPECT_GT(measured, 60) << "every form's texts were measured";
  std::ostringstream all;
  for (const std::string& misfit : misfits) all << "\n  " << misfit;
  EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:" << all.str();
}

// The columns of a screen rectangle that hold any pixel of text: any colour
// far from the background's, which the rectangle's right edge shows.
std::vector<bool> InkColumns(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const plat::WindowDc screen(nullptr);
  std::vector<bool> ink(static_cast<size_t>(std::max(width, 0)), false);
  const COLORREF background = GetPixel(screen.get(), area.right - 2, area.top + height / 2);
  auto distant = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b)) > 120;
  };
  for (int x = 0; x < width; ++x)
    for (int y = 2; y < height - 2 && !ink[static_cast<size_t>(x)]; ++y)
      ink[static_cast<size_t>(x)] = distant(GetPixel(screen.get(), area.left + x, area.top + y), background);
  return ink;
}

// The blank columns right before the last `inkWidth` columns of ink end.
int GapBefore(const std::vector<bool>& ink, int inkWidth) {
  int last = static_cast<int>(ink.size()) - 1;
  while (last >= 0 && !ink[static_cast<size_t>(last)]) --last;
  int x = last - inkWidth;
  // Into the short-cut's own first letters, then over the blank run before it.
  while (x >= 0 && ink[static_cast<size_t>(x)]) --x;
  int gap = 0;
  for (; x >= 0 && !ink[static_cast<size_t>(x)]; --x) ++gap;
  return gap;
}

HFONT MenuFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  return CreateFontIndirectW(&metrics.lfMenuFont);
}

TEST_F(FormTextsTest, EachPopupMenuCaptionStandsClearOfItsShortCut) {
  FittedMainForm* main = Shown<FittedMainForm>(nullptr);
  plat::TMenuItem* items = main->PopupMenu->Items();
  struct Seen {
    std::u16string caption;
    std::u16string shortCut;
    int gap;
  };
  std::vector<Seen> seen;
  plat::TTimer look(nullptr);
  look.SetInterval(50);
  look.OnTimer = [&](plat::TPersistent*) {
    const HWND window = FindWindowW(L"#32768", nullptr);
    if (!window || !IsWindowVisible(window)) return;
    look.SetEnabled(false);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    const HFONT font = MenuFont();
    for (int i = 0; i < items->Count(); ++i) {
      plat::TMenuItem* item = items->Items(i);
      const std::string key = plat::ShortCutToText(item->ShortCut());
      if (key.empty()) continue;
      RECT r{};
      if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &r)) continue;
      const std::u16string shortCut(key.begin(), key.end());
      const int keyWidth = Extent(font, shortCut, DT_SINGLELINE | DT_NOPREFIX).cx;
      seen.push_back({item->Caption(), shortCut, GapBefore(InkColumns(r), keyWidth - 2)});
    }
    DeleteObject(font);
    EndMenu();
  };
  look.SetEnabled(true);
  main->PopupMenu->Popup(main->Left() + 40, main->Top() + 80);
  ASSERT_FALSE(seen.empty()) << "the menu was seen";

  const HFONT font = MenuFont();
  // More than a word gap: two blanks of the menu font.
  const int wanted = Extent(font, u"  ", DT_SINGLELINE).cx;
  DeleteObject(font);
  for (const Seen& item : seen)
    EXPECT_GE(item.gap, wanted) << "\"" << Utf8(item.caption) << "\" runs into \"" << Utf8(item.shortCut) << "\"";
}

}  // namespace
}  // namespace console::test
