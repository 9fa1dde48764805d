// Until the skin engine draws its own boxes, the platform's message dialog
// stands in for them: same captions, icons, buttons and results. Its window
// class is the one the skin's window hook will take over.
#include "skin/engine/SkinnedDialogs.h"

#include "platform/win/Application.h"
#include "skin/windows/zDials.h"

namespace skin {

int SkinnedMessageDlg(std::u16string_view msg, plat::TMsgDlgType dlgType, plat::TMsgDlgButtons buttons, int helpCtx) {
  return plat::MessageDlg(msg, dlgType, buttons, helpCtx);
}

void SkinnedShowMessage(std::u16string_view msg) { plat::ShowMessage(msg); }

int SkinnedMessageBox(const std::u16string& text, const std::u16string& caption, UINT flags, int left, int top) {
  // The window hook moves the next skinned dialog to the forced place.
  struct ForcedPlace {
    ForcedPlace(int x, int y) {
      ForcedDialogLeft = x;
      ForcedDialogTop = y;
    }
    ~ForcedPlace() { ForcedDialogLeft = ForcedDialogTop = -1; }
  } place(left, top);
  return plat::Application().MessageBox(text, caption, flags);
}

}  // namespace skin
