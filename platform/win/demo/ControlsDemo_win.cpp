// A program that shows one form with every standard control: a tool strip
// with a latching speed button and a search edit, file-name edits, check
// boxes, a memo, buttons with and without glyphs, speed buttons in a group,
// and a gauge that fills once as a timer moves it.
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/FilenameEdit.h"
#include "platform/controls/Gauge.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Panel.h"
#include "platform/controls/SpeedButton.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/Timer.h"

namespace {

using namespace plat;

// Widens each byte of the decimal text into one char16_t; this works because std::to_string gives
// only ASCII digits and '-', so -42 becomes u"-42".
std::u16string Number(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// A 16 x 16 glyph: a disc of `color` on a lime background that stays
// transparent.
void PaintDisc(TBitmap& glyph, TColor color) {
  // The bitmap is filled entirely with lime before the disc is drawn, so every pixel outside the
  // ellipse keeps the colour that is treated as transparent.
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clLime);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(color);
  glyph.Canvas().Pen().SetColor(clBlack);
  // The ellipse runs from 2 to 14 on both axes, which leaves a 2-pixel lime margin around a 12 x
  // 12 disc with a black outline.
  glyph.Canvas().Ellipse(2, 2, 14, 14);
}

// Creates a T owned by owner, hangs it under parent and sets its bounds in the parent's client
// coordinates; the caller never deletes it. Labels are placed with width and height 0.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The two captions differ only in the status word; the timer handler swaps the first for the
// second once the gauge is full.
constexpr const char16_t* kLoadingCaption = u"Quorvenda controls demo: loading — стандартные элементы";
constexpr const char16_t* kReadyCaption = u"Quorvenda controls demo: ready — стандартные элементы";

class ControlsDemoForm : public TForm {
 public:
  // BuildStatus runs last, so status_ stays null while the earlier builders wire handlers, and
  // Report ignores any call made before the status panel exists.
  explicit ControlsDemoForm(TComponent* owner) : TForm(owner) {
    SetCaption(kLoadingCaption);
    SetClientSize(560, 470);
    SetPosition(poScreenCenter);
    BuildToolStrip();
    BuildFiles();
    BuildNotice();
    BuildButtons();
    BuildStatus();
  }

 private:
  void BuildToolStrip() {
    auto* strip = Place<TPanel>(this, this, 0, 0, 560, 40);
    strip->SetAlign(alTop);
    strip->SetCaption(u"");
    // Group index 1 has only this button, and AllowAllUp lets it be released again, so each click
    // toggles Down and the handler reads the new state.
    auto* online = Place<TSpeedButton>(this, strip, 6, 6, 28, 28);
    online->SetGroupIndex(1);
    online->SetAllowAllUp(true);
    online->SetFlat(true);
    PaintDisc(online->Glyph(), clGreen);
    online->OnClick = [this, online](TPersistent*) {
      Report(online->Down() ? u"Показаны только пользователи онлайн" : u"Показаны все пользователи");
    };
    auto* filter = Place<TLabel>(this, strip, 44, 13, 0, 0);
    filter->SetCaption(u"&Быстрый поиск:");
    auto* find = Place<TEdit>(this, strip, 150, 9, 200, 21);
    find->SetHint(u"Быстрый поиск");
    find->SetShowHint(true);
    // The '&' in the label caption gives it an accelerator, and SetFocusControl sends that
    // accelerator's focus to the search edit.
    filter->SetFocusControl(find);
    // Fires on every edit of the text, so the status line echoes the query as it is typed.
    find->OnChange = [this, find](TPersistent*) { Report(u"Поиск: " + find->Text()); };
  }

  void BuildFiles() {
    auto* group = Place<TGroupBox>(this, this, 8, 48, 544, 130);
    group->SetCaption(u"Сохранение файлов");
    // A fixed width of 524 with word wrap lets the long note break across lines inside the group
    // box.
    auto* note = Place<TLabel>(this, group, 10, 20, 524, 0);
    note->SetWordWrap(true);
    note->SetCaption(
        u"Если в сети несколько операторов, имеющих право пополнять баланс, то рекомендуется использовать общую "
        u"базу данных.");
    Place<TLabel>(this, group, 10, 58, 0, 0)->SetCaption(u"База данных с долгами");
    auto* debts = Place<TFilenameEdit>(this, group, 170, 54, 360, 21);
    // The filter uses the "description|pattern" pair form of file dialogs.
    debts->SetFilter(u"Quorvenda db (*.dba)|*.dba");
    debts->SetFileName(u"C:\\Quorvenda\\Arrears.dba");
    Place<TLabel>(this, group, 10, 92, 0, 0)->SetCaption(u"Лог операций");
    auto* log = Place<TFilenameEdit>(this, group, 170, 88, 360, 21);
    log->SetFilter(u"Quorvenda db (*.dbl)|*.dbl");
    log->SetFileName(u"C:\\Quorvenda\\Log.dbl");
  }

