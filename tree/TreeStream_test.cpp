// Saving and loading trees: the stream's layout, a loaded tree equal to the
// saved one, damaged streams refused with the tree left as it was, the owner's
// chunk and the string tree's caption chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/io/Stream.h"
#include "tree/NumberedTreeSupport_win.h"
#include "tree/TreeError.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::ExpectConsistent;
using Bytes = std::vector<uint8_t>;

// Fixture helpers: trees set up by test::MakeNumbered, a fixed sample tree, saving to a byte
// vector, and a load that reports the ELazyTreeError code, or 0 when loading succeeds.
class TreeStreamTest : public test::TreeTest {
 protected:
  TBaseLazyTree* NumberedTree() {
    auto* tree = MakeTree();
    test::MakeNumbered(*tree);
    return tree;
  }
  // Turned on before loading in tests where a record brings a selected node.
  static void AllowMultiSelect(TBaseLazyTree* tree) {
    auto options = tree->TreeOptions().SelectionOptions();
    options.Include(TLTSelectionOption::toMultiSelect);
    tree->TreeOptions().SetSelectionOptions(options);
  }
  static PLazyNode Add(TBaseLazyTree* tree, PLazyNode parent, uint32_t number) {
    return test::AddNumbered(*tree, parent, number);
  }
  // 1 (2, 3 (4)), 5, 6 with 1 expanded, 3 collapsed, 5 checked and 6 high.
  void Fill(TBaseLazyTree* tree) {
    PLazyNode one = Add(tree, nullptr, 1);
    Add(tree, one, 2);
    PLazyNode three = Add(tree, one, 3);
    Add(tree, three, 4);
    tree->SetNodeExpanded(one, true);
    PLazyNode five = Add(tree, nullptr, 5);
    five->CheckType = TNodeCheckType::ctCheckBox;
    five->CheckState = TCheckState::csCheckedNormal;
    tree->SetNodeHeight(Add(tree, nullptr, 6), 40);
  }
  static std::string Describe(TBaseLazyTree* tree) { return test::DescribeNumbers(*tree, true); }
  // With no node, the whole tree is saved; with a node, that node and its subtree are saved as a
  // stream whose count is 1.
  static Bytes Saved(TBaseLazyTree* tree, PLazyNode node = nullptr) {
    plat::TMemoryStream stream;
    tree->SaveToStream(stream, node);
    return stream.Bytes();
  }
  static int LoadError(TBaseLazyTree* tree, const Bytes& bytes) {
    plat::TMemoryStream stream(bytes);
    try {
      tree->LoadFromStream(stream);
    } catch (const ELazyTreeError& e) {
      // The help context carries the numbered error's code, from 2000 upward.
      return e.HelpContext();
    }
    return 0;
  }
};

TEST_F(TreeStreamTest, ASavedTreeLoadsBackEqualWithOneCopiedEvent) {
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  const Bytes bytes = Saved(source);
  // The first 12 bytes are the identifier, with the version at byte 6. Bytes 12 to 15 hold the
  // count of top-level records, here 3 for nodes 1, 5 and 6. The damage cases below edit these
  // same offsets.
  const Bytes identifier = {0x45, 0x20, 0x56, 0, 0x54, 0, 2, 0, 0x20, 0, 0x46, 0x20, 3, 0, 0, 0};
  ASSERT_GT(bytes.size(), identifier.size());
  EXPECT_TRUE(std::equal(identifier.begin(), identifier.end(), bytes.begin()));

  TBaseLazyTree* target = NumberedTree();
  // Node 99 must be gone after the load, because loading replaces the tree's content.
  Add(target, nullptr, 99);
  std::vector<PLazyNode> copied;
  target->OnNodeCopied = [&](TBaseLazyTree*, PLazyNode node) { copied.push_back(node); };
  plat::TMemoryStream stream(bytes);
  target->LoadFromStream(stream);
  EXPECT_EQ(Describe(target), "1+(2,3(4)),5x,6h40");
  EXPECT_EQ(Describe(target), Describe(source));
  // One OnNodeCopied event for the whole load, passing nullptr rather than a node.
  EXPECT_EQ(copied, std::vector<PLazyNode>{nullptr});
  // Loading reads exactly the saved bytes and stops at their end.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(target->VisibleCount(), 5u);  // 4 is below the collapsed 3
  ExpectConsistent(*target);
  // Saved again, the loaded tree gives the same bytes.
  EXPECT_EQ(Saved(target), bytes);
}

