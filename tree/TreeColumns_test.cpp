// Columns: width limits, the auto-size column, hidden columns in hit tests,
// positions and the fixed block, deleting columns the header refers to,
// display names, and the header stream with its refusal of corrupt input.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using CO = TLTColumnOption;
using HO = TLTHeaderOption;

// Tree fixture with helpers that add columns and read or patch the raw bytes of header streams.
class TreeColumnsTest : public test::TreeTest {
 protected:
  // The width goes through SetWidth, so it is held between the column's default limits of 10 and
  // 10000.
  static TLazyTreeColumn* AddColumn(TBaseLazyTree& tree, const std::u16string& text, int width) {
    TLazyTreeColumn* c = tree.Header().Columns().Add();
    c->SetText(text);
    c->SetWidth(width);
    return c;
  }
  // Columns of 100 pixels each.
  TBaseLazyTree* MakeColumnTree(int count) {
    TBaseLazyTree* tree = MakeTree();
    // Names are "C" plus one character counted up from '0': C0, C1, C2 for three columns.
    for (int i = 0; i < count; ++i) AddColumn(*tree, u"C" + std::u16string(1, char16_t(u'0' + i)), 100);
    return tree;
  }
  // Rewinds before reading and again after, so the stream can be read again from its start.
  static std::vector<uint8_t> Bytes(plat::TMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.SetPosition(0);
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
    return bytes;
  }
  // Overwrites four bytes at `at` in the machine's byte order; at + 4 must not pass the end.
  static void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }
  static void AppendInt(std::vector<uint8_t>& bytes, int32_t value) {
    bytes.resize(bytes.size() + 4);
    PutInt(bytes, bytes.size() - 4, value);
  }
};

TEST_F(TreeColumnsTest, WidthIsHeldBetweenMinimumAndMaximum) {
  // Traced: 5 is raised to the minimum 10, 20000 lowered to 10000, 77 and 35 pass unchanged.
  struct Case {
    int minWidth, maxWidth, width, expected;
  } cases[] = {{10, 10000, 5, 10}, {10, 10000, 20000, 10000}, {10, 10000, 77, 77}, {30, 40, 35, 35}};
  TBaseLazyTree* tree = MakeColumnTree(1);
  TLazyTreeColumn* c = tree->Header().Columns().ColumnByIndex(0);
  for (const Case& k : cases) {
    // Resetting the maximum first gives each case the same limits, so its minimum is never cut
    // down by the maximum left from the case before.
    c->SetMaxWidth(10000);
    c->SetMinWidth(k.minWidth);
    c->SetMaxWidth(k.maxWidth);
    c->SetWidth(k.width);
    EXPECT_EQ(c->Width(), k.expected) << k.width << " in " << k.minWidth << ".." << k.maxWidth;
  }
}

TEST_F(TreeColumnsTest, LimitsClampEachOtherAndTheWidth) {
  TBaseLazyTree* tree = MakeColumnTree(1);
  TLazyTreeColumn* c = tree->Header().Columns().ColumnByIndex(0);
  c->SetMaxWidth(100);
  // 200 lies above the maximum 100, so the minimum becomes 100; the width of 100 fits already.
  c->SetMinWidth(200);
  EXPECT_EQ(c->MinWidth(), 100);
  EXPECT_EQ(c->Width(), 100);
  c->SetMinWidth(10);
  // 5 lies below the minimum 10, so the maximum becomes 10 and the width shrinks from 100 to 10,
  // which LastWidth remembers.
  c->SetMaxWidth(5);
  EXPECT_EQ(c->MaxWidth(), 10);
  EXPECT_EQ(c->Width(), 10);
  EXPECT_EQ(c->LastWidth(), 100);
  // A negative minimum becomes 0.
  c->SetMinWidth(-3);
  EXPECT_EQ(c->MinWidth(), 0);
}

