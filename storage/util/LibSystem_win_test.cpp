// Tests of the folders, version resources and system facts under Windows.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"
#include "storage/util/LibErrors.h"
#include "storage/util/LibFileUtils.h"
#include "storage/util/LibFileVersionInfo.h"
#include "storage/util/LibSysInfo.h"
#include "storage/util/LibStrings.h"

namespace storage {
namespace {

// ModuleFileName names the running test executable, so it must exist as a file and end in .exe.
TEST(LibSystemWin, FoldersAreAbsoluteAndPresent) {
  const std::u16string windows = WindowsFolder();
  EXPECT_TRUE(IsAbsolutePath(windows));
  EXPECT_NE(windows.back(), u'\\');
  const std::u16string temp = WindowsTempFolder();
  // The temp folder is checked with a backslash appended, because its own trailing one is
  // stripped, as the next check shows.
  EXPECT_TRUE(IsAbsolutePath(temp + u"\\"));
  EXPECT_NE(temp.back(), u'\\');
  EXPECT_TRUE(IsAbsolutePath(AppDataFolder()));
  const std::u16string self = ModuleFileName();
  EXPECT_TRUE(FileIsPresent(self));
  EXPECT_TRUE(StrSame(StrRestOf(self, static_cast<int32_t>(self.size()) - 3), u".exe"));
  EXPECT_FALSE(FileIsPresent(windows));  // a folder
  EXPECT_FALSE(FileIsPresent(u""));
  EXPECT_FALSE(FileIsPresent(windows + u"\\no-such-file.none"));
}

// kernel32.dll carries a version resource, so the raw fixed block and the parsed object must both
// be readable and must agree on the file version.
TEST(LibSystemWin, VersionOfASystemLibrary) {
  const std::u16string kernel = WindowsFolder() + u"\\system32\\kernel32.dll";
  TFixedFileInfo fixed{};
  ASSERT_TRUE(ReadFixedFileInfo(kernel, fixed));
  EXPECT_EQ(fixed.Signature, 0xFEEF04BDu);
  const TLibFileVersionInfo info = TLibFileVersionInfo::FromFile(kernel);
  EXPECT_FALSE(info.Languages().empty());
  EXPECT_FALSE(info.VersionKeyValue(4).empty());  // FileVersion
  EXPECT_EQ(info.FixedInfo().FileVersionMS, fixed.FileVersionMS);
}

// The test executable has no version resource: parsing throws ELibFileVersionInfoError, while the
// raw read just returns false.
TEST(LibSystemWin, FileWithoutVersionRaises) {
  EXPECT_THROW(TLibFileVersionInfo::FromFile(ModuleFileName()), ELibFileVersionInfoError);
  TFixedFileInfo fixed{};
  EXPECT_FALSE(ReadFixedFileInfo(ModuleFileName(), fixed));
}

TEST(LibSystemWin, SystemFacts) {
  const TSystemFacts& facts = SystemFacts();
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  // Each value is compared with a fresh GetSystemInfo call, since SystemFacts keeps its first
  // reading.
  EXPECT_EQ(facts.processorCount, info.dwNumberOfProcessors);
  EXPECT_EQ(facts.pageSize, info.dwPageSize);
  // 64 KB, the same step OpenNamedBlock uses between its places.
  EXPECT_EQ(facts.allocationGranularity, 0x10000u);
  // 18 is wvWinServer2008R2, the last enumerator, so any classification stays inside the enum.
  EXPECT_LE(static_cast<int>(WindowsVersionKind()), 18);
}

}  // namespace
}  // namespace storage