TEST_F(TreeStreamTest, ASingleNodeIsSavedWithCountOne) {
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  const Bytes bytes = Saved(source, source->RootNode()->FirstChild);
  // Byte 12 is the low byte of the count.
  EXPECT_EQ(bytes[12], 1);
  TBaseLazyTree* target = NumberedTree();
  plat::TMemoryStream stream(bytes);
  target->LoadFromStream(stream);
  EXPECT_EQ(Describe(target), "1+(2,3(4))");
}

TEST_F(TreeStreamTest, DamagedStreamsAreRefusedAndLeaveTheTreeAsItWas) {
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  const Bytes good = Saved(source);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    int code;
  };
  // Expected codes, per the numbered error table: 2002 wrong format, 2003 unknown version, 2004
  // too short, 2005 anchor missing, 2006 data after end. Cutting to 11 bytes ends inside the
  // identifier, and cutting to 14 ends inside the count. Byte 16 starts the first record's anchor,
  // with its size at byte 20.
  const std::vector<Case> cases = {
      {"too short", [](Bytes& b) { b.resize(11); }, 2004},
      {"count missing", [](Bytes& b) { b.resize(14); }, 2004},
      {"wrong sixth identifier unit", [](Bytes& b) { b[10] = 0x47; }, 2002},
      {"wrong first identifier unit", [](Bytes& b) { b[0] = 0; }, 2002},
      {"unknown version", [](Bytes& b) { b[6] = 3; }, 2003},
      {"first anchor one byte too large", [](Bytes& b) { ++b[16 + 4]; }, 2006},
      {"first anchor's type", [](Bytes& b) { b[16] = 9; }, 2005},
      {"cut in the last record", [](Bytes& b) { b.resize(b.size() - 3); }, 2006},
      {"count larger than the records", [](Bytes& b) { b.push_back(1); b[12] = 4; }, 2005},
  };
  for (const Case& c : cases) {
    // Every case gets a fresh tree holding 7+(8), which must survive the refused load with the
    // same node objects, not rebuilt copies.
    TBaseLazyTree* target = NumberedTree();
    PLazyNode kept = Add(target, nullptr, 7);
    Add(target, kept, 8);
    target->SetNodeExpanded(kept, true);
    Bytes damaged = good;
    c.damage(damaged);
    EXPECT_EQ(LoadError(target, damaged), c.code) << c.name;
    EXPECT_EQ(Describe(target), "7+(8)") << c.name;
    EXPECT_EQ(target->RootNode()->FirstChild, kept) << c.name;
    ExpectConsistent(*target);
  }
}

TEST_F(TreeStreamTest, TheBlankIdentifierUnitIsNotCheckedAndTrailingBytesStayInTheStream) {
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  Bytes bytes = Saved(source);
  // Byte 8 lies in the identifier but is not compared, so this changed stream still loads.
  bytes[8] = 'x';
  const size_t end = bytes.size();
  bytes.insert(bytes.end(), {0xEE, 0xEE});
  TBaseLazyTree* target = NumberedTree();
  plat::TMemoryStream stream(bytes);
  target->LoadFromStream(stream);
  EXPECT_EQ(Describe(target), "1+(2,3(4)),5x,6h40");
  // The two 0xEE bytes after the last record are left unread.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(end));
}

TEST_F(TreeStreamTest, AnOldStreamLoadsEveryRecordToItsEnd) {
  // Version 1: no count, a 12-byte base body, states in 8 bits.
  Bytes bytes = {0x45, 0x20, 0x56, 0, 0x54, 0, 1, 0, 0x20, 0, 0x46, 0x20};
  const auto record = [&](uint8_t states, uint32_t number) {
    // anchor { base { no children, height 20, states, align 50 }, user { the number } }
    Bytes r = {1, 0, 0, 0, 8 + 12 + 12, 0, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0,
               states, 50, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0};
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(number >> (8 * i)));
    bytes.insert(bytes.end(), r.begin(), r.end());
  };
  // Without a count, the loader reads records until the stream ends; only the middle record adds
  // bit 0x80 to its states.
  record(0x01, 10);
  record(0x81, 11);
  record(0x01, 12);
  TBaseLazyTree* target = NumberedTree();
  AllowMultiSelect(target);
  plat::TMemoryStream stream(bytes);
  target->LoadFromStream(stream);
  EXPECT_EQ(Describe(target), "10h20,11h20,12h20");
  // Bit 0x80 of the old states meant selected.
  ASSERT_EQ(target->SelectionCount(), 1);
  EXPECT_EQ(*target->NodeData<uint32_t>(target->Selection()[0]), 11u);
  ExpectConsistent(*target);
}

