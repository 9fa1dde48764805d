// Mask records come from skin files: whatever their rectangle, counts,
// widths and modes, every mask painter stays inside the source picture,
// the target and the backdrop.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/engine/MaskGlyphs.h"
#include "skin/engine/MaskRegion.h"
#include "skin/engine/MaskSlices.h"
#include "skin/engine/SectionTextures.h"

namespace {

// Reads small signed values from the input, 0 once it runs out.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Next(int range) {
    if (pos_ >= size_) return 0;
    // Gives byte % range minus range / 4, so about a quarter of the values are negative. With
    // range 40 the results span -10..29 (byte 255: 15 - 10 = 5). With range 2 they are only 0 or
    // 1.
    return static_cast<int>(data_[pos_++]) % range - range / 4;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  skin::SkinPixels master = skin::SkinPixels::Make(17, 13, 24);
  // A fixed pattern that differs from byte to byte, so that the painters copy real values out of
  // the master.
  for (size_t i = 0; i < master.bits.size(); ++i) master.bits[i] = static_cast<uint8_t>(i * 37 + (i % 3 ? 0 : 0xFF));
  skin::TxMaskData mask;
  mask.R = plat::Rect(in.Next(40), in.Next(40), in.Next(60), in.Next(60));
  mask.ImageCount = static_cast<int16_t>(in.Next(8));
  mask.MaskType = static_cast<int16_t>(in.Next(4));
  mask.WL = static_cast<int16_t>(in.Next(24));
  mask.WT = static_cast<int16_t>(in.Next(24));
  mask.WR = static_cast<int16_t>(in.Next(24));
  mask.WB = static_cast<int16_t>(in.Next(24));
  mask.StretchMode = static_cast<int16_t>(in.Next(32));
  const int state = in.Next(8);
  const plat::TRect target = plat::Rect(in.Next(40), in.Next(40), in.Next(60), in.Next(60));
  // Next(2) is 0 or 1, so both 24- and 32-bit targets are reached.
  const int bits = in.Next(2) != 0 ? 32 : 24;

  // The target, parent and master are all small (19 x 11, 9 x 7, 17 x 13), so rectangles and
  // offsets of up to about 60 easily reach past their edges.
  skin::SkinPixels bmp = skin::SkinPixels::Make(19, 11, bits);
  skin::SkinPixels parent = skin::SkinPixels::Make(9, 7, 24);
  const skin::MaskPixels view = skin::MaskPixels::Of(bmp);
  const skin::MaskPixels parentView = skin::MaskPixels::Of(parent);
  const skin::MaskBackdrop behind{&parentView, in.Next(20), in.Next(20), 0, true};

  skin::DrawMaskSlices(view, target, true, behind, mask, &master, state, true);
  skin::DrawMaskGlyph(view, {target.Left, target.Top}, state, in.Next(3), mask, behind, &master);
  std::vector<skin::RegionCut> cuts;
  skin::DrawMaskWithRegion(view, &cuts, true, state, mask, &master);
  skin::FillCacheCornerPixels(view, bmp.width, bmp.height, mask, &master, state, skin::kAllCorners,
                              skin::CornerBackground{&parentView, in.Next(20), in.Next(20)});
  // r is taken by reference and is set back to target before each fill, so both texture painters
  // start from the same rectangle.
  plat::TRect r = target;
  skin::FillTexture(view, r, nullptr, mask, &master, skin::TextureMode(mask));
  r = target;
  skin::FillMaskedTexture(view, r, behind, mask, &master, in.Next(2) != 0 ? 10 : 0);
  return 0;
}
