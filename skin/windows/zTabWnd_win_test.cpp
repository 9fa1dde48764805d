// The tab and page control wrappers on real windows under the program's own
// skin: given back exactly, the sections by tab position and style, rows
// against the system's layout, the scroll arrows' spin wrapper, rotated
// captions of side tabs, and pages painted from the control's background.
#include "skin/windows/zTabWnd.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/controls/PageControl.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/windows/BarTestSupport_test.h"

namespace skin::test {
namespace {

// Wraps real tab controls, made on the fixture's form, in TzTabControlWnd and checks what the
// wrapper does to them. MakeTabs builds a raw control with captions, WrapTabs subclasses it with
// the fixture's manager, and Repaint forces a synchronous erase and paint of the control and its
// children. Each test follows the same order: make the window, wrap it, repaint, inspect the
// wrapper or the painted pixels, then reset the wrapper before destroying the window. The section
// test also reads the skin's section table, the row tests compare system layout with TabStripRect
// and TabRowOf, and the page test checks the page wrapper list PageWnds.
class TabWrapperTest : public OwnSkinTest {
 protected:
  // A raw tab control with `count` tabs called "Tab N" (or `caption`).
  HWND MakeTabs(DWORD style, int count, RECT bounds, const wchar_t* caption = nullptr) {
    // Registers the common control classes so that creating a WC_TABCONTROLW window can succeed.
    InitCommonControls();
    HWND wnd = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, bounds.left,
                               bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, form->Handle(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    // Gives every tab the same stock font, so the measured tab rectangles and caption pixels
    // depend on a known font.
    SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (int i = 0; i < count; ++i) {
      // A given caption replaces the numbered names on every tab; with no caption and count 3 the
      // tabs read "Tab 1", "Tab 2", "Tab 3".
      std::wstring text = caption ? caption : L"Tab " + std::to_wstring(i + 1);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      // The buffer only has to live until the synchronous send returns, which is within this loop
      // pass.
      item.pszText = text.data();
      SendMessageW(wnd, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    Pump();
    return wnd;
  }
  std::unique_ptr<TzTabControlWnd> WrapTabs(HWND wnd) {
    // Every test asks for the PAGECONTROL section; the wrapper's body and tab sections then follow
    // the style, as the section test checks.
    return TzMainWnd::Wrap<TzTabControlWnd>(wnd, nullptr, manager.get(), "PAGECONTROL", true);
  }
  void Repaint(HWND wnd) {
    // RDW_ALLCHILDREN also repaints child windows such as the scroll arrows, and RDW_UPDATENOW
    // paints before the call returns.
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
};

// Wrapping must subclass the control and answer skin commands; resetting the wrapper must restore
// the window procedure, remove the wrapper property and stop the answers.
TEST_F(TabWrapperTest, IsGivenBackExactly) {
  HWND wnd = MakeTabs(0, 3, {10, 10, 300, 200});
  // The control's own procedure, kept to check that unwrapping restores exactly this value.
  const LONG_PTR ownProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
  auto wrapper = WrapTabs(wnd);
  EXPECT_NE(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  EXPECT_EQ(SendMessageW(wnd, SM_SKINCMD, SkinCmdWParam(SMC_GETMANAGER), 0),
            reinterpret_cast<LRESULT>(manager.get()));
  Repaint(wnd);
  wrapper.reset();
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  EXPECT_EQ(GetPropW(wnd, kWrapperProp), nullptr);
  // Once unwrapped, SM_SKINCMD reaches only the control's own procedure, which answers 0.
  EXPECT_EQ(SendMessageW(wnd, SM_SKINCMD, SkinCmdWParam(SMC_GETMANAGER), 0), 0);
  DestroyWindow(wnd);
}

TEST_F(TabWrapperTest, TheSectionsFollowThePositionAndTheStyle) {
  struct Case {
    DWORD style;
    int tabs;
    const char* body;
    const char* tab;
  };
  // Each row pairs a style and tab count with the expected body and tab sections; the last row
  // shows that a control with no tabs uses CHECKBOX as its body while the tab section stays
  // TABTOP.
  const Case cases[] = {
      {0, 3, "PAGECONTROL", "TABTOP"},
      {TCS_BOTTOM, 3, "PAGECONTROLBOTTOM", "TABBOTTOM"},
      {TCS_VERTICAL | TCS_MULTILINE, 3, "PAGECONTROLLEFT", "TABLEFT"},
      {TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 3, "PAGECONTROLRIGHT", "TABRIGHT"},
      {TCS_BUTTONS, 3, "PAGECONTROL", "BUTTON"},
      {TCS_BUTTONS | TCS_FLATBUTTONS, 3, "PAGECONTROL", "TOOLBUTTON"},
      {0, 0, "CHECKBOX", "TABTOP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " tabs " << c.tabs);
    HWND wnd = MakeTabs(c.style, c.tabs, {10, 10, 300, 200});
    auto wrapper = WrapTabs(wnd);
    EXPECT_EQ(wrapper->BodySection(), c.body);
    EXPECT_EQ(wrapper->TabSection(), c.tab);
    // Both sections must exist in the skin, or the colour check below would compare against a
    // section that was never drawn.
    EXPECT_GE(manager->SectionIndexOf(c.body), 0) << "the skin has the body's section";
    EXPECT_GE(manager->SectionIndexOf(c.tab), 0) << "the skin has the tab's section";
    Repaint(wnd);
    // After painting, the wrapper's common data holds the body section's index, so painting used
    // that section.
    EXPECT_EQ(wrapper->SkinData->SectionIndex, manager->SectionIndexOf(c.body)) << "painting used it";
    // The middle of the body shows the section's face colour.
    const Picture screen = ScreenOfClient(wnd);
    const auto& section = manager->Tables().Sections[static_cast<size_t>(manager->SectionIndexOf(c.body))];
    // The client is 290 by 190 pixels, so (145, 95) is its centre: (300 - 10) / 2 and (200 - 10) /
    // 2.
    EXPECT_EQ(screen.At(145, 95), static_cast<COLORREF>(plat::ColorToRGB(section.Color)));
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// Nine tabs in a narrow control take several rows; the row holding the selected tab must be the
// last one, next to the body, and no row may stay empty.
TEST_F(TabWrapperTest, TheSelectedRowIsNearestTheBodyAndPaintedLast) {
  struct Case {
    DWORD style;
    RECT bounds;
  };
  const Case cases[] = {
      {TCS_MULTILINE, {10, 10, 200, 200}},
      {TCS_MULTILINE | TCS_BOTTOM, {10, 10, 200, 200}},
      {TCS_MULTILINE | TCS_VERTICAL, {10, 10, 300, 150}},
      {TCS_MULTILINE | TCS_VERTICAL | TCS_RIGHT, {10, 10, 300, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    HWND wnd = MakeTabs(c.style, 9, c.bounds);
    // Selects the second tab before wrapping, so the system has already moved its row when the
    // wrapper paints.
    SendMessageW(wnd, TCM_SETCURSEL, 1, 0);
    auto wrapper = WrapTabs(wnd);
    Repaint(wnd);
    const int rows = static_cast<int>(SendMessageW(wnd, TCM_GETROWCOUNT, 0, 0));
    ASSERT_GE(rows, 2) << "the tabs need several rows";
    UpdateWndGeometry(*wrapper);
    plat::TRect display;
    wrapper->GetDisplayRect(display);
    // The strip is the band between the window's edge and the display rectangle, at the side given
    // by the wrapper's position.
    const plat::TRect strip =
        TabStripRect(plat::Rect(0, 0, wrapper->WndSize.cx, wrapper->WndSize.cy), display, wrapper->Position(), true);
    // Counts tabs per row from 1 to rows; slot 0 is never used.
    std::vector<int> seen(static_cast<size_t>(rows) + 1, 0);
    for (int i = 0; i < 9; ++i) {
      RECT item{};
      SendMessageW(wnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      // TabRowOf numbers rows from 1, the farthest from the body, to rows, the nearest, so the
      // selected tab must land in the highest row.
      const int row = TabRowOf(plat::Rect(item.left, item.top, item.right, item.bottom), strip, rows,
                               wrapper->Position());
      ASSERT_GE(row, 1);
      ASSERT_LE(row, rows);
      ++seen[static_cast<size_t>(row)];
      if (i == 1) {
        EXPECT_EQ(row, rows) << "the system moves the selected row next to the body";
      }
    }
    // Every row holds at least one of the nine tabs.
    for (int row = 1; row <= rows; ++row) EXPECT_GT(seen[static_cast<size_t>(row)], 0) << "row " << row;
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// Nearer rows overlap farther ones. A tab's top edge looks the same in row 1, where nothing covers
// it, and in a nearer row, which is only true if the nearer row is drawn later.
TEST_F(TabWrapperTest, NearerRowsArePaintedOverFartherOnes) {
  HWND wnd = MakeTabs(TCS_MULTILINE, 9, {10, 10, 200, 200});
  // Tab 0 is selected; its enlarged rectangle is skipped by starting the loop at 1.
  SendMessageW(wnd, TCM_SETCURSEL, 0, 0);
  auto wrapper = WrapTabs(wnd);
  Repaint(wnd);
  const int rows = static_cast<int>(SendMessageW(wnd, TCM_GETROWCOUNT, 0, 0));
  ASSERT_GE(rows, 2);
  UpdateWndGeometry(*wrapper);
  plat::TRect display;
  wrapper->GetDisplayRect(display);
  const plat::TRect strip =
      TabStripRect(plat::Rect(0, 0, wrapper->WndSize.cx, wrapper->WndSize.cy), display, TabPosition::Top, true);
  // The top edge's middle pixel of an unselected tab of row 1 (nothing lies
  // over it) and of one of a nearer row, whose top the farther row's tabs
  // reach into: drawn later, the nearer tab keeps its edge.
  const Picture picture = ClientOfWindow(wnd);
  std::optional<COLORREF> farEdge, nearEdge;
  for (int i = 1; i < 9; ++i) {
    RECT item{};
    SendMessageW(wnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    const plat::TRect r = plat::Rect(item.left, item.top, item.right, item.bottom);
    const int row = TabRowOf(r, strip, rows, TabPosition::Top);
    // TabRect gives the rectangle the wrapper paints, which can differ from the system's item
    // rectangle.
    const plat::TRect painted = wrapper->TabRect(i, false);
    const COLORREF edge = picture.At((painted.Left + painted.Right) / 2, painted.Top);
    if (row == 1 && !farEdge) farEdge = edge;
    if (row > 1 && !nearEdge) nearEdge = edge;
  }
  ASSERT_TRUE(farEdge && nearEdge);
  EXPECT_EQ(*nearEdge, *farEdge);
  wrapper.reset();
  DestroyWindow(wnd);
}

TEST_F(TabWrapperTest, ScrollArrowsGetASpinWrapperThatGoesWithThem) {
  // Twelve tabs do not fit in a 150-pixel-wide control, so the system adds an up-down child.
  HWND wnd = MakeTabs(0, 12, {10, 10, 160, 120});
  auto wrapper = WrapTabs(wnd);
  Repaint(wnd);
  HWND arrows = FindWindowExW(wnd, nullptr, UPDOWN_CLASSW, nullptr);
  ASSERT_NE(arrows, nullptr) << "twelve tabs do not fit: the system adds its arrows";
  ASSERT_NE(wrapper->UpDownWnd, nullptr);
  EXPECT_EQ(wrapper->UpDownWnd->Handle, arrows);
  EXPECT_EQ(wrapper->UpDownWnd->SkinData->SkinSection(), "UPDOWNBTN");
  // The spin wrapper of tab arrows has no left inset.
  EXPECT_EQ(wrapper->UpDownWnd->LeftInset, 0);
  EXPECT_EQ(GetWrapperProp(arrows), wrapper->UpDownWnd.get());
  // Kept after the arrows' wrapper is freed, to show that the subclassed procedure was a real
  // value.
  const LONG_PTR wrappedProc = GetWindowLongPtrW(arrows, GWLP_WNDPROC);
  TzSpinWnd* first = wrapper->UpDownWnd.get();
  Repaint(wnd);
  EXPECT_EQ(wrapper->UpDownWnd.get(), first) << "the arrows keep their wrapper across repaints";

  // Losing the arrows frees their wrapper.
  DestroyWindow(arrows);
  Repaint(wnd);
  EXPECT_EQ(wrapper->UpDownWnd, nullptr);
  EXPECT_NE(wrappedProc, 0);

  // The wrapper of the tab control gives back the arrows it holds.
  SendMessageW(wnd, TCM_DELETEALLITEMS, 0, 0);
  wrapper.reset();
  DestroyWindow(wnd);
}

// On side tabs the caption is drawn rotated, so its dark pixels form a tall box; on top tabs they
// form a wide one.
TEST_F(TabWrapperTest, SideTabsTurnTheirCaptions) {
  struct Case {
    DWORD style;
    bool upright;  // the caption runs down the tab
  };
  const Case cases[] = {{TCS_VERTICAL | TCS_MULTILINE, true},
                        {TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, true},
                        {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    // Ten wide letters make the caption's ink clearly longer along its running direction than
    // across it.
    HWND wnd = MakeTabs(c.style, 2, {10, 10, 300, 260}, L"MMMMMMMMMM");
    SendMessageW(wnd, TCM_SETCURSEL, 0, 0);
    auto wrapper = WrapTabs(wnd);
    Repaint(wnd);
    RECT item{};
    SendMessageW(wnd, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const Picture screen = ScreenOfClient(wnd);
    // The 2-pixel inset keeps the tab's own border out of the dark-pixel box.
    const RECT ink = BoxOf(screen, RECT{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2}, IsDark);
    ASSERT_GT(ink.right, ink.left) << "the caption is drawn";
    const int width = ink.right - ink.left, height = ink.bottom - ink.top;
    // A factor of 2 separates the cases, since a ten-letter caption is far longer than a letter is
    // high.
    if (c.upright)
      EXPECT_GT(height, 2 * width);
    else
      EXPECT_GT(width, 2 * height);
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// Wraps a library page control through common data that names the control as its owner, then
// checks that the shown page gets a page wrapper painted from the control's cache, and that
// shutting down releases all page wrappers.
TEST_F(TabWrapperTest, PagesArePaintedFromTheControlsBackgroundAndReleasedAtShutDown) {
  auto* pages = new plat::TPageControl(form.get());
  pages->SetBounds(10, 10, 300, 200);
  pages->SetParent(form.get());
  for (const char16_t* caption : {u"First", u"Second"}) {
    auto* sheet = new plat::TTabSheet(form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  Pump();
  // Common data made here carries the manager, the owning control and the section into the
  // wrapper.
  TxCommonData data(nullptr, true);
  data.SetSkinManager(manager.get());
  data.OwnerControl = pages;
  data.SetSkinSection("PAGECONTROL");
  auto wrapper = TzMainWnd::Wrap<TzPageControlWnd>(pages->Handle(), &data, manager.get(), "PAGECONTROL", true);
  RedrawWindow(pages->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW |
                                                      RDW_ALLCHILDREN);
  Pump();
  // Wrapping and painting the page control fills the list of page wrappers.
  ASSERT_NE(PageWnds, nullptr);
  HWND page = pages->ActivePage()->Handle();
  bool found = false;
  // Searches the whole list, since it may hold wrappers of other pages.
  for (const auto& pageWrapper : *PageWnds) found |= pageWrapper->Handle == page;
  EXPECT_TRUE(found) << "the shown page has a page wrapper";
  EXPECT_EQ(SendMessageW(page, SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);

  // The page shows what the control's cache holds at the same place.
  ASSERT_NE(data.CacheBmp, nullptr);
  POINT inPage{40, 40};
  // The cache is in the page control's coordinates, so the page point is mapped into them before
  // the pixels are compared.
  MapWindowPoints(page, pages->Handle(), &inPage, 1);
  const Picture screen = ScreenOfClient(page);
  EXPECT_EQ(screen.At(40, 40), static_cast<COLORREF>(data.CacheBmp->Canvas().Pixels(inPage.x, inPage.y)));

  // Shutdown frees every page wrapper, sets the list to null, and gives the pages back.
  ReleasePageWrappers();
  EXPECT_EQ(PageWnds, nullptr);
  EXPECT_EQ(GetPropW(page, kWrapperProp), nullptr) << "the page is given back";
  ReleasePageWrappers();  // a second shut-down finds nothing to do
  // The wrapper goes before the control it wraps is deleted.
  wrapper.reset();
  delete pages;
}

}  // namespace
}  // namespace skin::test
