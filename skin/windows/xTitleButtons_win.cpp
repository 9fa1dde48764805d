/*
 * Builds and runs the pieces a skinned form adds to its title bar: an owning list of user title
 * buttons whose mouse events the caller fires, and a popup menu that stands in for the window's
 * system menu. MakeItems rebuilds that menu from scratch out of the window's own system menu.
 * Standard entries are looked up by command id and fall back to fixed texts. Entries the program
 * added keep their place between two separators. UpdateItems then sets visibility and enabled
 * state from the provider's caption state, and AddSkinItems puts a skin list on top, so it must
 * follow MakeItems.
 */
#include "skin/windows/xTitleButtons.h"

#include <algorithm>

#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/ShortCuts.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xSkinProvider.h"

namespace skin {

TxTitleButton::TxTitleButton() : glyph_(std::make_unique<plat::TBitmap>()) {}

void TxTitleButton::DoMouseDown(int x, int y) {
  // The event always gets no sender, the left button and an empty shift state; an unset event is
  // skipped.
  if (OnMouseDown) OnMouseDown(nullptr, plat::mbLeft, {}, x, y);
}

void TxTitleButton::DoMouseUp(int x, int y) {
  if (OnMouseUp) OnMouseUp(nullptr, plat::mbLeft, {}, x, y);
}

// Each button lives behind its own unique_ptr, so the returned reference stays valid when later
// Add calls grow the vector.
TxTitleButton& TxTitleButtons::Add() {
  items_.push_back(std::make_unique<TxTitleButton>());
  return *items_.back();
}

namespace {

// The text of a window-menu entry: the part before a tab, and the part
// after it as the shortcut text.
struct MenuText {
  std::u16string caption;
  std::u16string shortCut;
  bool found = false;
};

// Returns found false for a null menu or when no text is read, and keeps at most 255 characters.
// For "&Close\tAlt+F4" the caption is "&Close" and the shortcut text "Alt+F4"; without a tab,
// substr(0, npos) takes the whole text and the shortcut stays empty.
MenuText ReadMenuText(HMENU menu, UINT item, UINT flags) {
  MenuText text;
  if (!menu) return text;
  wchar_t buffer[256] = {};
  const int length = GetMenuStringW(menu, item, buffer, 256, flags);
  if (length <= 0) return text;
  // On Windows wchar_t and char16_t are both 16-bit units, so the buffer is reused as is.
  std::u16string all(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
  const size_t tab = all.find(u'\t');
  text.caption = all.substr(0, tab);
  if (tab != std::u16string::npos) text.shortCut = all.substr(tab + 1);
  text.found = true;
  return text;
}

}  // namespace

// Items are built at once so the Item pointers are never null; a form without a handle yet gets
// the fallback texts.
TxSystemMenu::TxSystemMenu(TxSkinProvider* provider) : plat::TPopupMenu(provider), provider_(provider) {
  SetName("SysMenu");
  MakeItems();
}

// Sent rather than posted, so the form handles the command before the click returns; nothing
// happens without a form or its handle.
void TxSystemMenu::SendCommand(int command) {
  plat::TCustomForm* form = provider_->Form();
  if (form && form->HandleAllocated()) SendMessageW(form->Handle(), WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}

plat::TMenuItem* TxSystemMenu::AddStandardItem(const char* name, int command, const char16_t* fallback,
                                               HMENU windowMenu) {
  // Looked up by command, so the entry's position in the window menu does not matter.
  const MenuText text = ReadMenuText(windowMenu, static_cast<UINT>(command), MF_BYCOMMAND);
  auto* item = new plat::TMenuItem(this);
  item->SetCaption(std::u16string_view(text.found ? text.caption : std::u16string(fallback)));
  if (!text.shortCut.empty()) item->SetShortCut(plat::TextToShortCut(plat::WideToUtf8(text.shortCut)));
  item->SetName(name);
  item->SetTag(command);
  Items()->Add(item);
  return item;
}

void TxSystemMenu::MakeItems() {
  // Every call starts over, so the Item pointers and ExtraItemCount always match the window menu
  // as it is now.
  Items()->Clear();
  ExtraItemCount = 0;
  plat::TCustomForm* form = provider_->Form();
  HMENU windowMenu = form && form->HandleAllocated() ? GetSystemMenu(form->Handle(), FALSE) : nullptr;

  ItemRestore = AddStandardItem("zIR", SC_RESTORE, kSysMenuRestore, windowMenu);
  // The window state has just changed, so the items are refreshed at once.
  ItemRestore->OnClick = [this](plat::TPersistent*) {
    SendCommand(SC_RESTORE);
    UpdateItems(false);
  };
  ItemMove = AddStandardItem("zIM", SC_MOVE, kSysMenuMove, windowMenu);
  ItemMove->OnClick = [this](plat::TPersistent*) { SendCommand(SC_MOVE); };
  ItemSize = AddStandardItem("zIS", SC_SIZE, kSysMenuSize, windowMenu);
  ItemSize->OnClick = [this](plat::TPersistent*) { SendCommand(SC_SIZE); };
  ItemMinimize = AddStandardItem("zIN", SC_MINIMIZE, kSysMenuMinimize, windowMenu);
  ItemMinimize->OnClick = [this](plat::TPersistent*) {
    // Only the application's main form minimizes the whole application; any other form gets
    // SC_MINIMIZE.
    plat::TApplication* application = plat::detail::CurrentApplication();
    if (application && application->MainForm() == provider_->Form()) {
      application->Minimize();
      UpdateItems(false);
    } else {
      SendCommand(SC_MINIMIZE);
    }
  };
  ItemMaximize = AddStandardItem("zIX", SC_MAXIMIZE, kSysMenuMaximize, windowMenu);
  ItemMaximize->OnClick = [this](plat::TPersistent*) {
    SendCommand(SC_MAXIMIZE);
    UpdateItems(false);
  };
  auto* separator = new plat::TMenuItem(this);
  separator->SetCaption(std::u16string_view(u"-"));
  Items()->Add(separator);

  // Commands the program added to the window's menu (ids below the system
  // range; an entry without an id counts as below) keep their place.
  const int count = windowMenu ? GetMenuItemCount(windowMenu) : 0;
  for (int i = 0; i < count; ++i) {
    // GetMenuItemID gives 0xFFFFFFFF for an entry without an id, which as int32_t is -1 and passes
    // the check. Entries with no text, such as separators, are then dropped by the text check. Ids
    // 0x120 and 0x130 are kept, SC_CLOSE is skipped.
    const auto id = static_cast<int32_t>(GetMenuItemID(windowMenu, i));
    if (id >= 0xF000) continue;
    const MenuText text = ReadMenuText(windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
    if (!text.found) continue;
    auto* item = new plat::TMenuItem(this);
    item->SetCaption(std::u16string_view(text.caption));
    item->SetTag(id);
    if (!text.shortCut.empty()) item->SetShortCut(plat::TextToShortCut(plat::WideToUtf8(text.shortCut)));
    // The id is captured by value. Posting queues the command, so the form handles it after the
    // click handler has returned.
    item->OnClick = [this, id](plat::TPersistent*) {
      plat::TCustomForm* owner = provider_->Form();
      if (owner && owner->HandleAllocated()) PostMessageW(owner->Handle(), WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
    };
    Items()->Add(item);
    ++ExtraItemCount;
  }
  // With no extras the menu has 7 items (five, a separator, close); with two it has 10.
  if (ExtraItemCount > 0) {
    auto* second = new plat::TMenuItem(this);
    second->SetCaption(std::u16string_view(u"-"));
    Items()->Add(second);
  }
  ItemClose = AddStandardItem("zIC", SC_CLOSE, kSysMenuClose, windowMenu);
  ItemClose->OnClick = [this](plat::TPersistent*) { SendCommand(SC_CLOSE); };
}

// Without a form, only the optional rebuild is done. Move is always shown and close always
// enabled.
void TxSystemMenu::UpdateItems(bool rebuild) {
  if (rebuild) MakeItems();
  if (!provider_->Form()) return;
  ItemRestore->SetVisible(RestoreVisible());
  ItemMove->SetVisible(true);
  ItemSize->SetVisible(SizeVisible());
  ItemMinimize->SetVisible(MinVisible());
  ItemMaximize->SetVisible(MaxVisible());
  ItemClose->SetVisible(CloseVisible());
  ItemRestore->SetEnabled(RestoreEnabled());
  ItemMove->SetEnabled(MoveEnabled());
  ItemSize->SetEnabled(SizeEnabled());
  ItemMinimize->SetEnabled(MinimizeEnabled());
  ItemMaximize->SetEnabled(MaximizeEnabled());
  ItemClose->SetEnabled(true);
}

void TxSystemMenu::AddSkinItems() {
  // Nothing is added without a skin manager or when it lists no skins.
  TxSkinManager* manager = provider_->SkinData() ? provider_->SkinData()->SkinManager() : nullptr;
  if (!manager) return;
  plat::TStringList names;
  manager->ListAvailableSkins(names, 2);
  if (names.Count() == 0) return;
  auto* skins = new plat::TMenuItem(this);
  skins->SetName("SkinSelectItem");
  skins->SetCaption(std::u16string_view(kSysMenuSkins));
  // The submenu and its separator go in at positions 0 and 1, above restore.
  Items()->Insert(0, skins);
  auto* separator = new plat::TMenuItem(this);
  separator->SetCaption(std::u16string_view(u"-"));
  Items()->Insert(1, separator);
  for (int i = 0; i < names.Count(); ++i) {
    const std::string name = names.Strings(i);
    auto* item = new plat::TMenuItem(this);
    item->SetCaption(std::string_view(name));
    item->SetName("SkinSelectItem" + std::to_string(i));
    item->SetRadioItem(true);
    item->SetChecked(name == manager->SkinName());
    // Every 20th skin (indexes 20, 40, ...) starts a new column.
    if (i > 0 && i % 20 == 0) item->SetBreak(plat::TMenuBreak::mbBreak);
    item->OnClick = [manager, name](plat::TPersistent*) {
      std::string chosen = name;
      // Every '&' is removed before the name is set, so "My&Skin" selects "MySkin".
      chosen.erase(std::remove(chosen.begin(), chosen.end(), '&'), chosen.end());
      manager->SetSkinName(chosen);
    };
    skins->Add(item);
  }
}

bool TxSystemMenu::CloseVisible() const { return skin::CloseVisible(provider_->CaptionState()); }
bool TxSystemMenu::MaxVisible() const { return skin::MaxVisible(provider_->CaptionState()); }
bool TxSystemMenu::MinVisible() const { return skin::MinVisible(provider_->CaptionState()); }

bool TxSystemMenu::RestoreVisible() const {
  const CaptionForm f = provider_->CaptionState();
  // Restore shows only together with close, and only for an MDI child or a form with a normal
  // border.
  return skin::CloseVisible(f) && (f.MDIChild || skin::HasNormalBorder(f));
}

bool TxSystemMenu::SizeVisible() const {
  const CaptionForm f = provider_->CaptionState();
  return f.MDIChild || skin::HasNormalBorder(f) || f.BorderStyle == FormBorder::SizeToolWin;
}

bool TxSystemMenu::MaximizeEnabled() const { return skin::MaximizeEnabled(provider_->CaptionState()); }
bool TxSystemMenu::MinimizeEnabled() const { return skin::MinimizeEnabled(provider_->CaptionState()); }
bool TxSystemMenu::RestoreEnabled() const { return skin::RestoreEnabled(provider_->CaptionState()); }

bool TxSystemMenu::MoveEnabled() const {
  return provider_->CaptionState().WindowState != FormWindowState::Maximized;
}

bool TxSystemMenu::SizeEnabled() const {
  const CaptionForm f = provider_->CaptionState();
  // A single border or a minimized form cannot be sized; move is refused only when maximized.
  return f.BorderStyle != FormBorder::Single && f.WindowState != FormWindowState::Minimized;
}

}  // namespace skin
