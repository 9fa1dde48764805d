// The string tree: texts from the owner, the cached text widths and when
// they are forgotten, shortening, the options and stored properties, hints,
// and cells rendered into a bitmap and probed pixel by pixel under Wine.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/TestSurface.h"
#include "tree/StringTree.h"
#include "tree/TreeColumns.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using plat::test::TestSurface;
using test::TreeTest;
using PO = TLTPaintOption;
using SO = TLTStringOption;

// Distinct colours, so each pixel probe can tell background, normal text, static text and
// selection apart.
constexpr plat::TColor kTree = 0x00F0E0D0;
constexpr plat::TColor kText = 0x00802000;
constexpr plat::TColor kStatic = 0x000000C0;
constexpr plat::TColor kSelection = 0x00205020;
// The row height the tests assume for every node.
constexpr int kRow = 18;
constexpr int kMargin = 4;  // the tree's Margin and TextMargin

// The surface's raw pixel value for a colour.
uint32_t RawOf(plat::TColor color) {
  const uint32_t rgb = static_cast<uint32_t>(plat::ColorToRGB(color));
  // Swaps the low and high bytes of the RGB value: kText, 0x00802000, becomes 0x00002080.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Pixels of `colour` inside a rectangle, and the leftmost and rightmost x
// where it occurs (-1 without any).
struct TColourSpan {
  int count = 0;
  int left = -1;
  int right = -1;
};
// Scans x from left up to right and y from top up to bottom, both exclusive at the end; `left`
// takes the first match and then the minimum, `right` the maximum.
TColourSpan FindColour(const TestSurface& s, plat::TColor colour, int left, int top, int right, int bottom) {
  TColourSpan span;
  const int32_t want = plat::ColorToRGB(colour);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (s.Rgb(x, y) != want) continue;
      ++span.count;
      span.left = span.left < 0 ? x : std::min(span.left, x);
      span.right = std::max(span.right, x);
    }
  }
  return span;
}

// Counts pixels in the rectangle whose RGB values differ between the two surfaces.
int CountDifferences(const TestSurface& a, const TestSurface& b, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += a.Rgb(x, y) != b.Rgb(x, y);
  return n;
}

// A canvas on a memory DC in a given font, for measuring as the tree does.
class TTestCanvas {
 public:
  // The 4×4 surface only lends its DC; widths are measured on it, nothing is drawn.
  explicit TTestCanvas(const plat::TFont& font) : surface_(4, 4) {
    canvas_.SetHandle(surface_.dc());
    canvas_.Font().Assign(&font);
  }
  // The handle is detached in the destructor's body, before either member is destroyed.
  ~TTestCanvas() { canvas_.SetHandle(nullptr); }
  plat::TCanvas& operator*() { return canvas_; }
  plat::TCanvas* operator->() { return &canvas_; }

 private:
  TestSurface surface_;
  plat::TCanvas canvas_;
};

// Draws a text as the tree draws a cell text, on a surface of its own.
void DrawExpected(TestSurface& s, const plat::TFont& font, plat::TColor colour, RECT r, const std::u16string& text,
                  UINT format) {
  // Draws on a canvas of its own with a transparent background, as a cell without ETO_OPAQUE is
  // drawn, so a cell and its expectation can match pixel for pixel.
  plat::TCanvas canvas;
  canvas.SetHandle(s.dc());
  canvas.Font().Assign(&font);
  HDC dc = canvas.Handle();
  SelectObject(dc, canvas.Font().Handle());
  SetTextColor(dc, static_cast<COLORREF>(plat::ColorToRGB(colour)));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &r, format);
  canvas.SetHandle(nullptr);
  // Flushed so the pixels can be read back.
  s.Flush();
}

// The format the tree draws a left-aligned single-line text with.
constexpr UINT kSingleLine = DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE;

class StringTreeTest : public TreeTest {
 protected:
  // Texts by (root index, column); cells not listed are empty. `statics`
  // are the static texts.
  void Serve(TCustomLazyStringTree* tree) {
    // Counts every query; a normal text not in `texts` is cleared, a static text not in `statics`
    // is left as the tree passed it in.
    tree->OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex column, TVSTTextType type,
                             std::u16string& text) {
      ++queries;
      auto& table = type == TVSTTextType::ttNormal ? texts : statics;
      const auto found = table.find({static_cast<int>(node->Index), column});
      if (found != table.end()) {
        text = found->second;
      } else if (type == TVSTTextType::ttNormal) {
        text.clear();
      }
    };
  }
  // Gives the first row's second cell (a 90-pixel column at 40) a long or a
  // short text, renders the tree and expects the cell to show exactly what
  // DrawText puts in `rect` with `flags`: the text, shortened when long.
  void ExpectSecondCellShows(TLazyStringTree* tree, bool longText, RECT rect, UINT flags) {
    // The shortening width is the 90-pixel column less the cell margin and two text margins: 78.
    // Ellipsis width 0 has it measured. Only x from 40 to 130, the second cell, is compared.
    const std::u16string text = longText ? u"A text that cannot fit" : u"Fits";
    texts[{0, 1}] = text;
    TestSurface surface(300, kRow);
    Render(tree, surface);
    TTestCanvas canvas(tree->Font());
    const std::u16string drawn =
        longText ? tree->ShortenText(*canvas, Root(tree, 0), 1, text, 90 - 3 * kMargin, 0) : text;
    TestSurface expected(300, kRow, RawOf(kTree));
    DrawExpected(expected, tree->Font(), kText, rect, drawn, flags);
    EXPECT_GT(FindColour(surface, kText, 40, 0, 130, kRow).count, 0);
    EXPECT_EQ(CountDifferences(surface, expected, 40, 0, 130, kRow), 0);
  }

  // A shown string tree with a visible header, plain colours and no lines
  // or buttons, whose columns have the given widths.
  TLazyStringTree* NewShownTree(const std::vector<int>& widths, uint32_t roots, int clientWidth = 300) {
    // The selection colours are all one colour, so a selected cell looks the same focused or not.
    auto* tree = MakeShownTree<TLazyStringTree>(clientWidth, 120);
    tree->SetColor(kTree);
    tree->Font().SetColor(kText);
    tree->Colors().SetColor(TLTColors::FocusedSelectionColor, kSelection);
    tree->Colors().SetColor(TLTColors::FocusedSelectionBorderColor, kSelection);
    tree->Colors().SetColor(TLTColors::UnfocusedSelectionColor, kSelection);
    tree->Colors().SetColor(TLTColors::UnfocusedSelectionBorderColor, kSelection);
    // Without tree lines and buttons the cells hold only background and text.
    tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() -
                                        TLTPaintOptions{PO::toShowTreeLines, PO::toShowButtons});
    TLTHeader& header = tree->Header();
    header.SetOptions(header.Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible});
    for (int width : widths) header.Columns().Add()->SetWidth(width);
    Serve(tree);
    tree->SetRootNodeCount(roots);
    // Lets pending messages run so the tree is ready before a test measures or paints it.
    plat::test::PumpPending();
    return tree;
  }
  // Paints the whole surface from the tree's origin with the window's paint passes, then flushes
  // so the pixels can be read.
  static void Render(TBaseLazyTree* tree, TestSurface& surface) {
    plat::TCanvas canvas;
    canvas.SetHandle(surface.dc());
    tree->PaintTree(canvas, plat::Rect(0, 0, surface.width(), surface.height()), plat::Point(0, 0),
                    kWindowPaintPasses);
    canvas.SetHandle(nullptr);
    surface.Flush();
  }
  // The text rectangle of a non-main column's cell in row `row`.
  static RECT TextRect(int cellLeft, int cellRight, int row) {
    // Cell left plus the cell margin and the left text margin, cell right less the right text
    // margin: cell 40 to 130 in row 0 gives {48, 0, 126, 18}.
    return RECT{cellLeft + 2 * kMargin, row * kRow, cellRight - kMargin, (row + 1) * kRow};
  }
  PLazyNode Root(TBaseLazyTree* tree, int index) {
    // Steps through siblings, so `index` counts roots from 0.
    PLazyNode node = tree->FirstNode();
    while (index-- > 0) node = tree->NextSiblingNode(node);
    return node;
  }

  // Keyed by (root index, column); Serve reads them on every query, so a test can change a text
  // between paints.
  std::map<std::pair<int, TColumnIndex>, std::u16string> texts;
  std::map<std::pair<int, TColumnIndex>, std::u16string> statics;
  // The number of OnGetText calls, to tell a cached width from a measured one.
  int queries = 0;
};

