// The text reader: a recursive-descent pass over single-byte XML text with
// one byte of look-ahead. It knows the five predefined entities and numeric
// character references; DOCTYPE declarations are skipped.
#include "xml/XmlStore/TextReader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/text/CodePage.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/Nodes.h"
#include "xml/XmlStore/TextSource.h"
#include "xml/XmlStore/XmlName.h"

namespace xml {

namespace {

bool IsHexDigit(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int HexValue(unsigned char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

class TextReader {
 public:
  TextReader(TXmlSource& source, TXmlNameTable& names, bool keepWhiteSpace, TXmlArena* arena)
      : src_(source), names_(names), keepWhiteSpace_(keepWhiteSpace), arena_(arena), classes_(XmlNameClasses()) {}

  void ParseContent(TXmlNodeList& list, int depth);

 private:
  bool IsNameStart(unsigned char c) const { return classes_[c] & kNameStart; }
  bool IsNameChar(unsigned char c) const { return classes_[c] & kNameChar; }

  void SkipBlanks() {
    src_.SkipWhile([](unsigned char c) { return c <= 32; });
  }
  void ExpectChar(char c) {
    if (src_.AtEnd() || src_.Current() != static_cast<unsigned char>(c)) Fail("Ожидается \"", std::string(1, c), "\"");
    src_.Next();
  }
  void ExpectText(std::string_view text) {
    for (char c : text) {
      if (src_.AtEnd() || src_.Current() != static_cast<unsigned char>(c)) Fail("Ожидается \"", text, "\"");
      src_.Next();
    }
  }

  // The name, in the source's block or in name_: use it before reading on.
  std::string_view ReadName();
  TXmlValue ReadQuoted();
  void HandOverAttributes(TXmlNode& node);
  // Sibling elements mostly carry the same attributes in the same order, so
  // the id that the previous element had at this place is tried first.
  int32_t AttributeId(std::string_view name, size_t place) {
    if (place < lastAttrIds_.size() && names_.NameOf(lastAttrIds_[place]) == name) return lastAttrIds_[place];
    ElementId();  // names are registered in the order of the text
    const int32_t id = names_.GetID(name);
    if (place >= lastAttrIds_.size()) lastAttrIds_.resize(place + 1, -1);
    lastAttrIds_[place] = id;
    return id;
  }
  char ReadReference();
  std::string ReadUntil(std::string_view terminator);
  // Reads the attributes into attrs_; HandOverAttributes gives them to the node.
  void GatherAttributes();
  void ReadAttributes(TXmlNode& node);
  // The id of the element being read, looked up on first need.
  int32_t ElementId() {
    if (!elementIdKnown_) {
      elementId_ = names_.GetID(elementName_, elementHash_);
      elementIdKnown_ = true;
    }
    return elementId_;
  }
  void ReadText(TXmlNodeList& list);
  void ReadElement(TXmlNodeList& list, int depth);
  void ReadProcessingInstruction(TXmlNodeList& list);

  TXmlSource& src_;
  TXmlNameTable& names_;
  const bool keepWhiteSpace_;
  TXmlArena* const arena_;  // where nodes and values are made; null: the heap
  const std::array<uint8_t, 256>& classes_;
  // Scratch buffers reused for the whole parse.
  std::string text_;
  std::string name_;
  std::string value_;
  std::vector<TXmlAttrData> attrs_;
  std::vector<int32_t> lastAttrIds_;
  // The name of the element being read, until its id is looked up.
  std::string elementName_;
  uint32_t elementHash_ = 0;
  int32_t elementId_ = -1;
  bool elementIdKnown_ = true;
};

std::string_view TextReader::ReadName() {
  if (!IsNameStart(src_.Current())) Fail("Имя должно начинаться с буквы или \"_\"");
  auto notNameChar = [this](unsigned char c) { return !IsNameChar(c); };
  std::string_view span;
  if (src_.TakeSpanInBlock(notNameChar, span)) return span;
  name_.clear();
  src_.AppendUntil(name_, notNameChar);
  return name_;
}

char TextReader::ReadReference() {
  // The predefined entities, the usual references, are matched whole in the
  // block first.
  static constexpr struct {
    std::string_view text;
    char value;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& entity : kEntities) {
    if (src_.SkipTextInBlock(entity.text, [](unsigned char) { return true; })) return entity.value;
  }
  if (!src_.Next()) Fail("Ожидается \"#\" или имя упрамляющего символа");
  if (src_.Current() == '#') {
    if (!src_.Next()) Fail("Ожидается число");
    // Saturated above the Unicode range, so that long digit runs cannot overflow.
    constexpr uint32_t kLimit = 0x110000;
    uint32_t code = 0;
    if (src_.Current() == 'x') {
      src_.Next();
      if (src_.AtEnd() || !IsHexDigit(src_.Current())) Fail("Ожидается шестнадцатеричное число");
      do {
        code = std::min<uint32_t>(code * 16 + HexValue(src_.Current()), kLimit);
      } while (src_.Next() && IsHexDigit(src_.Current()));
    } else {
      if (src_.AtEnd() || src_.Current() < '0' || src_.Current() > '9') Fail("Ожидается число");
      do {
        code = std::min<uint32_t>(code * 10 + (src_.Current() - '0'), kLimit);
      } while (src_.Next() && src_.Current() >= '0' && src_.Current() <= '9');
    }
    ExpectChar(';');
    if (code <= 0xFF) return static_cast<char>(code);
    // A character beyond the byte range is a Unicode character: it is taken
    // in the code page when the code page has it, and refused otherwise
    // rather than silently replaced.
    if (code < 0xD800 || (code > 0xDFFF && code <= 0xFFFF)) {
      const std::string ansi = plat::WideToAnsi(std::u16string(1, static_cast<char16_t>(code)));
      if (ansi.size() == 1 && ansi != "?") return ansi[0];
    }
    Fail("Символ с кодом ", std::to_string(code), " не может быть представлен в однобайтовой кодировке");
  }
  const std::string_view name = ReadName();
  char result = 0;
  if (name == "amp") {
    result = '&';
  } else if (name == "quot") {
    result = '"';
  } else if (name == "lt") {
    result = '<';
  } else if (name == "gt") {
    result = '>';
  } else if (name == "apos") {
    result = '\'';
  }
  ExpectChar(';');
  if (result == 0) Fail("Некорректное имя управляющего символа");
  return result;
}

TXmlValue TextReader::ReadQuoted() {
  const unsigned char quote = src_.Current();
  src_.Next();
  const AnyOf3 special{quote, '&', '<'};
  // Most values hold no references and lie in one block: taken directly.
  std::string_view span;
  if (src_.TakeSpanInBlock(special, span) && src_.Current() == quote) {
    TXmlValue value = TXmlValue::FromText(span, arena_);
    src_.Next();
    return value;
  }
  value_.assign(span);
  while (!src_.AtEnd() && src_.Current() != quote) {
    src_.AppendUntil(value_, special);
    if (src_.AtEnd() || src_.Current() == quote) break;
    if (src_.Current() == '<') Fail("Символ \"<\" не может использоваться в значениях атрибутов");
    value_ += ReadReference();
  }
  if (src_.AtEnd()) Fail("Ожидается \"", std::string(1, static_cast<char>(quote)), "\"");
  src_.Next();
  return TXmlValue::FromText(value_, arena_);
}

std::string TextReader::ReadUntil(std::string_view terminator) {
  // The content is everything before the first occurrence of the terminator.
  const auto first = static_cast<unsigned char>(terminator[0]);
  auto endsWith = [](std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
  };
  // Whether the content ends with a proper beginning of the terminator.
  auto pending = [&](std::string_view text) {
    for (size_t k = 1; k < terminator.size(); ++k) {
      if (endsWith(text, terminator.substr(0, k))) return true;
    }
    return false;
  };
  std::string content;
  for (;;) {
    src_.AppendUntil(content, [first](unsigned char c) { return c == first; });
    do {
      if (src_.AtEnd()) Fail("Ожидается \"", terminator, "\"");
      content += static_cast<char>(src_.Current());
      src_.Next();
      if (endsWith(content, terminator)) {
        content.resize(content.size() - terminator.size());
        return content;
      }
    } while (pending(content));
  }
}

void TextReader::GatherAttributes() {
  // An attribute written twice keeps its first place and takes the later
  // value.
  uint64_t seenIds = 0;
  SkipBlanks();
  while (!src_.AtEnd() && IsNameStart(src_.Current())) {
    // Sibling elements mostly repeat the attributes of the one before: the
    // name expected at this place is matched in the input directly.
    const size_t place = attrs_.size();
    int32_t id;
    if (place < lastAttrIds_.size() &&
        src_.SkipTextInBlock(names_.NameOf(lastAttrIds_[place]), [this](unsigned char c) { return !IsNameChar(c); })) {
      id = lastAttrIds_[place];
    } else {
      id = AttributeId(ReadName(), place);
    }
    SkipBlanks();
    ExpectChar('=');
    SkipBlanks();
    if (src_.AtEnd()) Fail("Ожидается значение атрибута");
    if (src_.Current() != '"' && src_.Current() != '\'') Fail("Ожидается строковая константа");
    TXmlValue value = ReadQuoted();
    // Most elements have no attribute twice: a bit per id modulo 64 rules
    // that out without a search.
    const uint64_t bit = uint64_t{1} << (static_cast<uint32_t>(id) & 63);
    auto same = attrs_.end();
    if (seenIds & bit) {
      same = std::find_if(attrs_.begin(), attrs_.end(), [id](const TXmlAttrData& a) { return a.nameId == id; });
    }
    seenIds |= bit;
    if (same != attrs_.end()) {
      same->value = std::move(value);
    } else {
      attrs_.push_back(TXmlAttrData{id, std::move(value)});
    }
    SkipBlanks();
  }
}

void TextReader::ReadAttributes(TXmlNode& node) {
  // The attributes are gathered in a scratch array and then moved to the
  // node, so the node's array is allocated once; the node is new and has
  // none yet. On an error the ones read so far stay on the node.
  try {
    GatherAttributes();
  } catch (...) {
    HandOverAttributes(node);
    throw;
  }
  HandOverAttributes(node);
}

void TextReader::HandOverAttributes(TXmlNode& node) {
  if (attrs_.empty()) return;
  node.ReserveAttributes(static_cast<uint32_t>(attrs_.size()));
  for (auto& attr : attrs_) node.AppendAttribute(attr.nameId, std::move(attr.value));
  attrs_.clear();
}

void TextReader::ReadText(TXmlNodeList& list) {
  // The usual text between elements, a line end and indent, is passed over
  // without a copy.
  std::string_view span;
  if (!keepWhiteSpace_ && src_.TakeSpanInBlock(AnyOf3{'<', '&', '&'}, span) && src_.Current() == '<' &&
      std::all_of(span.begin(), span.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; })) {
    return;
  }
  text_.assign(span);
  while (!src_.AtEnd() && src_.Current() != '<') {
    src_.AppendUntil(text_, AnyOf3{'<', '&', '&'});
    if (!src_.AtEnd() && src_.Current() == '&') text_ += ReadReference();
  }
  if (text_.empty()) return;
  if (!keepWhiteSpace_) {
    bool blank = true;
    for (unsigned char c : text_) {
      if (c > 32) {
        blank = false;
        break;
      }
    }
    if (blank) return;
  }
  Ptr<TXmlText> node = TXmlNode::Make<TXmlText>(arena_, names_, TXmlValue::FromText(text_, arena_));
  list.Insert(node.get(), -1);
}

void TextReader::ReadElement(TXmlNodeList& list, int depth) {
  if (depth >= kMaxXmlNesting) Fail("Превышена допустимая глубина вложенности элементов");
  // The name is looked up once the attributes are read, or when a new
  // attribute name is registered after it: by then its slot in the table's
  // index has come into the cache. The ids and the nodes come out as if it
  // were looked up at once.
  elementName_.assign(ReadName());
  elementHash_ = TXmlNameTable::HashOf(elementName_);
  elementIdKnown_ = false;
  names_.Prefetch(elementHash_);
  if (src_.AtEnd()) {
    ElementId();
    Fail("Не завершено определение элемента");
  }
  const unsigned char after = src_.Current();
  if (after > 32 && after != '/' && after != '>') {
    ElementId();
    Fail("Некорретный символ в имени элемента");
  }
  Ptr<TXmlElement> element;
  auto appendElement = [&] {
    element = TXmlNode::Make<TXmlElement>(arena_, names_, ElementId());
    list.Insert(element.get(), -1);
    HandOverAttributes(*element);
  };
  try {
    GatherAttributes();
  } catch (...) {
    appendElement();
    throw;
  }
  appendElement();
  const int32_t id = element->NodeNameID();
  if (src_.Current() == '/' && !src_.AtEnd()) {
    ExpectText("/>");
    return;
  }
  ExpectChar('>');
  ParseContent(element->ChildList(), depth + 1);
  ExpectChar('/');
  // Looked up again: the table may have grown while the children were read.
  ExpectText(names_.NameOf(id));
  SkipBlanks();
  ExpectChar('>');
}

void TextReader::ReadProcessingInstruction(TXmlNodeList& list) {
  src_.Next();
  const int32_t target = names_.GetID(ReadName());
  Ptr<TXmlProcessingInstruction> instruction =
      TXmlNode::Make<TXmlProcessingInstruction>(arena_, names_, target, std::string());
  list.Insert(instruction.get(), -1);
  if (target == kXmlNameId) {
    ReadAttributes(*instruction);
    ExpectText("?>");
  } else {
    instruction->SetText(ReadUntil("?>"));
  }
}

void TextReader::ParseContent(TXmlNodeList& list, int depth) {
  while (!src_.AtEnd()) {
    ReadText(list);
    if (src_.Current() != '<' || src_.AtEnd() || !src_.Next()) continue;
    switch (src_.Current()) {
      case '/':
        return;
      case '?':
        ReadProcessingInstruction(list);
        break;
      case '!':
        if (!src_.Next()) break;
        if (src_.Current() == '-') {
          ExpectText("--");
          Ptr<TXmlComment> comment = TXmlNode::Make<TXmlComment>(arena_, names_, ReadUntil("-->"));
          list.Insert(comment.get(), -1);
        } else if (src_.Current() == '[') {
          ExpectText("[CDATA[");
          Ptr<TXmlCDATASection> section = TXmlNode::Make<TXmlCDATASection>(arena_, names_, ReadUntil("]]>"));
          list.Insert(section.get(), -1);
        } else {
          ExpectText("DOCTYPE");
          ReadUntil(">");
        }
        break;
      default:
        ReadElement(list, depth);
        break;
    }
  }
}

}  // namespace

void ParseXmlContent(TXmlNodeList& list, std::string_view text, TXmlNameTable& names, bool keepWhiteSpace,
                     TXmlArena* arena) {
  TXmlStrSource source(text);
  TextReader(source, names, keepWhiteSpace, arena).ParseContent(list, 0);
}

void ParseXmlContent(TXmlNodeList& list, plat::TStream& stream, TXmlNameTable& names, bool keepWhiteSpace,
                     TXmlArena* arena, size_t blockSize) {
  TXmlStmSource source(stream, blockSize);
  TextReader(source, names, keepWhiteSpace, arena).ParseContent(list, 0);
}

}  // namespace xml
