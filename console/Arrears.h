// The debt-wallet window: the debt database as a tree of wallets and their
// credit top-ups, a search by user name, a filter that hides the wallets
// without debt, write-offs that wait to be saved, and a status bar with the
// total debt and the number of debtors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skin/windows/xSkinProvider.h"
#include "console/ArrearsWallets.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Form.h"
#include "platform/win/Timer.h"
#include "skin/controls/xBitBtn.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xStatusBar.h"
#include "skin/engine/zAlphaImageList.h"
#include "tree/StringTree.h"

namespace console {

class TClass_Arrears : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  // `mainImages` is the main window's image list whose image 4 marks the
  // debtor count; it must outlive this window (null draws no image).
  TClass_Arrears(plat::TComponent* owner, plat::TCustomImageList* mainImages);
  ~TClass_Arrears() override;
  const char* ClassName() const override { return "TClass_Arrears"; }

  lazytree::TLazyStringTree* ARVST;
  skin::TxLabel* lFind;
  skin::TxEdit* eFind;
  skin::TxSpeedButton* btnShowZero;
  skin::TxBitBtn* btnDiscard;
  skin::TxBitBtn* btnSaveDB;
  skin::TxStatusBar* sbArr;
  plat::TTimer* DelayFind;
  plat::TImageList* TreeImg;
  skin::TxAlphaImageList* xAlphaImageList1;

  // Write-offs made in the window and not yet in the file, in order.
  const std::vector<TDiscard>& PendingDiscards() const { return pendingDiscards_; }
  // Of the last load; a write-off changes neither until the next one.
  long double TotalDebt() const { return totalDebt_; }
  int32_t DebtorCount() const { return debtorCount_; }

  // What status panel 0 (the total debt) or 1 (the debtor count) says.
  std::string StatusText(int panel) const;

  // The row's record, or null for none.
  TVSTRecordData* Record(lazytree::PLazyNode node);

  // Adds the rows of the debt database (callers that reload clear first).
  void LoadWallets();
  void UpdateShowZeroButton();
  // What a save leaves: the write-offs that could not be written (no file,
  // no such wallet) and the message that tells the operator about them.
  struct TSaveOutcome {
    std::vector<TDiscard> Unsaved;
    std::string Message;
  };
  // Writes the pending write-offs into the file and reloads the tree; raises,
  // changing nothing, when the file cannot be read, held or written.
  TSaveOutcome SaveDiscard();
  void ClearPendingDiscards() { pendingDiscards_.clear(); }

 private:
  void BuildControls();
  void AttachTreeEvents();
  void LoadWalletLevel(const xml::Ptr<xml::IXmlNodeList>& list, lazytree::PLazyNode parent, int level);
  void Reload();

  void FormCreate();
  void FormShow();
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void FormDestroy();
  void ARVSTFocusChanged(lazytree::PLazyNode node);
  void ARVSTKeyDown(uint16_t& key);
  void btnDiscardClick();
  void btnSaveDBClick();
  void btnShowZeroClick();
  void eFindChange();
  void eFindMouseActivate();
  void DelayFindTimer();
  void sbArrDrawPanel(plat::TStatusPanel* panel, const plat::TRect& rect);

  plat::TCustomImageList* mainImages_;
  std::vector<TDiscard> pendingDiscards_;
  long double totalDebt_ = 0;
  int32_t debtorCount_ = 0;
};

// Opens the window modally over owner and frees it when it closes.
void ShowArrearsWindow(plat::TComponent* owner, plat::TCustomImageList* mainImages);

}  // namespace console
