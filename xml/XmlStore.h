// The XML document store: documents, elements and other nodes reached through
// reference-counted interfaces, names interned in a shared name table, typed
// attribute values, and loading and saving as XML text or as binary XML.
// All texts are single-byte strings in the ANSI code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/io/Stream.h"
#include "xml/XmlRef.h"

// <windows.h> maps GetObject to GetObjectW; the store's own GetObject must
// keep its name in every translation unit.
#ifdef GetObject
#undef GetObject
#endif

namespace xml {

using plat::TDateTime;
using plat::Variant;

class TXmlBase;
class IXmlNameTable;
class IXmlNodeList;
class IXmlNode;
class IXmlElement;
class IXmlText;
class IXmlCDATASection;
class IXmlComment;
class IXmlProcessingInstruction;
class IXmlDocument;

enum : int32_t {
  NODE_ELEMENT = 1,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
};

// Ids of the names every table starts with.
enum : int32_t {
  kTextNameId = 0,      // "#text"
  kCDataNameId = 1,     // "#cdata-section"
  kCommentNameId = 2,   // "#comment"
  kDocumentNameId = 3,  // "#document"
  kXmlNameId = 4,       // "xml"
};

// The root of every interface: reference counting plus the object behind it.
class IXmlBase {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual TXmlBase* GetObject() noexcept = 0;

 protected:
  ~IXmlBase() = default;
};

class IXmlNameTable : public virtual IXmlBase {
 public:
  // Registers a new name; an empty name gives -1 and registers nothing.
  virtual int32_t GetID(std::string_view name) = 0;
  // The empty text for a negative id.
  virtual std::string GetName(int32_t id) = 0;

 protected:
  ~IXmlNameTable() = default;
};

class IXmlNodeList : public virtual IXmlBase {
 public:
  virtual int32_t Count() = 0;
  virtual Ptr<IXmlNode> Item(int32_t index) = 0;
  // The XML texts of all items with nothing between them.
  virtual std::string Xml() = 0;

 protected:
  ~IXmlNodeList() = default;
};

using StringArray = std::vector<std::string>;

// Operations ending in ById take a name id of the node's table; the others
// take a name, which they register in the table when it is new.
class IXmlNode : public virtual IXmlBase {
 public:
  virtual Ptr<IXmlNameTable> NameTable() = 0;
  virtual std::string NodeName() = 0;
  virtual int32_t NodeNameID() = 0;
  virtual int32_t NodeType() = 0;
  virtual std::string Text() = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual int32_t DataType() = 0;
  virtual Variant NodeValue() = 0;
  virtual void SetNodeValue(const Variant& value) = 0;
  virtual std::string Xml() = 0;
  virtual Ptr<IXmlNode> CloneNode(bool deep) = 0;
  virtual Ptr<IXmlNode> ParentNode() = 0;
  virtual Ptr<IXmlDocument> OwnerDocument() = 0;
  virtual Ptr<IXmlNodeList> ChildNodes() = 0;

  // A child that sits in another node's list is taken out of it first.
  virtual void AppendChild(const Ptr<IXmlNode>& child) = 0;
  // At the end when refChild is null or not a child.
  virtual void InsertBefore(const Ptr<IXmlNode>& child, const Ptr<IXmlNode>& refChild) = 0;
  // Nothing happens when oldChild is not a child.
  virtual void ReplaceChild(const Ptr<IXmlNode>& newChild, const Ptr<IXmlNode>& oldChild) = 0;
  // The former index, or -1 when it was not a child.
  virtual int32_t RemoveChild(const Ptr<IXmlNode>& child) = 0;
  virtual Ptr<IXmlElement> AppendElementById(int32_t nameId) = 0;
  virtual Ptr<IXmlElement> AppendElement(std::string_view name) = 0;
  virtual Ptr<IXmlNode> AppendText(const std::string& text) = 0;
  virtual Ptr<IXmlNode> AppendCDATA(const std::string& text) = 0;
  virtual Ptr<IXmlNode> AppendComment(const std::string& text) = 0;
  virtual Ptr<IXmlNode> AppendProcessingInstructionById(int32_t targetId, const std::string& data) = 0;
  virtual Ptr<IXmlNode> AppendProcessingInstruction(std::string_view target, const std::string& data) = 0;
  virtual std::string ChildText(std::string_view name, const std::string& defaultText = {}) = 0;
  virtual std::string ChildTextById(int32_t nameId, const std::string& defaultText = {}) = 0;
  virtual void SetChildText(std::string_view name, const std::string& value) = 0;
  virtual void SetChildTextById(int32_t nameId, const std::string& value) = 0;
  virtual Ptr<IXmlNode> NeedChildById(int32_t nameId) = 0;
  virtual Ptr<IXmlNode> NeedChild(std::string_view name) = 0;
  virtual Ptr<IXmlNode> EnsureChildById(int32_t nameId) = 0;
  virtual Ptr<IXmlNode> EnsureChild(std::string_view name) = 0;
  virtual void RemoveAllChildren() = 0;
  // Only a simple name is accepted as the expression.
  virtual Ptr<IXmlNodeList> SelectNodes(std::string_view expression) = 0;
  virtual Ptr<IXmlNode> FindElement(std::string_view expression) = 0;
  virtual Ptr<IXmlElement> FindElementByAttr(std::string_view elementName, std::string_view attrName,
                                             const Variant& attrValue) = 0;

