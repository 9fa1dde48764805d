// Incremental search on a real string tree under Wine: typed characters move
// the focus and the selection to the node whose text they begin, with the
// start node, cycling, backspace, directions, modes, the timeout and the
// owner's comparison.
#include <windows.h>

#include <cwctype>
#include <iterator>
#include <string>
#include <vector>

#include "tree/StringTree.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using plat::test::PumpPending;
using plat::test::PumpUntil;
using test::TreeTest;
using IS = TLTIncrementalSearch;

// Builds a shown string tree whose node data is an index into texts_, with searching over all
// nodes and the keyboard focus on the tree.
class IncrementalSearchTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_ = MakeShownTree<TLazyStringTree>(300, 200);
    tree_->SetNodeDataSize(sizeof(int));
    // Each node's text is texts_ at the int stored in its node data, so the tests choose texts
    // simply by index.
    tree_->OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex, TVSTTextType, std::u16string& text) {
      text = texts_[static_cast<size_t>(*tree_->NodeData<int>(node))];
    };
    tree_->SetIncrementalSearch(IS::isAll);
    tree_->SetFocus();
    // Pumping here lets the focus change be handled before any key is sent.
    PumpPending();
  }

  // Top-level nodes with these texts.
  void Fill(std::vector<std::u16string> texts) {
    texts_ = std::move(texts);
    for (size_t i = 0; i < texts_.size(); ++i) AddWithText(nullptr, i);
  }
  PLazyNode AddWithText(PLazyNode parent, size_t textIndex) {
    PLazyNode node = tree_->AddChildNode(parent);
    *tree_->NodeData<int>(node) = static_cast<int>(textIndex);
    return node;
  }
  // Nth walks top-level siblings without initialising them. It returns null when index is past the
  // end.
  PLazyNode Nth(uint32_t index) {
    PLazyNode node = tree_->FirstNodeRaw();
    while (node && index-- > 0) node = node->NextSibling;
    return node;
  }
  std::u16string FocusedText() {
    return tree_->FocusedNode() ? tree_->GetNodeText(tree_->FocusedNode(), NoColumn) : u"(none)";
  }
  // A character typed on the tree: the key goes down, then its character.
  void Type(char16_t c) {
    // VkKeyScanW returns -1 when the current layout has no key for the character, for example
    // Cyrillic under a Latin layout. Then 'Z' + 1, a code past the letter keys, is sent instead.
    const SHORT scan = VkKeyScanW(static_cast<wchar_t>(c));
    const WPARAM key = c == 8 ? VK_BACK : (scan == -1 ? 'Z' + 1 : static_cast<WPARAM>(LOBYTE(scan)));
    // Like real typing, the key-down comes before the WM_CHAR carrying the UTF-16 unit.
    SendMessageW(tree_->Handle(), WM_KEYDOWN, key, 1);
    SendMessageW(tree_->Handle(), WM_CHAR, c, 1);
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) Type(c);
  }
  // The searching state is set for every character that reaches a search, and it stays set until
  // the timeout.
  bool Searching() const { return tree_->HasState(TLazyTreeState::tsIncrementalSearching); }

  TLazyStringTree* tree_ = nullptr;
  std::vector<std::u16string> texts_;
};

TEST_F(IncrementalSearchTest, TheFirstLetterSkipsTheFocusedNodeAndTheNextLetterTestsTheNewOneFirst) {
  // Traced: with abc focused and an empty buffer, 'a' starts at the node after abc and hits add.
  // 'd' tests add itself first ("ad"). 'z' goes on from add, past bar, to adz.
  Fill({u"abc", u"add", u"bar", u"adz"});
  tree_->SetFocusedNode(Nth(0));
  Type(u'a');
  EXPECT_EQ(FocusedText(), u"add") << "the focused abc is not found again";
  EXPECT_EQ(tree_->SearchBuffer(), u"a");
  Type(u'd');
  EXPECT_EQ(FocusedText(), u"add") << "the new focused node is tested first";
  EXPECT_EQ(tree_->SearchBuffer(), u"ad");
  Type(u'z');
  EXPECT_EQ(FocusedText(), u"adz");
  EXPECT_EQ(tree_->SelectionCount(), 1);
  EXPECT_TRUE(tree_->IsNodeSelected(Nth(3))) << "the hit alone is selected";
  EXPECT_EQ(tree_->LastSearchNode(), Nth(3));
}

