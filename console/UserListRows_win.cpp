// The user list's rows: the user document they come from, filling, the
// search, the focused row, the clipboard copies and the column layout.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "console/UserList_win.h"
#include "platform/core/Exceptions.h"
#include "tree/TreeUpdateScope.h"

namespace console {

namespace {

using lazytree::PLazyNode;

using TreeUpdate = lazytree::TreeUpdateScope;

std::string Numbered(const char* format, int index) {
  char name[32];
  std::snprintf(name, sizeof(name), format, index);
  return name;
}

struct GlobalFreer {
  void operator()(void* memory) const { GlobalFree(memory); }
};

struct ClipboardCloser {
  ~ClipboardCloser() { CloseClipboard(); }
};

[[noreturn]] void RaiseClipboardError(const char* step) {
  throw plat::Exception(std::string("Clipboard: ") + step + " failed (" + std::to_string(GetLastError()) + ")");
}

}  // namespace

// ---- The user document ----

void TUserList::RestartDocument() { document_->NewDocument("1.0", "Windows-1251", "XMLDB"); }

void TUserList::AddUser(const TParamData& data) {
  xml::Ptr<xml::IXmlElement> user = document_->DocumentElement()->AppendElement(UserElementName(data.GUID));
  user->SetAttrText("Group", data.Group);
  user->SetAttrText("UserName", data.UserName);
  user->SetAttrText("Login", data.Login);
  user->SetAttrText("Pass", data.Pass);
  user->SetAttrText("Balans", data.Balans);
  user->SetAttrVariant("UserActive", plat::Variant::FromBoolean(data.UserActive));
  user->SetAttrText("ClientIP", data.ClientIP);
  user->SetAttrText("LogOn", data.LogOn);
}

// ---- Filling ----

void TUserList::FillUserList() {
  // Inside an update bracket the sorted list sorts once, when it closes, not
  // after every row: the end of a load fills 10,000 rows in well under a
  // second rather than in minutes.
  TreeUpdate update(tree_);
  xml::Ptr<xml::IXmlNodeList> users = document_->DocumentElement()->ChildNodes();
  const int32_t count = users->Count();
  for (int32_t i = 0; i < count; ++i) {
    xml::Ptr<xml::IXmlNode> element = users->Item(i);
    if (ShowOnlyOnline() && !element->AttrBool("UserActive", false)) continue;
    // Read before the row exists: a balance that is no number raises here
    // and leaves no half-filled row behind.
    TUserNodeData user;
    FillUserNodeData(*element, user);
    PLazyNode node = tree_.AddChildNode(nullptr);
    if (!node) continue;
    new (tree_.NodeUserData(node)) TUserNodeData(user);
  }
}

void TUserList::Rebuild() {
  TreeUpdate update(tree_);
  tree_.Clear();
  // The shown row was freed with the others; a new row at its address must
  // not inherit the shown password.
  shownPasswordNode_ = nullptr;
  FillUserList();
}

int32_t TUserList::RowCount() const { return static_cast<int32_t>(tree_.RootNodeCount()); }

// ---- Search ----

void TUserList::Search(int filter, const std::string& text) {
  // Kept as an 8-bit count, as the list has always done.
  const auto length = static_cast<uint8_t>(text.size());
  // A longer text matches fewer rows, so the text filters narrow what is
  // shown; a balance bound may grow as it is typed ("1" before "1000") and
  // then lets rows back in, so it always starts from the document.
  if (length < lastFindLength_ || filter == kFilterBalanceBelow) Rebuild();
  lastFindLength_ = length;
  if (text.empty()) return;
  TreeUpdate update(tree_);
  PLazyNode node = tree_.FirstNode();
  while (node) {
    // The next row is taken before this one may go.
    PLazyNode next = tree_.NextSiblingNode(node);
    if (const TUserNodeData* user = UserOf(node); user && SearchRemovesRow(*user, filter, text))
      tree_.RemoveNode(node);
    node = next;
  }
}

// ---- The focused row ----

PLazyNode TUserList::FocusedNode() const { return tree_.FocusedNode(); }

TUserNodeData* TUserList::FocusedUser() { return UserOf(tree_.FocusedNode()); }

void TUserList::RefreshFocusedRow() {
  if (PLazyNode node = tree_.FocusedNode()) tree_.InvalidateNode(node);
}

void TUserList::ToggleShownPassword() {
  PLazyNode node = tree_.FocusedNode();
  if (!node) return;
  {
    TreeUpdate update(tree_);
    shownPasswordNode_ = shownPasswordNode_ == node ? nullptr : node;
  }
  tree_.InvalidateNode(node);
}

bool TUserList::SelectFirstRow() {
  PLazyNode first = tree_.FirstNode();
  if (!first) return false;
  if (tree_.CanFocus()) tree_.SetFocus();
  tree_.SetNodeSelected(first, true);
  return true;
}

// ---- Clipboard ----

void TUserList::CopyLoginAndPassword(HWND window) {
  if (const TUserNodeData* user = FocusedUser()) CopyTextToClipboard(window, LoginAndPasswordText(*user));
}

void TUserList::CopyAllUserData(HWND window) {
  if (const TUserNodeData* user = FocusedUser()) CopyTextToClipboard(window, AllUserDataText(*user));
}

void CopyTextToClipboard(HWND window, const std::string& text) {
  if (!OpenClipboard(window)) return;
  ClipboardCloser closer;
  std::unique_ptr<void, GlobalFreer> memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1));
  if (!memory) RaiseClipboardError("GlobalAlloc");
  void* bytes = GlobalLock(memory.get());
  if (!bytes) RaiseClipboardError("GlobalLock");
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(memory.get());
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, memory.get())) RaiseClipboardError("SetClipboardData");
  // The clipboard owns the memory now.
  memory.release();
}

