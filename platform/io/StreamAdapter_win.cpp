// The COM stream methods of the stream adapter, each turning stream errors
// into storage error codes.
#include "platform/io/StreamAdapter.h"

#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

// Bounds CopyTo's buffer: a copy of any length moves through one 64 KiB buffer, read and written
// piece by piece.
constexpr ULONG kCopyChunk = 64 * 1024;

}  // namespace

// Borrowed: owned_ stays null, so deleting the adapter leaves the stream alone.
IStream* TStreamAdapter::Create(TStream& stream) { return new TStreamAdapter(stream, nullptr); }

// The reference is taken before the move empties the unique_ptr; after the move, stream is null
// and can no longer be dereferenced.
IStream* TStreamAdapter::Create(std::unique_ptr<TStream> stream) {
  TStream& borrowed = *stream;
  return new TStreamAdapter(borrowed, std::move(stream));
}

// The three accepted IIDs are IStream and its bases, so one static_cast to IStream* serves them
// all.
HRESULT TStreamAdapter::QueryInterface(REFIID iid, void** outObject) {
  if (outObject == nullptr) return E_POINTER;
  if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(ISequentialStream)) ||
      IsEqualIID(iid, __uuidof(IStream))) {
    *outObject = static_cast<IStream*>(this);
    // COM counts each pointer handed out, and the caller releases it later.
    AddRef();
    return S_OK;
  }
  *outObject = nullptr;
  // On refusal, *outObject is set to null so the caller holds no stale pointer.
  return E_NOINTERFACE;
}

// Atomic, so references taken on different threads are not lost.
ULONG TStreamAdapter::AddRef() { return ++references_; }

// The count is kept in a local because after delete this no member may be read; deleting also
// destroys owned_, freeing an owned stream.
ULONG TStreamAdapter::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// The function-try-block turns any stream exception into STG_E_READFAULT; *outRead is cleared
// first so a failure reports 0 bytes.
HRESULT TStreamAdapter::Read(void* buffer, ULONG count, ULONG* outRead) try {
  if (outRead != nullptr) *outRead = 0;
  if (buffer == nullptr) return STG_E_INVALIDPOINTER;
  // A short read, including 0 at the end, is still S_OK; got never exceeds count, so the ULONG
  // cast below cannot truncate.
  const size_t got = stream_.Read(buffer, count);
  if (outRead != nullptr) *outRead = static_cast<ULONG>(got);
  return S_OK;
} catch (...) {
  return STG_E_READFAULT;
}

// The count is cleared first; a short write such as a handle stream's 0 gives STG_E_MEDIUMFULL
// with the bytes written, while an exception gives STG_E_CANTSAVE.
HRESULT TStreamAdapter::Write(const void* buffer, ULONG count, ULONG* outWritten) try {
  if (outWritten != nullptr) *outWritten = 0;
  if (buffer == nullptr) return STG_E_INVALIDPOINTER;
  const size_t put = stream_.Write(buffer, count);
  if (outWritten != nullptr) *outWritten = static_cast<ULONG>(put);
  return put < count ? STG_E_MEDIUMFULL : S_OK;
} catch (...) {
  return STG_E_CANTSAVE;
}

// An unknown origin returns before the stream is touched; a seek the stream rejects raises, and
// that exception becomes STG_E_INVALIDFUNCTION.
HRESULT TStreamAdapter::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* outPosition) try {
  SeekOrigin from;
  switch (origin) {
    case STREAM_SEEK_SET: from = SeekOrigin::Begin; break;
    case STREAM_SEEK_CUR: from = SeekOrigin::Current; break;
    case STREAM_SEEK_END: from = SeekOrigin::End; break;
    default: return STG_E_INVALIDFUNCTION;
  }
  const int64_t position = stream_.Seek(move.QuadPart, from);
  if (outPosition != nullptr) outPosition->QuadPart = static_cast<ULONGLONG>(position);
  return S_OK;
} catch (...) {
  return STG_E_INVALIDFUNCTION;
}

