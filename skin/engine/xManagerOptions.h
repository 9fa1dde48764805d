// The option objects a skin manager publishes besides the skin itself:
// animation settings, the class-name lists of foreign controls that get skin
// wrappers, what the window hook skins, and the popup-menu options.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/Persistent.h"
#include "platform/gdi/Font.h"

namespace skin {

class TxSkinManager;

// Base of the four animation settings: a duration and a switch.
class TzFormAnimation : public plat::TPersistent {
 public:
  TzFormAnimation() = default;
  const char* ClassName() const override { return "TzFormAnimation"; }
  void Assign(const plat::TPersistent* source) override;

  uint16_t Time = 0;  // milliseconds
  bool Active = true;

 protected:
  explicit TzFormAnimation(uint16_t time) : Time(time) {}
};

// Showing a form whose border is the dialog style.
class TzDialogShow : public TzFormAnimation {
 public:
  TzDialogShow() : TzFormAnimation(0) {}
  const char* ClassName() const override { return "TzDialogShow"; }
};

// Showing any other form.
class TzFormShow : public TzFormAnimation {
 public:
  const char* ClassName() const override { return "TzFormShow"; }
};

// The redraw lock and cross-fade around a skin change.
class TzSkinChanging : public TzFormAnimation {
 public:
  static constexpr uint16_t kDefaultTime = 100;
  TzSkinChanging() : TzFormAnimation(kDefaultTime) {}
  const char* ClassName() const override { return "TzSkinChanging"; }
};

// The page control's page-change animation.
class TzPageChange : public TzFormAnimation {
 public:
  const char* ClassName() const override { return "TzPageChange"; }
};

enum TzBtnEvent : uint8_t { beMouseEnter = 1 << 0, beMouseLeave = 1 << 1, beMouseDown = 1 << 2, beMouseUp = 1 << 3 };
using TzBtnEvents = uint8_t;  // a set of TzBtnEvent
inline constexpr TzBtnEvents kAllBtnEvents = beMouseEnter | beMouseLeave | beMouseDown | beMouseUp;

// Which mouse events fade buttons and check boxes.
class TzBtnEffects : public plat::TPersistent {
 public:
  const char* ClassName() const override { return "TzBtnEffects"; }
  TzBtnEvents Events = kAllBtnEvents;
  TxSkinManager* Manager = nullptr;
};

class TzAnimEffects : public plat::TPersistent {
 public:
  const char* ClassName() const override { return "TzAnimEffects"; }

  TzBtnEffects Buttons;
  TzDialogShow DialogShow;
  TzFormShow FormShow;
  TzSkinChanging SkinChanging;
  TzPageChange PageChange;

  TxSkinManager* Manager() const { return manager_; }
  // Sets the owning manager here and in Buttons.
  void SetManager(TxSkinManager* manager);

 private:
  TxSkinManager* manager_ = nullptr;
};

// The seventeen class-name lists, each kept as text with one class name per
// line. Index order is the order of ThirdPartyIndex.
enum ThirdPartyIndex : int {
  tpEdits = 0,
  tpButtons,
  tpBitBtns,
  tpCheckBoxes,
  tpComboBoxes,
  tpGrids,
  tpGroupBoxes,
  tpListViews,
  tpPanels,
  tpTreeViews,
  tpWWEdits,
  tpGridEh,
  tpLazyTrees,
  tpPageControl,
  tpTabControl,
  tpToolBar,
  tpStatusBar,
};
inline constexpr int kThirdPartyListCount = 17;

class ThirdPartyList : public plat::TPersistent {
 public:
  // Every list starts as one blank, which matches no class.
  static constexpr const char* kDefaultText = " ";

  ThirdPartyList();
  const char* ClassName() const override { return "ThirdPartyList"; }

  // The text of list `index`; an index outside 0..16 reads "" and writes nothing.
  std::string GetByIndex(int index) const;
  void SetByIndex(int index, const std::string& text);

  std::string ThirdEdits() const { return GetByIndex(tpEdits); }
  std::string ThirdLazyTrees() const { return GetByIndex(tpLazyTrees); }
  void SetThirdLazyTrees(const std::string& text) { SetByIndex(tpLazyTrees, text); }

 private:
  std::array<std::string, kThirdPartyListCount> texts_;
};

// What the window hook skins.
enum TzSkinningRule : uint8_t { srStdForms = 1 << 0, srStdDialogs = 1 << 1, srThirdParty = 1 << 2 };
using TzSkinningRules = uint8_t;  // a set of TzSkinningRule
inline constexpr TzSkinningRules kAllSkinningRules = srStdForms | srStdDialogs | srThirdParty;

// Options of skinned popup menus.
class TzMenuSupport : public plat::TPersistent {
 public:
  TzMenuSupport();
  ~TzMenuSupport() override;
  const char* ClassName() const override { return "TzMenuSupport"; }

  std::string IcoLineSkin;  // the section behind the glyph column
  bool UseExtraLine = false;
  int32_t ExtraLineWidth = 32;
  plat::TFont& ExtraLineFont() { return *extraLineFont_; }
  void SetExtraLineFont(const plat::TFont& font);

 private:
  std::unique_ptr<plat::TFont> extraLineFont_;
};

}  // namespace skin