TEST_F(IncrementalSearchTest, TheSameLetterAgainCyclesUnlessTheStartNodeBeginsWithItTwice) {
  // Traced: the first 'a' hits abc. The second 'a' cycles because abc does not start with "aa", so
  // it moves to add. The third cycles again and skips bar to reach aa1. The fourth finds that aa1
  // starts with "aa", so the text grows instead.
  Fill({u"abc", u"add", u"bar", u"aa1"});
  std::vector<std::u16string> seen;
  for (int i = 0; i < 4; ++i) {
    Type(u'a');
    seen.push_back(FocusedText());
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"abc", u"add", u"aa1", u"aa1"}));
  EXPECT_EQ(tree_->SearchBuffer(), u"aa") << "on aa1 the doubled letter extends the text";
}

TEST_F(IncrementalSearchTest, BackspaceSearchesBackWithTheShorterText) {
  Fill({u"beta", u"bravo", u"bronze"});
  Type(u"br");
  EXPECT_EQ(FocusedText(), u"bravo");
  Type(u'o');
  EXPECT_EQ(FocusedText(), u"bronze");
  // Backspace searches against the configured direction, starting at the node before bronze, with
  // the text shortened to "br".
  Type(u'\b');
  EXPECT_EQ(FocusedText(), u"bravo") << "back from bronze with br";
  EXPECT_EQ(tree_->SearchBuffer(), u"br");
  Type(u'\b');
  EXPECT_EQ(FocusedText(), u"beta");
  EXPECT_EQ(tree_->SearchBuffer(), u"b");
  // With one character left backspace changes nothing but keeps the search.
  Type(u'\b');
  EXPECT_EQ(FocusedText(), u"beta");
  EXPECT_EQ(tree_->SearchBuffer(), u"b");
  EXPECT_TRUE(Searching());
}

TEST_F(IncrementalSearchTest, AnUnmatchedOrWrongCaseTextLeavesFocusAndSelectionAlone) {
  Fill({u"abc", u"add"});
  tree_->SetFocusedNode(Nth(1));
  tree_->AddNodeToSelection(Nth(1));
  // With no hit the tree beeps and keeps the buffer. 'A' is expected to miss because the test
  // expects the string tree to compare with case.
  for (const char16_t c : {u'z', u'A'}) {
    SCOPED_TRACE(static_cast<int>(c));
    Type(c);
    EXPECT_EQ(tree_->FocusedNode(), Nth(1));
    EXPECT_EQ(tree_->SelectionCount(), 1);
    EXPECT_TRUE(tree_->IsNodeSelected(Nth(1)));
    EXPECT_EQ(tree_->SearchBuffer(), u"") << "the text stays as it was";
  }
}

TEST_F(IncrementalSearchTest, TheTimeoutEndsTheSearchAndTheNextLetterStartsAgainFromTheFocus) {
  Fill({u"abc", u"add", u"axe"});
  // A 100 ms timeout, polled for up to 3000 ms below.
  tree_->SetIncrementalSearchTimeout(100);
  Type(u"ad");
  EXPECT_EQ(FocusedText(), u"add");
  ASSERT_TRUE(PumpUntil([this] { return !Searching(); }, 3000)) << "the search ends after its timeout";
  EXPECT_EQ(tree_->SearchBuffer(), u"");
  EXPECT_EQ(tree_->LastSearchNode(), nullptr);
  Type(u'a');
  // The buffer was cleared, so the search starts at the node after the focused add and reaches
  // axe.
  EXPECT_EQ(FocusedText(), u"axe") << "a new search from add, not a continued ada";
}

