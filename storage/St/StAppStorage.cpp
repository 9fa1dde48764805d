/*
 * Base of the application storages, which read and write typed values by backslash-separated
 * paths. Each public operation normalises its path against currentPath_, and Resolve hands it to
 * the registered sub-storage with the longest matching root. That storage's Internal* layer then
 * applies StorageOptions before calling the backend's Do* primitives: defaults for missing values
 * or conversion errors, values kept as text, and encryption of text. Writes are skipped when the
 * target storage reports TargetReadOnly. Lists are stored as a Count value plus one value per
 * item. Sub-storages and the translate engine are watched through free notifications, so
 * references to them are dropped when they are removed.
 */
#include "storage/St/StAppStorage.h"

#include <algorithm>

#include "platform/core/DateTime.h"
#include "platform/core/Numbers.h"
#include "platform/lists/Strings.h"
#include "platform/text/CodePage.h"
#include "storage/util/LibMime.h"
#include "storage/util/LibStrings.h"

namespace storage {

namespace {

// Both conversions go through the system code page, so text outside it does not survive Ansi.
std::string Ansi(std::u16string_view s) { return plat::WideToAnsi(s); }
std::u16string Wide(std::string_view s) { return plat::AnsiToWide(s); }

// Besides the boolean type itself, any enumeration whose lowest value is negative is also treated
// as a boolean.
bool IsBooleanType(const plat::TTypeInfo& type) {
  return &type == &plat::TypeBoolean() || (type.Kind() == plat::tkEnumeration && type.MinValue() < 0);
}

bool AllDots(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u'.'; });
}

}  // namespace

TStCustomAppStorage::TStCustomAppStorage(plat::TComponent* owner) : plat::TComponent(owner) {}

TStCustomAppStorage::~TStCustomAppStorage() = default;

TStCustomAppStorageOptions& TStCustomAppStorage::StorageOptions() {
  // Created on first use rather than in the constructor, so the virtual MakeStorageOptions reaches
  // a derived class's override.
  if (!options_) options_ = MakeStorageOptions();
  return *options_;
}

std::unique_ptr<TStCustomAppStorageOptions> TStCustomAppStorage::MakeStorageOptions() const {
  return std::make_unique<TStCustomAppStorageOptions>();
}

// The last part after the first that starts with a backslash restarts the path, and earlier parts
// are dropped. Empty and "." segments are skipped, and a run of n dots climbs n-1 levels, never
// above the root. For example {"A\\B", "..\\C"} gives "A\\C", and {"A", "\\X", "Y"} gives "X\\Y".
// The result has no leading or trailing backslash.
std::u16string TStCustomAppStorage::ConcatPaths(std::initializer_list<std::u16string_view> parts) {
  std::vector<std::u16string_view> list(parts);
  size_t first = 0;
  // The scan stops before index 0, because the first part is where the result starts anyway.
  for (size_t i = list.size(); i-- > 1;)
    if (!list[i].empty() && list[i][0] == u'\\') {
      first = i;
      break;
    }
  std::vector<std::u16string> segments;
  for (size_t i = first; i < list.size(); ++i) {
    std::u16string_view part = list[i];
    size_t start = 0;
    // Using <= also visits the empty segment after a trailing backslash, which is skipped; the
    // loop ends once start passes size.
    while (start <= part.size()) {
      size_t end = part.find(u'\\', start);
      if (end == std::u16string_view::npos) end = part.size();
      const std::u16string_view segment = part.substr(start, end - start);
      start = end + 1;
      if (segment.empty() || segment == u".") continue;
      if (AllDots(segment)) {
        // "..." at depth 1 removes only the one segment there is, instead of going below the root.
        const size_t up = std::min(segment.size() - 1, segments.size());
        segments.resize(segments.size() - up);
        continue;
      }
      segments.emplace_back(segment);
    }
  }
  std::u16string result;
  for (const std::u16string& segment : segments) {
    if (!result.empty()) result += u'\\';
    result += segment;
  }
  return result;
}

