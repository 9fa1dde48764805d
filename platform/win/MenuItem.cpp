// Menu items: their properties, their sub-item lists and the level of the
// Windows menu handle that each item with sub-items keeps in step.
#include "platform/win/Menus.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/text/CodePage.h"
#include "platform/win/ShortCuts.h"

namespace plat {
namespace {

// WM_COMMAND ids are 16 bits wide and must be unique among all menus, since
// the popup list window serves every popup menu.
class CommandIds {
 public:
  // Hands out ids from 1 to 65535 in turn, starting after the last one given and skipping ids
  // still in use; 0 is never given, which lets Popup treat a result of 0 as no choice.
  uint16_t Take() {
    std::lock_guard lock(mutex_);
    // kLast tries visit every id once, so the throw below comes only when all of them are taken.
    for (unsigned tries = 0; tries < kLast; ++tries) {
      const uint16_t id = next_;
      next_ = next_ == kLast ? 1 : static_cast<uint16_t>(next_ + 1);
      if (!used_[id]) {
        used_[id] = true;
        return id;
      }
    }
    throw EMenuError("Out of menu command identifiers");
  }
  void Give(uint16_t id) {
    std::lock_guard lock(mutex_);
    used_[id] = false;
  }

 private:
  static constexpr uint16_t kLast = 0xFFFF;
  std::mutex mutex_;
  // Indexed by id, with one flag for each of the 65536 values; slot 0 stays false and unused.
  std::vector<bool> used_ = std::vector<bool>(kLast + 1u);
  uint16_t next_ = 1;
};

// Never freed: items in static storage may outlive any other static.
CommandIds& Ids() {
  static CommandIds* ids = new CommandIds;
  return *ids;
}

[[noreturn]] void IndexError() { throw EMenuError("Menu index out of range"); }

// Example: "Sa&ve" gives "Save" and "A&&B" gives "A&B": each "&" drops out and the char after it
// is kept as is; a trailing "&" is dropped.
std::u16string StripHotkey(std::u16string_view caption) {
  std::u16string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == u'&') continue;
    out += caption[i];
  }
  return out;
}

}  // namespace

void detail::MenuHandleDeleter::operator()(HMENU menu) const noexcept {
  // A menu attached to a window dies with the window.
  if (IsMenu(menu)) DestroyMenu(menu);
}

// The id is taken once and held for the item's whole life, so it stays the same across every
// rebuild of the handles.
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(Ids().Take()) {}

// Children go first and the handle last: by then no entry of this level
// refers to a sub-menu that is gone.
TMenuItem::~TMenuItem() {
  // Once csDestroying is in the state, Changed, SubItemsChanged, MenuChanged and RebuildLevel of
  // this item return at once.
  if (!(ComponentState() & csDestroying)) Destroying();
  // Leaving the parent rebuilds the parent's level, so its entry pointing at this item's sub-menu
  // is gone before that sub-menu is destroyed.
  if (parent_) parent_->Remove(this);
  if (handle_)
    while (GetMenuItemCount(handle_.get()) > 0 && RemoveMenu(handle_.get(), 0, MF_BYPOSITION)) {
    }
  while (!items_.empty()) FreeComponent(items_.back());
  handle_.reset();
  // The id goes back only after the handle is gone.
  Ids().Give(command_);
}

void TMenuItem::SetCaption(std::u16string_view value) {
  if (caption_ == value) return;
  caption_ = value;
  Changed();
}

void TMenuItem::SetCaption(std::string_view ansi) { SetCaption(std::u16string_view(AnsiToWide(ansi))); }

void TMenuItem::SetHint(std::string_view ansi) { hint_ = AnsiToWide(ansi); }

void TMenuItem::SetShortCut(TShortCut value) {
  if (shortCut_ == value) return;
  shortCut_ = value;
  Changed();
}

