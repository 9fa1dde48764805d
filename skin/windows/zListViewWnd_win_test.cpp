// The list view wrapper on the system's list view under the program's own
// skin: the header painted from the skin with its hot column and sort
// glyphs, the header's own procedure outside report view, thumb dragging by
// whole rows, and everything given back exactly.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"
#include <commctrl.h>
#include <windowsx.h>

#include <map>
#include <string>
#include <vector>

#include "platform/controls/ComboBox.h"
#include "platform/gdi/ScreenShot_test.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/ScrollBarGeometry.h"
#include "skin/windows/zComboWnd.h"
#include "skin/windows/zListViewWnd.h"

namespace skin::test {
namespace {

// The header's own procedure as the wrapper finds it: it counts what
// reaches it and hands everything to the system's header.
std::map<UINT, int> headerCalls;
WNDPROC systemHeaderProc = nullptr;
// Counts each message by its id in headerCalls before forwarding it. A test clears the map before
// each message it sends, so a nonzero count means that message got past the wrapper to this
// procedure.
LRESULT CALLBACK CountingHeaderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++headerCalls[msg];
  return CallWindowProcW(systemHeaderProc, wnd, msg, wParam, lParam);
}

// Builds a list view on the fixture's form, wraps it, and reads the wrapper's header painting back
// as pixels. The list, header and wrapper are shared by the helpers, and At only works after
// PaintedHeader has set headerWidth.
class ListViewWrapperTest : public OwnSkinTest {
 protected:
  // The base class runs first so that the form exists. InitCommonControlsEx registers the list
  // view classes before MakeList creates a WC_LISTVIEWW window.
  void SetUp() override {
    OwnSkinTest::SetUp();
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
  }
  // The wrapper is reset before the list is destroyed, so it gives back the list's and header's
  // state while both windows still exist. list is null here when a test has already destroyed the
  // window and cleared the field itself.
  void TearDown() override {
    wrapper.reset();
    if (list) DestroyWindow(list);
    OwnSkinTest::TearDown();
  }