  virtual int32_t AttrCount() = 0;
  virtual int32_t AttrNameID(int32_t index) = 0;
  virtual std::string AttrName(int32_t index) = 0;
  virtual void RemoveAttr(std::string_view name) = 0;
  virtual void RemoveAttrById(int32_t nameId) = 0;
  virtual void RemoveAllAttrs() = 0;
  virtual bool HasAttrById(int32_t nameId) = 0;
  virtual bool HasAttr(std::string_view name) = 0;
  // 256 (single-byte string) for an absent attribute.
  virtual int32_t AttrTypeById(int32_t nameId) = 0;
  virtual int32_t AttrType(std::string_view name) = 0;
  virtual Variant AttrVariantById(int32_t nameId, const Variant& defaultValue = {}) = 0;
  virtual Variant AttrVariant(std::string_view name, const Variant& defaultValue = {}) = 0;
  virtual void SetAttrVariantById(int32_t nameId, const Variant& value) = 0;
  virtual void SetAttrVariant(std::string_view name, const Variant& value) = 0;
  virtual std::string NeedAttrById(int32_t nameId) = 0;
  virtual std::string NeedAttr(std::string_view name) = 0;
  virtual std::string AttrTextById(int32_t nameId, const std::string& defaultText = {}) = 0;
  virtual std::string AttrText(std::string_view name, const std::string& defaultText = {}) = 0;
  virtual void SetAttrTextById(int32_t nameId, const std::string& value) = 0;
  virtual void SetAttrText(std::string_view name, const std::string& value) = 0;
  virtual bool AttrBoolById(int32_t nameId, bool defaultValue = false) = 0;
  virtual bool AttrBool(std::string_view name, bool defaultValue = false) = 0;
  virtual void SetAttrBoolById(int32_t nameId, bool value) = 0;
  virtual void SetAttrBool(std::string_view name, bool value) = 0;
  virtual int32_t AttrIntById(int32_t nameId, int32_t defaultValue = 0) = 0;
  virtual int32_t AttrInt(std::string_view name, int32_t defaultValue = 0) = 0;
  virtual void SetAttrIntById(int32_t nameId, int32_t value) = 0;
  virtual void SetAttrInt(std::string_view name, int32_t value) = 0;
  virtual int64_t AttrInt64ById(int32_t nameId, int64_t defaultValue = 0) = 0;
  virtual int64_t AttrInt64(std::string_view name, int64_t defaultValue = 0) = 0;
  virtual void SetAttrInt64ById(int32_t nameId, int64_t value) = 0;
  virtual void SetAttrInt64(std::string_view name, int64_t value) = 0;
  virtual TDateTime AttrDateTimeById(int32_t nameId, TDateTime defaultValue = 0) = 0;
  virtual TDateTime AttrDateTime(std::string_view name, TDateTime defaultValue = 0) = 0;
  virtual void SetAttrDateTimeById(int32_t nameId, TDateTime value) = 0;
  virtual void SetAttrDateTime(std::string_view name, TDateTime value) = 0;
  virtual double AttrFloatById(int32_t nameId, double defaultValue = 0) = 0;
  virtual double AttrFloat(std::string_view name, double defaultValue = 0) = 0;
  virtual void SetAttrFloatById(int32_t nameId, double value) = 0;
  virtual void SetAttrFloat(std::string_view name, double value) = 0;
  virtual int32_t AttrHex(std::string_view name, int32_t defaultValue = 0) = 0;
  virtual int32_t AttrHexById(int32_t nameId, int32_t defaultValue = 0) = 0;
  // Stores upper-case hexadecimal digits as a UTF-16 string value.
  virtual void SetAttrHex(std::string_view name, int32_t value, int32_t digits) = 0;
  virtual void SetAttrHexById(int32_t nameId, int32_t value, int32_t digits) = 0;
  // The index of the first entry of `values` equal to the value's text,
  // compared case-insensitively by the system.
  virtual int32_t AttrEnum(std::string_view name, const StringArray& values, int32_t defaultValue = 0) = 0;
  virtual int32_t AttrEnumById(int32_t nameId, const StringArray& values, int32_t defaultValue = 0) = 0;
  virtual int32_t NeedAttrEnum(std::string_view name, const StringArray& values) = 0;
  virtual int32_t NeedAttrEnumById(int32_t nameId, const StringArray& values) = 0;

