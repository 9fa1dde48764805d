// A read-only stream over a resource of a module, found by type and name or
// number.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/io/ReadOnlyStream.h"
#include "platform/win/WinApi.h"

namespace plat {

// "Resource <name> not found"
QV_DECLARE_EXCEPTION(EResNotFound, Exception);

// The resource stays loaded as long as its module, so the stream needs no
// clean-up. `instance` null means the program's own module; `type` is a
// name or a MAKEINTRESOURCEW number such as RT_RCDATA.
class TResourceStream : public ReadOnlyMemoryStream {
 public:
  // `name` is ANSI text; "#12" names resource number 12.
  TResourceStream(HMODULE instance, const std::string& name, const wchar_t* type);
  TResourceStream(HMODULE instance, int id, const wchar_t* type);

 private:
  using Bytes = std::pair<const void*, size_t>;
  explicit TResourceStream(Bytes bytes) : ReadOnlyMemoryStream(bytes.first, bytes.second) {}
  // Raises EResNotFound naming `shownName`.
  static Bytes Locate(HMODULE instance, const wchar_t* name, const wchar_t* type,
                      const std::string& shownName);
};

}  // namespace plat