// ---- Texts -----------------------------------------------------------------------

TEST_F(StringTreeTest, WithoutOnGetTextEveryCellShowsTheDefaultText) {
  // Without OnGetText every column reports the default text, NoColumn and a column that was never
  // added included.
  auto* tree = MakeTree<TLazyStringTree>();
  tree->SetRootNodeCount(2);
  PLazyNode node = tree->FirstNode();
  for (TColumnIndex column : {NoColumn, 0, 3}) EXPECT_EQ(tree->GetNodeText(node, column), u"Node") << column;
  // A new default text is what every cell reports from then on.
  tree->SetDefaultText(u"Пусто");
  for (TColumnIndex column : {NoColumn, 0, 3}) EXPECT_EQ(tree->GetNodeText(node, column), u"Пусто") << column;
}

// The first text request initialises the node; a second request does not call OnInitNode again. A
// null node raises an assertion whose message gives the rule and the library's name.
TEST_F(StringTreeTest, GettingATextInitialisesTheNodeAndANilNodeAsserts) {
  auto* tree = MakeTree<TLazyStringTree>();
  int inits = 0;
  tree->OnInitNode = [&](TBaseLazyTree*, PLazyNode, PLazyNode, TLazyNodeInitStates&) { ++inits; };
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNodeRaw();
  ASSERT_FALSE(node->Has(vsInitialized));
  tree->GetNodeText(node, NoColumn);
  tree->GetNodeText(node, NoColumn);
  EXPECT_TRUE(node->Has(vsInitialized));
  EXPECT_EQ(inits, 1);
  try {
    tree->GetNodeText(nullptr, NoColumn);
    ADD_FAILURE() << "no assertion";
  } catch (const plat::EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("Node must not be nil."), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("LazyTrees"), std::string::npos) << e.Message();
  }
}

TEST_F(StringTreeTest, SettingATextHandsItToTheOwnerAndForgetsTheWidth) {
  auto* tree = MakeTree<TLazyStringTree>();
  Serve(tree);
  texts[{0, NoColumn}] = u"short";
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNode();
  const int before = tree->CellContentWidth(node, NoColumn, nullptr);
  std::vector<std::u16string> received;
  // SetNodeText hands the text to OnNewText with the node and column; this handler writes it to
  // the table so the following measurement sees it.
  tree->OnNewText = [&](TBaseLazyTree*, PLazyNode n, TColumnIndex column, const std::u16string& text) {
    EXPECT_EQ(n, node);
    EXPECT_EQ(column, NoColumn);
    received.push_back(text);
    texts[{0, NoColumn}] = text;
  };
  tree->SetNodeText(node, NoColumn, u"a much longer text");
  ASSERT_EQ(received, std::vector<std::u16string>{u"a much longer text"});
  // 0 means no width is cached.
  EXPECT_EQ(tree->CachedTextWidth(node), 0);
  EXPECT_GT(tree->CellContentWidth(node, NoColumn, nullptr), before);
}

// ---- Widths and their cache -------------------------------------------------------

TEST_F(StringTreeTest, ContentWidthIsTheTextPlusBothMarginsAndOnlyTheMainColumnIsCached) {
  auto* tree = MakeTree<TLazyStringTree>();
  tree->Header().Columns().Add()->SetWidth(70);
  tree->Header().Columns().Add()->SetWidth(90);
  Serve(tree);
  texts[{0, 0}] = u"main text";
  texts[{0, 1}] = u"other";
  tree->SetRootNodeCount(2);
  PLazyNode node = tree->FirstNode();
  TTestCanvas canvas(tree->Font());

  // Content width is the text's width plus TextMargin on each side; the main column's result is
  // also cached on the node.
  EXPECT_EQ(tree->CellContentWidth(node, 0, nullptr), 2 * kMargin + canvas->TextWidth(u"main text"));
  EXPECT_EQ(tree->CachedTextWidth(node), 2 * kMargin + canvas->TextWidth(u"main text"));
  queries = 0;
  tree->CellContentWidth(node, 0, nullptr);
  EXPECT_EQ(queries, 0) << "the main column's width comes from the cache";
  // Column 1 is asked twice and queried twice: only the main column is cached.
  EXPECT_EQ(tree->CellContentWidth(node, 1, nullptr), 2 * kMargin + canvas->TextWidth(u"other"));
  tree->CellContentWidth(node, 1, nullptr);
  EXPECT_EQ(queries, 2) << "other columns are measured every time";

  // An empty text measures the two margins; a multi-line node takes its
  // column's width; the hidden root has none.
  PLazyNode empty = tree->NextSiblingNode(node);
  EXPECT_EQ(tree->CellContentWidth(empty, 0, nullptr), 2 * kMargin);
  empty->Include(vsMultiline);
  // A multi-line node reports its column's full width, 90, not its text's.
  EXPECT_EQ(tree->CellContentWidth(empty, 1, nullptr), 90);
  EXPECT_EQ(tree->CellContentWidth(tree->RootNode(), 0, nullptr), 0);
  EXPECT_EQ(tree->CachedTextWidth(tree->RootNode()), 0);
}

