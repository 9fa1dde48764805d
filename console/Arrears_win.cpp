// The debt-wallet window: its controls, the tree's columns and options, and
// the events that give each row its texts, image, hint and colour.
#include "console/Arrears.h"

#include <windows.h>

#include <memory>

#include "console/ArrearsImages_win.h"
#include "console/SettingsFormKit_win.h"
#include "console/Settings.h"
#include "platform/gdi/Color.h"
#include "platform/text/Format.h"
#include "skin/controls/xPanel.h"

namespace console {

namespace {

using kit::Place;
using lazytree::PLazyNode;
using lazytree::TBaseLazyTree;
using lazytree::TColumnIndex;
using lazytree::TLTPaintOption;
using lazytree::TLTSelectionOption;

// Fills the cells of rows whose Kind is kRowHistory (see OnBeforeCellPaint); every other row keeps
// the tree's own background.
constexpr plat::TColor kHistoryBackground = plat::RgbColor(224, 225, 231);
constexpr plat::TColor kFocusedSelection = plat::RgbColor(190, 193, 212);
constexpr plat::TColor kUnfocusedSelection = plat::RgbColor(182, 220, 203);
// The three toolbar buttons are square and start 48 pixels apart (270, 318, 366), which leaves a
// 7-pixel gap between each 41-pixel button.
constexpr int kToolSize = 41;

}  // namespace

// BuildControls and AttachTreeEvents run before the form events are set, because FormCreate and
// FormShow use ARVST and btnShowZero.
TClass_Arrears::TClass_Arrears(plat::TComponent* owner, plat::TCustomImageList* mainImages)
    : plat::TForm(owner), mainImages_(mainImages) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Долговые кошельки");
  SetPosition(plat::poOwnerFormCenter);
  SetBounds(0, 0, 540, 520);
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  BuildControls();
  AttachTreeEvents();
  OnCreate = [this](plat::TPersistent*) { FormCreate(); };
  OnShow = [this](plat::TPersistent*) { FormShow(); };
  OnCloseQuery = [this](plat::TPersistent*, bool& canClose) { FormCloseQuery(canClose); };
  OnClose = [this](plat::TPersistent*, plat::TCloseAction&) { FormClose(); };
}

// FormDestroy detaches the handlers and frees the rows while the controls still exist.
TClass_Arrears::~TClass_Arrears() { FormDestroy(); }

