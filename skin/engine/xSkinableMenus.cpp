#include "skin/engine/xSkinableMenus.h"

#include "skin/engine/xSkinManager.h"

namespace skin {

namespace {
constexpr int kDefaultSkinBorderWidth = 3;
}

int TxSkinableMenus::SkinBorderWidth() {
  if (skinBorderWidth_ >= 0) return skinBorderWidth_;
  const int index = owner_ ? owner_->MaskIndexOfExact("MAINMENU", "BORDERSMASK") : -1;
  if (index < 0) {
    skinBorderWidth_ = 0;
  } else {
    const int width = owner_->Tables().Masks[index].BorderWidth;
    skinBorderWidth_ = width > 0 ? width : kDefaultSkinBorderWidth;
  }
  return skinBorderWidth_;
}

void TxSkinableMenus::UpdateActive() {
  // Hooking the application's menus joins here with the skinned menus.
  active_ = owner_ && owner_->SkinData().Active;
}

}  // namespace skin
