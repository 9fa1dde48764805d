// The option sets that switch a tree's behaviour, the scroll bar options and
// the colour set. Each writer applies the immediate effect of a change; what
// an option means is decided where the tree uses it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/classes/IdentMaps.h"
#include "platform/classes/Persistent.h"
#include "tree/EnumSet.h"

namespace lazytree {

// The tree type is only referred to through pointers in this header, so a forward declaration is
// enough.
class TBaseLazyTree;

// Eighteen members, so this set is stored in 32 bits while the other option sets use 16 or 8.
enum class TLTPaintOption : uint8_t {
  toHideFocusRect,
  toHideSelection,
  toHotTrack,
  toPopupMode,
  toShowBackground,
  toShowButtons,
  toShowDropmark,
  // On a shown tree, adding this option invalidates the client area so the grid lines are drawn.
  toShowHorzGridLines,
  toShowRoot,
  toShowTreeLines,
  toShowVertGridLines,
  // Clearing this option drops the tree's tsUseThemes state. Setting it takes that state only
  // while uxtheme reports both that a theme is active and that the program is themed.
  toThemeAware,
  toUseBlendedImages,
  toGhostedIfUnfocused,
  toFullVertGridLines,
  toAlwaysHideSelection,
  toUseBlendedSelection,
  toStaticBackground,
};
using TLTPaintOptions = EnumSet<TLTPaintOption, uint32_t>;

// Its writer is inline and only stores the set, so changing it has no immediate effect on the
// tree.
enum class TLTAnimationOption : uint8_t { toAnimatedToggle };
using TLTAnimationOptions = EnumSet<TLTAnimationOption, uint8_t>;

enum class TLTAutoOption : uint8_t {
  toAutoDropExpand,
  // Changing this option leaves the client area valid, unlike toAutoSpanColumns below, which
  // invalidates it.
  toAutoExpand,
  toAutoScroll,
  toAutoScrollOnExpand,
  toAutoSort,
  toAutoSpanColumns,
  toAutoTristateTracking,
  toAutoHideButtons,
  toAutoDeleteMovedNodes,
  toDisableAutoscrollOnFocus,
  toAutoChangeScale,
  toAutoFreeOnCollapse,
  toDisableAutoscrollOnEdit,
  toAutoBidiColumnOrdering,
};
using TLTAutoOptions = EnumSet<TLTAutoOption, uint16_t>;

enum class TLTSelectionOption : uint8_t {
  toDisableDrawSelection,
  // When a selection write leaves this option off, the focused column is reset to the header's
  // main column. While it is on, the focused column is kept.
  toExtendedFocus,
  toFullRowSelect,
  // Adding either select constraint, or switching toMultiSelect on or off, clears the current
  // selection. Removing a constraint or adding toFullRowSelect keeps it.
  toLevelSelectConstraint,
  toMiddleClickSelect,
  toMultiSelect,
  toRightClickSelect,
  toSiblingSelectConstraint,
  toCenterScrollIntoView,
  toSimpleDrawSelection,
};
using TLTSelectionOptions = EnumSet<TLTSelectionOption, uint16_t>;

enum class TLTMiscOption : uint8_t {
  // On a tree with a window, setting this option registers the window as an OLE drop target, and
  // clearing it revokes that registration.
  toAcceptOLEDrop,
  toCheckSupport,
  toEditable,
  // Toggling this option on a shown tree makes the tree create a new window. The handle is
  // allocated again right away.
  toFullRepaintOnResize,
  toGridExtensions,
  toInitOnSave,
  toReportMode,
  toToggleOnDblClick,
  toWheelPanning,
  toReadOnly,
  toVariableNodeHeight,
  toFullRowDrag,
};
using TLTMiscOptions = EnumSet<TLTMiscOption, uint16_t>;

enum class TLTHeaderOption : uint8_t {
  hoAutoResize,
  hoColumnResize,
  hoDblClickResize,
  hoDrag,
  hoHotTrack,
  hoOwnerDraw,
  hoRestrictDrag,
  hoShowHint,
  hoShowImages,
  hoShowSortGlyphs,
  hoVisible,
  hoAutoSpring,
  hoFullRepaintOnResize,
  hoDisableAnimatedResize,
};
using TLTHeaderOptions = EnumSet<TLTHeaderOption, uint16_t>;

enum class TLTColumnOption : uint8_t {
  coAllowClick,
  coDraggable,
  coEnabled,
  coParentBidiMode,
  coParentColor,
  coResizable,
  coShowDropMark,
  coVisible,
  coAutoSpring,
  coFixed,
  coSmartResize,
  coAllowFocus,
  coDisableAnimatedResize,
};
using TLTColumnOptions = EnumSet<TLTColumnOption, uint16_t>;

enum class TLTHeaderStyle : uint8_t { hsThickButtons, hsFlatButtons, hsPlates, hsXPStyle };
enum class TLazyTreeColumnStyle : uint8_t { vsText, vsOwnerDraw };
enum class TLTHeaderColumnLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TSortDirection : uint8_t { sdAscending, sdDescending };
enum class TSmartAutoFitType : uint8_t { smaAllColumns, smaNoColumn, smaUseColumnOption };
enum class TLTDropMarkMode : uint8_t { dmmNone, dmmLeft, dmmRight };

// These defaults are the initialisers of the option object's members, so every new options object
// starts with exactly these sets.
inline constexpr TLTPaintOptions kDefaultPaintOptions{
    TLTPaintOption::toShowButtons,  TLTPaintOption::toShowDropmark, TLTPaintOption::toShowRoot,
    TLTPaintOption::toShowTreeLines, TLTPaintOption::toThemeAware,  TLTPaintOption::toUseBlendedImages};
inline constexpr TLTAnimationOptions kDefaultAnimationOptions{};
inline constexpr TLTAutoOptions kDefaultAutoOptions{TLTAutoOption::toAutoDropExpand, TLTAutoOption::toAutoScrollOnExpand,
                                                    TLTAutoOption::toAutoTristateTracking,
                                                    TLTAutoOption::toAutoDeleteMovedNodes};
inline constexpr TLTSelectionOptions kDefaultSelectionOptions{};
inline constexpr TLTMiscOptions kDefaultMiscOptions{TLTMiscOption::toAcceptOLEDrop, TLTMiscOption::toFullRepaintOnResize,
                                                    TLTMiscOption::toInitOnSave, TLTMiscOption::toToggleOnDblClick,
                                                    TLTMiscOption::toWheelPanning};

// The writers compare the new set with the old one and apply an immediate effect to the owning
// tree. Writing an equal misc set recreates nothing and invalidates nothing. Without a window, the
// writers only store the value.
class TCustomLazyTreeOptions : public plat::TPersistent {
 public:
  // Only the pointer is kept; the implicit destructor never deletes the tree.
  explicit TCustomLazyTreeOptions(TBaseLazyTree* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TCustomLazyTreeOptions"; }

  TBaseLazyTree* Owner() const { return owner_; }
  TLTPaintOptions PaintOptions() const { return paint_; }
  TLTAnimationOptions AnimationOptions() const { return animation_; }
  TLTAutoOptions AutoOptions() const { return auto_; }
  TLTSelectionOptions SelectionOptions() const { return selection_; }
  TLTMiscOptions MiscOptions() const { return misc_; }

  void SetPaintOptions(TLTPaintOptions value);
  void SetAnimationOptions(TLTAnimationOptions value) { animation_ = value; }
  void SetAutoOptions(TLTAutoOptions value);
  void SetSelectionOptions(TLTSelectionOptions value);
  // Toggling toFullRepaintOnResize recreates the window. Other visible changes, such as
  // toCheckSupport, only invalidate the client area.
  void SetMiscOptions(TLTMiscOptions value);

 protected:
  // Copies all five sets into dest through dest's writers, so dest's tree also gets their effects.
  // For example, a changed multi-select state clears its selection.
  void AssignTo(plat::TPersistent* dest) const override;

 private:
  // The tree applies changes only with a window and outside loading.
  bool TreeReady() const;

  TBaseLazyTree* owner_;
  TLTPaintOptions paint_ = kDefaultPaintOptions;
  TLTAnimationOptions animation_ = kDefaultAnimationOptions;
  TLTAutoOptions auto_ = kDefaultAutoOptions;
  TLTSelectionOptions selection_ = kDefaultSelectionOptions;
  TLTMiscOptions misc_ = kDefaultMiscOptions;
};

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TScrollBarStyle : uint8_t { sbmRegular, sbmFlat, sbm3D };

// Assign copies the visibility flag, the scroll bar kind and both increments. It throws
// EConvertError when the source is another persistent type, such as the colour set.
class TScrollBarOptions : public plat::TPersistent {
 public:
  explicit TScrollBarOptions(TBaseLazyTree* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TScrollBarOptions"; }
  void Assign(const plat::TPersistent* source) override;

  bool AlwaysVisible() const { return alwaysVisible_; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  TScrollBarStyle ScrollBarStyle() const { return style_; }
  uint16_t HorizontalIncrement() const { return horizontalIncrement_; }
  uint16_t VerticalIncrement() const { return verticalIncrement_; }

  // Like SetScrollBars, it recreates the tree's window only when the value actually changes.
  // Writing the current value makes no window.
  void SetAlwaysVisible(bool value);
  void SetScrollBars(TScrollStyle value);
  // Only sbmRegular is supported; any other style asserts and is not stored.
  void SetScrollBarStyle(TScrollBarStyle value);
  // Both increment writers only store the value and never recreate the window.
  void SetHorizontalIncrement(uint16_t value) { horizontalIncrement_ = value; }
  void SetVerticalIncrement(uint16_t value) { verticalIncrement_ = value; }

  // ssBoth counts for both directions, so ssBoth answers true in both HasHorizontal and
  // HasVertical.
  bool HasHorizontal() const { return scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth; }
  bool HasVertical() const { return scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth; }

 private:
  void RecreateTreeWindow();

  TBaseLazyTree* owner_;
  bool alwaysVisible_ = false;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  TScrollBarStyle style_ = TScrollBarStyle::sbmRegular;
  uint16_t horizontalIncrement_ = 20;
  uint16_t verticalIncrement_ = 20;
};

// Holds one colour per Index in a fixed array. SetColor decides which part of the tree window must
// be redrawn.
class TLTColors : public plat::TPersistent {
 public:
  enum Index : uint8_t {
    DisabledColor,
    DropMarkColor,
    DropTargetColor,
    FocusedSelectionColor,
    GridLineColor,
    TreeLineColor,
    UnfocusedSelectionColor,
    BorderColor,
    HotColor,
    FocusedSelectionBorderColor,
    UnfocusedSelectionBorderColor,
    DropTargetBorderColor,
    SelectionRectangleBlendColor,
    SelectionRectangleBorderColor,
    HeaderHotColor,
    // kCount is not a colour. It sizes the array and has to stay the last enumerator, so new
    // colours go before it.
    kCount,
  };

  // Fills every slot with its default. For example, DisabledColor starts as clBtnShadow,
  // FocusedSelectionColor as clHighlight and HotColor as clWindowText.
  explicit TLTColors(TBaseLazyTree* owner);
  const char* ClassName() const override { return "TLTColors"; }
  // Copies every colour from another TLTColors and throws EConvertError for any other source.
  // Inside a BeginUpdate/EndUpdate bracket it leaves the client valid. Outside a bracket it
  // invalidates the client even when the copied colours equal the current ones.
  void Assign(const plat::TPersistent* source) override;

  // std::array's operator[] does no bounds check, so the index must be below kCount.
  plat::TColor Color(Index index) const { return colors_[index]; }
  // Writing the current border colour invalidates nothing. A new border colour redraws the window
  // frame (WM_NCPAINT). Other colours, such as the grid and tree line colours, invalidate only the
  // client area and never the frame.
  void SetColor(Index index, plat::TColor value);

 private:
  TBaseLazyTree* owner_;
  std::array<plat::TColor, kCount> colors_;
};

}  // namespace lazytree
