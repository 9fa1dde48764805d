// The clipboard under Wine: Unicode and ANSI round trips with Cyrillic text,
// formats kept together inside Open and Close, and a clipboard that another
// thread holds.
#include "platform/win/Clipboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

// The tests of this program run as parallel processes and share the one
// clipboard of the Wine session, so they take turns.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    turn_ = CreateMutexW(nullptr, FALSE, L"Local\\QuorvendaClipboardTests");
    ASSERT_NE(turn_, nullptr);
    const DWORD waited = WaitForSingleObject(turn_, 60000);
    ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
    owned_ = true;
  }
  void TearDown() override {
    if (owned_) ReleaseMutex(turn_);
    if (turn_) CloseHandle(turn_);
  }

 private:
  HANDLE turn_ = nullptr;
  bool owned_ = false;
};

// Another program holding the clipboard: a thread that opens it and keeps it
// until told to let go (or until `holdMs` has passed).
class Holder {
 public:
  explicit Holder(DWORD holdMs)
      : held_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, holdMs] {
      opened_ = OpenClipboard(nullptr) != FALSE;
      SetEvent(held_);
      WaitForSingleObject(release_, holdMs);
      if (opened_) CloseClipboard();
    });
    WaitForSingleObject(held_, INFINITE);
  }
  ~Holder() {
    SetEvent(release_);
    thread_.join();
    CloseHandle(held_);
    CloseHandle(release_);
  }
  bool Opened() const { return opened_; }

 private:
  HANDLE held_;
  HANDLE release_;
  bool opened_ = false;
  std::thread thread_;
};

TEST_F(ClipboardTest, UnicodeTextRoundTrip) {
  const std::u16string text = u"Имя пользователя: Пётр\r\nЛогин: petr";
  Clipboard().SetAsText(text);
  EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard().AsText(), text);
  // The system offers the same text in the ANSI code page.
  EXPECT_EQ(Clipboard().AnsiText(), WideToAnsi(text));
}

TEST_F(ClipboardTest, AnsiTextRoundTripInTheCodePage) {
  ASSERT_EQ(AnsiCodePage(), 1251u);
  const std::string text = Ansi(u8"логин\r\nпароль Ёё");
  ASSERT_EQ(text.size(), 16u);  // one byte per letter in 1251
  Clipboard().SetAnsiText(text);
  EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard().AnsiText(), text);
  EXPECT_EQ(Clipboard().AsText(), u"логин\r\nпароль Ёё");
}

TEST_F(ClipboardTest, EmptyTextAndClear) {
  Clipboard().SetAsText(u"");
  EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard().AsText(), u"");
  Clipboard().SetAsText(u"x");
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard().AsText(), u"");
  EXPECT_EQ(Clipboard().AnsiText(), "");
}

TEST_F(ClipboardTest, InsideOpenAndCloseFormatsAddUpOtherwiseEachReplaces) {
  Clipboard().Open();
  Clipboard().SetAsText(u"широкий");
  Clipboard().SetAnsiText("narrow");
  Clipboard().Close();
  EXPECT_EQ(Clipboard().AsText(), u"широкий");
  EXPECT_EQ(Clipboard().AnsiText(), "narrow");

  Clipboard().SetAsText(u"широкий");
  Clipboard().SetAnsiText("narrow");
  EXPECT_EQ(Clipboard().AsText(), u"narrow");
}

TEST_F(ClipboardTest, OpenWaitsWhileAnotherHolderLetsGoSoon) {
  Holder holder(200);
  ASSERT_TRUE(holder.Opened());
  Clipboard().SetAsText(u"после ожидания");
  EXPECT_EQ(Clipboard().AsText(), u"после ожидания");
}

TEST_F(ClipboardTest, OpenGivesUpWhenTheClipboardStaysHeld) {
  Holder holder(INFINITE);
  ASSERT_TRUE(holder.Opened());
  EXPECT_THROW(Clipboard().Open(), EClipboardException);
  EXPECT_FALSE(Clipboard().TryOpen());
  EXPECT_THROW(Clipboard().SetAsText(u"x"), EClipboardException);
}

}  // namespace
}  // namespace plat
