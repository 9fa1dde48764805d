/*
 * Implements the placement component. At load it chains the owning form's OnShow, OnCloseQuery and
 * OnDestroy, so the first show restores, and an allowed close or a destruction saves, the window
 * placement, the version and optionally the active control under AppStoragePath. ResolvePath puts
 * the form's name in place of %FORM_NAME% before each save and restore. A window hook, attached
 * only while PreventResize or non-default MinMaxInfo needs it, adjusts WM_GETMINMAXINFO,
 * WM_NCHITTEST and WM_INITMENUPOPUP after the window's own handling. The Read and Write helpers
 * pass names through the storage's translation and join them to the path.
 */
#include "storage/St/StFormPlacement.h"

#include "platform/win/Application.h"

namespace storage {

TStFormPlacement::TStFormPlacement(plat::TComponent* owner)
    : plat::TComponent(owner), winHook_(new TStWindowHook(this)) {
  // Only a form owner gets the default options; any other owner leaves Options at 0.
  if (dynamic_cast<plat::TForm*>(owner)) Options = kDefaultPlacementOptions;
  // The hook calls this after the window has handled the message, so message.Result already holds
  // the window's own answer, such as the hit-test code.
  winHook_->SetAfterMessage([this](plat::TPersistent*, plat::TMessage& message, bool&) { PlacementHookMessage(message); });
}

TStFormPlacement::~TStFormPlacement() {
  // Going with the form: its handlers go with it.
  if (!(ComponentState() & plat::csDestroying)) {
    winHook_->SetControl(nullptr);
    UnchainFormEvents();
  }
}

// Null when the owner is not a form; callers check for that.
plat::TCustomForm* TStFormPlacement::Form() const { return dynamic_cast<plat::TCustomForm*>(Owner()); }

void TStFormPlacement::SetAppStorage(TStCustomAppStorage* value) {
  if (value == appStorage_) return;
  if (appStorage_) appStorage_->RemoveFreeNotification(this);
  appStorage_ = value;
  // The free notification lets Notification clear the pointer if the storage is freed first.
  if (appStorage_) appStorage_->FreeNotification(this);
}

void TStFormPlacement::Notification(plat::TComponent* component, plat::TOperation operation) {
  plat::TComponent::Notification(component, operation);
  if (operation == plat::opRemove && component == appStorage_) appStorage_ = nullptr;
}

void TStFormPlacement::SetAppStoragePath(const std::u16string& value) {
  appStoragePath_ = value;
  // For example, "MyPath" becomes "MyPath\". An empty path stays empty.
  if (!appStoragePath_.empty() && appStoragePath_.back() != u'\\') appStoragePath_ += u'\\';
  // While loading or designing, Loaded does the resolving instead.
  if (!(ComponentState() & (plat::csLoading | plat::csDesigning))) ResolvePath();
}

void TStFormPlacement::ResolvePath() {
  static constexpr std::u16string_view kMacro = u"%FORM_NAME%";
  const size_t at = appStoragePath_.find(kMacro);
  // Only the first occurrence is replaced. After that the path holds no macro, so later calls
  // change nothing. Without an owner the macro stays.
  if (at == std::u16string::npos || !Owner()) return;
  if (plat::TCustomForm* form = Form()) {
    std::u16string name;
    // Each byte of the name is widened as Latin-1, not decoded as UTF-8.
    for (const char c : form->Name()) name += static_cast<char16_t>(static_cast<unsigned char>(c));
    appStoragePath_.replace(at, kMacro.size(), name);
  }
}

void TStFormPlacement::Loaded() {
  // Read before the base Loaded so that the events are chained only when this call ends a load.
  const bool wasLoading = ComponentState() & plat::csLoading;
  plat::TComponent::Loaded();
  if (ComponentState() & plat::csDesigning) return;
  ResolvePath();
  if (wasLoading) ChainFormEvents();
  SyncHookAttachment();
}

void TStFormPlacement::SyncHookAttachment() {
  const bool needed = preventResize_ || !minMaxInfo_.IsDefault();
  winHook_->SetControl(needed ? Form() : nullptr);
}

void TStFormPlacement::SetMinMaxInfo(const TStWinMinMaxInfo& value) {
  if (value == minMaxInfo_) return;
  minMaxInfo_ = value;
  // UpdatePlacement returns at once while limits are set; it re-applies the placement only when
  // they go back to the defaults.
  UpdatePlacement();
  // During loading, Loaded attaches or detaches the hook instead.
  if (!(ComponentState() & plat::csLoading)) SyncHookAttachment();
}

void TStFormPlacement::SetPreventResize(bool value) {
  // Without a form the request is ignored and PreventResize stays false.
  if (!Form() || value == preventResize_) return;
  preventResize_ = value;
  UpdatePlacement();
  AdjustBorderIcons();
  if (!(ComponentState() & plat::csLoading)) SyncHookAttachment();
}

void TStFormPlacement::AdjustBorderIcons() {
  plat::TCustomForm* form = Form();
  if (!form || (ComponentState() & plat::csDesigning)) return;
  // Remembers whether the form had a maximise button, so unfreezing can give it back.
  if (preventResize_) defMaximize_ = form->BorderIcons() & plat::biMaximize;
  const bool wasActive = Active;
  // Active is off while the icons change, so a chained show or close handler that runs in the
  // meantime neither restores nor saves.
  Active = false;
  // A dialog border never gets the maximise button.
  if (preventResize_ || !defMaximize_ || form->BorderStyle() == plat::bsDialog)
    form->SetBorderIcons(form->BorderIcons() & ~plat::biMaximize);
  else
    form->SetBorderIcons(form->BorderIcons() | plat::biMaximize);
  Active = wasActive;
}

void TStFormPlacement::PlacementHookMessage(plat::TMessage& message) {
  plat::TCustomForm* form = Form();
  if (preventResize_ && form) {
    switch (message.Msg) {
      case WM_GETMINMAXINFO:
        // Before the window is visible, the system's sizes pass through unchanged; a Result of 1
        // marks the message as handled either way.
        if (form->HandleAllocated() && IsWindowVisible(form->Handle())) {
          auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
          info->ptMinTrackSize = {form->Width(), form->Height()};
          info->ptMaxTrackSize = {form->Width(), form->Height()};
        }
        message.Result = 1;
        return;
      case WM_NCHITTEST:
        // HTLEFT through HTBOTTOMRIGHT are the frame's sizing hits. Turning them into HTNOWHERE
        // stops the frame from being dragged.
        if (message.Result >= HTLEFT && message.Result <= HTBOTTOMRIGHT) message.Result = HTNOWHERE;
        return;
      case WM_INITMENUPOPUP:
        // A non-zero high word marks the window menu; only there are Size and Maximize greyed.
        if (HIWORD(message.LParam) != 0) {
          auto menu = reinterpret_cast<HMENU>(message.WParam);
          EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
          EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
          message.Result = 1;
        }
        return;
      default:
        return;
    }
  }
  if (message.Msg != WM_GETMINMAXINFO) return;
  auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
  const TStWinMinMaxInfo& m = minMaxInfo_;
  if (m.IsDefault()) {
    // With no limits, only the maximised position is set, to the origin.
    info->ptMaxPosition = {0, 0};
  } else {
    // A 0 keeps the system's value. For example, MinTrackWidth 333 replaces the system's minimum
    // width, while a MaxTrackWidth of 0 leaves the system's maximum width.
    const auto take = [](LONG& target, int32_t value) {
      if (value) target = value;
    };
    take(info->ptMaxPosition.x, m.MaxPosLeft);
    take(info->ptMaxPosition.y, m.MaxPosTop);
    take(info->ptMaxSize.x, m.MaxSizeWidth);
    take(info->ptMaxSize.y, m.MaxSizeHeight);
    take(info->ptMaxTrackSize.x, m.MaxTrackWidth);
    take(info->ptMaxTrackSize.y, m.MaxTrackHeight);
    take(info->ptMinTrackSize.x, m.MinTrackWidth);
    take(info->ptMinTrackSize.y, m.MinTrackHeight);
  }
  message.Result = 1;
}

void TStFormPlacement::ChainFormEvents() {
  plat::TCustomForm* form = Form();
  // chained_ stops a second chaining, which would store this object's own handlers as the form's
  // and make them call themselves.
  if (!form || chained_) return;
  chained_ = true;
  savedOnShow_ = form->OnShow;
  savedOnCloseQuery_ = form->OnCloseQuery;
  savedOnDestroy_ = form->OnDestroy;
  // Captured before a freeze can remove the button.
  defMaximize_ = form->BorderIcons() & plat::biMaximize;
  if (preventResize_) AdjustBorderIcons();
  form->OnShow = [this](plat::TPersistent* sender) {
    // Restores only on the first show, and before the form's own handler, so that handler sees the
    // restored state.
    if (Active && appStorage_ && !restored_) Guarded([this] { RestoreFormPlacement(); });
    if (savedOnShow_) savedOnShow_(sender);
  };
  form->OnCloseQuery = [this](plat::TPersistent* sender, bool& canClose) {
    // The form's handler runs first so it can refuse the close; the save needs the window handle,
    // because the placement is read from the window.
    if (savedOnCloseQuery_) savedOnCloseQuery_(sender, canClose);
    plat::TCustomForm* f = Form();
    if (canClose && Active && appStorage_ && f && f->HandleAllocated()) Guarded([this] { SaveFormPlacement(); });
  };
  form->OnDestroy = [this](plat::TPersistent* sender) {
    // Skipped when a close has already saved since the last restore.
    if (Active && appStorage_ && !saved_) Guarded([this] { SaveFormPlacement(); });
    if (savedOnDestroy_) savedOnDestroy_(sender);
  };
}

void TStFormPlacement::UnchainFormEvents() {
  plat::TCustomForm* form = Form();
  if (!form || !chained_) return;
  chained_ = false;
  form->OnShow = savedOnShow_;
  form->OnCloseQuery = savedOnCloseQuery_;
  form->OnDestroy = savedOnDestroy_;
}

void TStFormPlacement::Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    // An exception from a save or restore goes to the application's handler instead of leaving the
    // form's event.
    plat::Application().HandleException(std::current_exception());
  }
}

