// The binary XML encoding: signature, options, the name table and the node
// tree with typed values. Readers check every count, id and length against
// the table and the bytes that remain, so a damaged file gives a read error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/io/Stream.h"

namespace xml {

class TXmlNameTable;
class TXmlNode;
class TXmlNodeList;

// Bucket counts above this are refused when reading and never made.
inline constexpr int32_t kMaxNameBuckets = 1 << 20;

class TBinXmlReader {
 public:
  TBinXmlReader() = default;
  TBinXmlReader(const TBinXmlReader&) = delete;
  TBinXmlReader& operator=(const TBinXmlReader&) = delete;
  virtual ~TBinXmlReader() = default;

  // Raises "Ошибка чтения данных." when fewer bytes remain.
  void Read(void* buffer, size_t count);
  // Bytes not read yet; every count in the file is checked against it.
  virtual uint64_t Remaining() const = 0;
  int32_t Options() const { return options_; }

 protected:
  virtual void ReadBytes(void* buffer, size_t count) = 0;
  void ReadOptions();

 private:
  int32_t options_ = 0;
};

class TStrXmlReader final : public TBinXmlReader {
 public:
  // Skips the 14 bytes of the signature unchecked, then reads the options.
  explicit TStrXmlReader(const std::string& text);
  uint64_t Remaining() const override { return text_.size() - position_; }

 protected:
  void ReadBytes(void* buffer, size_t count) override;

 private:
  const std::string& text_;
  size_t position_;
};

class TStmXmlReader final : public TBinXmlReader {
 public:
  // The stream stands after the signature; the options are read at once.
  TStmXmlReader(plat::TStream& stream, size_t bufferSize = 65536);
  uint64_t Remaining() const override { return available_ + (end_ - position_); }

 protected:
  void ReadBytes(void* buffer, size_t count) override;

 private:
  void FillBuffer();

  plat::TStream& stream_;
  std::vector<uint8_t> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  uint64_t available_ = 0;  // still in the stream, past the buffer
};

class TBinXmlWriter {
 public:
  TBinXmlWriter(const TBinXmlWriter&) = delete;
  TBinXmlWriter& operator=(const TBinXmlWriter&) = delete;
  virtual ~TBinXmlWriter() = default;

  void Write(const void* data, size_t count);
  // Hands the buffered bytes on; call once the document is written.
  void Flush();

 protected:
  TBinXmlWriter(size_t bufferSize) { buffer_.reserve(bufferSize); }
  // Writes the signature and the options word.
  void WriteHeader(int32_t options);
  virtual void WriteOut(const void* data, size_t count) = 0;

 private:
  std::vector<uint8_t> buffer_;
};

class TStrXmlWriter final : public TBinXmlWriter {
 public:
  explicit TStrXmlWriter(int32_t options, size_t bufferSize = 65536);
  // Everything written, the buffered bytes included.
  std::string& Text();

 protected:
  void WriteOut(const void* data, size_t count) override { text_.append(static_cast<const char*>(data), count); }

 private:
  std::string text_;
};

class TStmXmlWriter final : public TBinXmlWriter {
 public:
  TStmXmlWriter(plat::TStream& stream, size_t bufferSize, int32_t options);

 protected:
  void WriteOut(const void* data, size_t count) override { stream_.WriteBuffer(data, count); }

 private:
  plat::TStream& stream_;
};

int32_t ReadCompactInt(TBinXmlReader& reader);
std::string ReadBinaryString(TBinXmlReader& reader);
std::u16string ReadBinaryWideString(TBinXmlReader& reader);
plat::Variant ReadTypedValue(TBinXmlReader& reader);
// Reads a stored table into `table`, replacing its names and buckets.
void ReadNameTable(TBinXmlReader& reader, TXmlNameTable& table);
void ReadBinaryNodeBody(TBinXmlReader& reader, TXmlNode& node, int depth = 0);
// Reads `count` child records into the child list of `parent`.
void ReadBinaryNodes(TBinXmlReader& reader, TXmlNode& parent, int32_t count, int depth);

void WriteCompactInt(TBinXmlWriter& writer, int32_t value);
void WriteBinaryString(TBinXmlWriter& writer, const std::string& text);
void WriteBinaryWideString(TBinXmlWriter& writer, const std::u16string& text);
void WriteTypedValue(TBinXmlWriter& writer, const plat::Variant& value);
void WriteNameTable(TBinXmlWriter& writer, const TXmlNameTable& table);
void WriteBinaryNodeBody(TBinXmlWriter& writer, TXmlNode& node);
void WriteBinaryNodes(TBinXmlWriter& writer, TXmlNode& parent);

}  // namespace xml
