// The skinned menus object that every skin manager owns. Only what the
// manager itself touches lives here so far: the activity switch and the
// border width of the skin's popup frame. Hooking the application's menus
// (UpdateActive's real work), measuring and painting arrive with the
// skinned menus; UpdateActive is already called where the manager must call
// it.
#pragma once

#include <cstdint>

#include "platform/classes/Persistent.h"

namespace skin {

class TxSkinManager;

class TxSkinableMenus : public plat::TPersistent {
 public:
  explicit TxSkinableMenus(TxSkinManager* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TxSkinableMenus"; }

  // The stored value, or for a negative one the border width of the skin's
  // "MAINMENU"/"BORDERSMASK" image (3 when that is not positive, 0 without
  // the image), taken once and kept.
  int SkinBorderWidth();
  void SetSkinBorderWidth(int value) { skinBorderWidth_ = value; }

  bool Active() const { return active_; }
  // Follows the owner's skin-loaded state. Hooking the menus belongs to the
  // skinned menus; until they exist this only records the state.
  void UpdateActive();

  TxSkinManager* Owner() const { return owner_; }

 private:
  TxSkinManager* owner_;
  int skinBorderWidth_ = 0;
  bool active_ = false;
};

}  // namespace skin
