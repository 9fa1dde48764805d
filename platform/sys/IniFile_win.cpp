// INI file access through the system's profile functions, which cache the
// file and write it in the ANSI code page.
#include "platform/win/WinApi.h"

#include "platform/sys/IniFile.h"
#include "platform/text/WideString_win.h"

namespace plat {
namespace {

// GetPrivateProfileStringW into a buffer that grows until the answer fits.
// The answer is truncated when it fills the buffer but for the terminating
// zero, or for the two of a key list.
std::wstring ProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                           const std::wstring& file) {
  const DWORD slack = key == nullptr ? 2 : 1;
  std::wstring buffer(1024, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length =
        GetPrivateProfileStringW(section, key, def, buffer.data(), size, file.c_str());
    if (length + slack < size) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
  const std::wstring value = ProfileString(AnsiToWString(section).c_str(), AnsiToWString(ident).c_str(),
                                           AnsiToWString(def).c_str(), AnsiToWString(fileName_));
  return WStringToAnsi(value.data(), value.size());
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  if (!WritePrivateProfileStringW(AnsiToWString(section).c_str(), AnsiToWString(ident).c_str(),
                                  AnsiToWString(value).c_str(), AnsiToWString(fileName_).c_str())) {
    RaiseWriteError();
  }
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  // Without a key the system lists the names, each ended by a zero. A missing
  // section answers the default, so that must be empty.
  const std::wstring list = ProfileString(AnsiToWString(section).c_str(), nullptr, L"", AnsiToWString(fileName_));
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(L'\0', start);
    if (end == std::wstring::npos) end = list.size();
    if (end > start) keys.push_back(WStringToAnsi(list.data() + start, end - start));
    start = end + 1;
  }
  return keys;
}

void TIniFile::EraseSection(const std::string& section) {
  if (!WritePrivateProfileStringW(AnsiToWString(section).c_str(), nullptr, nullptr,
                                  AnsiToWString(fileName_).c_str())) {
    RaiseWriteError();
  }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  WritePrivateProfileStringW(AnsiToWString(section).c_str(), AnsiToWString(ident).c_str(), nullptr,
                             AnsiToWString(fileName_).c_str());
}

void TIniFile::UpdateFile() {
  // Wine 8.0 answers FALSE to the flush request even when it flushed, so the
  // answer says nothing.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, AnsiToWString(fileName_).c_str());
}

}  // namespace plat
