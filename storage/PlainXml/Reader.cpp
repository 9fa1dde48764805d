// Reading the simple XML document from text: small state machines, one
// character at a time (names, values and texts in runs), with a read cursor
// and a look-ahead cursor on the text stream. The list and prolog parsers only look ahead to see which kind
// of node starts; the node then reads itself from the read cursor.
#include <array>

#include "platform/text/CodePage.h"
#include "storage/LibPlainXml.h"
#include "storage/util/CharDecoding.h"
#include "storage/util/LibStrings.h"

namespace storage {
namespace {

// Blank means space or code points 9 to 13: tab, line feed, vertical tab, form feed and carriage
// return.
bool IsBlank(char32_t c) { return c == 32 || (c >= 9 && c <= 13); }

// The name characters of XML 1.0 (Fifth Edition) other than "-", "." and ":".
constexpr bool IsNameChar(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return c == 0xB7 || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || c == 0x203F || c == 0x2040 ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

// A compile-time table for ASCII name parts. It adds "-" and "." but not ":", because a colon is
// handled separately as the prefix separator in element and attribute names.
constexpr auto kAsciiNamePart = [] {
  std::array<bool, 128> parts{};
  for (char32_t c = 0; c < 128; ++c) parts[c] = IsNameChar(c) || c == '-' || c == '.';
  return parts;
}();

// IsNamePart uses the table below 128 and the range checks above it.
bool IsNamePart(char32_t c) { return c < 128 ? kAsciiNamePart[c] : IsNameChar(c); }

// A lambda, not a function, so that the runs inline it.
constexpr auto EndsName = [](char32_t c) { return !IsNamePart(c); };

// Converts one code point to a narrow string for error messages. It goes through UTF-16 so that
// code points above U+FFFF become a surrogate pair first.
std::string Ansi(char32_t c) {
  std::u16string s;
  AppendCodePoint(s, c);
  return plat::WideToAnsi(s);
}

std::string Ansi(const std::u16string& s) { return plat::WideToAnsi(s); }

[[noreturn]] void Fail(const std::string& message) { throw ELibPlainXMLError(message); }

[[noreturn]] void FailExpected(const char* kind, char32_t expected, char32_t found) {
  Fail(std::string(kind) + ": expected \"" + Ansi(expected) + "\" but found \"" + Ansi(found) + "\"");
}

// The header and DOCTYPE readers also pass kCommentEnd, so a truncated header or DOCTYPE reports
// "Invalid Comment: Unexpected end of data", as the error table expects.
constexpr char kComment[] = "Invalid Comment";
constexpr char kCData[] = "Invalid CDATA";
constexpr char kHeader[] = "Invalid Header";
constexpr char kSheet[] = "Invalid Stylesheet";
constexpr char kCommentEnd[] = "Invalid Comment: Unexpected end of data";
constexpr char kCDataEnd[] = "Invalid CDATA: Unexpected end of data";
constexpr char kSheetEnd[] = "Invalid Stylesheet: Unexpected end of data";
// A document cut short inside an element (a file a crash truncated) is an
// error too, not a smaller document.
constexpr char kElementEnd[] = "Invalid XML Element: Unexpected end of data";
constexpr char kMalformed[] = "Invalid XML Element: malformed tag found (no valid name)";

std::string ExpectedEndOfTag(char32_t found) {
  return "Invalid XML Element: Expected end of tag but \"" + Ansi(found) + "\" found";
}

std::string UnexpectedInProperty(char32_t found) {
  return "Invalid XML Element: Unexpected character in property declaration (\"" + Ansi(found) + "\" found)";
}

// Reads the next character or fails with `endMessage` at the end of the data.
char32_t Next(TLibStringStream& s, const char* endMessage) {
  char32_t c;
  if (!s.ReadCodePoint(c)) Fail(endMessage);
  return c;
}

// Reads `opening` character by character; blanks in the way are skipped
// except before the last `exactTail` characters, which must follow at once.
void MatchOpening(TLibStringStream& s, std::u16string_view opening, const char* kind, const char* endMessage,
                  size_t exactTail = 0) {
  for (size_t k = 0; k < opening.size(); ++k) {
    const bool mayskip = k + exactTail < opening.size();
    while (true) {
      const char32_t c = Next(s, endMessage);
      if (c == opening[k]) break;
      if (!(mayskip && IsBlank(c))) FailExpected(kind, opening[k], c);
    }
  }
}

// Blanks, then `expected`.
void ExpectAfterBlanks(TLibStringStream& s, char32_t expected, const char* kind, const char* endMessage) {
  char32_t c = Next(s, endMessage);
  while (IsBlank(c)) c = Next(s, endMessage);
  if (c != expected) FailExpected(kind, expected, c);
}

void ExpectAtOnce(TLibStringStream& s, char32_t expected, const char* kind, const char* endMessage) {
  const char32_t c = Next(s, endMessage);
  if (c != expected) FailExpected(kind, expected, c);
}

// After the blanks that follow an end tag's name, its closing ">".
void CloseEndTagAfterBlanks(TLibStringStream& s) {
  char32_t c = Next(s, kElementEnd);
  while (IsBlank(c)) c = Next(s, kElementEnd);
  if (c != '>') Fail(ExpectedEndOfTag(c));
}

// Entity decoding needs a document. Nodes read without one keep the raw text.
void Decode(TLibPlainXML* doc, std::u16string& value) {
  if (doc) doc->DecodeValue(value);
}

void ValueParsed(TLibPlainXML* doc, const std::u16string& name, const std::u16string& value) {
  if (doc && doc->OnValueParsed) doc->OnValueParsed(*doc, name, value);
}

}  // namespace

// Reports the read cursor's position against the byte size of the inner stream, or 0 when there is
// none. The const_cast lets Position() be called through the const reference.
void TLibPlainXML::ReportLoadProgress(const TLibStringStream& stream) {
  if (!OnLoadProgress) return;
  plat::TStream* bytes = stream.InnerStream();
  auto& self = const_cast<TLibStringStream&>(stream);
  ReportLoadProgress(self.Position(), bytes ? bytes->Size() : 0);
}

// Only peeks, building "lead" from the look-ahead cursor until it matches a known opening. The
// chosen node then reads the same characters again from the read cursor. Blanks before a "<" are
// skipped, and any other text there fails. The loop returns at end of data, at a CDATA opening, or
// at the root element.
void TLibPlainXMLElemsProlog::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc) {
  Clear();
  char32_t c;
  while (true) {
    std::u16string lead;
    std::unique_ptr<TLibPlainXMLElem> item;
    while (!item) {
      if (!s.PeekCodePoint(c)) return;
      if (lead.empty()) {
        if (IsBlank(c)) continue;
        if (c != '<') Fail("Invalid Document: Unexpected text in file prolog");
        lead = u"<";
        continue;
      }
      // A blank right after "<![CDATA" is dropped, so "<![CDATA [" still matches the full opening.
      if (!IsBlank(c) || lead != u"<![CDATA") AppendCodePoint(lead, c);
      if (lead == u"<![CDATA[") return;
      if (lead == u"<!--") item = std::make_unique<TLibPlainXMLElemComment>(nullptr);
      else if (lead == u"<?xml-stylesheet") item = std::make_unique<TLibPlainXMLElemSheet>(nullptr);
      else if (lead == u"<?xml ") item = std::make_unique<TLibPlainXMLElemHeader>(nullptr);
      else if (lead == u"<!DOCTYPE") item = std::make_unique<TLibPlainXMLElemDocType>(nullptr);
      else if (lead.size() >= 2 && lead[1] != u'!' && lead[1] != u'?') return;  // the root element
    }
    item->LoadFromStringStream(s, doc);
    Add(std::move(item));
  }
}

// Peeks to classify each child, and the child then reads itself. For "<ab>", the peeks give lead
// "<", then "<a"; "b" is not appended, and ">" loads a classic element. Loading stops at the
// owner's "</", leaving it unread, or at end of data. In the second case the owner's own reader
// then fails.
void TLibPlainXMLElems::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  Clear();
  if (doc) doc->ReportLoadProgress(s);
  // A child is inserted only after its load returns. A child whose load throws is never added, but
  // the siblings already read remain.
  const auto load = [&](std::unique_ptr<TLibPlainXMLElem> node) {
    node->LoadFromStringStream(s, doc, depth + 1);
    Insert(std::move(node), false);
  };
  // readingKind is true after a "<" until the node kind is known. containsText records non-blank
  // text seen since the last node, which must become a text node first.
  bool readingKind = false;
  bool containsText = false;
  std::u16string lead;
  char32_t c;
  while (s.PeekCodePoint(c)) {
    if (!readingKind) {
      if (c == '<') {
        lead = u"<";
        readingKind = true;
      } else if (!IsBlank(c)) {
        containsText = true;
      }
      continue;
    }
    // ":" counts here so that a prefixed name like "<ns:r" is recognised as an element.
    if (c == ' ' || c == ':' || c == '>') {
      load(std::make_unique<TLibPlainXMLElemClassic>(parent_));
      readingKind = false;
    } else if (c == '/' && lead == u"<") {  // the owner's end tag
      if (containsText) load(std::make_unique<TLibPlainXMLElemText>(parent_));
      return;
    } else if (c == '/') {  // an empty-element tag
      load(std::make_unique<TLibPlainXMLElemClassic>(parent_));
      readingKind = false;
    } else if (containsText) {
      // The text before the "<" comes first; it leaves the look-ahead just
      // after the "<", so this character is seen again.
      containsText = false;
      load(std::make_unique<TLibPlainXMLElemText>(parent_));
    } else if (lead.size() < 2 || lead[1] == u'!') {  // only "<!" may start a CDATA section or a comment
      if (!IsBlank(c) || lead != u"<![CDATA") AppendCodePoint(lead, c);
      if (lead == u"<![CDATA[") {
        load(std::make_unique<TLibPlainXMLElemCData>(parent_));
        readingKind = false;
      } else if (lead == u"<!--") {
        load(std::make_unique<TLibPlainXMLElemComment>(parent_));
        readingKind = false;
      }
    }
  }
}

