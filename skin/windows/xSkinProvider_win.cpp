// The form provider's life and its window procedure: the skin commands it
// answers in every state, what it does while the form is not skinned, and
// the skinned form's commands and messages. Painting, metrics and the
// mouse have files of their own.
#include "skin/windows/xSkinProvider.h"

#include "platform/win/Application.h"
#include "platform/win/Menus.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinableMenus.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/windows/xCoverWindow_win.h"
#include "skin/windows/xMDIForm.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zScrollWnd.h"

namespace skin {

TxSkinProvider::TxSkinProvider(plat::TComponent* owner)
    : plat::TComponent(owner),
      form_(OwnerFormOf(owner)),
      titleButtons_(std::make_unique<TxTitleButtons>(this)),
      titleIcon_(std::make_unique<TxTitleIcon>()) {
  skinData_ = std::make_unique<TxCommonData>(this, false);
  skinData_->SetSkinSection("FORM");
  skinData_->ControlKind = kKindProvider;
  if (!form_) return;
  // A nonzero ControlState when the provider is built makes skin painting start deferred.
  if (form_->ControlState() != 0) skinData_->SetPaintDeferred(true);
  // One provider per form: a second one stays detached.
  for (int i = 0; i < form_->ComponentCount(); ++i) {
    auto* other = dynamic_cast<TxSkinProvider*>(form_->Components(i));
    if (other && other != this) {
      // Clearing form_ makes every later form_ check fail, so this second provider never replaces
      // the window procedure and never registers; attached_ is not set on this path.
      form_ = nullptr;
      return;
    }
  }
  // At design time the form keeps its own window procedure and no bitmaps are made.
  if (ComponentState() & plat::csDesigning) return;
  buttonsBg_ = std::make_unique<plat::TBitmap>();
  menuLineBg_ = std::make_unique<plat::TBitmap>();
  menuLineBg_->SetPixelFormat(plat::pf24bit);
  // The old procedure is saved before the new one is set, because CallOld forwards to it and the
  // destructor puts it back. The lambda captures this, so the form must not call it after the
  // provider is gone.
  savedWndProc_ = form_->WindowProc;
  form_->WindowProc = [this](plat::TMessage& message) { FormWndProc(message); };
  attached_ = true;
  RegisterSkinProvider(form_);
  AfterConstruction();
}

// The form is prepared here only when a manager exists, is active, and the provider is not being
// designed; otherwise Loaded or a later skin command does it.
void TxSkinProvider::AfterConstruction() {
  TxSkinManager* manager = Manager();
  if (manager && manager->Active() && !(ComponentState() & plat::csDesigning)) PrepareForm();
}

// The saved window procedure is restored only when this provider did the hooking and still has a
// form. A running border drag is stopped and every glow effect is hidden, both the title buttons'
// and the four caption buttons', so none outlives the provider.
TxSkinProvider::~TxSkinProvider() {
  ReleaseMDIAdapter();
  if (attached_ && form_) {
    UnregisterSkinProvider(form_);
    form_->WindowProc = savedWndProc_;
  }
  if (drag_.active) StopBorderDrag();
  if (titleButtons_) {
    for (int i = 0; i < titleButtons_->Count(); ++i) HideGlowEffect(titleButtons_->Items(i).Button.GlowID);
  }
  for (TxCaptionButton* b : {&buttons_.Min, &buttons_.Max, &buttons_.Close, &buttons_.Help}) HideGlowEffect(b->GlowID);
}

TxSkinManager* TxSkinProvider::Manager() const { return skinData_->SkinManager(); }

void TxSkinProvider::FreeCachedImage() {
  CachedImage.reset();
  titleCopy_.reset();
}

bool TxSkinProvider::Skinned() const { return skinData_->IsSkinned(true); }

bool TxSkinProvider::FormShowing() const { return form_ && form_->HandleAllocated() && form_->Showing(); }

// This is true when there is no form at all, so every path it guards also stops for a detached
// provider.
bool TxSkinProvider::FormBeingDestroyed() const {
  return !form_ || (form_->ComponentState() & plat::csDestroying) || (ComponentState() & plat::csDestroying);
}

// Gives a snapshot of the caption's inputs. With a live handle the window state comes from the
// window itself, and IsIconic is tested first, so a minimized form that was maximized reports
// Minimized. Without a handle it falls back to the form's WindowState property.
CaptionForm TxSkinProvider::CaptionState() const {
  CaptionForm f;
  if (!form_) return f;
  f.BorderStyle = static_cast<FormBorder>(form_->BorderStyle());
  const plat::TBorderIcons icons = form_->BorderIcons();
  f.BiMinimize = (icons & plat::biMinimize) != 0;
  f.BiMaximize = (icons & plat::biMaximize) != 0;
  f.BiHelp = (icons & plat::biHelp) != 0;
  if (form_->HandleAllocated()) {
    HWND wnd = form_->Handle();
    f.WindowState = IsIconic(wnd)   ? FormWindowState::Minimized
                    : IsZoomed(wnd) ? FormWindowState::Maximized
                                    : FormWindowState::Normal;
  } else {
    f.WindowState = static_cast<FormWindowState>(form_->WindowState());
  }
  f.MDIChild = form_->FormStyle() == plat::fsMDIChild;
  f.SysMenuTaken = sysMenuTaken_;
  plat::TApplication* application = plat::detail::CurrentApplication();
  f.IsMainForm = application && application->MainForm() == form_;
  return f;
}

// --- Properties ---

void TxSkinProvider::SetCaptionAlignment(plat::TAlignment value) {
  // Equal values return early so that setting a property again causes no non-client repaint.
  if (captionAlignment_ == value) return;
  captionAlignment_ = value;
  InvalidateNonClient();
}

void TxSkinProvider::SetShowAppIcon(bool value) {
  if (showAppIcon_ == value) return;
  showAppIcon_ = value;
  InvalidateNonClient();
}

void TxSkinProvider::SetTitleSkin(const std::string& value) {
  if (titleSkin_ == value) return;
  titleSkin_ = value;
  InvalidateNonClient();
}

// The global colour is applied only when the form is skinned, the new value is on, a manager
// exists and the skin data has no custom colour. In every other case the form is reset to
// clBtnFace, including turning the option off.
void TxSkinProvider::SetUseGlobalColor(bool value) {
  if (useGlobalColor_ == value) return;
  useGlobalColor_ = value;
  if (!form_) return;
  TxSkinManager* manager = Manager();
  if (Skinned() && value && manager && !skinData_->CustomColor())
    form_->SetColor(manager->GlobalColorRGB());
  else
    form_->SetColor(plat::clBtnFace);
}

// Turning this on restyles the system menu, and on a showing skinned form it drops the cached
// title and forces a synchronous frame redraw. Turning it off hands the frame back to the system:
// theme reset, scroll helper dropped, WS_SYSMENU restored if it was taken, window region cleared
// and the frame redrawn.
void TxSkinProvider::SetDrawNonClientArea(bool value) {
  if (DrawNonClientArea == value) return;
  DrawNonClientArea = value;
  if (!form_ || (ComponentState() & plat::csDesigning) || !form_->HandleAllocated()) return;
  HWND wnd = form_->Handle();
  if (value) {
    SetSysMenuStyle(true);
    if (FormShowing() && Skinned()) {
      skinData_->CacheInvalid = true;
      titleCopy_.reset();
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
      UpdateFormScrollWnd();
    }
    return;
  }
  // This is skipped when the theme function is not available. Null class lists in SetWindowTheme
  // restore the window's default theme.
  if (SetWindowThemeFunc setTheme = SetWindowThemeProc()) setTheme(wnd, nullptr, nullptr);
  formScrollWnd_.reset();
  // WS_SYSMENU is put back only when sysMenuTaken_ says it was taken, and the flag is then cleared
  // so this runs once.
  if (sysMenuTaken_) SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_SYSMENU);
  sysMenuTaken_ = false;
  if (FormShowing()) SetWindowRgn(wnd, nullptr, TRUE);
  RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

// Uses the same colour rules as SetUseGlobalColor but does not test Skinned and never resets the
// colour to clBtnFace.
void TxSkinProvider::ApplyGlobalColor() {
  TxSkinManager* manager = Manager();
  if (form_ && manager && useGlobalColor_ && !skinData_->CustomColor()) form_->SetColor(manager->GlobalColorRGB());
}

// --- Life ---

void TxSkinProvider::Loaded() {
  // After streaming, the work is done only with a manager, outside design time and when skinned.
  // Adapting the controls, preparing the form, refreshing the system menu and connecting the MDI
  // helper happen in that order.
  plat::TComponent::Loaded();
  if (!Manager() || (ComponentState() & plat::csDesigning) || !Skinned()) return;
  StartControlAdapter();
  PrepareForm();
  if (systemMenu_) systemMenu_->UpdateItems(false);
  if (MDIForm) MDIForm->Connect();
}

void TxSkinProvider::Notification(plat::TComponent* component, plat::TOperation operation) {
  plat::TComponent::Notification(component, operation);
  // Windowed controls inserted while an adapter runs are adapted at once if the adapter accepts
  // them.
  if (operation == plat::opInsert && adapter_) {
    if (auto* control = dynamic_cast<plat::TWinControl*>(component); control && adapter_->IsAdaptable(control))
      adapter_->AddNewItem(control);
  }
  auto* manager = dynamic_cast<TxSkinManager*>(component);
  if (!manager) return;
  // When the assigned manager is removed, the skin data forgets it so it holds no pointer to a
  // freed manager.
  if (operation == plat::opRemove && skinData_ && skinData_->AssignedManager() == manager)
    skinData_->ForgetManager();
}

void TxSkinProvider::PrepareForm() {
  TxSkinManager* manager = Manager();
  // This needs a window handle, so before one exists it does nothing; the WM_CREATE case calls it
  // again after the handle is made.
  if (!manager || !form_ || !form_->HandleAllocated()) return;
  skinData_->AfterOwnerLoaded();
  const bool loaded = manager->SkinData().Active;
  SetSysMenuStyle(loaded);
  // The system menu is made once. AnswerSkinCommandAlways tests for its presence to tell whether
  // this preparation has already run.
  if (!systemMenu_) systemMenu_ = std::make_unique<TxSystemMenu>(this);
  systemMenu_->UpdateItems(false);
  skinData_->ResolveIndexes();
  PrepareCaptionGlyphs();
  const bool creating = (form_->ControlState() & plat::csCreating) != 0;
  // The global colour is not applied while the form is being created, destroyed or loaded.
  if (!creating && !FormBeingDestroyed() && !(ComponentState() & plat::csLoading)) ApplyGlobalColor();
  HookFormMenus(Skinned());
  // menuRebuilt_ limits the main-menu rebuild here to one success per provider. A false result,
  // from an empty menu or re-entry, lets a later call try again.
  if (!menuRebuilt_ && RebuildMainMenu()) menuRebuilt_ = true;
  // The MDI adapter is considered only when the manager's skin data is active.
  if (loaded) ConsiderMDIAdapter();
}

void TxSkinProvider::HookFormMenus(bool active) {
  TxSkinManager* manager = Manager();
  // Only the default manager hooks form menus, and never while the form is still loading.
  if (!form_ || (form_->ComponentState() & plat::csLoading) || !manager || !manager->IsDefault()) return;
  manager->Menus().HookFormMenus(*form_, active);
}

bool TxSkinProvider::RebuildMainMenu() {
  // busy is a function static, so the guard is shared by every provider: a rebuild started
  // anywhere blocks re-entry from any form until it returns.
  static bool busy = false;
  auto* menu = form_ ? dynamic_cast<plat::TMenu*>(form_->Menu()) : nullptr;
  if (busy || !menu || menu->Items()->Count() == 0) return false;
  busy = true;
  // The rebuild is triggered by reporting a change through the first top-level item.
  menu->Items()->Items(0)->MenuChanged(true);
  busy = false;
  return true;
}

void TxSkinProvider::UpdateFormScrollWnd() {
  // The form library's forms never scroll themselves (they have no
  // AutoScroll), so a form has no scroll bars of its own to skin.
}

void TxSkinProvider::StartControlAdapter() {
  if ((ComponentState() & plat::csDesigning) || !form_ || !skinData_->IsSkinned()) return;
  if (!adapter_) {
    adapter_ = std::make_unique<TzCtrlAdapter>(this);
    // The forwarder tests OnSkinItem on each call, so a handler set after the adapter was made is
    // still used.
    adapter_->OnSkinItem = [this](plat::TControl* control, bool& canBeAdded, std::string& section) {
      if (OnSkinItem) OnSkinItem(control, canBeAdded, section);
    };
  }
  // AdaptAll runs on every call, so calling this again rescans the form's controls with the
  // existing adapter.
  adapter_->AdaptAll(nullptr);
}

void TxSkinProvider::FreeControlAdapter() {
  if (!adapter_ || (ComponentState() & plat::csDesigning)) return;
  // LParam carries the manager's address so receivers can tell whose skin went away, as
  // HandleSkinRemoved does here. The message goes out before the adapter is destroyed.
  plat::TMessage removed{SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), reinterpret_cast<LPARAM>(Manager()), 0};
  adapter_->SendToItems(removed);
  adapter_.reset();
}