// Sizes above INT64_MAX are refused, since they cannot be cast to the signed size.
HRESULT TStreamAdapter::SetSize(ULARGE_INTEGER newSize) try {
  const int64_t size = stream_.Size();
  if (newSize.QuadPart > static_cast<ULONGLONG>(INT64_MAX)) return STG_E_INVALIDFUNCTION;
  const auto wanted = static_cast<int64_t>(newSize.QuadPart);
  if (wanted == size) return S_OK;
  // Shrinking is refused because TStream offers no way to truncate.
  if (wanted < size) return STG_E_INVALIDFUNCTION;
  // A zero byte at the new end grows the stream; the gap reads as zeros.
  const int64_t position = stream_.Position();
  // wanted > size >= 0, so wanted - 1 is at least 0; growing 2 to 5 seeks to 4 and writes one zero
  // there.
  stream_.Seek(wanted - 1, SeekOrigin::Begin);
  const uint8_t zero = 0;
  const size_t put = stream_.Write(&zero, 1);
  // Restores the caller's position so that SetSize does not move it.
  stream_.SetPosition(position);
  return put == 1 ? S_OK : STG_E_MEDIUMFULL;
} catch (...) {
  // Any exception from seeking or writing, such as a read-only stream's refusal, reports
  // STG_E_MEDIUMFULL.
  return STG_E_MEDIUMFULL;
}

HRESULT TStreamAdapter::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* outRead,
                               ULARGE_INTEGER* outWritten) try {
  if (target == nullptr) return STG_E_INVALIDPOINTER;
  ULONGLONG read = 0, written = 0;
  HRESULT result = S_OK;
  std::vector<uint8_t> buffer(kCopyChunk);
  // Stops early at the end of the source (Read gives 0), on a failed target write, or on a short
  // one.
  while (read < count.QuadPart) {
    const ULONGLONG left = count.QuadPart - read;
    // Asks for the smaller of what is left and one chunk: a count of 100 asks for 100 bytes.
    const ULONG ask = left < kCopyChunk ? static_cast<ULONG>(left) : kCopyChunk;
    const size_t got = stream_.Read(buffer.data(), ask);
    if (got == 0) break;
    read += got;
    ULONG put = 0;
    result = target->Write(buffer.data(), static_cast<ULONG>(got), &put);
    // Bytes the target accepted are counted even when its Write fails, so outWritten can fall
    // short of outRead.
    written += put;
    if (FAILED(result)) break;
    // A target that takes fewer bytes without failing is treated as full.
    if (put < got) {
      result = STG_E_MEDIUMFULL;
      break;
    }
  }
  if (outRead != nullptr) outRead->QuadPart = read;
  if (outWritten != nullptr) outWritten->QuadPart = written;
  return result;
} catch (...) {
  // An exception from reading or from allocating the buffer lands here, and outRead and outWritten
  // are then left unset.
  return STG_E_READFAULT;
}

// Changes reach the stream at once: there is nothing to commit or revert.
HRESULT TStreamAdapter::Commit(DWORD) { return S_OK; }
HRESULT TStreamAdapter::Revert() { return S_OK; }

// Locking is not offered; UnlockRegion refuses the same way.
HRESULT TStreamAdapter::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT TStreamAdapter::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT TStreamAdapter::Stat(STATSTG* outStat, DWORD) try {
  if (outStat == nullptr) return STG_E_INVALIDPOINTER;
  // Zeroing leaves pwcsName null and the times zero whatever the flags, so the caller has no name
  // to free.
  std::memset(outStat, 0, sizeof *outStat);
  outStat->type = STGTY_STREAM;
  outStat->cbSize.QuadPart = static_cast<ULONGLONG>(stream_.Size());
  return S_OK;
} catch (...) {
  // Size can raise, for example on a handle that cannot seek.
  return STG_E_ACCESSDENIED;
}

// Cloning is not offered; the out pointer is cleared when given, so the caller is not left with a
// stale value.
HRESULT TStreamAdapter::Clone(IStream** outClone) {
  if (outClone != nullptr) *outClone = nullptr;
  return E_NOTIMPL;
}

}  // namespace plat