// Each case changes something the cached width depends on and expects the first node's cached
// width to be 0 afterwards.
TEST_F(StringTreeTest, TheCachedWidthIsForgottenWhenTheTextMayHaveChanged) {
  struct Case {
    const char* name;
    void (*change)(TLazyStringTree& tree, PLazyNode node);
  };
  const Case cases[] = {
      {"InvalidateNode", [](TLazyStringTree& t, PLazyNode n) { t.InvalidateNode(n); }},
      {"re-initialisation", [](TLazyStringTree& t, PLazyNode n) { t.ReinitializeNode(n, false); }},
      {"main column", [](TLazyStringTree& t, PLazyNode) { t.Header().SetMainColumn(1); }},
      {"font", [](TLazyStringTree& t, PLazyNode) { t.Font().SetSize(t.Font().Size() + 4); }},
      {"default text", [](TLazyStringTree& t, PLazyNode) { t.SetDefaultText(u"Другой"); }},
      {"text margin", [](TLazyStringTree& t, PLazyNode) { t.SetTextMargin(6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tree = NewShownTree({80, 80}, 3);
    texts[{0, 0}] = u"first";
    texts[{2, 0}] = u"third";
    // Without BeginUpdate a repaint between the change and the check could measure the row again
    // and refill the cache.
    tree->BeginUpdate();  // no paint in between re-measures the rows
    for (PLazyNode node = tree->FirstNode(); node; node = tree->NextNode(node))
      tree->CellContentWidth(node, 0, nullptr);
    PLazyNode first = tree->FirstNode();
    ASSERT_NE(tree->CachedTextWidth(first), 0);
    c.change(*tree, first);
    EXPECT_EQ(tree->CachedTextWidth(first), 0);
    tree->EndUpdate();
  }
}

// Changing the main column or the default text forgets widths without calling OnInitNode for any
// of the 5 nodes.
TEST_F(StringTreeTest, ForgettingAllWidthsInitialisesNoNode) {
  auto* tree = MakeTree<TLazyStringTree>();
  tree->Header().Columns().Add();
  tree->Header().Columns().Add();
  tree->SetRootNodeCount(5);
  int inits = 0;
  tree->OnInitNode = [&](TBaseLazyTree*, PLazyNode, PLazyNode, TLazyNodeInitStates&) { ++inits; };
  tree->Header().SetMainColumn(1);
  tree->SetDefaultText(u"x");
  EXPECT_EQ(inits, 0);
}

// TextHeight follows the font's tmHeight and EllipsisWidth the width of "..."; both are measured
// again when the font grows.
TEST_F(StringTreeTest, TheWindowFontGivesTextHeightAndEllipsisWidth) {
  auto* tree = MakeShownTree<TLazyStringTree>();
  auto expect = [&] {
    TTestCanvas canvas(tree->Font());
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font().Handle());
    TEXTMETRICW metric{};
    GetTextMetricsW(dc, &metric);
    EXPECT_EQ(tree->TextHeight(), metric.tmHeight);
    EXPECT_EQ(tree->EllipsisWidth(), canvas->TextWidth(u"..."));
  };
  expect();
  const int small = tree->EllipsisWidth();
  tree->Font().SetSize(20);
  expect();
  EXPECT_GT(tree->EllipsisWidth(), small);
}

// A tree with no window still measures its cells but creates no handle; its TextHeight stays 0.
TEST_F(StringTreeTest, AWindowlessTreeMeasuresWithoutMakingAWindow) {
  auto* tree = MakeTree<TLazyStringTree>();
  tree->SetRootNodeCount(1);
  EXPECT_GT(tree->CellContentWidth(tree->FirstNode(), NoColumn, nullptr), 2 * kMargin);
  EXPECT_FALSE(tree->HandleAllocated());
  EXPECT_EQ(tree->TextHeight(), 0) << "no font was set on a window yet";
}

// ---- Shortening ------------------------------------------------------------------------

TEST_F(StringTreeTest, ShorteningKeepsTheLongestPrefixThatFitsWithTheEllipsis) {
  auto* tree = MakeTree<TLazyStringTree>();
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNode();
  TTestCanvas canvas(tree->Font());
  const int ellipsis = canvas->TextWidth(u"...");
  // The exact width of "abc..." in the tree font.
  const int abc = canvas->TextWidth(u"abc") + ellipsis;
  struct Case {
    std::u16string s;
    int width;
    int ellipsisWidth;  // as handed in; 0 means "measure it"
    std::u16string expected;
  };
  // One pixel under "abc..." drops the "c". A width equal to the ellipsis leaves nothing, one
  // pixel more leaves the ellipsis alone; widths of 0 or below and an empty text give an empty
  // result.
  const Case cases[] = {
      {u"abcdef", abc, ellipsis, u"abc..."},
      {u"abcdef", abc, 0, u"abc..."},
      {u"abcdef", abc - 1, ellipsis, u"ab..."},
      {u"abcdef", ellipsis, ellipsis, u""},
      {u"abcdef", ellipsis + 1, ellipsis, u"..."},
      {u"abcdef", 0, ellipsis, u""},
      {u"abcdef", -5, ellipsis, u""},
      {u"", 500, ellipsis, u""},
      {u"abcdef", 500, ellipsis, u"abcde..."},  // the last character always goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " ellipsis " << c.ellipsisWidth);
    EXPECT_EQ(tree->ShortenText(*canvas, node, 0, c.s, c.width, c.ellipsisWidth), c.expected);
  }
  // A cut never leaves half a surrogate pair behind.
  const std::u16string pair = u"a\U0001F600bcdef";
  // Room for "a", both code units of the pair and the ellipsis; a cut before the pair or after it
  // is accepted, never one between its halves.
  const int withPair = canvas->TextWidth(std::u16string_view(pair).substr(0, 2)) + ellipsis;
  const std::u16string cut = tree->ShortenText(*canvas, node, 0, pair, withPair, ellipsis);
  EXPECT_TRUE(cut == u"a..." || cut == u"a\U0001F600...") << "length " << cut.size();
}

// The handler gets the width it is given, here 1. With done set its result is returned; with done
// clear it is dropped and the built-in rule, in 1 pixel, leaves nothing.
TEST_F(StringTreeTest, OnShortenStringReplacesTheRuleOnlyWhenItSaysDone) {
  auto* tree = MakeTree<TLazyStringTree>();
  tree->SetRootNodeCount(1);
  TTestCanvas canvas(tree->Font());
  for (bool done : {true, false}) {
    int space = 0;
    tree->OnShortenString = [&](TBaseLazyTree*, plat::TCanvas&, PLazyNode, TColumnIndex, const std::u16string& s,
                                int textSpace, std::u16string& result, bool& d) {
      space = textSpace;
      result = u"<" + s + u">";
      d = done;
    };
    const std::u16string result = tree->ShortenText(*canvas, tree->FirstNode(), 0, u"abcdef", 1, 0);
    EXPECT_EQ(space, 1);
    EXPECT_EQ(result, done ? u"<abcdef>" : u"");
  }
}

// ---- Options and stored properties -----------------------------------------------------

TEST_F(StringTreeTest, EachStringTreeMakesItsOwnOptionsClass) {
  // The published and the custom string tree build different options classes, with the same
  // default option sets and the tree as owner.
  auto* published = MakeTree<TLazyStringTree>();
  auto* custom = MakeTree<TCustomLazyStringTree>();
  EXPECT_STREQ(published->TBaseLazyTree::TreeOptions().ClassName(), "TStringTreeOptions");
  EXPECT_STREQ(custom->TreeOptions().ClassName(), "TCustomStringTreeOptions");
  for (TCustomLazyStringTree* tree : {static_cast<TCustomLazyStringTree*>(published), custom}) {
    EXPECT_EQ(tree->StringTreeOptions().StringOptions(), kDefaultStringOptions);
    EXPECT_EQ(tree->TreeOptions().PaintOptions(), kDefaultPaintOptions);
    EXPECT_EQ(tree->TreeOptions().MiscOptions(), kDefaultMiscOptions);
    EXPECT_EQ(tree->TreeOptions().Owner(), tree);
  }
}

// Assigning string-tree options copies the string options and the base sets; assigning plain tree
// options copies the base sets and leaves the string options as they were.
TEST_F(StringTreeTest, AssigningOptionsCopiesTheStringOptionsAndTheBaseSets) {
  auto* source = MakeTree<TLazyStringTree>();
  auto* target = MakeTree<TLazyStringTree>();
  source->TreeOptions().SetStringOptions({SO::toShowStaticText});
  source->TreeOptions().SetSelectionOptions({TLTSelectionOption::toMultiSelect});
  target->SetTreeOptions(source->TreeOptions());
  EXPECT_EQ(target->TreeOptions().StringOptions(), TLTStringOptions{SO::toShowStaticText});
  EXPECT_EQ(target->TreeOptions().SelectionOptions(), TLTSelectionOptions{TLTSelectionOption::toMultiSelect});
  // Plain tree options into string options leave the string options alone.
  TCustomLazyTreeOptions plain(nullptr);
  plain.SetMiscOptions({TLTMiscOption::toReadOnly});
  target->TreeOptions().Assign(&plain);
  EXPECT_EQ(target->TreeOptions().StringOptions(), TLTStringOptions{SO::toShowStaticText});
  EXPECT_EQ(target->TreeOptions().MiscOptions(), TLTMiscOptions{TLTMiscOption::toReadOnly});
}

TEST_F(StringTreeTest, SwitchingStaticTextsRepaintsTheTree) {
  auto* tree = NewShownTree({100}, 2);
  // Clears the update region, so any region found afterwards comes from the option change.
  ValidateRect(tree->Handle(), nullptr);
  tree->TreeOptions().SetStringOptions(kDefaultStringOptions - TLTStringOptions{SO::toSaveCaptions});
  EXPECT_FALSE(GetUpdateRect(tree->Handle(), nullptr, FALSE)) << "no static text change, no repaint";
  tree->TreeOptions().SetStringOptions(kDefaultStringOptions + TLTStringOptions{SO::toShowStaticText});
  EXPECT_TRUE(GetUpdateRect(tree->Handle(), nullptr, FALSE));
}

// The default text and the static-text option repaint a shown tree when
// they change, but not while the tree loads.
TEST_F(StringTreeTest, ChangingTheDefaultTextOrStaticTextsRepaintsUnlessLoading) {
  // Setting the default text to its current value does not repaint and a new one does; while
  // loading, neither a new default text nor switching static texts on repaints.
  struct Case {
    const char* name;
    bool loading;
    void (*change)(TLazyStringTree& tree);
    bool repaints;
  };
  const Case cases[] = {
      {"same default text", false, [](TLazyStringTree& t) { t.SetDefaultText(u"Node"); }, false},
      {"new default text", false, [](TLazyStringTree& t) { t.SetDefaultText(u"Узел"); }, true},
      {"new default text while loading", true, [](TLazyStringTree& t) { t.SetDefaultText(u"Узел"); }, false},
      {"static texts while loading", true,
       [](TLazyStringTree& t) {
         t.TreeOptions().SetStringOptions(kDefaultStringOptions + TLTStringOptions{SO::toShowStaticText});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tree = NewShownTree({100}, 2);
    if (c.loading) plat::BeginLoading(*tree);
    ValidateRect(tree->Handle(), nullptr);
    c.change(*tree);
    EXPECT_EQ(GetUpdateRect(tree->Handle(), nullptr, FALSE) != FALSE, c.repaints);
    // Loading is ended so each case leaves its tree in the normal state.
    if (c.loading) plat::CallLoaded(*tree);
  }
}

// The default text counts as stored only when it differs from "Node": reading another text marks
// it stored, reading "Node" back unmarks it.
TEST_F(StringTreeTest, DefaultTextIsStoredOnlyWhenItIsNotNode) {
  auto* tree = MakeTree<TLazyStringTree>();
  EXPECT_FALSE(tree->IsWideDefaultTextStored());
  // Wine runs the tests with the Cyrillic ANSI code page.
  tree->ReadWideDefaultText(std::string("\xD3\xE7\xE5\xEB"));
  EXPECT_EQ(tree->DefaultText(), u"Узел");
  EXPECT_TRUE(tree->IsWideDefaultTextStored());
  tree->ReadWideDefaultText(std::u16string(u"Node"));
  EXPECT_FALSE(tree->IsWideDefaultTextStored());
}

// Older stored string options are read by name: unknown names are ignored, an empty set clears the
// options, and a value that is not a set, given as nullptr, leaves the defaults.
TEST_F(StringTreeTest, TheOldStringOptionsAreReadFromTheirSet) {
  struct Case {
    bool isSet;
    std::vector<std::string> names;
    TLTStringOptions expected;
  };
  const Case cases[] = {
      {true, {"soShowStaticText", "soSomethingElse"}, {SO::toShowStaticText}},
      {true, {"soSaveCaptions", "soShowStaticText"}, {SO::toSaveCaptions, SO::toShowStaticText}},
      {true, {}, {}},
      {false, {"soShowStaticText"}, kDefaultStringOptions},  // not a set: skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "names " << c.names.size() << " set " << c.isSet);
    auto* tree = MakeTree<TLazyStringTree>();
    tree->ReadLegacyStringOptions(c.isSet ? &c.names : nullptr);
    EXPECT_EQ(tree->TreeOptions().StringOptions(), c.expected);
  }
}

// ---- Empty cells and spanning ----------------------------------------------------------

TEST_F(StringTreeTest, ACellWithTextIsNeverEmpty) {
  // For a cell with text the handler's answer has no effect; for an empty cell OnGetCellIsEmpty
  // decides, and this handler turns its true into false.
  auto* tree = MakeTree<TLazyStringTree>();
  Serve(tree);
  texts[{0, 0}] = u"text";
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNode();
  EXPECT_FALSE(tree->DoGetCellIsEmpty(node, 0));
  EXPECT_TRUE(tree->DoGetCellIsEmpty(node, 1));
  tree->OnGetCellIsEmpty = [](TBaseLazyTree*, PLazyNode, TColumnIndex, bool& isEmpty) { isEmpty = !isEmpty; };
  EXPECT_FALSE(tree->DoGetCellIsEmpty(node, 0)) << "the text decides before the event";
  EXPECT_FALSE(tree->DoGetCellIsEmpty(node, 1));
}

// Columns 50, 40 and 60 wide lie at 0, 50 and 90. Spanning from column 0 reaches 150 over two
// empty cells with no next column, stops at 90 when the third cell has text, and does not happen
// when the option is off or column 0 or 1 reads right to left.
TEST_F(StringTreeTest, AutoSpanningWidensACellOverFollowingEmptyLeftToRightCells) {
  struct Case {
    const char* name;
    bool option;
    TColumnIndex rtlColumn;  // -1: none
    bool thirdHasText;
    int right;
    TColumnIndex next;
  };
  const Case cases[] = {
      {"off", false, NoColumn, false, 50, 1},
      {"two empty cells", true, NoColumn, false, 150, InvalidColumn},
      {"stops at text", true, NoColumn, true, 90, 2},
      {"right-to-left neighbour", true, 1, false, 50, 1},
      {"right-to-left cell", true, 0, false, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tree = MakeTree<TLazyStringTree>();
    for (int width : {50, 40, 60}) tree->Header().Columns().Add()->SetWidth(width);
    if (c.rtlColumn >= 0) tree->Header().Columns().Column(c.rtlColumn)->SetBiDiMode(TBiDiMode::bdRightToLeft);
    if (c.option) {
      tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() +
                                         TLTAutoOptions{TLTAutoOption::toAutoSpanColumns});
    }
    Serve(tree);
    texts.clear();
    texts[{0, 0}] = u"main";
    if (c.thirdHasText) texts[{0, 2}] = u"third";
    tree->SetRootNodeCount(1);
    TCellPaintInfo info;
    info.Node = tree->FirstNode();
    info.Column = 0;
    info.CellRect = plat::Rect(0, 0, 50, kRow);
    TColumnIndex next = 1;
    tree->ExtendCellRect(info, next);
    EXPECT_EQ(info.CellRect.Right, c.right);
    EXPECT_EQ(next, c.next);
  }
}

// ---- Hints and editor text -----------------------------------------------------------------

TEST_F(StringTreeTest, HintAndTooltipTexts) {
  // NodeHintText gives the tree's hint and resets the style to default; NodeTooltipText without a
  // handler gives the cell text.
  auto* tree = MakeTree<TLazyStringTree>();
  Serve(tree);
  texts[{0, NoColumn}] = u"cell";
  tree->SetRootNodeCount(1);
  tree->SetHint(u"tree hint");
  PLazyNode node = tree->FirstNode();
  auto style = TLTTooltipLineBreakStyle::hlbForceMultiLine;
  EXPECT_EQ(tree->NodeHintText(node, NoColumn, style), u"tree hint");
  EXPECT_EQ(style, TLTTooltipLineBreakStyle::hlbDefault);
  EXPECT_EQ(tree->NodeTooltipText(node, NoColumn, style), u"cell");

  tree->OnGetHint = [](TBaseLazyTree*, PLazyNode, TColumnIndex, TLTTooltipLineBreakStyle& s, std::u16string& text) {
    EXPECT_EQ(text, u"tree hint") << "the handler starts from the tree's hint";
    text = u"from handler";
    s = TLTTooltipLineBreakStyle::hlbForceSingleLine;
  };
  // With OnGetHint both kinds take the handler's text and style.
  for (bool tooltip : {false, true}) {
    style = TLTTooltipLineBreakStyle::hlbDefault;
    EXPECT_EQ(tooltip ? tree->NodeTooltipText(node, NoColumn, style) : tree->NodeHintText(node, NoColumn, style),
              u"from handler");
    EXPECT_EQ(style, TLTTooltipLineBreakStyle::hlbForceSingleLine);
  }
}

// A multi-line node in an 80-pixel tree: a short text needs no tooltip, a long one gets a tooltip
// rectangle with the cell's text, and its font is prepared as a normal text.
TEST_F(StringTreeTest, TheHintWindowShowsTheCellTextAsTooltip) {
  auto* tree = MakeShownTree<TLazyStringTree>(80, 100);
  Serve(tree);
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNode();
  node->Include(vsMultiline);
  tree->SetHintMode(TLTHintMode::hmTooltip);
  std::vector<TVSTTextType> prepared;
  tree->OnPaintText = [&](TBaseLazyTree*, plat::TCanvas&, PLazyNode, TColumnIndex, TVSTTextType type) {
    prepared.push_back(type);
  };
  TLazyTreeHintWindow hint(nullptr);
  TLTHintData data;
  data.Tree = tree;
  data.Node = node;

  texts[{0, NoColumn}] = u"a";
  EXPECT_TRUE(hint.CalcHintRect(400, u"", &data).IsEmpty()) << "a text that fits needs no tooltip";
  texts[{0, NoColumn}] = u"many words that wrap over several lines of this narrow cell and far below its row";
  prepared.clear();
  EXPECT_FALSE(hint.CalcHintRect(400, u"", &data).IsEmpty());
  EXPECT_EQ(hint.HintData().HintText, (texts[{0, NoColumn}]));
  ASSERT_FALSE(prepared.empty()) << "the tooltip takes the cell's font";
  EXPECT_EQ(prepared.front(), TVSTTextType::ttNormal);

  // A plain node hint is the tree's hint.
  tree->SetHintMode(TLTHintMode::hmHint);
  tree->SetHint(u"about this list");
  EXPECT_FALSE(hint.CalcHintRect(400, u"", &data).IsEmpty());
  EXPECT_EQ(hint.HintData().HintText, u"about this list");
}

// The rectangle comes from the cell's display rectangle, keeps its left edge, and grows by half
// the difference between TextHeight and the 18-pixel row.
TEST_F(StringTreeTest, EditorTextInfoCentresTheTextRectangleOnTheFontsHeight) {
  auto* tree = NewShownTree({120}, 2);
  texts[{1, 0}] = u"edit me";
  PLazyNode node = Root(tree, 1);
  plat::TFont font;
  plat::TRect r;
  std::u16string text;
  tree->EditorTextInfo(node, 0, font, r, text);
  EXPECT_EQ(text, u"edit me");
  EXPECT_EQ(font.Size(), tree->Font().Size());
  const plat::TRect cell = tree->DisplayRect(node, 0, true, true);
  const int grow = (tree->TextHeight() - kRow) / 2;
  EXPECT_EQ(r.Top, cell.Top - grow);
  EXPECT_EQ(r.Bottom, cell.Bottom + grow);
  EXPECT_EQ(r.Left, cell.Left);

  // A font chosen in OnPaintText is reported with its own height.
  tree->OnPaintText = [](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode, TColumnIndex, TVSTTextType) {
    // A 24-point font from OnPaintText is reported in `font`, and the rectangle is sized on that
    // font's tmHeight.
    canvas.Font().SetSize(24);
  };
  tree->EditorTextInfo(node, 0, font, r, text);
  EXPECT_EQ(font.Size(), 24);
  TTestCanvas big(font);
  HDC dc = big->Handle();
  SelectObject(dc, big->Font().Handle());
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  // The row plus twice the half difference rounded toward zero, as EditorTextInfo computes it.
  EXPECT_EQ(r.Height(), kRow + 2 * ((metric.tmHeight - kRow) / 2));
}

// With horizontal grid lines the line is not part of the text's row: the
// rectangle is centred on the row less its bottom pixel.
TEST_F(StringTreeTest, EditorTextInfoLeavesOutTheGridLine) {
  // With horizontal grid lines the centring works on the row less its bottom pixel.
  for (bool gridLines : {false, true}) {
    SCOPED_TRACE(gridLines ? "grid lines" : "no grid lines");
    auto* tree = NewShownTree({120}, 1);
    texts[{0, 0}] = u"edit me";
    if (gridLines) {
      tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() +
                                          TLTPaintOptions{PO::toShowHorzGridLines});
    }
    PLazyNode node = Root(tree, 0);
    plat::TFont font;
    plat::TRect r;
    std::u16string text;
    tree->EditorTextInfo(node, 0, font, r, text);
    const plat::TRect cell = tree->DisplayRect(node, 0, true, true);
    const int bottom = cell.Bottom - (gridLines ? 1 : 0);
    const int grow = (tree->TextHeight() - (bottom - cell.Top)) / 2;
    EXPECT_EQ(r.Top, cell.Top - grow);
    EXPECT_EQ(r.Bottom, bottom + grow);
  }
}

// The column is one word plus 4 pixels wide, so each "wrapping" takes a line of its own.
TEST_F(StringTreeTest, TextHeightForWidthCountsTheWrappedLines) {
  auto* tree = MakeTree<TLazyStringTree>();
  TTestCanvas canvas(tree->Font());
  const int word = canvas->TextWidth(u"wrapping");
  tree->Header().Columns().Add()->SetWidth(word + 4);
  Serve(tree);
  texts[{0, 0}] = u"wrapping wrapping wrapping";
  tree->SetRootNodeCount(1);
  HDC dc = canvas->Handle();
  SelectObject(dc, canvas->Font().Handle());
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  EXPECT_EQ(tree->TextHeightForWidth(*canvas, tree->FirstNode(), 0, u"wrapping"), metric.tmHeight);
  // With an empty text the node's own text is measured: three words, three lines.
  EXPECT_EQ(tree->TextHeightForWidth(*canvas, tree->FirstNode(), 0, u""), 3 * metric.tmHeight)
      << "an empty text means the node's own";
}

// The width a multi-line text wraps in: its column, widened over empty
// neighbours when cells span, or the client area in a tree without columns.
TEST_F(StringTreeTest, TextHeightForWidthWrapsInTheColumnItsSpanOrTheClientArea) {
  // The client is two words plus 4 pixels wide. One column one word wide puts four words on four
  // lines; spanning over the empty second cell gives word + 4 + twoWords − word = twoWords + 4,
  // two words a line; text in the second cell stops the span; without columns the client width
  // gives two lines.
  const std::u16string text = u"wrapping wrapping wrapping wrapping";
  struct Case {
    const char* name;
    int columns;  // each one word wide, the second two words wide
    bool span;
    bool secondHasText;
    int lines;
  };
  const Case cases[] = {
      {"one column", 2, false, false, 4},
      {"spanned over an empty cell", 2, true, false, 2},
      {"no span over a cell with text", 2, true, true, 4},
      {"no columns", 0, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::TFont font;
    TTestCanvas canvas(font);
    const int word = canvas->TextWidth(u"wrapping");
    const int twoWords = canvas->TextWidth(u"wrapping wrapping");
    auto* tree = MakeShownTree<TLazyStringTree>(twoWords + 4, 100);
    canvas->Font().Assign(&tree->Font());
    // The widths above come from a default font; this checks the tree's font measures the same.
    ASSERT_EQ(canvas->TextWidth(u"wrapping"), word);
    if (c.columns > 0) {
      tree->Header().Columns().Add()->SetWidth(word + 4);
      tree->Header().Columns().Add()->SetWidth(twoWords - word);
    }
    if (c.span) {
      tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() +
                                         TLTAutoOptions{TLTAutoOption::toAutoSpanColumns});
    }
    Serve(tree);
    texts.clear();
    if (c.secondHasText) texts[{0, 1}] = u"x";
    tree->SetRootNodeCount(1);
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font().Handle());
    TEXTMETRICW metric{};
    GetTextMetricsW(dc, &metric);
    const TColumnIndex column = c.columns > 0 ? 0 : NoColumn;
    EXPECT_EQ(tree->TextHeightForWidth(*canvas, tree->FirstNode(), column, text), c.lines * metric.tmHeight);
  }
}

// ---- Rendered cells -------------------------------------------------------------------------

TEST_F(StringTreeTest, ATooLongTextEndsInTheEllipsisAndAnExactFitIsDrawnWhole) {
  // Column 1 is exactly wide enough: text width plus the cell margin and both text margins. Rows 0
  // and 1 must show the whole text and row 2 its long text shortened.
  auto* tree = NewShownTree({40, 100}, 3);
  TTestCanvas canvas(tree->Font());
  const std::u16string text = u"Wide text here";
  const int fit = canvas->TextWidth(text) + 3 * kMargin;  // margin, both text margins
  tree->Header().Columns().Column(1)->SetWidth(fit);
  texts[{0, 1}] = text;
  texts[{1, 1}] = text;
  // Row 2: a long text in the narrow column.
  texts[{2, 1}] = u"Wide text here and much more";
  TestSurface surface(300, 3 * kRow);
  Render(tree, surface);

  TestSurface expected(300, 3 * kRow, RawOf(kTree));
  const int left = 40;
  const int right = 40 + fit;
  DrawExpected(expected, tree->Font(), kText, TextRect(left, right, 0), text, kSingleLine);
  DrawExpected(expected, tree->Font(), kText, TextRect(left, right, 1), text, kSingleLine);
  // Shortened in the space the text gets, fit less three margins, with the ellipsis measured
  // beforehand, as painting passes its cached one.
  const std::u16string shortened =
      tree->ShortenText(*canvas, Root(tree, 2), 1, texts[{2, 1}], fit - 3 * kMargin, canvas->TextWidth(u"..."));
  ASSERT_EQ(shortened.substr(shortened.size() - 3), u"...");
  ASSERT_LT(shortened.size(), (texts[{2, 1}].size()));
  DrawExpected(expected, tree->Font(), kText, TextRect(left, right, 2), shortened, kSingleLine);
  EXPECT_GT(FindColour(surface, kText, left, 0, right, 3 * kRow).count, 0);
  EXPECT_EQ(CountDifferences(surface, expected, left, 0, right, 3 * kRow), 0);

  // One pixel narrower and the whole text no longer fits.
  tree->Header().Columns().Column(1)->SetWidth(fit - 1);
  TestSurface narrower(300, kRow);
  Render(tree, narrower);
  TestSurface whole(300, kRow, RawOf(kTree));
  DrawExpected(whole, tree->Font(), kText, TextRect(left, right - 1, 0), text, kSingleLine);
  // Any difference shows the text was no longer drawn whole.
  EXPECT_GT(CountDifferences(narrower, whole, left, 0, right - 1, kRow), 0);
}

// A font set by OnPaintText must be used for that cell's width, cut and ellipsis, while the other
// row keeps its normal-font width.
TEST_F(StringTreeTest, AFontChangedInOnPaintTextIsMeasuredForThatCellOnly) {
  const std::u16string text = u"Bold or not";
  auto* tree = NewShownTree({100}, 2);
  texts[{0, 0}] = text;
  texts[{1, 0}] = text;
  plat::TFont boldFont;
  boldFont.Assign(&tree->Font());
  boldFont.SetStyle(plat::fsBold);
  boldFont.SetSize(11);
  TTestCanvas normal(tree->Font());
  TTestCanvas bold(boldFont);
  ASSERT_GT(bold->TextWidth(u"..."), normal->TextWidth(u"..."));
  // The main column's text starts after the margin and one indentation
  // level.
  const int textLeft = kMargin + 18 + kMargin;
  // A width where a "..." measured in the normal font would keep another
  // character: only an ellipsis measured in the bold font gives the cut.
  const int normalEllipsis = normal->TextWidth(u"...");
  // Starts where the whole text fits in the normal font.
  int width = textLeft + normal->TextWidth(text) + kMargin;
  auto cutAt = [&](int w, int ellipsis) {
    return tree->ShortenText(*bold, Root(tree, 0), 0, text, w - textLeft - kMargin, ellipsis);
  };
  while (width < textLeft + bold->TextWidth(text) && cutAt(width, normalEllipsis) == cutAt(width, 0)) ++width;
  ASSERT_LT(width, textLeft + bold->TextWidth(text)) << "no width tells the two ellipses apart";
  tree->Header().Columns().Column(0)->SetWidth(width);
  // The first row turns bold only after its width was cached in the normal
  // font (in which the text fits), as a handler that bolds selected rows would.
  bool boldNow = false;
  tree->OnPaintText = [&](TBaseLazyTree*, plat::TCanvas& c, PLazyNode node, TColumnIndex, TVSTTextType) {
    if (boldNow && node->Index == 0) c.Font().Assign(&boldFont);
  };
  TestSurface before(300, 2 * kRow);
  Render(tree, before);
  // The first paint cached row 0's width in the normal font.
  ASSERT_NE(tree->CachedTextWidth(Root(tree, 0)), 0);
  boldNow = true;
  TestSurface surface(300, 2 * kRow);
  Render(tree, surface);

  // Ellipsis width 0: measured in the bold font, as the tree does when the font changes.
  const std::u16string cut = cutAt(width, 0);
  ASSERT_EQ(cut.substr(cut.size() - 3), u"...");
  TestSurface expected(300, 2 * kRow, RawOf(kTree));
  // Row 0 shows the cut text in bold, row 1 the whole text in the normal font.
  DrawExpected(expected, boldFont, kText, RECT{textLeft, 0, width - kMargin, kRow}, cut, kSingleLine);
  DrawExpected(expected, tree->Font(), kText, RECT{textLeft, kRow, width - kMargin, 2 * kRow}, text, kSingleLine);
  EXPECT_GT(FindColour(surface, kText, 0, 0, width, kRow).count, 0);
  EXPECT_EQ(CountDifferences(surface, expected, 0, 0, width, 2 * kRow), 0);
}

// A selected row's text is in clHighlightText when the tree is focused or in popup mode, and in
// the normal colour otherwise; the unselected row below keeps the normal colour in each case.
TEST_F(StringTreeTest, ASelectedRowIsWrittenInTheHighlightTextColour) {
  struct Case {
    bool focused;
    bool popup;
    bool highlighted;
  };
  const Case cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focused " << c.focused << " popup " << c.popup);
    auto* tree = NewShownTree({40, 120}, 2);
    texts[{0, 1}] = u"HHHH MMMM";
    texts[{1, 1}] = u"HHHH MMMM";
    tree->TreeOptions().SetSelectionOptions({TLTSelectionOption::toFullRowSelect});
    if (c.popup) {
      tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() + TLTPaintOptions{PO::toPopupMode});
    }
    tree->SetNodeSelected(Root(tree, 0), true);
    ::SetFocus(c.focused ? tree->Handle() : nullptr);
    plat::test::PumpPending();
    ASSERT_EQ(tree->Focused(), c.focused);
    TestSurface surface(300, 2 * kRow);
    Render(tree, surface);
    const TColourSpan selected = FindColour(surface, plat::clHighlightText, 40, 0, 160, kRow);
    const TColourSpan plain = FindColour(surface, kText, 40, 0, 160, kRow);
    EXPECT_EQ(selected.count > 0, c.highlighted);
    EXPECT_EQ(plain.count > 0, !c.highlighted);
    EXPECT_GT(FindColour(surface, kText, 40, kRow, 160, 2 * kRow).count, 0) << "the row below is not selected";
  }
}

