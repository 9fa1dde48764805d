// TLTDataObject: advertises a tree's formats, renders them through the tree,
// keeps media others store into it and answers the tree reference itself.
#include "tree/DataObject_win.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "tree/BaseLazyTree.h"

namespace lazytree {
namespace {

struct TLiveTrees {
  std::mutex lock;
  std::unordered_set<const TBaseLazyTree*> trees;
};

// Function-local static, so the registry is built on first use and is ready whatever order static
// objects start in.
TLiveTrees& LiveTrees() {
  static TLiveTrees live;
  return live;
}

// The canonical IUnknown of an object, for identity comparisons.
plat::ComPtr<IUnknown> Identity(IUnknown* object) {
  // A null object gives an empty result. Otherwise QueryInterface for IID_IUnknown fills it, and
  // COM returns the same pointer for every interface of one object, which is what makes the
  // identity comparison work.
  plat::ComPtr<IUnknown> result;
  if (object) object->QueryInterface(IID_IUnknown, result.put_void());
  return result;
}

}  // namespace

// Registering twice is harmless: the set keeps each address once, and one unregister removes it.
void RegisterLiveTree(TBaseLazyTree* tree) {
  const std::lock_guard guard(LiveTrees().lock);
  LiveTrees().trees.insert(tree);
}

void UnregisterLiveTree(TBaseLazyTree* tree) {
  const std::lock_guard guard(LiveTrees().lock);
  LiveTrees().trees.erase(tree);
}

bool IsLiveTree(const TBaseLazyTree* tree) {
  const std::lock_guard guard(LiveTrees().lock);
  // A null tree gives false without a lookup.
  return tree && LiveTrees().trees.count(tree) != 0;
}

// tymed is a bit mask, so the media only need to overlap: TYMED_HGLOBAL | TYMED_ISTREAM matches
// TYMED_HGLOBAL. The target device is compared by pointer, not by contents.
bool SameFormatEtc(const FORMATETC& a, const FORMATETC& b) {
  return a.cfFormat == b.cfFormat && a.ptd == b.ptd && a.dwAspect == b.dwAspect && a.lindex == b.lindex &&
         (a.tymed & b.tymed) != 0;
}

HRESULT ShareMedium(const STGMEDIUM& in, STGMEDIUM& out, IDataObject* dataObject, bool copyInMedium) {
  // Out starts as a shallow copy of In; each case below then decides what Out owns. Unknown media,
  // and media that cannot be copied when copying is asked, give DV_E_TYMED.
  out.tymed = in.tymed;
  out.hGlobal = in.hGlobal;  // the union's handle, whatever its type
  out.pUnkForRelease = in.pUnkForRelease;
  switch (in.tymed) {
    case TYMED_HGLOBAL:
      if (copyInMedium) {
        // GlobalSize can exceed the size first requested, so any slack is copied too and the copy
        // is never smaller than the source.
        const SIZE_T size = GlobalSize(in.hGlobal);
        HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        if (!copy) return E_OUTOFMEMORY;
        const void* source = GlobalLock(in.hGlobal);
        void* target = GlobalLock(copy);
        // Each lock that succeeded is undone and the new block freed before reporting failure.
        if (!source || !target) {
          if (source) GlobalUnlock(in.hGlobal);
          if (target) GlobalUnlock(copy);
          GlobalFree(copy);
          return E_OUTOFMEMORY;
        }
        std::memcpy(target, source, size);
        GlobalUnlock(copy);
        GlobalUnlock(in.hGlobal);
        out.hGlobal = copy;
      } else {
        // When shared, the receiver's ReleaseStgMedium releases this data object instead of
        // freeing the handle, so the block stays owned by the stored medium.
        out.pUnkForRelease = dataObject;
      }
      break;
    case TYMED_FILE: {
      // The name is always duplicated with its terminating null: "a.txt" is 6 wide characters, 12
      // bytes. CoTaskMemAlloc matches the CoTaskMemFree that ReleaseStgMedium uses for file names.
      const size_t bytes = (std::wcslen(in.lpszFileName) + 1) * sizeof(wchar_t);
      auto* name = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
      if (!name) return E_OUTOFMEMORY;
      std::memcpy(name, in.lpszFileName, bytes);
      out.lpszFileName = name;
      break;
    }
    case TYMED_ISTREAM:
    case TYMED_ISTORAGE:
      // Stream and storage share one union slot, so a single AddRef covers both; the receiver's
      // release balances it.
      if (in.pstm) in.pstm->AddRef();
      break;
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
      // No copy exists here for GDI or metafile handles, so a copying caller gets DV_E_TYMED.
      if (copyInMedium) return DV_E_TYMED;
      out.pUnkForRelease = dataObject;
      break;
    default: return DV_E_TYMED;
  }
  // Balances the Release that ReleaseStgMedium makes on Out's release object.
  if (out.pUnkForRelease) out.pUnkForRelease->AddRef();
  return S_OK;
}

HGLOBAL GlobalCopyOf(const void* data, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (!memory) return nullptr;
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return nullptr;
  }
  // With size zero a block is still allocated and the copy is skipped, so data is not read.
  if (size) std::memcpy(target, data, size);
  GlobalUnlock(memory);
  return memory;
}

