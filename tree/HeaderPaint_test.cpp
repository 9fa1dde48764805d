// Header painting rendered into a 32-bit bitmap and probed pixel by pixel:
// the sort glyph, the caption, the edges of the button styles, the XP face,
// the pressed offset and the layout of a right-aligned caption.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tree/SharedResources_win.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using HO = TLTHeaderOption;

// A band-sized DIB to paint into; pixels read back as COLORREF.
class TBandImage {
 public:
  // Negative biHeight gives a top-down DIB, so y = 0 is the top row as in header coordinates. The
  // bitmap is selected into a memory DC so that GDI painting lands in it, and the old object is
  // kept for the destructor.
  TBandImage(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  // Puts the original object back before deleting, because a bitmap still selected into a DC
  // cannot be deleted.
  ~TBandImage() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Copies would delete the same DC and bitmap twice.
  TBandImage(const TBandImage&) = delete;
  TBandImage& operator=(const TBandImage&) = delete;
  HDC dc() const { return dc_; }
  // GetPixel on the selected DIB reads back exactly what the header painted.
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Each test builds its own tree through MakePaintTree, paints it with Render and compares pixels
// between renders or against system colours.
class HeaderPaintTest : public test::TreeTest {
 protected:
  // Columns are 100 pixels wide, so column i covers x from 100 * i up to 100 * i + 100. With three
  // columns, column 1 spans 100..199. Each column is captioned "Name".
  TBaseLazyTree* MakePaintTree(int columns) {
    TBaseLazyTree* tree = MakeShownTree(400, 100);
    // Plain drawing: the themed parts depend on the desktop's theme.
    tree->DoStateChange({}, {TLazyTreeState::tsUseThemes});
    TLTHeader& header = tree->Header();
    for (int i = 0; i < columns; ++i) {
      TLazyTreeColumn* c = header.Columns().Add();
      c->SetText(u"Name");
      c->SetWidth(100);
    }
    header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoVisible, HO::hoShowSortGlyphs});
    return tree;
  }
  // Each call returns a fresh image of the header rectangle, so two renders of one tree can be
  // compared pixel by pixel.
  static std::unique_ptr<TBandImage> Render(TBaseLazyTree& tree) {
    TLTHeader& header = tree.Header();
    auto image = std::make_unique<TBandImage>(header.HeaderRect().Width(), static_cast<int>(header.Height()));
    header.PaintHeader(image->dc(), header.HeaderRect());
    return image;
  }
  // The pixels of the caption's colour within [left, right).
  static std::vector<POINT> TextPixels(const TBandImage& image, int left, int right) {
    // Rows 0, 1 and the last two are skipped so that edge lines never count as caption. Black is
    // taken as the caption's colour. The scan runs row by row, so two results of the same shape
    // can be paired index by index.
    std::vector<POINT> found;
    for (int y = 2; y < image.height() - 2; ++y)
      for (int x = left; x < right; ++x)
        if (image.At(x, y) == RGB(0, 0, 0)) found.push_back({x, y});
    return found;
  }
  static COLORREF Sys(int index) { return GetSysColor(index); }
};

