// TTIConnections: the console's one gateway to the accounting server. It
// creates and authenticates the server object, loads users, tops up balances
// and sets passwords, and reports progress, data and failures through events.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ComCallThread.h"
#include "platform/com/ComOwners.h"
#include "platform/com/ComPtr.h"
#include "server/RoroDuro.h"
#include "xml/XmlStore.h"

namespace console {

// One user as OnUserData reports it; texts in the ANSI code page.
struct TParamData {
  std::string GUID;
  std::string Group;
  std::string UserName;
  std::string Login;
  std::string Pass;
  std::string Balans;  // the balance as the server's text
  bool UserActive = false;
  std::string ClientIP;
  std::string LogOn;
};

class TTIConnections;

// An empty callback counts as unassigned and is not raised.
using TConnErrorEvent = std::function<void(TTIConnections* sender, uint8_t code, const std::string& msg)>;
using TUserDataEvent = std::function<void(TTIConnections* sender, TParamData data)>;
using TConnNotifyEvent = std::function<void(TTIConnections* sender)>;
using TGroupEvent = std::function<void(TTIConnections* sender, const std::string& name)>;

// Codes of the failure reports besides the connection's own (the low byte of
// the HRESULT).
inline constexpr uint8_t kErrNotConnected = 100;
inline constexpr uint8_t kErrAddMoney = 101;
inline constexpr uint8_t kErrSetPassword = 102;
inline constexpr uint8_t kErrListObjects = 103;
inline constexpr uint8_t kErrLoadUsers = 104;

// How long the console waits for the server to answer one call; a call
// still unanswered then fails with RPC_E_TIMEOUT.
inline constexpr std::chrono::milliseconds kServerCallLimit{30000};

// Kinds of server objects.
inline constexpr uint8_t kKindGroup = 2;
inline constexpr uint8_t kKindUser = 3;

class TTIConnections {
 public:
  // callLimit bounds each call to a server of another process.
  explicit TTIConnections(std::chrono::milliseconds callLimit = kServerCallLimit) : callLimit_(callLimit) {}
  virtual ~TTIConnections() = default;
  TTIConnections(const TTIConnections&) = delete;
  TTIConnections& operator=(const TTIConnections&) = delete;

  TConnErrorEvent OnError;
  TUserDataEvent OnUserData;
  TConnNotifyEvent OnBeginUpdate;
  TConnNotifyEvent OnEndUpdate;
  TGroupEvent OnGroup;
  TConnNotifyEvent OnGroupsBegin;
  TConnNotifyEvent OnGroupsEnd;

  std::vector<std::string> GroupNames;  // the groups whose sessions are to stop
  std::string PopupMessage;             // the pop-up text's format, one "%m" argument
  bool PopupEnabled = false;
  std::string OldSessionsPath;
  xml::Ptr<xml::IXmlDocument> OldSessions;
  bool OldSessionsLoaded = false;
  bool Connected = false;
  int32_t LastIndex = 0;
  int32_t CurrentIndex = 0;
  std::string AdminID;  // the operator sent with balance changes

  // Creates the server object on serverName and authenticates with password;
  // does nothing when already connected.
  void Connect(const std::string& serverName, const std::string& password);
  // True when connected; else reports code 100 and returns false.
  bool CheckConnected();
  // The server's object list of a kind under parent ("" for all); rows is
  // left Empty after a failure, which is reported with code 103.
  void ListObjects(uint8_t kind, const std::string& parent, plat::UniqueVariant& rows);
  // Reports every user through OnUserData between OnBeginUpdate and
  // OnEndUpdate; a failure ends the load without OnEndUpdate.
  void LoadUsers();
  // Adds sum to the balance of the user guid (in braces), through the journal
  // when writeJournal, then sends the pop-up when enabled. True once the
  // balance is written, even when the pop-up fails after it.
  bool AddMoney(const std::string& guid, bool writeJournal, long double sum);
  bool SetPassword(const std::string& guid, const std::string& newPassword);
  // The pop-up text for a top-up of sum: PopupMessage formatted with it.
  // Raises the formatting error when PopupMessage takes no such argument.
  std::string PopupText(long double sum) const;
  // Reports every group name of the server through OnGroup between
  // OnGroupsBegin and OnGroupsEnd; only when connected and OnGroup is set.
  void LoadGroups();
  // Loads the stopped-sessions record from OldSessionsPath when the file
  // exists; false (and nothing changed) otherwise.
  bool LoadOldSessions();
  // Stops the sessions of every user of GroupNames, recording each user's
  // state and balance in OldSessions and its file; false when a group's user
  // list could not be read. A failure of a user's call is not caught, but the
  // record is saved with the users handled so far before it goes on.
  bool StopSessions();
  // Starts the recorded sessions again, with the recorded balances when
  // transferRemainder (else 0), then deletes the record. A failure stops the
  // run and keeps, in memory and in the file, only the users not yet started.
  void StartSessions(bool transferRemainder);
  void AddGroupName(const std::string& name) { GroupNames.push_back(name); }
  void ClearGroupNames() { GroupNames.clear(); }

  // The held server interface when the server runs in this process; empty
  // when not connected (or after a failure), and for a server of another
  // process, which only the thread of calls holds.
  const plat::ComPtr<IRoroDuroAdmin>& Server() const { return server_; }

  void DoError(uint8_t code, const std::string& msg);
  void DoUserData(const TParamData& data);
  void DoBeginUpdate();
  void DoEndUpdate();

 protected:
  // Creates the server object; raises EOleSysError on failure.
  virtual plat::ComPtr<IRoroDuroAdmin> CreateServer(std::u16string_view serverName);

 private:
  using ServerCall = std::function<HRESULT(IRoroDuroAdmin* server, VARIANT* result)>;

  // Reports a caught failure and drops the connection.
  void Fail(uint8_t code, const std::string& msg);
  void Check(HRESULT hr);
  bool HasServer() const { return server_ || calls_; }
  // Hands a server of another process over to a thread of calls of its own.
  void HandOverRemoteServer();
  // Makes one server call and returns its out value, raising EOleSysError
  // (or EOleException) for a failure: on the thread of calls, bounded by the
  // call limit, for a server of another process, else directly. The call
  // must own what it uses (see plat::ComCallThread::Call).
  plat::UniqueVariant Call(const ServerCall& call);
  // Saves OldSessions as text XML when OldSessionsPath is set.
  void SaveOldSessions();

  std::chrono::milliseconds callLimit_;
  plat::ComPtr<IRoroDuroAdmin> server_;
  std::unique_ptr<plat::ComCallThread> calls_;
};

}  // namespace console