HGLOBAL NewTreeDataBlock(std::span<const uint8_t> records) {
  // Keeps the record count within the 32-bit prefix. For example, 10 bytes of records give a
  // 14-byte block: the count 10 in the first 4 bytes, then the records.
  if (records.size() > UINT32_MAX - 4) return nullptr;
  std::vector<uint8_t> block(4 + records.size());
  const auto size = static_cast<uint32_t>(records.size());
  std::memcpy(block.data(), &size, 4);
  if (!records.empty()) std::memcpy(block.data() + 4, records.data(), records.size());
  return GlobalCopyOf(block.data(), block.size());
}

// Any failure gives null: no such format, another medium, or a block too short for a reference.
TBaseLazyTree* TreeFromDataObject(IDataObject* dataObject) {
  if (!dataObject) return nullptr;
  FORMATETC format{static_cast<CLIPFORMAT>(ReferenceClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                   TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(dataObject->GetData(&format, &medium))) return nullptr;
  TBaseLazyTree* result = nullptr;
  // The block must hold the 4-byte process id plus a pointer, 12 bytes on 64-bit.
  if (medium.tymed == TYMED_HGLOBAL && GlobalSize(medium.hGlobal) >= kTreeReferenceSize) {
    if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal))) {
      result = TBaseLazyTree::TreeFromReference(bytes, kTreeReferenceSize);
      GlobalUnlock(medium.hGlobal);
    }
  }
  // Released on every path once GetData succeeded, including when the block was rejected.
  ReleaseStgMedium(&medium);
  return result;
}

// ---- TEnumFormatEtc ----------------------------------------------------------------

TEnumFormatEtc::TEnumFormatEtc(TBaseLazyTree* tree, std::vector<FORMATETC> formats, size_t index)
    : tree_(tree), formats_(std::move(formats)), index_(index) {}

