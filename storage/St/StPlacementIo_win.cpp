// The window placement writer and reader of the form placement.
#include <algorithm>

#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "storage/St/StCodeUtils.h"
#include "storage/St/StFormPlacement.h"

namespace storage {

namespace {

// Converts through the ANSI code page.
std::u16string Wide(const std::string& s) { return plat::AnsiToWide(s); }

// For example, 10, 20, 810, 620 gives "10,20,810,620".
std::u16string Four(int a, int b, int c, int d) {
  return Wide(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d));
}

std::u16string Key(const std::u16string& path, const char16_t* name) { return path + u"\\" + name; }

// Written under the key with the screen size and under the plain key.
void WriteQualified(TStCustomAppStorage& storage, const std::u16string& key, const std::u16string& text) {
  // For example ...\NormPos(1920x1080). The plain key is written too, as a fallback for a screen
  // of another size.
  storage.WriteString(key + ScreenSizeSuffix(), text);
  storage.WriteString(key, text);
}

std::u16string ReadQualified(TStCustomAppStorage& storage, const std::u16string& key) {
  const std::u16string qualified = key + ScreenSizeSuffix();
  // Prefers the value for the current screen size, then the plain key; gives an empty string when
  // neither is stored.
  return storage.ReadString(storage.ValueStored(qualified) ? qualified : key, u"");
}

int Item(const std::u16string& text, int n, int defaultValue) {
  // Takes the word at `n` (the callers ask for 1 to 4), split on spaces or commas.
  const std::string word = plat::WideToAnsi(ExtractWord(static_cast<size_t>(n), text, u" ,"));
  if (word.empty()) return defaultValue;
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  // strtol must use the whole word: "12px" gives defaultValue, as does an empty word.
  return end && *end == 0 ? static_cast<int>(value) : defaultValue;
}

// The application and the screen may be going already when a form is saved
// from its destruction at the program's end.
plat::TCustomForm* MainForm() {
  plat::TApplication* app = plat::detail::CurrentApplication();
  return app ? app->MainForm() : nullptr;
}

bool IsMainForm(plat::TCustomForm& form) { return MainForm() == &form; }

int PixelsPerInch() {
  // Without a screen object, the desktop context's vertical pixels per inch are used.
  if (plat::TScreen* screen = plat::detail::CurrentScreen()) return screen->PixelsPerInch();
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi;
}

bool Has(TPlacementOptions options, TPlacementOption option) { return options & PlacementBit(option); }

}  // namespace

std::u16string ScreenSizeSuffix() {
  // For example "(1920x1080)", taken from the primary screen's metrics.
  return Wide("(" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)) +
              ")");
}

plat::TRect FitRectInto(const plat::TRect& rect, const plat::TRect& area) {
  // Shrinking to the area first keeps area.Right - width at or above area.Left, as std::clamp
  // needs. For example, {-100, 50, 700, 650} in {0, 0, 1024, 768} gives {0, 50, 800, 650}.
  const int width = std::min(rect.Width(), area.Width());
  const int height = std::min(rect.Height(), area.Height());
  const int left = std::clamp(rect.Left, area.Left, area.Right - width);
  const int top = std::clamp(rect.Top, area.Top, area.Bottom - height);
  return {left, top, left + width, top + height};
}

void WriteFormPlacement(plat::TCustomForm& form, TStCustomAppStorage& storage, const std::u16string& path,
                        TPlacementOptions options) {
  // With only the active-control option there is nothing to write here.
  if (options == PlacementBit(fpActiveControl)) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(form.Handle(), &placement);
  // While the application window is minimized, the main form is stored as minimized.
  if (IsMainForm(form) && IsIconic(plat::detail::CurrentApplication()->Handle())) placement.showCmd = SW_SHOWMINIMIZED;
  // A minimized MDI child keeps its minimized position when read back.
  if (form.FormStyle() == plat::fsMDIChild && form.WindowState() == plat::wsMinimized)
    placement.flags |= WPF_SETMINPOSITION;
  if (Has(options, fpState)) storage.WriteInteger(Key(path, u"ShowCmd"), static_cast<int32_t>(placement.showCmd));
  // Without size or location, only ShowCmd is written.
  if (!Has(options, fpSize) && !Has(options, fpLocation)) return;
  storage.WriteInteger(Key(path, u"Flags"), static_cast<int32_t>(placement.flags));
  // Stored so that positions written at another resolution are ignored when read back.
  storage.WriteInteger(Key(path, u"PixelsPerInch"), PixelsPerInch());
  WriteQualified(storage, Key(path, u"MinMaxPos"),
                 Four(placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                      placement.ptMaxPosition.y));
  const RECT& r = placement.rcNormalPosition;
  WriteQualified(storage, Key(path, u"NormPos"), Four(r.left, r.top, r.right, r.bottom));
}

