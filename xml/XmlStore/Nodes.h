// The classes behind the XML store's interfaces: the reference-counted base,
// the name table, node lists and the node kinds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlStore.h"

namespace xml {

class TXmlNode;
class TXmlElement;
class TXmlDocument;

class TXmlBase : public virtual IXmlBase {
 public:
  TXmlBase(const TXmlBase&) = delete;
  TXmlBase& operator=(const TXmlBase&) = delete;
  void AddRef() noexcept override { ++refs_; }
  void Release() noexcept override {
    if (--refs_ == 0) delete this;
  }
  TXmlBase* GetObject() noexcept override { return this; }

 protected:
  TXmlBase() = default;
  virtual ~TXmlBase() = default;

 private:
  int refs_ = 0;  // one thread uses a store, so no atomics
};

// h := h * 33 + byte over the name, modulo 2^32.
uint32_t NameHash(std::string_view name);

// Names are found through an open-addressing index on their hashes. The
// buckets that the binary form stores (ids grouped by hash modulo the bucket
// count, in registration order) follow from the names and are made only when
// asked for.
class TXmlNameTable final : public TXmlBase, public IXmlNameTable {
 public:
  explicit TXmlNameTable(int32_t bucketCount) { Reset(bucketCount); }

  int32_t GetID(std::string_view name) override;
  std::string GetName(int32_t id) override { return std::string(NameOf(id)); }

  // The empty text for an id the table does not hold. The view stays valid
  // until the next name is registered.
  std::string_view NameOf(int32_t id) const;
  int32_t Count() const { return static_cast<int32_t>(hashes_.size()); }
  int32_t BucketCount() const { return bucketCount_; }

  // Bucket b holds ids[offsets[b] .. offsets[b + 1]).
  struct BucketLists {
    std::vector<int32_t> offsets;
    std::vector<int32_t> ids;
    size_t Size(int32_t bucket) const { return static_cast<size_t>(offsets[bucket + 1] - offsets[bucket]); }
  };
  BucketLists Buckets() const;

  // Back to the five built-in names, with `bucketCount` buckets.
  void Reset(int32_t bucketCount);
  void SetBucketCount(int32_t bucketCount);
  // Room for `count` names without growing the index again.
  void Reserve(int32_t count);

 private:
  struct Slot {
    int32_t id;  // -1 when free
    uint32_t hash;
  };
  void GrowIndex();
  void Rehash(size_t size);

  // The names one after another in one block, name i starting at
  // offsets_[i]; one allocation serves all names.
  std::string text_;
  std::vector<uint32_t> offsets_;
  std::vector<uint32_t> hashes_;
  int32_t bucketCount_ = 1;
  std::vector<Slot> index_;  // a power of two in size, at most half full
};

TXmlNameTable& StoreNameTable();

// Turns an interface handed in by a caller into the store's node behind it;
// raises the invalid-cast error for a foreign implementation.
TXmlNode* NodeOf(IXmlNode* node);
TXmlNameTable* NameTableOf(IXmlNameTable* table);

class TXmlNodeList final : public TXmlBase, public IXmlNodeList {
 public:
  // `owner` is the node whose children the list holds; null for a
  // free-standing list, whose items keep their parents.
  explicit TXmlNodeList(TXmlNode* owner) : owner_(owner) {}
  ~TXmlNodeList() override { Clear(); }

  int32_t Count() override { return Size(); }
  Ptr<IXmlNode> Item(int32_t index) override;
  std::string Xml() override;

  int32_t Size() const { return static_cast<int32_t>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  TXmlNode* At(int32_t index) const { return items_[index].get(); }
  // index -1 appends.
  void Insert(TXmlNode* node, int32_t index);
  void Delete(int32_t index);
  void Replace(int32_t index, TXmlNode* node);
  void Clear();
  int32_t IndexOf(const TXmlNode* node) const;
  void Reserve(int32_t capacity) { items_.reserve(static_cast<size_t>(capacity)); }

 private:
  void Adopt(TXmlNode* node);

  TXmlNode* owner_;
  std::vector<Ptr<TXmlNode>> items_;
};

// Capacity after a full array of `count` entries: +4 up to 8, +16 up to 64,
// then a quarter more.
size_t GrownCapacity(size_t count);

struct TXmlAttrData {
  int32_t nameId;
  Variant value;
};

class TXmlNode : public TXmlBase, public virtual IXmlNode {
 public:
  // Common operations of every kind.
  Ptr<IXmlNameTable> NameTable() override { return names_.get(); }
  std::string NodeName() override { return names_->GetName(NodeNameID()); }
  Ptr<IXmlNode> ParentNode() override { return parent_; }
  Ptr<IXmlDocument> OwnerDocument() override;
  Ptr<IXmlNodeList> ChildNodes() override { return &ChildList(); }
  std::string Xml() override;

