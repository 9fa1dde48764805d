// For tests that watch the server's data file while the server may be saving
// it: a save replaces the file whole, and a read that meets the replacement
// fails for a moment; such a read gives nothing and the caller asks again.
#pragma once

#include <optional>
#include <string>

#include "server/AdminData.h"

namespace roro::test {

inline std::optional<AdminData> AdminDataNow(const std::string& fileName) {
  try {
    return LoadAdminData(fileName);
  } catch (const EAdminError&) {
    return std::nullopt;
  }
}

}  // namespace roro::test