void TClass_Arrears::BuildControls() {
  TreeImg = new plat::TImageList(this, 16, 16);
  AddWalletTreeImages(*TreeImg);
  // Built from its items once the window has loaded.
  xAlphaImageList1 = new skin::TxAlphaImageList(this, 38, 38);
  xAlphaImageList1->SetDrawingStyle(plat::dsTransparent);
  AddZeroFilterImages(*xAlphaImageList1);

  auto* top = Place<skin::TxPanel>(this, this, 0, 0, 540, 52);
  top->SetAlign(plat::alTop);
  top->SetBevelOuter(plat::bvNone);
  eFind = Place<skin::TxEdit>(this, top, 8, 24, 250, 22);
  lFind = kit::LabelFor(this, eFind, u"Поиск кошелька");
  eFind->OnChange = [this](plat::TPersistent*) { eFindChange(); };
  // Every message is passed through, since the hook returns false; WM_MOUSEACTIVATE only gets
  // eFindMouseActivate called first.
  eFind->AddMessageHook(plat::HookOrder::Before, [this](plat::TMessage& message) {
    if (message.Msg == WM_MOUSEACTIVATE) eFindMouseActivate();
    return false;
  });

  btnShowZero = Place<skin::TxSpeedButton>(this, top, 270, 6, kToolSize, kToolSize);
  btnShowZero->SetGroupIndex(1);  // a latching button on its own
  // Lets the lone button of group 1 come up again on a second click; a group button without
  // AllowAllUp stays down once pressed.
  btnShowZero->SetAllowAllUp(true);
  btnShowZero->SetImages(xAlphaImageList1);
  btnShowZero->SetShowHint(true);
  btnShowZero->OnClick = [this](plat::TPersistent*) { btnShowZeroClick(); };

  btnDiscard = Place<skin::TxBitBtn>(this, top, 318, 6, kToolSize, kToolSize);
  DrawDiscardGlyph(btnDiscard->Glyph());
  btnDiscard->SetDisabledGlyphKind(skin::dgBlended | skin::dgGrayed);
  btnDiscard->SetHint(u"Списать сумму с долгового кошелька");
  btnDiscard->SetShowHint(true);
  // Enabled only by ARVSTFocusChanged, once a wallet row is focused.
  btnDiscard->SetEnabled(false);
  btnDiscard->OnClick = [this](plat::TPersistent*) { btnDiscardClick(); };

  btnSaveDB = Place<skin::TxBitBtn>(this, top, 366, 6, kToolSize, kToolSize);
  DrawSaveGlyph(btnSaveDB->Glyph());
  btnSaveDB->SetDisabledGlyphKind(skin::dgBlended | skin::dgGrayed);
  btnSaveDB->SetHint(u"Сохранить изменения");
  btnSaveDB->SetShowHint(true);
  btnSaveDB->SetEnabled(false);
  btnSaveDB->OnClick = [this](plat::TPersistent*) { btnSaveDBClick(); };

  sbArr = Place<skin::TxStatusBar>(this, this, 0, 480, 540, 22);
  sbArr->SetAlign(plat::alBottom);
  // Two owner-drawn panels, at indexes 0 and 1; sbArrDrawPanel draws each one and StatusText picks
  // its text by that index.
  for (const int width : {200, 50}) {
    plat::TStatusPanel* panel = sbArr->Panels().Add();
    panel->SetWidth(width);
    panel->SetStyle(plat::psOwnerDraw);
  }
  sbArr->OnDrawPanel = [this](plat::TStatusBar*, plat::TStatusPanel* panel, const plat::TRect& rect) {
    sbArrDrawPanel(panel, rect);
  };

  // The timer is created disabled with a 1.5-second interval; FormDestroy disables it again and
  // drops its handler.
  DelayFind = new plat::TTimer(this);
  DelayFind->SetEnabled(false);
  DelayFind->SetInterval(1500);
  DelayFind->OnTimer = [this](plat::TPersistent*) { DelayFindTimer(); };

  // It starts right under the 52-pixel top panel and ends at 480, where the status bar begins;
  // alClient then gives it whatever room is left.
  ARVST = Place<lazytree::TLazyStringTree>(this, this, 0, 52, 540, 428);
  ARVST->SetAlign(plat::alClient);
  lazytree::TLTHeader& header = ARVST->Header();
  // The default columns are removed so only these two exist; OnGetText and OnGetImageIndex get 0
  // for the wallet column and 1 for the debt column.
  header.Columns().Clear();
  const std::pair<const char16_t*, int> columns[] = {{u"Долговой кошелёк", 300}, {u"Долг", 180}};
  for (const auto& [caption, width] : columns) {
    lazytree::TLazyTreeColumn* column = header.Columns().Add();
    column->SetText(caption);
    column->SetWidth(width);
  }
  // The options are added to the header's current ones rather than replacing them.
  header.SetOptions(header.Options() + lazytree::TLTHeaderOptions{lazytree::TLTHeaderOption::hoVisible,
                                                                   lazytree::TLTHeaderOption::hoColumnResize});
  auto& options = ARVST->TreeOptions();
  options.SetPaintOptions({TLTPaintOption::toShowButtons, TLTPaintOption::toShowRoot, TLTPaintOption::toShowTreeLines,
                           TLTPaintOption::toShowHorzGridLines, TLTPaintOption::toThemeAware,
                           TLTPaintOption::toUseBlendedImages, TLTPaintOption::toHideFocusRect});
  options.SetAnimationOptions({lazytree::TLTAnimationOption::toAnimatedToggle});
  options.SetSelectionOptions({TLTSelectionOption::toFullRowSelect, TLTSelectionOption::toRightClickSelect});
  lazytree::TLTColors& colors = ARVST->Colors();
  colors.SetColor(lazytree::TLTColors::FocusedSelectionColor, kFocusedSelection);
  colors.SetColor(lazytree::TLTColors::UnfocusedSelectionColor, kUnfocusedSelection);
  colors.SetColor(lazytree::TLTColors::FocusedSelectionBorderColor, plat::clCream);
  colors.SetColor(lazytree::TLTColors::UnfocusedSelectionBorderColor, plat::clCream);
  // The tree holds only the list's handle; FormDestroy sets this back to null before the form is
  // torn down.
  ARVST->SetImages(TreeImg->Handle());
  ARVST->SetHintMode(lazytree::TLTHintMode::hmHint);
  ARVST->SetShowHint(true);
}

