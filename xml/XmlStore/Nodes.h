// The classes behind the XML store's interfaces: the reference-counted base,
// the name table, node lists and the node kinds.
#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xml/XmlStore.h"
#include "xml/XmlStore/Arena.h"
#include "xml/XmlStore/Value.h"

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
    if (--refs_ == 0) Free();
  }
  TXmlBase* GetObject() noexcept override { return this; }

 protected:
  TXmlBase() = default;
  virtual ~TXmlBase() = default;
  // Destroys the object once its last reference is gone.
  virtual void Free() noexcept { delete this; }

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

  int32_t GetID(std::string_view name) override { return name.empty() ? -1 : GetID(name, HashOf(name)); }
  // The same with the name's hash made beforehand (HashOf); `name` is not
  // empty.
  int32_t GetID(std::string_view name, uint32_t hash);
  static uint32_t HashOf(std::string_view name);
  // Brings the index slot where a lookup of `hash` starts into the cache.
  void Prefetch(uint32_t hash) const { __builtin_prefetch(&index_[hash & (index_.size() - 1)]); }
  std::string GetName(int32_t id) override { return std::string(NameOf(id)); }

  // The empty text for an id the table does not hold. The view stays valid
  // until the next name is registered.
  std::string_view NameOf(int32_t id) const {
    if (id < 0 || id >= Count()) return {};
    const auto at = static_cast<size_t>(id);
    return std::string_view(text_.data() + offsets_[at], offsets_[at + 1] - offsets_[at]);
  }
  // Whether the id's name is one the text reader reads as a name.
  bool IsXmlNameId(int32_t id) const { return id >= 0 && id < Count() && isXmlName_[static_cast<size_t>(id)]; }
  // Raises the store's error unless IsXmlNameId.
  void RequireXmlNameId(int32_t id) const {
    if (!IsXmlNameId(id)) [[unlikely]]
      FailNotXmlName(id);
  }
  int32_t Count() const { return static_cast<int32_t>(isXmlName_.size()); }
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
  // A slot of the index holds where its name lies, so that a lookup reads
  // the slot and the name's bytes and nothing else.
  struct Slot {
    int32_t id;  // -1 when free
    uint32_t hash;
    uint32_t offset;
    uint32_t size;
  };

  void GrowIndex();
  void Rehash(size_t size);
  [[noreturn]] void FailNotXmlName(int32_t id) const;

  // The names one after another in one block, name i starting at
  // offsets_[i]; one allocation serves all names.
  std::string text_;
  std::vector<uint32_t> offsets_;
  std::vector<uint8_t> isXmlName_;  // bytes, not bits: read for every id a reader meets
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

// One attribute: the name id and the value, 16 bytes.
struct TXmlAttrData {
  int32_t nameId;
  TXmlValue value;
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

