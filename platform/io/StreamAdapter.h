// A COM stream (IStream) over one of our streams, for OLE data transfer.
#pragma once

#include <atomic>
#include <memory>

#include "platform/io/Stream.h"
#include "platform/win/WinApi.h"

#include <objidl.h>

namespace plat {

// Reference counted: the adapter deletes itself with its last Release, and
// an owned stream with it. It has no name (Stat gives none), cannot be
// cloned or locked, and grows but never shrinks through SetSize, since a
// stream has no way to shorten itself. No exception leaves a method: stream
// errors become STG_E_* results.
class TStreamAdapter final : public IStream {
 public:
  // A new adapter with one reference for the caller, as COM hands out
  // interfaces (a medium's pstm takes it over). The borrowed stream must
  // outlive the adapter.
  static IStream* Create(TStream& stream);
  static IStream* Create(std::unique_ptr<TStream> stream);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** outObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* outRead) override;
  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* outWritten) override;

  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                 ULARGE_INTEGER* outPosition) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* outRead,
                                   ULARGE_INTEGER* outWritten) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                       DWORD lockType) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                         DWORD lockType) override;
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* outStat, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Clone(IStream** outClone) override;

 private:
  TStreamAdapter(TStream& stream, std::unique_ptr<TStream> owned)
      : stream_(stream), owned_(std::move(owned)) {}
  ~TStreamAdapter() = default;

  TStream& stream_;
  std::unique_ptr<TStream> owned_;
  std::atomic<ULONG> references_{1};
};

}  // namespace plat
