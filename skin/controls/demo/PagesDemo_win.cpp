// The up-downs and page controls of the demo form: a single-line page
// control too narrow for its tabs (so its tab scroller shows), one with
// close buttons on its tabs, and up-downs in both orientations, one at its
// limit and one disabled.
#include "skin/controls/demo/PagesDemo.h"

#include "skin/controls/xEdit.h"
#include "skin/controls/xPageControl.h"
#include "skin/controls/xUpDown.h"

namespace skin::demo {

namespace {

TxPageControl* AddPageControl(plat::TComponent* owner, plat::TWinControl* area, plat::TRect bounds,
                              std::initializer_list<const char16_t*> captions) {
  auto* pages = new TxPageControl(owner);
  pages->SetParent(area);
  pages->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  for (const char16_t* caption : captions) {
    auto* sheet = new TxTabSheet(owner);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  return pages;
}

TxUpDown* AddUpDown(plat::TComponent* owner, plat::TWinControl* area, plat::TRect bounds,
                    plat::TUDOrientation orientation, int position) {
  auto* upDown = new TxUpDown(owner);
  upDown->SetOrientation(orientation);
  upDown->SetParent(area);
  upDown->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  upDown->SetMax(10);
  upDown->SetPosition(position);
  return upDown;
}

}  // namespace

void BuildPagesDemo(plat::TComponent* owner, plat::TWinControl* area) {
  TxPageControl* settings =
      AddPageControl(owner, area, plat::Rect(0, 0, 220, 120), {u"Общие", u"Доступ", u"Журнал", u"Валюта"});
  auto* edit = new TxEdit(owner);
  edit->SetParent(settings->Pages(0));
  edit->SetBounds(8, 10, 150, 22);
  edit->SetText(u"Сервер");
  settings->UpdateScrollButton();

  // The tabs do not widen for their close buttons: the captions leave room.
  TxPageControl* closable =
      AddPageControl(owner, area, plat::Rect(0, 128, 290, 200), {u"Сеанс 1     ", u"Сеанс 2     "});
  closable->SetShowCloseBtns(true);

  AddUpDown(owner, area, plat::Rect(232, 8, 250, 48), plat::udVertical, 5);
  AddUpDown(owner, area, plat::Rect(232, 56, 272, 74), plat::udHorizontal, 0);  // at its limit
  AddUpDown(owner, area, plat::Rect(232, 82, 272, 100), plat::udHorizontal, 5)->SetEnabled(false);
}

}  // namespace skin::demo
