/*
 * Hooks a control's message handling and defers frees. TStWindowHook adds its before and after
 * events through the control's AddMessageHook while it is active, has a control and is not in
 * design mode, and keeps the returned ids for removal. Changing the control or a handler
 * unregisters, then registers again. TStReleaser posts CM_RELEASE carrying the object pointer to a
 * hidden message-only window, and frees the object when that message arrives.
 */
#include "storage/St/StWndProcHook.h"

#include <algorithm>

#include "platform/win/HiddenWindow.h"
#include "platform/win/Messages.h"

namespace storage {

TStWindowHook::TStWindowHook(plat::TComponent* owner) : plat::TComponent(owner) {}

TStWindowHook::~TStWindowHook() {
  // A control on its way out takes its hooks with it.
  if (!control_ || (control_->ComponentState() & plat::csDestroying)) return;
  Unregister();
  control_->RemoveFreeNotification(this);
}

// A missing handler reports false, so the message goes on.
bool TStWindowHook::Run(const TStHookMessageEvent& handler, plat::TMessage& message) {
  bool handled = false;
  if (handler) handler(this, message, handled);
  return handled;
}

void TStWindowHook::Register() {
  // Design mode registers nothing; registered_ is set even with no handlers, so a later handler
  // change knows to register.
  if (registered_ || !control_ || (ComponentState() & plat::csDesigning)) return;
  registered_ = true;
  if (before_)
    beforeId_ = control_->AddMessageHook(plat::HookOrder::Before,
                                         [this](plat::TMessage& m) { return Run(before_, m); });
  if (after_)
    afterId_ = control_->AddMessageHook(plat::HookOrder::After, [this](plat::TMessage& m) { return Run(after_, m); });
}

void TStWindowHook::Unregister() {
  if (!registered_) return;
  registered_ = false;
  if (control_) {
    if (beforeId_ >= 0) control_->RemoveMessageHook(beforeId_);
    if (afterId_ >= 0) control_->RemoveMessageHook(afterId_);
  }
  beforeId_ = afterId_ = -1;
}

void TStWindowHook::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (active_)
    Register();
  else
    Unregister();
}

void TStWindowHook::SetControl(plat::TControl* value) {
  if (value == control_) return;
  // The old activity is kept to carry over to the new control; switching off first removes the
  // hooks from the old one.
  const bool wasActive = active_;
  SetActive(false);
  if (control_) control_->RemoveFreeNotification(this);
  control_ = nullptr;
  // Returns with active_ left false by SetActive above, so a refused control leaves the hook
  // inactive.
  if (value && (value->ComponentState() & plat::csDestroying)) return;
  control_ = value;
  // Asks to be told when the control is freed, which arrives through Notification.
  if (control_) control_->FreeNotification(this);
  SetActive(wasActive);
}

void TStWindowHook::SetBeforeMessage(TStHookMessageEvent handler) {
  // Registering again picks up the new handler, since Register checks before_ and after_ each
  // time.
  const bool on = registered_;
  Unregister();
  before_ = std::move(handler);
  if (on) Register();
}

void TStWindowHook::SetAfterMessage(TStHookMessageEvent handler) {
  const bool on = registered_;
  Unregister();
  after_ = std::move(handler);
  if (on) Register();
}

void TStWindowHook::Notification(plat::TComponent* component, plat::TOperation operation) {
  plat::TComponent::Notification(component, operation);
  if (operation == plat::opRemove && component == control_) {
    // The control takes its hooks with it.
    registered_ = false;
    beforeId_ = afterId_ = -1;
    control_ = nullptr;
  }
}

// ---- Releaser ----

namespace {

void Free(plat::TPersistent* object) {
  if (auto* component = dynamic_cast<plat::TComponent*>(object))
    plat::FreeComponent(component);
  else
    delete object;
}

}  // namespace

TStReleaser::TStReleaser()
    : window_(std::make_unique<plat::detail::HiddenWindow>(
          plat::detail::HiddenWindow::Kind::kMessageOnly,
          [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            // Answers CM_RELEASE only; other messages return false.
            if (message != plat::CM_RELEASE) return false;
            auto* object = reinterpret_cast<plat::TPersistent*>(wParam);
            const auto it = std::find(waiting_.begin(), waiting_.end(), object);
            // Only objects still in waiting_ are freed, so a repeated or stray message frees
            // nothing.
            if (it != waiting_.end()) {
              waiting_.erase(it);
              Free(object);
            }
            result = 0;
            return true;
          })) {}

TStReleaser::~TStReleaser() {
  // Objects whose message never arrived are freed along with the releaser.
  for (plat::TPersistent* object : waiting_) Free(object);
}

void TStReleaser::ScheduleFree(plat::TPersistent* object) {
  if (!object || std::find(waiting_.begin(), waiting_.end(), object) != waiting_.end()) return;
  waiting_.push_back(object);
  PostMessageW(window_->Handle(), plat::CM_RELEASE, reinterpret_cast<WPARAM>(object), 0);
}

TStReleaser& Releaser() {
  static TStReleaser releaser;
  return releaser;
}

}  // namespace storage
