// TBaseLazyTree: window and component messages (being written).
#include "tree/BaseLazyTree.h"

namespace lazytree {}  // namespace lazytree
