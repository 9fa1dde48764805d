// TStWindowHook: lets its owner see the messages of one control before and
// after the control's own procedure, through two events; a before handler
// that sets Handled stops the message there. Handlers may come and go while
// a message is being dispatched. TStReleaser frees objects after the message
// now being handled, from the message queue.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/win/Control.h"

namespace plat::detail {
class HiddenWindow;
}

namespace storage {

using TStHookMessageEvent = std::function<void(plat::TPersistent* sender, plat::TMessage& message, bool& handled)>;

class TStWindowHook : public plat::TComponent {
 public:
  explicit TStWindowHook(plat::TComponent* owner);
  ~TStWindowHook() override;
  const char* ClassName() const override { return "TStWindowHook"; }

  bool Active() const { return active_; }
  void SetActive(bool value);
  plat::TControl* Control() const { return control_; }
  // A control being destroyed is not taken: Control stays null, the hook
  // inactive.
  void SetControl(plat::TControl* value);
  const TStHookMessageEvent& BeforeMessage() const { return before_; }
  void SetBeforeMessage(TStHookMessageEvent handler);
  const TStHookMessageEvent& AfterMessage() const { return after_; }
  void SetAfterMessage(TStHookMessageEvent handler);

 protected:
  void Notification(plat::TComponent* component, plat::TOperation operation) override;

 private:
  void Register();
  void Unregister();
  bool Run(const TStHookMessageEvent& handler, plat::TMessage& message);

  bool active_ = true;
  bool registered_ = false;
  plat::TControl* control_ = nullptr;
  TStHookMessageEvent before_;
  TStHookMessageEvent after_;
  int beforeId_ = -1;
  int afterId_ = -1;
};

class TStReleaser {
 public:
  TStReleaser();
  ~TStReleaser();
  // Frees the object once the messages now in the queue are handled; an
  // object already waiting is not added twice.
  void ScheduleFree(plat::TPersistent* object);
  int Waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  std::vector<plat::TPersistent*> waiting_;
  std::unique_ptr<plat::detail::HiddenWindow> window_;
};

// The process's releaser, made on first use.
TStReleaser& Releaser();

}  // namespace storage
