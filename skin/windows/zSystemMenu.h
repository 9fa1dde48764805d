// The window menu of a skinned foreign dialog. The dialog wrapper takes
// WS_SYSMENU off the window and draws the caption buttons itself, so the
// system's own window menu is gone; this popup menu stands in for it and is
// painted by the skinned menus when the manager skins popup menus. Each
// item sends the dialog the system command it names.
#pragma once

#include "platform/win/Menus.h"

namespace skin {

class TzDialogWnd;

class TzSystemMenu : public plat::TPopupMenu {
 public:
  // Makes the six items in menu order, each owned by the menu.
  explicit TzSystemMenu(plat::TComponent* owner);
  const char* ClassName() const override { return "TzSystemMenu"; }

  // Visibility of every item from the dialog's frame and state, then
  // whether each is enabled. Nothing without a dialog.
  void UpdateItems();

  TzDialogWnd* Dialog = nullptr;  // set by the dialog right after creation
  plat::TMenuItem* ItemRestore = nullptr;
  plat::TMenuItem* ItemMove = nullptr;
  plat::TMenuItem* ItemSize = nullptr;
  plat::TMenuItem* ItemMinimize = nullptr;
  plat::TMenuItem* ItemMaximize = nullptr;
  plat::TMenuItem* ItemClose = nullptr;

 private:
  plat::TMenuItem* AddItem(const char16_t* caption, const char* name, UINT command, bool updateAfter);
  void SendCommand(UINT command);
};

}  // namespace skin