// ---- Columns ----

void TUserList::SetColumnVisible(int column, bool visible) {
  lazytree::TLazyTreeColumns& columns = tree_.Header().Columns();
  if (!columns.ColumnIndexValid(column)) return;
  lazytree::TLazyTreeColumn* c = columns.ColumnByIndex(column);
  const lazytree::TLTColumnOptions flag{lazytree::TLTColumnOption::coVisible};
  c->SetOptions(visible ? c->Options() + flag : c->Options() - flag);
}

void TUserList::RestoreLayout(TLayoutStore& store) {
  lazytree::TLTHeader& header = tree_.Header();
  const int count = header.Columns().ColumnCount();
  for (int i = 0; i < count; ++i) {
    lazytree::TLazyTreeColumn* column = header.Columns().ColumnByIndex(i);
    const bool visible = store.ReadBool(Numbered("ColVisible%d", i), true);
    if (OnColumnVisibility) OnColumnVisibility(i, visible);
    SetColumnVisible(i, visible);
    if (!visible) continue;
    column->SetWidth(store.ReadInteger(Numbered("ColWidth%d", i), column->Width()));
    // A stored position out of range lands on the last place.
    column->SetPosition(static_cast<lazytree::TColumnPosition>(
        store.ReadInteger(Numbered("ColPosition%d", i), static_cast<int32_t>(column->Position()))));
  }
  header.SetSortColumn(store.ReadInteger("SortColumn", header.SortColumn()));
}

void TUserList::SaveLayout(TLayoutStore& store) {
  lazytree::TLTHeader& header = tree_.Header();
  const int count = header.Columns().ColumnCount();
  for (int i = 0; i < count; ++i) {
    const lazytree::TLazyTreeColumn* column = header.Columns().ColumnByIndex(i);
    const bool visible = column->Options().Contains(lazytree::TLTColumnOption::coVisible);
    if (visible) {
      store.WriteInteger(Numbered("ColWidth%d", i), column->Width());
      store.WriteInteger(Numbered("ColPosition%d", i), static_cast<int32_t>(column->Position()));
    }
    store.WriteBool(Numbered("ColVisible%d", i), visible);
  }
  store.WriteInteger("SortColumn", header.SortColumn());
}

}  // namespace console
