// Measures what one frame of a hover fade costs on a push button in the
// program's own skin: the copy of the old look, the blend with the new one
// and the copy onto the window. The frames are stepped by hand, so only the
// frame's own work is timed. A program to run by hand, not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "platform/io/ResourceStream.h"
#include "platform/text/CodePage.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/engine/xSkinManager.h"

namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

struct Figures {
  double mean = 0, worst = 0;
};

// Hovers and leaves the button `fades` times and times every frame.
Figures MeasureFrames(skin::TxButton& button, int fades) {
  std::vector<double> frames;
  for (int i = 0; i < fades; ++i) {
    button.Perform(i % 2 == 0 ? plat::CM_MOUSEENTER : plat::CM_MOUSELEAVE);
    skin::TxFadeTimer* timer = button.FadeTimer();
    if (!timer) continue;
    timer->SetInterval(60000);  // only the hand steps below
    while (button.FadeTimer() && button.FadeTimer()->Step <= button.FadeTimer()->StepCount) {
      const auto start = std::chrono::steady_clock::now();
      button.FadeTimer()->StepFrame();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      frames.push_back(took.count());
    }
    if (button.FadeTimer()) button.FadeTimer()->Timer();  // ends the fade
    Pump();
  }
  Figures f;
  for (double ms : frames) f.mean += ms;
  if (!frames.empty()) f.mean /= static_cast<double>(frames.size());
  f.worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
  return f;
}

}  // namespace

int main() {
  auto manager = std::make_unique<skin::TxSkinManager>(nullptr);
  manager->AnimEffects().SkinChanging.Active = false;
  plat::TResourceStream blob(nullptr, "STOREDSKINS", reinterpret_cast<const wchar_t*>(RT_RCDATA));
  manager->InternalSkins().AddFromBlob(std::span<const uint8_t>(blob.Memory(), static_cast<size_t>(blob.Size())));
  manager->SetSkinDirectory("c:\\quorvenda-bench-has-no-skins");
  manager->SetSkinName(plat::Ansi(u8"SteelBlue (внутренний)"));
  manager->SetActive(true);
  std::unique_ptr<plat::TForm> form(plat::NewForm<plat::TForm>(nullptr));
  form->SetBounds(100, 100, 480, 360);
  form->Show();
  Pump();

  const struct {
    int width, height;
  } sizes[] = {{75, 25}, {200, 60}};
  for (const auto& size : sizes) {
    auto* button = new skin::TxButton(form.get());
    button->SetBounds(20, 20, size.width, size.height);
    button->SetCaption(u"OK");
    button->SetParent(form.get());
    Pump();
    const Figures f = MeasureFrames(*button, 200);
    std::printf("hover fade frame, button %dx%d: %.3f ms mean, %.3f ms worst\n", size.width, size.height, f.mean,
                f.worst);
    delete button;
    Pump();
  }
  form.reset();
  manager.reset();
  return 0;
}