void TStFormPlacement::SaveFormPlacement() {
  if (!appStorage_) return;
  ResolvePath();
  if (BeforeSavePlacement) BeforeSavePlacement(this);
  // The version is written unless checking is off, even when the options write no placement.
  if (VersionCheck != fpvcNocheck) WriteInt(u"FormVersion", Version);
  DoSavePlacement();
  SavePlacement();
  if (AfterSavePlacement) AfterSavePlacement(this);
  // Set only after every step; if a step throws, saved_ stays false and OnDestroy tries the save
  // again.
  saved_ = true;
}

void TStFormPlacement::SavePlacement() {
  plat::TCustomForm* form = Form();
  // fpActiveControl alone writes no placement. Any other option set writes the placement, plus the
  // active control's name when that bit is included.
  if (!form || Options == PlacementBit(fpActiveControl)) return;
  WriteFormPlacement(*form, *appStorage_, appStoragePath_, Options);
  if ((Options & PlacementBit(fpActiveControl)) && form->ActiveControl()) {
    std::u16string name;
    for (const char c : form->ActiveControl()->Name()) name += static_cast<char16_t>(static_cast<unsigned char>(c));
    appStorage_->WriteString(appStoragePath_ + u"ActiveControl", name);
  }
}

void TStFormPlacement::RestoreFormPlacement() {
  bool passes = true;
  if (appStorage_) {
    ResolvePath();
    // Cleared so the next close or destruction saves again.
    saved_ = false;
    const int32_t stored = ReadInt(u"FormVersion", 0);
    // Traced: stored 1 and Version 2 with fpvcCheckGreaterEqual gives 1 >= 2, which is false, so
    // the restore is skipped. A missing key reads as 0 and passes for Version 0.
    passes = VersionCheck == fpvcNocheck || (VersionCheck == fpvcCheckGreaterEqual && stored >= Version) ||
             (VersionCheck == fpvcCheckEqual && stored == Version);
    if (passes) {
      if (BeforeRestorePlacement) BeforeRestorePlacement(this);
      RestorePlacement();
      // Set before the OnRestorePlacement handler runs, so the handler sees Restored() true.
      restored_ = true;
      DoRestorePlacement();
      plat::TCustomForm* form = Form();
      if ((Options & PlacementBit(fpActiveControl)) && form) {
        const std::u16string name =
            appStorage_->ReadString(TStCustomAppStorage::ConcatPaths({appStoragePath_, u"ActiveControl"}), u"");
        std::string ansi;
        // Narrowed character by character, the reverse of the widening used when saving.
        for (const char16_t c : name) ansi += static_cast<char>(c);
        auto* control = dynamic_cast<plat::TWinControl*>(form->FindComponent(ansi));
        // A control that is missing, not windowed or cannot take focus leaves the active control
        // unchanged.
        if (control && control->CanFocus()) form->SetActiveControl(control);
      }
      if (AfterRestorePlacement) AfterRestorePlacement(this);
    }
  }
  // Set even without a storage or after a failed check, so the show handler does not try again.
  restored_ = true;
  UpdatePlacement();
}

