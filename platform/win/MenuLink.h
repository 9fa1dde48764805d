// What forms and controls ask of a menu component: the main menu attached to
// a form and the popup menu of a control implement this.
#pragma once

#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

namespace plat {

class TComponent;

class MenuLink {
 public:
  // The component behind the menu, so holders hear when it is freed.
  virtual TComponent& MenuComponent() = 0;
  // Runs the item with this shortcut (enabled, on a visible path) and says
  // whether there was one. Called before the key is translated.
  virtual bool IsShortCut(TShortCut shortCut) = 0;
  // The menu bar a form shows (main menus).
  virtual HMENU MenuHandle() = 0;
  // The window the bar is attached to now, 0 when detached; the menu redraws
  // the bar there after its items change.
  virtual void SetMenuWindow(HWND window) = 0;
  // Menu messages that reach the form: WM_COMMAND with no control,
  // WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR and WM_DRAWITEM or
  // WM_MEASUREITEM for menu items. True when the menu handled it (and set
  // its Result).
  virtual bool MenuMessage(TMessage& message) = 0;
  // Shows a popup menu at a screen point; `popupComponent` is the control it
  // was opened for.
  virtual void PopupAt(int x, int y, TComponent* popupComponent) = 0;

 protected:
  ~MenuLink() = default;
};

}  // namespace plat
