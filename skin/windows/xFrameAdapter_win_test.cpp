// The frame adapter on real frames under the program's own skin: where it
// may sit, the colour it gives the frame's controls, the frame it leaves
// unpainted, the hot speed buttons and the procedure it gives back.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/Panel.h"
#include "platform/win/Frame.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xFrameAdapter.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zSBUtils.h"
#include "skin/windows/zScrollWnd.h"

namespace skin::test {
namespace {

// What reached the frame's own procedure.
struct Seen {
  // Counts the WM_NCPAINT messages that got through to the frame's original procedure.
  int ncPaints = 0;
  int all = 0;
};

class FrameAdapterTest : public OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    frame = new plat::TFrame(form.get());
    frame->SetBounds(20, 20, 240, 160);
    frame->SetParent(form.get());
    frame->HandleNeeded();
    ownProc = frame->WindowProc;
    // This counting wrapper is in place before any adapter exists, so an adapter saves it as its
    // procedure and the counters see exactly what the adapter passes on.
    frame->WindowProc = [this](plat::TMessage& message) {
      ++seen.all;
      if (message.Msg == WM_NCPAINT) ++seen.ncPaints;
      ownProc(message);
    };
    Pump();
  }

  // The frame owns the adapter as a component; AfterConstruction resolves the section indexes
  // before any test asks about them.
  TxFrameAdapter* Adapt() {
    auto* adapter = new TxFrameAdapter(frame);
    adapter->AfterConstruction();
    return adapter;
  }
  // The section record the adapter resolved to; tests change its fields in place.
  TxGeneralData& Section(TxFrameAdapter& adapter) {
    return manager->Tables().Sections[static_cast<size_t>(adapter.SkinData()->SectionIndex)];
  }
  // Sends a skin command with LParam 0 through the frame window and returns the answer.
  LRESULT Ask(uint16_t code) { return SendSkinCmdToWnd(frame->Handle(), code, 0); }

  plat::TFrame* frame = nullptr;
  plat::TWndMethod ownProc;
  Seen seen;
};

// The error box, read and closed from a timer while it is up.
std::u16string BoxText;
// Runs inside the message box's own message loop, which dispatches thread timers: it finds this
// thread's visible dialog, reads its text and closes it.
void CALLBACK CloseErrorBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND wnd, LPARAM found) -> BOOL {
        wchar_t cls[16]{};
        GetClassNameW(wnd, cls, 16);
        // Skips windows that are not visible or not of the system dialog class; the first match
        // stops the enumeration.
        if (std::wstring(cls) != L"#32770" || !IsWindowVisible(wnd)) return TRUE;
        *reinterpret_cast<HWND*>(found) = wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  // Killed as soon as the box is found, so the timer fires no more.
  KillTimer(nullptr, id);
  wchar_t text[256]{};
  GetDlgItemTextW(box, 0xFFFF, text, 256);
  BoxText = reinterpret_cast<const char16_t*>(text);
  // Posted rather than sent, so the box closes from its own loop and the constructor's call then
  // returns.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(FrameAdapterTest, OnAnythingButAFrameItShowsTheMessageAndStaysPassive) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetBounds(300, 20, 100, 60);
  panel->SetParent(form.get());
  panel->HandleNeeded();
  BoxText.clear();
  // The timer must exist before the constructor runs, because ShowErrorBox blocks until the box is
  // closed.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseErrorBox);
  auto* adapter = new TxFrameAdapter(panel);
  KillTimer(nullptr, timer);
  EXPECT_EQ(BoxText, kFrameAdapterMisplaced);
  EXPECT_EQ(adapter->OwnerFrame(), nullptr);
  EXPECT_EQ(adapter->SkinData()->OwnerControl, nullptr);
  EXPECT_EQ(adapter->SkinData()->SkinSection(), "GROUPBOX");
  // The panel's own procedure still answers: nobody claims it is skinned.
  EXPECT_EQ(SendSkinCmdToWnd(panel->Handle(), SMC_ISSKINNED, 0), 0);
  delete adapter;
  // Deleting the adapter leaves the panel unchanged, since no procedure was ever taken from it.
  EXPECT_EQ(SendSkinCmdToWnd(panel->Handle(), SMC_ISSKINNED, 0), 0);
}

