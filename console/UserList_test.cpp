// The user list on a real string tree in a shown form, filled from a user
// document the tests build: filters, only-online, sorting, cell texts and
// the password mask, hints, colours, clipboard copies and the column layout.
#include "console/UserList_win.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace console {
namespace {

using lazytree::PLazyNode;
using lazytree::TSortDirection;

// A turns UTF-8 into the ANSI code page, as the document stores text. W goes through ANSI to
// UTF-16, so expected cell texts pass through the same conversion the list applies.
std::string A(std::u8string_view utf8) { return plat::Ansi(utf8); }
std::u16string W(std::u8string_view utf8) { return plat::AnsiToWide(plat::Ansi(utf8)); }

// Every user gets the same LogOn, which the hint test expects at its end.
TParamData User(std::string guid, std::string group, std::string name, std::string login, std::string pass,
                std::string balance, bool active, std::string ip) {
  TParamData d;
  d.GUID = std::move(guid);
  d.Group = std::move(group);
  d.UserName = std::move(name);
  d.Login = std::move(login);
  d.Pass = std::move(pass);
  d.Balans = std::move(balance);
  d.UserActive = active;
  d.ClientIP = std::move(ip);
  d.LogOn = "01.02.2024 10:00:00";
  return d;
}

// Five users in document order; logins name them in the checks.
std::vector<TParamData> KnownUsers() {
  // Only alpha, gamma and ab are active. The balances are 10, 10.01, -150, 5,5 and 0. Name, login,
  // IP and balance filter cases are all worked out from these values.
  return {
      User("{00000000-0000-0000-0000-000000000001}", "Staff", "Zabcx", "alpha", "p-alpha", "10", true, "10.0.0.1"),
      User("{00000000-0000-0000-0000-000000000002}", "Staff", "abd", "beta", "p-beta", "10.01", false, "10.0.0.2"),
      User("{00000000-0000-0000-0000-000000000003}", "Guests", "ABC", "gamma", "p-gamma", "-150", true,
           "192.168.1.5"),
      User("{00000000-0000-0000-0000-000000000004}", "Guests", A(u8"Иван Абв"), "delta", "p-delta", "5,5", false,
           "192.168.1.6"),
      User("{00000000-0000-0000-0000-000000000005}", "admins", "xyz", "ab", "p-ab", "0", true, "172.16.0.1"),
  };
}

// The layout store of the main window's form storage, in memory.
class FakeLayoutStore : public TLayoutStore {
 public:
  // A missing key returns the caller's default, so an empty store leaves the tree's current layout
  // in place.
  bool ReadBool(const std::string& name, bool defaultValue) override {
    auto it = bools.find(name);
    return it == bools.end() ? defaultValue : it->second;
  }
  int32_t ReadInteger(const std::string& name, int32_t defaultValue) override {
    auto it = ints.find(name);
    return it == ints.end() ? defaultValue : it->second;
  }
  void WriteBool(const std::string& name, bool value) override { bools[name] = value; }
  void WriteInteger(const std::string& name, int32_t value) override { ints[name] = value; }
  std::map<std::string, bool> bools;
  std::map<std::string, int32_t> ints;
};

// Returns "<not opened>" when the clipboard is held elsewhere, and an empty string when it holds
// no CF_TEXT.
std::string ClipboardAnsiText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "<not opened>";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

class UserListTest : public plat::test::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form_ = MakeForm();
    form_->SetBounds(20, 20, 900, 400);
    tree_ = MakeTree();
    // The list takes the tree and settings_ by reference; tests change settings_ afterwards and
    // the list reads the new values.
    list_ = std::make_unique<TUserList>(*tree_, settings_);
    form_->Show();
    for (const TParamData& user : KnownUsers()) list_->AddUser(user);
    // The five users are written to the document first, then one fill turns them into rows in
    // document order.
    list_->FillUserList();
  }
  void TearDown() override {
    // The list goes before the base teardown, while the tree and settings it refers to still
    // exist.
    list_.reset();
    WinTest::TearDown();
  }

  lazytree::TLazyStringTree* MakeTree() {
    // The form is the tree's owner; the test never deletes the tree itself.
    auto* tree = new lazytree::TLazyStringTree(form_);
    tree->SetParent(form_);
    tree->SetAlign(plat::alClient);
    return tree;
  }

  // The logins of the rows, top to bottom.
  std::vector<std::string> RowLogins() {
    std::vector<std::string> logins;
    // Only root-level siblings are walked; every row's data is read as a TUserNodeData.
    for (PLazyNode node = tree_->FirstNode(); node; node = tree_->NextSiblingNode(node))
      logins.push_back(tree_->NodeData<TUserNodeData>(node)->Login.Str());
    return logins;
  }
  PLazyNode RowOf(const std::string& login) {
    for (PLazyNode node = tree_->FirstNode(); node; node = tree_->NextSiblingNode(node))
      if (tree_->NodeData<TUserNodeData>(node)->Login.Str() == login) return node;
    return nullptr;
  }
  // The click lands at (5,5) in the column with no shift keys held, so only the button and column
  // matter.
  void Click(int column, plat::TMouseButton button = plat::mbLeft) { tree_->DoHeaderClick(column, button, {}, 5, 5); }

  ConsoleSettings settings_;
  plat::TForm* form_ = nullptr;
  lazytree::TLazyStringTree* tree_ = nullptr;
  std::unique_ptr<TUserList> list_;
};