void TMenuItem::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  // Siblings get only their flag changed; the Changed below rebuilds the parent's level, which
  // shows every sibling's new check at once.
  if (value && radioItem_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetRadioItem(bool value) {
  if (radioItem_ == value) return;
  radioItem_ = value;
  if (radioItem_ && checked_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetGroupIndex(uint8_t value) {
  if (groupIndex_ == value) return;
  groupIndex_ = value;
  // Moving a checked radio item into another group unchecks the radio items of the new group.
  if (radioItem_ && checked_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Changed();
}

void TMenuItem::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  Changed();
}

void TMenuItem::SetDefault(bool value) {
  if (default_ == value) return;
  // As with radio checks, the siblings' flags are cleared directly and the single rebuild in
  // Changed shows them.
  if (value && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = value;
  Changed();
}

void TMenuItem::SetBreak(TMenuBreak value) {
  if (break_ == value) return;
  break_ = value;
  Changed();
}

void TMenuItem::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  Changed();
}

void TMenuItem::TurnSiblingsOff() {
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) IndexError();
  return items_[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->parent_ || item->menu_) throw EMenuError("Menu inserted twice");
  // Walks from this item up to the root: inserting this item or one of its ancestors would make a
  // cycle and is refused; a menu's root item (menu_ set) is refused above.
  for (const TMenuItem* p = this; p; p = p->parent_)
    if (p == item) throw EMenuError("Menu inserted twice");
  if (index < 0 || index > Count()) IndexError();
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  SubItemsChanged();
}

void TMenuItem::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError();
  TMenuItem* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  // The item is not freed, and any handle of its own stays with it.
  item->parent_ = nullptr;
  SubItemsChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
  const int index = IndexOf(item);
  if (index < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(index);
}

void TMenuItem::Clear() {
  while (!items_.empty()) FreeComponent(items_.back());
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(std::u16string_view caption) const {
  const std::u16string wanted = StripHotkey(caption);
  for (TMenuItem* item : items_)
    if (CompareTextIgnoreCase(StripHotkey(item->caption_), wanted) == 0) return item;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  // Null when the top of the chain is a loose item rather than a menu's root item.
  return root->menu_;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  // A radio item only ever becomes checked on click; any other item toggles.
  if (autoCheck_) SetChecked(radioItem_ ? true : !checked_);
  // A copy: the handler may free this item.
  if (TNotifyEvent handler = OnClick) handler(this);
}

HMENU TMenuItem::Handle() { return EnsureHandle(); }

void TMenuItem::MenuChanged(bool rebuild) {
  if (ComponentState() & csDestroying) return;
  // The item's entry lives in its parent's handle, so the parent's level is rebuilt; a root item
  // has no parent and rebuilds its own.
  if (parent_)
    parent_->RebuildLevel();
  else
    RebuildLevel();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this, rebuild);
}

bool TMenuItem::IsOwnerDrawn() const {
  const TMenu* menu = GetParentMenu();
  // Any assigned draw or measure event makes the item owner-drawn, even when the menu's OwnerDraw
  // is off.
  return (menu && menu->OwnerDraw()) || OnMeasureItem || OnDrawItem || OnAdvancedDrawItem;
}

// Only direct sub-items of a main menu's root sit on the bar.
bool TMenuItem::IsBarItem() const { return parent_ && parent_->menu_ && parent_->menu_->IsMenuBar(); }

std::u16string TMenuItem::MenuText() const {
  std::u16string text = caption_;
  const std::string shortCut = ShortCutToText(shortCut_);
  if (!shortCut.empty() && !IsBarItem()) {
    // Wine starts the short-cut column right where the longest caption ends;
    // two blanks keep that caption clear of its short-cut.
    text += u"  \t";
    text.append(shortCut.begin(), shortCut.end());  // the key names are ASCII
  }
  return text;
}

void TMenuItem::Changed() {
  if (ComponentState() & csDestroying) return;
  // The item's entry is in its parent's handle; its own handle holds only its sub-items, which
  // have not changed.
  if (parent_) parent_->RebuildLevel();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this, false);
}

// The parent's level changes too when the item gains its first sub-item or
// loses its last: the entry then gets or loses its sub-menu.
void TMenuItem::SubItemsChanged() {
  if (ComponentState() & csDestroying) return;
  RebuildLevel();
  if (parent_) parent_->RebuildLevel();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this, true);
}