// Hot tracking underlines the hot node's text in the hot colour; a disabled
// node or tree writes in the disabled colour, over the hot colour too.
TEST_F(StringTreeTest, HotAndDisabledTextsTakeTheirColoursAndStyle) {
  // Each case sets hot tracking, hover, a disabled node or a disabled tree and checks row 0's
  // colour and underline; row 1 changes only when the whole tree is disabled.
  constexpr plat::TColor kHot = 0x00109010;
  constexpr plat::TColor kDisabled = 0x00606060;
  struct Case {
    const char* name;
    bool hotTrack;
    bool hot;
    bool disabledNode;
    bool disabledTree;
    plat::TColor colour;
    bool underlined;
  };
  const Case cases[] = {
      {"plain", true, false, false, false, kText, false},
      {"hot", true, true, false, false, kHot, true},
      {"hot node without hot tracking", false, true, false, false, kText, false},
      {"disabled node", false, false, true, false, kDisabled, false},
      {"disabled tree", false, false, false, true, kDisabled, false},
      {"hot and disabled", true, true, true, false, kDisabled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tree = NewShownTree({160}, 2);
    texts[{0, 0}] = u"Hot or not";
    texts[{1, 0}] = u"Hot or not";
    tree->Colors().SetColor(TLTColors::HotColor, kHot);
    tree->Colors().SetColor(TLTColors::DisabledColor, kDisabled);
    if (c.hotTrack) {
      tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() + TLTPaintOptions{PO::toHotTrack});
    }
    const int textLeft = kMargin + 18 + kMargin;
    // A point inside row 0's text makes it the hot node.
    if (c.hot) tree->HandleHotTrack(textLeft + 2, kRow / 2);
    ASSERT_EQ(tree->HotNode() == Root(tree, 0), c.hot);
    if (c.disabledNode) tree->SetNodeDisabled(Root(tree, 0), true);
    if (c.disabledTree) tree->SetEnabled(false);
    TestSurface surface(300, 2 * kRow);
    Render(tree, surface);

    plat::TFont font;
    font.Assign(&tree->Font());
    // The underline stays when the disabled colour replaces the hot one.
    if (c.underlined) font.SetStyle(font.Style() | plat::fsUnderline);
    TestSurface expected(300, 2 * kRow, RawOf(kTree));
    DrawExpected(expected, font, c.colour, RECT{textLeft, 0, 160 - kMargin, kRow}, texts[{0, 0}], kSingleLine);
    DrawExpected(expected, tree->Font(), c.disabledTree ? kDisabled : kText, RECT{textLeft, kRow, 160 - kMargin, 2 * kRow},
                 texts[{1, 0}], kSingleLine);
    EXPECT_GT(FindColour(surface, c.colour, 0, 0, 160, kRow).count, 0);
    EXPECT_EQ(CountDifferences(surface, expected, 0, 0, 160, 2 * kRow), 0);
  }
}

