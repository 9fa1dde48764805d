// Timers under Wine: repeated firing, stopping from the handler, freeing from
// the handler, and exceptions that reach the program handler.
#include "platform/win/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/win/PumpMessages_test.h"

namespace plat {
namespace {

using pump::PumpFor;
using pump::PumpUntil;

class RestoreHandler {
 public:
  explicit RestoreHandler(ProgramExceptionHandler handler) : saved_(SetProgramExceptionHandler(std::move(handler))) {}
  ~RestoreHandler() { SetProgramExceptionHandler(std::move(saved_)); }

 private:
  ProgramExceptionHandler saved_;
};

TEST(Timer, FiresRepeatedlyWithItselfAsSender) {
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  TPersistent* sender = nullptr;
  timer.OnTimer = [&](TPersistent* s) {
    sender = s;
    ++ticks;
  };
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(sender, &timer);
}

TEST(Timer, DisabledOrWithoutIntervalItDoesNotFireUntilStarted) {
  TTimer idle(nullptr);
  idle.SetInterval(0);
  TTimer off(nullptr);
  off.SetEnabled(false);
  off.SetInterval(10);
  int idleTicks = 0, offTicks = 0;
  idle.OnTimer = [&](TPersistent*) { ++idleTicks; };
  off.OnTimer = [&](TPersistent*) { ++offTicks; };
  PumpFor(150);
  EXPECT_EQ(idleTicks, 0);
  EXPECT_EQ(offTicks, 0);
  off.SetEnabled(true);
  idle.SetInterval(10);
  EXPECT_TRUE(PumpUntil([&] { return idleTicks >= 1 && offTicks >= 1; }));
}

TEST(Timer, DisablingInsideOnTimerStopsIt) {
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&](TPersistent*) {
    ++ticks;
    timer.SetEnabled(false);
  };
  ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }));
  PumpFor(150);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer.Enabled());
}

TEST(Timer, FreeingTheTimerInsideOnTimerOrWithItsOwnerStopsIt) {
  auto* selfFreed = new TTimer(nullptr);
  selfFreed->SetInterval(10);
  int selfTicks = 0;
  selfFreed->OnTimer = [&](TPersistent*) {
    ++selfTicks;
    FreeComponent(selfFreed);
  };

  ComponentPtr<TComponent> owner(new TComponent(nullptr));
  auto* owned = new TTimer(owner.get());
  owned->SetInterval(10);
  int ownedTicks = 0;
  owned->OnTimer = [&](TPersistent*) { ++ownedTicks; };

  ASSERT_TRUE(PumpUntil([&] { return selfTicks == 1 && ownedTicks >= 1; }));
  owner.reset();
  const int ownedSoFar = ownedTicks;
  PumpFor(150);
  EXPECT_EQ(selfTicks, 1);
  EXPECT_EQ(ownedTicks, ownedSoFar);
}

TEST(Timer, AnExceptionInOnTimerReachesTheProgramHandlerAndTheTimerGoesOn) {
  std::vector<std::string> reported;
  RestoreHandler restore([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      reported.push_back(e.Message());
    }
  });
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&](TPersistent*) {
    ++ticks;
    throw EInvalidOperation("tick " + std::to_string(ticks));
  };
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  ASSERT_EQ(reported.size(), static_cast<size_t>(ticks));
  EXPECT_EQ(reported[0], "tick 1");
  EXPECT_EQ(reported[2], "tick 3");
}

TEST(Timer, ANewIntervalRestartsTheCount) {
  TTimer timer(nullptr);
  timer.SetInterval(60000);
  int ticks = 0;
  timer.OnTimer = [&](TPersistent*) { ++ticks; };
  PumpFor(100);
  EXPECT_EQ(ticks, 0);
  timer.SetInterval(10);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
}

// A program that ends with a form still running a timer frees that timer
// after the thread's own objects are gone: the timer must still stop on a
// window that exists, not on freed memory (the console crashed so when it
// was told to quit from inside a dialog).
TEST(Timer, ATimerFreedAfterItsThreadEndedStopsSafely) {
  std::unique_ptr<TTimer> orphan;
  std::thread([&] {
    orphan = std::make_unique<TTimer>(nullptr);
    orphan->SetInterval(60000);
  }).join();
  // The memory the ended thread's objects held is taken and overwritten.
  std::vector<std::vector<uint8_t>> reuse;
  for (int i = 0; i < 512; ++i) reuse.emplace_back(16 + i % 128, uint8_t{0xFF});
  orphan.reset();

  // This thread's timers go on working.
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&](TPersistent*) { ++ticks; };
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 1; }));
}

}  // namespace
}  // namespace plat
