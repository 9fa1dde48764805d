// The wrapper base on real windows: taking a window over and giving it back
// exactly, the messages it passes on or keeps, and the corners of the
// cached frame.
#include <gtest/gtest.h>

#include "platform/controls/Panel.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "platform/gdi/Color.h"
#include "skin/windows/WrapperTestWindow_test.h"
#include "skin/windows/zSBUtils.h"

namespace skin::test {
namespace {

using WrapperBaseTest = SkinDataTest;

// The window's current procedure, compared before and after wrapping.
LONG_PTR ProcOf(HWND wnd) { return GetWindowLongPtrW(wnd, GWLP_WNDPROC); }

TEST_F(WrapperBaseTest, ARawWindowIsTakenOverAndGivenBackExactly) {
  HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 120, 60);
  // A region is set so the test can check that giving the window back leaves it exactly as it was.
  SetWindowRgn(wnd, CreateRectRgn(0, 0, 100, 50), TRUE);
  const LONG_PTR ownProc = ProcOf(wnd);
  const std::vector<RECT> ownRegion = RegionOf(wnd);
  ASSERT_EQ(GetWrapperProp(wnd), nullptr);

  // Null skin data makes the wrapper create and own its data, with the section taken from the
  // argument.
  std::unique_ptr<TzMainWnd> wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  EXPECT_FALSE(wrapper->Detached);
  EXPECT_NE(ProcOf(wnd), ownProc);
  EXPECT_EQ(GetWrapperProp(wnd), wrapper.get());
  EXPECT_TRUE(wrapper->OwnsSkinData);
  EXPECT_EQ(wrapper->SkinData->SectionIndex, kEdit);
  EXPECT_EQ(wrapper->Caption, u"raw");
  // Answered by the wrapper; after detaching, the raw window's own procedure answers 0.
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 1);

  // Without freeIt the wrapper object survives, only detached.
  DetachWnd(wnd, false, false, wrapper);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->Detached);
  EXPECT_EQ(ProcOf(wnd), ownProc);
  EXPECT_EQ(GetPropW(wnd, kWrapperProp), nullptr);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 0);
  const std::vector<RECT> region = RegionOf(wnd);
  ASSERT_EQ(region.size(), ownRegion.size());
  for (size_t i = 0; i < region.size(); ++i) EXPECT_TRUE(EqualRect(&region[i], &ownRegion[i]));
  // A second DetachWnd on a detached wrapper only frees it.
  DetachWnd(wnd, true, false, wrapper);
  EXPECT_EQ(wrapper, nullptr);
  DestroyWindow(wnd);
}

TEST_F(WrapperBaseTest, FreeingAnAttachedWrapperGivesTheWindowBackToo) {
  HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 120, 60);
  const LONG_PTR ownProc = ProcOf(wnd);
  auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  // The destructor alone restores the procedure and removes the property.
  wrapper.reset();
  EXPECT_EQ(ProcOf(wnd), ownProc);
  EXPECT_EQ(GetPropW(wnd, kWrapperProp), nullptr);
  DestroyWindow(wnd);
}

TEST_F(WrapperBaseTest, AControlsWindowProcIsTakenAndTheOldOneComesBack) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetBounds(10, 10, 100, 60);
  panel->SetParent(form.get());
  TxCommonData data(panel, true);
  data.SetSkinManager(manager.get());
  data.SetSkinSection("EDIT");
  // The WindowProc closure's target type tells whether the wrapper's closure is installed.
  const std::type_info& ownType = panel->WindowProc.target_type();
  const LONG_PTR ownProc = ProcOf(panel->Handle());

  // A null manager is taken from the given data's manager.
  auto wrapper = TzMainWnd::Wrap<TzMainWnd>(panel->Handle(), &data, nullptr, "EDIT", false);
  EXPECT_FALSE(wrapper->OwnsSkinData);
  EXPECT_EQ(wrapper->SkinManager, manager.get());
  EXPECT_NE(panel->WindowProc.target_type(), ownType);
  // The control path replaces WindowProc only, so GWLP_WNDPROC is the same as before.
  EXPECT_EQ(ProcOf(panel->Handle()), ownProc) << "a control's window keeps its window procedure";
  EXPECT_EQ(SendSkinCmdToWnd(panel->Handle(), SMC_ISSKINNED, 0), 1);
  EXPECT_TRUE(panel->ControlStyle() & plat::csOpaque);

  wrapper.reset();
  EXPECT_EQ(panel->WindowProc.target_type(), ownType);
  EXPECT_EQ(SendSkinCmdToWnd(panel->Handle(), SMC_ISSKINNED, 0), 0);
  EXPECT_EQ(GetPropW(panel->Handle(), kWrapperProp), nullptr);
}

