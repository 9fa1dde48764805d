// Property descriptors, class tables and their registry, and typed access to
// the properties of objects.
#include "platform/classes/PropInfo.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

// The group of kinds each kind of access serves, in the order of PropAccess.
bool AccessSuitsKind(size_t access, TTypeKind kind) {
  // access is the index of the PropAccess alternative, so the case numbers follow the variant's
  // order. For example, a tkFloat type suits only index 1, ValueAccess<long double>. An index past
  // 6 suits nothing.
  switch (access) {
    case 0:
      return kind == tkInteger || kind == tkChar || kind == tkWChar || kind == tkEnumeration ||
             kind == tkSet || kind == tkInt64;
    case 1: return kind == tkFloat;
    case 2: return kind == tkString || kind == tkLString;
    case 3: return kind == tkWString || kind == tkUString;
    case 4: return kind == tkVariant;
    case 5: return kind == tkClass;
    case 6: return kind == tkMethod;
  }
  return false;
}

// Folds only ASCII A–Z. The result is the case-free key used for the registry map and for sorting
// names.
std::string LowerKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Class names are registered by static objects of many files, so the table
// is made on first use and guarded for registrations made later. The root
// class is always there.
struct Registry {
  // Seeding the root entry means FindPropClass("TPersistent") always finds a table, even before
  // any registration.
  Registry() { classes.emplace("tpersistent", std::make_unique<TPropClass>("TPersistent", "")); }
  std::mutex lock;
  std::map<std::string, std::unique_ptr<TPropClass>> classes;
};

// A function-local static is built on its first call. A registration from another file's static
// object therefore finds the registry ready, whatever order files initialise in.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

[[noreturn]] void InvalidType(const TPropInfo& prop) {
  throw EPropertyError("Invalid property type: " + prop.PropType().Name());
}

template <class V>
const detail::ValueAccess<V>& AccessOf(const TPropInfo& prop) {
  // get_if yields null when the property holds a different alternative, for example GetOrdProp on
  // a float property; that case becomes the invalid type error.
  const auto* access = std::get_if<detail::ValueAccess<V>>(&prop.Access());
  if (!access) InvalidType(prop);
  return *access;
}

template <class V>
const detail::ValueAccess<V>& WriterOf(const TPropInfo& prop) {
  const auto& access = AccessOf<V>(prop);
  // An empty setter marks the property read-only. This check follows the kind check, so a wrong
  // kind reports the type error first.
  if (!access.set) throw EPropertyError("Property " + prop.Name() + " is read-only");
  return access;
}

const detail::MethodAccess& MethodOf(const TPropInfo& prop) {
  const auto* access = std::get_if<detail::MethodAccess>(&prop.Access());
  if (!access) InvalidType(prop);
  return *access;
}

}  // namespace

TPropInfo::TPropInfo(std::string name, const TTypeInfo& type, detail::PropAccess access)
    : name_(std::move(name)), type_(&type), access_(std::move(access)) {
  // Rejects mismatches such as a ValueAccess<std::string> given for a tkFloat type.
  if (!AccessSuitsKind(access_.index(), type_->Kind()))
    throw std::logic_error("property " + name_ + ": the getter does not suit " + type_->Name());
}

TPropInfo::TPropInfo(std::string name, std::unique_ptr<TTypeInfo> type, detail::PropAccess access)
    : TPropInfo(std::move(name), *type, std::move(access)) {
  // The delegating constructor has already taken the address of *type. Moving the unique_ptr
  // leaves that object where it is, so type_ still points at it, now owned here.
  ownedType_ = std::move(type);
}

bool TPropInfo::HasWriter() const {
  // Every alternative has a set member, so one generic lambda covers them all. An empty
  // std::function converts to false.
  return std::visit([](const auto& access) { return bool(access.set); }, access_);
}

bool TPropInfo::IsStored(const TPersistent& instance) const {
  return storedTest_ ? storedTest_(instance) : stored_;
}

void TPropInfo::SetDefault(int64_t value) {
  // Index 0 is the integer access, and among its kinds tkInt64 is excluded. So float, string and
  // Int64 properties, among others, cannot take a default.
  if (access_.index() != 0 || type_->Kind() == tkInt64)
    throw std::logic_error("property " + name_ + ": only ordinals and sets have defaults");
  hasDefault_ = true;
  default_ = value;
}

