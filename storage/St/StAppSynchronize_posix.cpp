#include "storage/St/StAppStorage.h"

namespace storage {

// No other process shares the storages here.
void TStCustomAppStorage::Synchronize(const std::function<void()>& method, const std::u16string&) {
  if (method) method();
}

}  // namespace storage
