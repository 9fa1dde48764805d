// In-place editing on a real string tree under Wine: F2 opens the string
// tree's own editor over the cell, typed keys (real keyboard input) change
// its text, Enter commits and Escape cancels, focus loss accepts or cancels
// by the option, and the tree drives any edit link in the documented order.
#include <windows.h>

#include <string>
#include <vector>

#include "tree/StringEditLink_win.h"
#include "tree/StringTree.h"
#include "tree/TreeError.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using plat::test::PumpPending;
using plat::test::PumpUntil;
using test::TreeTest;
using MO = TLTMiscOption;
using SO = TLTStringOption;

// Keys pressed and released through the system's input queue, as a keyboard
// would: the window with the focus gets WM_KEYDOWN, WM_CHAR and WM_KEYUP.
void Press(std::initializer_list<WORD> keys, bool ctrl = false) {
  // Each key gets a key-down and a key-up carrying its scan code.
  std::vector<INPUT> input;
  auto add = [&input](WORD key, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = key;
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.push_back(i);
  };
  // Ctrl goes down before all the keys and up after them, so every key in the list is sent with
  // Ctrl held.
  if (ctrl) add(VK_CONTROL, false);
  for (WORD key : keys) {
    add(key, false);
    add(key, true);
  }
  if (ctrl) add(VK_CONTROL, true);
  // A single SendInput call queues the whole sequence in order. PumpPending runs what is already
  // queued; tests wait with PumpUntil for later effects.
  SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
  PumpPending();
}

class InPlaceEditTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    // A shown 300 by 200 string tree with four root nodes, whose texts come from texts_ by node
    // index.
    tree_ = MakeShownTree<TLazyStringTree>(300, 200);
    texts_ = {u"alpha", u"bravo", u"charlie", u"delta"};
    tree_->OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex, TVSTTextType, std::u16string& text) {
      text = texts_[node->Index];
    };
    // Each handed-over text and its column are recorded and written back into texts_, so the tree
    // shows the new text from then on.
    tree_->OnNewText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex column, const std::u16string& text) {
      newTexts_.push_back(text);
      newTextColumns_.push_back(column);
      texts_[node->Index] = text;
    };
    tree_->OnEdited = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex) { edited_.push_back(node); };
    tree_->OnEditCancelled = [this](TBaseLazyTree*, TColumnIndex column) { cancelled_.push_back(column); };
    tree_->SetRootNodeCount(static_cast<uint32_t>(texts_.size()));
    // toEditable is added to the existing misc options, keeping the rest.
    tree_->TreeOptions().SetMiscOptions(tree_->TreeOptions().MiscOptions() + TLTMiscOptions{MO::toEditable});
    // SendInput reaches whichever window has the foreground focus, so the tree's form is brought
    // to the front and the tree focused before any key is pressed.
    SetForegroundWindow(tree_->Parent()->Handle());
    tree_->SetFocus();
    PumpPending();
  }

  PLazyNode Nth(uint32_t index) {
    // Walks forward from the first node. An index past the last node gives null.
    PLazyNode node = tree_->FirstNode();
    while (node && index-- > 0) node = tree_->NextNode(node);
    return node;
  }

  // The string tree's own editor while an edit runs.
  TLTEdit* Editor() {
    // No edit link means no edit is running. Otherwise the link is taken as the string tree's own
    // link type, which holds while the tree uses its own editor.
    auto* link = static_cast<TStringEditLink*>(tree_->EditLink());
    return link ? link->Edit() : nullptr;
  }

  // F2 on the focused node, as typed.
  void OpenWithF2(uint32_t index) {
    tree_->SetFocusedNode(Nth(index));
    Press({VK_F2});
    // Both waits give up after 3000 ms. The editor must exist and hold the focus before keys are
    // typed into it.
    ASSERT_TRUE(PumpUntil([this] { return tree_->IsEditing(); }, 3000)) << "F2 opens the editor";
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(PumpUntil([this] { return GetFocus() == Editor()->Handle(); }, 3000)) << "the editor has the focus";
  }

  TLazyStringTree* tree_ = nullptr;
  std::vector<std::u16string> texts_;
  std::vector<std::u16string> newTexts_;
  std::vector<TColumnIndex> newTextColumns_;
  std::vector<PLazyNode> edited_;
  std::vector<TColumnIndex> cancelled_;
};

