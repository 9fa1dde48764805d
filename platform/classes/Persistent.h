// TPersistent: objects that can take over the state of another object.
#pragma once

#include "platform/core/Exceptions.h"

namespace plat {

class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  // Copies the state of `source` into this object. The base asks `source` to
  // copy itself here (AssignTo); when neither side knows the other it raises
  // EConvertError "Cannot assign a <source class> to a <this class>".
  virtual void Assign(const TPersistent* source);
  virtual const char* ClassName() const { return "TPersistent"; }
  // The object this one belongs to (a collection's owner, an item's
  // collection, a component's owner), null when none.
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  // Copies this object's state into `dest`; the base raises the error above.
  virtual void AssignTo(TPersistent* dest) const;
  // Raises EConvertError for `source` (null names "nil") assigned to this.
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

}  // namespace plat
