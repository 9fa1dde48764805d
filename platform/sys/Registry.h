// The Windows registry: one open key at a time under a root key, with typed
// reads and writes of its values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/win/WinApi.h"

namespace plat {

// "Invalid data type for '<name>'" and "Failed to set data for '<name>'".
QV_DECLARE_EXCEPTION(ERegistryException, Exception);

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// Key paths and value names are ANSI text. A path that starts with "\" is
// taken from the root key; any other from the open key when one is open.
// Value operations act on the open key only: with none open (say, after a
// failed OpenKey) writes raise and values read as missing.
class TRegistry {
 public:
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : access_(access) {}
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return root_; }
  // Closes the open key.
  void SetRootKey(HKEY root);
  REGSAM Access() const { return access_; }
  void SetAccess(REGSAM access) { access_ = access; }

  // Null when no key is open.
  HKEY CurrentKey() const { return current_.get(); }
  // The open key's path below the root, without a leading "\".
  const std::string& CurrentPath() const { return currentPath_; }

  // Opens the key with Access, creating it when `canCreate`; false when it
  // cannot be opened (or created). The previous key stays open on failure.
  bool OpenKey(const std::string& key, bool canCreate);
  // Opens the key for reading only, whatever Access says.
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();

  bool KeyExists(const std::string& key) const;
  // Deletes the key with all its subkeys and values.
  bool DeleteKey(const std::string& key);

  bool ValueExists(const std::string& name) const;
  bool DeleteValue(const std::string& name);
  std::vector<std::string> GetValueNames() const;
  // rdUnknown for a missing value or one of another type.
  TRegDataType GetDataType(const std::string& name) const;
  // The size of the stored data in bytes; -1 for a missing value.
  int GetDataSize(const std::string& name) const;

  // REG_SZ or REG_EXPAND_SZ; a missing value reads as empty text.
  std::string ReadString(const std::string& name) const;
  void WriteString(const std::string& name, const std::string& value);
  // REG_DWORD; a missing value is an invalid data type too.
  int32_t ReadInteger(const std::string& name) const;
  void WriteInteger(const std::string& name, int32_t value);
  // REG_DWORD: 0 is false, any other value true.
  bool ReadBool(const std::string& name) const;
  void WriteBool(const std::string& name, bool value);
  // REG_BINARY; a missing value is an invalid data type.
  std::vector<uint8_t> ReadBinaryData(const std::string& name) const;
  void WriteBinaryData(const std::string& name, const void* data, size_t size);

 private:
  struct KeyCloser {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
  };
  using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

  // The key a path starts from, and the path below the root it names.
  HKEY BaseFor(const std::string& key) const;
  std::string PathBelowRoot(const std::string& key) const;
  bool Open(const std::string& key, REGSAM access, bool canCreate);
  // The value's type and size; false when it is missing or cannot be read.
  bool QueryValue(const std::string& name, DWORD& outType, DWORD& outSize) const;
  // The value's type and data; false when it is missing.
  bool ReadRaw(const std::string& name, DWORD& outType, std::vector<uint8_t>& outData) const;
  void SetData(const std::string& name, DWORD type, const void* data, size_t size);

  HKEY root_ = HKEY_CURRENT_USER;
  REGSAM access_;
  UniqueKey current_;
  std::string currentPath_;
};

}  // namespace plat
