/*
 * Tests the packed-skin writer PackSkinEntries, the reader TzSkinConvertor and LoadPackedSkinFile
 * against each other. RawBlock builds a block by hand, field by field: the magic, a little-endian
 * 32-bit count, then each entry's name length, name, stated size and zlib stream. This lets any
 * one field be made wrong while the rest stay good. MalformedBlocks pairs each damaged block with
 * the family of exception it must raise, and the tests check that a failed reader is left empty
 * and can still unpack. File loading runs in a fresh temporary folder for each test.
 */
#include "skin/engine/zSkinPack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/LittleEndian.h"
#include "skin/engine/ZLibStreams.h"

namespace skin {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Compresses at level 9 into a buffer sized by compressBound, then shrinks it to the length
// compress2 wrote. EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in
// functions returning void.
Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
  out.resize(size);
  return out;
}

// Deterministic bytes that do not simply repeat every 256: i >> 5 changes the pattern every 32
// bytes, e.g. i = 33 gives (231 ^ 1) = 230.
Bytes Pattern(size_t size) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return out;
}

// An entry written field by field, so that each field can be made wrong.
struct RawEntry {
  std::string name;
  Bytes data;
  int32_t nameLength = -2;  // -2: the name's length
  int64_t size = -2;        // -2: the data's size
  Bytes zlib = {};          // empty: deflated data
};