  // A report view of three columns (the last right-aligned) and `rows` rows.
  void MakeList(DWORD view = LVS_REPORT, int rows = 100) {
    list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | view, 20, 20, 400, 220,
                           form->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    const wchar_t* names[] = {L"Name", L"Kind", L"Size"};
    const int formats[] = {LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_RIGHT};
    // Each column is 110 pixels wide, so the three captions fill 330 pixels of the header. The
    // header's client area beyond that is the empty area that the hot-column test probes.
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      column.fmt = formats[i];
      column.cx = 110;
      column.pszText = const_cast<wchar_t*>(names[i]);
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    for (int i = 0; i < rows; ++i) {
      std::wstring text = L"Row " + std::to_wstring(i);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = text.data();
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The first test allows this to be null, and FactsOf only reads header facts when it is not
    // null.
    header = ListView_GetHeader(list);
  }

  // The fixture owns the wrapper. Resetting it must restore everything that FactsOf records.
  void Wrap() { wrapper = TzMainWnd::Wrap<TzListViewWnd>(list, nullptr, manager.get(), "EDIT", true); }

  // Returns the header item's rectangle in header client coordinates, or an empty rectangle if the
  // message fails.
  RECT ItemRect(int index) const {
    RECT r{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // WM_NCHITTEST carries screen coordinates, so points given in the header's client coordinates
  // are converted here first.
  LPARAM HeaderScreenPoint(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(header, &p);
    return MAKELPARAM(p.x, p.y);
  }
  // The header as the wrapper paints it, into a bitmap of the header's size.
  std::vector<COLORREF> PaintedHeader() {
    // Has the wrapper paint the header into a screen-compatible memory bitmap of the header's
    // client size, then reads it back as a top-down 32-bit DIB, so index y*width+x is pixel (x,y).
    RECT client{};
    GetClientRect(header, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bmp);
    wrapper->PaintHeader(dc);
    // GetDIBits needs the bitmap deselected from any device context, so the old object is put back
    // before the read.
    SelectObject(dc, old);
    BITMAPINFO info{};
    // The negative height makes row 0 the header's top row. BI_RGB at 32 bits gives one uint32 per
    // pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> rows(static_cast<size_t>(client.right * client.bottom));
    GetDIBits(dc, bmp, 0, static_cast<UINT>(client.bottom), rows.data(), &info, DIB_RGB_COLORS);
    std::vector<COLORREF> pixels(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)  // 0x00RRGGBB to COLORREF
      pixels[i] = RGB((rows[i] >> 16) & 0xFF, (rows[i] >> 8) & 0xFF, rows[i] & 0xFF);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // At uses this width for row-major indexing, so it must match the bitmap that was just read.
    headerWidth = client.right;
    return pixels;
  }
  // x and y must lie inside the last painted header. There is no bounds check.
  COLORREF At(const std::vector<COLORREF>& pixels, int x, int y) const {
    return pixels[static_cast<size_t>(y * headerWidth + x)];
  }
  // The colour of the header section's face in a state, at a point of an
  // item of the given size.
  COLORREF FacePixel(int state, int width, int height, int x, int y) {
    // Draws the skin's COLHEADER face, falling back to BUTTON, into a 24-bit bitmap of an item's
    // size. This gives the expected colour independently of the wrapper. The tests use state 0 as
    // normal, 1 as hot and 2 as pressed.
    plat::TBitmap bmp;
    bmp.SetPixelFormat(plat::pf24bit);
    bmp.SetSize(width, height);
    DrawSectionItemWithFallback(&bmp, "COLHEADER", "BUTTON", state, manager.get(), plat::TRect(0, 0, width, height),
                                plat::ColorToRGB(plat::clWindow), nullptr);
    return GetPixel(bmp.Canvas().Handle(), x, y);
  }
  // HDI_FORMAT replaces the whole format, so HDF_STRING is added back to keep the caption.
  void SetFormat(int index, int format) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    item.fmt = format | HDF_STRING;
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }

  HWND list = nullptr;
  HWND header = nullptr;
  // Zero until PaintedHeader runs.
  int headerWidth = 0;
  std::unique_ptr<TzListViewWnd> wrapper;
};

// A snapshot of everything the wrapper can touch: both window procedures, the style, three
// colours, both properties and the client rectangle. Equality compares every field, so any
// leftover change fails the test.
struct ListFacts {
  LONG_PTR proc, headerProc, style;
  COLORREF bk, textBk, text;
  HANDLE prop, headerProp;
  RECT client;
  friend bool operator==(const ListFacts& a, const ListFacts& b) {
    return a.proc == b.proc && a.headerProc == b.headerProc && a.style == b.style && a.bk == b.bk &&
           a.textBk == b.textBk && a.text == b.text && a.prop == b.prop && a.headerProp == b.headerProp &&
           EqualRect(&a.client, &b.client);
  }
};

// For a list without a header, both header facts are zero or null, so two snapshots of the same
// header-less list still compare equal.
ListFacts FactsOf(HWND list, HWND header) {
  ListFacts f{GetWindowLongPtrW(list, GWLP_WNDPROC),
              header ? GetWindowLongPtrW(header, GWLP_WNDPROC) : 0,
              GetWindowLongPtrW(list, GWL_STYLE),
              ListView_GetBkColor(list),
              ListView_GetTextBkColor(list),
              ListView_GetTextColor(list),
              GetPropW(list, kWrapperProp),
              header ? GetPropW(header, L"QvListViewHeaderOwner") : nullptr,
              {}};
  GetClientRect(list, &f.client);
  return f;
}

// For each view, the test snapshots the list, wraps it, checks the skin's colours and the
// subclassed header, then resets the wrapper and expects the snapshot back unchanged.
TEST_F(ListViewWrapperTest, ReportAndIconViewsAreWrappedAndGivenBackExactly) {
  for (DWORD view : {DWORD(LVS_REPORT), DWORD(LVS_ICON)}) {
    SCOPED_TRACE(view == LVS_REPORT ? "report" : "icon");
    MakeList(view, 30);
    // Colours unlike the defaults are set, so the restored values must come from what the wrapper
    // saved.
    ListView_SetBkColor(list, RGB(10, 20, 30));
    ListView_SetTextBkColor(list, RGB(40, 50, 60));
    ListView_SetTextColor(list, RGB(200, 210, 220));
    Pump();
    const ListFacts own = FactsOf(list, header);

    Wrap();
    // RDW_ALLCHILDREN repaints the header too, and Pump lets the queued paints run before the
    // checks.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    EXPECT_EQ(GetWrapperProp(list), wrapper.get());
    EXPECT_TRUE(wrapper->ColorsApplied);
    const TxGeneralData* section = wrapper->SkinData->SectionData();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(ListView_GetBkColor(list), static_cast<COLORREF>(section->Color));
    EXPECT_EQ(ListView_GetTextColor(list), static_cast<COLORREF>(section->FontColor[0]));
    if (header) {
      EXPECT_EQ(wrapper->HeaderWnd, header);
      EXPECT_NE(GetWindowLongPtrW(header, GWLP_WNDPROC), own.headerProc);
    }

    wrapper.reset();
    Pump();
    EXPECT_EQ(FactsOf(list, header), own);
    // The list is destroyed and cleared on each pass, so the next MakeList starts fresh and
    // TearDown does not destroy the window a second time.
    DestroyWindow(list);
    list = nullptr;
  }
}

TEST_F(ListViewWrapperTest, HeaderItemsArePaintedFromTheSkinAndTheHotColumnOnlyWhenItChanges) {
  MakeList();
  Wrap();
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  ASSERT_EQ(wrapper->HeaderWnd, header);
  const RECT first = ItemRect(0), second = ItemRect(1), third = ItemRect(2);
  const int w = first.right - first.left, h = first.bottom - first.top;
  // h must exceed 4 so that probeY = h/2 falls inside the face away from the edges.
  ASSERT_GT(h, 4);
  // Right of the left-aligned captions, clear of text.
  const int probeX = w * 3 / 4, probeY = h / 2;
  const COLORREF normal = FacePixel(0, w, h, probeX, probeY), hot = FacePixel(1, w, h, probeX, probeY);
  ASSERT_NE(normal, hot) << "the skin's header looks different when hot";
  {
    const auto pixels = PaintedHeader();
    EXPECT_EQ(At(pixels, first.left + probeX, probeY), normal);
    EXPECT_EQ(At(pixels, second.left + probeX, probeY), normal);
    // The wrapper's line height equals the header item's height.
    EXPECT_EQ(wrapper->HeaderLineHeight, h);
  }

  struct Step {
    const char* where;
    int x;
    int hotColumn;
    bool repaints;
  };
  // The empty strip from the third column's right edge to the header's right edge.
  const RECT rest{third.right, 0, headerWidth, h};
  // The steps run in order and each starts from the previous hot state. The second step stays in
  // column 0, so nothing repaints. The fourth step moves into the empty area, which repaints. The
  // fifth step stays in the empty area, which does not.
  const Step steps[] = {
      {"over the first column", first.left + 10, 0, true},
      {"elsewhere over the first column", first.left + 60, 0, false},
      {"over the second column", second.left + 5, 1, true},
      {"right of the columns", third.right + 20, kEmptyHeaderArea, true},
      {"further right", third.right + 40, kEmptyHeaderArea, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where);
    const int before = wrapper->HeaderItemPaints;
    // A hit test sent directly, with no real pointer movement, is enough for the wrapper to update
    // HotColumn and decide whether to repaint.
    SendMessageW(header, WM_NCHITTEST, 0, HeaderScreenPoint(step.x, h / 2));
    EXPECT_EQ(wrapper->HotColumn, step.hotColumn);
    EXPECT_EQ(wrapper->HeaderItemPaints != before, step.repaints);
    const auto pixels = PaintedHeader();
    EXPECT_EQ(At(pixels, first.left + probeX, probeY), step.hotColumn == 0 ? hot : normal);
    EXPECT_EQ(At(pixels, second.left + probeX, probeY), step.hotColumn == 1 ? hot : normal);
    // The probe sits 2 pixels into the empty area, so it is only checked when that area is wider
    // than 4 pixels.
    if (rest.right - rest.left > 4)
      EXPECT_EQ(At(pixels, rest.left + 2, probeY), FacePixel(0, rest.right - rest.left, h, 2, probeY))
          << "the empty area is never drawn hot";
  }
  // The pointer over the list itself ends the hot state.
  const int before = wrapper->HeaderItemPaints;
  RECT listRect{};
  GetWindowRect(list, &listRect);
  // A point 50 pixels in from the left and 30 pixels up from the bottom of the list's window lies
  // among the rows, below the header.
  SendMessageW(list, WM_NCHITTEST, 0, MAKELPARAM(listRect.left + 50, listRect.bottom - 30));
  EXPECT_EQ(wrapper->HotColumn, kNoColumn);
  EXPECT_GT(wrapper->HeaderItemPaints, before);
}

// Pressing a column shows it pressed and the others normal until the
// button is released; pressing on a divider presses no column.
TEST_F(ListViewWrapperTest, APressedColumnIsPaintedPressedUntilTheButtonIsReleased) {
  MakeList();
  Wrap();
  Pump();
  const RECT first = ItemRect(0), second = ItemRect(1);
  const int w = first.right - first.left, h = first.bottom - first.top;
  const int probeX = w * 3 / 4, probeY = h / 2;
  const COLORREF normal = FacePixel(0, w, h, probeX, probeY), pressed = FacePixel(2, w, h, probeX, probeY);
  ASSERT_NE(normal, pressed);
  struct Case {
    const char* where;
    int x;
    int pressedColumn;
  };
  // first.right - 1 is the last pixel of the first column, at the divider. Pressing there must
  // press no column.
  const Case cases[] = {
      {"in the second column", second.left + 30, 1},
      {"on the divider after the first column", first.right - 1, kNoColumn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The first column is made hot before each press, so the check can show that pressing another
    // column ends the hot state.
    SendMessageW(header, WM_NCHITTEST, 0, HeaderScreenPoint(first.left + 5, probeY));  // the first column is hot
    // Button messages carry header client coordinates, not screen coordinates.
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, probeY));
    EXPECT_EQ(wrapper->PressedColumn, c.pressedColumn);
    const auto down = PaintedHeader();
    if (c.pressedColumn == 1) {
      EXPECT_EQ(At(down, second.left + probeX, probeY), pressed);
      EXPECT_EQ(At(down, first.left + probeX, probeY), normal) << "a pressed column puts out the hot one";
    }
    // After release, PressedColumn is kNoColumn in both cases, and the second column paints normal
    // again.
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(c.x, probeY));
    EXPECT_EQ(wrapper->PressedColumn, kNoColumn);
    const auto up = PaintedHeader();
    EXPECT_EQ(At(up, second.left + probeX, probeY), normal);
  }
}

TEST_F(ListViewWrapperTest, SortGlyphsSitRightOfTheTextAndInsideARightAlignedColumn) {
  MakeList();
  Wrap();
  Pump();
  const RECT first = ItemRect(0), third = ItemRect(2);
  // plain has no glyphs. up has sort-up glyphs on the first and third columns. down changes only
  // the first column, so comparing down against up isolates that glyph.
  const auto plain = PaintedHeader();
  SetFormat(0, HDF_LEFT | HDF_SORTUP);
  SetFormat(2, HDF_RIGHT | HDF_SORTUP);
  const auto up = PaintedHeader();
  SetFormat(0, HDF_LEFT | HDF_SORTDOWN);
  const auto down = PaintedHeader();
  const int h = first.bottom - first.top;

  // The text's right end in the first column, as the wrapper measures it.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Measures the caption with the list's font, as the wrapper does.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, L"Name", 4, &extent);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // The text's right end is the column's left edge, plus 4 pixels, plus the text width, plus 5
  // pixels. For example, with the left edge at 0 and "Name" 30 pixels wide, textRight is 39, so
  // the glyph must start at x ≥ 45.
  const int textRight = first.left + 4 + extent.cx + 5;

  // Scans every pixel of the item's columns over the header height and returns the leftmost and
  // rightmost x where the two pictures differ. It returns INT_MAX and INT_MIN when they never
  // differ.
  auto changedColumns = [&](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, const RECT& item) {
    int lo = INT_MAX, hi = INT_MIN;
    for (int y = 0; y < h; ++y)
      for (int x = item.left; x < item.right; ++x)
        if (At(a, x, y) != At(b, x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
    return std::pair{lo, hi};
  };
  const auto [leftLo, leftHi] = changedColumns(plain, up, first);
  ASSERT_NE(leftLo, INT_MAX) << "the first column shows a glyph";
  EXPECT_GE(leftLo, textRight + 6) << "the glyph lies right of the text";
  EXPECT_LT(leftHi, first.right - 4);
  const auto [rightLo, rightHi] = changedColumns(plain, up, third);
  ASSERT_NE(rightLo, INT_MAX) << "the right-aligned column shows a glyph";
  EXPECT_LE(rightHi, third.right - 4) << "the glyph stays inside the column";
  const auto [downLo, downHi] = changedColumns(up, down, first);
  EXPECT_NE(downLo, INT_MAX) << "sorting down shows another glyph";
  EXPECT_GE(downLo, textRight + 6);
}

// A printed picture of a report view shows the skinned header at its place
// inside the frame.
TEST_F(ListViewWrapperTest, APrintedReportShowsTheSkinnedHeader) {
  MakeList(LVS_REPORT, 20);
  SetFormat(0, HDF_LEFT | HDF_SORTUP);
  Wrap();
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  // Paints the header for comparison and sets headerWidth, which the comparison loop below uses.
  const auto painted = PaintedHeader();
  RECT window{}, place{};
  GetWindowRect(list, &window);
  GetWindowRect(header, &place);
  const int w = window.right - window.left, h = window.bottom - window.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(dc, bmp);
  // WM_PRINT with PRF_NONCLIENT draws the whole window, frame included, into a bitmap the size of
  // the window. The header's offset inside it comes from the difference between the two window
  // rectangles.
  SendMessageW(list, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  const int dx = place.left - window.left, dy = place.top - window.top;
  const int headerHeight = place.bottom - place.top;
  int differing = 0;
  for (int y = 0; y < headerHeight; ++y)
    for (int x = 0; x < headerWidth && dx + x < w; ++x) differing += GetPixel(dc, dx + x, dy + y) != At(painted, x, y);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(differing, 0);
}

// Every case places text in a column spanning x = 4 to 96. For example, "right with glyph" ends
// the text 15 pixels before 96, at 81, and starts it at 41. "centre with glyph and image" centres
// the 76 pixels of image, text and glyph in the 92-pixel span, starting at 12, so the text follows
// the 20-pixel image from 32 to 72.
TEST(HeaderTextPlaceTest, TextAndGlyphFollowTheColumnsAlignment) {
  struct Case {
    const char* name;
    int format, textWidth, glyphWidth, imageWidth;
    int left, right;
  };
  const Case cases[] = {
      {"left", HDF_LEFT, 40, 0, 0, 4, 44},
      {"left with glyph", HDF_LEFT, 40, 15, 0, 4, 44},
      {"left with image", HDF_LEFT, 40, 15, 20, 24, 64},
      {"right", HDF_RIGHT, 40, 0, 0, 56, 96},
      {"right with glyph", HDF_RIGHT, 40, 15, 0, 41, 81},
      {"centre", HDF_CENTER, 40, 0, 0, 30, 70},
      {"centre with glyph and image", HDF_CENTER, 40, 16, 20, 32, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeaderTextPlace place = PlaceHeaderText(4, 96, c.format, c.textWidth, c.glyphWidth, c.imageWidth);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.right, c.right);
  }
}

// Outside report view the header keeps its own painting: every message
// reaches its own procedure; in report view the wrapper paints instead.
TEST_F(ListViewWrapperTest, OutsideReportViewTheHeaderKeepsItsOwnProcedure) {
  // The header is subclassed before wrapping, so the wrapper records the counting procedure as the
  // header's own and forwards to it.
  MakeList(LVS_REPORT, 10);
  systemHeaderProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingHeaderProc)));
  Wrap();
  ASSERT_EQ(wrapper->HeaderOldProc, &CountingHeaderProc);
  struct Case {
    DWORD view;
    UINT msg;
    bool reachesOwnProcedure;
  };
  // In details view, erase and paint messages stop at the wrapper while hit tests pass through. In
  // the icon and list views, every message reaches the header's own procedure.
  const Case cases[] = {
      {LV_VIEW_DETAILS, WM_ERASEBKGND, false}, {LV_VIEW_DETAILS, WM_PAINT, false},
      {LV_VIEW_DETAILS, WM_NCHITTEST, true},   {LV_VIEW_ICON, WM_ERASEBKGND, true},
      {LV_VIEW_ICON, WM_PAINT, true},          {LV_VIEW_ICON, WM_NCHITTEST, true},
      {LV_VIEW_LIST, WM_ERASEBKGND, true},
  };
  // This DC is used as WM_ERASEBKGND's wParam.
  HDC dc = GetDC(header);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << " message " << c.msg);
    // The view is switched first and the counts are cleared afterwards, so only the test's own
    // message is counted.
    SendMessageW(list, LVM_SETVIEW, c.view, 0);
    headerCalls.clear();
    SendMessageW(header, c.msg, c.msg == WM_ERASEBKGND ? reinterpret_cast<WPARAM>(dc) : 0,
                 c.msg == WM_NCHITTEST ? HeaderScreenPoint(5, 5) : 0);
    EXPECT_EQ(headerCalls[c.msg] > 0, c.reachesOwnProcedure);
  }
  ReleaseDC(header, dc);
  wrapper.reset();
  // The wrapper gives back the procedure it found, which is the counting one. The test then
  // restores the system's procedure so the header keeps working until it is destroyed.
  EXPECT_EQ(GetWindowLongPtrW(header, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CountingHeaderProc));
  SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemHeaderProc));
}