// A null node gives null, so every handler can pass the node it gets and test the result.
TVSTRecordData* TClass_Arrears::Record(PLazyNode node) {
  return node ? ARVST->NodeData<TVSTRecordData>(node) : nullptr;
}

void TClass_Arrears::AttachTreeEvents() {
  ARVST->OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex column, lazytree::TVSTTextType,
                            std::u16string& text) {
    // Without a row the text is left as the tree passed it.
    if (const TVSTRecordData* row = Record(node)) text = kit::Wide(WalletCellText(*row, column));
  };
  ARVST->OnGetImageIndex = [this](TBaseLazyTree*, PLazyNode node, lazytree::TLTImageKind kind, TColumnIndex column,
                                  bool&, int& imageIndex) {
    // Images appear only in the first column and only for the normal and selected kinds; for any
    // other kind, imageIndex is left untouched.
    if (column != 0 || (kind != lazytree::TLTImageKind::ikNormal && kind != lazytree::TLTImageKind::ikSelected)) {
      return;
    }
    // The row's Kind is used directly as an index into TreeImg, so kind values and the order of
    // AddWalletTreeImages line up.
    if (const TVSTRecordData* row = Record(node)) imageIndex = row->Kind;
  };
  ARVST->OnGetHint = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex, lazytree::TLTTooltipLineBreakStyle& style,
                            std::u16string& hint) {
    style = lazytree::TLTTooltipLineBreakStyle::hlbForceMultiLine;
    const TVSTRecordData* row = Record(node);
    // An empty hint is returned for a missing row.
    hint = row ? kit::Wide(WalletHintText(*row)) : std::u16string();
  };
  ARVST->OnBeforeCellPaint = [this](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode node, TColumnIndex,
                                    lazytree::TLTCellPaintMode mode, const plat::TRect& cellRect, plat::TRect&) {
    const TVSTRecordData* row = Record(node);
    // Only real painting of history rows gets the fill; other paint modes and other rows return
    // before the brush is touched.
    if (mode != lazytree::TLTCellPaintMode::cpmPaint || !row || row->Kind != kRowHistory) return;
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(kHistoryBackground);
    canvas.FillRect(cellRect);
  };
  ARVST->OnFocusChanged = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex) { ARVSTFocusChanged(node); };
  ARVST->OnKeyDown = [this](plat::TPersistent*, uint16_t& key, plat::TShiftState) { ARVSTKeyDown(key); };
  // Each row owns its strings; the tree frees rows also while it is being
  // destroyed, so this handler touches nothing but the row.
  ARVST->OnFreeNode = [](TBaseLazyTree* sender, PLazyNode node) {
    // Only the row's destructor runs here, releasing its strings; the node memory, sized in
    // FormCreate, belongs to the tree.
    if (auto* row = sender->NodeData<TVSTRecordData>(node)) std::destroy_at(row);
  };
}

void TClass_Arrears::FormCreate() {
  // This must come before any node is added; LoadWallets fills the tree only later, in FormShow.
  ARVST->SetNodeDataSize(sizeof(TVSTRecordData));
  ClearPendingDiscards();
  // The button takes its down state from the saved setting; UpdateShowZeroButton then brings its
  // image and hint into line with that state.
  btnShowZero->SetDown(Settings().ShowZeroArrears);
  UpdateShowZeroButton();
}