  int32_t AttrCount() override { return static_cast<int32_t>(attrCount_); }
  int32_t AttrNameID(int32_t index) override;
  std::string AttrName(int32_t index) override { return names_->GetName(AttrNameID(index)); }
  void RemoveAttr(std::string_view name) override { RemoveAttrById(Id(name)); }
  void RemoveAttrById(int32_t nameId) override;
  void RemoveAllAttrs() override;
  bool HasAttrById(int32_t nameId) override { return FindAttr(nameId) != nullptr; }
  bool HasAttr(std::string_view name) override { return HasAttrById(Id(name)); }
  int32_t AttrTypeById(int32_t nameId) override;
  int32_t AttrType(std::string_view name) override { return AttrTypeById(Id(name)); }
  Variant AttrVariantById(int32_t nameId, const Variant& defaultValue) override;
  Variant AttrVariant(std::string_view name, const Variant& defaultValue) override {
    return AttrVariantById(Id(name), defaultValue);
  }
  void SetAttrVariantById(int32_t nameId, const Variant& value) override {
    SetAttr(nameId, TXmlValue::FromVariant(value));
  }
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
    SetAttr(nameId, TXmlValue::FromText(value));
  }
  void SetAttrText(std::string_view name, const std::string& value) override { SetAttrTextById(Id(name), value); }
  bool AttrBoolById(int32_t nameId, bool defaultValue) override;
  bool AttrBool(std::string_view name, bool defaultValue) override { return AttrBoolById(Id(name), defaultValue); }
  void SetAttrBoolById(int32_t nameId, bool value) override { SetAttr(nameId, TXmlValue::FromVariant(Variant::FromBoolean(value))); }
  void SetAttrBool(std::string_view name, bool value) override { SetAttrBoolById(Id(name), value); }
  int32_t AttrIntById(int32_t nameId, int32_t defaultValue) override;
  int32_t AttrInt(std::string_view name, int32_t defaultValue) override { return AttrIntById(Id(name), defaultValue); }
  void SetAttrIntById(int32_t nameId, int32_t value) override { SetAttr(nameId, TXmlValue::FromVariant(Variant::FromInteger(value))); }
  void SetAttrInt(std::string_view name, int32_t value) override { SetAttrIntById(Id(name), value); }
  int64_t AttrInt64ById(int32_t nameId, int64_t defaultValue) override;
  int64_t AttrInt64(std::string_view name, int64_t defaultValue) override {
    return AttrInt64ById(Id(name), defaultValue);
  }
  void SetAttrInt64ById(int32_t nameId, int64_t value) override { SetAttr(nameId, TXmlValue::FromVariant(Variant::FromInt64(value))); }
  void SetAttrInt64(std::string_view name, int64_t value) override { SetAttrInt64ById(Id(name), value); }
  TDateTime AttrDateTimeById(int32_t nameId, TDateTime defaultValue) override;
  TDateTime AttrDateTime(std::string_view name, TDateTime defaultValue) override {
    return AttrDateTimeById(Id(name), defaultValue);
  }
  void SetAttrDateTimeById(int32_t nameId, TDateTime value) override { SetAttr(nameId, TXmlValue::FromVariant(Variant::FromDate(value))); }
  void SetAttrDateTime(std::string_view name, TDateTime value) override { SetAttrDateTimeById(Id(name), value); }
  double AttrFloatById(int32_t nameId, double defaultValue) override;
  double AttrFloat(std::string_view name, double defaultValue) override {
    return AttrFloatById(Id(name), defaultValue);
  }
  void SetAttrFloatById(int32_t nameId, double value) override { SetAttr(nameId, TXmlValue::FromVariant(Variant::FromDouble(value))); }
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
  std::span<const TXmlAttrData> Attributes() const { return {attrs_, attrCount_}; }
  // Stores a value, adding the attribute at the end when it is new; refuses
  // a name the text reader would not read back.
  void SetAttr(int32_t nameId, TXmlValue&& value);
  const TXmlValue* FindAttr(int32_t nameId) const;
  // For the readers: room for exactly `count` attributes, then each added at
  // the end without a lookup.
  void ReserveAttributes(uint32_t count);
  void AppendAttribute(int32_t nameId, TXmlValue&& value) {
    if (attrCount_ == attrCapacity_) [[unlikely]]
      GrowAttributes(static_cast<uint32_t>(GrownCapacity(attrCount_)));
    new (&attrs_[attrCount_]) TXmlAttrData{nameId, std::move(value)};
    ++attrCount_;
  }
  // The arena of the node's memory and of values read into it; null for a
  // node made through the interfaces.
  TXmlArena* Arena() const { return arena_; }
  // The document's switch, or the store default outside any document.
  bool KeepWhiteSpace();
  virtual void SetNameId(int32_t) {}
  // Gives this subtree `table`, translating its name ids.
  void AdoptNameTable(TXmlNameTable& table);
  // A new node of the same kind on the same table, not attached.
  virtual Ptr<TXmlNode> CloneNodeObject(bool deep) = 0;
  Ptr<IXmlNode> CloneNode(bool deep) override { return CloneNodeObject(deep); }

  // A new node of kind T, made in `arena` when one is given.
  template <class T, class... Args>
  static Ptr<T> Make(TXmlArena* arena, Args&&... args) {
    if (!arena) return Ptr<T>(new T(std::forward<Args>(args)...));
    T* node = new (arena->Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    TXmlNode* base = node;
    base->arena_ = arena;
    base->inArena_ = true;
    arena->AddRef();
    return Ptr<T>(node);
  }

 protected:
  explicit TXmlNode(TXmlNameTable& names) : names_(&names) {}
  ~TXmlNode() override;
  void Free() noexcept override;

  // Values of a copy may share the arena bytes of the original's; `copy` is
  // new and has no arena of its own.
  void ShareArenaWith(TXmlNode& copy) const;
  // Gives a document the arena of its next load.
  void SetArena(TXmlArena* arena);

  int32_t Id(std::string_view name) { return names_->GetID(name); }
  void SetNameTable(TXmlNameTable& table) { names_ = &table; }
  TXmlNode* FindChildById(int32_t nameId) const;
  // Refuses a name the text reader would not read back.
  Ptr<TXmlElement> NewElement(int32_t nameId);
  void RequireNameId(int32_t nameId) const { names_->RequireXmlNameId(nameId); }
  // The text of each element, text and CDATA child, empty ones left out,
  // joined by one blank.
  std::string ChildrenText();
  void CopyAttributesTo(TXmlNode& other) const;

 private:
  void TranslateNames(TXmlNameTable& table, const std::vector<int32_t>& translation);
  void DestroyAttributes() noexcept;
  void GrowAttributes(uint32_t capacity);

  TXmlNode* parent_ = nullptr;  // not counted: the parent's list holds us
  Ptr<TXmlNameTable> names_;
  // Counted; released only after the node is destroyed, since the node may
  // lie in it.
  TXmlArena* arena_ = nullptr;
  // In arena_ unless attrsOwned_: then a heap array of the node's own.
  TXmlAttrData* attrs_ = nullptr;
  uint32_t attrCount_ = 0;
  uint32_t attrCapacity_ = 0;
  Ptr<TXmlNodeList> children_;
  bool inArena_ = false;  // the node itself lies in arena_
  bool attrsOwned_ = false;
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
  const TXmlValue& OwnValue() const { return value_; }
  void SetOwnValue(TXmlValue value) { value_ = std::move(value); }

 private:
  void RemoveTextChildren();

  int32_t nameId_;
  TXmlValue value_;
};

class TXmlText final : public TXmlNode, public IXmlText {
 public:
  TXmlText(TXmlNameTable& names, TXmlValue value) : TXmlNode(names), value_(std::move(value)) {}

  int32_t NodeNameID() override { return kTextNameId; }
  int32_t NodeType() override { return NODE_TEXT; }
  std::string Text() override;
  void SetText(const std::string& text) override { value_ = TXmlValue::FromText(text); }
  int32_t DataType() override { return value_.Type(); }
  Variant NodeValue() override { return value_.ToVariant(); }
  void SetNodeValue(const Variant& value) override { value_ = TXmlValue::FromVariant(value); }
  Ptr<IXmlText> AsText() override { return this; }
  Ptr<TXmlNode> CloneNodeObject(bool deep) override;

  const TXmlValue& Value() const { return value_; }
  void SetValue(TXmlValue value) { value_ = std::move(value); }

 private:
  TXmlValue value_;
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
