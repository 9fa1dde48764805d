// A program that shows the skinned controls in the program's own skin, each
// in its usual states: a cool bar with a panel, speed buttons and a search
// edit; labels; edits and a memo; check boxes in a group box; push and
// bitmap buttons; a gauge; a status bar; and, each in an area of its own,
// the lists, combo boxes and file-name edits, page controls and up-downs,
// list views, a popup menu and hints (one shown by itself).
// scripts/demo-screenshot.sh skin takes its picture once the caption says
// it is ready.
#include <windows.h>

#include <span>
#include <string>

#include "platform/controls/Memo.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/io/ResourceStream.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/Timer.h"
#include "skin/controls/demo/CombosDemo.h"
#include "skin/controls/demo/HintsDemo.h"
#include "skin/controls/demo/ListViewDemo.h"
#include "skin/controls/demo/ListsDemo.h"
#include "skin/controls/demo/MenusDemo.h"
#include "skin/controls/demo/PagesDemo.h"
#include "skin/controls/xBitBtn.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xGauge.h"
#include "skin/controls/xGroupBox.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xPanel.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xStatusBar.h"
#include "skin/controls/zCoolBar.h"
#include "skin/engine/xSkinManager.h"

namespace {

using namespace plat;
using namespace skin;

// The two captions differ only in the loading/ready word, so the caption alone shows which state
// the form is in.
constexpr const char16_t* kLoadingCaption = u"Quorvenda skin demo: loading — элементы в обложке";
constexpr const char16_t* kReadyCaption = u"Quorvenda skin demo: ready — элементы в обложке";

// Creates a T owned by `owner`, parents it to `parent` and sets its bounds. Owner and parent can
// differ: the form owns controls that sit on panels and group boxes.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A 16 x 16 glyph: a disc of `color` on a lime background that stays
// transparent.
void PaintDisc(TBitmap& glyph, TColor color);

// Paints a disc glyph into a local bitmap and passes it to SetGlyph. It is used with both speed
// buttons and bitmap buttons.
template <class Button>
void GiveDisc(Button& button, TColor color) {
  TBitmap glyph;
  PaintDisc(glyph, color);
  button.SetGlyph(glyph);
}

// Fills all 16 x 16 pixels with clLime, then draws an ellipse from (2,2) to (14,14) filled with
// `color`. The lime corners are the background that the declaration calls transparent.
void PaintDisc(TBitmap& glyph, TColor color) {
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clLime);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(color);
  glyph.Canvas().Pen().SetColor(RgbColor(40, 60, 90));
  glyph.Canvas().Ellipse(2, 2, 14, 14);
}

class SkinDemoForm : public TForm {
 public:
  // Sets the loading caption and a 900 x 690 client area, then runs each builder; the builders
  // place their controls at fixed coordinates inside that area.
  explicit SkinDemoForm(TComponent* owner) : TForm(owner) {
    SetCaption(kLoadingCaption);
    SetClientSize(900, 690);
    SetPosition(poScreenCenter);
    Font().SetName("Tahoma");
    Font().SetHeight(-11);
    BuildToolStrip();
    BuildStatusBar();
    BuildEdits();
    BuildChecks();
    BuildButtons();
    BuildAreas();
    // Ready once the first paint has been and gone, and the hint that shows
    // by itself has faded in.
    ready_ = new TTimer(this);
    // The interval is 1500 ms, against the 500 ms of the hints area's own timer, which leaves that
    // hint time to appear. The handler disables the timer and then sets the ready caption, so it
    // runs once.
    ready_->SetInterval(1500);
    ready_->OnTimer = [this](TPersistent*) {
      ready_->SetEnabled(false);
      SetCaption(kReadyCaption);
    };
  }

