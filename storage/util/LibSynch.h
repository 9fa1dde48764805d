// Small pieces beneath the storage: wait outcomes, a lock held through
// interface reference counting, GUID texts and bits of a word array.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/SyncObjs.h"

namespace storage {

enum TLibWaitOutcome : uint8_t { woAbandoned, woError, woIoCompletion, woSignaled, woTimeout };

// The outcome of a system wait result (WAIT_OBJECT_0, WAIT_ABANDONED, ...).
TLibWaitOutcome WaitOutcomeOf(uint32_t waitResult);

// Adding a reference enters the critical section, releasing one leaves it;
// neither frees the object. Holding a reference therefore holds the lock
// (re-entrant for the holding thread).
class TLibIntfCriticalSection {
 public:
  uint32_t AddRef() {
    section_.Enter();
    return 0;
  }
  uint32_t Release() {
    section_.Leave();
    return 0;
  }

 private:
  plat::TCriticalSection section_;
};

// One reference for the lifetime of the holder.
class TLibLockReference {
 public:
  explicit TLibLockReference(TLibIntfCriticalSection& lock) : lock_(&lock) { lock_->AddRef(); }
  ~TLibLockReference() {
    if (lock_) lock_->Release();
  }
  TLibLockReference(const TLibLockReference&) = delete;
  TLibLockReference& operator=(const TLibLockReference&) = delete;

 private:
  TLibIntfCriticalSection* lock_;
};

struct TLibGuid {
  uint32_t D1;
  uint16_t D2, D3;
  uint8_t D4[8];
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::string GuidText(const TLibGuid& guid);

// Bit i mod 32 of word i div 32; the words must hold bit i.
void SetWordBit(std::vector<uint32_t>& words, uint32_t i);
bool WordBitSet(const std::vector<uint32_t>& words, uint32_t i);

}  // namespace storage