// The window's own procedure sees the text once, answers it, and the
// wrapper knows the new text; the UI-state message never reaches it.
TEST_F(WrapperBaseTest, MessagesPassedOnOnceOrKept) {
  // Both skin states are run because WM_SETTEXT and WM_UPDATEUISTATE are handled before the
  // active-skin check.
  for (bool skinActive : {true, false}) {
    SCOPED_TRACE(skinActive ? "skin active" : "no skin");
    manager->SkinData().Active = skinActive;
    HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 120, 60);
    auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
    RawWindowLog& log = LogOf(wnd);
    // A distinct answer shows the window's own result reaches the sender.
    log.setTextAnswer = 41;
    EXPECT_EQ(SendMessageW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"new text")), 41);
    EXPECT_EQ(log.counts[WM_SETTEXT], 1);
    EXPECT_EQ(wrapper->Caption, u"new text");
    SendMessageW(wnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    EXPECT_EQ(log.counts[WM_UPDATEUISTATE], 0);
    wrapper.reset();
    DestroyWindow(wnd);
  }
  manager->SkinData().Active = true;
}

TEST_F(WrapperBaseTest, ABackgroundColourTheWindowDoesNotKnowComesFromTheSkinData) {
  HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 120, 60);
  auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  // The raw window answers 0, so the wrapper substitutes the skin data's colour.
  const LRESULT answer = SendSkinCmdToWnd(wnd, SMC_GETBGCOLOR, 0);
  EXPECT_NE(answer, 0);
  EXPECT_EQ(static_cast<plat::TColor>(answer), wrapper->SkinData->GetBgColor(0, wnd));
  wrapper.reset();
  DestroyWindow(wnd);
}

TEST_F(WrapperBaseTest, DestroyingTheWindowDetachesTheWrapper) {
  HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 120, 60);
  auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  // Destroying the window detaches the wrapper through WM_DESTROY; both destroy messages still
  // reach the window's procedure once each.
  DestroyWindow(wnd);
  EXPECT_TRUE(wrapper->Detached);
  EXPECT_EQ(LogOf(wnd).counts[WM_DESTROY], 1);
  EXPECT_EQ(LogOf(wnd).counts[WM_NCDESTROY], 1);
  wrapper.reset();  // nothing left to give back
}

TEST_F(WrapperBaseTest, GeometryIsReadRelativeToTheParent) {
  // The window sits at 17, 23 inside the form's client area; the offset is measured from the
  // form's window rectangle, frame included.
  HWND wnd = MakeRawChild(form->Handle(), 0, 0, 17, 23, 120, 60);
  auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  UpdateWndGeometry(*wrapper);
  RECT parent{};
  GetWindowRect(form->Handle(), &parent);
  POINT client{0, 0};
  ClientToScreen(form->Handle(), &client);
  EXPECT_EQ(wrapper->ParentWnd, form->Handle());
  EXPECT_EQ(wrapper->WndSize.cx, 120);
  EXPECT_EQ(wrapper->WndSize.cy, 60);
  EXPECT_EQ(wrapper->ParentOffset.x, client.x - parent.left + 17);
  EXPECT_EQ(wrapper->ParentOffset.y, client.y - parent.top + 23);
  wrapper.reset();
  DestroyWindow(wnd);
}

TEST_F(WrapperBaseTest, TheCacheIsPaintedAtTheWindowsSizeAndStaysInvalidWithoutAParent) {
  HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 90, 40);
  auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  TxCommonData* data = wrapper->SkinData;
  // Forced invalid, since PaintWndCache does nothing on a valid cache.
  data->CacheInvalid = true;
  PaintWndCache(data, wnd, false);
  EXPECT_FALSE(data->CacheInvalid);
  EXPECT_EQ(data->CacheBmp->Width(), 90);
  EXPECT_EQ(data->CacheBmp->Height(), 40);
  wrapper.reset();
  DestroyWindow(wnd);

  // A top-level window has no parent to paint over.
  HWND top = CreateWindowExW(0, RawTestClass(), L"top", WS_POPUP, 0, 0, 50, 30, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  TxCommonData own(nullptr, true);
  own.SetSkinManager(manager.get());
  own.SetSkinSection("EDIT");
  own.CacheInvalid = true;
  // Without a parent the cache cannot be painted and stays marked invalid.
  PaintWndCache(&own, top, false);
  EXPECT_TRUE(own.CacheInvalid);
  DestroyWindow(top);
}

