/*
 * Loads a named skin and announces it to forms, as the skin manager component. A load tries a
 * packed file in the skin directory, then a skin folder, then the stored skins. The result
 * replaces the manager's tables. Application and removal go out as SM_SKINCMD broadcasts carrying
 * the manager pointer, while global flags mark loading, applying and removing for the duration.
 * The first manager constructed becomes the default. Only the default manager installs the
 * thread's CBT hook or switches the common-dialog setting, and only the first manager constructed
 * hooks the main window (on NT, outside design).
 */
#include "skin/engine/xSkinManager.h"

#include <algorithm>
#include <utility>

#include "platform/io/Stream.h"
#include "platform/lists/AnsiCompare.h"
#include "platform/win/Application.h"
#include "platform/win/Dialogs.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xSkinDecoders.h"
#include "skin/engine/xSkinManagerLoad.h"
#include "skin/engine/xSkinPaths.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"

namespace skin {

// Global flags set through FlagScope in the shown code, so other code can tell a skin is being
// loaded, applied or removed.
bool SkinLoading = false;
bool SkinApplying = false;
bool SkinRemoving = false;
bool ChangeAnimating = false;

namespace {

bool RunsOnNTFamily() { return SystemVersion().PlatformId == VER_PLATFORM_WIN32_NT; }

// Set by the first manager constructed or by SetIsDefault, and cleared when that manager is
// destroyed.
TxSkinManager* defaultManager = nullptr;

// Sets a flag for a scope and clears it on every way out.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

void BroadcastSkinCmd(uint16_t code, TxSkinManager* manager) {
  plat::TMessage message;
  message.Msg = SM_SKINCMD;
  message.WParam = SkinCmdWParam(code);
  // The manager travels in LParam so receivers can tell which manager sent the command.
  message.LParam = reinterpret_cast<LPARAM>(manager);
  BroadcastToForms(message);
}

// "Name = value" becomes "Name=value"; comments and empty lines stay.
std::string WithoutBlanks(const std::string& line) {
  if (line.empty() || line[0] == ';') return line;
  return RemoveChar(line, ' ');
}

}  // namespace

// Evaluated once at static initialisation.
const bool IsNTFamily = RunsOnNTFamily();

TxSkinManager* DefaultManager() { return defaultManager; }

TxSkinManager::TxSkinManager(plat::TComponent* owner)
    : TComponent(owner),
      internalSkins_(std::make_unique<TxStoredSkins>(this)),
      tables_(std::make_unique<SkinTables>()),
      decoders_(StandardSkinDecoders()) {
  // A manager becomes the default only when none exists yet. The main-window hook is registered
  // only on the NT family and outside design, and its id is kept for unhooking in the destructor.
  animEffects_.SetManager(this);
  if (!defaultManager) {
    defaultManager = this;
    if (IsNTFamily && !(ComponentState() & plat::csDesigning)) {
      appHookId_ = plat::Application().HookMainWindow([this](plat::TMessage& m) { return HandleAppMessage(m); });
    }
  }
  menus_ = std::make_unique<TxSkinableMenus>(this);
  // What the class library runs after construction.
  LoadThirdPartyLists(false);
  if (skinDirectory_.empty()) skinDirectory_ = kDefaultSkinDirectory;
  // While the component is still loading this is left to Loaded.
  if (!(ComponentState() & plat::csLoading)) UpdateThirdPartySkins();
}

TxSkinManager::~TxSkinManager() {
  // The skin is removed while defaultManager still points here, since the hook removal and menu
  // update in SendRemoveSkin check for the default manager.
  SetActive(false);
  if (appHookId_ >= 0) plat::Application().UnhookMainWindow(appHookId_);
  if (defaultManager == this) {
    defaultManager = nullptr;
    // The page wrappers outlive their page controls' adapters; the default
    // manager's end is the program's.
    ReleasePageWrappers();
  }
  // The lists' current text is written back into the stored properties.
  StoreThirdPartyLists();
}

bool TxSkinManager::IsLoadingOrReading() const {
  return (ComponentState() & (plat::csLoading | plat::csReading)) != 0;
}

void TxSkinManager::Loaded() {
  TComponent::Loaded();
  if (skinDirectory_.empty()) skinDirectory_ = kDefaultSkinDirectory;
  if (menuSupport_.IcoLineSkin.empty()) menuSupport_.IcoLineSkin = kDefaultIcoLineSkin;
  LoadThirdPartyLists(false);
  // A skin that was active when streamed in is announced without a repaint.
  if (active_ && !skinName_.empty()) SendNewSkin(false);
  ApplyDialogsSwitch();
  UpdateThirdPartySkins();
}

void TxSkinManager::Notification(plat::TComponent* component, plat::TOperation operation) {
  TComponent::Notification(component, operation);
}

void TxSkinManager::SetDecoders(const SkinDecoders& decoders) { decoders_ = decoders; }

// --- Loading -------------------------------------------------------------

void TxSkinManager::SetSkinName(const std::string& value) {
  // Nothing loads while inactive. LoadNamedSkin can clear active_ when no skin is found, so the
  // check is repeated and then the removal is announced instead.
  skinName_ = value;
  if (active_) {
    if (OnBeforeChange) OnBeforeChange(this);
    LoadNamedSkin();
    if (active_) {
      SendNewSkin(true);
    } else {
      SendRemoveSkin();
    }
    if (OnAfterChange) OnAfterChange(this);
  }
  ApplyDialogsSwitch();
}

void TxSkinManager::LoadNamedSkin() {
  FlagScope loading(SkinLoading);
  // A load that fails leaves the tables of the skin before, which stays as
  // applied as it was.
  const bool wasActive = skinData_.Active;
  // Active is false while the load runs, and is restored only on an exception, which is rethrown.
  skinData_.Active = false;
  try {
    const std::string directory = ResolveSkinDirectory();
    fromPackedData_ = PackedSkinFileExists(directory);
    // A damaged packed file counts as none: the next source is tried.
    if (!(fromPackedData_ && LoadSkinFromPackedFile(directory))) LoadSkinFromFolderOrStore(directory);
  } catch (...) {
    skinData_.Active = wasActive;
    throw;
  }
}

bool TxSkinManager::PackedSkinFileExists(const std::string& directory) const {
  return plat::FileExists(PackedSkinPath(directory, skinName_));
}

void TxSkinManager::InstallLoadedSkin(LoadedSkin&& skin) {
  // The whole table set is replaced, and the constant section indexes are cached again for the new
  // tables.
  tables_ = std::make_unique<SkinTables>(std::move(skin.tables));
  tables_->CacheConstSectionIndexes();
  // Only the TxSkinInfo part is copied, so SkinPath and Active are left as they were.
  static_cast<TxSkinInfo&>(skinData_) = skin.info;
}

bool TxSkinManager::LoadSkinFromPackedFile(const std::string& directory) {
  // Returning true while inactive keeps the caller from trying the folder or the store.
  if (!active_) return true;
  std::optional<LoadedSkin> skin =
      LoadPackedSkin(PackedSkinPath(directory, skinName_), directory + "\\", decoders_, MakeLoadOptions());
  // No result tells the caller to try the folder or the stored skins.
  if (!skin) return false;
  fromPackedData_ = true;
  InstallLoadedSkin(std::move(*skin));
  skinData_.SkinPath = directory + "\\";
  return true;
}

void TxSkinManager::LoadSkinFromFolderOrStore(const std::string& directory) {
  if (!active_) return;
  const std::string folder = directory + "\\" + skinName_ + "\\";
  if (plat::FileExists(folder + kOptionsFileName)) {
    fromPackedData_ = false;
    InstallLoadedSkin(LoadFolderSkin(folder, decoders_, MakeLoadOptions()));
    skinData_.SkinPath = folder;
    return;
  }
  // An unknown name falls back to the first stored skin and renames skinName_. With no stored
  // skins at all the manager goes inactive.
  int index = internalSkins_->IndexOf(skinName_);
  if (index < 0) {
    if (internalSkins_->Count() == 0) {
      active_ = false;
      return;
    }
    index = 0;
    skinName_ = internalSkins_->Items(0)->Name;
  }
  const TxStoredSkin& stored = *internalSkins_->Items(index);
  // The flag records whether the stored skin carries data.
  fromPackedData_ = !stored.Data.empty();
  std::optional<LoadedSkin> skin = LoadStoredSkin(stored, decoders_, MakeLoadOptions());
  // Stored data that is not a packed skin counts as no skin at all.
  if (!skin) {
    active_ = false;
    return;
  }
  InstallLoadedSkin(std::move(*skin));
  // A stored skin has no folder, so the path is cleared.
  skinData_.SkinPath.clear();
}

LoadOptions TxSkinManager::MakeLoadOptions() const {
  LoadOptions options;
  for (int i = 0; i < commonSections_.Count(); ++i) options.commonSections.push_back(commonSections_.Strings(i));
  options.hueOffset = hueOffset_;
  options.saturation = saturation_;
  options.manager = this;
  // The loader receives the skin info from before this load.
  options.previousInfo = skinData_;
  return options;
}

void TxSkinManager::ReloadForRecolour() {
  {
    // Same source order as LoadNamedSkin, but Active is not touched and nothing is broadcast; the
    // forms are only repainted.
    FlagScope loading(SkinLoading);
    const std::string directory = ResolveSkinDirectory();
    fromPackedData_ = PackedSkinFileExists(directory);
    if (!(fromPackedData_ && LoadSkinFromPackedFile(directory))) LoadSkinFromFolderOrStore(directory);
  }
  if (!IsLoadingOrReading()) RepaintForms();
}

void TxSkinManager::SetHueOffset(int value) {
  // The skin reloads only when the value changes and a skin is active.
  if (value == hueOffset_) return;
  hueOffset_ = value;
  if (skinData_.Active) ReloadForRecolour();
}

void TxSkinManager::SetSaturation(int value) {
  if (value == saturation_) return;
  saturation_ = value;
  if (skinData_.Active) ReloadForRecolour();
}

// --- Announcing ----------------------------------------------------------

void TxSkinManager::SendNewSkin(bool repaint) {
  // Nothing is announced while the component loads; Loaded calls this again afterwards.
  if (IsLoadingOrReading()) return;
  ClearGlowEffects();
  if (repaint) LockFormsRedraw(this);
  menus_->SetSkinBorderWidth(-1);
  // Active stays false while SMC_SKINAPPLIED goes out under SkinApplying, and becomes true only
  // afterwards.
  skinData_.Active = false;
  {
    FlagScope applying(SkinApplying);
    CacheConstSectionIndexes();
    BroadcastSkinCmd(SMC_SKINAPPLIED, this);
  }
  skinData_.Active = true;
  if (IsDefault() && !hookInstalled_) InstallSkinHook();
  ClearMenuBgCache();
  if (IsDefault() && !(ComponentState() & plat::csDesigning)) menus_->UpdateActive();
  if (repaint) RepaintForms();
  UpdateThirdPartySkins();
}

void TxSkinManager::RepaintForms() {
  // Any fade is ended before the repaint. Redraw is locked around the repaint only outside
  // loading. Visible hooked dialogs are redrawn in full, frame and children included.
  BroadcastSkinCmd(SMC_ENDFADE, this);
  const bool loading = IsLoadingOrReading();
  if (!loading) LockFormsRedraw(this);
  BroadcastSkinCmd(SMC_REPAINTSKIN, this);
  if (!loading) UnlockFormsRedraw(this, true);
  for (HWND dialog : HookedDialogWindows()) {
    if (IsWindowVisible(dialog)) {
      RedrawWindow(dialog, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
}

void TxSkinManager::SendRemoveSkin() {
  // Third-party skins are updated before the removal starts.
  UpdateThirdPartySkins();
  FlagScope removing(SkinRemoving);
  ClearGlowEffects();
  RemoveSkinHook();
  // Active is false before SMC_SKINREMOVED goes out. The tables are cleared last, after the
  // broadcast and the menu update.
  skinData_.Active = false;
  BroadcastSkinCmd(SMC_SKINREMOVED, this);
  ClearMenuBgCache();
  if (IsDefault() && !(ComponentState() & plat::csDesigning)) menus_->UpdateActive();
  tables_->Clear();
}

// --- Property writers ----------------------------------------------------

void TxSkinManager::SetActive(bool value) {
  // Setting true reloads and announces the current name through SetSkinName. Setting false
  // announces the removal unless loading, and always recaches the section indexes and reapplies
  // the dialog switch.
  if (value == active_) return;
  active_ = value;
  if (value) {
    SetSkinName(skinName_);
    return;
  }
  if (!IsLoadingOrReading()) SendRemoveSkin();
  CacheConstSectionIndexes();
  ApplyDialogsSwitch();
}

void TxSkinManager::SetIsDefault(bool value) {
  if (!value && defaultManager) return;
  // With value true this manager replaces any default, then re-announces its skin, or the removal
  // when inactive.
  defaultManager = this;
  if (active_) {
    SendNewSkin(true);
    RepaintForms();
  } else {
    SendRemoveSkin();
  }
}

void TxSkinManager::SetSkinDirectory(const std::string& value) {
  if (value == skinDirectory_) return;
  skinDirectory_ = value;
  // SkinPath takes the resolved folder at once; no skin is reloaded.
  skinData_.SkinPath = ResolveSkinDirectory();
}

void TxSkinManager::SetCommonSections(const plat::TStrings& value) {
  commonSections_.Clear();
  // Each line has its spaces stripped. SetSkinName then reloads with the new sections when active.
  for (int i = 0; i < value.Count(); ++i) commonSections_.Add(WithoutBlanks(value.Strings(i)));
  SetSkinName(skinName_);
}

void TxSkinManager::SetSkinnedPopups(bool value) {
  if (value == skinnedPopups_) return;
  skinnedPopups_ = value;
  // Menus are updated only when the option is turned on, by the default manager, outside design.
  if (value && !(ComponentState() & plat::csDesigning) && IsDefault()) menus_->UpdateActive();
}

void TxSkinManager::SetSkinningRules(TzSkinningRules value) {
  skinningRules_ = value;
  ApplyDialogsSwitch();
}

void TxSkinManager::ApplyDialogsSwitch() {
  // The classic dialogs are the ones the window hook can skin.
  if (IsDefault()) plat::UseLatestCommonDialogs = !((skinningRules_ & srStdDialogs) && active_);
}

void TxSkinManager::LoadThirdPartyLists(bool reset) {
  for (int i = 0; i < kThirdPartyListCount; ++i) {
    // With reset every list gets the default text; otherwise only empty ones do.
    if (reset || thirdParty_.GetByIndex(i).empty()) thirdParty_.SetByIndex(i, ThirdPartyList::kDefaultText);
    thirdPartyLists_[i].SetText(thirdParty_.GetByIndex(i));
  }
}

void TxSkinManager::StoreThirdPartyLists() {
  for (int i = 0; i < kThirdPartyListCount; ++i) thirdParty_.SetByIndex(i, thirdPartyLists_[i].Text());
}

std::string TxSkinManager::SkinInfo() const {
  // "N/A" when no skin is applied.
  if (!skinData_.Active) return "N/A";
  return FormatSkinVersion(skinData_.Version);
}

// --- Directory and list --------------------------------------------------

std::string TxSkinManager::ResolveSkinDirectory() const {
  // skinDirectory_ is resolved against the executable's folder.
  return ResolveSkinDirectoryAgainst(skinDirectory_, ExecutableFolder());
}

std::string TxSkinManager::ListAvailableSkins(plat::TStringList& list, int skinTypes) const {
  // The returned name is the first stored skin, or, with none stored, the first one found in the
  // directory, taken before sorting. The stable sort keeps duplicates, stored names before
  // directory names when they compare equal.
  list.Clear();
  std::vector<std::string> names;
  std::string first;
  for (int i = 0; i < internalSkins_->Count(); ++i) {
    names.push_back(internalSkins_->Items(i)->Name);
    if (i == 0) first = names.back();
  }
  for (const std::string& name : ListSkinDirectory(ResolveSkinDirectory(), skinTypes)) {
    names.push_back(name);
    if (first.empty()) first = name;
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return plat::CompareAnsiText(a, b) < 0; });
  for (const std::string& name : names) list.Add(name);
  return first;
}

// --- Windows -------------------------------------------------------------

void TxSkinManager::SetHotWindow(HWND wnd) {
  // The old window gets SMC_HOTLEAVE before the new one gets SMC_HOTENTER. The same window, or
  // null to null, sends nothing.
  if (wnd == hotWindow_) return;
  const LPARAM self = reinterpret_cast<LPARAM>(this);
  if (hotWindow_) SendSkinCmdToWnd(hotWindow_, SMC_HOTLEAVE, self);
  hotWindow_ = wnd;
  if (wnd) SendSkinCmdToWnd(wnd, SMC_HOTENTER, self);
}

void TxSkinManager::InstallSkinHook() {
  if (!IsDefault() || (ComponentState() & plat::csDesigning) || hookInstalled_) return;
  hookInstalled_ = true;
  // The providers are created only when none exist. The CBT hook covers the current thread only.
  if (!HookedProviders) CreateHookedProviders();
  SkinHookHandle = SetWindowsHookExW(WH_CBT, SkinCbtHookProc, nullptr, GetCurrentThreadId());
}

void TxSkinManager::RemoveSkinHook() {
  if (!IsDefault() || (ComponentState() & plat::csDesigning) || !hookInstalled_) return;
  // Undoes InstallSkinHook: the hook, the providers and the flag.
  ClearMenuWndArray();
  if (SkinHookHandle) UnhookWindowsHookEx(SkinHookHandle);
  FreeHookedProviders();
  hookInstalled_ = false;
  SkinHookHandle = nullptr;
}

void TxSkinManager::PrepareMenuWindow(plat::TMenuItem* item, HWND wnd) {
  if (item) {
    // The item was posted earlier; it may have been freed since.
    if (!menus_->IsLiveMenuItem(item)) return;
    plat::TMenuItem* parent = item->Parent();
    if (!parent || parent->Count() == 0) return;
    // The window under the first item of the menu is the menu's window.
    RECT first{};
    const HMENU menu = parent->Handle();
    // The item's rectangle is asked for without a window first, then against the popup list
    // window. The window under the centre of the parent menu's first item is taken as the popup.
    if (!GetMenuItemRect(nullptr, menu, 0, &first) && !GetMenuItemRect(plat::PopupListWindow(), menu, 0, &first))
      return;
    wnd = WindowFromPoint(POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
  }
  if (!wnd) return;
  RECT bounds{};
  GetWindowRect(wnd, &bounds);
  TzMenuBgData entry;
  // The popup background is sized from the window's outer rectangle and applied only when a bitmap
  // comes back.
  if (menus_->GetPopupBg(item, bounds.right - bounds.left, entry, wnd, bounds.bottom - bounds.top) && entry.Bitmap)
    menus_->InitPopupWindow(wnd, entry.Bitmap);
}

bool TxSkinManager::HandleAppMessage(plat::TMessage& message) {
  // Nothing is handled while skinnedPopups_ is off. True tells the hook the message is handled;
  // theme changes are answered with 0.
  if (!skinnedPopups_) return false;
  switch (message.Msg) {
    case WM_THEMECHANGED:
      message.Result = 0;
      return true;
    case CM_SKINMENUPOPUP:
      PrepareMenuWindow(reinterpret_cast<plat::TMenuItem*>(message.LParam), nullptr);
      return true;
    case CM_SKINMENUWINDOW:
      PrepareMenuWindow(nullptr, reinterpret_cast<HWND>(message.LParam));
      return true;
    default:
      return false;
  }
}

}  // namespace skin
