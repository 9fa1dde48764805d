// ArrearsLog: loads the debt database or the journal, adds one record and
// saves it back as binary XML, while holding the file against other writers.
#include "console/ArrearsLog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "xml/XmlStore.h"

namespace console {
namespace {

constexpr int32_t kNameTableBuckets = 4096;
constexpr char kVersion[] = "1.0";
constexpr char kEncoding[] = "Windows-1251";

// Uses the target's Now clock when one is set, and the local time otherwise.
plat::TDateTime ReadClock(const TRecordTarget& target) { return target.Now ? target.Now() : LocalNow(); }

// The existing file, or a new document with `rootName` when there is none.
// The file is read through a handle that could also write it, so a file
// that cannot be written shows here, before anything else is done.
xml::Ptr<xml::IXmlDocument> OpenDocument(const std::string& fileName, std::string_view rootName) {
  const xml::Ptr<xml::IXmlNameTable> names = xml::NewXmlNameTable(kNameTableBuckets);
  if (!plat::FileExists(fileName)) {
    // A folder with the file's name is refused at once, with a create error, rather than when the
    // document is saved.
    if (plat::FolderExists(fileName)) {
      throw plat::EFCreateError("Cannot create file \"" + fileName + "\". " +
                                plat::Ansi("Под этим именем уже есть папка"));
    }
    // With no file yet, a fresh document with the root and the Windows-1251 declaration is made;
    // nothing is written to disk until Save.
    return xml::NewXmlDocument(rootName, kVersion, kEncoding, names);
  }
  xml::Ptr<xml::IXmlDocument> document = xml::NewXmlDocument({}, kVersion, {}, names);
  {
    // The exclusive read-write handle closes at the end of this block, before Save writes the file
    // again.
    plat::TFileStream file(fileName, plat::FileMode::OpenReadWrite, plat::FileShare::Exclusive);
    document->Load(file);
  }
  // An empty or rootless file reads without an error, but writing into it
  // would drop whatever it held: refuse it and leave it alone.
  if (!document->DocumentElement()) {
    throw EDataFileCorrupt(plat::Ansi("Файл \"") + fileName + plat::Ansi("\" повреждён: в нём нет корневого элемента"));
  }
  return document;
}

void AppendHistory(const xml::Ptr<xml::IXmlNode>& wallet, const TUserParam& param, const TRecordTarget& target) {
  // The entry is named by its time stamp, for example _050403060708 for 5 Apr 2003 06:07:08.
  const xml::Ptr<xml::IXmlElement> entry = wallet->AppendElement(TimeStampName(ReadClock(target)));
  entry->SetAttrText("AdminID", target.AdminID);
  entry->SetAttrFloat("Arrears", static_cast<double>(param.Sum));
  entry->SetAttrText("Date", TimeStampText(ReadClock(target)));
}

void AddDebt(xml::IXmlDocument& document, const TUserParam& param, const TRecordTarget& target) {
  const xml::Ptr<xml::IXmlElement> root = document.DocumentElement();
  xml::Ptr<xml::IXmlNode> found;
  if (root->ChildNodes()->Count() > 0) found = root->FindElement(param.GUID);
  // An existing wallet gets the sum added to its Arrears (100 plus 50 gives 150) and a history
  // entry. Otherwise a new element named by the GUID is made, with the sum, the user's details and
  // a first history entry.
  if (const xml::Ptr<xml::IXmlElement> wallet = found ? found->AsElement() : nullptr) {
    wallet->SetAttrFloat("Arrears", wallet->AttrFloat("Arrears", 0) + static_cast<double>(param.Sum));
    AppendHistory(wallet, param, target);
  } else {
    const xml::Ptr<xml::IXmlElement> created = root->AppendElement(param.GUID);
    created->SetAttrFloat("Arrears", static_cast<double>(param.Sum));
    created->SetAttrText("UserName", param.UserName);
    created->SetAttrText("Login", param.Login);
    created->SetAttrText("Group", param.Group);
    AppendHistory(created, param, target);
  }
}

void AppendJournal(xml::IXmlDocument& document, const TUserParam& param, const TRecordTarget& target) {
  const xml::Ptr<xml::IXmlElement> root = document.DocumentElement();
  const xml::Ptr<xml::IXmlNodeList> entries = root->ChildNodes();
  // Once the root has more than kJournalKeep children, each call drops the first one before
  // appending, so the count then stays at kJournalKeep + 1.
  if (entries->Count() > kJournalKeep) root->RemoveChild(entries->Item(0));
  const xml::Ptr<xml::IXmlElement> entry = root->AppendElement(TimeStampName(ReadClock(target)));
  entry->SetAttrText("DateTime", TimeStampText(ReadClock(target)));
  entry->SetAttrText("AdminID", target.AdminID);
  entry->SetAttrText("Group", param.Group);
  entry->SetAttrText("Name", param.UserName);
  entry->SetAttrText("Login", param.Login);
  entry->SetAttrText("Log", JournalText(param));
}

}  // namespace

TPendingRecord::TPendingRecord(uint8_t kind, const TUserParam& param, const TRecordTarget& target) {
  // Any other kind leaves the record with no file, no lock and no document, so Save does nothing.
  if (kind != kRecordDebt && kind != kRecordJournal) return;
  fileName_ = kind == kRecordDebt ? target.DataDBArrears : target.OpLog;
  // The lock is taken before the file is read and kept until Save or destruction.
  lock_ = std::make_unique<TDataFileLock>(fileName_, target.LockWait);
  // If opening or adding throws, the lock already taken is released as the constructor unwinds.
  document_ = OpenDocument(fileName_, kind == kRecordDebt ? "Arrears" : "Log");
  if (kind == kRecordDebt) AddDebt(*document_, param, target);
  if (kind == kRecordJournal) AppendJournal(*document_, param, target);
}

TPendingRecord::~TPendingRecord() = default;

// Does nothing after a first Save or for an unknown kind. If the write throws, the document and
// the lock stay held until destruction.
void TPendingRecord::Save() {
  if (!document_) return;
  document_->SaveBinaryToFile(fileName_, 0);
  // Saved once: the hold goes at once, not when the operation ends.
  document_ = nullptr;
  lock_.reset();
}

void WriteUserRecord(uint8_t kind, const TUserParam& param, const TRecordTarget& target) {
  // The temporary is saved and then destroyed at the end of the statement, so its lock never
  // outlives this call.
  TPendingRecord(kind, param, target).Save();
}

std::string JournalText(const TUserParam& param) {
  switch (param.Kind) {
    case TUserParam::kTopUp:
      return plat::Format(plat::Ansi("Добавлено на счёт %m"), {param.Sum});
    case TUserParam::kPasswordChanged:
      return plat::Ansi("Изменён пароль");
    case TUserParam::kPasswordReset:
      return plat::Ansi("Пароль сброшен в \"60817\"");
    // Any other kind gives an empty log text.
    default:
      return {};
  }
}

std::string TimeStampName(plat::TDateTime value) {
  const plat::DateTimeParts t = plat::DecodeDateTime(value);
  char text[16];
  // Day, month, two-digit year, then the time, behind an underscore, since an XML name cannot
  // start with a digit. The 13 characters fit in 16 bytes.
  std::snprintf(text, sizeof text, "_%02d%02d%02d%02d%02d%02d", t.day, t.month, t.year % 100, t.hour, t.minute,
                t.second);
  return text;
}

std::string TimeStampText(plat::TDateTime value) {
  const plat::DateTimeParts t = plat::DecodeDateTime(value);
  char text[24];
  // For example 05.04.2003 06:07:08; 24 bytes hold the 19 characters and the terminator.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
  return text;
}

plat::TDateTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  // Both calls are the reentrant forms of localtime, with their arguments in opposite orders.
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  // Gives the milliseconds past the second that to_time_t kept. to_time_t may round instead of
  // truncating, so a value outside 0 to 999 falls back to 0 below.
  const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
  plat::DateTimeParts parts;
  parts.year = local.tm_year + 1900;
  parts.month = local.tm_mon + 1;
  parts.day = local.tm_mday;
  parts.hour = local.tm_hour;
  parts.minute = local.tm_min;
  parts.second = std::min(local.tm_sec, 59);  // a leap second stays in its minute
  parts.millisecond = ms < 0 || ms > 999 ? 0 : ms;
  return plat::EncodeDateTime(parts);
}

}  // namespace console
