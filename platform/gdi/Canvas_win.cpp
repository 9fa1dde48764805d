// TCanvas: tool selection, text and shape drawing, block copies.
#include "platform/gdi/Canvas.h"

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Graphic.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// On Windows, wchar_t and char16_t are both 16-bit UTF-16 units, so the view's data is passed as
// is. Callers pass the length separately, so no terminator is needed.
const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

// The assertion ties TPoint to POINT's size, so a span of points goes to GDI without being copied.
const POINT* WinPoints(std::span<const TPoint> points) {
  static_assert(std::is_standard_layout_v<TPoint> && sizeof(TPoint) == sizeof(POINT));
  return reinterpret_cast<const POINT*>(points.data());
}

}  // namespace

// Every tool's OnChange is routed to ToolChanged with that tool's flag. Any property change then
// puts a stock object in the DC and forces reselection on the next operation that needs the tool.
TCanvas::TCanvas() {
  font_.OnChange = [this](TPersistent*) { ToolChanged(kFontValid); };
  brush_.OnChange = [this](TPersistent*) { ToolChanged(kBrushValid); };
  pen_.OnChange = [this](TPersistent*) { ToolChanged(kPenValid); };
}

// Going through SetHandle puts the stock objects back into the DC before the canvas and its tools
// are destroyed.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  // RequiredState raises when no DC can be had, so callers of Handle never receive a null DC
  // silently.
  RequiredState(kHandleValid);
  return dc_;
}

void TCanvas::SetHandle(HDC dc) {
  // Setting the same DC again keeps the current selections and valid bits.
  if (dc == dc_) return;
  // Tools are deselected from the old DC first, while dc_ still points at it.
  DeselectHandles();
  dc_ = dc;
  // Only kHandleValid survives. Tools are selected lazily into the new DC, and a null DC clears
  // every bit.
  state_ = dc_ != nullptr ? kHandleValid : 0;
}

