// The string tree's in-place editor: the edit link and its edit control.
#include "tree/StringEditLink_win.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace lazytree {

namespace {

using S = TLazyTreeState;

// The narrowest an editor gets, however short its text.
constexpr int kMinimumEditorWidth = 30;

plat::TAlignment Flipped(plat::TAlignment alignment) {
  switch (alignment) {
    case plat::taLeftJustify: return plat::taRightJustify;
    case plat::taRightJustify: return plat::taLeftJustify;
    default: return alignment;
  }
}

bool EditWasModified(TLTEdit& edit) {
  return edit.HandleAllocated() && SendMessageW(edit.Handle(), EM_GETMODIFY, 0, 0) != 0;
}

}  // namespace

// ---- The edit control --------------------------------------------------------------------

TLTEdit::TLTEdit(TStringEditLink* link)
    : plat::TCustomEdit(nullptr), maker_(link), linkReference_(link), link_(link) {
  SetShowHint(false);
  SetParentShowHint(false);
}

TLTEdit::~TLTEdit() {
  // The link must not reach a control that is gone; letting go of it last
  // may end the link.
  if (maker_) maker_->edit_ = nullptr;
  link_ = nullptr;
  linkReference_ = nullptr;
}

void TLTEdit::Detach() {
  link_ = nullptr;
  // May end the link: nothing of it is used after this.
  linkReference_ = nullptr;
}

bool TLTEdit::Multiline() const { return link_ && link_->node_ && link_->node_->Has(vsMultiline); }

void TLTEdit::CreateParams(plat::TCreateParams& params) {
  plat::TCustomEdit::CreateParams(params);
  // Always multi-line: only such an edit takes a formatting rectangle.
  params.Style |= ES_MULTILINE;
  if (Multiline()) {
    params.Style |= WS_VSCROLL | ES_AUTOVSCROLL;
    params.Style &= ~static_cast<DWORD>(WS_HSCROLL | ES_AUTOHSCROLL);
  }
  const bool themed = link_ && link_->tree_ && link_->tree_->HasState(S::tsUseThemes);
  if (themed) {
    params.Style &= ~static_cast<DWORD>(WS_BORDER);
    params.ExStyle |= WS_EX_CLIENTEDGE;
  } else {
    params.Style |= WS_BORDER;
    params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }
}

void TLTEdit::FitToText() {
  if (!link_ || !link_->tree_ || Multiline() || !HandleAllocated()) return;
  const HWND window = Handle();
  SendMessageW(window, WM_SETREDRAW, FALSE, 0);
  try {
    const std::u16string text = Text();
    SIZE extent{};
    HDC dc = GetDC(window);
    const HGDIOBJ oldFont = SelectObject(dc, Font().Handle());
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &extent);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    TCustomLazyStringTree& tree = *link_->tree_;
    const int width = extent.cx + 2 * tree.TextMargin();
    plat::TRect r = BoundsRect();
    // The part the edit no longer covers must show the tree again.
    if (width < r.Width()) tree.InvalidateNode(link_->node_);
    if (link_->alignment_ == plat::taRightJustify)
      r.Left = r.Right - width;
    else
      r.Right = r.Left + width;
    link_->PlaceEditor(r);
    // The edit scrolled its text while it was too narrow for it: with the
    // room it has now the text shows from its start again.
    DWORD start = 0, end = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(window, EM_SETSEL, 0, 0);
    SendMessageW(window, EM_SCROLLCARET, 0, 0);
    SendMessageW(window, EM_SETSEL, start, end);
    SendMessageW(window, EM_SCROLLCARET, 0, 0);
  } catch (...) {
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    throw;
  }
  SendMessageW(window, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void TLTEdit::ReleaseLater() {
  // The control may be inside one of its own messages now: the tree frees
  // it when the posted request comes back.
  if (HandleAllocated() && Parent() && Parent()->HandleAllocated()) {
    Hide();
    PostMessageW(Parent()->Handle(), plat::CM_RELEASE, reinterpret_cast<WPARAM>(this), 0);
  } else {
    plat::FreeComponent(this);
  }
}

bool TLTEdit::HandleKeyDown(plat::TMessage& message) {
  if (!link_ || !link_->tree_) return false;
  TCustomLazyStringTree* tree = link_->tree_;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (message.WParam) {
    case VK_RETURN:
      // A multi-line node takes Enter as a line break; Ctrl+Enter ends.
      if (Multiline() && !ctrl) return false;
      tree->InvalidateNode(link_->node_);
      tree->EndCellEdit();
      tree->SetFocus();
      return true;
    case VK_ESCAPE:
      tree->CancelCellEdit();
      tree->SetFocus();
      return true;
    case VK_UP:
      if (!Multiline()) message.WParam = VK_LEFT;
      return false;
    case VK_DOWN:
      if (!Multiline()) message.WParam = VK_RIGHT;
      return false;
    default:
      return false;
  }
}

void TLTEdit::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      plat::TCustomEdit::WndProc(message);
      message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
      return;
    case WM_CHAR:
      if (message.WParam == VK_TAB || message.WParam == VK_ESCAPE) return;
      break;
    case WM_KEYDOWN:
      if (HandleKeyDown(message)) return;
      break;
    case WM_DESTROY:
      // Closed by itself (its tree going, say): a changed text is kept when
      // the tree accepts changes on leaving.
      if (link_ && !link_->stopping_) {
        if (link_->tree_ && link_->tree_->Has(TLTStringOption::toAutoAcceptEditChange))
          link_->StoreModifiedText();
        Detach();
      }
      break;
    default:
      break;
  }
  plat::TCustomEdit::WndProc(message);
}

