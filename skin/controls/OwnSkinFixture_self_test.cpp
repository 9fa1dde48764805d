// The fixture itself: the program's own skin is what the controls paint
// from, and the painted-check finds a control that never repainted.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "platform/controls/Panel.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinTables.h"

namespace skin::test {
namespace {

using OwnSkinFixture = OwnSkinTest;

// A panel that owns skin data but never paints: the check must catch it.
class NeverPaints : public plat::TPanel, public SkinDataOwner {
 public:
  explicit NeverPaints(plat::TComponent* owner) : plat::TPanel(owner), data_(this, true) {
    data_.SetSkinSection("PANEL");
  }
  TxCommonData* SkinData() const override { return const_cast<TxCommonData*>(&data_); }
  TxCommonData data_;
};

TEST_F(OwnSkinFixture, TheOwnSkinIsActiveWithTheSectionsTheControlsAskFor) {
  EXPECT_EQ(manager->SkinName(), OwnSkinName());
  for (const char* section : {"PANEL", "BUTTON", "SPEEDBUTTON", "EDIT", "CHECKBOX", "GAUGE", "STATUSBAR", "GROUPBOX",
                              "TOOLBAR"})
    EXPECT_GE(manager->Tables().SectionIndexOf(section), 0) << section;
}

TEST_F(OwnSkinFixture, AControlLeftDeferredOrWithAnInvalidCacheIsReported) {
  auto* panel = new NeverPaints(form.get());
  panel->SetParent(form.get());
  panel->SetName("lazy");
  panel->data_.EnsureCache();
  panel->data_.CacheInvalid = false;
  panel->data_.PaintDeferred = true;
  EXPECT_NONFATAL_FAILURE(ExpectEveryControlPainted(), "lazy: its painting is still deferred");
  panel->data_.PaintDeferred = false;
  panel->data_.CacheInvalid = true;
  EXPECT_NONFATAL_FAILURE(ExpectEveryControlPainted(), "lazy: its cache is still invalid");
  panel->data_.CacheInvalid = false;
  ExpectEveryControlPainted();
}

}  // namespace
}  // namespace skin::test
