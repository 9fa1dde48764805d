// The skinned list view under Wine with the program's own skin: the section
// colours of a list view built in code, the header it takes over and paints
// from "COLHEADER" in the normal, hot and pressed states as the header's own
// mouse messages move them, the sort marks beside the text, long texts, a
// skin without "COLHEADER", a new window, printing and the skin's removal.
#include "skin/controls/xListView.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/gdi/Color.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Messages.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/demo/ListViewDemo.h"
#include "skin/controls/xPanel.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/windows/zEditWnd.h"

namespace skin {
namespace {

using namespace plat;

// The columns [First, Last] in which two pictures of one size differ;
// First > Last when they are the same.
struct Columns {
  int First = 1 << 20;
  int Last = -1;
  bool Empty() const { return First > Last; }
};

// Scans every pixel of a, reading b at the same place, so b must be at least a's size. It keeps
// the leftmost and rightmost x of any difference. For example, differences at x=5 and x=12 on any
// rows give First 5 and Last 12. With no difference, the initial First and Last are returned, so
// Empty() is true.
Columns DifferingColumns(TBitmap& a, TBitmap& b) {
  Columns result;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas().Pixels(x, y) != b.Canvas().Pixels(x, y)) {
        result.First = std::min(result.First, x);
        result.Last = std::max(result.Last, x);
      }
  return result;
}

// Pixels of two pictures of one size that differ.
int DifferingPixels(TBitmap& a, TBitmap& b) {
  // Counts every pixel position where the two pictures differ; zero means they match exactly over
  // a's size.
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) count += a.Canvas().Pixels(x, y) != b.Canvas().Pixels(x, y);
  return count;
}

// Builds on the own-skin fixture, which supplies the form, the skin manager, Pump and the painting
// checks. Each test makes its list view through AddView or the demo.
class TxListViewTest : public test::OwnSkinTest {
 protected:
  // A report of three columns and three rows, built in code as the console
  // builds its journal window.
  TxListView* AddView() {
    // The form owns the view and frees it with itself.
    view = new TxListView(form.get());
    view->SetParent(form.get());
    view->SetBounds(10, 10, 440, 280);
    view->SetViewStyle(vsReport);
    view->SetReadOnly(true);
    view->SetRowSelect(true);
    view->SetGridLines(true);
    const std::pair<const char*, int> columns[] = {{"Date", 120}, {"Name", 110}, {"Login", 100}};
    for (const auto& [caption, width] : columns) {
      TListColumn* column = view->Columns().Add();
      column->SetCaption(caption);
      column->SetWidth(width);
    }
    for (const char* name : {"vera", "zoya", "petr"}) {
      TListItem* item = view->Items().Add();
      item->SetCaption("01.02.2024");
      item->SubItems().Add(name);
      item->SubItems().Add(std::string(name) + "_login");
    }
    // Lets the window be created and painted before a test reads the screen or the header.
    Pump();
    return view;
  }

