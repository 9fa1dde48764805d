// Components: objects with an owner that frees them, a name unique among the
// owner's components, a tag, state flags and notifications of insertion and
// removal, plus the loading steps of forms that are built in code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Persistent.h"

namespace plat {

QV_DECLARE_EXCEPTION(EComponentError, Exception);

enum TOperation { opInsert, opRemove };

// ComponentState() is a mask of these.
enum TComponentStateFlag : uint32_t {
  csLoading = 1u << 0,     // its properties are being set; Loaded() follows
  csReading = 1u << 1,     // inside the reading step of loading
  csDesigning = 1u << 2,   // on a designer's surface
  csDestroying = 1u << 3,  // being destroyed, with everything it owns
};
using TComponentState = uint32_t;

class TComponent : public TPersistent {
 public:
  // Joins `owner` (when given), which then owns and frees this component. A
  // component joining an owner that is loading or designing takes that state
  // too, so the parts of a form built in code load with it.
  explicit TComponent(TComponent* owner);
  // Tells the components that asked (FreeNotification), frees the owned
  // components from the last to the first, then leaves the owner, which
  // tells its components. Prefer FreeComponent or ComponentPtr, which run
  // BeforeDestruction while the whole object still exists.
  ~TComponent() override;

  const char* ClassName() const override { return "TComponent"; }
  TPersistent* GetOwner() const override { return owner_; }

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Empty or an identifier ("'%s' is not a valid component name" otherwise);
  // a name that another component of the owner has, compared without regard
  // to case, raises "A component named %s already exists". Both EComponentError.
  virtual void SetName(const std::string& value);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t value) { tag_ = value; }
  TComponentState ComponentState() const { return state_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TComponent* Components(int index) const;
  // The owned component of that name (case ignored); null for "" or none.
  TComponent* FindComponent(std::string_view name) const;
  // The position among the owner's components, -1 without an owner.
  int ComponentIndex() const;
  void SetComponentIndex(int value);

  // Takes over `component` from its current owner (the name is checked
  // first) and sends opInsert. Owning itself or one of its own owners raises
  // std::logic_error.
  void InsertComponent(TComponent* component);
  // Lets go of an owned component without freeing it and sends opRemove.
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  // Both components are told when either is freed. Components of the same
  // owner are not linked: they hear through the owner's notification.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Marks this component and everything it owns as being destroyed.
  void Destroying();
  // Runs before the destructors while the object is whole; descendants may
  // add work but must not throw.
  virtual void BeforeDestruction();
  void SetDesigning(bool value, bool setChildren = true);

 protected:
  // Called on the owner (which passes it on to each of its components) when
  // a component joins or leaves it, and on each component linked by
  // FreeNotification when the other one is freed. Descendants that override
  // it must call this base, which drops the link to a removed component and
  // passes the call on.
  virtual void Notification(TComponent* component, TOperation operation);
  // The component is fully set up; the base leaves the loading state.
  virtual void Loaded();

 private:
  friend void BeginLoading(TComponent& root);
  friend void CallLoaded(TComponent& root);

  static void SetStateTree(TComponent& root, TComponentState set, TComponentState clear);
  void ValidateRename(const TComponent* component, const std::string& newName) const;
  void RemoveFreeNotifications();

  TComponent* owner_ = nullptr;
  std::string name_;
  intptr_t tag_ = 0;
  TComponentState state_ = 0;
  std::vector<TComponent*> components_;    // owned, in order of insertion
  uint64_t listVersion_ = 0;               // changes when components_ gains or loses one
  std::vector<TComponent*> freeNotifies_;  // linked both ways
};

// A form built in code goes through the states of a stored one:
// BeginLoading before its properties are set (csLoading and csReading on the
// root and on everything it owns), CallLoaded after (csReading cleared, then
// Loaded on the root and on everything it owns, each component before the
// ones it owns, owned ones in order of insertion).
void BeginLoading(TComponent& root);
void CallLoaded(TComponent& root);

// BeforeDestruction, then delete.
void FreeComponent(TComponent* component);

struct ComponentDeleter {
  void operator()(TComponent* component) const { FreeComponent(component); }
};
// For components without an owner only: an owner frees its own.
template <class T>
using ComponentPtr = std::unique_ptr<T, ComponentDeleter>;

}  // namespace plat