void TLTEdit::Dispatch(plat::TMessage& message) {
  if (message.Msg == plat::CN_COMMAND && HIWORD(message.WParam) == EN_UPDATE) {
    if (link_ && link_->tree_ && !Multiline() && !link_->tree_->Has(TLTMiscOption::toGridExtensions)) FitToText();
    return;
  }
  plat::TCustomEdit::Dispatch(message);
}

void TLTEdit::DoExit() {
  plat::TCustomEdit::DoExit();
  if (!link_ || link_->stopping_ || !link_->tree_) return;
  TCustomLazyStringTree* tree = link_->tree_;
  if (tree->Has(TLTStringOption::toAutoAcceptEditChange))
    tree->EndCellEdit();
  else
    tree->CancelCellEdit();
}

// ---- The edit link ------------------------------------------------------------------------

TStringEditLink::TStringEditLink() {
  edit_ = new TLTEdit(this);
  edit_->Hide();
  edit_->SetBorderStyle(plat::bsSingle);
}

TStringEditLink::~TStringEditLink() {
  // No counted reference of the control is left, or this would not run.
  if (TLTEdit* edit = std::exchange(edit_, nullptr)) {
    edit->maker_ = nullptr;
    edit->link_ = nullptr;
    edit->ReleaseLater();
  }
}

HRESULT STDMETHODCALLTYPE TStringEditLink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILTEditLink)) {
    *object = static_cast<ILTEditLink*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TStringEditLink::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE TStringEditLink::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

bool TStringEditLink::PrepareEditing(TBaseLazyTree* tree, PLazyNode node, TColumnIndex column) {
  auto* strings = dynamic_cast<TCustomLazyStringTree*>(tree);
  if (!strings || !edit_) return false;
  tree_ = strings;
  node_ = node;
  column_ = column;
  std::u16string text;
  plat::TFont font;
  tree_->EditorTextInfo(node, column, font, textBounds_, text);
  edit_->SetFont(font);
  edit_->Font().SetColor(plat::clWindowText);
  edit_->SetParent(tree_);
  // The styles depend on the node (multi-line or not) and the theme.
  edit_->RecreateWnd();
  edit_->HandleNeeded();
  // The formatting rectangle alone decides where the text sits: no margins
  // of the edit's own inside it.
  SendMessageW(edit_->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  edit_->SetText(text);
  const TLazyTreeColumn* c = tree_->Header().Columns().Column(column);
  TBiDiMode bidiMode = tree_->BiDiMode();
  if (column >= 0 && c) {
    bidiMode = c->BiDiMode();
    alignment_ = c->Alignment();
  } else {
    alignment_ = tree_->Alignment();
  }
  if (bidiMode != TBiDiMode::bdLeftToRight) alignment_ = Flipped(alignment_);
  return true;
}

bool TStringEditLink::StartEditing() {
  if (stopping_ || !edit_) return false;
  edit_->Show();
  edit_->SelectAll();
  edit_->SetFocus();
  return true;
}

void TStringEditLink::PlaceEditor(const plat::TRect& bounds) {
  if (stopping_ || !edit_ || !tree_) return;
  plat::TRect r = bounds;
  r.Left = std::max(r.Left, 0);
  if (r.Width() < kMinimumEditorWidth) {
    if (alignment_ == plat::taRightJustify)
      r.Left = r.Right - kMinimumEditorWidth;
    else
      r.Right = r.Left + kMinimumEditorWidth;
  }
  r.Right = std::min(r.Right, tree_->ClientWidth());
  edit_->SetBoundsRect(r);
  if (!edit_->HandleAllocated()) return;
  // The edited text sits exactly where the cell showed it.
  const int inset = tree_->HasState(S::tsUseThemes) ? 3 : 2;
  RECT format{};
  GetClientRect(edit_->Handle(), &format);
  InflateRect(&format, inset - tree_->TextMargin(), inset);
  if (!node_ || !node_->Has(vsMultiline)) OffsetRect(&format, 0, textBounds_.Top - edit_->Top());
  SendMessageW(edit_->Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
}

void TStringEditLink::StoreModifiedText() {
  if (edit_ && tree_ && EditWasModified(*edit_)) tree_->SetNodeText(node_, column_, edit_->Text());
}

bool TStringEditLink::FinishEditing() {
  if (stopping_) return false;
  stopping_ = true;
  // The control's detaching may end this link: keep it for the call.
  plat::ComPtr<ILTEditLink> self(this);
  try {
    StoreModifiedText();
  } catch (...) {
    stopping_ = false;
    throw;
  }
  if (edit_) {
    edit_->Hide();
    edit_->Detach();
  }
  return true;
}

bool TStringEditLink::CancelEditing() {
  if (stopping_) return false;
  stopping_ = true;
  plat::ComPtr<ILTEditLink> self(this);
  if (edit_) edit_->Hide();
  // The tree's own cancel comes back here and is refused.
  if (tree_) tree_->CancelEditNode();
  if (edit_) edit_->Detach();
  return true;
}

plat::TRect TStringEditLink::EditorBounds() { return edit_ ? edit_->BoundsRect() : plat::TRect{}; }

void TStringEditLink::ForwardMessage(plat::TMessage& message) {
  if (edit_) edit_->Perform(message);
}

}  // namespace lazytree