void TClass_Arrears::FormShow() {
  // The wallets are reloaded each time the window is shown, and focus goes to the tree so Enter
  // reaches ARVSTKeyDown.
  LoadWallets();
  ARVST->SetFocus();
}

void TClass_Arrears::FormDestroy() {
  // Nothing may call back into this window while its parts go.
  DelayFind->SetEnabled(false);
  DelayFind->OnTimer = nullptr;
  eFind->OnChange = nullptr;
  ARVST->OnFocusChanged = nullptr;
  ARVST->OnKeyDown = nullptr;
  ARVST->OnGetText = nullptr;
  ARVST->OnGetImageIndex = nullptr;
  ARVST->OnGetHint = nullptr;
  ARVST->OnBeforeCellPaint = nullptr;
  // OnFreeNode stays attached, so Clear still destroys every row's strings; that handler captures
  // nothing from this window.
  ARVST->Clear();
  ARVST->SetImages(nullptr);
  sbArr->OnDrawPanel = nullptr;
  // Pending discards are emptied here as well as in FormCreate, so none outlive the window.
  ClearPendingDiscards();
}

void TClass_Arrears::UpdateShowZeroButton() {
  // Image 1 and its hint go with the down state, image 0 and the other hint with the up state;
  // call this after every change of Down.
  if (btnShowZero->Down()) {
    btnShowZero->SetImageIndex(1);
    btnShowZero->SetHint(u"Отображать все записи");
  } else {
    btnShowZero->SetImageIndex(0);
    btnShowZero->SetHint(u"Отображать только долги");
  }
}

void TClass_Arrears::ARVSTFocusChanged(PLazyNode node) {
  const TVSTRecordData* row = Record(node);
  // Only wallet rows allow a discard; history rows and a lost focus (null node) disable the
  // button.
  btnDiscard->SetEnabled(row && row->Kind == kRowWallet);
}

void TClass_Arrears::ARVSTKeyDown(uint16_t& key) {
  // Enter works only under the button's own rule: a focused node and an enabled button.
  if (key == VK_RETURN && ARVST->FocusedNode() && btnDiscard->Enabled()) btnDiscard->Click();
}

std::string TClass_Arrears::StatusText(int panel) const {
  // The last letter of "долгa" is a Latin "a", as the window has always shown it.
  if (panel == 0) return plat::Format(plat::Ansi(u8"Общая сумма долгa: %m"), {totalDebt_});
  // Every index other than 0 gets the debtor count.
  return plat::Ansi(u8"Количество должников: ") + std::to_string(debtorCount_);
}

void TClass_Arrears::sbArrDrawPanel(plat::TStatusPanel* panel, const plat::TRect& rect) {
  plat::TCanvas& canvas = sbArr->Canvas();
  canvas.Font().SetColor(plat::RgbColor(66, 69, 82));
  // A clear brush keeps TextOut from painting a background box over the owner-drawn panel.
  canvas.Brush().SetStyle(plat::bsClear);
  const int index = panel->Index();
  if (index == 0) {
    TreeImg->Draw(canvas, rect.Left + 1, rect.Top + 2, 3);
  } else if (mainImages_) {
    mainImages_->Draw(canvas, rect.Left + 1, rect.Top + 2, 4);
  }
  // The text starts 21 pixels in, past the 16-pixel icon drawn at Left + 1.
  canvas.TextOut(rect.Left + 21, rect.Top + 3, StatusText(index));
}

void ShowArrearsWindow(plat::TComponent* owner, plat::TCustomImageList* mainImages) {
  // A new window is made for each call and shown modally, and the call returns once it closes.
  plat::ComponentPtr<TClass_Arrears> form(plat::NewForm<TClass_Arrears>(owner, mainImages));
  form->ShowModal();
}

}  // namespace console