std::u16string TStCustomAppStorage::AbsolutePath(std::u16string_view path) const {
  // With an empty root, "A\\B" becomes "\\A\\B" here, and the loop below strips it to "A\\B".
  std::u16string result = storageRoot_ + u"\\" + ConcatPaths({currentPath_, path});
  while (!result.empty() && result[0] == u'\\') result.erase(0, 1);
  return result;
}

// True when the last segment is "Item" followed by a digit: "Item3" is a list item name, "Item"
// and "Items" are not.
bool TStCustomAppStorage::IsListItemName(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  const std::u16string_view last = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  return last.size() > 4 && StrSame(last.substr(0, 4), u"Item") && last[4] >= u'0' && last[4] <= u'9';
}

void TStCustomAppStorage::SplitKeyPath(std::u16string_view path, std::u16string& key,
                                       std::u16string& valueName) const {
  const std::u16string full = AbsolutePath(path);
  const size_t slash = full.rfind(u'\\');
  if (slash == std::u16string::npos) {
    key.clear();
    valueName = full;
  } else {
    key = full.substr(0, slash);
    valueName = full.substr(slash + 1);
  }
}

// Finds the longest root that is a proper prefix of the path and ends at a backslash, so root "Ab"
// does not match "Abc\\x", and a path equal to a root stays here. With roots "A" and "A\\B", the
// path "A\\B\\C" goes to the second one as "\\C".
TStCustomAppStorage::Target TStCustomAppStorage::Resolve(std::u16string_view path) {
  const std::u16string normal = ConcatPaths({currentPath_, path});
  const TStAppSubStorage* best = nullptr;
  for (const TStAppSubStorage& sub : subStorages_) {
    const size_t n = sub.RootPath.size();
    if (n == 0 || normal.size() <= n || normal[n] != u'\\') continue;
    if (!StrSame(std::u16string_view(normal).substr(0, n), sub.RootPath)) continue;
    if (!best || n > best->RootPath.size()) best = &sub;
  }
  // If the longest match has no storage, the path stays with this storage even when a shorter root
  // has one.
  if (best && best->AppStorage)
    return {best->AppStorage, u"\\" + ConcatPaths({std::u16string_view(normal).substr(best->RootPath.size() + 1)})};
  return {this, u"\\" + normal};
}

// Walks the sub-storages recursively; AddSubStorage uses it to refuse a cycle.
bool TStCustomAppStorage::ReachesStorage(const TStCustomAppStorage* storage) const {
  if (storage == this) return true;
  for (const TStAppSubStorage& sub : subStorages_)
    if (sub.AppStorage && sub.AppStorage->ReachesStorage(storage)) return true;
  return false;
}

void TStCustomAppStorage::AddSubStorage(std::u16string_view rootPath, TStCustomAppStorage* storage) {
  const std::u16string root = ConcatPaths({rootPath});
  // The probe finds an existing root that is a prefix of the new one: with "A" registered, "A\\B"
  // gives "A\\B\\*", which matches at the backslash and is refused. An equal root is refused too.
  const std::u16string probe = root + u"\\*";
  for (const TStAppSubStorage& sub : subStorages_) {
    const size_t n = sub.RootPath.size();
    const bool prefix = probe.size() > n && probe[n] == u'\\' && StrSame(probe.substr(0, n), sub.RootPath);
    if (prefix || StrSame(sub.RootPath, root))
      throw EStLibAppStorageError("'" + Ansi(root) + "' is not a unique root path");
  }
  if (storage && storage->ReachesStorage(this)) throw EStLibAppStorageError("Circular reference of storages");
  subStorages_.push_back({root, storage});
  // The notification makes Notification erase this entry when that storage is destroyed. A null
  // storage is recorded as well and reserves the root.
  if (storage) storage->FreeNotification(this);
}

