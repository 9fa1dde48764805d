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

uint8_t LowByte(HRESULT hr) { return static_cast<uint8_t>(static_cast<uint32_t>(hr) & 0xFF); }

// The user properties a load asks for, in the order TParamData is filled from.
constexpr uint8_t kPropName = 0, kPropLogin = 5, kPropGroup = 8, kPropBalanceText = 48, kPropPassword = 6,
                  kPropActive = 44, kPropClientIp = 61, kPropLastLogon = 69, kPropCurrentBalance = 23;

}  // namespace

plat::ComPtr<IRoroDuroAdmin> TTIConnections::CreateServer(std::u16string_view serverName) {
  return plat::CreateRemoteComObject<IRoroDuroAdmin>(CLSID_CoRoroDuroAdmin, serverName);
}

void TTIConnections::Check(HRESULT hr) { plat::CheckHr(hr, server_.get(), IID_IRoroDuroAdmin); }

void TTIConnections::Fail(uint8_t code, const std::string& msg) {
  DoError(code, msg);
  server_.reset();
  Connected = false;
}

void TTIConnections::Connect(const std::string& serverName, const std::string& password) {
  if (Connected) return;
  try {
    server_ = CreateServer(plat::AnsiToWide(serverName));
  } catch (const plat::EOleSysError& e) {
    Fail(LowByte(e.ErrorCode()), plat::Ansi(u8"Подключение к серверу: ") + e.Message());
    return;
  }
  try {
    UniqueVariant result;
    Check(server_->Authenticate(Text(password).get(), result.put()));
  } catch (const plat::EOleException& e) {
    // Only the server's refusal is caught here; a system COM error is the
    // program's to handle.
    Fail(LowByte(e.ErrorCode()), plat::Ansi(u8"Аутентификация на сервере: ") + e.Message());
    return;
  }
  Connected = true;
}

bool TTIConnections::CheckConnected() {
  if (Connected) return true;
  DoError(kErrNotConnected, plat::Ansi(u8"Ошибка обновления. Объек IRoroDuroAdmin не инициализирован!"));
  return false;
}

void TTIConnections::ListObjects(uint8_t kind, const std::string& parent, UniqueVariant& rows) {
  rows.reset();
  if (!server_) {
    CheckConnected();
    return;
  }
  try {
    Check(server_->GetObjectList(kind, Text(parent).get(), rows.put()));
  } catch (const plat::EOleSysError& e) {
    rows.reset();
    Fail(kErrListObjects, plat::Ansi(u8"Ошибка при получении GUID пользователей. ") + e.Message());
  }
}

void TTIConnections::LoadUsers() {
  if (!CheckConnected()) return;
  UniqueVariant rowsVariant;
  ListObjects(kKindUser, "", rowsVariant);
  if (rowsVariant.get().vt == VT_EMPTY) return;
  const Variant rows = plat::FromVARIANT(rowsVariant.get());
  LastIndex = rows.ArrayHighBound();
  const UniqueVariant ids = plat::ToVARIANT(Variant::FromBytes({kPropName, kPropLogin, kPropGroup, kPropBalanceText,
                                                                 kPropPassword, kPropActive, kPropClientIp,
                                                                 kPropLastLogon}));
  DoBeginUpdate();
  for (int32_t i = rows.ArrayLowBound(); i <= rows.ArrayHighBound(); ++i) {
    CurrentIndex = i;
    const std::string guid = rows.ArrayItem(i).ArrayItem(1).ToAnsi();
    UniqueVariant valuesVariant;
    try {
      Check(server_->GetProperties(kKindUser, Text(guid).get(), ids.get(), valuesVariant.put()));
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
    UniqueVariant oldBalance;
    Check(server_->GetProperties(kKindUser, Text(guid).get(), Integer(kPropCurrentBalance).get(), oldBalance.put()));
    const long double newBalance = plat::FromVARIANT(oldBalance.get()).ToFloat() + sum;
    const UniqueVariant balance = FloatArgument(static_cast<double>(newBalance));
    UniqueVariant written;
    if (writeJournal) {
      Check(server_->SetBalanceState(Text(guid).get(), balance.get(), -1, Text(AdminID).get(),
                                     Text("Quorvenda (" + AdminID + ")").get(), written.put()));
    } else {
      Check(server_->UpdateObject(kKindUser, Text(guid).get(), Integer(-1).get(), Integer(-1).get(),
                                  Integer(-1).get(), -1, -1, balance.get(), Text("").get(), Text("").get(),
                                  written.put()));
    }
    result = written.get().vt != VT_EMPTY;
    if (result && PopupEnabled) {
      Check(server_->SendPopup(Text(guid).get(), Text(PopupText(sum)).get(), 0));
    }
  } catch (const plat::EOleSysError& e) {
    Fail(kErrAddMoney, plat::Ansi(u8"Ошибка при пополнении баланса. ") + e.Message());
  }
  return result;
}

std::string TTIConnections::PopupText(long double sum) const { return plat::Format(PopupMessage, {sum}); }

bool TTIConnections::SetPassword(const std::string& guid, const std::string& newPassword) {
  if (!CheckConnected()) return false;
  try {
    Check(server_->SetProperty(kKindUser, Text(guid).get(), Integer(kPropPassword).get(), Text(newPassword).get(), 0));
  } catch (const plat::EOleSysError& e) {
    Fail(kErrSetPassword, plat::Ansi(u8"Ошибка при изменении пароля. ") + e.Message());
    return false;
  }
  return true;
}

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
