// The canvas on a memory DC: tools selected lazily and reselected after they
// change, text measuring and clipping, shapes, copies, and the DC handed
// back clean.
#include "platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/TestSurface.h"

namespace plat {
namespace {

using test::TestSurface;

// A plain TCanvas gets no DC from CreateHandle, so FillRect's RequiredState(kHandleValid) raises
// EInvalidOperation before any GDI call is made.
TEST(Canvas, WithoutADcDrawingRaises) {
  TCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

// Each Set on a tool fires its OnChange, which clears that tool's valid bit. The next drawing call
// then reselects the tool with its new colour, so one canvas can paint in two colours in a row
// without being told to refresh.
TEST(Canvas, BrushPenAndFontChangesTakeEffectOnTheNextOperation) {
  TestSurface surface(40, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());

  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(0, 0, 10, 10));
  canvas.Brush().SetColor(clBlue);
  // Rect right and bottom are exclusive: the red fill covers columns 0..9 and the blue one 10..19,
  // which is why (5,5) and (15,5) differ.
  canvas.FillRect(Rect(10, 0, 20, 10));

  canvas.Pen().SetColor(clLime);
  // MoveTo needs only the DC, so the pen's new colour is not selected until LineTo asks for
  // kPenValid.
  canvas.MoveTo(0, 15);
  canvas.LineTo(20, 15);
  canvas.Pen().SetColor(clFuchsia);
  // The line continues from (20,15), where the lime segment left the current position, and the
  // position ends at (39,15) as PenPos checks below.
  canvas.LineTo(39, 15);

  surface.Flush();
  EXPECT_EQ(surface.Rgb(5, 5), clRed);
  EXPECT_EQ(surface.Rgb(15, 5), clBlue);
  EXPECT_EQ(surface.Rgb(10, 15), clLime);
  EXPECT_EQ(surface.Rgb(30, 15), clFuchsia);
  EXPECT_EQ(canvas.PenPos(), Point(39, 15));
}

TEST(Canvas, AChangedToolIsDeselectedBeforeItsOldHandleGoes) {
  TestSurface surface(4, 4);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.TextExtent("x");
  // The first TextExtent asks for kFontValid, so the canvas's own font handle is now selected into
  // the DC.
  const HGDIOBJ before = GetCurrentObject(surface.dc(), OBJ_FONT);
  EXPECT_EQ(before, canvas.Font().Handle());

  // SetSize fires the font's OnChange, and ToolChanged selects SYSTEM_FONT before the font can
  // replace its handle.
  canvas.Font().SetSize(20);
  // The stock font stands in until the next text operation selects the new one.
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  canvas.TextExtent("x");
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_FONT), canvas.Font().Handle());
}

// The canvas's own OnChange is what clears kFontValid. A hook that replaces it must chain to the
// saved handler. Without that call, the bit would stay set, RequiredState would not reselect, and
// TextHeight would keep measuring with the 24-point change unseen.
TEST(Canvas, AHookOnTheFontChangeThatCallsThePreviousHandlerKeepsTheCanvasInStep) {
  TestSurface surface(4, 4);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  const int small = canvas.TextHeight("Mg");

  int heard = 0;
  // The saved handler is the constructor's lambda that calls ToolChanged(kFontValid).
  TNotifyEvent previous = canvas.Font().OnChange;
  canvas.Font().OnChange = [&](TPersistent* sender) {
    ++heard;
    previous(sender);
  };
  canvas.Font().SetSize(24);
  EXPECT_EQ(heard, 1);
  EXPECT_GT(canvas.TextHeight("Mg"), small);
}