void TStCustomAppStorage::SetTranslateStringEngine(TStTranslateString* engine) {
  if (engine == translateEngine_) return;
  if (translateEngine_) translateEngine_->RemoveFreeNotification(this);
  translateEngine_ = engine;
  if (translateEngine_) translateEngine_->FreeNotification(this);
}

// The internal engine is created on first use and is owned here; an engine that is set takes
// precedence.
TStTranslateString& TStCustomAppStorage::ActiveTranslateStringEngine() {
  if (translateEngine_) return *translateEngine_;
  if (!internalEngine_) internalEngine_.reset(new TStTranslateString(nullptr));
  return *internalEngine_;
}

void TStCustomAppStorage::Notification(plat::TComponent* component, plat::TOperation operation) {
  plat::TComponent::Notification(component, operation);
  if (operation == plat::opRemove && component == translateEngine_) translateEngine_ = nullptr;
  // Every sub-storage entry that points at the removed component is erased, not just the first.
  if (operation == plat::opRemove)
    std::erase_if(subStorages_, [component](const TStAppSubStorage& sub) { return sub.AppStorage == component; });
}

std::u16string TStCustomAppStorage::TranslatePropertyName(plat::TPersistent* instance, std::u16string name,
                                                          bool reading) {
  // The handler can rewrite the name through its reference; the name that comes back is what gets
  // used.
  if (OnTranslatePropertyName) OnTranslatePropertyName(*this, instance, name, reading);
  return name;
}

void TStCustomAppStorage::DoError(const std::string& message) {
  if (OnError) OnError(*this, message);
}

void TStCustomAppStorage::ReloadWhenDue() {
  if (NeedsReload()) ReloadStore();
}

void TStCustomAppStorage::FlushWhenDue() {
  if (NeedsFlush()) FlushStore();
}

// ---- Public typed operations ----

int32_t TStCustomAppStorage::ReadInteger(std::u16string_view path, int32_t defaultValue) {
  // Every public operation follows this pattern: resolve, then call the target storage. Reads
  // never check read-only; writes to a read-only target are dropped silently.
  Target t = Resolve(path);
  return t.storage->InternalReadInteger(t.path, defaultValue);
}

void TStCustomAppStorage::WriteInteger(std::u16string_view path, int32_t value) {
  Target t = Resolve(path);
  // Integers go straight to the primitive; no option changes how they are written.
  if (!t.storage->TargetReadOnly()) t.storage->DoWriteInteger(t.path, value);
}

long double TStCustomAppStorage::ReadFloat(std::u16string_view path, long double defaultValue) {
  Target t = Resolve(path);
  return t.storage->InternalReadFloat(t.path, defaultValue);
}

void TStCustomAppStorage::WriteFloat(std::u16string_view path, long double value) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->InternalWriteFloat(t.path, value);
}

std::u16string TStCustomAppStorage::ReadString(std::u16string_view path, const std::u16string& defaultValue) {
  Target t = Resolve(path);
  return t.storage->InternalReadString(t.path, defaultValue);
}

void TStCustomAppStorage::WriteString(std::u16string_view path, const std::u16string& value) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->InternalWriteString(t.path, value);
}

double TStCustomAppStorage::ReadDateTime(std::u16string_view path, double defaultValue) {
  Target t = Resolve(path);
  return t.storage->InternalReadDateTime(t.path, defaultValue);
}

void TStCustomAppStorage::WriteDateTime(std::u16string_view path, double value) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->InternalWriteDateTime(t.path, value);
}

// Wide strings are written as UTF-8 would carry them (a lone surrogate
// becomes U+FFFD) and read back as stored: decoding the stored text once
// more through the system code page would garble everything outside ASCII.
std::u16string TStCustomAppStorage::ReadWideString(std::u16string_view path, const std::u16string& defaultValue) {
  return ReadString(path, plat::Utf8ToWide(plat::WideToUtf8(defaultValue)));
}

void TStCustomAppStorage::WriteWideString(std::u16string_view path, const std::u16string& value) {
  WriteString(path, plat::Utf8ToWide(plat::WideToUtf8(value)));
}

