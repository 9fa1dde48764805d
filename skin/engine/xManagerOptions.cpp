/*
 * Implements the out-of-line parts of the manager's option objects: copying animation settings,
 * passing the owning manager down to the button settings, and range-checked access to the
 * seventeen class-name texts.
 */
#include "skin/engine/xManagerOptions.h"

namespace skin {

// A source that is any TzFormAnimation copies only Time and Active, and other sources go to the
// base Assign.
void TzFormAnimation::Assign(const plat::TPersistent* source) {
  if (auto* other = dynamic_cast<const TzFormAnimation*>(source)) {
    Time = other->Time;
    Active = other->Active;
    return;
  }
  TPersistent::Assign(source);
}

void TzAnimEffects::SetManager(TxSkinManager* manager) {
  manager_ = manager;
  Buttons.Manager = manager;
}

ThirdPartyList::ThirdPartyList() { texts_.fill(kDefaultText); }

std::string ThirdPartyList::GetByIndex(int index) const {
  if (index < 0 || index >= kThirdPartyListCount) return {};
  return texts_[index];
}

void ThirdPartyList::SetByIndex(int index, const std::string& text) {
  if (index < 0 || index >= kThirdPartyListCount) return;
  texts_[index] = text;
}

TzMenuSupport::TzMenuSupport() : extraLineFont_(std::make_unique<plat::TFont>()) {}
TzMenuSupport::~TzMenuSupport() = default;

// The settings are copied into the font this object owns.
void TzMenuSupport::SetExtraLineFont(const plat::TFont& font) { extraLineFont_->Assign(&font); }

}  // namespace skin