void TStFormPlacement::RestorePlacement() {
  if (plat::TCustomForm* form = Form()) ReadFormPlacement(*form, *appStorage_, appStoragePath_, Options);
}

void TStFormPlacement::DoSavePlacement() {
  if (OnSavePlacement) OnSavePlacement(this);
}

void TStFormPlacement::DoRestorePlacement() {
  if (OnRestorePlacement) OnRestorePlacement(this);
}

void TStFormPlacement::UpdatePlacement() {
  plat::TCustomForm* form = Form();
  // No effect without a window or while loading.
  if (!form || !form->HandleAllocated() || (ComponentState() & plat::csLoading)) return;
  // The hook's limits or the resize freeze own the maximised size and position, so the placement
  // is left alone.
  if (preventResize_ || !minMaxInfo_.IsDefault()) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  HWND window = form->Handle();
  if (!GetWindowPlacement(window, &placement)) return;
  // Keeps a hidden window hidden, since SetWindowPlacement shows the window according to showCmd.
  if (!IsWindowVisible(window)) placement.showCmd = SW_HIDE;
  int x = 0, y = 0;
  switch (form->BorderStyle()) {
    case plat::bsNone: break;
    case plat::bsSingle: case plat::bsToolWindow:
      x = GetSystemMetrics(SM_CXBORDER), y = GetSystemMetrics(SM_CYBORDER);
      break;
    case plat::bsSizeable: case plat::bsSizeToolWin:
      x = GetSystemMetrics(SM_CXFRAME), y = GetSystemMetrics(SM_CYFRAME);
      break;
    case plat::bsDialog:
      x = GetSystemMetrics(SM_CXDLGFRAME), y = GetSystemMetrics(SM_CYDLGFRAME);
      break;
  }
  // The maximised position is pushed out by the border width; for example, a sizeable frame with
  // SM_CXFRAME 4 gives x = -4.
  placement.ptMaxPosition = {-x, -y};
  SetWindowPlacement(window, &placement);
}