  void AppendChild(const Ptr<IXmlNode>& child) override;
  void InsertBefore(const Ptr<IXmlNode>& child, const Ptr<IXmlNode>& refChild) override;
  void ReplaceChild(const Ptr<IXmlNode>& newChild, const Ptr<IXmlNode>& oldChild) override;
  int32_t RemoveChild(const Ptr<IXmlNode>& child) override;
  Ptr<IXmlElement> AppendElementById(int32_t nameId) override;
  Ptr<IXmlElement> AppendElement(std::string_view name) override;
  Ptr<IXmlNode> AppendText(const std::string& text) override;
  Ptr<IXmlNode> AppendCDATA(const std::string& text) override;
  Ptr<IXmlNode> AppendComment(const std::string& text) override;
  Ptr<IXmlNode> AppendProcessingInstructionById(int32_t targetId, const std::string& data) override;
  Ptr<IXmlNode> AppendProcessingInstruction(std::string_view target, const std::string& data) override;
  std::string ChildText(std::string_view name, const std::string& defaultText) override;
  std::string ChildTextById(int32_t nameId, const std::string& defaultText) override;
  void SetChildText(std::string_view name, const std::string& value) override;
  void SetChildTextById(int32_t nameId, const std::string& value) override;
  Ptr<IXmlNode> NeedChildById(int32_t nameId) override;
  Ptr<IXmlNode> NeedChild(std::string_view name) override;
  Ptr<IXmlNode> EnsureChildById(int32_t nameId) override;
  Ptr<IXmlNode> EnsureChild(std::string_view name) override;
  void RemoveAllChildren() override;
  Ptr<IXmlNodeList> SelectNodes(std::string_view expression) override;
  Ptr<IXmlNode> FindElement(std::string_view expression) override;
  Ptr<IXmlElement> FindElementByAttr(std::string_view elementName, std::string_view attrName,
                                     const Variant& attrValue) override;

  int32_t AttrCount() override { return static_cast<int32_t>(attrs_.size()); }
  int32_t AttrNameID(int32_t index) override;
  std::string AttrName(int32_t index) override { return names_->GetName(AttrNameID(index)); }
  void RemoveAttr(std::string_view name) override { RemoveAttrById(Id(name)); }
  void RemoveAttrById(int32_t nameId) override;
  void RemoveAllAttrs() override { attrs_.clear(); }
  bool HasAttrById(int32_t nameId) override { return FindAttr(nameId) != nullptr; }
  bool HasAttr(std::string_view name) override { return HasAttrById(Id(name)); }
  int32_t AttrTypeById(int32_t nameId) override;
  int32_t AttrType(std::string_view name) override { return AttrTypeById(Id(name)); }
  Variant AttrVariantById(int32_t nameId, const Variant& defaultValue) override;
  Variant AttrVariant(std::string_view name, const Variant& defaultValue) override {
    return AttrVariantById(Id(name), defaultValue);
  }
  void SetAttrVariantById(int32_t nameId, const Variant& value) override { SetAttr(nameId, Variant(value)); }
  void SetAttrVariant(std::string_view name, const Variant& value) override {
    SetAttrVariantById(Id(name), value);
  }
  std::string NeedAttrById(int32_t nameId) override;
  std::string NeedAttr(std::string_view name) override { return NeedAttrById(Id(name)); }
  std::string AttrTextById(int32_t nameId, const std::string& defaultText) override;
  std::string AttrText(std::string_view name, const std::string& defaultText) override {
    return AttrTextById(Id(name), defaultText);
  }
  void SetAttrTextById(int32_t nameId, const std::string& value) override {
    SetAttr(nameId, Variant::FromAnsi(value));
  }
  void SetAttrText(std::string_view name, const std::string& value) override { SetAttrTextById(Id(name), value); }
  bool AttrBoolById(int32_t nameId, bool defaultValue) override;
  bool AttrBool(std::string_view name, bool defaultValue) override { return AttrBoolById(Id(name), defaultValue); }
  void SetAttrBoolById(int32_t nameId, bool value) override { SetAttr(nameId, Variant::FromBoolean(value)); }
  void SetAttrBool(std::string_view name, bool value) override { SetAttrBoolById(Id(name), value); }
  int32_t AttrIntById(int32_t nameId, int32_t defaultValue) override;
  int32_t AttrInt(std::string_view name, int32_t defaultValue) override { return AttrIntById(Id(name), defaultValue); }
  void SetAttrIntById(int32_t nameId, int32_t value) override { SetAttr(nameId, Variant::FromInteger(value)); }
  void SetAttrInt(std::string_view name, int32_t value) override { SetAttrIntById(Id(name), value); }
  int64_t AttrInt64ById(int32_t nameId, int64_t defaultValue) override;
  int64_t AttrInt64(std::string_view name, int64_t defaultValue) override {
    return AttrInt64ById(Id(name), defaultValue);
  }
  void SetAttrInt64ById(int32_t nameId, int64_t value) override { SetAttr(nameId, Variant::FromInt64(value)); }
  void SetAttrInt64(std::string_view name, int64_t value) override { SetAttrInt64ById(Id(name), value); }
  TDateTime AttrDateTimeById(int32_t nameId, TDateTime defaultValue) override;
  TDateTime AttrDateTime(std::string_view name, TDateTime defaultValue) override {
    return AttrDateTimeById(Id(name), defaultValue);
  }
  void SetAttrDateTimeById(int32_t nameId, TDateTime value) override { SetAttr(nameId, Variant::FromDate(value)); }
  void SetAttrDateTime(std::string_view name, TDateTime value) override { SetAttrDateTimeById(Id(name), value); }
  double AttrFloatById(int32_t nameId, double defaultValue) override;
  double AttrFloat(std::string_view name, double defaultValue) override {
    return AttrFloatById(Id(name), defaultValue);
  }
  void SetAttrFloatById(int32_t nameId, double value) override { SetAttr(nameId, Variant::FromDouble(value)); }
  void SetAttrFloat(std::string_view name, double value) override { SetAttrFloatById(Id(name), value); }
  int32_t AttrHex(std::string_view name, int32_t defaultValue) override { return AttrHexById(Id(name), defaultValue); }
  int32_t AttrHexById(int32_t nameId, int32_t defaultValue) override;
  void SetAttrHex(std::string_view name, int32_t value, int32_t digits) override {
    SetAttrHexById(Id(name), value, digits);
  }
  void SetAttrHexById(int32_t nameId, int32_t value, int32_t digits) override;
  int32_t AttrEnum(std::string_view name, const StringArray& values, int32_t defaultValue) override {
    return AttrEnumById(Id(name), values, defaultValue);
  }
  int32_t AttrEnumById(int32_t nameId, const StringArray& values, int32_t defaultValue) override;
  int32_t NeedAttrEnum(std::string_view name, const StringArray& values) override {
    return NeedAttrEnumById(Id(name), values);
  }
  int32_t NeedAttrEnumById(int32_t nameId, const StringArray& values) override;

