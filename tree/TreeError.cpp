/*
 * Raises the tree's numbered errors as ELazyTreeError, carrying the code as its help context.
 */
#include "tree/TreeError.h"

namespace lazytree {

void RaiseTreeError(std::string message, int code) { throw ELazyTreeError(std::move(message), code); }

void RaiseTreeError(const TTreeError& error) { RaiseTreeError(error.message, error.code); }

}  // namespace lazytree
