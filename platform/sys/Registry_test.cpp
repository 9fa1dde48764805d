// The registry wrapper under Wine: opening and creating keys by relative and
// absolute paths, typed value round trips, type mismatches and refused
// writes, and the console's own key under HKEY_LOCAL_MACHINE.
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Each test works below its own key, named with the process id, since
// tests run in parallel and several checkouts may share the Wine prefix.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id make the key, for example "...\OpensRelative...-1234".
    // ConsoleKeyUnderLocalMachine takes the id back from after the last '-'.
    key_ = "Software\\QuorvendaTest\\" + std::string(info->name()) + "-" +
           std::to_string(GetCurrentProcessId());
  }
  void TearDown() override {
    // A fresh object with the default root, so the absolute path reaches the test's key whatever
    // key the test left open.
    TRegistry cleaner;
    cleaner.DeleteKey("\\" + key_);
    // The parent goes once no other test uses it; it fails while one does.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QuorvendaTest");
  }

  // Passes only when the action raises ERegistryException with exactly this message; an exception
  // of another type passes on to the test.
  static void ExpectRaise(const std::function<void()>& action, const std::string& message) {
    try {
      action();
      ADD_FAILURE() << "no exception, expected " << message;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }

  std::string key_;
};

TEST_F(RegistryTest, OpensRelativeAndAbsolutePathsCreatingOnlyWhenAsked) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_EQ(reg.Access(), static_cast<REGSAM>(KEY_ALL_ACCESS));
  EXPECT_FALSE(reg.KeyExists(key_));
  // The key does not exist yet, so opening without creating fails and leaves no key open.
  EXPECT_FALSE(reg.OpenKey(key_, false));
  EXPECT_EQ(reg.CurrentKey(), nullptr);

  ASSERT_TRUE(reg.OpenKey(key_, true));
  EXPECT_NE(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), key_);
  // The trailing separator is dropped, and the path is joined onto the open key's path.
  ASSERT_TRUE(reg.OpenKey("Child\\", true));  // relative to the open key
  EXPECT_EQ(reg.CurrentPath(), key_ + "\\Child");
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  EXPECT_EQ(reg.CurrentPath(), key_ + "\\Child");  // a failed open keeps the key
  // A leading separator starts from the root, not from Child.
  ASSERT_TRUE(reg.OpenKey("\\" + key_, false));
  EXPECT_EQ(reg.CurrentPath(), key_);
  EXPECT_TRUE(reg.KeyExists("Child"));
  EXPECT_TRUE(reg.KeyExists("\\" + key_ + "\\Child"));

  reg.CloseKey();
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), "");
  // With no key open, a relative path starts from the root.
  EXPECT_TRUE(reg.OpenKeyReadOnly(key_ + "\\Child"));
  EXPECT_EQ(reg.CurrentPath(), key_ + "\\Child");
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypesAndSizes) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(key_, true));
  // Text outside ASCII, converted to the ANSI code page, checks that the conversion round trips.
  const std::string password = Ansi("Пароль-1");
  reg.WriteString("DataSet", password);
  reg.WriteString("Empty", "");
  reg.WriteInteger("Count", -5);
  reg.WriteBool("NotAuth", true);
  reg.WriteBool("AddMoney", false);
  const uint8_t bytes[] = {0, 1, 0xFE, 0xFF};
  reg.WriteBinaryData("Blob", bytes, sizeof bytes);

  EXPECT_EQ(reg.ReadString("DataSet"), password);
  EXPECT_EQ(reg.ReadString("Empty"), "");
  EXPECT_EQ(reg.ReadInteger("Count"), -5);
  EXPECT_TRUE(reg.ReadBool("NotAuth"));
  EXPECT_FALSE(reg.ReadBool("AddMoney"));
  EXPECT_EQ(reg.ReadBinaryData("Blob"), std::vector<uint8_t>(bytes, bytes + sizeof bytes));

  struct Case {
    const char* name;
    TRegDataType type;
    int size;
  };
  // Strings are stored as UTF-16 with a terminator: eight characters take 2 * (8 + 1) = 18 bytes
  // when each ANSI byte becomes one wide character. DWORDs take 4 bytes, and a missing value gives
  // rdUnknown and -1.
  const Case cases[] = {
      {"DataSet", TRegDataType::rdString, static_cast<int>(2 * (password.size() + 1))},
      {"NotAuth", TRegDataType::rdInteger, 4},
      {"Count", TRegDataType::rdInteger, 4},
      {"Blob", TRegDataType::rdBinary, 4},
      {"Missing", TRegDataType::rdUnknown, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reg.GetDataType(c.name), c.type) << c.name;
    EXPECT_EQ(reg.GetDataSize(c.name), c.size) << c.name;
  }

  std::vector<std::string> names = reg.GetValueNames();
  // Sorted so that the check does not depend on the order of enumeration.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AddMoney", "Blob", "Count", "DataSet", "Empty",
                                             "NotAuth"}));
  EXPECT_TRUE(reg.DeleteValue("DataSet"));
  // A second delete of the same value fails because it is gone.
  EXPECT_FALSE(reg.DeleteValue("DataSet"));
  EXPECT_FALSE(reg.ValueExists("DataSet"));
  EXPECT_TRUE(reg.ValueExists("NotAuth"));
}

