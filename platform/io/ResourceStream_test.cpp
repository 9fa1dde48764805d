// Resource streams over this program's own resources: by name, by number
// and by a type of its own, the missing-resource error and write refusal.
#include "platform/io/ResourceStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace plat {
namespace {

// Sizes the string from Size and fills it with ReadBuffer, which raises if the stream gives fewer
// bytes.
std::string ReadAll(TStream& s) {
  std::string bytes(static_cast<size_t>(s.Size()), '\0');
  s.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

TEST(ResourceStream, ReadsResourcesByNameNumberAndType) {
  // A null module means this test program, so these resources must be built into it.
  TResourceStream byName(nullptr, "QVTEST_TEXT", RT_RCDATA);
  // The resource is 16 bytes ending in a zero byte, so the expected string is built with an
  // explicit length.
  EXPECT_EQ(ReadAll(byName), std::string("Hello, resource\0", 16));

  TResourceStream byNumber(nullptr, 101, RT_RCDATA);
  EXPECT_EQ(ReadAll(byNumber), "numbered");
  // "#101" names the same resource as the number 101, and the program's own module handle acts the
  // same as null.
  TResourceStream byNumberText(GetModuleHandleW(nullptr), "#101", RT_RCDATA);
  EXPECT_EQ(ReadAll(byNumberText), "numbered");

  TResourceStream custom(nullptr, "qvtest_custom", L"QVDATA");  // names match in any case
  EXPECT_EQ(ReadAll(custom), std::string("\x01\x02\x03\x04", 4));
}

TEST(ResourceStream, MissingResourceRaisesResNotFound) {
  struct Case {
    std::function<void()> open;
    const char* message;
  };
  // The message shows the name as given, or the number in decimal.
  const Case cases[] = {
      {[] { TResourceStream s(nullptr, "NOPE", RT_RCDATA); }, "Resource NOPE not found"},
      {[] { TResourceStream s(nullptr, 102, RT_RCDATA); }, "Resource 102 not found"},
      {[] { TResourceStream s(nullptr, "QVTEST_TEXT", RT_BITMAP); },
       "Resource QVTEST_TEXT not found"},
  };
  for (const Case& c : cases) {
    try {
      c.open();
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(ResourceStream, WritesAreRefused) {
  TResourceStream s(nullptr, "QVTEST_TEXT", RT_RCDATA);
  // Even at the end, where a memory stream would grow, the write is refused.
  s.Seek(0, SeekOrigin::End);
  try {
    s.WriteBuffer("x", 1);
    ADD_FAILURE() << "no exception";
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Can't write to a read-only resource stream");
  }
  // Still 16 bytes, and the contents below are intact.
  EXPECT_EQ(s.Size(), 16);
  s.SetPosition(0);
  EXPECT_EQ(ReadAll(s).substr(0, 5), "Hello");
}

}  // namespace
}  // namespace plat
