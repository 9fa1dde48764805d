// Measuring and drawing owner-drawn menu items.
#include "platform/win/MenuDraw.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/win/ShortCuts.h"

namespace plat::detail {
namespace {

struct FontDeleter {
  void operator()(HFONT font) const noexcept { DeleteObject(font); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

UniqueFont MenuFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // On failure the caller gets an empty font and measures or draws with whatever font the DC
  // already holds.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return UniqueFont{};
  return UniqueFont(CreateFontIndirectW(&metrics.lfMenuFont));
}

class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Everything selected or set into the DC after it is taken goes back with it.
class SavedDcState {
 public:
  // SaveDC returns 0 on failure; the destructor then restores nothing.
  explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDcState() {
    if (saved_) RestoreDC(dc_, saved_);
  }
  SavedDcState(const SavedDcState&) = delete;
  SavedDcState& operator=(const SavedDcState&) = delete;

 private:
  HDC dc_;
  int saved_;
};

std::u16string ShortCutText(const TMenuItem& item) {
  const std::string text = ShortCutToText(item.ShortCut());
  // Each char of the narrow text becomes one char16_t, which keeps ASCII key names intact.
  return std::u16string(text.begin(), text.end());
}

SIZE TextSize(HDC dc, const std::u16string& text) {
  // With DT_CALCRECT the zero rect grows to the single-line extent of the text, and nothing is
  // drawn.
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_SINGLELINE);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void PaintText(HDC dc, const std::u16string& text, RECT rect, UINT format) {
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &rect, format);
}

void DrawPlain(TMenuItem& item, bool barItem, HDC dc, const RECT& rect, TOwnerDrawState state) {
  const bool selected = (state & odSelected) != 0;
  const bool disabled = (state & (odDisabled | odGrayed)) != 0;
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (item.IsLine()) {
    RECT line = rect;
    line.top += (rect.bottom - rect.top) / 2 - 1;
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  // Bar items have no check column, so their text uses the whole rect.
  const int checkWidth = barItem ? 0 : GetSystemMetrics(SM_CXMENUCHECK);
  if ((state & odChecked) && !barItem) {
    RECT check{rect.left, rect.top, rect.left + checkWidth, rect.bottom};
    DrawFrameControl(dc, &check, DFC_MENU, item.RadioItem() ? DFCS_MENUBULLET : DFCS_MENUCHECK);
  }
  SetBkMode(dc, TRANSPARENT);
  // Disabled wins over selected: a selected disabled item keeps the highlight background but gets
  // gray text.
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  const UINT prefix = (state & odNoAccel) ? DT_HIDEPREFIX : 0u;
  RECT text = rect;
  // The text rect leaves the check column on the left and an equal margin on the right, matching
  // the two check widths that MeasureMenuItem adds.
  text.left += checkWidth + 2;
  text.right -= checkWidth;
  PaintText(dc, item.Caption(), text, DT_SINGLELINE | DT_VCENTER | (barItem ? DT_CENTER : DT_LEFT) | prefix);
  // The short-cut shares the caption's rect but is right-aligned; DT_NOPREFIX shows any "&" in it
  // as written.
  if (!barItem) PaintText(dc, ShortCutText(item), text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
}

}  // namespace

void MeasureMenuItem(TMenuItem& item, bool barItem, MEASUREITEMSTRUCT& measure) {
  const UniqueFont font = MenuFont();
  const ScreenDc screen;
  const HDC dc = screen.get();
  // Declared after the font and the DC, so it is destroyed first: the old font is back in the DC
  // before ReleaseDC runs and before the menu font is deleted.
  const SavedDcState saved(dc);
  if (font) SelectObject(dc, font.get());
  int width = 0;
  int height = 0;
  if (item.IsLine()) {
    // A separator gets half a menu row of height and no width of its own.
    height = GetSystemMetrics(SM_CYMENU) / 2;
  } else {
    const SIZE caption = TextSize(dc, item.Caption());
    width = caption.cx;
    height = caption.cy + 4;
    if (barItem) {
      // A bar item is at least one pixel shorter than the system's menu bar row.
      height = std::max(height, GetSystemMetrics(SM_CYMENU) - 1);
    } else {
      width += 2 * GetSystemMetrics(SM_CXMENUCHECK);
      const std::u16string shortCut = ShortCutText(item);
      // Two blanks keep the short-cut apart from the caption, as MenuText does.
      if (!shortCut.empty()) width += TextSize(dc, u"  " + shortCut).cx;
      height = std::max(height, GetSystemMetrics(SM_CYMENUCHECK) + 2);
    }
  }
  if (TMenuMeasureItemEvent handler = item.OnMeasureItem) handler(item, dc, width, height);
  // The handler may leave negative sizes; they are clamped to 0 before going into the unsigned
  // fields.
  measure.itemWidth = static_cast<UINT>(std::max(width, 0));
  measure.itemHeight = static_cast<UINT>(std::max(height, 0));
}

void DrawMenuItem(TMenuItem& item, bool barItem, const DRAWITEMSTRUCT& draw) {
  const UniqueFont font = MenuFont();  // outlives the restore below
  const SavedDcState saved(draw.hDC);
  if (font) SelectObject(draw.hDC, font.get());
  // Only the low 16 bits of itemState fit TOwnerDrawState, whose flags mirror the ODS_* bits.
  const auto state = static_cast<TOwnerDrawState>(draw.itemState & 0xFFFF);
  // Only one of the three ways draws: the advanced event, else the plain event with just the
  // selected flag, else DrawPlain.
  if (TAdvancedMenuDrawItemEvent handler = item.OnAdvancedDrawItem)
    handler(item, draw.hDC, draw.rcItem, state);
  else if (TMenuDrawItemEvent plain = item.OnDrawItem)
    plain(item, draw.hDC, draw.rcItem, (state & odSelected) != 0);
  else
    DrawPlain(item, barItem, draw.hDC, draw.rcItem, state);
}

}  // namespace plat::detail
