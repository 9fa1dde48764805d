// The skinned panel under Wine with the program's own skin: skin changes
// passed to the children in their order, deferred painting, the answers to
// its children, its cache against the skin's colours, mouse events without a
// hot look, and the plain panel without a skin.
#include "skin/controls/xPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xSkinData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"

namespace skin::test {
namespace {

using plat::Rect;

// The sum of the three channels, from 0 to 765; it is used only to compare how bright two colours
// are.
int Brightness(plat::TColor c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// A panel that records, for every skin change it hears, the code and
// whether its parent panel was skinned at that moment.
class RecordingPanel : public TxPanel {
 public:
  using TxPanel::TxPanel;
  struct Heard {
    uint16_t code;
    // This flag is judged by the parent's SectionIndex being 0 or more, not by IsSkinned.
    bool parentSkinned;
  };
  std::vector<Heard> heard;

 protected:
  // The panel records before passing the message on, so parentSkinned shows the parent's state at
  // the moment the command arrives here.
  void WndProc(plat::TMessage& message) override {
    const uint16_t code = SkinCommandOf(message);
    // The range from SMC_SKINAPPLIED to SMC_REPAINTSKIN includes SMC_SKINREMOVED, which the tests
    // expect to be recorded.
    if (code >= SMC_SKINAPPLIED && code <= SMC_REPAINTSKIN) {
      auto* parent = dynamic_cast<TxPanel*>(Parent());
      // A parent that is not a TxPanel is recorded as not skinned.
      heard.push_back({code, parent && parent->SkinData()->SectionIndex >= 0});
    }
    TxPanel::WndProc(message);
  }
};

class TxPanelTest : public OwnSkinTest {
 protected:
  template <class T = TxPanel>
  T* AddPanel(plat::TWinControl* parent, plat::TRect bounds, const std::string& section = {}) {
    auto* panel = new T(form.get());
    panel->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    if (!section.empty()) panel->SkinData()->SetSkinSection(section);
    panel->SetParent(parent);
    // AfterOwnerLoaded runs again once section and parent are set, as Loaded would for a loaded
    // panel.
    panel->SkinData()->AfterOwnerLoaded();
    return panel;
  }
  // The manager tells the test form, one of the application's forms.
  void Withdraw() {
    manager->SetActive(false);
    // Pump delivers the posted messages, so the change has reached the controls before any checks.
    Pump();
  }
  void Restore() {
    manager->SetActive(true);
    Pump();
  }
  // The manager's address as an LPARAM: the value a panel's skin commands carry to name their
  // manager.
  LPARAM ManagerParam() const { return reinterpret_cast<LPARAM>(manager.get()); }
  const TxGeneralData& Section(const std::string& name) const {
    // at() checks the index, so a missing section fails the test instead of reading past the
    // table.
    return manager->Tables().Sections.at(manager->SectionIndexOf(name));
  }
};

TEST_F(TxPanelTest, TakesThePanelSectionAndPaintsItsPlainFaceDirectly) {
  TxPanel* panel = AddPanel(form.get(), Rect(10, 10, 210, 90));
  panel->SetCaption(u"Панель");
  Pump();
  ExpectEveryControlPainted();
  TxCommonData& data = *panel->SkinData();
  EXPECT_EQ(data.SkinSection(), "PANEL");
  ASSERT_TRUE(data.IsSkinned());
  // A plain face keeps no picture: it is drawn straight onto the window.
  EXPECT_FALSE(data.NeedsCache());
  EXPECT_EQ(data.CacheBmp, nullptr);
  EXPECT_EQ(ScreenPixel(*panel, 3, 3), plat::ColorToRGB(Section("PANEL").Color));
}

TEST_F(TxPanelTest, CachedFaceHoldsTheSectionGradientAndReachesTheScreen) {
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 300, 40), "EXTRALINE");
  Pump();
  ExpectEveryControlPainted();
  TxCommonData& data = *panel->SkinData();
  ASSERT_TRUE(data.NeedsCache());
  ASSERT_NE(data.CacheBmp, nullptr);
  // The cache matches the panel's size of 300 by 40.
  EXPECT_EQ(data.CacheBmp->Width(), 300);
  EXPECT_EQ(data.CacheBmp->Height(), 40);
  // The gradient runs from light at the top to darker below.
  const plat::TColor top = CachePixel(data, 150, 1), lower = CachePixel(data, 150, 30);
  EXPECT_NE(top, lower);
  EXPECT_GT(Brightness(top), Brightness(lower));
  // The screen shows the cache.
  for (auto [x, y] : {std::pair{150, 1}, std::pair{150, 30}, std::pair{5, 20}})
    EXPECT_EQ(ScreenPixel(*panel, x, y), CachePixel(data, x, y)) << x << "," << y;
}

TEST_F(TxPanelTest, ClearChildContinuesItsParentsFace) {
  TxPanel* strip = AddPanel(form.get(), Rect(0, 0, 300, 60), "EXTRALINE");
  TxPanel* clear = AddPanel(strip, Rect(40, 10, 100, 30), "CHECKBOX");
  Pump();
  ExpectEveryControlPainted();
  ASSERT_EQ(Section("CHECKBOX").Transparency, 100);
  ASSERT_NE(clear->SkinData()->CacheBmp, nullptr);
  // The clear child is 60×20 at (40, 10) in its parent, so its pixel (x, y) must equal the
  // parent's (x + 40, y + 10); the corners (0, 0) and (59, 19) are included.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{30, 10}, std::pair{59, 19}})
    EXPECT_EQ(CachePixel(*clear->SkinData(), x, y), CachePixel(*strip->SkinData(), x + 40, y + 10))
        << x << "," << y;
}

TEST_F(TxPanelTest, SkinChangesReachChildrenBeforeOrAfterThePanelByCode) {
  TxPanel* outer = AddPanel(form.get(), Rect(10, 10, 200, 100));
  auto* inner = AddPanel<RecordingPanel>(outer, Rect(10, 10, 100, 50));
  Pump();
  // Withdrawn: the panel has already let go of its section when the child
  // hears. Applied: the child hears before the panel takes its section.
  inner->heard.clear();
  // Perform delivers the command straight to the window procedure, with no queue in between.
  outer->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), ManagerParam());
  ASSERT_EQ(inner->heard.size(), 1u);
  EXPECT_EQ(inner->heard[0].code, SMC_SKINREMOVED);
  EXPECT_FALSE(inner->heard[0].parentSkinned);
  EXPECT_EQ(outer->SkinData()->SectionIndex, -1);

  inner->heard.clear();
  outer->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SKINAPPLIED), ManagerParam());
  outer->Perform(SM_SKINCMD, SkinCmdWParam(SMC_REPAINTSKIN), ManagerParam());
  ASSERT_EQ(inner->heard.size(), 2u);
  EXPECT_EQ(inner->heard[0].code, SMC_SKINAPPLIED);
  EXPECT_FALSE(inner->heard[0].parentSkinned);
  EXPECT_EQ(inner->heard[1].code, SMC_REPAINTSKIN);
  EXPECT_TRUE(inner->heard[1].parentSkinned);
  EXPECT_TRUE(outer->SkinData()->IsSkinned());
  EXPECT_EQ(outer->ControlStyle() & plat::csOpaque, 0u);
  // Another manager's changes concern neither.
  inner->heard.clear();
  // 12345 is not this manager's address, so the panel ignores the removal. It still broadcasts it,
  // and the child ignores it too.
  outer->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), 12345);
  EXPECT_TRUE(outer->SkinData()->IsSkinned());
  EXPECT_TRUE(inner->SkinData()->IsSkinned());
  ExpectEveryControlPainted();
}