TEST_F(FrameAdapterTest, OnAFrameItTakesTheProcedureAndGivesItBackWhenFreed) {
  TxFrameAdapter* adapter = Adapt();
  EXPECT_EQ(adapter->OwnerFrame(), frame);
  EXPECT_EQ(adapter->SkinData()->ControlKind, kKindFrame);
  EXPECT_EQ(Ask(SMC_ISSKINNED), 1);
  EXPECT_EQ(Ask(SMC_GETSECTIONINDEX), adapter->SkinData()->SectionIndex + 1);
  EXPECT_GE(adapter->SkinData()->SectionIndex, 0);
  const int before = seen.all;
  SendMessageW(frame->Handle(), WM_NCPAINT, 1, 0);
  // The adapter answers WM_NCPAINT itself, so no message reached the counting wrapper.
  EXPECT_EQ(seen.all, before) << "a skinned frame's non-client paint reached its own procedure";

  delete adapter;
  EXPECT_EQ(Ask(SMC_ISSKINNED), 0);
  SendMessageW(frame->Handle(), WM_NCPAINT, 1, 0);
  // Exactly one: the earlier WM_NCPAINT was kept by the adapter, and only the one sent after
  // deletion reaches the restored procedure.
  EXPECT_EQ(seen.ncPaints, 1) << "the frame's own procedure is not back";
}

