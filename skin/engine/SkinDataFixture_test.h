// A small skin put straight into a manager's tables, a form on the display
// and test controls that own skin data and route their messages through
// CommonSkinWndProc first, as every skinned control does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/controls/Edit.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Panel.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Form.h"
#include "platform/win/PumpMessages_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"

namespace skin::test {

// Sections of the test skin, by index.
enum : int {
  kPanel,       // plain white
  kEdit,        // edit colours
  kHalf,        // Transparency 50, black
  kClear,       // Transparency 100 with a texture
  kFramed,      // border mask 5, 6, 7, 8
  kFramedHot,   // the same mask with stretch mode 2 (drawn only when hot)
  kGlowing,     // GlowCount 1 with a "GLOW0" mask
  kFonty,       // gives its own font colours
  kSeeThrough,  // Transparency 60, gives no font
  kGradient,    // GradientPercent 40
};

// Fills the tables with the sections above and their images.
void FillTestSkin(SkinTables& tables);

// A control of class Base that owns skin data of `kind` and records the
// skin commands it receives.
template <class Base>
class Skinned : public Base, public SkinDataOwner {
 public:
  Skinned(plat::TComponent* owner, int kind, const char* className = nullptr)
      : Base(owner), data_(std::make_unique<TxCommonData>(this, true)), className_(className) {
    data_->ControlKind = kind;
  }
  const char* ClassName() const override { return className_ ? className_ : Base::ClassName(); }
  TxCommonData* SkinData() const override { return data_.get(); }
  TxCommonData& Data() { return *data_; }

  std::vector<uint16_t> codes;  // codes of the skin commands received
  int ncPaints = 0;             // WM_NCPAINT messages received

 protected:
  void WndProc(plat::TMessage& message) override {
    if (message.Msg == SM_SKINCMD) codes.push_back(SkinCmdCode(message.WParam));
    if (message.Msg == WM_NCPAINT) ++ncPaints;
    if (CommonSkinWndProc(message, data_.get())) return;
    Base::WndProc(message);
  }

 private:
  std::unique_ptr<TxCommonData> data_;
  const char* className_;
};

using SkinnedPanel = Skinned<plat::TPanel>;
using SkinnedEdit = Skinned<plat::TEdit>;
using SkinnedMemo = Skinned<plat::TMemo>;
using SkinnedGraphic = Skinned<plat::TGraphicControl>;

// A manager holding the test skin (the default manager while it lives) and
// a shown form.
class SkinDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A control of the form (or of `parent`) at the given place, with its
  // section, after its loading step.
  template <class T>
  T* Add(int kind, const std::string& section, plat::TWinControl* parent = nullptr,
         plat::TRect bounds = {10, 10, 110, 50}, const char* className = nullptr) {
    auto* control = new T(form.get(), kind, className);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    control->SetParent(parent ? parent : form.get());
    if (!section.empty()) control->Data().SetSkinSection(section);
    control->Data().AfterOwnerLoaded();
    return control;
  }
  LPARAM ManagerParam() const { return reinterpret_cast<LPARAM>(manager.get()); }

  plat::ComponentPtr<TxSkinManager> manager;
  plat::ComponentPtr<plat::TForm> form;
};

}  // namespace skin::test
