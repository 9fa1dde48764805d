// The user list's tree: columns, header, options, icons and the events that
// give each row its texts, colours, icon, hint and order.
#include "console/UserList_win.h"

#include <windows.h>

#include <commctrl.h>

#include <new>

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/text/CodePage.h"
#include "tree/HintWindow.h"

namespace console {

namespace {

using lazytree::PLazyNode;
using lazytree::TBaseLazyTree;
using lazytree::TColumnIndex;
using lazytree::TLTColumnOption;
using lazytree::TLTHeaderOption;
using lazytree::TLTMiscOption;
using lazytree::TLTPaintOption;
using lazytree::TLTSelectionOption;

// Edge length in pixels of each status icon and of the image list that holds them; the lamp is
// drawn 2 pixels in from every side.
constexpr int kIconSize = 16;
constexpr plat::TColor kPasswordBackground = plat::RgbColor(253, 244, 244);
// Password text colours: green for the one row whose password is shown, the other for masked rows,
// chosen in OnPaintText by comparing the node with shownPasswordNode_.
constexpr plat::TColor kShownPasswordColor = plat::RgbColor(0, 128, 0);
constexpr plat::TColor kMaskedPasswordColor = plat::RgbColor(198, 85, 94);
// Balance colours used in OnPaintText: red below -100, blue from 0 up to under 10, green from 10
// up.
constexpr plat::TColor kDebtColor = plat::RgbColor(255, 0, 0);
constexpr plat::TColor kLowBalanceColor = plat::RgbColor(0, 0, 255);
constexpr plat::TColor kGoodBalanceColor = plat::RgbColor(0, 128, 0);

// One column's caption, in UTF-8, and its starting width in pixels.
struct ColumnDesign {
  const char8_t* caption;
  int width;
};
// Columns are added in this order, so each entry's position is the index the tree reports for it,
// and kColumnGroup, kColumnPassword and the other column constants index into this order.
constexpr ColumnDesign kColumns[] = {
    {u8"Группа", 160}, {u8"Имя", 135}, {u8"Логин", 83}, {u8"Пароль", 85}, {u8"Баланс", 131}, {u8"IP", 98},
};

// A round lamp on a transparent square: image 0 grey (offline), image 1
// green (online).
plat::UniqueHimagelist MakeStatusIcons() {
  // Room for 2 images from the start, with a grow count of 0; ILC_MASK lets the magenta background
  // become transparent. If creation fails the empty handle is returned and the tree is given no
  // images.
  plat::UniqueHimagelist list(ImageList_Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 2, 0));
  if (!list) return list;
  constexpr COLORREF kTransparent = RGB(255, 0, 255);
  const COLORREF lamps[] = {RGB(160, 160, 160), RGB(0, 176, 0)};
  // A screen DC (null window) gives the format that each bitmap and the memory DC are made
  // compatible with.
  plat::WindowDc screen(nullptr);
  for (const COLORREF lamp : lamps) {
    plat::UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), kIconSize, kIconSize));
    plat::MemoryDc dc(screen.get());
    {
      // The inner scope matters: each guard is declared after the brush or pen it selects, so on
      // leaving the scope it puts the old object back before that brush or pen is deleted, and the
      // bitmap is deselected last, before ImageList_AddMasked uses it.
      plat::SelectGuard selectBitmap(dc, bitmap.get());
      plat::UniqueHbrush background(CreateSolidBrush(kTransparent));
      const RECT all{0, 0, kIconSize, kIconSize};
      FillRect(dc.get(), &all, background.get());
      plat::UniqueHbrush fill(CreateSolidBrush(lamp));
      plat::UniqueHpen outline(CreatePen(PS_SOLID, 1, RGB(64, 64, 64)));
      plat::SelectGuard selectBrush(dc, fill.get());
      plat::SelectGuard selectPen(dc, outline.get());
      // Draws with the selected dark pen and lamp brush a circle from (2,2) to (14,14), 12 pixels
      // across.
      Ellipse(dc.get(), 2, 2, kIconSize - 2, kIconSize - 2);
    }
    // Every pixel of kTransparent goes into the mask; the list keeps its own copy, so the bitmap
    // can be freed at the end of this pass.
    ImageList_AddMasked(list.get(), bitmap.get(), kTransparent);
  }
  return list;
}

