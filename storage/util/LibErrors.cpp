// The system-error variant of the utility library's exceptions.
#include "storage/util/LibErrors.h"

namespace storage {

ELibWin32Error::ELibWin32Error(const std::string& message, uint32_t lastError, const std::string& errorText)
    : ELibError(message + "\r\nWin32: " + errorText + " (" + std::to_string(lastError) + ")"),
      lastError_(lastError),
      lastErrorText_(errorText) {}

}  // namespace storage
