// Menus: items with captions, shortcuts, checks and sub-items; the main and
// popup menus that keep Windows menu handles in step with them; owner drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuLink.h"
#include "platform/win/Messages.h"
#include "platform/win/WinApi.h"

namespace plat {

QV_DECLARE_EXCEPTION(EMenuError, Exception);

// The state of an owner-drawn item: the ODS_* bits of the draw call.
enum TOwnerDrawStateFlag : uint16_t {
  odSelected = 0x0001,
  odGrayed = 0x0002,
  odDisabled = 0x0004,
  odChecked = 0x0008,
  odFocused = 0x0010,
  odDefault = 0x0020,
  odHotLight = 0x0040,
  odInactive = 0x0080,
  odNoAccel = 0x0100,
  odNoFocusRect = 0x0200,
  odReserved1 = 0x0400,
  odReserved2 = 0x0800,
  odComboBoxEdit = 0x1000,
};
using TOwnerDrawState = uint16_t;

// An item with a break starts a new column; mbBarBreak draws a line before it.
enum class TMenuBreak { mbNone, mbBreak, mbBarBreak };

enum class TFindItemKind { fkCommand, fkHandle, fkShortCut };

class TMenu;
class TMenuItem;

// Width and height arrive with the platform's own measurement of the item.
using TMenuMeasureItemEvent = std::function<void(TMenuItem& sender, HDC dc, int& width, int& height)>;
using TMenuDrawItemEvent = std::function<void(TMenuItem& sender, HDC dc, const RECT& rect, bool selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TMenuItem& sender, HDC dc, const RECT& rect, TOwnerDrawState state)>;

namespace detail {
struct MenuHandleDeleter {
  void operator()(HMENU menu) const noexcept;
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuHandleDeleter>;
}  // namespace detail

class TMenuItem : public TComponent {
 public:
  // Owner is the component that frees the item (usually the form); the item
  // joins a menu through Add or Insert on its parent item.
  explicit TMenuItem(TComponent* owner);
  // Leaves its parent item and frees its own sub-items.
  ~TMenuItem() override;

  const char* ClassName() const override { return "TMenuItem"; }

  // "-" makes a separator; "&" marks the accelerator letter.
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view value);
  void SetCaption(std::string_view ansi);
  bool IsLine() const { return caption_ == u"-"; }

  // Shown after a tab in the item's text, except on a menu bar.
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut value);

  bool Checked() const { return checked_; }
  // Checking a radio item unchecks the radio items of its group among its
  // siblings.
  void SetChecked(bool value);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool value);
  uint8_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(uint8_t value);
  // Click toggles Checked (a radio item only becomes checked).
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool value) { autoCheck_ = value; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // A hidden item is left out of the menu handle, and its shortcut is off.
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // One default (bold) item per level: setting it clears the siblings'.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak value);
  // An index into the parent menu's Images; only the draw events use it.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  const std::u16string& Hint() const { return hint_; }
  void SetHint(std::u16string_view value) { hint_ = value; }
  void SetHint(std::string_view ansi);

  // Assigning a draw or measure event makes the item owner-drawn from the
  // next rebuild of its level; after the handle exists call MenuChanged(true).
  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EMenuError "Menu index out of range".
  TMenuItem* Items(int index) const;
  void Add(TMenuItem* item);
  // Raises EMenuError "Menu inserted twice" for an item that has a parent.
  void Insert(int index, TMenuItem* item);
  // Delete and Remove take the item out without freeing it.
  void Delete(int index);
  // Raises EMenuError "Sub-menu is not in menu" for an item not under this one.
  void Remove(TMenuItem* item);
  // Frees every sub-item.
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  // The first sub-item whose caption matches without its "&" and letter case.
  TMenuItem* Find(std::u16string_view caption) const;
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
  // The menu whose item tree holds this item; null for a loose item.
  TMenu* GetParentMenu() const;

  // What choosing the item does: nothing when disabled; otherwise AutoCheck
  // and OnClick.
  virtual void Click();
  // The WM_COMMAND id of the item, unique in the process.
  uint16_t Command() const { return command_; }
  // The handle of the item's sub-menu, built with its sub-items on first use.
  HMENU Handle();
  // Tells the menu of a change; the item's level of the menu handle is built
  // again, and with `rebuild` the menu's OnChange hears it as a rebuild.
  void MenuChanged(bool rebuild);

 private:
  friend class TMenu;

  bool IsOwnerDrawn() const;
  bool IsBarItem() const;
  std::u16string MenuText() const;
  void Attach(int index, TMenuItem* item);
  void Detach(int index);
  void TurnSiblingsOff();
  void Changed();
  void SubItemsChanged();
  HMENU EnsureHandle();
  void RebuildLevel();
  void RebuildTree();
  TMenuItem* FindBy(uintptr_t value, TFindItemKind kind);

  std::u16string caption_;
  std::u16string hint_;
  TShortCut shortCut_ = scNone;
  bool checked_ = false;
  bool radioItem_ = false;
  uint8_t groupIndex_ = 0;
  bool autoCheck_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool default_ = false;
  TMenuBreak break_ = TMenuBreak::mbNone;
  int imageIndex_ = -1;
  uint16_t command_ = 0;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on a menu's root item only
  std::vector<TMenuItem*> items_;
  detail::UniqueMenu handle_;
};

