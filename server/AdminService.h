// The accounting server's operations on its data, in the shapes the COM
// interface gives them (values as plat::Variant); the COM object only
// converts VARIANTs and turns EAdminError into failing HRESULTs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/core/Variant.h"
#include "server/AdminData.h"

namespace roro {

inline constexpr int32_t kKindGroup = 2;
inline constexpr int32_t kKindUser = 3;

// User property ids.
enum PropertyId : int32_t {
  kPropName = 0,
  kPropGuid = 1,
  kPropLogin = 5,
  kPropPassword = 6,
  kPropGroup = 8,
  kPropBalance = 23,  // a number
  kPropActive = 44,   // Boolean
  kPropState = 45,
  kPropBalanceText = 48,  // the balance as the server's (locale) text
  kPropClientIp = 61,
  kPropLastLogon = 69,  // text, "" when the user never logged on
  kPropSessions = 70,
};
// Group property ids.
inline constexpr int32_t kGroupPropName = 0;
inline constexpr int32_t kGroupPropUserCount = 1;

// Columns of a user row (object list of kind 3 and GetUserRow); 12 to 18 are
// kept free and hold Null.
enum UserColumn : int32_t {
  kColName = 0,
  kColGuid = 1,
  kColGroup = 2,
  kColLogin = 3,
  kColState = 4,
  kColActive = 5,
  kColClientIp = 6,
  kColLastLogon = 7,
  kColSessions = 8,
  kColDiscount = 9,
  kColHistoryCount = 10,
  kColPopupCount = 11,
  kColBalance = 19,
  kUserColumnCount = 20,
};
// Columns of a group row: name, users, active users.
inline constexpr int32_t kGroupColumnCount = 3;

// The data of one data file, shared by every object of the process that
// serves it. Changes reach the file through Changed(): with a hold time of 0
// each one is written before its call returns. Otherwise a change is written
// at once when the last write is the hold time or more ago, so that a lone
// change (a top-up) is on disk, or fails, with its call; changes that follow
// closer (a group's sessions stopped one user at a time) are held and written
// together by a thread of the store's once the hold time after the last write
// has passed, and when the store closes. A held write that fails is tried
// again after the hold time, and every change meanwhile is written at once,
// so that its call reports the failure.
class AdminStore {
 public:
  using Clock = std::chrono::steady_clock;

  // Raises EAdminError when the file cannot be read; nothing is written then.
  explicit AdminStore(std::string fileName, Clock::duration holdTime = {});
  // Writes the changes still held.
  ~AdminStore();
  AdminStore(const AdminStore&) = delete;
  AdminStore& operator=(const AdminStore&) = delete;

  // Held over every use of Data() and FindUser(): held changes are written
  // from another thread.
  [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }
  AdminData& Data() { return data_; }
  // The user with this GUID (compared without regard to the case of its
  // hexadecimal digits), or null.
  User* FindUser(const std::string& guid);
  const std::string& FileName() const { return fileName_; }
  // After a change, under the lock: writes it now or holds it. Raises
  // EAdminError when a write made now fails; the caller then undoes its
  // change, and changes held before stay held.
  void Changed();

 private:
  void Write();
  void WriteHeldChanges();

  std::string fileName_;
  AdminData data_;
  // Position of each user by normalised GUID; the server never adds or
  // removes users, so the index lasts as long as the store.
  std::unordered_map<std::string, size_t> userIndex_;

  const Clock::duration holdTime_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point lastWrite_;
  bool held_ = false;         // changes not yet in the file
  Clock::time_point due_;     // when the held changes are written
  bool closing_ = false;
  std::thread writer_;        // started with the first held change
};

// One client's connection: authentication is per session.
class AdminSession {
 public:
  explicit AdminSession(std::shared_ptr<AdminStore> store) : store_(std::move(store)) {}

  plat::Variant Authenticate(const plat::Variant& password);
  plat::Variant GetObjectList(int32_t kind, const plat::Variant& parent);
  // Arguments that are Empty, the integer -1 or an empty text leave their
  // field alone; the result is the balance afterwards. No history entry.
  plat::Variant UpdateObject(int32_t kind, const plat::Variant& id, const plat::Variant& group,
                             const plat::Variant& state, const plat::Variant& login, int32_t discount,
                             int32_t sessions, const plat::Variant& balance, const plat::Variant& name,
                             const plat::Variant& password);
  plat::Variant GetUserRow(const plat::Variant& id);
  static plat::Variant UserRow(const User& user);
  // Balance Empty or the integer -1, state -1: unchanged. A stopped user
  // whose state becomes positive starts a session (counted, logon time now).
  // Records a history entry; the result is the balance afterwards.
  plat::Variant SetBalanceState(const plat::Variant& id, const plat::Variant& balance, int32_t state,
                                const plat::Variant& operatorId, const plat::Variant& comment);
  // ids: an array (of bytes or of variants) gives an array of values in the
  // same order from 0; a single id gives the value alone.
  plat::Variant GetProperties(int32_t kind, const plat::Variant& id, const plat::Variant& ids);
  // Name, login, password, group and client IP can be set; options must be 0.
  void SetProperty(int32_t kind, const plat::Variant& id, const plat::Variant& propertyId,
                   const plat::Variant& value, int32_t options);
  void SendPopup(const plat::Variant& id, const plat::Variant& text, int32_t options);

  bool Authenticated() const { return authenticated_; }
  AdminStore& Store() { return *store_; }

 private:
  void RequireAuthenticated() const;
  User& NeedUser(const plat::Variant& id);
  plat::Variant UserProperty(const User& user, int32_t propertyId) const;
  plat::Variant GroupProperty(const Group& group, int32_t propertyId) const;
  // Puts `changed` in the place of `user` and has the store write or hold
  // it; when a write made now fails, the user stays as it was.
  void Apply(User& user, User changed);

  std::shared_ptr<AdminStore> store_;
  bool authenticated_ = false;
};

}  // namespace roro