bool TStCustomAppStorage::ReadBoolean(std::u16string_view path, bool defaultValue) {
  Target t = Resolve(path);
  return t.storage->InternalReadBoolean(t.path, defaultValue);
}

void TStCustomAppStorage::WriteBoolean(std::u16string_view path, bool value) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->InternalWriteBoolean(t.path, value);
}

size_t TStCustomAppStorage::ReadBinary(std::u16string_view path, void* buffer, size_t size) {
  Target t = Resolve(path);
  return t.storage->DoReadBinary(t.path, buffer, size);
}

void TStCustomAppStorage::WriteBinary(std::u16string_view path, const void* buffer, size_t size) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->DoWriteBinary(t.path, buffer, size);
}

int64_t TStCustomAppStorage::ReadEnumeration(std::u16string_view path, const plat::TTypeInfo& type,
                                             int64_t defaultValue) {
  Target t = Resolve(path);
  return t.storage->InternalReadEnumeration(t.path, type, defaultValue);
}

void TStCustomAppStorage::WriteEnumeration(std::u16string_view path, const plat::TTypeInfo& type, int64_t value) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->InternalWriteEnumeration(t.path, type, value);
}

uint64_t TStCustomAppStorage::ReadSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t defaultValue) {
  Target t = Resolve(path);
  return t.storage->InternalReadSet(t.path, type, defaultValue);
}

void TStCustomAppStorage::WriteSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t value) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->InternalWriteSet(t.path, type, value);
}

bool TStCustomAppStorage::ValueStored(std::u16string_view path) {
  Target t = Resolve(path);
  return t.storage->DoValueStored(t.path);
}

bool TStCustomAppStorage::IsFolder(std::u16string_view path, bool listIsValue) {
  Target t = Resolve(path);
  return t.storage->DoIsFolder(t.path, listIsValue);
}

bool TStCustomAppStorage::ListStored(std::u16string_view path, std::u16string_view itemName) {
  Target t = Resolve(path);
  return t.storage->DoListStored(t.path, itemName);
}

void TStCustomAppStorage::DeleteValue(std::u16string_view path) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->DoDeleteValue(t.path);
}

void TStCustomAppStorage::DeleteSubTree(std::u16string_view path) {
  Target t = Resolve(path);
  if (!t.storage->TargetReadOnly()) t.storage->DoDeleteSubTree(t.path);
}

// ---- Defaults of the primitives ----

bool TStCustomAppStorage::DoListStored(std::u16string_view path, std::u16string_view) {
  // By default a list exists when "<path>\\Count" is stored; the item name plays no part.
  std::u16string countPath(path);
  if (countPath.empty() || countPath.back() != u'\\') countPath += u'\\';
  return DoValueStored(countPath + u"Count");
}

bool TStCustomAppStorage::DoReadBoolean(std::u16string_view path, bool defaultValue) {
  // Booleans default to being stored as the integers 1 and 0, and any nonzero value reads as true.
  return DoReadInteger(path, defaultValue ? 1 : 0) != 0;
}

void TStCustomAppStorage::DoWriteBoolean(std::u16string_view path, bool value) { DoWriteInteger(path, value ? 1 : 0); }

int TStCustomAppStorage::ReadListItemCount(std::u16string_view path, std::u16string_view) {
  // Goes through the public ReadInteger, so the path is resolved again from currentPath_; a
  // missing count reads as 0.
  return ReadInteger(ConcatPaths({path, u"Count"}), 0);
}

void TStCustomAppStorage::WriteListItemCount(std::u16string_view path, int count, std::u16string_view) {
  WriteInteger(ConcatPaths({path, u"Count"}), count);
}

// ---- The option layer ----

