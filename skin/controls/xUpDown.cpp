// TxUpDown: its skin commands, the two button pictures painted from the
// scroll-button sections with their arrow glyphs and disabled looks, and the
// hot and pressed states that follow the mouse.
#include "skin/controls/xUpDown.h"

#include <windowsx.h>

#include "platform/win/Application.h"
#include "skin/controls/xDisabledLook.h"
#include "skin/controls/xPageControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zColorTransforms.h"
#include "skin/engine/zFastPixels.h"

namespace skin {

namespace {

// The part's own section, its arrow glyph and its textures.
struct PartIndexes {
  // Fixed-table indexes of one button: its section, the mask index of its glyph and the texture
  // indexes for the normal and hot looks, plus the section's name used when drawing.
  int section, glyph, pattern, hotPattern;
  const char* name;
};

// Maps a button to its four scroll-button indexes and section name; a value outside the four
// enumerators falls through to all -1 and an empty name.
PartIndexes OwnIndexes(const TxFixedIndexes& f, TxUpDown::Part part) {
  switch (part) {
    case TxUpDown::Part::Top:
      return {f.ScrollBtnTop, f.ScrollBtnTopGlyph, f.ScrollBtnTopPattern, f.ScrollBtnTopHotPattern, "SCROLLBTNTOP"};
    case TxUpDown::Part::Left:
      return {f.ScrollBtnLeft, f.ScrollBtnLeftGlyph, f.ScrollBtnLeftPattern, f.ScrollBtnLeftHotPattern,
              "SCROLLBTNLEFT"};
    case TxUpDown::Part::Bottom:
      return {f.ScrollBtnBottom, f.ScrollBtnBottomGlyph, f.ScrollBtnBottomPattern, f.ScrollBtnBottomHotPattern,
              "SCROLLBTNBOTTOM"};
    case TxUpDown::Part::Right:
      return {f.ScrollBtnRight, f.ScrollBtnRightGlyph, f.ScrollBtnRightPattern, f.ScrollBtnRightHotPattern,
              "SCROLLBTNRIGHT"};
  }
  return {-1, -1, -1, -1, ""};
}

}  // namespace

TxUpDown::TxUpDown(plat::TComponent* owner) : plat::TCustomUpDown(owner) {}

// Each setter returns early on an unchanged value, so a repeated assignment costs no repaint;
// ButtonSkin only invalidates, while the others repaint at once.
void TxUpDown::SetShowInaccessibility(bool value) {
  if (showInaccessibility_ == value) return;
  showInaccessibility_ = value;
  Repaint();
}

void TxUpDown::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  Repaint();
}

void TxUpDown::SetButtonSkin(const std::string& value) {
  if (buttonSkin_ == value) return;
  buttonSkin_ = value;
  Invalidate();
}

void TxUpDown::SetButtonState(uint8_t value) {
  if (buttonState_ == value) return;
  buttonState_ = value;
  Repaint();
}

// The halves split at Width()/2 or Height()/2 with integer division, so the second half takes the
// odd pixel: a 41-high vertical up-down gives rows 0..20 and 20..41, the second one 21 rows.
plat::TRect TxUpDown::FirstHalf() const {
  return Orientation() == plat::udVertical ? plat::Rect(0, 0, Width(), Height() / 2)
                                           : plat::Rect(0, 0, Width() / 2, Height());
}

plat::TRect TxUpDown::SecondHalf() const {
  return Orientation() == plat::udVertical ? plat::Rect(0, Height() / 2, Width(), Height())
                                           : plat::Rect(Width() / 2, 0, Width(), Height());
}

// In a vertical up-down the top button raises the position, so it stops at Max and the bottom one
// at Min; horizontally the left stops at Min and the right at Max.
int TxUpDown::FirstLimit() const { return Orientation() == plat::udVertical ? Max() : Min(); }
int TxUpDown::SecondLimit() const { return Orientation() == plat::udVertical ? Min() : Max(); }

// A parent that is a page control supplies its own skin manager; every other parent leaves the
// default one.
TxSkinManager* TxUpDown::Manager() const {
  if (auto* pages = dynamic_cast<TxPageControl*>(Parent())) return pages->SkinData()->SkinManager();
  return DefaultManager();
}

// Checks the default manager, not Manager(), and needs both sections of the current orientation to
// be valid; with either one missing, WndProc leaves WM_PAINT to the base class.
bool TxUpDown::SkinPaints() const {
  TxSkinManager* manager = DefaultManager();
  if (!manager || !manager->Active() || !manager->SkinData().Active) return false;
  const TxFixedIndexes& f = manager->Tables().FixedIndexes;
  if (Orientation() == plat::udVertical)
    return manager->IsValidSectionIndex(f.ScrollBtnTop) && manager->IsValidSectionIndex(f.ScrollBtnBottom);
  return manager->IsValidSectionIndex(f.ScrollBtnLeft) && manager->IsValidSectionIndex(f.ScrollBtnRight);
}

// ---- Painting ----

