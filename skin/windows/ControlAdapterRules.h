// What the form provider's control adapter decides for each control of a
// form: whether it takes the control at all, which wrapper a class name gets
// from the skin manager's seventeen class-name lists, the sections the item
// and its wrapper paint from, and what adding a control to the adapter does.
// Everything is decided from plain facts about the control, so the Windows
// side only gathers them (class name, Tag, TabOrder, handle, the answer to
// the "already skinned" skin command) and carries out the result.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/lists/StringList.h"

namespace skin {

// The number of the manager's class-name lists.
inline constexpr int kAdapterListCount = 17;

// The manager's class-name lists in index order (edits 0 ... status bars
// 16); a null list holds nothing.
using AdapterClassLists = std::array<const plat::TStringList*, kAdapterListCount>;

// The wrapper a listed control gets. The value of every wrapper is one more
// than the index of the list that gives it.
enum class AdapterWrapperKind : int {
  None = 0,
  TzEditWnd,
  TzBtnWnd,
  TzBitBtnWnd,
  TzCheckBoxWnd,
  TzComboBoxWnd,
  TzGridWnd,
  TzGroupBoxWnd,
  TzListViewWnd,
  TzPanelWnd,
  TzTreeViewWnd,
  TzWWComboBoxWnd,  // made from the control itself, not its handle
  TzGridEhWnd,
  TzLazyTreeViewWnd,
  TzPageControlWnd,
  TzTabControlWnd,
  TzToolBarVCLWnd,
  TzStatusBarWnd,
};

// Tag and TabOrder -98 mark what the skin leaves alone.
inline constexpr int kLeaveAloneTag = -98;
inline constexpr int kNoWrapperTabOrder = -98;

// The section the adapter adds a control with while walking a form.
inline constexpr const char* kAdaptAllSection = "EDIT";
// The section of a frame adapter's skin data.
inline constexpr const char* kFrameAdapterSection = "GROUPBOX";

// What kind of control the adapter looks at.
enum class AdaptedControlKind {
  Windowed,     // any windowed control but a frame
  Frame,        // a frame (windowed)
  CustomLabel,  // a label of the form library's label family
  SkinnedLabel, // a label of the skin's own label family (also a custom label)
  PlainLabel,   // the form library's plain label (also a custom label)
  Graphic,      // any other non-windowed painted control
  Other,        // a non-windowed control that is no painted control
};

bool IsWindowedKind(AdaptedControlKind kind);
bool IsCustomLabelKind(AdaptedControlKind kind);

// The facts about one control the adapter's rules read.
struct AdaptedControl {
  std::string className;  // the control's class name, compared exactly
  AdaptedControlKind kind = AdaptedControlKind::Windowed;
  int tag = 0;
  int tabOrder = 0;
  bool hasHandle = true;  // windowed controls only
  bool hasParent = true;
  bool answersSkinned = false;  // answers the "is skinned" command non-zero
};

// The wrapper the first list entry equal to `className` gives: lists in
// index order, entries in list order, exact (case-sensitive) comparison.
AdapterWrapperKind WrapperKindForClass(std::string_view className, const AdapterClassLists& lists);

// Whether the adapter takes the control. `canBeAdded` is the answer of the
// provider's item event (true when it has none), asked for labels and
// frames only.
bool IsAdaptable(const AdaptedControl& control, const AdapterClassLists& lists, bool canBeAdded);

// Whether the item event is asked about the control while testing it: for
// labels and frames that passed the Tag, handle and skinned checks.
bool AsksItemEventWhenTesting(const AdaptedControl& control);

// The wrapper hooking gives the control; None when it gets none (TabOrder
// -98, no handle, already skinned, no parent, or a class in no list).
AdapterWrapperKind HookWrapperKind(const AdaptedControl& control, const AdapterClassLists& lists);

// Whether hooking takes the control into its item (the item's control and
// its skin data's control and owner become it), with or without a wrapper.
bool HookTakesControl(const AdaptedControl& control);

// The sections of an item whose wrapper is `kind`, added with `addedSection`.
struct AdapterSections {
  // The item's skin data section (written through the skin data's section
  // writer, which upper-cases it and makes an empty one "UNKNOWN").
  std::string skinData;
  // The section given to the wrapper; empty for wrappers made without one.
  std::string wrapper;
};
AdapterSections SectionsFor(AdapterWrapperKind kind, const std::string& addedSection);

// The state of the control's item before it is added.
enum class ExistingItem {
  None,              // the control has no item yet
  Live,              // an item with a wrapper that still lives, or none
  WrapperDestroyed,  // an item whose wrapper is flagged destroyed
};

// What adding a control to the adapter does.
enum class AddItemAction {
  Ignore,              // nothing happens
  AskItemEvent,        // the event must be asked first (see DecideAddItem)
  MakeFrameAdapter,    // the frame gets a frame adapter, nothing more
  KeepExisting,        // the existing item is left as it is
  FreeWrapperAndHook,  // the dead wrapper is freed and the item hooked again
  AddAndHook,          // a new item is appended and hooked
};

// Before the item event: Ignore for no control, Tag -98, no parent or an
// already skinned control; AskItemEvent otherwise.
AddItemAction CheckAddItem(const AdaptedControl* control);

// After the item event answered `canBeAdded` (the checks before it are made
// again). The item's skin data section is set for every action from
// KeepExisting on. A control that gets this far has a parent, so hooking
// always follows a new item or a dead wrapper.
AddItemAction DecideAddItem(const AdaptedControl& control, bool canBeAdded, ExistingItem existing);

// A new item is kept only when hooking gave it a wrapper.
bool KeepsNewItem(AdapterWrapperKind hooked);

// Walking a form's controls: whether the adapter walks at all (not while a
// walk is under way, and only when the manager's rules include the foreign
// controls).
bool WalksForm(bool adaptBusy, bool rulesIncludeThirdParty);

// The two walks over a parent: the controls it owns, then those it parents.
enum class AdapterWalk { Components, Controls };

// Whether an adaptable control met in `walk` is added as an item (windowed
// controls only).
bool AddedByWalk(const AdaptedControl& control);
// Whether an adaptable label met in `walk` is made transparent in the
// skin's font colour: a custom label that is not the skin's own in the
// component walk, a plain label in the control walk.
bool RecoloursLabel(const AdaptedControl& control, AdapterWalk walk);
// Whether the walk goes into the control's own children.
bool WalksInto(const AdaptedControl& control);

}  // namespace skin
