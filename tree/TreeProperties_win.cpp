// TBaseLazyTree: the published properties that belong to no other part of the
// tree, their writers' effects, copying the settings of another tree and
// reading the legacy single option set of older form descriptions.
#include <algorithm>
#include <map>
#include <string>

#include "tree/BaseLazyTree.h"

namespace lazytree {

// Stores the alignment and repaints only when a window handle exists and the tree is not loading;
// while loading, the value is only kept.
void TBaseLazyTree::SetAlignment(plat::TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  if (!IsTreeLoading() && HandleAllocated()) Invalidate();
}

void TBaseLazyTree::SetAnimationDuration(uint32_t value) {
  // The same duration leaves an animated toggle switched off by hand alone.
  if (value == animationDuration_) return;
  animationDuration_ = value;
  // The toAnimatedToggle option follows the duration: 0 turns it off and any other value turns it
  // on. The change goes through SetAnimationOptions, so the options' own writer sees it.
  TLTAnimationOptions animation = options_->AnimationOptions();
  if (value == 0) {
    animation.Exclude(TLTAnimationOption::toAnimatedToggle);
  } else {
    animation.Include(TLTAnimationOption::toAnimatedToggle);
  }
  options_->SetAnimationOptions(animation);
}

void TBaseLazyTree::SetBorderStyle(plat::TBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  // A new border style reaches an existing window only by recreating its handle; with no handle
  // yet, only the field changes.
  if (HandleAllocated()) RecreateWnd();
}

void TBaseLazyTree::SetIncrementalSearch(TLTIncrementalSearch value) {
  if (value == incrementalSearch_) return;
  incrementalSearch_ = value;
  // Switching to isNone stops the search timer and drops the typed text and the node the last
  // search found, so no part of a running search survives.
  if (value == TLTIncrementalSearch::isNone) {
    StopTimer(kSearchTimer);
    searchBuffer_.clear();
    lastSearchNode_ = nullptr;
    // The timer that would end a running search is gone: end it here, or
    // keys such as + and * would stay search characters.
    DoStateChange({}, {TLazyTreeState::tsIncrementalSearching});
  }
}

// Copies another tree's settings through the same writers the properties use, so each writer's
// side effects (repaints, window recreation, option updates) happen as they would for a direct
// change. A source that is not a TBaseLazyTree, or a target that is read-only, goes to the
// inherited Assign instead.
void TBaseLazyTree::Assign(const plat::TPersistent* source) {
  const auto* other = dynamic_cast<const TBaseLazyTree*>(source);
  if (!other || Has(TLTMiscOption::toReadOnly)) {
    TCustomControl::Assign(source);
    return;
  }
  // In the order the settings depend on each other: each Parent... flag after
  // the value it may override, the node layout before the root count, the
  // options before the counts they may sort.
  SetAlign(other->Align());
  SetAnchors(other->Anchors());
  SetAutoScrollDelay(other->autoScrollDelay_);
  SetAutoScrollInterval(other->autoScrollInterval_);
  SetBackground(other->background_.get());
  SetBorderStyle(other->borderStyle_);
  SetChangeDelay(other->changeDelay_);
  SetCheckImageKind(other->checkImageKind_);
  SetColor(other->Color());
  // Colours, header, options and scroll bar options are objects each tree holds in its own
  // pointer. Their contents are assigned into this tree's objects rather than the other tree's
  // objects being shared.
  colors_->Assign(other->colors_.get());
  Constraints().Assign(&other->Constraints());
  SetDefaultNodeHeight(other->defaultNodeHeight_);
  SetDefaultPasteMode(other->defaultPasteMode_);
  SetDragImageKind(other->dragImageKind_);
  SetEnabled(other->Enabled());
  Font().Assign(&other->Font());
  header_->Assign(other->header_.get());
  SetHintAnimation(other->hintAnimation_);
  SetHintMode(other->hintMode_);
  SetHotCursor(other->hotCursor_);
  SetImages(other->Images());
  SetIndent(other->Indent());
  SetMargin(other->Margin());
  SetNodeAlignment(other->nodeAlignment_);
  SetNodeDataSize(other->nodeDataSize_);
  options_->Assign(other->options_.get());
  SetParentColor(other->ParentColor());
  SetParentFont(other->ParentFont());
  // Setting ShowHint drops ParentShowHint, so the flag comes second.
  SetShowHint(other->ShowHint());
  SetParentShowHint(other->ParentShowHint());
  SetPopupMenu(other->PopupMenu());
  SetRootNodeCount(other->RootNodeCount());
  scrollBarOptions_->Assign(other->scrollBarOptions_.get());
  SetStateImages(other->StateImages());
  // A tree outside any parent has no place in a tab order to copy.
  if (other->TabOrder() >= 0) SetTabOrder(other->TabOrder());
  SetTabStop(other->TabStop());
  SetVisible(other->Visible());
  SetSelectionCurveRadius(other->selectionCurveRadius_);
  SetSelectionBlendFactor(other->selectionBlendFactor_);
}

namespace {

// Tags which of the five current option sets a legacy name belongs to, so the stored ordinal can
// be cast back to the right enum.
enum class TLegacySet { kAnimation, kAuto, kMisc, kPaint, kSelection };

// One entry of the legacy table: the target set, and the option's value narrowed to uint8_t. The
// narrowing holds only while every option enum stays within 256 values.
struct TLegacyOption {
  TLegacySet set;
  uint8_t ordinal;
};

// The names of the older single option set and where each went.
const std::map<std::string, TLegacyOption, std::less<>>& LegacyOptionNames() {
  // Built once, on the first call, by an immediately invoked lambda; C++ runs the initialisation
  // of a function-local static exactly once, even with concurrent callers.
  static const std::map<std::string, TLegacyOption, std::less<>> names = [] {
    std::map<std::string, TLegacyOption, std::less<>> m;
    // Each helper fixes the set tag for its enum type, so a name cannot be filed under one set
    // with an ordinal from another.
    const auto misc = [&m](const char* name, TLTMiscOption o) {
      m[name] = {TLegacySet::kMisc, static_cast<uint8_t>(o)};
    };
    const auto automatic = [&m](const char* name, TLTAutoOption o) {
      m[name] = {TLegacySet::kAuto, static_cast<uint8_t>(o)};
    };
    const auto selection = [&m](const char* name, TLTSelectionOption o) {
      m[name] = {TLegacySet::kSelection, static_cast<uint8_t>(o)};
    };
    const auto paint = [&m](const char* name, TLTPaintOption o) {
      m[name] = {TLegacySet::kPaint, static_cast<uint8_t>(o)};
    };
    misc("voAcceptOLEDrop", TLTMiscOption::toAcceptOLEDrop);
    misc("voCheckSupport", TLTMiscOption::toCheckSupport);
    misc("voEditable", TLTMiscOption::toEditable);
    misc("voGridExtensions", TLTMiscOption::toGridExtensions);
    misc("voInitOnSave", TLTMiscOption::toInitOnSave);
    misc("voToggleOnDblClick", TLTMiscOption::toToggleOnDblClick);
    // The only animation name, so it is entered directly without a helper.
    m["voAnimatedToggle"] = {TLegacySet::kAnimation, static_cast<uint8_t>(TLTAnimationOption::toAnimatedToggle)};
    automatic("voAutoDropExpand", TLTAutoOption::toAutoDropExpand);
    automatic("voAutoExpand", TLTAutoOption::toAutoExpand);
    automatic("voAutoScroll", TLTAutoOption::toAutoScroll);
    automatic("voAutoSort", TLTAutoOption::toAutoSort);
    automatic("voAutoSpanColumns", TLTAutoOption::toAutoSpanColumns);
    automatic("voAutoTristateTracking", TLTAutoOption::toAutoTristateTracking);
    selection("voDisableDrawSelection", TLTSelectionOption::toDisableDrawSelection);
    selection("voExtendedFocus", TLTSelectionOption::toExtendedFocus);
    selection("voFullRowSelect", TLTSelectionOption::toFullRowSelect);
    selection("voLevelSelectConstraint", TLTSelectionOption::toLevelSelectConstraint);
    selection("voMiddleClickSelect", TLTSelectionOption::toMiddleClickSelect);
    selection("voMultiSelect", TLTSelectionOption::toMultiSelect);
    selection("voRightClickSelect", TLTSelectionOption::toRightClickSelect);
    selection("voSiblingSelectConstraint", TLTSelectionOption::toSiblingSelectConstraint);
    paint("voHideFocusRect", TLTPaintOption::toHideFocusRect);
    paint("voHideSelection", TLTPaintOption::toHideSelection);
    paint("voHotTrack", TLTPaintOption::toHotTrack);
    paint("voPopupMode", TLTPaintOption::toPopupMode);
    paint("voShowBackground", TLTPaintOption::toShowBackground);
    paint("voShowButtons", TLTPaintOption::toShowButtons);
    paint("voShowDropmark", TLTPaintOption::toShowDropmark);
    paint("voShowHorzGridLines", TLTPaintOption::toShowHorzGridLines);
    paint("voShowRoot", TLTPaintOption::toShowRoot);
    paint("voShowTreeLines", TLTPaintOption::toShowTreeLines);
    paint("voShowVertGridLines", TLTPaintOption::toShowVertGridLines);
    return m;
  }();
  return names;
}

}  // namespace

// Rebuilds all five option sets from a list of legacy names. Every set starts empty and is written
// back even if it stays empty, so any option not named ends up off. Unknown names are skipped and
// repeated names add nothing. For example, {"voHotTrack", "voMultiSelect", "voFoo"} gives paint
// options {toHotTrack} and selection options {toMultiSelect}, leaves animation, auto and misc
// options empty, and ignores voFoo.
void TBaseLazyTree::ReadLegacyOptions(const std::vector<std::string>& names) {
  TLTAnimationOptions animation;
  TLTAutoOptions automatic;
  TLTMiscOptions misc;
  TLTPaintOptions paint;
  TLTSelectionOptions selection;
  for (const std::string& name : names) {
    const auto found = LegacyOptionNames().find(name);
    if (found == LegacyOptionNames().end()) continue;
    const uint8_t o = found->second.ordinal;
    // The tag picks the set, and the ordinal is cast back to that set's enum, reversing the
    // narrowing done when the table was built.
    switch (found->second.set) {
      case TLegacySet::kAnimation: animation.Include(static_cast<TLTAnimationOption>(o)); break;
      case TLegacySet::kAuto: automatic.Include(static_cast<TLTAutoOption>(o)); break;
      case TLegacySet::kMisc: misc.Include(static_cast<TLTMiscOption>(o)); break;
      case TLegacySet::kPaint: paint.Include(static_cast<TLTPaintOption>(o)); break;
      case TLegacySet::kSelection: selection.Include(static_cast<TLTSelectionOption>(o)); break;
    }
  }
  options_->SetAnimationOptions(animation);
  options_->SetAutoOptions(automatic);
  options_->SetMiscOptions(misc);
  options_->SetPaintOptions(paint);
  options_->SetSelectionOptions(selection);
}

}  // namespace lazytree
