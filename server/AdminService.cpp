// The accounting server's operations: authentication, object lists, property
// reads and writes, balance and state changes and pop-up messages.
#include "server/AdminService.h"

#include <algorithm>
#include <functional>

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"

namespace roro {
namespace {

using plat::Variant;

// noreturn, so a call can end a branch, as in GetProperties. UTF-8 messages become ANSI text; the
// code defaults to kErrInvalidArg.
[[noreturn]] void Refuse(std::u8string_view message, int32_t code = kErrInvalidArg) {
  throw EAdminError(plat::Ansi(message), code);
}

// Only integer types count, so a double -1.0 is a given value in Given and in SetBalanceState.
bool IsIntegerType(uint16_t type) {
  switch (type) {
    case plat::varSmallint: case plat::varInteger: case plat::varShortInt: case plat::varByte:
    case plat::varWord: case plat::varLongWord: case plat::varInt64:
      return true;
    default:
      return false;
  }
}

// Empty, Null, the integer -1 and an empty text mean "leave it alone".
bool Given(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return false;
  if (IsIntegerType(value.Type()) && value.AsRawInteger() == -1) return false;
  // Tested after conversion: "" is not given, but "-1" as text is.
  if (value.IsString() && value.ToAnsi().empty()) return false;
  return true;
}

// GUID texts compare without regard to the case of their hexadecimal digits.
std::string NormalGuid(std::string text) {
  // Only ASCII a to z become upper case, so "{ab12-" and "{AB12-" give one key, and the locale
  // plays no part.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return text;
}

Variant Text(const std::string& ansi) { return Variant::FromAnsi(ansi); }

// 0 means never logged on and gives "" instead of a date.
std::string LogonText(plat::TDateTime logon) { return logon == 0 ? std::string() : plat::DateTimeToStr(logon); }

// Variant conversion failures are the caller's bad argument.
template <class F>
auto Converted(F&& convert) {
  // The return type follows convert, so one wrapper serves ToAnsi, ToInt32 and ToFloat.
  try {
    return convert();
  } catch (const plat::EVariantError& e) {
    throw EAdminError(e.Message(), kErrInvalidArg);
  }
}

}  // namespace

// lastWrite_ starts one hold time back so the first change is written at once: with a hold time of
// 2 s, now minus lastWrite_ is 2 s, which meets the test in Changed. data_ reads fileName_ after
// the move, which works because fileName_ is declared first.
AdminStore::AdminStore(std::string fileName, Clock::duration holdTime)
    : fileName_(std::move(fileName)),
      data_(LoadAdminData(fileName_)),
      holdTime_(holdTime),
      lastWrite_(Clock::now() - holdTime) {
  // emplace keeps the first user of a GUID; a later duplicate cannot be found through the index.
  for (size_t i = 0; i < data_.users.size(); ++i) userIndex_.emplace(NormalGuid(data_.users[i].guid), i);
}

AdminStore::~AdminStore() {
  {
    // Set under the mutex so the writer thread cannot miss it between its test and its wait.
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  // Joined before the last write, so no lock is needed and two Writes never overlap.
  if (writer_.joinable()) writer_.join();
  if (!held_) return;
  try {
    Write();
  } catch (const plat::Exception&) {
    // Nobody is left to tell; the file keeps what it held.
  }
}

// Only a successful save clears held_ and moves lastWrite_, so after a failure the changes stay
// held. Other platform errors become kErrFail with their reason appended.
void AdminStore::Write() {
  try {
    SaveAdminData(data_, fileName_);
  } catch (const EAdminError&) {
    throw;
  } catch (const plat::Exception& e) {
    throw EAdminError(plat::Ansi(u8"Данные сервера не сохранены: ") + e.Message(), kErrFail);
  }
  held_ = false;
  lastWrite_ = Clock::now();
}

void AdminStore::Changed() {
  // The caller holds the lock. With a hold time of 0 this branch is always taken.
  if (Clock::now() - lastWrite_ >= holdTime_) {
    const bool heldBefore = held_;
    // Restored on failure, so changes held earlier stay held for the writer thread while the
    // caller undoes its own.
    held_ = true;
    try {
      Write();
    } catch (...) {
      held_ = heldBefore;
      throw;
    }
    return;
  }
  // Already held: this change is written with the others at the due_ already set.
  if (held_) return;
  held_ = true;
  due_ = lastWrite_ + holdTime_;
  // Started once, with the first held change; it runs until the destructor.
  if (!writer_.joinable()) writer_ = std::thread(&AdminStore::WriteHeldChanges, this);
  wake_.notify_all();
}

// Holds the mutex except while waiting, so its Write never overlaps a change; an early wake just
// reruns the tests. After a failure lastWrite_ stays old, so the next change takes the immediate
// path in Changed and its caller sees the error.
void AdminStore::WriteHeldChanges() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!closing_) {
    if (!held_) {
      wake_.wait(lock);
    } else if (Clock::now() < due_) {
      wake_.wait_until(lock, due_);
    } else {
      try {
        Write();
      } catch (const plat::Exception&) {
        due_ = Clock::now() + holdTime_;
      }
    }
  }
}