// ---- Key access ----

std::u16string TStFormPlacement::KeyPath(const std::u16string& name, bool reading) {
  // The reading flag is handed to the storage's name translation, and the translated name is
  // joined below the path.
  return TStCustomAppStorage::ConcatPaths({appStoragePath_, appStorage_->TranslatePropertyName(this, name, reading)});
}

std::u16string TStFormPlacement::ReadString(const std::u16string& name, const std::u16string& defaultValue) {
  // With no storage or an empty name, the default comes back without touching the storage; the
  // other helpers do the same.
  return appStorage_ && !name.empty() ? appStorage_->ReadString(KeyPath(name, true), defaultValue) : defaultValue;
}

void TStFormPlacement::WriteString(const std::u16string& name, const std::u16string& value) {
  if (appStorage_ && !name.empty()) appStorage_->WriteString(KeyPath(name, false), value);
}

bool TStFormPlacement::ReadBool(const std::u16string& name, bool defaultValue) {
  return appStorage_ && !name.empty() ? appStorage_->ReadBoolean(KeyPath(name, true), defaultValue) : defaultValue;
}

void TStFormPlacement::WriteBool(const std::u16string& name, bool value) {
  if (appStorage_ && !name.empty()) appStorage_->WriteBoolean(KeyPath(name, false), value);
}

int32_t TStFormPlacement::ReadInt(const std::u16string& name, int32_t defaultValue) {
  return appStorage_ && !name.empty() ? appStorage_->ReadInteger(KeyPath(name, true), defaultValue) : defaultValue;
}

void TStFormPlacement::WriteInt(const std::u16string& name, int32_t value) {
  if (appStorage_ && !name.empty()) appStorage_->WriteInteger(KeyPath(name, false), value);
}

long double TStFormPlacement::ReadFloat(const std::u16string& name, long double defaultValue) {
  return appStorage_ && !name.empty() ? appStorage_->ReadFloat(KeyPath(name, true), defaultValue) : defaultValue;
}

void TStFormPlacement::WriteFloat(const std::u16string& name, long double value) {
  if (appStorage_ && !name.empty()) appStorage_->WriteFloat(KeyPath(name, false), value);
}

double TStFormPlacement::ReadDateTime(const std::u16string& name, double defaultValue) {
  return appStorage_ && !name.empty() ? appStorage_->ReadDateTime(KeyPath(name, true), defaultValue) : defaultValue;
}

void TStFormPlacement::WriteDateTime(const std::u16string& name, double value) {
  if (appStorage_ && !name.empty()) appStorage_->WriteDateTime(KeyPath(name, false), value);
}

}  // namespace storage