// A border mask of its own picture: three 10 x 10 states of which only the
// last has a key-colour top-left corner pixel.
int AddCornerMask(TxSkinManager& manager) {
  // Three 10-wide states side by side, filled with a non-key value.
  auto picture = std::make_shared<SkinPixels>(SkinPixels::Make(30, 10, 24));
  std::fill(picture->bits.begin(), picture->bits.end(), uint8_t{0x40});
  // Column 20 is the first column of the third state, so only state 2's top-left corner has a key
  // pixel.
  uint8_t* key = picture->Row(0) + 20 * 3;
  key[0] = 0xFF, key[1] = 0x00, key[2] = 0xFF;
  TxMaskData mask;
  mask.Image = picture;
  mask.SectionName = "EDIT";
  mask.PropertyName = "BORDERSMASK";
  mask.R = plat::Rect(0, 0, 30, 10);
  mask.ImageCount = 3;
  // Two-pixel borders make each corner piece 2 x 2.
  mask.WL = mask.WT = mask.WR = mask.WB = 2;
  manager.Tables().Masks.push_back(mask);
  return static_cast<int>(manager.Tables().Masks.size()) - 1;
}

// Which corners take the parent's colour.
TEST_F(WrapperBaseTest, MaskCornersTakeTheParentOnlyWhereTheStateImageIsKeyed) {
  struct Case {
    const char* what;
    int state;
    bool dialogChild;
    SIZE size;
    bool restored;
  };
  const Case cases[] = {
      {"a state without key pixels", 0, false, {60, 30}, false},
      {"the keyed state", 2, false, {60, 30}, true},
      {"a state beyond the last uses the last", 9, false, {60, 30}, true},
      {"a dialog child keeps its corners", 2, true, {60, 30}, false},
      {"a window smaller than 2 x 2", 2, false, {1, 1}, false},
  };
  const int mask = AddCornerMask(*manager);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND wnd = MakeRawChild(form->Handle(), 0, 0, 10, 10, 60, 30);
    auto wrapper = TzMainWnd::Wrap<TzMainWnd>(wnd, nullptr, manager.get(), "EDIT", false);
    TxCommonData* data = wrapper->SkinData;
    data->BorderMaskIndex = mask;
    // Filled green so any pixel PaintMaskCorners changes stands out.
    data->CacheBmp->SetSize(60, 30);
    HDC cache = data->CacheBmp->Canvas().Handle();
    const RECT all{0, 0, 60, 30};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(cache, &all, green);
    DeleteObject(green);
    UpdateWndGeometry(*wrapper);
    // Set after UpdateWndGeometry so the size guard is tested while the cache stays 60 x 30.
    wrapper->WndSize = c.size;
    wrapper->DialogChild = c.dialogChild;
    PaintMaskCorners(data, c.state, *wrapper);
    const COLORREF parent = static_cast<COLORREF>(plat::ColorToRGB(ReadWindowParentBackground(wnd).FillColor));
    ASSERT_NE(parent, RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(cache, 0, 0), c.restored ? parent : RGB(0, 255, 0));
    // Pixel (1, 0) comes from a non-key source pixel and keeps the green.
    EXPECT_EQ(GetPixel(cache, 1, 0), RGB(0, 255, 0)) << "only keyed pixels change";
    // The top-right piece lands at x 58 from source x 28, which is not keyed.
    EXPECT_EQ(GetPixel(cache, 58, 0), RGB(0, 255, 0));
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

TEST(WrapperBase, SmallRoutinesOnNoWindow) {
  EXPECT_EQ(GetWrapperProp(nullptr), nullptr);
  EXPECT_EQ(FindControlByHandle(nullptr, nullptr), nullptr);
  EXPECT_FALSE(HasMultiStateBorder(nullptr));
  EXPECT_EQ(GetColorPropRGB(nullptr, "Color"), 0);
  // Null data returns before any window call.
  PaintWndCache(nullptr, nullptr, false);  // nothing to paint into
}

TEST_F(WrapperBaseTest, FindControlByHandleSearchesOwnedComponentsDeep) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetParent(form.get());
  // inner is owned by panel, so finding it needs the recursion into panel's components.
  auto* inner = new plat::TPanel(panel);
  inner->SetParent(panel);
  EXPECT_EQ(FindControlByHandle(inner->Handle(), form.get()), inner);
  EXPECT_EQ(FindControlByHandle(panel->Handle(), form.get()), panel);
  // A window no component owns gives null.
  EXPECT_EQ(FindControlByHandle(GetDesktopWindow(), form.get()), nullptr);
}

}  // namespace
}  // namespace skin::test