TEST_F(TreeStreamTest, OwnerChunksAreOmittedWhenEmptyAndBoundedWhenRead) {
  auto* tree = MakeTree();
  tree->SetRootNodeCount(2);
  // With no owner data written, each record is an anchor header, a base header and the base body,
  // for 8 + 8 + kBaseBodySize bytes.
  const Bytes bare = Saved(tree);
  // Identifier and count, then two records of anchor, base header and body only.
  EXPECT_EQ(bare.size(), 16u + 2 * (8 + 8 + kBaseBodySize));

  // A handler that reads less than its chunk, and one that tries to read past it.
  TBaseLazyTree* source = NumberedTree();
  Add(source, nullptr, 0x11223344);
  Add(source, nullptr, 0x55667788);
  const Bytes bytes = Saved(source);
  // Each record's owner chunk is 4 bytes, so a read of 2 gets 2 and a read of 64 is cut to 4.
  // Either way, both nodes load.
  for (size_t wanted : {size_t{2}, size_t{64}}) {
    TBaseLazyTree* target = NumberedTree();
    std::vector<size_t> got;
    target->OnLoadNode = [&](TBaseLazyTree*, PLazyNode, plat::TStream& stream) {
      uint8_t buffer[64];
      got.push_back(stream.Read(buffer, wanted));
    };
    plat::TMemoryStream stream(bytes);
    target->LoadFromStream(stream);
    EXPECT_EQ(target->RootNodeCount(), 2u) << wanted;
    EXPECT_EQ(got, (std::vector<size_t>{std::min<size_t>(wanted, 4), std::min<size_t>(wanted, 4)}));
  }
}

TEST_F(TreeStreamTest, AnOwnerHandlerThatRaisesLeavesTheTreeAsItWas) {
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  const Bytes bytes = Saved(source);
  TBaseLazyTree* target = NumberedTree();
  Add(target, nullptr, 7);
  int freed = 0;
  target->OnFreeNode = [&](TBaseLazyTree*, PLazyNode) { ++freed; };
  int loads = 0;
  target->OnLoadNode = [&](TBaseLazyTree*, PLazyNode, plat::TStream&) {
    // The third call falls on node 3, inside the first record, so the load fails part-way through
    // that record.
    if (++loads == 3) throw plat::Exception("owner failed");
  };
  plat::TMemoryStream stream(bytes);
  EXPECT_THROW(target->LoadFromStream(stream), plat::Exception);
  EXPECT_EQ(Describe(target), "7");
  EXPECT_EQ(freed, 4);  // the nodes made for the first record (1 to 4), none of the tree's
  ExpectConsistent(*target);
}

TEST_F(TreeStreamTest, NodesNestedTooDeeplyAreRefused) {
  auto* source = MakeTree();
  PLazyNode node = nullptr;
  // A single chain 2100 nodes deep: each new node is the child of the one before.
  for (int i = 0; i < 2100; ++i) node = source->AddChildNode(node);
  const Bytes bytes = Saved(source);
  TBaseLazyTree* target = NumberedTree();
  Add(target, nullptr, 7);
  // A record nested this deeply is refused with the data-after-end code, and the tree keeps its
  // node 7.
  EXPECT_EQ(LoadError(target, bytes), kStreamDataAfterEnd.code);
  EXPECT_EQ(Describe(target), "7");
}

