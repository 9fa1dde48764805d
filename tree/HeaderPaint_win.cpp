// Header painting: the band's background and one cell per visible column
// (edge, themed or XP-like face, glyph, caption, sort glyph, drop mark) with
// the three owner-draw levels, drawn into the columns' 32-bit bitmap and
// copied to the target in one blit; and the layout of a cell's content.
#include <windows.h>

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/Color.h"
#include "platform/gdi/ImageList.h"
#include "tree/BaseLazyTree.h"
#include "tree/SharedResources_win.h"
#include "tree/TreeHeader.h"
#include "tree/TreeText_win.h"

namespace lazytree {

using HO = TLTHeaderOption;
using CO = TLTColumnOption;
using PE = THeaderPaintElement;

namespace {

// Images of the shared utility list the header draws.
constexpr int kDropMarkLeft = 0;
// Indices into the shared utility image list; only their use below is fixed here.
constexpr int kDropMarkRight = 1;
constexpr int kSortDescending = 2;
constexpr int kSortAscending = 3;
constexpr int kSortDescendingThemed = 4;
constexpr int kSortAscendingThemed = 5;
// The three hot-strip pieces are laid as 16-pixel tiles along a cell's bottom three rows by
// DrawXPHeaderButton.
constexpr int kXPHotLeft = 6;
constexpr int kXPHotMiddle = 7;
constexpr int kXPHotRight = 8;

// Turns a TColor into a COLORREF through plat::ColorToRGB for GDI calls.
COLORREF Rgb(plat::TColor color) { return static_cast<COLORREF>(plat::ColorToRGB(color)); }

// A null list yields 0 x 0, so the layout gives a missing image list no room.
SIZE ImageSize(HIMAGELIST list) {
  int w = 0;
  int h = 0;
  if (list) ImageList_GetIconSize(list, &w, &h);
  return {w, h};
}

// Polyline leaves out the last point of the path, so callers pass one pixel beyond the end they
// want drawn.
void Line(HDC dc, COLORREF color, std::initializer_list<POINT> points) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  std::vector<POINT> p(points);
  Polyline(dc, p.data(), static_cast<int>(p.size()));
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The themed header parts, when the tree uses themes and the system has a
// header theme; otherwise the plain paths draw. The theme library is loaded
// only when asked for, as the tree's theme test does.
class THeaderTheme {
 public:
  // A null window opens no theme. The three functions are looked up in uxtheme.dll, and the theme
  // is opened only if all of them are found, so any failure leaves theme_ null.
  explicit THeaderTheme(HWND window) {
    if (!window) return;
    library_ = LoadLibraryW(L"uxtheme.dll");
    if (!library_) return;
    open_ = Function<decltype(&OpenThemeData)>("OpenThemeData");
    close_ = Function<decltype(&CloseThemeData)>("CloseThemeData");
    draw_ = Function<decltype(&DrawThemeBackground)>("DrawThemeBackground");
    if (open_ && close_ && draw_) theme_ = open_(window, L"HEADER");
  }
  // The theme is closed before FreeLibrary, because close_ points into the library.
  ~THeaderTheme() {
    if (theme_) close_(theme_);
    if (library_) FreeLibrary(library_);
  }
  THeaderTheme(const THeaderTheme&) = delete;
  THeaderTheme& operator=(const THeaderTheme&) = delete;
  // Draw calls draw_ directly, so callers check this first; PaintHeader only calls Draw when
  // themed is true.
  explicit operator bool() const { return theme_ != nullptr; }
  void Draw(HDC dc, int part, int state, const RECT& r) const { draw_(theme_, dc, part, state, &r, nullptr); }