void ReadFormPlacement(plat::TCustomForm& form, TStCustomAppStorage& storage, const std::u16string& path,
                       TPlacementOptions options) {
  if (options == PlacementBit(fpActiveControl)) return;
  HWND window = form.Handle();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(window, &placement);
  // A hidden form stays hidden when the placement is applied.
  if (!IsWindowVisible(window)) placement.showCmd = SW_HIDE;
  const bool size = Has(options, fpSize), location = Has(options, fpLocation);
  if (size || location) {
    bool found = false;
    // The form's current flags are the default.
    placement.flags =
        static_cast<UINT>(storage.ReadInteger(Key(path, u"Flags"), static_cast<int32_t>(placement.flags)));
    const std::u16string minMax = ReadQualified(storage, Key(path, u"MinMaxPos"));
    if (!minMax.empty()) {
      found = true;
      // Location takes the minimized position, and size takes the maximized one.
      if (location) placement.ptMinPosition = {Item(minMax, 1, 0), Item(minMax, 2, 0)};
      if (size) placement.ptMaxPosition = {Item(minMax, 3, 0), Item(minMax, 4, 0)};
    }
    const std::u16string norm = ReadQualified(storage, Key(path, u"NormPos"));
    RECT& r = placement.rcNormalPosition;
    if (!norm.empty()) {
      found = true;
      r.left = location ? Item(norm, 1, form.Left()) : form.Left();
      r.top = location ? Item(norm, 2, form.Top()) : form.Top();
      if (size) {
        // Keeps the stored width against the new left. For a stored "100,50,900,650" with only
        // size and form.Left() 30, the left is 30 and the right is 900 + 30 - 100 = 830.
        r.right = Item(norm, 3, form.Width()) + r.left - Item(norm, 1, form.Left());
        r.bottom = Item(norm, 4, form.Height()) + r.top - Item(norm, 2, form.Top());
      } else {
        r.right = r.left + form.Width();
        r.bottom = r.top + form.Height();
      }
    }
    if (found) {
      const int ppi = PixelsPerInch();
      // A different pixels-per-inch value drops everything that was read.
      found = storage.ReadInteger(Key(path, u"PixelsPerInch"), ppi) == ppi;
    }
    if (found) {
      // A form without a sizeable border keeps its current size.
      if (form.BorderStyle() != plat::bsSizeable && form.BorderStyle() != plat::bsSizeToolWin)
        r = {r.left, r.top, r.left + form.Width(), r.top + form.Height()};
      if (r.right > r.left) {
        // A window saved on a monitor that is gone, or larger than the work
        // area now, comes back within reach.
        const HMONITOR monitor = MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (monitor && GetMonitorInfoW(monitor, &info)) {
          const RECT& w = info.rcWork;
          const plat::TRect work{w.left, w.top, w.right, w.bottom};
          const plat::TRect wanted{r.left, r.top, r.right, r.bottom};
          RECT probe = r;
          // True when no monitor touches the rectangle.
          const bool offScreen = !MonitorFromRect(&probe, MONITOR_DEFAULTTONULL);
          if (offScreen || wanted.Width() > work.Width() || wanted.Height() > work.Height()) {
            const plat::TRect fitted = FitRectInto(wanted, work);
            r = {fitted.Left, fitted.Top, fitted.Right, fitted.Bottom};
          }
        }
        // Both size and location use poDesigned. With only one of them, a default position lets
        // the system choose the other.
        if (size && location) form.SetPosition(plat::poDesigned);
        else if (size && form.Position() == plat::poDefault) form.SetPosition(plat::poDefaultPosOnly);
        else if (location && form.Position() == plat::poDefault) form.SetPosition(plat::poDefaultSizeOnly);
        else if (location && form.Position() != plat::poDesigned) form.SetPosition(plat::poDesigned);
        SetWindowPlacement(window, &placement);
      }
    }
  }
  if (Has(options, fpState)) {
    plat::TCustomForm* main = MainForm();
    plat::TWindowState state = plat::wsNormal;
    // With no stored ShowCmd (SW_HIDE falls to default), the main form of MDI or default-position
    // style opens maximized.
    if ((!main || main == &form) && (form.FormStyle() == plat::fsMDIForm ||
                                     (form.FormStyle() == plat::fsNormal && form.Position() == plat::poDefault)))
      state = plat::wsMaximized;
    switch (storage.ReadInteger(Key(path, u"ShowCmd"), SW_HIDE)) {
      case SW_SHOWNORMAL: case SW_SHOW: case SW_RESTORE: state = plat::wsNormal; break;
      case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: state = plat::wsMinimized; break;
      case SW_SHOWMAXIMIZED: state = plat::wsMaximized; break;
      default: break;
    }
    // A minimized main form is shown normal, and the application window is then sent SC_MINIMIZE;
    // this returns before the form is invalidated.
    if (state == plat::wsMinimized && (!main || main == &form)) {
      form.SetWindowState(plat::wsNormal);
      PostMessageW(plat::Application().Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return;
    }
    form.SetWindowState(state);
  }
  form.Invalidate();
}

}  // namespace storage
