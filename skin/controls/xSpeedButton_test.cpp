// The console's speed button under Wine: ImageIndex stored and repainting the
// button only while it is visible, and the image list's picture shown in
// place of the glyph.
#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/win/TestSupport_win.h"
#include "skin/controls/xSpeedButton.h"

namespace skin {
namespace {

using namespace plat;
using plat::test::ClientPixel;
using plat::test::PumpPending;

class CountingButton : public TxSpeedButton {
 public:
  using TxSpeedButton::TxSpeedButton;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TxSpeedButton::Paint();
  }
};

class TxSpeedButtonTest : public plat::test::WinTest {
 protected:
  CountingButton* MakeButton() {
    TForm* form = MakeForm();
    auto* button = new CountingButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 40, 40);
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    return button;
  }

  // Two 16 x 16 images: red, then blue.
  TImageList* MakeImages(TComponent* owner) {
    auto* images = new TImageList(owner, 16, 16);
    for (TColor color : {clRed, clBlue}) {
      TBitmap image;
      image.SetPixelFormat(pf24bit);
      image.SetSize(16, 16);
      image.Canvas().Brush().SetColor(color);
      image.Canvas().FillRect(Rect(0, 0, 16, 16));
      images->AddMasked(image, clFuchsia);
    }
    return images;
  }
};

TEST_F(TxSpeedButtonTest, ImageIndexIsStoredAndRepaintsAVisibleButtonAtOnce) {
  CountingButton* button = MakeButton();
  static_cast<TForm*>(button->Parent())->Show();
  PumpPending();
  const int base = button->paints;
  button->SetImageIndex(1);
  EXPECT_EQ(button->ImageIndex(), 1);
  EXPECT_EQ(button->paints, base + 1);

  button->SetVisible(false);
  PumpPending();
  const int hidden = button->paints;
  button->SetImageIndex(0);
  EXPECT_EQ(button->ImageIndex(), 0);
  PumpPending();
  EXPECT_EQ(button->paints, hidden);
}

TEST_F(TxSpeedButtonTest, TheChosenImageReplacesTheGlyph) {
  CountingButton* button = MakeButton();
  auto* form = static_cast<TForm*>(button->Parent());
  TImageList* images = MakeImages(form);
  button->SetImages(images);
  form->Show();
  // The 16 x 16 image is centred on the 40 x 40 button.
  auto centre = [&] { return ClientPixel(*form, 30, 30); };
  EXPECT_EQ(centre(), ColorToRGB(clBtnFace)) << "no index, no image";
  button->SetImageIndex(0);
  EXPECT_EQ(centre(), clRed);
  button->SetImageIndex(1);
  EXPECT_EQ(centre(), clBlue);
  button->SetImageIndex(2);
  EXPECT_EQ(centre(), ColorToRGB(clBtnFace)) << "an index past the list shows nothing";
  button->SetImageIndex(0);
  FreeComponent(images);
  EXPECT_EQ(button->Images(), nullptr);
  EXPECT_EQ(centre(), ColorToRGB(clBtnFace));
}

}  // namespace
}  // namespace skin