HMENU TMenuItem::EnsureHandle() {
  if (!handle_) {
    // Only the root item of a main menu gets a bar handle; every other level, including a popup
    // menu's root, gets a popup handle.
    const bool bar = menu_ && menu_->IsMenuBar();
    handle_.reset(bar ? CreateMenu() : CreatePopupMenu());
    if (!handle_) throw EMenuError("Out of system resources");
    // The new handle starts empty and is filled here, which in turn builds the handles of
    // sub-items that have sub-items.
    RebuildLevel();
  }
  return handle_.get();
}

// Removing entries leaves their sub-menus alone; each of those is kept up to
// date by its own item.
void TMenuItem::RebuildLevel() {
  // A level whose handle was never asked for is skipped; it is filled when EnsureHandle first
  // runs.
  if (!handle_ || (ComponentState() & csDestroying)) return;
  const HMENU menu = handle_.get();
  // Entries are taken off from the front until none is left or RemoveMenu fails.
  while (GetMenuItemCount(menu) > 0 && RemoveMenu(menu, 0, MF_BYPOSITION)) {
  }
  for (TMenuItem* item : items_) {
    // Hidden items get no entry, so entry positions count visible items only, which
    // DispatchMenuChar relies on.
    if (!item->visible_) continue;
    // text must outlive InsertMenuItemW, since dwTypeData points into it.
    std::u16string text = item->MenuText();
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
    if (item->IsLine()) {
      info.fType |= MFT_SEPARATOR;
    } else {
      info.fMask |= MIIM_STRING;
      info.dwTypeData = reinterpret_cast<LPWSTR>(text.data());
    }
    if (item->IsOwnerDrawn()) info.fType |= MFT_OWNERDRAW;
    if (item->radioItem_) info.fType |= MFT_RADIOCHECK;
    if (item->break_ == TMenuBreak::mbBreak) info.fType |= MFT_MENUBREAK;
    if (item->break_ == TMenuBreak::mbBarBreak) info.fType |= MFT_MENUBARBREAK;
    info.fState = (item->checked_ ? MFS_CHECKED : 0u) | (item->enabled_ ? 0u : MFS_DISABLED) |
                  (item->default_ ? MFS_DEFAULT : 0u);
    info.wID = item->command_;
    // The measure and draw messages find the item by this value, through FindItem with fkCommand.
    info.dwItemData = item->command_;
    info.hSubMenu = item->items_.empty() ? nullptr : item->EnsureHandle();
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
  }
}

// Children first, then this level, so each sub-menu is up to date before its entry is put back.
void TMenuItem::RebuildTree() {
  for (TMenuItem* item : items_) item->RebuildTree();
  RebuildLevel();
}

// Depth-first: this item, then each sub-item's subtree in order; the first match wins.
TMenuItem* TMenuItem::FindBy(uintptr_t value, TFindItemKind kind) {
  switch (kind) {
    case TFindItemKind::fkCommand:
      if (command_ == value) return this;
      break;
    case TFindItemKind::fkHandle:
      if (handle_ && reinterpret_cast<uintptr_t>(handle_.get()) == value) return this;
      break;
    case TFindItemKind::fkShortCut:
      // scNone never matches, so items without a short-cut are never found by one.
      if (shortCut_ != scNone && shortCut_ == value) return this;
      break;
  }
  for (TMenuItem* item : items_)
    if (TMenuItem* found = item->FindBy(value, kind)) return found;
  return nullptr;
}

}  // namespace plat