User* AdminStore::FindUser(const std::string& guid) {
  const auto found = userIndex_.find(NormalGuid(guid));
  // The index gives a position in data_.users; the pointer is for use under the lock.
  return found == userIndex_.end() ? nullptr : &data_.users[found->second];
}

void AdminSession::Apply(User& user, User changed) {
  // After the swap changed holds the old user, which is moved back if the store throws, so a
  // failed write leaves the data as before.
  std::swap(user, changed);
  try {
    store_->Changed();
  } catch (...) {
    user = std::move(changed);
    throw;
  }
}

void AdminSession::RequireAuthenticated() const {
  if (!authenticated_) Refuse(u8"Сначала выполните аутентификацию с паролем API", kErrAccessDenied);
}

User& AdminSession::NeedUser(const Variant& id) {
  // SetBalanceState and SendPopup need authentication only through this check.
  RequireAuthenticated();
  const std::string guid = NormalGuid(Converted([&] { return id.ToAnsi(); }));
  if (User* user = store_->FindUser(guid)) return *user;
  throw EAdminError(plat::Ansi(u8"Пользователь не найден: ") + guid, kErrNotFound);
}

Variant AdminSession::Authenticate(const Variant& password) {
  const auto lock = store_->Lock();
  const std::string given = Converted([&] { return password.ToAnsi(); });
  // Exact comparison of the ANSI text; a wrong password also ends an earlier successful
  // authentication of this session.
  if (given != store_->Data().apiPassword) {
    authenticated_ = false;
    Refuse(u8"Неверный пароль API", kErrAccessDenied);
  }
  authenticated_ = true;
  return Variant::FromBoolean(true);
}

Variant AdminSession::GetObjectList(int32_t kind, const Variant& parent) {
  const auto lock = store_->Lock();
  RequireAuthenticated();
  const AdminData& data = store_->Data();
  std::vector<Variant> rows;
  // Group rows: name, users in the group, and those of them that are Active().
  if (kind == kKindGroup) {
    for (const Group& group : data.groups) {
      rows.push_back(Variant::FromArray(
          {Text(group.name), GroupProperty(group, kGroupPropUserCount),
           Variant::FromInteger(static_cast<int32_t>(std::count_if(
               data.users.begin(), data.users.end(),
               [&](const User& u) { return u.group == group.name && u.Active(); })))}));
    }
    return Variant::FromArray(std::move(rows));
  }
  if (kind != kKindUser) Refuse(u8"Неизвестный вид объектов");
  const std::string group = Converted([&] { return parent.ToAnsi(); });
  // Empty text lists every user; a named group must exist.
  if (!group.empty() && !data.FindGroup(group)) {
    throw EAdminError(plat::Ansi(u8"Группа не найдена: ") + group, kErrNotFound);
  }
  for (const User& user : data.users) {
    if (group.empty() || user.group == group) rows.push_back(UserRow(user));
  }
  return Variant::FromArray(std::move(rows));
}

Variant AdminSession::GetUserRow(const Variant& id) {
  const auto lock = store_->Lock();
  return UserRow(NeedUser(id));
}

Variant AdminSession::UserRow(const User& user) {
  // All 20 columns start Null, and 12 to 18 are never set.
  std::vector<Variant> row(kUserColumnCount, Variant::Null());
  row[kColName] = Text(user.name);
  row[kColGuid] = Text(user.guid);
  row[kColGroup] = Text(user.group);
  row[kColLogin] = Text(user.login);
  row[kColState] = Variant::FromInteger(user.state);
  row[kColActive] = Variant::FromBoolean(user.Active());
  row[kColClientIp] = Text(user.clientIp);
  row[kColLastLogon] = Text(LogonText(user.lastLogon));
  row[kColSessions] = Variant::FromInteger(user.sessions);
  row[kColDiscount] = Variant::FromInteger(user.discount);
  row[kColHistoryCount] = Variant::FromInteger(static_cast<int32_t>(user.history.size()));
  row[kColPopupCount] = Variant::FromInteger(static_cast<int32_t>(user.popups.size()));
  row[kColBalance] = Variant::FromDouble(user.balance);
  return Variant::FromArray(std::move(row));
}