 private:
  // A top-aligned cool bar holds one band with a minimum height of 40. The band's control is a
  // borderless panel, and the speed buttons, label and search edit sit on that panel.
  void BuildToolStrip() {
    auto* bar = Place<TxCoolBar>(this, this, 0, 0, 600, 40);
    bar->SetAlign(alTop);
    auto* panel = new TxPanel(this);
    panel->SetBounds(0, 0, 590, 40);
    panel->SetBevelOuter(bvNone);
    TCoolBand* band = bar->Bands().Add();
    band->SetMinHeight(40);
    band->SetControl(panel);

    // Group index 1 with AllowAllUp lets this lone button be released again after it is pressed;
    // it starts down.
    auto* online = Place<TxSpeedButton>(this, panel, 6, 7, 26, 26);
    online->SetGroupIndex(1);
    online->SetAllowAllUp(true);
    online->SetFlat(true);
    GiveDisc(*online, RgbColor(60, 170, 80));
    online->SetDown(true);
    auto* plain = Place<TxSpeedButton>(this, panel, 36, 7, 26, 26);
    plain->SetFlat(true);
    GiveDisc(*plain, RgbColor(70, 110, 200));

    auto* label = Place<TxLabel>(this, panel, 72, 13, 70, 14);
    label->SetCaption(u"Поиск:");
    auto* search = Place<TxEdit>(this, panel, 120, 9, 200, 22);
    search->SetText(u"Иванов");
  }

  // Three panels, each 140 pixels wide, on a bottom-aligned status bar. The gauge is also built
  // here, placed directly on the form at (420, 400) with progress 47.
  void BuildStatusBar() {
    auto* status = new TxStatusBar(this);
    status->SetParent(this);
    status->SetAlign(alBottom);
    for (const char* text : {"Users: 420", "Loaded", "Ready"}) {
      TStatusPanel* item = status->Panels().Add();
      item->SetText(text);
      item->SetWidth(140);
    }
    auto* gauge = Place<TxGauge>(this, this, 420, 400, 170, 20);
    gauge->SetProgress(47);
  }

  // The account group: a labelled edit, a disabled label and a disabled edit, and a memo whose two
  // UTF-8 lines go through Ansi before they are added.
  void BuildEdits() {
    auto* group = Place<TxGroupBox>(this, this, 10, 52, 280, 190);
    group->SetCaption(u"Учётная запись");
    auto* nameLabel = Place<TxLabel>(this, group, 12, 24, 100, 14);
    nameLabel->SetCaption(u"Имя пользователя");
    auto* name = Place<TxEdit>(this, group, 12, 40, 256, 22);
    name->SetText(u"Смирнов Евгений");
    auto* disabledLabel = Place<TxLabel>(this, group, 12, 68, 150, 14);
    disabledLabel->SetCaption(u"Логин (только чтение)");
    disabledLabel->SetEnabled(false);
    auto* login = Place<TxEdit>(this, group, 12, 84, 256, 22);
    login->SetText(u"zhenya103");
    login->SetEnabled(false);
    auto* memo = Place<TxMemo>(this, group, 12, 114, 256, 64);
    memo->Lines().Add(Ansi(u8"Пополнение баланса на 50 руб."));
    memo->Lines().Add(Ansi(u8"Пароль изменён оператором."));
  }

  // The four check boxes show checked, unchecked, checked-and-disabled and unchecked-and-disabled.
  void BuildChecks() {
    auto* group = Place<TxGroupBox>(this, this, 300, 52, 290, 130);
    group->SetCaption(u"Разрешения");
    auto* journal = Place<TxCheckBox>(this, group, 12, 24, 260, 20);
    journal->SetCaption(u"Запись в журнал операций");
    journal->SetChecked(true);
    auto* popup = Place<TxCheckBox>(this, group, 12, 48, 260, 20);
    popup->SetCaption(u"Уведомлять о пополнении");
    auto* credit = Place<TxCheckBox>(this, group, 12, 72, 260, 20);
    credit->SetCaption(u"Пополнение в кредит (нет прав)");
    credit->SetChecked(true);
    credit->SetEnabled(false);
    auto* hidden = Place<TxCheckBox>(this, group, 12, 96, 260, 20);
    hidden->SetCaption(u"Не показывать пароли");
    hidden->SetEnabled(false);
  }