TEST_F(TreeStreamTest, ARecordReadIntoALinkedNodeRepairsTheAggregates) {
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  plat::TMemoryStream record;
  const Bytes whole = Saved(source, source->RootNode()->FirstChild);
  // Dropping the 16-byte identifier and count leaves just the record, the form AddNodeFromStream
  // reads.
  record.WriteBuffer(whole.data() + 16, whole.size() - 16);
  record.SetPosition(0);

  TBaseLazyTree* target = NumberedTree();
  AllowMultiSelect(target);
  source->AddNodeToSelection(source->RootNode()->FirstChild->FirstChild);  // node 2 travels selected
  const Bytes selected = Saved(source, source->RootNode()->FirstChild);
  plat::TMemoryStream selectedRecord;
  selectedRecord.WriteBuffer(selected.data() + 16, selected.size() - 16);
  selectedRecord.SetPosition(0);

  PLazyNode first = Add(target, nullptr, 50);
  // An empty top-level node after node 50, which the record then fills so that it becomes node 1
  // with its subtree. TotalCount, the selection and the consistency check then show the tree's
  // aggregates updated.
  PLazyNode linked = target->AddChildNode(nullptr);
  target->AddNodeFromStream(selectedRecord, 2, linked);
  EXPECT_EQ(Describe(target), "50,1+(2,3(4))");
  EXPECT_EQ(target->TotalCount(), 5u);
  ASSERT_EQ(target->SelectionCount(), 1);
  EXPECT_EQ(*target->NodeData<uint32_t>(target->Selection()[0]), 2u);
  ExpectConsistent(*target);
  EXPECT_EQ(target->RootNode()->FirstChild, first);
  try {
    // Loading into the root node is refused with a plat::Exception carrying this message.
    target->AddNodeFromStream(record, 2, target->RootNode());
    ADD_FAILURE() << "the root was loaded";
  } catch (const plat::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("The root node cannot be loaded from stream."), std::string::npos);
  }
}

TEST_F(TreeStreamTest, FilesRoundTripAndAMissingFileChangesNothing) {
  const std::string file = (std::filesystem::temp_directory_path() / "treestream_test.bin").string();
  TBaseLazyTree* source = NumberedTree();
  Fill(source);
  source->SaveToFile(file);
  TBaseLazyTree* target = NumberedTree();
  target->LoadFromFile(file);
  EXPECT_EQ(Describe(target), Describe(source));
  std::filesystem::remove(file);
  // A missing file raises plat::Exception and leaves the tree as it was after the earlier load.
  EXPECT_THROW(target->LoadFromFile(file), plat::Exception);
  EXPECT_EQ(Describe(target), Describe(source));
}

TEST_F(TreeStreamTest, StringTreesCarryTheMainColumnTextUnlessItIsEmpty) {
  auto* source = MakeTree<TLazyStringTree>();
  source->SetRootNodeCount(3);
  const std::vector<std::u16string> texts = {u"Иван \"И\"", u"", u"x,y"};
  source->OnGetText = [&](TBaseLazyTree*, PLazyNode node, TColumnIndex, TVSTTextType, std::u16string& text) {
    // Node 1's text is empty, so of the three nodes only 0 and 2 get a caption chunk.
    text = texts[node->Index];
  };
  const Bytes bytes = Saved(source);
  // Anchor, base and a caption only for the nodes with text.
  const size_t bare = 8 + 8 + kBaseBodySize;
  // Each caption costs an 8-byte chunk header plus 2 bytes per UTF-16 unit of its text.
  EXPECT_EQ(bytes.size(), 16 + 3 * bare + 2 * 8 + 2 * (texts[0].size() + texts[2].size()));

  auto* target = MakeTree<TLazyStringTree>();
  std::vector<std::u16string> arrived;
  target->OnNewText = [&](TBaseLazyTree*, PLazyNode, TColumnIndex column, const std::u16string& text) {
    // Captions arrive through OnNewText with NoColumn, not a real column index.
    EXPECT_EQ(column, NoColumn);
    arrived.push_back(text);
  };
  plat::TMemoryStream stream(bytes);
  target->LoadFromStream(stream);
  EXPECT_EQ(target->RootNodeCount(), 3u);
  EXPECT_EQ(arrived, (std::vector<std::u16string>{texts[0], texts[2]}));

  // Without the option no caption travels.
  auto options = source->TreeOptions().StringOptions();
  options.Exclude(TLTStringOption::toSaveCaptions);
  source->TreeOptions().SetStringOptions(options);
  // With toSaveCaptions excluded, the size falls back to three bare records after the 16-byte
  // head.
  EXPECT_EQ(Saved(source).size(), 16 + 3 * bare);
}

}  // namespace
}  // namespace lazytree