  // Asks the list view for its header on each call rather than keeping it, because a recreated
  // window brings a new header.
  HWND Header() const { return reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0)); }

  // What the screen shows of the header at r (header coordinates).
  std::unique_ptr<TBitmap> ScreenOfHeader(const TRect& r) const {
    auto shot = std::make_unique<TBitmap>();
    shot->SetPixelFormat(pf24bit);
    shot->SetSize(r.Width(), r.Height());
    // ClientToScreen turns header coordinates into screen ones. BitBlt from the screen DC only
    // shows the header if nothing covers it.
    POINT at{r.Left, r.Top};
    ClientToScreen(Header(), &at);
    HDC screen = GetDC(nullptr);
    BitBlt(shot->Canvas().Handle(), 0, 0, r.Width(), r.Height(), screen, at.x, at.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return shot;
  }

  // Header item `index` on the screen is the picture the control makes of
  // it in its present state.
  void ExpectHeaderItemShown(int index, const char* when) {
    // Delivers pending paints first, so the screen shows the present state rather than the
    // previous one.
    Pump();
    const TRect r = view->HeaderItemRect(index);
    // An empty rectangle would give zero differing pixels and pass without comparing anything, so
    // it stops the test instead.
    ASSERT_GT(r.Width(), 0) << when;
    const auto shown = ScreenOfHeader(r);
    const std::unique_ptr<TBitmap> made = view->RenderHeaderItem(r, index);
    EXPECT_EQ(DifferingPixels(*shown, *made), 0) << when << ": item " << index;
  }

  // The section's face alone in `state` over the size of r.
  std::unique_ptr<TBitmap> SectionFace(const std::string& section, const TRect& r, int state) {
    auto face = std::make_unique<TBitmap>();
    face->SetPixelFormat(pf24bit);
    face->SetSize(r.Width(), r.Height());
    // Gives the bare face in that state, with the view's Color as the colour behind it. Any column
    // that differs from it in a rendered item is text, an image or a sort mark.
    DrawSectionItemWithFallback(face.get(), section, "", state, manager.get(), r, ColorToRGB(view->Color()), nullptr);
    return face;
  }

  // The header item's format bits replaced by `format`.
  void SetHeaderFormat(int index, int format) {
    // With only HDI_FORMAT in the mask, the alignment and sort bits are replaced and the text and
    // width are left alone.
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    item.fmt = format;
    SendMessageW(Header(), HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }

  void SetHeaderText(int index, const std::u16string& text) {
    // pszText needs a writable pointer, so a local copy supplies one. The copy stays alive for the
    // synchronous SendMessageW.
    std::u16string copy = text;
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(copy.data());
    SendMessageW(Header(), HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }

  LPARAM ScreenPoint(int x, int y) const {
    POINT at{x, y};
    ClientToScreen(Header(), &at);
    // Packed as a WM_NCHITTEST LParam is packed, with the screen x in the low word and y in the
    // high word.
    return MAKELPARAM(at.x, at.y);
  }

  const TxGeneralData& Section(const std::string& name) {
    // Looks the section up by name in the manager's section table. The tests then compare against
    // its Color and FontColor.
    return manager->Tables().Sections[static_cast<size_t>(manager->SectionIndexOf(name))];
  }

  TxListView* view = nullptr;
};

// Checks the idle state right after creation: the header is taken over, nothing is hot or pressed,
// and highlighting is on.
TEST_F(TxListViewTest, IsASkinnedListViewInTheEditSectionThatOwnsItsHeader) {
  AddView();
  ExpectEveryControlPainted();
  EXPECT_STREQ(view->ClassName(), "TxListView");
  EXPECT_EQ(view->SkinData()->SkinSection(), "EDIT");
  EXPECT_TRUE(view->SkinData()->IsSkinned());
  // SMC_ISSKINNED and SMC_BEFORESCROLL are both expected to answer 1 through the window procedure.
  EXPECT_EQ(SendMessageW(view->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
  EXPECT_EQ(SendMessageW(view->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_BEFORESCROLL), 0), 1);
  ASSERT_NE(Header(), nullptr);
  EXPECT_EQ(view->HeaderWindow(), Header());
  EXPECT_EQ(view->HotHeaderItem(), TxCustomListView::kNoHeaderItem);
  EXPECT_EQ(view->PressedHeaderItem(), -1);
  EXPECT_TRUE(view->HighlightHeaders());
}

TEST_F(TxListViewTest, AListViewBuiltInCodeTakesItsSectionColoursWhenTheSkinRepaints) {
  AddView();
  // Never loaded, so the colours must apply at once on SMC_REPAINTSKIN. They do not wait for
  // Loaded.
  EXPECT_FALSE(view->Loading()) << "built in code, it is never loaded";
  const TxGeneralData& edit = Section("EDIT");
  // Colours far from the section's, so the repaint has to replace them visibly.
  view->SetColor(clRed);
  view->Font().SetColor(clLime);
  SendMessageW(view->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_REPAINTSKIN), reinterpret_cast<LPARAM>(manager.get()));
  ExpectEveryControlPainted();
  EXPECT_EQ(view->Color(), edit.Color);
  EXPECT_EQ(view->Font().Color(), edit.FontColor[0]);
  // The window itself must carry the colours too, not only the properties. LVM_GETBKCOLOR and
  // LVM_GETTEXTCOLOR are compared as COLORREF.
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(view->Handle(), LVM_GETBKCOLOR, 0, 0)), ColorToRGB(edit.Color));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(view->Handle(), LVM_GETTEXTCOLOR, 0, 0)),
            ColorToRGB(edit.FontColor[0]));
  // The rows' background on the screen is the section's.
  TListItem* last = view->Items().Item(2);
  const TRect row = last->DisplayRect(drBounds);
  // Between the grid lines, two rows below the last.
  EXPECT_EQ(ScreenPixel(*view, 60, row.Bottom + row.Height() * 2 + row.Height() / 2), ColorToRGB(edit.Color));

  // Kept colours stay.
  view->SkinData()->SetCustomColor(true);
  // With both custom flags set, the colours set next must survive a skin repaint.
  view->SkinData()->SetCustomFont(true);
  view->SetColor(clYellow);
  view->Font().SetColor(clNavy);
  SendMessageW(view->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_REPAINTSKIN), reinterpret_cast<LPARAM>(manager.get()));
  Pump();
  EXPECT_EQ(view->Color(), clYellow);
  EXPECT_EQ(view->Font().Color(), clNavy);
}

