/*
 * Turns a skinned form's caption settings and frame measures into layout numbers: the width of the
 * caption button block, which paint layers to draw, and where those layers and the caption text
 * go. The block width from ButtonBlockWidth is the number that TitleBarMaskWidth,
 * ButtonsBackgroundRect and LayoutCaptionText take as input. ChooseNonClientLayers decides from
 * flags alone which of the rectangle functions a painter needs. Every rectangle is built from
 * TitleBottom (top frame plus caption) and MenuBandHeight (menu lines times menu height), so they
 * all shift together when either changes; no function keeps state.
 */
#include "skin/windows/TitleBarLayout.h"

#include <algorithm>

namespace skin {

int ButtonBlockWidth(const CaptionForm& f, const CaptionMetrics& m, const std::vector<int>& titleButtonWidths) {
  // Gaps between buttons exist only on a normal border; elsewhere each button sits flush against
  // the next.
  const int space = HasNormalBorder(f) ? m.BISpace : 0;
  int width = m.BIRight;
  // Without the system menu taken no system button is counted, only BIRIGHT and any title buttons:
  // 2 + 8 + 21 = 31 for one title button on a border without gaps.
  if (f.SysMenuTaken) {
    width += m.CloseWidth + space;
    if (MaxVisible(f)) width += m.MaxWidth + space;
    if (MinVisible(f)) width += m.MinWidth + space;
    if (f.BiHelp) width += m.HelpWidth + space;
  }
  if (!titleButtonWidths.empty()) {
    width += 8;
    for (int w : titleButtonWidths) width += w + space;
  }
  return width;
}

int VisibleSystemButtons(const CaptionForm& f) {
  if (!f.SysMenuTaken) return 0;
  // Starts from close, maximize and minimize, adds help and removes each of maximize and minimize
  // that MaxVisible or MinVisible rejects, so it counts the buttons ButtonBlockWidth adds widths
  // for.
  return 3 + (f.BiHelp ? 1 : 0) - (MaxVisible(f) ? 0 : 1) - (MinVisible(f) ? 0 : 1);
}

// Integer division truncates: a 29-wide mask state adds 9, a 2-wide one adds nothing.
int TitleBarMaskWidth(int buttonBlockWidth, int maskStateWidth) { return buttonBlockWidth + maskStateWidth / 3; }

NonClientLayers ChooseNonClientLayers(const NonClientState& s) {
  NonClientLayers l;
  // Checked first: a covered MDI frame paints nothing unless a full repaint is asked, which falls
  // through and gets MDIArea like any MDI frame.
  if (s.MDIFrame && s.MDIChildMaximizedCovers && !s.FullRepaint) {
    l.PaintsNothing = true;
    return l;
  }
  const bool title = s.CaptionHeight > 0 && s.DrawNonClientArea;
  auto titleLayers = [&] {
    l.TitleSection = true;
    l.TitleIcon = s.IconShown;
    l.TitleBarPiece = s.VisibleSystemButtons > 0 && s.HasTitleBarMask;
    l.CaptionButtons = s.HasBorder;
    l.CaptionText = true;
  };
  // Fast path: the saved title band is reused, so only the title is drawn again and background,
  // grip, menu line and FormOnPaint are never set. A CaptionHeight of 0 never takes it.
  if (!s.FullRepaint && s.SingleStateBorder && s.TitleCopyFits && s.CacheHeightFits && s.CaptionHeight > 0) {
    l.FastTitle = s.DrawNonClientArea;
    if (l.FastTitle) titleLayers();
    return l;
  }
  if (s.SectionExists) {
    if (s.PlainBackground) {
      l.Background = BackgroundKind::PlainFillAndBorder;
    } else {
      l.Background = s.HasBorder ? BackgroundKind::WholeItem : BackgroundKind::SectionOnly;
    }
    l.Grip = s.GripShown && s.NeedsCache;
    // A title copy is saved only when the border has one state and no fitting copy exists, so a
    // full repaint with a fitting copy saves none.
    l.SaveTitleCopy = s.SingleStateBorder && !s.TitleCopyFits;
    if (title) titleLayers();
    l.MenuLine = s.HasMainMenu && s.MenuLineShown && s.MenuHeight > 0;
    l.MDIArea = s.MDIFrame;
  }
  // Set even when the skin has no section for the form, so the form's OnPaint layer still comes.
  l.FormOnPaint = s.HasOnPaint && s.NeedsCache;
  return l;
}

namespace {
int TitleBottom(const NonClientMeasures& m) { return m.FrameHeight + m.CaptionHeight; }
int MenuBandHeight(const NonClientMeasures& m) { return m.MenuLineCount * m.MenuHeight; }
}  // namespace

plat::TRect CachePaintRect(const NonClientMeasures& m) {
  return plat::Rect(0, 0, m.FormWidth, m.Iconic ? TitleBottom(m) + 1 : m.Height);
}

plat::TRect PlainBackgroundBand(const NonClientMeasures& m) {
  // Height is caption, FrameAndBorder, the menu band and one row: 22 + 4 + 19 + 1 = 46.
  return plat::Rect(0, 0, m.CacheWidth, m.CaptionHeight + m.FrameAndBorder() + MenuBandHeight(m) + 1);
}

plat::TRect TitleSectionRect(const NonClientMeasures& m) {
  return plat::Rect(0, 0, m.FormWidth, TitleBottom(m) + (m.Iconic ? 1 : 0));
}

plat::TRect TitleBarPieceRect(const NonClientMeasures& m, int titleBarMaskWidth) {
  return plat::Rect(m.FormWidth - titleBarMaskWidth, 0, m.CacheWidth, TitleBottom(m));
}

plat::TRect MenuLineRect(const NonClientMeasures& m) {
  return plat::Rect(0, TitleBottom(m), m.CacheWidth, TitleBottom(m) + MenuBandHeight(m));
}

plat::TRect MDIChildMenuIconRect(const NonClientMeasures& m) {
  // A square of MenuHeight − 2, one pixel in from the frame and the title's bottom: 17 x 17 at (5,
  // 27) for frame 4, caption 22, menu 19.
  return plat::Bounds(m.FrameWidth + 1, TitleBottom(m) + 1, m.MenuHeight - 2, m.MenuHeight - 2);
}

plat::TRect ButtonsBackgroundRect(const NonClientMeasures& m, int buttonBlockWidth, bool full) {
  // Reaches the frame's width and 10 pixels beyond the block and ends one pixel short of
  // FormWidth: 68 + 4 + 10 = 82 wide, from 317 to 399.
  const int width = buttonBlockWidth + m.FrameWidth + 10;
  return plat::Bounds(m.FormWidth - width - 1, 0, width, full ? m.TopNCHeight : TitleBottom(m));
}

plat::TPoint GripOrigin(const NonClientMeasures& m, plat::TSize glyph) {
  return plat::Point(m.CacheWidth - glyph.cx - m.FrameWidth, m.Height - glyph.cy - m.FrameHeight);
}

NonClientBands NonClientCopyBands(const NonClientMeasures& m) {
  const int fab = m.FrameAndBorder();
  // Where the side strips start: below the title, the menu lines and,
  // for an iconic window, the one extra row of its title.
  const int sideTop = TitleBottom(m) + MenuBandHeight(m) + (m.Iconic ? 1 : 0) + m.BorderWidth;
  NonClientBands b;
  b.Top = plat::Bounds(0, 0, m.Width, m.TopNCHeight);
  b.Left = plat::Bounds(0, sideTop, fab, m.CacheHeight);
  b.Bottom = plat::Bounds(fab, m.Height - fab, m.Width - fab, fab);
  b.Right = plat::Bounds(m.CacheWidth - fab, sideTop, fab, m.CacheHeight);
  return b;
}

NonClientBands ThickFrameBands(const NonClientMeasures& m) {
  const int t = m.BorderWidth + 3;
  NonClientBands b;
  b.Top = plat::Bounds(0, 0, m.Width, t);
  b.Left = plat::Bounds(0, t, t, m.CacheHeight);
  b.Bottom = plat::Bounds(t, m.Height - t, m.Width - t, t);
  b.Right = plat::Bounds(m.CacheWidth - t, t, t, m.CacheHeight);
  return b;
}

plat::TRect MDIAreaRect(const NonClientMeasures& m, const AlignedChildren& c) {
  const int fab = m.FrameAndBorder();
  // Top is both frames, caption, menu band and border less 2: 8 + 22 + 19 − 2 = 47 for one menu
  // line.
  return plat::Rect(fab + c.LeftWidths, 2 * m.FrameHeight + m.CaptionHeight + MenuBandHeight(m) + m.BorderWidth - 2,
                    m.Width - fab - c.RightWidths, m.Height - fab - c.BottomHeights);
}

std::vector<plat::TRect> MenuItemRects(const NonClientMeasures& m, const std::vector<int>& itemWidths) {
  // Usable right limit: 400 − 8 = 392 for frame 4 and no border; an item ending exactly there
  // stays on its line.
  const int wrapAt = m.Width - 2 * m.FrameWidth - 2 * m.BorderWidth;
  std::vector<plat::TRect> rects;
  int x = m.FrameWidth;
  int y = TitleBottom(m);
  for (int w : itemWidths) {
    // An item that alone is wider than the line stays on a line of its own.
    if (x > m.FrameWidth && x + w > wrapAt) {
      x = m.FrameWidth;
      y += m.MenuHeight;
    }
    rects.push_back(plat::Bounds(x, y, w, m.MenuHeight));
    x += w;
  }
  return rects;
}

CaptionTextLayout LayoutCaptionText(const NonClientMeasures& m, const CaptionTextInputs& in) {
  CaptionTextLayout out;
  plat::TRect room = plat::Rect(in.IconWidth + m.FrameWidth + in.BILeft + 4, m.FrameHeight,
                                m.FormWidth - in.ButtonBlockWidth - 6, m.CaptionHeight);
  // A room with no width, as when 100 − 68 − 6 equals the left edge 26, returns Drawn false with
  // all else at its default.
  if (room.IsEmpty()) return out;
  out.Drawn = true;
  // Division truncates towards zero, so a text taller than the room gives a negative offset and
  // the narrowed room grows past the caption: (18 − 20) / 2 = −1.
  const int offset = (room.Height() - in.TextHeight) / 2;
  room.Top += offset;
  room.Bottom = room.Top + in.TextHeight;
  out.Room = room;

  out.Alignment = in.Alignment;
  if (in.RightToLeft && in.Alignment != CaptionAlignment::Center) {
    out.Alignment = in.Alignment == CaptionAlignment::Left ? CaptionAlignment::Right : CaptionAlignment::Left;
  }
  out.Ellipsis = in.TextWidth > room.Width();
  const int shown = std::min(in.TextWidth, room.Width());
  int left = room.Left;
  if (out.Alignment == CaptionAlignment::Right) left = room.Right - shown;
  // An odd spare pixel falls to the right: (300 − 121) / 2 = 89 puts the text at 115.
  if (out.Alignment == CaptionAlignment::Center) left = room.Left + (room.Width() - shown) / 2;
  out.Text = plat::Bounds(left, room.Top, shown, in.TextHeight);
  return out;
}

}  // namespace skin