void TxSkinProvider::SendToAdapted(plat::TMessage& message) {
  if (!adapter_) return;
  // A control's failure must not stop the form's own handling.
  try {
    adapter_->SendToItems(message);
  } catch (...) {
  }
}

void TxSkinProvider::InvalidateNonClient() {
  skinData_->CacheInvalid = true;
  fullRepaint_ = true;
  // A menuLineCount_ of -1 marks the menu line for recounting; the other paths that change the
  // layout reset it the same way.
  menuLineCount_ = -1;
  // WM_NCPAINT is sent, not posted, so the frame is redrawn before this returns.
  if (form_ && form_->HandleAllocated() && FormShowing()) SendMessageW(form_->Handle(), WM_NCPAINT, 0, 0);
}

void TxSkinProvider::ShowSystemMenuAt(int x, int y) {
  if (!systemMenu_) return;
  // Items are refreshed first, with the argument true only when extra items were added.
  systemMenu_->UpdateItems(systemMenu_->ExtraItemCount > 0);
  if (MakeSkinMenu) {
    plat::TMenuItem* first = systemMenu_->Items()->Count() > 0 ? systemMenu_->Items()->Items(0) : nullptr;
    // A skin selection item left from an earlier popup is freed together with the separator after
    // it, so repeated popups do not stack copies before AddSkinItems adds them again.
    if (first && first->Name() == "SkinSelectItem") {
      plat::TMenuItem* separator = systemMenu_->Items()->Count() > 1 ? systemMenu_->Items()->Items(1) : nullptr;
      plat::FreeComponent(first);
      if (separator && separator->IsLine()) plat::FreeComponent(separator);
    }
    systemMenu_->AddSkinItems();
  }
  TxSkinManager* manager = Manager();
  // The popup is hooked only when the manager skins popup menus.
  if (manager && manager->SkinnedPopups()) manager->Menus().HookPopupMenu(*systemMenu_, true);
  systemMenu_->SetWindowHandle(form_->Handle());
  systemMenu_->Popup(x, y);
}

