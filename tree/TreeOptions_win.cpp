// The option sets, scroll bar options and colours: each writer stores the
// value and applies its immediate effect on the tree window.
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <memory>
#include <type_traits>

#include "platform/core/Assert.h"
#include "tree/BaseLazyTree.h"
#include "tree/DragManager_win.h"
#include "tree/TreeOptions.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;

// A tree that is loading or has no window applies its options later, when
// its window is made.
bool TreeReady(const TBaseLazyTree* tree) { return tree && !tree->IsTreeLoading() && tree->HandleAllocated(); }

bool IsDesigning(const TBaseLazyTree* tree) { return (tree->ComponentState() & plat::csDesigning) != 0; }

// The tree's drag manager becomes the window's drop target; OLE holds its
// own reference while the window is registered.
void RegisterDropTarget(TBaseLazyTree* tree) {
  plat::ComPtr<IDropTarget> target = plat::ComPtr<ILTDragManager>(tree->DragManager()).As<IDropTarget>();
  RegisterDragDrop(tree->Handle(), target.get());
}

// Frees an explicitly loaded module.
struct TModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using TModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFree>;

// Whether the system draws themed controls for this program. The theme
// library is loaded on demand: systems without it simply have no themes.
bool ThemesEnabled() {
  TModule uxtheme(LoadLibraryW(L"uxtheme.dll"));
  if (!uxtheme) return false;
  const auto query = [&](const char* name) {
    using TQuery = BOOL(WINAPI*)();
    // Through a generic function pointer: the export's real type is known.
    const auto function = reinterpret_cast<TQuery>(reinterpret_cast<void (*)()>(GetProcAddress(uxtheme.get(), name)));
    return function && function();
  };
  return query("IsThemeActive") && query("IsAppThemed");
}

}  // namespace

// ---- Tree options -----------------------------------------------------------

void TCustomLazyTreeOptions::SetPaintOptions(TLTPaintOptions value) {
  if (value == paint_) return;
  const bool themeAwareChanged =
      value.Contains(TLTPaintOption::toThemeAware) != paint_.Contains(TLTPaintOption::toThemeAware);
  paint_ = value;
  if (!TreeReady()) return;
  if (themeAwareChanged)
    owner_->ThemeAwareChanged();
  else
    owner_->Invalidate();
}

void TCustomLazyTreeOptions::SetAutoOptions(TLTAutoOptions value) {
  if (value == auto_) return;
  const bool spanChanged =
      value.Contains(TLTAutoOption::toAutoSpanColumns) != auto_.Contains(TLTAutoOption::toAutoSpanColumns);
  auto_ = value;
  if (spanChanged && TreeReady()) owner_->Invalidate();
}

void TCustomLazyTreeOptions::SetSelectionOptions(TLTSelectionOptions value) {
  if (value == selection_) return;
  const TLTSelectionOptions switchedOn = value - selection_;
  const TLTSelectionOptions switchedOff = selection_ - value;
  selection_ = value;
  if (!owner_) return;

  // A selection made under other rules may break the new ones.
  if (switchedOn.Contains(TLTSelectionOption::toMultiSelect) ||
      switchedOff.Contains(TLTSelectionOption::toMultiSelect) ||
      switchedOn.Contains(TLTSelectionOption::toLevelSelectConstraint) ||
      switchedOn.Contains(TLTSelectionOption::toSiblingSelectConstraint))
    owner_->DeselectAll();

  const TColumnIndex mainColumn = owner_->Header().MainColumn();
  if (switchedOff.Contains(TLTSelectionOption::toExtendedFocus) && owner_->focusedColumn_ > 0 &&
      owner_->HandleAllocated()) {
    owner_->focusedColumn_ = mainColumn;
    owner_->Invalidate();
  }
  if (!value.Contains(TLTSelectionOption::toExtendedFocus)) owner_->focusedColumn_ = mainColumn;
}

void TCustomLazyTreeOptions::SetMiscOptions(TLTMiscOptions value) {
  if (value == misc_) return;
  const TLTMiscOptions switchedOn = value - misc_;
  const TLTMiscOptions switchedOff = misc_ - value;
  const TLTMiscOptions changed = switchedOn + switchedOff;
  misc_ = value;
  if (!TreeReady()) return;
  if (changed.Contains(TLTMiscOption::toCheckSupport)) owner_->Invalidate();
  if (IsDesigning(owner_)) return;
  if (changed.Contains(TLTMiscOption::toFullRepaintOnResize)) owner_->RecreateWnd();
  if (switchedOn.Contains(TLTMiscOption::toAcceptOLEDrop)) RegisterDropTarget(owner_);
  if (switchedOff.Contains(TLTMiscOption::toAcceptOLEDrop)) RevokeDragDrop(owner_->Handle());
}