using Logins = std::vector<std::string>;

TEST_F(UserListTest, TheTreeIsSetUpAsTheListNeedsIt) {
  // Each row holds exactly one TUserNodeData built in place in the node's data area, so the sizes
  // must match.
  EXPECT_EQ(tree_->NodeDataSize(), static_cast<int32_t>(sizeof(TUserNodeData)));
  const lazytree::TLTHeader& header = tree_->Header();
  const std::u8string_view captions[] = {u8"Группа", u8"Имя", u8"Логин", u8"Пароль", u8"Баланс", u8"IP"};
  const int widths[] = {160, 135, 83, 85, 131, 98};
  ASSERT_EQ(header.Columns().ColumnCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const lazytree::TLazyTreeColumn* column = header.Columns().ColumnByIndex(i);
    EXPECT_EQ(column->Text(), W(captions[i])) << i;
    // The header's auto-resize gives the last column the rest of the form.
    if (i < 5) EXPECT_EQ(column->Width(), widths[i]) << i;
    else EXPECT_GE(column->Width(), widths[i]);
    for (auto option : {lazytree::TLTColumnOption::coAllowClick, lazytree::TLTColumnOption::coDraggable,
                        lazytree::TLTColumnOption::coResizable, lazytree::TLTColumnOption::coShowDropMark,
                        lazytree::TLTColumnOption::coVisible, lazytree::TLTColumnOption::coAutoSpring})
      EXPECT_TRUE(column->Options().Contains(option)) << i;
  }
  EXPECT_EQ(header.Columns().ColumnByIndex(kColumnPassword)->Color(), plat::RgbColor(253, 244, 244));
  EXPECT_EQ(header.Style(), lazytree::TLTHeaderStyle::hsFlatButtons);
  EXPECT_EQ(header.SortColumn(), 0);
  EXPECT_TRUE(header.Options().Contains(lazytree::TLTHeaderOption::hoShowSortGlyphs));
  EXPECT_TRUE(tree_->TreeOptions().MiscOptions().Contains(lazytree::TLTMiscOption::toReportMode));
  EXPECT_TRUE(tree_->TreeOptions().SelectionOptions().Contains(lazytree::TLTSelectionOption::toFullRowSelect));
  EXPECT_FALSE(tree_->TreeOptions().PaintOptions().Contains(lazytree::TLTPaintOption::toShowTreeLines));
  EXPECT_EQ(tree_->Colors().Color(lazytree::TLTColors::FocusedSelectionColor), plat::clCream);
  ASSERT_NE(tree_->Images(), nullptr);
  // Two images: index 1 marks an online user and 0 an offline one, as the icon test checks.
  EXPECT_EQ(ImageList_GetImageCount(tree_->Images()), 2);
}

TEST_F(UserListTest, AddUserWritesTheEightAttributesInOrder) {
  // Item(3) is the fourth user, delta. Its element name is the GUID without braces, led by an
  // underscore.
  xml::Ptr<xml::IXmlNode> user = list_->Document().DocumentElement()->ChildNodes()->Item(3);
  EXPECT_EQ(list_->Document().DocumentElement()->NodeName(), "XMLDB");
  EXPECT_EQ(user->NodeName(), "_00000000-0000-0000-0000-000000000004");
  const char* names[] = {"Group", "UserName", "Login", "Pass", "Balans", "UserActive", "ClientIP", "LogOn"};
  ASSERT_EQ(user->AttrCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(user->AttrName(i), names[i]);
  // The balance is stored as the text it was given, comma included, not as a number.
  EXPECT_EQ(user->AttrText("Balans"), "5,5");
  EXPECT_EQ(user->AttrVariant("UserActive").Type(), plat::varBoolean);
  EXPECT_EQ(user->AttrText("UserName"), A(u8"Иван Абв"));

  list_->RestartDocument();
  EXPECT_EQ(list_->Document().DocumentElement()->ChildNodes()->Count(), 0);
  EXPECT_EQ(list_->Document().DocumentElement()->NodeName(), "XMLDB");
}

// FillUserList only appends, so a second fill doubles the rows to 10; Rebuild clears the tree
// first and returns to 5.
TEST_F(UserListTest, FillAddsEveryUserInDocumentOrderAndNeverRemoves) {
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "beta", "gamma", "delta", "ab"}));
  list_->FillUserList();
  EXPECT_EQ(list_->RowCount(), 10);
  list_->Rebuild();
  EXPECT_EQ(list_->RowCount(), 5);
}