TEST_F(TxPanelTest, SkinWithdrawnAndBackByTheManager) {
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 300, 40), "EXTRALINE");
  Pump();
  Withdraw();
  EXPECT_FALSE(panel->SkinData()->IsSkinned());
  // The plain panel in its own colour.
  EXPECT_EQ(ScreenPixel(*panel, 150, 20), plat::ColorToRGB(panel->Color()));
  Restore();
  ASSERT_TRUE(panel->SkinData()->IsSkinned());
  ExpectEveryControlPainted();
  EXPECT_EQ(ScreenPixel(*panel, 150, 20), CachePixel(*panel->SkinData(), 150, 20));
}

TEST_F(TxPanelTest, AnswersTheSkinQueriesWhateverItsState) {
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 100, 40), "EXTRALINE");
  Pump();
  ExpectEveryControlPainted();
  HWND wnd = panel->Handle();
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_GETAPPOBJECT, 0), reinterpret_cast<LRESULT>(&plat::Application()));
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISPAINTDEFERRED, 0), 0);
  // A skinned panel answers erasing with 1, painting or not.
  EXPECT_EQ(SendMessageW(wnd, WM_ERASEBKGND, 0, 0), 1);
  HDC screen = GetDC(nullptr);
  // EXTRALINE needs a cache, so erasing draws nothing on either DC but still returns 1.
  EXPECT_EQ(SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen), 0), 1);
  ReleaseDC(nullptr, screen);
}

