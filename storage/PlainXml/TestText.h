// Test helpers: documents read from and written to UTF-8 literals.
#pragma once

#include <string>
#include <string_view>

#include "storage/LibPlainXml.h"

namespace storage::test {

inline void LoadUtf8(TLibPlainXML& doc, std::string_view utf8) {
  plat::TMemoryStream bytes(std::vector<uint8_t>(utf8.begin(), utf8.end()));
  doc.LoadFromStream(bytes, sseUtf8);
}

inline std::string SaveUtf8(TLibPlainXML& doc) {
  plat::TMemoryStream bytes;
  doc.SaveToStream(bytes, sseUtf8);
  std::string text(bytes.Bytes().begin(), bytes.Bytes().end());
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

// The message of the ELibPlainXMLError that reading `utf8` raises, or "" when none.
inline std::string LoadError(std::string_view utf8, TLibPlainXML* into = nullptr) {
  TLibPlainXML own;
  try {
    LoadUtf8(into ? *into : own, utf8);
  } catch (const ELibPlainXMLError& e) {
    return e.what();
  }
  return "";
}

}  // namespace storage::test
