// The IDataObject a tree hands to the clipboard or to a drag, and the
// enumerator of its formats.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/ComPtr.h"

namespace lazytree {

class TBaseLazyTree;

// Same format number, target device pointer, aspect and index, and at least
// one medium type in common.
bool SameFormatEtc(const FORMATETC& a, const FORMATETC& b);

// Out takes In's medium; with `copyInMedium` the data is duplicated,
// otherwise the medium is shared and `dataObject` becomes its release object
// where the medium type has nothing of its own to keep it alive.
HRESULT ShareMedium(const STGMEDIUM& in, STGMEDIUM& out, IDataObject* dataObject, bool copyInMedium);

// A new moveable block of global memory holding a copy of `size` bytes;
// null when no block can be had.
HGLOBAL GlobalCopyOf(const void* data, size_t size);
// Node records in the global-memory form of the tree data format: their
// byte count (32 bits), then the records; null when no block can be had.
HGLOBAL NewTreeDataBlock(std::span<const uint8_t> records);

// A "Lazy Tree Reference": the source's process identifier (32 bits) and
// the tree's address, pointer-sized (64 bits here), little-endian.
inline constexpr size_t kTreeReferenceSize = 4 + sizeof(void*);

// The trees alive in this process: a reference is followed only to one of
// them, so a stale or forged address is never used.
void RegisterLiveTree(TBaseLazyTree* tree);
void UnregisterLiveTree(TBaseLazyTree* tree);
bool IsLiveTree(const TBaseLazyTree* tree);

class TEnumFormatEtc final : public IEnumFORMATETC {
 public:
  TEnumFormatEtc(TBaseLazyTree* tree, std::vector<FORMATETC> formats, size_t index = 0);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** result) override;

 private:
  ~TEnumFormatEtc() = default;
  std::atomic<ULONG> refs_{1};
  TBaseLazyTree* tree_;
  std::vector<FORMATETC> formats_;
  size_t index_;
};

class TLTDataObject : public IDataObject {
 public:
  // One reference for the caller.
  TLTDataObject(TBaseLazyTree* tree, bool forClipboard);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** result) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;

  TBaseLazyTree* Tree() const { return tree_; }
  bool ForClipboard() const { return forClipboard_; }
  const std::vector<FORMATETC>& Formats() const { return formats_; }

 protected:
  virtual ~TLTDataObject();

 private:
  struct TStoredMedium {
    CLIPFORMAT Format = 0;
    STGMEDIUM Medium{};
  };
  // The index of the first advertised format equal to `format`; -1 when none.
  int FindFormat(const FORMATETC& format) const;
  TStoredMedium* StoredMediumFor(CLIPFORMAT format);
  HRESULT RenderReference(STGMEDIUM& medium) const;

  std::atomic<ULONG> refs_{1};
  TBaseLazyTree* tree_;
  bool forClipboard_;
  std::vector<FORMATETC> formats_;
  std::vector<TStoredMedium> stored_;
  plat::ComPtr<IDataAdviseHolder> adviseHolder_;
};

// The tree a "Lazy Tree Reference" in `dataObject` names, when it came from
// this process; null otherwise.
TBaseLazyTree* TreeFromDataObject(IDataObject* dataObject);

}  // namespace lazytree