TEST_F(TxListViewTest, ALoadingListViewWaitsForLoadedToTakeItsSectionColours) {
  AddView();
  const TxGeneralData& edit = Section("EDIT");
  // The form's loading state reaches the view through csLoading, so Loading() turns true even
  // though loading_ has cleared.
  BeginLoading(*form);
  EXPECT_TRUE(view->Loading());
  view->SetColor(clRed);
  SendMessageW(view->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_REPAINTSKIN), reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_EQ(view->Color(), clRed) << "not while loading";
  // Loaded clears the loading state and applies the section's colours that the repaint above held
  // back.
  CallLoaded(*form);
  EXPECT_FALSE(view->Loading());
  EXPECT_EQ(view->Color(), edit.Color);
  EXPECT_EQ(view->Font().Color(), edit.FontColor[0]);
  ExpectEveryControlPainted();
}

TEST_F(TxListViewTest, TheSkinsRemovalGivesBackTheWindowColoursAndThePlainHeader) {
  AddView();
  ExpectHeaderItemShown(0, "skinned");
  const TRect r = view->HeaderItemRect(1);
  // Taken while the skin is still active, so it shows the section's normal face to compare against
  // after removal.
  const auto skinned = SectionFace("COLHEADER", r, 0);
  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  EXPECT_FALSE(view->SkinData()->IsSkinned());
  EXPECT_EQ(view->Color(), clWindow);
  EXPECT_EQ(view->Font().Color(), clWindowText);
  // The header draws itself again: the skin's face is no longer there.
  const auto shown = ScreenOfHeader(r);
  // More than a quarter of the item's pixels must differ from the skin's face. The margin allows
  // for places where the system's drawing happens to match it.
  EXPECT_GT(DifferingPixels(*shown, *skinned), r.Width() * r.Height() / 4);
}

