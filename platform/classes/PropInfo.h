// Published properties: the descriptor of one property, the table of a class
// (extending its parent's), the process-wide registry of tables by class
// name, and typed access to a property of an object.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Variant.h"

namespace plat {

namespace detail {

// One way in and out of an object per group of kinds; a property has the one
// its kind calls for. A missing setter makes the property read-only.
template <class V>
struct ValueAccess {
  std::function<V(const TPersistent&)> get;
  std::function<void(TPersistent&, V)> set;
};
struct MethodAccess {
  std::function<std::any(const TPersistent&)> get;  // a copy of the handler
  std::function<void(TPersistent&, const std::any&)> set;
  std::function<bool(const TPersistent&)> assigned;
};
using PropAccess = std::variant<ValueAccess<int64_t>,         // ordinals, sets, Int64
                                ValueAccess<long double>,     // floats
                                ValueAccess<std::string>,     // single-byte strings
                                ValueAccess<std::u16string>,  // UTF-16 strings
                                ValueAccess<Variant>,         // variants
                                ValueAccess<TPersistent*>,    // objects
                                MethodAccess>;                // events

}  // namespace detail

class TPropInfo {
 public:
  // Raises std::logic_error when the access does not suit the kind of `type`.
  TPropInfo(std::string name, const TTypeInfo& type, detail::PropAccess access);
  // For types made for the property itself (event types).
  TPropInfo(std::string name, std::unique_ptr<TTypeInfo> type, detail::PropAccess access);

  const std::string& Name() const { return name_; }
  const TTypeInfo& PropType() const { return *type_; }
  bool HasWriter() const;

  // Only ordinals and sets have defaults; a property without one always
  // differs from its default.
  bool HasDefault() const { return hasDefault_; }
  int64_t Default() const { return default_; }
  // The stored test: a constant or a test of the object (true by default).
  bool IsStored(const TPersistent& instance) const;

  void SetDefault(int64_t value);
  void SetStored(bool stored);
  void SetStoredTest(std::function<bool(const TPersistent&)> test);

  const detail::PropAccess& Access() const { return access_; }

 private:
  std::string name_;
  std::unique_ptr<TTypeInfo> ownedType_;
  const TTypeInfo* type_;
  detail::PropAccess access_;
  bool hasDefault_ = false;
  int64_t default_ = 0;
  bool stored_ = true;
  std::function<bool(const TPersistent&)> storedTest_;
};

// The properties one class adds to its parent's.
class TPropClass {
 public:
  TPropClass(std::string className, std::string parentName);
  TPropClass(const TPropClass&) = delete;
  TPropClass& operator=(const TPropClass&) = delete;

  const std::string& ClassName() const { return className_; }
  const std::string& ParentName() const { return parentName_; }
  // The parent's table; null at the root or when the parent registered none.
  const TPropClass* Parent() const;
  bool InheritsFrom(std::string_view className) const;

  int PropertyCount() const { return static_cast<int>(props_.size()); }  // own only
  const TPropInfo& Property(int index) const { return *props_[static_cast<size_t>(index)]; }
  // Own properties first, then the ancestors'; names compared without
  // regard to case. Null when none has the name.
  const TPropInfo* FindProperty(std::string_view name) const;

  // Raises std::logic_error when the class already has a property of that name.
  TPropInfo& AddProperty(std::unique_ptr<TPropInfo> prop);

 private:
  std::string className_;
  std::string parentName_;
  std::vector<std::unique_ptr<TPropInfo>> props_;
};

// Adds a class's table to the registry, filled by `fill`. A class name may
// be registered once (std::logic_error otherwise).
const TPropClass& RegisterPropClass(std::string_view className, std::string_view parentName,
                                    const std::function<void(TPropClass&)>& fill);

// Registers a table from a static object of a .cpp file.
class PropClassRegistration {
 public:
  PropClassRegistration(std::string_view className, std::string_view parentName,
                        void (*fill)(TPropClass&));
};

// Class names are compared without regard to case.
const TPropClass* FindPropClass(std::string_view className);
// The table of the object's ClassName().
const TPropClass* GetPropClass(const TPersistent& instance);
const TPropInfo* GetPropInfo(const TPersistent& instance, std::string_view propName);

// Every property of the class, the ancestors' first and in declaration
// order; a property that a descendant declares again keeps its place and
// takes the descendant's descriptor. Sorted by name when asked.
std::vector<const TPropInfo*> GetPropList(const TPropClass& cls, bool sorted = false);

// Typed access. Using the wrong group of kinds raises EPropertyError
// "Invalid property type: %s"; writing a property without a setter raises
// EPropertyError "Property %s is read-only".
int64_t GetOrdProp(const TPersistent& instance, const TPropInfo& prop);
void SetOrdProp(TPersistent& instance, const TPropInfo& prop, int64_t value);
long double GetFloatProp(const TPersistent& instance, const TPropInfo& prop);
void SetFloatProp(TPersistent& instance, const TPropInfo& prop, long double value);
// Both string accessors serve both string kinds, converting through the
// ANSI code page.
std::string GetStrProp(const TPersistent& instance, const TPropInfo& prop);
void SetStrProp(TPersistent& instance, const TPropInfo& prop, std::string_view value);
std::u16string GetWideStrProp(const TPersistent& instance, const TPropInfo& prop);
void SetWideStrProp(TPersistent& instance, const TPropInfo& prop, std::u16string_view value);
Variant GetVariantProp(const TPersistent& instance, const TPropInfo& prop);
void SetVariantProp(TPersistent& instance, const TPropInfo& prop, const Variant& value);
TPersistent* GetObjectProp(const TPersistent& instance, const TPropInfo& prop);
// An object of another class than the property's raises EInvalidCast.
void SetObjectProp(TPersistent& instance, const TPropInfo& prop, TPersistent* value);
// The handler as a std::any holding the event's std::function type.
std::any GetMethodProp(const TPersistent& instance, const TPropInfo& prop);
// A value of another type raises EInvalidCast; an empty std::any clears it.
void SetMethodProp(TPersistent& instance, const TPropInfo& prop, const std::any& handler);
bool IsMethodAssigned(const TPersistent& instance, const TPropInfo& prop);

inline bool IsStoredProp(const TPersistent& instance, const TPropInfo& prop) {
  return prop.IsStored(instance);
}

}  // namespace plat
