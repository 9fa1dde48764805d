// The Windows helpers of the skin library: the program's folder, file
// search, file icons and a few system queries.
#include <windows.h>
#include <shellapi.h>

#include "platform/gdi/Icon.h"
#include "platform/text/WideString_win.h"
#include "skin/engine/zntUtils.h"

namespace skin {

namespace {

struct FindTraits {
  using Handle = HANDLE;
  static Handle InvalidValue() { return INVALID_HANDLE_VALUE; }
  static void Free(Handle h) { ::FindClose(h); }
};

constexpr uint32_t kAttributesFoundOnRequest = faHidden | faSysFile | faVolumeID | faDirectory;

}  // namespace

struct TSearchRec::Search {
  plat::UniqueHandle<FindTraits> handle;
  uint32_t excluded = 0;
  WIN32_FIND_DATAW data{};
};

TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;

std::string AppFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
  const size_t slash = path.find_last_of(L"\\/:");
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  if (!path.empty() && path.back() == L'/') path.back() = L'\\';
  return plat::WStringToAnsi(path.data(), path.size());
}

namespace {

// Steps past entries whose attributes the search did not ask for and fills
// the record from the one it stops at.
int TakeMatch(TSearchRec& rec) {
  TSearchRec::Search& s = *rec.search;
  while ((s.data.dwFileAttributes & s.excluded) != 0) {
    if (!FindNextFileW(s.handle.get(), &s.data)) return static_cast<int>(GetLastError());
  }
  rec.Name = plat::WStringToAnsi(s.data.cFileName, wcsnlen(s.data.cFileName, MAX_PATH));
  rec.Attr = s.data.dwFileAttributes;
  rec.Size = static_cast<int64_t>((static_cast<uint64_t>(s.data.nFileSizeHigh) << 32) | s.data.nFileSizeLow);
  return 0;
}

}  // namespace

int SearchFirst(const std::string& path, uint32_t attr, TSearchRec& rec) {
  rec.search = std::make_unique<TSearchRec::Search>();
  rec.search->excluded = ~attr & kAttributesFoundOnRequest;
  rec.search->handle.reset(FindFirstFileW(plat::AnsiToWString(path).c_str(), &rec.search->data));
  if (!rec.search->handle) {
    const int error = static_cast<int>(GetLastError());
    rec.search.reset();
    return error;
  }
  const int result = TakeMatch(rec);
  if (result != 0) rec.search.reset();
  return result;
}

int SearchNext(TSearchRec& rec) {
  if (!rec.search) return ERROR_INVALID_HANDLE;
  if (!FindNextFileW(rec.search->handle.get(), &rec.search->data)) return static_cast<int>(GetLastError());
  return TakeMatch(rec);
}

void SearchClose(TSearchRec& rec) { rec.search.reset(); }

std::unique_ptr<plat::TIcon> GetFileIcon(const std::string& fileName, unsigned flags) {
  const std::wstring wide = plat::AnsiToWString(fileName);
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  SHFILEINFOW info{};
  if (SHGetFileInfoW(wide.c_str(), 0, &info, sizeof(info), flags | SHGFI_ICON) == 0 || info.hIcon == nullptr)
    return nullptr;
  auto icon = std::make_unique<plat::TIcon>();
  icon->SetHandle(info.hIcon);
  if (icon->Empty()) return nullptr;
  return icon;
}

int CaptionFontHeight() {
  // The record's own size for this system: a fixed size written for an
  // older, smaller record would be refused or cut short on 64-bit Windows.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return 0;
  return metrics.lfCaptionFont.lfHeight;
}

TSystemVersion SystemVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&version)) return {};
#pragma GCC diagnostic pop
  return {version.dwMajorVersion, version.dwMinorVersion, version.dwPlatformId};
}

bool IsWinXPOrLater() {
  const TSystemVersion version = SystemVersion();
  return version.Major > 5 || (version.Major == 5 && version.Minor >= 1);
}

}  // namespace skin
