// The top-up, password change and reset of the focused user.
#include "console/UserOperations.h"

#include "console/AddMoney.h"
#include "console/ChangePassF.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "skin/engine/SkinnedDialogs.h"

namespace console {
namespace {

void Tell(std::string_view pattern, const std::string& userName) {
  skin::SkinnedShowMessage(plat::AnsiToWide(plat::Format(pattern, {userName})));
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
  const TAddMoneyResult answer = ShowAddMoneyDialog(owner_, row->UserName.Str());
  if (answer.ModalResult != plat::mrOk) return false;
  const TUserParam param = UserParamOf(*row, TUserParam::kTopUp, answer.Sum);
  // The server's journal is chosen by WriteJournal; the local one is always
  // written.
  if (!connection_.AddMoney(ServerGuidText(*row), settings_.WriteJournal, answer.Sum)) return false;
  row->Balans += answer.Sum;
  const TRecordTarget records = Records();
  if (answer.OnCredit) WriteUserRecord(kRecordDebt, param, records);
  WriteUserRecord(kRecordJournal, param, records);
  return true;
}

bool TUserOperations::ChangePassword(TUserNodeData* row) {
  if (!settings_.ChangePass || !row) return false;
  const TResultChangePassForm answer = ShowChangePassDialog(owner_, row->UserName.Str());
  if (answer.ModalResult != plat::mrOk) return false;
  const TUserParam param = UserParamOf(*row, TUserParam::kPasswordChanged);
  if (!connection_.SetPassword(ServerGuidText(*row), answer.Pass)) {
    Tell(plat::Ansi(u8"Не удалось изменить пароль пользователя [%s]"), row->UserName.Str());
    return false;
  }
  row->Pass.Assign(answer.Pass);
  WriteUserRecord(kRecordJournal, param, Records());
  return true;
}

bool TUserOperations::ResetPassword(TUserNodeData* row) {
  if (!settings_.ChangePass || !row) return false;
  const TUserParam param = UserParamOf(*row, TUserParam::kPasswordReset);
  if (!connection_.SetPassword(ServerGuidText(*row), kResetPassword)) return false;
  Tell(plat::Ansi(u8"Пароль пользователя [%s] успешно изменён на \"60817\"!"), row->UserName.Str());
  WriteUserRecord(kRecordJournal, param, Records());
  row->Pass.Assign(kResetPassword);
  return true;
}

}  // namespace console
