// Documents: the factory, the declaration and root element, making unattached
// nodes, and loading and saving as XML text or binary XML.
#include "xml/XmlStore/Document.h"

#include "xml/ValueText.h"
#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/TextReader.h"

namespace xml {

// Removes every child, leaves the document's attributes in place, and inserts one text node at
// index 0. The value is built with TXmlValue::FromText, so the document's whole content becomes
// that single text child.
void TXmlDocument::SetText(const std::string& text) {
  RemoveAllChildren();
  Ptr<TXmlNode> node(new TXmlText(Names(), TXmlValue::FromText(text)));
  ChildList().Insert(node.get(), 0);
}

// A shallow copy is an empty document on the same name table. A deep copy clones each child in
// order and appends it at the end (-1). Nothing here copies the document's attributes or its
// whitespace flag, so the copy starts with the default setting.
Ptr<TXmlNode> TXmlDocument::CloneNodeObject(bool deep) {
  Ptr<TXmlDocument> copy(new TXmlDocument(Names()));
  if (deep && Children()) {
    TXmlNodeList& list = copy->ChildList();
    for (int32_t i = 0; i < Children()->Size(); ++i) list.Insert(Children()->At(i)->CloneNodeObject(true).get(), -1);
  }
  return copy;
}

// Returns the first element child in document order, skipping a leading declaration, comments or
// text. It returns nullptr when there is no child list or no element child.
Ptr<IXmlElement> TXmlDocument::DocumentElement() {
  if (TXmlNodeList* children = Children()) {
    for (int32_t i = 0; i < children->Size(); ++i) {
      if (children->At(i)->NodeType() == NODE_ELEMENT) return children->At(i)->AsElement();
    }
  }
  return nullptr;
}

// The name table is written before the body, in the same order that LoadBinaryXml and
// LoadFromStream read them back. SaveBinary writes the same layout to a stream.
std::string TXmlDocument::BinaryXml() {
  TStrXmlWriter writer(0, BinarySizeHint(*this));
  WriteNameTable(writer, Names());
  WriteBinaryNodeBody(writer, *this);
  return std::move(writer.Text());
}

Ptr<IXmlElement> TXmlDocument::NewDocumentById(const std::string& version, const std::string& encoding,
                                               int32_t rootNameId) {
  // The id is checked before anything is removed, so a rejected id leaves the current content
  // untouched.
  RequireNameId(rootNameId);
  RemoveAllChildren();
  // An empty encoding falls back to DefaultXmlEncoding. For example, version "1.0" with encoding
  // "" gives data version="1.0" encoding="windows-1251", as the tests expect.
  const std::string& usedEncoding = encoding.empty() ? std::string(DefaultXmlEncoding) : encoding;
  const std::string data = "version=\"" + version + "\" encoding=\"" + usedEncoding + "\"";
  TXmlNodeList& list = ChildList();
  Ptr<TXmlNode> declaration(new TXmlProcessingInstruction(Names(), kXmlNameId, data));
  // The declaration always goes at index 0 and the root at index 1. Because the children were
  // cleared first, the document ends with exactly these two, while its attributes stay.
  list.Insert(declaration.get(), 0);
  Ptr<TXmlElement> root = NewElement(rootNameId);
  list.Insert(root.get(), 1);
  return root;
}

Ptr<IXmlElement> TXmlDocument::NewDocument(const std::string& version, const std::string& encoding,
                                           std::string_view rootName) {
  return NewDocumentById(version, encoding, Id(rootName));
}

// Nodes made by the Create methods are not attached to any tree. The caller inserts them where
// they belong.
Ptr<IXmlElement> TXmlDocument::CreateElementById(int32_t nameId) { return NewElement(nameId); }

Ptr<IXmlElement> TXmlDocument::CreateElement(std::string_view name) { return NewElement(Id(name)); }

Ptr<IXmlNode> TXmlDocument::CreateText(const std::string& text) {
  return new TXmlText(Names(), TXmlValue::FromText(text));
}

Ptr<IXmlNode> TXmlDocument::CreateCDATASection(const std::string& data) {
  return new TXmlCDATASection(Names(), data);
}

Ptr<IXmlNode> TXmlDocument::CreateComment(const std::string& data) { return new TXmlComment(Names(), data); }

Ptr<IXmlNode> TXmlDocument::CreateProcessingInstruction(std::string_view target, const std::string& data) {
  return CreateProcessingInstructionById(Id(target), data);
}

Ptr<IXmlNode> TXmlDocument::CreateProcessingInstructionById(int32_t targetId, const std::string& data) {
  RequireNameId(targetId);
  return new TXmlProcessingInstruction(Names(), targetId, data);
}

// Children and attributes both go, so a later load cannot mix with earlier content.
void TXmlDocument::Clear() {
  RemoveAllChildren();
  RemoveAllAttrs();
  // Each load reads into an arena of its own; the last one lives on while
  // nodes made in it are referenced.
  SetArena(new TXmlArena);
}

void TXmlDocument::PrepareBinaryLoad() {
  Clear();
  // The old table lives on while nodes made with it are still referenced.
  Ptr<TXmlNameTable> fresh(new TXmlNameTable(4096));
  // The document's table may be shared, because NewXmlDocument can pass in a caller's table or the
  // store-wide one. A binary file brings its own names, which ReadNameTable puts into Names(), so
  // they go into a fresh table and not into a shared one.
  SetNameTable(*fresh);
}

// Binary text is recognised by its signature. Text input is cleared and then parsed, so a parse
// error leaves whatever was read up to that point.
void TXmlDocument::LoadXml(const std::string& text) {
  if (IsBinaryXmlText(text)) return LoadBinaryXml(text);
  Clear();
  ParseXmlContent(ChildList(), text, Names(), keepWhiteSpace_, Arena());
}

void TXmlDocument::LoadBinaryXml(const std::string& text) {
  PrepareBinaryLoad();
  TStrXmlReader reader(text);
  ReadNameTable(reader, Names());
  ReadBinaryNodeBody(reader, *this);
}

void TXmlDocument::Load(plat::TStream& stream) { LoadFromStream(stream, 65536); }

// Reading starts at the stream's current position. Binary is tried only when strictly more than
// the signature's size remains. A stream holding just the 14 signature bytes is therefore parsed
// as text and fails on the name. Otherwise 14 bytes are read and, if they are not the signature,
// the stream seeks back by 14 so the text parser sees them.
void TXmlDocument::LoadFromStream(plat::TStream& stream, size_t blockSize) {
  // An empty stream ends here with no children and no error.
  Clear();
  if (stream.Size() - stream.Position() > static_cast<int64_t>(BinaryXmlSignature.size())) {
    char head[14];
    stream.ReadBuffer(head, sizeof head);
    if (std::string_view(head, sizeof head) == BinaryXmlSignature) {
      PrepareBinaryLoad();
      TStmXmlReader reader(stream, blockSize);
      ReadNameTable(reader, Names());
      ReadBinaryNodeBody(reader, *this);
      return;
    }
    stream.Seek(-static_cast<int64_t>(sizeof head), plat::SeekOrigin::Current);
  }
  ParseXmlContent(ChildList(), stream, Names(), keepWhiteSpace_, Arena(), blockSize);
}

void TXmlDocument::LoadFromFile(const std::string& fileName) {
  // The file is opened before Load calls Clear, so an open failure throws while the document is
  // unchanged.
  plat::TFileStream file(fileName, plat::FileMode::OpenRead, plat::FileShare::Exclusive);
  Load(file);
}

void TXmlDocument::LoadResource(const std::string& resType, const std::string& resName) {
  std::string bytes;
  // A missing or empty resource makes ReadProgramResource return false, and then the document
  // keeps its content.
  if (ReadProgramResource(resType, resName, bytes)) LoadXml(bytes);
}

void TXmlDocument::Save(plat::TStream& stream) {
  const std::string text = Xml();
  stream.WriteBuffer(text.data(), text.size());
}

void TXmlDocument::SaveToFile(const std::string& fileName) {
  // The text is made first: a value that cannot be written leaves the file alone.
  const std::string text = Xml();
  plat::WriteFileAtomically(fileName, [&text](plat::TStream& file) { file.WriteBuffer(text.data(), text.size()); });
}

void TXmlDocument::SaveBinary(plat::TStream& stream, int32_t options) {
  // The writer buffers in 65536-byte blocks. The final Flush pushes out the bytes it still holds.
  TStmXmlWriter writer(stream, 65536, options);
  WriteNameTable(writer, Names());
  WriteBinaryNodeBody(writer, *this);
  writer.Flush();
}

void TXmlDocument::SaveBinaryToFile(const std::string& fileName, int32_t options) {
  // Unlike SaveToFile, the binary form is produced while the file is being written. A failure
  // part-way through happens inside WriteFileAtomically, and the tests show this leaves the
  // earlier file whole with no extra files.
  plat::WriteFileAtomically(fileName, [this, options](plat::TStream& file) { SaveBinary(file, options); });
}

Ptr<IXmlDocument> NewXmlDocument(std::string_view rootName, const std::string& version, const std::string& encoding,
                                 const Ptr<IXmlNameTable>& nameTable) {
  // The caller's table is used when NameTableOf yields one, and the store-wide table otherwise. An
  // empty rootName gives a document with no children.
  TXmlNameTable* table = NameTableOf(nameTable.get());
  Ptr<TXmlDocument> document(new TXmlDocument(table ? *table : StoreNameTable()));
  if (!rootName.empty()) document->NewDocument(version, encoding, rootName);
  return document;
}

}  // namespace xml