TEST_F(TxListViewTest, HeaderItemsAreHotUnderTheMouseAndPressedUnderTheButton) {
  AddView();
  int clicked = -1;
  // Records which column the header reports as clicked, so the press and release below can be
  // checked end to end.
  view->OnColumnClick = [&](TPersistent*, TListColumn* column) { clicked = column->Index(); };
  ExpectEveryControlPainted();
  const TRect item1 = view->HeaderItemRect(1);
  const int midX = (item1.Left + item1.Right) / 2, midY = (item1.Top + item1.Bottom) / 2;

  ExpectHeaderItemShown(1, "normal");
  const auto normal = ScreenOfHeader(item1);
  // Normal is the section's own face where the text leaves it bare.
  const auto face0 = SectionFace("COLHEADER", item1, 0);
  // Six pixels inside the item's right edge lies past the short caption, where only the face
  // shows. One pixel at mid-height stands for the face.
  EXPECT_EQ(normal->Canvas().Pixels(item1.Width() - 6, midY), face0->Canvas().Pixels(item1.Width() - 6, midY));

  // The mouse over item 1: the header is asked where it is.
  SendMessageW(Header(), WM_NCHITTEST, 0, ScreenPoint(midX, midY));
  EXPECT_EQ(view->HotHeaderItem(), 1);
  EXPECT_EQ(view->HeaderItemState(1), TxCustomListView::kHeaderHot);
  EXPECT_EQ(view->HeaderItemState(0), TxCustomListView::kHeaderNormal);
  ExpectHeaderItemShown(1, "hot");
  ExpectHeaderItemShown(0, "beside the hot item");
  const auto hot = ScreenOfHeader(item1);
  const auto face1 = SectionFace("COLHEADER", item1, 1);
  EXPECT_EQ(hot->Canvas().Pixels(item1.Width() - 6, midY), face1->Canvas().Pixels(item1.Width() - 6, midY));
  // Only holds when the skin's hot face differs from its normal face at that pixel.
  EXPECT_NE(hot->Canvas().Pixels(item1.Width() - 6, midY), normal->Canvas().Pixels(item1.Width() - 6, midY));

  // The button goes down on it: pressed, its text one pixel lower and right.
  SendMessageW(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(midX, midY));
  EXPECT_EQ(view->PressedHeaderItem(), 1);
  EXPECT_EQ(view->HeaderItemState(1), TxCustomListView::kHeaderPressed);
  ExpectHeaderItemShown(1, "pressed");
  const auto pressed = ScreenOfHeader(item1);
  const auto pressedFace = SectionFace("COLHEADER", item1, 2);
  const auto hotFace = SectionFace("COLHEADER", item1, 1);
  // Each picture is compared with the face of its own state, so only the text columns remain. The
  // pressed text must sit exactly one column further right at both ends.
  const Columns textHot = DifferingColumns(*hot, *hotFace);
  const Columns textPressed = DifferingColumns(*pressed, *pressedFace);
  ASSERT_FALSE(textHot.Empty());
  EXPECT_EQ(textPressed.First, textHot.First + 1);
  EXPECT_EQ(textPressed.Last, textHot.Last + 1);

  // Up again: nothing pressed, and the header reported the click.
  SendMessageW(Header(), WM_LBUTTONUP, 0, MAKELPARAM(midX, midY));
  Pump();
  EXPECT_EQ(view->PressedHeaderItem(), -1);
  EXPECT_EQ(clicked, 1);
  ExpectHeaderItemShown(1, "released");

  // Into the rows: the header loses its highlight.
  POINT inRows{60, 120};
  ClientToScreen(view->Handle(), &inRows);
  // A hit test on the list view itself, in the rows, must clear the header's hot item.
  SendMessageW(view->Handle(), WM_NCHITTEST, 0, MAKELPARAM(inRows.x, inRows.y));
  EXPECT_EQ(view->HotHeaderItem(), TxCustomListView::kNoHeaderItem);
  ExpectHeaderItemShown(1, "the mouse in the rows");
  const auto after = ScreenOfHeader(item1);
  EXPECT_EQ(after->Canvas().Pixels(item1.Width() - 6, midY), normal->Canvas().Pixels(item1.Width() - 6, midY));
  ExpectEveryControlPainted();
}

TEST_F(TxListViewTest, TheRealMouseLightsTheItemUnderItAndLeavingTheListPutsItOut) {
  AddView();
  ExpectEveryControlPainted();
  const TRect item2 = view->HeaderItemRect(2);
  POINT at{(item2.Left + item2.Right) / 2, (item2.Top + item2.Bottom) / 2};
  ClientToScreen(Header(), &at);
  // Moves the real cursor; the 300 ms pump lets the system deliver the resulting mouse messages.
  SetCursorPos(at.x, at.y);
  plat::pump::PumpFor(300);
  EXPECT_EQ(view->HotHeaderItem(), 2);
  ExpectHeaderItemShown(2, "under the mouse");
  // CM_MOUSELEAVE alone must clear the hot item.
  view->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(view->HotHeaderItem(), TxCustomListView::kNoHeaderItem);
  // Puts the cursor back in a corner so later tests start with nothing under it.
  SetCursorPos(0, 0);
}