TEST_F(RegistryTest, WrongOrMissingTypesRaiseInvalidDataType) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(key_, true));
  reg.WriteString("NotAuth", "1");
  reg.WriteInteger("PassSettings", 1);
  const uint8_t eight[8] = {};
  reg.WriteBinaryData("Wide", eight, sizeof eight);

  // Each read checks the stored type. A string is neither a DWORD nor binary, a DWORD is not text,
  // and an 8-byte binary is not a 4-byte DWORD. The missing ShowPass fails every typed read except
  // ReadString.
  ExpectRaise([&] { reg.ReadBool("NotAuth"); }, "Invalid data type for 'NotAuth'");
  ExpectRaise([&] { reg.ReadInteger("NotAuth"); }, "Invalid data type for 'NotAuth'");
  ExpectRaise([&] { reg.ReadString("PassSettings"); }, "Invalid data type for 'PassSettings'");
  ExpectRaise([&] { reg.ReadBinaryData("NotAuth"); }, "Invalid data type for 'NotAuth'");
  ExpectRaise([&] { reg.ReadInteger("Wide"); }, "Invalid data type for 'Wide'");
  ExpectRaise([&] { reg.ReadBool("ShowPass"); }, "Invalid data type for 'ShowPass'");
  ExpectRaise([&] { reg.ReadBinaryData("ShowPass"); }, "Invalid data type for 'ShowPass'");
  EXPECT_EQ(reg.ReadString("ShowPass"), "");  // a missing text reads as empty
}

TEST_F(RegistryTest, KeyOpenedReadOnlyRefusesWrites) {
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(key_, true));
  writer.WriteBool("ShowPass", true);

  TRegistry reader;
  // The read-only key still reads the value. Writes and deletes through it fail, while the
  // writable object sees the value unchanged.
  ASSERT_TRUE(reader.OpenKeyReadOnly(key_));
  EXPECT_TRUE(reader.ReadBool("ShowPass"));
  ExpectRaise([&] { reader.WriteBool("ShowPass", false); }, "Failed to set data for 'ShowPass'");
  ExpectRaise([&] { reader.WriteString("DataSet", "x"); }, "Failed to set data for 'DataSet'");
  EXPECT_FALSE(reader.DeleteValue("ShowPass"));
  EXPECT_TRUE(writer.ReadBool("ShowPass"));
}