void TxUpDown::PaintButtons(HDC given) {
  PAINTSTRUCT paint{};
  // For WM_PAINT the WParam is usually zero, so BeginPaint supplies the DC; WM_PRINT passes the DC
  // to draw into, and then no BeginPaint/EndPaint pair is made.
  HDC dc = given ? given : BeginPaint(Handle(), &paint);
  const int saved = SaveDC(dc);
  const bool vertical = Orientation() == plat::udVertical;
  const plat::TRect first = FirstHalf();
  // One bitmap of the first half's size serves both buttons: PaintButton resizes it for the
  // second, which may be a pixel larger.
  const std::unique_ptr<plat::TBitmap> bmp = NewBitmap24(first.Width(), first.Height());
  PaintButton(*bmp, vertical ? Part::Top : Part::Left);
  BitBlt(dc, 0, 0, bmp->Width(), bmp->Height(), bmp->Canvas().Handle(), 0, 0, SRCCOPY);
  PaintButton(*bmp, vertical ? Part::Bottom : Part::Right);
  // The second picture lands at the midpoint, the same integer split that SecondHalf uses.
  BitBlt(dc, vertical ? 0 : Width() / 2, vertical ? Height() / 2 : 0, bmp->Width(), bmp->Height(),
         bmp->Canvas().Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
  if (!given) EndPaint(Handle(), &paint);
}

// The button's own scroll-button section is the default. A ButtonSkin that names a section known
// to the manager replaces it with that section and its PATTERN/HOTPATTERN textures, while an
// unknown name keeps the default. The glyph is always taken from the scroll-button table.
void TxUpDown::PaintButton(plat::TBitmap& bmp, Part part) {
  TxSkinManager* manager = Manager();
  if (!manager || !manager->SkinData().Active) return;
  const PartIndexes own = OwnIndexes(manager->Tables().FixedIndexes, part);
  int section = own.section;
  std::string name = own.name;
  int pattern = own.pattern, hotPattern = own.hotPattern;
  if (!buttonSkin_.empty()) {
    if (const int named = manager->SectionIndexOf(buttonSkin_); named >= 0) {
      section = named;
      name = buttonSkin_;
      pattern = manager->TextureIndexOf(named, name, "PATTERN");
      hotPattern = manager->TextureIndexOf(named, name, "HOTPATTERN");
    }
  }
  // state is 0 normal, 1 hot, 2 pressed, read from buttonState_ for this button only; limit is the
  // position at which this button can move the position no further.
  int limit = 0, state = 0;
  plat::TPoint offset{0, 0};
  switch (part) {
    case Part::Top:
    case Part::Left:
      limit = part == Part::Top ? Max() : Min();
      state = buttonState_ == bsFirstHot ? 1 : buttonState_ == bsFirstPressed ? 2 : 0;
      break;
    case Part::Bottom:
      // The second button covers what the first leaves: Height 41 with a 20-row bitmap gives 21
      // rows, placed at 41 - 21 = 20.
      bmp.SetSize(bmp.Width(), Height() - bmp.Height());
      limit = Min();
      state = buttonState_ == bsSecondHot ? 1 : buttonState_ == bsSecondPressed ? 2 : 0;
      offset = {0, Height() - bmp.Height()};
      break;
    case Part::Right:
      bmp.SetSize(Width() - bmp.Width(), bmp.Height());
      limit = Max();
      state = buttonState_ == bsSecondHot ? 1 : buttonState_ == bsSecondPressed ? 2 : 0;
      offset = {Width() - bmp.Width(), 0};
      break;
  }
  const int w = bmp.Width(), h = bmp.Height();
  // A control too small to give this button a pixel draws nothing.
  if (w < 1 || h < 1) return;
  // The picture's place on the parent, so the section can pick up the parent's background under
  // this button.
  const plat::TPoint place{Left() + offset.X, Top() + offset.Y};
  // Without a window handle no parent picture is read, and an empty info is used.
  const TSkinCacheInfo behind = HandleAllocated() ? ReadWindowParentBackground(Handle()) : TSkinCacheInfo{};
  DrawSectionItem(section, name, behind, true, state, plat::Rect(0, 0, w, h), place, &bmp, manager, pattern,
                  hotPattern);

  // The glyph is centred. With an Image, one state is a third of its width and half its height, so
  // a 30×16 image on a 20×20 button sits at ((20-10)/2, (20-8)/2) = (5, 6); when that half height
  // is not below the button's height, the glyph stays at (0, 0).
  if (manager->IsValidMaskIndex(own.glyph)) {
    const TxMaskData& glyph = manager->Tables().Masks[static_cast<size_t>(own.glyph)];
    plat::TPoint at{0, 0};
    if (glyph.Image) {
      if (glyph.Image->height / 2 < h) at = {(w - glyph.Image->width / 3) / 2, (h - glyph.Image->height / 2) / 2};
    } else {
      at = {(w - glyph.StateWidth()) / 2, (h - glyph.StateHeight()) / 2};
    }
    // A glyph larger than the button is left out, and its disabled look too.
    if (at.X < 0 || at.Y < 0) return;
    DrawMaskGlyph(&bmp, at, state, 1, glyph, FillCacheInfo(&bmp, 0, 0));
  }

  // The button is drawn disabled when the control is disabled, or when ShowInaccessibility is on
  // and the position sits at this button's limit.
  if (!Enabled() || (showInaccessibility_ && Position() == limit)) {
    // With a ready parent picture, the chosen disabled look blends against it; otherwise the
    // picture is tinted toward the parent's fill colour, 60 per cent button and 40 per cent
    // colour, as the tests measure.
    if (behind.Ready && behind.Bmp) {
      ApplyDisabledLook(bmp, disabledKind_, behind, place);
    } else {
      TintRectSoftEdged(TzFast24::Of(bmp), plat::Rect(-1, -1, w + 1, h + 1), 60, behind.FillColor, 0, 0);
    }
  }
}

// ---- Mouse ----

void TxUpDown::TrackHit(plat::TPoint client) {
  // A point in neither half leaves the state as it is.
  const bool first = FirstHalf().Contains(client);
  if (!first && !SecondHalf().Contains(client)) return;
  const int limit = first ? FirstLimit() : SecondLimit();
  const uint8_t hot = first ? bsFirstHot : bsSecondHot;
  // A button at its limit is never hot, and this clears even a pressed state. Otherwise the hot
  // button changes only while no press is held, so a held button stays pressed when the mouse
  // passes over the other one.
  if (showInaccessibility_ && Position() == limit) {
    SetButtonState(bsNone);
  } else if (buttonState_ != hot && !mouseDown_) {
    SetButtonState(hot);
  }
}

// Only a hot button that can still move the position becomes pressed; the limit is checked
// whatever ShowInaccessibility says.
void TxUpDown::PressHotButton() {
  if (buttonState_ == bsFirstHot && Position() != FirstLimit()) SetButtonState(bsFirstPressed);
  else if (buttonState_ == bsSecondHot && Position() != SecondLimit()) SetButtonState(bsSecondPressed);
}

// The held flag is always cleared, and any state other than first-pressed is treated as the second
// button; the result becomes the WM_LBUTTONUP result in WndProc.
bool TxUpDown::ReleaseButton() {
  mouseDown_ = false;
  const bool first = buttonState_ == bsFirstPressed;
  // A button that has brought the position to its limit keeps its look.
  if (showInaccessibility_ && Position() == (first ? FirstLimit() : SecondLimit())) return false;
  SetButtonState(first ? bsFirstHot : bsSecondHot);
  return true;
}

// ---- Window procedure ----

bool TxUpDown::AnswerSkinCommand(plat::TMessage& message) {
  // LParam carries the sending manager; removal and repaint notices from any other manager go on
  // to the base class.
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINREMOVED:
    case SMC_REPAINTSKIN:
      if (reinterpret_cast<TxSkinManager*>(message.LParam) != DefaultManager()) return false;
      Repaint();
      return true;
    // Every skinned query is answered with 1, and the application object is handed out on request.
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default:
      return false;
  }
}