TEST_F(TxListViewTest, PressingOnADividerPressesNoItem) {
  AddView();
  const TRect item0 = view->HeaderItemRect(0);
  // One pixel inside item 0's right edge falls in the header's divider zone. A press there starts
  // a column resize, not an item press.
  SendMessageW(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item0.Right - 1, item0.Height() / 2));
  EXPECT_EQ(view->PressedHeaderItem(), -1);
  // Released again so the header is not left tracking a drag.
  SendMessageW(Header(), WM_LBUTTONUP, 0, MAKELPARAM(item0.Right - 1, item0.Height() / 2));
  ExpectHeaderItemShown(0, "after a press on the divider");
}

TEST_F(TxListViewTest, SortMarksSitSixPixelsRightOfTheTextAndPushRightAlignedTextLeft) {
  AddView();
  const TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
  ASSERT_TRUE(manager->Tables().IsValidMaskIndex(fixed.ScrollBtnTopGlyph));
  // The sort marks are taken to be as wide as one state of the ScrollBtnTopGlyph mask.
  const int markWidth = manager->Tables().Masks[static_cast<size_t>(fixed.ScrollBtnTopGlyph)].StateWidth();
  const TRect r = view->HeaderItemRect(1);
  const auto face = SectionFace("COLHEADER", r, 0);

  // Left-aligned: the text from 4, the mark 6 pixels after its width + 5.
  SetHeaderFormat(1, HDF_LEFT | HDF_STRING);
  // The item without a sort mark is the baseline, so a later difference from it is the mark alone.
  const std::unique_ptr<TBitmap> plain = view->RenderHeaderItem(r, 1);
  const Columns text = DifferingColumns(*plain, *face);
  ASSERT_FALSE(text.Empty());
  TBitmap measure;
  measure.Canvas().Font().Assign(&view->Font());
  // The measured caption width plus 5. For example, a 30-pixel caption puts the mark from 4 + 35 +
  // 6 = 45 up to 45 + markWidth.
  const int textWidth = measure.Canvas().TextWidth(std::u16string(u"Name")) + 5;
  for (const int sort : {HDF_SORTUP, HDF_SORTDOWN}) {
    SetHeaderFormat(1, HDF_LEFT | HDF_STRING | sort);
    const std::unique_ptr<TBitmap> marked = view->RenderHeaderItem(r, 1);
    const Columns mark = DifferingColumns(*marked, *plain);
    ASSERT_FALSE(mark.Empty()) << sort;
    EXPECT_GE(mark.First, 4 + textWidth + 6) << sort;
    EXPECT_LT(mark.Last, 4 + textWidth + 6 + markWidth) << sort;
    ExpectHeaderItemShown(1, sort == HDF_SORTUP ? "sorted up" : "sorted down");
  }
  SetHeaderFormat(1, HDF_LEFT | HDF_STRING | HDF_SORTUP);
  const std::unique_ptr<TBitmap> up = view->RenderHeaderItem(r, 1);
  SetHeaderFormat(1, HDF_LEFT | HDF_STRING | HDF_SORTDOWN);
  const std::unique_ptr<TBitmap> down = view->RenderHeaderItem(r, 1);
  // The up and down marks must differ somewhere; otherwise the loop above would pass with one
  // glyph for both.
  EXPECT_GT(DifferingPixels(*up, *down), 0) << "the two marks are different glyphs";

  // Right-aligned: the mark's width (+ 6) comes off the text's right edge.
  SetHeaderFormat(1, HDF_RIGHT | HDF_STRING);
  const Columns rightText = DifferingColumns(*view->RenderHeaderItem(r, 1), *face);
  SetHeaderFormat(1, HDF_RIGHT | HDF_STRING | HDF_SORTUP);
  const std::unique_ptr<TBitmap> rightMarked = view->RenderHeaderItem(r, 1);
  const Columns rightAll = DifferingColumns(*rightMarked, *face);
  ASSERT_FALSE(rightText.Empty());
  // The text's leftmost column moves left by markWidth + 6. The mark then lies to its right, still
  // before the 4-pixel right inset.
  EXPECT_EQ(rightAll.First, rightText.First - (markWidth + 6));
  EXPECT_LT(rightAll.Last, r.Width() - 4) << "the mark stays inside the item";
}

