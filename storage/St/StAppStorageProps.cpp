// Published properties and whole objects through the application storage.
#include <algorithm>
#include <cctype>

#include "platform/classes/Collection.h"
#include "platform/classes/PropInfo.h"
#include "platform/lists/Strings.h"
#include "platform/text/CodePage.h"
#include "storage/St/StAppStorage.h"

namespace storage {

namespace {

// Property names and numbers are narrow text and are widened through the platform's ANSI
// conversion.
std::u16string Wide(std::string_view s) { return plat::AnsiToWide(s); }

// One registry of property engines for the whole process, created on first use and owning every
// engine in it.
std::vector<std::unique_ptr<TStPropertyEngine>>& Engines() {
  static std::vector<std::unique_ptr<TStPropertyEngine>> engines;
  return engines;
}

// Engines are asked in registration order and the first that supports the property wins; null when
// none does.
TStPropertyEngine* EngineFor(plat::TPersistent* object, const plat::TPropInfo& prop) {
  for (const auto& engine : Engines())
    if (engine->Supports(object, prop)) return engine.get();
  return nullptr;
}

// Compares the name with each ignore entry byte by byte through std::tolower, so "tag" matches
// "Tag".
bool Ignored(std::span<const std::string> ignore, std::string_view name) {
  for (const std::string& item : ignore)
    if (item.size() == name.size() &&
        std::equal(item.begin(), item.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return true;
  return false;
}

// Whether the walk stores the published properties: not for an object that
// stores itself, unless it asks for them too.
bool WalksProperties(plat::TPersistent* instance) {
  return !dynamic_cast<IStStorageAwareOwner*>(instance) || dynamic_cast<IStStorageWithProperties*>(instance);
}

// Consulted only when StoreDefaultValues is off. Ordinal kinds differ when no default is declared
// or the value is not the declared default. Floats, Int64, strings and variants count as default
// only at zero or empty. Every other kind, classes included, always counts as differing.
bool DiffersFromDefault(const plat::TPersistent& instance, const plat::TPropInfo& prop) {
  switch (prop.PropType().Kind()) {
    case plat::tkInteger: case plat::tkChar: case plat::tkWChar: case plat::tkEnumeration: case plat::tkSet:
      return !prop.HasDefault() || plat::GetOrdProp(instance, prop) != prop.Default();
    case plat::tkFloat: return plat::GetFloatProp(instance, prop) != 0;
    case plat::tkString: case plat::tkLString: case plat::tkWString: case plat::tkUString:
      return !plat::GetWideStrProp(instance, prop).empty();
    case plat::tkInt64: return plat::GetOrdProp(instance, prop) != 0;
    case plat::tkVariant: return !plat::GetVariantProp(instance, prop).ToWide().empty();
    default: return true;
  }
}

}  // namespace

// A null engine is dropped. Ownership passes to the registry, and later engines are tried after
// earlier ones.
void RegisterPropertyEngine(std::unique_ptr<TStPropertyEngine> engine) {
  if (engine) Engines().push_back(std::move(engine));
}

// Removal is by identity and destroys the engine, since the registry owns it; an unregistered
// pointer leaves the registry unchanged.
void UnregisterPropertyEngine(const TStPropertyEngine* engine) {
  std::erase_if(Engines(), [engine](const std::unique_ptr<TStPropertyEngine>& e) { return e.get() == engine; });
}

void TStCustomAppStorage::WriteProperty(std::u16string_view path, plat::TPersistent& instance,
                                        std::string_view propName, bool recursive) {
  // An unknown property name does nothing and raises no error.
  const plat::TPropInfo* prop = plat::GetPropInfo(instance, propName);
  if (prop) WriteProp(std::u16string(path), instance, *prop, recursive);
}

void TStCustomAppStorage::ReadProperty(std::u16string_view path, plat::TPersistent& instance,
                                       std::string_view propName, bool clearFirst, bool recursive) {
  const plat::TPropInfo* prop = plat::GetPropInfo(instance, propName);
  if (prop) ReadProp(std::u16string(path), instance, *prop, clearFirst, recursive);
}

void TStCustomAppStorage::WriteProp(const std::u16string& path, plat::TPersistent& instance,
                                    const plat::TPropInfo& prop, bool recursive) {
  // With StoreDefaultValues off, a property is skipped when it has no writer, is not stored, or
  // holds its default. With the option on, every property reaches the switch.
  if (!StorageOptions().StoreDefaultValues &&
      (!prop.HasWriter() || !prop.IsStored(instance) || !DiffersFromDefault(instance, prop)))
    return;
  const plat::TTypeInfo& type = prop.PropType();
  switch (type.Kind()) {
    case plat::tkInteger: case plat::tkChar: case plat::tkWChar:
      // With TypedIntegerAsString on, integers and chars go through WriteEnumeration together with
      // their type. Otherwise the ordinal is narrowed to int32_t and written as a plain integer.
      if (StorageOptions().TypedIntegerAsString)
        WriteEnumeration(path, type, plat::GetOrdProp(instance, prop));
      else
        WriteInteger(path, static_cast<int32_t>(plat::GetOrdProp(instance, prop)));
      break;
    case plat::tkEnumeration:
      WriteEnumeration(path, type, plat::GetOrdProp(instance, prop));
      break;
    case plat::tkFloat:
      // Date-times are recognised by the identity of the type record, because they share the float
      // kind with ordinary floats.
      if (&type == &plat::TypeDateTime())
        WriteDateTime(path, static_cast<double>(plat::GetFloatProp(instance, prop)));
      else
        WriteFloat(path, plat::GetFloatProp(instance, prop));
      break;
    case plat::tkString: case plat::tkLString: case plat::tkUString:
      WriteString(path, plat::GetWideStrProp(instance, prop));
      break;
    case plat::tkWString:
      WriteWideString(path, plat::GetWideStrProp(instance, prop));
      break;
    case plat::tkSet:
      WriteSet(path, type, static_cast<uint64_t>(plat::GetOrdProp(instance, prop)));
      break;
    case plat::tkVariant:
      WriteString(path, plat::GetVariantProp(instance, prop).ToWide());
      break;
    case plat::tkInt64:
      // Int64 travels as decimal text, e.g. 5000000000 is written as "5000000000", so it keeps
      // more than 32 bits.
      WriteString(path, Wide(std::to_string(plat::GetOrdProp(instance, prop))));
      break;
    case plat::tkClass: {
      plat::TPersistent* object = plat::GetObjectProp(instance, prop);
      // For class properties, an engine gets first choice, but only when recursing. String lists
      // are written even without recursion, while collections and other objects need it. A null
      // object writes nothing unless an engine accepts it.
      if (TStPropertyEngine* engine = recursive ? EngineFor(object, prop) : nullptr)
        engine->WriteProperty(*this, path, recursive, prop, object);
      else if (auto* strings = dynamic_cast<plat::TStrings*>(object))
        WriteStringList(path, *strings, u"Item");
      else if (auto* collection = dynamic_cast<plat::TCollection*>(object); collection && recursive)
        WriteCollection(path, *collection, u"Item");
      else if (object && recursive)
        WriteStoredObject(path, object, recursive);
      break;
    }
    default:
      break;
  }
}

void TStCustomAppStorage::ReadProp(const std::u16string& path, plat::TPersistent& instance,
                                   const plat::TPropInfo& prop, bool clearFirst, bool recursive) {
  const plat::TTypeInfo& type = prop.PropType();
  // Read-only properties are skipped, except class properties, whose existing object is filled in
  // place.
  if (type.Kind() != plat::tkClass && !prop.HasWriter()) return;
  switch (type.Kind()) {
    case plat::tkInteger: case plat::tkChar: case plat::tkWChar: case plat::tkEnumeration:
      // Every ordinal kind reads through ReadEnumeration with the current value as its default.
      // Unlike writing, TypedIntegerAsString is not consulted here.
      plat::SetOrdProp(instance, prop, ReadEnumeration(path, type, plat::GetOrdProp(instance, prop)));
      break;
    case plat::tkFloat:
      if (&type == &plat::TypeDateTime())
        plat::SetFloatProp(instance, prop,
                           ReadDateTime(path, static_cast<double>(plat::GetFloatProp(instance, prop))));
      else
        plat::SetFloatProp(instance, prop, ReadFloat(path, plat::GetFloatProp(instance, prop)));
      break;
    case plat::tkString: case plat::tkLString: case plat::tkUString:
      plat::SetWideStrProp(instance, prop, ReadString(path, plat::GetWideStrProp(instance, prop)));
      break;
    case plat::tkWString:
      plat::SetWideStrProp(instance, prop, ReadWideString(path, plat::GetWideStrProp(instance, prop)));
      break;
    case plat::tkSet:
      plat::SetOrdProp(instance, prop,
                       static_cast<int64_t>(ReadSet(path, type, static_cast<uint64_t>(plat::GetOrdProp(instance, prop)))));
      break;
    case plat::tkVariant:
      plat::SetVariantProp(instance, prop,
                           plat::Variant::FromUString(ReadString(path, plat::GetVariantProp(instance, prop).ToWide())));
      break;
    case plat::tkInt64: {
      // The current value, as decimal text, is the default, so a missing entry parses back to the
      // same number.
      const std::u16string text = ReadString(path, Wide(std::to_string(plat::GetOrdProp(instance, prop))));
      int64_t value = 0;
      const std::string ansi = plat::WideToAnsi(text);
      size_t used = 0;
      try {
        value = std::stoll(ansi, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // The whole text must parse. "12x" (2 of 3 characters used) and "" (0 used) both throw
      // EConvertError, as does any failure inside stoll, such as overflow.
      if (used == 0 || used != ansi.size()) throw plat::EConvertError("'" + ansi + "' is not a valid integer value");
      plat::SetOrdProp(instance, prop, value);
      break;
    }
    case plat::tkClass: {
      plat::TPersistent* object = plat::GetObjectProp(instance, prop);
      // Same dispatch as in WriteProp, with clearFirst passed to the list and object readers.
      if (TStPropertyEngine* engine = recursive ? EngineFor(object, prop) : nullptr)
        engine->ReadProperty(*this, path, clearFirst, recursive, prop, object);
      else if (auto* strings = dynamic_cast<plat::TStrings*>(object))
        ReadStringList(path, *strings, clearFirst, u"Item");
      else if (auto* collection = dynamic_cast<plat::TCollection*>(object); collection && recursive)
        ReadCollection(path, *collection, clearFirst, u"Item");
      else if (object && recursive)
        ReadStoredObject(path, object, clearFirst, recursive);
      break;
    }
    default:
      break;
  }
}

int TStCustomAppStorage::ReadCollection(std::u16string_view path, plat::TCollection& collection, bool clearFirst,
                                        std::u16string_view itemName) {
  // When the list is absent and DefaultIfValueNotExists is set, the collection is left untouched
  // and its current count is returned.
  if (!ListStored(path, itemName) && StorageOptions().DefaultIfValueNotExists) return collection.Count();
  // The guard pairs BeginUpdate with EndUpdate, so an exception thrown while reading still ends
  // the update.
  collection.BeginUpdate();
  struct Close {
    plat::TCollection& c;
    ~Close() { c.EndUpdate(); }
  } close{collection};
  if (clearFirst) collection.Clear();
  // The collection's own properties are read first, with clearFirst false. Each stored item is
  // then appended as a new item. Without clearFirst, existing items stay, e.g. 2 existing plus 3
  // stored gives 5 items.
  ReadStoredObject(path, &collection, false, true);
  return ReadList(path, itemName, [&collection](TStCustomAppStorage& storage, const std::u16string& p, int i,
                                                const std::u16string& item) {
    plat::TCollectionItem* added = collection.Add();
    // Each new item is read from its indexed item path with clearFirst and recursion on.
    storage.ReadStoredObject(ConcatPaths({p, storage.ListItemName(item, i)}), added, true, true);
  });
}

void TStCustomAppStorage::WriteCollection(std::u16string_view path, plat::TCollection& collection,
                                          std::u16string_view itemName) {
  // The first callback writes each item under its indexed name. The second deletes the subtrees
  // for indices first through last left over from a longer earlier list, so shrinking leaves no
  // stale items.
  WriteList(
      path, collection.Count(), itemName,
      [&collection](TStCustomAppStorage& storage, const std::u16string& p, int i, const std::u16string& item) {
        storage.WriteStoredObject(ConcatPaths({p, storage.ListItemName(item, i)}), collection.Items(i), true);
      },
      [](TStCustomAppStorage& storage, const std::u16string& p, int first, int last, const std::u16string& item) {
        for (int i = first; i <= last; ++i) storage.DeleteSubTree(ConcatPaths({p, storage.ListItemName(item, i)}));
      });
  // The collection's own published properties are written after its items, at the list's path.
  WriteStoredObject(path, &collection, true);
}

void TStCustomAppStorage::WriteStoredObject(std::u16string_view path, plat::TPersistent* instance, bool recursive,
                                            std::span<const std::string> ignoreProperties) {
  if (!instance) return;
  // A storage-aware object writes its own data first. The property walk follows only if the object
  // also asks for its properties.
  if (auto* aware = dynamic_cast<IStStorageAwareOwner*>(instance)) aware->WriteToAppStorage(*this, std::u16string(path));
  if (!WalksProperties(instance)) return;
  const plat::TPropClass* cls = plat::GetPropClass(*instance);
  if (!cls) return;
  for (const plat::TPropInfo* prop : plat::GetPropList(*cls)) {
    // Method (event) properties and ignored names are skipped. Each name passes through
    // TranslatePropertyName, with false when writing and true when reading.
    if (prop->PropType().Kind() == plat::tkMethod || Ignored(ignoreProperties, prop->Name())) continue;
    const std::u16string name = TranslatePropertyName(instance, Wide(prop->Name()), false);
    WriteProp(ConcatPaths({path, name}), *instance, *prop, recursive);
  }
}

void TStCustomAppStorage::ReadStoredObject(std::u16string_view path, plat::TPersistent* instance, bool clearFirst,
                                           bool recursive, std::span<const std::string> ignoreProperties) {
  if (!instance) return;
  // Mirrors WriteStoredObject: own data first, then the walk only if the object also wants its
  // properties.
  if (auto* aware = dynamic_cast<IStStorageAwareOwner*>(instance)) aware->ReadFromAppStorage(*this, std::u16string(path));
  if (!WalksProperties(instance)) return;
  const plat::TPropClass* cls = plat::GetPropClass(*instance);
  if (!cls) return;
  for (const plat::TPropInfo* prop : plat::GetPropList(*cls)) {
    if (prop->PropType().Kind() == plat::tkMethod || Ignored(ignoreProperties, prop->Name())) continue;
    const std::u16string name = TranslatePropertyName(instance, Wide(prop->Name()), true);
    ReadProp(ConcatPaths({path, name}), *instance, *prop, clearFirst, recursive);
  }
}

}  // namespace storage
