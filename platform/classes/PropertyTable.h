// Declaring the published properties of a class in a few lines: a typed
// builder over the class's table and the macro that registers it.
//
//   QV_PUBLISHED_PROPERTIES(TSpeedButton, TGraphicControl) {
//     props.Add("Down", TypeBoolean(), &TSpeedButton::Down, &TSpeedButton::SetDown).Default(0);
//     props.Add("Caption", TypeString(), &TSpeedButton::Caption, &TSpeedButton::SetCaption);
//     props.AddEvent("OnClick", "TNotifyEvent", &TSpeedButton::OnClick);
//   }
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/classes/PropInfo.h"

namespace plat {

namespace detail {

template <class T>
const T& Self(const TPersistent& instance) {
  if (const T* self = dynamic_cast<const T*>(&instance)) return *self;
  throw EInvalidCast("Invalid class typecast");
}

template <class T>
T& Self(TPersistent& instance) {
  if (T* self = dynamic_cast<T*>(&instance)) return *self;
  throw EInvalidCast("Invalid class typecast");
}

template <class>
inline constexpr bool kNoChannel = false;

// The getter's result type chooses the kind of access: integers, enums and
// Booleans are ordinals (sets as bit masks), floating point is float, the two
// string types, Variant, and pointers to persistent objects. The setter is
// called with the getter's result type.
template <class T, class Get, class Set>
PropAccess MakeAccess(Get get, Set set) {
  using R = std::remove_cvref_t<std::invoke_result_t<Get&, const T&>>;
  constexpr bool kHasSetter = !std::is_null_pointer_v<Set>;
  if constexpr (std::is_integral_v<R> || std::is_enum_v<R>) {
    ValueAccess<int64_t> a;
    a.get = [get](const TPersistent& o) {
      return static_cast<int64_t>(std::invoke(get, Self<T>(o)));
    };
    if constexpr (kHasSetter)
      a.set = [set](TPersistent& o, int64_t v) { std::invoke(set, Self<T>(o), static_cast<R>(v)); };
    return a;
  } else if constexpr (std::is_floating_point_v<R>) {
    ValueAccess<long double> a;
    a.get = [get](const TPersistent& o) {
      return static_cast<long double>(std::invoke(get, Self<T>(o)));
    };
    if constexpr (kHasSetter)
      a.set = [set](TPersistent& o, long double v) {
        std::invoke(set, Self<T>(o), static_cast<R>(v));
      };
    return a;
  } else if constexpr (std::is_same_v<R, std::string> || std::is_same_v<R, std::u16string> ||
                       std::is_same_v<R, Variant>) {
    ValueAccess<R> a;
    a.get = [get](const TPersistent& o) { return R(std::invoke(get, Self<T>(o))); };
    if constexpr (kHasSetter)
      a.set = [set](TPersistent& o, R v) { std::invoke(set, Self<T>(o), std::move(v)); };
    return a;
  } else if constexpr (std::is_pointer_v<R> &&
                       std::is_base_of_v<TPersistent, std::remove_pointer_t<R>>) {
    using P = std::remove_pointer_t<R>;
    static_assert(!std::is_const_v<P>, "object properties hand out non-const objects");
    ValueAccess<TPersistent*> a;
    a.get = [get](const TPersistent& o) -> TPersistent* { return std::invoke(get, Self<T>(o)); };
    if constexpr (kHasSetter)
      a.set = [set](TPersistent& o, TPersistent* v) {
        P* typed = v ? dynamic_cast<P*>(v) : nullptr;
        if (v && !typed) throw EInvalidCast("Invalid class typecast");
        std::invoke(set, Self<T>(o), typed);
      };
    return a;
  } else {
    static_assert(kNoChannel<R>, "a getter of this type cannot make a property");
  }
}

}  // namespace detail

// Sets the default and the stored rule of the property just added.
template <class T>
class PropBuilder {
 public:
  explicit PropBuilder(TPropInfo& prop) : prop_(prop) {}

  PropBuilder& Default(int64_t value) {
    prop_.SetDefault(value);
    return *this;
  }
  PropBuilder& Stored(bool stored) {
    prop_.SetStored(stored);
    return *this;
  }
  // `test` is called with the object (a member function or a callable).
  template <class Test>
  PropBuilder& StoredIf(Test test) {
    prop_.SetStoredTest([test](const TPersistent& o) {
      return static_cast<bool>(std::invoke(test, detail::Self<T>(o)));
    });
    return *this;
  }

 private:
  TPropInfo& prop_;
};

template <class T>
class PropertyTable {
 public:
  explicit PropertyTable(TPropClass& cls) : cls_(cls) {}

  // Getters and setters are member functions or callables over the object.
  template <class Get, class Set>
  PropBuilder<T> Add(std::string name, const TTypeInfo& type, Get get, Set set) {
    return PropBuilder<T>(cls_.AddProperty(std::make_unique<TPropInfo>(
        std::move(name), type, detail::MakeAccess<T>(std::move(get), std::move(set)))));
  }
  // A read-only property.
  template <class Get>
  PropBuilder<T> Add(std::string name, const TTypeInfo& type, Get get) {
    return Add(std::move(name), type, std::move(get), nullptr);
  }

  // An event: a public std::function member of T or of a base of T.
  template <class Fn, class C>
  PropBuilder<T> AddEvent(std::string name, std::string typeName, Fn C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the event belongs to another class");
    detail::MethodAccess a;
    a.get = [member](const TPersistent& o) { return std::any(detail::Self<T>(o).*member); };
    a.set = [member](TPersistent& o, const std::any& handler) {
      if (!handler.has_value()) {
        detail::Self<T>(o).*member = nullptr;
        return;
      }
      const Fn* fn = std::any_cast<Fn>(&handler);
      if (!fn) throw EInvalidCast("Invalid class typecast");
      detail::Self<T>(o).*member = *fn;
    };
    a.assigned = [member](const TPersistent& o) { return bool(detail::Self<T>(o).*member); };
    auto type = std::make_unique<TTypeInfo>(TTypeInfo::Plain(std::move(typeName), tkMethod));
    return PropBuilder<T>(cls_.AddProperty(
        std::make_unique<TPropInfo>(std::move(name), std::move(type), std::move(a))));
  }

 private:
  TPropClass& cls_;
};

}  // namespace plat

#define QV_PROPS_CONCAT_INNER(a, b) a##b
#define QV_PROPS_CONCAT(a, b) QV_PROPS_CONCAT_INNER(a, b)

// Registers the table of `Class` (whose ClassName() must return the bare
// class name) as extending `Parent`'s; the block that follows fills it
// through `props`. Write it in a .cpp file that the program links.
#define QV_PUBLISHED_PROPERTIES(Class, Parent)                                        \
  static void QV_PROPS_CONCAT(QvFillProperties_, __LINE__)(::plat::PropertyTable<Class>&); \
  static const ::plat::PropClassRegistration QV_PROPS_CONCAT(kQvProperties_, __LINE__)(  \
      #Class, #Parent, [](::plat::TPropClass& cls) {                                  \
        ::plat::PropertyTable<Class> table(cls);                                      \
        QV_PROPS_CONCAT(QvFillProperties_, __LINE__)(table);                          \
      });                                                                             \
  static void QV_PROPS_CONCAT(QvFillProperties_, __LINE__)(::plat::PropertyTable<Class>& props)
