// Benchmark: loading the program's own stored skin as the skin manager does
// at start-up (unpacking its packed data and the three loading passes into
// fresh tables), and the reload a hue shift of 30 degrees makes. Each is run
// many times; the median is shown in milliseconds.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "skin/engine/StoredSkinsBlob.h"
#include "skin/engine/SkinLoader.h"
#include "skin/engine/xSkinManagerLoad.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 51;

double MedianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const Clock::time_point start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::ifstream in(QV_STORED_SKINS_BLOB, std::ios::binary);
  const std::vector<uint8_t> blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<skin::StoredSkinsBlobEntry> skins = skin::ReadStoredSkinsBlob(blob);
  if (skins.empty()) {
    std::fprintf(stderr, "no stored skin in %s\n", QV_STORED_SKINS_BLOB);
    return 1;
  }
  const std::vector<uint8_t>& packed = skins.front().PackedData;
  const skin::SkinDecoders decoders = skin::SkinDecoders{};

  size_t sections = 0, images = 0;
  auto load = [&](int hueOffset) {
    skin::LoadOptions options;
    options.hueOffset = hueOffset;
    std::optional<skin::LoadedSkin> loaded = skin::LoadPackedSkinData(packed, "", decoders, options);
    if (!loaded) std::abort();
    sections = loaded->tables.Sections.size();
    images = loaded->tables.Masks.size();
  };
  const double plain = MedianMs([&] { load(0); });
  const double shifted = MedianMs([&] { load(30); });
  std::printf("stored skin \"%s\": %zu bytes packed, %zu sections, %zu images\n", skins.front().NameUtf8.c_str(),
              packed.size(), sections, images);
  std::printf("load (unpack + three passes): %.2f ms median of %d\n", plain, kRuns);
  std::printf("load with hue offset 30:      %.2f ms median of %d\n", shifted, kRuns);
  return 0;
}
