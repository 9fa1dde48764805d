// TStatusBar and its panels: the window's parts and texts kept in step with
// the collection, owner-drawn panels through the bar's canvas, and
// windowless children painted over the system's drawing.
#include "platform/controls/StatusBar.h"

#include <commctrl.h>

#include <vector>

#include "platform/controls/CanvasDcScope.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"

namespace plat {

namespace {

// The part number that addresses the simple panel.
constexpr WPARAM kSimplePart = 255;

}  // namespace

// ---- TStatusPanel ----

void TStatusPanel::SetText(const std::string& value) {
  // An equal value returns before Changed(false), so setting the same text again resends no parts;
  // the other four setters follow the same rule.
  if (text_ == value) return;
  text_ = value;
  Changed(false);
}

void TStatusPanel::SetWidth(int value) {
  if (width_ == value) return;
  width_ = value;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle value) {
  if (style_ == value) return;
  style_ = value;
  Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  if (bevel_ == value) return;
  bevel_ = value;
  Changed(false);
}

// ---- TStatusPanels ----

TStatusPanels::TStatusPanels(TStatusBar& statusBar)
    : TOwnedCollection(&statusBar, &NewCollectionItem<TStatusPanel>), statusBar_(statusBar) {}

// The changed item is ignored. Every part's edges and text are resent, so any change to one panel
// rebuilds the whole bar.
void TStatusPanels::Update(TCollectionItem*) { statusBar_.UpdatePanels(); }

// ---- TStatusBar ----

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  // csAcceptsControls lets other controls sit on the bar; those without a window of their own are
  // painted through the WM_PAINT path in Dispatch.
  SetControlStyle(csAcceptsControls);
  SetColor(clBtnFace);
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

void TStatusBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"msctls_statusbar32";
  // Placing and sizing the bar is the alignment's work, not the window's.
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
  // The size grip is read only when the window is created, which is why SetSizeGrip recreates the
  // window.
  if (sizeGrip_) params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window is given the state the fields hold: first simple mode, then the parts, then the
  // simple text.
  if (simplePanel_) SendMessageW(Handle(), SB_SIMPLE, TRUE, 0);
  UpdatePanels();
  UpdateSimpleText();
}

void TStatusBar::DestroyWnd() {
  // The canvas gives up its handle before the window it draws on is destroyed.
  canvas_.FreeHandle();
  TWinControl::DestroyWnd();
}

void TStatusBar::SetSimplePanel(bool value) {
  if (simplePanel_ == value) return;
  simplePanel_ = value;
  // Without a window the flag waits in simplePanel_ until CreateWnd sends it.
  if (HandleAllocated()) SendMessageW(Handle(), SB_SIMPLE, value, 0);
}

void TStatusBar::SetSimpleText(const std::string& value) {
  if (simpleText_ == value) return;
  simpleText_ = value;
  UpdateSimpleText();
}

void TStatusBar::SetSizeGrip(bool value) {
  if (sizeGrip_ == value) return;
  sizeGrip_ = value;
  RecreateWnd();
}

void TStatusBar::UpdatePanels() {
  // Without a window nothing is sent; CreateWnd calls this again once a window exists.
  if (!HandleAllocated()) return;
  const int count = panels_.Count();
  std::vector<int> edges;
  int edge = 0;
  // Each edge is the running sum of the widths before it, and the last panel's width is not used.
  // For example, widths 50, 80 and 100 give edges 50, 130 and -1, so the third part stretches to
  // the bar's right side.
  for (int i = 0; i + 1 < count; ++i) {
    edge += panels_.Items(i)->Width();
    edges.push_back(edge);
  }
  // The -1 end is always added, so with no panels there is still one whole-width part, and its
  // text is cleared below.
  edges.push_back(-1);
  SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  if (count == 0) SendMessageW(Handle(), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
  for (int i = 0; i < count; ++i) UpdatePanel(i);
  Invalidate();
}

void TStatusBar::UpdatePanel(int index) {
  TStatusPanel* panel = panels_.Items(index);
  // The SBT_ border and owner-draw flags go into the same WPARAM as the part index.
  WPARAM part = static_cast<WPARAM>(index);
  // Only pbNone and pbRaised change the border; any other bevel keeps the system's default border.
  if (panel->Bevel() == pbNone) part |= SBT_NOBORDERS;
  if (panel->Bevel() == pbRaised) part |= SBT_POPOUT;
  if (panel->Style() == psOwnerDraw) {
    // The part's data comes back with its draw request.
    SendMessageW(Handle(), SB_SETTEXTW, part | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(panel));
    return;
  }
  // The system centres what follows one tab and right-aligns what follows two.
  std::u16string text = panel->Alignment() == taCenter ? u"\t" : panel->Alignment() == taRightJustify ? u"\t\t" : u"";
  // The converted text follows any tabs, so "Ready" right-justified is sent as two tabs and then
  // "Ready".
  text += AnsiToWide(panel->Text());
  SendMessageW(Handle(), SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::UpdateSimpleText() {
  if (!HandleAllocated()) return;
  const std::u16string text = AnsiToWide(simpleText_);
  // The text is sent whether or not simple mode is on.
  SendMessageW(Handle(), SB_SETTEXTW, kSimplePart, reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::DrawPanel(TStatusPanel* panel, const TRect& rect) {
  // With no handler, the panel is only filled with the brush that HandleDrawItem set to the bar's
  // colour.
  if (OnDrawPanel)
    OnDrawPanel(this, panel, rect);
  else
    canvas_.FillRect(rect);
}

void TStatusBar::HandleDrawItem(TMessage& message) {
  auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
  // itemID is the part index; the panel pointer stored as the part's data is not used here.
  const int index = static_cast<int>(item.itemID);
  // An item number that names no panel returns without drawing and leaves message.Result unset.
  if (index < 0 || index >= panels_.Count()) return;
  // The scope lends the request's DC to canvas_ only while this panel is drawn.
  CanvasDcScope scope(canvas_, item.hDC);
  // The font and brush are reset on every request, so a handler always starts from the bar's font
  // and colour.
  canvas_.SetFont(Font());
  canvas_.Brush().SetColor(Color());
  DrawPanel(panels_.Items(index), FromRECT(item.rcItem));
  message.Result = TRUE;
}

bool TStatusBar::HasWindowlessChildren() const {
  // Any child that is not a TWinControl counts; windowed children paint themselves.
  for (int i = 0; i < ControlCount(); ++i)
    if (!dynamic_cast<TWinControl*>(Controls(i))) return true;
  return false;
}

void TStatusBar::PaintWindow(HDC dc) {
  // The DC travels in WPARAM, the form in which the default WM_PAINT of the common controls draws
  // into a given DC.
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(paint);
}

void TStatusBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_DRAWITEM: return HandleDrawItem(message);
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // The system draws into a DC it is given, and the windowless
      // children then go on top.
      if (HasWindowlessChildren()) return PaintHandler(message);
      // With no windowless children, the message goes to the base dispatch.
      break;
    default: break;
  }
  TWinControl::Dispatch(message);
}

}  // namespace plat