  void BuildNotice() {
    auto* group = Place<TGroupBox>(this, this, 8, 184, 544, 150);
    group->SetCaption(u"Уведомление о пополнении баланса");
    auto* popup = Place<TCheckBox>(this, group, 10, 22, 250, 20);
    popup->SetCaption(u"&Уведомлять пользователя");
    auto* memo = Place<TMemo>(this, group, 10, 46, 400, 92);
    memo->SetScrollBars(ssVertical);
    memo->Lines().SetText(Ansi(
        "Уважаемый пользователь! Ваш баланс был пополнен на сумму %m. Спасибо за использование наших услуг."));
    auto* count = Place<TLabel>(this, group, 420, 46, 0, 0);
    // Counts memo->Text().size(), that is UTF-16 code units, and shows it against 255. It is
    // called once right away so the label is filled before any change event.
    auto countChars = [memo, count] { count->SetCaption(Number(static_cast<int>(memo->Text().size())) + u" / 255"); };
    countChars();
    memo->OnChange = [countChars](TPersistent*) { countChars(); };
    // Checking or unchecking the box enables or disables the memo and its counter together.
    popup->OnClick = [popup, memo, count](TPersistent*) {
      memo->SetEnabled(popup->Checked());
      count->SetEnabled(popup->Checked());
    };
    popup->SetChecked(true);
    auto* grayed = Place<TCheckBox>(this, group, 420, 70, 120, 20);
    grayed->SetCaption(u"Три состояния");
    grayed->SetAllowGrayed(true);
    grayed->SetState(cbGrayed);
  }

  void BuildButtons() {
    auto* align = Place<TPanel>(this, this, 8, 342, 120, 36);
    align->SetBevelOuter(bvLowered);
    align->SetCaption(u"");
    const char16_t* captions[] = {u"L", u"C", u"R"};
    // Group index 2 makes the three buttons mutually exclusive. Lefts are 6, 42 and 78 with width
    // 34, leaving 2-pixel gaps, and i == 1 starts "C" down.
    for (int i = 0; i < 3; ++i) {
      auto* button = Place<TSpeedButton>(this, align, 6 + i * 36, 5, 34, 26);
      button->SetGroupIndex(2);
      button->SetCaption(captions[i]);
      button->SetDown(i == 1);
    }
    auto* save = Place<TBitBtn>(this, this, 140, 346, 120, 28);
    save->SetCaption(u"Сохранить");
    PaintDisc(save->Glyph(), clBlue);
    save->OnClick = [this](TPersistent*) { Report(u"Сохранено"); };
    auto* disabled = Place<TBitBtn>(this, this, 268, 346, 100, 28);
    disabled->SetCaption(u"Списать");
    PaintDisc(disabled->Glyph(), clRed);
    disabled->SetEnabled(false);
    auto* ok = Place<TButton>(this, this, 392, 346, 75, 28);
    ok->SetCaption(u"OK");
    // Default makes Enter click OK, and Cancel makes Esc click the button that closes the form.
    ok->SetDefault(true);
    ok->OnClick = [this](TPersistent*) { Report(u"OK"); };
    auto* cancel = Place<TButton>(this, this, 477, 346, 75, 28);
    cancel->SetCaption(u"Отмена");
    cancel->SetCancel(true);
    cancel->OnClick = [this](TPersistent*) { Close(); };
  }

  void BuildStatus() {
    // Aligned to the bottom of the 470-pixel client area; its height of 30 puts it at top 440,
    // below the gauge at 392.
    auto* bottom = Place<TPanel>(this, this, 0, 440, 560, 30);
    bottom->SetAlign(alBottom);
    bottom->SetBevelOuter(bvLowered);
    bottom->SetAlignment(taLeftJustify);
    // status_ must be set before the first Report, or that report is dropped.
    status_ = bottom;
    Report(u"Loading data...");
    auto* gauge = Place<TGauge>(this, this, 8, 392, 544, 20);
    gauge->SetForeColor(RgbColor(86, 83, 96));
    gauge->SetProgress(0);
    // The gauge fills once, like the console's first load; the caption then
    // says so, which is what scripts/demo-screenshot.sh waits for.
    auto* timer = new TTimer(this);
    timer->SetInterval(20);
    timer->OnTimer = [this, gauge, timer](TPersistent*) {
      // Adds 2 per 20 ms tick; with a maximum of 100 the gauge fills after 50 ticks, about one
      // second.
      gauge->SetProgress(gauge->Progress() + 2);
      // Because the test is <, a step that passes the maximum also ends the run.
      if (gauge->Progress() < gauge->MaxValue()) return;
      // Disabling the timer here is what makes the fill happen only once.
      timer->SetEnabled(false);
      Report(u"Loaded");
      status_->Update();
      SetCaption(kReadyCaption);
    };
  }

  // Adds two spaces in front of the text as a margin inside the left-justified panel.
  void Report(const std::u16string& text) {
    if (status_) status_->SetCaption(u"  " + text);
  }

  TPanel* status_ = nullptr;
};

}  // namespace

// Initialize comes before CreateForm, and Run follows. The return value is 0 however Run ends.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plat::Application().Initialize();
  plat::Application().SetTitle(u"Quorvenda controls demo");
  plat::Application().CreateForm<ControlsDemoForm>();
  plat::Application().Run();
  return 0;
}