TEST_F(TreeColumnsTest, TheAutoSizeColumnTakesWhatTheOthersLeave) {
  // A shown tree; the checks read its client width instead of assuming 300.
  auto* tree = MakeShownTree(300, 200);
  TLTHeader& header = tree->Header();
  AddColumn(*tree, u"A", 100);
  AddColumn(*tree, u"B", 80);
  header.SetAutoSizeIndex(0);
  // With hoAutoResize on and column 0 as the auto-size column, column 0 gets the client width that
  // column B's 80 leaves.
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoAutoResize});
  TLazyTreeColumns& columns = header.Columns();
  EXPECT_EQ(columns.ColumnByIndex(0)->Width(), tree->ClientWidth() - 80);
  // Even a width set on the auto-size column itself is replaced by the fit.
  columns.ColumnByIndex(0)->SetWidth(40);
  EXPECT_EQ(columns.ColumnByIndex(0)->Width(), tree->ClientWidth() - 80) << "the fit decides alone";
  // Widening the other column by 40 shrinks the auto-size column by 40, so together they fill the
  // client exactly.
  columns.ColumnByIndex(1)->SetWidth(120);
  EXPECT_EQ(columns.ColumnByIndex(0)->Width(), tree->ClientWidth() - 120);
  EXPECT_EQ(columns.TotalColumnWidth(), tree->ClientWidth());
}

TEST_F(TreeColumnsTest, AHiddenColumnKeepsItsPositionButTakesNoRoom) {
  TBaseLazyTree* tree = MakeColumnTree(3);
  TLazyTreeColumns& columns = tree->Header().Columns();
  TLazyTreeColumn* middle = columns.ColumnByIndex(1);
  middle->SetOptions(middle->Options() - TLTColumnOptions{CO::coVisible});
  EXPECT_EQ(middle->Position(), 1u);
  // The hidden column keeps position 1 but adds no width, so column 2 starts at 100.
  EXPECT_EQ(columns.ColumnByIndex(2)->Left(), 100);
  // Probes from 0 to 196 every 7 pixels with relative false; none lands on the hidden column.
  for (int x = 0; x < 200; x += 7) EXPECT_NE(columns.ColumnAtPoint({x, 5}, false), 1) << x;
  EXPECT_EQ(columns.ColumnAtPoint({150, 5}, false), 2);
  // 250 lies beyond the 200 pixels of visible columns.
  EXPECT_EQ(columns.ColumnAtPoint({250, 5}, false), InvalidColumn);
  EXPECT_EQ(columns.NextVisibleColumn(0), 2);
  EXPECT_EQ(columns.TotalColumnWidth(), 200);
}

TEST_F(TreeColumnsTest, PointsLeftOfOrAboveTheBandHitNoColumn) {
  TBaseLazyTree* tree = MakeColumnTree(2);
  TLazyTreeColumns& columns = tree->Header().Columns();
  // A negative x or y is outside the band even next to column 0.
  EXPECT_EQ(columns.ColumnAtPoint({-1, 5}), InvalidColumn);
  EXPECT_EQ(columns.ColumnAtPoint({5, -1}), InvalidColumn);
  EXPECT_EQ(columns.ColumnAtPoint({5, 5}), 0);
}

TEST_F(TreeColumnsTest, APositionPastTheEndMeansTheLastPosition) {
  TBaseLazyTree* tree = MakeColumnTree(4);
  TLazyTreeColumns& columns = tree->Header().Columns();
  // 99 is taken as the last position, 3; the others move forward one place, so column 1 starts at
  // 0 and column 0 at 300.
  columns.ColumnByIndex(0)->SetPosition(99);
  EXPECT_EQ(columns.ColumnByIndex(0)->Position(), 3u);
  EXPECT_EQ(columns.PositionArray(), (std::vector<TColumnIndex>{1, 2, 3, 0}));
  EXPECT_EQ(columns.ColumnByIndex(0)->Left(), 300);
  EXPECT_EQ(columns.ColumnByIndex(1)->Left(), 0);
}

TEST_F(TreeColumnsTest, MovedColumnsKeepTheFixedBlockTogether) {
  TBaseLazyTree* tree = MakeColumnTree(4);
  TLazyTreeColumns& columns = tree->Header().Columns();
  // Columns 0 and 1 form a fixed block at positions 0 and 1.
  for (int i : {0, 1}) {
    TLazyTreeColumn* c = columns.ColumnByIndex(i);
    c->SetOptions(c->Options() + TLTColumnOptions{CO::coFixed});
  }
  // Into the middle of the fixed block: fixed too.
  columns.ColumnByIndex(3)->SetPosition(1);
  EXPECT_TRUE(columns.ColumnByIndex(3)->Has(CO::coFixed));
  // A fixed column moved among the others: no longer fixed.
  columns.ColumnByIndex(0)->SetPosition(3);
  EXPECT_FALSE(columns.ColumnByIndex(0)->Has(CO::coFixed));
  // After the moves the order is 3, 1, 2, 0 with columns 3 and 1 fixed: two columns of 100.
  EXPECT_EQ(columns.VisibleFixedWidth(), 200);
}