  // "" is the node's value, "@name" an attribute, any other simple name the
  // value of the first child element of that name.
  virtual Variant PathValue(std::string_view name) = 0;
  virtual void SetPathValue(std::string_view name, const Variant& value) = 0;

  virtual Ptr<IXmlElement> AsElement() = 0;
  virtual Ptr<IXmlText> AsText() = 0;
  virtual Ptr<IXmlCDATASection> AsCDATASection() = 0;
  virtual Ptr<IXmlComment> AsComment() = 0;
  virtual Ptr<IXmlProcessingInstruction> AsProcessingInstruction() = 0;

 protected:
  ~IXmlNode() = default;
};

// The kinds other than elements and documents add nothing to IXmlNode.
class IXmlText : public virtual IXmlNode {
 protected:
  ~IXmlText() = default;
};
class IXmlCDATASection : public virtual IXmlNode {
 protected:
  ~IXmlCDATASection() = default;
};
class IXmlComment : public virtual IXmlNode {
 protected:
  ~IXmlComment() = default;
};
class IXmlProcessingInstruction : public virtual IXmlNode {
 protected:
  ~IXmlProcessingInstruction() = default;
};

class IXmlElement : public virtual IXmlNode {
 public:
  // Replaces the text and CDATA children by CDATA sections holding `text`.
  virtual void SetCDATA(const std::string& text) = 0;
  // Replaces the text and CDATA children by the bytes in base 64.
  virtual void SetBinaryData(const void* data, int32_t size, int32_t lineLength) = 0;
  virtual std::string BinaryData() = 0;

 protected:
  ~IXmlElement() = default;
};

class IXmlDocument : public virtual IXmlNode {
 public:
  virtual Ptr<IXmlElement> DocumentElement() = 0;
  // The binary encoding with options 0, beginning with the signature.
  virtual std::string BinaryXml() = 0;
  virtual bool PreserveWhiteSpace() = 0;
  virtual void SetPreserveWhiteSpace(bool value) = 0;
  // Replaces the children by an XML declaration and a root element.
  virtual Ptr<IXmlElement> NewDocumentById(const std::string& version, const std::string& encoding,
                                           int32_t rootNameId) = 0;
  virtual Ptr<IXmlElement> NewDocument(const std::string& version, const std::string& encoding,
                                       std::string_view rootName) = 0;
  virtual Ptr<IXmlElement> CreateElementById(int32_t nameId) = 0;
  virtual Ptr<IXmlElement> CreateElement(std::string_view name) = 0;
  virtual Ptr<IXmlNode> CreateText(const std::string& text) = 0;
  virtual Ptr<IXmlNode> CreateCDATASection(const std::string& data) = 0;
  virtual Ptr<IXmlNode> CreateComment(const std::string& data) = 0;
  virtual Ptr<IXmlNode> CreateProcessingInstruction(std::string_view target, const std::string& data) = 0;
  virtual Ptr<IXmlNode> CreateProcessingInstructionById(int32_t targetId, const std::string& data) = 0;
  // Reads either encoding, told apart by the binary signature.
  virtual void LoadXml(const std::string& text) = 0;
  virtual void LoadBinaryXml(const std::string& text) = 0;
  virtual void Load(plat::TStream& stream) = 0;
  virtual void LoadFromFile(const std::string& fileName) = 0;
  // Does nothing when the program has no such resource.
  virtual void LoadResource(const std::string& resType, const std::string& resName) = 0;
  virtual void Save(plat::TStream& stream) = 0;
  // File saves replace the file only once the whole document is written.
  virtual void SaveToFile(const std::string& fileName) = 0;
  virtual void SaveBinary(plat::TStream& stream, int32_t options) = 0;
  virtual void SaveBinaryToFile(const std::string& fileName, int32_t options) = 0;

 protected:
  ~IXmlDocument() = default;
};

// A table with `bucketCount` buckets holding the five built-in names.
Ptr<IXmlNameTable> NewXmlNameTable(int32_t bucketCount);

// A document on `nameTable`, or on the store-wide table when it is null; with
// a root name it is given a declaration and that root element.
Ptr<IXmlDocument> NewXmlDocument(std::string_view rootName = {}, const std::string& version = "1.0",
                                 const std::string& encoding = {}, const Ptr<IXmlNameTable>& nameTable = nullptr);

// The store-wide table of documents made without one of their own.
Ptr<IXmlNameTable> DefaultNameTable();

inline constexpr std::string_view DefaultXmlEncoding = "windows-1251";
inline constexpr bool DefaultPreserveWhiteSpace = false;
inline constexpr std::string_view BinaryXmlSignature = "< binary-xml >";
inline constexpr std::string_view XmlIndent = "\t";

}  // namespace xml
