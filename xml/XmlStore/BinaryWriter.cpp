// Writing binary XML through a 64 KB buffer.
#include <cstring>

#include "xml/XmlStore.h"
#include "xml/XmlStore/BinaryXml.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

using plat::Variant;

namespace {

template <class T>
void WriteFixed(TBinXmlWriter& writer, T value) {
  writer.Write(&value, sizeof value);
}

}  // namespace

void TBinXmlWriter::Write(const void* data, size_t count) {
  if (buffer_.size() + count <= buffer_.capacity()) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    return;
  }
  Flush();
  WriteOut(data, count);
}

void TBinXmlWriter::Flush() {
  if (buffer_.empty()) return;
  WriteOut(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void TBinXmlWriter::WriteHeader(int32_t options) {
  Write(BinaryXmlSignature.data(), BinaryXmlSignature.size());
  WriteFixed(*this, options);
}

TStrXmlWriter::TStrXmlWriter(int32_t options, size_t bufferSize) : TBinXmlWriter(bufferSize) {
  WriteHeader(options);
}

std::string& TStrXmlWriter::Text() {
  Flush();
  return text_;
}

TStmXmlWriter::TStmXmlWriter(plat::TStream& stream, size_t bufferSize, int32_t options)
    : TBinXmlWriter(bufferSize), stream_(stream) {
  WriteHeader(options);
}

void WriteCompactInt(TBinXmlWriter& writer, int32_t value) {
  if (value >= 0 && value <= 127) {
    WriteFixed(writer, static_cast<uint8_t>(value));
  } else if (value >= 128 && value <= 0x7EFF) {
    const uint8_t bytes[2] = {static_cast<uint8_t>((value >> 8) | 0x80), static_cast<uint8_t>(value & 0xFF)};
    writer.Write(bytes, 2);
  } else {
    WriteFixed(writer, uint8_t{0xFF});
    WriteFixed(writer, value);
  }
}

void WriteBinaryString(TBinXmlWriter& writer, std::string_view text) {
  WriteCompactInt(writer, static_cast<int32_t>(text.size()));
  if (!text.empty()) writer.Write(text.data(), text.size());
}

void WriteBinaryWideString(TBinXmlWriter& writer, const std::u16string& text) {
  WriteCompactInt(writer, static_cast<int32_t>(text.size()));
  for (char16_t unit : text) WriteFixed(writer, static_cast<uint16_t>(unit));
}

void WriteTypedValue(TBinXmlWriter& writer, const Variant& value) {
  const uint16_t type = value.Type();
  switch (type) {
    case plat::varEmpty:
    case plat::varNull:
    case plat::varSmallint:
    case plat::varInteger:
    case plat::varSingle:
    case plat::varDouble:
    case plat::varDate:
    case plat::varCurrency:
    case plat::varOleStr:
    case plat::varBoolean:
    case plat::varShortInt:
    case plat::varByte:
    case plat::varWord:
    case plat::varLongWord:
    case plat::varInt64:
    case plat::varString:
    case plat::varByteArray:
      break;
    default:
      Fail("Ошибка записи значения: некорректный тип.");
  }
  WriteCompactInt(writer, type);
  switch (type) {
    case plat::varSmallint: return WriteFixed(writer, static_cast<int16_t>(value.AsRawInteger()));
    case plat::varInteger: return WriteFixed(writer, static_cast<int32_t>(value.AsRawInteger()));
    case plat::varSingle: return WriteFixed(writer, static_cast<float>(value.AsRawFloat()));
    case plat::varDouble:
    case plat::varDate: return WriteFixed(writer, value.AsRawFloat());
    case plat::varCurrency: return WriteFixed(writer, value.AsRawCurrency().scaled);
    case plat::varOleStr: return WriteBinaryWideString(writer, value.AsRawWide());
    case plat::varBoolean: return WriteFixed(writer, static_cast<uint16_t>(value.AsRawInteger() != 0 ? 0xFFFF : 0));
    case plat::varShortInt: return WriteFixed(writer, static_cast<int8_t>(value.AsRawInteger()));
    case plat::varByte: return WriteFixed(writer, static_cast<uint8_t>(value.AsRawInteger()));
    case plat::varWord: return WriteFixed(writer, static_cast<uint16_t>(value.AsRawInteger()));
    case plat::varLongWord: return WriteFixed(writer, static_cast<uint32_t>(value.AsRawInteger()));
    case plat::varInt64: return WriteFixed(writer, static_cast<int64_t>(value.AsRawInteger()));
    case plat::varString: return WriteBinaryString(writer, value.AsRawAnsi());
    case plat::varByteArray: {
      const auto& bytes = value.AsRawBytes();
      WriteCompactInt(writer, static_cast<int32_t>(bytes.size()));
      if (!bytes.empty()) writer.Write(bytes.data(), bytes.size());
      return;
    }
    default:
      return;  // empty and null carry no payload
  }
}

void WriteTypedValue(TBinXmlWriter& writer, const TXmlValue& value) {
  if (!value.IsText()) return WriteTypedValue(writer, value.ToVariant());
  WriteCompactInt(writer, plat::varString);
  WriteBinaryString(writer, value.TextView());
}

void WriteNameTable(TBinXmlWriter& writer, const TXmlNameTable& table) {
  WriteCompactInt(writer, table.Count());
  for (int32_t id = 0; id < table.Count(); ++id) WriteBinaryString(writer, table.NameOf(id));
  WriteCompactInt(writer, table.BucketCount());
  const TXmlNameTable::BucketLists buckets = table.Buckets();
  int32_t used = 0;
  for (int32_t b = 0; b < table.BucketCount(); ++b) used += buckets.Size(b) > 0 ? 1 : 0;
  WriteCompactInt(writer, used);
  for (int32_t b = 0; b < table.BucketCount(); ++b) {
    if (buckets.Size(b) == 0) continue;
    WriteCompactInt(writer, b);
    WriteCompactInt(writer, static_cast<int32_t>(buckets.Size(b)));
    for (int32_t at = buckets.offsets[b]; at < buckets.offsets[b + 1]; ++at) WriteFixed(writer, buckets.ids[at]);
  }
}

void WriteBinaryNodeBody(TBinXmlWriter& writer, TXmlNode& node) {
  WriteCompactInt(writer, static_cast<int32_t>(node.Attributes().size()));
  for (const auto& attr : node.Attributes()) {
    WriteCompactInt(writer, attr.nameId);
    WriteTypedValue(writer, attr.value);
  }
  WriteCompactInt(writer, node.Children() ? node.Children()->Size() : 0);
  WriteBinaryNodes(writer, node);
}

void WriteBinaryNodes(TBinXmlWriter& writer, TXmlNode& parent) {
  TXmlNodeList* children = parent.Children();
  if (!children) return;
  for (int32_t i = 0; i < children->Size(); ++i) {
    TXmlNode& child = *children->At(i);
    const int32_t type = child.NodeType();
    switch (type) {
      case NODE_ELEMENT: {
        auto& element = static_cast<TXmlElement&>(child);
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteCompactInt(writer, element.NodeNameID());
        if (element.HasChildItems()) {
          WriteTypedValue(writer, Variant());
        } else {
          WriteTypedValue(writer, element.OwnValue());
        }
        WriteBinaryNodeBody(writer, element);
        break;
      }
      case NODE_TEXT:
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteTypedValue(writer, static_cast<TXmlText&>(child).Value());
        break;
      case NODE_CDATA_SECTION:
      case NODE_COMMENT:
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteBinaryString(writer, static_cast<TXmlCharacterData&>(child).Data());
        break;
      case NODE_PROCESSING_INSTRUCTION:
        WriteFixed(writer, static_cast<uint8_t>(type));
        WriteCompactInt(writer, child.NodeNameID());
        WriteBinaryString(writer, static_cast<TXmlProcessingInstruction&>(child).Data());
        WriteBinaryNodeBody(writer, child);
        break;
      default:
        Fail("Ошибка записи двоичного XML: некорректный тип узла");
    }
  }
}

}  // namespace xml
