// The tree's exception and its numbered errors.
#pragma once

#include <string>

#include "platform/core/Exceptions.h"

namespace lazytree {

// The code travels as the help context, as for every numbered error.
class ELazyTreeError : public plat::Exception {
 public:
  ELazyTreeError(std::string message, int helpContext)
      : plat::Exception(std::move(message)), helpContext_(helpContext) {}
  const char* ClassName() const noexcept override { return "ELazyTreeError"; }
  int HelpContext() const noexcept { return helpContext_; }

 private:
  int helpContext_;
};

// A numbered error with its message.
struct TTreeError {
  int code;
  const char* message;
};

inline constexpr TTreeError kEditLinkIsNil{2000, "Edit link must not be nil."};
inline constexpr TTreeError kMoveIntoOwnChild{2001, "Target node cannot be a child node of the node to be moved."};
inline constexpr TTreeError kStreamFormatWrong{2002, "Unable to load tree structure, the format is wrong."};
inline constexpr TTreeError kStreamVersionUnknown{2003, "Unable to load tree structure, the version is unknown."};
inline constexpr TTreeError kStreamTooShort{2004, "Unable to load tree structure, not enough data available."};
inline constexpr TTreeError kStreamAnchorMissing{2005, "Stream data corrupt. A node's anchor chunk is missing."};
inline constexpr TTreeError kStreamDataAfterEnd{2006,
                                                "Stream data corrupt. Unexpected data after node's end position."};
inline constexpr TTreeError kClipboardFailed{2007, "Clipboard operation failed."};
inline constexpr TTreeError kUserDataTooSmall{
    2008, "Cannot set initial user data because there is not enough user data space allocated."};

[[noreturn]] void RaiseTreeError(std::string message, int code);
[[noreturn]] void RaiseTreeError(const TTreeError& error);

}  // namespace lazytree

// The name these routines had before they joined the tree's namespace; for
// callers that still qualify them with it.
