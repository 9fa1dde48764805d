// Measures the mask painters per call on the program's own skin: the
// nine-part border of a 200 x 30 button face, and a full-window 1280 x 1024
// section background and face. Prints the best of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "skin/engine/MaskSlices.h"
#include "skin/engine/SectionItems.h"
#include "skin/engine/SteelBlueTables.h"

namespace {

// Times `runs` batches of `callsPerRun` calls each and returns the smallest per-call average in
// microseconds, so that one slow batch does not raise the figure. For example, 5 runs of 2000
// calls with the fastest batch taking 3000 us give 1.5. Because best starts at 1e300, the first
// run always replaces it, and 1e300 is returned when runs is zero.
double BestMicroseconds(int runs, int callsPerRun, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < callsPerRun; ++c) work();
    // Converting to a double-based microsecond duration keeps the fraction of a microsecond for
    // short calls.
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / callsPerRun);
  }
  return best;
}

}  // namespace

int main() {
  const skin::SkinTables tables = skin::SteelBlueTables();
  const skin::SectionPaintSource source{&tables, nullptr};
  const int button = tables.SectionIndexOf("BUTTON");
  const int border = tables.MaskIndexOf(button, "BUTTON", "BORDERSMASK");
  // Exits with code 1 before any timing if the section or its mask is missing (a negative index),
  // since tables.Masks[border] is indexed with it below.
  if (button < 0 || border < 0) {
    std::fprintf(stderr, "the skin has no BUTTON border\n");
    return 1;
  }
  skin::SkinPixels face = skin::SkinPixels::Make(200, 30, 24);
  const skin::MaskPixels faceView = skin::MaskPixels::Of(face);
  // The small face gets 2000 calls per run, while the full-window paints below get 20, because one
  // 1280 x 1024 call covers far more pixels.
  const double slices = BestMicroseconds(5, 2000, [&] {
    skin::DrawMaskSlices(faceView, {0, 0, 200, 30}, true, skin::MaskBackdrop{}, tables.Masks[border],
                         &tables.MasterBitmap, 1, true);
  });
  std::printf("DrawMaskSlices 200 x 30 button face: %.2f us per call\n", slices);

  skin::SkinPixels window = skin::SkinPixels::Make(1280, 1024, 24);
  const skin::MaskPixels windowView = skin::MaskPixels::Of(window);
  const int form = tables.SectionIndexOf("FORM");
  const double background = BestMicroseconds(5, 20, [&] {
    skin::PaintSectionBackground(source, form, "FORM", skin::MaskBackdrop{}, 0, {0, 0, 1280, 1024}, {}, windowView, -1,
                                 -1, skin::kSkinKeyColor);
  });
  std::printf("PaintSectionBackground FORM 1280 x 1024: %.2f us per call\n", background);

  skin::SkinPixels parent = skin::SkinPixels::Make(1280, 1024, 24);
  const skin::MaskPixels parentView = skin::MaskPixels::Of(parent);
  const int panel = tables.SectionIndexOf("PANEL");
  // A copy of the tables in which only PANEL's Transparency differs, so the plain source keeps its
  // values. The backdrop given below with parentView supplies the picture that the panel is mixed
  // with.
  skin::SkinTables translucent = tables;
  translucent.Sections[panel].Transparency = 40;
  const skin::SectionPaintSource translucentSource{&translucent, nullptr};
  const double mixed = BestMicroseconds(5, 20, [&] {
    skin::PaintSectionBackground(translucentSource, panel, "PANEL", skin::MaskBackdrop{&parentView, 0, 0, 0, true}, 0,
                                 {0, 0, 1280, 1024}, {}, windowView, -1, -1, skin::kSkinKeyColor);
  });
  std::printf("PaintSectionBackground PANEL at 40 %% transparency 1280 x 1024: %.2f us per call\n", mixed);

  const int formBorder = tables.MaskIndexOf(form, "FORM", "BORDERSMASK");
  const skin::ControlFace formFace{form, "FORM", formBorder, -1, -1, skin::kSkinKeyColor};
  const double whole = BestMicroseconds(5, 20, [&] {
    // Background and border in one call, so it can be compared with the background-only FORM
    // timing above.
    skin::DrawControlFace(source, formFace, skin::MaskBackdrop{}, true, 0, {0, 0, 1280, 1024}, {}, windowView, true);
  });
  std::printf("DrawControlFace FORM 1280 x 1024 (background and border): %.2f us per call\n", whole);
  return 0;
}
