#include "skin/windows/zSystemMenu.h"

#include "platform/win/ShortCuts.h"
#include "skin/windows/DialogFrameLayout.h"
#include "skin/windows/zDialogWnd.h"

namespace skin {

namespace {

constexpr plat::TShortCut kAltF4 = 0x8000 | VK_F4;

}  // namespace

TzSystemMenu::TzSystemMenu(plat::TComponent* owner) : plat::TPopupMenu(owner) {
  ItemRestore = AddItem(u"Восстановить", "miRestore", SC_RESTORE, true);
  ItemMove = AddItem(u"Переместить", "miMove", SC_MOVE, false);
  ItemSize = AddItem(u"Размер", "miSize", SC_SIZE, false);
  ItemMinimize = AddItem(u"Свернуть", "miMinimize", SC_MINIMIZE, false);
  ItemMaximize = AddItem(u"Развернуть", "miMaximize", SC_MAXIMIZE, true);
  // The separator is kept in no field, so UpdateItems never changes it.
  auto* separator = new plat::TMenuItem(this);
  separator->SetCaption(u"-");
  Items()->Add(separator);
  ItemClose = AddItem(u"Закрыть", "miClose", SC_CLOSE, false);
  ItemClose->SetShortCut(kAltF4);
}

plat::TMenuItem* TzSystemMenu::AddItem(const char16_t* caption, const char* name, UINT command, bool updateAfter) {
  auto* item = new plat::TMenuItem(this);
  item->SetCaption(std::u16string_view(caption));
  // The command and refresh flag are captured by value; only Restore and Maximize are made with
  // updateAfter set.
  item->OnClick = [this, command, updateAfter](plat::TPersistent*) {
    SendCommand(command);
    if (updateAfter) UpdateItems();
  };
  item->SetName(name);
  Items()->Add(item);
  return item;
}

void TzSystemMenu::SendCommand(UINT command) {
  // Without a dialog or its window, a click sends nothing.
  if (Dialog && Dialog->Handle) SendMessageW(Dialog->Handle, WM_SYSCOMMAND, command, 0);
}

void TzSystemMenu::UpdateItems() {
  if (!Dialog) return;
  const auto states = DialogMenuItemStates(Dialog->State());
  plat::TMenuItem* items[] = {ItemRestore, ItemMove, ItemSize, ItemMinimize, ItemMaximize, ItemClose};
  // A menu item that refuses a change leaves the others as they are.
  try {
    // States apply by position in the order of the items array; visibility is set for all items
    // before any enabled flag.
    for (size_t i = 0; i < states.size(); ++i) items[i]->SetVisible(states[i].Visible);
    for (size_t i = 0; i < states.size(); ++i) items[i]->SetEnabled(states[i].Enabled);
  } catch (...) {
  }
}

}  // namespace skin
