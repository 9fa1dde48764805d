/*
 * Exercises the Windows side of the skin helpers against the real system: the program's folder,
 * file search, file icons and system queries. The SearchFolder fixture builds a temporary folder
 * per process with three visible files, one hidden file and a subfolder sharing the same
 * extension, then removes them in TearDown. Found drives a whole search through SearchFirst,
 * SearchNext and SearchClose in that order and sorts the names. The remaining tests need the test
 * binary under its usual name and a Windows version of XP or later.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Icon.h"
#include "platform/text/WideString_win.h"
#include "skin/engine/zntUtils.h"

namespace skin {
namespace {

bool Exists(const std::string& path) {
  return GetFileAttributesW(plat::AnsiToWString(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(zntUtilsWinTest, AppFolderHoldsTheRunningProgram) {
  const std::string folder = AppFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  // Relies on the test executable keeping this file name.
  EXPECT_TRUE(Exists(folder + "skin_core_win_test.exe")) << folder;
}

// A folder of a few files, removed again at the end.
class SearchFolder : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps concurrent runs from sharing one folder; GetTempPathW returns a path
    // ending in a backslash, so names are appended directly.
    folder_ = plat::WStringToAnsi(temp, wcslen(temp)) + "skin_core_search_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryW(plat::AnsiToWString(folder_).c_str(), nullptr);
    for (const char* name : {"a.skz", "b.skz", "c.txt", "h.skz"}) Touch(name);
    SetFileAttributesW(plat::AnsiToWString(folder_ + "h.skz").c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(plat::AnsiToWString(folder_ + "d.skz").c_str(), nullptr);
  }
  void TearDown() override {
    for (const char* name : {"a.skz", "b.skz", "c.txt", "h.skz"}) {
      // Attributes go back to normal before each file is deleted, undoing the hidden flag set in
      // SetUp.
      SetFileAttributesW(plat::AnsiToWString(folder_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(plat::AnsiToWString(folder_ + name).c_str());
    }
    RemoveDirectoryW(plat::AnsiToWString(folder_ + "d.skz").c_str());
    RemoveDirectoryW(plat::AnsiToWString(folder_).c_str());
  }
  void Touch(const char* name) {
    HANDLE h = CreateFileW(plat::AnsiToWString(folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    // Five bytes, so the search record's Size can be checked against 5.
    WriteFile(h, "12345", 5, &written, nullptr);
    CloseHandle(h);
  }
  std::vector<std::string> Found(const std::string& mask, uint32_t attr) {
    std::vector<std::string> names;
    TSearchRec rec;
    // The loop stops at the first nonzero code, such as ERROR_NO_MORE_FILES once the folder is
    // exhausted.
    for (int rc = SearchFirst(folder_ + mask, attr, rec); rc == 0; rc = SearchNext(rec)) names.push_back(rec.Name);
    SearchClose(rec);
    // Sorted so the comparison does not depend on the order the search returns entries in.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder_;
};

TEST_F(SearchFolder, AttributesTheMaskDoesNotNameAreLeftOut) {
  using Names = std::vector<std::string>;
  // With attr 0 the hidden file and the folder are left out; each named attribute admits just its
  // own kind, and faAnyFile admits both.
  EXPECT_EQ(Found("*.skz", 0), (Names{"a.skz", "b.skz"}));
  EXPECT_EQ(Found("*.skz", faDirectory), (Names{"a.skz", "b.skz", "d.skz"}));
  EXPECT_EQ(Found("*.skz", faHidden), (Names{"a.skz", "b.skz", "h.skz"}));
  EXPECT_EQ(Found("*.skz", faAnyFile), (Names{"a.skz", "b.skz", "d.skz", "h.skz"}));
  EXPECT_EQ(Found("*.none", faAnyFile), Names{});
}

TEST_F(SearchFolder, RecordTellsSizeAndEndsWithAnError) {
  TSearchRec rec;
  ASSERT_EQ(SearchFirst(folder_ + "c.txt", 0, rec), 0);
  EXPECT_EQ(rec.Name, "c.txt");
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(rec.Attr & faDirectory, 0u);
  EXPECT_EQ(SearchNext(rec), ERROR_NO_MORE_FILES);
  SearchClose(rec);
  EXPECT_EQ(SearchNext(rec), ERROR_INVALID_HANDLE);  // closed
  // A folder that does not exist makes SearchFirst itself fail with a nonzero code.
  EXPECT_NE(SearchFirst(folder_ + "missing\\*.*", faAnyFile, rec), 0);
}

TEST(zntUtilsWinTest, GetFileIconOfAMissingFileIsNull) {
  // A missing file yields null rather than a default icon.
  EXPECT_EQ(GetFileIcon(AppFolder() + "no such file.xyz", 1), nullptr);
  const std::unique_ptr<plat::TIcon> icon = GetFileIcon(AppFolder() + "skin_core_win_test.exe", 1);
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(icon->Handle(), nullptr);
}

TEST(zntUtilsWinTest, SystemQueries) {
  EXPECT_NE(CaptionFontHeight(), 0);
  EXPECT_TRUE(IsWinXPOrLater());
}

}  // namespace
}  // namespace skin