TEST_F(TreeColumnsTest, DeletingColumnsAdjustsTheHeadersIndexes) {
  TBaseLazyTree* tree = MakeColumnTree(4);
  TLTHeader& header = tree->Header();
  header.SetSortColumn(2);
  header.SetMainColumn(3);
  // Deleting column 0 shifts every later index down by one: sort 2 becomes 1, main 3 becomes 2.
  header.Columns().Delete(0);
  EXPECT_EQ(header.SortColumn(), 1);
  EXPECT_EQ(header.MainColumn(), 2);
  // This deletes the sort column itself, so none remains; of the first four, columns 1 and 3 are
  // left as indexes 0 and 1.
  header.Columns().Delete(1);
  EXPECT_EQ(header.SortColumn(), NoColumn);
  EXPECT_EQ(header.Columns().PositionArray(), (std::vector<TColumnIndex>{0, 1}));
  header.Columns().Delete(1);
  EXPECT_EQ(header.MainColumn(), 0) << "the main column went: the first remains";
  // With the last column gone there is no main column.
  header.Columns().Delete(0);
  EXPECT_EQ(header.MainColumn(), NoColumn);
}

TEST_F(TreeColumnsTest, DisplayNamesFallBackToTheIndexForNonLatinTitles) {
  TBaseLazyTree* tree = MakeColumnTree(3);
  TLazyTreeColumns& columns = tree->Header().Columns();
  columns.ColumnByIndex(1)->SetText(u"Balance");
  columns.ColumnByIndex(2)->SetText(u"\u0411\u0430\u043b\u0430\u043d\u0441");
  EXPECT_EQ(columns.ColumnByIndex(1)->DisplayName(), "Balance");
  // The Cyrillic title gives the index form instead of the text.
  EXPECT_EQ(columns.ColumnByIndex(2)->DisplayName(), "Column 2");
}

TEST_F(TreeColumnsTest, TheHeaderStreamRoundTrips) {
  TBaseLazyTree* source = MakeColumnTree(3);
  TLTHeader& header = source->Header();
  TLazyTreeColumn* c = header.Columns().ColumnByIndex(1);
  c->SetText(u"\u0421\u0443\u043c\u043c\u0430");
  c->SetHint(u"hint");
  // The minimum goes to 0 first, since the default minimum of 10 would raise the width of 6.
  c->SetMinWidth(0);
  c->SetWidth(6);
  c->SetAlignment(plat::taRightJustify);
  c->SetTag(42);
  c->SetColor(plat::RgbColor(1, 2, 3));
  // Moving column 1 to the front makes the saved position array differ from 0, 1, 2.
  c->SetPosition(0);
  header.SetSortColumn(2);
  header.SetSortDirection(TSortDirection::sdDescending);
  header.SetMainColumn(1);
  header.SetStyle(TLTHeaderStyle::hsFlatButtons);
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoShowSortGlyphs, HO::hoHotTrack});
  plat::TMemoryStream stream;
  header.SaveToStream(stream);

  TBaseLazyTree* target = MakeColumnTree(1);
  stream.SetPosition(0);
  target->Header().LoadFromStream(stream);
  // Loading read exactly the bytes that saving wrote.
  EXPECT_EQ(stream.Position(), stream.Size());
  // The target's single column was replaced by three equal to the source's.
  EXPECT_TRUE(target->Header().Columns().Equals(header.Columns()));
  EXPECT_EQ(target->Header().Columns().ColumnByIndex(1)->Width(), 6);
  EXPECT_EQ(target->Header().SortColumn(), 2);
  EXPECT_EQ(target->Header().SortDirection(), TSortDirection::sdDescending);
  EXPECT_EQ(target->Header().MainColumn(), 1);
  EXPECT_EQ(target->Header().Style(), TLTHeaderStyle::hsFlatButtons);
  EXPECT_EQ(target->Header().Options(), header.Options());
  EXPECT_EQ(target->Header().Font().Name(), header.Font().Name());
}

