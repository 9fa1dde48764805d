// The document node: a tree root with its own loading and saving.
#pragma once

#include "xml/XmlStore/Nodes.h"

namespace xml {

class TXmlDocument final : public TXmlNode, public IXmlDocument {
 public:
  explicit TXmlDocument(TXmlNameTable& names) : TXmlNode(names) {}

  int32_t NodeNameID() override { return kDocumentNameId; }
  int32_t NodeType() override { return NODE_DOCUMENT; }
  std::string Text() override { return ChildrenText(); }
  void SetText(const std::string& text) override;
  int32_t DataType() override { return plat::varString; }
  Variant NodeValue() override { return Variant::FromAnsi(Text()); }
  void SetNodeValue(const Variant& value) override { SetText(value.ToAnsi()); }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;

  Ptr<IXmlElement> DocumentElement() override;
  std::string BinaryXml() override;
  bool PreserveWhiteSpace() override { return keepWhiteSpace_; }
  void SetPreserveWhiteSpace(bool value) override { keepWhiteSpace_ = value; }
  Ptr<IXmlElement> NewDocumentById(const std::string& version, const std::string& encoding,
                                   int32_t rootNameId) override;
  Ptr<IXmlElement> NewDocument(const std::string& version, const std::string& encoding,
                               std::string_view rootName) override;
  Ptr<IXmlElement> CreateElementById(int32_t nameId) override;
  Ptr<IXmlElement> CreateElement(std::string_view name) override;
  Ptr<IXmlNode> CreateText(const std::string& text) override;
  Ptr<IXmlNode> CreateCDATASection(const std::string& data) override;
  Ptr<IXmlNode> CreateComment(const std::string& data) override;
  Ptr<IXmlNode> CreateProcessingInstruction(std::string_view target, const std::string& data) override;
  Ptr<IXmlNode> CreateProcessingInstructionById(int32_t targetId, const std::string& data) override;
  void LoadXml(const std::string& text) override;
  void LoadBinaryXml(const std::string& text) override;
  void Load(plat::TStream& stream) override;
  void LoadFromFile(const std::string& fileName) override;
  void LoadResource(const std::string& resType, const std::string& resName) override;
  void Save(plat::TStream& stream) override;
  void SaveToFile(const std::string& fileName) override;
  void SaveBinary(plat::TStream& stream, int32_t options) override;
  void SaveBinaryToFile(const std::string& fileName, int32_t options) override;

  // Load with the stream read in blocks of `blockSize` bytes (Load uses
  // 65536); smaller blocks let tests and fuzzers reach the block seams.
  void LoadFromStream(plat::TStream& stream, size_t blockSize);

 private:
  void Clear();
  // Clears the document and gives it a fresh table for a binary load.
  void PrepareBinaryLoad();

  bool keepWhiteSpace_ = DefaultPreserveWhiteSpace;
};

// The program's own resource bytes by type and name; false when the module has
// no such resource or it is empty (always false outside Windows).
bool ReadProgramResource(const std::string& resType, const std::string& resName, std::string& out);

}  // namespace xml