// The locale's case-sensitive order of two texts: <0, 0 or >0.
int CompareDisplayed(const std::u16string& a, const std::u16string& b) {
  // Both strings are passed with explicit lengths, so no terminator is needed. CompareStringW
  // returns CSTR_LESS_THAN (1), CSTR_EQUAL (2) or CSTR_GREATER_THAN (3), and subtracting
  // CSTR_EQUAL maps these to -1, 0 and 1.
  const int r = CompareStringW(LOCALE_USER_DEFAULT, 0, reinterpret_cast<const wchar_t*>(a.data()),
                               static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                               static_cast<int>(b.size()));
  if (r != 0) return r - CSTR_EQUAL;
  // A return of 0 means CompareStringW failed; plain code-unit order still gives the sort a
  // consistent answer.
  return a.compare(b);
}

}  // namespace

// The document starts with root "XMLDB" in Windows-1251. images_ keeps the icon list alive, while
// the tree is handed only its raw handle.
TUserList::TUserList(lazytree::TLazyStringTree& tree, const ConsoleSettings& settings)
    : tree_(tree), settings_(settings), document_(xml::NewXmlDocument("XMLDB", "1.0", "Windows-1251")) {
  tree_.SetNodeDataSize(sizeof(TUserNodeData));
  SetUpColumns();
  SetUpOptions();
  images_ = MakeStatusIcons();
  tree_.SetImages(images_.get());
  AttachEvents();
}

TUserList::~TUserList() {
  // The tree outlives this object: nothing of it may call back in here or
  // draw from the freed icons.
  tree_.OnGetText = nullptr;
  tree_.OnPaintText = nullptr;
  tree_.OnGetImageIndex = nullptr;
  tree_.OnGetHint = nullptr;
  tree_.OnCompareNodes = nullptr;
  tree_.OnHeaderClick = nullptr;
  tree_.OnFreeNode = nullptr;
  tree_.SetImages(nullptr);
}

void TUserList::SetUpColumns() {
  lazytree::TLTHeader& header = tree_.Header();
  // Clearing first leaves exactly the six columns of kColumns, whatever the tree had before.
  header.Columns().Clear();
  for (const ColumnDesign& design : kColumns) {
    lazytree::TLazyTreeColumn* column = header.Columns().Add();
    // The UTF-8 caption is converted to the system code page and from there to UTF-16.
    column->SetText(plat::AnsiToWide(plat::Ansi(design.caption)));
    column->SetWidth(design.width);
    // These flags are added to the options the new column already has rather than replacing them.
    column->SetOptions(column->Options() + lazytree::TLTColumnOptions{
                                               TLTColumnOption::coAllowClick, TLTColumnOption::coDraggable,
                                               TLTColumnOption::coResizable, TLTColumnOption::coShowDropMark,
                                               TLTColumnOption::coVisible, TLTColumnOption::coAutoSpring});
  }
  // Only the password column gets a background colour of its own.
  header.Columns().ColumnByIndex(kColumnPassword)->SetColor(kPasswordBackground);
  header.SetOptions({TLTHeaderOption::hoAutoResize, TLTHeaderOption::hoColumnResize, TLTHeaderOption::hoDrag,
                     TLTHeaderOption::hoHotTrack, TLTHeaderOption::hoOwnerDraw, TLTHeaderOption::hoShowSortGlyphs,
                     TLTHeaderOption::hoVisible, TLTHeaderOption::hoAutoSpring});
  header.SetStyle(lazytree::TLTHeaderStyle::hsFlatButtons);
  // Rows start sorted by the group column; OnHeaderClick changes the column and the direction
  // later.
  header.SetSortColumn(kColumnGroup);
}

void TUserList::SetUpOptions() {
  auto& options = tree_.TreeOptions();
  // A flat list: no tree lines, buttons or root.
  options.SetPaintOptions({TLTPaintOption::toHideFocusRect, TLTPaintOption::toHotTrack,
                           TLTPaintOption::toShowHorzGridLines, TLTPaintOption::toShowVertGridLines,
                           TLTPaintOption::toFullVertGridLines, TLTPaintOption::toThemeAware,
                           TLTPaintOption::toUseBlendedImages});
  options.SetSelectionOptions({TLTSelectionOption::toFullRowSelect, TLTSelectionOption::toRightClickSelect,
                               TLTSelectionOption::toLevelSelectConstraint});
  options.SetMiscOptions({TLTMiscOption::toAcceptOLEDrop, TLTMiscOption::toFullRepaintOnResize,
                          TLTMiscOption::toReportMode, TLTMiscOption::toToggleOnDblClick,
                          TLTMiscOption::toWheelPanning});
  // Cream paints the selected row while the tree has focus.
  tree_.Colors().SetColor(lazytree::TLTColors::FocusedSelectionColor, plat::clCream);
  // Hints come through OnGetHint and fade in.
  tree_.SetHintMode(lazytree::TLTHintMode::hmHint);
  tree_.SetHintAnimation(lazytree::THintAnimationType::hatFade);
  tree_.SetShowHint(true);
}