// The end of a load fills the list in one update bracket: the tree repaints,
// sizes its scroll range and sorts once, not once per row (a list of 10,000
// users took minutes to fill without it).
TEST_F(UserListTest, FillingAddsTheRowsInsideOneUpdateBracket) {
  // The tree is emptied first, so the bracket can be seen opening on zero rows and closing once on
  // all five.
  tree_->Clear();
  std::vector<lazytree::TLTUpdateState> states;
  size_t rowsWhenTheBracketOpened = 0;
  tree_->OnUpdating = [&](lazytree::TBaseLazyTree*, lazytree::TLTUpdateState state) {
    if (state == lazytree::TLTUpdateState::usBegin) rowsWhenTheBracketOpened = tree_->RootNodeCount();
    states.push_back(state);
  };
  list_->FillUserList();
  EXPECT_EQ(states, (std::vector<lazytree::TLTUpdateState>{lazytree::TLTUpdateState::usBegin,
                                                           lazytree::TLTUpdateState::usEnd}));
  EXPECT_EQ(rowsWhenTheBracketOpened, 0u);
  EXPECT_EQ(list_->RowCount(), 5);
}

TEST_F(UserListTest, OnlyOnlineSkipsOfflineUsers) {
  list_->SetShowOnlyOnline(true);
  list_->Rebuild();
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "gamma", "ab"}));
  list_->SetShowOnlyOnline(false);
  list_->Rebuild();
  EXPECT_EQ(list_->RowCount(), 5);
}

// Each case first searches with an empty text. A length of 0 is shorter than any earlier text, and
// the balance filter always rebuilds, so each case starts from all five rows.
TEST_F(UserListTest, EachFilterRemovesTheRowsItRejects) {
  struct Case {
    int filter;
    std::string text;
    Logins left;
  };
  // For the balance filter, rows whose balance is above the bound go. A bound of "0" keeps only
  // -150 and 0, "1e1" reads as 10, and a text that is no number removes nothing.
  const Case cases[] = {
      {kFilterName, "ab", {"alpha", "beta", "gamma"}},  // Zabcx, abd, ABC: no case
      {kFilterName, A(u8"абв"), {"delta"}},             // Cyrillic without case too
      {kFilterName, "nobody", {}},
      {kFilterLogin, "ta", {"beta", "delta"}},
      {kFilterIP, "192.168", {"gamma", "delta"}},
      {kFilterBalanceBelow, "10", {"alpha", "gamma", "delta", "ab"}},  // 10 stays, 10.01 goes
      {kFilterBalanceBelow, "1e1", {"alpha", "gamma", "delta", "ab"}},
      {kFilterBalanceBelow, "0", {"gamma", "ab"}},
      {kFilterBalanceBelow, "abc", {"alpha", "beta", "gamma", "delta", "ab"}},  // no number: nothing goes
  };
  for (const Case& c : cases) {
    list_->Search(c.filter, "");  // back to the full list
    ASSERT_EQ(list_->RowCount(), 5);
    list_->Search(c.filter, c.text);
    EXPECT_EQ(RowLogins(), c.left) << c.filter << " " << c.text;
  }
}

// The last search length decides whether to rebuild: "abc" (3 > 2) narrows without one, so the
// late user stays out. "abd" (3 = 3) narrows the two rows left to none. "ab" (2 < 3) rebuilds, and
// the late user appears.
TEST_F(UserListTest, LongerTextNarrowsWithoutRebuildShorterTextRebuildsFirst) {
  list_->Search(kFilterName, "ab");
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "beta", "gamma"}));
  // A user that only a rebuild can bring in.
  list_->AddUser(User("{9}", "Staff", "xabcx", "late", "p", "1", true, "1.1.1.1"));
  list_->Search(kFilterName, "abc");
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "gamma"}));
  // Same length: no rebuild either.
  list_->Search(kFilterName, "abd");
  EXPECT_EQ(RowLogins(), Logins{});
  list_->Search(kFilterName, "ab");
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "beta", "gamma", "late"}));
  // Another filter with a text of the same length narrows the rows shown
  // and brings back none: the user with the login "ab" stays out.
  list_->Search(kFilterLogin, "ab");
  EXPECT_EQ(RowLogins(), Logins{});
}

