// The user title buttons a form adds left of its caption buttons, the
// picture that replaces the form's icon in the title bar, and the skinned
// system menu the form provider shows in place of the window's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/win/Control.h"
#include "platform/win/Menus.h"
#include "skin/windows/CaptionButtonLayout.h"

namespace skin {

class TxSkinProvider;

// One user title button; its hit code is HtTitleButton + its index.
class TxTitleButton {
 public:
  TxTitleButton();
  bool Enabled = true;
  // Drawn centred on the button: a 32-bit glyph through its alpha channel,
  // any other with the colour of its bottom left pixel as transparent.
  plat::TBitmap& Glyph() { return *glyph_; }
  const plat::TBitmap& Glyph() const { return *glyph_; }
  std::string Name = "TxTitleButton";
  // The button's frame comes from the skin's "TITLEBUTTON" glyph; without
  // it only the glyph is drawn.
  bool UseSkinData = true;
  plat::TMouseEvent OnMouseDown;
  plat::TMouseEvent OnMouseUp;
  TxCaptionButton Button;

  // Run the events with the point of the mouse message (screen).
  void DoMouseDown(int x, int y);
  void DoMouseUp(int x, int y);

 private:
  std::unique_ptr<plat::TBitmap> glyph_;
};

class TxTitleButtons {
 public:
  explicit TxTitleButtons(TxSkinProvider* provider) : provider_(provider) {}
  TxTitleButton& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TxTitleButton& Items(int index) { return *items_.at(index); }
  const TxTitleButton& Items(int index) const { return *items_.at(index); }
  TxSkinProvider* GetOwner() const { return provider_; }

 private:
  TxSkinProvider* provider_;
  std::vector<std::unique_ptr<TxTitleButton>> items_;
};

// A glyph and size in place of the form's icon; 0 takes the size from the
// caption height.
class TxTitleIcon {
 public:
  TxTitleIcon() : glyph_(std::make_unique<plat::TBitmap>()) {}
  plat::TBitmap& Glyph() { return *glyph_; }
  int Width = 0;
  int Height = 0;

 private:
  std::unique_ptr<plat::TBitmap> glyph_;
};

// Resource texts of the system menu's items when the window's own menu has
// none, and of the skin list.
inline constexpr char16_t kSysMenuRestore[] = u"Восстановить";
inline constexpr char16_t kSysMenuMove[] = u"Переместить";
inline constexpr char16_t kSysMenuSize[] = u"Размер";
inline constexpr char16_t kSysMenuMinimize[] = u"Свернуть";
inline constexpr char16_t kSysMenuMaximize[] = u"Развернуть";
inline constexpr char16_t kSysMenuClose[] = u"Закрыть";
inline constexpr char16_t kSysMenuSkins[] = u"Доступные скины";

// The system menu: restore, move, size, minimize, maximize, the commands
// the program added to the window's own menu, and close.
class TxSystemMenu : public plat::TPopupMenu {
 public:
  explicit TxSystemMenu(TxSkinProvider* provider);
  const char* ClassName() const override { return "TxSystemMenu"; }

  int ExtraItemCount = 0;
  plat::TMenuItem* ItemRestore = nullptr;
  plat::TMenuItem* ItemMove = nullptr;
  plat::TMenuItem* ItemSize = nullptr;
  plat::TMenuItem* ItemMinimize = nullptr;
  plat::TMenuItem* ItemMaximize = nullptr;
  plat::TMenuItem* ItemClose = nullptr;

  void MakeItems();
  void UpdateItems(bool rebuild);
  void AddSkinItems();

  bool CloseVisible() const;
  bool MaxVisible() const;
  bool MinVisible() const;
  bool RestoreVisible() const;
  bool SizeVisible() const;
  bool MaximizeEnabled() const;
  bool MinimizeEnabled() const;
  bool MoveEnabled() const;
  bool RestoreEnabled() const;
  bool SizeEnabled() const;

 private:
  void SendCommand(int command);
  plat::TMenuItem* AddStandardItem(const char* name, int command, const char16_t* fallback, HMENU windowMenu);

  TxSkinProvider* provider_;
};

}  // namespace skin