 private:
  template <class F>
  F Function(const char* name) {
    // GetProcAddress returns FARPROC; going through a plain function pointer allows the cast to
    // the typed pointer.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library_, name)));
  }
  HMODULE library_ = nullptr;
  decltype(&OpenThemeData) open_ = nullptr;
  decltype(&CloseThemeData) close_ = nullptr;
  decltype(&DrawThemeBackground) draw_ = nullptr;
  HTHEME theme_ = nullptr;
};

struct TEdgeStyle {
  UINT edge;
  UINT flags;
};

// DrawEdge arguments by header style; `right` adds the right border.
TEdgeStyle EdgeFor(TLTHeaderStyle style, bool down, bool hot, bool right) {
  const UINT r = right ? BF_RIGHT : 0;
  switch (style) {
    case TLTHeaderStyle::hsFlatButtons:
      if (down) return {BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE | BF_ADJUST};
      return {BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_ADJUST | r};
    case TLTHeaderStyle::hsPlates:
      if (down) return {BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE | BF_ADJUST};
      if (hot) return {BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_ADJUST | r};
      return {BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST};
    default:
      if (down) return {EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST | BF_FLAT};
      return {EDGE_RAISED, BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_SOFT | BF_ADJUST | r};
  }
}

}  // namespace

// The XP-like button face of the header without themes.
void DrawXPHeaderButton(HDC dc, const RECT& r, bool hot, bool pressed, bool showRightBorder) {
  constexpr COLORREF kNormalFace = RGB(235, 234, 219);
  // The pressed face takes precedence over the hot one, and the hot one over the normal face.
  Fill(dc, r, pressed ? RGB(222, 223, 216) : hot ? RGB(250, 248, 243) : kNormalFace);
  if (!pressed && !hot && showRightBorder) {
    // Two-pixel separator, dark then white, drawn only on a normal cell. It covers rows top + 3
    // through bottom - 6, because Polyline leaves out the end point.
    Line(dc, RGB(199, 197, 178), {{r.right - 2, r.top + 3}, {r.right - 2, r.bottom - 5}});
    Line(dc, RGB(255, 255, 255), {{r.right - 1, r.top + 3}, {r.right - 1, r.bottom - 5}});
  }
  if (pressed) {
    // The path ends at r.top - 1, so the right column is drawn up to and including r.top.
    Line(dc, RGB(165, 165, 151),
         {{r.left, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}});
    Line(dc, RGB(193, 194, 184), {{r.left + 1, r.bottom - 2}, {r.left + 1, r.top}, {r.right - 1, r.top}});
    Line(dc, RGB(208, 209, 201), {{r.left + 2, r.bottom - 2}, {r.left + 2, r.top + 1}, {r.right - 1, r.top + 1}});
  } else if (hot) {
    HIMAGELIST images = SharedImageList(TSharedImageList::Utilities);
    const int y = r.bottom - 3;
    const int width = r.right - r.left;
    // Middle tiles repeat every 16 pixels until the next one would reach the last 16 pixels; the
    // right tile at r.right - 16 may overlap the last middle. For cell 100..200, the middles are
    // at 116..180 and the right tile is at 184.
    if (width > 32) {
      ImageList_Draw(images, kXPHotLeft, dc, r.left, y, ILD_NORMAL);
      for (int x = r.left + 16;; x += 16) {
        ImageList_Draw(images, kXPHotMiddle, dc, x, y, ILD_NORMAL);
        if (x + 32 >= r.right) break;
      }
      ImageList_Draw(images, kXPHotRight, dc, r.right - 16, y, ILD_NORMAL);
    } else {
      // In a cell 32 pixels wide or less, the right tile goes at the end and half the width of the
      // left tile covers the left part.
      ImageList_Draw(images, kXPHotRight, dc, r.right - 16, y, ILD_NORMAL);
      ImageList_DrawEx(images, kXPHotLeft, dc, r.left, y, width / 2, 3, CLR_NONE, CLR_NONE, ILD_NORMAL);
    }
  } else {
    // Three lines shading from the face to the bottom colour.
    constexpr int kEndR = 203, kEndG = 199, kEndB = 184;
    // The steps divide each channel's drop to the end colour by three. For example, red gives (235
    // - 203) / 3 = 10.67, which rounds to 11, so red goes 224, 213, 203.
    const int stepR = static_cast<int>(std::lround((235 - kEndR) / 3.0));
    const int stepG = static_cast<int>(std::lround((234 - kEndG) / 3.0));
    const int stepB = static_cast<int>(std::lround((219 - kEndB) / 3.0));
    Line(dc, RGB(235 - stepR, 234 - stepG, 219 - stepB), {{r.left, r.bottom - 3}, {r.right, r.bottom - 3}});
    Line(dc, RGB(235 - 2 * stepR, 234 - 2 * stepG, 219 - 2 * stepB), {{r.left, r.bottom - 2}, {r.right, r.bottom - 2}});
    Line(dc, RGB(kEndR, kEndG, kEndB), {{r.left, r.bottom - 1}, {r.right, r.bottom - 1}});
  }
}

// A caption cut with an ellipsis to its bounds; embossed when disabled.
void DrawHeaderCaption(TLTHeader& header, HDC dc, const std::u16string& caption, RECT bounds, bool enabled, bool hot,
                       UINT format) {
  // The caption is measured first, and the ellipsis is applied only when it is wider than the
  // bounds.
  std::u16string text = caption;
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
  if (size.cx > bounds.right - bounds.left) text = ShortenWithEllipsis(dc, caption, bounds.right - bounds.left, 0);
  SetBkMode(dc, TRANSPARENT);
  auto draw = [&](RECT r) {
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r, format);
  };
  if (enabled) {
    // The hot colour comes from the tree's colours, and only when the header has a tree; otherwise
    // the font colour is used.
    const plat::TColor color =
        hot && header.Tree() ? header.Tree()->Colors().Color(TLTColors::HeaderHotColor) : header.Font().Color();
    SetTextColor(dc, Rgb(color));
    draw(bounds);
  } else {
    // The highlight is drawn first and one pixel down and right, then the shadow at the bounds.
    // The shadow covers the highlight except along its lower right, which gives the embossed look.
    RECT shifted = bounds;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, Rgb(plat::clBtnHighlight));
    draw(shifted);
    SetTextColor(dc, Rgb(plat::clBtnShadow));
    draw(bounds);
  }
}