TEST_F(InPlaceEditTest, F2OpensTheEditorOverTheCellWithItsTextSelected) {
  OpenWithF2(1);
  TLTEdit* edit = Editor();
  EXPECT_EQ(edit->Text(), u"bravo");
  EXPECT_TRUE(IsWindowVisible(edit->Handle()));
  EXPECT_EQ(GetParent(edit->Handle()), tree_->Handle());
  DWORD start = 0, end = 0;
  SendMessageW(edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // A selection end of 5 is the length of "bravo", so the whole text is selected.
  EXPECT_EQ(end, 5u) << "the whole text is selected";
  // Over the cell's row, starting at the cell's text.
  const plat::TRect text = tree_->DisplayRect(Nth(1), NoColumn, true, true);
  const plat::TRect bounds = edit->BoundsRect();
  EXPECT_EQ(bounds.Left, text.Left);
  EXPECT_LE(bounds.Top, text.Top);
  EXPECT_GE(bounds.Bottom, text.Bottom);
  EXPECT_TRUE(tree_->HasState(TLazyTreeState::tsEditing));
}

TEST_F(InPlaceEditTest, TypedTextIsCommittedWithEnter) {
  OpenWithF2(2);
  // The virtual keys 'X', 'Y', 'Z' without Shift type lowercase letters, and typing replaces the
  // selection.
  Press({'X', 'Y', 'Z'});
  ASSERT_TRUE(PumpUntil([this] { return Editor() && Editor()->Text() == u"xyz"; }, 3000))
      << "typing replaces the selected text";
  // The editor widened with the text: it shows from its first letter.
  const LRESULT first = SendMessageW(Editor()->Handle(), EM_POSFROMCHAR, 0, 0);
  EXPECT_GE(static_cast<int16_t>(LOWORD(first)), 0) << "the text is not scrolled out on the left";
  Press({VK_RETURN});
  ASSERT_TRUE(PumpUntil([this] { return !tree_->IsEditing(); }, 3000));
  ASSERT_EQ(newTexts_.size(), 1u) << "the new text is handed over once";
  EXPECT_EQ(newTexts_[0], u"xyz");
  // NoColumn because the header has no columns in this fixture.
  EXPECT_EQ(newTextColumns_[0], NoColumn);
  EXPECT_EQ(texts_[2], u"xyz");
  ASSERT_EQ(edited_.size(), 1u);
  EXPECT_EQ(edited_[0], Nth(2));
  EXPECT_TRUE(cancelled_.empty());
  EXPECT_EQ(tree_->EditLink(), nullptr) << "the link is released";
  EXPECT_TRUE(PumpUntil([this] { return GetFocus() == tree_->Handle(); }, 3000)) << "the tree takes the focus back";
  // The editor control goes away once its messages are done.
  EXPECT_TRUE(PumpUntil([this] { return tree_->ControlCount() == 0; }, 3000));
  // A second end after the edit ended returns at once.
  EXPECT_TRUE(tree_->EndEditNode());
  EXPECT_EQ(edited_.size(), 1u);
}

TEST_F(InPlaceEditTest, EscapeCancelsWithoutNewText) {
  OpenWithF2(0);
  Press({'Q', 'Q'});
  ASSERT_TRUE(PumpUntil([this] { return Editor() && Editor()->Text() == u"qq"; }, 3000));
  Press({VK_ESCAPE});
  ASSERT_TRUE(PumpUntil([this] { return !tree_->IsEditing(); }, 3000));
  EXPECT_TRUE(newTexts_.empty()) << "no new text on Escape";
  EXPECT_TRUE(edited_.empty());
  ASSERT_EQ(cancelled_.size(), 1u);
  EXPECT_EQ(cancelled_[0], NoColumn);
  EXPECT_EQ(texts_[0], u"alpha");
  EXPECT_EQ(tree_->EditLink(), nullptr);
  EXPECT_TRUE(PumpUntil([this] { return GetFocus() == tree_->Handle(); }, 3000));
}

TEST_F(InPlaceEditTest, LeavingTheEditorAcceptsAChangedTextOnlyWithAutoAccept) {
  // A second edit control placed below the 200-pixel-high tree, used to take the focus away from
  // the editor.
  auto* other = new plat::test::TestEdit(tree_->Parent());
  other->SetParent(tree_->Parent());
  other->SetBounds(0, 210, 100, 20);
  PumpPending();
  struct Case {
    bool autoAccept;
    bool type;
    size_t newTexts;
    size_t cancels;
  };
  // Three cases. With auto-accept, a typed text is handed over once and an untouched one not at
  // all, with no cancel either way. Without auto-accept, typing ends in one cancel. OnEdited
  // follows the option alone.
  for (const Case c : {Case{true, true, 1, 0}, Case{true, false, 0, 0}, Case{false, true, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "auto accept " << c.autoAccept << ", typed " << c.type);
    newTexts_.clear();
    cancelled_.clear();
    edited_.clear();
    // Only toAutoAcceptEditChange is toggled; the other string options stay as they are.
    TLTStringOptions options = tree_->StringTreeOptions().StringOptions();
    if (c.autoAccept)
      options.Include(SO::toAutoAcceptEditChange);
    else
      options.Exclude(SO::toAutoAcceptEditChange);
    tree_->StringTreeOptions().SetStringOptions(options);
    // The previous case left the focus on the other control, so the tree takes it back before F2.
    tree_->SetFocus();
    OpenWithF2(3);
    if (c.type) {
      Press({'K'});
      ASSERT_TRUE(PumpUntil([this] { return Editor() && Editor()->Text() == u"k"; }, 3000));
    }
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([this] { return !tree_->IsEditing(); }, 3000)) << "leaving ends the edit";
    EXPECT_EQ(newTexts_.size(), c.newTexts);
    EXPECT_EQ(cancelled_.size(), c.cancels);
    EXPECT_EQ(edited_.size(), c.autoAccept ? 1u : 0u);
    // Restored so the next case starts from the same text.
    texts_[3] = u"delta";
  }
}

TEST_F(InPlaceEditTest, AMultiLineNodeTakesEnterAsALineBreakAndEndsWithCtrlEnter) {
  PLazyNode node = Nth(1);
  // A multiline node 60 pixels high gets a multi-line editor: a vertical scroll bar and no
  // automatic horizontal scroll.
  node->Include(vsMultiline);
  tree_->SetNodeHeight(node, 60);
  OpenWithF2(1);
  const LONG style = GetWindowLongW(Editor()->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & ES_AUTOHSCROLL);
  // End moves the caret past "bravo" instead of replacing the selection, Enter inserts CR LF, and
  // N types a lowercase n.
  Press({VK_END, VK_RETURN, 'N'});
  ASSERT_TRUE(PumpUntil([this] { return Editor() && Editor()->Text() == u"bravo\r\nn"; }, 3000))
      << "Enter inserts a line break";
  EXPECT_TRUE(tree_->IsEditing());
  // Ctrl held for Enter ends a multi-line edit, where a plain Enter only breaks the line.
  Press({VK_RETURN}, true);
  ASSERT_TRUE(PumpUntil([this] { return !tree_->IsEditing(); }, 3000)) << "Ctrl+Enter ends";
  ASSERT_EQ(newTexts_.size(), 1u);
  EXPECT_EQ(newTexts_[0], u"bravo\r\nn");
}

TEST_F(InPlaceEditTest, TheEditorFollowsTheTextWidthButStaysAtLeastThirtyPixelsWide) {
  OpenWithF2(2);  // "charlie"
  TLTEdit* edit = Editor();
  const int left = edit->BoundsRect().Left;
  // Twelve wide letters replace the selected "charlie".
  Press({'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W'});
  ASSERT_TRUE(PumpUntil([edit] { return edit->Text().size() == 12; }, 3000));
  const int wide = edit->BoundsRect().Width();
  EXPECT_GT(wide, 60) << "twelve wide letters widen the editor";
  EXPECT_EQ(edit->BoundsRect().Left, left) << "left-aligned text keeps the left edge";
  // Ten backspaces from twelve letters leave "ww". At that size the editor stays at its 30-pixel
  // minimum.
  Press({VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK, VK_BACK});
  ASSERT_TRUE(PumpUntil([edit] { return edit->Text() == u"ww"; }, 3000));
  EXPECT_EQ(edit->BoundsRect().Width(), 30) << "two letters leave the narrowest editor";
  EXPECT_EQ(edit->BoundsRect().Left, left);
  // Ends the edit before the fixture tears down.
  tree_->CancelEditNode();
}

TEST_F(InPlaceEditTest, OnEditingDecidesEvenWithoutTheEditableOption) {
  // toEditable is removed, so the tree's own verdict is false.
  tree_->TreeOptions().SetMiscOptions(tree_->TreeOptions().MiscOptions() - TLTMiscOptions{MO::toEditable});
  std::vector<bool> offered;
  bool allow = false;
  // Records the Allowed value offered and overwrites it with allow. Both calls are offered false.
  tree_->OnEditing = [&](TBaseLazyTree*, PLazyNode, TColumnIndex, bool& allowed) {
    offered.push_back(allowed);
    allowed = allow;
  };
  EXPECT_FALSE(tree_->EditNode(Nth(0), NoColumn));
  allow = true;
  EXPECT_TRUE(tree_->EditNode(Nth(0), NoColumn));
  EXPECT_EQ(offered, (std::vector<bool>{false, false})) << "asked with Allowed false both times";
  // Ends the edit the second call started.
  EXPECT_TRUE(tree_->CancelEditNode());
  EXPECT_FALSE(tree_->IsEditing());
  tree_->OnEditing = nullptr;
}

TEST_F(InPlaceEditTest, ARefusedEditLeavesTheTreeIdle) {
  // A read-only tree refuses a programmatic edit. After the option is cleared, a disabled node
  // still refuses F2.
  tree_->TreeOptions().SetMiscOptions(tree_->TreeOptions().MiscOptions() + TLTMiscOptions{MO::toReadOnly});
  EXPECT_FALSE(tree_->EditNode(Nth(0), NoColumn)) << "a read-only tree edits nothing";
  tree_->TreeOptions().SetMiscOptions(tree_->TreeOptions().MiscOptions() - TLTMiscOptions{MO::toReadOnly});
  tree_->SetNodeDisabled(Nth(1), true);
  tree_->SetFocusedNode(Nth(1));
  Press({VK_F2});
  // Checked once the queued key messages have been pumped.
  EXPECT_FALSE(tree_->IsEditing()) << "a disabled node is not edited";
  EXPECT_EQ(tree_->EditLink(), nullptr);
}

// An edit link of the test's own that records the calls the tree makes.
class TRecordingLink : public ILTEditLink {
 public:
  // Shares the test's call list and appends each call's name to it.
  explicit TRecordingLink(std::vector<std::string>& calls) : calls_(calls) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILTEditLink)) {
      *object = static_cast<ILTEditLink*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // AddRef and Release only count references. The object lives on the test's stack and Release
  // never deletes it.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  bool StartEditing() override {
    calls_.push_back("start");
    // The start, finish and prepare fields let a test make each step refuse.
    return start;
  }
  bool CancelEditing() override {
    calls_.push_back("cancel");
    return true;
  }
  bool FinishEditing() override {
    calls_.push_back("finish");
    return finish;
  }
  plat::TRect EditorBounds() override { return placed; }
  bool PrepareEditing(TBaseLazyTree*, PLazyNode node, TColumnIndex) override {
    calls_.push_back("prepare");
    prepared = node;
    return prepare;
  }
  void ForwardMessage(plat::TMessage&) override {}
  void PlaceEditor(const plat::TRect& r) override {
    calls_.push_back("place");
    placed = r;
  }

  ULONG references = 1;  // the test's own
  bool prepare = true;
  bool start = true;
  bool finish = true;
  PLazyNode prepared = nullptr;
  plat::TRect placed;

 private:
  std::vector<std::string>& calls_;
};