TEST_F(IncrementalSearchTest, DirectionAndStartDecideWhereTheSearchBegins) {
  Fill({u"abc", u"add", u"bar", u"axe"});
  struct Case {
    TLTSearchDirection direction;
    TLTSearchStart start;
    uint32_t focused;
    const char16_t* expected;
  };
  // Traced: forward from bar reaches axe. Backward from bar reaches add. Backward from abc has no
  // previous node, so it wraps to the last node, axe. Starting over ignores the focus and takes
  // the first or the last node.
  const Case cases[] = {
      {TLTSearchDirection::sdForward, TLTSearchStart::ssFocusedNode, 2, u"axe"},
      {TLTSearchDirection::sdBackward, TLTSearchStart::ssFocusedNode, 2, u"add"},
      {TLTSearchDirection::sdBackward, TLTSearchStart::ssFocusedNode, 0, u"axe"},  // wraps to the end
      {TLTSearchDirection::sdForward, TLTSearchStart::ssAlwaysStartOver, 2, u"abc"},
      {TLTSearchDirection::sdBackward, TLTSearchStart::ssAlwaysStartOver, 0, u"axe"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    tree_->SetIncrementalSearch(IS::isNone);  // forgets the last search
    tree_->SetIncrementalSearch(IS::isAll);
    tree_->SetIncrementalSearchDirection(c.direction);
    tree_->SetIncrementalSearchStart(c.start);
    tree_->SetFocusedNode(Nth(c.focused));
    Type(u'a');
    EXPECT_EQ(FocusedText(), c.expected);
  }
}

TEST_F(IncrementalSearchTest, TheLastHitStartsTheNextSearchWithLastHit) {
  Fill({u"abc", u"add", u"bar", u"axe"});
  tree_->SetIncrementalSearchStart(TLTSearchStart::ssLastHit);
  // With no last hit the start is null, so the search begins at the first node, abc.
  Type(u'a');
  EXPECT_EQ(FocusedText(), u"abc") << "no last hit yet: from the first node";
  tree_->SetFocusedNode(Nth(2));  // moved away by the program
  Type(u'x');
  // The buffer "a" is not empty, so the search tests abc itself first with "ax", then add, bar and
  // axe.
  EXPECT_EQ(FocusedText(), u"axe") << "ax searched from the last hit abc";
}

TEST_F(IncrementalSearchTest, TheModeDecidesWhetherHiddenChildrenAreSearched) {
  texts_ = {u"abc", u"add", u"ant"};
  // Tree: top nodes abc (collapsed, child ant) and add.
  PLazyNode parent = AddWithText(nullptr, 0);
  AddWithText(nullptr, 1);
  PLazyNode child = AddWithText(parent, 2);
  ASSERT_FALSE(tree_->IsNodeExpanded(parent));
  for (const IS mode : {IS::isVisibleOnly, IS::isAll}) {
    SCOPED_TRACE(static_cast<int>(mode));
    tree_->SetIncrementalSearch(IS::isNone);
    tree_->SetIncrementalSearch(mode);
    tree_->SetFocusedNode(parent);
    // Visible-only: "a" moves from abc to add, and "an" then wraps around without a hit. With all
    // nodes, "a" steps into the child ant, which "an" also matches.
    Type(u"an");
    EXPECT_EQ(tree_->FocusedNode(), mode == IS::isAll ? child : Nth(1))
        << "the collapsed child is found only when all nodes are searched";
  }
}

TEST_F(IncrementalSearchTest, InitializedOnlyLooksAtNoNodeThatWasNeverInitialised) {
  // A collapsed parent abc with the children bcd and bce, made but not
  // initialised; only bce is initialised.
  tree_->OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex, TVSTTextType, std::u16string& text) {
    // The text is chosen by position: the top node is abc, the first child is bcd and the other
    // child is bce.
    text = node->Parent == tree_->RootNode() ? u"abc" : (node->Index == 0 ? u"bcd" : u"bce");
  };
  tree_->SetRootNodeCount(1);
  PLazyNode parent = tree_->FirstNodeRaw();
  tree_->SetChildCount(parent, 2);
  PLazyNode second = parent->FirstChild;
  PLazyNode third = second->NextSibling;
  tree_->InitializeNode(third);
  ASSERT_FALSE(tree_->IsNodeExpanded(parent));
  ASSERT_FALSE(second->Has(vsInitialized));
  std::vector<PLazyNode> compared;
  // This records every node the search compares and matches by prefix with case.
  tree_->OnIncrementalSearch = [&](TBaseLazyTree*, PLazyNode node, const std::u16string& text, int& result) {
    compared.push_back(node);
    result = tree_->GetNodeText(node, NoColumn).starts_with(text) ? 0 : 1;
  };
  tree_->SetIncrementalSearch(IS::isInitializedOnly);
  tree_->SetFocusedNode(parent);
  Type(u'b');
  EXPECT_EQ(tree_->FocusedNode(), third);
  // The raw walk in initialised-only mode passes over bcd without comparing it.
  EXPECT_EQ(compared, std::vector<PLazyNode>{third}) << "bcd, never initialised, is skipped";
  tree_->OnIncrementalSearch = nullptr;
  tree_->SetIncrementalSearch(IS::isNone);
  tree_->SetIncrementalSearch(IS::isAll);
  tree_->SetFocusedNode(parent);
  Type(u'b');
  // All nodes: NextNode initialises bcd on the way, and it matches first.
  EXPECT_EQ(tree_->FocusedNode(), second) << "all nodes: initialised on the way";
}

