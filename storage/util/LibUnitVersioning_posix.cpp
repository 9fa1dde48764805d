// The native build keeps a private registry: no shared block.
#include "storage/util/LibUnitVersioning.h"

namespace storage {

NamedBlock OpenNamedBlock(std::string_view, uintptr_t) { return {}; }

int32_t CloseNamedBlock(void*) { return 0; }

uintptr_t ThisModuleInstance() {
  static const char marker = 0;
  return reinterpret_cast<uintptr_t>(&marker);
}

}  // namespace storage
