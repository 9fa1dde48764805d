// TStAppXMLFileStorage: the application storage in one XML file. Every path
// part is an element (names made XML-safe), every value the text of one
// element; the file is read on first use and written when the storage goes.
// A file that cannot be read gives an empty tree (every read its default),
// which the next flush replaces with a sound file.
#pragma once

#include <memory>
#include <string>

#include "storage/LibPlainXml.h"
#include "storage/St/StAppFileStorage.h"

namespace storage {

class TStAppXMLStorageOptions : public TStCustomAppStorageOptions {
 public:
  void Assign(const TStCustomAppStorageOptions& source) override;
  const std::u16string& InvalidCharReplacement() const { return invalidCharReplacement_; }
  // Raises EStLibException for a character outside the name set.
  void SetInvalidCharReplacement(const std::u16string& value);
  const std::u16string& WhiteSpaceReplacement() const { return whiteSpaceReplacement_; }
  // Raises EStLibException for blanks only or a character outside the name set.
  void SetWhiteSpaceReplacement(const std::u16string& value);

 private:
  std::u16string invalidCharReplacement_ = u"_";
  std::u16string whiteSpaceReplacement_;
};

class TStAppXMLFileStorage : public TStCustomAppMemoryFileStorage {
 public:
  explicit TStAppXMLFileStorage(plat::TComponent* owner);
  ~TStAppXMLFileStorage() override;
  const char* ClassName() const override { return "TStAppXMLFileStorage"; }

  TStAppXMLStorageOptions& XmlOptions() { return static_cast<TStAppXMLStorageOptions&>(StorageOptions()); }
  std::u16string RootNodeName() const { return xml_->Root().Name(); }
  // Raises plat::EPropertyError "The node must be given a name" for "".
  void SetRootNodeName(const std::u16string& value);
  TLibPlainXML& Xml() { return *xml_; }

  // Whether the key's element has a child of exactly the value's name (no
  // translation, no index).
  bool PathExists(std::u16string_view path);
  // The name with blanks and characters outside the XML name set replaced.
  std::u16string TranslateName(std::u16string_view name);

  std::string ContentText() override { return xml_->SaveToString(); }
  void SetContentText(std::string_view text) override { xml_->LoadFromString(text); }
  std::u16string DefaultExtension() const override { return u"xml"; }
  void FlushStore() override;
  void ReloadStore() override;
  void EnumFolders(std::u16string_view path, std::vector<std::u16string>& names) override;
  void EnumValues(std::u16string_view path, std::vector<std::u16string>& names, bool reportListAsValue = true) override;

 protected:
  std::unique_ptr<TStCustomAppStorageOptions> MakeStorageOptions() const override;
  void SplitKeyPath(std::u16string_view path, std::u16string& key, std::u16string& valueName) const override;
  bool DoIsFolder(std::u16string_view path, bool listIsValue) override;
  bool DoValueStored(std::u16string_view path) override;
  bool DoListStored(std::u16string_view path, std::u16string_view itemName) override;
  int ReadListItemCount(std::u16string_view path, std::u16string_view itemName) override;
  void WriteListItemCount(std::u16string_view path, int count, std::u16string_view itemName) override;
  void DoDeleteValue(std::u16string_view path) override;
  void DoDeleteSubTree(std::u16string_view path) override;
  int32_t DoReadInteger(std::u16string_view path, int32_t defaultValue) override;
  void DoWriteInteger(std::u16string_view path, int32_t value) override;
  long double DoReadFloat(std::u16string_view path, long double defaultValue) override;
  void DoWriteFloat(std::u16string_view path, long double value) override;
  std::u16string DoReadString(std::u16string_view path, const std::u16string& defaultValue) override;
  void DoWriteString(std::u16string_view path, const std::u16string& value) override;
  size_t DoReadBinary(std::u16string_view path, void* buffer, size_t size) override;
  void DoWriteBinary(std::u16string_view path, const void* buffer, size_t size) override;
  bool DoReadBoolean(std::u16string_view path, bool defaultValue) override;
  void DoWriteBoolean(std::u16string_view path, bool value) override;

 private:
  // The element of a path below `start` (the root when null); null when a
  // part is missing (created instead while sxoAutoCreate is set).
  TLibPlainXMLElem* Lookup(std::u16string_view path, TLibPlainXMLElem* start = nullptr);
  TLibPlainXMLElem* Create(std::u16string_view path);
  // The element of a folder path, the file reread first when it is due; an
  // empty path names the "EmptyPath" element.
  TLibPlainXMLElem* FolderElement(std::u16string_view path);
  // The child for a value name (translated, indexed in the newer format).
  TLibPlainXMLElem* Child(TLibPlainXMLElem& parent, std::u16string_view name);
  // The value's element, or null.
  TLibPlainXMLElem* FindValue(std::u16string_view path);
  std::u16string ReadText(std::u16string_view path, const std::u16string& defaultValue, bool& found);
  void WriteText(std::u16string_view path, const std::u16string& text);
  void LoadFile();

  std::unique_ptr<TLibPlainXML> xml_;
  bool unreadable_ = false;  // the file exists but could not be read
};

}  // namespace storage