TEST_F(TxPanelTest, BackgroundAnswerMovesByFrameAndBevelsInsideAWindowFrame) {
  // The same face with and without a window frame; the framed one's client
  // area lies inside its image by border plus one bevel width per bevel.
  TxPanel* plain = AddPanel(form.get(), Rect(0, 0, 200, 60), "EXTRALINE");
  TxPanel* framed = AddPanel(form.get(), Rect(0, 70, 200, 130), "EXTRALINE");
  for (TxPanel* panel : {plain, framed}) {
    panel->SetBevelOuter(plat::bvRaised);
    panel->SetBevelInner(plat::bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
  }
  framed->SetBorderStyle(plat::bsSingle);
  Pump();
  ExpectEveryControlPainted();
  auto ask = [](TxPanel* panel) {
    TSkinBgInfo info;
    SendSkinCmdToWnd(panel->Handle(), SMC_GETBG, reinterpret_cast<LPARAM>(&info));
    return info;
  };
  const TSkinBgInfo a = ask(plain), b = ask(framed);
  ASSERT_EQ(a.Kind, kBgBitmap);
  ASSERT_EQ(b.Kind, kBgBitmap);
  EXPECT_EQ(b.Bitmap, framed->SkinData()->CacheBmp.get());
  // The difference is FrameInset: border 3 plus 2 for each of the two bevels, so 7.
  EXPECT_EQ(b.OffsetX - a.OffsetX, 7);
  EXPECT_EQ(b.OffsetY - a.OffsetY, 7);
  // Asked to draw, nothing is shifted.
  TSkinBgInfo drawing;
  drawing.DrawRequested = true;
  SendSkinCmdToWnd(framed->Handle(), SMC_GETBG, reinterpret_cast<LPARAM>(&drawing));
  // With DrawRequested set, the answer is compared with the unframed panel's offset, which has no
  // shift.
  EXPECT_EQ(drawing.OffsetX, a.OffsetX);
}

TEST_F(TxPanelTest, MouseEventsFireWithoutAHotLook) {
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 300, 40), "EXTRALINE");
  Pump();
  ExpectEveryControlPainted();
  std::vector<std::string> events;
  panel->OnMouseEnter = [&](plat::TPersistent*) { events.push_back("enter"); };
  panel->OnMouseLeave = [&](plat::TPersistent*) { events.push_back("leave"); };
  const plat::TColor before = CachePixel(*panel->SkinData(), 150, 20);
  // CM_MOUSEENTER goes down the skinned route and on to FireMouseEnterLeave. The panel gets no hot
  // state, and its cache stays the same.
  panel->Perform(plat::CM_MOUSEENTER, 0, 0);
  EXPECT_FALSE(panel->SkinData()->Hovered);
  EXPECT_FALSE(panel->SkinData()->IsHot());
  Pump();
  EXPECT_EQ(CachePixel(*panel->SkinData(), 150, 20), before);
  panel->Perform(plat::CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
  ExpectEveryControlPainted();
}

TEST_F(TxPanelTest, DisabledAndResizedPanelsRebuildTheirCache) {
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 300, 40), "EXTRALINE");
  panel->SetCaption(u"Заголовок");
  Pump();
  ExpectEveryControlPainted();
  panel->SetEnabled(false);
  // Disabling marks the cache invalid at once, before any paint.
  EXPECT_TRUE(panel->SkinData()->CacheInvalid);
  Pump();
  ExpectEveryControlPainted();
  panel->SetBounds(0, 0, 320, 50);
  Pump();
  ExpectEveryControlPainted();
  // Resizing sends WM_SIZE, which invalidates the cache, so the next paint rebuilds it at 320 by
  // 50.
  EXPECT_EQ(panel->SkinData()->CacheBmp->Width(), 320);
  EXPECT_EQ(panel->SkinData()->CacheBmp->Height(), 50);
}