TEST_F(IncrementalSearchTest, TheOwnersComparisonDecidesAndNoneSearchesNothing) {
  Fill({u"Alpha", u"beta", u"Gamma"});
  std::vector<std::u16string> asked;
  tree_->OnIncrementalSearch = [&](TBaseLazyTree*, PLazyNode node, const std::u16string& text, int& result) {
    asked.push_back(text);
    const std::u16string nodeText = tree_->GetNodeText(node, NoColumn);
    // Only the first letters are compared, without case. Any result other than 0 counts as a miss.
    result = towlower(nodeText[0]) == towlower(text[0]) ? 0 : 1;
  };
  Type(u'g');
  EXPECT_EQ(FocusedText(), u"Gamma") << "the owner compares without case";
  EXPECT_FALSE(asked.empty());
  tree_->OnIncrementalSearch = nullptr;

  tree_->SetIncrementalSearch(IS::isNone);
  tree_->SetFocusedNode(Nth(0));
  // With the mode set to none, the key returns before any search, so neither the focus nor the
  // state changes.
  Type(u'b');
  EXPECT_EQ(FocusedText(), u"Alpha");
  EXPECT_FALSE(Searching());
}

TEST_F(IncrementalSearchTest, CyrillicLettersSearchAsTyped) {
  Fill({u"\u0430\u043B\u044C\u0444\u0430", u"\u0431\u0435\u0442\u0430", u"beta"});
  // The character goes to the search unchanged, whatever key code Type sent with it.
  Type(u'\u0431');
  EXPECT_EQ(FocusedText(), u"\u0431\u0435\u0442\u0430");
}

TEST_F(IncrementalSearchTest, RealKeyPressesFindTheNode) {
  Fill({u"alpha", u"bravo", u"brown", u"charlie"});
  // SendInput goes to the foreground window, so the form is brought forward and the tree is
  // focused first.
  SetForegroundWindow(tree_->Parent()->Handle());
  tree_->SetFocus();
  PumpPending();
  // The array holds three down/up pairs for B, R and O. Without shift they arrive as lowercase
  // characters, so the buffer becomes "bro".
  INPUT keys[6]{};
  const WORD letters[3] = {'B', 'R', 'O'};
  for (int i = 0; i < 3; ++i) {
    keys[2 * i].type = keys[2 * i + 1].type = INPUT_KEYBOARD;
    keys[2 * i].ki.wVk = keys[2 * i + 1].ki.wVk = letters[i];
    keys[2 * i + 1].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(6, keys, sizeof(INPUT));
  // On failure, the message shows the length of the focused text.
  EXPECT_TRUE(PumpUntil([this] { return FocusedText() == u"brown"; }, 3000)) << FocusedText().size();
  EXPECT_EQ(tree_->SearchBuffer(), u"bro");
}

}  // namespace
}  // namespace lazytree
