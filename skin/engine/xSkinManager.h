// The skin manager: the component that holds one skin for the application.
// It finds the skin by name (a packed file, a folder, or a skin stored in
// the program), loads it into its tables, recolours it, announces it to
// every skinned window through the skin command message and installs the
// per-thread window hook that skins dialogs the program does not create.
//
// The first manager created in the process is the default manager; the
// skinned controls use it unless their skin data names another.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/lists/StringList.h"
#include "platform/win/Messages.h"
#include "skin/engine/SkinTables.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/engine/xSkinData.h"
#include "skin/engine/xSkinManagerLoad.h"
#include "skin/engine/xSkinableMenus.h"
#include "skin/engine/xStoredSkins.h"

namespace skin {

class TxSkinManager;

// The default manager; null when none. The first manager constructed while
// it is null becomes it; its destructor clears it.
TxSkinManager* DefaultManager();

// Process-wide flags read by painters on the GUI thread.
extern bool SkinLoading;      // a skin is being read (SkinName, HueOffset, Saturation)
extern bool SkinApplying;     // a new skin is being announced
extern bool SkinRemoving;     // the skin is being withdrawn
extern bool ChangeAnimating;  // a form-change animation or an animated redraw lock runs
// The running system is of the NT family; set once at start.
extern const bool IsNTFamily;

// Who asks for the extra line of a popup menu (used by the skinned menus).
// Asked before a popup menu is first measured or painted: the section, the
// caption and the glyph (handed over to the menus) of the menu's extra line,
// and whether it shows at all.
using TzGetExtraLineData =
    std::function<void(plat::TMenuItem* firstItem, std::string& skinSection, std::u16string& caption,
                       std::unique_ptr<plat::TBitmap>& glyph, bool& lineVisible)>;

class TxSkinManager : public plat::TComponent {
 public:
  static constexpr const char* kVersion = "6.13";
  static constexpr const char* kDefaultSkinDirectory = "c:\\Skins";
  static constexpr const char* kDefaultIcoLineSkin = "ICOLINE";
  static constexpr const char* kPackedExtension = "skz";
  static constexpr const char* kOptionsFileName = "Options.dat";

  explicit TxSkinManager(plat::TComponent* owner);
  ~TxSkinManager() override;
  const char* ClassName() const override { return "TxSkinManager"; }

  // --- Published properties ---
  const std::string& SkinName() const { return skinName_; }
  // Loads the skin of that name (packed file, folder, stored skin of that
  // name, first stored skin) and announces it; only stores it while
  // Active is False.
  void SetSkinName(const std::string& value);

  const std::string& SkinDirectory() const { return skinDirectory_; }
  void SetSkinDirectory(const std::string& value);

  bool Active() const { return active_; }
  void SetActive(bool value);

  bool IsDefault() const { return DefaultManager() == this; }
  void SetIsDefault(bool value);

  int HueOffset() const { return hueOffset_; }
  void SetHueOffset(int value);
  int Saturation() const { return saturation_; }
  void SetSaturation(int value);

  bool SkinnedPopups() const { return skinnedPopups_; }
  void SetSkinnedPopups(bool value);

  bool AllowGlowing() const { return allowGlowing_; }
  void SetAllowGlowing(bool value) { allowGlowing_ = value; }

  const plat::TStringList& CommonSections() const { return commonSections_; }
  // Copies the lines without blanks (comments and empty lines kept) and
  // reloads the current skin.
  void SetCommonSections(const plat::TStrings& value);

  TxStoredSkins& InternalSkins() { return *internalSkins_; }
  TzAnimEffects& AnimEffects() { return animEffects_; }
  TzMenuSupport& MenuSupport() { return menuSupport_; }
  TxSkinableMenus& Menus() { return *menus_; }

  TzSkinningRules SkinningRules() const { return skinningRules_; }
  void SetSkinningRules(TzSkinningRules value);

  ThirdPartyList& ThirdParty() { return thirdParty_; }
  // The class-name lists taken from ThirdParty (index order).
  const plat::TStringList& ThirdPartyLists(int index) const { return thirdPartyLists_.at(index); }
  // Each list takes its ThirdParty text; with reset, or for an empty text,
  // the text becomes the default first.
  void LoadThirdPartyLists(bool reset);
  // Each ThirdParty text becomes the text of its list.
  void StoreThirdPartyLists();

  // The loaded skin's version with "." as decimal separator; "N/A" when no
  // skin is loaded.
  std::string SkinInfo() const;
  std::string Version() const { return kVersion; }

  plat::TNotifyEvent OnBeforeChange;
  plat::TNotifyEvent OnAfterChange;
  TzGetExtraLineData OnGetMenuExtraLineData;

  // --- The loaded skin ---
  TxSkinData& SkinData() { return skinData_; }
  const TxSkinData& SkinData() const { return skinData_; }
  SkinTables& Tables() { return *tables_; }
  const SkinTables& Tables() const { return *tables_; }

