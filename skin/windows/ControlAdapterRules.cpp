/*
 * Decides, from plain facts about a control, whether the form adapter takes it, which wrapper its
 * class name maps to, which skin sections the item and wrapper use, and what adding it does.
 * IsAdaptable and HookWrapperKind both look the class name up through WrapperKindForClass.
 * CheckAddItem runs before the provider's item event and DecideAddItem after it, repeating the
 * same checks. The static asserts tie the wrapper enum to the manager's own list indices, so the
 * index-plus-one cast in the lookup cannot drift silently.
 */
#include "skin/windows/ControlAdapterRules.h"

#ifdef _WIN32
#include "skin/engine/xManagerOptions.h"

// The wrappers follow the manager's list order.
static_assert(skin::kAdapterListCount == skin::kThirdPartyListCount);
// Each assert pins a wrapper's value to one more than the manager's list index; reordering either
// side stops the build instead of mapping classes to the wrong wrapper.
static_assert(static_cast<int>(skin::AdapterWrapperKind::TzEditWnd) == skin::tpEdits + 1);
static_assert(static_cast<int>(skin::AdapterWrapperKind::TzLazyTreeViewWnd) == skin::tpLazyTrees + 1);
static_assert(static_cast<int>(skin::AdapterWrapperKind::TzStatusBarWnd) == skin::tpStatusBar + 1);
#endif

