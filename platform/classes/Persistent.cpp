// Assign and AssignTo of persistent objects.
#include "platform/classes/Persistent.h"

#include <string>

namespace plat {

// A null source raises at once, naming "nil". Otherwise the source is asked to copy itself into
// this object.
void TPersistent::Assign(const TPersistent* source) {
  if (!source) AssignError(nullptr);
  source->AssignTo(this);
}

// The fallback: the receiving object raises, with this object named as the source.
void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  const std::string from = source ? source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + from + " to a " + ClassName());
}

}  // namespace plat