TEST(Canvas, TextExtentGrowsWithTheFontSize) {
  TestSurface surface(4, 4);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  TSize last{0, 0};
  // The sizes only increase, so each extent must be strictly wider and taller than the last. The
  // Cyrillic literal goes through the UTF-16 overload with no code-page conversion.
  for (int size : {6, 8, 12, 18, 28}) {
    canvas.Font().SetSize(size);
    const TSize extent = canvas.TextExtent(u"Проверка ширины");
    EXPECT_GT(extent.cx, last.cx) << size;
    EXPECT_GT(extent.cy, last.cy) << size;
    // The narrow overload converts with AnsiToWide, so for ASCII text it must measure the same as
    // the UTF-16 literal.
    EXPECT_EQ(canvas.TextWidth("Wide text"), canvas.TextExtent(u"Wide text").cx);
    last = extent;
  }
}

// The numbers follow Height = -Size * PixelsPerInch / 72. At 96 ppi, size 12 gives -16. At 144 ppi
// the same height gives 16 * 72 / 144 = 8. Height -24 gives 24 * 72 / 144 = 12.
TEST(Canvas, SizeAndHeightFollowPixelsPerInch) {
  TFont font;
  font.SetPixelsPerInch(96);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -16);
  font.SetPixelsPerInch(144);
  EXPECT_EQ(font.Size(), 8);
  font.SetHeight(-24);
  EXPECT_EQ(font.Size(), 12);
}

TEST(Canvas, TextRectClipsToItsRectangle) {
  TestSurface surface(80, 30);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Font().SetColor(clBlack);
  canvas.Font().SetSize(14);
  canvas.Brush().SetStyle(bsClear);
  const TRect clip = Rect(10, 5, 30, 25);
  // Ten W's at 14 points are far wider than the 20-pixel rectangle. ETO_CLIPPED must keep every
  // glyph pixel inside it, and with bsClear nothing fills the background.
  canvas.TextRect(clip, 10, 5, "WWWWWWWWWW");
  surface.Flush();
  EXPECT_GT(surface.CountOtherThan(clWhite, clip.Left, clip.Top, clip.Right, clip.Bottom), 0);
  EXPECT_EQ(surface.CountOtherThan(clWhite, clip.Right, 0, 80, 30), 0);
  EXPECT_EQ(surface.CountOtherThan(clWhite, 0, 0, clip.Left, 30), 0);

  // An opaque brush fills the whole rectangle behind the text.
  canvas.Brush().SetColor(clYellow);
  // Giving the clear brush a colour makes it solid, so TextRect adds ETO_OPAQUE.
  const TRect second = Rect(40, 5, 60, 25);
  // Empty text draws no glyphs, so the yellow across the whole 20x20 area can only come from
  // ETO_OPAQUE filling the clip rectangle.
  canvas.TextRect(second, 40, 5, "");
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clYellow, second.Left, second.Top, second.Right, second.Bottom), 0);
}

TEST(Canvas, FormattedTextRectMeasuresWithCalcRectAndDrawsOtherwise) {
  TestSurface surface(100, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  TRect measured = Rect(0, 0, 0, 0);
  // With DT_CALCRECT, DrawTextW only grows the zero rectangle to fit the text. TextRect writes
  // that rectangle back and paints nothing, so the surface stays white.
  canvas.TextRect(measured, "Text", DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(measured.Width(), canvas.TextWidth("Text"));
  EXPECT_EQ(measured.Height(), canvas.TextHeight("Text"));
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clWhite, 0, 0, 100, 40), 0);

  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(clBlack);
  TRect right = Rect(0, 0, 100, 40);
  // Right-aligned in a 100-pixel rectangle, the short word lands wholly in the right half, leaving
  // columns 0..49 white.
  canvas.TextRect(right, "Text", DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clWhite, 0, 0, 50, 40), 0);
  EXPECT_GT(surface.CountOtherThan(clWhite, 50, 0, 100, 40), 0);
}