void TCanvas::RequiredState(uint8_t state) {
  // A monochrome pattern paints its 0 bits in the text colour: the font's.
  if ((state & kBrushValid) && brush_.Bitmap() != nullptr) state |= kFontValid;
  // For example, with state_ = handle|pen and a request for handle|pen|brush, missing is just the
  // brush bit, and only that branch runs.
  const uint8_t missing = state & ~state_;
  if (missing == 0) return;
  // The handle comes first because every later branch writes to dc_.
  if (missing & kHandleValid) {
    CreateHandle();
    if (dc_ == nullptr) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (missing & kFontValid) {
    SelectObject(dc_, font_.Handle());
    // Text drawing and monochrome patterns both use the DC's text colour, so it is set together
    // with the font.
    SetTextColor(dc_, static_cast<COLORREF>(ColorToRGB(font_.Color())));
    state_ |= kFontValid;
  }
  if (missing & kPenValid) {
    SelectObject(dc_, pen_.Handle());
    SetROP2(dc_, pen_.Rop2());
    state_ |= kPenValid;
  }
  if (missing & kBrushValid) {
    HBRUSH brush = brush_.Handle();
    // UnrealizeObject resets the brush origin, so a pattern lines up afresh when the brush is
    // selected.
    UnrealizeObject(brush);
    SelectObject(dc_, brush);
    // Only a solid, coloured brush makes the background opaque. A hatched or clear brush leaves
    // the gaps of text and hatches unfilled. clNone also skips SetBkColor, since ColorToRGB
    // returns it unchanged rather than as a colour.
    const bool opaque = brush_.Style() == bsSolid && brush_.Color() != clNone;
    if (brush_.Color() != clNone) SetBkColor(dc_, static_cast<COLORREF>(ColorToRGB(brush_.Color())));
    SetBkMode(dc_, opaque ? OPAQUE : TRANSPARENT);
    state_ |= kBrushValid;
  }
}

void TCanvas::DeselectHandles() {
  // Each call acts only on a tool whose bit is set, so tools never selected are left alone.
  ToolChanged(kFontValid);
  ToolChanged(kBrushValid);
  ToolChanged(kPenValid);
}

// The stock object goes in before our handle may be deleted by its owner.
void TCanvas::ToolChanged(uint8_t flag) {
  // With no DC, or with this tool not selected, there is nothing to swap out.
  if (dc_ == nullptr || (state_ & flag) == 0) return;
  switch (flag) {
    case kFontValid: SelectObject(dc_, GetStockObject(SYSTEM_FONT)); break;
    case kBrushValid: SelectObject(dc_, GetStockObject(WHITE_BRUSH)); break;
    case kPenValid: SelectObject(dc_, GetStockObject(BLACK_PEN)); break;
    default: break;
  }
  // Clearing the bit makes the next RequiredState that needs this tool select its current handle
  // again.
  state_ &= ~flag;
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Lock() {
  lock_.Enter();
  // The count rises only after Enter returns, and Unlock lowers it before Leave, so the count only
  // changes while the lock is held.
  ++lockCount_;
}

void TCanvas::Unlock() {
  --lockCount_;
  lock_.Leave();
}

bool TCanvas::TryLock() {
  // A failed attempt leaves the count unchanged.
  if (!lock_.TryEnter()) return false;
  ++lockCount_;
  return true;
}

TSize TCanvas::TextExtent(std::string_view text) { return TextExtent(AnsiToWide(text)); }

TSize TCanvas::TextExtent(std::u16string_view text) {
  // Measuring needs the font but not the brush, and it fires no change events.
  RequiredState(kHandleValid | kFontValid);
  SIZE size{};
  GetTextExtentPoint32W(dc_, Wide(text), static_cast<int>(text.size()), &size);
  return {size.cx, size.cy};
}

void TCanvas::TextOut(int x, int y, std::string_view text) { TextOut(x, y, AnsiToWide(text)); }

void TCanvas::TextOut(int x, int y, std::u16string_view text) {
  Changing();
  RequiredState(kHandleValid | kFontValid | kBrushValid);
  ExtTextOutW(dc_, x, y, textFlags_, nullptr, Wide(text), static_cast<UINT>(text.size()), nullptr);
  // The pen is moved with the same selected font that drew the text. For example, x = 3 and a
  // width of 30 leave the pen at (33, y).
  MoveTo(x + TextWidth(text), y);
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  TextRect(rect, x, y, AnsiToWide(text));
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::u16string_view text) {
  Changing();
  RequiredState(kHandleValid | kFontValid | kBrushValid);
  // ETO_CLIPPED keeps glyphs inside rect. ETO_OPAQUE is added only when the brush paints a
  // background, filling rc with the background colour RequiredState set.
  UINT options = ETO_CLIPPED | textFlags_;
  if (brush_.Style() != bsClear && brush_.Color() != clNone) options |= ETO_OPAQUE;
  const RECT rc = ToRECT(rect);
  ExtTextOutW(dc_, x, y, options, &rc, Wide(text), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

int TCanvas::TextRect(TRect& rect, std::string_view text, uint32_t format) {
  return TextRect(rect, AnsiToWide(text), format);
}

int TCanvas::TextRect(TRect& rect, std::u16string_view text, uint32_t format) {
  // DT_CALCRECT only measures. It fires no Changing or Changed, and the computed rectangle is
  // written back to the caller's rect.
  const bool measuring = (format & DT_CALCRECT) != 0;
  if (!measuring) Changing();
  RequiredState(kHandleValid | kFontValid | kBrushValid);
  RECT rc = ToRECT(rect);
  const int height = DrawTextW(dc_, Wide(text), static_cast<int>(text.size()), &rc, format);
  if (measuring) {
    rect = FromRECT(rc);
  } else {
    Changed();
  }
  // This is the height DrawTextW returns, for both measuring and drawing.
  return height;
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  // The brush handle is passed directly, but kBrushValid still sets the background colour and mode
  // a patterned brush paints with.
  RequiredState(kHandleValid | kBrushValid);
  const RECT rc = ToRECT(rect);
  ::FillRect(dc_, &rc, brush_.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  RequiredState(kHandleValid | kBrushValid);
  const RECT rc = ToRECT(rect);
  ::FrameRect(dc_, &rc, brush_.Handle());
  Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  Changing();
  // Closed shapes draw their outline with the pen and fill their inside with the brush, so both
  // tools must be current.
  RequiredState(kHandleValid | kBrushValid | kPenValid);
  ::Rectangle(dc_, left, top, right, bottom);
  Changed();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  Changing();
  RequiredState(kHandleValid | kBrushValid | kPenValid);
  ::RoundRect(dc_, left, top, right, bottom, cornerWidth, cornerHeight);
  Changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  Changing();
  RequiredState(kHandleValid | kBrushValid | kPenValid);
  ::Ellipse(dc_, left, top, right, bottom);
  Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  RequiredState(kHandleValid | kBrushValid | kPenValid);
  ::Pie(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Changing();
  RequiredState(kHandleValid | kBrushValid | kPenValid);
  ::Polygon(dc_, WinPoints(points), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Changing();
  // An open line has no inside, so only the pen is needed.
  RequiredState(kHandleValid | kPenValid);
  ::Polyline(dc_, WinPoints(points), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::MoveTo(int x, int y) {
  // Moving the position paints nothing, so it fires no change events.
  RequiredState(kHandleValid);
  MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  // The brush state sets the background colour and mode, which GDI uses for the gaps of styled
  // pens.
  RequiredState(kHandleValid | kPenValid | kBrushValid);
  ::LineTo(dc_, x, y);
  Changed();
}

TPoint TCanvas::PenPos() {
  RequiredState(kHandleValid);
  POINT p{};
  // This reads the DC's current position, which MoveTo, LineTo and TextOut all leave behind.
  GetCurrentPositionEx(dc_, &p);
  return FromPOINT(p);
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  Changing();
  RequiredState(kHandleValid | kBrushValid);
  const RECT rc = ToRECT(rect);
  ::DrawFocusRect(dc_, &rc);
  Changed();
}

// Monochrome images take their colours from the text and background colours.
void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  // An empty graphic returns before Changing, so no events fire at all.
  if (graphic.Empty()) return;
  Changing();
  RequiredState(kHandleValid);
  SetBkColor(dc_, static_cast<COLORREF>(ColorToRGB(brush_.Color())));
  SetTextColor(dc_, static_cast<COLORREF>(ColorToRGB(font_.Color())));
  // Draw paints at the graphic's natural size. StretchDraw passes the caller's rectangle instead
  // and does not set the colours.
  graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) {
  if (graphic.Empty()) return;
  Changing();
  RequiredState(kHandleValid);
  graphic.Draw(*this, rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  Changing();
  // The target's font and brush set its text and background colours, which GDI uses when a
  // monochrome source is copied.
  RequiredState(kHandleValid | kFontValid | kBrushValid);
  source.RequiredState(kHandleValid | kBrushValid);
  // When the two rectangles differ in size, StretchBlt scales the copy. copyMode_ is the raster
  // operation, for example cmNotSrcCopy inverts the source.
  StretchBlt(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), source.dc_, sourceRect.Left, sourceRect.Top,
             sourceRect.Width(), sourceRect.Height(), copyMode_);
  Changed();
}

TColor TCanvas::Pixels(int x, int y) {
  RequiredState(kHandleValid);
  // Outside the clip region GetPixel returns CLR_INVALID, which is cast through unchanged.
  return static_cast<TColor>(GetPixel(dc_, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState(kHandleValid | kPenValid);
  // ColorToRGB lets system colours be written as the RGB they stand for today.
  SetPixel(dc_, x, y, static_cast<COLORREF>(ColorToRGB(color)));
  Changed();
}

TRect TCanvas::ClipRect() {
  RequiredState(kHandleValid);
  RECT rc{};
  // GetClipBox reports the tightest box around the clip region, in logical coordinates.
  GetClipBox(dc_, &rc);
  return FromRECT(rc);
}

}  // namespace plat
