// A skin's text from outside, loaded with a small master bitmap and the text
// itself as further packed entries (INPUT.BMP, INPUT.PNG), so that values
// naming files reach the BMP and PNG decoders with arbitrary bytes too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/engine/SkinLoader.h"
#include "skin/engine/SkinTestFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace skin;
  static const std::vector<uint8_t> master = testing::Bmp24(64, 32, [](int x, int y) {
    return (x + y) % 3 == 0 ? kSkinKeyColor : static_cast<uint32_t>(x * 4 + (y << 10));
  });
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<uint8_t> input(data, data + size);
  const PackedSkinSource files({{"MASTER.BMP", master}, {"INPUT.BMP", input}, {"INPUT.PNG", input}});
  LoadOptions options;
  // Recolouring and the extra sections run on every input as well.
  options.hueOffset = size % 2 == 0 ? 0 : 40;
  options.saturation = size % 3 == 0 ? 0 : -30;
  options.commonSections = {"[EXTRA]", "PARENTCLASS=BUTTON", "FRAME=#(0,0,9,9)(2,1)"};
  options.commonFiles = &files;
  const LoadedSkin skin = LoadSkinFromText(text, files, SkinDecoders{}, options);
  // Every own picture is whole: as many bytes as its size says.
  for (const TxMaskData& m : skin.tables.Masks) {
    if (m.Image && m.Image->bits.size() != m.Image->Stride() * static_cast<size_t>(m.Image->height)) __builtin_trap();
  }
  return 0;
}