void TPropInfo::SetStored(bool stored) {
  stored_ = stored;
  // Clearing the test lets the constant take effect again. SetStoredTest, in turn, leaves stored_
  // as it is, unused while a test is set.
  storedTest_ = nullptr;
}

void TPropInfo::SetStoredTest(std::function<bool(const TPersistent&)> test) {
  storedTest_ = std::move(test);
}

TPropClass::TPropClass(std::string className, std::string parentName)
    : className_(std::move(className)), parentName_(std::move(parentName)) {}

const TPropClass* TPropClass::Parent() const {
  // The parent is looked up by name on each call, so it is found even when its table was
  // registered after the child's. A parent without a table ends the chain.
  if (parentName_.empty()) return nullptr;
  return FindPropClass(parentName_);
}

bool TPropClass::InheritsFrom(std::string_view className) const {
  // The walk starts at this class itself, so a class counts as inheriting from its own name.
  for (const TPropClass* c = this; c; c = c->Parent())
    if (SameIdent(c->ClassName(), className)) return true;
  return false;
}

const TPropInfo* TPropClass::FindProperty(std::string_view name) const {
  // Own properties are searched before the ancestors', so a descendant's redeclaration hides the
  // ancestor's.
  for (const TPropClass* c = this; c; c = c->Parent())
    for (const auto& p : c->props_)
      if (SameIdent(p->Name(), name)) return p.get();
  return nullptr;
}

TPropInfo& TPropClass::AddProperty(std::unique_ptr<TPropInfo> prop) {
  // Only this class's own properties are checked. Reusing an ancestor's name is allowed and
  // overrides that property.
  for (const auto& p : props_)
    if (SameIdent(p->Name(), prop->Name()))
      throw std::logic_error(className_ + " declares " + prop->Name() + " twice");
  props_.push_back(std::move(prop));
  return *props_.back();
}

const TPropClass& RegisterPropClass(std::string_view className, std::string_view parentName,
                                    const std::function<void(TPropClass&)>& fill) {
  // Registration macros stringize qualified names; the class name is the last part.
  const auto bare = [](std::string_view n) {
    // For example, "plat::TFont" becomes "TFont"; a name without a colon is kept whole.
    const size_t colon = n.rfind(':');
    return colon == n.npos ? n : n.substr(colon + 1);
  };
  auto cls = std::make_unique<TPropClass>(std::string(bare(className)),
                                          std::string(bare(parentName)));
  // fill runs before the registry lock is taken. It can therefore call FindPropClass without
  // blocking on the non-recursive mutex.
  if (fill) fill(*cls);
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Entries are keyed by the lowercase name, so "TFont" and "tfont" collide.
  auto [it, added] = r.classes.emplace(LowerKey(cls->ClassName()), std::move(cls));
  if (!added)
    throw std::logic_error("properties of " + it->second->ClassName() + " registered twice");
  return *it->second;
}

PropClassRegistration::PropClassRegistration(std::string_view className,
                                             std::string_view parentName,
                                             void (*fill)(TPropClass&)) {
  RegisterPropClass(className, parentName, fill);
}

const TPropClass* FindPropClass(std::string_view className) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.classes.find(LowerKey(className));
  return it == r.classes.end() ? nullptr : it->second.get();
}

const TPropClass* GetPropClass(const TPersistent& instance) {
  return FindPropClass(instance.ClassName());
}

const TPropInfo* GetPropInfo(const TPersistent& instance, std::string_view propName) {
  // Returns null when the object's class registered no table.
  const TPropClass* cls = GetPropClass(instance);
  return cls ? cls->FindProperty(propName) : nullptr;
}

std::vector<const TPropInfo*> GetPropList(const TPropClass& cls, bool sorted) {
  std::vector<const TPropClass*> chain;
  // chain runs from cls up to the root. It is then walked from the root down, so the ancestors'
  // properties come first.
  for (const TPropClass* c = &cls; c; c = c->Parent()) chain.push_back(c);
  std::vector<const TPropInfo*> list;
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    for (int i = 0; i < (*c)->PropertyCount(); ++i) {
      const TPropInfo* p = &(*c)->Property(i);
      auto same = std::find_if(list.begin(), list.end(),
                               [&](const TPropInfo* q) { return SameIdent(q->Name(), p->Name()); });
      // For example, if the parent has Color and Font and the child has Color and Caption, the
      // list becomes the child's Color, then Font, then Caption.
      if (same != list.end())
        *same = p;
      else
        list.push_back(p);
    }
  }
  if (sorted) {
    // Names are compared by their lowercase forms, matching the case-free comparison used
    // elsewhere.
    std::stable_sort(list.begin(), list.end(), [](const TPropInfo* a, const TPropInfo* b) {
      return LowerKey(a->Name()) < LowerKey(b->Name());
    });
  }
  return list;
}