TEST_F(TreeColumnsTest, AnEmptyColumnBlockIsOnlyItsCount) {
  TBaseLazyTree* empty = MakeTree();
  plat::TMemoryStream stream;
  empty->Header().Columns().SaveToStream(stream);
  // Only the four-byte count of zero is written.
  EXPECT_EQ(stream.Size(), 4);
  TBaseLazyTree* tree = MakeColumnTree(2);
  stream.SetPosition(0);
  // A block of the current version with count 0 removes both columns and reads nothing past the
  // count.
  tree->Header().Columns().LoadFromStream(stream, kHeaderStreamVersion);
  EXPECT_EQ(tree->Header().Columns().Count(), 0);
  EXPECT_EQ(stream.Position(), 4);
}

TEST_F(TreeColumnsTest, VersionOneOptionsMakeRoomForTheInsertedOption) {
  // One column record of version 1: tag and alignment but no colour;
  // options bits 0..6.
  std::vector<uint8_t> bytes;
  AppendInt(bytes, 1);                   // count
  AppendInt(bytes, 0);                   // text
  AppendInt(bytes, 0);                   // hint
  // Nine 4-byte numbers; the first is the width, as the check of 60 below confirms.
  for (int32_t v : {60, 10, 10000, 0, -1, 0, 4, 4, 0}) AppendInt(bytes, v);
  AppendInt(bytes, 0x7F);                // options, bits 0..6
  AppendInt(bytes, 9);                   // tag
  AppendInt(bytes, plat::taCenter);      // alignment
  AppendInt(bytes, 0);                   // position array
  TBaseLazyTree* tree = MakeTree();
  plat::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), bytes.size());
  stream.SetPosition(0);
  tree->Header().Columns().LoadFromStream(stream, 1);
  ASSERT_EQ(tree->Header().Columns().Count(), 1);
  // Bits 0 to 3 keep their places and bits 4 to 6 move up to 5 to 7, leaving bit 4 clear: 0x7F
  // loads as 0x0F | 0xE0.
  EXPECT_EQ(tree->Header().Columns().ColumnByIndex(0)->Options().ToBits(), 0x0F | 0xE0);
  EXPECT_EQ(tree->Header().Columns().ColumnByIndex(0)->Width(), 60);
  EXPECT_EQ(tree->Header().Columns().ColumnByIndex(0)->Tag(), 9);
  // Reading ends right after the alignment, so a version-1 record holds no colour.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(TreeColumnsTest, ACorruptStreamIsRefusedAndChangesNothing) {
  TBaseLazyTree* source = MakeColumnTree(3);
  plat::TMemoryStream good;
  source->Header().SaveToStream(good);
  const std::vector<uint8_t> sound = Bytes(good);
  // Offsets: tag 0, version 4, count 8, first record's text length 12.
  const size_t count = 8;
  const size_t firstText = 12;
  // After the three position entries: 13 numbers and the font name.
  const size_t positions = sound.size() - 13 * 4 - source->Header().Font().Name().size() - 3 * 4;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Cut after 40 bytes, inside the first column record.
  cases.push_back({"truncated record", std::vector<uint8_t>(sound.begin(), sound.begin() + 40)});
  cases.push_back({"huge string length", sound});
  // A text length far larger than the bytes that follow.
  PutInt(cases.back().bytes, firstText, 0x3FFFFFFF);
  cases.push_back({"positions not a permutation", sound});
  // The saved order is 0, 1, 2; setting the second entry to 0 repeats index 0.
  PutInt(cases.back().bytes, positions + 4, 0);
  cases.push_back({"position out of range", sound});
  // 7 lies outside the indexes 0 to 2.
  PutInt(cases.back().bytes, positions, 7);
  cases.push_back({"negative count", sound});
  // A negative column count.
  PutInt(cases.back().bytes, count, -5);
  cases.push_back({"count beyond the stream", sound});
  // More columns than a stream of this size can hold.
  PutInt(cases.back().bytes, count, 1000000);

  // The tree's own state, saved once, is what every refused load must leave untouched.
  TBaseLazyTree* tree = MakeColumnTree(2);
  tree->Header().Columns().ColumnByIndex(0)->SetText(u"kept");
  tree->Header().SetSortColumn(1);
  plat::TMemoryStream before;
  tree->Header().SaveToStream(before);
  const std::vector<uint8_t> expected = Bytes(before);
  for (const Case& k : cases) {
    plat::TMemoryStream stream;
    stream.WriteBuffer(k.bytes.data(), k.bytes.size());
    stream.SetPosition(0);
    EXPECT_THROW(tree->Header().LoadFromStream(stream), plat::EReadError) << k.name;
    // A refused load leaves the stream at its start.
    EXPECT_EQ(stream.Position(), 0) << k.name;
    plat::TMemoryStream after;
    tree->Header().SaveToStream(after);
    EXPECT_EQ(Bytes(after), expected) << k.name;
    // The header does not stay in its loading state after the exception.
    EXPECT_FALSE(tree->Header().HasState(THeaderState::hsLoading)) << k.name;
  }
  // The sound stream itself loads.
  plat::TMemoryStream stream;
  stream.WriteBuffer(sound.data(), sound.size());
  stream.SetPosition(0);
  // After all refusals the same tree still loads the intact bytes.
  tree->Header().LoadFromStream(stream);
  EXPECT_EQ(tree->Header().Columns().Count(), 3);
}

