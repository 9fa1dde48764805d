// The skinned scroll bars of skinned controls under the program's own skin,
// as the operator sees them: what is on the screen is what the wrapper
// paints. The test leaves a picture of the form for someone to look at.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/ScreenShot_test.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xAlphaListBox.h"
#include "skin/controls/xEdit.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zEditWnd.h"
#include "tree/StringTree.h"

namespace skin::test {
namespace {

using SkinnedBarsLookTest = OwnSkinTest;

// The bars' pixels on the screen against the same bars painted into a
// bitmap of the window's size.
int DifferingBarPixels(TzScrollWnd& wrapper) {
  RECT w{};
  GetWindowRect(wrapper.Handle, &w);
  auto picture = NewBitmap24(w.right - w.left, w.bottom - w.top);
  wrapper.PaintBars(picture->Canvas().Handle());
  const TScrollBarRects rects = wrapper.BarRects();
  HDC screen = GetDC(nullptr);
  HDC own = picture->Canvas().Handle();
  int differing = 0;
  for (const plat::TRect& r : {rects.Horz, rects.Vert})
    for (int y = r.Top; y < r.Bottom; y += 2)
      for (int x = r.Left; x < r.Right; x += 2)
        if (GetPixel(screen, w.left + x, w.top + y) != GetPixel(own, x, y)) ++differing;
  ReleaseDC(nullptr, screen);
  return differing;
}

TEST_F(SkinnedBarsLookTest, AMemoAndAListShowTheSkinnedBars) {
  auto* memo = new TxMemo(form.get());
  memo->SetParent(form.get());
  memo->SetBounds(10, 10, 220, 160);
  memo->SetScrollBars(plat::ssBoth);
  memo->SetWordWrap(false);
  std::u16string lines;
  for (int i = 0; i < 60; ++i) lines += u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + u" of a memo that is wider than its window\r\n";
  memo->SetText(lines);
  memo->SkinData()->AfterOwnerLoaded();

  // The list is shown once it is built, as a form shows its controls.
  auto* list = new TxListBox(form.get());
  list->SetVisible(false);
  list->SetParent(form.get());
  list->SetBounds(250, 10, 160, 160);
  for (int i = 0; i < 40; ++i) list->Items().Add("item " + std::string(1, char('a' + i % 26)));
  list->SkinData()->AfterOwnerLoaded();
  list->SetVisible(true);
  Pump();
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();

  for (plat::TWinControl* control : {static_cast<plat::TWinControl*>(memo), static_cast<plat::TWinControl*>(list)}) {
    SCOPED_TRACE(control->ClassName());
    auto* wrapper = dynamic_cast<TzScrollWnd*>(GetWrapperProp(control->Handle()));
    ASSERT_NE(wrapper, nullptr) << "a skinned control keeps an edit wrapper";
    EXPECT_TRUE(wrapper->VertBar->Shown);
    EXPECT_EQ(DifferingBarPixels(*wrapper), 0);
  }
  auto* memoWrapper = dynamic_cast<TzScrollWnd*>(GetWrapperProp(memo->Handle()));
  EXPECT_TRUE(memoWrapper->HorzBar->Shown);
  ExpectEveryControlPainted();
  plat::test::SaveScreenshot(form->Handle(), "skinned_scroll_bars.bmp");
}

// The console's lazy tree list on a form whose adapter wraps it: skinned
// frame, skinned header cells and skinned bars.
TEST_F(SkinnedBarsLookTest, AnAdaptedLazyTreeShowsTheSkinnedFrameHeaderAndBars) {
  manager->ThirdParty().SetByIndex(tpLazyTrees, "TLazyStringTree");
  manager->LoadThirdPartyLists(false);
  auto* tree = new lazytree::TLazyStringTree(form.get());
  tree->SetBounds(10, 10, 300, 200);
  tree->SetParent(form.get());
  for (const char16_t* name : {u"Name", u"Debt"}) {
    auto* column = tree->Header().Columns().Add();
    column->SetText(name);
    column->SetWidth(140);
  }
  tree->Header().SetOptions(tree->Header().Options() + lazytree::TLTHeaderOptions{lazytree::TLTHeaderOption::hoVisible});
  tree->SetRootNodeCount(60);
  tree->HandleNeeded();

  TzCtrlAdapter adapter(nullptr, manager.get());
  adapter.AdaptAll(form.get());
  ASSERT_EQ(adapter.Count(), 1);
  auto* wrapper = dynamic_cast<TzLazyTreeViewWnd*>(adapter.GetItem(0)->Wrapper.get());
  ASSERT_NE(wrapper, nullptr);
  RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(wrapper->OwnsHeaderDraw());
  EXPECT_TRUE(wrapper->VertBar->Shown);
  EXPECT_FALSE(adapter.GetItem(0)->SkinData->CacheInvalid);
  EXPECT_EQ(DifferingBarPixels(*wrapper), 0);
  plat::test::SaveScreenshot(form->Handle(), "skinned_lazy_tree.bmp");
}

}  // namespace
}  // namespace skin::test
