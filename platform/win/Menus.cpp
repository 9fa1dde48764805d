// Main and popup menus: their handles, shortcuts, the menu messages of the
// windows that show them, and the popup list window that owns every popup.
#include "platform/win/Menus.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MenuDraw.h"

namespace plat {
namespace {

// Every popup menu is shown with this window as its owner, which passes the
// menu messages on to whichever popup menu knows the item or handle.
class PopupList {
 public:
  // Never freed: popup menus in static storage may unregister after every
  // other static is gone.
  static PopupList& Instance() {
    static PopupList* list = new PopupList;
    return *list;
  }

  void Add(TPopupMenu* menu) { menus_.push_back(menu); }
  // Removing a menu that is not listed changes nothing.
  void Remove(TPopupMenu* menu) { menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end()); }

  HWND Window() {
    // The hidden window is made on the first request, not when the first popup menu registers.
    if (!window_)
      window_ = std::make_unique<detail::HiddenWindow>(
          detail::HiddenWindow::Kind::kPopup,
          [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return Route(message, wParam, lParam, result);
          });
    return window_->Handle();
  }

 private:
  bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Only menu messages are routed; any other message is left to the hidden window's own
    // handling.
    switch (message) {
      case WM_COMMAND:
      case WM_INITMENUPOPUP:
      case WM_MENUCHAR:
      case WM_MEASUREITEM:
      case WM_DRAWITEM:
        break;
      default:
        return false;
    }
    // Result starts at 0 and is copied out only when a menu claims the message.
    TMessage m{message, wParam, lParam, 0};
    // A copy: a handler may free a popup menu.
    const std::vector<TPopupMenu*> menus = menus_;
    for (TPopupMenu* menu : menus) {
      // Skips a menu that an earlier handler in this pass has freed.
      if (std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) continue;
      // The first popup menu that knows the item or handle answers; the ones after it are not
      // asked.
      if (menu->MenuMessage(m)) {
        result = m.Result;
        return true;
      }
    }
    return false;
  }

  std::vector<TPopupMenu*> menus_;
  std::unique_ptr<detail::HiddenWindow> window_;
};

// The letter after a single "&", 0 when the caption has none.
char16_t Accelerator(const std::u16string& caption) {
  // Example: "Save &As" gives 'A'; "A&&B" gives 0, since "&&" is a literal "&" and is skipped; a
  // final "&" has no letter after it.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1];
    ++i;
  }
  return 0;
}

UINT AlignmentFlags(TPopupAlignment alignment) {
  switch (alignment) {
    case TPopupAlignment::paRight:
      return TPM_RIGHTALIGN;
    case TPopupAlignment::paCenter:
      return TPM_CENTERALIGN;
    case TPopupAlignment::paLeft:
      break;
  }
  // paLeft, and any value outside the enum, aligns left.
  return TPM_LEFTALIGN;
}

UINT AnimationFlags(TMenuAnimation animation) {
  UINT flags = 0;
  if (animation & maLeftToRight) flags |= TPM_HORPOSANIMATION;
  if (animation & maRightToLeft) flags |= TPM_HORNEGANIMATION;
  if (animation & maTopToBottom) flags |= TPM_VERPOSANIMATION;
  if (animation & maBottomToTop) flags |= TPM_VERNEGANIMATION;
  // Directions may be combined; maNone adds TPM_NOANIMATION on top of any of them.
  if (animation & maNone) flags |= TPM_NOANIMATION;
  return flags;
}

}  // namespace

HWND PopupListWindow() { return PopupList::Instance().Window(); }

// The root item is owned by the menu itself and marked as a root by menu_; the destructor frees
// it.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) { items_->menu_ = this; }

TMenu::~TMenu() {
  if (!(ComponentState() & csDestroying)) Destroying();
  FreeComponent(items_);
  items_ = nullptr;
}

HMENU TMenu::Handle() { return items_->EnsureHandle(); }

void TMenu::SetWindowHandle(HWND value) { windowHandle_ = value; }

void TMenu::SetOwnerDraw(bool value) {
  if (ownerDraw_ == value) return;
  ownerDraw_ = value;
  // OwnerDraw changes the type of every entry, so each level that has a handle is rebuilt; levels
  // without one pick it up when they are built.
  items_->RebuildTree();
  MenuChanged(nullptr, true);
}

void TMenu::SetImages(TComponent* value) {
  images_ = value;
  // FreeNotification makes Notification clear images_ when the image list is freed.
  if (value) value->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == images_) images_ = nullptr;
}

void TMenu::MenuChanged(TMenuItem* source, bool rebuild) {
  if (ComponentState() & csDestroying) return;
  if (auto handler = OnChange) handler(*this, source, rebuild);
}

bool TMenu::IsShortCut(TShortCut shortCut) {
  TMenuItem* item = FindItem(shortCut, TFindItemKind::fkShortCut);
  if (!item) return false;
  // Checks the item and its parents up to but not including the root; a disabled or hidden one
  // anywhere on that path blocks the short-cut.
  for (const TMenuItem* p = item; p != items_; p = p->parent_)
    if (!p->enabled_ || !p->visible_) return false;
  item->Click();
  return true;
}

