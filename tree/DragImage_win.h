// The translucent picture of what is dragged, drawn straight onto the screen:
// it keeps a copy of the screen under itself, blends the picture over that
// copy, and on each move restores only the strips it uncovers.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls/ControlTypes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"

namespace lazytree {

class TBaseLazyTree;

enum class TLTDragMoveRestriction : uint8_t { dmrNone, dmrHorizontalOnly, dmrVerticalOnly };

class TLTDragImage {
 public:
  explicit TLTDragImage(TBaseLazyTree* owner);
  ~TLTDragImage();
  TLTDragImage(const TLTDragImage&) = delete;
  TLTDragImage& operator=(const TLTDragImage&) = delete;

  // `picture` is copied; `imagePosition` is the picture's top-left on the
  // screen and `hotSpot` the mouse position it moves with. With a data
  // object the shell's drag image service is asked to draw it instead.
  void PrepareDrag(HBITMAP picture, POINT imagePosition, POINT hotSpot, IDataObject* dataObject);
  void ShowDragImage();
  void HideDragImage();
  void EndDrag();
  // Moves the picture with the mouse; false when nothing moved and nothing
  // was forced.
  bool DragTo(POINT p, bool forceRepaint);
  bool WillMove(POINT p) const;
  // The screen rectangle of the visible picture; empty when hidden.
  RECT DragImageRect() const;
  // Paints `r` of `tree` (client coordinates) into the saved screen copy, so
  // that a repaint of the tree under the picture shows through it.
  void RecaptureBackground(TBaseLazyTree* tree, RECT r, HRGN visibleRegion, bool captureNonClient, bool reshow);

  bool Visible() const { return prepared_ && !hidden_ && !systemImage_; }
  bool Prepared() const { return prepared_; }
  bool Hidden() const { return hidden_; }
  bool SystemDragImage() const { return systemImage_; }
  POINT ImagePosition() const { return imagePosition_; }

  uint8_t Transparency() const { return transparency_; }
  void SetTransparency(uint8_t value) { transparency_ = value; }
  int8_t PreBlendBias() const { return preBlendBias_; }
  void SetPreBlendBias(int8_t value) { preBlendBias_ = value; }
  int8_t PostBlendBias() const { return postBlendBias_; }
  void SetPostBlendBias(int8_t value) { postBlendBias_ = value; }
  bool Fade() const { return fade_; }
  void SetFade(bool value) { fade_ = value; }
  TLTDragMoveRestriction MoveRestriction() const { return restriction_; }
  void SetMoveRestriction(TLTDragMoveRestriction value) { restriction_ = value; }
  plat::TColor ColorKey() const { return colorKey_; }
  void SetColorKey(plat::TColor value) { colorKey_ = value; }
  // The picture as prepared, alpha channel included (null when not prepared).
  HDC PictureDc() const { return picture_ ? picture_->dc.get() : nullptr; }

 private:
  // A 32-bit bottom-up DIB section selected into its own memory DC.
  struct TSurface {
    TSurface(int width, int height);
    plat::MemoryDc dc;
    plat::UniqueHbitmap bitmap;
    uint32_t* bits = nullptr;
    std::optional<plat::SelectGuard> selected;
  };
  // Which pixels of the copied picture have the key colour (none without one).
  std::vector<bool> KeyedPixels() const;
  void MakeAlphaChannel(const std::vector<bool>& keyed);
  void InternalShow(HDC dc);
  // Restores the parts of `from` not covered by `to` from the saved copy.
  void RestoreUncovered(HDC screen, const RECT& from, const RECT& to);
  POINT RestrictedMove(POINT p) const;

  TBaseLazyTree* owner_;
  std::unique_ptr<TSurface> background_;
  std::unique_ptr<TSurface> blended_;
  std::unique_ptr<TSurface> picture_;
  int width_ = 0;
  int height_ = 0;
  POINT imagePosition_{};
  POINT lastPosition_{};
  uint8_t transparency_ = 128;
  int8_t preBlendBias_ = 0;
  int8_t postBlendBias_ = 0;
  bool fade_ = false;
  TLTDragMoveRestriction restriction_ = TLTDragMoveRestriction::dmrNone;
  plat::TColor colorKey_ = plat::clNone;
  bool hidden_ = false;
  bool prepared_ = false;
  bool systemImage_ = false;
};

}  // namespace lazytree
