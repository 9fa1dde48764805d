#include "skin/controls/ButtonShared.h"

#include "platform/win/Application.h"

namespace skin {

namespace {
bool hintsHeld = false;
bool savedShowHint = false;
}  // namespace

void HoldButtonHints() {
  if (hintsHeld) return;
  savedShowHint = plat::Application().ShowHint();
  plat::Application().SetShowHint(false);
  hintsHeld = true;
}

void ReleaseButtonHints() {
  // Without a hold there is no saved value to give back.
  if (!hintsHeld) return;
  plat::Application().SetShowHint(savedShowHint);
  hintsHeld = false;
}

bool ButtonHintsHeld() { return hintsHeld; }

}  // namespace skin