// An upper balance bound that grows lets more rows in, so the balance filter
// cannot narrow the rows a smaller bound left: typing a bound key by key
// must end where pasting it does.
TEST_F(UserListTest, TheBalanceBoundTypedKeyByKeyShowsWhatThePastedBoundShows) {
  struct Case {
    std::vector<std::string> edits;  // the search texts one after another
    Logins left;
  };
  // Through "5," or "5." as the locale writes it: no number for a moment.
  const std::string five = "5" + std::string(1, plat::GlobalFormatSettings().decimalSeparator);
  // Every edit rebuilds, so only the last text counts. "1000" keeps all five, a bound of 5.5 keeps
  // -150, 5.5 and 0, and "-1000" keeps none.
  const Case cases[] = {
      {{"1", "10", "100", "1000"}, {"alpha", "beta", "gamma", "delta", "ab"}},
      {{"1000"}, {"alpha", "beta", "gamma", "delta", "ab"}},
      {{"5", five, five + "5"}, {"gamma", "delta", "ab"}},
      {{"-", "-1", "-10", "-100", "-1000"}, {}},
      // A same-length edit to a higher bound.
      {{"1", "9"}, {"gamma", "delta", "ab"}},
      {{"1", "10", "90"}, {"alpha", "beta", "gamma", "delta", "ab"}},
      // A lower bound still narrows.
      {{"1", "10", "9"}, {"gamma", "delta", "ab"}},
      {{"1", "10", "0"}, {"gamma", "ab"}},
      // A text that stops being a number removes nothing.
      {{"1", "1x"}, {"alpha", "beta", "gamma", "delta", "ab"}},
  };
  for (const Case& c : cases) {
    list_->Search(kFilterBalanceBelow, "");
    ASSERT_EQ(list_->RowCount(), 5);
    for (const std::string& text : c.edits) list_->Search(kFilterBalanceBelow, text);
    EXPECT_EQ(RowLogins(), c.left) << ::testing::PrintToString(c.edits);
  }
}

// The balance filter rebuilds from the document, which keeps the balance
// the last load gave, and honours the only-online button.
TEST_F(UserListTest, TheBalanceFilterRebuildsFromTheDocumentOfOnlineUsersWhenOnlyOnline) {
  list_->SetShowOnlyOnline(true);
  list_->Rebuild();
  // The user is added to the document after the last rebuild. It shows up only because the balance
  // filter rebuilds, and offline beta and delta stay out.
  list_->AddUser(User("{9}", "Staff", "late", "late", "p", "3", true, "1.1.1.1"));
  for (const char* text : {"1", "10"}) list_->Search(kFilterBalanceBelow, text);
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "gamma", "ab", "late"}));
}

TEST_F(UserListTest, EmptyTextAfterSomeRebuildsTheWholeListOrTheOnlineUsers) {
  list_->Search(kFilterName, "zz");
  EXPECT_EQ(list_->RowCount(), 0);
  // Length 0 is shorter than 2, so the list rebuilds, then returns early with every row the mode
  // allows.
  list_->Search(kFilterName, "");
  EXPECT_EQ(list_->RowCount(), 5);

  list_->SetShowOnlyOnline(true);
  list_->Rebuild();
  list_->Search(kFilterName, "ab");
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "gamma"}));
  list_->Search(kFilterName, "");
  EXPECT_EQ(RowLogins(), (Logins{"alpha", "gamma", "ab"}));
}

// The length is cast to uint8_t, so 256 becomes 0.
TEST_F(UserListTest, TheSearchLengthIsAnEightBitCount) {
  list_->Search(kFilterName, "ab");
  list_->AddUser(User("{9}", "Staff", "xabcx", "late", "p", "1", true, "1.1.1.1"));
  // 256 bytes count as 0, which is shorter than 2: a rebuild, then nothing
  // matches the long text.
  list_->Search(kFilterName, std::string(256, 'q'));
  EXPECT_EQ(list_->RowCount(), 0);
  // From the stored 0, one byte is longer: no rebuild, the list stays empty.
  list_->Search(kFilterName, "a");
  EXPECT_EQ(list_->RowCount(), 0);
}