namespace skin {

// Only Windowed and Frame are windowed; every label kind, Graphic and Other fall outside the
// handle and skinned checks.
bool IsWindowedKind(AdaptedControlKind kind) {
  return kind == AdaptedControlKind::Windowed || kind == AdaptedControlKind::Frame;
}

// SkinnedLabel and PlainLabel count as custom labels too, so callers treat all three alike unless
// they test the kind themselves.
bool IsCustomLabelKind(AdaptedControlKind kind) {
  return kind == AdaptedControlKind::CustomLabel || kind == AdaptedControlKind::SkinnedLabel ||
         kind == AdaptedControlKind::PlainLabel;
}

// The first match wins across lists in index order, so "TShared" in lists 3 and 15 gives index 3 +
// 1, TzCheckBoxWnd. A null list is skipped rather than ending the search.
AdapterWrapperKind WrapperKindForClass(std::string_view className, const AdapterClassLists& lists) {
  for (int index = 0; index < kAdapterListCount; ++index) {
    const plat::TStringList* list = lists[index];
    if (list == nullptr) continue;
    // Exact comparison: the list's own IndexOf would ignore case.
    for (int entry = 0; entry < list->Count(); ++entry)
      if (list->Strings(entry) == className) return static_cast<AdapterWrapperKind>(index + 1);
  }
  return AdapterWrapperKind::None;
}

namespace {

// The checks every test of a control starts with.
bool PassesWindowedChecks(const AdaptedControl& control) {
  // Non-windowed controls pass outright, since a label never has a handle; windowed ones need a
  // handle and must not already answer skinned.
  if (!IsWindowedKind(control.kind)) return true;
  return control.hasHandle && !control.answersSkinned;
}

}  // namespace

bool AsksItemEventWhenTesting(const AdaptedControl& control) {
  // Tag -98 is checked before anything else, so a barred label or frame is never asked about.
  if (control.tag == kLeaveAloneTag || !PassesWindowedChecks(control)) return false;
  return IsCustomLabelKind(control.kind) || control.kind == AdaptedControlKind::Frame;
}

bool IsAdaptable(const AdaptedControl& control, const AdapterClassLists& lists, bool canBeAdded) {
  if (control.tag == kLeaveAloneTag || !PassesWindowedChecks(control)) return false;
  // Labels and frames go by the item event's answer, not the lists; Graphic is refused even when
  // listed, while Windowed and Other go by the lists.
  if (IsCustomLabelKind(control.kind) || control.kind == AdaptedControlKind::Frame) return canBeAdded;
  if (control.kind == AdaptedControlKind::Graphic) return false;
  return WrapperKindForClass(control.className, lists) != AdapterWrapperKind::None;
}

bool HookTakesControl(const AdaptedControl& control) {
  // The skinned answer bars a control only when it has a parent, so a parentless skinned control
  // is still taken.
  if (control.tabOrder == kNoWrapperTabOrder || !control.hasHandle) return false;
  return !(control.hasParent && control.answersSkinned);
}

AdapterWrapperKind HookWrapperKind(const AdaptedControl& control, const AdapterClassLists& lists) {
  // A parentless control can be taken yet gets no wrapper, which this extra parent check enforces.
  if (!HookTakesControl(control) || !control.hasParent) return AdapterWrapperKind::None;
  return WrapperKindForClass(control.className, lists);
}

// Fixed wrappers bring their own section and ignore addedSection. None and the edit-like wrappers
// keep addedSection for the skin data; the edit-like ones also give their wrapper "EDIT", e.g.
// TzLazyTreeViewWnd with "MyList" gives {"MyList", "EDIT"}.
AdapterSections SectionsFor(AdapterWrapperKind kind, const std::string& addedSection) {
  switch (kind) {
    case AdapterWrapperKind::TzBtnWnd:
    case AdapterWrapperKind::TzBitBtnWnd:
      return {"BUTTON", "BUTTON"};
    case AdapterWrapperKind::TzCheckBoxWnd:
      return {"CHECKBOX", ""};
    case AdapterWrapperKind::TzGroupBoxWnd:
      return {"GROUPBOX", ""};
    case AdapterWrapperKind::TzPanelWnd:
      return {"PANEL", "PANEL"};
    case AdapterWrapperKind::TzPageControlWnd:
    case AdapterWrapperKind::TzTabControlWnd:
      return {"PAGECONTROL", "PAGECONTROL"};
    case AdapterWrapperKind::TzToolBarVCLWnd:
      return {"TOOLBAR", "TOOLBAR"};
    case AdapterWrapperKind::TzStatusBarWnd:
      return {"STATUSBAR", "STATUSBAR"};
    case AdapterWrapperKind::None:
      return {addedSection, ""};
    default:  // the edit-like wrappers
      return {addedSection, "EDIT"};
  }
}

// Handle and TabOrder are not looked at here; hooking checks them later.
AddItemAction CheckAddItem(const AdaptedControl* control) {
  if (control == nullptr || control->tag == kLeaveAloneTag || !control->hasParent || control->answersSkinned)
    return AddItemAction::Ignore;
  return AddItemAction::AskItemEvent;
}

AddItemAction DecideAddItem(const AdaptedControl& control, bool canBeAdded, ExistingItem existing) {
  if (CheckAddItem(&control) == AddItemAction::Ignore || !canBeAdded) return AddItemAction::Ignore;
  // The frame test comes before the existing-item switch, so a frame gets a frame adapter even
  // when it already has an item.
  if (control.kind == AdaptedControlKind::Frame) return AddItemAction::MakeFrameAdapter;
  switch (existing) {
    case ExistingItem::None:
      return AddItemAction::AddAndHook;
    case ExistingItem::WrapperDestroyed:
      return AddItemAction::FreeWrapperAndHook;
    case ExistingItem::Live:
      break;
  }
  // A live item falls through to KeepExisting.
  return AddItemAction::KeepExisting;
}

bool KeepsNewItem(AdapterWrapperKind hooked) { return hooked != AdapterWrapperKind::None; }

bool WalksForm(bool adaptBusy, bool rulesIncludeThirdParty) { return !adaptBusy && rulesIncludeThirdParty; }

bool AddedByWalk(const AdaptedControl& control) { return IsWindowedKind(control.kind); }

// The component walk recolours custom and plain labels but not the skin's own; the control walk
// recolours only plain labels, so a plain label is recoloured in both.
bool RecoloursLabel(const AdaptedControl& control, AdapterWalk walk) {
  if (walk == AdapterWalk::Components)
    return IsCustomLabelKind(control.kind) && control.kind != AdaptedControlKind::SkinnedLabel;
  return control.kind == AdaptedControlKind::PlainLabel;
}

// A windowed control without a handle or parent is still added by the walk but not descended into.
bool WalksInto(const AdaptedControl& control) {
  return IsWindowedKind(control.kind) && control.hasHandle && control.hasParent;
}

}  // namespace skin