// A small state machine. State 0 is between attributes, 1 is in a name, 2 is after "=", 3 is
// inside the quoted value, and 4 is in blanks between a name and "=". State 0 stops, without
// consuming, at "/", ">" or "?", so the tag's reader sees them.
void TLibPlainXMLProps::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc) {
  Clear();
  std::u16string name, prefix, value;
  char32_t quote = ' ';
  int state = 0;
  char32_t c;
  while (true) {
    if (state == 0) {
      if (!s.PeekCodePoint(c)) return;
      if (c == '/' || c == '>' || c == '?') return;  // left for the tag to read
      s.ReadCodePoint(c);
      if (IsBlank(c)) continue;
      if (!IsNamePart(c)) Fail(UnexpectedInProperty(c));
      name.clear();
      prefix.clear();
      AppendCodePoint(name, c);
      state = 1;
      continue;
    }
    // Names and values are read in runs, and the switch handles the character that ended the run.
    if (state == 1) s.ReadUntil(name, EndsName);
    else if (state == 3) s.ReadUntil(value, [quote](char32_t c) { return c == quote; });
    // End of data returns quietly. The enclosing tag's next read then raises the truncation error.
    if (!s.ReadCodePoint(c)) return;
    switch (state) {
      case 1:
        // Every colon moves the name into prefix. "a:b:c" gives prefix "b" and name "c". In
        // "a::b:: =", the second colon leaves prefix empty. The blank then finds an empty name and
        // fails.
        if (IsNamePart(c)) AppendCodePoint(name, c);
        else if (c == ':') prefix = std::move(name), name.clear();
        // A name left empty by a prefix would be written back as a bare "=".
        else if (name.empty()) Fail(UnexpectedInProperty(c));
        else if (c == '=') state = 2;
        else if (IsBlank(c)) state = 4;
        else Fail(UnexpectedInProperty(c));
        break;
      case 2:
        if (IsBlank(c)) break;
        // Either quote kind may open the value, and only the same kind closes it. That is why
        // 'x<y>' is kept whole.
        if (c != '\'' && c != '"')
          Fail("Invalid XML Element: Unexpected character in property declaration. Expecting \" or ' but \"" +
               Ansi(c) + "\"  found");
        quote = c;
        value.clear();
        state = 3;
        break;
      case 3:
        if (c != quote) {
          AppendCodePoint(value, c);
          break;
        }
        Decode(doc, value);
        // Copied, not moved: the two buffers keep their room for the next attribute.
        {
          TLibPlainXMLProp* added = Add(name, value);
          if (!prefix.empty()) added->NameSpace = prefix;
        }
        state = 0;
        break;
      case 4:
        if (IsBlank(c)) break;
        if (c != '=') Fail(UnexpectedInProperty(c));
        state = 2;
        break;
    }
  }
}