// The header starts ascending on column 0. A first click on another column already flips the
// direction to descending.
TEST_F(UserListTest, EveryLeftHeaderClickInvertsTheDirectionAndSortsByText) {
  lazytree::TLTHeader& header = tree_->Header();
  ASSERT_EQ(header.SortDirection(), TSortDirection::sdAscending);
  // First click on a column that was not the sort column: inverted at once.
  Click(kColumnLogin);
  EXPECT_EQ(header.SortColumn(), kColumnLogin);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdDescending);
  EXPECT_EQ(RowLogins(), (Logins{"gamma", "delta", "beta", "alpha", "ab"}));
  Click(kColumnLogin);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdAscending);
  EXPECT_EQ(RowLogins(), (Logins{"ab", "alpha", "beta", "delta", "gamma"}));
  // Other buttons do nothing.
  Click(kColumnName, plat::mbRight);
  EXPECT_EQ(header.SortColumn(), kColumnLogin);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdAscending);

  // Balances as text: "0" < "10" < "10.01" < "5.5", not by value.
  Click(kColumnBalance);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdDescending);
  Click(kColumnBalance);
  Logins ascending = RowLogins();
  std::erase(ascending, "gamma");  // where "-150" goes depends on how the locale weighs the sign
  EXPECT_EQ(ascending, (Logins{"ab", "alpha", "beta", "delta"}));
}

// The header band lies in the tree's non-client area, above the client origin. The point is half a
// header height above it, converted to screen coordinates and sent as non-client mouse messages.
TEST_F(UserListTest, RealClicksOnTheHeaderBandSortTheRows) {
  plat::test::PumpPending();
  int left = 0;
  int right = 0;
  tree_->Header().Columns().ColumnBounds(kColumnLogin, left, right);
  const auto press = [this, x = (left + right) / 2](UINT msg) {
    POINT p{x, -static_cast<int>(tree_->Header().Height()) / 2};
    ClientToScreen(tree_->Handle(), &p);
    SetCursorPos(p.x, p.y);
    // A mouse move is posted before the press so the header sees the cursor over the column first.
    if (msg == WM_NCLBUTTONDOWN) PostMessageW(tree_->Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(p.x, p.y));
    PostMessageW(tree_->Handle(), msg, HTBORDER, MAKELPARAM(p.x, p.y));
    plat::test::PumpPending();
  };
  press(WM_NCLBUTTONDOWN);
  press(WM_NCLBUTTONUP);
  EXPECT_EQ(tree_->Header().SortColumn(), kColumnLogin);
  EXPECT_EQ(RowLogins(), (Logins{"gamma", "delta", "beta", "alpha", "ab"}));
  press(WM_NCLBUTTONDOWN);
  press(WM_NCLBUTTONUP);
  EXPECT_EQ(RowLogins(), (Logins{"ab", "alpha", "beta", "delta", "gamma"}));
}

// Two clicks on the login column leave it ascending. The two "b" rows come first and "B" last, so
// case decides the order.
TEST_F(UserListTest, SortingIsCaseSensitive) {
  list_->RestartDocument();
  list_->AddUser(User("{1}", "g", "n", "b", "p", "1", true, "ip"));
  list_->AddUser(User("{2}", "g", "n", "B", "p", "1", true, "ip"));
  list_->AddUser(User("{3}", "g", "n", "b", "p", "1", true, "ip"));
  list_->Rebuild();
  Click(kColumnLogin);
  Click(kColumnLogin);
  const Logins logins = RowLogins();
  // Equal texts stay together; "b" and "B" are not equal.
  EXPECT_EQ(logins[0], logins[1]);
  EXPECT_NE(logins[1], logins[2]);
}

TEST_F(UserListTest, CellTextsAndThePasswordMask) {
  PLazyNode delta = RowOf("delta");
  ASSERT_NE(delta, nullptr);
  EXPECT_EQ(tree_->GetNodeText(delta, kColumnGroup), u"Guests");
  EXPECT_EQ(tree_->GetNodeText(delta, kColumnName), W(u8"Иван Абв"));
  EXPECT_EQ(tree_->GetNodeText(delta, kColumnLogin), u"delta");
  EXPECT_EQ(tree_->GetNodeText(delta, kColumnBalance), plat::AnsiToWide(BalanceText(5.5L)));
  EXPECT_EQ(tree_->GetNodeText(delta, kColumnIP), u"192.168.1.6");

  tree_->SetFocusedNode(delta);
  struct Case {
    bool showPass, viewPassColum, shown;
    std::u16string text;
  };
  // A row's password shows only when ShowPass is on and either ViewPassColum is off or the row is
  // the shown one. The mask is always six stars, whatever the password's length.
  const Case cases[] = {
      {false, false, false, u"******"}, {false, true, true, u"******"},   {true, false, false, u"p-delta"},
      {true, false, true, u"p-delta"},  {true, true, false, u"******"},   {true, true, true, u"p-delta"},
  };
  for (const Case& c : cases) {
    settings_.ShowPass = c.showPass;
    settings_.ViewPassColum = c.viewPassColum;
    // The toggle flips the state, so it is called only when the current state differs from the
    // case.
    if ((list_->ShownPasswordNode() == delta) != c.shown) list_->ToggleShownPassword();
    EXPECT_EQ(list_->ShownPasswordNode() == delta, c.shown);
    EXPECT_EQ(tree_->GetNodeText(delta, kColumnPassword), c.text) << c.showPass << c.viewPassColum << c.shown;
    // Other rows stay masked by the setting.
    EXPECT_EQ(tree_->GetNodeText(RowOf("alpha"), kColumnPassword),
              c.showPass && !c.viewPassColum ? u"p-alpha" : u"******");
  }
}