// Null for a null node; otherwise the row's TUserNodeData, in the space whose size the constructor
// set with SetNodeDataSize.
TUserNodeData* TUserList::UserOf(PLazyNode node) { return node ? tree_.NodeData<TUserNodeData>(node) : nullptr; }

std::u16string TUserList::CellText(PLazyNode node, int column) {
  const TUserNodeData* user = UserOf(node);
  if (!user) return {};
  // The real password is shown only as the two settings and this row's toggle allow; UserCellText
  // returns the text in the system code page, which is then widened to UTF-16.
  const TPasswordView view{settings_.ShowPass, settings_.ViewPassColum, node == shownPasswordNode_};
  return plat::AnsiToWide(UserCellText(*user, column, view));
}

void TUserList::AttachEvents() {
  tree_.OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex column, lazytree::TVSTTextType,
                           std::u16string& text) {
    // A row without data keeps whatever text the tree passed in.
    if (UserOf(node)) text = CellText(node, column);
  };

  tree_.OnPaintText = [this](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                             lazytree::TVSTTextType) {
    const TUserNodeData* user = UserOf(node);
    if (!user) return;
    plat::TFont& font = canvas.Font();
    switch (column) {
      case kColumnPassword:
        // Bold is added to the font's current style instead of replacing it.
        font.SetStyle(font.Style() | plat::fsBold);
        font.SetColor(node == shownPasswordNode_ ? kShownPasswordColor : kMaskedPasswordColor);
        break;
      // Example: a balance of -150 is painted red, 5 blue, and 10 or more green; -100 itself is in
      // the range that keeps its colour.
      case kColumnBalance:
        // Between -100 and 0 the row keeps the colour it already has.
        if (user->Balans < -100) font.SetColor(kDebtColor);
        else if (user->Balans >= 10) font.SetColor(kGoodBalanceColor);
        else if (user->Balans >= 0) font.SetColor(kLowBalanceColor);
        break;
      default:
        // Every other column is set back to the window text colour.
        font.SetColor(plat::clWindowText);
        break;
    }
  };

  tree_.OnGetImageIndex = [this](TBaseLazyTree*, PLazyNode node, lazytree::TLTImageKind, TColumnIndex column, bool&,
                                 int& imageIndex) {
    const TUserNodeData* user = UserOf(node);
    // Only the name column shows a lamp: image 1 (green) for an active user and 0 (grey)
    // otherwise, in the order MakeStatusIcons adds them.
    if (user && column == kColumnName) imageIndex = user->UserActive ? 1 : 0;
  };

  tree_.OnGetHint = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex column,
                           lazytree::TLTTooltipLineBreakStyle& style, std::u16string& hint) {
    // Set for every node, with or without data, so a hint with line breaks is shown on several
    // lines.
    style = lazytree::TLTTooltipLineBreakStyle::hlbForceMultiLine;
    const TUserNodeData* user = UserOf(node);
    hint = user ? plat::AnsiToWide(UserHintText(*user, column)) : std::u16string();
  };

  tree_.OnCompareNodes = [this](TBaseLazyTree*, PLazyNode a, PLazyNode b, TColumnIndex column, int& result) {
    // Both texts are built afresh for every comparison, so the sort uses exactly what the cells
    // show, including the current password view.
    result = CompareDisplayed(CellText(a, column), CellText(b, column));
  };

  tree_.OnHeaderClick = [this](lazytree::TLTHeader* header, TColumnIndex column, plat::TMouseButton button,
                               plat::TShiftState, int, int) {
    if (button != plat::mbLeft) return;
    // Example: after an ascending sort on Group, a click on Login switches to Login and sorts it
    // descending, and a second click on Login sorts it ascending.
    if (column != header->SortColumn()) header->SetSortColumn(column);
    // Every click turns the order round, a click on a new column too.
    header->SetSortDirection(header->SortDirection() == lazytree::TSortDirection::sdAscending
                                 ? lazytree::TSortDirection::sdDescending
                                 : lazytree::TSortDirection::sdAscending);
    // All nodes are sorted at once by the header's new column and direction.
    tree_.SortAllNodes(header->SortColumn(), header->SortDirection());
  };

  // A row owns nothing; only a shown password must not outlive its row.
  tree_.OnFreeNode = [this](TBaseLazyTree*, PLazyNode node) {
    // Only the pointer is cleared here; the row's data needs no freeing.
    if (node == shownPasswordNode_) shownPasswordNode_ = nullptr;
  };
}

}  // namespace console
