// Component ownership, names, free notifications, destruction order and the
// loading steps.
#include "platform/classes/Component.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/classes/PropertyTable.h"
#include "platform/classes/TypeInfo.h"

namespace plat {
namespace {

[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsValidIdent(std::string_view s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [](char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); });
}

void EraseOne(std::vector<TComponent*>& list, TComponent* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

QV_PUBLISHED_PROPERTIES(TComponent, TPersistent) {
  props.Add("Name", TypeAnsiString(), &TComponent::Name, &TComponent::SetName).Stored(false);
  props.Add("Tag", TypeNativeInt(), &TComponent::Tag, &TComponent::SetTag);
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  if (!(state_ & csDestroying)) Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& value) {
  if (value == name_) return;
  if (!value.empty() && !IsValidIdent(value))
    throw EComponentError("'" + value + "' is not a valid component name");
  if (owner_) owner_->ValidateRename(this, value);
  name_ = value;
}

void TComponent::ValidateRename(const TComponent* component, const std::string& newName) const {
  if (newName.empty()) return;
  const TComponent* holder = FindComponent(newName);
  if (holder && holder != component)
    throw EComponentError("A component named " + newName + " already exists");
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) IndexError(index);
  return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameIdent(c->name_, name)) return c;
  return nullptr;
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Positions outside the owner's list are clamped to its ends.
void TComponent::SetComponentIndex(int value) {
  if (!owner_) return;
  auto& list = owner_->components_;
  const int current = ComponentIndex();
  value = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
  if (value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  // An ownership cycle would free a component twice.
  for (const TComponent* o = this; o; o = o->owner_)
    if (o == component) throw std::logic_error("a component cannot own itself or its owners");
  ValidateRename(component, component->name_);
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  ++listVersion_;
  component->owner_ = this;
  if (state_ & csDesigning) component->SetDesigning(true);
  if (state_ & csLoading) SetStateTree(*component, state_ & (csLoading | csReading), 0);
  Notification(component, opInsert);
}

// The component leaves the list before anyone is told, so that a component
// is never told of its own removal and FindComponent no longer returns it.
void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  EraseOne(components_, component);
  ++listVersion_;
  component->owner_ = nullptr;
  Notification(component, opRemove);
}

// Each owned component leaves with a notification, so that the ones freed
// later never keep a reference to one freed earlier.
void TComponent::DestroyComponents() {
  while (!components_.empty()) FreeComponent(components_.back());
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (owner_ && component->owner_ == owner_) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) != freeNotifies_.end())
    return;
  freeNotifies_.push_back(component);
  component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  EraseOne(freeNotifies_, component);
  EraseOne(component->freeNotifies_, this);
}

// Each link is undone before the other side hears of it, whatever its
// Notification does.
void TComponent::RemoveFreeNotifications() {
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    EraseOne(other->freeNotifies_, this);
    other->Notification(this, opRemove);
  }
}

void TComponent::Destroying() {
  if (state_ & csDestroying) return;
  state_ |= csDestroying;
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::BeforeDestruction() {
  if (!(state_ & csDestroying)) Destroying();
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value)
    state_ |= csDesigning;
  else
    state_ &= ~static_cast<TComponentState>(csDesigning);
  if (setChildren)
    for (TComponent* c : components_) c->SetDesigning(value, true);
}

// A handler may free or add components: the calls go to the components
// owned when the notification began, skipping any that left meanwhile, so
// no freed component is reached and none is told twice.
void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  if (components_.empty()) return;
  const std::vector<TComponent*> snapshot = components_;
  const uint64_t version = listVersion_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (listVersion_ != version &&
        std::find(components_.begin(), components_.end(), *it) == components_.end())
      continue;
    (*it)->Notification(component, operation);
  }
}

void TComponent::Loaded() { state_ &= ~static_cast<TComponentState>(csLoading); }

void TComponent::SetStateTree(TComponent& root, TComponentState set, TComponentState clear) {
  root.state_ = (root.state_ | set) & ~clear;
  for (TComponent* c : root.components_) SetStateTree(*c, set, clear);
}

void BeginLoading(TComponent& root) { TComponent::SetStateTree(root, csLoading | csReading, 0); }

void CallLoaded(TComponent& root) {
  TComponent::SetStateTree(root, 0, csReading);
  root.Loaded();
  // Components made by a Loaded are visited too: the list is read live.
  for (size_t i = 0; i < root.components_.size(); ++i) CallLoaded(*root.components_[i]);
}

void FreeComponent(TComponent* component) {
  if (!component) return;
  component->BeforeDestruction();
  delete component;
}

}  // namespace plat
