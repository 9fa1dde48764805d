/*
 * Wraps an owned TLibPlainXML document as a component, forwarding calls to it and filtering
 * changes to the indentation.
 */
#include "storage/St/StPlainXml.h"

#include <algorithm>

namespace storage {

TStPlainXML::TStPlainXML(plat::TComponent* owner)
    : plat::TComponent(owner), document_(std::make_unique<TLibPlainXML>()) {}

TStPlainXML::~TStPlainXML() = default;

void TStPlainXML::SetIndentString(const std::u16string& value) {
  // An empty value also passes all_of, and is taken.
  const bool blanks =
      std::all_of(value.begin(), value.end(), [](char16_t c) { return c == u' ' || (c >= 9 && c <= 13); });
  if (blanks) document_->SetIndentString(value);
}

}  // namespace storage
