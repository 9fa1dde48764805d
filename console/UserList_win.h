// TUserList: the main window's list of users. It owns the in-memory user
// document that a load fills, sets up the string tree that shows it (columns,
// header, options and events), and rebuilds, narrows, sorts and copies its
// rows. The main window owns the tree and the controls around it and calls
// in here from their handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/Settings.h"
#include "console/TIConnections.h"
#include "console/UserRecord.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/Menus.h"
#include "tree/StringTree.h"
#include "xml/XmlStore.h"

namespace console {

// Where the column layout is kept between runs (the main window's form
// storage): Booleans and integers by name under the window's storage path.
class TLayoutStore {
 public:
  virtual ~TLayoutStore() = default;
  virtual bool ReadBool(const std::string& name, bool defaultValue) = 0;
  virtual int32_t ReadInteger(const std::string& name, int32_t defaultValue) = 0;
  virtual void WriteBool(const std::string& name, bool value) = 0;
  virtual void WriteInteger(const std::string& name, int32_t value) = 0;
};

class TUserList {
 public:
  // Sets up `tree` (owned by the main window, which outlives this object):
  // node data size, columns, header, options, images and events. `settings`
  // are the process-wide console settings, read whenever a cell is shown.
  TUserList(lazytree::TLazyStringTree& tree, const ConsoleSettings& settings);
  ~TUserList();
  TUserList(const TUserList&) = delete;
  TUserList& operator=(const TUserList&) = delete;

  lazytree::TLazyStringTree& Tree() { return tree_; }

  // ---- The user document ----
  // A new document with root "XMLDB" (all earlier users gone).
  void RestartDocument();
  xml::IXmlDocument& Document() { return *document_; }
  // A loaded user: one element "_" + GUID without braces, eight attributes.
  void AddUser(const TParamData& data);

  // ---- Filling ----
  // Adds a row for every user of the document (only online ones while
  // ShowOnlyOnline); removes none.
  void FillUserList();
  // Clears the list and fills it again inside one update of the tree; the
  // row whose password is shown is forgotten.
  void Rebuild();
  // Read at every fill from its source (the main window's only-online
  // button), so a state restored before the first fill already applies.
  bool ShowOnlyOnline() const { return onlyOnline_ && onlyOnline_(); }
  void SetShowOnlyOnlineSource(std::function<bool()> source) { onlyOnline_ = std::move(source); }
  void SetShowOnlyOnline(bool value) {
    onlyOnline_ = [value] { return value; };
  }
  // Top-level rows.
  int32_t RowCount() const;

  // ---- Search ----
  // The search text changed (system code page): rebuilds when it got
  // shorter, and for the balance filter on every change, then removes the
  // rows the filter (TUserFilter) rejects.
  void Search(int filter, const std::string& text);

  // ---- The focused row ----
  lazytree::PLazyNode FocusedNode() const;
  // Its data; null without a focused row.
  TUserNodeData* FocusedUser();
  // Repaints the focused row (after an operation changed it).
  void RefreshFocusedRow();
  // Shows the focused row's password, or hides it when it was shown.
  void ToggleShownPassword();
  lazytree::PLazyNode ShownPasswordNode() const { return shownPasswordNode_; }
  // Focuses the list and selects its first row (Up or Down in the search
  // edit); false when the list is empty.
  bool SelectFirstRow();

  // ---- Clipboard (the real password, whatever the list shows) ----
  // Login and password of the focused row; nothing without one.
  void CopyLoginAndPassword(HWND window);
  // Everything about the focused row.
  void CopyAllUserData(HWND window);

  // ---- Columns ----
  // The header pop-up menu's item for column i checked or not: the column
  // shown or hidden.
  void SetColumnVisible(int column, bool visible);
  void RestoreLayout(TLayoutStore& store);
  void SaveLayout(TLayoutStore& store);

  // Told whenever a column's visibility changes through the layout, so the
  // header pop-up menu's check marks follow.
  std::function<void(int column, bool visible)> OnColumnVisibility;

 private:
  void SetUpColumns();
  void SetUpOptions();
  void AttachEvents();
  // The text a cell shows (OnGetText) and by which the rows sort.
  std::u16string CellText(lazytree::PLazyNode node, int column);
  TUserNodeData* UserOf(lazytree::PLazyNode node);

  lazytree::TLazyStringTree& tree_;
  const ConsoleSettings& settings_;
  xml::Ptr<xml::IXmlDocument> document_;
  std::function<bool()> onlyOnline_;
  lazytree::PLazyNode shownPasswordNode_ = nullptr;
  uint8_t lastFindLength_ = 0;
  // The online and offline icons; the tree only borrows them.
  plat::UniqueHimagelist images_;
};

// Puts single-byte text on the clipboard as CF_TEXT for `window`; nothing
// when the clipboard cannot be opened.
void CopyTextToClipboard(HWND window, const std::string& text);

}  // namespace console
