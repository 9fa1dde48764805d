// The tree's hint window: measuring the hint from its data, positioning it on
// the desktop, painting it off-screen and fading or sliding it into view.
#include "tree/HintWindow.h"

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "tree/AlphaBlend.h"
#include "tree/BaseLazyTree.h"
#include "tree/SharedResources_win.h"
#include "tree/TreeText_win.h"

namespace lazytree {

namespace {

using TS = TLazyTreeState;

// Process-wide, read by animation steps that may outlive their window.
bool hintWindowDestroyed = false;

// Copies a width-by-height block unchanged. A zero or negative size does nothing, so callers may
// pass the empty strips that a slide produces at its first and last step.
void CopyPixels(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  if (width > 0 && height > 0) BitBlt(target, x, y, width, height, source, sourceX, sourceY, SRCCOPY);
}

// Measures or draws with the same flags on both paths. DrawTextW is used where IsWinNT holds, and
// DrawTextFallback elsewhere, which also gets the DT_CALCRECT bit as a separate measuring switch.
// With DT_CALCRECT, r is grown to the text's extent and nothing is drawn.
void DrawHintText(HDC dc, const std::u16string& text, RECT& r, UINT format) {
  if (IsWinNT()) {
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &r, format);
  } else {
    DrawTextFallback(dc, text.c_str(), static_cast<int>(text.size()), (format & DT_CALCRECT) != 0, format, r);
  }
}

// Every mode but bdLeftToRight counts as right-to-left, so mixed modes also get the mirrored
// alignment and margins.
bool IsRightToLeft(TBiDiMode mode) { return mode != TBiDiMode::bdLeftToRight; }

}  // namespace

// Kept apart from the system queries so any combination of inputs can be checked. hatSystemDefault
// becomes slide without WinNT, none when the system does not animate tooltips, and otherwise fade
// or slide by the fade setting. A fade, requested or derived, falls back to slide without MMX.
// Example: default, WinNT, animates, fades, no MMX gives fade, then slide.
THintAnimationType ResolveHintAnimation(THintAnimationType requested, bool winNT, bool mmx, bool systemAnimates,
                                        bool systemFades) {
  THintAnimationType result = requested;
  if (result == THintAnimationType::hatSystemDefault) {
    if (!winNT) {
      result = THintAnimationType::hatSlide;
    } else if (!systemAnimates) {
      result = THintAnimationType::hatNone;
    } else {
      result = systemFades ? THintAnimationType::hatFade : THintAnimationType::hatSlide;
    }
  }
  if (result == THintAnimationType::hatFade && !mmx) result = THintAnimationType::hatSlide;
  return result;
}

// The system is asked only for hatSystemDefault on WinNT. In every other case both flags stay
// FALSE, and ResolveHintAnimation does not read them then.
THintAnimationType EffectiveHintAnimation(THintAnimationType requested) {
  BOOL animates = FALSE;
  BOOL fades = FALSE;
  if (requested == THintAnimationType::hatSystemDefault && IsWinNT()) {
    SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &animates, 0);
    SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fades, 0);
  }
  return ResolveHintAnimation(requested, IsWinNT(), HasMMX(), animates != FALSE, fades != FALSE);
}

bool HintWindowDestroyed() { return hintWindowDestroyed; }
void SetHintWindowDestroyed(bool value) { hintWindowDestroyed = value; }

// ---- The window --------------------------------------------------------------------

TLazyTreeHintWindow::TLazyTreeHintWindow(plat::TComponent* owner) : THintWindow(owner) {
  // All three bitmaps start at 32 bits per pixel and 1 by 1. ActivateHint resizes them to the hint
  // before anything is drawn into them.
  for (plat::TBitmap* bitmap : {&background_, &drawBuffer_, &target_}) {
    bitmap->SetPixelFormat(plat::pf32bit);
    bitmap->SetSize(1, 1);
  }
  // A new window clears the flag that a destroyed one left set, so the animations it starts are
  // not stopped at once.
  hintWindowDestroyed = false;
}

// Set here so that an animation step still running inside RunAnimation sees the window is gone
// before it touches any member.
TLazyTreeHintWindow::~TLazyTreeHintWindow() { hintWindowDestroyed = true; }