class TMenu : public TComponent, public MenuLink {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  const char* ClassName() const override { return "TMenu"; }

  // The root item; its sub-items are the menu's items.
  TMenuItem* Items() const { return items_; }
  // Built on first use and kept in step with the items from then on.
  HMENU Handle();
  // The window that shows the menu: a main menu's form (set by the form) or,
  // for a popup menu that was given none, the popup list window.
  virtual HWND WindowHandle() const { return windowHandle_; }
  void SetWindowHandle(HWND value);
  // Makes every item owner-drawn.
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool value);
  // The image list the items' ImageIndex refers to; cleared when it is freed.
  TComponent* Images() const { return images_; }
  void SetImages(TComponent* value);

  // Clicks the first item with this shortcut when it and its parent items
  // are all enabled and visible; answers whether it clicked.
  bool IsShortCut(TShortCut shortCut) override;
  TMenuItem* FindItem(uintptr_t value, TFindItemKind kind) const;

  // Entry points for the window that shows the menu. Each answers whether
  // the message belonged to this menu.
  // WM_COMMAND with a menu item's id: clicks the item.
  bool DispatchCommand(uint16_t command);
  // WM_INITMENUPOPUP: clicks the item whose sub-menu opens, so its OnClick
  // can bring the sub-items up to date.
  bool DispatchPopup(HMENU menu);
  // WM_MEASUREITEM and WM_DRAWITEM with CtlType ODT_MENU.
  bool DispatchMeasureItem(MEASUREITEMSTRUCT& measure);
  bool DispatchDrawItem(const DRAWITEMSTRUCT& draw);
  // WM_MENUCHAR: Windows cannot see the accelerators of owner-drawn items,
  // so the item of that level whose caption has "&" before `key` is chosen.
  // False when the level is not this menu's or no item has the accelerator.
  bool DispatchMenuChar(char16_t key, HMENU menu, LRESULT& result);

  // After every change of the items; `source` is the item that changed.
  std::function<void(TMenu& sender, TMenuItem* source, bool rebuild)> OnChange;

  // What a form or control asks of its menu (see MenuLink).
  TComponent& MenuComponent() override { return *this; }
  HMENU MenuHandle() override { return Handle(); }
  void SetMenuWindow(HWND window) override { SetWindowHandle(window); }
  // WM_COMMAND from a menu, WM_INITMENUPOPUP, WM_MENUCHAR and the owner-draw
  // messages of menu items; WM_MENUSELECT is left to the caller.
  bool MenuMessage(TMessage& message) override;
  // Only popup menus pop up; a menu bar ignores this.
  void PopupAt(int x, int y, TComponent* popupComponent) override;

 protected:
  virtual bool IsMenuBar() const { return false; }
  void Notification(TComponent* component, TOperation operation) override;
  virtual void MenuChanged(TMenuItem* source, bool rebuild);

 private:
  friend class TMenuItem;

  TMenuItem* items_ = nullptr;
  HWND windowHandle_ = nullptr;
  bool ownerDraw_ = false;
  TComponent* images_ = nullptr;
};

// A menu bar. The form attaches Handle() to its window, sets WindowHandle
// and forwards the menu messages; before the window is destroyed it must
// detach the handle (SetMenu(window, nullptr)), since Windows destroys the
// menu of a window with the window.
class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  const char* ClassName() const override { return "TMainMenu"; }

 protected:
  bool IsMenuBar() const override { return true; }
  void MenuChanged(TMenuItem* source, bool rebuild) override;
};

enum class TPopupAlignment { paLeft, paRight, paCenter };

// A mask of the directions a popup menu unfolds in; maNone turns the system's
// menu animation off.
enum TMenuAnimationFlag : uint8_t {
  maLeftToRight = 1 << 0,
  maRightToLeft = 1 << 1,
  maTopToBottom = 1 << 2,
  maBottomToTop = 1 << 3,
  maNone = 1 << 4,
};
using TMenuAnimation = uint8_t;

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  const char* ClassName() const override { return "TPopupMenu"; }
  HWND WindowHandle() const override;

  // Fires OnPopup, shows the menu at the screen point and returns when it
  // closes; the chosen item has been clicked by then.
  virtual void Popup(int x, int y);
  void PopupAt(int x, int y, TComponent* popupComponent) override;
  // The control that popped the menu up, set by that control before Popup.
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* value);
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment value) { alignment_ = value; }
  // Read by the controls: whether a right click pops the menu up.
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool value) { autoPopup_ = value; }
  TMenuAnimation MenuAnimation() const { return menuAnimation_; }
  void SetMenuAnimation(TMenuAnimation value) { menuAnimation_ = value; }

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* popupComponent_ = nullptr;
  TPopupAlignment alignment_ = TPopupAlignment::paLeft;
  bool autoPopup_ = true;
  TMenuAnimation menuAnimation_ = 0;
};

// The hidden window that owns every popup menu while it is shown and hands
// the menu messages to the popup menus; made on first use, GUI thread only.
HWND PopupListWindow();

}  // namespace plat
