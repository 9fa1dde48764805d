// Handle streams over a pipe (short reads, the closed writer as the end, no
// seeking) and over a file handle (seeking and sizes).
#include "platform/io/HandleStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

// Deleter that lets std::unique_ptr close a system handle, so the pipe and file handles are closed
// when a test ends, even after a failed ASSERT returns early.
struct HandleCloser {
  void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

TEST(HandleStream, PipeReadsWhatIsThereAndEndsWhenTheWriterCloses) {
  // CreatePipe fills both ends of an anonymous pipe; the size 0 asks for the system's default
  // buffer.
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  UniqueHandle reader(readEnd), writer(writeEnd);
  // Both streams borrow their handles, while the UniqueHandle objects above keep ownership and do
  // the closing.
  THandleStream out(writer.get());
  THandleStream in(reader.get());
  EXPECT_EQ(in.Handle(), reader.get());

  out.WriteBuffer("hello", 5);
  char buffer[16] = {};
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 5u);  // what the pipe has, without blocking for more
  EXPECT_EQ(std::string(buffer, 5), "hello");
  // A pipe handle cannot seek, so the base stream's seek error comes through.
  EXPECT_THROW(in.Seek(0, SeekOrigin::Begin), EStreamError);

  out.WriteBuffer("!", 1);
  // Closing the write end makes reads fail with ERROR_BROKEN_PIPE once the pipe is drained, and
  // Read maps that to 0.
  writer.reset();
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 1u);
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);
  // ReadBuffer treats the 0 from Read as too few bytes and raises.
  EXPECT_THROW(in.ReadBuffer(buffer, 1), EReadError);
}

TEST(HandleStream, FileHandleSeeksAndSizes) {
  // The process id in the name keeps test runs in separate processes from sharing one file.
  const std::wstring path =
      (std::filesystem::temp_directory_path() /
       ("qv-handle-" + std::to_string(GetCurrentProcessId()) + ".bin"))
          .wstring();
  // Share mode 0 holds the file exclusively, CREATE_ALWAYS truncates any leftover, and
  // FILE_FLAG_DELETE_ON_CLOSE removes the file when the UniqueHandle closes it.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null.
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
  THandleStream s(file.get());
  s.WriteBuffer("abcdef", 6);
  // THandleStream has no Size of its own, so TStream::Size seeks to the end and back; the next
  // check shows the position was restored to 6.
  EXPECT_EQ(s.Size(), 6);
  EXPECT_EQ(s.Position(), 6);
  // End-relative: 6 - 4 = 2.
  EXPECT_EQ(s.Seek(-4, SeekOrigin::End), 2);
  char buffer[4] = {};
  s.ReadBuffer(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  EXPECT_EQ(s.Read(buffer, 4), 0u);
  EXPECT_THROW(s.Seek(-1, SeekOrigin::Begin), EStreamError);
}

}  // namespace
}  // namespace plat