int32_t TStCustomAppStorage::InternalReadInteger(std::u16string_view path, int32_t defaultValue) {
  // A missing value is checked first, then a conversion error becomes the default when the options
  // allow; other exceptions pass through.
  if (StorageOptions().DefaultIfValueNotExists && !DoValueStored(path)) return defaultValue;
  try {
    return DoReadInteger(path, defaultValue);
  } catch (const plat::EConvertError&) {
    if (StorageOptions().DefaultIfReadConvertError) return defaultValue;
    throw;
  }
}

std::u16string TStCustomAppStorage::InternalReadString(std::u16string_view path, const std::u16string& defaultValue) {
  if (StorageOptions().DefaultIfValueNotExists && !DoValueStored(path)) return defaultValue;
  try {
    return ReadText(path, defaultValue);
  } catch (const plat::EConvertError&) {
    if (StorageOptions().DefaultIfReadConvertError) return defaultValue;
    throw;
  }
}

void TStCustomAppStorage::InternalWriteString(std::u16string_view path, const std::u16string& value) {
  WriteText(path, value);
}

// ---- Encryption of text values ----

std::u16string TStCustomAppStorage::Encrypt(std::u16string value) {
  // The handler changes the text first, and the result is then MIME-encoded as ANSI text. Both the
  // handler and IsCryptEnabled are needed, otherwise the value is stored as it is.
  if (!OnEncryptPropertyValue || !IsCryptEnabled()) return value;
  OnEncryptPropertyValue(value);
  return Wide(MimeEncodeText(Ansi(value)));
}

std::u16string TStCustomAppStorage::Decrypt(std::u16string value) {
  // The exact reverse of Encrypt: MIME-decode first, then the handler.
  if (!OnDecryptPropertyValue || !IsCryptEnabled()) return value;
  value = Wide(MimeDecodeText(Ansi(value)));
  OnDecryptPropertyValue(value);
  return value;
}

std::u16string TStCustomAppStorage::ReadText(std::u16string_view path, const std::u16string& defaultValue) {
  // The default is encrypted before it is handed to the backend, so when the value is missing the
  // backend returns that encrypted default and Decrypt restores the plain one.
  return Decrypt(DoReadString(path, Encrypt(defaultValue)));
}

void TStCustomAppStorage::WriteText(std::u16string_view path, const std::u16string& value) {
  DoWriteString(path, Encrypt(value));
}

long double TStCustomAppStorage::InternalReadFloat(std::u16string_view path, long double defaultValue) {
  if (StorageOptions().DefaultIfValueNotExists && !DoValueStored(path)) return defaultValue;
  const auto asText = [&] {
    return plat::StrToFloat(Ansi(ReadText(path, Wide(plat::FloatToStr(defaultValue)))));
  };
  const auto asFloat = [&] { return DoReadFloat(path, defaultValue); };
  try {
    try {
      // The preferred form is tried first and the other one on a conversion error, so values
      // written under the other FloatAsString setting can still be read. For example, a binary
      // float read with FloatAsString set fails as text and is then read as a float.
      return StorageOptions().FloatAsString ? asText() : asFloat();
    } catch (const plat::EConvertError&) {
      return StorageOptions().FloatAsString ? asFloat() : asText();
    }
  } catch (const plat::EConvertError&) {
    if (StorageOptions().DefaultIfReadConvertError) return defaultValue;
    throw;
  }
}

void TStCustomAppStorage::InternalWriteFloat(std::u16string_view path, long double value) {
  if (StorageOptions().FloatAsString)
    WriteText(path, Wide(plat::FloatToStr(value)));
  else
    DoWriteFloat(path, value);
}

double TStCustomAppStorage::InternalReadDateTime(std::u16string_view path, double defaultValue) {
  if (StorageOptions().DefaultIfValueNotExists && !DoValueStored(path)) return defaultValue;
  const auto asText = [&] {
    return plat::StrToDateTime(Ansi(ReadText(path, Wide(plat::DateTimeToStr(defaultValue)))));
  };
  const auto asFloat = [&] { return static_cast<double>(DoReadFloat(path, defaultValue)); };
  try {
    try {
      // Same two-step read as for floats; when not kept as text, a date-time is stored as a float.
      return StorageOptions().DateTimeAsString ? asText() : asFloat();
    } catch (const plat::EConvertError&) {
      return StorageOptions().DateTimeAsString ? asFloat() : asText();
    }
  } catch (const plat::EConvertError&) {
    if (StorageOptions().DefaultIfReadConvertError) return defaultValue;
    throw;
  }
}

