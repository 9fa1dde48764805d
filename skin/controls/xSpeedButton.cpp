// TxSpeedButton: its image from an image list.
#include "skin/controls/xSpeedButton.h"

#include "platform/classes/PropertyTable.h"

namespace skin {

QV_PUBLISHED_PROPERTIES(TxSpeedButton, TSpeedButton) {}

using namespace plat;

bool TxSpeedButton::HasImage() const { return images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count(); }

void TxSpeedButton::SetImages(TCustomImageList* value) {
  if (images_ == value) return;
  if (images_) RemoveFreeNotification(images_);
  images_ = value;
  if (value) FreeNotification(value);
  Invalidate();
}

void TxSpeedButton::SetImageIndex(int value) {
  imageIndex_ = value;
  if (Visible()) Repaint();
}

void TxSpeedButton::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == images_) images_ = nullptr;
  TSpeedButton::Notification(component, operation);
}

TSize TxSpeedButton::PictureSize() {
  if (!HasImage()) return TSpeedButton::PictureSize();
  return {images_->Width(), images_->Height()};
}

void TxSpeedButton::DrawPicture(TCanvas& canvas, int x, int y, TButtonState state) {
  if (!HasImage()) return TSpeedButton::DrawPicture(canvas, x, y, state);
  images_->Draw(canvas, x, y, imageIndex_, state != bsDisabled);
}

}  // namespace skin