HRESULT TEnumFormatEtc::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC) {
    *object = static_cast<IEnumFORMATETC*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Starts at one per the member initialiser, so a new enumerator belongs to its creator.
ULONG TEnumFormatEtc::AddRef() { return ++refs_; }

ULONG TEnumFormatEtc::Release() {
  // The count is read before delete, so the return never touches freed members.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT TEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  // Copies at most count entries from the current position. With 3 formats, index 2 and count 4: n
  // is 1, index becomes 3, fetched is 1, result S_FALSE. A null buffer is accepted only when
  // nothing would be copied.
  const size_t n = std::min<size_t>(count, formats_.size() - index_);
  if (n > 0 && !formats) return E_POINTER;
  std::copy_n(formats_.begin() + static_cast<ptrdiff_t>(index_), n, formats);
  index_ += n;
  if (fetched) *fetched = static_cast<ULONG>(n);
  return n == count ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(ULONG count) {
  // Skipping past the end leaves the position unchanged.
  if (formats_.size() - index_ < count) return S_FALSE;
  index_ += count;
  return S_OK;
}

HRESULT TEnumFormatEtc::Reset() {
  index_ = 0;
  return S_OK;
}

// The clone gets its own copy of the list and the current position, so both advance independently.
HRESULT TEnumFormatEtc::Clone(IEnumFORMATETC** result) {
  if (!result) return E_POINTER;
  *result = new (std::nothrow) TEnumFormatEtc(tree_, formats_, index_);
  return *result ? S_OK : E_FAIL;
}

// ---- TLTDataObject -----------------------------------------------------------------

TLTDataObject::TLTDataObject(TBaseLazyTree* tree, bool forClipboard) : tree_(tree), forClipboard_(forClipboard) {
  // The advertised list is filled once, from the tree; SetData may append to it later.
  tree_->NativeClipboardFormats(formats_);
}

TLTDataObject::~TLTDataObject() {
  // A clipboard object going away ends the tree's pending copy or cut,
  // unless the tree itself is flushing the clipboard.
  if (forClipboard_ && IsLiveTree(tree_) && !tree_->HasState(TLazyTreeState::tsClipboardFlushing))
    tree_->CancelClipboardFlags();
  // Each stored medium that still holds data is released, dropping any references ShareMedium
  // added.
  for (TStoredMedium& stored : stored_) {
    const bool advertised = std::any_of(formats_.begin(), formats_.end(),
                                        [&](const FORMATETC& f) { return f.cfFormat == stored.Format; });
    if (advertised && stored.Medium.tymed != TYMED_NULL) ReleaseStgMedium(&stored.Medium);
  }
}

HRESULT TLTDataObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDataObject) {
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TLTDataObject::AddRef() { return ++refs_; }

ULONG TLTDataObject::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT TLTDataObject::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) {
  // The advise holder is made on the first DAdvise; before that, DUnadvise and EnumDAdvise return
  // failure codes.
  if (!adviseHolder_) {
    const HRESULT created = CreateDataAdviseHolder(adviseHolder_.put());
    if (FAILED(created)) return created;
  }
  return adviseHolder_->Advise(this, format, flags, sink, connection);
}

HRESULT TLTDataObject::DUnadvise(DWORD connection) {
  return adviseHolder_ ? adviseHolder_->Unadvise(connection) : E_NOTIMPL;
}

HRESULT TLTDataObject::EnumDAdvise(IEnumSTATDATA** result) {
  return adviseHolder_ ? adviseHolder_->EnumAdvise(result) : OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TLTDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // Only the get direction has an enumerator; otherwise, or when allocation fails, OLE_S_USEREG
  // sends the caller to the registry.
  if (direction == DATADIR_GET) {
    *result = new (std::nothrow) TEnumFormatEtc(tree_, formats_);
    if (*result) return S_OK;
  }
  return OLE_S_USEREG;
}

// Every format is reported as its own canonical form; the out parameter is not written.
HRESULT TLTDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return DATA_S_SAMEFORMATETC; }

HRESULT TLTDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

int TLTDataObject::FindFormat(const FORMATETC& format) const {
  for (size_t i = 0; i < formats_.size(); ++i) {
    // SameFormatEtc lets a request with several medium bits match the first entry sharing any of
    // them.
    if (SameFormatEtc(formats_[i], format)) return static_cast<int>(i);
  }
  return -1;
}

TLTDataObject::TStoredMedium* TLTDataObject::StoredMediumFor(CLIPFORMAT format) {
  for (TStoredMedium& stored : stored_) {
    // Matches the format number only; the first stored entry wins.
    if (stored.Format == format) return &stored;
  }
  return nullptr;
}

HRESULT TLTDataObject::QueryGetData(FORMATETC* format) {
  if (!format) return E_POINTER;
  // Of all entries with the asked format number, the first full match returns S_OK; otherwise the
  // last mismatch decides. A format offered only in HGLOBAL but asked as a stream gives
  // DV_E_TYMED; an unknown number gives DV_E_FORMATETC.
  HRESULT result = DV_E_FORMATETC;
  for (const FORMATETC& offered : formats_) {
    if (offered.cfFormat != format->cfFormat) continue;
    if ((offered.tymed & format->tymed) == 0) {
      result = DV_E_TYMED;
    } else if (offered.dwAspect != format->dwAspect) {
      result = DV_E_DVASPECT;
    } else if (offered.lindex != format->lindex) {
      result = DV_E_LINDEX;
    } else {
      return S_OK;
    }
  }
  return result;
}