void TStCustomAppStorage::InternalWriteDateTime(std::u16string_view path, double value) {
  if (StorageOptions().DateTimeAsString)
    WriteText(path, Wide(plat::DateTimeToStr(value)));
  else
    DoWriteFloat(path, value);
}

bool TStCustomAppStorage::InternalReadBoolean(std::u16string_view path, bool defaultValue) {
  TStCustomAppStorageOptions& options = StorageOptions();
  if (options.DefaultIfValueNotExists && !DoValueStored(path)) return defaultValue;
  const auto viaPrimitive = [&] {
    try {
      return DoReadBoolean(path, defaultValue);
    } catch (const plat::EConvertError&) {
      if (options.DefaultIfReadConvertError) return defaultValue;
      throw;
    }
  };
  // As text, the value is compared with the true and the false word lists. Text that matches
  // neither, or a conversion error, falls back to the primitive read.
  if (!options.BooleanAsString()) return viaPrimitive();
  try {
    // The default is passed as its own word, so a missing value matches a list and returns the
    // default.
    const std::u16string s = ReadText(path, defaultValue ? options.TrueWord() : options.FalseWord());
    if (TStCustomAppStorageOptions::IsValueListString(s, options.BooleanStringTrueValues())) return true;
    if (TStCustomAppStorageOptions::IsValueListString(s, options.BooleanStringFalseValues())) return false;
  } catch (const plat::EConvertError&) {
  }
  return viaPrimitive();
}

void TStCustomAppStorage::InternalWriteBoolean(std::u16string_view path, bool value) {
  TStCustomAppStorageOptions& options = StorageOptions();
  if (options.BooleanAsString())
    WriteText(path, value ? options.TrueWord() : options.FalseWord());
  else
    DoWriteBoolean(path, value);
}

void TStCustomAppStorage::InternalWriteEnumeration(std::u16string_view path, const plat::TTypeInfo& type,
                                                   int64_t value) {
  // Boolean-like types are written as booleans, so BooleanAsString applies to them too.
  if (IsBooleanType(type)) return InternalWriteBoolean(path, value != 0);
  switch (type.Kind()) {
    case plat::tkInteger: {
      std::string ident;
      // A typed integer is written as its identifier only when the option is on and the type can
      // map this value; otherwise it is written as a number.
      if (StorageOptions().TypedIntegerAsString && type.IntToIdent() && type.IntToIdent()(value, ident))
        return WriteText(path, Wide(ident));
      return DoWriteInteger(path, static_cast<int32_t>(value));
    }
    case plat::tkChar:
    case plat::tkWChar:
      return DoWriteInteger(path, static_cast<int32_t>(value));
    case plat::tkEnumeration:
      if (StorageOptions().EnumerationAsString) return WriteText(path, Wide(plat::GetEnumName(type, value)));
      return DoWriteInteger(path, static_cast<int32_t>(value));
    default:
      throw EStLibAppStorageError("Invalid type");
  }
}