// --- The window procedure ---

void TxSkinProvider::CallOld(plat::TMessage& message) {
  // Without a saved procedure, the message keeps whatever Result it already has.
  if (savedWndProc_) savedWndProc_(message);
}

// Commands answered in every state come first. For example, SMC_ISSKINNED returns 1 even when the
// form is not skinned. A form that is not skinned or is being destroyed goes to HandleUnskinned.
// Only then are skinned commands and other messages split.
void TxSkinProvider::FormWndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD && AnswerSkinCommandAlways(message)) return;
  if (!Skinned() || FormBeingDestroyed()) {
    HandleUnskinned(message);
    return;
  }
  if (message.Msg == SM_SKINCMD)
    HandleSkinnedCommand(message);
  else
    HandleSkinnedMessage(message);
}

// Returns true when the command is answered and nothing else runs.
bool TxSkinProvider::AnswerSkinCommandAlways(plat::TMessage& message) {
  TxSkinManager* manager = Manager();
  // A command counts as this provider's own only when its LParam is the address of this provider's
  // manager.
  const bool ownManager = manager && message.LParam == reinterpret_cast<LPARAM>(manager);
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      // Returning false lets SMC_SKINAPPLIED also reach the unskinned or skinned handler. Here it
      // only runs PrepareForm if that has not happened yet, which the missing system menu shows.
      if (!FormBeingDestroyed() && ownManager && !systemMenu_) PrepareForm();
      return false;
    case SMC_SKINREMOVED:
      HandleSkinRemoved(message);
      return true;
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_GETBG: {
      auto* info = reinterpret_cast<TSkinBgInfo*>(message.LParam);
      if (!info) return true;
      // A stale cache is repainted before its contents are described, unless painting is deferred
      // or no cache is used.
      if (skinData_->CacheInvalid && !skinData_->PaintDeferred && skinData_->NeedsCache()) PaintCache();
      if (info->DrawRequested) {
        // When the caller will draw, its offsets are shifted by the client area's position in the
        // window. Caller offsets (10,20) with client offsets (8,31) become (18,51).
        info->OffsetX += ClientLeftOffset();
        info->OffsetY += ClientTopOffset();
      }
      skinData_->FillBgInfo(*info, formActive_ ? 1 : 0, form_ ? form_->Handle() : nullptr);
      // A bitmap that is only being looked up always gets the cache bitmap, painted on demand. Its
      // offsets are set to the client offsets rather than added to them, so the same example gives
      // (8,31).
      if (info->Kind == kBgBitmap && !info->DrawRequested) {
        if (!info->Bitmap) {
          PaintCache();
          info->Bitmap = skinData_->CacheBmp.get();
        }
        info->OffsetX = ClientLeftOffset();
        info->OffsetY = ClientTopOffset();
      }
      return true;
    }
    case SMC_BGFLAGS:
      message.Result = skinData_->BgFlags;
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    case SMC_GETCLIENTOFFSET:
      // Left goes in the low word and top in the high word: offsets 8 and 31 give 0x001F0008.
      message.Result = MAKELONG(ClientLeftOffset(), ClientTopOffset());
      return true;
    default:
      return false;
  }
}