void TLazyTreeColumn::LayoutHeaderCell(HDC dc, const plat::TRect& client, bool useGlyph, bool useSort,
                                       plat::TPoint& glyphPos, plat::TPoint& sortPos, plat::TRect& textBounds) {
  // It returns without touching any output when there is nothing to place. Likewise glyphPos is
  // set only with useGlyph and sortPos only with useSort, so callers initialise them. Positions
  // are computed relative to client and offset by client.Left and client.Top at the end.
  if (text_.empty() && !useGlyph && !useSort) return;
  TLTHeader* header = Owner() ? &Owner()->Header() : nullptr;
  const bool rtl = UseRightToLeftReading();
  plat::TAlignment alignment = alignment_;
  // Right to left reading mirrors the alignment, so left and right justification swap.
  if (rtl && alignment == plat::taLeftJustify)
    alignment = plat::taRightJustify;
  else if (rtl && alignment == plat::taRightJustify)
    alignment = plat::taLeftJustify;
  const int cw = client.Width();
  const int ch = client.Height();
  const SIZE glyph = useGlyph && header ? ImageSize(header->Images()) : SIZE{0, 0};
  const SIZE sort = useSort ? ImageSize(SharedImageList(TSharedImageList::Utilities)) : SIZE{0, 0};
  const int gw = glyph.cx, gh = glyph.cy, sw = sort.cx, sh = sort.cy;
  int sx = 0;
  int sy = useSort ? (ch - sh) / 2 : 0;
  int tw = 0, th = 0, textSpacing = 0;
  if (!text_.empty()) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text_.c_str()), static_cast<int>(text_.size()), &extent);
    // The text width gets 2 extra pixels. textSpacing stays 0 for an empty caption, so no gap is
    // reserved after it.
    tw = extent.cx + 2;
    th = extent.cy;
    textSpacing = spacing_;
  }
  int gx = 0, gy = 0, tx = 0, ty = 0;
  // Glyph left or right puts glyph and text side by side; the other layouts stack them vertically.
  const bool side = layout_ == TLTHeaderColumnLayout::blGlyphLeft || layout_ == TLTHeaderColumnLayout::blGlyphRight;
  const bool glyphLeft = useGlyph && layout_ == TLTHeaderColumnLayout::blGlyphLeft;
  const bool glyphRight = useGlyph && layout_ == TLTHeaderColumnLayout::blGlyphRight;

  if (useSort && !useGlyph && text_.empty()) {
    // A cell showing only a sort glyph centres it both ways.
    sx = (cw - sw) / 2;
    sy = (ch - sh) / 2;
  } else {
    if (side || !useGlyph) {
      gy = (ch - gh) / 2;
      ty = (ch - th) / 2;
    } else if (layout_ == TLTHeaderColumnLayout::blGlyphTop) {
      // Glyph on top: the glyph, spacing and text are centred as one block, with the glyph first.
      // The branch below puts the text first.
      gy = (ch - gh - th - textSpacing) / 2;
      ty = gy + gh + textSpacing;
    } else {
      ty = (ch - gh - th - textSpacing) / 2;
      gy = ty + th + textSpacing;
    }
    if (alignment == plat::taLeftJustify) {
      int x = margin_;
      // Right to left with left alignment, the sort glyph comes first at the margin.
      if (rtl && useSort) {
        sx = x;
        x += sw + spacing_;
      }
      if (side) {
        if (glyphLeft) {
          gx = x;
          x += gw + spacing_;
        }
        tx = x;
        x += tw + textSpacing;
        if (glyphRight) {
          gx = x;
          x += gw + spacing_;
        }
      } else {
        tx = x;
        if (!useGlyph) {
          x += tw + textSpacing;
        } else {
          // The glyph is centred, but never left of x; x then moves past whichever of glyph or
          // text reaches further right.
          gx = std::max((cw - gw) / 2, x);
          x = std::max(gx + gw + spacing_, tx + tw + textSpacing);
        }
      }
      if (!rtl && useSort) sx = x;
    } else if (alignment == plat::taCenter) {
      if (side) {
        int x = (cw - gw - textSpacing - tw) / 2;
        if (glyphLeft) {
          gx = x;
          x += gw + textSpacing;
        }
        tx = x;
        if (glyphRight) gx = x + tw + textSpacing;
      } else {
        gx = (cw - gw) / 2;
        // The text is moved left by half the sort width so that the sort glyph fits to its right.
        tx = (cw - tw) / 2 - (useSort ? sw / 2 : 0);
      }
      int minLeft = tx;
      int maxRight = tx + tw;
      if (useGlyph) {
        minLeft = std::min(minLeft, gx);
        maxRight = std::max(maxRight, gx + gw);
      }
      // The sort glyph goes a spacing beyond the outermost of text and glyph, to the left when
      // right to left.
      if (useSort) sx = rtl ? minLeft - spacing_ - sw : maxRight + spacing_;
    } else {
      // Right alignment walks leftwards from the right margin; left to right, the sort glyph is
      // placed first.
      int x = cw - margin_;
      if (!rtl && useSort) {
        sx = x - sw;
        x -= sw + spacing_;
      }
      if (side) {
        if (glyphRight) {
          gx = x - gw;
          x -= gw + spacing_;
        }
        tx = x - tw;
        x -= tw + textSpacing;
        if (glyphLeft) {
          gx = x - gw;
          x -= gw + spacing_;
        }
      } else {
        tx = x - tw;
        if (!useGlyph) {
          x -= tw + textSpacing;
        } else {
          gx = (cw - gw) / 2;
          // The centred glyph is pushed left if it would come within a spacing of the position
          // reached so far.
          if (gx + gw > x - spacing_) gx = x - gw - spacing_;
          x = std::min(gx - spacing_, tx - textSpacing);
        }
      }
      if (rtl && useSort) sx = x - sw;
    }
  }

  // Keep everything inside the margins; the sort glyph wins over the
  // glyph, and both over the caption.
  int minLeft = margin_;
  int maxRight = cw - margin_;
  if (useSort) {
    // Left to right, the sort glyph is pulled back inside the right margin and everything else
    // must end a spacing left of it. It is then kept right of the left margin, so in a cell too
    // narrow it may cover the glyph. PaintHeader detects that and skips the glyph.
    if (!rtl) {
      if (sx + sw > maxRight) sx = maxRight - sw;
      maxRight = sx - spacing_;
      sx = std::max(sx, margin_);
    } else {
      // Right to left, the sort glyph is kept right of the left margin and everything else starts
      // a spacing to its right.
      sx = std::max(sx, margin_);
      minLeft = sx + sw + spacing_;
    }
    sortPos = {sx + client.Left, sy + client.Top};
  }
  if (useGlyph) {
    // The glyph gets the same clamp as the sort glyph, and then bounds the text on its own side.
    if (gx + gw > maxRight) gx = maxRight - gw;
    if (glyphRight) maxRight = gx - spacing_;
    gx = std::max(gx, minLeft);
    if (glyphLeft) minLeft = gx + gw + spacing_;
    glyphPos = {gx + client.Left, gy + client.Top};
  }
  if (!text_.empty()) {
    // The text only moves right to the minimum; its right end is cut at maxRight, which gives the
    // width for DrawHeaderCaption's ellipsis.
    tx = std::max(tx, minLeft);
    textBounds = {tx + client.Left, ty + client.Top, std::min(tx + tw, maxRight) + client.Left, ty + th + client.Top};
  } else {
    // An empty caption gets an empty rectangle at the client's corner.
    textBounds = {client.Left, client.Top, client.Left, client.Top};
  }
}