  // The table lookups, forwarded to the tables.
  int SectionIndexOf(const std::string& name) const { return tables_->SectionIndexOf(name); }
  int MaskIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const {
    return tables_->MaskIndexOf(sectionIndex, sectionName, propertyName);
  }
  int TextureIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const {
    return tables_->TextureIndexOf(sectionIndex, sectionName, propertyName);
  }
  int PatternIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const {
    return tables_->PatternIndexOf(sectionIndex, sectionName, propertyName);
  }
  int MaskIndexOfExact(const std::string& sectionName, const std::string& propertyName) const {
    return tables_->MaskIndexOfExact(sectionName, propertyName);
  }
  bool IsValidSectionIndex(int index) const {
    return index >= 0 && index < static_cast<int>(tables_->Sections.size());
  }
  bool IsValidMaskIndex(int index) const { return tables_->IsValidMaskIndex(index); }
  int MaskWL(int index) { return tables_->MaskWL(index); }
  int MaskWT(int index) const { return tables_->MaskWT(index); }
  int MaskWR(int index) const { return tables_->MaskWR(index); }
  int MaskWB(int index) const { return tables_->MaskWB(index); }
  plat::TPoint GetMaskStateSize(int index) const { return tables_->GetMaskStateSize(index); }
  void CacheConstSectionIndexes() { tables_->CacheConstSectionIndexes(); }
  TColor GlobalColorRGB() const { return tables_->GlobalColorRGB(); }
  TColor GlobalFontColorRGB() const { return tables_->GlobalFontColorRGB(); }
  TColor GlobalHotColorRGB() const { return tables_->GlobalHotColorRGB(); }
  TColor EditHotFontColorRGB() const { return tables_->EditHotFontColorRGB(); }
  TColor SelectionColorRGB() const { return tables_->SelectionColorRGB(); }
  TColor SelectionTextColorRGB() const { return tables_->SelectionTextColorRGB(); }

  // --- Operations ---
  // Tells every skinned window about the loaded skin (SMC_SKINAPPLIED) and
  // installs the window hook for the default manager; with repaint, locks
  // the forms' redraw first and repaints them after.
  void SendNewSkin(bool repaint);
  // Withdraws the skin (SMC_SKINREMOVED) and empties the tables.
  void SendRemoveSkin();
  // Makes every skinned window repaint with the current skin.
  void RepaintForms();
  // Fills `list` with the names of the stored skins and, by skinTypes (0
  // folders, 1 packed files, 2 both), of the skins in the skin directory,
  // sorted ignoring case; returns the first name found.
  std::string ListAvailableSkins(plat::TStringList& list, int skinTypes) const;
  // Tells the old hot window SMC_HOTLEAVE and the new one SMC_HOTENTER.
  void SetHotWindow(HWND wnd);
  HWND HotWindow() const { return hotWindow_; }
  // SkinDirectory as a full path without a trailing backslash: relative
  // texts are taken against the executable's folder.
  std::string ResolveSkinDirectory() const;
  void InstallSkinHook();
  void RemoveSkinHook();
  bool HookInstalled() const { return hookInstalled_; }

  // The image decoders the loaders use for PNG and JPEG images (the
  // standard ones unless replaced).
  void SetDecoders(const SkinDecoders& decoders);

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;

 private:
  bool IsLoadingOrReading() const;
  // Finds and loads the skin of the current name into fresh tables, which
  // replace the current ones only when the load succeeds. Clears
  // SkinLoading on every way out.
  void LoadNamedSkin();
  // The packed file of the current name; false when it is not a packed
  // skin, which then counts as absent.
  bool LoadSkinFromPackedFile(const std::string& directory);
  // The folder of the current name, else the stored skin of that name, else
  // the first stored skin; switches Active off when there is none.
  void LoadSkinFromFolderOrStore(const std::string& directory);
  bool PackedSkinFileExists(const std::string& directory) const;
  LoadOptions MakeLoadOptions() const;
  void InstallLoadedSkin(LoadedSkin&& skin);
  // Reloads the current skin (recolouring from the stored images).
  void ReloadForRecolour();
  void ApplyDialogsSwitch();
  void UpdateThirdPartySkins() {}
  bool HandleAppMessage(plat::TMessage& message);
  // Finds the window of the item's menu (or takes `wnd`) and gives it the
  // menu's background and region.
  void PrepareMenuWindow(plat::TMenuItem* item, HWND wnd);

  std::string skinName_;
  std::string skinDirectory_;
  bool active_ = true;
  std::unique_ptr<TxStoredSkins> internalSkins_;
  std::unique_ptr<TxSkinableMenus> menus_;
  bool skinnedPopups_ = true;
  plat::TStringList commonSections_;
  TzMenuSupport menuSupport_;
  TzAnimEffects animEffects_;
  HWND hotWindow_ = nullptr;
  bool hookInstalled_ = false;
  TzSkinningRules skinningRules_ = kAllSkinningRules;
  ThirdPartyList thirdParty_;
  bool allowGlowing_ = true;
  TxSkinData skinData_;
  std::unique_ptr<SkinTables> tables_;
  bool fromPackedData_ = false;
  int hueOffset_ = 0;
  int saturation_ = 0;
  std::array<plat::TStringList, kThirdPartyListCount> thirdPartyLists_;
  SkinDecoders decoders_;
  int appHookId_ = -1;  // the application-window hook, -1 when not hooked
};

}  // namespace skin
