// The top-up, password change and reset of the focused user.
#include "console/UserOperations.h"

#include <optional>

#include "console/AddMoney.h"
#include "console/ChangePassF.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "skin/engine/SkinnedDialogs.h"

namespace console {
namespace {

void Tell(const std::string& text) { skin::SkinnedShowMessage(plat::AnsiToWide(text)); }

void Tell(std::string_view pattern, const std::string& userName) { Tell(plat::Format(pattern, {userName})); }

const std::string kLineBreak = "\r\n";

// Refuses a row whose server identifier is no GUID: nothing may be sent to
// the server or recorded for it.
bool RefusedWithoutGuid(const TUserNodeData& row) {
  if (HasServerGuid(row)) return false;
  Tell(plat::Ansi(u8"У пользователя [%s] нет верного GUID на сервере, операции с ним невозможны."), row.UserName.Str());
  return true;
}

}  // namespace

TUserParam UserParamOf(const TUserNodeData& row, uint8_t kind, long double sum) {
  return TUserParam{row.ElementName.Str(), row.Group.Str(), row.UserName.Str(), row.Login.Str(), sum, kind};
}

TRecordTarget TUserOperations::Records() const {
  TRecordTarget target;
  target.DataDBArrears = settings_.DataDBArrears;
  target.OpLog = settings_.OpLog;
  target.AdminID = settings_.AdminID;
  return target;
}

bool TUserOperations::TopUp(TUserNodeData* row) {
  if (!settings_.AddMoney || !row) return false;
  if (RefusedWithoutGuid(*row)) return false;
  const TAddMoneyResult answer = ShowAddMoneyDialog(owner_, row->UserName.Str());
  if (answer.ModalResult != plat::mrOk) return false;
  const TUserParam param = UserParamOf(*row, TUserParam::kTopUp, answer.Sum);
  const TRecordTarget target = Records();

  // Everything that could fail on this side is tried before the balance
  // changes, so that such a failure moves no money.
  std::optional<TPendingRecord> debt, journal;
  std::string step;
  try {
    step = plat::Ansi(u8"База долгов: ");
    if (answer.OnCredit) debt.emplace(kRecordDebt, param, target);
    step = plat::Ansi(u8"Журнал операций: ");
    journal.emplace(kRecordJournal, param, target);
    step = plat::Ansi(u8"Текст уведомления о пополнении: ");
    if (connection_.PopupEnabled) connection_.PopupText(answer.Sum);
  } catch (const plat::Exception& e) {
    Tell(plat::Format(plat::Ansi(u8"Баланс пользователя [%s] не пополнен, на сервере ничего не изменено."),
                      {row->UserName.Str()}) +
         kLineBreak + step + e.Message());
    return false;
  }

  // The server's journal is chosen by WriteJournal; the local one is always
  // written.
  if (!connection_.AddMoney(ServerGuidText(*row), settings_.WriteJournal, answer.Sum)) return false;
  row->Balans += answer.Sum;

  // The money is on the server now: a record that still cannot be written
  // is told, and the other one is written all the same.
  std::string missing;
  const auto save = [&missing](std::optional<TPendingRecord>& record, std::u8string_view what) {
    if (!record) return;
    try {
      record->Save();
    } catch (const plat::Exception& e) {
      missing += kLineBreak + plat::Ansi(what) + e.Message();
    }
  };
  save(debt, u8"Долг не записан в базу долгов: ");
  save(journal, u8"Пополнение не записано в журнал операций: ");
  if (!missing.empty()) {
    Tell(plat::Format(plat::Ansi(u8"Баланс пользователя [%s] на сервере пополнен на %m, но записано не всё. "
                                 u8"Не повторяйте пополнение."),
                      {row->UserName.Str(), answer.Sum}) +
         missing);
  }
  return true;
}

// The password is changed on the server before the journal is written; a
// journal that cannot be written is told, the row follows the server.
void TUserOperations::RecordPasswordChange(const TUserParam& param) {
  try {
    WriteUserRecord(kRecordJournal, param, Records());
  } catch (const plat::Exception& e) {
    Tell(plat::Format(plat::Ansi(u8"Пароль пользователя [%s] на сервере изменён, "
                                 u8"но запись не добавлена в журнал операций: "),
                      {param.UserName}) +
         e.Message());
  }
}

bool TUserOperations::ChangePassword(TUserNodeData* row) {
  if (!settings_.ChangePass || !row) return false;
  if (RefusedWithoutGuid(*row)) return false;
  const TResultChangePassForm answer = ShowChangePassDialog(owner_, row->UserName.Str());
  if (answer.ModalResult != plat::mrOk) return false;
  const TUserParam param = UserParamOf(*row, TUserParam::kPasswordChanged);
  if (!connection_.SetPassword(ServerGuidText(*row), answer.Pass)) {
    Tell(plat::Ansi(u8"Не удалось изменить пароль пользователя [%s]"), row->UserName.Str());
    return false;
  }
  row->Pass.Assign(answer.Pass);
  RecordPasswordChange(param);
  return true;
}

bool TUserOperations::ResetPassword(TUserNodeData* row) {
  if (!settings_.ChangePass || !row) return false;
  if (RefusedWithoutGuid(*row)) return false;
  const TUserParam param = UserParamOf(*row, TUserParam::kPasswordReset);
  if (!connection_.SetPassword(ServerGuidText(*row), kResetPassword)) return false;
  Tell(plat::Ansi(u8"Пароль пользователя [%s] успешно изменён на \"60817\"!"), row->UserName.Str());
  RecordPasswordChange(param);
  row->Pass.Assign(kResetPassword);
  return true;
}

}  // namespace console