// Static texts are off by default and not queried then; switched on, each static query starts from
// an empty string and the static text begins TextMargin after the normal text's box.
TEST_F(StringTreeTest, AStaticTextFollowsTheNormalText) {
  auto* tree = NewShownTree({40, 200}, 2);
  texts[{0, 1}] = u"normal";
  statics[{0, 1}] = u"static";
  statics[{1, 1}] = u"alone";  // after an empty normal text
  std::vector<std::u16string> startValues;
  // Wraps the serving handler to record the value each static query starts from.
  tree->OnGetText = [&, served = tree->OnGetText](TBaseLazyTree* sender, PLazyNode node, TColumnIndex column,
                                                  TVSTTextType type, std::u16string& text) {
    if (type == TVSTTextType::ttStatic) startValues.push_back(text);
    served(sender, node, column, type, text);
  };
  tree->OnPaintText = [](TBaseLazyTree*, plat::TCanvas& c, PLazyNode, TColumnIndex, TVSTTextType type) {
    if (type == TVSTTextType::ttStatic) c.Font().SetColor(kStatic);
  };
  TestSurface hidden(300, 2 * kRow);
  Render(tree, hidden);
  EXPECT_EQ(FindColour(hidden, kStatic, 0, 0, 300, 2 * kRow).count, 0) << "static texts are off by default";
  EXPECT_TRUE(startValues.empty());

  tree->TreeOptions().SetStringOptions(kDefaultStringOptions + TLTStringOptions{SO::toShowStaticText});
  TestSurface surface(300, 2 * kRow);
  Render(tree, surface);
  EXPECT_TRUE(std::all_of(startValues.begin(), startValues.end(), [](auto& s) { return s.empty(); }));
  const TColourSpan normal = FindColour(surface, kText, 40, 0, 240, kRow);
  const TColourSpan after = FindColour(surface, kStatic, 40, 0, 240, kRow);
  ASSERT_GT(normal.count, 0);
  ASSERT_GT(after.count, 0);
  TTestCanvas canvas(tree->Font());
  // Content left (40 plus the cell margin), the normal text's width with its two margins, then
  // TextMargin.
  const int staticLeft = 40 + kMargin + 2 * kMargin + canvas->TextWidth(u"normal") + kMargin;
  EXPECT_GT(after.left, normal.right);
  EXPECT_GE(after.left, staticLeft);
  EXPECT_LE(after.left, staticLeft + 2);
  // An empty normal text still gets its static text, after the two margins.
  const TColourSpan alone = FindColour(surface, kStatic, 40, kRow, 240, 2 * kRow);
  ASSERT_GT(alone.count, 0);
  // An empty normal text still counts its two margins as width, plus TextMargin: 40 + 4 + 12.
  EXPECT_GE(alone.left, 40 + kMargin + 3 * kMargin);
  EXPECT_EQ(FindColour(surface, kText, 40, kRow, 240, 2 * kRow).count, 0) << "an empty text is not drawn";

  // A centred tree or a multi-line node has none.
  tree->SetAlignment(plat::taCenter);
  TestSurface centred(300, 2 * kRow);
  Render(tree, centred);
  EXPECT_EQ(FindColour(centred, kStatic, 0, 0, 300, 2 * kRow).count, 0);
  tree->SetAlignment(plat::taLeftJustify);
  Root(tree, 0)->Include(vsMultiline);
  Root(tree, 1)->Include(vsMultiline);
  TestSurface multiline(300, 2 * kRow);
  Render(tree, multiline);
  EXPECT_EQ(FindColour(multiline, kStatic, 0, 0, 300, 2 * kRow).count, 0);
}

