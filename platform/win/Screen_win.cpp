// The screen and mouse objects: metrics, fonts, the form list, the active
// form and the cursor table.
#include "platform/win/Screen.h"

#include <algorithm>

#include "platform/gdi/WinGeometry.h"
#include "platform/win/Form.h"

namespace plat {

namespace {

// Loads a shared, predefined system cursor (null instance); these handles are only stored in
// systemCursors_, never owned or destroyed here.
HCURSOR SystemCursor(LPCWSTR id) { return LoadCursorW(nullptr, id); }

// The last TScreen constructed; only that same object's destructor clears it again.
TScreen* gScreen = nullptr;

}  // namespace

// When SystemParametersInfoW fails, both fonts keep their defaults but still get their colours.
TScreen::TScreen() {
  gScreen = this;
  pixelsPerInch_ = ScreenPixelsPerInch();
  const struct {
    TCursor cursor;
    LPCWSTR id;
  } standard[] = {
      {crDefault, IDC_ARROW},    {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},       {crIBeam, IDC_IBEAM},
      {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},     {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},
      {crUpArrow, IDC_UPARROW},  {crHourGlass, IDC_WAIT},    {crDrag, IDC_ARROW},        {crNoDrop, IDC_NO},
      {crHSplit, IDC_SIZEWE},    {crVSplit, IDC_SIZENS},     {crMultiDrag, IDC_ARROW},   {crSQLWait, IDC_WAIT},
      {crNo, IDC_NO},            {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},      {crHandPoint, IDC_HAND},
      {crSizeAll, IDC_SIZEALL},
  };
  // Several cursors share one system image: crDefault, crDrag and crMultiDrag all load IDC_ARROW.
  for (const auto& entry : standard) systemCursors_[entry.cursor] = SystemCursor(entry.id);
  // A null handle for crNone makes ::SetCursor hide the pointer.
  systemCursors_[crNone] = nullptr;

  NONCLIENTMETRICSW metrics{};
  // cbSize must be filled before the call or the query fails.
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    hintFont_.AssignLogFont(metrics.lfStatusFont);
    menuFont_.AssignLogFont(metrics.lfMenuFont);
  }
  hintFont_.SetColor(clInfoText);
  menuFont_.SetColor(clMenuText);
}

TScreen::~TScreen() {
  if (gScreen == this) gScreen = nullptr;
}

void TScreen::SetCursor(TCursor value) {
  // An unchanged value returns at once, so setting the same cursor repeatedly does not re-apply
  // it.
  if (cursor_ == value) return;
  cursor_ = value;
  // Any cursor other than crDefault is forced on at once through Cursors, so an own cursor
  // registered for that index wins.
  if (value != crDefault) {
    ::SetCursor(Cursors(value));
    return;
  }
  // Let the window under the pointer choose its own cursor again.
  POINT p;
  GetCursorPos(&p);
  if (HWND window = WindowFromPoint(p)) {
    // The hit-test code goes in the low word of WM_SETCURSOR's lParam and WM_MOUSEMOVE in the high
    // word, as the system sends it when the pointer moves, so the window's own handler picks its
    // cursor.
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
  }
}

// Own cursors shadow system ones at the same index; an index in neither table falls back to
// crDefault's arrow, which the constructor always stores, so at() does not throw.
HCURSOR TScreen::Cursors(int index) const {
  if (auto own = ownCursors_.find(index); own != ownCursors_.end()) return own->second.get();
  if (auto sys = systemCursors_.find(index); sys != systemCursors_.end()) return sys->second;
  return systemCursors_.at(crDefault);
}

// A null cursor drops the own entry, uncovering the system cursor again; otherwise reset hands the
// handle to the entry for that index, replacing any earlier own cursor there.
void TScreen::SetCursors(int index, HCURSOR cursor) {
  if (!cursor) {
    ownCursors_.erase(index);
    return;
  }
  ownCursors_[index].reset(cursor);
}

// Width and Height measure the primary monitor only.
int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::WorkAreaRect() const {
  RECT r{};
  // The work area leaves out the taskbar; if it cannot be read, the whole primary screen is used.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return Rect(0, 0, Width(), Height());
  return FromRECT(r);
}

TRect TScreen::DesktopRect() const {
  // The virtual screen spans every monitor, so left and top are negative when a monitor lies left
  // of or above the primary one.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Bounds(left, top, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TCustomForm* TScreen::Forms(int index) const {
  // Valid indexes run from 0 to FormCount() - 1; with three forms, index 3 throws EListError.
  if (index < 0 || index >= FormCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return forms_[index];
}

bool TScreen::IsForm(const TCustomForm* form) const {
  // A linear search, so callers can check that a form pointer is still registered before using it.
  return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

// Duplicates are not checked; RemoveForm's std::erase removes every copy.
void TScreen::AddForm(TCustomForm* form) { forms_.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  std::erase(forms_, form);
  // Removing the active form also clears activeForm_ and fires OnActiveFormChange.
  if (activeForm_ == form) SetActiveForm(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* form) {
  if (activeForm_ == form) return;
  activeForm_ = form;
  // The handler runs only on a real change and is passed nullptr as sender.
  if (OnActiveFormChange) OnActiveFormChange(nullptr);
}

void TScreen::FormDeactivated(TCustomForm* form) {
  // Deactivating a form that is not the active one changes nothing.
  if (activeForm_ == form) SetActiveForm(nullptr);
}

TPoint TMouse::CursorPos() const {
  POINT p{};
  GetCursorPos(&p);
  return FromPOINT(p);
}

void TMouse::SetCursorPos(TPoint value) { ::SetCursorPos(value.X, value.Y); }

// 3 stays if the query fails; the page-scroll setting WHEEL_PAGESCROLL comes back as -1 after the
// cast.
int TMouse::WheelScrollLines() const {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return static_cast<int>(lines);
}

TScreen& Screen() {
  // Constructed on the first call, which also sets gScreen; destroyed at exit, which clears it.
  static TScreen screen;
  return screen;
}

TMouse& Mouse() {
  static TMouse mouse;
  return mouse;
}

namespace detail {
// Unlike Screen(), this never constructs: it gives null before the first Screen() call or after
// the screen is destroyed.
TScreen* CurrentScreen() { return gScreen; }
}  // namespace detail

}  // namespace plat
