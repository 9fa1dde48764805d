// TStCustomAppStorage: the abstract application storage. Named values live
// in a tree of folders addressed by backslash-separated paths; the typed
// operations go through an option layer (Booleans, floats and dates as text,
// defaults for missing or unreadable values) down to a few primitives that a
// backend implements. Sub-storages mount other storages below a root path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"
#include "storage/St/StAppStorageOptions.h"
#include "storage/St/StTranslateString.h"

namespace plat {
class TCollection;
class TPropInfo;
class TStrings;
}  // namespace plat

namespace storage {

class EStLibException : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EStLibException"; }
};
QV_DECLARE_EXCEPTION(EStLibAppStorageError, EStLibException);

class TStCustomAppStorage;

// An object that keeps its own state in a storage: the stored-object walk
// and the form storage hand it the storage and its path.
class IStStorageAwareOwner {
 public:
  virtual void ReadFromAppStorage(TStCustomAppStorage& storage, const std::u16string& path) = 0;
  virtual void WriteToAppStorage(TStCustomAppStorage& storage, const std::u16string& path) = 0;

 protected:
  virtual ~IStStorageAwareOwner() = default;
};

// Marks a storage-aware object whose published properties are stored too.
class IStStorageWithProperties {
 protected:
  virtual ~IStStorageWithProperties() = default;
};

// Stores the objects held by class properties that it supports, in place of
// the storage's own walk (only for recursive reads and writes). The first
// registered engine that supports a property handles it.
class TStPropertyEngine {
 public:
  virtual ~TStPropertyEngine() = default;
  virtual bool Supports(plat::TPersistent* object, const plat::TPropInfo& prop) = 0;
  virtual void ReadProperty(TStCustomAppStorage& storage, const std::u16string& path, bool clearFirst,
                            bool recursive, const plat::TPropInfo& prop, plat::TPersistent* object) = 0;
  virtual void WriteProperty(TStCustomAppStorage& storage, const std::u16string& path, bool recursive,
                             const plat::TPropInfo& prop, plat::TPersistent* object) = 0;
};
// The process-wide engine list owns what it is given.
void RegisterPropertyEngine(std::unique_ptr<TStPropertyEngine> engine);
void UnregisterPropertyEngine(const TStPropertyEngine* engine);

// One mounted storage: paths below RootPath go to AppStorage.
struct TStAppSubStorage {
  std::u16string RootPath;
  TStCustomAppStorage* AppStorage = nullptr;
};

class TStCustomAppStorage : public plat::TComponent {
 public:
  using TranslateEvent =
      std::function<void(TStCustomAppStorage& sender, plat::TPersistent* instance, std::u16string& name, bool reading)>;
  using ErrorEvent = std::function<void(TStCustomAppStorage& sender, const std::string& message)>;
  using CryptEvent = std::function<void(std::u16string& value)>;

  explicit TStCustomAppStorage(plat::TComponent* owner);
  ~TStCustomAppStorage() override;
  const char* ClassName() const override { return "TStCustomAppStorage"; }

  // Joins the parts into one path: a part after the first that begins with
  // "\" restarts at the root; empty and "." segments are skipped; ".." (and
  // "...", removing one more each) go up; no leading or trailing "\".
  static std::u16string ConcatPaths(std::initializer_list<std::u16string_view> parts);
  // StorageRoot + "\" + the path below CurrentPath, without a leading "\".
  std::u16string AbsolutePath(std::u16string_view path) const;
  // Whether the last segment is "Item" (any case) followed by a digit.
  static bool IsListItemName(std::u16string_view path);

  // Made on first use by MakeStorageOptions (the backend's class).
  TStCustomAppStorageOptions& StorageOptions();
  const std::u16string& StorageRoot() const { return storageRoot_; }