TMenuItem* TMenu::FindItem(uintptr_t value, TFindItemKind kind) const { return items_->FindBy(value, kind); }

bool TMenu::DispatchCommand(uint16_t command) {
  TMenuItem* item = FindItem(command, TFindItemKind::fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU menu) {
  TMenuItem* item = FindItem(reinterpret_cast<uintptr_t>(menu), TFindItemKind::fkHandle);
  // The root's handle matches too, so opening the whole popup clicks the root item.
  if (!item) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchMeasureItem(MEASUREITEMSTRUCT& measure) {
  if (measure.CtlType != ODT_MENU) return false;
  // itemData holds the item's command, set by RebuildLevel.
  TMenuItem* item = FindItem(measure.itemData, TFindItemKind::fkCommand);
  if (!item) return false;
  detail::MeasureMenuItem(*item, item->IsBarItem(), measure);
  return true;
}

bool TMenu::DispatchDrawItem(const DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU) return false;
  TMenuItem* item = FindItem(draw.itemData, TFindItemKind::fkCommand);
  if (!item) return false;
  detail::DrawMenuItem(*item, item->IsBarItem(), draw);
  return true;
}

bool TMenu::DispatchMenuChar(char16_t key, HMENU menu, LRESULT& result) {
  const TMenuItem* level = FindItem(reinterpret_cast<uintptr_t>(menu), TFindItemKind::fkHandle);
  if (!level) return false;
  const std::u16string wanted(1, key);
  int position = 0;  // among the entries of the handle, which leaves out hidden items
  for (const TMenuItem* item : level->items_) {
    if (!item->visible_) continue;
    const char16_t accelerator = Accelerator(item->caption_);
    // Disabled items are passed over but still counted. Example: "&New", hidden "&Open", disabled
    // "&Close", "&Exit": the key 'e' matches "&Exit" regardless of case at position 2, since the
    // hidden item has no entry.
    if (item->enabled_ && accelerator && CompareTextIgnoreCase(std::u16string(1, accelerator), wanted) == 0) {
      // MNC_EXECUTE with the position makes Windows choose that entry and close the menu.
      result = MAKELRESULT(position, MNC_EXECUTE);
      return true;
    }
    ++position;
  }
  return false;
}

bool TMenu::MenuMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_COMMAND:
      // A menu sends code 0 and no control window.
      if (HIWORD(message.WParam) != 0 || message.LParam != 0) return false;
      if (!DispatchCommand(LOWORD(message.WParam))) return false;
      message.Result = 0;
      return true;
    case WM_INITMENUPOPUP:
      if (!DispatchPopup(reinterpret_cast<HMENU>(message.WParam))) return false;
      message.Result = 0;
      return true;
    case WM_MENUCHAR:
      return DispatchMenuChar(static_cast<char16_t>(LOWORD(message.WParam)),
                              reinterpret_cast<HMENU>(message.LParam), message.Result);
    case WM_MEASUREITEM:
      if (!DispatchMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam))) return false;
      // TRUE tells Windows the measure or draw message was handled.
      message.Result = TRUE;
      return true;
    case WM_DRAWITEM:
      if (!DispatchDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam))) return false;
      message.Result = TRUE;
      return true;
    default:
      return false;
  }
}

void TMenu::PopupAt(int, int, TComponent*) {}

void TMainMenu::MenuChanged(TMenuItem* source, bool rebuild) {
  TMenu::MenuChanged(source, rebuild);
  const HWND window = WindowHandle();
  // DrawMenuBar runs only for a live window, after OnChange, so the bar shows the rebuilt entries.
  if (window && IsWindow(window) && !(ComponentState() & csDestroying)) DrawMenuBar(window);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) { PopupList::Instance().Add(this); }

// Once unregistered, this menu gets no more messages from Route.
TPopupMenu::~TPopupMenu() { PopupList::Instance().Remove(this); }

HWND TPopupMenu::WindowHandle() const {
  if (const HWND window = TMenu::WindowHandle()) return window;
  // Falls back to the popup list window, making it on first use.
  return PopupListWindow();
}

void TPopupMenu::SetPopupComponent(TComponent* value) {
  popupComponent_ = value;
  if (value) value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

// TPM_RETURNCMD: the chosen item is clicked before Popup returns, rather
// than by a WM_COMMAND that the message loop would deliver later.
void TPopupMenu::Popup(int x, int y) {
  // OnPopup runs before the menu is shown, so the menu shown has any items the handler changed.
  if (TNotifyEvent handler = OnPopup) handler(this);
  const HMENU menu = Handle();
  const UINT flags = TPM_RIGHTBUTTON | TPM_RETURNCMD | AlignmentFlags(alignment_) | AnimationFlags(menuAnimation_);
  // The popup list window owns the tracking, so the menu messages sent while the menu is open go
  // through Route.
  const BOOL command = TrackPopupMenuEx(menu, flags, x, y, PopupListWindow(), nullptr);
  // 0 means the menu closed without a choice, since ids start at 1; only this menu's items are
  // searched.
  if (command > 0) DispatchCommand(static_cast<uint16_t>(command));
}

void TPopupMenu::PopupAt(int x, int y, TComponent* popupComponent) {
  SetPopupComponent(popupComponent);
  Popup(x, y);
}

}  // namespace plat