TEST_F(TxListViewTest, AColumnsImageGoesBeforeItsTextAndMovesTheTextRight) {
  AddView();
  // The form owns the image list and frees it.
  auto* images = new TImageList(form.get());
  TBitmap square;
  square.SetPixelFormat(pf24bit);
  square.SetSize(16, 16);
  // Fuchsia is the mask colour, so only the inner 8x8 red square from (4,4) to (12,12) is drawn
  // opaque. Its centre is (8,8).
  square.Canvas().Brush().SetColor(clFuchsia);
  square.Canvas().FillRect(Rect(0, 0, 16, 16));
  square.Canvas().Brush().SetColor(RgbColor(200, 40, 40));
  square.Canvas().FillRect(Rect(4, 4, 12, 12));
  images->AddMasked(square, clFuchsia);
  view->SetSmallImages(images);
  const TRect r = view->HeaderItemRect(1);
  const auto face = SectionFace("COLHEADER", r, 0);
  // Text columns before the image is set, to measure the shift.
  const Columns before = DifferingColumns(*view->RenderHeaderItem(r, 1), *face);
  view->Columns().Items(1)->SetImageIndex(0);
  Pump();
  const std::unique_ptr<TBitmap> made = view->RenderHeaderItem(r, 1);
  // The image at the left inset, centred upright.
  EXPECT_EQ(made->Canvas().Pixels(4 + 8, r.Height() / 2), ColorToRGB(RgbColor(200, 40, 40)));
  // The text after it: the first text column moved by the image's width + 4.
  TBitmap withoutImageArea;
  withoutImageArea.SetPixelFormat(pf24bit);
  withoutImageArea.SetSize(r.Width(), r.Height());
  BitBlt(withoutImageArea.Canvas().Handle(), 0, 0, r.Width(), r.Height(), made->Canvas().Handle(), 0, 0, SRCCOPY);
  // The first 4 + 16 columns (inset and image) are overwritten with the bare face, so that only
  // the text differs afterwards.
  BitBlt(withoutImageArea.Canvas().Handle(), 0, 0, 4 + 16, r.Height(), face->Canvas().Handle(), 0, 0, SRCCOPY);
  const Columns after = DifferingColumns(withoutImageArea, *face);
  ASSERT_FALSE(before.Empty());
  // The text moves right by the image's 16-pixel width plus a 4-pixel gap.
  EXPECT_EQ(after.First, before.First + 16 + 4);
  ExpectHeaderItemShown(1, "with an image");
}

TEST_F(TxListViewTest, AHeaderTextLongerThanItsItemEndsInsideIt) {
  AddView();
  const TRect r = view->HeaderItemRect(2);
  const auto face = SectionFace("COLHEADER", r, 0);
  // Longer than the buffer the text is read into, too.
  SetHeaderText(2, std::u16string(600, u'W'));
  const std::unique_ptr<TBitmap> made = view->RenderHeaderItem(r, 2);
  const Columns text = DifferingColumns(*made, *face);
  ASSERT_FALSE(text.Empty());
  // The text starts at the left inset, within a few pixels, and ends no further than 4 pixels from
  // the right.
  EXPECT_GE(text.First, 4) << "starts at the left inset";
  EXPECT_LT(text.First, 8);
  EXPECT_LE(text.Last, r.Width() - 4);
  // Ending within 20 pixels of the right edge shows the text is cut at the item's end, not
  // earlier.
  EXPECT_GT(text.Last, r.Width() - 20) << "the text fills the item up to its end";
  // The end is dots, not a cut letter: the last letters' place shows
  // fewer text pixels than a letter W does.
  int lastColumnPixels = 0;
  // Counts the text pixels in the last text column. A column of dots has few of them, while a W
  // stroke crossing it would light more than 3.
  for (int y = 0; y < r.Height(); ++y)
    lastColumnPixels += made->Canvas().Pixels(text.Last, y) != face->Canvas().Pixels(text.Last, y);
  EXPECT_LE(lastColumnPixels, 3);
  ExpectHeaderItemShown(2, "a long text");
}