Variant AdminSession::UpdateObject(int32_t kind, const Variant& id, const Variant& group, const Variant& state,
                                   const Variant& login, int32_t discount, int32_t sessions,
                                   const Variant& balance, const Variant& name, const Variant& password) {
  const auto lock = store_->Lock();
  RequireAuthenticated();
  if (kind != kKindUser) Refuse(u8"Изменять можно только пользователей");
  User& user = NeedUser(id);
  // Edits go to a copy, so a refusal at any field leaves the user untouched.
  User changed = user;
  if (Given(group)) {
    changed.group = Converted([&] { return group.ToAnsi(); });
    if (!store_->Data().FindGroup(changed.group)) {
      throw EAdminError(plat::Ansi(u8"Группа не найдена: ") + changed.group, kErrNotFound);
    }
  }
  if (Given(state)) changed.state = Converted([&] { return state.ToInt32(); });
  if (Given(login)) changed.login = Converted([&] { return login.ToAnsi(); });
  // -1 leaves discount alone, 0 to 100 is stored, and 150 or -5 is refused.
  if (discount != -1) {
    if (discount < 0 || discount > 100) Refuse(u8"Скидка должна быть от 0 до 100");
    changed.discount = discount;
  }
  if (sessions != -1) {
    if (sessions < 0) Refuse(u8"Число сессий не может быть отрицательным");
    changed.sessions = sessions;
  }
  if (Given(balance)) changed.balance = static_cast<double>(Converted([&] { return balance.ToFloat(); }));
  if (Given(name)) changed.name = Converted([&] { return name.ToAnsi(); });
  // Given treats "" as absent, so no empty password can be set here.
  if (Given(password)) changed.password = Converted([&] { return password.ToAnsi(); });
  Apply(user, std::move(changed));
  return Variant::FromDouble(user.balance);
}

Variant AdminSession::SetBalanceState(const Variant& id, const Variant& balance, int32_t state,
                                      const Variant& operatorId, const Variant& comment) {
  const auto lock = store_->Lock();
  User& user = NeedUser(id);
  if (state < -1) Refuse(u8"Недопустимое состояние пользователя");
  BalanceChange change;
  change.operatorId = Converted([&] { return operatorId.ToAnsi(); });
  change.comment = Converted([&] { return comment.ToAnsi(); });
  change.time = NowUtc();
  change.oldBalance = user.balance;
  // Unlike Given, only Empty and the integer -1 keep the balance; Null or "" go to ToFloat, and
  // its failure becomes kErrInvalidArg.
  const bool keepBalance = balance.IsEmpty() || (IsIntegerType(balance.Type()) && balance.AsRawInteger() == -1);
  change.newBalance = keepBalance ? user.balance : static_cast<double>(Converted([&] { return balance.ToFloat(); }));
  change.state = state == -1 ? user.state : state;
  User changed = user;
  // A user that is not Active() and gets state 1 has sessions raised by 1 and lastLogon set to
  // this entry's time.
  if (!changed.Active() && change.state > 0) {
    ++changed.sessions;
    changed.lastLogon = change.time;
  }
  changed.balance = change.newBalance;
  changed.state = change.state;
  // The entry holds the old and new balance and is saved together with them by Apply.
  changed.history.push_back(std::move(change));
  Apply(user, std::move(changed));
  return Variant::FromDouble(user.balance);
}

Variant AdminSession::UserProperty(const User& user, int32_t propertyId) const {
  switch (propertyId) {
    case kPropName: return Text(user.name);
    case kPropGuid: return Text(user.guid);
    case kPropLogin: return Text(user.login);
    case kPropPassword: return Text(user.password);
    case kPropGroup: return Text(user.group);
    case kPropBalance: return Variant::FromDouble(user.balance);
    case kPropActive: return Variant::FromBoolean(user.Active());
    case kPropState: return Variant::FromInteger(user.state);
    // The balance as text from FloatToStr, next to the number of kPropBalance.
    case kPropBalanceText: return Text(plat::FloatToStr(user.balance));
    case kPropClientIp: return Text(user.clientIp);
    case kPropLastLogon: return Text(LogonText(user.lastLogon));
    case kPropSessions: return Variant::FromInteger(user.sessions);
    default:
      throw EAdminError(plat::Ansi(u8"Неизвестное свойство пользователя: ") + std::to_string(propertyId),
                        kErrInvalidArg);
  }
}

