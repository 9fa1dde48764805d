// The simple XML document: loading and saving through the text streams,
// files and strings, value encoding and progress.
#include <algorithm>

#include "platform/text/CodePage.h"
#include "storage/LibPlainXml.h"

namespace storage {
namespace {

std::unique_ptr<TLibStringStream> ReadingStream(plat::TStream& bytes, TStringStreamEncoding encoding) {
  switch (encoding) {
    case sseAnsi:
      return std::make_unique<TLibAnsiStream>(&bytes);
    case sseUtf8:
      return std::make_unique<TLibUTF8Stream>(&bytes);
    case sseUtf16:
      return std::make_unique<TLibUTF16Stream>(&bytes);
    default:
      return std::make_unique<TLibAutoStream>(&bytes);
  }
}

std::unique_ptr<TLibStringStream> WritingStream(plat::TStream& bytes, TStringStreamEncoding encoding) {
  switch (encoding) {
    case sseUtf8:
      return std::make_unique<TLibUTF8Stream>(&bytes);
    case sseUtf16:
      return std::make_unique<TLibUTF16Stream>(&bytes);
    default:
      return std::make_unique<TLibAnsiStream>(&bytes);
  }
}

}  // namespace

TLibPlainXML::TLibPlainXML()
    : root_(std::make_unique<TLibPlainXMLElemClassic>(nullptr)), prolog_(std::make_unique<TLibPlainXMLElemsProlog>()) {
  root_->owningDocument_ = this;
}

TLibPlainXML::~TLibPlainXML() = default;

// Root and prolog are emptied before any byte is read, so a load that throws leaves the document
// empty or partly filled rather than holding the old content. With OnDecodeStream set, the hook
// must write the decoded bytes into the memory stream, which is then read from its start.
void TLibPlainXML::LoadFromStream(plat::TStream& stream, TStringStreamEncoding encoding) {
  root_->Clear();
  prolog_->Clear();
  if (OnDecodeStream) {
    plat::TMemoryStream decoded;
    OnDecodeStream(*this, stream, decoded);
    // The hook's writes leave the memory stream positioned at its end; without rewinding, the
    // reader would find no bytes to parse.
    decoded.SetPosition(0);
    LoadFromBytes(decoded, encoding);
  } else {
    LoadFromBytes(stream, encoding);
  }
}

void TLibPlainXML::LoadFromBytes(plat::TStream& bytes, TStringStreamEncoding encoding) {
  const std::unique_ptr<TLibStringStream> text = ReadingStream(bytes, encoding);
  // The byte-order mark is consumed before parsing so it is never read as document text.
  text->ReadBom();
  ReportLoadProgress(*text);
  // Prolog first, then the root element, matching their order in the text.
  prolog_->LoadFromStringStream(*text, this);
  root_->LoadFromStringStream(*text, this, 0);
  ReportLoadProgress(*text);
}

void TLibPlainXML::LoadFromFile(const std::u16string& fileName, TStringStreamEncoding encoding) {
  plat::TMemoryStream content;
  {
    // The file is copied whole into memory in 64 KiB chunks and closed at the end of this block,
    // so it stays locked against writers only while it is copied, not while it is parsed.
    plat::TFileStream file(plat::WideToAnsi(fileName), plat::FileMode::OpenRead, plat::FileShare::DenyWrite);
    std::vector<uint8_t> chunk(1 << 16);
    for (size_t n; (n = file.Read(chunk.data(), chunk.size())) > 0;) content.WriteBuffer(chunk.data(), n);
  }
  content.SetPosition(0);
  LoadFromStream(content, encoding);
}

void TLibPlainXML::LoadFromString(std::string_view text) {
  plat::TStringStream stream{std::string(text)};
  LoadFromStream(stream, sseAuto);
}

void TLibPlainXML::SaveToStream(plat::TStream& stream, TStringStreamEncoding encoding) {
  // With OnEncodeStream set, the hook receives the complete serialized bytes from their start and
  // must write its result into the caller's stream.
  if (OnEncodeStream) {
    plat::TMemoryStream written;
    SaveToBytes(written, encoding);
    written.SetPosition(0);
    OnEncodeStream(*this, written, stream);
  } else {
    SaveToBytes(stream, encoding);
  }
}

void TLibPlainXML::SaveToBytes(plat::TStream& bytes, TStringStreamEncoding encoding) {
  // sseAuto has no meaning when writing, so it is replaced by the document's default before the
  // writer is chosen.
  if (encoding == sseAuto) encoding = defaultEncoding_;
  const std::unique_ptr<TLibStringStream> text = WritingStream(bytes, encoding);
  text->WriteBom();
  // The total counts every node under the root plus the root itself, plus each prolog item. For
  // example, a root with two leaf children and a one-item prolog gives 3 + 1 = 4.
  saveTotal_ = root_->ChildsCount() + prolog_->Count();
  saveCurrent_ = 0;
  if (OnSaveProgress) OnSaveProgress(*this, 0, saveTotal_);
  // FindHeader adds a header named "xml" to the prolog when none exists, and that header stays in
  // the document after saving.
  if (!HasOption(sxoDoNotSaveProlog)) {
    prolog_->FindHeader();
    prolog_->SaveToStringStream(*text, this);
  }
  root_->SaveToStringStream(*text, u"", this);
  if (OnSaveProgress) OnSaveProgress(*this, saveTotal_, saveTotal_);
  // Pushes any text still buffered in the writer out to bytes before the writer is destroyed.
  text->Flush();
}

void TLibPlainXML::SaveToFile(const std::u16string& fileName, TStringStreamEncoding encoding) {
  // Truncating the file first would leave it empty or cut short when the
  // save fails part-way; the new text replaces it only once it is whole.
  plat::WriteFileAtomically(plat::WideToAnsi(fileName), [&](plat::TStream& file) { SaveToStream(file, encoding); });
}

std::string TLibPlainXML::SaveToString() {
  plat::TStringStream stream;
  // sseAuto resolves to defaultEncoding_ in SaveToBytes.
  SaveToStream(stream, sseAuto);
  return stream.DataString();
}

// The name is stored before loading, so a load that throws still leaves the new name in place.
void TLibPlainXML::SetFileName(const std::u16string& fileName) {
  fileName_ = fileName;
  LoadFromFile(fileName, sseAuto);
}

// The OnEncodeValue hook runs first, even when neither encoding option is set. Full mode also
// encodes characters from 0x0402 up. For example, "a<b" with only sxoAutoEncodeEntity goes through
// EncodeEntities, while "abc" is returned untouched in either mode.
void TLibPlainXML::EncodeValue(std::u16string& text) {
  if (OnEncodeValue) OnEncodeValue(*this, text);
  const bool full = HasOption(sxoAutoEncodeValue);
  if (!full && !HasOption(sxoAutoEncodeEntity)) return;
  // Most values hold nothing to encode: they are left as they are.
  const bool needed = std::any_of(text.begin(), text.end(), [full](char16_t c) {
    return c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>' || (full && c >= 0x0402);
  });
  if (needed) text = full ? EncodeValueFull(text) : EncodeEntities(text);
}

void TLibPlainXML::ReportLoadProgress(int64_t position, int64_t total) {
  if (OnLoadProgress) OnLoadProgress(*this, position, total);
}

// The counter advances only while a save handler is attached.
void TLibPlainXML::ReportSaveProgress() {
  if (!OnSaveProgress) return;
  ++saveCurrent_;
  OnSaveProgress(*this, saveCurrent_, saveTotal_);
}

}  // namespace storage
