// The debt-wallet window's work: loading the wallets, writing amounts off,
// saving the write-offs, the zero-debt filter, the search and closing.
#include <windows.h>

#include <memory>
#include <new>

#include "console/Arrears.h"
#include "console/DiscardMoney.h"
#include "console/Settings.h"
#include "console/SettingsFormKit_win.h"
#include "console/SettingsStore.h"
#include "platform/win/Dialogs.h"
#include "skin/engine/SkinnedDialogs.h"
#include "tree/TreeUpdateScope.h"
#include "xml/AnsiText.h"

namespace console {

namespace {

using lazytree::PLazyNode;

using TreeUpdate = lazytree::TreeUpdateScope;

// The status panels are drawn again, with the new totals, when it ends.
class PanelsUpdate {
 public:
  explicit PanelsUpdate(plat::TStatusPanels& panels) : panels_(panels) { panels_.BeginUpdate(); }
  ~PanelsUpdate() { panels_.EndUpdate(); }
  PanelsUpdate(const PanelsUpdate&) = delete;
  PanelsUpdate& operator=(const PanelsUpdate&) = delete;

 private:
  plat::TStatusPanels& panels_;
};

}  // namespace

// ---- Loading ----

void TClass_Arrears::LoadWallets() {
  totalDebt_ = 0;
  debtorCount_ = 0;
  const PanelsUpdate panels(sbArr->Panels());
  const xml::Ptr<xml::IXmlDocument> document = LoadWalletFile(Settings().DataDBArrears);
  if (!document) return;
  const TreeUpdate update(*ARVST);
  LoadWalletLevel(document->DocumentElement()->ChildNodes(), nullptr, 0);
}

void TClass_Arrears::LoadWalletLevel(const xml::Ptr<xml::IXmlNodeList>& list, PLazyNode parent, int level) {
  const int32_t count = list->Count();
  for (int32_t i = 0; i < count; ++i) {
    const xml::Ptr<xml::IXmlNode> e = list->Item(i);
    if (!e->AsElement()) continue;
    const long double debt = e->AttrFloat("Arrears", 0);
    if (!WalletRowShown(debt, level, btnShowZero->Down())) continue;
    // Read before the row exists: a value that cannot be shown raises here
    // and leaves no half-made row behind.
    TVSTRecordData record = WalletRecord(*e, level);
    if (level == 0) {
      totalDebt_ += debt;
      if (debt > 0) ++debtorCount_;
    }
    const PLazyNode node = ARVST->AddChildNode(parent);
    if (!node) continue;
    new (Record(node)) TVSTRecordData(std::move(record));
    // Marked as filled, so that the tree hands the row to OnFreeNode when it
    // frees it, whether it was ever shown or not.
    ARVST->InitializeNode(node);
    LoadWalletLevel(e->ChildNodes(), node, level + 1);
  }
}

void TClass_Arrears::Reload() {
  ARVST->Clear();
  ARVSTFocusChanged(ARVST->FocusedNode());
  LoadWallets();
}

// ---- Write-offs ----

void TClass_Arrears::btnDiscardClick() {
  const PLazyNode node = ARVST->FocusedNode();
  TVSTRecordData* row = Record(node);
  if (!row) return;
  const TDiscardMoneyResult answer = ShowDiscardDialog(this, row->UserName);
  if (answer.ModalResult != plat::mrOk) return;
  // The new debt first: an amount it cannot hold raises before anything changed.
  const plat::Currency left = plat::Currency::FromDouble(RoundToCents(row->Arrears.ToDouble() - answer.Sum));
  pendingDiscards_.push_back(TDiscard{row->Name, RoundToCents(answer.Sum), row->UserName});
  row->Arrears = left;
  if (left.scaled <= 0) {
    btnDiscard->SetEnabled(false);
    row->Kind = kRowSettled;
  }
  ARVST->InvalidateNode(node);
  btnSaveDB->SetEnabled(true);
}

TClass_Arrears::TSaveOutcome TClass_Arrears::SaveDiscard() {
  const std::string fileName = Settings().DataDBArrears;
  const TDiscardSaveResult result = SaveDiscards(fileName, pendingDiscards_);
  TSaveOutcome outcome;
  outcome.Message = UnsavedDiscardsMessage(result, pendingDiscards_, fileName);
  if (result.FileMissing) {
    outcome.Unsaved = pendingDiscards_;
    return outcome;
  }
  outcome.Unsaved = result.NotFound;
  Reload();
  return outcome;
}

void TClass_Arrears::btnSaveDBClick() {
  // A failed save raises from SaveDiscard and every write-off stays pending.
  TSaveOutcome outcome = SaveDiscard();
  pendingDiscards_ = std::move(outcome.Unsaved);
  btnSaveDB->SetEnabled(!pendingDiscards_.empty());
  if (!outcome.Message.empty()) skin::SkinnedMessageDlg(kit::Wide(outcome.Message), plat::mtError, plat::mbOK, 0);
}

// ---- Filter and search ----

void TClass_Arrears::btnShowZeroClick() {
  Reload();
  UpdateShowZeroButton();
}

void TClass_Arrears::eFindChange() {
  DelayFind->SetEnabled(false);
  DelayFind->SetEnabled(true);
}

void TClass_Arrears::eFindMouseActivate() { ARVST->DeselectAll(); }

void TClass_Arrears::DelayFindTimer() {
  const std::string text = kit::Narrow(eFind->Text());
  if (text.empty()) {
    DelayFind->SetEnabled(false);
    ARVST->DeselectAll();
    for (PLazyNode node = ARVST->FirstNode(); node; node = ARVST->NextSiblingNode(node)) {
      ARVST->SetNodeExpanded(node, false);
    }
    return;
  }
  for (PLazyNode node = ARVST->FirstNode(); node; node = ARVST->NextSiblingNode(node)) {
    const TVSTRecordData* row = Record(node);
    if (!row || xml::PosNoCase(text, row->UserName) == 0) continue;
    ARVST->DeselectAll();
    ARVST->SetNodeSelected(node, true);
    ARVST->SetFocusedNode(node);
    ARVST->ScrollNodeIntoView(node, true);
    ARVST->SetNodeExpanded(node, true);
  }
  DelayFind->SetEnabled(false);
}

// ---- Closing ----

void TClass_Arrears::FormCloseQuery(bool& canClose) {
  if (!btnSaveDB->Enabled()) return;
  canClose = plat::MessageDlg(plat::Ansi(u8"База данных не сохранена! Вы действительно желаете закрыть окно без "
                                         u8"созранения базы данных?"),
                              plat::mtWarning, plat::mbYes | plat::mbNo, 0) == plat::mrYes;
}

void TClass_Arrears::FormClose() {
  const IniFileScope ini;
  Settings().ShowZeroArrears = btnShowZero->Down();
  IniWriteBool(kViewSection, "ShowZeroArrears", Settings().ShowZeroArrears);
}

}  // namespace console