void TLazyTreeHintWindow::CreateParams(plat::TCreateParams& params) {
  THintWindow::CreateParams(params);
  // A plain popup without the client edge, so the hint is painted over the whole window rectangle.
  params.Style = WS_POPUP;
  params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TLazyTreeHintWindow::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    // Reports the background as erased without painting it. Every paint copies a full frame over
    // the window, and an erase would flash between frames.
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // Nothing is drawn in the non-client area. The rectangle painted into the buffer is the
      // hint's only frame.
      message.Result = 0;
      return;
    case plat::CM_TEXTCHANGED:
      // The caption never resizes the hint.
      return;
    case WM_SHOWWINDOW:
      // On hiding, the last hint's data is dropped so the next hint starts from empty data, and
      // the destroyed flag is cleared.
      if (message.WParam == FALSE) {
        hintData_ = {};
        hintWindowDestroyed = false;
      }
      break;
    default:
      break;
  }
  // Messages not swallowed above, including WM_SHOWWINDOW, still reach the base window.
  THintWindow::WndProc(message);
}

bool TLazyTreeHintWindow::IsTooltip() const {
  // A tooltip shows a node's text in the tree's font. Every other hint uses the screen's hint
  // font.
  return hintData_.Node && hintData_.Tree->HintMode() == TLTHintMode::hmTooltip;
}

void TLazyTreeHintWindow::MeasureTextHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  textHeight_ = metrics.tmHeight;
}

plat::TRect TLazyTreeHintWindow::CalcHintRect(int maxWidth, const std::u16string& hint) {
  // Takes the hint data from the application's current hint control when that is a tree holding
  // data. Otherwise hintData_ is cleared so later calls treat this as a plain hint.
  auto* tree = dynamic_cast<TBaseLazyTree*>(plat::Application().HintControl());
  if (tree && tree->HintData().Tree) return CalcHintRect(maxWidth, hint, &tree->HintData());
  hintData_ = {};
  return THintWindow::CalcHintRect(maxWidth, hint);
}

