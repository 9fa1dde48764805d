// The accounting server's data: groups, users with their balance history and
// received pop-ups, and the API password, kept in one XML file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

namespace roro {

// HRESULTs the server answers with; spelt out here so that the data logic
// stays portable.
inline constexpr int32_t kErrFail = static_cast<int32_t>(0x80004005);
inline constexpr int32_t kErrInvalidArg = static_cast<int32_t>(0x80070057);
inline constexpr int32_t kErrAccessDenied = static_cast<int32_t>(0x80070005);
inline constexpr int32_t kErrNotFound = static_cast<int32_t>(0x80070490);

// A refused or failed server operation: the message (ANSI) becomes the error
// information's description and code the HRESULT the caller receives.
class EAdminError : public plat::Exception {
 public:
  EAdminError(std::string message, int32_t code) : Exception(std::move(message)), code_(code) {}
  const char* ClassName() const noexcept override { return "EAdminError"; }
  int32_t Code() const noexcept { return code_; }

 private:
  int32_t code_;
};

struct BalanceChange {
  std::string operatorId;
  std::string comment;
  plat::TDateTime time = 0;
  double oldBalance = 0;
  double newBalance = 0;
  int32_t state = 0;  // the state after the change
};

struct Popup {
  std::string text;
  plat::TDateTime time = 0;
  int32_t options = 0;
};

// State 0 means stopped; a positive state is an active (online) session.
struct User {
  std::string guid;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  std::string group;
  std::string name;
  std::string login;
  std::string password;
  double balance = 0;
  int32_t state = 0;
  std::string clientIp;
  plat::TDateTime lastLogon = 0;  // 0: never
  int32_t sessions = 0;
  int32_t discount = 0;
  std::vector<BalanceChange> history;
  std::vector<Popup> popups;

  bool Active() const { return state > 0; }
};

struct Group {
  std::string name;
};

struct AdminData {
  std::string apiPassword;
  std::vector<Group> groups;
  std::vector<User> users;

  const Group* FindGroup(const std::string& name) const;
};

// Reads a data file; a file that is missing or not a data file raises
// EAdminError naming the file, and the file is left as it is.
AdminData LoadAdminData(const std::string& fileName);
// Replaces the file only once the whole document is written.
void SaveAdminData(const AdminData& data, const std::string& fileName);

// The current time as a date-time (UTC).
plat::TDateTime NowUtc();

}  // namespace roro