TEST_F(RegistryTest, DeleteKeyRemovesSubkeysAndValues) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(key_ + "\\A\\B", true));
  reg.WriteInteger("Deep", 1);
  ASSERT_TRUE(reg.OpenKey("\\" + key_ + "\\A", false));
  reg.WriteInteger("Shallow", 2);
  reg.CloseKey();

  // An empty path is refused rather than emptying the base key.
  EXPECT_FALSE(reg.DeleteKey(""));
  EXPECT_TRUE(reg.DeleteKey("\\" + key_ + "\\A"));
  EXPECT_FALSE(reg.KeyExists(key_ + "\\A"));
  EXPECT_TRUE(reg.KeyExists(key_));
  // Deleting the same key again fails once it is gone.
  EXPECT_FALSE(reg.DeleteKey(key_ + "\\A"));
}

// The console writes its settings after an OpenKey it does not check: the
// first write must fail loudly rather than land elsewhere.
TEST_F(RegistryTest, WithoutAnOpenKeyWritesRaiseAndValuesAreMissing) {
  TRegistry reg;
  // The key was never created, so nothing is open and every value call goes to a null key.
  ASSERT_FALSE(reg.OpenKey(key_, false));
  ExpectRaise([&] { reg.WriteString("DataSet", "GG"); }, "Failed to set data for 'DataSet'");
  ExpectRaise([&] { reg.WriteBool("NotAuth", true); }, "Failed to set data for 'NotAuth'");
  EXPECT_FALSE(reg.ValueExists("NotAuth"));
  EXPECT_EQ(reg.ReadString("DataSet"), "");
  // ReadBool goes through ReadInteger, so a missing value raises instead of reading false.
  ExpectRaise([&] { reg.ReadBool("NotAuth"); }, "Invalid data type for 'NotAuth'");
  EXPECT_TRUE(reg.GetValueNames().empty());
}

TEST_F(RegistryTest, RootKeyChangeClosesTheOpenKey) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(key_, true));
  // Changing the root closes the key that was opened under HKEY_CURRENT_USER.
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(reg.RootKey(), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), "");
  // The test key exists only under HKEY_CURRENT_USER, so it is not found under the new root.
  EXPECT_FALSE(reg.KeyExists(key_));
}

// The console keeps its permissions and passwords under HKEY_LOCAL_MACHINE
// "SYSTEM\DOZO", reading only the values that exist. The test's values have
// names of their own so that it leaves the console's alone.
TEST_F(RegistryTest, ConsoleKeyUnderLocalMachine) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // Remembered so that the key is deleted at the end only when this test created it.
  const bool existed = reg.KeyExists("SYSTEM\\DOZO");
  if (!reg.OpenKey("SYSTEM\\DOZO", true)) GTEST_SKIP() << "SYSTEM\\DOZO is not writable here";
  // The process id after the last '-' of key_, for example "-1234", keeps value names apart
  // between processes that share this key.
  const std::string suffix = "-" + key_.substr(key_.rfind('-') + 1);
  const std::string flag = "QvTestNotAuth" + suffix, code = "QvTestDataSet" + suffix;
  reg.WriteBool(flag, true);
  reg.WriteString(code, "OM8");
  reg.CloseKey();

  TRegistry settings;
  settings.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(settings.OpenKeyReadOnly("SYSTEM\\DOZO"));
  EXPECT_TRUE(settings.ValueExists(flag));
  EXPECT_TRUE(settings.ReadBool(flag));
  EXPECT_EQ(settings.ReadString(code), "OM8");
  // A value that was never written is reported as absent.
  EXPECT_FALSE(settings.ValueExists("QvTestRestartSession" + suffix));
  settings.CloseKey();

  ASSERT_TRUE(reg.OpenKey("SYSTEM\\DOZO", false));
  EXPECT_TRUE(reg.DeleteValue(flag));
  EXPECT_TRUE(reg.DeleteValue(code));
  // Checked before CloseKey, because GetValueNames needs the open key.
  const bool empty = reg.GetValueNames().empty();
  reg.CloseKey();
  // The key is removed only when this test made it and no values remain, so values written by
  // others are kept.
  if (!existed && empty) reg.DeleteKey("SYSTEM\\DOZO");
}

}  // namespace
}  // namespace plat