  // ---- Typed values by path ----
  int32_t ReadInteger(std::u16string_view path, int32_t defaultValue = 0);
  void WriteInteger(std::u16string_view path, int32_t value);
  long double ReadFloat(std::u16string_view path, long double defaultValue = 0);
  void WriteFloat(std::u16string_view path, long double value);
  std::u16string ReadString(std::u16string_view path, const std::u16string& defaultValue = {});
  void WriteString(std::u16string_view path, const std::u16string& value);
  double ReadDateTime(std::u16string_view path, double defaultValue = 0);
  void WriteDateTime(std::u16string_view path, double value);
  bool ReadBoolean(std::u16string_view path, bool defaultValue = false);
  void WriteBoolean(std::u16string_view path, bool value);
  size_t ReadBinary(std::u16string_view path, void* buffer, size_t size);
  void WriteBinary(std::u16string_view path, const void* buffer, size_t size);
  // Ordinal types: Booleans, integers (by identifier when the type maps
  // them), characters and enumerations (by name).
  int64_t ReadEnumeration(std::u16string_view path, const plat::TTypeInfo& type, int64_t defaultValue);
  void WriteEnumeration(std::u16string_view path, const plat::TTypeInfo& type, int64_t value);
  // The text as it was written, whatever characters it holds.
  std::u16string ReadWideString(std::u16string_view path, const std::u16string& defaultValue = {});
  void WriteWideString(std::u16string_view path, const std::u16string& value);
  // Sets: one text, or one Boolean per element.
  uint64_t ReadSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t defaultValue);
  void WriteSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t value);

  bool ValueStored(std::u16string_view path);
  bool IsFolder(std::u16string_view path, bool listIsValue = true);
  bool ListStored(std::u16string_view path, std::u16string_view itemName = u"Item");
  void DeleteValue(std::u16string_view path);
  void DeleteSubTree(std::u16string_view path);

  // ---- Lists ----
  using ListItemFn = std::function<void(TStCustomAppStorage& storage, const std::u16string& path, int index,
                                        const std::u16string& itemName)>;
  using ListDeleteFn = std::function<void(TStCustomAppStorage& storage, const std::u16string& path, int first,
                                          int last, const std::u16string& itemName)>;
  int ReadList(std::u16string_view path, std::u16string_view itemName, const ListItemFn& readItem);
  void WriteList(std::u16string_view path, int count, std::u16string_view itemName, const ListItemFn& writeItem,
                 const ListDeleteFn& deleteItems = nullptr);
  int ReadStringList(std::u16string_view path, plat::TStrings& list, bool clearFirst = true,
                     std::u16string_view itemName = u"Item");
  void WriteStringList(std::u16string_view path, const plat::TStrings& list, std::u16string_view itemName = u"Item");
  // Collections: the items' published properties below numbered item paths,
  // then the collection's own. Reading without ClearFirst appends.
  int ReadCollection(std::u16string_view path, plat::TCollection& collection, bool clearFirst = true,
                     std::u16string_view itemName = u"Item");
  void WriteCollection(std::u16string_view path, plat::TCollection& collection, std::u16string_view itemName = u"Item");
  // ItemName followed by the index ("Item0"), or "Item[0]" in the newer format.
  std::u16string ListItemName(std::u16string_view itemName, int index) const;

  // ---- Published properties ----
  void ReadProperty(std::u16string_view path, plat::TPersistent& instance, std::string_view propName,
                    bool clearFirst = true, bool recursive = true);
  void WriteProperty(std::u16string_view path, plat::TPersistent& instance, std::string_view propName,
                     bool recursive = true);
  // Every published property of the instance below `path`.
  // Properties named in `ignoreProperties` (any case) are left out.
  void ReadStoredObject(std::u16string_view path, plat::TPersistent* instance, bool clearFirst = true,
                        bool recursive = true, std::span<const std::string> ignoreProperties = {});
  void WriteStoredObject(std::u16string_view path, plat::TPersistent* instance, bool recursive = true,
                         std::span<const std::string> ignoreProperties = {});

  // ---- Sub-storages ----
  const std::vector<TStAppSubStorage>& SubStorages() const { return subStorages_; }
  // Raises EStLibAppStorageError "'%s' is not a unique root path" or
  // "Circular reference of storages".
  void AddSubStorage(std::u16string_view rootPath, TStCustomAppStorage* storage);

  // ---- Misc ----
  std::u16string TranslatePropertyName(plat::TPersistent* instance, std::u16string name, bool reading);
  void DoError(const std::string& message);
  // Runs `method` holding a named system mutex made from `name`.
  void Synchronize(const std::function<void()>& method, const std::u16string& name);
  // The macro engine file names pass through: the one set, else its own.
  TStTranslateString* TranslateStringEngine() const { return translateEngine_; }
  void SetTranslateStringEngine(TStTranslateString* engine);
  TStTranslateString& ActiveTranslateStringEngine();
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  virtual bool PhysicalReadOnly() const { return false; }
  bool AutoFlush = false;
  bool AutoReload = false;
  bool FlushOnDestroy = true;
  bool SynchronizeFlushReload = false;
  virtual void FlushStore() {}
  virtual void ReloadStore() {}
  void ReloadWhenDue();
  void FlushWhenDue();

  // Inside an update bracket the storage neither reloads nor flushes by
  // itself; brackets nest, and a close without an open is ignored.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  bool IsUpdating() const { return updateCount_ > 0; }

  // While encryption is enabled (and OnEncryptPropertyValue is set), text
  // values pass through the events and are stored as base 64. Nests.
  void EnableCrypt() { ++cryptEnabledStatus_; }
  void DisableCrypt() { --cryptEnabledStatus_; }
  bool IsCryptEnabled() const { return cryptEnabledStatus_ > 0; }
  CryptEvent OnEncryptPropertyValue;
  CryptEvent OnDecryptPropertyValue;

  TranslateEvent OnTranslatePropertyName;
  ErrorEvent OnError;

 protected:
  virtual std::unique_ptr<TStCustomAppStorageOptions> MakeStorageOptions() const;
  void SetStorageRoot(std::u16string root) { storageRoot_ = std::move(root); }
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  virtual bool NeedsReload() const { return AutoReload && !IsUpdating(); }
  virtual bool NeedsFlush() const { return AutoFlush && !IsUpdating(); }
  // Path → key (before its last "\") and value name, both absolute.
  virtual void SplitKeyPath(std::u16string_view path, std::u16string& key, std::u16string& valueName) const;

  // ---- Structure (paths relative to the storage) ----
 public:
  // The names of the sub-folders of a path (children that have children).
  virtual void EnumFolders(std::u16string_view path, std::vector<std::u16string>& names) = 0;
  // The names of the values of a path; with `reportListAsValue` a stored
  // list's count and items are left out, and so are sub-folders and lists.
  virtual void EnumValues(std::u16string_view path, std::vector<std::u16string>& names,
                          bool reportListAsValue = true) = 0;

 protected:
  // ---- Backend primitives (paths are resolved: "\" + the relative path) ----
  virtual bool DoIsFolder(std::u16string_view path, bool listIsValue) = 0;
  virtual bool DoValueStored(std::u16string_view path) = 0;
  virtual bool DoListStored(std::u16string_view path, std::u16string_view itemName);
  virtual void DoDeleteValue(std::u16string_view path) = 0;
  virtual void DoDeleteSubTree(std::u16string_view path) = 0;
  virtual int32_t DoReadInteger(std::u16string_view path, int32_t defaultValue) = 0;
  virtual void DoWriteInteger(std::u16string_view path, int32_t value) = 0;
  virtual long double DoReadFloat(std::u16string_view path, long double defaultValue) = 0;
  virtual void DoWriteFloat(std::u16string_view path, long double value) = 0;
  virtual std::u16string DoReadString(std::u16string_view path, const std::u16string& defaultValue) = 0;
  virtual void DoWriteString(std::u16string_view path, const std::u16string& value) = 0;
  virtual size_t DoReadBinary(std::u16string_view path, void* buffer, size_t size) = 0;
  virtual void DoWriteBinary(std::u16string_view path, const void* buffer, size_t size) = 0;
  virtual bool DoReadBoolean(std::u16string_view path, bool defaultValue);
  virtual void DoWriteBoolean(std::u16string_view path, bool value);
  virtual int ReadListItemCount(std::u16string_view path, std::u16string_view itemName);
  virtual void WriteListItemCount(std::u16string_view path, int count, std::u16string_view itemName);

  // ---- The option layer ----
  int32_t InternalReadInteger(std::u16string_view path, int32_t defaultValue);
  long double InternalReadFloat(std::u16string_view path, long double defaultValue);
  void InternalWriteFloat(std::u16string_view path, long double value);
  std::u16string InternalReadString(std::u16string_view path, const std::u16string& defaultValue);
  void InternalWriteString(std::u16string_view path, const std::u16string& value);
  double InternalReadDateTime(std::u16string_view path, double defaultValue);
  void InternalWriteDateTime(std::u16string_view path, double value);
  bool InternalReadBoolean(std::u16string_view path, bool defaultValue);
  void InternalWriteBoolean(std::u16string_view path, bool value);
  int64_t InternalReadEnumeration(std::u16string_view path, const plat::TTypeInfo& type, int64_t defaultValue);
  void InternalWriteEnumeration(std::u16string_view path, const plat::TTypeInfo& type, int64_t value);
  uint64_t InternalReadSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t defaultValue);
  void InternalWriteSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t value);

 private:
  struct Target {
    TStCustomAppStorage* storage;
    std::u16string path;
  };
  // The storage a public path belongs to and the path within it.
  Target Resolve(std::u16string_view path);
  bool TargetReadOnly() const { return readOnly_ || PhysicalReadOnly(); }
  std::u16string Encrypt(std::u16string value);
  std::u16string Decrypt(std::u16string value);
  // DoReadString with the default encrypted and the result decrypted.
  std::u16string ReadText(std::u16string_view path, const std::u16string& defaultValue);
  void WriteText(std::u16string_view path, const std::u16string& value);
  bool ReachesStorage(const TStCustomAppStorage* storage) const;
  std::u16string ElementName(const plat::TTypeInfo& elementType, int64_t element) const;
  void WriteProp(const std::u16string& path, plat::TPersistent& instance, const plat::TPropInfo& prop, bool recursive);
  void ReadProp(const std::u16string& path, plat::TPersistent& instance, const plat::TPropInfo& prop,
                bool clearFirst, bool recursive);

  std::unique_ptr<TStCustomAppStorageOptions> options_;
  std::u16string storageRoot_;
  std::u16string currentPath_;
  std::vector<TStAppSubStorage> subStorages_;
  bool readOnly_ = false;
  uint32_t updateCount_ = 0;
  int32_t cryptEnabledStatus_ = 0;
  plat::ComponentPtr<TStTranslateString> internalEngine_;
  TStTranslateString* translateEngine_ = nullptr;
};

}  // namespace storage
