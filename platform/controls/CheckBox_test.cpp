// The check box under Wine: toggling by BM_CLICK through its states with and
// without grayed, the state the system button shows, OnClick for every
// change, none while loading, its accelerator, and a caption whose ink shows
// whole, greyed or not.
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "platform/controls/CheckBox.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using CheckBoxTest = WinTest;

TCheckBox* MakeCheckBox(TForm* form) {
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 200, 20);
  box->SetCaption(u"Пополнение в &долг");
  return box;
}

LRESULT Shown(TCheckBox* box) { return SendMessageW(box->Handle(), BM_GETCHECK, 0, 0); }

TEST_F(CheckBoxTest, BmClickWalksThroughTheStates) {
  const struct {
    bool allowGrayed;
    std::vector<TCheckBoxState> states;
  } cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
  };
  for (const auto& c : cases) {
    TForm* form = MakeForm();
    TCheckBox* box = MakeCheckBox(form);
    box->SetAllowGrayed(c.allowGrayed);
    std::vector<TCheckBoxState> seen;
    box->OnClick = [&](TPersistent*) { seen.push_back(box->State()); };
    form->Show();
    for (size_t i = 0; i < c.states.size(); ++i) SendMessageW(box->Handle(), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(seen, c.states) << "allow grayed " << c.allowGrayed;
  }
}

TEST_F(CheckBoxTest, TheSystemButtonShowsTheState) {
  TForm* form = MakeForm();
  TCheckBox* box = MakeCheckBox(form);
  box->SetState(cbGrayed);
  EXPECT_EQ(Shown(box), BST_INDETERMINATE) << "grayed from code even without AllowGrayed";
  box->SetChecked(true);
  EXPECT_EQ(Shown(box), BST_CHECKED);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(Shown(box), BST_UNCHECKED);
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Shown(box), BST_CHECKED);
  EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxTest, CodeChangesFireOnClickOnlyWhenTheStateChanges) {
  TForm* form = MakeForm();
  TCheckBox* box = MakeCheckBox(form);
  int clicks = 0;
  box->OnClick = [&](TPersistent*) { ++clicks; };
  box->SetChecked(true);
  box->SetChecked(true);
  box->SetState(cbChecked);
  box->SetState(cbGrayed);
  EXPECT_EQ(clicks, 2);
}

TEST_F(CheckBoxTest, NoClicksWhileTheFormIsBeingLoaded) {
  int clicks = 0;
  auto* form = new TForm(nullptr);
  auto* box = new TCheckBox(form);
  box->OnClick = [&](TPersistent*) { ++clicks; };
  box->SetChecked(true);
  form->FormCreated();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(clicks, 1);
  FreeComponent(form);
}

TEST_F(CheckBoxTest, TheAcceleratorFocusesAndToggles) {
  TForm* form = MakeForm();
  TCheckBox* box = MakeCheckBox(form);
  form->Show();
  TMessage message{CM_DIALOGCHAR, u'Д', 0, 0};
  form->Broadcast(message);
  EXPECT_EQ(message.Result, 1);
  EXPECT_TRUE(box->Focused());
  EXPECT_TRUE(box->Checked());
}

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// The columns [first, last] of `dc` in [fromX, toX) with a pixel darker than
// `background` (the text, not the light relief of greyed text); {-1, -1}
// when none has.
std::pair<int, int> DarkColumns(HDC dc, int fromX, int toX, int height, COLORREF background) {
  std::pair<int, int> ink{-1, -1};
  for (int x = fromX; x < toX; ++x)
    for (int y = 0; y < height; ++y)
      if (Brightness(GetPixel(dc, x, y)) < Brightness(background) - 60) {
        if (ink.first < 0) ink.first = x;
        ink.second = x;
        break;
      }
  return ink;
}

// How wide the ink of `text` is when DrawText paints it in `font`.
int ReferenceInkWidth(HFONT font, std::u16string_view text) {
  constexpr int kWidth = 400, kHeight = 40;
  WindowDc screen(nullptr);
  MemoryDc memory(screen.get());
  UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), kWidth, kHeight));
  SelectGuard selectBitmap(memory, bitmap.get());
  SelectGuard selectFont(memory, font);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(memory.get(), TRANSPARENT);
  SetTextColor(memory.get(), RGB(0, 0, 0));
  RECT at{10, 0, kWidth, kHeight};
  DrawTextW(memory.get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &at,
            DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  const auto ink = DarkColumns(memory.get(), 0, kWidth, kHeight, RGB(255, 255, 255));
  return ink.second - ink.first + 1;
}

// Wine paints a greyed check box's caption into a bitmap as wide as the text
// measures, and its Cyrillic letters paint wider than they measure: the last
// letter lost its right edge although the check box had room for it.
TEST_F(CheckBoxTest, TheCaptionShowsAllOfItsInkEnabledOrGreyed) {
  constexpr std::u16string_view kCaption = u"Переносить остаток";
  for (const bool enabled : {true, false}) {
    TForm* form = MakeForm();
    auto* box = new TCheckBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 200, 20);
    box->SetCaption(std::u16string(kCaption));
    box->SetEnabled(enabled);
    form->Show();
    PumpPending();
    const auto font = reinterpret_cast<HFONT>(SendMessageW(box->Handle(), WM_GETFONT, 0, 0));
    const int reference = ReferenceInkWidth(font, kCaption);

    const TRect client = box->ClientRect();
    WindowDc screen(nullptr);
    MemoryDc memory(screen.get());
    UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), client.Width(), client.Height()));
    SelectGuard select(memory, bitmap.get());
    SendMessageW(box->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF background = GetPixel(memory.get(), client.Width() - 1, 0);
    // The caption starts after the first blank column right of the box.
    const auto boxInk = DarkColumns(memory.get(), 0, client.Width(), client.Height(), background);
    int gap = boxInk.first;
    while (gap < client.Width() && DarkColumns(memory.get(), gap, gap + 1, client.Height(), background).first >= 0) ++gap;
    const auto shown = DarkColumns(memory.get(), gap, client.Width(), client.Height(), background);
    ASSERT_GE(shown.first, 0) << "enabled " << enabled;
    EXPECT_GE(shown.second - shown.first + 1, reference) << "enabled " << enabled;
    EXPECT_LT(shown.second, client.Width() - 1) << "enabled " << enabled;
  }
}

}  // namespace
}  // namespace plat::test
