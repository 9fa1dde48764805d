// TStPlainXML: the simple XML document as a component, showing its options,
// indentation, file name and events and forwarding loading and saving.
#pragma once

#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "storage/LibPlainXml.h"

namespace storage {

class TStPlainXML : public plat::TComponent {
 public:
  explicit TStPlainXML(plat::TComponent* owner);
  ~TStPlainXML() override;
  const char* ClassName() const override { return "TStPlainXML"; }

  TLibPlainXML& Document() { return *document_; }
  TLibPlainXMLElemClassic& Root() { return document_->Root(); }

  const std::u16string& FileName() const { return document_->FileName(); }
  // Stores the name and loads that file.
  void SetFileName(const std::u16string& value) { document_->SetFileName(value); }
  const std::u16string& IndentString() const { return document_->IndentString(); }
  // A value of blanks only (codes 9-13 and 32) is taken; any other keeps the
  // old indentation, so the layout stays readable XML.
  void SetIndentString(const std::u16string& value);
  TLibPlainXMLOptions Options() const { return document_->Options(); }
  void SetOptions(TLibPlainXMLOptions value) { document_->SetOptions(value); }

  void LoadFromFile(const std::u16string& fileName) { document_->LoadFromFile(fileName, sseAuto); }
  void LoadFromString(std::string_view text) { document_->LoadFromString(text); }
  void SaveToFile(const std::u16string& fileName) { document_->SaveToFile(fileName, sseAuto); }
  std::string SaveToString() { return document_->SaveToString(); }

  void EncodeValue(std::u16string& text) { document_->EncodeValue(text); }
  void DecodeValue(std::u16string& text) { document_->DecodeValue(text); }

 private:
  std::unique_ptr<TLibPlainXML> document_;
};

}  // namespace storage
