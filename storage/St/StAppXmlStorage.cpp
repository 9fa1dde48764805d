/*
 * Keeps the application storage as one in-memory XML tree: each path part is an element and each
 * value is an element's text, with names made XML-safe by TranslateName. Reads and writes first
 * let the file be reread through ReloadWhenDue, then walk the tree with Lookup and Child. Writes
 * create missing elements by setting sxoAutoCreate only for the lookup, then call FlushWhenDue.
 * LoadFile and FlushStore move the tree to and from the file, and unreadable_ keeps a file that
 * failed to load from being overwritten.
 */
#include "storage/St/StAppXmlStorage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/classes/TypeInfo.h"
#include "platform/text/CodePage.h"
#include "storage/St/StCodeUtils.h"
#include "storage/util/LibStrings.h"

namespace storage {

namespace {

// Space and the control characters 9 to 13 count as blanks.
bool IsBlank(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }

// Only ASCII letters, digits and the four marks - . : _ stay in names; any other character,
// non-ASCII included, must be replaced.
bool IsNameChar(char16_t c) {
  return c == u'-' || c == u'.' || c == u':' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z');
}

// Raises on the first character outside the name set, so a replacement can never put an illegal
// character into a translated name; an empty value passes.
void CheckReplacement(const std::u16string& value, const char* property) {
  for (const char16_t c : value)
    if (!IsNameChar(c))
      throw EStLibException("\"" + plat::WideToAnsi(std::u16string(1, c)) + "\" is not an allowed character for the " +
                            property + " property.");
}

std::vector<std::u16string_view> Parts(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    // Empty parts between doubled or edge backslashes are skipped rather than looked up.
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Sets sxoAutoCreate for its lifetime.
class AutoCreate {
 public:
  // Only the auto-create bit is touched; the destructor clears it again even when an exception
  // leaves the scope.
  explicit AutoCreate(TLibPlainXML& xml) : xml_(xml) { xml_.SetOptions(xml_.Options() | OptionBit(sxoAutoCreate)); }
  ~AutoCreate() { xml_.SetOptions(xml_.Options() & ~OptionBit(sxoAutoCreate)); }

 private:
  TLibPlainXML& xml_;
};

}  // namespace

// ---- Options ----

void TStAppXMLStorageOptions::Assign(const TStCustomAppStorageOptions& source) {
  // The replacements are copied only from XML options; any other source leaves them as they are
  // before the base copy runs.
  if (const auto* xml = dynamic_cast<const TStAppXMLStorageOptions*>(&source)) {
    SetWhiteSpaceReplacement(xml->whiteSpaceReplacement_);
    SetInvalidCharReplacement(xml->invalidCharReplacement_);
  }
  TStCustomAppStorageOptions::Assign(source);
}

void TStAppXMLStorageOptions::SetInvalidCharReplacement(const std::u16string& value) {
  // An unchanged value returns before validation, so setting the current value never raises.
  if (value == invalidCharReplacement_) return;
  CheckReplacement(value, "InvalidCharReplacement");
  invalidCharReplacement_ = value;
}

void TStAppXMLStorageOptions::SetWhiteSpaceReplacement(const std::u16string& value) {
  if (value == whiteSpaceReplacement_) return;
  // A non-empty value of only blanks gets its own message; a value mixing blanks with name
  // characters is still rejected below, since blanks are not name characters.
  if (!value.empty() && std::all_of(value.begin(), value.end(), IsBlank))
    throw EStLibException("The WhiteSpaceReplacement property cannot contain any white spaces.");
  CheckReplacement(value, "WhiteSpaceReplacement");
  whiteSpaceReplacement_ = value;
}

// ---- Storage ----

TStAppXMLFileStorage::TStAppXMLFileStorage(plat::TComponent* owner)
    : TStCustomAppMemoryFileStorage(owner), xml_(std::make_unique<TLibPlainXML>()) {
  // The root stays Configuration until SetRootNodeName is called again, as the tests do with pos.
  SetRootNodeName(u"Configuration");
}

// Because this runs in this class's destructor, any virtual call made during the flush still
// reaches this class's overrides, such as FlushStore.
TStAppXMLFileStorage::~TStAppXMLFileStorage() { FlushBeforeDestruction(); }

std::unique_ptr<TStCustomAppStorageOptions> TStAppXMLFileStorage::MakeStorageOptions() const {
  return std::make_unique<TStAppXMLStorageOptions>();
}

void TStAppXMLFileStorage::SetRootNodeName(const std::u16string& value) {
  if (value.empty()) throw plat::EPropertyError("The node must be given a name");
  // The element gets the translated name while SetStorageRoot gets the name as given.
  xml_->Root().SetName(TranslateName(value));
  SetStorageRoot(value);
}

// Blanks become WhiteSpaceReplacement, name characters stay, others become InvalidCharReplacement;
// e.g. NormPos(1024x768) with "_" gives NormPos_1024x768_. When the needed replacement is empty it
// raises, so callers treat such names as untranslatable.
std::u16string TStAppXMLFileStorage::TranslateName(std::u16string_view name) {
  TStAppXMLStorageOptions& options = XmlOptions();
  std::u16string result;
  result.reserve(name.size());
  for (const char16_t c : name) {
    if (IsBlank(c)) {
      if (options.WhiteSpaceReplacement().empty())
        throw EStLibException(
            "XML Node names cannot contain white space and the WhiteSpaceReplacement property is empty. Please set "
            "the WhiteSpaceReplacementProperty to a non empty value.");
      result += options.WhiteSpaceReplacement();
    } else if (IsNameChar(c)) {
      result += c;
    } else {
      if (options.InvalidCharReplacement().empty())
        throw EStLibException("XML Node names cannot contain invalid chars (\"" +
                              plat::WideToAnsi(std::u16string(1, c)) +
                              "\") and the InvalidCharReplacement property is empty. Please set the "
                              "InvalidCharReplacement to a non empty value.");
      result += options.InvalidCharReplacement();
    }
  }
  return result;
}

void TStAppXMLFileStorage::SplitKeyPath(std::u16string_view path, std::u16string& key,
                                        std::u16string& valueName) const {
  TStCustomAppStorage::SplitKeyPath(path, key, valueName);
  // When the base split finds no key part, the whole path becomes the key.
  if (key.empty()) key = std::u16string(path);
}

TLibPlainXMLElem* TStAppXMLFileStorage::Child(TLibPlainXMLElem& parent, std::u16string_view name) {
  // In the newer format a name ending in [digits] picks one of several same-named elements; the
  // old format translates the name as it stands.
  if (!StorageOptions().UseOldItemNameFormat) {
    std::u16string trimmed(name);
    while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.pop_back();
    while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.erase(0, 1);
    // The indexed form needs exactly one ] as the last character and a [ before it; e.g. "Item
    // [3]" gives digits 3 and base Item, while "a[x]" is not numeric and falls through to the
    // whole name.
    const size_t open = trimmed.rfind(u'[');
    if (!trimmed.empty() && trimmed.back() == u']' && trimmed.find(u']') == trimmed.size() - 1 &&
        open != std::u16string::npos) {
      const std::string digits = plat::WideToAnsi(trimmed.substr(open + 1, trimmed.size() - open - 2));
      // At most eight digits keeps std::stoi within int range.
      const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit) && digits.size() < 9;
      if (number) {
        std::u16string base = trimmed.substr(0, open);
        while (!base.empty() && IsBlank(base.back())) base.pop_back();
        // Blanks before the bracket are dropped, so "Item [3]" and "Item[3]" reach the same
        // element.
        return parent.Items().NamedElems(TranslateName(base)).Item(std::stoi(digits));
      }
    }
    // Not an indexed name: the trimmed name is translated, so NormPos(1280x1024) is looked up as
    // NormPos_1280x1024_.
    return parent.Items().ItemNamed(TranslateName(trimmed));
  }
  return parent.Items().ItemNamed(TranslateName(name));
}

TLibPlainXMLElem* TStAppXMLFileStorage::Lookup(std::u16string_view path, TLibPlainXMLElem* start) {
  ReloadWhenDue();
  try {
    TLibPlainXMLElem* element = start ? start : &xml_->Root();
    bool first = true;
    for (const std::u16string_view part : Parts(path)) {
      // Only a first part equal to the root's name is skipped, so a path that begins with the root
      // name is not looked for as a child of the root.
      if (first && part == xml_->Root().Name()) {
        first = false;
        continue;
      }
      first = false;
      element = Child(*element, part);
      if (!element) return nullptr;
    }
    return element;
  } catch (const std::exception&) {
    return nullptr;
  }
}

TLibPlainXMLElem* TStAppXMLFileStorage::Create(std::u16string_view path) {
  // The guard sets sxoAutoCreate only for this lookup, so missing elements along the path are made
  // and the option is clear again when Create returns.
  AutoCreate create(*xml_);
  return Lookup(path);
}

TLibPlainXMLElem* TStAppXMLFileStorage::FindValue(std::u16string_view path) {
  ReloadWhenDue();
  std::u16string key, valueName;
  SplitKeyPath(path, key, valueName);
  // Lookup already turns its errors into null; only the value-name step below can still raise.
  TLibPlainXMLElem* parent = Lookup(key);
  if (!parent) return nullptr;
  try {
    return Child(*parent, valueName);
  } catch (const EStLibException&) {
    return nullptr;
  }
}

std::u16string TStAppXMLFileStorage::ReadText(std::u16string_view path, const std::u16string& defaultValue,
                                              bool& found) {
  TLibPlainXMLElem* element = FindValue(path);
  // found tells callers whether the element exists, since an empty stored text and an empty
  // default look the same.
  found = element != nullptr;
  if (element) return element->Value();
  // Without DefaultIfValueNotExists a missing value raises instead of giving the default.
  if (!StorageOptions().DefaultIfValueNotExists)
    throw EStLibException("Path '" + plat::WideToAnsi(path) + "' does not exists");
  return defaultValue;
}

void TStAppXMLFileStorage::WriteText(std::u16string_view path, const std::u16string& text) {
  ReloadWhenDue();
  std::u16string key, valueName;
  SplitKeyPath(path, key, valueName);
  // A null here comes from an untranslatable key; then nothing is written and nothing flushed.
  TLibPlainXMLElem* parent = Create(key);
  if (!parent) return;
  TLibPlainXMLElem* element = nullptr;
  {
    // Auto-create is on only while the value element is found or made, and is cleared before the
    // text is set.
    AutoCreate create(*xml_);
    element = Child(*parent, valueName);
  }
  if (element) element->SetValue(text);
  // In this file only the changing methods call FlushWhenDue, so reads alone never flush.
  FlushWhenDue();
}

bool TStAppXMLFileStorage::DoValueStored(std::u16string_view path) { return FindValue(path) != nullptr; }

bool TStAppXMLFileStorage::PathExists(std::u16string_view path) {
  std::u16string key, valueName;
  SplitKeyPath(path, key, valueName);
  TLibPlainXMLElem* parent = Lookup(key);
  return parent && parent->HasItems() && parent->Items().IndexOf(valueName) >= 0;
}

bool TStAppXMLFileStorage::DoListStored(std::u16string_view path, std::u16string_view itemName) {
  if (StorageOptions().UseOldItemNameFormat) return TStCustomAppStorage::DoListStored(path, itemName);
  return ReadListItemCount(path, itemName) > 0;
}

int TStAppXMLFileStorage::ReadListItemCount(std::u16string_view path, std::u16string_view itemName) {
  if (StorageOptions().UseOldItemNameFormat) return TStCustomAppStorage::ReadListItemCount(path, itemName);
  // The newer format keeps no count: the items are the elements of that name.
  ReloadWhenDue();
  // Unlike FindValue, the list's folder is looked up by its absolute path.
  TLibPlainXMLElem* element = Lookup(AbsolutePath(path));
  if (!element || !element->HasItems()) return 0;
  std::u16string name(itemName);
  while (!name.empty() && IsBlank(name.back())) name.pop_back();
  while (!name.empty() && IsBlank(name.front())) name.erase(0, 1);
  // The item name is trimmed and translated as Child does, so the counted elements are the ones
  // Child reaches; e.g. children Item, Item and Count with item name Item give 2.
  const std::u16string translated = TranslateName(name);
  int count = 0;
  for (int32_t i = 0; i < element->Items().Count(); ++i)
    if (StrSame(element->Items().Item(i)->Name(), translated)) ++count;
  return count;
}

void TStAppXMLFileStorage::WriteListItemCount(std::u16string_view path, int count, std::u16string_view itemName) {
  // The newer format writes no count, since ReadListItemCount derives it from the elements.
  if (StorageOptions().UseOldItemNameFormat) TStCustomAppStorage::WriteListItemCount(path, count, itemName);
}

TLibPlainXMLElem* TStAppXMLFileStorage::FolderElement(std::u16string_view path) {
  ReloadWhenDue();
  std::u16string full = AbsolutePath(path);
  if (full.empty()) full = u"EmptyPath";
  return Lookup(full);
}

bool TStAppXMLFileStorage::DoIsFolder(std::u16string_view path, bool listIsValue) {
  TLibPlainXMLElem* element = FolderElement(path);
  if (!element || !element->HasItems()) return false;
  TLibPlainXMLElems& items = element->Items();
  // When lists count as values, a folder holding Count is a folder only if some child is neither
  // Count nor a list item name; a folder holding just a list is treated as a value.
  if (listIsValue && items.ItemNamed(u"Count")) {
    for (int32_t i = 0; i < items.Count(); ++i) {
      const std::u16string& name = items.Item(i)->Name();
      if (!StrSame(name, u"Count") && !IsListItemName(name)) return true;
    }
    return false;
  }
  // Otherwise any child element makes it a folder.
  return items.Count() > 0;
}

void TStAppXMLFileStorage::DoDeleteValue(std::u16string_view path) {
  TLibPlainXMLElem* element = FindValue(path);
  // Missing values and the root, which has no parent, are left alone.
  if (!element || !element->Parent()) return;
  std::unique_ptr<TLibPlainXMLElem> detached;
  // detached is a unique_ptr out-parameter for the removed element, so whatever it receives is
  // destroyed when this function returns.
  element->Parent()->Items().Remove(element, detached);
  FlushWhenDue();
}

void TStAppXMLFileStorage::DoDeleteSubTree(std::u16string_view path) {
  ReloadWhenDue();
  std::u16string full = AbsolutePath(path);
  // When AbsolutePath gives nothing, the path is used as given.
  if (full.empty()) full = std::u16string(path);
  TLibPlainXMLElem* element = Lookup(full);
  if (!element) return;
  if (element->Parent()) {
    std::unique_ptr<TLibPlainXMLElem> detached;
    element->Parent()->Items().Remove(element, detached);
  } else {
    // The root has no parent to be removed from, so deleting it empties it instead.
    element->Clear();
  }
  FlushWhenDue();
}

int32_t TStAppXMLFileStorage::DoReadInteger(std::u16string_view path, int32_t defaultValue) {
  TLibPlainXMLElem* element = FindValue(path);
  if (!element) {
    bool found = false;
    // The text read is discarded; the call is made only so a missing value raises when
    // DefaultIfValueNotExists is off, as it does for strings.
    ReadText(path, u"", found);
    return defaultValue;
  }
  // IntValue's result is narrowed to 32 bits.
  return static_cast<int32_t>(element->IntValue());
}

void TStAppXMLFileStorage::DoWriteInteger(std::u16string_view path, int32_t value) {
  WriteText(path, plat::AnsiToWide(std::to_string(value)));
}

long double TStAppXMLFileStorage::DoReadFloat(std::u16string_view path, long double defaultValue) {
  bool found = false;
  const std::u16string text = ReadText(path, u"", found);
  if (!found) return defaultValue;
  // Zeroed so bytes beyond those decoded stay zero.
  unsigned char bytes[sizeof(long double)] = {};
  // The value is kept as the hex of its first ten bytes; text decoding to fewer than ten, such as
  // an empty value, reads as the default.
  if (HexToBin(text, bytes, 10) < 10) return defaultValue;
  long double value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void TStAppXMLFileStorage::DoWriteFloat(std::u16string_view path, long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);
  // Only the first ten bytes of the value's storage are written, matching what DoReadFloat
  // decodes.
  WriteText(path, BinToHex(bytes, 10));
}

std::u16string TStAppXMLFileStorage::DoReadString(std::u16string_view path, const std::u16string& defaultValue) {
  bool found = false;
  return ReadText(path, defaultValue, found);
}

void TStAppXMLFileStorage::DoWriteString(std::u16string_view path, const std::u16string& value) {
  WriteText(path, value);
}

size_t TStAppXMLFileStorage::DoReadBinary(std::u16string_view path, void* buffer, size_t size) {
  // A missing value is read as empty text before decoding.
  return HexToBin(DoReadString(path, u""), buffer, size);
}

void TStAppXMLFileStorage::DoWriteBinary(std::u16string_view path, const void* buffer, size_t size) {
  WriteText(path, BinToHex(buffer, size));
}

bool TStAppXMLFileStorage::DoReadBoolean(std::u16string_view path, bool defaultValue) {
  TLibPlainXMLElem* element = FindValue(path);
  if (!element) {
    bool found = false;
    // As in DoReadInteger, called only so a missing value can raise.
    ReadText(path, u"", found);
    return defaultValue;
  }
  return element->BoolValue();
}

void TStAppXMLFileStorage::DoWriteBoolean(std::u16string_view path, bool value) {
  WriteText(path, value ? u"-1" : u"0");
}

void TStAppXMLFileStorage::EnumFolders(std::u16string_view path, std::vector<std::u16string>& names) {
  TLibPlainXMLElem* element = FolderElement(path);
  if (!element) return;
  // A missing folder returns before clearing, leaving names as the caller passed it.
  names.clear();
  if (!element->HasItems()) return;
  for (int32_t i = 0; i < element->Items().Count(); ++i) {
    TLibPlainXMLElem* child = element->Items().Item(i);
    // Only children that themselves hold elements count as folders; value elements are left out.
    if (child->HasItems() && child->Items().Count() > 0) names.push_back(child->Name());
  }
}

void TStAppXMLFileStorage::EnumValues(std::u16string_view path, std::vector<std::u16string>& names,
                                      bool reportListAsValue) {
  TLibPlainXMLElem* element = FolderElement(path);
  if (!element) return;
  names.clear();
  if (!element->HasItems()) return;
  // When the folder holds a list of Item entries, its Count and list item elements are not
  // reported as values.
  const bool list = reportListAsValue && ListStored(path, u"Item");
  for (int32_t i = 0; i < element->Items().Count(); ++i) {
    const std::u16string& name = element->Items().Item(i)->Name();
    if (list && (StrSame(name, u"Count") || IsListItemName(name))) continue;
    names.push_back(name);
  }
  // Walks backwards so each erase leaves the lower, unvisited indices unchanged; names that are
  // lists or folders in their own right are removed.
  for (size_t i = names.size(); i-- > 0;) {
    const std::u16string sub = ConcatPaths({path, names[i]});
    if (ListStored(sub, u"Item") || IsFolder(sub, true)) names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---- The file ----

void TStAppXMLFileStorage::FlushStore() {
  const std::u16string& name = FullFileName();
  // Nothing is written without a file name, for read-only storage, or when the last load could not
  // read an existing file.
  if (name.empty() || ReadOnly() || PhysicalReadOnly() || unreadable_) return;
  // Never replace a file with less than it held: a file not read yet (a
  // reload is not possible inside an update bracket) is not written.
  if (!FileLoaded()) ReloadStore();
  if (!FileLoaded()) return;
  const auto save = [&] {
    // The file's folder is created first, and errors from that are ignored; a slash at index 0
    // gives no folder to create.
    const size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos && slash > 0) {
      std::error_code ignored;
      std::filesystem::create_directories(
          std::filesystem::path(name.substr(0, slash)), ignored);
    }
    xml_->SaveToFile(name);
  };
  try {
    // With SynchronizeFlushReload the save runs under Synchronize keyed by the file name, so where
    // Synchronize takes a mutex, other synchronized loads and saves of the same file wait for it.
    if (SynchronizeFlushReload)
      Synchronize(save, name);
    else
      save();
  } catch (const plat::Exception& error) {
    // A failed save is reported through DoError and does not propagate.
    DoError(error.Message());
  }
}

void TStAppXMLFileStorage::LoadFile() {
  const std::u16string& name = FullFileName();
  // Cleared on each load, so one failed read does not block flushes after a later good load.
  unreadable_ = false;
  bool exists = false;
  try {
    // A filesystem error while checking counts as no file.
    exists = !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(name));
  } catch (const std::exception&) {
  }
  // No file yet: the tree is emptied, so every value reads its default.
  if (!exists) {
    xml_->Root().Clear();
    return;
  }
  // Saved because loading replaces the root name with the file's, and the failure branches restore
  // it.
  const std::u16string rootName = xml_->Root().Name();
  try {
    xml_->LoadFromFile(name);
  } catch (const ELibPlainXMLError& error) {
    // A damaged file: start from nothing, so every value reads its default
    // and the next flush writes a sound file.
    xml_->Root().Clear();
    xml_->Root().SetName(rootName);
    // The prolog is emptied too, so the next save writes its own.
    xml_->Prolog().Clear();
    DoError(error.Message());
  } catch (const plat::Exception& error) {
    // A file that could not be read at all is left alone: writing now would
    // put less in its place than it may hold.
    unreadable_ = true;
    xml_->Root().Clear();
    xml_->Root().SetName(rootName);
    DoError(error.Message());
  }
}

void TStAppXMLFileStorage::ReloadStore() {
  // Inside an update bracket nothing is reread; FlushStore relies on this to see the file as not
  // loaded and skip writing.
  if (IsUpdating()) return;
  // The base reload runs first, then the tree is filled from the file, under Synchronize keyed by
  // the file name when SynchronizeFlushReload is set.
  TStCustomAppMemoryFileStorage::ReloadStore();
  if (SynchronizeFlushReload)
    Synchronize([this] { LoadFile(); }, FullFileName());
  else
    LoadFile();
}

}  // namespace storage