// A shortened centred text is drawn left-aligned, a short centred one stays centred, and a
// right-aligned one stays right either way.
TEST_F(StringTreeTest, AShortenedCentredTextIsDrawnLeftAlignedAndARightAlignedOneStaysRight) {
  struct Case {
    plat::TAlignment alignment;
    bool longText;
    UINT expectedFlag;
  };
  const Case cases[] = {
      {plat::taCenter, true, DT_LEFT},
      {plat::taCenter, false, DT_CENTER},
      {plat::taRightJustify, true, DT_RIGHT},
      {plat::taRightJustify, false, DT_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int(c.alignment) << " long " << c.longText);
    auto* tree = NewShownTree({40, 90}, 1);
    tree->Header().Columns().Column(1)->SetAlignment(c.alignment);
    ExpectSecondCellShows(tree, c.longText, TextRect(40, 130, 0), kSingleLine | c.expectedFlag);
  }
}

// A right-to-left cell reads right to left, keeps its margin on the right
// and flips a left or right alignment; a shortened text stays at the side
// it is aligned to.
TEST_F(StringTreeTest, ARightToLeftCellIsDrawnFromTheRight) {
  // In a right-to-left column the text rectangle is mirrored, {44, 0, 122, 18} instead of {48, 0,
  // 126, 18}, left and right alignments swap, and a shortened left-aligned text stays on the
  // right.
  struct Case {
    plat::TAlignment alignment;
    bool longText;
    UINT expectedFlag;
  };
  const Case cases[] = {
      {plat::taLeftJustify, false, DT_RIGHT},
      {plat::taLeftJustify, true, DT_RIGHT},
      {plat::taRightJustify, false, DT_LEFT},
      {plat::taCenter, false, DT_CENTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int(c.alignment) << " long " << c.longText);
    auto* tree = NewShownTree({40, 90}, 1);
    TLazyTreeColumn* column = tree->Header().Columns().Column(1);
    column->SetBiDiMode(TBiDiMode::bdRightToLeft);
    column->SetAlignment(c.alignment);
    ExpectSecondCellShows(tree, c.longText, RECT{40 + kMargin, 0, 130 - 2 * kMargin, kRow},
                          kSingleLine | DT_RTLREADING | c.expectedFlag);
  }
}

