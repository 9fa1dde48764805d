// The demo data set of the stand-in accounting server: several hundred users
// in several groups with Russian names, made the same for the same seed.
#pragma once

#include <cstdint>

#include "server/AdminData.h"

namespace roro {

inline constexpr uint32_t kDemoSeed = 20240915;
inline constexpr int kDemoUserCount = 420;
// The API password of the demo data.
inline constexpr const char* kDemoApiPassword = "demo-api";

// Balances are whole kopecks, some negative; about a third of the users are
// online with a client IP; every user has a logon time in 2024 unless never
// logged on.
AdminData MakeDemoData(uint32_t seed = kDemoSeed, int userCount = kDemoUserCount);

}  // namespace roro