// A count of -2 writes entries.size(). Any other count is written as given, so a negative one goes
// out as its 32-bit two's-complement pattern, e.g. -1 as FF FF FF FF. `tail` is appended after the
// last entry.
Bytes RawBlock(const std::vector<RawEntry>& entries, std::string magic = "SKzf", int64_t count = -2,
               const Bytes& tail = {}) {
  Bytes out(magic.begin(), magic.end());
  plat::le::Put32(out, static_cast<uint32_t>(count == -2 ? static_cast<int64_t>(entries.size()) : count));
  for (const RawEntry& e : entries) {
    plat::le::Put32(out, static_cast<uint32_t>(e.nameLength == -2 ? static_cast<int32_t>(e.name.size()) : e.nameLength));
    out.insert(out.end(), e.name.begin(), e.name.end());
    plat::le::Put32(out, static_cast<uint32_t>(e.size == -2 ? static_cast<int64_t>(e.data.size()) : e.size));
    // An entry's own zlib bytes replace the deflated data, so the stated size still comes from
    // `data` while the stream itself can be broken.
    const Bytes zlib = e.zlib.empty() ? Deflate(e.data) : e.zlib;
    out.insert(out.end(), zlib.begin(), zlib.end());
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// The two entries of a minimal good block: the options text and one 5000-byte image.
const RawEntry kOptions{"Options.dat", Text("[GLOBALINFO]\r\nVERSION=1.0\r\n")};
const RawEntry kMaster{"MASTER.BMP", Pattern(5000)};

// The state a reader must reach after any failure: no images, no options, no packed data and a
// count of 0. `label` names the failing case in the messages.
void ExpectEmpty(const TzSkinConvertor& reader, const std::string& label) {
  EXPECT_TRUE(reader.ImageItems.empty()) << label;
  EXPECT_EQ(reader.Options, nullptr) << label;
  EXPECT_EQ(reader.PackedData(), nullptr) << label;
  EXPECT_EQ(reader.ImageCount, 0) << label;
}

Bytes StreamBytes(const plat::TMemoryStream& s) { return s.Bytes(); }

TEST(PackSkinEntries, RoundTripsNamesAndBytes) {
  // A name that differs from MASTER.BMP only in letter case is kept as a separate image. The empty
  // entry checks that zero bytes survive the round trip.
  const std::vector<PackedSkinEntry> entries = {
      {"Options.dat", Text("[GLOBALINFO]\r\nAUTHOR=Quorvenda\r\n")},
      {"MASTER.BMP", Pattern(70000)},
      {"EMPTY.BMP", {}},
      {"Master.bmp", Pattern(3)},
  };
  const Bytes packed = PackSkinEntries(entries);
  ASSERT_GE(packed.size(), 16u);
  EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "SKzf");

  TzSkinConvertor reader;
  reader.SetPackedData(std::make_unique<plat::TMemoryStream>(packed));
  reader.Unpack();
  // The options entry is not counted, so three images are expected out of four entries.
  EXPECT_EQ(reader.ImageCount, 3);
  ASSERT_NE(reader.Options, nullptr);
  EXPECT_EQ(StreamBytes(*reader.Options), entries[0].Data);
  ASSERT_EQ(reader.ImageItems.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(reader.ImageItems[i].Name, entries[i + 1].Name);
    EXPECT_EQ(StreamBytes(*reader.ImageItems[i].Data), entries[i + 1].Data);
    // Each image stream must be left at position 0, ready to be read from its start.
    EXPECT_EQ(reader.ImageItems[i].Data->Position(), 0);
  }
}

TEST(PackSkinEntries, WritesLevelNineZlibStreams) {
  const std::vector<PackedSkinEntry> entries = {{"Options.dat", Text("[A]")}};
  const Bytes packed = PackSkinEntries(entries);
  // magic, N, L, "Options.dat", S, then the zlib header.
  const size_t header = 4 + 4 + 4 + 11 + 4;
  ASSERT_GT(packed.size(), header + 2);
  // The bytes 0x78 0xDA are the zlib header that marks the maximum-compression level.
  EXPECT_EQ(packed[header], 0x78);
  EXPECT_EQ(packed[header + 1], 0xDA);
}

TEST(PackSkinEntries, RefusesWhatTheReaderRefuses) {
  const std::vector<PackedSkinEntry> none = {{"MASTER.BMP", Pattern(10)}};
  // Both names are options names once letter case is ignored, so the block would hold two options
  // entries.
  const std::vector<PackedSkinEntry> two = {{"Options.dat", {}}, {"OPTIONS.DAT", {}}};
  EXPECT_THROW(PackSkinEntries(none), EPackedSkinError);
  EXPECT_THROW(PackSkinEntries(two), EPackedSkinError);
}

TEST(TzSkinConvertor, OptionsNameIgnoresLetterCase) {
  TzSkinConvertor reader;
  reader.SetPackedData(std::make_unique<plat::TMemoryStream>(RawBlock({{"OPTIONS.DAT", Text("x")}, kMaster})));
  reader.Unpack();
  ASSERT_NE(reader.Options, nullptr);
  EXPECT_EQ(StreamBytes(*reader.Options), Text("x"));
  EXPECT_EQ(reader.ImageCount, 1);
}

// The stated size 0 means an empty entry whose zlib stream inflates to nothing.
TEST(TzSkinConvertor, SizeZeroIsAnEmptyEntry) {
  TzSkinConvertor reader;
  // The empty entry sits between the other two, so a zero-size entry must not shift where the next
  // entry is read.
  reader.SetPackedData(std::make_unique<plat::TMemoryStream>(RawBlock({kOptions, {"EMPTY.BMP", {}}, kMaster})));
  reader.Unpack();
  ASSERT_EQ(reader.ImageItems.size(), 2u);
  EXPECT_EQ(reader.ImageItems[0].Data->Size(), 0);
  EXPECT_EQ(StreamBytes(*reader.ImageItems[1].Data), kMaster.data);
}

// `kind` selects the handler that must catch the error: NotPacked for ENotPackedSkin, Damaged for
// EPackedSkinError and Zlib for EZDecompressionError.
struct Malformed {
  const char* label;
  Bytes block;
  enum Kind { NotPacked, Damaged, Zlib } kind;
};

std::vector<Malformed> MalformedBlocks() {
  const Bytes good = RawBlock({kOptions, kMaster});
  Bytes truncatedStream = good;
  // Cutting 40 bytes ends the block inside MASTER.BMP's zlib stream. Cutting 2 bytes removes half
  // of its 4-byte check trailer.
  truncatedStream.resize(good.size() - 40);
  Bytes truncatedTrailer = good;
  truncatedTrailer.resize(good.size() - 2);
  Bytes badCheck = good;
  // Flipping the last trailer byte keeps the stream whole but spoils its check value, which is why
  // this case expects a zlib error.
  badCheck.back() ^= 0x55;
  RawEntry garbage = kMaster;
  garbage.zlib = {0x78, 0xDA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  RawEntry dictionary = kMaster;
  // A stream whose header asks for a preset dictionary.
  dictionary.zlib = {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00, 0, 0, 0, 1};
  // Takes the entry by value, so each case changes a copy and kMaster stays intact.
  auto with = [](RawEntry e, auto change) { change(e); return e; };
  // 5000, so the "one more" and "one less" cases state 5001 and 4999 bytes. The stated size must
  // match the inflated size exactly.
  const int32_t masterSize = static_cast<int32_t>(kMaster.data.size());

  return {
      {"magic XXXX", RawBlock({kOptions}, "XXXX"), Malformed::NotPacked},
      {"magic skzf", RawBlock({kOptions}, "skzf"), Malformed::NotPacked},
      {"magic SKZF", RawBlock({kOptions}, "SKZF"), Malformed::NotPacked},
      {"two bytes", Text("SK"), Malformed::NotPacked},
      {"empty", {}, Malformed::NotPacked},
      {"no count", Text("SKzf"), Malformed::Damaged},
      {"N negative", RawBlock({kOptions}, "SKzf", -1), Malformed::Damaged},
      {"N zero", RawBlock({}, "SKzf", 0), Malformed::Damaged},
      {"N huge", RawBlock({kOptions}, "SKzf", 0x7FFFFFFF), Malformed::Damaged},
      {"N one too many", RawBlock({kOptions, kMaster}, "SKzf", 3), Malformed::Damaged},
      {"L negative", RawBlock({kOptions, with(kMaster, [](RawEntry& e) { e.nameLength = -5; })}), Malformed::Damaged},
      {"L past end", RawBlock({kOptions, with(kMaster, [](RawEntry& e) { e.nameLength = 100000; })}), Malformed::Damaged},
      {"S negative", RawBlock({kOptions, with(kMaster, [](RawEntry& e) { e.size = -1; })}), Malformed::Damaged},
      {"S huge", RawBlock({kOptions, with(kMaster, [](RawEntry& e) { e.size = 0x7FFFFFFF; })}), Malformed::Damaged},
      {"S beyond the ratio", RawBlock({kOptions, with(kMaster, [](RawEntry& e) { e.size = 60 << 20; })}),
       Malformed::Damaged},
      {"S 0 for data", RawBlock({kOptions, with(kMaster, [](RawEntry& e) { e.size = 0; })}), Malformed::Damaged},
      {"S one more", RawBlock({kOptions, with(kMaster, [&](RawEntry& e) { e.size = masterSize + 1; })}),
       Malformed::Damaged},
      {"S one less", RawBlock({kOptions, with(kMaster, [&](RawEntry& e) { e.size = masterSize - 1; })}),
       Malformed::Damaged},
      {"truncated zlib", truncatedStream, Malformed::Damaged},
      {"truncated trailer", truncatedTrailer, Malformed::Damaged},
      {"bad check", badCheck, Malformed::Zlib},
      {"garbage zlib", RawBlock({kOptions, garbage}), Malformed::Zlib},
      {"dictionary", RawBlock({kOptions, dictionary}), Malformed::Zlib},
      {"trailing bytes", RawBlock({kOptions, kMaster}, "SKzf", -2, {0, 0, 0}), Malformed::Damaged},
      {"two options", RawBlock({kOptions, kMaster, kOptions}), Malformed::Damaged},
      {"no options", RawBlock({kMaster}), Malformed::Damaged},
  };
}

TEST(TzSkinConvertor, MalformedBlocksRaiseAndLeaveTheReaderEmpty) {
  for (const Malformed& m : MalformedBlocks()) {
    TzSkinConvertor reader;
    reader.SetPackedData(std::make_unique<plat::TMemoryStream>(m.block));
    // The narrower handlers come first. A std::exception of any other kind counts as a failure.
    try {
      reader.Unpack();
      ADD_FAILURE() << m.label << ": no error";
    } catch (const ENotPackedSkin& e) {
      EXPECT_EQ(m.kind, Malformed::NotPacked) << m.label << ": " << e.what();
      // The message text itself is part of what is checked.
      EXPECT_STREQ(e.what(), "Loaded data is not packed skin file") << m.label;
    } catch (const EPackedSkinError& e) {
      EXPECT_EQ(m.kind, Malformed::Damaged) << m.label << ": " << e.what();
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(m.kind, Malformed::Zlib) << m.label << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << m.label << ": unexpected " << e.what();
    }
    ExpectEmpty(reader, m.label);

    // Still usable: a good block unpacks afterwards.
    reader.SetPackedData(std::make_unique<plat::TMemoryStream>(RawBlock({kOptions, kMaster})));
    reader.Unpack();
    // A good block with options plus one image yields one item, which shows the failure left no
    // lasting state.
    EXPECT_EQ(reader.ImageItems.size(), 1u) << m.label;
  }
}

TEST(TzSkinConvertor, LentDataIsReadFromItsStartAndNotFreed) {
  plat::TMemoryStream stored(RawBlock({kOptions, kMaster}));
  // The lent stream is left at offset 9, but Unpack must still read the block from offset 0.
  stored.SetPosition(9);
  TzSkinConvertor reader;
  reader.LendPackedData(stored);
  reader.Unpack();
  EXPECT_EQ(reader.ImageItems.size(), 1u);
  reader.Clear();
  EXPECT_EQ(reader.PackedData(), nullptr);
  // The lent stream still holds all its bytes after Clear, so the reader did not free or empty it.
  EXPECT_EQ(stored.Size(), static_cast<int64_t>(RawBlock({kOptions, kMaster}).size()));
}

TEST(TzSkinConvertor, NoDataIsNotAPackedSkin) {
  TzSkinConvertor reader;
  EXPECT_THROW(reader.Unpack(), ENotPackedSkin);
}

class LoadPackedSkinFileTest : public ::testing::Test {
 protected:
  // The folder name combines the test name with a random number, so concurrent runs do not share
  // files.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("qv-skinpack-" + std::string(info->name()) + "-" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Uses the error_code overload of remove_all, so cleanup never throws from TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (dir_ / name).string();
    // The temporary ofstream is destroyed at the end of this statement, which closes the file
    // before the path is used.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  fs::path dir_;
};

TEST_F(LoadPackedSkinFileTest, MissingFileLeavesTheReaderAlone) {
  std::unique_ptr<TzSkinConvertor> reader;
  // A missing file neither throws nor creates a reader.
  LoadPackedSkinFile((dir_ / "none.skz").string(), reader, true);
  EXPECT_EQ(reader, nullptr);
}

TEST_F(LoadPackedSkinFileTest, UnpacksAndFreesTheData) {
  const std::string path = Write("a.skz", RawBlock({kOptions, kMaster}));
  std::unique_ptr<TzSkinConvertor> reader;
  // The last argument true drops the packed data once it is unpacked; false, below, keeps it in
  // the reader.
  LoadPackedSkinFile(path, reader, true);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ImageCount, 1);
  EXPECT_EQ(reader->PackedData(), nullptr);

  // Again into the same reader, keeping the data.
  LoadPackedSkinFile(path, reader, false);
  EXPECT_EQ(reader->ImageItems.size(), 1u);
  ASSERT_NE(reader->PackedData(), nullptr);
  EXPECT_EQ(reader->PackedData()->Size(), static_cast<int64_t>(fs::file_size(path)));
}

TEST_F(LoadPackedSkinFileTest, DamagedFileRaisesAndLeavesTheReaderEmpty) {
  Bytes block = RawBlock({kOptions, kMaster});
  block.resize(block.size() - 10);
  const std::string path = Write("bad.skz", block);
  std::unique_ptr<TzSkinConvertor> reader;
  // The good file is loaded first so the reader exists and is full before the failing load.
  LoadPackedSkinFile(Write("good.skz", RawBlock({kOptions, kMaster})), reader, false);
  EXPECT_THROW(LoadPackedSkinFile(path, reader, false), EPackedSkinError);
  ASSERT_NE(reader, nullptr);
  ExpectEmpty(*reader, "damaged file");
  // The damaged file must be read without being changed.
  EXPECT_EQ(fs::file_size(path), block.size());
}

}  // namespace
}  // namespace skin
