#include "tree/TextBuffers.h"

#include <gtest/gtest.h>

#include <string>

namespace lazytree {
namespace {

TEST(TextBuffers, WideBufferAppendsTextAndNewLines) {
  TWideBufferedString buffer;
  EXPECT_EQ(buffer.AsString(), u"");
  EXPECT_EQ(buffer.Capacity(), 0u);
  buffer.Add(u"abc");
  buffer.AddNewLine();
  buffer.Add(u"d");
  EXPECT_EQ(buffer.AsString(), std::u16string(u"abc\r\nd"));
  EXPECT_EQ(buffer.AsString().size(), 6u);
  EXPECT_EQ(buffer.Capacity(), 4096u);
}

TEST(TextBuffers, AnsiBufferAppendsTheSameSixBytes) {
  TBufferedAnsiString buffer;
  buffer.Add("abc");
  buffer.AddNewLine();
  buffer.Add("d");
  EXPECT_EQ(buffer.AsString(), std::string("abc\r\nd"));
  // Bytes of the system code page pass through unchanged.
  buffer.Add("\xC0\xFF");
  EXPECT_EQ(buffer.AsString(), std::string("abc\r\nd\xC0\xFF"));
}

TEST(TextBuffers, OneLongTextGrowsTheBlockAsOftenAsNeeded) {
  // 4096 elements do not fit a 4096-element block: the text must leave room.
  const struct {
    size_t length;
    size_t capacity;
  } cases[] = {{0, 4096}, {4095, 4096}, {4096, 8192}, {10000, 12288}, {12288, 16384}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    TWideBufferedString wide;
    const std::u16string wideText(c.length, u'\x0416');
    wide.Add(wideText);
    EXPECT_EQ(wide.Capacity(), c.capacity);
    EXPECT_EQ(wide.AsString(), wideText);

    TBufferedAnsiString ansi;
    const std::string ansiText(c.length, 'x');
    ansi.Add(ansiText);
    EXPECT_EQ(ansi.Capacity(), c.capacity);
    EXPECT_EQ(ansi.AsString(), ansiText);
  }
}

TEST(TextBuffers, AppendsKeepEarlierTextAcrossGrowth) {
  TWideBufferedString buffer;
  std::u16string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::u16string cell = u"cell" + std::u16string(static_cast<size_t>(i % 7), u'-');
    buffer.Add(cell);
    buffer.AddNewLine();
    expected += cell + u"\r\n";
  }
  EXPECT_EQ(buffer.AsString(), expected);
  EXPECT_EQ(buffer.Capacity() % 4096, 0u);
  EXPECT_GT(buffer.Capacity(), expected.size());
}

// A new line needs more free room than its two elements: the 8-bit buffer
// grows at 2 free bytes, the wide one at 4 free characters.
TEST(TextBuffers, NewLineGrowsTheBlockBeforeItRunsFull) {
  const struct {
    size_t used;
    size_t ansiCapacity;
    size_t wideCapacity;
  } cases[] = {
      {4091, 4096, 4096},  // 5 free
      {4092, 4096, 8192},  // 4 free: enough for the 8-bit buffer only
      {4093, 4096, 8192},  // 3 free
      {4094, 8192, 8192},  // 2 free: both grow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.used);
    TBufferedAnsiString ansi;
    ansi.Add(std::string(c.used, 'a'));
    ASSERT_EQ(ansi.Capacity(), 4096u);
    ansi.AddNewLine();
    EXPECT_EQ(ansi.Capacity(), c.ansiCapacity);
    EXPECT_EQ(ansi.AsString(), std::string(c.used, 'a') + "\r\n");

    TWideBufferedString wide;
    wide.Add(std::u16string(c.used, u'a'));
    ASSERT_EQ(wide.Capacity(), 4096u);
    wide.AddNewLine();
    EXPECT_EQ(wide.Capacity(), c.wideCapacity);
    EXPECT_EQ(wide.AsString(), std::u16string(c.used, u'a') + u"\r\n");
  }
}

}  // namespace
}  // namespace lazytree