HRESULT TLTDataObject::RenderReference(STGMEDIUM& medium) const {
  // No reference is handed out for a tree that is gone or is flushing the clipboard.
  if (!IsLiveTree(tree_) || tree_->HasState(TLazyTreeState::tsClipboardFlushing)) return E_FAIL;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, kTreeReferenceSize);
  if (!memory) return E_OUTOFMEMORY;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(memory));
  if (!bytes) {
    GlobalFree(memory);
    return E_OUTOFMEMORY;
  }
  // Layout per kTreeReferenceSize: the 4-byte process id, then the pointer's bytes.
  const uint32_t process = GetCurrentProcessId();
  const TBaseLazyTree* tree = tree_;
  std::memcpy(bytes, &process, 4);
  std::memcpy(bytes + 4, &tree, sizeof tree);
  GlobalUnlock(memory);
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = memory;
  // No release object, so the receiver frees the block itself through ReleaseStgMedium.
  medium.pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT TLTDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_POINTER;
  try {
    *medium = {};
    // Answered before QueryGetData, so the reference format need not be in the advertised list.
    if (format->cfFormat == ReferenceClipboardFormat()) return RenderReference(*medium);
    const HRESULT query = QueryGetData(format);
    if (query != S_OK) return query;
    const int index = FindFormat(*format);
    if (index < 0) return DV_E_FORMATETC;
    if (TStoredMedium* stored = StoredMediumFor(formats_[index].cfFormat);
        stored && stored->Medium.tymed != TYMED_NULL) {
      // A medium stored by SetData wins over rendering and is shared, not copied; where the medium
      // needs it, this object becomes the release object.
      return ShareMedium(stored->Medium, *medium, this, false);
    }
    // The tree may have gone while the clipboard kept this object.
    if (!IsLiveTree(tree_)) return E_FAIL;
    return tree_->RenderOLEData(*format, *medium, forClipboard_);
  } catch (...) {
    *medium = {};
    return E_FAIL;
  }
}

HRESULT TLTDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  if (!format || !medium) return E_POINTER;
  TStoredMedium* stored = nullptr;
  // An unknown format is appended to the advertised list with an empty stored slot.
  if (FindFormat(*format) < 0) {
    formats_.push_back(*format);
    stored_.push_back({format->cfFormat, {}});
    // The pointer into stored_ is used only within this call, before any further push_back.
    stored = &stored_.back();
  } else {
    stored = StoredMediumFor(format->cfFormat);
    if (stored) {
      // A replaced medium is released before the new one is stored.
      if (stored->Medium.tymed != TYMED_NULL) ReleaseStgMedium(&stored->Medium);
      stored->Medium = {};
    } else {
      // Advertised by the tree, not stored yet: this medium overrides it.
      stored_.push_back({format->cfFormat, {}});
      stored = &stored_.back();
    }
  }
  HRESULT result = S_OK;
  if (release) {
    // With release set, this object takes ownership of the caller's medium as is.
    stored->Medium = *medium;
  } else {
    // Without release, handle media are duplicated and GDI or metafile media are rejected.
    result = ShareMedium(*medium, stored->Medium, this, true);
    // A copy must not keep this very object alive.
    if (SUCCEEDED(result) && stored->Medium.pUnkForRelease &&
        Identity(stored->Medium.pUnkForRelease) == Identity(static_cast<IDataObject*>(this))) {
      // Comparing canonical IUnknowns catches this object however the caller passed it.
      stored->Medium.pUnkForRelease->Release();
      stored->Medium.pUnkForRelease = nullptr;
    }
  }
  // Advise sinks are told of the change.
  if (adviseHolder_) adviseHolder_->SendOnDataChange(this, 0, 0);
  return result;
}

}  // namespace lazytree