// Dragging the skinned thumb of a report view scrolls by whole rows: the
// top row follows the thumb's position and starts right under the header.
TEST_F(ListViewWrapperTest, DraggingTheThumbScrollsByWholeRows) {
  MakeList(LVS_REPORT, 100);
  Wrap();
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  ASSERT_NE(wrapper->VertBar, nullptr);
  // Refreshes the bars' state before the bar's geometry is read.
  TzScrollWnd::UpdateBarsInfo(wrapper.get(), false);
  TzScrollBar& bar = *wrapper->VertBar;
  ASSERT_TRUE(bar.Shown);
  RECT w{};
  GetWindowRect(list, &w);
  // Bar positions are relative to the list window's top-left corner. screenAt converts them for
  // the non-client press, and clientAt converts them for the mouse move and release, which carry
  // client coordinates.
  auto screenAt = [&](plat::TPoint p) { return MAKELPARAM(w.left + p.X, w.top + p.Y); };
  auto clientAt = [&](plat::TPoint p) {
    POINT s{w.left + p.X, w.top + p.Y};
    ScreenToClient(list, &s);
    return MAKELPARAM(s.x, s.y);
  };
  RECT headerRect{};
  GetWindowRect(header, &headerRect);
  const int headerHeight = headerRect.bottom - headerRect.top;
  // The drags run in sequence: each starts from where the previous one left the thumb, and the
  // last one drags back up.
  for (int distance : {37, 90, -60}) {
    SCOPED_TRACE(testing::Message() << "drag by " << distance);
    const TScrollBarTrack track = wrapper->TrackOf(bar);
    const TThumb thumb = CalcThumb(track, bar.State());
    const plat::TPoint onThumb((track.Rect.Left + track.Rect.Right) / 2, thumb.Start + thumb.Size / 2);
    ASSERT_EQ(wrapper->PartAt(bar, onThumb), sbpThumb);
    // A non-client press on the thumb with HTVSCROLL starts the skinned thumb drag.
    SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, screenAt(onThumb));
    ASSERT_TRUE(wrapper->ThumbDragging);
    const plat::TPoint to(onThumb.X, onThumb.Y + distance);
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, clientAt(to));
    SendMessageW(list, WM_LBUTTONUP, 0, clientAt(to));
    Pump();
    EXPECT_FALSE(wrapper->ThumbDragging);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &info);
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_GT(info.nPos, 0);
    EXPECT_EQ(top, info.nPos) << "the top row is the thumb's position";
    RECT row{};
    // LVM_GETITEMRECT reads which part to measure from the rectangle's left field.
    row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&row));
    // If the top row starts exactly at the header's height, no part of a row is scrolled under the
    // header.
    EXPECT_EQ(row.top, headerHeight) << "whole rows: the top row starts under the header";
  }
}