// A handler that asks for an opaque text gets the text's background filled
// in the canvas's brush colour; otherwise the cell shows through.
TEST_F(StringTreeTest, AnOpaqueTextFillsItsBackgroundInTheBrushColour) {
  // With ETO_OPAQUE from OnPaintText the box behind the text is filled in the brush colour;
  // without it the brush colour appears nowhere.
  constexpr plat::TColor kBack = 0x0030A0F0;
  for (bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque" : "transparent");
    auto* tree = NewShownTree({40, 120}, 1);
    texts[{0, 1}] = u"Backed";
    tree->OnPaintText = [opaque](TBaseLazyTree*, plat::TCanvas& c, PLazyNode, TColumnIndex, TVSTTextType) {
      c.Brush().SetColor(kBack);
      if (opaque) c.SetTextFlags(ETO_OPAQUE);
    };
    TestSurface surface(300, kRow);
    Render(tree, surface);
    TTestCanvas canvas(tree->Font());
    const TColourSpan back = FindColour(surface, kBack, 40, 0, 160, kRow);
    EXPECT_GT(FindColour(surface, kText, 40, 0, 160, kRow).count, 0);
    if (!opaque) {
      EXPECT_EQ(back.count, 0);
      continue;
    }
    // The filled box is the text's own extent, from the text margin on.
    EXPECT_EQ(back.left, 40 + 2 * kMargin);
    // FindColour's right edge is inclusive, hence the -1.
    EXPECT_EQ(back.right, 40 + 2 * kMargin + canvas->TextWidth(u"Backed") - 1);
  }
}