TEST_F(UserListTest, ShownPasswordIsForgottenWithItsRow) {
  settings_.ViewPassColum = true;
  tree_->SetFocusedNode(tree_->FirstNode());
  list_->ToggleShownPassword();
  ASSERT_NE(list_->ShownPasswordNode(), nullptr);
  list_->Rebuild();
  EXPECT_EQ(list_->ShownPasswordNode(), nullptr);
  for (PLazyNode node = tree_->FirstNode(); node; node = tree_->NextSiblingNode(node))
    EXPECT_EQ(tree_->GetNodeText(node, kColumnPassword), u"******");

  // A row the search removes takes its shown password with it.
  tree_->SetFocusedNode(RowOf("delta"));
  list_->ToggleShownPassword();
  list_->Search(kFilterLogin, "alp");
  EXPECT_EQ(list_->ShownPasswordNode(), nullptr);

  // Without a focused row the toggle does nothing.
  tree_->SetFocusedNode(nullptr);
  list_->ToggleShownPassword();
  EXPECT_EQ(list_->ShownPasswordNode(), nullptr);
}

TEST_F(UserListTest, LongTextsAreCutToTheirFields) {
  list_->RestartDocument();
  list_->AddUser(User("{1}", "g", std::string(300, 'n'), "l", "p", "1", true, "123.123.123.123.99"));
  list_->Rebuild();
  EXPECT_EQ(tree_->GetNodeText(tree_->FirstNode(), kColumnName), std::u16string(255, u'n'));
  EXPECT_EQ(tree_->GetNodeText(tree_->FirstNode(), kColumnIP), u"123.123.123.123");
}

TEST_F(UserListTest, HintsForTheFirstThreeColumnsOnly) {
  PLazyNode gamma = RowOf("gamma");
  const std::u16string expected =
      u"GUID: {00000000-0000-0000-0000-000000000003}\r\n" + W(u8"Группа: ") + u"Guests\r\n" + W(u8"Имя: ") +
      u"ABC\r\n" + W(u8"Логин: ") + u"gamma\r\n" + W(u8"Баланс: ") + plat::AnsiToWide(BalanceText(-150)) +
      u"\r\n_________________________\r\n" + W(u8"Статус: ") + u"Online\r\n" + W(u8"IP адрес: ") +
      u"192.168.1.5\r\n" + W(u8"Время последней авторизации: ") + u"01.02.2024 10:00:00";
  // Columns 0 to 2 get the full hint and the rest get none. Every column gets the forced
  // multi-line style, even when its hint is empty.
  for (int column = 0; column < 6; ++column) {
    lazytree::TLTTooltipLineBreakStyle style = lazytree::TLTTooltipLineBreakStyle::hlbDefault;
    const std::u16string hint = tree_->NodeHintText(gamma, column, style);
    EXPECT_EQ(hint, column <= kColumnLogin ? expected : u"") << column;
    EXPECT_EQ(style, lazytree::TLTTooltipLineBreakStyle::hlbForceMultiLine);
  }
  EXPECT_EQ(tree_->HintMode(), lazytree::TLTHintMode::hmHint);
}

TEST_F(UserListTest, IconsInTheNameColumnOnly) {
  struct Case {
    const char* login;
    int column;
    int image;
  };
  const Case cases[] = {{"alpha", kColumnName, 1}, {"beta", kColumnName, 0}, {"alpha", kColumnGroup, -1},
                        {"alpha", kColumnIP, -1}};
  for (const Case& c : cases) {
    // Normal and selected images are the same. Only the name column gets an icon; other columns
    // give -1.
    for (auto kind : {lazytree::TLTImageKind::ikNormal, lazytree::TLTImageKind::ikSelected}) {
      bool ghosted = false;
      int index = -1;
      tree_->OnGetImageIndex(tree_, RowOf(c.login), kind, c.column, ghosted, index);
      EXPECT_EQ(index, c.image) << c.login << " " << c.column;
    }
  }
}