TEST(Canvas, ShapesUsePenForOutlineAndBrushForInside) {
  TestSurface surface(40, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Pen().SetColor(clBlue);
  canvas.Brush().SetColor(clYellow);
  // The pen draws the outline on both edges, columns 0 and 19, and the brush fills the inside, so
  // (10,10) is yellow.
  canvas.Rectangle(0, 0, 20, 20);
  // The hypotenuse is x + y = 59. The point (23,23) sums to 46 and lies inside; (38,38) sums to 76
  // and lies outside, so it stays white.
  const TPoint triangle[] = {{20, 20}, {39, 20}, {20, 39}};
  canvas.Brush().SetColor(clRed);
  // Both changes fire OnChange, so Polygon reselects pen and brush. With psClear there is no
  // outline, and (23,23) shows the red fill.
  canvas.Pen().SetStyle(psClear);
  canvas.Polygon(triangle);
  surface.Flush();
  EXPECT_EQ(surface.Rgb(0, 0), clBlue);
  EXPECT_EQ(surface.Rgb(19, 10), clBlue);
  EXPECT_EQ(surface.Rgb(10, 10), clYellow);
  EXPECT_EQ(surface.Rgb(23, 23), clRed);
  EXPECT_EQ(surface.Rgb(38, 38), clWhite);
}

TEST(Canvas, ColourNoneMakesToolsThatPaintNothing) {
  TestSurface surface(10, 10);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  // With clNone, RequiredState skips SetBkColor and uses TRANSPARENT. Both the fill and the
  // outline must leave every pixel white.
  canvas.Brush().SetColor(clNone);
  canvas.Pen().SetColor(clNone);
  canvas.Rectangle(0, 0, 10, 10);
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clWhite, 0, 0, 10, 10), 0);
}

TEST(Canvas, AMonochromePatternBrushPaintsZeroBitsInTheFontColourAndOnesInTheBrushColour) {
  TBitmap pattern;
  pattern.SetMonochrome(true);
  pattern.SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.Canvas().SetPixels(x, y, (x + y) % 2 ? clWhite : clBlack);
  // GDI maps a monochrome DDB pattern through the DC's text and background colours, which is what
  // the pixel checks below rely on.
  ASSERT_EQ(pattern.HandleType(), bmDDB);

  TestSurface surface(8, 8);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Brush().SetColor(clYellow);
  canvas.Font().SetColor(clBlue);
  // A brush with a bitmap makes RequiredState also ask for kFontValid, so the text colour becomes
  // the font's blue.
  canvas.Brush().SetBitmap(&pattern);
  canvas.FillRect(Rect(0, 0, 8, 8));
  surface.Flush();
  // Tracing the pattern: (0,0) and (4,4) have even sums, so they are 0 bits shown in blue. (1,0)
  // and (3,4) have odd sums, so they are 1 bits shown in the brush's yellow.
  EXPECT_EQ(surface.Rgb(0, 0), clBlue);
  EXPECT_EQ(surface.Rgb(1, 0), clYellow);
  EXPECT_EQ(surface.Rgb(3, 4), clYellow);
  EXPECT_EQ(surface.Rgb(4, 4), clBlue);
  canvas.Brush().SetBitmap(nullptr);
}

TEST(Canvas, AClearBrushTurnsSolidWhenGivenAColour) {
  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clGreen);
  // SetColor on a bsClear brush switches it to bsSolid, the rule TextRect's opaque fill depends
  // on.
  EXPECT_EQ(brush.Style(), bsSolid);
}

TEST(Canvas, CopyRectUsesTheCopyMode) {
  TestSurface source(10, 10);
  TestSurface target(20, 10, 0);
  TCanvas from;
  from.SetHandle(source.dc());
  from.Brush().SetColor(clRed);
  from.FillRect(Rect(0, 0, 10, 10));
  TCanvas to;
  to.SetHandle(target.dc());
  // The first copy uses the canvas's default copy mode and reproduces the red unchanged.
  to.CopyRect(Rect(0, 0, 10, 10), from, Rect(0, 0, 10, 10));
  // cmNotSrcCopy inverts the source. Red is $0000FF, which inverts to $FFFF00, the value checked
  // as clAqua at (15,5).
  to.SetCopyMode(cmNotSrcCopy);
  to.CopyRect(Rect(10, 0, 20, 10), from, Rect(0, 0, 10, 10));
  target.Flush();
  EXPECT_EQ(target.Rgb(5, 5), clRed);
  EXPECT_EQ(target.Rgb(15, 5), clAqua);
}