TEST_F(TxPanelTest, PrintPaintsTheFaceIntoAnyDc) {
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 120, 40), "EXTRALINE");
  Pump();
  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf24bit);
  picture.SetSize(120, 40);
  SendMessageW(panel->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), PRF_CLIENT);
  // PrintTo always clears the deferral, even on a panel that was waiting.
  EXPECT_FALSE(panel->SkinData()->PaintDeferred);
  for (auto [x, y] : {std::pair{60, 1}, std::pair{60, 30}})
    EXPECT_EQ(picture.Canvas().Pixels(x, y), CachePixel(*panel->SkinData(), x, y));
  ExpectEveryControlPainted();
}

TEST_F(TxPanelTest, UnskinnedPanelWithOnPaintSwallowsErasingAndPrintsItsCanvas) {
  // The skin is withdrawn first, so the new panel never becomes skinned and takes the plain route.
  Withdraw();
  TxPanel* panel = AddPanel(form.get(), Rect(0, 0, 60, 30));
  int paints = 0;
  panel->OnPaint = [&](plat::TPersistent*, plat::TCanvas& canvas) {
    ++paints;
    canvas.Brush().SetColor(plat::clRed);
    canvas.FillRect(Rect(0, 0, 60, 30));
  };
  Pump();
  ASSERT_FALSE(panel->SkinData()->IsSkinned());
  // OnPaint is set, so erasing is answered with 1 and nothing is erased.
  EXPECT_EQ(SendMessageW(panel->Handle(), WM_ERASEBKGND, 0, 0), 1);
  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf24bit);
  picture.SetSize(60, 30);
  paints = 0;
  SendMessageW(panel->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), PRF_CLIENT);
  // WM_PRINT calls the handler once and copies the panel's canvas into the picture.
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(picture.Canvas().Pixels(30, 15), plat::ColorToRGB(plat::clRed));
}

TEST_F(TxPanelTest, DeferredChildWaitsForItsParentAndResumes) {
  TxPanel* strip = AddPanel(form.get(), Rect(0, 0, 300, 60), "EXTRALINE");
  TxPanel* child = AddPanel(strip, Rect(10, 10, 100, 30), "EXTRALINE");
  Pump();
  // The parent's image is not ready: the child waits.
  strip->SkinData()->CacheInvalid = true;
  strip->SkinData()->PaintDeferred = true;
  child->SkinData()->PaintDeferred = false;
  child->SkinData()->CacheInvalid = true;
  RedrawWindow(child->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(child->SkinData()->PaintDeferred);
  EXPECT_TRUE(child->SkinData()->CacheInvalid);
  // The parent paints and tells its children.
  strip->SkinData()->PaintDeferred = false;
  // A parent that is no longer deferred paints its face and, through ResumeChildrenPaint, lets the
  // waiting child draw.
  RedrawWindow(strip->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ExpectEveryControlPainted();
  EXPECT_EQ(ScreenPixel(*child, 50, 15), CachePixel(*child->SkinData(), 50, 15));
}

TEST(CentredTextLine, MiddleTruncatesTowardZero) {
  struct Case {
    plat::TRect r;
    int h;
    int top;
  } cases[] = {
      {Rect(0, 0, 10, 40), 13, 13},   // (40 - 13) / 2 = 13
      {Rect(0, 5, 10, 40), 14, 15},   // (45 - 14) / 2 = 15
      {Rect(0, -9, 10, 0), 2, -5},    // -11 / 2 truncates to -5, not -6
      {Rect(0, 0, 10, 10), 20, -5},   // taller than the rectangle
  };
  // Each case checks that Bottom is Top plus h and that Left is unchanged.
  for (const Case& c : cases) {
    const plat::TRect line = CentredTextLine(c.r, c.h);
    EXPECT_EQ(line.Top, c.top);
    EXPECT_EQ(line.Bottom, c.top + c.h);
    EXPECT_EQ(line.Left, c.r.Left);
  }
}

}  // namespace
}  // namespace skin::test
