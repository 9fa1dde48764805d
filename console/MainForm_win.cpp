// The main window's construction: its components, the tool strip, the
// status bar, the menus and the images, wired to the handlers.
#include "console/MainForm.h"

#include "console/Settings.h"
#include "console/SettingsStore.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"

namespace console {

namespace {


// Creates a T with `owner` as the component that holds it and makes `parent` the control it
// appears in, so each control here is set up by one call; the returned pointer is what the form
// keeps in its field.
template <class T>
T* Child(plat::TComponent* owner, plat::TWinControl* parent) {
  T* control = new T(owner);
  control->SetParent(parent);
  return control;
}

// A square of one colour with a darker frame; a circle when `round`.
void AddSwatch(plat::TImageList& list, plat::TColor fill, bool round) {
  plat::TBitmap bitmap;
  bitmap.SetSize(list.Width(), list.Height());
  plat::TCanvas& canvas = bitmap.Canvas();
  // The whole bitmap is first painted fuchsia, the colour that AddMasked is later given as the
  // mask, so every pixel the swatch leaves untouched becomes transparent in the list.
  canvas.Brush().SetColor(plat::clFuchsia);
  canvas.FillRect(plat::Rect(0, 0, list.Width(), list.Height()));
  canvas.Brush().SetColor(fill);
  canvas.Pen().SetColor(plat::RgbColor(64, 64, 64));
  // For the 16 by 16 lists built here, the circle spans 2 to 14 and the square 3 to 13 on both
  // axes.
  if (round)
    canvas.Ellipse(2, 2, list.Width() - 2, list.Height() - 2);
  else
    canvas.FillRect(plat::Rect(3, 3, list.Width() - 3, list.Height() - 3));
  list.AddMasked(bitmap, plat::clFuchsia);
}

}  // namespace

// The builders run in this order because later steps use what earlier ones made: the tool strip's
// button takes its images from ilCombo, the tree is created after the top and bottom bars, the
// list wraps the tree, and the menus are attached to the tree.
TRoroDuroDeviDerudaForm::TRoroDuroDeviDerudaForm(plat::TComponent* owner) : plat::TForm(owner) {
  SetCaption(u"Quorvenda");
  SetPosition(plat::poScreenCenter);
  Font().SetName("Tahoma");
  Font().SetHeight(-11);

  BuildSkinManager();
  BuildHints();
  BuildImages();
  BuildToolStrip();
  BuildStatusBar();

  LTR = Child<lazytree::TLazyStringTree>(this, this);
  // Placed as designed before it is aligned: its spring columns take their
  // widths from the width its window first has.
  LTR->SetBounds(0, 40, 696, 560);
  LTR->SetAlign(plat::alClient);
  userList_ = std::make_unique<TUserList>(*LTR, Settings());
  // The list asks this source when it needs the value, so the button's state at that moment
  // decides; the button already exists because BuildToolStrip has run.
  userList_->SetShowOnlyOnlineSource([this] { return sbtnShowOnlyOnline->Down(); });

  BuildMenus();
  LTR->SetPopupMenu(PopupMenu);
  LTR->Header().SetPopupMenu(LTRHederPopupMenu);
  // A double-click on a row runs the same top-up handler as the pop-up menu's item and its Enter
  // shortcut.
  LTR->OnDblClick = [this](plat::TPersistent*) { mAddMoneyClick(); };
  // Keeps the header menu's check marks in step with the list: column i is item i in the order
  // BuildMenus adds them. A column index outside the menu is ignored, for example column 6 when
  // the menu has six items.
  userList_->OnColumnVisibility = [this](int column, bool visible) {
    if (column >= 0 && column < LTRHederPopupMenu->Items()->Count())
      LTRHederPopupMenu->Items()->Items(column)->SetChecked(visible);
  };

  // One-shot delay: the timer stays off until something enables it, and its handler turns it off
  // first, so each enabling gives a single reload 500 ms later. When there is no connection, the
  // reload is skipped.
  PauseAtUpd = new plat::TTimer(this);
  PauseAtUpd->SetEnabled(false);
  PauseAtUpd->SetInterval(500);
  PauseAtUpd->OnTimer = [this](plat::TPersistent*) {
    PauseAtUpd->SetEnabled(false);
    if (connection_) connection_->LoadUsers();
  };
  // One-shot 200 ms delay, used in the same way, that copies the list's row count into UserCount
  // before the status bar is redrawn.
  PausAftUpd = new plat::TTimer(this);
  PausAftUpd->SetEnabled(false);
  PausAftUpd->SetInterval(200);
  PausAftUpd->OnTimer = [this](plat::TPersistent*) {
    PausAftUpd->SetEnabled(false);
    UserCount = userList_->RowCount();
    RefreshStatusBar();
  };

  BuildFormStorage();
  BuildSkinProvider();

  // After the menu bar, which takes its height from the window.
  SetClientSize(696, 624);
  Constraints().SetMinWidth(410);

  // A failure the connection lets through (a system error while
  // authenticating) ends the creation handler but not the program: the
  // window still comes up, without a connection.
  OnCreate = [this](plat::TPersistent*) {
    // Any exception from FormCreate goes to the application's handler here, so it does not leave
    // the creation handler.
    try {
      FormCreate();
    } catch (...) {
      plat::Application().HandleException(std::current_exception());
    }
  };
  OnShow = [this](plat::TPersistent*) { FormShow(); };
  OnDestroy = [this](plat::TPersistent*) { FormDestroy(); };
}

TRoroDuroDeviDerudaForm::~TRoroDuroDeviDerudaForm() {
  // The list's handlers go before the tree they serve.
  userList_.reset();
}

void TRoroDuroDeviDerudaForm::BuildImages() {
  // Both lists hold 16 by 16 images, the size AddSwatch reads back when it draws.
  ImageList = new plat::TImageList(this, 16, 16);
  ilCombo = new plat::TImageList(this, 16, 16);
  // One per filter item, then the status bar's users and status images.
  const plat::TColor combo[] = {plat::RgbColor(70, 130, 180), plat::RgbColor(60, 150, 90),
                                plat::RgbColor(210, 160, 40), plat::RgbColor(140, 90, 170),
                                plat::RgbColor(90, 110, 200), plat::RgbColor(120, 180, 80)};
  // This gives six swatches at indices 0 to 5; the online button uses index 4.
  for (const plat::TColor color : combo) AddSwatch(*ilCombo, color, false);
  // The list draws its own online and offline icons; these stay as the
  // component the skin will fill.
  ilUsersActive = new plat::TImageList(this, 16, 16);
  // The order fixes the indices: 0 is offline and 1 is online.
  AddSwatch(*ilUsersActive, plat::RgbColor(170, 170, 170), true);  // offline
  AddSwatch(*ilUsersActive, plat::RgbColor(40, 190, 60), true);    // online
}

void TRoroDuroDeviDerudaForm::BuildToolStrip() {
  xCoolBar = Child<skin::TxCoolBar>(this, this);
  xCoolBar->SetAlign(plat::alTop);
  xCoolBar->SetHeight(40);
  // The panel gets an owner but no parent here. The cool band's SetControl places it inside the
  // bar.
  xPanel1 = new skin::TxPanel(this);
  xPanel1->SetBounds(0, 0, 690, 40);
  xPanel1->SetBevelOuter(plat::bvNone);
  plat::TCoolBand* band = xCoolBar->Bands().Add();
  band->SetMinHeight(40);
  band->SetControl(xPanel1);

  sbtnShowOnlyOnline = Child<skin::TxSpeedButton>(this, xPanel1);
  sbtnShowOnlyOnline->SetName("sbtnShowOnlyOnline");
  sbtnShowOnlyOnline->SetBounds(6, 7, 26, 26);
  // With a group index and AllowAllUp, the button works as a toggle that can also be released, and
  // its Down state is what the list's show-only-online source reads.
  sbtnShowOnlyOnline->SetGroupIndex(1);
  sbtnShowOnlyOnline->SetAllowAllUp(true);
  sbtnShowOnlyOnline->SetFlat(true);
  sbtnShowOnlyOnline->SetImages(ilCombo);
  sbtnShowOnlyOnline->SetImageIndex(4);
  sbtnShowOnlyOnline->SetHint(u"Показать только Онлайн");
  sbtnShowOnlyOnline->SetShowHint(true);
  sbtnShowOnlyOnline->OnClick = [this](plat::TPersistent*) { sbtnShowOnlyOnlineClick(); };

  xLabel1 = Child<skin::TxLabel>(this, xPanel1);
  xLabel1->SetBounds(42, 13, 60, 14);
  xLabel1->SetCaption(u"Фильтр по:");

  cbPFind = Child<skin::TxComboBox>(this, xPanel1);
  cbPFind->SetName("cbPFind");
  cbPFind->SetBounds(104, 9, 120, 22);
  // With owner-drawn fixed items, every entry is painted by DrawFilterItem through OnDrawItem. The
  // item height of 18 leaves room for a 16-pixel swatch.
  cbPFind->SetStyle(plat::csOwnerDrawFixed);
  cbPFind->SetItemHeight(18);
  for (const char16_t* item : {u"имени", u"логину", u"баланс <", u"IP адресу"})
    cbPFind->Items().Add(plat::WideToAnsi(item));
  // The first filter is selected from the start, so the combo never begins without a choice.
  cbPFind->SetItemIndex(0);
  cbPFind->SetHint(u"Поиск по выбранному фильтру");
  cbPFind->SetShowHint(true);
  cbPFind->OnDrawItem = [this](plat::TWinControl*, int index, const plat::TRect& rect, plat::TOwnerDrawState state) {
    DrawFilterItem(index, rect, state);
  };
  cbPFind->OnSelect = [this](plat::TPersistent*) {
    // After a filter is picked, typing goes straight to the search box. The call is skipped when
    // the edit cannot take focus.
    if (eFind->CanFocus()) eFind->SetFocus();
  };

  eFind = Child<skin::TxEdit>(this, xPanel1);
  eFind->SetBounds(232, 9, 200, 22);
  eFind->SetHint(u"Быстрый поиск");
  eFind->SetShowHint(true);
  eFind->OnChange = [this](plat::TPersistent*) { eFindChange(); };
  // The key is passed by reference, so eFindKeyDown can change or clear it.
  eFind->OnKeyDown = [this](plat::TPersistent*, uint16_t& key, plat::TShiftState) { eFindKeyDown(key); };
}

void TRoroDuroDeviDerudaForm::BuildStatusBar() {
  StatusBar_ns = Child<skin::TxStatusBar>(this, this);
  StatusBar_ns->SetAlign(plat::alBottom);
  // This adds two owner-drawn panels, 100 and 50 pixels wide, both painted by DrawStatusPanel
  // through OnDrawPanel.
  for (const int width : {100, 50}) {
    plat::TStatusPanel* panel = StatusBar_ns->Panels().Add();
    panel->SetWidth(width);
    panel->SetStyle(plat::psOwnerDraw);
  }
  StatusText = "Loading data...";
  StatusBar_ns->OnDrawPanel = [this](plat::TStatusBar*, plat::TStatusPanel* panel, const plat::TRect& rect) {
    DrawStatusPanel(panel, rect);
  };

  // The gauge is a child of the status bar, starts hidden at zero progress and sits at x 160, past
  // the first panel.
  xGauge = Child<skin::TxGauge>(this, StatusBar_ns);
  xGauge->SetBounds(160, 3, 120, 15);
  xGauge->SetProgress(0);
  xGauge->SetVisible(false);
}

// This builds one menu item with a caption and shortcut and appends it to `parent`. A click
// handler is wired only when `handler` is non-null, which leaves the top-level entries and the
// header items without one at this point. The item is returned so the caller can keep it in a
// field.
plat::TMenuItem* TRoroDuroDeviDerudaForm::AddItem(plat::TMenuItem* parent, const char16_t* caption,
                                                  plat::TShortCut shortCut,
                                                  void (TRoroDuroDeviDerudaForm::*handler)()) {
  auto* item = new plat::TMenuItem(this);
  item->SetCaption(std::u16string_view(caption));
  item->SetShortCut(shortCut);
  // The member-function pointer is captured by value and called on this form when the item is
  // clicked.
  if (handler) item->OnClick = [this, handler](plat::TPersistent*) { (this->*handler)(); };
  parent->Add(item);
  return item;
}

void TRoroDuroDeviDerudaForm::BuildMenus() {
  using plat::ShortCut;
  using plat::scNone;
  using Self = TRoroDuroDeviDerudaForm;

  MainMenu = new plat::TMainMenu(this);
  MainMenu->SetImages(ImageList);
  plat::TMenuItem* bar = MainMenu->Items();
  // Top-level entries take nullptr and scNone: they only open their submenus.
  Data1 = AddItem(bar, u"&Меню", scNone, nullptr);
  mUpdate = AddItem(Data1, u"&Обновить", ShortCut(VK_F5, 0), &Self::mUpdateClick);
  mSettings = AddItem(Data1, u"&Настройки", scNone, &Self::mSettingsClick);
  mArrears = AddItem(Data1, u"Список должников", scNone, &Self::mArrearsClick);
  mOperations = AddItem(Data1, u"Лог операций", scNone, &Self::mOperationsClick);
  mExit = AddItem(Data1, u"&Выход", scNone, &Self::mExitClick);
  View1 = AddItem(bar, u"&Вид", scNone, nullptr);
  mShowHidePass = AddItem(View1, u"Показать/скрыть пароль выделенного пользователя", ShortCut(VK_F3, 0),
                          &Self::mShowHidePassClick);
  mRulezzz = AddItem(bar, u"&Функции", scNone, nullptr);
  mRestartSession = AddItem(mRulezzz, u"Рестарт сессии", scNone, &Self::mRestartSessionClick);
  N1 = AddItem(bar, u"&Помощь", scNone, nullptr);
  mAbout = AddItem(N1, u"&О Программе", scNone, &Self::mAboutClick);
  SetMenu(MainMenu);

  PopupMenu = new plat::TPopupMenu(this);
  PopupMenu->SetImages(ImageList);
  plat::TMenuItem* pop = PopupMenu->Items();
  // Ctrl+C copies the login and password, and Ctrl+Shift+C, added next, copies all data.
  CopyToClipboard = AddItem(pop, u"Скопировать логин и пароль в буфер обмена", ShortCut('C', plat::ssCtrl),
                            &Self::CopyToClipboardClick);
  mCopyAllClpBrd = AddItem(pop, u"Скопировать все данные в буфер обмена",
                           ShortCut('C', plat::ssCtrl | plat::ssShift), &Self::mCopyAllClpBrdClick);
  // This item shares its handler with mShowHidePass in the View menu.
  N7 = AddItem(pop, u"Показать/спрятать пароль", scNone, &Self::mShowHidePassClick);
  mAddMoney = AddItem(pop, u"Пополнить баланс", ShortCut(VK_RETURN, 0), &Self::mAddMoneyClick);
  mChangePass = AddItem(pop, u"Изменить пароль", ShortCut(VK_F2, 0), &Self::mChangePassClick);
  mResetPass = AddItem(pop, u"Сбросить пароль в \"60817\"", ShortCut(VK_DELETE, plat::ssCtrl), &Self::mResetPassClick);

  // Column i of the list for each item, checked while the column shows.
  LTRHederPopupMenu = new plat::TPopupMenu(this);
  // Pointers to the form's fields let the loop store each item in its named member.
  plat::TMenuItem** columnItems[] = {&pmGroup, &pmName, &pmLogin, &pmPaasword, &pmBalance, &pmIP};
  const char16_t* columnCaptions[] = {u"Группа", u"Имя", u"Логин", u"Пароль", u"Баланс", u"IP"};
  // The bound of 6 matches both arrays and the six columns the list's visibility handler maps
  // onto.
  for (int i = 0; i < 6; ++i) {
    plat::TMenuItem* item = AddItem(LTRHederPopupMenu->Items(), columnCaptions[i], scNone, nullptr);
    item->SetAutoCheck(true);
    item->SetChecked(true);
    // This assignment is the item's only click handler, since AddItem got none. It passes column i
    // and the item's Checked state to the list; i is captured by value.
    item->OnClick = [this, i, item](plat::TPersistent*) { userList_->SetColumnVisible(i, item->Checked()); };
    *columnItems[i] = item;
  }
}

}  // namespace console