TEST_F(UserListTest, PaintTextColours) {
  struct Case {
    const char* login;
    int column;
    plat::TColor colour;
    bool bold;
  };
  const plat::TColor kept = plat::RgbColor(1, 2, 3);
  const plat::TColor green = plat::RgbColor(0, 128, 0);
  // Balances of 10 or more are green, from 0 to under 10 blue, and -150 red. A password not shown
  // is a bold rose; other columns get clWindowText.
  const Case cases[] = {
      {"alpha", kColumnBalance, green, false},                        // 10
      {"beta", kColumnBalance, green, false},                         // 10.01
      {"delta", kColumnBalance, plat::RgbColor(0, 0, 255), false},    // 5.5
      {"ab", kColumnBalance, plat::RgbColor(0, 0, 255), false},       // 0
      {"gamma", kColumnBalance, plat::RgbColor(255, 0, 0), false},    // -150
      {"alpha", kColumnPassword, plat::RgbColor(198, 85, 94), true},  // not the shown row
      {"alpha", kColumnGroup, plat::clWindowText, false},
      {"alpha", kColumnIP, plat::clWindowText, false},
  };
  plat::TCanvas canvas;
  for (const Case& c : cases) {
    // The font starts in a marker colour so a case that leaves the colour alone can be told apart.
    canvas.Font().SetColor(kept);
    canvas.Font().SetStyle(0);
    tree_->OnPaintText(tree_, canvas, RowOf(c.login), c.column, lazytree::TVSTTextType::ttNormal);
    EXPECT_EQ(canvas.Font().Color(), c.colour) << c.login << " " << c.column;
    EXPECT_EQ((canvas.Font().Style() & plat::fsBold) != 0, c.bold) << c.login << " " << c.column;
  }
  // Between -100 and 0 the colour stays as it was.
  list_->AddUser(User("{9}", "g", "n", "minus", "p", "-50", true, "ip"));
  list_->Rebuild();
  canvas.Font().SetColor(kept);
  tree_->OnPaintText(tree_, canvas, RowOf("minus"), kColumnBalance, lazytree::TVSTTextType::ttNormal);
  EXPECT_EQ(canvas.Font().Color(), kept);
  // The shown password is green.
  tree_->SetFocusedNode(RowOf("minus"));
  list_->ToggleShownPassword();
  tree_->OnPaintText(tree_, canvas, RowOf("minus"), kColumnPassword, lazytree::TVSTTextType::ttNormal);
  EXPECT_EQ(canvas.Font().Color(), green);
}

TEST_F(UserListTest, ClipboardCopiesTheFocusedRowWithItsRealPassword) {
  // The copies are expected to hold the real password even with ShowPass off.
  settings_.ShowPass = false;
  tree_->SetFocusedNode(RowOf("delta"));
  list_->CopyLoginAndPassword(form_->Handle());
  EXPECT_EQ(ClipboardAnsiText(), "delta\r\np-delta");
  list_->CopyAllUserData(form_->Handle());
  EXPECT_EQ(ClipboardAnsiText(), A(u8"Имя пользователя: Иван Абв\r\nЛогин: delta\r\nПароль: p-delta\r\n"
                                   u8"Текущий баланс: ") +
                                     BalanceText(5.5L));
}

TEST_F(UserListTest, NoFocusedRowPutsNothingOnTheClipboard) {
  // Text is placed on the clipboard first, so a copy that does nothing can be told apart from one
  // that copies an empty string.
  CopyTextToClipboard(form_->Handle(), "before");
  ASSERT_EQ(ClipboardAnsiText(), "before");
  tree_->SetFocusedNode(nullptr);
  list_->CopyLoginAndPassword(form_->Handle());
  list_->CopyAllUserData(form_->Handle());
  EXPECT_EQ(ClipboardAnsiText(), "before");
}

TEST_F(UserListTest, AClipboardHeldElsewhereTakesNothingAndRaisesNothing) {
  CopyTextToClipboard(form_->Handle(), "before");
  std::atomic<int> step{0};
  // The handshake runs 0 while waiting, 1 while the thread holds the clipboard (-1 if it could not
  // open it), and 2 to let it close.
  std::thread holder([&step] {
    if (!OpenClipboard(nullptr)) {
      step = -1;
      return;
    }
    step = 1;
    while (step == 1) Sleep(1);
    CloseClipboard();
  });
  while (step == 0) Sleep(1);
  ASSERT_EQ(step, 1);
  // OpenClipboard fails while the other thread holds it. CopyTextToClipboard then returns without
  // raising and without changing the clipboard.
  EXPECT_NO_THROW(CopyTextToClipboard(form_->Handle(), "after"));
  step = 2;
  holder.join();
  EXPECT_EQ(ClipboardAnsiText(), "before");
}

