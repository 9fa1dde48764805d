// The byte the ANSI code page writes for a character it cannot show.
#pragma once

#include <cstdint>

namespace storage {

// Read once from the system (the code page's default character); raises
// ELibInternalError "Failed to get ANSI replacement character" when the
// system cannot say.
uint8_t AnsiReplacementByte();

}  // namespace storage
