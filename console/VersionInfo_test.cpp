// The version resource and build stamp of real programs under Wine: this
// test program (its own resource, stamped at a fixed time by the build) and
// quorvenda.exe (stamped with the time it was built).
#include "console/VersionInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "console/ProgramVersion.h"
#include "console/ResourceStamp.h"
#include "console/ResourceStamp_win.h"
#include "platform/classes/Component.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"
#include "platform/win/WinApi.h"

namespace console {
namespace {

// What the build writes into this test program (see console/CMakeLists.txt).
constexpr char16_t kOwnBuildText[] = u"Build: Sat Apr 05 06:07:08 2003";

std::filesystem::path OwnPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, length));
}

std::u16string QuorvendaPath() { return plat::AnsiToWide(QV_QUORVENDA_EXE); }

// A file's last write time in local time, as the build's stamp is written.
plat::TDateTime LocalWriteTime(const std::u16string& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  FILETIME local{};
  SYSTEMTIME t{};
  if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(file.c_str()), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &t))
    throw std::runtime_error("no time for " + plat::WideToAnsi(file));
  return plat::EncodeDate(t.wYear, t.wMonth, t.wDay) + plat::EncodeTime(t.wHour, t.wMinute, t.wSecond, 0);
}

plat::ComponentPtr<TVersionInfo> MakeVersionInfo() { return plat::ComponentPtr<TVersionInfo>(new TVersionInfo(nullptr)); }

std::string ErrorOf(TVersionInfo& info) {
  try {
    info.LoadVersionBlock();
  } catch (const plat::Exception& e) {
    return e.Message();
  }
  return "no error";
}

TEST(VersionInfo, ReadsTheRunningProgramByDefault) {
  auto info = MakeVersionInfo();
  EXPECT_EQ(std::filesystem::path(info->FileName()), OwnPath());
  EXPECT_EQ(info->FileVersionText(), u"7.8.9.10");
  EXPECT_EQ(info->Translation(), u"040904b0");
  EXPECT_EQ(info->GetStringValue(u"ProductName"), u"About box test");
}

TEST(VersionInfo, ReadsTheConsoleProgramsResource) {
  auto info = MakeVersionInfo();
  info->SetFileName(QuorvendaPath());
  EXPECT_EQ(info->FileVersionText(), plat::AnsiToWide(QV_VERSION_TEXT));
  EXPECT_EQ(info->Translation(), u"041904e3");  // Russian, code page 1251
  EXPECT_EQ(info->GetStringValue(u"ProductName"), u"Quorvenda");
}

TEST(VersionInfo, AStringTheResourceLacksIsEmpty) {
  auto info = MakeVersionInfo();
  EXPECT_EQ(info->GetStringValue(u"Comments"), u"");
  EXPECT_EQ(info->GetStringValue(u""), u"");
}

TEST(VersionInfo, QueriesTheFixedPartAndTheTranslation) {
  auto info = MakeVersionInfo();
  const void* value = nullptr;
  uint32_t length = 0;
  ASSERT_TRUE(info->QueryVersionValue(u"\\", value, length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, (7u << 16) | 8u);
  EXPECT_EQ(fixed->dwFileVersionLS, (9u << 16) | 10u);
  ASSERT_TRUE(info->QueryVersionValue(u"\\VarFileInfo\\Translation", value, length));
  EXPECT_EQ(length, 4u);
  EXPECT_FALSE(info->QueryVersionValue(u"\\StringFileInfo\\040904b0\\NoSuchValue", value, length));
}

TEST(VersionInfo, WritingTheFileNameDropsTheLoadedBlock) {
  auto info = MakeVersionInfo();
  const std::u16string own = info->FileName();
  EXPECT_EQ(info->FileVersionText(), u"7.8.9.10");
  info->SetFileName(QuorvendaPath());
  EXPECT_EQ(info->Translation(), u"");  // nothing loaded yet
  EXPECT_EQ(info->FileVersionText(), plat::AnsiToWide(QV_VERSION_TEXT));
  info->SetFileName(own);
  EXPECT_EQ(info->FileVersionText(), u"7.8.9.10");
}

TEST(VersionInfo, AFileWithoutAVersionResourceRaisesTheSizeError) {
  const std::filesystem::path text = std::filesystem::temp_directory_path() / "qv-no-version.txt";
  std::ofstream(text) << "not a program";
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "qv-no-such-file.exe";
  for (const std::filesystem::path& file : {text, missing}) {
    SCOPED_TRACE(file.string());
    auto info = MakeVersionInfo();
    info->SetFileName(file.u16string());
    EXPECT_EQ(ErrorOf(*info), "Error in detecting VersionInfo size!");
    // The queries load first, so they raise the same error.
    EXPECT_THROW(info->FileVersionText(), plat::Exception);
  }
  std::filesystem::remove(text);
}

TEST(BuildStamp, TheRunningProgramsStampIsTheOneTheBuildWrote) {
  auto info = MakeVersionInfo();
  EXPECT_EQ(info->BuildText(), kOwnBuildText);
  // The same stamp whether read from the mapped image or from the file.
  const uint32_t mapped = GetResourceStamp(GetModuleHandleW(nullptr));
  EXPECT_NE(mapped, 0u);
  EXPECT_EQ(GetFileResourceStamp(OwnPath().u16string()), mapped);
  // Not the file's time: the program was written long after 2003.
  EXPECT_GT(LocalWriteTime(OwnPath().u16string()), plat::EncodeDate(2010, 1, 1));
}

TEST(BuildStamp, TheConsoleProgramCarriesTheTimeItWasBuilt) {
  const uint32_t stamp = GetFileResourceStamp(QuorvendaPath());
  ASSERT_NE(stamp, 0u) << "the linker's 0 was not replaced";
  // Written as the last step of the build, so within moments before the
  // file's own time (DOS times have two-second steps).
  const plat::TDateTime built = DosDateTimeToDateTime(stamp);
  const plat::TDateTime written = LocalWriteTime(QuorvendaPath());
  constexpr double kMinute = 1.0 / 24 / 60;
  EXPECT_LE(built, written + kMinute) << plat::WideToAnsi(FormatBuildStamp(built));
  EXPECT_GE(built, written - 10 * kMinute) << plat::WideToAnsi(FormatBuildStamp(built));
}

TEST(BuildStamp, EnglishNamesUnderARussianThreadAndUserLocale) {
  const LCID saved = GetThreadLocale();
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
  // The user's locale is Russian here (LANG=ru_RU.UTF-8), so the process's
  // own names are not English.
  EXPECT_NE(plat::LocaleFormatSettings().shortMonthNames[3], "Apr");
  EXPECT_EQ(FormatBuildStamp(plat::EncodeDate(2003, 4, 5) + plat::EncodeTime(6, 7, 8, 0)), u"Sat Apr 05 06:07:08 2003");
  EXPECT_EQ(BuildStampText((44u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u),
            u"Build: Tue Dec 31 23:59:58 2024");
  SetThreadLocale(saved);
}

}  // namespace
}  // namespace console
