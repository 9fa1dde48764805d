/*
 * Builds the hints area: a label, two buttons, an edit and a check box, each control with a hint
 * placed through PlaceWithHint, all under a TxAlphaHints component that is given the LngHint
 * template. A separate hint window and a one-shot timer then show a single hint below the start
 * button without any mouse movement.
 */
#include "skin/controls/demo/HintsDemo.h"

#include "platform/win/Timer.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/zAlphaHints.h"

namespace {

using namespace plat;
using namespace skin;

// Creates a T owned by `owner` and parents it. It sets the control's bounds and hint text and
// turns ShowHint on. It returns the control so the caller can set its caption or text.
template <class T>
T* PlaceWithHint(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
                 const std::u16string& hint) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  control->SetHint(hint);
  control->SetShowHint(true);
  return control;
}

}  // namespace

namespace skin::demo {

void BuildHintsDemo(TComponent* owner, TWinControl* area) {
  auto* hints = new TxAlphaHints(owner);
  AddLngHintTemplate(*hints);

  auto* label = new TxLabel(owner);
  label->SetParent(area);
  label->SetBounds(10, 8, 270, 16);
  label->SetCaption(u"Подсказки: наведите мышь на элемент");

  auto* start = PlaceWithHint<TxButton>(owner, area, 10, 32, 120, 26, u"Запустить сессию выбранных групп");
  start->SetCaption(u"Запустить");
  auto* stop = PlaceWithHint<TxButton>(owner, area, 140, 32, 120, 26, u"Остановить сессию выбранных групп");
  stop->SetCaption(u"Остановить");
  auto* find = PlaceWithHint<TxEdit>(owner, area, 10, 70, 250, 22, u"Быстрый поиск");
  find->SetText(u"");
  auto* remain = PlaceWithHint<TxCheckBox>(owner, area, 10, 102, 250, 20, u"Переносить остаток на новую сессию");
  remain->SetCaption(u"Переносить остаток");

  // One hint that shows by itself, below the first button, for pictures of
  // the demo; it is its own window, so the mouse leaves it alone.
  auto* shown = new TzPngHintWindow(owner);
  auto* timer = new TTimer(owner);
  timer->SetInterval(500);
  // Runs once, because the handler disables its own timer first. If the button has no window yet,
  // the handler returns and the hint is not tried again. Otherwise the hint is placed four pixels
  // below the button's horizontal centre, in screen coordinates.
  timer->OnTimer = [hints, shown, start, timer](TPersistent*) {
    timer->SetEnabled(false);
    if (!start->HandleAllocated()) return;
    const TPoint below = start->ClientToScreen({start->Width() / 2, start->Height() + 4});
    hints->SetHintPos(below);
    const TRect r = shown->CalcHintRect(0, start->Hint());
    hints->SetHintPos(below);
    shown->ActivateHint(r, start->Hint());
  };
}

}  // namespace skin::demo