Variant AdminSession::GroupProperty(const Group& group, int32_t propertyId) const {
  if (propertyId == kGroupPropName) return Text(group.name);
  if (propertyId == kGroupPropUserCount) {
    const auto& users = store_->Data().users;
    // Counts every user of the group, active or not, unlike the third column of a group row.
    return Variant::FromInteger(static_cast<int32_t>(
        std::count_if(users.begin(), users.end(), [&](const User& u) { return u.group == group.name; })));
  }
  throw EAdminError(plat::Ansi(u8"Неизвестное свойство группы: ") + std::to_string(propertyId), kErrInvalidArg);
}

Variant AdminSession::GetProperties(int32_t kind, const Variant& id, const Variant& ids) {
  const auto lock = store_->Lock();
  RequireAuthenticated();
  // Refers to a user or group owned by the store and is called only while lock is held.
  std::function<Variant(int32_t)> read;
  if (kind == kKindUser) {
    const User& user = NeedUser(id);
    read = [this, &user](int32_t p) { return UserProperty(user, p); };
  } else if (kind == kKindGroup) {
    const std::string name = Converted([&] { return id.ToAnsi(); });
    const Group* group = store_->Data().FindGroup(name);
    if (!group) throw EAdminError(plat::Ansi(u8"Группа не найдена: ") + name, kErrNotFound);
    read = [this, group](int32_t p) { return GroupProperty(*group, p); };
  } else {
    Refuse(u8"Неизвестный вид объектов");
  }
  if (ids.Type() == plat::varByteArray) {
    std::vector<Variant> values;
    // Each byte is one id, so only ids 0 to 255 can be asked this way; bytes {0, 23} give [name,
    // balance].
    for (uint8_t p : ids.AsRawBytes()) values.push_back(read(p));
    return Variant::FromArray(std::move(values));
  }
  if (ids.Type() == plat::varVariantArray) {
    std::vector<Variant> values;
    for (const Variant& p : ids.AsRawArray()) values.push_back(read(Converted([&] { return p.ToInt32(); })));
    return Variant::FromArray(std::move(values));
  }
  // A single id gives the value itself, not a one-element array.
  return read(Converted([&] { return ids.ToInt32(); }));
}

void AdminSession::SetProperty(int32_t kind, const Variant& id, const Variant& propertyId, const Variant& value,
                               int32_t options) {
  const auto lock = store_->Lock();
  RequireAuthenticated();
  if (kind != kKindUser) Refuse(u8"Изменять можно только пользователей");
  if (options != 0) Refuse(u8"Недопустимые параметры записи свойства");
  User& user = NeedUser(id);
  const int32_t property = Converted([&] { return propertyId.ToInt32(); });
  // Converted to text for every property, before the id is checked.
  const std::string text = Converted([&] { return value.ToAnsi(); });
  User changed = user;
  switch (property) {
    case kPropName: changed.name = text; break;
    case kPropLogin: changed.login = text; break;
    case kPropPassword: changed.password = text; break;
    case kPropClientIp: changed.clientIp = text; break;
    case kPropGroup:
      if (!store_->Data().FindGroup(text)) throw EAdminError(plat::Ansi(u8"Группа не найдена: ") + text, kErrNotFound);
      changed.group = text;
      break;
    // Every other id, the balance and state ones included, is refused with kErrInvalidArg.
    default:
      throw EAdminError(plat::Ansi(u8"Свойство не изменяется: ") + std::to_string(property), kErrInvalidArg);
  }
  Apply(user, std::move(changed));
}

void AdminSession::SendPopup(const Variant& id, const Variant& text, int32_t options) {
  const auto lock = store_->Lock();
  User& user = NeedUser(id);
  User changed = user;
  // options are stored with the text and time, unchecked.
  changed.popups.push_back({Converted([&] { return text.ToAnsi(); }), NowUtc(), options});
  Apply(user, std::move(changed));
}

}  // namespace roro
