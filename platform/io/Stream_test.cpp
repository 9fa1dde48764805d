// Streams: memory and string semantics, file streams with share modes and
// their errors, and the atomic file writer's failure behaviour.
#include "platform/io/Stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Rewinds and reads exactly Size() bytes; ReadBuffer raises if fewer arrive.
std::string ReadAll(TStream& s) {
  s.SetPosition(0);
  std::string text(static_cast<size_t>(s.Size()), '\0');
  s.ReadBuffer(text.data(), text.size());
  return text;
}

void WriteText(TStream& s, const std::string& text) { s.WriteBuffer(text.data(), text.size()); }

TEST(MemoryStream, ReadsWritesAndSeeks) {
  TMemoryStream s;
  WriteText(s, "hello");
  // Writing moves the position with it: five bytes written leave it at 5.
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Size(), 5);
  s.SetPosition(0);
  char buffer[16] = {};
  EXPECT_EQ(s.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "hel");
  // After 3 of the 5 bytes, only 2 remain, and the next read gets 0.
  EXPECT_EQ(s.Read(buffer, 10), 2u);
  EXPECT_EQ(s.Read(buffer, 10), 0u);
  // End - 2 on a size of 5 gives 3, then Current + 1 gives 4, so 'P' overwrites the final 'o'.
  EXPECT_EQ(s.Seek(-2, SeekOrigin::End), 3);
  EXPECT_EQ(s.Seek(1, SeekOrigin::Current), 4);
  EXPECT_EQ(s.Write("P", 1), 1u);
  EXPECT_EQ(ReadAll(s), "hellP");
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
  TMemoryStream s(std::vector<uint8_t>{'a', 'b'});
  EXPECT_EQ(s.Seek(5, SeekOrigin::Begin), 5);
  EXPECT_EQ(s.Size(), 2);  // seeking alone does not grow the stream
  char buffer[4];
  // The position 5 lies past the size 2, so a read there yields nothing rather than failing.
  EXPECT_EQ(s.Read(buffer, 4), 0u);
  WriteText(s, "z");
  // The write at 5 fills positions 2, 3 and 4 with zeros before placing 'z'.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{'a', 'b', 0, 0, 0, 'z'}));
}

TEST(MemoryStream, SeekBeforeTheStartRaises) {
  TMemoryStream s;
  EXPECT_THROW(s.Seek(-1, SeekOrigin::Begin), EStreamError);
  EXPECT_THROW(s.Seek(-1, SeekOrigin::End), EStreamError);
  // A refused seek leaves the position where it was.
  EXPECT_EQ(s.Position(), 0);
}

TEST(StringStream, OverwritesInPlaceAndGrows) {
  TStringStream s("abcdef");
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(2);
  // Writing "XYZWV" at 2 overwrites "cdef" and grows the text by one byte to 7.
  WriteText(s, "XYZWV");
  EXPECT_EQ(s.DataString(), "abXYZWV");
  // End + 2 on a size of 7 gives 9, so '!' lands at 9 after two zero bytes, for a size of 10.
  s.Seek(2, SeekOrigin::End);
  WriteText(s, "!");
  EXPECT_EQ(s.DataString(), std::string("abXYZWV\0\0!", 10));
  EXPECT_EQ(ReadAll(s), s.DataString());
}

