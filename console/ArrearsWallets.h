// The debt wallets as the debt-wallet window shows them: the record of each
// row, the rounding of amounts to cents, the amount the write-off dialog
// returns, and applying pending write-offs to the debt database.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/ArrearsLog.h"  // EDataFileCorrupt
#include "console/DataFileLock.h"
#include "platform/core/Variant.h"
#include "xml/XmlStore.h"

namespace console {

// Row kinds; each is also the row's image in the window's image list.
enum : int32_t {
  kRowWallet = 0,   // a wallet whose debt is above zero
  kRowHistory = 1,  // a credit top-up above zero
  kRowSettled = 2,  // a wallet or top-up not above zero
};

// One row of the wallet tree; texts are single-byte strings in the system
// code page, "None" wherever the element has no such attribute.
struct TVSTRecordData {
  std::string Name;  // the element's name
  std::string AdminID;
  plat::Currency Arrears;
  std::string Date;
  std::string Group;
  std::string UserName;
  std::string Login;
  int32_t Kind = kRowWallet;
};

// The row for element `e` at `level` (0: wallet, 1: history entry).
TVSTRecordData WalletRecord(xml::IXmlNode& e, int level);

// Whether element e at `level` with amount `debt` gets a row: a pressed
// zero-debt filter hides the wallets whose debt is not above zero.
bool WalletRowShown(long double debt, int level, bool hideSettled);

// Column 0: "user (login)", or "date (operator)" for a history row; column 1:
// the amount in the process-wide currency format.
std::string WalletCellText(const TVSTRecordData& row, int column);
// "GUID: {...}" CR LF "Группа: ..." for a wallet row; empty for the others.
std::string WalletHintText(const TVSTRecordData& row);

// The nearest multiple of 0.01, a half cent rounding upwards. A value that
// lies a few binary units below the half (0.285 is stored as 0.28499...) is
// taken as the half it was written as.
long double RoundToCents(long double x);

// The debt database as a new document, or null when the file does not exist.
// A file without a root element raises EDataFileCorrupt.
xml::Ptr<xml::IXmlDocument> LoadWalletFile(const std::string& fileName);

// One write-off that is not yet in the file.
struct TDiscard {
  std::string Name;  // the wallet's element name
  long double Sum = 0;
  std::string UserName;  // for the operator's messages
};

struct TDiscardSaveResult {
  bool FileMissing = false;         // nothing was applied
  std::vector<TDiscard> NotFound;   // their wallets are not in the file
};

// Applies the write-offs, in order, to the file as it is now and saves it as
// text XML, holding it against other writers meanwhile. Write-offs whose
// wallet is missing change nothing and come back in NotFound; a missing file
// applies nothing. Read, write and lock failures raise, and then the file is
// left as it was.
TDiscardSaveResult SaveDiscards(const std::string& fileName, const std::vector<TDiscard>& pending,
                                std::chrono::milliseconds lockWait = TDataFileLock::kDefaultWait);

// What tells the operator which write-offs were not saved and why (names and
// amounts in the process-wide currency format); empty when all were.
std::string UnsavedDiscardsMessage(const TDiscardSaveResult& result, const std::vector<TDiscard>& pending,
                                   const std::string& fileName);

// What the write-off dialog hands back.
struct TDiscardMoneyResult {
  long double Sum = 0;
  int32_t ModalResult = 0;  // 1 OK, 2 Cancel
};

// An amount that is not a decimal number gives Cancel with Sum 0.
TDiscardMoneyResult DiscardMoneyResult(int32_t modalResult, std::string_view amount);

}  // namespace console
