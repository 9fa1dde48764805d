// TTIConnections: the server calls through the early-bound interface, with
// the failure handling that turns caught COM failures into error events.
#include "console/TIConnections.h"

#include "console/ServerArguments_win.h"

#include "platform/com/OleErrors.h"
#include "platform/com/OleVariant.h"
#include "platform/com/RemoteObject.h"
#include "platform/core/Variant.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"

namespace console {

namespace {

using plat::UniqueVariant;
using plat::Variant;

UniqueVariant Text(const std::string& ansi) { return TextArgument(ansi); }
UniqueVariant Integer(int32_t value) { return IntegerArgument(value); }

// Example: E_ACCESSDENIED 0x80070005 gives 5.
uint8_t LowByte(HRESULT hr) { return static_cast<uint8_t>(static_cast<uint32_t>(hr) & 0xFF); }

// The user properties a load asks for, in the order TParamData is filled from.
constexpr uint8_t kPropName = 0, kPropLogin = 5, kPropGroup = 8, kPropBalanceText = 48, kPropPassword = 6,
                  kPropActive = 44, kPropClientIp = 61, kPropLastLogon = 69, kPropCurrentBalance = 23;

// The ids as the array GetProperties takes.
UniqueVariant UserPropertyIds() {
  // LoadUsers reads the values by these positions: 0 name, 1 login, 2 group, 3 balance text, 4
  // password, 5 active, 6 client IP, 7 last logon. Reordering the ids without changing LoadUsers
  // fills the wrong fields.
  return plat::ToVARIANT(Variant::FromBytes(
      {kPropName, kPropLogin, kPropGroup, kPropBalanceText, kPropPassword, kPropActive, kPropClientIp, kPropLastLogon}));
}

}  // namespace

plat::ComPtr<IRoroDuroAdmin> TTIConnections::CreateServer(std::u16string_view serverName) {
  return plat::CreateRemoteComObject<IRoroDuroAdmin>(CLSID_CoRoroDuroAdmin, serverName);
}

// Throws when hr is a failure, passing server_ and the interface id to CheckHr.
void TTIConnections::Check(HRESULT hr) { plat::CheckHr(hr, server_.get(), IID_IRoroDuroAdmin); }

// Reports before dropping the server and the call thread. With Connected false, each operation
// reports not connected until Connect succeeds again.
void TTIConnections::Fail(uint8_t code, const std::string& msg) {
  DoError(code, msg);
  server_.reset();
  // A thread held up by a hung server is left to end by itself.
  calls_.reset();
  Connected = false;
}

// Only a proxy gets a call thread, limited by callLimit_; an in-process server keeps server_ and
// is called directly.
void TTIConnections::HandOverRemoteServer() {
  if (!plat::IsProxy(server_.get())) return;
  calls_ = std::make_unique<plat::ComCallThread>(server_.get(), IID_IRoroDuroAdmin, callLimit_);
  // Holding no proxy here, this thread never waits on the server again, not
  // even to release it.
  server_.reset();
}

// Calls go through the call thread when there is one and directly otherwise. With neither, for
// example after Fail, E_POINTER is thrown. The returned UniqueVariant owns the result.
UniqueVariant TTIConnections::Call(const ServerCall& call) {
  if (calls_) {
    return calls_->Run([call](IUnknown* server, VARIANT* result) {
      return call(static_cast<IRoroDuroAdmin*>(server), result);
    });
  }
  if (!server_) plat::OleCheck(E_POINTER);
  UniqueVariant result;
  Check(call(server_.get(), result.put()));
  return result;
}

// Creation failures of every EOleSysError kind are reported with the connect prefix. Connected is
// set only after Authenticate returns without throwing.
void TTIConnections::Connect(const std::string& serverName, const std::string& password) {
  if (Connected) return;
  try {
    server_ = CreateServer(plat::AnsiToWide(serverName));
    HandOverRemoteServer();
  } catch (const plat::EOleSysError& e) {
    Fail(LowByte(e.ErrorCode()), plat::Ansi(u8"Подключение к серверу: ") + e.Message());
    return;
  }
  try {
    Call([password](IRoroDuroAdmin* server, VARIANT* result) {
      return server->Authenticate(Text(password).get(), result);
    });
  } catch (const plat::EOleException& e) {
    // Only the server's refusal is caught here; a system COM error is the
    // program's to handle.
    Fail(LowByte(e.ErrorCode()), plat::Ansi(u8"Аутентификация на сервере: ") + e.Message());
    return;
  }
  Connected = true;
}

// Reports on every call that finds the connection down, so nested checks report more than once.
bool TTIConnections::CheckConnected() {
  if (Connected) return true;
  DoError(kErrNotConnected, plat::Ansi(u8"Ошибка обновления. Объек IRoroDuroAdmin не инициализирован!"));
  return false;
}

// rows is reset on entry and again on failure, so an Empty result means a failure was reported or
// nothing was returned.
void TTIConnections::ListObjects(uint8_t kind, const std::string& parent, UniqueVariant& rows) {
  rows.reset();
  if (!HasServer()) {
    CheckConnected();
    return;
  }
  try {
    rows = Call([kind, parent](IRoroDuroAdmin* server, VARIANT* result) {
      return server->GetObjectList(kind, Text(parent).get(), result);
    });
  } catch (const plat::EOleSysError& e) {
    rows.reset();
    Fail(kErrListObjects, plat::Ansi(u8"Ошибка при получении GUID пользователей. ") + e.Message());
  }
}

// LastIndex is set before the begin event. Each user costs one GetProperties call; a failing one
// reports 104 and returns without the end event, and the users already reported stay reported.
void TTIConnections::LoadUsers() {
  if (!CheckConnected()) return;
  UniqueVariant rowsVariant;
  ListObjects(kKindUser, "", rowsVariant);
  if (rowsVariant.get().vt == VT_EMPTY) return;
  const Variant rows = plat::FromVARIANT(rowsVariant.get());
  LastIndex = rows.ArrayHighBound();
  DoBeginUpdate();
  for (int32_t i = rows.ArrayLowBound(); i <= rows.ArrayHighBound(); ++i) {
    CurrentIndex = i;
    // Column 1 of a listing row is the GUID, read at a fixed index rather than from the row's low
    // bound.
    const std::string guid = rows.ArrayItem(i).ArrayItem(1).ToAnsi();
    UniqueVariant valuesVariant;
    try {
      valuesVariant = Call([guid](IRoroDuroAdmin* server, VARIANT* result) {
        return server->GetProperties(kKindUser, Text(guid).get(), UserPropertyIds().get(), result);
      });
    } catch (const plat::EOleSysError& e) {
      Fail(kErrLoadUsers, plat::Ansi(u8"Ошибка при получении данных пользователей. ") + e.Message());
      return;
    }
    const Variant values = plat::FromVARIANT(valuesVariant.get());
    const auto value = [&values](int32_t position) -> const Variant& {
      return values.ArrayItem(values.ArrayLowBound() + position);
    };
    TParamData data;
    data.GUID = guid;
    data.Group = value(2).ToAnsi();
    data.UserName = value(0).ToAnsi();
    data.Login = value(1).ToAnsi();
    data.Pass = value(4).ToAnsi();
    data.Balans = value(3).ToAnsi();
    data.UserActive = value(5).ToBool();
    data.ClientIP = value(6).ToAnsi();
    data.LogOn = value(7).ToAnsi();
    DoUserData(data);
  }
  DoEndUpdate();
}

bool TTIConnections::AddMoney(const std::string& guid, bool writeJournal, long double sum) {
  if (!CheckConnected()) return false;
  bool result = false;
  try {
    const UniqueVariant oldBalance = Call([guid](IRoroDuroAdmin* server, VARIANT* result) {
      return server->GetProperties(kKindUser, Text(guid).get(), Integer(kPropCurrentBalance).get(), result);
    });
    const long double newBalance = plat::FromVARIANT(oldBalance.get()).ToFloat() + sum;
    const double balance = static_cast<double>(newBalance);
    UniqueVariant written;
    if (writeJournal) {
      written = Call([guid, balance, admin = AdminID](IRoroDuroAdmin* server, VARIANT* result) {
        return server->SetBalanceState(Text(guid).get(), FloatArgument(balance).get(), -1, Text(admin).get(),
                                       Text("Quorvenda (" + admin + ")").get(), result);
      });
    } else {
      written = Call([guid, balance](IRoroDuroAdmin* server, VARIANT* result) {
        // Every field but the balance is passed as -1 or empty text.
        return server->UpdateObject(kKindUser, Text(guid).get(), Integer(-1).get(), Integer(-1).get(),
                                    Integer(-1).get(), -1, -1, FloatArgument(balance).get(), Text("").get(),
                                    Text("").get(), result);
      });
    }
    result = written.get().vt != VT_EMPTY;
    if (result && PopupEnabled) {
      const std::string text = PopupText(sum);
      Call([guid, text](IRoroDuroAdmin* server, VARIANT*) {
        return server->SendPopup(Text(guid).get(), Text(text).get(), 0);
      });
    }
  } catch (const plat::EOleSysError& e) {
    Fail(kErrAddMoney, plat::Ansi(u8"Ошибка при пополнении баланса. ") + e.Message());
  }
  return result;
}

std::string TTIConnections::PopupText(long double sum) const { return plat::Format(PopupMessage, {sum}); }

// Returns true whenever SetProperty does not throw; its result is not read.
bool TTIConnections::SetPassword(const std::string& guid, const std::string& newPassword) {
  if (!CheckConnected()) return false;
  try {
    Call([guid, newPassword](IRoroDuroAdmin* server, VARIANT*) {
      return server->SetProperty(kKindUser, Text(guid).get(), Integer(kPropPassword).get(), Text(newPassword).get(),
                                 0);
    });
  } catch (const plat::EOleSysError& e) {
    Fail(kErrSetPassword, plat::Ansi(u8"Ошибка при изменении пароля. ") + e.Message());
    return false;
  }
  return true;
}

// Each event is optional: with no handler set, the Do helpers do nothing.
void TTIConnections::DoError(uint8_t code, const std::string& msg) {
  if (OnError) OnError(this, code, msg);
}

void TTIConnections::DoUserData(const TParamData& data) {
  if (OnUserData) OnUserData(this, data);
}

void TTIConnections::DoBeginUpdate() {
  if (OnBeginUpdate) OnBeginUpdate(this);
}

void TTIConnections::DoEndUpdate() {
  if (OnEndUpdate) OnEndUpdate(this);
}

}  // namespace console
