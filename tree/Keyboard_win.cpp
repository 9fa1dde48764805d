// TBaseLazyTree: what a key press does. The navigation keys are in
// KeyNavigation_win.cpp; here are the entry, the key action event and the
// keys that act on the focused node, the header or the search.
#include <windows.h>

#include <algorithm>

#include "platform/win/Control.h"
#include "platform/win/Menus.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;

bool IsNavigationKey(uint16_t key) {
  switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// Shift and Ctrl as the keyboard has them now; Alt from the key data (the
// context bit), as the system reports it for this key.
plat::TShiftState KeyDataShiftState(LPARAM keyData) {
  plat::TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= plat::ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= plat::ssCtrl;
  if (keyData & (LPARAM{KF_ALTDOWN} << 16)) shift |= plat::ssAlt;
  return shift;
}

// A key whose character (Ctrl taken as released, so Ctrl+Shift+"=" still
// reads "+") is one of the keypad's operators stands for that keypad key.
uint16_t KeypadEquivalent(uint16_t key, LPARAM keyData) {
  BYTE state[256];
  if (!GetKeyboardState(state)) return key;
  state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
  UINT scan = static_cast<UINT>((keyData >> 16) & 0xFF);
  if (scan == 0) scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  wchar_t text[4] = {};
  // Flag 4 keeps a pending dead key for the WM_CHAR that follows.
  if (ToUnicode(key, scan, state, text, 4, 4) != 1) return key;
  switch (text[0]) {
    case L'*': return VK_MULTIPLY;
    case L'+': return VK_ADD;
    case L'-': return VK_SUBTRACT;
    case L'/': return VK_DIVIDE;
    default: return key;
  }
}

}  // namespace

void TBaseLazyTree::HandleKeyDown(plat::TMessage& message) {
  // The platform's part first: the form's key preview and OnKeyDown, which
  // may change the key or swallow it.
  uint16_t key = static_cast<uint16_t>(message.WParam);
  if (DoKeyDown(key, plat::KeyboardShiftState())) return;
  message.WParam = key;
  DefaultHandler(message);

  plat::TShiftState shift = KeyDataShiftState(message.LParam);
  if (!DoKeyAction(key, shift)) return;
  // Any other key drops a Space check that waits for its key-up.
  if (HasState(S::tsKeyCheckPending) && key != VK_SPACE) CancelKeyCheck();
  if (IsNavigationKey(key)) {
    HandleNavigationKey(key, shift);
  } else {
    HandleOtherKey(KeypadEquivalent(key, message.LParam), shift);
  }
}

bool TBaseLazyTree::DoKeyAction(uint16_t& charCode, plat::TShiftState& shift) {
  bool doDefault = true;
  if (OnKeyAction) OnKeyAction(this, charCode, shift, doDefault);
  return doDefault;
}

void TBaseLazyTree::HandleOtherKey(uint16_t key, plat::TShiftState shift) {
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  const bool ctrlShift = ctrl && (shift & plat::ssShift) != 0;
  const bool searching = HasState(S::tsIncrementalSearching);
  bool searchCharacter = false;
  switch (key) {
    case VK_ESCAPE:
      if (IsMouseSelecting()) {
        DoStateChange({}, {S::tsDrawSelPending, S::tsDrawSelecting});
        if (HandleAllocated()) Invalidate();
      } else if (IsEditing()) {
        CancelEditNode();
      }
      return;
    case VK_SPACE:
      if (!Has(TLTMiscOption::toCheckSupport)) {
        searchCharacter = true;
        break;
      }
      // Refused for a disabled node, a node without a box and while a key or
      // mouse check is pending; the key-up applies it.
      BeginKeyCheck();
      return;
    case 'A':
      if (!ctrl) {
        searchCharacter = true;
        break;
      }
      SelectAllNodes(true);
      return;
    case VK_APPS:
      PopupMenuForFocusedNode();
      return;
    case VK_MULTIPLY:
      if (searching) {
        searchCharacter = true;
        break;
      }
      if (focusedNode_) ExpandAll(focusedNode_);
      return;
    case VK_ADD:
      if (searching) {
        searchCharacter = true;
        break;
      }
      if (ctrlShift) {
        ExpandAll();
      } else if (ctrl) {
        header_->AutoFitColumns(true, TSmartAutoFitType::smaUseColumnOption);
      } else if (focusedNode_ && !focusedNode_->Has(vsExpanded)) {
        ToggleExpansion(focusedNode_);
      }
      return;
    case VK_SUBTRACT:
      if (searching) {
        searchCharacter = true;
        break;
      }
      if (ctrlShift) {
        CollapseAll();
      } else if (ctrl) {
        header_->RestoreColumnWidths();
      } else if (focusedNode_ && focusedNode_->Has(vsExpanded)) {
        ToggleExpansion(focusedNode_);
      }
      return;
    case VK_DIVIDE:
      if (searching) {
        searchCharacter = true;
        break;
      }
      if (focusedNode_) CollapseAll(focusedNode_);
      return;
    case VK_F1:
      // Help is the owner's only when it answers OnGetHelpContext, which is
      // asked for the focused node and its ancestors. The program has no
      // help file and the platform no help system to open with the context.
      if (!OnGetHelpContext) break;
      FocusedHelpContext();
      return;
    case VK_F2:
      if ((shift & (plat::ssShift | plat::ssCtrl | plat::ssAlt)) == 0 && focusedNode_ &&
          CanEditCell(focusedNode_, focusedColumn_)) {
        editColumn_ = focusedColumn_;
        BeginCellEdit();
      }
      return;
    default:
      break;
  }
  if (!searchCharacter && ((shift & (plat::ssCtrl | plat::ssAlt)) || key < 32)) return;
  // The WM_CHAR that follows goes to the incremental search.
  DoStateChange({S::tsIncrementalSearchPending});
}

void TBaseLazyTree::PopupMenuForFocusedNode() {
  if (!focusedNode_) return;
  const TColumnIndex column = focusedColumn_;
  const plat::TRect text = DisplayRect(focusedNode_, column, true);
  // The middle of the text, as far as the cell shows it.
  int width = CellContentWidth(focusedNode_, column, HandleAllocated() ? &Canvas() : nullptr);
  const TLazyTreeColumn* c = header_->Columns().Column(column);
  width = std::min(width, c ? c->Width() : ClientWidth());
  const plat::TPoint p = plat::Point(text.Left + width / 2, (text.Top + text.Bottom) / 2);
  plat::TPopupMenu* menu = DoGetPopupMenu(focusedNode_, column, p);
  if (menu) ShowContextMenu(menu, p);
}

int TBaseLazyTree::FocusedHelpContext() {
  if (!OnGetHelpContext) return 0;
  int context = 0;
  for (PLazyNode node = focusedNode_; node && node != root_ && context == 0; node = node->Parent)
    OnGetHelpContext(this, node, 0, context);
  return context;
}

}  // namespace lazytree