plat::TRect TLazyTreeHintWindow::CalcHintRect(int maxWidth, const std::u16string& hint,
                                              const TLTHintData* data) {
  // No data or no tree gives an empty rectangle, which ActivateHint answers by cancelling the
  // hint.
  if (!data || !data->Tree) return {};
  hintData_ = *data;
  TBaseLazyTree& tree = *hintData_.Tree;
  PLazyNode node = hintData_.Node;
  // A tree that paints its own hints supplies the rectangle in HintRect, and no text is measured.
  if (node && tree.PaintsOwnHints()) return hintData_.HintRect;

  tree.HintTextLayout(hintData_.Column, hintData_.BiDiMode, hintData_.Alignment);
  // In right-to-left mode, left and right justification swap places; centered text stays centered.
  if (IsRightToLeft(hintData_.BiDiMode)) {
    if (hintData_.Alignment == plat::taLeftJustify) {
      hintData_.Alignment = plat::taRightJustify;
    } else if (hintData_.Alignment == plat::taRightJustify) {
      hintData_.Alignment = plat::taLeftJustify;
    }
  }

  // Measured on the draw buffer's DC: the window may have no handle yet.
  plat::TCanvas& canvas = drawBuffer_.Canvas();
  const bool tooltip = IsTooltip();
  if (tooltip) {
    canvas.Font().Assign(&tree.Font());
    tree.PrepareHintFont(canvas, node, hintData_.Column);
  } else {
    canvas.Font().Assign(&plat::Screen().HintFont());
  }
  canvas.Brush().SetStyle(plat::bsClear);
  HDC dc = canvas.Handle();
  // The font is selected into the DC itself, so GetTextMetricsW and the fallback text routine
  // measure with it.
  SelectObject(dc, canvas.Font().Handle());
  MeasureTextHeight(dc);

  // Reset so the text callbacks can choose a style; a DefaultHint keeps hlbDefault.
  hintData_.LineBreakStyle = TLTTooltipLineBreakStyle::hlbDefault;
  if (!hintData_.DefaultHint.empty()) {
    hintData_.HintText = hintData_.DefaultHint;
  } else if (tooltip) {
    hintData_.HintText = tree.NodeTooltipText(node, hintData_.Column, hintData_.LineBreakStyle);
  } else {
    hintData_.HintText = tree.NodeHintText(node, hintData_.Column, hintData_.LineBreakStyle);
  }
  // An empty text yields an empty rectangle, so no hint is shown.
  if (hintData_.HintText.empty()) return {};

  if (!tooltip) {
    // Measured as it is painted: no prefix characters.
    RECT r{0, 0, maxWidth, textHeight_};
    DrawHintText(dc, hintData_.HintText, r, DT_CALCRECT | DT_NOPREFIX);
    r.bottom += 6;
    r.right += 2 * tree.TextMargin() + 2;
    return plat::Rect(r.left, r.top, r.right, r.bottom);
  }

  // An undecided style follows the node: vsMultiline wraps the text, anything else keeps it on one
  // line.
  if (hintData_.LineBreakStyle == TLTTooltipLineBreakStyle::hlbDefault) {
    hintData_.LineBreakStyle = node->Has(vsMultiline) ? TLTTooltipLineBreakStyle::hlbForceMultiLine
                                                      : TLTTooltipLineBreakStyle::hlbForceSingleLine;
  }
  plat::TRect result;
  if (hintData_.LineBreakStyle == TLTTooltipLineBreakStyle::hlbForceMultiLine) {
    // Wrapped text is measured inside the cell's text rectangle. That rectangle keeps its near
    // edge, and the far edge moves to the measured text plus the margin (mirrored in right-to-left
    // mode).
    result = tree.DisplayRect(node, hintData_.Column, true);
    RECT t = plat::ToRECT(result);
    DrawHintText(dc, hintData_.HintText, t, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    if (IsRightToLeft(hintData_.BiDiMode)) {
      result.Left = t.left - tree.TextMargin() + 1;
    } else {
      result.Right = t.right + tree.TextMargin();
    }
    result.Bottom = t.bottom;
    result.Right += 1;
    // A text that fits its cell needs no tooltip.
    const plat::TRect cell = tree.DisplayRect(node, hintData_.Column, false);
    // The result is empty when the text fits the node height and cell width within 2 pixels and
    // lies inside the client area with 3 pixels of slack.
    if (tree.GetNodeHeight(node) + 2 >= result.Height() && cell.Width() + 2 >= result.Width() && result.Left >= 0 &&
        result.Right <= tree.ClientWidth() + 3 && result.Top >= 0 && result.Bottom <= tree.ClientHeight() + 3) {
      return {};
    }
  } else {
    // A single-line tooltip takes the rectangle the tree last recorded for the hint.
    result = tree.LastHintRect();
    // The horizontal grid line is no part of the text.
    if (tree.Has(TLTPaintOption::toShowHorzGridLines)) result.Bottom -= 1;
  }
  // Adds one pixel of border on each side, then moves the rectangle to a -1,-1 origin at the same
  // size. Example: 10,20,110,40 becomes 9,19,111,41, then -1,-1,101,21, still 102 by 22.
  result = plat::Rect(result.Left - 1, result.Top - 1, result.Right + 1, result.Bottom + 1);
  return plat::Rect(-1, -1, result.Width() - 1, result.Height() - 1);
}

void TLazyTreeHintWindow::ActivateHint(const plat::TRect& rect, const std::u16string& hint) {
  // Hints that do not come from a tree go to the base window unchanged.
  if (!IsTreeHint()) {
    THintWindow::ActivateHint(rect, hint);
    return;
  }
  if (rect.Width() <= 0 || rect.Height() <= 0) {
    plat::Application().CancelHint();
    return;
  }
  TBaseLazyTree* tree = hintData_.Tree;
  // A hint may animate even while the tree runs another animation.
  const bool treeWasAnimating = tree->HasState(TS::tsInAnimation);
  if (treeWasAnimating) tree->DoStateChange({}, {TS::tsInAnimation});

  // The handle must exist before SetWindowPos. The first call sizes and hides the window, so the
  // screen copy below cannot contain an earlier hint.
  HandleNeeded();
  const int width = rect.Width();
  const int height = rect.Height();
  SetWindowPos(Handle(), nullptr, rect.Left, rect.Top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  int left = rect.Left;
  int top = rect.Top;
  const plat::TRect desktop = plat::Screen().DesktopRect();
  // Far edges are clamped first, near edges last, so a hint larger than the desktop sits at its
  // top-left. Example: on a 0..1920 desktop, left 1900 with width 100 becomes 1820; width 2000
  // gives -80, then 0.
  if (top + height > desktop.Bottom) top = desktop.Bottom - height;
  if (left + width > desktop.Right) left = desktop.Right - width;
  if (top < desktop.Top) top = desktop.Top;
  if (left < desktop.Left) left = desktop.Left;
  SetBounds(left, top, width, height);

  for (plat::TBitmap* bitmap : {&background_, &drawBuffer_, &target_}) bitmap->SetSize(width, height);
  // Runs the tree's pending paint, so the copied background shows the tree as it now is.
  if (tree->HandleAllocated()) UpdateWindow(tree->Handle());
  {
    plat::WindowDc screen(nullptr);
    // The screen under the hint's final place is saved. The fade blends over it and the slide
    // reveals the hint over it.
    CopyPixels(background_.Canvas().Handle(), 0, 0, width, height, screen.get(), left, top);
  }
  // Shown topmost without activation, so the focus stays where it was.
  SetWindowPos(Handle(), HWND_TOPMOST, left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetVisible(true);

  animation_ = EffectiveHintAnimation(tree->HintAnimation());
  if (animation_ == THintAnimationType::hatNone) {
    Invalidate();
  } else {
    // Validating the window keeps a WM_PAINT from showing the whole hint before the first
    // animation frame.
    ValidateRect(Handle(), nullptr);
    // The fade runs 255 steps over twice the tree's duration. The slide takes one step per pixel
    // row of the hint over the plain duration.
    const int steps = animation_ == THintAnimationType::hatFade ? 255 : height;
    const uint32_t duration = tree->AnimationDuration() * (animation_ == THintAnimationType::hatFade ? 2 : 1);
    animating_ = true;
    // The flag is read first: the window may be gone by the next step.
    tree->RunAnimation(steps, duration,
                       [this](int step, int stepSize) { return !hintWindowDestroyed && AnimationStep(step, stepSize); });
    // A window destroyed during the loop returns at once without touching members or the tree's
    // state.
    if (hintWindowDestroyed) return;
    animating_ = false;
    // The loop may stop short of the last frame (or not run at all when the
    // duration is 0): the hint always ends fully shown.
    if (HandleAllocated() && IsWindowVisible(Handle())) {
      PrepareDrawBuffer();
      plat::WindowDc windowDc(Handle());
      ShowWholeBuffer(windowDc.get());
    }
  }
  // Only when the tree was animating on entry is tsCancelHintAnimation set at the end. The
  // tsInAnimation cleared above is not set back.
  if (treeWasAnimating) tree->DoStateChange({TS::tsCancelHintAnimation});
}

bool TLazyTreeHintWindow::AnimationStep(int step, int stepSize) {
  // Any failed check stops RunAnimation: the window is gone, hidden or without a tree, or the tree
  // asks to cancel.
  if (hintWindowDestroyed || !HandleAllocated() || !IsWindowVisible(Handle()) || !hintData_.Tree ||
      hintData_.Tree->HasState(TS::tsCancelHintAnimation)) {
    return false;
  }
  InternalPaint(step, stepSize);
  // Messages are handled between frames. This may hide or destroy the window, which is why every
  // step checks first.
  plat::Application().ProcessMessages();
  return true;
}

bool TLazyTreeHintWindow::IsHintMsg(const MSG& msg) {
  // Key messages from WM_KEYFIRST to WM_UNICHAR and non-client mouse moves are never counted as
  // hint messages, whatever the base decides.
  const bool keyOrNcMove =
      msg.message == WM_NCMOUSEMOVE || (msg.message >= WM_KEYFIRST && msg.message <= WM_UNICHAR);
  return !keyOrNcMove && THintWindow::IsHintMsg(msg);
}

// ---- Painting ---------------------------------------------------------------------

void TLazyTreeHintWindow::Paint() {
  if (!IsTreeHint()) {
    THintWindow::Paint();
    return;
  }
  // Step 0 rebuilds the buffer, and step size 0 copies it whole unless a fade is still running.
  PaintStep(Canvas().Handle(), 0, 0);
}

void TLazyTreeHintWindow::PrepareDrawBuffer() {
  // Renders the finished hint into drawBuffer_ at full size. Every animation frame and repaint
  // copies from it.
  TBaseLazyTree& tree = *hintData_.Tree;
  PLazyNode node = hintData_.Node;
  plat::TCanvas& canvas = drawBuffer_.Canvas();
  const plat::TRect whole = plat::Rect(0, 0, drawBuffer_.Width(), drawBuffer_.Height());
  // The text top is 2 for plain hints and 1 for wrapped tooltips. Single-line tooltips are centred
  // by the editor's text rectangle. Example: Top 2 and Bottom 16 in a 20-high buffer give y = 3.
  int y = 2;
  if (IsTooltip()) {
    plat::TRect textRect;
    std::u16string text;
    canvas.Font().Assign(&tree.Font());
    tree.EditorTextInfo(node, hintData_.Column, canvas.Font(), textRect, text);
    y = hintData_.LineBreakStyle == TLTTooltipLineBreakStyle::hlbForceMultiLine
            ? 1
            : (textRect.Top + whole.Height() - textRect.Bottom) / 2;
  } else {
    canvas.Font().Assign(&plat::Screen().HintFont());
  }
  // A tree that paints its own hints draws the whole buffer, including its background and border.
  if (node && tree.PaintsOwnHints()) {
    tree.PaintHint(canvas, whole, node, hintData_.Column);
    return;
  }
  canvas.Font().SetColor(plat::clInfoText);
  canvas.Pen().SetColor(plat::clBlack);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(plat::clInfoBk);
  // The solid info-colour fill outlined by the black pen gives the hint its border.
  canvas.Rectangle(whole);
  plat::TRect r = plat::Rect(whole.Left + 1, whole.Top + 1, whole.Right - 1, whole.Bottom - 1);
  uint32_t format = DT_NOPREFIX;
  if (IsRightToLeft(hintData_.BiDiMode)) {
    format |= DT_RIGHT | DT_RTLREADING;
    // Right-to-left text is right-aligned and read right to left, with the margin taken off the
    // right edge; left-to-right text loses it on the left.
    r.Right -= tree.TextMargin() - 1;
  } else {
    r.Left += tree.TextMargin();
  }
  canvas.Brush().SetStyle(plat::bsClear);
  r.Top = y;
  // Only tooltips forced to multi-line wrap. Plain hints are drawn with the same DT_NOPREFIX they
  // were measured with.
  if (node && hintData_.LineBreakStyle == TLTTooltipLineBreakStyle::hlbForceMultiLine) format |= DT_WORDBREAK;
  if (IsWinNT()) {
    canvas.TextRect(r, hintData_.HintText, format);
  } else {
    // On the fallback path, font, transparent mode and text colour are set on the DC itself before
    // DrawTextFallback.
    HDC dc = canvas.Handle();
    SelectObject(dc, canvas.Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, plat::ColorToRGB(plat::clInfoText));
    RECT bounds = plat::ToRECT(r);
    DrawTextFallback(dc, hintData_.HintText.c_str(), static_cast<int>(hintData_.HintText.size()), false, format,
                     bounds);
  }
}

void TLazyTreeHintWindow::ShowWholeBuffer(HDC windowDc) {
  CopyPixels(windowDc, 0, 0, drawBuffer_.Width(), drawBuffer_.Height(), drawBuffer_.Canvas().Handle(), 0, 0);
}

void TLazyTreeHintWindow::InternalPaint(int step, int stepSize) {
  plat::WindowDc window(Handle());
  PaintStep(window.get(), step, stepSize);
}

void TLazyTreeHintWindow::PaintStep(HDC window, int step, int stepSize) {
  // Only step 0 rebuilds the buffer; later steps reuse it.
  if (step == 0) PrepareDrawBuffer();
  const int width = drawBuffer_.Width();
  const int height = drawBuffer_.Height();
  if (stepSize == 0) {
    // A fade in progress shows its own frames; once it is over a repaint
    // shows the whole hint.
    if (animation_ != THintAnimationType::hatFade || !animating_) ShowWholeBuffer(window);
  } else if (animation_ == THintAnimationType::hatFade) {
    // Each fade frame starts from the saved screen copied into target_, blends the buffer over it
    // at a constant alpha, then shows target_. MulDiv maps step 0 to 0 and step 255 to 256.
    HDC target = target_.Canvas().Handle();
    CopyPixels(target, 0, 0, width, height, background_.Canvas().Handle(), 0, 0);
    AlphaBlend(drawBuffer_.Canvas().Handle(), target, RECT{0, 0, width, height}, POINT{0, 0}, TBlendMode::Constant,
               MulDiv(step, 256, 255), 0);
    CopyPixels(window, 0, 0, width, height, target, 0, 0);
  } else {
    // The hint slides down: its last rows first, the screen below them.
    const int shown = std::min(step, height);
    CopyPixels(window, 0, 0, width, shown, drawBuffer_.Canvas().Handle(), 0, height - shown);
    CopyPixels(window, 0, shown, width, height - shown, background_.Canvas().Handle(), 0, shown);
  }
}

}  // namespace lazytree