  // On a captionless panel: default, plain and disabled push buttons, and two bitmap buttons with
  // disc glyphs, one of them disabled. Below the account group, a word-wrapped note names the
  // skin.
  void BuildButtons() {
    auto* panel = Place<TxPanel>(this, this, 300, 190, 290, 110);
    panel->SetCaption(u"");
    auto* ok = Place<TxButton>(this, panel, 10, 10, 80, 26);
    ok->SetCaption(u"OK");
    ok->SetDefault(true);
    auto* cancel = Place<TxButton>(this, panel, 100, 10, 80, 26);
    cancel->SetCaption(u"Отмена");
    auto* off = Place<TxButton>(this, panel, 190, 10, 90, 26);
    off->SetCaption(u"Недоступно");
    off->SetEnabled(false);
    auto* save = Place<TxBitBtn>(this, panel, 10, 50, 130, 30);
    save->SetCaption(u"Сохранить");
    GiveDisc(*save, RgbColor(60, 170, 80));
    auto* discard = Place<TxBitBtn>(this, panel, 150, 50, 130, 30);
    discard->SetCaption(u"Списать");
    GiveDisc(*discard, RgbColor(200, 60, 60));
    discard->SetEnabled(false);

    auto* note = Place<TxLabel>(this, this, 10, 256, 280, 40);
    note->SetCaption(u"Обложка «SteelBlue (внутренний)»: панели, кнопки, поля, флажки, индикатор и строка состояния.");
    note->SetWordWrap(true);
  }

  // The families that show themselves in an area of 290 x 200 each.
  void BuildAreas() {
    using Builder = void (*)(TComponent*, TWinControl*);
    // Each entry gives an area's top-left corner on the form and the builder that fills it. Every
    // area is a borderless, captionless 290 x 200 panel, the size each builder expects.
    const struct {
      int left, top;
      Builder build;
    } areas[] = {
        {605, 48, demo::BuildListsDemo},     {605, 254, demo::BuildCombosDemo}, {10, 300, demo::BuildMenusDemo},
        {10, 462, demo::BuildPagesDemo},     {305, 462, demo::BuildListViewDemo},
        {600, 462, demo::BuildHintsDemo},
    };
    for (const auto& area : areas) {
      auto* panel = Place<TxPanel>(this, this, area.left, area.top, 290, 200);
      panel->SetBevelOuter(bvNone);
      panel->SetCaption(u"");
      // Each builder gets the form as owner and the panel as parent, so the form owns everything
      // the builders create.
      area.build(this, panel);
    }
  }

  // Kept so that the timer's handler can disable it.
  TTimer* ready_ = nullptr;
};

// The program's own skins, carried as its STOREDSKINS resource.
void LoadOwnSkin(TxSkinManager& manager) {
  // Reads the RCDATA resource named STOREDSKINS and adds the skins it holds to the manager's
  // internal list. It then selects one of them by a name converted with Ansi.
  TResourceStream blob(nullptr, "STOREDSKINS", reinterpret_cast<const wchar_t*>(RT_RCDATA));
  manager.InternalSkins().AddFromBlob(std::span<const uint8_t>(blob.Memory(), static_cast<size_t>(blob.Size())));
  manager.SetSkinName(Ansi(u8"SteelBlue (внутренний)"));
}

}  // namespace

// The skin manager is owned by the application and has its skin loaded before the form is created,
// so it exists with that skin chosen before any skinned control is built. DestroyComponents runs
// after Run returns.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Application().Initialize();
  auto* manager = new TxSkinManager(&Application());
  LoadOwnSkin(*manager);
  Application().CreateForm<SkinDemoForm>();
  Application().Run();
  Application().DestroyComponents();
  return 0;
}