TEST_F(TreeColumnsTest, AverageWidthRoundsHalvesToEven) {
  TBaseLazyTree* tree = MakeTree();
  // With no columns the average is the tree's indent.
  EXPECT_EQ(tree->Header().Columns().AverageColumnWidth(), static_cast<int>(tree->Indent()));
  AddColumn(*tree, u"a", 20);
  AddColumn(*tree, u"b", 21);
  // The halfway value goes to the even neighbour 20, not up to 21.
  EXPECT_EQ(tree->Header().Columns().AverageColumnWidth(), 20);  // 20.5
  AddColumn(*tree, u"c", 22);
  AddColumn(*tree, u"d", 22);
  EXPECT_EQ(tree->Header().Columns().AverageColumnWidth(), 21);  // 21.25
}

}  // namespace
}  // namespace lazytree

namespace lazytree {
namespace {

// A form built in code adds its tree's columns while it loads; their left
// edges are known once loading ends.
TEST_F(TreeColumnsTest, ColumnsAddedWhileTheTreeLoadsGetTheirPlacesWhenItEnds) {
  TBaseLazyTree* tree = MakeTree();
  // Columns are added between BeginLoading and CallLoaded, so their left edges are settled only
  // when loading ends.
  plat::BeginLoading(*tree);
  for (const int width : {120, 80, 60}) tree->Header().Columns().Add()->SetWidth(width);
  plat::CallLoaded(*tree);
  // Each right edge is left plus width: 0 + 120, 120 + 80, 200 + 60.
  const struct {
    TColumnIndex column;
    int left, right;
  } expected[] = {{0, 0, 120}, {1, 120, 200}, {2, 200, 260}};
  for (const auto& e : expected) {
    int left = -1;
    int right = -1;
    tree->Header().Columns().ColumnByIndex(e.column)->AbsoluteBounds(left, right);
    EXPECT_EQ(left, e.left) << e.column;
    EXPECT_EQ(right, e.right) << e.column;
  }
}

}  // namespace
}  // namespace lazytree

