#include "skin/controls/OwnSkinFixture_test.h"

#include <span>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/io/ResourceStream.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/WinControl.h"

namespace skin::test {

namespace {

void CheckPainted(plat::TControl& control, const std::string& path) {
  auto* owner = dynamic_cast<SkinDataOwner*>(&control);
  TxCommonData* data = owner ? owner->SkinData() : nullptr;
  if (data && data->IsSkinned() && control.Visible()) {
    EXPECT_FALSE(data->PaintDeferred) << path << ": its painting is still deferred";
    if (data->CacheBmp) {
      EXPECT_FALSE(data->CacheInvalid) << path << ": its cache is still invalid";
    }
  }
  if (auto* container = dynamic_cast<plat::TWinControl*>(&control)) {
    for (int i = 0; i < container->ControlCount(); ++i) {
      plat::TControl& child = *container->Controls(i);
      CheckPainted(child, path + "/" + (child.Name().empty() ? child.ClassName() : child.Name()));
    }
  }
}

}  // namespace

std::string OwnSkinName() { return plat::Ansi(u8"SteelBlue (внутренний)"); }

void OwnSkinTest::SetUp() {
  ASSERT_EQ(DefaultManager(), nullptr) << "a manager of an earlier test is still alive";
  manager = std::make_unique<TxSkinManager>(nullptr);
  manager->AnimEffects().SkinChanging.Active = false;
  plat::TResourceStream blob(nullptr, "STOREDSKINS", reinterpret_cast<const wchar_t*>(RT_RCDATA));
  manager->InternalSkins().AddFromBlob(
      std::span<const uint8_t>(blob.Memory(), static_cast<size_t>(blob.Size())));
  // No folder or packed file of that name may take its place.
  manager->SetSkinDirectory("c:\\quorvenda-tests-have-no-skins");
  manager->SetSkinName(OwnSkinName());
  // The tests look at controls on the platform's plain form and wrap the
  // windows they look at themselves: the window hook leaves forms and
  // dialogs alone unless a test asks for it.
  manager->SetSkinningRules(srThirdParty);
  manager->SetActive(true);
  ASSERT_TRUE(manager->SkinData().Active) << "the program's own skin did not load";
  // One of the application's forms, so that it hears the manager's news.
  form.reset(plat::NewForm<plat::TForm>(&plat::Application()));
  form->SetBounds(100, 100, 480, 360);
  form->Show();
  Pump();
}

void OwnSkinTest::TearDown() {
  form.reset();
  manager.reset();
  Pump();
}

void OwnSkinTest::ExpectEveryControlPainted(plat::TWinControl& container) {
  plat::pump::PumpFor(100);
  CheckPainted(container, container.Name().empty() ? container.ClassName() : container.Name());
}

plat::TColor OwnSkinTest::ScreenPixel(plat::TControl& control, int x, int y) {
  const plat::TPoint at = control.ClientToScreen(plat::TPoint{x, y});
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, at.X, at.Y);
  ReleaseDC(nullptr, screen);
  return static_cast<plat::TColor>(pixel);
}

plat::TColor OwnSkinTest::CachePixel(const TxCommonData& data, int x, int y) {
  if (!data.CacheBmp) return plat::clNone;
  return data.CacheBmp->Canvas().Pixels(x, y);
}

}  // namespace skin::test
