// Tests of wait outcomes, the reference-counted lock, GUID texts and word bits.
#include "storage/util/LibSynch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace storage {
namespace {

TEST(LibSynch, WaitOutcomes) {
  EXPECT_EQ(WaitOutcomeOf(0), woSignaled);
  EXPECT_EQ(WaitOutcomeOf(258), woTimeout);
  EXPECT_EQ(WaitOutcomeOf(0x80), woAbandoned);
  EXPECT_EQ(WaitOutcomeOf(0xC0), woIoCompletion);
  EXPECT_EQ(WaitOutcomeOf(1), woError);
  EXPECT_EQ(WaitOutcomeOf(0xFFFFFFFF), woError);
}

TEST(LibSynch, GuidTextInUpperCase) {
  const TLibGuid guid{0x7DAD5220, 0x46EA, 0x11D5, {0xB0, 0xC0, 0x48, 0x54, 0xE8, 0x25, 0xF3, 0x45}};
  EXPECT_EQ(GuidText(guid), "{7DAD5220-46EA-11D5-B0C0-4854E825F345}");
  EXPECT_EQ(GuidText(TLibGuid{}), "{00000000-0000-0000-0000-000000000000}");
}

// 64 needs word 2, which two words lack, so it raises.
TEST(LibSynch, WordBits) {
  std::vector<uint32_t> words(2, 0);
  SetWordBit(words, 37);
  EXPECT_EQ(words[1], uint32_t{1} << 5);
  EXPECT_EQ(words[0], 0u);
  EXPECT_TRUE(WordBitSet(words, 37));
  EXPECT_FALSE(WordBitSet(words, 36));
  EXPECT_THROW(SetWordBit(words, 64), std::out_of_range);
}

// The other thread blocks in its TLibLockReference constructor while this thread holds both
// references. The yield gives it a chance to run, and `entered` stays false while the lock is
// held. Leaving the block releases both references, and join then sees `entered` set.
TEST(LibSynch, HoldingAReferenceHoldsTheLock) {
  TLibIntfCriticalSection lock;
  std::atomic<bool> entered{false};
  std::thread other;
  {
    TLibLockReference held(lock);
    TLibLockReference again(lock);  // re-entrant for the holder
    other = std::thread([&] {
      TLibLockReference mine(lock);
      entered = true;
    });
    std::this_thread::yield();
    EXPECT_FALSE(entered.load());
  }
  other.join();
  EXPECT_TRUE(entered.load());
}

}  // namespace
}  // namespace storage