namespace lazytree {
namespace {

// A header read while its tree loads keeps the column order it was saved
// with once loading ends.
TEST_F(TreeColumnsTest, AHeaderReadWhileTheTreeLoadsKeepsItsColumnOrder) {
  TBaseLazyTree* source = MakeColumnTree(3);
  // Moving column 0 to the last place gives the order 1, 2, 0.
  source->Header().Columns().ColumnByIndex(0)->SetPosition(2);
  const std::vector<TColumnIndex> order = source->Header().Columns().PositionArray();
  ASSERT_EQ(order, (std::vector<TColumnIndex>{1, 2, 0}));
  plat::TMemoryStream stream;
  source->Header().SaveToStream(stream);

  TBaseLazyTree* target = MakeTree();
  plat::BeginLoading(*target);
  stream.SetPosition(0);
  // The stream is read while the target still loads; CallLoaded must keep the order it brought.
  target->Header().LoadFromStream(stream);
  plat::CallLoaded(*target);
  const TLazyTreeColumns& columns = target->Header().Columns();
  EXPECT_EQ(columns.PositionArray(), order);
  EXPECT_EQ(columns.ColumnByIndex(0)->Position(), 2u);
  EXPECT_EQ(columns.ColumnByIndex(1)->Left(), 0);
  // Column 0 stands after columns 1 and 2 of 100 pixels each, so it starts at 200.
  EXPECT_EQ(columns.ColumnByIndex(0)->Left(), 200);
}

// Counts the tree's reactions to another main column.
class MainColumnTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Counts every notice, so the cases can require at least one.
  void MainColumnChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(TreeColumnsTest, TheTreeHearsOfEveryNewMainColumn) {
  struct Case {
    const char* what;
    int columns;
    TColumnIndex main;
    void (*change)(TLTHeader&);
    TColumnIndex mainAfter;
  } cases[] = {
      {"the first column added", 0, NoColumn, [](TLTHeader& h) { h.Columns().Add(); }, 0},
      {"the main column deleted", 3, 1, [](TLTHeader& h) { h.Columns().Delete(1); }, 0},
      {"the only column deleted", 1, 0, [](TLTHeader& h) { h.Columns().Delete(0); }, NoColumn},
      {"the columns cleared", 3, 1, [](TLTHeader& h) { h.Columns().Clear(); }, NoColumn},
      {"the main column set", 3, 1, [](TLTHeader& h) { h.SetMainColumn(2); }, 2},
  };
  for (const Case& k : cases) {
    // Builds the counting subclass so its notices can be read.
    auto* tree = MakeTree<MainColumnTree>();
    for (int i = 0; i < k.columns; ++i) AddColumn(*tree, u"C", 100);
    // Cases that start without a main column skip setting one.
    if (k.main >= 0) tree->Header().SetMainColumn(k.main);
    ASSERT_EQ(tree->Header().MainColumn(), k.main) << k.what;
    // Notices sent during setup do not count.
    tree->changes = 0;
    k.change(tree->Header());
    EXPECT_EQ(tree->Header().MainColumn(), k.mainAfter) << k.what;
    // At least one notice, because a change may be reported more than once.
    EXPECT_GE(tree->changes, 1) << k.what;
  }
  // A column deleted before the main one moves its index, not the column.
  auto* tree = MakeTree<MainColumnTree>();
  for (int i = 0; i < 3; ++i) AddColumn(*tree, u"C", 100);
  tree->Header().SetMainColumn(2);
  tree->changes = 0;
  // The main column moves from index 2 to 1 but stays the same column, so no notice is sent.
  tree->Header().Columns().Delete(0);
  EXPECT_EQ(tree->Header().MainColumn(), 1);
  EXPECT_EQ(tree->changes, 0);
}

}  // namespace
}  // namespace lazytree

namespace lazytree {
namespace {

// A stream of the oldest kind has no tag: it starts with the column count,
// its column records lack tag, alignment and colour, and the header part
// ends with the font. Main and sort column are not in it, so the ones the
// header had before must still name columns of the block just read.
TEST_F(TreeColumnsTest, AStreamWithoutTheTagLoadsAsTheOldestKind) {
  std::vector<uint8_t> bytes;
  // The stream starts with the count 2 instead of a tag, which marks it as the oldest kind.
  AppendInt(bytes, 2);  // count, no tag
  for (const int32_t width : {70, 90}) {
    AppendInt(bytes, 0);  // text
    AppendInt(bytes, 0);  // hint
    for (int32_t v : {width, 10, 10000, 0, -1, 0, 4, 4, 0}) AppendInt(bytes, v);
    // Loaded with the same bit shift as version 1: 0x7F gives 0x0F | 0xE0.
    AppendInt(bytes, 0x7F);  // options, bits 0..6 of the old layout
  }
  // Position array: column 1 at position 0, column 0 at position 1.
  AppendInt(bytes, 1);  // positions: column 1 first
  AppendInt(bytes, 0);
  AppendInt(bytes, 1);                                  // auto-size index
  AppendInt(bytes, static_cast<int32_t>(plat::clRed));  // background
  AppendInt(bytes, 23);                                 // height
  AppendInt(bytes, 0);                                  // options
  AppendInt(bytes, static_cast<int32_t>(TLTHeaderStyle::hsFlatButtons));
  AppendInt(bytes, 0);    // font colour
  AppendInt(bytes, -11);  // font height
  // The font name's length, then its five bytes with no terminator.
  AppendInt(bytes, 5);
  for (const char ch : std::string("Arial")) bytes.push_back(static_cast<uint8_t>(ch));
  AppendInt(bytes, 0);            // pitch
  AppendInt(bytes, plat::fsBold);  // font style

  TBaseLazyTree* tree = MakeColumnTree(4);
  TLTHeader& header = tree->Header();
  // Main and sort column 3 exist before loading but lie outside the two columns read.
  header.SetMainColumn(3);
  header.SetSortColumn(3);
  header.SetSortDirection(TSortDirection::sdDescending);
  plat::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), bytes.size());
  stream.SetPosition(0);
  header.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  const TLazyTreeColumns& columns = header.Columns();
  ASSERT_EQ(columns.Count(), 2);
  EXPECT_EQ(columns.PositionArray(), (std::vector<TColumnIndex>{1, 0}));
  EXPECT_EQ(columns.ColumnByIndex(0)->Width(), 70);
  EXPECT_EQ(columns.ColumnByIndex(1)->Options().ToBits(), 0x0F | 0xE0);
  // The old record has no alignment, so column 1 keeps the default left alignment.
  EXPECT_EQ(columns.ColumnByIndex(1)->Alignment(), plat::taLeftJustify);
  EXPECT_EQ(header.Height(), 23u);
  EXPECT_EQ(header.Background(), plat::clRed);
  EXPECT_EQ(header.Style(), TLTHeaderStyle::hsFlatButtons);
  EXPECT_EQ(header.Font().Name(), "Arial");
  EXPECT_EQ(header.Font().Style(), plat::fsBold);
  // Kept, but within the columns read: the last one.
  EXPECT_EQ(header.MainColumn(), 1);
  EXPECT_EQ(header.SortColumn(), 1);
  // The direction is not in the stream, so the one set before stays.
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdDescending);
}

}  // namespace
}  // namespace lazytree