void TCustomLazyTreeOptions::AssignTo(plat::TPersistent* dest) const {
  auto* options = dynamic_cast<TCustomLazyTreeOptions*>(dest);
  if (!options) return plat::TPersistent::AssignTo(dest);
  options->SetPaintOptions(paint_);
  options->SetAnimationOptions(animation_);
  options->SetAutoOptions(auto_);
  options->SetSelectionOptions(selection_);
  options->SetMiscOptions(misc_);
}

bool TCustomLazyTreeOptions::TreeReady() const { return lazytree::TreeReady(owner_); }

// ---- Themes -------------------------------------------------------------------

void TBaseLazyTree::ThemeAwareChanged() {
  if (Has(TLTPaintOption::toThemeAware) && ThemesEnabled())
    DoStateChange({S::tsUseThemes});
  else
    DoStateChange({}, {S::tsUseThemes});
  RebuildLineBitmaps();
  // Themed or plain, the buttons are drawn again on first use.
  DropButtonBitmaps();
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_VALIDATE | RDW_FRAME);
}

// ---- Scroll bar options ---------------------------------------------------------

void TScrollBarOptions::Assign(const plat::TPersistent* source) {
  auto* options = dynamic_cast<const TScrollBarOptions*>(source);
  if (!options) return plat::TPersistent::Assign(source);
  SetAlwaysVisible(options->alwaysVisible_);
  SetHorizontalIncrement(options->horizontalIncrement_);
  SetScrollBars(options->scrollBars_);
  SetScrollBarStyle(options->style_);
  SetVerticalIncrement(options->verticalIncrement_);
}

void TScrollBarOptions::SetAlwaysVisible(bool value) {
  if (value == alwaysVisible_) return;
  alwaysVisible_ = value;
  RecreateTreeWindow();
}

void TScrollBarOptions::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_) return;
  scrollBars_ = value;
  RecreateTreeWindow();
}

void TScrollBarOptions::SetScrollBarStyle(TScrollBarStyle value) {
  QV_ASSERT_IN(kTreeUnit, value == TScrollBarStyle::sbmRegular,
               "Flat scrollbars styles are disabled. Enable UseFlatScrollbars in LTConfig forflat scrollbar support.");
  style_ = value;
}

// The scroll bar styles are given when the window is made.
void TScrollBarOptions::RecreateTreeWindow() {
  if (TreeReady(owner_)) owner_->RecreateWnd();
}

// ---- Colours ----------------------------------------------------------------------

TLTColors::TLTColors(TBaseLazyTree* owner) : owner_(owner) {
  colors_[DisabledColor] = plat::clBtnShadow;
  colors_[DropMarkColor] = plat::clHighlight;
  colors_[DropTargetColor] = plat::clHighlight;
  colors_[FocusedSelectionColor] = plat::clHighlight;
  colors_[GridLineColor] = plat::clBtnFace;
  colors_[TreeLineColor] = plat::clBtnShadow;
  colors_[UnfocusedSelectionColor] = plat::clBtnFace;
  colors_[BorderColor] = plat::clBtnFace;
  colors_[HotColor] = plat::clWindowText;
  colors_[FocusedSelectionBorderColor] = plat::clHighlight;
  colors_[UnfocusedSelectionBorderColor] = plat::clBtnFace;
  colors_[DropTargetBorderColor] = plat::clHighlight;
  colors_[SelectionRectangleBlendColor] = plat::clHighlight;
  colors_[SelectionRectangleBorderColor] = plat::clHighlight;
  colors_[HeaderHotColor] = plat::clBtnShadow;
}

void TLTColors::Assign(const plat::TPersistent* source) {
  auto* colors = dynamic_cast<const TLTColors*>(source);
  if (!colors) return plat::TPersistent::Assign(source);
  colors_ = colors->colors_;
  if (owner_ && owner_->UpdateCount() == 0) owner_->Invalidate();
}

void TLTColors::SetColor(Index index, plat::TColor value) {
  if (index >= kCount || colors_[index] == value) return;
  colors_[index] = value;
  if (!TreeReady(owner_)) return;
  switch (index) {
    case TreeLineColor:
      owner_->RebuildLineBitmaps();
      owner_->Invalidate();
      break;
    case BorderColor:
      // The border is drawn in the non-client area only.
      RedrawWindow(owner_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE | RDW_NOCHILDREN);
      break;
    default:
      owner_->Invalidate();
      break;
  }
}

}  // namespace lazytree
