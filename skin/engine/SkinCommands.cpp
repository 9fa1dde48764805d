/*
 * Routes the fixed SM_SKINCMD message to windows and controls, and gives a control's skin data its
 * common answer. Senders pack a code, and sometimes an argument, into WParam with SkinCmdWParam;
 * HandleSkinCommand unpacks both and either answers in place by setting message.Result and
 * returning true, or changes the data and returns false so the caller's own handling goes on. The
 * three skin-manager commands act only when LParam names the data's own manager. Windowed controls
 * are reached through a window that already exists, and windowless ones through Perform.
 */
#include "skin/engine/SkinCommands.h"

#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xCommonData.h"

namespace skin {

namespace {

// The name is registered once when the program starts; the number the
// system gives it is only kept.
const uint32_t registeredNumber = RegisterWindowMessageW(L"SM_SKINCMD");

// True while the component's state carries csDestroying; sends to such a control are dropped.
bool BeingDestroyed(const plat::TComponent* component) {
  return (component->ComponentState() & plat::csDestroying) != 0;
}

// The window of the data's owner: its control's, or its provider's form's.
HWND OwnerWindowOf(const TxCommonData& data) {
  // The control's own window is tried first and the provider's form second; only handles already
  // allocated count, so nothing is created here, and nullptr comes back when neither exists.
  auto* windowed = dynamic_cast<plat::TWinControl*>(data.OwnerControl);
  if (windowed && windowed->HandleAllocated()) return windowed->Handle();
  auto* provider = dynamic_cast<const TxSkinProvider*>(data.Owner);
  if (provider && provider->Form() && provider->Form()->HandleAllocated()) return provider->Form()->Handle();
  return nullptr;
}

}  // namespace

std::string ChangedSectionName;

uint32_t RegisteredSkinCmdNumber() { return registeredNumber; }

LRESULT SendSkinCmdToWnd(HWND wnd, uint16_t code, LPARAM lParam) {
  return SendMessageW(wnd, SM_SKINCMD, SkinCmdWParam(code), lParam);
}

LRESULT SendSkinCmdToControl(plat::TControl* control, uint16_t code, LPARAM lParam) {
  if (!control) return 0;
  if (auto* windowed = dynamic_cast<plat::TWinControl*>(control)) {
    if (BeingDestroyed(windowed) || !windowed->HandleAllocated()) return 0;
    return SendSkinCmdToWnd(windowed->Handle(), code, lParam);
  }
  // A windowless control has no HWND, so Perform delivers the message and hands back the control's
  // Result directly.
  return control->Perform(SM_SKINCMD, SkinCmdWParam(code), lParam);
}

LRESULT SendSkinCmd(plat::TControl* control, uint16_t code) { return SendSkinCmdToControl(control, code, 0); }

bool WndAnswersSkinCmd(HWND wnd, uint16_t code) { return SendSkinCmdToWnd(wnd, code, 0) == 1; }

LRESULT PerformSkinCmd(plat::TControl* control, uint16_t code, uint16_t argument, LPARAM lParam) {
  return control->Perform(SM_SKINCMD, SkinCmdWParam(code, argument), lParam);
}

bool HandleSkinCommand(plat::TMessage& message, TxCommonData* data) {
  if (!data || message.Msg != SM_SKINCMD) return false;
  // The codes that read the argument take exactly 1 as on, so an argument of 2 turns a flag off.
  const uint16_t argument = SkinCmdArgument(message.WParam);
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      // All three manager commands return false even when answered, so the control still handles
      // the message itself afterwards.
      if (IsOwnManager(*data, message.LParam)) AnswerSkinApplied(*data);
      return false;
    case SMC_SKINREMOVED:
      if (IsOwnManager(*data, message.LParam)) AnswerSkinRemoved(*data);
      return false;
    case SMC_REPAINTSKIN:
      if (IsOwnManager(*data, message.LParam)) AnswerRepaintSkin(*data);
      return false;
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_SETPAINTDEFERRED:
      data->PaintDeferred = argument == 1;
      return false;
    case SMC_SETPAINTLOCK:
      data->PaintLock = argument == 1;
      return false;
    case SMC_ISPAINTDEFERRED:
      // For example, CacheInvalid true with PaintDeferred false still answers 1; only both false
      // answers 0.
      message.Result = data->CacheInvalid || data->PaintDeferred ? 1 : 0;
      return true;
    case SMC_ISPARTLYHIDDEN:
      message.Result = data->PartlyHidden ? 1 : 0;
      return true;
    case SMC_INVALIDATEIFTRANSPARENT:
      if (argument == 1 && data->HasTransparency()) data->CacheInvalid = true;
      return false;
    case SMC_SECTIONCHANGED:
      AnswerSectionChanged(*data);
      return false;
    case SMC_SETREPAINTCHILD:
      // LParam is taken as a control pointer as it stands; 0 clears it.
      data->RepaintChild = reinterpret_cast<plat::TControl*>(message.LParam);
      return false;
    case SMC_INVALIDATECACHE:
      data->CacheInvalid = true;
      return false;
    case SMC_ISBGTEXTURED:
      return AnswerIsBgTextured(*data, message);
    case SMC_POSITIONCHANGED:
      AnswerPositionChanged(*data, argument);
      return false;
    case SMC_GETBGCOLOR:
      return AnswerGetBgColor(*data, message);
    case SMC_SETPARTLYHIDDEN:
      data->PartlyHidden = true;
      return false;
    case SMC_GETSECTIONINDEX:
      // Offset by one, so an unset section (-1) answers 0, as a window that does not handle the
      // command does, and section 0 answers 1.
      message.Result = data->SectionIndex + 1;
      return true;
    case SMC_GETBG:
      // Filled only when LParam points to a TSkinBgInfo; the message is passed on either way with
      // Result untouched.
      if (message.LParam)
        data->FillBgInfo(*reinterpret_cast<TSkinBgInfo*>(message.LParam), 0, OwnerWindowOf(*data));
      return false;
    case SMC_BGFLAGS:
      // LParam 1 asks for the flags to be worked out again and gives no answer; any other value
      // reads the stored flags back. Both count as answered.
      if (message.LParam == 1)
        data->UpdateBgFlags(true);
      else
        message.Result = data->BgFlags;
      return true;
    case SMC_GETAPPOBJECT:
      // The application pointer fits at full LRESULT width, yet false is returned so the caller's
      // handling follows.
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return false;
    default:
      return false;
  }
}

}  // namespace skin
