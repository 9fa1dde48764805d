// Registry keys and values through the wide registry functions; names are
// ANSI text converted through the code page.
#include "platform/sys/Registry.h"

#include <cstring>

#include "platform/text/WideString_win.h"

namespace plat {
namespace {

// A leading backslash marks a path taken from the root key.
bool IsAbsolute(const std::string& key) { return !key.empty() && key.front() == '\\'; }

// Strips only the leading and trailing backslashes, so "\A\B\" becomes "A\B"; inner separators
// stay.
std::string WithoutOuterSeparators(const std::string& key) {
  size_t begin = 0, end = key.size();
  while (begin < end && key[begin] == '\\') ++begin;
  while (end > begin && key[end - 1] == '\\') --end;
  return key.substr(begin, end - begin);
}

// The 32-bit and 64-bit registry view flags. Read-only opens and KeyExists keep these from Access,
// so they look in the same view as OpenKey.
constexpr REGSAM kViewBits = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

[[noreturn]] void RaiseInvalidType(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}

}  // namespace

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

HKEY TRegistry::BaseFor(const std::string& key) const {
  // An absolute path, or any path while no key is open, starts at the root; otherwise the open key
  // is the base.
  return IsAbsolute(key) || !current_ ? root_ : CurrentKey();
}

std::string TRegistry::PathBelowRoot(const std::string& key) const {
  const std::string path = WithoutOuterSeparators(key);
  // Paths taken from the root come back trimmed. With currentPath_ "K", "Child\" gives "K\Child"
  // and "" gives "K".
  if (IsAbsolute(key) || !current_ || currentPath_.empty()) return path;
  if (path.empty()) return currentPath_;
  return currentPath_ + "\\" + path;
}

bool TRegistry::Open(const std::string& key, REGSAM access, bool canCreate) {
  const std::wstring path = AnsiToWString(WithoutOuterSeparators(key));
  HKEY opened = nullptr;
  // RegCreateKeyExW opens an existing key, or creates it along with any missing parents; it is
  // created non-volatile, so it persists. RegOpenKeyExW only opens.
  const LONG result =
      canCreate ? RegCreateKeyExW(BaseFor(key), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  access, nullptr, &opened, nullptr)
                : RegOpenKeyExW(BaseFor(key), path.c_str(), 0, access, &opened);
  if (result != ERROR_SUCCESS) return false;
  // PathBelowRoot reads current_ and currentPath_, so it must run before reset closes the old key.
  // A failed call has already returned with the old key still open.
  std::string newPath = PathBelowRoot(key);
  current_.reset(opened);
  currentPath_ = std::move(newPath);
  return true;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  return Open(key, access_, canCreate);
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  // KEY_READ replaces the configured rights; only the view flags are kept.
  return Open(key, KEY_READ | (access_ & kViewBits), false);
}

void TRegistry::CloseKey() {
  current_.reset();
  currentPath_.clear();
}

bool TRegistry::KeyExists(const std::string& key) const {
  HKEY opened = nullptr;
  const std::wstring path = AnsiToWString(WithoutOuterSeparators(key));
  if (RegOpenKeyExW(BaseFor(key), path.c_str(), 0, KEY_READ | (access_ & kViewBits), &opened) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The key was opened only to test for it, so it is closed at once.
  RegCloseKey(opened);
  return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
  const std::string path = WithoutOuterSeparators(key);
  // An empty path would empty the base key itself.
  if (path.empty()) return false;
  // RegDeleteTreeW removes the key together with its subkeys and values, and fails when the key is
  // missing.
  return RegDeleteTreeW(BaseFor(key), AnsiToWString(path).c_str()) == ERROR_SUCCESS;
}

bool TRegistry::QueryValue(const std::string& name, DWORD& outType, DWORD& outSize) const {
  outType = REG_NONE;
  outSize = 0;
  // Null data asks only for the type and size. With no key open the call fails, so every value
  // reads as missing.
  return RegQueryValueExW(CurrentKey(), AnsiToWString(name).c_str(), nullptr, &outType, nullptr, &outSize) ==
         ERROR_SUCCESS;
}

bool TRegistry::ReadRaw(const std::string& name, DWORD& outType,
                        std::vector<uint8_t>& outData) const {
  const std::wstring wideName = AnsiToWString(name);
  DWORD size = 0;
  // This first call only learns the size; a missing value returns false with outData untouched.
  if (RegQueryValueExW(CurrentKey(), wideName.c_str(), nullptr, &outType, nullptr, &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  // On ERROR_MORE_DATA, size holds the new length, and the loop resizes the buffer and asks again.
  for (;;) {
    outData.resize(size);
    const LONG result = RegQueryValueExW(CurrentKey(), wideName.c_str(), nullptr, &outType,
                                         outData.data(), &size);
    if (result == ERROR_SUCCESS) {
      // Shrinks the buffer to the bytes actually returned, in case the value got shorter.
      outData.resize(size);
      return true;
    }
    // Another writer made the value longer between the two calls.
    if (result != ERROR_MORE_DATA) return false;
  }
}

bool TRegistry::ValueExists(const std::string& name) const {
  DWORD type, size;
  return QueryValue(name, type, size);
}

bool TRegistry::DeleteValue(const std::string& name) {
  return RegDeleteValueW(CurrentKey(), AnsiToWString(name).c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  DWORD count = 0, longest = 0;
  // Gets the value count and the length of the longest value name in characters, without its
  // terminator; hence the extra slot in the buffer.
  if (RegQueryInfoKeyW(CurrentKey(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                       &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return names;
  }
  std::wstring buffer(longest + 1, L'\0');
  for (DWORD i = 0; i < count; ++i) {
    // RegEnumValueW overwrites length with the name's length, so it is reset to the buffer size on
    // each pass.
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG result =
        RegEnumValueW(CurrentKey(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    // An index that fails to enumerate is skipped, so fewer names than count can come back.
    if (result == ERROR_SUCCESS) names.push_back(WStringToAnsi(buffer.data(), length));
  }
  return names;
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
  DWORD type, size;
  if (!QueryValue(name, type, size)) return TRegDataType::rdUnknown;
  switch (type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    // REG_MULTI_SZ, REG_QWORD and every other type read as rdUnknown.
    default: return TRegDataType::rdUnknown;
  }
}

int TRegistry::GetDataSize(const std::string& name) const {
  DWORD type, size;
  // -1 tells a missing value apart from an empty one of size 0.
  if (!QueryValue(name, type, size)) return -1;
  return static_cast<int>(size);
}

std::string TRegistry::ReadString(const std::string& name) const {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  // A missing value reads as empty text, but a value that exists with another type raises.
  if (!ReadRaw(name, type, data)) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) RaiseInvalidType(name);
  // An odd trailing byte is dropped by the division.
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  // The stored terminator, or several, is not part of the text.
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return WStringToAnsi(text.data(), text.size());
}

int32_t TRegistry::ReadInteger(const std::string& name) const {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  // A missing value, another type, or a DWORD of any size other than 4 all raise the same error.
  if (!ReadRaw(name, type, data) || type != REG_DWORD || data.size() != sizeof(int32_t)) {
    RaiseInvalidType(name);
  }
  int32_t value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

bool TRegistry::ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string& name) const {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  if (!ReadRaw(name, type, data) || type != REG_BINARY) RaiseInvalidType(name);
  return data;
}

void TRegistry::SetData(const std::string& name, DWORD type, const void* data, size_t size) {
  // A size beyond a DWORD raises instead of being cut short by the cast. A failed set, including
  // one with no key open, raises too.
  if (size > MAXDWORD ||
      RegSetValueExW(CurrentKey(), AnsiToWString(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                     static_cast<DWORD>(size)) != ERROR_SUCCESS) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  const std::wstring text = AnsiToWString(value);
  // The byte count includes the terminator: "ab" is written as 3 wide characters, 6 bytes.
  SetData(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
  SetData(name, REG_DWORD, &value, sizeof value);
}

void TRegistry::WriteBool(const std::string& name, bool value) {
  // Booleans are stored as the DWORD 1 or 0.
  WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const std::string& name, const void* data, size_t size) {
  SetData(name, REG_BINARY, data, size);
}

}  // namespace plat
