// TxSpeedButton: the tool button of the console's forms, a speed button that
// can show one image of an image list in place of its glyph; the skin engine
// adds its skin data.
#pragma once

#include "platform/controls/SpeedButton.h"
#include "platform/gdi/ImageList.h"

namespace skin {

class TxSpeedButton : public plat::TSpeedButton {
 public:
  using plat::TSpeedButton::TSpeedButton;
  const char* ClassName() const override { return "TxSpeedButton"; }

  // Not owned; forgotten when it is freed.
  plat::TCustomImageList* Images() const { return images_; }
  void SetImages(plat::TCustomImageList* value);
  // The image shown when it is an index of Images; -1 for none (the glyph
  // shows then).
  int ImageIndex() const { return imageIndex_; }
  // Stores the index and repaints the button when it is visible.
  void SetImageIndex(int value);

 protected:
  plat::TSize PictureSize() override;
  void DrawPicture(plat::TCanvas& canvas, int x, int y, plat::TButtonState state) override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;

 private:
  bool HasImage() const;

  plat::TCustomImageList* images_ = nullptr;
  int imageIndex_ = -1;
};

}  // namespace skin
