// The form provider: the component that skins a whole form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Form.h"
#include "platform/win/Messages.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// The form skinning component, placed on a form (its owner). It owns skin
// data of kind 224 (no owner control) and registers its form in the list of
// skinned forms while it lives (not at design time). Its form answers
// SMC_GETPROVIDER with this object and SMC_ISSKINNED with 1. It draws no
// title bar or border yet (DrawNonClientArea stays false).
class TxSkinProvider : public plat::TComponent {
 public:
  explicit TxSkinProvider(plat::TComponent* owner);
  ~TxSkinProvider() override;
  const char* ClassName() const override { return "TxSkinProvider"; }

  plat::TCustomForm* Form() const { return form_; }
  TxCommonData* SkinData() const { return skinData_.get(); }
  // The skin data's manager (the default one when none is assigned).
  TxSkinManager* Manager() const;
  bool DrawNonClientArea = false;

  // The provider's cached frame image; freed when the section changes, so
  // that the provider rebuilds it on its next paint. Null today.
  std::unique_ptr<plat::TBitmap> CachedImage;
  void FreeCachedImage() { CachedImage.reset(); }

  // Title bar height: the caption metric (the small one for tool windows)
  // when a captioned frame is drawn or the form is iconic, else 0.
  int CaptionHeight() const;
  // Frame thickness for the border style when the non-client area is
  // drawn, else 0.
  int FrameHeight() const;

  // A skin command handed over by the skin data's SkinManager writer. Does
  // nothing.
  void ReceiveSkinCommand(plat::TMessage& message) {}
  // Rebuilds the hole list from the key-colour corners of the drawn frame;
  // with no frame drawn the list is empty.
  void PrepareRgnHoles();
  // Sets the form's region from the holes (none: the plain window shape).
  void UpdateWindowRgn(bool redraw);
  // A new region: the form's rectangle at (x, y) minus the holes moved by
  // (x, y). The caller owns it.
  HRGN CreateFormRgn(int x, int y) const;
  const std::vector<plat::TRect>& RgnHoles() const { return holes_; }

 private:
  plat::TCustomForm* form_ = nullptr;
  std::unique_ptr<TxCommonData> skinData_;
  std::vector<plat::TRect> holes_;
  int hookId_ = 0;
};

}  // namespace skin