  Variant PathValue(std::string_view name) override;
  void SetPathValue(std::string_view name, const Variant& value) override;

  Ptr<IXmlElement> AsElement() override { return nullptr; }
  Ptr<IXmlText> AsText() override { return nullptr; }
  Ptr<IXmlCDATASection> AsCDATASection() override { return nullptr; }
  Ptr<IXmlComment> AsComment() override { return nullptr; }
  Ptr<IXmlProcessingInstruction> AsProcessingInstruction() override { return nullptr; }

  // Internal access for the readers, writers and the document.
  TXmlNode* Parent() const { return parent_; }
  void SetParent(TXmlNode* parent) { parent_ = parent; }
  TXmlNameTable& Names() const { return *names_; }
  // The child list, made on first need; Children() is null until then.
  TXmlNodeList& ChildList();
  TXmlNodeList* Children() const { return children_.get(); }
  bool HasChildItems() const { return children_ && !children_->Empty(); }
  const std::vector<TXmlAttrData>& Attributes() const { return attrs_; }
  std::vector<TXmlAttrData>& MutableAttributes() { return attrs_; }
  // Stores a value, adding the attribute at the end when it is new.
  void SetAttr(int32_t nameId, Variant&& value);
  const Variant* FindAttr(int32_t nameId) const;
  // The document's switch, or the store default outside any document.
  bool KeepWhiteSpace();
  virtual void SetNameId(int32_t) {}
  // Gives this subtree `table`, translating its name ids.
  void AdoptNameTable(TXmlNameTable& table);
  // A new node of the same kind on the same table, not attached.
  virtual Ptr<TXmlNode> CloneNodeObject(bool deep) = 0;
  Ptr<IXmlNode> CloneNode(bool deep) override { return CloneNodeObject(deep); }

 protected:
  explicit TXmlNode(TXmlNameTable& names) : names_(&names) {}
  ~TXmlNode() override;

  int32_t Id(std::string_view name) { return names_->GetID(name); }
  void SetNameTable(TXmlNameTable& table) { names_ = &table; }
  TXmlNode* FindChildById(int32_t nameId) const;
  TXmlElement* NewElement(int32_t nameId);
  // The text of each element, text and CDATA child, empty ones left out,
  // joined by one blank.
  std::string ChildrenText();
  void CopyAttributesTo(TXmlNode& other) const { other.attrs_ = attrs_; }

