// Reading binary XML. Every count, length and id from the file is checked
// against the bytes that remain and the file's own name table before it is
// used, so damaged input gives the read error instead of a crash or a huge
// allocation.
#include <cstring>
#include <string_view>

#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/Document.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/TextReader.h"

namespace xml {

using plat::Variant;

namespace {

[[noreturn]] void FailRead() { Fail("Ошибка чтения данных."); }

// A count from the file whose items take at least `minBytes` bytes each.
int32_t ReadCount(TBinXmlReader& reader, uint64_t minBytes) {
  const int32_t count = ReadCompactInt(reader);
  if (count < 0 || static_cast<uint64_t>(count) * minBytes > reader.Remaining()) FailRead();
  return count;
}

int32_t ReadNameId(TBinXmlReader& reader, const TXmlNameTable& names) {
  const int32_t id = ReadCompactInt(reader);
  if (id < 0 || id >= names.Count()) FailRead();
  return id;
}

template <class T>
T ReadFixed(TBinXmlReader& reader) {
  T value;
  reader.Read(&value, sizeof value);
  return value;
}

}  // namespace

void TBinXmlReader::ReadSlow(void* buffer, size_t count) {
  if (count > Remaining()) FailRead();
  auto* out = static_cast<uint8_t*>(buffer);
  for (;;) {
    const size_t part = std::min(count, static_cast<size_t>(end_ - cur_));
    if (part > 0) {
      std::memcpy(out, cur_, part);
      cur_ += part;
      out += part;
      count -= part;
    }
    if (count == 0) return;
    NextWindow();
  }
}

std::string TBinXmlReader::ReadText(size_t count) {
  if (count <= static_cast<size_t>(end_ - cur_)) {
    std::string text(reinterpret_cast<const char*>(cur_), count);
    cur_ += count;
    return text;
  }
  std::string text(count, '\0');
  ReadSlow(text.data(), count);
  return text;
}

void TBinXmlReader::ReadOptions() { options_ = ReadFixed<int32_t>(*this); }

TStrXmlReader::TStrXmlReader(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  SetWindow(bytes + std::min<size_t>(text.size(), 14), bytes + text.size());
  ReadOptions();
}

TStmXmlReader::TStmXmlReader(plat::TStream& stream, size_t bufferSize)
    : stream_(stream), buffer_(bufferSize > 0 ? bufferSize : 1) {
  const int64_t left = stream.Size() - stream.Position();
  available_ = left > 0 ? static_cast<uint64_t>(left) : 0;
  ReadOptions();
}

void TStmXmlReader::NextWindow() {
  const size_t want = static_cast<size_t>(std::min<uint64_t>(available_, buffer_.size()));
  stream_.ReadBuffer(buffer_.data(), want);
  available_ -= want;
  SetWindow(buffer_.data(), buffer_.data() + want);
}

std::string ReadBinaryString(TBinXmlReader& reader) {
  const int32_t length = ReadCompactInt(reader);
  if (length == 0) return {};
  if (length < 0 || static_cast<uint64_t>(length) > reader.Remaining()) {
    Fail("Ошибка чтения данных.\r\nLength = ", std::to_string(length));
  }
  return reader.ReadText(static_cast<size_t>(length));
}

std::u16string ReadBinaryWideString(TBinXmlReader& reader) {
  const int32_t length = ReadCount(reader, 2);
  std::u16string text(static_cast<size_t>(length), u'\0');
  for (auto& unit : text) unit = static_cast<char16_t>(ReadFixed<uint16_t>(reader));
  return text;
}

Variant ReadTypedValue(TBinXmlReader& reader) {
  const int32_t type = ReadCompactInt(reader);
  switch (type) {
    case plat::varEmpty: return Variant();
    case plat::varNull: return Variant::Null();
    case plat::varSmallint: return Variant::FromSmallint(ReadFixed<int16_t>(reader));
    case plat::varInteger: return Variant::FromInteger(ReadFixed<int32_t>(reader));
    case plat::varSingle: return Variant::FromSingle(ReadFixed<float>(reader));
    case plat::varDouble: return Variant::FromDouble(ReadFixed<double>(reader));
    case plat::varCurrency: return Variant::FromCurrency(plat::Currency{ReadFixed<int64_t>(reader)});
    case plat::varDate: return Variant::FromDate(ReadFixed<double>(reader));
    case plat::varOleStr: return Variant::FromOleStr(ReadBinaryWideString(reader));
    case plat::varBoolean: return Variant::FromBoolean(ReadFixed<uint16_t>(reader) != 0);
    case plat::varShortInt: return Variant::FromShortInt(ReadFixed<int8_t>(reader));
    case plat::varByte: return Variant::FromByte(ReadFixed<uint8_t>(reader));
    case plat::varWord: return Variant::FromWord(ReadFixed<uint16_t>(reader));
    case plat::varLongWord: return Variant::FromLongWord(ReadFixed<uint32_t>(reader));
    case plat::varInt64: return Variant::FromInt64(ReadFixed<int64_t>(reader));
    case plat::varString: return Variant::FromAnsi(ReadBinaryString(reader));
    case plat::varByteArray: {
      std::vector<uint8_t> bytes(static_cast<size_t>(ReadCount(reader, 1)));
      if (!bytes.empty()) reader.Read(bytes.data(), bytes.size());
      return Variant::FromBytes(std::move(bytes));
    }
    default:
      Fail("Ошибка чтения значения: некорректный тип.");
  }
}

void ReadNameTable(TBinXmlReader& reader, TXmlNameTable& table) {
  // Registering the names in id order rebuilds the table; a stored table
  // that does not come out exactly so (built-in names first, each name once,
  // the same buckets) would break later lookups, so it is refused. A table
  // written by this store always passes.
  const int32_t nameCount = ReadCount(reader, 2);  // a length and at least one byte each
  table.Reset(1);
  table.Reserve(nameCount);
  for (int32_t id = 0; id < nameCount; ++id) {
    if (table.GetID(ReadBinaryString(reader)) != id) FailRead();
  }
  if (table.Count() != nameCount) FailRead();
  const int32_t bucketCount = ReadCompactInt(reader);
  if (bucketCount < 1 || bucketCount > kMaxNameBuckets) FailRead();
  table.SetBucketCount(bucketCount);
  const TXmlNameTable::BucketLists buckets = table.Buckets();
  int32_t usedBuckets = 0;
  for (int32_t b = 0; b < bucketCount; ++b) usedBuckets += buckets.Size(b) > 0 ? 1 : 0;
  if (ReadCount(reader, 2) != usedBuckets) FailRead();
  int32_t previous = -1;
  for (int32_t i = 0; i < usedBuckets; ++i) {
    const int32_t index = ReadCompactInt(reader);
    if (index <= previous || index >= bucketCount) FailRead();
    previous = index;
    if (ReadCount(reader, 4) != static_cast<int32_t>(buckets.Size(index))) FailRead();
    for (int32_t at = buckets.offsets[index]; at < buckets.offsets[index + 1]; ++at) {
      if (ReadFixed<int32_t>(reader) != buckets.ids[at]) FailRead();
    }
  }
}

void ReadBinaryNodeBody(TBinXmlReader& reader, TXmlNode& node, int depth) {
  if (depth >= kMaxXmlNesting) Fail("Превышена допустимая глубина вложенности элементов");
  const TXmlNameTable& names = node.Names();
  const int32_t attrCount = ReadCount(reader, 2);
  auto& attrs = node.MutableAttributes();
  attrs.clear();
  attrs.reserve(static_cast<size_t>(attrCount));
  for (int32_t i = 0; i < attrCount; ++i) {
    const int32_t id = ReadNameId(reader, names);
    attrs.push_back(TXmlAttrData{id, ReadTypedValue(reader)});
  }
  const int32_t childCount = ReadCount(reader, 1);
  if (childCount > 0) ReadBinaryNodes(reader, node, childCount, depth);
}

void ReadBinaryNodes(TBinXmlReader& reader, TXmlNode& parent, int32_t count, int depth) {
  TXmlNameTable& names = parent.Names();
  TXmlNodeList& list = parent.ChildList();
  list.Clear();
  list.Reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    const auto type = ReadFixed<uint8_t>(reader);
    switch (type) {
      case NODE_ELEMENT: {
        Ptr<TXmlElement> element(new TXmlElement(names, ReadNameId(reader, names)));
        list.Insert(element.get(), -1);
        element->SetOwnValue(ReadTypedValue(reader));
        ReadBinaryNodeBody(reader, *element, depth + 1);
        break;
      }
      case NODE_TEXT: {
        Ptr<TXmlText> text(new TXmlText(names, Variant()));
        list.Insert(text.get(), -1);
        text->SetValue(ReadTypedValue(reader));
        break;
      }
      case NODE_CDATA_SECTION: {
        Ptr<TXmlNode> section(new TXmlCDATASection(names, ReadBinaryString(reader)));
        list.Insert(section.get(), -1);
        break;
      }
      case NODE_COMMENT: {
        Ptr<TXmlNode> comment(new TXmlComment(names, ReadBinaryString(reader)));
        list.Insert(comment.get(), -1);
        break;
      }
      case NODE_PROCESSING_INSTRUCTION: {
        const int32_t target = ReadNameId(reader, names);
        Ptr<TXmlProcessingInstruction> instruction(
            new TXmlProcessingInstruction(names, target, ReadBinaryString(reader)));
        list.Insert(instruction.get(), -1);
        ReadBinaryNodeBody(reader, *instruction, depth + 1);
        break;
      }
      default:
        Fail("Ошибка чтения двоичного XML: некорректный тип узла");
    }
  }
}

}  // namespace xml
