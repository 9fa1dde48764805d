// The three operations on the focused user of the list: the top-up, the
// password change and the reset. Each asks the operator what it needs, calls
// the server, updates the row and records the operation in the debt
// database and the journal. A top-up makes its records ready before the
// server is called and writes them only after its call succeeded, so a
// local failure found first moves no money.
#pragma once

#include <string>

#include "console/ArrearsLog.h"
#include "console/Settings.h"
#include "console/TIConnections.h"
#include "console/UserRecord.h"
#include "platform/classes/Component.h"

namespace console {

// What the writer is told about an operation on the row.
TUserParam UserParamOf(const TUserNodeData& row, uint8_t kind, long double sum = 0);

inline constexpr char kResetPassword[] = "60817";

class TUserOperations {
 public:
  // The dialogs are owned by owner (the main window) and centred on it.
  TUserOperations(TTIConnections& connection, const ConsoleSettings& settings, plat::TComponent* owner)
      : connection_(connection), settings_(settings), owner_(owner) {}

  // Each works on the focused row of the list and does nothing unless its
  // switch (AddMoney, ChangePass) is on and there is one (row not null);
  // true when the row was changed. A row whose server identifier is no GUID
  // is refused with a message before anything is asked.
  //
  // TopUp asks for the amount; then it holds, reads and changes in memory
  // the debt database (on credit) and the journal, and checks the pop-up
  // text. A failure there is told and the top-up ends with the server
  // untouched. Otherwise it adds the amount to the server's balance and the
  // row's and saves both records. Once the balance is written the top-up
  // counts, even when the pop-up to the user failed after it; a record that
  // still cannot be saved is told to the operator as not written.
  bool TopUp(TUserNodeData* row);
  // Asks for the new password and sets it; a failure is told to the operator.
  bool ChangePassword(TUserNodeData* row);
  // Sets the password to "60817" without asking and tells the operator.
  bool ResetPassword(TUserNodeData* row);

 private:
  TRecordTarget Records() const;
  // Appends the journal entry of a password set on the server; a failure is
  // told to the operator as not written.
  void RecordPasswordChange(const TUserParam& param);

  TTIConnections& connection_;
  const ConsoleSettings& settings_;
  plat::TComponent* owner_;
};

}  // namespace console