// The frame window's scroll bars follow the skin; the adapter frees their
// wrapper before it gives the frame its procedure back.
TEST_F(FrameAdapterTest, TheFramesScrollBarsFollowTheSkinAndGoWithTheAdapter) {
  TxFrameAdapter* adapter = Adapt();
  const LPARAM own = reinterpret_cast<LPARAM>(manager.get());
  // A repaint from the adapter's own manager creates the scroll-bar wrapper through
  // UpdateScrollBars.
  SendSkinCmdToWnd(frame->Handle(), SMC_REPAINTSKIN, own);
  ASSERT_NE(adapter->FrameScrollWnd(), nullptr);
  EXPECT_EQ(GetWrapperProp(frame->Handle()), adapter->FrameScrollWnd());
  // Removal drops both the wrapper and the window property that points to it.
  SendSkinCmdToWnd(frame->Handle(), SMC_SKINREMOVED, own);
  EXPECT_EQ(adapter->FrameScrollWnd(), nullptr);
  EXPECT_EQ(GetWrapperProp(frame->Handle()), nullptr);
  SendSkinCmdToWnd(frame->Handle(), SMC_REPAINTSKIN, own);
  ASSERT_NE(adapter->FrameScrollWnd(), nullptr);
  delete adapter;
  EXPECT_EQ(GetWrapperProp(frame->Handle()), nullptr);
  EXPECT_EQ(Ask(SMC_ISSKINNED), 0);
  const int before = seen.ncPaints;
  SendMessageW(frame->Handle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(seen.ncPaints, before + 1);
}

TEST_F(FrameAdapterTest, NonClientPaintIsAnsweredZeroWhileSkinned) {
  TxFrameAdapter* adapter = Adapt();
  ASSERT_TRUE(adapter->SkinData()->IsSkinned());
  EXPECT_EQ(SendMessageW(frame->Handle(), WM_NCPAINT, 1, 0), 0);
  EXPECT_EQ(seen.ncPaints, 0);
  // Without the skin the message goes to the frame as before.
  manager->SetActive(false);
  Pump();
  const int before = seen.ncPaints;
  SendMessageW(frame->Handle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(seen.ncPaints, before + 1);
  delete adapter;
}

TEST_F(FrameAdapterTest, ATexturedFrameGivesNoPlainColour) {
  TxFrameAdapter* adapter = Adapt();
  TxGeneralData& section = Section(*adapter);
  struct Case {
    int gradientPercent, imagePercent;
  };
  // In each case GradientPercent + ImagePercent is above 0, so the section counts as textured and
  // the colour answer is the key colour.
  for (const Case c : {Case{40, 0}, Case{0, 30}, Case{50, 50}}) {
    section.GradientPercent = c.gradientPercent;
    section.ImagePercent = c.imagePercent;
    section.Transparency = 0;
    // The flags are worked out again after each change so that NeedsCache follows the new section.
    adapter->SkinData()->UpdateBgFlags(false);
    EXPECT_EQ(Ask(SMC_ISBGTEXTURED), 1) << c.gradientPercent << " " << c.imagePercent;
    EXPECT_EQ(static_cast<TColor>(Ask(SMC_GETBGCOLOR)), kSkinKeyColor) << c.gradientPercent << " " << c.imagePercent;
  }
  delete adapter;
}

// The colour behind the frame's controls mixes the section colour
// (R 200, G 120, B 50) over the parent's answer by the section's
// transparency with the weights of the section painter. The frame sits on a
// plain panel, whose answer is 0 (black).
TEST_F(FrameAdapterTest, ThePlainColourMixesBySectionTransparency) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetBounds(0, 0, 300, 220);
  panel->SetParent(form.get());
  frame->SetParent(panel);
  frame->HandleNeeded();
  TxFrameAdapter* adapter = Adapt();
  TxGeneralData& section = Section(*adapter);
  section.GradientPercent = 0;
  section.ImagePercent = 0;
  section.Color = 0x3278C8;
  struct Case {
    int transparency;
    TColor expected;
  };
  // At 50 every channel halves: R 200, G 120 and B 50 become 100, 60 and 25, which is 0x193C64. At
  // 0 the section colour is kept, and at 100 only the parent's black is left.
  const Case cases[] = {
      {0, 0x3278C8}, {1, 0x3177C6}, {25, 0x255A96}, {50, 0x193C64},
      {75, 0x0C1E32}, {99, 0x010102}, {100, 0x000000},
  };
  for (const Case& c : cases) {
    section.Transparency = c.transparency;
    // The frame is drawn plain (no cache) whenever the flags say so.
    adapter->SkinData()->BgFlags |= 1;
    EXPECT_EQ(static_cast<TColor>(Ask(SMC_GETBGCOLOR)), c.expected) << "transparency " << c.transparency;
  }
  delete adapter;
}

TEST_F(FrameAdapterTest, EnteringASpeedButtonUnhoversItsHotSiblings) {
  TxFrameAdapter* adapter = Adapt();
  auto* first = new TxSpeedButton(form.get());
  auto* second = new TxSpeedButton(form.get());
  auto* third = new TxSpeedButton(form.get());
  int x = 10;
  for (TxSpeedButton* b : {first, second, third}) {
    b->SetBounds(x, 10, 40, 24);
    b->SetParent(frame);
    x += 50;
  }
  first->SkinData()->Hovered = true;
  third->SkinData()->Hovered = true;
  // The entered button's CM_MOUSEENTER is expected to reach the adapter, which unhovers the other
  // hot buttons and makes the frame the hot window.
  second->Perform(plat::CM_MOUSEENTER);
  EXPECT_FALSE(first->SkinData()->Hovered);
  EXPECT_FALSE(third->SkinData()->Hovered);
  EXPECT_EQ(manager->HotWindow(), frame->Handle());

  // The button entered keeps its hot look.
  second->SkinData()->Hovered = true;
  // Entering first now unhovers second, which is no longer the entered control.
  first->Perform(plat::CM_MOUSEENTER);
  EXPECT_FALSE(second->SkinData()->Hovered);
  delete adapter;
}

TEST_F(FrameAdapterTest, TheBackgroundIsPaintedFromTheSkinSection) {
  TxFrameAdapter* adapter = Adapt();
  RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  TxCommonData& data = *adapter->SkinData();
  // Which check applies depends on the skin's section: a cached frame must show its cache at three
  // points spread over it, and a plain one its background colour at the centre.
  if (data.NeedsCache()) {
    ASSERT_NE(data.CacheBmp, nullptr);
    for (const auto& [px, py] : {std::pair{5, 5}, std::pair{120, 80}, std::pair{230, 150}})
      EXPECT_EQ(ScreenPixel(*frame, px, py), CachePixel(data, px, py)) << px << "," << py;
  } else {
    EXPECT_EQ(ScreenPixel(*frame, 120, 80), data.GetBgColor(0, nullptr));
  }
  delete adapter;
}

TEST_F(FrameAdapterTest, TheControlAdapterGivesAFrameOneAdapter) {
  manager->SetSkinningRules(kAllSkinningRules);
  auto* provider = new TxSkinProvider(form.get());
  SendSkinCmdToWnd(form->Handle(), SMC_SKINAPPLIED, reinterpret_cast<LPARAM>(manager.get()));
  // Started twice: the frame must still end up with exactly one adapter.
  provider->StartControlAdapter();
  provider->StartControlAdapter();
  int adapters = 0;
  TxFrameAdapter* made = nullptr;
  for (int i = 0; i < frame->ComponentCount(); ++i)
    if (auto* a = dynamic_cast<TxFrameAdapter*>(frame->Components(i))) {
      ++adapters;
      made = a;
    }
  ASSERT_EQ(adapters, 1);
  EXPECT_EQ(made->SkinData()->SkinSection(), "GROUPBOX");
  EXPECT_EQ(Ask(SMC_ISSKINNED), 1);
  // The adapter is freed before the provider.
  delete made;
  delete provider;
}

}  // namespace
}  // namespace skin::test