void TxSkinProvider::HandleSkinRemoved(plat::TMessage& message) {
  TxSkinManager* manager = Manager();
  // A removal from another manager is only passed on to the form's controls, and the form keeps
  // its skin.
  if (!manager || message.LParam != reinterpret_cast<LPARAM>(manager)) {
    if (form_) BroadcastToControls(form_, message);
    return;
  }
  if (form_ && form_->HandleAllocated()) SetDwmNcRendering(form_->Handle(), false);
  // Clearing the flag makes the next skinned WM_PAINT set the DWM policy again.
  dwmPolicySet_ = false;
  formScrollWnd_.reset();
  // The adapter is freed first, which sends its controls their own SMC_SKINREMOVED before the
  // broadcast below.
  FreeControlAdapter();
  HandleSkinCommand(message, skinData_.get());
  menuLineCount_ = -1;
  if (form_) BroadcastToControls(form_, message);
  FreeMenuBgCache();
  // A form being destroyed gets no window-level restoring.
  if (FormBeingDestroyed()) return;
  HookFormMenus(false);
  SetSysMenuStyle(false);
  if (IsMDIFrame()) SetMDIAdapter(false);
  if (form_->HandleAllocated()) {
    HWND wnd = form_->Handle();
    // The window region is cleared only for bordered forms whose region is not locked.
    if (HasBorder() && !rgnLocked_) SetWindowRgn(wnd, nullptr, TRUE);
    RebuildMainMenu();
    // The form goes back to the system's frame: redraw it and its
    // children, not the whole desktop.
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
  // Only a colour that came from the global setting is reset; a custom colour stays.
  if (useGlobalColor_ && !skinData_->CustomColor()) form_->SetColor(plat::clBtnFace);
  skinData_->CacheBmp.reset();
  titleCopy_.reset();
  // The cached bitmaps are dropped and painted_ is cleared, so a skin applied later starts from
  // nothing.
  painted_ = false;
}

void TxSkinProvider::HandleUnskinned(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    TxSkinManager* manager = Manager();
    const uint16_t code = SkinCmdCode(message.WParam);
    // A skin applied by this provider's own manager while the form is not yet skinned is prepared
    // here without painting. The invalid cache and region flags make the next paint draw the skin,
    // and the command is not passed to the old procedure.
    if (code == SMC_SKINAPPLIED && !FormBeingDestroyed() && manager &&
        message.LParam == reinterpret_cast<LPARAM>(manager)) {
      FreeMenuBgCache();
      skinData_->ResolveIndexes();
      PrepareCaptionGlyphs();
      SetSysMenuStyle(true);
      // Menus are hooked here only while SkinLoading is off.
      if (!SkinLoading) HookFormMenus(true);
      skinData_->CacheInvalid = true;
      menuLineCount_ = -1;
      rgnChanged_ = true;
      ApplyGlobalColor();
      if (IsMDIFrame() && !MDIForm) SetMDIAdapter(true);
      StartControlAdapter();
      return;
    }
    // SMC_GETPROVIDER is answered even for an unskinned form. Every other message, including
    // commands from other managers, goes to the old procedure.
    if (code == SMC_GETPROVIDER) {
      message.Result = reinterpret_cast<LRESULT>(this);
      return;
    }
  }
  CallOld(message);
}

