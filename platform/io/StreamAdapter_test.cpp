// The stream adapter through its COM interface: reading, writing, seeking,
// Stat, copying to another stream, growing, reference counting and the
// error codes of what it refuses.
#include "platform/io/StreamAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/io/ReadOnlyStream.h"

namespace plat {
namespace {

// Deleter that drops one COM reference instead of calling delete.
struct Releaser {
  void operator()(IUnknown* object) const noexcept { object->Release(); }
};
using StreamRef = std::unique_ptr<IStream, Releaser>;

// Builds the LARGE_INTEGER that IStream::Seek takes by value.
LARGE_INTEGER Move(LONGLONG value) {
  LARGE_INTEGER move;
  move.QuadPart = value;
  return move;
}

// Builds the ULARGE_INTEGER counts that SetSize, CopyTo and LockRegion take.
ULARGE_INTEGER Count(ULONGLONG value) {
  ULARGE_INTEGER count;
  count.QuadPart = value;
  return count;
}

// Copies the memory stream's bytes into a string for comparison.
std::string Text(const TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

TEST(StreamAdapter, ReadsWritesSeeksAndStatsTheStream) {
  TMemoryStream memory;
  // The adapter borrows memory, and the StreamRef holds its one initial reference.
  StreamRef stream(TStreamAdapter::Create(memory));
  ULONG done = 0;
  EXPECT_EQ(stream->Write("hello world", 11, &done), S_OK);
  EXPECT_EQ(done, 11u);
  EXPECT_EQ(Text(memory), "hello world");

  ULARGE_INTEGER position;
  EXPECT_EQ(stream->Seek(Move(0), STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 0u);
  char buffer[16] = {};
  EXPECT_EQ(stream->Read(buffer, 5, &done), S_OK);
  EXPECT_EQ(std::string(buffer, done), "hello");
  // End-relative over 11 bytes: 11 - 5 = 6.
  EXPECT_EQ(stream->Seek(Move(-5), STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 6u);
  // 6 + 2 = 8, so only bytes 8 to 10 remain.
  EXPECT_EQ(stream->Seek(Move(2), STREAM_SEEK_CUR, &position), S_OK);
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &done), S_OK);  // fewer bytes at the end
  EXPECT_EQ(std::string(buffer, done), "rld");
  // At the end the read still succeeds with no bytes, and a null count pointer is allowed.
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, nullptr), S_OK);

  STATSTG stat;
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
  EXPECT_EQ(stat.cbSize.QuadPart, 11u);
  // Stat zeroes the whole structure, so no name is returned even with STATFLAG_DEFAULT.
  EXPECT_EQ(stat.pwcsName, nullptr);
}

TEST(StreamAdapter, CopyToWritesTheRestIntoAnotherStream) {
  TMemoryStream source(std::vector<uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7'});
  TMemoryStream target;
  StreamRef from(TStreamAdapter::Create(source));
  StreamRef to(TStreamAdapter::Create(target));
  // Starts the copy at '2', so 6 bytes remain.
  from->Seek(Move(2), STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER read, written;
  EXPECT_EQ(from->CopyTo(to.get(), Count(4), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 4u);
  EXPECT_EQ(written.QuadPart, 4u);
  // Asks for 100 bytes, but only "67" is left; the copy stops at the end and still returns S_OK.
  EXPECT_EQ(from->CopyTo(to.get(), Count(100), &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 2u);
  EXPECT_EQ(Text(target), "234567");
}

TEST(StreamAdapter, SetSizeGrowsWithZerosButCannotShrink) {
  TMemoryStream memory(std::vector<uint8_t>{'a', 'b'});
  StreamRef stream(TStreamAdapter::Create(memory));
  stream->Seek(Move(1), STREAM_SEEK_SET, nullptr);
  // Size 2 grows to 5: a zero is written at offset 4, and the stream zero-fills the gap.
  EXPECT_EQ(stream->SetSize(Count(5)), S_OK);
  EXPECT_EQ(memory.Bytes(), (std::vector<uint8_t>{'a', 'b', 0, 0, 0}));
  EXPECT_EQ(memory.Position(), 1);  // the position stays
  // Setting the current size again is a no-op.
  EXPECT_EQ(stream->SetSize(Count(5)), S_OK);
  // 1 is below the current 5, and the adapter cannot shrink a stream.
  EXPECT_EQ(stream->SetSize(Count(1)), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(memory.Size(), 5);
}

TEST(StreamAdapter, RefusalsBecomeErrorCodes) {
  const char text[] = "fixed";
  ReadOnlyMemoryStream readOnly(text, 5);
  StreamRef stream(TStreamAdapter::Create(readOnly));
  // Preset to a nonzero value to show that Write clears the count before it fails.
  ULONG done = 7;
  // The read-only stream raises on write, and the adapter turns that into STG_E_CANTSAVE.
  EXPECT_EQ(stream->Write("x", 1, &done), STG_E_CANTSAVE);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(stream->Read(nullptr, 1, &done), STG_E_INVALIDPOINTER);
  // -1 from the start makes the stream raise its seek error, which becomes STG_E_INVALIDFUNCTION.
  EXPECT_EQ(stream->Seek(Move(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
  // 7 is none of the three STREAM_SEEK_* values.
  EXPECT_EQ(stream->Seek(Move(0), 7, nullptr), STG_E_INVALIDFUNCTION);
  // Growing to 9 needs a write at offset 8, which the read-only stream refuses.
  EXPECT_EQ(stream->SetSize(Count(9)), STG_E_MEDIUMFULL);
  EXPECT_EQ(stream->LockRegion(Count(0), Count(1), LOCK_WRITE), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
  // Preset to a non-null value to show that Clone clears it.
  IStream* clone = stream.get();
  EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
  EXPECT_EQ(clone, nullptr);
  EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
}

// Tells when it is destroyed.
class WatchedStream : public TMemoryStream {
 public:
  explicit WatchedStream(bool& destroyed) : destroyed_(destroyed) {}
  ~WatchedStream() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// Counts: Create gives 1, each successful QueryInterface adds one (3), the refused one adds none,
// and AddRef makes 4.
TEST(StreamAdapter, InterfacesShareOneCountAndTheLastReleaseFreesAnOwnedStream) {
  bool destroyed = false;
  IStream* stream = TStreamAdapter::Create(std::make_unique<WatchedStream>(destroyed));
  void* unknown = nullptr;
  void* sequential = nullptr;
  // Non-null beforehand, so the check below proves a refusal clears the pointer.
  void* other = &unknown;
  EXPECT_EQ(stream->QueryInterface(__uuidof(IUnknown), &unknown), S_OK);
  EXPECT_EQ(stream->QueryInterface(__uuidof(ISequentialStream), &sequential), S_OK);
  EXPECT_EQ(stream->QueryInterface(__uuidof(IPersistStream), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // Every supported interface hands out the same object pointer.
  EXPECT_EQ(static_cast<IUnknown*>(unknown), static_cast<IUnknown*>(stream));
  EXPECT_EQ(stream->AddRef(), 4u);
  EXPECT_EQ(stream->Release(), 3u);
  EXPECT_EQ(static_cast<ISequentialStream*>(sequential)->Release(), 2u);
  EXPECT_EQ(static_cast<IUnknown*>(unknown)->Release(), 1u);
  EXPECT_FALSE(destroyed);
  // The last Release deletes the adapter, and the owned WatchedStream with it.
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace plat