int64_t TStCustomAppStorage::InternalReadEnumeration(std::u16string_view path, const plat::TTypeInfo& type,
                                                     int64_t defaultValue) {
  TStCustomAppStorageOptions& options = StorageOptions();
  if (options.DefaultIfValueNotExists && !DoValueStored(path)) return defaultValue;
  if (IsBooleanType(type)) return InternalReadBoolean(path, defaultValue != 0) ? 1 : 0;
  try {
    switch (type.Kind()) {
      case plat::tkInteger:
        if (type.IdentToInt()) {
          // DefaultIfReadConvertError is forced on for this text read, so a stored number gives an
          // empty string instead of an exception. The former setting is restored on both the
          // normal and the exception path.
          const bool former = options.DefaultIfReadConvertError;
          options.DefaultIfReadConvertError = true;
          std::u16string text;
          try {
            text = InternalReadString(path, u"");
          } catch (...) {
            options.DefaultIfReadConvertError = former;
            throw;
          }
          options.DefaultIfReadConvertError = former;
          int64_t value = 0;
          if (!text.empty() && type.IdentToInt()(Ansi(text), value)) return value;
        }
        // No identifier matched, so the value is read as a plain integer.
        [[fallthrough]];
      case plat::tkChar:
      case plat::tkWChar:
        return InternalReadInteger(path, static_cast<int32_t>(defaultValue));
      case plat::tkEnumeration: {
        // A default that cannot be an identifier makes a missing text value fail the name lookup,
        // so the code falls back to the stored ordinal; a name outside the type's range is
        // rejected the same way.
        const std::u16string name = InternalReadString(path, u" #!@not known@!# ");
        const int64_t byName = plat::GetEnumValue(type, Ansi(name));
        if (byName >= 0 && byName <= type.MaxValue()) return byName;
        // -1 stands for no stored ordinal and gives the caller's default.
        const int32_t ordinal = InternalReadInteger(path, -1);
        return ordinal == -1 ? defaultValue : ordinal;
      }
      default:
        throw EStLibAppStorageError("Invalid type");
    }
  } catch (const plat::EConvertError&) {
    if (options.DefaultIfReadConvertError) return defaultValue;
    throw;
  }
}

std::u16string TStCustomAppStorage::ElementName(const plat::TTypeInfo& elementType, int64_t element) const {
  switch (elementType.Kind()) {
    case plat::tkInteger:
      // For example, element 5 gives "Int_5".
      return u"Int_" + Wide(std::to_string(element));
    case plat::tkChar:
    case plat::tkWChar:
      // Printable characters 33 to 122 keep the character itself ('A' gives "Char_A"); others use
      // their number (a space gives "Char#32").
      if (element >= 33 && element <= 122) return u"Char_" + std::u16string(1, static_cast<char16_t>(element));
      return u"Char#" + Wide(std::to_string(element));
    case plat::tkEnumeration:
      return Wide(plat::GetEnumName(elementType, element));
    default:
      throw EStLibAppStorageError("Unknown base type for given set");
  }
}

void TStCustomAppStorage::InternalWriteSet(std::u16string_view path, const plat::TTypeInfo& type, uint64_t value) {
  // Otherwise every element of the base type is written as its own boolean under path, including
  // absent ones as false, so a stored set always lists the whole range.
  if (StorageOptions().SetAsString) return WriteText(path, Wide(plat::SetToString(type, value, true)));
  const plat::TTypeInfo* element = type.ElementType();
  if (!element) throw EStLibAppStorageError("Unknown base type for given set");
  for (int64_t e = element->MinValue(); e <= element->MaxValue(); ++e) {
    const bool in = (value >> plat::SetElementBit(type, e)) & 1;
    InternalWriteBoolean(ConcatPaths({path, ElementName(*element, e)}), in);
  }
}

uint64_t TStCustomAppStorage::InternalReadSet(std::u16string_view path, const plat::TTypeInfo& type,
                                              uint64_t defaultValue) {
  const plat::TTypeInfo* element = type.ElementType();
  // A folder means the per-element form; any other stored value is read as set text.
  if (DoIsFolder(path, true)) {
    if (!element) throw EStLibAppStorageError("Unknown base type for given set");
    uint64_t value = 0;
    // The element path is rebuilt with a leading backslash, the form Resolve hands to the
    // primitives. Missing elements read as false.
    for (int64_t e = element->MinValue(); e <= element->MaxValue(); ++e)
      if (InternalReadBoolean(u"\\" + ConcatPaths({path, ElementName(*element, e)}), false))
        value |= uint64_t{1} << plat::SetElementBit(type, e);
    return value;
  }
  const std::u16string text = InternalReadString(path, Wide(plat::SetToString(type, defaultValue, true)));
  return plat::StringToSet(type, Ansi(text));
}

