// Operations every node kind shares: parents, the owner document, child
// operations, lookups by name and the moving of subtrees between name tables.
#include "platform/core/Exceptions.h"
#include "xml/XmlStore/Document.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/TextWriter.h"
#include "xml/XmlStore/XmlName.h"

namespace xml {

namespace {

// Only a plain XML name passes, so a path, an empty string, a leading digit and an @ form all fail
// with one and the same message.
void RequireSimpleName(std::string_view expression) {
  if (!IsXmlName(expression)) Fail("Данная возможность не поддерживается PlainXML");
}

// Walks up through the parents to the first document node; a node not under a document, such as
// one just made by CreateElement, gives null.
TXmlDocument* FindOwnerDocument(TXmlNode* node) {
  for (; node; node = node->Parent()) {
    if (node->NodeType() == NODE_DOCUMENT) return static_cast<TXmlDocument*>(node);
  }
  return nullptr;
}

// Takes `node` out of the list that holds it, so that it sits in one place.
void Detach(TXmlNode* node) {
  if (TXmlNode* parent = node->Parent()) {
    TXmlNodeList& list = parent->ChildList();
    list.Delete(list.IndexOf(node));
  }
}

// A node may not become a descendant of itself: that would make a cycle of
// references that is never freed and a text that never ends.
TXmlNode* CheckedChild(TXmlNode* parent, const Ptr<IXmlNode>& child) {
  TXmlNode* node = NodeOf(child.get());
  if (!node) Fail("Ошибка: узел не задан");
  // The walk starts at the parent itself, so appending a node to itself fails, as does appending
  // any of its ancestors.
  for (TXmlNode* n = parent; n; n = n->Parent()) {
    if (n == node) Fail("Ошибка: узел не может быть вставлен внутрь самого себя");
  }
  return node;
}

}  // namespace

TXmlNode* NodeOf(IXmlNode* node) {
  auto* object = node ? dynamic_cast<TXmlNode*>(node->GetObject()) : nullptr;
  if (node && !object) throw plat::EInvalidCast("Invalid class typecast");
  return object;
}

TXmlNode::~TXmlNode() { DestroyAttributes(); }

void TXmlNode::Free() noexcept {
  // The arena goes last: the node may lie in it.
  TXmlArena* arena = arena_;
  const bool inArena = inArena_;
  // dynamic_cast<void*> gives the start of the most-derived object, the address that was
  // allocated; it has to be taken before the destructor runs.
  void* object = dynamic_cast<void*>(this);
  this->~TXmlNode();
  // Only a node outside the arena is handed back to operator delete; an arena node's memory is
  // left to the arena.
  if (!inArena) ::operator delete(object);
  if (arena) arena->Release();
}

// Gives the copy a counted reference to this node's arena; nothing changes if this node has none
// or the copy already shares it.
void TXmlNode::ShareArenaWith(TXmlNode& copy) const {
  if (!arena_ || copy.arena_ == arena_) return;
  copy.arena_ = arena_;
  arena_->AddRef();
}

void TXmlNode::SetArena(TXmlArena* arena) {
  // AddRef comes before Release, so setting the same arena again never lets its count fall to zero
  // in between.
  if (arena) arena->AddRef();
  if (arena_) arena_->Release();
  arena_ = arena;
}

TXmlNodeList& TXmlNode::ChildList() {
  // The child list is made on first need; readers such as FindChildById test children_ for null
  // instead, so that a lookup does not create a list.
  if (!children_) children_ = new TXmlNodeList(this);
  return *children_;
}

Ptr<IXmlDocument> TXmlNode::OwnerDocument() { return FindOwnerDocument(this); }

bool TXmlNode::KeepWhiteSpace() {
  TXmlDocument* document = FindOwnerDocument(this);
  // A node with no owner document falls back to DefaultPreserveWhiteSpace.
  return document ? document->PreserveWhiteSpace() : DefaultPreserveWhiteSpace;
}

std::string TXmlNode::Xml() { return NodeXml(*this, KeepWhiteSpace()); }

void TXmlNode::AppendChild(const Ptr<IXmlNode>& child) {
  TXmlNode* node = CheckedChild(this, child);
  // keep holds a reference across Detach: if the old parent's list held the only one, deleting the
  // node there would free it before it is inserted here.
  Ptr<TXmlNode> keep(node);
  Detach(node);
  ChildList().Insert(node, -1);
}

void TXmlNode::InsertBefore(const Ptr<IXmlNode>& child, const Ptr<IXmlNode>& refChild) {
  TXmlNode* node = CheckedChild(this, child);
  Ptr<TXmlNode> keep(node);
  Detach(node);
  TXmlNode* ref = NodeOf(refChild.get());
  TXmlNodeList& list = ChildList();
  // When refChild is null or is not a child here, the index is -1, which Insert takes as the end,
  // so the node is appended.
  list.Insert(node, ref ? list.IndexOf(ref) : -1);
}

void TXmlNode::ReplaceChild(const Ptr<IXmlNode>& newChild, const Ptr<IXmlNode>& oldChild) {
  TXmlNode* node = CheckedChild(this, newChild);
  TXmlNode* old = NodeOf(oldChild.get());
  // Nothing happens when the new child is the old one or when oldChild is not a child here; this
  // check runs before Detach, so the new child stays where it was.
  if (node == old || !children_ || children_->IndexOf(old) < 0) return;
  Ptr<TXmlNode> keep(node);
  Detach(node);
  // The index is looked up again after Detach, because detaching a new child from this same list
  // may have moved oldChild down one place.
  children_->Replace(children_->IndexOf(old), node);
}

int32_t TXmlNode::RemoveChild(const Ptr<IXmlNode>& child) {
  TXmlNode* node = NodeOf(child.get());
  // Returns the index the child had, or -1 when it is not a child here, which includes the case of
  // no child list at all.
  const int32_t index = children_ ? children_->IndexOf(node) : -1;
  if (index >= 0) children_->Delete(index);
  return index;
}

Ptr<TXmlElement> TXmlNode::NewElement(int32_t nameId) {
  RequireNameId(nameId);
  return new TXmlElement(Names(), nameId);
}

Ptr<IXmlElement> TXmlNode::AppendElementById(int32_t nameId) {
  Ptr<TXmlElement> element = NewElement(nameId);
  // Inserted without CheckedChild or Detach, since the element is brand new and has no parent yet.
  ChildList().Insert(element.get(), -1);
  return element;
}

Ptr<IXmlElement> TXmlNode::AppendElement(std::string_view name) { return AppendElementById(Id(name)); }

Ptr<IXmlNode> TXmlNode::AppendText(const std::string& text) {
  Ptr<TXmlNode> node(new TXmlText(Names(), TXmlValue::FromText(text)));
  ChildList().Insert(node.get(), -1);
  return node;
}

Ptr<IXmlNode> TXmlNode::AppendCDATA(const std::string& text) {
  Ptr<TXmlNode> node(new TXmlCDATASection(Names(), text));
  ChildList().Insert(node.get(), -1);
  return node;
}

Ptr<IXmlNode> TXmlNode::AppendComment(const std::string& text) {
  Ptr<TXmlNode> node(new TXmlComment(Names(), text));
  ChildList().Insert(node.get(), -1);
  return node;
}

Ptr<IXmlNode> TXmlNode::AppendProcessingInstructionById(int32_t targetId, const std::string& data) {
  RequireNameId(targetId);
  Ptr<TXmlNode> node(new TXmlProcessingInstruction(Names(), targetId, data));
  ChildList().Insert(node.get(), -1);
  return node;
}

Ptr<IXmlNode> TXmlNode::AppendProcessingInstruction(std::string_view target, const std::string& data) {
  return AppendProcessingInstructionById(Id(target), data);
}

// Matches any node kind by name id, not just elements, and returns the first match in child order.
TXmlNode* TXmlNode::FindChildById(int32_t nameId) const {
  if (!children_) return nullptr;
  for (int32_t i = 0; i < children_->Size(); ++i) {
    TXmlNode* child = children_->At(i);
    if (child->NodeNameID() == nameId) return child;
  }
  return nullptr;
}

std::string TXmlNode::ChildText(std::string_view name, const std::string& defaultText) {
  return ChildTextById(Id(name), defaultText);
}

std::string TXmlNode::ChildTextById(int32_t nameId, const std::string& defaultText) {
  TXmlNode* child = FindChildById(nameId);
  return child ? child->Text() : defaultText;
}

void TXmlNode::SetChildText(std::string_view name, const std::string& value) { SetChildTextById(Id(name), value); }

// EnsureChildById creates the element at the end only when it is missing, so repeated calls update
// one child instead of adding more.
void TXmlNode::SetChildTextById(int32_t nameId, const std::string& value) { EnsureChildById(nameId)->SetText(value); }

Ptr<IXmlNode> TXmlNode::NeedChildById(int32_t nameId) {
  TXmlNode* child = FindChildById(nameId);
  if (!child) Fail("Ошибка: не найден дочерний элемент \"", std::string(Names().NameOf(nameId)), "\".");
  return child;
}

Ptr<IXmlNode> TXmlNode::NeedChild(std::string_view name) { return NeedChildById(Id(name)); }

Ptr<IXmlNode> TXmlNode::EnsureChildById(int32_t nameId) {
  if (TXmlNode* child = FindChildById(nameId)) return child;
  return AppendElementById(nameId);
}

Ptr<IXmlNode> TXmlNode::EnsureChild(std::string_view name) { return EnsureChildById(Id(name)); }

void TXmlNode::RemoveAllChildren() {
  if (children_) children_->Clear();
}

Ptr<IXmlNodeList> TXmlNode::SelectNodes(std::string_view expression) {
  RequireSimpleName(expression);
  const int32_t id = Id(expression);
  // The result list has no owner, so Insert leaves the parents of the found children as they are.
  Ptr<TXmlNodeList> found(new TXmlNodeList(nullptr));
  if (children_) {
    for (int32_t i = 0; i < children_->Size(); ++i) {
      TXmlNode* child = children_->At(i);
      if (child->NodeType() == NODE_ELEMENT && child->NodeNameID() == id) found->Insert(child, -1);
    }
  }
  return found;
}

Ptr<IXmlNode> TXmlNode::FindElement(std::string_view expression) {
  RequireSimpleName(expression);
  const int32_t id = Id(expression);
  if (children_) {
    for (int32_t i = 0; i < children_->Size(); ++i) {
      TXmlNode* child = children_->At(i);
      if (child->NodeType() == NODE_ELEMENT && child->NodeNameID() == id) return child;
    }
  }
  return nullptr;
}

Ptr<IXmlElement> TXmlNode::FindElementByAttr(std::string_view elementName, std::string_view attrName,
                                             const Variant& attrValue) {
  if (!children_) return nullptr;
  const int32_t elementId = Id(elementName);
  const int32_t attrId = Id(attrName);
  for (int32_t i = 0; i < children_->Size(); ++i) {
    TXmlNode* child = children_->At(i);
    // Only children with the right element name that carry the attribute are compared; the first
    // one whose value equals attrValue is returned.
    if (child->NodeType() != NODE_ELEMENT || child->NodeNameID() != elementId) continue;
    const TXmlValue* value = child->FindAttr(attrId);
    if (!value) continue;
    try {
      if (value->ToVariant().Equals(attrValue)) return child->AsElement();
    } catch (const plat::Exception&) {
      // Values that cannot be compared count as different.
    }
  }
  return nullptr;
}

Variant TXmlNode::PathValue(std::string_view name) {
  // An empty name reads this node's own value, a leading @ reads an attribute, and anything else
  // reads the first child element with that name; a missing attribute or element gives an empty
  // Unicode-string variant rather than null.
  if (name.empty()) return NodeValue();
  if (name[0] == '@') return AttrVariant(name.substr(1), Variant::FromUString(u""));
  Ptr<IXmlNode> child = FindElement(name);
  return child ? child->NodeValue() : Variant::FromUString(u"");
}

void TXmlNode::SetPathValue(std::string_view name, const Variant& value) {
  if (name.empty()) return SetNodeValue(value);
  if (name[0] == '@') return SetAttrVariant(name.substr(1), value);
  Ptr<IXmlNode> child = FindElement(name);
  // Unlike PathValue, a missing child element is appended first and then given the value.
  if (!child) child = AppendElement(name);
  child->SetNodeValue(value);
}

// Joins the text of element, text and CDATA children with single spaces, skipping other kinds and
// any child whose text is empty; for example the children "one", a comment, an empty element and
// CDATA "two" give "one two".
std::string TXmlNode::ChildrenText() {
  std::string text;
  if (!children_) return text;
  for (int32_t i = 0; i < children_->Size(); ++i) {
    TXmlNode* child = children_->At(i);
    const int32_t type = child->NodeType();
    if (type != NODE_ELEMENT && type != NODE_TEXT && type != NODE_CDATA_SECTION) continue;
    std::string part = child->Text();
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

void TXmlNode::AdoptNameTable(TXmlNameTable& table) {
  TXmlNameTable& old = Names();
  if (&old == &table) return;
  // Every name of the old table is registered in id order, which gives one
  // translation for the whole subtree.
  std::vector<int32_t> translation(static_cast<size_t>(old.Count()));
  // Every old id is mapped, even ids the subtree does not use, so one vector serves all its nodes;
  // if the new table holds 7 names and lacks "Group", the old id of "Group" maps to 7, because
  // GetID gives a new name the next id, Count.
  for (int32_t id = 0; id < old.Count(); ++id) translation[static_cast<size_t>(id)] = table.GetID(old.NameOf(id));
  TranslateNames(table, translation);
}

void TXmlNode::TranslateNames(TXmlNameTable& table, const std::vector<int32_t>& translation) {
  auto translate = [&translation](int32_t id) {
    // Ids outside the old table, such as -1, pass through unchanged.
    return id >= 0 && static_cast<size_t>(id) < translation.size() ? translation[static_cast<size_t>(id)] : id;
  };
  const int32_t type = NodeType();
  // Only elements and processing instructions carry their own name id; the other kinds use the
  // built-in names, which Reset registers first, so they have the same ids in every table.
  if (type == NODE_ELEMENT || type == NODE_PROCESSING_INSTRUCTION) SetNameId(translate(NodeNameID()));
  for (auto& attr : std::span<TXmlAttrData>(attrs_, attrCount_)) attr.nameId = translate(attr.nameId);
  if (children_) {
    for (int32_t i = 0; i < children_->Size(); ++i) children_->At(i)->TranslateNames(table, translation);
  }
  // Each node in the subtree points at the new table once its ids have been translated.
  names_ = &table;
}

}  // namespace xml