TEST_F(InPlaceEditTest, TheTreeDrivesTheOwnersEditLinkInOrder) {
  std::vector<std::string> calls;
  TRecordingLink link(calls);
  // Hands out the test's own link for every edit.
  tree_->OnCreateEditor = [&link](TBaseLazyTree*, PLazyNode, TColumnIndex, plat::ComPtr<ILTEditLink>& out) {
    out = plat::ComPtr<ILTEditLink>(&link);
  };
  ASSERT_TRUE(tree_->EditNode(Nth(2), NoColumn));
  // The tree prepares, then places, then starts the link.
  EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "place", "start"}));
  EXPECT_EQ(link.prepared, Nth(2));
  const plat::TRect text = tree_->DisplayRect(Nth(2), NoColumn, true, true);
  EXPECT_EQ(link.placed.Left, text.Left);
  EXPECT_EQ(link.placed.Top, text.Top);
  // The count starts at 1, so 2 means the tree holds one reference while editing.
  EXPECT_EQ(link.references, 2u) << "the tree holds the link while editing";

  // A link that refuses to finish keeps the edit open.
  link.finish = false;
  // A finish that returns false fails EndEditNode, keeps the edit open and fires no OnEdited.
  EXPECT_FALSE(tree_->EndEditNode());
  EXPECT_TRUE(tree_->IsEditing());
  EXPECT_TRUE(edited_.empty());
  link.finish = true;
  EXPECT_TRUE(tree_->EndEditNode());
  EXPECT_FALSE(tree_->IsEditing());
  EXPECT_EQ(edited_.size(), 1u);
  EXPECT_EQ(link.references, 1u) << "released after the edit";

  // Refusing to prepare or to start leaves the tree idle and the link released.
  for (const bool refusePrepare : {true, false}) {
    calls.clear();
    link.prepare = !refusePrepare;
    link.start = refusePrepare;
    EXPECT_FALSE(tree_->EditNode(Nth(1), NoColumn));
    EXPECT_FALSE(tree_->IsEditing());
    EXPECT_EQ(link.references, 1u);
    // The last recorded call shows where the edit stopped; no start follows a refused prepare.
    EXPECT_EQ(calls.back(), refusePrepare ? "prepare" : "start");
  }
  tree_->OnCreateEditor = nullptr;
}

