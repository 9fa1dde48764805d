// The drawing tools a canvas selects: the base with its change event, the
// brush and the pen. Each creates its GDI object on first use and drops it
// when a property changes.
#pragma once

#include <cstdint>

#include "platform/classes/IdentMaps.h"
#include "platform/classes/Persistent.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/NotifyEvent.h"

namespace plat {

class TBitmap;

class TGraphicsObject : public TPersistent {
 public:
  const char* ClassName() const override { return "TGraphicsObject"; }
  // Fired after every change. A canvas that uses the object installs its own
  // handler here; code that hooks it must call the handler it replaced.
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};

class TBrush : public TGraphicsObject {
 public:
  const char* ClassName() const override { return "TBrush"; }
  void Assign(const TPersistent* source) override;

  TColor Color() const { return color_; }
  // A clear brush becomes solid again when given a colour. clNone makes a
  // brush that paints nothing.
  void SetColor(TColor value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);
  // A pattern brush from the bitmap's handle while set; the bitmap is not
  // owned and must outlive its use here.
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* value);

  // Created on first request; owned by the brush until the next change.
  HBRUSH Handle();

 private:
  void Update(TColor color, TBrushStyle style, TBitmap* bitmap);

  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
  UniqueHbrush handle_;
};

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Binary raster operations (SetROP2) for lines and shapes.
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor,
};

class TPen : public TGraphicsObject {
 public:
  const char* ClassName() const override { return "TPen"; }
  void Assign(const TPersistent* source) override;

  TColor Color() const { return color_; }
  // clNone makes a pen that draws nothing.
  void SetColor(TColor value);
  int Width() const { return width_; }
  void SetWidth(int value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);
  // Applied by the canvas (SetROP2), not part of the GDI pen.
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);
  // The R2_* value of Mode.
  int Rop2() const;

  HPEN Handle();

 private:
  void Update(TColor color, int width, TPenStyle style, TPenMode mode);

  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  UniqueHpen handle_;
};

}  // namespace plat
