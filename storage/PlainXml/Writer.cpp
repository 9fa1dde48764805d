// Writing the simple XML document as text: one node per line, each line
// ending in CR LF, deeper levels indented, values encoded.
#include "storage/LibPlainXml.h"

namespace storage {
namespace {

// Every line the writer produces ends in CR LF, whatever the platform.
constexpr std::u16string_view kLineEnd = u"\r\n";

// Writes all of `text` to the stream; every piece of markup goes through here.
void Put(TLibStringStream& s, std::u16string_view text) {
  s.WriteText(text, 1, static_cast<int32_t>(text.size()));
}

// The text is taken by value so that the document's EncodeValue can change this copy in place.
// Without a document the text comes back unencoded.
std::u16string Encoded(TLibPlainXML* doc, std::u16string text) {
  if (doc) doc->EncodeValue(text);
  return text;
}

// Called once for each node written. Without a document nothing is reported.
void Progress(TLibPlainXML* doc) {
  if (doc) doc->ReportSaveProgress();
}

}  // namespace

// Each attribute is written as a leading space, an optional "namespace:" prefix, the name and then
// the value in double quotes. The value is encoded only when a document is given.
void TLibPlainXMLProps::SaveToStringStream(TLibStringStream& s, TLibPlainXML* doc) const {
  for (const auto& prop : props_) {
    Put(s, u" ");
    if (!prop.NameSpace.empty()) {
      Put(s, prop.NameSpace);
      Put(s, u":");
    }
    Put(s, prop.Name);
    Put(s, u"=\"");
    if (doc) {
      Put(s, Encoded(doc, prop.Value));
    } else {
      Put(s, prop.Value);
    }
    Put(s, u"\"");
  }
}

// Prolog items start at the empty level, so the declaration, comments and doctype are never
// indented.
void TLibPlainXMLElemsProlog::SaveToStringStream(TLibStringStream& s, TLibPlainXML* doc) {
  for (const auto& item : items_) item->SaveToStringStream(s, u"", doc);
}

void TLibPlainXMLElemClassic::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  // Names are read without decoding, so they are written as they are: a
  // character reference in a tag would make the text unreadable.
  const std::u16string tag = FullName();
  if (tag.empty()) {  // an unnamed element writes only its children
    if (items_)
      for (int32_t i = 0; i < items_->Count(); ++i) items_->Item(i)->SaveToStringStream(s, level, doc);
    return;
  }
  Put(s, level);
  Put(s, u"<");
  Put(s, tag);
  if (props_) props_->SaveToStringStream(s, doc);
  // Children go on lines of their own between the open and close tags. With sxoAutoIndent, each
  // level adds the document's indent string; without it, every level uses the parent's indent.
  if (HasItems()) {
    Put(s, u">");
    Put(s, kLineEnd);
    const std::u16string inner = doc && doc->HasOption(sxoAutoIndent) ? level + doc->IndentString() : level;
    for (int32_t i = 0; i < items_->Count(); ++i) items_->Item(i)->SaveToStringStream(s, inner, doc);
    Put(s, level);
    Put(s, u"</");
    Put(s, tag);
    Put(s, u">");
  } else if (!value_.empty()) {
    Put(s, u">");
    Put(s, Encoded(doc, value_));
    Put(s, u"</");
    Put(s, tag);
    Put(s, u">");
  } else {
    Put(s, u"/>");
  }
  Put(s, kLineEnd);
}

void TLibPlainXMLElemText::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  // An empty text node writes nothing, not even a blank line, though it has already reported
  // progress.
  if (value_.empty()) return;
  Put(s, level);
  Put(s, Encoded(doc, value_));
  Put(s, kLineEnd);
}

// Comment and CDATA bodies are written as stored, without encoding.
void TLibPlainXMLElemComment::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  Put(s, level);
  Put(s, u"<!--");
  Put(s, value_);
  Put(s, u"-->");
  Put(s, kLineEnd);
}

void TLibPlainXMLElemCData::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  Put(s, level);
  Put(s, u"<![CDATA[");
  Put(s, value_);
  Put(s, u"]]>");
  Put(s, kLineEnd);
}

void TLibPlainXMLElemHeader::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  Put(s, level);
  Put(s, u"<?xml version=\"");
  // The declaration's values are read as attributes, decoded, so they are
  // written encoded like every attribute value.
  Put(s, Encoded(doc, DeclaredVersion));
  Put(s, u"\"");
  if (!DeclaredEncoding.empty()) {
    Put(s, u" encoding=\"");
    Put(s, Encoded(doc, DeclaredEncoding));
    Put(s, u"\"");
  }
  // Standalone is only ever written as "yes"; when the flag is false nothing is written.
  if (IsStandalone) Put(s, u" standalone=\"yes\"");
  Put(s, u"?>");
  Put(s, kLineEnd);
}

// The doctype line ignores `level`, so it is never indented.
void TLibPlainXMLElemDocType::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  Put(s, u"<!DOCTYPE ");
  Put(s, value_);
  Put(s, u">");
  Put(s, kLineEnd);
}

void TLibPlainXMLElemSheet::SaveToStringStream(TLibStringStream& s, const std::u16string& level, TLibPlainXML* doc) {
  Progress(doc);
  Put(s, level);
  Put(s, u"<?xml-stylesheet");
  if (props_) props_->SaveToStringStream(s, doc);
  Put(s, u"?>");
  Put(s, kLineEnd);
}

}  // namespace storage
