// ArrearsLog: the one writer of the debt database ("Arrears.dba") and of the
// operations journal ("Log.dbl"), and the record the operations hand it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "console/DataFileLock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "xml/XmlStore.h"

namespace console {

// One operation as the operations on the focused user describe it. Texts are
// single-byte strings in the system code page.
struct TUserParam {
  std::string GUID;  // the row's element name: "_" + GUID without braces
  std::string Group;
  std::string UserName;
  std::string Login;
  long double Sum = 0;  // the top-up's amount; not read for the other kinds
  uint8_t Kind = 0;     // TUserParam::kTopUp, kPasswordChanged or kPasswordReset

  static constexpr uint8_t kTopUp = 0;
  static constexpr uint8_t kPasswordChanged = 1;
  static constexpr uint8_t kPasswordReset = 2;
};

// What WriteUserRecord writes.
enum : uint8_t {
  kRecordDebt = 0,     // add Param.Sum to the user's debt wallet
  kRecordJournal = 1,  // append an entry to the operations journal
};

// Where the records go and who writes them: the console fills this from its
// settings (DataDBArrears, OpLog, AdminID).
struct TRecordTarget {
  std::string DataDBArrears;
  std::string OpLog;
  std::string AdminID;
  // The local time; empty means the system clock. Read once per time stamp.
  std::function<plat::TDateTime()> Now;
  // How long to wait for another console that is writing the same file.
  std::chrono::milliseconds LockWait = TDataFileLock::kDefaultWait;
};

// A data file that was read but holds no root element to write into.
class EDataFileCorrupt : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EDataFileCorrupt"; }
};

inline constexpr int32_t kJournalKeep = 1000;  // a longer journal loses its first entry per append

// One record made ready before the operation it records is carried out: its
// file is held against other writers, read through a handle that could write
// it, and changed in memory. So whatever stands in the way of the record (a
// file that cannot be read, written or held, a name the XML store refuses)
// raises here, while the operation can still be left undone. Save writes the
// file; a record dropped unsaved leaves it as it was. Kinds other than
// kRecordDebt and kRecordJournal hold and write nothing.
class TPendingRecord {
 public:
  TPendingRecord(uint8_t kind, const TUserParam& param, const TRecordTarget& target);
  ~TPendingRecord();
  TPendingRecord(const TPendingRecord&) = delete;
  TPendingRecord& operator=(const TPendingRecord&) = delete;

  // Saves the document as binary XML and lets the file go; the XML store's
  // and the platform's errors pass on, and the file is then left as it was.
  // A second call does nothing.
  void Save();

 private:
  std::string fileName_;
  std::unique_ptr<TDataFileLock> lock_;
  xml::Ptr<xml::IXmlDocument> document_;
};

// Records one operation at once: a TPendingRecord saved straight away.
void WriteUserRecord(uint8_t kind, const TUserParam& param, const TRecordTarget& target);

// The journal's "Log" text for an operation kind ("" for an unknown one); a
// top-up shows its amount with "%m" in the process-wide currency format.
std::string JournalText(const TUserParam& param);

// "_ddmmyyhhnnss", the name of a journal or history element.
std::string TimeStampName(plat::TDateTime value);
// "dd.mm.yyyy hh:mm:ss", the time stamp attributes' text.
std::string TimeStampText(plat::TDateTime value);
// The system's local time.
plat::TDateTime LocalNow();

}  // namespace console