TEST(Canvas, TextOutMovesThePenToTheEndOfTheText) {
  TestSurface surface(120, 30);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(clBlack);
  canvas.TextOut(3, 4, u"Ёлка");
  // TextOut ends with MoveTo(x + TextWidth, y), so the pen sits just past the last glyph on the
  // same baseline origin.
  EXPECT_EQ(canvas.PenPos(), Point(3 + canvas.TextWidth(u"Ёлка"), 4));
  surface.Flush();
  EXPECT_GT(surface.CountOtherThan(clWhite, 3, 4, canvas.PenPos().X, 4 + canvas.TextHeight(u"Ёлка")), 0);
  // No ink may fall more than one pixel past the new pen position.
  EXPECT_EQ(surface.CountOtherThan(clWhite, canvas.PenPos().X + 1, 0, 120, 30), 0);
}

TEST(Canvas, AFocusRectangleDrawnTwiceLeavesNoTrace) {
  TestSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Font().SetColor(clWhite);
  canvas.Brush().SetColor(clBlack);
  // DrawFocusRect combines with XOR. The first call dots the outline, including row 2, and leaves
  // the inside untouched.
  canvas.DrawFocusRect(Rect(2, 2, 18, 18));
  surface.Flush();
  EXPECT_GT(surface.CountOtherThan(clWhite, 2, 2, 18, 3), 0);
  EXPECT_EQ(surface.CountOtherThan(clWhite, 4, 4, 16, 16), 0) << "only the outline";
  // XORing the same pattern a second time restores every pixel to white.
  canvas.DrawFocusRect(Rect(2, 2, 18, 18));
  surface.Flush();
  EXPECT_EQ(surface.CountOtherThan(clWhite, 0, 0, 20, 20), 0);
}

TEST(Canvas, PixelsReadAndWriteSingleColours) {
  TestSurface surface(5, 5);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.SetPixels(2, 3, RgbColor(10, 20, 30));
  EXPECT_EQ(canvas.Pixels(2, 3), RgbColor(10, 20, 30));
  EXPECT_EQ(canvas.Pixels(0, 0), clWhite);
  // No clip region was set, so GetClipBox reports the surface's full 5x5 bounds.
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 5, 5));
}

TEST(Canvas, DetachingPutsTheStockObjectsBack) {
  TestSurface surface(4, 4);
  {
    TCanvas canvas;
    canvas.SetHandle(surface.dc());
    // Rectangle selects pen and brush, and TextExtent selects the font, so all three tools are
    // held by the DC when the canvas is destroyed.
    canvas.Rectangle(0, 0, 2, 2);
    canvas.TextExtent("x");
    EXPECT_NE(GetCurrentObject(surface.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  }
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(surface.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST(Canvas, ChangeEventsBracketDrawing) {
  TestSurface surface(4, 4);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  std::string order;
  canvas.OnChanging = [&](TPersistent*) { order += '<'; };
  canvas.OnChange = [&](TPersistent*) { order += '>'; };
  // FillRect calls Changing before it paints and Changed after it, giving one '<' and then one
  // '>'.
  canvas.FillRect(Rect(0, 0, 1, 1));
  // Measuring paints nothing and fires neither event, so the string stays "<>".
  canvas.TextExtent("measuring changes nothing");
  EXPECT_EQ(order, "<>");
}

TEST(Canvas, LockIsReentrantAndCounted) {
  TCanvas canvas;
  // The same thread may take the lock again. TryLock succeeds and the count reaches 2, and each
  // Unlock takes one away.
  canvas.Lock();
  EXPECT_TRUE(canvas.TryLock());
  EXPECT_EQ(canvas.LockCount(), 2);
  canvas.Unlock();
  canvas.Unlock();
  EXPECT_EQ(canvas.LockCount(), 0);
}

}  // namespace
}  // namespace plat
