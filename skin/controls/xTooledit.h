// TxFilenameEdit: the file-name edit of the console's settings dialog, a thin
// class over the plain file-name edit (FileName checks included); the skin
// engine adds its skin data.
#pragma once

#include "platform/controls/FilenameEdit.h"

namespace skin {

class TxFilenameEdit : public plat::TFilenameEdit {
 public:
  // Holds at most 255 characters, a path's limit.
  explicit TxFilenameEdit(plat::TComponent* owner);
  const char* ClassName() const override { return "TxFilenameEdit"; }
};

}  // namespace skin
