// The screen (size, work area, pixels per inch, the forms and which one is
// active, the fonts for hints and menus, the cursor and its table) and the
// mouse (drag threshold, cursor position).
#pragma once

#include <map>
#include <vector>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/NotifyEvent.h"

namespace plat {

class TCustomForm;

class TScreen {
 public:
  TScreen();
  ~TScreen();
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;

  // Shown everywhere while it is not crDefault (crHourGlass while busy,
  // crAppStart for work the user may go on beside).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  // The cursor registered under `index`; the arrow for an unknown index.
  HCURSOR Cursors(int index) const;
  // Registers a cursor the program made (not a shared one); the screen
  // destroys it when it is replaced or the screen goes.
  void SetCursors(int index, HCURSOR cursor);

  int PixelsPerInch() const { return pixelsPerInch_; }
  int Width() const;
  int Height() const;
  // The primary monitor without the task bar.
  TRect WorkAreaRect() const;
  // All monitors together.
  TRect DesktopRect() const;
  TFont& HintFont() { return hintFont_; }
  TFont& MenuFont() { return menuFont_; }

  TCustomForm* ActiveForm() const { return activeForm_; }
  int FormCount() const { return static_cast<int>(forms_.size()); }
  // In order of creation.
  TCustomForm* Forms(int index) const;
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int index) const { return Forms(index); }
  bool IsForm(const TCustomForm* form) const;
  TNotifyEvent OnActiveFormChange;

  // Kept up to date by the forms themselves.
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);
  void FormDeactivated(TCustomForm* form);

 private:
  TCursor cursor_ = 0;
  int pixelsPerInch_ = 96;
  std::map<int, HCURSOR> systemCursors_;
  std::map<int, UniqueHcursor> ownCursors_;
  TFont hintFont_;
  TFont menuFont_;
  std::vector<TCustomForm*> forms_;
  TCustomForm* activeForm_ = nullptr;
};

class TMouse {
 public:
  // Pixels the pointer must move with a button down before a drag starts.
  int DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(int value) { dragThreshold_ = value; }
  TPoint CursorPos() const;
  void SetCursorPos(TPoint value);
  int WheelScrollLines() const;

 private:
  int dragThreshold_ = 5;
};

// Made on first use; lives until the program ends.
TScreen& Screen();
TMouse& Mouse();

namespace detail {
// The screen while it exists, null before and after: for destructors that
// may run at program exit.
TScreen* CurrentScreen();
}  // namespace detail

}  // namespace plat