void TxUpDown::WndProc(plat::TMessage& message) {
  const bool designing = IsDesigning(this);
  switch (message.Msg) {
    case SM_SKINCMD:
      if (AnswerSkinCommand(message)) return;
      break;
    case WM_PAINT:
    case WM_PRINT:
      if (!SkinPaints()) break;
      PaintButtons(reinterpret_cast<HDC>(message.WParam));
      message.Result = 0;
      return;
    // While the default manager is active, background erasing and non-client painting are
    // swallowed, since the two button pictures fill the whole client area.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      if (DefaultManager() && DefaultManager()->Active()) return;
      break;
    case WM_NCHITTEST: {
      // The base class computes the hit-test result first. The coordinates arrive in screen space
      // and are read signed, so negative multi-monitor values stay correct, then they are made
      // client-relative for TrackHit.
      plat::TCustomUpDown::WndProc(message);
      if (designing || !HandleAllocated()) return;
      POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
      ::ScreenToClient(Handle(), &p);
      TrackHit({p.x, p.y});
      return;
    }
    case WM_LBUTTONDOWN:
      // The base class handles the click first, and then the hot button is pressed; at design time
      // the handling stops after the base call.
      plat::TCustomUpDown::WndProc(message);
      if (designing) return;
      mouseDown_ = true;
      PressHotButton();
      message.Result = 1;
      return;
    // A double click presses the hot button like a single click does, with no design-time check.
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      plat::TCustomUpDown::WndProc(message);
      mouseDown_ = true;
      PressHotButton();
      return;
    case WM_LBUTTONUP:
      plat::TCustomUpDown::WndProc(message);
      // A release with no press begun here, or one at design time, gets only the base handling.
      if (designing || !mouseDown_) return;
      message.Result = ReleaseButton() ? 1 : 0;
      return;
    // Leaving the control drops the held flag and clears every button state.
    case plat::CM_MOUSELEAVE:
      plat::TCustomUpDown::WndProc(message);
      if (designing) return;
      mouseDown_ = false;
      SetButtonState(bsNone);
      return;
    default:
      break;
  }
  plat::TCustomUpDown::WndProc(message);
}

}  // namespace skin