// A multi-line node wraps its text at word breaks from the top of the cell
// instead of shortening it onto one line.
TEST_F(StringTreeTest, AMultiLineNodeWrapsItsTextInTheCell) {
  // A multi-line node three rows high draws as DrawTextW does with word breaks from the top of its
  // rectangle, and the wrap reaches a second line.
  auto* tree = NewShownTree({40, 90}, 1);
  const std::u16string text = u"Words that wrap over lines";
  texts[{0, 1}] = text;
  PLazyNode node = Root(tree, 0);
  node->Include(vsMultiline);
  tree->SetNodeHeight(node, 3 * kRow);
  TestSurface surface(300, 3 * kRow);
  Render(tree, surface);

  TestSurface expected(300, 3 * kRow, RawOf(kTree));
  DrawExpected(expected, tree->Font(), kText, RECT{40 + 2 * kMargin, 0, 130 - kMargin, 3 * kRow}, text,
               DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  EXPECT_EQ(CountDifferences(surface, expected, 40, 0, 130, 3 * kRow), 0);
  const int line = tree->TextHeight();
  EXPECT_GT(FindColour(surface, kText, 40, 0, 130, line).count, 0);
  EXPECT_GT(FindColour(surface, kText, 40, line, 130, 2 * line).count, 0) << "a second line";
}

// The text is in column 0, so with spanning it runs over the empty columns 1 and 2, from 50 to
// 180; without the option, or with column 1 right to left, it stays in column 0.
TEST_F(StringTreeTest, AutoSpannedCellsCarryTheMainTextAcrossEmptyNeighbours) {
  struct Case {
    bool option;
    bool rightToLeftNeighbour;
    bool spans;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " rtl " << c.rightToLeftNeighbour);
    auto* tree = NewShownTree({50, 60, 70}, 1);
    // Column 0 is then not the main column, so its text starts without indentation.
    tree->Header().SetMainColumn(1);  // indentation only in column 1
    texts.clear();
    texts[{0, 0}] = u"This text runs on over two more cells";
    if (c.option) {
      tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() +
                                         TLTAutoOptions{TLTAutoOption::toAutoSpanColumns});
    }
    if (c.rightToLeftNeighbour) tree->Header().Columns().Column(1)->SetBiDiMode(TBiDiMode::bdRightToLeft);
    TestSurface surface(300, kRow);
    Render(tree, surface);
    EXPECT_GT(FindColour(surface, kText, 0, 0, 50, kRow).count, 0);
    EXPECT_EQ(FindColour(surface, kText, 50, 0, 110, kRow).count > 0, c.spans);
    EXPECT_EQ(FindColour(surface, kText, 110, 0, 180, kRow).count > 0, c.spans);
  }
}

// Without columns the cell reaches the client's right edge; right-aligned, the normal text ends
// TextMargin before it and the static text lies to its left, not before 22.
TEST_F(StringTreeTest, ATreeWithoutColumnsAlignsItsTextsByItsOwnAlignment) {
  auto* tree = NewShownTree({}, 1);
  ASSERT_FALSE(tree->Header().UseColumns());
  texts[{0, NoColumn}] = u"normal";
  statics[{0, NoColumn}] = u"static";
  tree->OnPaintText = [](TBaseLazyTree*, plat::TCanvas& c, PLazyNode, TColumnIndex, TVSTTextType type) {
    if (type == TVSTTextType::ttStatic) c.Font().SetColor(kStatic);
  };
  tree->TreeOptions().SetStringOptions(kDefaultStringOptions + TLTStringOptions{SO::toShowStaticText});
  tree->SetAlignment(plat::taRightJustify);
  TestSurface surface(300, kRow);
  Render(tree, surface);
  // Content from the margin and one level (22) to the client's right edge.
  const TColourSpan normal = FindColour(surface, kText, 0, 0, 300, kRow);
  const TColourSpan after = FindColour(surface, kStatic, 0, 0, 300, kRow);
  ASSERT_GT(normal.count, 0);
  ASSERT_GT(after.count, 0);
  TTestCanvas canvas(tree->Font());
  const int textRight = 300 - kMargin;
  EXPECT_LE(normal.right, textRight);
  EXPECT_GE(normal.left, textRight - canvas->TextWidth(u"normal"));
  // Right-aligned, the static text is held left of the normal one.
  EXPECT_LT(after.right, normal.left);
  EXPECT_GE(after.left, 22);
}

TEST_F(StringTreeTest, TheCanvasKnowsTheFontItsTextWasDrawnIn) {
  auto* tree = NewShownTree({120}, 4);
  for (int row = 0; row < 4; ++row) texts[{row, 0}] = u"Some text";
  // A font change between measuring and drawing: the disabled colour.
  tree->SetNodeDisabled(Root(tree, 1), true);
  tree->SetNodeDisabled(Root(tree, 3), true);
  int checked = 0;
  tree->OnAfterCellPaint = [&](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode, TColumnIndex, const plat::TRect&) {
    HDC dc = canvas.Handle();
    const HGDIOBJ drawnIn = GetCurrentObject(dc, OBJ_FONT);
    // After a cell is painted, the DC holds the handle of the canvas's font.
    EXPECT_EQ(drawnIn, canvas.Font().Handle());
    // A new font must not leave the old handle, about to be deleted,
    // selected in the row bitmap.
    canvas.Font().SetSize(canvas.Font().Size() + 1);
    EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), drawnIn);
    ++checked;
  };
  TestSurface surface(300, 4 * kRow);
  Render(tree, surface);
  // One check per painted cell: four rows, one column.
  EXPECT_EQ(checked, 4);
}

}  // namespace
}  // namespace lazytree