TEST_F(HeaderPaintTest, TheSortGlyphAppearsInTheSortColumnOnly) {
  TBaseLazyTree* tree = MakePaintTree(3);
  TLTHeader& header = tree->Header();
  auto plain = Render(*tree);
  // Only the sort column changes between the two renders, so every pixel that differs must belong
  // to the sort glyph.
  header.SetSortColumn(1);
  auto sorted = Render(*tree);
  // Where the layout puts it.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, header.Font().Handle());
  plat::TPoint glyph, sort;
  plat::TRect text;
  // The rectangle is column 1's cell (100..200) inset by 2, as PaintHeader passes it. Only
  // horizontal positions are checked, so its bottom edge does not affect sort.X.
  header.Columns().ColumnByIndex(1)->LayoutHeaderCell(dc, {102, 2, 198, 15}, false, true, glyph, sort, text);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  int w = 0, h = 0;
  // The width of the utility images is the width of the sort glyph.
  ImageList_GetIconSize(SharedImageList(TSharedImageList::Utilities), &w, &h);
  int changed = 0;
  for (int y = 0; y < plain->height(); ++y) {
    for (int x = 0; x < plain->width(); ++x) {
      if (plain->At(x, y) == sorted->At(x, y)) continue;
      ++changed;
      // Every changed pixel lies within [sort.X, sort.X + w), the horizontal span of the sort
      // glyph.
      EXPECT_GE(x, sort.X) << x << "," << y;
      EXPECT_LT(x, sort.X + w) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_GE(sort.X, text.Right) << "right of the caption";
}

TEST_F(HeaderPaintTest, TheCaptionIsDrawnAndAPressedCellMovesByOnePixel) {
  TBaseLazyTree* tree = MakePaintTree(2);
  TLTHeader& header = tree->Header();
  auto normal = Render(*tree);
  const std::vector<POINT> text = TextPixels(*normal, 100, 200);
  ASSERT_FALSE(text.empty());
  // x = 150 lies in column 1. The negative y is a point in the header band above the client area,
  // which is how the columns are addressed.
  header.Columns().PressColumnAt({150, -8});
  ASSERT_EQ(header.Columns().DownIndex(), 1);
  auto pressed = Render(*tree);
  const std::vector<POINT> moved = TextPixels(*pressed, 100, 200);
  // A uniform shift keeps both the count and the row-major order of the pixels, so moved[i] must
  // equal text[i] offset by (1, 1).
  ASSERT_EQ(moved.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(moved[i].x, text[i].x + 1);
    EXPECT_EQ(moved[i].y, text[i].y + 1);
  }
  // Column 0 spans x 0..99. With an empty caption, DrawHeaderCaption is not called for it, so no
  // black pixel appears there.
  header.Columns().ColumnByIndex(0)->SetText(u"");
  EXPECT_TRUE(TextPixels(*Render(*tree), 0, 100).empty()) << "an empty caption draws nothing";
}

TEST_F(HeaderPaintTest, ThickAndFlatButtonsHaveTheirEdges) {
  struct Case {
    TLTHeaderStyle style;
    int bottom, aboveBottom, top;
  } cases[] = {
      {TLTHeaderStyle::hsThickButtons, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
      {TLTHeaderStyle::hsFlatButtons, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT},
  };
  TBaseLazyTree* tree = MakePaintTree(2);
  TLTHeader& header = tree->Header();
  // Column 1's caption is cleared so that the probes at x = 150 hit the face and the edges, not
  // text.
  header.Columns().ColumnByIndex(1)->SetText(u"");
  for (const Case& k : cases) {
    // Thick buttons take EdgeFor's default branch (EDGE_RAISED, soft), which gives a dark shadow
    // with a shadow inside it at the bottom. Flat buttons use BDR_RAISEDINNER, a single shadow
    // line with face above it.
    header.SetStyle(k.style);
    auto image = Render(*tree);
    const int bottom = image->height() - 1;
    EXPECT_EQ(image->At(150, bottom), Sys(k.bottom)) << static_cast<int>(k.style);
    EXPECT_EQ(image->At(150, bottom - 1), Sys(k.aboveBottom)) << static_cast<int>(k.style);
    EXPECT_EQ(image->At(150, 0), Sys(k.top)) << static_cast<int>(k.style);
    // BF_MIDDLE fills the inside of the edge with the button face.
    EXPECT_EQ(image->At(150, bottom / 2), Sys(COLOR_BTNFACE)) << static_cast<int>(k.style);
  }
}

TEST_F(HeaderPaintTest, TheXPStyleDrawsItsFaceAndBottomShade) {
  TBaseLazyTree* tree = MakePaintTree(1);
  TLTHeader& header = tree->Header();
  // Without a caption, the probes at x = 50 see only the face and the shade lines.
  header.Columns().ColumnByIndex(0)->SetText(u"");
  header.SetStyle(TLTHeaderStyle::hsXPStyle);
  auto image = Render(*tree);
  const int bottom = image->height() - 1;
  EXPECT_EQ(image->At(50, 5), RGB(235, 234, 219));
  EXPECT_EQ(image->At(50, bottom), RGB(203, 199, 184));
  // The shade steps are lround(32/3) = 11, lround(35/3) = 12 and lround(35/3) = 12, so bottom - 2
  // is (224, 222, 207) and bottom - 1 is (213, 210, 195).
  EXPECT_EQ(image->At(50, bottom - 1), RGB(235 - 22, 234 - 24, 219 - 24));
  EXPECT_EQ(image->At(50, bottom - 2), RGB(235 - 11, 234 - 12, 219 - 12));
  // The separator's dark line is at r.right - 2 = 98 and runs from row top + 3 down, so y = 6
  // falls on it.
  EXPECT_EQ(image->At(98, 6), RGB(199, 197, 178)) << "right border";
  // The band behind the columns is drawn as one XP face across the whole header rectangle, so x =
  // 300, past the only column, has the face colour.
  EXPECT_EQ(image->At(300, 5), RGB(235, 234, 219)) << "the band right of the columns";
}

TEST_F(HeaderPaintTest, ARightAlignedCaptionEndsASpacingLeftOfTheSortGlyph) {
  TBaseLazyTree* tree = MakePaintTree(1);
  TLazyTreeColumn* c = tree->Header().Columns().ColumnByIndex(0);
  c->SetAlignment(plat::taRightJustify);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, tree->Header().Font().Handle());
  int w = 0, h = 0;
  ImageList_GetIconSize(SharedImageList(TSharedImageList::Utilities), &w, &h);
  plat::TPoint glyph, sort;
  plat::TRect text;
  // The client rectangle is column 0's cell inset by 2, 96 pixels wide. Right alignment starts at
  // 96 - margin and places the sort glyph first, so sort.X = 2 + 96 - margin - w. The caption then
  // ends a Spacing to its left.
  const plat::TRect client{2, 2, 98, 15};
  c->LayoutHeaderCell(dc, client, false, true, glyph, sort, text);
  EXPECT_EQ(sort.X, client.Right - c->Margin() - w);
  EXPECT_EQ(text.Right, sort.X - c->Spacing());
  // A caption too wide for the cell stops short of the sort glyph.
  c->SetText(u"A caption much wider than the column can show");
  c->SetAlignment(plat::taLeftJustify);
  c->LayoutHeaderCell(dc, client, false, true, glyph, sort, text);
  EXPECT_EQ(sort.X, client.Right - c->Margin() - w);
  EXPECT_LE(text.Right, sort.X - c->Spacing());
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  // Painted: the caption changes nothing from a Spacing left of the glyph on.
  tree->Header().SetSortColumn(0);
  auto withCaption = Render(*tree);
  // The same layout without the caption: an advanced owner draw that takes
  // the text over and draws nothing.
  TLTHeader& header = tree->Header();
  // Both advanced events are set, so PaintHeader uses the advanced path instead of plain owner
  // draw.
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoOwnerDraw});
  int claimed = 0;
  // For a column the query claims only the text. PaintHeader then skips DrawHeaderCaption and
  // hands hpeText to OnAdvancedHeaderDraw, which draws nothing here.
  tree->OnHeaderDrawQueryElements = [](TLTHeader*, THeaderPaintInfo& info, THeaderPaintElements& elements) {
    if (info.Column) elements = {THeaderPaintElement::hpeText};
  };
  tree->OnAdvancedHeaderDraw = [&](TLTHeader*, THeaderPaintInfo&, THeaderPaintElements elements) {
    if (elements.Contains(THeaderPaintElement::hpeText)) ++claimed;
  };
  auto withoutCaption = Render(*tree);
  // There is one column and one claim, so the band's query claimed no text.
  EXPECT_EQ(claimed, 1);
  int captionPixels = 0;
  for (int y = 0; y < withCaption->height(); ++y) {
    for (int x = 0; x < 100; ++x) {
      if (withCaption->At(x, y) == withoutCaption->At(x, y)) continue;
      ++captionPixels;
      // The painted layout uses the long left-aligned caption, the same as the second layout call,
      // so every caption pixel lies at or left of sort.X - Spacing.
      EXPECT_LT(x, sort.X - c->Spacing() + 1) << x << "," << y;
    }
  }
  EXPECT_GT(captionPixels, 0);
}