int64_t GetOrdProp(const TPersistent& instance, const TPropInfo& prop) {
  return AccessOf<int64_t>(prop).get(instance);
}
void SetOrdProp(TPersistent& instance, const TPropInfo& prop, int64_t value) {
  WriterOf<int64_t>(prop).set(instance, value);
}

long double GetFloatProp(const TPersistent& instance, const TPropInfo& prop) {
  return AccessOf<long double>(prop).get(instance);
}
void SetFloatProp(TPersistent& instance, const TPropInfo& prop, long double value) {
  WriterOf<long double>(prop).set(instance, value);
}

std::string GetStrProp(const TPersistent& instance, const TPropInfo& prop) {
  // A UTF-16 property is read as std::u16string and converted through WideToAnsi. Any other
  // property goes through the std::string access, which raises for non-string kinds.
  if (std::holds_alternative<detail::ValueAccess<std::u16string>>(prop.Access()))
    return WideToAnsi(AccessOf<std::u16string>(prop).get(instance));
  return AccessOf<std::string>(prop).get(instance);
}
void SetStrProp(TPersistent& instance, const TPropInfo& prop, std::string_view value) {
  // Writing uses the same dispatch, and WriterOf applies the read-only check in both branches.
  if (std::holds_alternative<detail::ValueAccess<std::u16string>>(prop.Access()))
    WriterOf<std::u16string>(prop).set(instance, AnsiToWide(value));
  else
    WriterOf<std::string>(prop).set(instance, std::string(value));
}

std::u16string GetWideStrProp(const TPersistent& instance, const TPropInfo& prop) {
  // The mirror of GetStrProp: a single-byte property is widened through AnsiToWide, and anything
  // else must be UTF-16.
  if (std::holds_alternative<detail::ValueAccess<std::string>>(prop.Access()))
    return AnsiToWide(AccessOf<std::string>(prop).get(instance));
  return AccessOf<std::u16string>(prop).get(instance);
}
void SetWideStrProp(TPersistent& instance, const TPropInfo& prop, std::u16string_view value) {
  if (std::holds_alternative<detail::ValueAccess<std::string>>(prop.Access()))
    WriterOf<std::string>(prop).set(instance, WideToAnsi(value));
  else
    WriterOf<std::u16string>(prop).set(instance, std::u16string(value));
}

Variant GetVariantProp(const TPersistent& instance, const TPropInfo& prop) {
  return AccessOf<Variant>(prop).get(instance);
}
void SetVariantProp(TPersistent& instance, const TPropInfo& prop, const Variant& value) {
  WriterOf<Variant>(prop).set(instance, value);
}

TPersistent* GetObjectProp(const TPersistent& instance, const TPropInfo& prop) {
  return AccessOf<TPersistent*>(prop).get(instance);
}
void SetObjectProp(TPersistent& instance, const TPropInfo& prop, TPersistent* value) {
  WriterOf<TPersistent*>(prop).set(instance, value);
}

std::any GetMethodProp(const TPersistent& instance, const TPropInfo& prop) {
  return MethodOf(prop).get(instance);
}
void SetMethodProp(TPersistent& instance, const TPropInfo& prop, const std::any& handler) {
  const auto& access = MethodOf(prop);
  // MethodAccess is not a ValueAccess, so WriterOf cannot serve it and the read-only check is
  // repeated here.
  if (!access.set) throw EPropertyError("Property " + prop.Name() + " is read-only");
  access.set(instance, handler);
}
bool IsMethodAssigned(const TPersistent& instance, const TPropInfo& prop) {
  // Asks the property's own assigned function instead of inspecting the std::any that
  // GetMethodProp would return.
  return MethodOf(prop).assigned(instance);
}

}  // namespace plat