namespace lazytree {
namespace {

// While the tree loads the main column is taken as it comes; when loading
// ends it names one of the columns.
TEST_F(TreeColumnsTest, TheMainColumnNamesAColumnWhenLoadingEnds) {
  const struct {
    TColumnIndex raw;
    TColumnIndex expected;
  } cases[] = {{5, 2}, {-3, 0}, {1, 1}};
  for (const auto& k : cases) {
    TBaseLazyTree* tree = MakeTree();
    plat::BeginLoading(*tree);
    for (int i = 0; i < 3; ++i) AddColumn(*tree, u"C", 100);
    // Taken unchecked while loading; the check comes with CallLoaded.
    tree->Header().SetMainColumn(k.raw);
    plat::CallLoaded(*tree);
    EXPECT_EQ(tree->Header().MainColumn(), k.expected) << k.raw;
  }
  // Without columns it names none, so the first column added later becomes
  // the main column.
  TBaseLazyTree* tree = MakeTree();
  plat::BeginLoading(*tree);
  tree->Header().SetMainColumn(5);
  plat::CallLoaded(*tree);
  // The first column added becomes main column 0, and the second does not take it over.
  AddColumn(*tree, u"C", 100);
  AddColumn(*tree, u"D", 100);
  EXPECT_EQ(tree->Header().MainColumn(), 0);
}

// However loading ends without columns, columns added afterwards get their
// left edges: no order left over from loading waits to be fixed.
TEST_F(TreeColumnsTest, ColumnsAddedAfterALoadThatEndedWithoutColumnsGetTheirPlaces) {
  plat::TMemoryStream noColumns;
  // Saves the header of a tree with no columns, read during loading in the third case.
  MakeTree()->Header().SaveToStream(noColumns);
  struct Case {
    const char* what;
    std::function<void(TLTHeader&)> whileLoading;
  } cases[] = {
      {"a column added and deleted", [](TLTHeader& h) { h.Columns().Add(); h.Columns().Delete(0); }},
      {"columns cleared", [](TLTHeader& h) { h.Columns().Add(); h.Columns().Clear(); }},
      {"a header without columns read",
       [&noColumns](TLTHeader& h) {
         h.Columns().Add();
         // The stream is rewound so the read starts at the saved header's first byte.
         noColumns.SetPosition(0);
         h.LoadFromStream(noColumns);
       }},
  };
  for (const Case& k : cases) {
    TBaseLazyTree* tree = MakeTree();
    plat::BeginLoading(*tree);
    k.whileLoading(tree->Header());
    plat::CallLoaded(*tree);
    ASSERT_EQ(tree->Header().Columns().Count(), 0) << k.what;
    AddColumn(*tree, u"a", 120);
    AddColumn(*tree, u"b", 80);
    // The second column begins where the 120-pixel first one ends.
    EXPECT_EQ(tree->Header().Columns().ColumnByIndex(1)->Left(), 120) << k.what;
    EXPECT_EQ(tree->Header().Columns().TotalColumnWidth(), 200) << k.what;
    // x 130 falls in column 1, which spans 120 to 200.
    EXPECT_EQ(tree->Header().Columns().ColumnAtPoint({130, 5}, false), 1) << k.what;
  }
}

}  // namespace
}  // namespace lazytree