// The states are: 0 before "<", 1 in the start tag's name, 2 after the attributes, 3 after "/", 4
// after the content, 5 after the end tag's "<", 6 in the end tag's name, and 7 done. Failing at
// kMaxPlainXmlNesting bounds the recursion through Items().
void TLibPlainXMLElemClassic::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (depth >= kMaxPlainXmlNesting)
    Fail("Invalid XML Element: elements nested deeper than " + std::to_string(kMaxPlainXmlNesting) + " levels");
  if (doc) doc->ReportLoadProgress(s);
  std::u16string name, prefix, endName;
  bool prefixTaken = false;
  int state = 0;
  while (state != 7) {
    if (state == 1) s.ReadUntil(name, EndsName);
    else if (state == 6) s.ReadUntil(endName, [](char32_t c) { return !IsNamePart(c) && c != ':'; });
    const char32_t c = Next(s, kElementEnd);
    switch (state) {
      case 0:
        if (IsBlank(c)) break;
        if (c != '<') Fail("Invalid XML Element: Expected beginning of tag but \"" + Ansi(c) + "\" found");
        state = 1;
        break;
      case 1:
        if (IsNamePart(c)) {
          AppendCodePoint(name, c);
        } else if (c == ':' && !prefixTaken) {
          prefix = std::move(name);
          name.clear();
          prefixTaken = true;
        } else if (name.empty()) {  // a blank, "/", ">" or anything else without a name
          Fail(kMalformed);
        } else if (IsBlank(c)) {
          // The property reader stops before "/", ">" or "?", and state 2 then reads that
          // character.
          Properties().LoadFromStringStream(s, doc);
          state = 2;
        } else if (c == '/') {
          state = 3;
        } else if (c == '>') {
          // The item list returns with the read cursor before the end tag's "<", and state 4 reads
          // it.
          Items().LoadFromStringStream(s, doc, depth);
          state = 4;
        } else {
          Fail(kMalformed);
        }
        break;
      case 2:
        if (IsBlank(c)) break;
        if (c == '/') {
          state = 3;
        } else if (c == '>') {
          Items().LoadFromStringStream(s, doc, depth);
          state = 4;
        } else {
          Fail(ExpectedEndOfTag(c));
        }
        break;
      case 3:
        if (c != '>') Fail(ExpectedEndOfTag(c));
        state = 7;
        break;
      case 4:
        if (IsBlank(c)) break;
        if (c != '<') Fail(ExpectedEndOfTag(c));
        state = 5;
        break;
      case 5:
        if (c != '/') Fail(ExpectedEndOfTag(c));
        state = 6;
        break;
      case 6:
        if (IsNamePart(c) || c == ':') {
          AppendCodePoint(endName, c);
          break;
        }
        if (!IsBlank(c) && c != '>') Fail(kMalformed);
        {
          const std::u16string expected = prefix.empty() ? name : prefix + u":" + name;
          // Names are compared with StrSame, which ignores case in the tests, so "</A >" closes
          // "<a>".
          if (!StrSame(endName, expected))
            Fail("Invalid XML Element: Erroneous end of tag, expecting </" + Ansi(expected) + "> but </" +
                 Ansi(endName) + "> found");
        }
        // Blanks may stand before the closing ">" of an end tag.
        if (IsBlank(c)) CloseEndTagAfterBlanks(s);
        state = 7;
        break;
    }
  }
  // A single text child becomes the element's value and is removed from the items. It was already
  // decoded by its own reader, so decoding is skipped to avoid a second pass. That is why
  // "&amp;lt;" ends as "&lt;".
  bool valueFromText = false;
  if (items_ && items_->Count() == 1) {
    if (auto* text = dynamic_cast<TLibPlainXMLElemText*>(items_->Item(0))) {
      value_ = TakeValue(*text);
      items_->Clear();
      valueFromText = true;
    }
  }
  // When holdingList_ is set and a name already exists, the new name goes through SetName.
  // Otherwise it is stored directly, and an empty parsed name leaves the old one.
  if (holdingList_ && !name_.empty()) SetName(name);
  else if (!name.empty()) name_ = std::move(name);
  if (!valueFromText) Decode(doc, value_);
  nameSpace_ = prefix;
  // The tag and value events fire only after the children are read. Each element therefore reports
  // after its descendants.
  if (doc && doc->OnTagParsed) doc->OnTagParsed(*doc, name_);
  ValueParsed(doc, name_, value_);
}