 private:
  void TranslateNames(TXmlNameTable& table, const std::vector<int32_t>& translation);

  TXmlNode* parent_ = nullptr;  // not counted: the parent's list holds us
  Ptr<TXmlNameTable> names_;
  std::vector<TXmlAttrData> attrs_;
  Ptr<TXmlNodeList> children_;
};

class TXmlElement final : public TXmlNode, public IXmlElement {
 public:
  TXmlElement(TXmlNameTable& names, int32_t nameId) : TXmlNode(names), nameId_(nameId) {}

  int32_t NodeNameID() override { return nameId_; }
  int32_t NodeType() override { return NODE_ELEMENT; }
  std::string Text() override;
  void SetText(const std::string& text) override;
  int32_t DataType() override;
  Variant NodeValue() override;
  void SetNodeValue(const Variant& value) override;
  Ptr<IXmlElement> AsElement() override { return this; }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;

  void SetCDATA(const std::string& text) override;
  void SetBinaryData(const void* data, int32_t size, int32_t lineLength) override;
  std::string BinaryData() override;

  void SetNameId(int32_t id) override { nameId_ = id; }
  // The value the element holds while it has no children.
  const Variant& OwnValue() const { return value_; }
  void SetOwnValue(Variant value) { value_ = std::move(value); }

 private:
  void RemoveTextChildren();

  int32_t nameId_;
  Variant value_;
};

class TXmlText final : public TXmlNode, public IXmlText {
 public:
  TXmlText(TXmlNameTable& names, Variant value) : TXmlNode(names), value_(std::move(value)) {}

  int32_t NodeNameID() override { return kTextNameId; }
  int32_t NodeType() override { return NODE_TEXT; }
  std::string Text() override;
  void SetText(const std::string& text) override { value_ = Variant::FromAnsi(text); }
  int32_t DataType() override { return value_.Type(); }
  Variant NodeValue() override { return value_; }
  void SetNodeValue(const Variant& value) override { value_ = value; }
  Ptr<IXmlText> AsText() override { return this; }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;

  const Variant& Value() const { return value_; }
  void SetValue(Variant value) { value_ = std::move(value); }

 private:
  Variant value_;
};

// Common ground of CDATA sections and comments: a run of data bytes.
class TXmlCharacterData : public TXmlNode {
 public:
  std::string Text() override;
  void SetText(const std::string& text) override { data_ = text; }
  int32_t DataType() override { return plat::varString; }
  Variant NodeValue() override { return Variant::FromAnsi(Text()); }
  void SetNodeValue(const Variant& value) override { SetText(value.ToAnsi()); }

  const std::string& Data() const { return data_; }

 protected:
  TXmlCharacterData(TXmlNameTable& names, std::string data) : TXmlNode(names), data_(std::move(data)) {}

 private:
  std::string data_;
};

class TXmlCDATASection final : public TXmlCharacterData, public IXmlCDATASection {
 public:
  TXmlCDATASection(TXmlNameTable& names, std::string data) : TXmlCharacterData(names, std::move(data)) {}
  int32_t NodeNameID() override { return kCDataNameId; }
  int32_t NodeType() override { return NODE_CDATA_SECTION; }
  Ptr<IXmlCDATASection> AsCDATASection() override { return this; }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;
};

class TXmlComment final : public TXmlCharacterData, public IXmlComment {
 public:
  TXmlComment(TXmlNameTable& names, std::string data) : TXmlCharacterData(names, std::move(data)) {}
  int32_t NodeNameID() override { return kCommentNameId; }
  int32_t NodeType() override { return NODE_COMMENT; }
  Ptr<IXmlComment> AsComment() override { return this; }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;
};

class TXmlProcessingInstruction final : public TXmlNode, public IXmlProcessingInstruction {
 public:
  TXmlProcessingInstruction(TXmlNameTable& names, int32_t targetId, std::string data)
      : TXmlNode(names), targetId_(targetId), data_(std::move(data)) {}

  int32_t NodeNameID() override { return targetId_; }
  int32_t NodeType() override { return NODE_PROCESSING_INSTRUCTION; }
  std::string Text() override { return data_; }
  void SetText(const std::string& text) override { data_ = text; }
  int32_t DataType() override { return plat::varString; }
  Variant NodeValue() override { return Variant::FromAnsi(data_); }
  void SetNodeValue(const Variant& value) override { SetText(value.ToAnsi()); }
  Ptr<IXmlProcessingInstruction> AsProcessingInstruction() override { return this; }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;

  void SetNameId(int32_t id) override { targetId_ = id; }
  const std::string& Data() const { return data_; }

 private:
  int32_t targetId_;
  std::string data_;
};

}  // namespace xml