// Everything is painted into headerBitmap_, sized to hold both the band and r, then only r is
// copied to the target.
void TLazyTreeColumns::PaintHeader(HDC target, const plat::TRect& r, int horizontalOffset) {
  TBaseLazyTree* tree = Tree();
  if (!tree) return;
  const plat::TRect band = header_.HeaderRect();
  headerBitmap_.SetSize(std::max(band.Right, r.Right), std::max(band.Bottom, r.Bottom));
  plat::TCanvas& canvas = headerBitmap_.Canvas();
  canvas.Font().Assign(&header_.Font());
  HDC dc = canvas.Handle();
  // The font is selected into the bitmap's DC so that measurement and drawing use the header font.
  HGDIOBJ oldFont = SelectObject(dc, header_.Font().Handle());
  const RECT area{r.Left, r.Top, r.Right, r.Bottom};

  const bool ownerDrawOption = header_.Has(HO::hoOwnerDraw);
  // The advanced path needs both events. Plain owner draw is used only when the advanced path is
  // not.
  const bool advanced = ownerDrawOption && tree->OnAdvancedHeaderDraw && tree->OnHeaderDrawQueryElements;
  const bool ownerDraw = ownerDrawOption && tree->OnHeaderDraw && !advanced;
  // The theme is opened only when the tree uses themes; themed also requires the theme to have
  // opened.
  THeaderTheme theme(tree->HasState(TLazyTreeState::tsUseThemes) ? tree->Handle() : nullptr);
  const bool themed = tree->HasState(TLazyTreeState::tsUseThemes) && static_cast<bool>(theme);
  const TLTHeaderStyle style = header_.Style();

  THeaderPaintInfo info;
  info.TargetCanvas = &canvas;
  // Without a bevel on the tree every cell shows its right border.
  info.ShowRightBorder = true;

  // The band's background.
  THeaderPaintElements elements;
  if (advanced) {
    // The band's query gets all of r as its paint rectangle.
    info.PaintRectangle = r;
    tree->DoHeaderDrawQueryElements(info, elements);
  }
  if (advanced && elements.Contains(PE::hpeBackground))
    tree->DoAdvancedHeaderDraw(info, {PE::hpeBackground});
  else if (themed)
    theme.Draw(dc, HP_HEADERITEMRIGHT, HIS_NORMAL, area);
  else if (style == TLTHeaderStyle::hsXPStyle)
    DrawXPHeaderButton(dc, RECT{band.Left, band.Top, band.Right, band.Bottom}, false, false, false);
  else
    Fill(dc, area, Rgb(header_.Background()));

  const HIMAGELIST utilities = SharedImageList(TSharedImageList::Utilities);
  const SIZE utilitySize = ImageSize(utilities);
  // running is the left edge of the next cell in position order.
  int running = band.Left + tree->RightToLeftColumnOffset();
  int clipRight = r.Left;
  bool offsetApplied = false;
  for (TColumnIndex index : positionToIndex_) {
    TLazyTreeColumn* c = Column(index);
    if (!c || !c->Has(CO::coVisible)) continue;
    // The offset is added once, at the first visible column that is not fixed, so fixed columns
    // before it keep their place.
    if (!offsetApplied && !c->Has(CO::coFixed)) {
      running += horizontalOffset;
      offsetApplied = true;
    }
    const RECT cell{running, band.Top, running + c->Width(), band.Bottom};
    running += c->Width();
    // A scrolled column never paints over the fixed columns left of it.
    RECT clip{clipRight, band.Top, std::max<LONG>(cell.right, clipRight), band.Bottom};
    clipRight = clip.right;
    // running only grows, so once a cell starts past r, no later one can intersect it.
    if (cell.left > r.Right) break;
    if (cell.right < r.Left) continue;
    IntersectRect(&clip, &clip, &area);
    if (IsRectEmpty(&clip)) continue;
    // The DC state is saved so that each cell's clip is dropped before the next cell.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);

    // Hover needs hot tracking and an enabled column.
    const bool hover = index == hoverIndex_ && header_.Has(HO::hoHotTrack) && c->Has(CO::coEnabled);
    const bool down = index == downIndex_;
    TLTDropMarkMode dropMark = TLTDropMarkMode::dmmNone;
    // The drop mark shows only on the target column while another column is dragged, on the side
    // given by dropBefore_.
    if (c->Has(CO::coShowDropMark) && index == dropTarget_ && index != dragIndex_)
      dropMark = dropBefore_ ? TLTDropMarkMode::dmmLeft : TLTDropMarkMode::dmmRight;
    const bool enabled = c->Has(CO::coEnabled) && tree->Enabled();
    const bool showGlyph = header_.Has(HO::hoShowImages) && header_.Images() && c->ImageIndex() >= 0;
    const bool showSort = index == header_.SortColumn() && header_.Has(HO::hoShowSortGlyphs);
    const bool ownerDrawn = ownerDraw && c->Style() == TLazyTreeColumnStyle::vsOwnerDraw;

    info.Column = c;
    info.PaintRectangle = {cell.left, cell.top, cell.right, cell.bottom};
    info.IsHoverIndex = hover;
    info.IsDownIndex = down;
    info.IsEnabled = enabled;
    info.ShowHeaderGlyph = showGlyph;
    info.ShowSortGlyph = showSort;
    info.DropMark = dropMark;
    THeaderPaintElements asked;
    if (!ownerDrawn) {
      if (advanced) tree->DoHeaderDrawQueryElements(info, asked);
      if (asked.Contains(PE::hpeBackground)) {
        tree->DoAdvancedHeaderDraw(info, {PE::hpeBackground});
      } else if (themed) {
        theme.Draw(dc, HP_HEADERITEM, down ? HIS_PRESSED : hover ? HIS_HOT : HIS_NORMAL, cell);
      } else if (style == TLTHeaderStyle::hsXPStyle) {
        DrawXPHeaderButton(dc, cell, hover, down, info.ShowRightBorder);
      } else {
        // The hot edge for plates also needs coAllowClick.
        const bool hot = hover && c->Has(CO::coAllowClick) && c->Has(CO::coEnabled);
        const TEdgeStyle edge = EdgeFor(style, down, hot, info.ShowRightBorder);
        RECT face = cell;
        DrawEdge(dc, &face, edge.edge, edge.flags);
      }
    }

    if (ownerDrawn) {
      tree->DoHeaderDraw(canvas, c, info.PaintRectangle, hover, down, dropMark);
    } else {
      // Content is laid out 2 pixels inside the cell, clear of the edges.
      const plat::TRect inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
      const UINT format = DT_NOPREFIX | (c->UseRightToLeftReading() ? DT_RTLREADING : 0);
      plat::TPoint glyphPos;
      plat::TPoint sortPos;
      plat::TRect textRect;
      c->LayoutHeaderCell(dc, inner, showGlyph, showSort, glyphPos, sortPos, textRect);
      // Pressed content shifts by one pixel right and down.
      if (down) {
        glyphPos = {glyphPos.X + 1, glyphPos.Y + 1};
        sortPos = {sortPos.X + 1, sortPos.Y + 1};
        textRect = {textRect.Left + 1, textRect.Top + 1, textRect.Right + 1, textRect.Bottom + 1};
      }
      info.TextRectangle = textRect;
      info.GlyphPos = glyphPos;
      info.SortGlyphPos = sortPos;
      // Elements claimed by the advanced handler, apart from the background, are skipped below and
      // handed to it together afterwards.
      const THeaderPaintElements content = asked - THeaderPaintElements{PE::hpeBackground};
      const int glyphRight = glyphPos.X + ImageSize(header_.Images()).cx;
      // Left to right, a sort glyph clamped left of the glyph's right edge hides the glyph
      // entirely rather than drawing over it.
      const bool glyphCovered = showSort && !c->UseRightToLeftReading() && sortPos.X < glyphRight;
      if (showGlyph && !content.Contains(PE::hpeHeaderGlyph) && !glyphCovered) {
        // Disabled: the grey look every image list here has.
        if (enabled)
          ImageList_Draw(header_.Images(), c->ImageIndex(), dc, glyphPos.X, glyphPos.Y, ILD_TRANSPARENT);
        else
          plat::DrawImageDisabled(header_.Images(), c->ImageIndex(), dc, glyphPos.X, glyphPos.Y);
      }
      if (!c->Text().empty() && !content.Contains(PE::hpeText))
        DrawHeaderCaption(header_, dc, c->Text(), RECT{textRect.Left, textRect.Top, textRect.Right, textRect.Bottom},
                          enabled, hover && header_.Has(HO::hoHotTrack) && !themed, format);
      if (showSort && !content.Contains(PE::hpeSortGlyph)) {
        // The themed sort images are chosen from the tree's state even when the theme did not
        // open.
        const bool themedGlyphs = tree->HasState(TLazyTreeState::tsUseThemes);
        const int image = header_.SortDirection() == TSortDirection::sdAscending
                              ? (themedGlyphs ? kSortAscendingThemed : kSortAscending)
                              : (themedGlyphs ? kSortDescendingThemed : kSortDescending);
        ImageList_Draw(utilities, image, dc, sortPos.X, sortPos.Y, ILD_TRANSPARENT);
      }
      if (dropMark != TLTDropMarkMode::dmmNone && !content.Contains(PE::hpeDropMark)) {
        // The drop mark is centred vertically in the inner area; the right one is drawn 16 pixels
        // left of the inner right edge.
        const int y = (inner.Top + inner.Bottom - utilitySize.cy) / 2;
        if (dropMark == TLTDropMarkMode::dmmLeft)
          ImageList_Draw(utilities, kDropMarkLeft, dc, inner.Left, y, ILD_TRANSPARENT);
        else
          ImageList_Draw(utilities, kDropMarkRight, dc, inner.Right - 16, y, ILD_TRANSPARENT);
      }
      if (!content.Empty()) {
        // The advanced handler runs in its own saved DC state, so changes it makes to the DC do
        // not leak into later cells.
        const int state = SaveDC(dc);
        tree->DoAdvancedHeaderDraw(info, content);
        RestoreDC(dc, state);
      }
    }
    RestoreDC(dc, saved);
  }
  SelectObject(dc, oldFont);
  // Only r is copied, at the same coordinates in the target.
  BitBlt(target, r.Left, r.Top, r.Width(), r.Height(), dc, r.Left, r.Top, SRCCOPY);
}

}  // namespace lazytree