// A list of one solid green 16 x 16 image for the header's glyphs.
plat::UniqueHimagelist GreenImages() {
  // The mask is needed so that an all-black mask can mark every pixel as opaque.
  plat::UniqueHimagelist list(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0));
  HDC screen = GetDC(nullptr);
  // A bitmap compatible with the screen has its colour depth; one compatible with a fresh memory
  // DC would be monochrome.
  HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, image);
  RECT all{0, 0, 16, 16};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  DeleteObject(green);
  SelectObject(dc, mask);
  PatBlt(dc, 0, 0, 16, 16, BLACKNESS);  // every pixel opaque
  // The bitmaps are taken out of the DC before ImageList_Add, which keeps its own copies, so both
  // are deleted afterwards.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ImageList_Add(list.get(), image, mask);
  DeleteObject(image);
  DeleteObject(mask);
  return list;
}

// Shows the header's images and gives the first column image 0.
TLazyTreeColumn* ShowGlyphInFirstColumn(TLTHeader& header, HIMAGELIST images) {
  // hoShowImages, the image list and an image index of 0 or more are all needed before PaintHeader
  // sets showGlyph.
  header.SetImages(images);
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoShowImages});
  TLazyTreeColumn* column = header.Columns().ColumnByIndex(0);
  column->SetImageIndex(0);
  return column;
}