namespace lazytree {
namespace {

// A column follows the tree's colour from its creation; a colour of its own
// ends that, and switching the option back takes the tree's colour again.
TEST_F(TreeColumnsTest, AColumnTakesTheTreeColourUntilGivenItsOwn) {
  TBaseLazyTree* tree = MakeTree();
  const plat::TColor treeColour = plat::RgbColor(200, 0, 0);
  // The tree's colour is set before the column exists.
  tree->SetColor(treeColour);
  TLazyTreeColumn* c = AddColumn(*tree, u"a", 100);
  EXPECT_EQ(c->Color(), treeColour);
  EXPECT_TRUE(c->Has(CO::coParentColor));
  c->SetColor(plat::RgbColor(0, 0, 200));
  // A colour of its own clears coParentColor.
  EXPECT_FALSE(c->Has(CO::coParentColor));
  c->SetOptions(c->Options() + TLTColumnOptions{CO::coParentColor});
  // Turning coParentColor on again replaces the column's own colour with the tree's.
  EXPECT_EQ(c->Color(), treeColour);
}

// Inside the collection's update bracket widths are stored but edges and
// resize notices wait for the bracket to close.
TEST_F(TreeColumnsTest, WidthsChangedInsideAnUpdateBracketMoveTheEdgesWhenItCloses) {
  TBaseLazyTree* tree = MakeColumnTree(3);
  TLazyTreeColumns& columns = tree->Header().Columns();
  std::vector<TColumnIndex> resized;
  // Records the index of each resize notice.
  tree->OnColumnResize = [&resized](TLTHeader*, TColumnIndex column) { resized.push_back(column); };
  columns.BeginUpdate();
  columns.ColumnByIndex(0)->SetWidth(150);
  EXPECT_EQ(columns.ColumnByIndex(0)->Width(), 150);
  // Inside the bracket column 1 still starts at the old 100.
  EXPECT_EQ(columns.ColumnByIndex(1)->Left(), 100);
  EXPECT_TRUE(resized.empty());
  columns.EndUpdate();
  // Closing the bracket moves the edges: 150, then 150 + 100.
  EXPECT_EQ(columns.ColumnByIndex(1)->Left(), 150);
  EXPECT_EQ(columns.ColumnByIndex(2)->Left(), 250);
  columns.ColumnByIndex(2)->SetWidth(40);
  // Only the change outside the bracket was reported; the width set inside it left no entry.
  EXPECT_EQ(resized, (std::vector<TColumnIndex>{2}));
}

// An assigned collection shows its columns in the source's order, with the
// source's edges, and compares equal to it.
TEST_F(TreeColumnsTest, AnAssignedCollectionKeepsTheSourceOrder) {
  TBaseLazyTree* source = MakeColumnTree(3);
  TLazyTreeColumns& from = source->Header().Columns();
  from.ColumnByIndex(0)->SetWidth(60);
  from.ColumnByIndex(2)->SetPosition(0);
  // Widths 60, 100, 100 in order 2, 0, 1 give left edges 0 for column 2, 100 for column 0 and 160
  // for column 1.
  ASSERT_EQ(from.PositionArray(), (std::vector<TColumnIndex>{2, 0, 1}));
  TBaseLazyTree* target = MakeColumnTree(1);
  TLazyTreeColumns& to = target->Header().Columns();
  to.Assign(&from);
  EXPECT_TRUE(to.Equals(from));
  EXPECT_EQ(to.PositionArray(), from.PositionArray());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(to.ColumnByIndex(i)->Left(), from.ColumnByIndex(i)->Left()) << i;
  // x 110 lies in column 0's span of 100 to 160.
  EXPECT_EQ(to.ColumnAtPoint({110, 5}, false), 0);
}

// The auto-size index follows the deleted column's neighbours as the other
// header indexes do.
TEST_F(TreeColumnsTest, DeletingColumnsMovesTheAutoSizeIndex) {
  TBaseLazyTree* tree = MakeColumnTree(3);
  TLTHeader& header = tree->Header();
  header.SetAutoSizeIndex(1);
  header.Columns().Delete(0);
  // Deleting column 0 moves the auto-size column from index 1 to 0.
  EXPECT_EQ(header.AutoSizeIndex(), 0);
  header.Columns().Delete(0);
  // Deleting index 0 again removes the auto-size column itself, leaving none.
  EXPECT_EQ(header.AutoSizeIndex(), NoColumn);
}

}  // namespace
}  // namespace lazytree