TEST_F(TxListViewTest, ASkinWithoutColheaderPaintsTheHeaderAsButtons) {
  AddView();
  const int colHeader = manager->SectionIndexOf("COLHEADER");
  ASSERT_GE(colHeader, 0);
  TxGeneralData& section = manager->Tables().Sections[static_cast<size_t>(colHeader)];
  // Renaming the section hides it from lookup by name, so the header falls back to the BUTTON
  // section. Index -1 draws the face without text, so the comparison covers the face alone.
  section.SectionName = "COLHEADER-HIDDEN";
  const TRect r = view->HeaderItemRect(0);
  const std::unique_ptr<TBitmap> made = view->RenderHeaderItem(r, -1);
  const auto button = SectionFace("BUTTON", r, 0);
  EXPECT_EQ(DifferingPixels(*made, *button), 0);
  // The name is restored, so the same call must give the COLHEADER face again.
  section.SectionName = "COLHEADER";
  const std::unique_ptr<TBitmap> again = view->RenderHeaderItem(r, -1);
  const auto header = SectionFace("COLHEADER", r, 0);
  EXPECT_EQ(DifferingPixels(*again, *header), 0);
  // The two faces must differ; otherwise the fallback check above would prove nothing.
  EXPECT_GT(DifferingPixels(*button, *header), 0);
}

TEST_F(TxListViewTest, ANewWindowsHeaderIsTakenOverAgainAndTheEmptyStretchIsSkinnedToo) {
  AddView();
  const HWND before = Header();
  // Changing ReadOnly recreates the window, and with it the header.
  view->SetReadOnly(false);  // a new window
  Pump();
  ASSERT_NE(Header(), nullptr);
  EXPECT_NE(Header(), before);
  EXPECT_EQ(view->HeaderWindow(), Header());
  ExpectHeaderItemShown(0, "in the new window");
  // Right of the last column: the header's face without text.
  const TRect last = view->HeaderItemRect(2);
  RECT client{};
  GetClientRect(Header(), &client);
  // The stretch runs from the last column's right edge to the header's client right edge.
  const TRect stretch = Rect(last.Right, 0, client.right, client.bottom);
  ASSERT_GT(stretch.Width(), 0);
  const auto shown = ScreenOfHeader(stretch);
  const auto face = SectionFace("COLHEADER", stretch, 0);
  // The stretch must match the bare face exactly, with no text.
  EXPECT_EQ(DifferingPixels(*shown, *face), 0);
  ExpectEveryControlPainted();
}

TEST_F(TxListViewTest, OtherViewsLeaveTheHeaderToThePlatform) {
  AddView();
  // In list view style the header is hidden; it may still exist, hence the check before sending.
  view->SetViewStyle(vsList);
  Pump();
  // The hidden header asks nothing of the skin and nothing lights up.
  if (Header()) SendMessageW(Header(), WM_NCHITTEST, 0, ScreenPoint(20, 5));
  EXPECT_EQ(view->HotHeaderItem(), TxCustomListView::kNoHeaderItem);
  // Back in report view the header must be painted from the skin again.
  view->SetViewStyle(vsReport);
  Pump();
  ExpectHeaderItemShown(1, "back in a report");
}