// Skin commands reaching this point never go to the old procedure; codes not listed are consumed
// with Result left as it was.
void TxSkinProvider::HandleSkinnedCommand(plat::TMessage& message) {
  TxSkinManager* manager = Manager();
  const bool ownManager = manager && message.LParam == reinterpret_cast<LPARAM>(manager);
  HWND wnd = form_->HandleAllocated() ? form_->Handle() : nullptr;
  switch (SkinCmdCode(message.WParam)) {
    // This case handles a new skin on an already skinned form: caches and indexes are reset and
    // the frame is repainted synchronously.
    case SMC_SKINAPPLIED:
      if (!ownManager) return;
      FreeMenuBgCache();
      skinData_->ResolveIndexes();
      PrepareCaptionGlyphs();
      // Unlike the unskinned path, which always passes true, the system menu style here follows
      // DrawNonClientArea.
      SetSysMenuStyle(DrawNonClientArea);
      manager->Menus().UpdateActive();
      skinData_->CacheInvalid = true;
      menuLineCount_ = -1;
      rgnChanged_ = true;
      fullRepaint_ = true;
      if (wnd) SendMessageW(wnd, WM_NCPAINT, 0, 0);
      if (IsMDIFrame() && !MDIForm) SetMDIAdapter(true);
      return;
    case SMC_REPAINTSKIN:
      if (!ownManager) return;
      StartControlAdapter();
      if (DrawNonClientArea) UpdateFormScrollWnd();
      menuLineCount_ = -1;
      titleCopy_.reset();
      if (!SkinLoading) {
        RebuildMainMenu();
        HookFormMenus(true);
      }
      if (HasBorder()) rgnChanged_ = true;
      // Hidden windows only get their layout flags reset; a visible one is redrawn. RDW_NOCHILDREN
      // keeps children out of this redraw, and adapted controls get the command through
      // SendToAdapted instead. While ChangeAnimating is set the redraw is skipped, but colour,
      // MDI, deferral and forwarding still run.
      if (wnd && IsWindowVisible(wnd)) {
        skinData_->CacheInvalid = true;
        fullRepaint_ = true;
        if (!ChangeAnimating)
          RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        ApplyGlobalColor();
        if (MDIForm) MDIForm->Connect();
        skinData_->PaintDeferred = false;
        SendToAdapted(message);
      }
      message.Result = 0;
      return;
    case SMC_GETPROVIDER:
      message.Result = reinterpret_cast<LRESULT>(this);
      return;
    case SMC_SETPAINTDEFERRED:
      // Only an argument of exactly 1 defers painting; any other value turns it off.
      skinData_->PaintDeferred = SkinCmdArgument(message.WParam) == 1;
      if (skinData_->IsPaintDeferred()) skinData_->CacheInvalid = true;
      return;
    // The common handler sets the lock state first. When the lock is on, the cache is painted at
    // once and Result is forced to 0.
    case SMC_SETPAINTLOCK:
      CommonSkinWndProc(message, skinData_.get());
      if (skinData_->PaintLock) {
        PaintCache();
        message.Result = 0;
      }
      return;
    case SMC_ISPAINTDEFERRED:
      // This reports 1 only when no change animation runs, a cache is used, and painting is either
      // deferred or the cache's size no longer matches.
      message.Result = !ChangeAnimating && skinData_->NeedsCache() && (skinData_->PaintDeferred || CacheSizeWrong());
      return;
    case SMC_SETREPAINTCHILD:
      skinData_->RepaintChild = reinterpret_cast<plat::TControl*>(message.LParam);
      return;
    case SMC_ISBGTEXTURED: {
      const TxGeneralData* section = skinData_->SectionData();
      // Gradient 0 and image 0 give 0, while gradient 30 and image 0 give 1. The answer is also
      // copied into LParam for callers that read it there.
      message.Result = section && section->GradientPercent + section->ImagePercent > 0;
      message.LParam = message.Result;
      return;
    }
    case SMC_GETBGCOLOR:
      message.Result = static_cast<LRESULT>(BackgroundColor());
      return;
    case SMC_ADAPTCONTROL:
      // While the form loads, adapt requests are ignored. Without an adapter, even a request for
      // one control starts a full scan, which creates the adapter.
      if (form_->ComponentState() & plat::csLoading) return;
      if (message.LParam && adapter_)
        adapter_->AddNewItem(reinterpret_cast<plat::TControl*>(message.LParam));
      else
        StartControlAdapter();
      return;
    case SMC_BEFORESCROLL:
      // Where the background moves with scrolling, redraw is suspended before the scroll and
      // SMC_AFTERSCROLL turns it back on. The whole form, with children and frame, is then
      // repainted once.
      if (skinData_->BgChangesOnMove() && wnd) message.Result = SendMessageW(wnd, WM_SETREDRAW, 0, 0);
      return;
    case SMC_AFTERSCROLL:
      if (skinData_->BgChangesOnMove() && wnd) {
        SendMessageW(wnd, WM_SETREDRAW, 1, 0);
        RedrawWindow(wnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      }
      return;
    default:
      return;  // consumed
  }
}

void TxSkinProvider::HandleSkinnedMessage(plat::TMessage& message) {
  HWND wnd = form_->HandleAllocated() ? form_->Handle() : nullptr;
  switch (message.Msg) {
    case WM_CREATE:
      // The old procedure runs first because PrepareForm needs the window handle that creation
      // makes.
      titleCopy_.reset();
      CallOld(message);
      PrepareForm();
      return;
    case WM_SIZE:
      HandleSize(message);
      return;
    case WM_ACTIVATE:
      CallOld(message);
      if (!FormShowing()) return;
      // The menu line is recounted on activation, except while the form is still being created.
      if (!(form_->ControlState() & plat::csCreating)) menuLineCount_ = -1;
      HookFormMenus(true);
      if (systemMenu_) systemMenu_->UpdateItems(false);
      if (form_->BorderStyle() == plat::bsNone) ResumeChildrenPaint(form_);
      return;
    case WM_SETTEXT:
      HandleSetText(message);
      return;
    case WM_PAINT:
      // The DWM non-client policy is set on the first skinned paint only; HandleSkinRemoved clears
      // the flag.
      if (!dwmPolicySet_) {
        dwmPolicySet_ = true;
        if (wnd) SetDwmNcRendering(wnd, true);
      }
      if (skinData_->NeedsCache()) {
        if (FormShowing()) PaintClient(message);
        message.Result = 0;
      } else if (FormShowing()) {
        // Without a cache, a showing form only validates its update region. BeginPaint sends
        // WM_ERASEBKGND when erasing is due, which EraseClientBackground below answers.
        PAINTSTRUCT ps;
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        message.Result = 0;
      } else {
        CallOld(message);
      }
      return;
    case WM_ERASEBKGND:
      if (!FormShowing()) {
        CallOld(message);
        return;
      }
      EraseClientBackground(message);
      // A Result of 1 tells the system the background is already erased.
      message.Result = 1;
      return;
    case WM_SYSCOLORCHANGE:
    case WM_CHILDACTIVATE:
      CallOld(message);
      RebuildMainMenu();
      return;
    case WM_SHOWWINDOW:
      // The show state is recorded only when LParam is 1: 2 when iconic, 3 when zoomed, otherwise
      // 1.
      if (message.LParam == 1 && wnd) showState_ = IsIconic(wnd) ? 2 : IsZoomed(wnd) ? 3 : 1;
      CallOld(message);
      return;
    case WM_SETTINGCHANGE:
      skinData_->CacheInvalid = true;
      titleCopy_.reset();
      CallOld(message);
      return;
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
      auto* menu = dynamic_cast<plat::TMenu*>(form_->Menu());
      TxSkinManager* manager = Manager();
      // An owner-drawn item of the main menu is found by its command id and hooked by the manager
      // before the old procedure measures it.
      if (measure && measure->CtlType == ODT_MENU && menu && manager)
        if (plat::TMenuItem* item = menu->FindItem(measure->itemID, plat::TFindItemKind::fkCommand))
          manager->Menus().HookItem(*item, true);
      CallOld(message);
      return;
    }
    case WM_WINDOWPOSCHANGING:
      // During a region update the position change is dropped without reaching the old procedure.
      if (inRgnUpdate_) return;
      if (auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
          pos && ScreenSnap && wnd && !IsZoomed(wnd) && ShouldSnap(true, false, {pos->x, pos->y}))
        SnapPosition(*pos);
      CallOld(message);
      return;
    case WM_NOTIFY:
      CallOld(message);
      // This one notification code makes the adapter rescan the controls.
      if (auto* header = reinterpret_cast<NMHDR*>(message.LParam); header && static_cast<int>(header->code) == -551)
        StartControlAdapter();
      return;
    case WM_NCHITTEST:
      // The skinned hit test is used only when a caption exists and the frame is skin-drawn.
      if (CaptionHeight() > 0 && DrawNonClientArea)
        HandleHitTest(message);
      else
        CallOld(message);
      return;
    case WM_NCPAINT:
      if (!DrawNonClientArea) {
        CallOld(message);
        return;
      }
      // A minimized form always repaints its cache.
      if (wnd && IsIconic(wnd)) skinData_->CacheInvalid = true;
      // Painting waits for the system menu, which PrepareForm creates. Result is 0 even when
      // nothing was painted, so the system frame is not drawn over a skinned form.
      if (FormShowing() && !(ComponentState() & plat::csLoading) && systemMenu_) NonClientPaint();
      message.Result = 0;
      return;
    case WM_NCACTIVATE:
      HandleNcActivate(message);
      return;
    case WM_NCLBUTTONDOWN:
      HandleNcLButtonDown(message);
      return;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      HandleNcLButtonUp(message);
      return;
    case WM_NCLBUTTONDBLCLK:
      HandleNcDoubleClick(message);
      return;
    case WM_NCRBUTTONDOWN:
      HandleNcRButtonDown(message);
      return;
    case WM_NCRBUTTONUP:
      HandleNcRButtonUp(message);
      return;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case plat::CM_MOUSELEAVE:
      // Leaving the window clears the hot caption button before the old procedure sees the
      // message.
      SetHotButton(0, true);
      CallOld(message);
      return;
    case WM_MOUSEMOVE:
      HandleMouseMove(message);
      return;
    case WM_SYSCOMMAND:
      HandleSysCommand(message);
      return;
    case WM_INITMENUPOPUP:
      if (message.LParam != 0) PopupMenuMeasured = true;
      CallOld(message);
      return;
    case WM_ENTERIDLE:
    // These messages are answered with 0 and never reach the old procedure.
    case 0x0093:
    case plat::CM_INVALIDATE:
    case plat::CM_CONTROLLISTCHANGING:
    case 0xBC4D:
      message.Result = 0;
      return;
    case WM_PRINTCLIENT:
    // These are dropped entirely, without forwarding and with Result unchanged.
    case plat::CM_RECREATEWND:
      return;
    case WM_PARENTNOTIFY: {
      const int event = LOWORD(message.WParam);
      CallOld(message);
      // Only child creation or destruction outside loading matters. A new child starts an adapter
      // scan, and then every control is asked for SMC_BGFLAGS with LParam 1.
      if (!(form_->ComponentState() & plat::csLoading) && (event == WM_CREATE || event == WM_DESTROY)) {
        if (event == WM_CREATE) StartControlAdapter();
        plat::TMessage flags{SM_SKINCMD, SkinCmdWParam(SMC_BGFLAGS), 1, 0};
        BroadcastToControls(form_, flags);
      }
      return;
    }
    case 0x0313:  // the window menu asked for, e.g. from the task bar
      // The menu opens at the cursor's position, not at coordinates taken from the message.
      if (POINT at{}; GetCursorPos(&at)) ShowSystemMenuAt(at.x, at.y);
      return;
    case WM_PRINT:
      PrintForm(message);
      return;
    case plat::CM_VISIBLECHANGED:
      CallOld(message);
      // A hidden form keeps its cache bitmap object but shrinks it to zero size.
      if (message.WParam == 0 && !FormBeingDestroyed() && skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
      return;
    case plat::CM_ENABLEDCHANGED:
      CallOld(message);
      if (DrawNonClientArea && wnd) {
        skinData_->CacheInvalid = true;
        SendMessageW(wnd, WM_NCPAINT, 0, 0);
      }
      return;
    case plat::CM_COLORCHANGED:
      // Colour changes reach the old procedure only for a custom colour; otherwise they are
      // dropped and the skin's colour stays.
      if (skinData_->CustomColor()) {
        if (!(form_->ControlState() & plat::csCreating)) skinData_->CacheInvalid = true;
        CallOld(message);
      }
      return;
    case plat::CM_MENUCHANGED:
      // A menu change on a visible form that is not being created asks for a full repaint.
      if (!(form_->ControlState() & plat::csCreating) && form_->Visible()) fullRepaint_ = true;
      CallOld(message);
      return;
    case plat::CM_SHOWINGCHANGED:
      HandleShowingChanged(message);
      return;
    case plat::CM_CONTROLLISTCHANGE:
      CallOld(message);
      // WParam carries the control. A windowed one is added to the adapter, and every control gets
      // SMC_BGFLAGS through Perform.
      if (message.WParam != 0) {
        if (auto* control = reinterpret_cast<plat::TControl*>(message.WParam)) {
          if (adapter_ && dynamic_cast<plat::TWinControl*>(control)) adapter_->AddNewItem(control);
          plat::TMessage flags{SM_SKINCMD, SkinCmdWParam(SMC_BGFLAGS), 1, 0};
          control->Perform(flags);
        }
      }
      return;
    default:
      CallOld(message);
      return;
  }
}

void TxSkinProvider::HandleSetText(plat::TMessage& message) {
  // Hidden forms, forms being created and forms whose frame the system draws store the text
  // without a cover.
  if (!FormShowing() || (form_->ControlState() & plat::csCreating) || !DrawNonClientArea) {
    CallOld(message);
    return;
  }
  // The system draws the new caption into the title as it stores it: that
  // happens under the cover, and the skinned title follows.
  skinData_->CacheInvalid = true;
  CallOldUnderCover(message);
}

// The order matters: the cover must be up before the old procedure draws into the title, and the
// skinned frame is repainted only after the cover is gone.
void TxSkinProvider::CallOldUnderCover(plat::TMessage& message) {
  ShowCoverForm(false);
  CallOld(message);
  HideCoverForm();
  RepaintNonClient();
}

void TxSkinProvider::ShowCoverForm(bool wholeForm) {
  // Nothing is shown without skin-drawn frames, a window handle and a cache bitmap that has
  // content.
  if (!DrawNonClientArea || !form_->HandleAllocated() || !skinData_->CacheBmp || skinData_->CacheBmp->Empty()) return;
  HWND wnd = form_->Handle();
  RECT window{};
  GetWindowRect(wnd, &window);
  const plat::TRect cover =
      CoverRect(plat::TRect{window.left, window.top, window.right, window.bottom}, TopNCHeight(), wholeForm);
  if (!coverForm_) {
    // The cover is made once and then reused; it paints by copying the cache bitmap from its
    // top-left corner.
    coverForm_ = std::make_unique<TCoverWindow>([this](HDC dc, int width, int height) {
      if (plat::TBitmap* cache = skinData_->CacheBmp.get())
        BitBlt(dc, 0, 0, width, height, cache->Canvas().Handle(), 0, 0, SRCCOPY);
    });
  }
  // The cover's topmost state follows the form's WS_EX_TOPMOST.
  coverForm_->ShowAt(cover, (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
}

// Destroying the cover means the next ShowCoverForm creates a new one.
void TxSkinProvider::HideCoverForm() { coverForm_.reset(); }

void TxSkinProvider::HandleShowingChanged(plat::TMessage& message) {
  // The extra steps run only when the cache is stale, the form is showing and the frame is
  // skin-drawn.
  if (!(skinData_->CacheInvalid && FormShowing() && DrawNonClientArea)) {
    CallOld(message);
    return;
  }
  HookFormMenus(true);
  StartControlAdapter();
  // The form library shows a form's window before it tells it so: the show
  // is over when this arrives, so there is nothing left to fade in.
  CallOld(message);
  UpdateFormScrollWnd();
}

void TxSkinProvider::HandleSize(plat::TMessage& message) {
  HWND wnd = form_->Handle();
  const plat::TRect client = form_->ClientRect();
  TxSkinManager* manager = Manager();
  const bool needsCache = skinData_->NeedsCache();
  // lastClientRect_ still holds the old size at this point. A width of 0 means no earlier size,
  // which counts as shrinking.
  const bool shrank = lastClientRect_.Width() == 0 || lastClientRect_.Width() > client.Width() ||
                      lastClientRect_.Height() > client.Height();
  if (GripShown() && manager) {
    const int grip = GlobalMaskIndex("GRIPIMAGE");
    if (manager->IsValidMaskIndex(grip)) {
      const plat::TPoint size = manager->GetMaskStateSize(grip);
      const bool grew = lastClientRect_.Width() != 0 && (lastClientRect_.Width() < client.Width() ||
                                                          lastClientRect_.Height() < client.Height());
      // When the client grew, the grip's old square is invalidated, with erase only when no cache
      // is used. For example, growing from 350x300 to 400x300 with a 16x16 grip invalidates
      // (334,284,350,300).
      if (grew && !needsCache) {
        RECT old{lastClientRect_.Right - size.X, lastClientRect_.Bottom - size.Y, lastClientRect_.Right,
                 lastClientRect_.Bottom};
        InvalidateRect(wnd, &old, !needsCache);
      }
      // When it shrank, the grip's new square is invalidated; shrinking 400x300 to 350x300
      // invalidates (334,284,350,300).
      if (shrank) {
        RECT now{client.Right - size.X, client.Bottom - size.Y, client.Right, client.Bottom};
        InvalidateRect(wnd, &now, !needsCache);
      }
    }
  }
  if (shrank && manager && skinData_->SectionIndex >= 0) {
    // Corner pictures at the right sit where the old right edge was.
    for (const char* corner : {"IMGTOPRIGHT", "IMGBTMRIGHT"}) {
      const int mask = manager->MaskIndexOf(skinData_->SectionIndex, skinData_->SkinSection(), corner);
      if (!manager->IsValidMaskIndex(mask)) continue;
      const plat::TPoint size = manager->GetMaskStateSize(mask);
      // Index 3 separates "IMGTOPRIGHT" from "IMGBTMRIGHT". Top corners cover rows 0 to their
      // height, and bottom corners end at the old bottom.
      const bool top = corner[3] == 'T';
      RECT area{lastClientRect_.Right - size.X, top ? 0 : lastClientRect_.Bottom - size.Y, lastClientRect_.Right,
                top ? size.Y : lastClientRect_.Bottom};
      InvalidateRect(wnd, &area, !needsCache);
    }
    const TxGeneralData* section = skinData_->SectionData();
    // Gradient sections change across the whole client, so all of it is invalidated and erased.
    if (section && section->GradientPercent > 0) InvalidateRect(wnd, nullptr, TRUE);
  }
  // The stored rectangle is kept at the origin, so its Right and Bottom equal the width and
  // height.
  lastClientRect_ = plat::TRect{0, 0, client.Width(), client.Height()};
  CallOld(message);
  // After the old procedure runs, nothing more happens during a change animation, and a hidden
  // form only marks its cache stale.
  if (ChangeAnimating) return;
  if (!FormShowing()) {
    skinData_->CacheInvalid = true;
    return;
  }
  if (!CacheSizeWrong()) return;
  rgnChanged_ = true;
  skinData_->CacheInvalid = true;
  menuLineCount_ = -1;
  const plat::TBitmap* cache = skinData_->CacheBmp.get();
  // A missing cache counts as smaller.
  const bool smaller = !cache || form_->Width() < cache->Width() || form_->Height() < cache->Height();
  if (DrawNonClientArea) SendMessageW(wnd, WM_NCPAINT, 0, 0);
  // The whole client is invalidated without erasing only when the form became smaller than its
  // cache, a cache is used, and DWM composition is off.
  if (smaller && needsCache && !IsDwmCompositionEnabled()) InvalidateRect(wnd, nullptr, FALSE);
}

}  // namespace skin