// A skinned combo box with its list dropped down and a skinned report view,
// kept as a picture.
TEST_F(ListViewWrapperTest, ASkinnedComboAndListViewLookRight) {
  MakeList(LVS_REPORT, 40);
  SetFormat(0, HDF_LEFT | HDF_SORTUP);
  Wrap();
  HWND combo = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 20, 250,
                               200, 200, form->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta", L"Eta", L"Theta", L"Iota",
                              L"Kappa", L"Lambda", L"My", L"Ny", L"Xi"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(combo, CB_SETCURSEL, 2, 0);
  // The form is enlarged to hold both the list and the combo box in the picture.
  form->SetBounds(100, 100, 480, 520);
  auto comboWrapper = TzMainWnd::Wrap<TzComboBoxWnd>(combo, nullptr, manager.get(), "COMBOBOX", true);
  // Makes the second column hot for the picture.
  SendMessageW(header, WM_NCHITTEST, 0, HeaderScreenPoint(ItemRect(1).left + 5, 5));
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  // Pump lets the dropped list appear before its place and frame are read.
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  ASSERT_NE(comboWrapper->ListWnd, nullptr);
  RECT listRect{};
  GetWindowRect(comboWrapper->ListHandle, &listRect);
  RECT formRect{};
  GetWindowRect(form->Handle(), &formRect);
  plat::test::SaveScreenshot(form->Handle(), "combo-and-list-view.bmp");
  // The dropped list's frame is the skin's plain frame in the frame colour.
  HDC screen = GetDC(nullptr);
  // Reads the screen pixel at the dropped list's left edge, halfway down.
  const COLORREF frame = GetPixel(screen, listRect.left, (listRect.top + listRect.bottom) / 2);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(frame, RGB(0, 0, 0));
  // The drop-down is closed before the combo's wrapper is released and the window destroyed.
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  comboWrapper.reset();
  DestroyWindow(combo);
}

}  // namespace
}  // namespace skin::test