TEST_F(TxListViewTest, PrintingPutsTheSkinnedHeaderIntoThePicture) {
  AddView();
  ExpectEveryControlPainted();
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(view->Width(), view->Height());
  // All four print flags, so the frame, the client area and the header child all go into the
  // picture.
  SendMessageW(view->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(picture.Canvas().Handle()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  const TRect r = view->HeaderItemRect(1);
  const std::unique_ptr<TBitmap> made = view->RenderHeaderItem(r, 1);
  RECT window{}, header{};
  GetWindowRect(view->Handle(), &window);
  GetWindowRect(Header(), &header);
  // The header's offset inside the window rectangle, frame included, plus the item's offset. For
  // example, a header 2 pixels in and an item at x=120 give dx = 122.
  const int dx = header.left - window.left + r.Left, dy = header.top - window.top + r.Top;
  int differing = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x)
      differing += picture.Canvas().Pixels(dx + x, dy + y) != made->Canvas().Pixels(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(TxListViewTest, TheDemoShowsASortedReportAndAListInItsArea) {
  auto* area = new TxPanel(form.get());
  area->SetParent(form.get());
  area->SetBounds(20, 20, 290, 200);
  // The demo builds its controls into the 290x200 panel; the first of its two controls is the list
  // view.
  skin::demo::BuildListViewDemo(form.get(), area);
  ASSERT_EQ(area->ControlCount(), 2);
  view = dynamic_cast<TxListView*>(area->Controls(0));
  ASSERT_NE(view, nullptr);
  ExpectEveryControlPainted();
  for (int i = 0; i < area->ControlCount(); ++i) {
    const TRect bounds = area->Controls(i)->BoundsRect();
    // Every control of the demo must lie within the panel's client area.
    EXPECT_TRUE(bounds.Left >= 0 && bounds.Top >= 0 && bounds.Right <= 290 && bounds.Bottom <= 200) << i;
  }
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  SendMessageW(Header(), HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
  // The demo sorts column 1 downwards.
  EXPECT_TRUE(item.fmt & HDF_SORTDOWN);
  ExpectHeaderItemShown(1, "the demo's sorted column");

  // A picture of the area to look at, beside the test program.
  TBitmap shot;
  shot.SetPixelFormat(pf24bit);
  shot.SetSize(290, 200);
  const TPoint at = area->ClientToScreen(TPoint{0, 0});
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas().Handle(), 0, 0, 290, 200, screen, at.X, at.Y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path(program);
  // Keeps the directory with its trailing backslash. Without a backslash, npos + 1 wraps to 0 and
  // only the file name remains.
  path.resize(path.find_last_of(L'\\') + 1);
  path += L"listview-demo.bmp";
  shot.SaveToFile(std::string(path.begin(), path.end()));
}

// A report longer than its window: the edit wrapper draws the frame from
// the cache and the skinned bars; the header keeps its skinned picture and
// the rows still answer the platform's scrolling.
TEST_F(TxListViewTest, ALongReportGetsTheSkinnedFrameAndBarsAndKeepsItsHeader) {
  AddView();
  // Sixty more rows, and a shorter window below, make the rows overflow, so a vertical bar is
  // needed.
  for (int i = 0; i < 60; ++i) {
    TListItem* item = view->Items().Add();
    item->SetCaption("02.02.2024");
    item->SubItems().Add("row" + std::to_string(i));
  }
  view->SetBounds(10, 10, 440, 200);
  ExpectEveryControlPainted();
  // The wrapper is looked up through the window's property.
  auto* wrapper = dynamic_cast<TzEditWnd*>(GetWrapperProp(view->Handle()));
  ASSERT_NE(wrapper, nullptr) << "the edit wrapper has the list view";
  // RDW_FRAME makes the non-client area repaint, which is where the wrapper draws the frame and
  // the bars.
  RedrawWindow(view->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  ASSERT_NE(wrapper->VertBar, nullptr);
  EXPECT_TRUE(wrapper->VertBar->Shown);
  // The left frame strip on the screen is the cache's.
  RECT window{};
  GetWindowRect(view->Handle(), &window);
  HDC screen = GetDC(nullptr);
  // Column 0 of the window, 100 pixels down, lies in the left frame strip. CachePixel reads the
  // same place in the cache.
  const COLORREF frame = GetPixel(screen, window.left, window.top + 100);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(view->SkinData()->CacheBmp, nullptr);
  EXPECT_EQ(static_cast<TColor>(frame), CachePixel(*view->SkinData(), 0, 100));
  ExpectHeaderItemShown(0, "with the bars");
  SendMessageW(view->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  Pump();
  // A page down must move the top row, so scrolling still reaches the list view.
  EXPECT_GT(SendMessageW(view->Handle(), LVM_GETTOPINDEX, 0, 0), 0);
  ExpectHeaderItemShown(1, "after scrolling");

  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path(program);
  path.resize(path.find_last_of(L'\\') + 1);
  path += L"listview-long.bmp";
  TBitmap shot;
  shot.SetPixelFormat(pf24bit);
  shot.SetSize(window.right - window.left, window.bottom - window.top);
  screen = GetDC(nullptr);
  BitBlt(shot.Canvas().Handle(), 0, 0, shot.Width(), shot.Height(), screen, window.left, window.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  shot.SaveToFile(std::string(path.begin(), path.end()));
}

}  // namespace
}  // namespace skin
