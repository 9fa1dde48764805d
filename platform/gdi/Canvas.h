// TCanvas: drawing on a device context with a font, a brush and a pen that
// are selected only when an operation needs them and reselected after they
// change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/classes/Persistent.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/GraphicsObjects.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/sys/SyncObjs.h"
#include "platform/win/WinApi.h"

namespace plat {

class TGraphic;

// Raster operations for CopyRect (BitBlt/StretchBlt codes).
using TCopyMode = uint32_t;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmMergeCopy = MERGECOPY;
inline constexpr TCopyMode cmMergePaint = MERGEPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmPatInvert = PATINVERT;
inline constexpr TCopyMode cmPatPaint = PATPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcErase = SRCERASE;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  // Lets go of the DC (our objects deselected) but never frees it: the DC
  // belongs to whoever attached it.
  ~TCanvas() override;
  const char* ClassName() const override { return "TCanvas"; }

  // The DC, made by CreateHandle when none is attached; raises
  // EInvalidOperation "Canvas does not allow drawing" when there is none.
  HDC Handle();
  // Attaches a DC (or detaches with null). The font, brush and pen are
  // deselected from the old DC first, with the stock objects put back.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return dc_ != nullptr; }

  TFont& Font() { return font_; }
  void SetFont(const TFont& value) { font_.Assign(&value); }
  TBrush& Brush() { return brush_; }
  void SetBrush(const TBrush& value) { brush_.Assign(&value); }
  TPen& Pen() { return pen_; }
  void SetPen(const TPen& value) { pen_.Assign(&value); }
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode value) { copyMode_ = value; }
  // ETO_* options added to every TextOut and TextRect.
  uint32_t TextFlags() const { return textFlags_; }
  void SetTextFlags(uint32_t value) { textFlags_ = value; }

  // For canvases shared between threads: drawing from another thread is
  // bracketed by Lock/Unlock. Re-entrant.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return lockCount_; }

  // Single-byte texts are in the ANSI code page.
  TSize TextExtent(std::string_view text);
  TSize TextExtent(std::u16string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextWidth(std::u16string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }
  int TextHeight(std::u16string_view text) { return TextExtent(text).cy; }
  // The pen position moves to the end of the text.
  void TextOut(int x, int y, std::string_view text);
  void TextOut(int x, int y, std::u16string_view text);
  // The text at (x, y) clipped to `rect`; the rectangle is filled with the
  // brush first unless the brush is clear.
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  void TextRect(const TRect& rect, int x, int y, std::u16string_view text);
  // DrawTextW with `format` (DT_* flags) inside `rect`; with DT_CALCRECT the
  // rectangle is updated and nothing is drawn. Returns the text height.
  int TextRect(TRect& rect, std::string_view text, uint32_t format);
  int TextRect(TRect& rect, std::u16string_view text, uint32_t format);

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Polygon(std::span<const TPoint> points);
  void Polyline(std::span<const TPoint> points);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos();
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
  // XOR, so a second call removes it; colours come from the font (text
  // colour) and the brush (background).
  void DrawFocusRect(const TRect& rect);

  // The graphic at its own size with its top-left corner at (x, y).
  void Draw(int x, int y, TGraphic& graphic);
  void StretchDraw(const TRect& rect, TGraphic& graphic);
  // `sourceRect` of `source` stretched into `dest` with CopyMode.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);
  // The clipping box in logical coordinates.
  TRect ClipRect();
  // Deselects the font, brush and pen so that the next operation selects
  // them again (after someone else changed the DC).
  void Refresh();
  // Selects the font and its colour now, as a text operation would, for
  // text drawn or measured with GDI calls on Handle(): the canvas then knows
  // the font is in the DC and deselects it before the font's handle goes.
  void SelectFontIntoDc() { RequiredState(kHandleValid | kFontValid); }

  // Around every drawing operation; a bitmap's canvas tells its bitmap.
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  enum StateFlag : uint8_t {
    kHandleValid = 1 << 0,
    kFontValid = 1 << 1,
    kPenValid = 1 << 2,
    kBrushValid = 1 << 3,
  };
  // Called when a DC is needed and none is attached; descendants attach one
  // with SetHandle.
  virtual void CreateHandle() {}
  // Makes sure the DC exists and the given tools are selected.
  void RequiredState(uint8_t state);
  virtual void Changing();
  virtual void Changed();

 private:
  void DeselectHandles();
  void ToolChanged(uint8_t flag);

  HDC dc_ = nullptr;
  uint8_t state_ = 0;
  TFont font_;
  TBrush brush_;
  TPen pen_;
  TCopyMode copyMode_ = cmSrcCopy;
  uint32_t textFlags_ = 0;
  TCriticalSection lock_;
  int lockCount_ = 0;
};

}  // namespace plat