// Counts exact matches over the full height within [left, right).
int CountColour(const TBandImage& image, int left, int right, COLORREF colour) {
  int found = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = left; x < right; ++x)
      if (image.At(x, y) == colour) ++found;
  return found;
}

TEST_F(HeaderPaintTest, ADisabledCaptionIsEmbossed) {
  TBaseLazyTree* tree = MakePaintTree(2);
  TLazyTreeColumn* c = tree->Header().Columns().ColumnByIndex(1);
  // Removing coEnabled makes PaintHeader pass enabled = false, which draws the caption twice:
  // highlight shifted by (1, 1), then shadow.
  c->SetOptions(c->Options() - TLTColumnOptions{TLTColumnOption::coEnabled});
  auto image = Render(*tree);
  const COLORREF shadow = Sys(COLOR_BTNSHADOW);
  const COLORREF highlight = Sys(COLOR_BTNHIGHLIGHT);
  // The caption's strokes are shadow with the highlight one pixel down and
  // right where the shadow does not cover it; none is drawn in the font's colour.
  EXPECT_TRUE(TextPixels(*image, 100, 200).empty());
  int shadowPixels = 0;
  int highlightBelow = 0;
  // The scan stays inside column 1's inner area, so the (x + 1, y + 1) probe is still within the
  // cell.
  for (int y = 3; y < image->height() - 3; ++y) {
    for (int x = 104; x < 196; ++x) {
      if (image->At(x, y) != shadow) continue;
      ++shadowPixels;
      const COLORREF below = image->At(x + 1, y + 1);
      if (below == highlight) ++highlightBelow;
    }
  }
  EXPECT_GT(shadowPixels, 0);
  EXPECT_GT(highlightBelow, 0);
  EXPECT_FALSE(TextPixels(*image, 0, 100).empty()) << "the enabled column draws as usual";
}

