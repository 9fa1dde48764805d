// The skinned labels: the skin's text colour written into the font before
// the plain label paints, a section face under the text when asked, and
// disabled text mixed into the parent's colour.
#include "skin/controls/xLabel.h"

#include <shellapi.h>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Set while Paint adjusts the font; WndProc then drops CM_FONTCHANGED, so a label is neither
// resized nor invalidated by its own change. One flag serves every label.
bool LabelPainting = false;

namespace {

// The default manager when its skin is loaded, else null.
TxSkinManager* ActiveManager() {
  TxSkinManager* manager = DefaultManager();
  // A manager whose skin is not active counts as none, and labels then paint as plain ones.
  return manager && manager->SkinData().Active ? manager : nullptr;
}

bool IsSkinRemovedByDefault(const plat::TMessage& message) {
  // Only a removal sent by the default manager counts, recognised by its pointer in LParam.
  return message.Msg == SM_SKINCMD && SkinCmdCode(message.WParam) == SMC_SKINREMOVED &&
         message.LParam == reinterpret_cast<LPARAM>(DefaultManager());
}

// The section behind a label's own SkinSection; negative for none. The
// skin's first section counts like any other.
int LabelSectionIndex(const std::string& section, const TxSkinManager* manager) {
  if (section.empty() || !manager) return -1;
  return manager->SectionIndexOf(section);
}

}  // namespace

// ---- TxCustomLabel ----

TxCustomLabel::TxCustomLabel(plat::TComponent* owner) : plat::TLabel(owner) { SetTransparent(true); }

void TxCustomLabel::SetSkinSection(const std::string& value) {
  // An equal name changes nothing and does not repaint.
  if (skinSection_ == value) return;
  skinSection_ = value;
  Repaint();
}

void TxCustomLabel::TakeSkinFontColor(int sectionIndex) {
  TxSkinManager* manager = ActiveManager();
  if (!manager) return;
  // A negative index means the skin's global font colour; otherwise the section's first font
  // colour.
  const plat::TColor color = sectionIndex < 0 ? manager->GlobalFontColorRGB()
                                              : manager->Tables().Sections[sectionIndex].FontColor[0];
  // kSkinKeyColor is never taken as a colour, and an equal colour is not set again.
  if (color != kSkinKeyColor && color != Font().Color()) Font().SetColor(color);
}

plat::TFont& TxCustomLabel::GetCurrentFont() {
  // The section comes from ParentFontSectionIndex with -1 passed along; a negative result means
  // the global colour.
  if (TxSkinManager* manager = ActiveManager()) TakeSkinFontColor(ParentFontSectionIndex(this, -1, manager));
  return Font();
}

void TxCustomLabel::Paint() {
  TxSkinManager* manager = ActiveManager();
  const int section = LabelSectionIndex(skinSection_, manager);
  // Only the outermost Paint does the font work; a nested one skips it.
  if (!LabelPainting) {
    LabelPainting = true;
    try {
      plat::TFont& font = GetCurrentFont();
      // Subclasses may return a font other than Font(); it is copied in so the base paint draws
      // with it.
      if (&font != &Font()) Font().Assign(&font);
      // The label's own section colour comes after, so it overrides the parent's.
      if (section >= 0) TakeSkinFontColor(section);
    } catch (...) {
      // The flag is cleared on an exception too, before it is rethrown.
      LabelPainting = false;
      throw;
    }
    LabelPainting = false;
  }
  if (section >= 0 && Parent()) {
    TSkinBgInfo behind;
    AskControlBackground(behind, Parent(), false);
    // The section face is drawn first, over the parent's background, so the base Paint then writes
    // the text on top.
    DrawSectionItemOnDC(section, skinSection_, BgInfoToCacheInfo(behind), true, 0, plat::Rect(0, 0, Width(), Height()),
                        plat::TPoint{Left(), Top()}, Canvas().Handle(), manager);
  }
  plat::TLabel::Paint();
}

