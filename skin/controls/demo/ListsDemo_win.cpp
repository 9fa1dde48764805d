// The skinned lists in their usual states: a list box with a current item,
// a check list box with checked, grayed and unchecked groups, and a
// disabled check list box.
#include "skin/controls/demo/ListsDemo.h"

#include "platform/text/CodePage.h"
#include "skin/controls/xAlphaListBox.h"
#include "skin/controls/xCheckListBox.h"

namespace {

template <class T>
T* PlaceList(plat::TComponent* owner, plat::TWinControl* area, int left, int top, int width, int height) {
  auto* list = new T(owner);
  list->SetParent(area);
  list->SetBounds(left, top, width, height);
  return list;
}

}  // namespace

namespace skin::demo {

void BuildListsDemo(plat::TComponent* owner, plat::TWinControl* area) {
  auto* tariffs = PlaceList<skin::TxListBox>(owner, area, 0, 0, 135, 200);
  for (const char8_t* name : {u8"Стандарт", u8"Ночной", u8"VIP", u8"Турнирный", u8"Школьный", u8"Выходной", u8"Утренний", u8"Семейный",
                           u8"Безлимит", u8"Пакет 3 часа", u8"Пакет 5 часов", u8"Студенческий", u8"Абонемент"})
    tariffs->Items().Add(plat::Ansi(name));
  tariffs->SetItemIndex(2);

  auto* groups = PlaceList<skin::TxCheckListBox>(owner, area, 145, 0, 145, 122);
  groups->SetItemHeight(16);
  groups->SetAllowGrayed(true);
  for (const char8_t* name : {u8"Администраторы", u8"VIP", u8"Постоянные", u8"Гости", u8"Турнир"}) groups->Items().Add(plat::Ansi(name));
  groups->SetChecked(0, true);
  groups->SetChecked(1, true);
  groups->SetState(2, plat::cbGrayed);
  groups->SetItemIndex(3);

  auto* locked = PlaceList<skin::TxCheckListBox>(owner, area, 145, 130, 145, 70);
  locked->SetItemHeight(16);
  for (const char8_t* name : {u8"Зал 1", u8"Зал 2", u8"Зал 3"}) locked->Items().Add(plat::Ansi(name));
  locked->SetChecked(1, true);
  locked->SetEnabled(false);
}

}  // namespace skin::demo
