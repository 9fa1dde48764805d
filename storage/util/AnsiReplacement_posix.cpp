// The native build's code page 1251 writes "?" for what it cannot show.
#include "storage/util/AnsiReplacement.h"

namespace storage {

uint8_t AnsiReplacementByte() { return '?'; }

}  // namespace storage
