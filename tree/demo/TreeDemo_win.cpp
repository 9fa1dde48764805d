// Demo: a string tree with a header and a few thousand generated users. Once
// shown, the program clicks the header of the balance column with real
// mouse input, the rows sort by it, and the caption says "tree demo: ready"
// (scripts/demo-screenshot.sh waits for that before taking its picture).
#include <windows.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "platform/win/Timer.h"
#include "tree/StringTree.h"

namespace {

using lazytree::PLazyNode;
using lazytree::TBaseLazyTree;
using lazytree::TColumnIndex;
using lazytree::TLTHeader;
using lazytree::TSortDirection;

constexpr uint32_t kUsers = 3000;
// Zero-based index of the third of the three columns added in the constructor; the alignment, the
// cell text, the comparison, the caption change and the synthetic click all key on it.
constexpr TColumnIndex kBalanceColumn = 2;

// Per-node data, sized for the tree through SetNodeDataSize; name and login are zero-terminated
// UTF-16 buffers that OnGetText and OnCompareNodes read back as C strings.
struct User {
  std::array<char16_t, 24> name;
  std::array<char16_t, 16> login;
  int balance;  // kopecks
};

// Widens byte by byte, so only ASCII keeps its meaning; every text passed in here is ASCII
// produced by snprintf.
std::u16string Widen(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// A reproducible mix of names, logins and balances.
void FillUser(User& user, uint32_t index) {
  static const char* const kNames[] = {"Anna",  "Boris", "Vera",   "Gleb",   "Daria", "Egor",
                                       "Zoya",  "Ivan",  "Kira",   "Lev",    "Maria", "Nikita",
                                       "Olga",  "Pavel", "Raisa",  "Semyon", "Tamara", "Fyodor"};
  // The 32-bit product wraps, so neighbouring indices get scattered values, while the same index
  // always yields the same user.
  uint32_t mix = index * 2654435761u;
  char text[32];
  // The first name comes from mix % 18, the size of kNames, and the initial from bits above the
  // lowest eight; index 0 gives mix 0 and so "Anna A.".
  std::snprintf(text, sizeof(text), "%s %c.", kNames[mix % 18], static_cast<char>('A' + (mix >> 8) % 26));
  std::u16string name = Widen(text);
  std::snprintf(text, sizeof(text), "user%04u", index);
  std::u16string login = Widen(text);
  // Zeroing first and copying at most size - 1 characters keeps the last element zero, so an
  // over-long text is cut off but still terminated.
  user.name.fill(0);
  user.login.fill(0);
  name.copy(user.name.data(), user.name.size() - 1);
  login.copy(user.login.data(), user.login.size() - 1);
  // Lands in -20000 to 179999 kopecks; index 0 gets -20000, shown as -200.00.
  user.balance = static_cast<int>((mix >> 4) % 200000) - 20000;
}

std::u16string BalanceText(int kopecks) {
  char text[32];
  // The sign is printed on its own because the quotient drops it for small debts: -5 gives
  // quotient 0 and remainder 5, printed as "-0.05".
  std::snprintf(text, sizeof(text), "%s%d.%02d", kopecks < 0 ? "-" : "", std::abs(kopecks) / 100,
                std::abs(kopecks) % 100);
  return Widen(text);
}

class TreeDemoForm : public plat::TForm {
 public:
  explicit TreeDemoForm(plat::TComponent* owner) : TForm(owner) {
    SetCaption(u"tree demo");
    SetBounds(40, 40, 720, 560);
    tree_ = new lazytree::TLazyStringTree(this);
    tree_->SetParent(this);
    tree_->SetAlign(plat::alClient);
    tree_->SetNodeDataSize(sizeof(User));
    TLTHeader& header = tree_->Header();
    const std::pair<const char16_t*, int> columns[] = {{u"Name", 240}, {u"Login", 200}, {u"Balance", 160}};
    for (const auto& [caption, width] : columns) {
      lazytree::TLazyTreeColumn* column = header.Columns().Add();
      column->SetText(caption);
      column->SetWidth(width);
    }
    header.Columns().ColumnByIndex(kBalanceColumn)->SetAlignment(plat::taRightJustify);
    header.SetOptions(header.Options() + lazytree::TLTHeaderOptions{lazytree::TLTHeaderOption::hoVisible,
                                                                     lazytree::TLTHeaderOption::hoShowSortGlyphs});
    tree_->TreeOptions().SetAutoOptions(tree_->TreeOptions().AutoOptions() +
                                        lazytree::TLTAutoOptions{lazytree::TLTAutoOption::toAutoSort});
    // A flat list: grid lines, no tree lines.
    tree_->TreeOptions().SetPaintOptions(tree_->TreeOptions().PaintOptions() +
                                         lazytree::TLTPaintOptions{lazytree::TLTPaintOption::toShowVertGridLines,
                                                                   lazytree::TLTPaintOption::toShowHorzGridLines} -
                                         lazytree::TLTPaintOptions{lazytree::TLTPaintOption::toShowTreeLines,
                                                                   lazytree::TLTPaintOption::toShowRoot});
    tree_->TreeOptions().SetSelectionOptions(tree_->TreeOptions().SelectionOptions() +
                                             lazytree::TLTSelectionOptions{lazytree::TLTSelectionOption::toFullRowSelect});
    // Runs when the tree initializes a node and fills its data, using the node's index as the only
    // input.
    tree_->OnInitNode = [](TBaseLazyTree* sender, PLazyNode, PLazyNode node, lazytree::TLazyNodeInitStates&) {
      FillUser(*sender->NodeData<User>(node), node->Index);
    };
    tree_->OnGetText = [](TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, lazytree::TVSTTextType,
                          std::u16string& text) {
      const User& user = *sender->NodeData<User>(node);
      if (column == 0) text = user.name.data();
      if (column == 1) text = user.login.data();
      if (column == kBalanceColumn) text = BalanceText(user.balance);
    };
    tree_->OnCompareNodes = [](TBaseLazyTree* sender, PLazyNode a, PLazyNode b, TColumnIndex column, int& result) {
      const User& x = *sender->NodeData<User>(a);
      const User& y = *sender->NodeData<User>(b);
      // Gives -1, 0 or 1 from two comparisons instead of subtracting the balances.
      if (column == kBalanceColumn) result = (x.balance > y.balance) - (x.balance < y.balance);
      else if (column == 1) result = std::u16string_view(x.login.data()).compare(y.login.data());
      else result = std::u16string_view(x.name.data()).compare(y.name.data());
    };
    // A new column sorts ascending, the same column again flips the order.
    tree_->OnHeaderClick = [this](TLTHeader* sender, TColumnIndex column, plat::TMouseButton, plat::TShiftState, int,
                                  int) {
      // Clicking the column already sorted on flips the direction; any other column becomes the
      // sort column, starting ascending.
      if (sender->SortColumn() == column) {
        sender->SetSortDirection(sender->SortDirection() == TSortDirection::sdAscending ? TSortDirection::sdDescending
                                                                                        : TSortDirection::sdAscending);
      } else {
        sender->SetSortColumn(column);
        sender->SetSortDirection(TSortDirection::sdAscending);
      }
      // Every click on the balance column sets this caption, the program's own synthetic click
      // included.
      if (column == kBalanceColumn) SetCaption(u"tree demo: ready");
    };
    tree_->SetRootNodeCount(kUsers);
    clickTimer_ = new plat::TTimer(this);
    clickTimer_->SetInterval(500);
    // The timer is disabled before clicking, so the header is clicked only once.
    clickTimer_->OnTimer = [this](plat::TPersistent*) {
      clickTimer_->SetEnabled(false);
      ClickBalanceHeader();
    };
  }

 private:
  // Moves the mouse onto the middle of the balance column's header and
  // clicks there, as a user would.
  void ClickBalanceHeader() {
    int left = 0;
    int right = 0;
    tree_->Header().Columns().ColumnBounds(kBalanceColumn, left, right);
    // x is the column's horizontal middle; y is negative, half the header's height above the top
    // of the tree's client area, where the header is expected to sit.
    POINT p{(left + right) / 2, -static_cast<int>(tree_->Header().Height()) / 2};
    ::ClientToScreen(tree_->Handle(), &p);
    // The input events below carry no coordinates and no move flag, so the click lands wherever
    // the cursor was placed here.
    SetCursorPos(p.x, p.y);
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Button down and up go in one batch, making a single click.
    SendInput(2, clicks, sizeof(INPUT));
  }

  lazytree::TLazyStringTree* tree_ = nullptr;
  plat::TTimer* clickTimer_ = nullptr;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plat::Application().Initialize();
  plat::Application().SetTitle(u"Quorvenda tree demo");
  plat::Application().CreateForm<TreeDemoForm>();
  plat::Application().Run();
  return 0;
}