// Reads up to, not including, the next "<". The value event gets the untrimmed text, and only the
// stored value has leading code units of 32 or below removed.
void TLibPlainXMLElemText::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (doc) doc->ReportLoadProgress(s);
  std::u16string text;
  s.ReadUntil(text, [](char32_t c) { return c == '<'; });
  Decode(doc, text);
  ValueParsed(doc, u"", text);
  size_t start = 0;
  if (doc && doc->HasOption(sxoTrimPrecedingTextWhitespace))
    while (start < text.size() && text[start] <= 32) ++start;
  value_ = text.substr(start);
}

// A "-" not followed by a second "-" is kept, so "c-d" survives. A "--" must be followed by ">".
void TLibPlainXMLElemComment::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (doc) doc->ReportLoadProgress(s);
  MatchOpening(s, u"<!--", kComment, kCommentEnd);
  std::u16string content;
  while (true) {
    s.ReadUntil(content, [](char32_t c) { return c == '-'; });
    const char32_t c = Next(s, kCommentEnd);
    if (c != '-') {
      AppendCodePoint(content, c);
      continue;
    }
    const char32_t d = Next(s, kCommentEnd);
    if (d != '-') {
      content.push_back(u'-');
      AppendCodePoint(content, d);
      continue;
    }
    if (Next(s, kCommentEnd) != '>') Fail("Invalid Comment: \"--\" not allowed inside comments");
    break;
  }
  value_ = std::move(content);
  ValueParsed(doc, u"", value_);
}

