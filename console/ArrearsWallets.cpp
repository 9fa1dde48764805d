// The wallet rows, cent rounding and the saving of write-offs.
#include "console/ArrearsWallets.h"

#include <cmath>

#include "console/AddMoneyResult.h"
#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"

namespace console {

namespace {

// The text shown for an attribute that a row lacks.
constexpr char kNone[] = "None";

// How far below the half a scaled value may lie and still count as the half:
// far above the error of one subtraction of two amounts, far below a cent.
constexpr long double kHalfTolerance = 1e-7L;

}  // namespace

// Builds a display row from a wallet element or one of its history entries. A missing Arrears
// counts as 0, and any row whose amount is 0 or below is marked kRowSettled whatever its level, so
// the level passed in applies only to positive amounts.
TVSTRecordData WalletRecord(xml::IXmlNode& e, int level) {
  const long double debt = e.AttrFloat("Arrears", 0);
  TVSTRecordData row;
  row.Name = e.NodeName();
  row.AdminID = e.AttrText("AdminID", kNone);
  row.Arrears = plat::Currency::FromDouble(debt);
  row.Date = e.AttrText("Date", kNone);
  row.Group = e.AttrText("Group", kNone);
  row.UserName = e.AttrText("UserName", kNone);
  row.Login = e.AttrText("Login", kNone);
  row.Kind = debt <= 0 ? kRowSettled : level;
  return row;
}

// Only a row at level 0 with an amount of 0 or below is hidden, and only when hideSettled is set.
// For example, a debt of 0 at level 1 is still shown.
bool WalletRowShown(long double debt, int level, bool hideSettled) { return debt > 0 || level != 0 || !hideSettled; }

// Column 1 is the amount in currency format. Column 0 is "date (admin)" for history rows and "name
// (login)" for the rest; other columns are blank.
std::string WalletCellText(const TVSTRecordData& row, int column) {
  if (column == 1) return plat::Format("%m", {row.Arrears});
  if (column != 0) return {};
  if (row.Kind == kRowHistory) return row.Date + " (" + row.AdminID + ")";
  return row.UserName + " (" + row.Login + ")";
}

std::string WalletHintText(const TVSTRecordData& row) {
  if (row.Kind != kRowWallet) return {};
  // Name is "_" plus the GUID, so dropping the first character gives the GUID back. The empty
  // check avoids substr(1) on an empty string, which throws std::out_of_range.
  const std::string guid = row.Name.empty() ? std::string() : row.Name.substr(1);
  return "GUID: {" + guid + "}\r\n" + plat::Ansi(u8"Группа: ") + row.Group;
}

// Rounds to cents with halves going up, also for negatives: 0.125 gives 12.5, floor 12, fraction
// 0.5, result 0.13; −0.125 gives −12.5, floor −13, fraction 0.5, result −0.12. A scaled value just
// below the half, such as 12.4999999 from float error, still counts as the half.
long double RoundToCents(long double x) {
  const long double scaled = x * 100;
  long double whole = std::floor(scaled);
  if (scaled - whole >= 0.5L - kHalfTolerance) whole += 1;
  return whole / 100;
}

// Returns null for a missing file and throws EDataFileCorrupt for a file that loads without a
// root. Load errors from the XML store pass on.
xml::Ptr<xml::IXmlDocument> LoadWalletFile(const std::string& fileName) {
  if (!plat::FileExists(fileName)) return nullptr;
  xml::Ptr<xml::IXmlDocument> document = xml::NewXmlDocument({}, "1.0");
  document->LoadFromFile(fileName);
  if (!document->DocumentElement()) {
    throw EDataFileCorrupt(plat::Ansi(u8"Файл \"") + fileName + plat::Ansi(u8"\" повреждён: в нём нет корневого элемента"));
  }
  return document;
}

TDiscardSaveResult SaveDiscards(const std::string& fileName, const std::vector<TDiscard>& pending,
                                std::chrono::milliseconds lockWait) {
  TDiscardSaveResult result;
  // A missing file is reported, not created, and no lock is taken for it.
  if (!plat::FileExists(fileName)) {
    result.FileMissing = true;
    return result;
  }
  // The file is loaded under the lock, so changes that another writer saved earlier are kept. The
  // lock is released when the function returns, after the save.
  const TDataFileLock lock(fileName, lockWait);
  const xml::Ptr<xml::IXmlDocument> document = LoadWalletFile(fileName);
  if (!document) {  // removed while we waited for the lock
    result.FileMissing = true;
    return result;
  }
  const xml::Ptr<xml::IXmlElement> root = document->DocumentElement();
  // Each discard subtracts its sum from the wallet's Arrears and rounds to cents. A discard whose
  // name finds no element goes into NotFound, and the rest still go through.
  for (const TDiscard& discard : pending) {
    const xml::Ptr<xml::IXmlNode> found = root->FindElement(discard.Name);
    const xml::Ptr<xml::IXmlElement> wallet = found ? found->AsElement() : nullptr;
    if (!wallet) {
      result.NotFound.push_back(discard);
      continue;
    }
    const long double debt = wallet->AttrFloat("Arrears", 0);
    wallet->SetAttrFloat("Arrears", static_cast<double>(RoundToCents(debt - discard.Sum)));
  }
  // The file is saved even when every discard ended up in NotFound.
  document->SaveToFile(fileName);
  return result;
}

std::string UnsavedDiscardsMessage(const TDiscardSaveResult& result, const std::vector<TDiscard>& pending,
                                   const std::string& fileName) {
  // A missing file with nothing pending falls through to the NotFound check and gives an empty
  // message.
  if (result.FileMissing && !pending.empty()) {
    return plat::Format(plat::Ansi(u8"Файл базы данных с долгами \"%s\" не найден. Списания не сохранены: "
                                   u8"они остаются в списке несохранённых."),
                        {fileName});
  }
  if (result.NotFound.empty()) return {};
  std::string list;
  for (const TDiscard& discard : result.NotFound) {
    if (!list.empty()) list += ", ";
    // Each unsaved discard shows as "user (amount)", joined with ", ".
    list += plat::Format("%s (%m)", {discard.UserName, discard.Sum});
  }
  return plat::Ansi(u8"В базе данных нет кошельков для списаний: ") + list +
         plat::Ansi(u8". Эти списания не сохранены: они остаются в списке несохранённых.");
}

TDiscardMoneyResult DiscardMoneyResult(int32_t modalResult, std::string_view amount) {
  // The same rule as the top-up's amount: not a number means Cancel.
  const TAddMoneyResult parsed = AddMoneyResult(modalResult, amount, false);
  return TDiscardMoneyResult{parsed.Sum, parsed.ModalResult};
}

}  // namespace console