TEST_F(UserListTest, LayoutRoundTripThroughTheStore) {
  list_->SetColumnVisible(kColumnPassword, false);
  tree_->Header().Columns().ColumnByIndex(kColumnLogin)->SetWidth(120);
  tree_->Header().Columns().ColumnByIndex(kColumnIP)->SetPosition(0);
  Click(kColumnBalance);
  FakeLayoutStore store;
  list_->SaveLayout(store);
  EXPECT_FALSE(store.bools.at("ColVisible3"));
  EXPECT_TRUE(store.bools.at("ColVisible2"));
  // Hidden columns store only their visibility, so their stored width and position stay whatever
  // the store already held.
  EXPECT_EQ(store.ints.count("ColWidth3"), 0u);  // hidden columns keep what they had
  EXPECT_EQ(store.ints.at("ColWidth2"), 120);
  // The IP column has index 5, so its new position 0 is stored under ColPosition5.
  EXPECT_EQ(store.ints.at("ColPosition5"), 0);
  EXPECT_EQ(store.ints.at("SortColumn"), kColumnBalance);

  // A second list on a new tree takes the layout back.
  auto* other = MakeTree();
  TUserList restored(*other, settings_);
  std::vector<std::pair<int, bool>> told;
  // RestoreLayout reports every column's visibility in index order before applying it.
  restored.OnColumnVisibility = [&told](int column, bool visible) { told.emplace_back(column, visible); };
  restored.RestoreLayout(store);
  const lazytree::TLazyTreeColumns& columns = other->Header().Columns();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(columns.ColumnByIndex(i)->Options().Contains(lazytree::TLTColumnOption::coVisible), i != 3) << i;
    EXPECT_EQ(told.at(i), std::make_pair(i, i != 3));
  }
  EXPECT_EQ(columns.ColumnByIndex(kColumnLogin)->Width(), 120);
  EXPECT_EQ(columns.ColumnByIndex(kColumnIP)->Position(), 0u);
  EXPECT_EQ(other->Header().SortColumn(), kColumnBalance);
}

TEST_F(UserListTest, AnEmptyStoreKeepsTheDefaultsAndBadPositionsAreClamped) {
  FakeLayoutStore empty;
  list_->RestoreLayout(empty);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(tree_->Header().Columns().ColumnByIndex(i)->Options().Contains(lazytree::TLTColumnOption::coVisible));
  EXPECT_EQ(tree_->Header().Columns().ColumnByIndex(kColumnGroup)->Width(), 160);
  EXPECT_EQ(tree_->Header().SortColumn(), 0);

  FakeLayoutStore bad;
  // -7 is converted to the unsigned column position, which is out of range, so the column lands on
  // the last place, 5.
  bad.ints["ColPosition0"] = -7;
  list_->RestoreLayout(bad);
  EXPECT_EQ(tree_->Header().Columns().ColumnByIndex(kColumnGroup)->Position(), 5u);
}

TEST_F(UserListTest, ABalanceThatIsNoNumberStopsTheFillKeepingEarlierRows) {
  list_->RestartDocument();
  list_->AddUser(User("{1}", "g", "n", "first", "p", "1", true, "ip"));
  list_->AddUser(User("{2}", "g", "n", "broken", "p", "ten", true, "ip"));
  list_->AddUser(User("{3}", "g", "n", "third", "p", "3", true, "ip"));
  // The row data is read before a row is made, so the broken balance raises with only "first" in
  // the list. An update count of 0 shows the bracket was closed during unwinding.
  EXPECT_THROW(list_->Rebuild(), plat::EConvertError);
  // No half-filled row for the broken user.
  EXPECT_EQ(RowLogins(), Logins{"first"});
  EXPECT_EQ(tree_->UpdateCount(), 0);
}

TEST_F(UserListTest, SelectFirstRowFocusesTheListAndSelectsIt) {
  tree_->SetFocusedNode(RowOf("delta"));
  EXPECT_TRUE(list_->SelectFirstRow());
  // Selecting the first row does not move the focused row.
  EXPECT_EQ(list_->FocusedNode(), RowOf("delta"));  // the focused row stays
  EXPECT_TRUE(tree_->IsNodeSelected(tree_->FirstNode()));
  // The keyboard focus arrives through messages, so the queue is pumped until the tree holds it.
  EXPECT_TRUE(plat::test::PumpUntil([this] { return GetFocus() == tree_->Handle(); }));
  list_->RestartDocument();
  list_->Rebuild();
  // With no rows there is nothing to select, and the call reports false.
  EXPECT_FALSE(list_->SelectFirstRow());
}

}  // namespace
}  // namespace console