// After "]]", any further "]" belong to the content. "]]]>" ends the section and keeps one "]".
// "]]x" keeps all three characters.
void TLibPlainXMLElemCData::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (doc) doc->ReportLoadProgress(s);
  MatchOpening(s, u"<![CDATA[", kCData, kCDataEnd);
  std::u16string content;
  while (true) {
    s.ReadUntil(content, [](char32_t c) { return c == ']'; });
    const char32_t c = Next(s, kCDataEnd);
    if (c != ']') {
      AppendCodePoint(content, c);
      continue;
    }
    const char32_t d = Next(s, kCDataEnd);
    if (d != ']') {
      content.push_back(u']');
      AppendCodePoint(content, d);
      continue;
    }
    // "]]" seen: more "]" belong to the content ("]]]>" ends a section that
    // ends in "]", as the writer writes it).
    char32_t e = Next(s, kCDataEnd);
    while (e == ']') {
      content.push_back(u']');
      e = Next(s, kCDataEnd);
    }
    if (e == '>') break;
    content.append(u"]]");
    AppendCodePoint(content, e);
  }
  value_ = std::move(content);
  ValueParsed(doc, u"", value_);
}

// The attributes go into a temporary list, and only version, encoding and standalone are kept. A
// missing attribute reads as empty. standalone is true only for exactly "yes".
void TLibPlainXMLElemHeader::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (doc) doc->ReportLoadProgress(s);
  MatchOpening(s, u"<?xml", kHeader, kCommentEnd, 1);
  TLibPlainXMLProps attributes(this);
  attributes.LoadFromStringStream(s, doc);
  DeclaredVersion = attributes.Value(u"version");
  DeclaredEncoding = attributes.Value(u"encoding");
  IsStandalone = attributes.Value(u"standalone") == u"yes";
  ExpectAfterBlanks(s, '?', kHeader, kCommentEnd);
  ExpectAtOnce(s, '>', kHeader, kCommentEnd);
}

// A ">" inside the "[" "]" internal subset does not end the DOCTYPE. Leading blanks are trimmed
// from the value, but the event gets the untrimmed content.
void TLibPlainXMLElemDocType::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (doc) doc->ReportLoadProgress(s);
  MatchOpening(s, u"<!DOCTYPE", kHeader, kCommentEnd);
  std::u16string content;
  bool inSubset = false;
  while (true) {
    const char32_t c = Next(s, kCommentEnd);
    if (c == '>' && !inSubset) break;
    if (c == '[') inSubset = true;
    else if (c == ']') inSubset = false;
    AppendCodePoint(content, c);
  }
  size_t start = 0;
  while (start < content.size() && IsBlank(content[start])) ++start;
  value_ = content.substr(start);
  ValueParsed(doc, u"", content);
}

// Attributes go into Properties(). The closing "?" may follow blanks, but ">" must come at once.
void TLibPlainXMLElemSheet::LoadFromStringStream(TLibStringStream& s, TLibPlainXML* doc, int depth) {
  if (doc) doc->ReportLoadProgress(s);
  MatchOpening(s, u"<?xml-stylesheet", kSheet, kSheetEnd, 1);
  Properties().LoadFromStringStream(s, doc);
  ExpectAfterBlanks(s, '?', kSheet, kSheetEnd);
  ExpectAtOnce(s, '>', kSheet, kSheetEnd);
}

}  // namespace storage
