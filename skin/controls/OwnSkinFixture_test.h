// The fixture every skinned-control test starts from: the program's own
// skin ("SteelBlue (внутренний)", carried by the test program as the
// STOREDSKINS resource) loaded by the default manager, and a shown form.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gdi/Color.h"
#include "platform/win/Form.h"
#include "platform/win/PumpMessages_test.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"

namespace skin::test {

// The name of the program's own skin, in the program's code page.
std::string OwnSkinName();

class OwnSkinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pumps the thread's messages until none is waiting.
  static void Pump() { plat::pump::PumpPending(); }

  // Pumps, then fails the test for every skinned control on `container`
  // (its children at any depth) that is left with its painting deferred or,
  // when it keeps a cache, with that cache invalid: such a control never
  // repaints.
  void ExpectEveryControlPainted(plat::TWinControl& container);
  void ExpectEveryControlPainted() { ExpectEveryControlPainted(*form); }

  // The colour of a pixel of the control as it is on the screen, (x, y) in
  // its client coordinates (windowless controls: in their own bounds).
  static plat::TColor ScreenPixel(plat::TControl& control, int x, int y);
  // The colour of a pixel of the control's cache bitmap.
  static plat::TColor CachePixel(const TxCommonData& data, int x, int y);

  std::unique_ptr<TxSkinManager> manager;
  std::unique_ptr<plat::TForm> form;
};

}  // namespace skin::test
