// TxFilenameEdit: its length limit.
#include "skin/controls/xTooledit.h"

namespace skin {

TxFilenameEdit::TxFilenameEdit(plat::TComponent* owner) : plat::TFilenameEdit(owner) { SetMaxLength(255); }

}  // namespace skin
