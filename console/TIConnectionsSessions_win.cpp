// TTIConnections: the group operations. Stopping the sessions of whole
// groups records each user's former state and balance in "OldSessions.xml";
// starting replays that record and deletes it.
#include <windows.h>

#include <optional>
#include <string>

#include "console/ServerArguments_win.h"
#include "console/TIConnections.h"
#include "platform/com/OleErrors.h"
#include "platform/text/CodePage.h"

namespace console {

namespace {

using plat::UniqueVariant;
using plat::Variant;

// Bucket count handed to xml::NewXmlNameTable for the record document that StopSessions builds.
constexpr int32_t kRecordNameTableBuckets = 4096;
// Columns of a user row that the record keeps.
constexpr int32_t kRowName = 0, kRowGuid = 1, kRowState = 4, kRowBalance = 19;

// Indexes from the row's own low bound, so kRowName 0 is always the first item; with a low bound
// of 1, kRowState 4 reads item 5.
const Variant& Column(const Variant& row, int32_t index) { return row.ArrayItem(row.ArrayLowBound() + index); }

// Converts the ANSI path to UTF-16 before asking Windows, and answers false for a missing path and
// for a directory, so a directory of that name is never loaded as the record.
bool FileExists(const std::string& ansiPath) {
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(plat::AnsiToWide(ansiPath).c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns null for a null parent or when FindElement finds nothing; otherwise whatever AsElement
// gives, so callers test a single pointer.
xml::Ptr<xml::IXmlElement> FirstElement(const xml::Ptr<xml::IXmlElement>& parent, std::string_view name) {
  if (!parent) return nullptr;
  const xml::Ptr<xml::IXmlNode> found = parent->FindElement(name);
  return found ? found->AsElement() : nullptr;
}

}  // namespace

// Answers false, leaving OldSessions and OldSessionsLoaded as they were, when no path is set or no
// file exists; on success the loaded record replaces OldSessions and is marked loaded, which is
// what lets StartSessions replay it.
bool TTIConnections::LoadOldSessions() {
  if (OldSessionsPath.empty() || !FileExists(OldSessionsPath)) return false;
  // Loaded aside, so that a damaged file changes nothing here.
  const xml::Ptr<xml::IXmlDocument> document = xml::NewXmlDocument({}, "1.0");
  document->LoadFromFile(OldSessionsPath);
  OldSessions = document;
  OldSessionsLoaded = true;
  return true;
}

// Not connected reports through CheckConnected before the handler is checked; connected without
// OnGroup stays silent. With a record file, the names come from its GroupList, the groups that
// were stopped, and otherwise from the server's group listing; begin and end fire around either
// path.
void TTIConnections::LoadGroups() {
  if (!CheckConnected() || !OnGroup) return;
  if (OnGroupsBegin) OnGroupsBegin(this);
  if (LoadOldSessions()) {
    // A record without GroupList lists no names, but the end event still fires.
    if (const auto groups = FirstElement(OldSessions->DocumentElement(), "GroupList")) {
      const xml::Ptr<xml::IXmlNodeList> children = groups->ChildNodes();
      for (int32_t i = 0; i < children->Count(); ++i) {
        const xml::Ptr<xml::IXmlElement> group = children->Item(i)->AsElement();
        // A child that is not an element, or a Group without GroupName, is reported as "Invalid"
        // rather than skipped.
        OnGroup(this, group ? group->AttrText("GroupName", "Invalid") : std::string("Invalid"));
      }
    }
  } else {
    UniqueVariant rowsVariant;
    // ListObjects resets rowsVariant first and leaves it Empty on failure, so the VT_EMPTY test
    // below is the only failure check needed.
    ListObjects(kKindGroup, "", rowsVariant);
    // Empty rows mean the failure was already reported: no names, but the
    // listing still ends.
    if (rowsVariant.get().vt != VT_EMPTY) {
      const Variant rows = plat::FromVARIANT(rowsVariant.get());
      for (int32_t i = rows.ArrayLowBound(); i <= rows.ArrayHighBound(); ++i) {
        OnGroup(this, Column(rows.ArrayItem(i), kRowName).ToAnsi());
      }
    }
  }
  if (OnGroupsEnd) OnGroupsEnd(this);
}

// Dereferences OldSessions, so callers call it only after a record is built or loaded; with no
// path the record lives only in memory.
void TTIConnections::SaveOldSessions() {
  if (!OldSessionsPath.empty()) OldSessions->SaveToFile(OldSessionsPath);
}

// Returns true without touching anything when no group is named or the connection is down.
// Otherwise it builds a new record, replacing any held one. For each user of each group it stores
// the GUID, name, state and balance, then calls SetBalanceState with -1 and 0. It returns false at
// the first group whose listing comes back Empty and skips the groups after it.
bool TTIConnections::StopSessions() {
  if (GroupNames.empty() || !CheckConnected()) return true;
  OldSessions = xml::NewXmlDocument("DbSwitch", "1.0", "Windows-1251", xml::NewXmlNameTable(kRecordNameTableBuckets));
  const xml::Ptr<xml::IXmlElement> root = OldSessions->DocumentElement();
  const xml::Ptr<xml::IXmlElement> stopped = root->AppendElement("OldSession");
  const xml::Ptr<xml::IXmlElement> groups = root->AppendElement("GroupList");

  bool everyGroup = true;
  try {
    for (const std::string& groupName : GroupNames) {
      // Appended before the listing, so a group whose listing fails still appears in GroupList.
      groups->AppendElement("Group")->SetAttrText("GroupName", groupName);
      UniqueVariant usersVariant;
      ListObjects(kKindUser, groupName, usersVariant);
      // Empty means ListObjects already reported the failure (and dropped the connection if the
      // call threw), so nothing is reported here.
      if (usersVariant.get().vt == VT_EMPTY) {
        everyGroup = false;
        break;
      }
      const Variant users = plat::FromVARIANT(usersVariant.get());
      for (int32_t i = users.ArrayLowBound(); i <= users.ArrayHighBound(); ++i) {
        const std::string guid = Column(users.ArrayItem(i), kRowGuid).ToAnsi();
        const UniqueVariant rowVariant = Call([guid](IRoroDuroAdmin* server, VARIANT* result) {
          return server->GetUserRow(TextArgument(guid).get(), result);
        });
        const Variant row = plat::FromVARIANT(rowVariant.get());
        // The Prop is written before the balance is changed, so a user whose SetBalanceState
        // throws is still in the record with its old values.
        const xml::Ptr<xml::IXmlElement> prop = stopped->AppendElement("Prop");
        prop->SetAttrText("UserGUID", guid);
        prop->SetAttrText("Name", Column(row, kRowName).ToAnsi());
        prop->SetAttrVariant("OldState", Column(row, kRowState));
        prop->SetAttrVariant("OldBall", Column(row, kRowBalance));
        Call([guid, admin = AdminID](IRoroDuroAdmin* server, VARIANT* result) {
          return server->SetBalanceState(TextArgument(guid).get(), IntegerArgument(-1).get(), 0,
                                         TextArgument(admin).get(),
                                         TextArgument(plat::Ansi(u8"Quorvenda (Остановка сессии)")).get(), result);
        });
      }
    }
  } catch (...) {
    // The users stopped so far must stay startable.
    OldSessionsLoaded = true;
    // Saving before the rethrow puts the Props gathered so far on disk for StartSessions.
    SaveOldSessions();
    throw;
  }
  OldSessionsLoaded = true;
  SaveOldSessions();
  // Names are kept after a partial run so that a later call can stop the remaining groups again.
  if (everyGroup) ClearGroupNames();
  return everyGroup;
}

// Replays each Prop through SetBalanceState with its old state and either the old balance or 0.
// Once the record is empty, or has no OldSession element, the record is dropped and its file
// deleted.
void TTIConnections::StartSessions(bool transferRemainder) {
  if (!OldSessionsLoaded || !CheckConnected()) return;
  const xml::Ptr<xml::IXmlElement> stopped = FirstElement(OldSessions->DocumentElement(), "OldSession");
  if (stopped) {
    const xml::Ptr<xml::IXmlNodeList> props = stopped->ChildNodes();
    // Each user started is taken off the record at once, so that a run that
    // fails part-way leaves only the users still stopped for the next one:
    // replaying a balance that was already restored would overwrite what the
    // user has spent since.
    bool restartedAny = false;
    std::optional<std::string> failure;
    try {
      while (props->Count() > 0) {
        const xml::Ptr<xml::IXmlNode> node = props->Item(0);
        if (const xml::Ptr<xml::IXmlElement> prop = node->AsElement()) {
          // With transferRemainder false, or no OldBall attribute, the user starts at a balance of
          // 0.
          const double balance = transferRemainder ? prop->AttrFloat("OldBall", 0) : 0;
          try {
            // A missing OldState becomes 1 and a missing UserGUID becomes empty text.
            Call([guid = prop->AttrText("UserGUID", ""), balance, state = prop->AttrInt("OldState", 1),
                  admin = AdminID](IRoroDuroAdmin* server, VARIANT* result) {
              return server->SetBalanceState(TextArgument(guid).get(), FloatArgument(balance).get(), state,
                                             TextArgument(admin).get(),
                                             TextArgument(plat::Ansi(u8"Quorvenda (Старт сессии)")).get(), result);
            });
          } catch (const plat::EOleSysError& e) {
            // The break leaves the failing Prop first on the record. Exceptions that are not
            // EOleSysError skip this handler and reach the outer catch instead.
            failure = e.Message();
            break;
          }
        }
        // Non-element nodes are removed without a call, and they also set restartedAny.
        stopped->RemoveChild(node);
        restartedAny = true;
      }
    } catch (...) {
      // Saved only when something was removed; with nothing removed the file already matches the
      // record.
      if (restartedAny) SaveOldSessions();
      throw;
    }
    if (failure) {
      // Fail drops the connection but keeps the record loaded, so a run after reconnecting resumes
      // with the user that failed. The report reuses the listing's code and text.
      Fail(kErrListObjects, plat::Ansi(u8"Ошибка при получении GUID пользователей. ") + *failure);
      if (restartedAny) SaveOldSessions();
      return;
    }
  }
  // Reached only when no Prop is left: LoadGroups falls back to the server's listing, and
  // StartSessions does nothing until the next stop.
  OldSessions = nullptr;
  OldSessionsLoaded = false;
  if (!OldSessionsPath.empty()) {
    DeleteFileW(reinterpret_cast<const wchar_t*>(plat::AnsiToWide(OldSessionsPath).c_str()));
  }
}

}  // namespace console
