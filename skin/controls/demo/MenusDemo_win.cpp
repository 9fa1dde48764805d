/*
 * Builds the menus area. BuildDemoMenu makes one popup menu through AddItem, with a caption item,
 * shortcut items, a divider, a checked item, radio items, a disabled item and a sub-menu, and
 * hooks it to the default skin manager when there is one. BuildMenusDemo adds a label and a
 * button; both the button and a right click on the area open that same menu.
 */
#include "skin/controls/demo/MenusDemo.h"

#include <string_view>

#include "platform/win/Keys.h"
#include "platform/win/Menus.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xLabel.h"
#include "skin/engine/xSkinManager.h"

namespace skin::demo {
namespace {

// Each item is owned by `owner` but added under `parent`. Passing an item built here as `parent`
// makes a sub-menu, as with "Ещё".
plat::TMenuItem* AddItem(plat::TComponent* owner, plat::TMenuItem* parent, std::u16string_view caption,
                         plat::TShortCut shortCut = plat::scNone) {
  auto* item = new plat::TMenuItem(owner);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  parent->Add(item);
  return item;
}

plat::TPopupMenu* BuildDemoMenu(plat::TComponent* owner) {
  auto* menu = new plat::TPopupMenu(owner);
  plat::TMenuItem* root = menu->Items();
  AddItem(owner, root, u"-Файл-");
  AddItem(owner, root, u"&Открыть...", plat::ShortCut('O', plat::ssCtrl));
  AddItem(owner, root, u"&Сохранить", plat::ShortCut('S', plat::ssCtrl));
  AddItem(owner, root, u"-");
  AddItem(owner, root, u"Показывать пароли")->SetChecked(true);
  plat::TMenuItem* list = AddItem(owner, root, u"Список");
  plat::TMenuItem* table = AddItem(owner, root, u"Таблица");
  // Both items become radio items in group index 1 with AutoCheck on. "Таблица" starts as the
  // checked one.
  for (plat::TMenuItem* radio : {list, table}) {
    radio->SetRadioItem(true);
    radio->SetGroupIndex(1);
    radio->SetAutoCheck(true);
  }
  table->SetChecked(true);
  AddItem(owner, root, u"Недоступно")->SetEnabled(false);
  plat::TMenuItem* more = AddItem(owner, root, u"Ещё");
  AddItem(owner, more, u"О программе");
  AddItem(owner, more, u"Выход", plat::ShortCut(VK_F4, plat::ssAlt));
  // Menus made after the skin was applied are hooked here, as the form's
  // provider would hook them.
  if (TxSkinManager* manager = DefaultManager())
    manager->Menus().HookPopupMenu(*menu, manager->Menus().Active() && manager->SkinnedPopups());
  return menu;
}

}  // namespace

void BuildMenusDemo(plat::TComponent* owner, plat::TWinControl* area) {
  plat::TPopupMenu* menu = BuildDemoMenu(owner);
  auto* hint = new TxLabel(owner);
  hint->SetParent(area);
  hint->SetBounds(10, 12, 270, 16);
  hint->SetCaption(u"Меню программы открывается кнопкой:");
  auto* button = new TxButton(owner);
  button->SetParent(area);
  button->SetBounds(10, 36, 120, 26);
  button->SetCaption(u"Меню...");
  // Opens the menu at the button's bottom-left corner, converted from client to screen
  // coordinates.
  button->OnClick = [button, menu](plat::TPersistent*) {
    const plat::TPoint below = button->ClientToScreen({0, button->Height()});
    menu->Popup(below.X, below.Y);
  };
  area->SetPopupMenu(menu);
}

}  // namespace skin::demo
