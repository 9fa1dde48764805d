/*
 * Builds the top-up dialog's answer from its modal result, amount text and credit flag.
 */
#include "console/AddMoneyResult.h"

#include <cmath>

#include "platform/core/Numbers.h"
#include "xml/AnsiText.h"

namespace console {

TAddMoneyResult AddMoneyResult(int32_t modalResult, std::string_view amount, bool onCredit) {
  TAddMoneyResult result;
  result.OnCredit = onCredit;
  result.ModalResult = modalResult;
  long double sum = 0;
  // Balances travel to the server as doubles.
  if (xml::IsDecimalNumber(amount) && plat::TryStrToFloat(amount, sum) && std::isfinite(static_cast<double>(sum))) {
    result.Sum = sum;
  } else {
    // A bad amount turns any button into Cancel, so it is never taken as OK; the credit flag is
    // still kept.
    result.ModalResult = 2;
    result.Sum = 0;
  }
  return result;
}

}  // namespace console
