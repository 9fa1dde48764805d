// Brushes and pens and their GDI objects.
#include "platform/gdi/GraphicsObjects.h"

#include <utility>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsErrors.h"

namespace plat {

void TGraphicsObject::Changed() {
  // This is the single point where every change is reported; with no handler installed, nothing
  // happens.
  if (OnChange) OnChange(this);
}

void TBrush::Assign(const TPersistent* source) {
  if (const auto* brush = dynamic_cast<const TBrush*>(source)) {
    Update(brush->color_, brush->style_, brush->bitmap_);
    return;
  }
  // Any source that is not a TBrush goes to the base Assign.
  TPersistent::Assign(source);
}

// Giving a clear brush a colour makes it solid, so the colour shows. Hatched and solid brushes
// keep their style.
void TBrush::SetColor(TColor value) { Update(value, style_ == bsClear ? bsSolid : style_, bitmap_); }
void TBrush::SetStyle(TBrushStyle value) { Update(color_, value, bitmap_); }
void TBrush::SetBitmap(TBitmap* value) { Update(color_, style_, value); }

void TBrush::Update(TColor color, TBrushStyle style, TBitmap* bitmap) {
  // Only a real change drops the handle and fires OnChange.
  if (color == color_ && style == style_ && bitmap == bitmap_) return;
  // The old handle may still be selected somewhere: it goes only after the
  // listeners (a canvas deselects it) have heard of the change.
  UniqueHbrush old = std::move(handle_);
  color_ = color;
  style_ = style;
  bitmap_ = bitmap;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (handle_) return handle_.get();
  LOGBRUSH lb{};
  // A non-empty bitmap takes precedence over colour and style. With an empty one, they decide the
  // brush as usual.
  if (bitmap_ != nullptr && !bitmap_->Empty()) {
    handle_.reset(CheckResource(CreatePatternBrush(bitmap_->Handle())));
    return handle_.get();
  }
  // Either a clear style or clNone gives a null brush that paints nothing, whatever the colour.
  if (style_ == bsClear || color_ == clNone) {
    lb.lbStyle = BS_NULL;
  } else if (style_ == bsSolid) {
    lb.lbStyle = BS_SOLID;
    lb.lbColor = static_cast<COLORREF>(ColorToRGB(color_));
  } else {
    // Indexed by TBrushStyle. Entries 0 and 1 (bsSolid, bsClear) are never read here because the
    // branches above handle them, so bsHorizontal = 2 gives HS_HORIZONTAL.
    static constexpr int kHatch[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    lb.lbStyle = BS_HATCHED;
    lb.lbColor = static_cast<COLORREF>(ColorToRGB(color_));
    lb.lbHatch = static_cast<ULONG_PTR>(kHatch[style_]);
  }
  handle_.reset(CheckResource(CreateBrushIndirect(&lb)));
  return handle_.get();
}

void TPen::Assign(const TPersistent* source) {
  if (const auto* pen = dynamic_cast<const TPen*>(source)) {
    Update(pen->color_, pen->width_, pen->style_, pen->mode_);
    return;
  }
  TPersistent::Assign(source);
}

void TPen::SetColor(TColor value) { Update(value, width_, style_, mode_); }
// A negative width is stored as 0.
void TPen::SetWidth(int value) { Update(color_, value < 0 ? 0 : value, style_, mode_); }
void TPen::SetStyle(TPenStyle value) { Update(color_, width_, value, mode_); }
void TPen::SetMode(TPenMode value) { Update(color_, width_, style_, value); }

int TPen::Rop2() const {
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,       R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
  // The table follows TPenMode's order; for example, pmCopy (4) gives R2_COPYPEN.
  return kRop2[mode_];
}

void TPen::Update(TColor color, int width, TPenStyle style, TPenMode mode) {
  if (color == color_ && width == width_ && style == style_ && mode == mode_) return;
  // As in TBrush::Update, the old pen is freed only on return, after listeners have heard of the
  // change. A change of Mode alone also drops the handle, though the mode is not part of the pen.
  UniqueHpen old = std::move(handle_);
  color_ = color;
  width_ = width;
  style_ = style;
  mode_ = mode;
  Changed();
}

HPEN TPen::Handle() {
  if (handle_) return handle_.get();
  static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  // clNone overrides any style with PS_NULL. The colour is still converted and passed.
  const int style = color_ == clNone ? PS_NULL : kStyles[style_];
  handle_.reset(CheckResource(CreatePen(style, width_, static_cast<COLORREF>(ColorToRGB(color_)))));
  return handle_.get();
}

}  // namespace plat