void TxCustomLabel::DoDrawText(plat::TRect& r, UINT flags) {
  // Enabled labels and unskinned ones draw as the plain label does.
  if (Enabled() || !ActiveManager()) return plat::TLabel::DoDrawText(r, flags);
  std::u16string text = Caption();
  // An empty caption (or a lone accelerator mark) still measures a line.
  if ((flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar() && text == u"&"))) text += u' ';
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  plat::TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  plat::TColor behind = Parent() ? AskControlBgColor(Parent()) : kSkinKeyColor;
  if (behind == kSkinKeyColor) behind = plat::ColorToRGB(Color());
  // Disabled text is the font colour mixed by MixColors with the colour behind, at 0.4.
  canvas.Font().SetColor(MixColors(plat::ColorToRGB(Font().Color()), behind, 0.4));
  canvas.SelectFontIntoDc();
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  // Transparent mode keeps the text from painting a box over the section face.
  SetBkMode(canvas.Handle(), TRANSPARENT);
  DrawTextW(canvas.Handle(), reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &rect,
            flags);
  // With DT_CALCRECT, DrawTextW writes the measured rectangle, which goes back through r.
  r = plat::Rect(rect.left, rect.top, rect.right, rect.bottom);
}

void TxCustomLabel::WndProc(plat::TMessage& message) {
  // Its own font change inside Paint neither sizes nor invalidates it.
  if (message.Msg == plat::CM_FONTCHANGED && (LabelPainting || Destroying())) return;
  plat::TLabel::WndProc(message);
  if (IsSkinRemovedByDefault(message) && !Destroying()) {
    // The system text colour returns once the default skin is removed.
    if (Font().Color() != plat::clWindowText) Font().SetColor(plat::clWindowText);
  } else if (message.Msg == SM_SKINCMD && SkinCmdCode(message.WParam) == SMC_REPAINTSKIN &&
             (ComponentState() & plat::csDesigning) && !Destroying()) {
    // A skin repaint invalidates the label only at design time.
    Invalidate();
  }
}

// ---- TxLabel ----

TxLabel::TxLabel(plat::TComponent* owner) : TxCustomLabel(owner) {}

plat::TFont& TxLabel::GetCurrentFont() {
  // With useSkinColor_ off, the label's own font is used as it is.
  if (Destroying() || !useSkinColor_) return Font();
  return TxCustomLabel::GetCurrentFont();
}

void TxLabel::WndProc(plat::TMessage& message) {
  // Every skin-removed message stops here and never reaches the base; only one from the default
  // manager resets the colour.
  if (message.Msg == SM_SKINCMD && SkinCmdCode(message.WParam) == SMC_SKINREMOVED) {
    if (!Destroying() && IsSkinRemovedByDefault(message) && useSkinColor_ && Font().Color() != plat::clWindowText)
      Font().SetColor(plat::clWindowText);
    return;
  }
  TxCustomLabel::WndProc(message);
}

// ---- TxWebLabel ----

TxWebLabel::TxWebLabel(plat::TComponent* owner) : TxCustomLabel(owner) {
  SetCursor(plat::crHandPoint);
  // Both states start as the current font until set.
  normalFont_.Assign(&Font());
  hoverFont_.Assign(&Font());
}

void TxWebLabel::SetNormalFont(const plat::TFont& value) {
  normalFont_.Assign(&value);
  Font().Assign(&value);
  Invalidate();
}

void TxWebLabel::Loaded() {
  TxCustomLabel::Loaded();
  // The normal font is applied again after loading, over whatever Font was loaded.
  Font().Assign(&normalFont_);
}

// Paint copies this into Font(), so the hover state decides the painted font.
plat::TFont& TxWebLabel::GetCurrentFont() { return mouseOver_ ? hoverFont_ : normalFont_; }

void TxWebLabel::MouseOverChanged(bool over) {
  mouseOver_ = over;
  // The font of the new state; with AutoSize the label takes its size.
  Font().Assign(&GetCurrentFont());
  Repaint();
}

void TxWebLabel::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    // Erasing is skipped because the label is transparent.
    case WM_ERASEBKGND: return;
    case WM_LBUTTONDOWN:
      TxCustomLabel::WndProc(message);
      // The base handles the click first; the URL is then opened through the shell with showMode_
      // as the show command, owned by the application window when there is one.
      if (!url_.empty()) {
        plat::TApplication* application = plat::detail::CurrentApplication();
        HWND app = application ? application->Handle() : nullptr;
        ShellExecuteW(app, L"open", reinterpret_cast<const wchar_t*>(url_.c_str()), nullptr, nullptr,
                      static_cast<int>(showMode_));
      }
      return;
    case plat::CM_MOUSEENTER:
    case plat::CM_MOUSELEAVE:
      TxCustomLabel::WndProc(message);
      MouseOverChanged(message.Msg == plat::CM_MOUSEENTER);
      return;
    default: TxCustomLabel::WndProc(message);
  }
}

}  // namespace skin