TEST(Stream, ReadBufferPastTheEndRaises) {
  TStringStream s("abc");
  char buffer[4];
  try {
    s.ReadBuffer(buffer, 4);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  // A zero-byte ReadBuffer at the end succeeds, but one more byte raises.
  s.SetPosition(0);
  s.ReadBuffer(buffer, 3);
  s.ReadBuffer(buffer, 0);
  EXPECT_THROW(s.ReadBuffer(buffer, 1), EReadError);
}

// A stream that takes only so many bytes, like a full disk.
class FullStream : public TMemoryStream {
 public:
  explicit FullStream(size_t room) : room_(room) {}
  // Clips each write to the room left; for example, with room 3, writing "abcd" stores 3 bytes,
  // and every later write stores 0.
  size_t Write(const void* buffer, size_t count) override {
    const size_t n = count < room_ ? count : room_;
    room_ -= n;
    return TMemoryStream::Write(buffer, n);
  }

 private:
  size_t room_;
};

TEST(Stream, WriteBufferThatCannotFinishRaises) {
  FullStream s(3);
  try {
    WriteText(s, "abcd");
    FAIL() << "no exception";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
  // The bytes that fit stay written even though the call raised.
  EXPECT_EQ(s.Size(), 3);
}

class FileStreamTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, named from the test name and a random number, so that runs do
  // not meet each other's files.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("qv-plat-") + info->name() + "-" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  // The error_code form keeps a failed cleanup from throwing out of TearDown.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // An ASCII name inside the test folder, as ANSI text.
  std::string Path(const std::string& name) const { return dir_.string() + "/" + name; }

  std::string Contents(const std::string& path) const {
    TFileStream s(path, FileMode::OpenRead, FileShare::DenyNone);
    return ReadAll(s);
  }

  // The stream is closed when the scope ends, so the file is complete and unlocked before the next
  // open.
  void Create(const std::string& path, const std::string& text) const {
    TFileStream s(path, FileMode::Create);
    WriteText(s, text);
  }

  // Lets the atomic-write tests check that no temporary file stays behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileStreamTest, CreateWriteAndReadBack) {
  const std::string path = Path("data.bin");
  EXPECT_FALSE(FileExists(path));
  Create(path, std::string("line\0two", 8));
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(Contents(path), std::string("line\0two", 8));

  {
    TFileStream s(path, FileMode::OpenReadWrite);
    EXPECT_EQ(s.Size(), 8);
    // Seek(-3, End) on 8 bytes gives 5. "TWO!" then overwrites 3 bytes and extends the file to 9.
    s.Seek(-3, SeekOrigin::End);
    EXPECT_EQ(s.Size(), 8);
    EXPECT_EQ(s.Position(), 5);  // Size leaves the position where it was
    WriteText(s, "TWO!");
    s.Flush();
  }
  EXPECT_EQ(Contents(path), std::string("line\0TWO!", 9));

  Create(path, "x");  // Create truncates
  EXPECT_EQ(Contents(path), "x");
  EXPECT_TRUE(DeleteFileAnsi(path));
  EXPECT_FALSE(FileExists(path));
  // Deleting a file that is already gone reports false instead of raising.
  EXPECT_FALSE(DeleteFileAnsi(path));
}

TEST_F(FileStreamTest, ReadingStopsAtTheEndOfTheFile) {
  const std::string path = Path("short.txt");
  Create(path, "ab");
  TFileStream s(path, FileMode::OpenRead);
  char buffer[4];
  EXPECT_EQ(s.Read(buffer, 4), 2u);
  EXPECT_EQ(s.Read(buffer, 4), 0u);
  s.SetPosition(0);
  // Only 2 bytes exist, so asking ReadBuffer for 3 raises.
  EXPECT_THROW(s.ReadBuffer(buffer, 3), EReadError);
}

TEST_F(FileStreamTest, CyrillicNameReachesTheFileSystem) {
  // Ansi converts the UTF-8 literal into the ANSI code page. The fs::exists check with a UTF-16
  // name proves that the file system received the right characters, not the ANSI bytes.
  const std::string path = Path(Ansi(u8"Проверка.txt"));
  Create(path, "ok");
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(Contents(path), "ok");
  EXPECT_TRUE(fs::exists(dir_ / fs::path(u"Проверка.txt")));
}

TEST_F(FileStreamTest, FoldersAreNotFiles) {
  const std::string file = Path("file.txt");
  Create(file, "x");
  // The test folder exists, but only as a folder, never as a file.
  EXPECT_FALSE(FileExists(dir_.string()));
  EXPECT_TRUE(FolderExists(dir_.string()));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_FALSE(FolderExists(Path("missing")));
}

TEST_F(FileStreamTest, OpeningAMissingFileNamesIt) {
  const std::string path = Path("missing.txt");
  try {
    TFileStream s(path, FileMode::OpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    const std::string prefix = "Cannot open file \"" + path + "\". ";
    // The message must start with the exact prefix. The system text after it must be non-empty,
    // with no trailing period and no line breaks.
    ASSERT_EQ(e.Message().compare(0, prefix.size(), prefix), 0) << e.Message();
    const std::string system = e.Message().substr(prefix.size());
    EXPECT_FALSE(system.empty());
    EXPECT_NE(system.back(), '.');
    EXPECT_EQ(system.find_first_of("\r\n"), std::string::npos);
  }
  // OpenReadWrite does not create a missing file either.
  EXPECT_THROW(TFileStream(path, FileMode::OpenReadWrite), EFOpenError);
}

TEST_F(FileStreamTest, CreatingInAMissingFolderRaisesCreateError) {
  // Create cannot make a missing folder, so the failure is a create error that names the path.
  const std::string path = Path("no-such-folder/new.txt");
  try {
    TFileStream s(path, FileMode::Create);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    const std::string prefix = "Cannot create file \"" + path + "\". ";
    EXPECT_EQ(e.Message().compare(0, prefix.size(), prefix), 0) << e.Message();
    EXPECT_GT(e.Message().size(), prefix.size());
  }
}

// Natively the share modes are advisory locks, which our own opens honour.
TEST_F(FileStreamTest, ExclusiveOpenKeepsOthersOut) {
  const std::string path = Path("locked.txt");
  Create(path, "data");
  {
    TFileStream held(path, FileMode::OpenReadWrite, FileShare::Exclusive);
    // While the Exclusive open is alive, both a DenyNone open and another Exclusive open fail.
    EXPECT_THROW(TFileStream(path, FileMode::OpenRead, FileShare::DenyNone), EFOpenError);
    EXPECT_THROW(TFileStream(path, FileMode::OpenRead, FileShare::Exclusive), EFOpenError);
  }
  // Once held is destroyed, the file opens again and its content is unchanged.
  EXPECT_EQ(Contents(path), "data");
}

// Only a file that another handle holds is told apart as held: that is the
// one failure a waiting caller may outlast.
TEST_F(FileStreamTest, OnlyAFileHeldElsewhereIsReportedAsHeld) {
  const std::string held = Path("held.txt");
  const std::string folder = Path("a-folder");
  Create(held, "data");
  fs::create_directories(folder);
  // The holder keeps an Exclusive lock for the whole test, so both held cases collide with it.
  const TFileStream holder(held, FileMode::Create, FileShare::Exclusive);
  const struct {
    const char* what;
    std::string path;
    FileMode mode;
    bool expectHeld;
  } cases[] = {
      {"held, create", held, FileMode::Create, true},
      {"held, open", held, FileMode::OpenRead, true},
      {"missing folder", Path("no-such-folder/new.txt"), FileMode::Create, false},
      {"missing file", Path("missing.txt"), FileMode::OpenRead, false},
      {"a folder by the name", folder, FileMode::Create, false},
  };
  for (const auto& c : cases) {
    // Names the case in any failure message, and ADD_FAILURE lets the loop continue to the
    // remaining cases.
    SCOPED_TRACE(c.what);
    try {
      TFileStream s(c.path, c.mode, FileShare::Exclusive);
      ADD_FAILURE() << "opened";
    } catch (const EFileStreamError& e) {
      // Only the two cases blocked by the holder may report HeldElsewhere; missing paths and a
      // folder must not.
      EXPECT_EQ(e.HeldElsewhere(), c.expectHeld) << e.Message();
    }
  }
}

TEST_F(FileStreamTest, SharedOpensCoexist) {
  const std::string path = Path("shared.txt");
  Create(path, "data");
  TFileStream first(path, FileMode::OpenRead, FileShare::DenyNone);
  // Two DenyNone opens coexist, even one with write access, but an Exclusive open must fail while
  // they are open.
  TFileStream second(path, FileMode::OpenReadWrite, FileShare::DenyNone);
  EXPECT_EQ(ReadAll(first), "data");
  EXPECT_THROW(TFileStream(path, FileMode::OpenRead, FileShare::Exclusive), EFOpenError);
}

TEST_F(FileStreamTest, ReplaceFileWithMovesOverTheTarget) {
  const std::string source = Path("new.txt"), target = Path("old.txt");
  Create(source, "new");
  Create(target, "old");
  ReplaceFileWith(source, target);
  EXPECT_FALSE(FileExists(source));
  EXPECT_EQ(Contents(target), "new");
  // A missing source raises a create error and leaves the target as it was.
  EXPECT_THROW(ReplaceFileWith(Path("absent.txt"), target), EFCreateError);
  EXPECT_EQ(Contents(target), "new");
}

#ifdef _WIN32
// Windows refuses to move over a file another handle holds: a reader that
// lets go within a second is waited for, one that keeps it fails the move
// and both files stay as they were.
TEST_F(FileStreamTest, ReplaceFileWithWaitsForAReaderThatLetsGoSoon) {
  const std::string source = Path("new.txt"), target = Path("old.txt");
  Create(source, "new");
  Create(target, "old");
  // The Exclusive reader makes every move fail until it is released.
  auto reader = std::make_unique<TFileStream>(target, FileMode::OpenRead, FileShare::Exclusive);
  std::thread letGo([&] {
    // Releasing after 200 ms falls well inside the roughly one second that ReplaceFileWith keeps
    // retrying.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    reader.reset();
  });
  EXPECT_NO_THROW(ReplaceFileWith(source, target));
  letGo.join();
  EXPECT_EQ(Contents(target), "new");
  EXPECT_FALSE(FileExists(source));

  Create(source, "newer");
  {
    // This keeper stays open through every attempt, so the move gives up, and both files keep
    // their content.
    const TFileStream keeper(target, FileMode::OpenRead, FileShare::Exclusive);
    EXPECT_THROW(ReplaceFileWith(source, target), EFCreateError);
  }
  EXPECT_EQ(Contents(source), "newer");
  EXPECT_EQ(Contents(target), "new");
}
#endif

TEST_F(FileStreamTest, WriteFileAtomicallyReplacesOrCreates) {
  const std::string path = Path("settings.xml");
  WriteFileAtomically(path, [](TStream& s) { WriteText(s, "first"); });
  EXPECT_EQ(Contents(path), "first");
  WriteFileAtomically(path, [](TStream& s) { WriteText(s, "second, longer"); });
  EXPECT_EQ(Contents(path), "second, longer");
  // The listing shows only the target, so no temporary file is left after either write.
  EXPECT_EQ(Listing(), std::vector<std::string>{"settings.xml"});
}

TEST_F(FileStreamTest, WriteFileAtomicallyFailingMidwayLeavesTheOriginal) {
  const std::string path = Path("settings.xml");
  const std::string original("original\0bytes\xFF", 15);
  Create(path, original);
  // An exception thrown by the callback partway through passes out unchanged.
  EXPECT_THROW(WriteFileAtomically(path,
                                   [](TStream& s) {
                                     WriteText(s, "half of the new ");
                                     throw std::runtime_error("disk gone");
                                   }),
               std::runtime_error);
  // The original bytes, including the zero byte and 0xFF, survive the failed write.
  EXPECT_EQ(Contents(path), original);
  EXPECT_EQ(Listing(), std::vector<std::string>{"settings.xml"});

  // Our own exceptions pass on unchanged as well.
  try {
    // An EReadError from inside the callback also arrives with its own type and message.
    WriteFileAtomically(path, [](TStream& s) {
      TStringStream empty;
      char c;
      empty.ReadBuffer(&c, 1);
    });
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_EQ(Contents(path), original);
  EXPECT_EQ(Listing(), std::vector<std::string>{"settings.xml"});
}

TEST_F(FileStreamTest, WriteFileAtomicallyIntoAMissingFolderRaises) {
  const std::string path = Path("absent/settings.xml");
  bool called = false;
  try {
    WriteFileAtomically(path, [&](TStream&) { called = true; });
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    const std::string prefix = "Cannot create file \"" + path + "\". ";
    EXPECT_EQ(e.Message().compare(0, prefix.size(), prefix), 0) << e.Message();
  }
  // The failure comes before the callback runs, and the test folder stays empty.
  EXPECT_FALSE(called);
  EXPECT_TRUE(Listing().empty());
}

}  // namespace
}  // namespace plat