// ---- Lists ----

std::u16string TStCustomAppStorage::ListItemName(std::u16string_view itemName, int index) const {
  const std::u16string number = Wide(std::to_string(index));
  // Without created options the old format is used: item 3 is "Item3" in the old format and
  // "Item[3]" in the new one.
  if (options_ && !options_->UseOldItemNameFormat) return std::u16string(itemName) + u"[" + number + u"]";
  return std::u16string(itemName) + number;
}

int TStCustomAppStorage::ReadList(std::u16string_view path, std::u16string_view itemName, const ListItemFn& readItem) {
  // The callback receives the list's path as given, not the resolved one, and builds each item
  // path itself.
  const int count = ReadListItemCount(path, itemName);
  for (int i = 0; i < count; ++i) readItem(*this, std::u16string(path), i, std::u16string(itemName));
  return count;
}

void TStCustomAppStorage::WriteList(std::u16string_view path, int count, std::u16string_view itemName,
                                    const ListItemFn& writeItem, const ListDeleteFn& deleteItems) {
  // Read-only is checked for "path\\*", so if path is a sub-storage root, that sub-storage
  // decides.
  Target t = Resolve(ConcatPaths({path, u"*"}));
  if (t.storage->TargetReadOnly()) return;
  const int old = ReadListItemCount(path, itemName);
  for (int i = 0; i < count; ++i) writeItem(*this, std::u16string(path), i, std::u16string(itemName));
  // Items left over from a longer old list are removed: with 5 old and 3 new, items 3 to 4 are
  // deleted.
  if (count < old && deleteItems) deleteItems(*this, std::u16string(path), count, old - 1, std::u16string(itemName));
  // The count is written last, after the items and the deletions.
  WriteListItemCount(path, count, itemName);
}

int TStCustomAppStorage::ReadStringList(std::u16string_view path, plat::TStrings& list, bool clearFirst,
                                        std::u16string_view itemName) {
  // With clearFirst false, the items read are appended to what the list already holds.
  if (clearFirst) list.Clear();
  if (ListStored(path, itemName)) {
    plat::TStrings::UpdateGuard guard(list);
    return ReadList(path, itemName, [&list](TStCustomAppStorage& storage, const std::u16string& p, int i,
                                            const std::u16string& item) {
      list.Add(Ansi(storage.ReadString(ConcatPaths({p, storage.ListItemName(item, i)}), u"")));
    });
  }
  // If the single-string form is also stored, SetText replaces whatever the list form added.
  if (ValueStored(path)) list.SetText(Ansi(ReadString(path, u"")));
  return list.Count();
}

void TStCustomAppStorage::WriteStringList(std::u16string_view path, const plat::TStrings& list,
                                          std::u16string_view itemName) {
  if (StorageOptions().StoreStringListAsSingleString) {
    // Any list form stored earlier is deleted, so it cannot shadow or mix with the new single
    // string.
    if (ListStored(path, itemName)) DeleteSubTree(path);
    std::u16string text;
    // Each line, the last one included, ends with CR LF.
    for (int i = 0; i < list.Count(); ++i) text += Wide(list.Strings(i)) + u"\r\n";
    WriteString(path, text);
    return;
  }
  WriteList(
      path, list.Count(), itemName,
      [&list](TStCustomAppStorage& storage, const std::u16string& p, int i, const std::u16string& item) {
        storage.WriteString(ConcatPaths({p, storage.ListItemName(item, i)}), Wide(list.Strings(i)));
      },
      [](TStCustomAppStorage& storage, const std::u16string& p, int first, int last, const std::u16string& item) {
        for (int i = first; i <= last; ++i) storage.DeleteValue(ConcatPaths({p, storage.ListItemName(item, i)}));
      });
}

}  // namespace storage