TEST_F(HeaderPaintTest, AScrolledColumnNeverPaintsOverTheFixedColumnLeftOfIt) {
  TBaseLazyTree* tree = MakePaintTree(3);
  TLTHeader& header = tree->Header();
  TLazyTreeColumn* fixed = header.Columns().ColumnByIndex(0);
  // A fixed column is placed before the horizontal offset is applied, so it does not move.
  fixed->SetOptions(fixed->Options() + TLTColumnOptions{TLTColumnOption::coFixed});
  fixed->SetText(u"");
  // Right alignment puts column 2's caption at the right end of its cell, which lands in 100..150
  // once the column is scrolled.
  header.Columns().ColumnByIndex(2)->SetAlignment(plat::taRightJustify);
  header.SetStyle(TLTHeaderStyle::hsXPStyle);
  auto unscrolled = Render(*tree);
  // The other columns moved 150 pixels left: the second one lies under the fixed one.
  TBandImage scrolled(unscrolled->width(), unscrolled->height());
  // With offset -150, column 1 spans -50..50 and column 2 spans 50..150. Column 1's clip runs from
  // 100 to max(50, 100) = 100 and is empty, so it is skipped. Column 2 is clipped to 100..150.
  header.Columns().PaintHeader(scrolled.dc(), header.HeaderRect(), -150);
  for (int y = 0; y < scrolled.height(); ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(scrolled.At(x, y), unscrolled->At(x, y)) << x << "," << y;
  // Right of it the third column's right-aligned caption shows, moved with the offset.
  EXPECT_FALSE(TextPixels(scrolled, 100, 150).empty());
}

TEST_F(HeaderPaintTest, TheHeaderGlyphShowsUnlessTheSortGlyphCoversIt) {
  plat::UniqueHimagelist images = GreenImages();
  TBaseLazyTree* tree = MakePaintTree(1);
  TLTHeader& header = tree->Header();
  TLazyTreeColumn* c = ShowGlyphInFirstColumn(header, images.get());
  header.SetSortColumn(0);
  const COLORREF green = RGB(0, 255, 0);
  struct Case {
    int width;
    TBiDiMode bidi;
    bool glyphShown;
  } cases[] = {
      {200, TBiDiMode::bdLeftToRight, true},
      // Too narrow: the sort glyph is pulled left over the header glyph.
      {40, TBiDiMode::bdLeftToRight, false},
      // Right to left the sort glyph sits left of the glyph, which stays.
      {40, TBiDiMode::bdRightToLeft, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    SCOPED_TRACE(static_cast<int>(k.bidi));
    // At width 40 the inner area is 36 wide. Left to right, the sort glyph is clamped to the right
    // margin and starts before the header glyph's right edge, so PaintHeader treats the glyph as
    // covered and skips it. Right to left, that check never applies.
    c->SetWidth(k.width);
    c->SetBiDiMode(k.bidi);
    auto image = Render(*tree);
    EXPECT_EQ(CountColour(*image, 0, k.width, green) > 0, k.glyphShown);
  }
}

TEST_F(HeaderPaintTest, ADisabledColumnsGlyphIsGreyed) {
  plat::UniqueHimagelist images = GreenImages();
  TBaseLazyTree* tree = MakePaintTree(1);
  TLTHeader& header = tree->Header();
  TLazyTreeColumn* c = ShowGlyphInFirstColumn(header, images.get());
  c->SetText(u"");
  c->SetAlignment(plat::taLeftJustify);
  auto enabled = Render(*tree);
  // The caption is empty and the alignment is left, so the whole 16 x 16 glyph sits inside column
  // 0 and all 256 green pixels show.
  ASSERT_EQ(CountColour(*enabled, 0, 100, RGB(0, 255, 0)), 16 * 16);
  c->SetOptions(c->Options() - TLTColumnOptions{TLTColumnOption::coEnabled});
  auto disabled = Render(*tree);
  // Where the glyph was the pixels are grey now, and not the face's colour.
  int glyphPixels = 0;
  for (int y = 0; y < enabled->height(); ++y) {
    for (int x = 0; x < 100; ++x) {
      if (enabled->At(x, y) != RGB(0, 255, 0)) continue;
      ++glyphPixels;
      const COLORREF p = disabled->At(x, y);
      // DrawImageDisabled must give a grey pixel, with equal channels, wherever the green glyph
      // was.
      ASSERT_TRUE(GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p)) << std::hex << p;
      // The greyed glyph stays visible; it is not merely erased to the face colour.
      ASSERT_NE(p, Sys(COLOR_BTNFACE)) << x << "," << y;
    }
  }
  EXPECT_EQ(glyphPixels, 16 * 16);
}

TEST_F(HeaderPaintTest, TheXPStyleShowsHotAndPressedCells) {
  TBaseLazyTree* tree = MakePaintTree(2);
  TLTHeader& header = tree->Header();
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoHotTrack});
  header.SetStyle(TLTHeaderStyle::hsXPStyle);
  for (int i = 0; i < 2; ++i) header.Columns().ColumnByIndex(i)->SetText(u"");

  // Hot: the light face over a strip of the utility images along the bottom.
  header.Columns().UpdateHoverColumn({150, -8});
  ASSERT_EQ(header.Columns().HoverIndex(), 1);
  auto hot = Render(*tree);
  // bottom is the height itself, not the last row, so bottom - 3 + y covers the three lowest rows
  // where the strip lies.
  const int bottom = hot->height();
  EXPECT_EQ(hot->At(150, 5), RGB(250, 248, 243));
  EXPECT_EQ(hot->At(50, 5), RGB(235, 234, 219)) << "the other cell";
  // The strip is images 6, 7 ... 7, 8 of the utility list, 16 x 3 each:
  // the middle pieces at left + 16, + 32, ... and the end at right - 16.
  TBandImage strip(16, 3);
  HIMAGELIST utilities = SharedImageList(TSharedImageList::Utilities);
  struct Piece {
    int image, left;
  } pieces[] = {{6, 100}, {7, 116}, {7, 164}, {8, 184}};
  int stripPixels = 0;
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(piece.left);
    RECT all{0, 0, 16, 3};
    // Each reference tile is drawn over the hot face, so that any transparent parts blend exactly
    // as in the header.
    HBRUSH face = CreateSolidBrush(RGB(250, 248, 243));
    FillRect(strip.dc(), &all, face);
    DeleteObject(face);
    ImageList_Draw(utilities, piece.image, strip.dc(), 0, 0, ILD_NORMAL);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(hot->At(piece.left + x, bottom - 3 + y), strip.At(x, y)) << x << "," << y;
        if (strip.At(x, y) != RGB(250, 248, 243)) ++stripPixels;
      }
  }
  EXPECT_GT(stripPixels, 0) << "the strip shows";

  // Pressed: the darker face inside a frame of three nested lines.
  header.Columns().UpdateHoverColumn({-1, -100});
  header.Columns().PressColumnAt({150, -8});
  ASSERT_EQ(header.Columns().DownIndex(), 1);
  auto pressed = Render(*tree);
  const int middle = bottom / 2;
  struct Probe {
    int x, y;
    COLORREF colour;
  } probes[] = {
      {150, middle, RGB(222, 223, 216)}, {100, middle, RGB(165, 165, 151)}, {150, bottom - 1, RGB(165, 165, 151)},
      {199, middle, RGB(165, 165, 151)}, {101, middle, RGB(193, 194, 184)}, {150, 0, RGB(193, 194, 184)},
      {102, middle, RGB(208, 209, 201)}, {150, 1, RGB(208, 209, 201)},
  };
  for (const Probe& probe : probes) EXPECT_EQ(pressed->At(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
}

}  // namespace
}  // namespace lazytree
