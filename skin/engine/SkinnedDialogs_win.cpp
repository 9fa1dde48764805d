// Until the skin engine draws its own boxes, the platform's message dialog
// stands in for them: same captions, icons, buttons and results. Its window
// class is the one the skin's window hook will take over.
#include "skin/engine/SkinnedDialogs.h"

namespace skin {

int SkinnedMessageDlg(std::u16string_view msg, plat::TMsgDlgType dlgType, plat::TMsgDlgButtons buttons, int helpCtx) {
  return plat::MessageDlg(msg, dlgType, buttons, helpCtx);
}

void SkinnedShowMessage(std::u16string_view msg) { plat::ShowMessage(msg); }

}  // namespace skin