TEST_F(InPlaceEditTest, ACreateEditorHandlerThatGivesNoLinkRaisesTheTreeError) {
  // The handler leaves out empty, so the tree has no link to edit with.
  tree_->OnCreateEditor = [](TBaseLazyTree*, PLazyNode, TColumnIndex, plat::ComPtr<ILTEditLink>&) {};
  try {
    tree_->EditNode(Nth(0), NoColumn);
    ADD_FAILURE() << "no error raised";
  } catch (const ELazyTreeError& e) {
    // The raised error carries help context 2000 and its fixed message.
    EXPECT_EQ(e.HelpContext(), 2000);
    EXPECT_STREQ(e.what(), "Edit link must not be nil.");
  }
  EXPECT_FALSE(tree_->IsEditing());
  tree_->OnCreateEditor = nullptr;
}

TEST_F(InPlaceEditTest, AClickOnTheSelectedFocusedNodeOpensTheEditorAfterTheEditDelay) {
  // A 50 ms edit delay keeps the wait short.
  tree_->SetEditDelay(50);
  PLazyNode node = Nth(1);
  tree_->SetFocusedNode(node);
  tree_->AddNodeToSelection(node);
  const plat::TRect text = tree_->DisplayRect(node, NoColumn, true);
  // The click lands 5 pixels into the text, halfway down the row.
  const int x = text.Left + 5;
  const int y = (text.Top + text.Bottom) / 2;
  // Down and up are posted as a click on a node already focused and selected. That arms the edit,
  // and its timer opens it.
  plat::test::PostMouse(*tree_, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  plat::test::PostMouse(*tree_, WM_LBUTTONUP, x, y);
  ASSERT_TRUE(PumpUntil([this] { return tree_->IsEditing(); }, 3000)) << "the armed edit starts on its timer";
  EXPECT_EQ(Editor()->Text(), u"bravo");
  EXPECT_TRUE(tree_->CancelEditNode());
  EXPECT_EQ(cancelled_.size(), 1u);
}

TEST_F(InPlaceEditTest, TheEditorOfASecondColumnFollowsAResizeOfTheFirst) {
  TLTHeader& header = tree_->Header();
  // Two columns 120 pixels wide, with the header made visible.
  for (int i = 0; i < 2; ++i) header.Columns().Add()->SetWidth(120);
  header.SetOptions(header.Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible});
  PumpPending();
  std::vector<TColumnIndex> columns;
  tree_->OnEdited = [&](TBaseLazyTree*, PLazyNode, TColumnIndex column) { columns.push_back(column); };
  // Edits column 1 explicitly.
  ASSERT_TRUE(tree_->EditNode(Nth(0), 1));
  TLTEdit* edit = Editor();
  ASSERT_NE(edit, nullptr);
  EXPECT_GE(edit->BoundsRect().Left, 120) << "over the second column";
  const int before = edit->BoundsRect().Left;
  header.Columns().ColumnByIndex(0)->SetWidth(150);
  // Checked without pumping: widening column 0 by 30 moves the editor by 30 at once.
  EXPECT_EQ(edit->BoundsRect().Left, before + 30) << "moved with its column";
  Press({'N'});
  ASSERT_TRUE(PumpUntil([edit] { return edit->Text() == u"n"; }, 3000));
  Press({VK_RETURN});
  ASSERT_TRUE(PumpUntil([this] { return !tree_->IsEditing(); }, 3000));
  ASSERT_EQ(newTextColumns_.size(), 1u);
  EXPECT_EQ(newTextColumns_[0], 1) << "the text belongs to the edited column";
  EXPECT_EQ(columns, std::vector<TColumnIndex>{1});
}

TEST_F(InPlaceEditTest, ATreeFreedWhileEditingCancelsTheEditAndTakesItsEditorAlong) {
  OpenWithF2(1);
  const HWND editor = Editor()->Handle();
  // The fixture's handlers are detached, then a local counter records cancels while the tree is
  // freed.
  test::DetachHandlers(*tree_);
  int cancels = 0;
  tree_->OnEditCancelled = [&cancels](TBaseLazyTree*, TColumnIndex) { ++cancels; };
  plat::FreeComponent(tree_);
  // Cleared because the tree no longer exists.
  tree_ = nullptr;
  PumpPending();
  EXPECT_EQ(cancels, 1);
  // The editor's window is checked by handle, since its object went with the tree.
  EXPECT_FALSE(IsWindow(editor)) << "the editor's window went with the tree";
}

}  // namespace
}  // namespace lazytree
