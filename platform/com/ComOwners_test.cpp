// ComPtr reference counting and the owners of apartments, BSTRs, VARIANTs and
// safe arrays.
#include "platform/com/ComOwners.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/ComPtr.h"
#include "platform/com/OleErrors.h"

namespace plat {
namespace {

// Counts its references and is never freed by them, so a test can read the
// count after every owner has gone.
class Counted final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override {
    if (!IsEqualIID(riid, IID_IUnknown)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return --references; }
  ULONG references = 0;
};

TEST(ComPtr, CopiesAddRefAndMovesDoNot) {
  Counted object;
  {
    ComPtr<IUnknown> first(&object);
    EXPECT_EQ(object.references, 1u);
    ComPtr<IUnknown> copy = first;
    EXPECT_EQ(object.references, 2u);
    ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_EQ(object.references, 2u);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(moved == first);
    copy = moved;  // copy-assign into an empty pointer
    EXPECT_EQ(object.references, 3u);
    copy = copy;  // self-assignment keeps the count
    EXPECT_EQ(object.references, 3u);
    moved = nullptr;
    EXPECT_EQ(object.references, 2u);
  }
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtr, AttachAdoptsAndReleaseHandsBack) {
  Counted object;
  object.AddRef();  // the reference an out-parameter would hand over
  IUnknown* raw = nullptr;
  {
    ComPtr<IUnknown> adopted = ComPtr<IUnknown>::Attach(&object);
    EXPECT_EQ(object.references, 1u);
    raw = adopted.release();
    EXPECT_FALSE(adopted);
  }
  EXPECT_EQ(object.references, 1u);
  raw->Release();
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtr, PutFillsAnEmptyPointerAndAsQueries) {
  Counted object;
  {
    ComPtr<IUnknown> source(&object);
    ComPtr<IUnknown> out;
    ASSERT_EQ(source->QueryInterface(IID_PPV_ARGS(out.put())), S_OK);
    EXPECT_EQ(out.get(), &object);
    EXPECT_EQ(object.references, 2u);
    EXPECT_EQ(source.As<IUnknown>().get(), &object);
    EXPECT_FALSE(source.As<IErrorInfo>());  // not implemented: empty, no reference taken
    EXPECT_EQ(object.references, 2u);
    EXPECT_FALSE(ComPtr<IUnknown>().As<IUnknown>());
  }
  EXPECT_EQ(object.references, 0u);
}

// Each case runs on a thread of its own, whose apartment state it controls.
template <class Body>
void OnNewThread(Body body) {
  std::thread thread(body);
  thread.join();
}

TEST(ComInit, UninitialisesOnlyWhatItInitialised) {
  OnNewThread([] {
    ComInit first(COINIT_APARTMENTTHREADED);
    EXPECT_EQ(first.Result(), S_OK);
    {
      ComInit nested(COINIT_APARTMENTTHREADED);
      EXPECT_EQ(nested.Result(), S_FALSE);
      EXPECT_TRUE(nested.Succeeded());
      ComInit other(COINIT_MULTITHREADED);
      EXPECT_EQ(other.Result(), RPC_E_CHANGED_MODE);
      EXPECT_FALSE(other.Succeeded());
    }
    // Had the failed guard uninitialised, the apartment would be gone and
    // this would start a new one with S_OK.
    ComInit probe(COINIT_APARTMENTTHREADED);
    EXPECT_EQ(probe.Result(), S_FALSE);
  });
  OnNewThread([] {
    { ComInit once(COINIT_MULTITHREADED); }
    ComInit again(COINIT_APARTMENTTHREADED);  // the first one left no apartment behind
    EXPECT_EQ(again.Result(), S_OK);
  });
}

TEST(UniqueBstr, HoldsCountedUtf16Text) {
  const std::u16string text(u"Ёж\0end", 6);
  UniqueBstr bstr(text);
  EXPECT_EQ(SysStringLen(bstr.get()), 6u);
  EXPECT_EQ(bstr.View(), text);
  UniqueBstr moved(std::move(bstr));
  EXPECT_EQ(bstr.get(), nullptr);
  EXPECT_EQ(bstr.View(), u"");
  EXPECT_EQ(moved.View(), text);

  UniqueBstr out;
  *out.put() = SysAllocString(L"out");
  EXPECT_EQ(out.View(), u"out");
  out = std::move(moved);
  EXPECT_EQ(out.View(), text);
  BSTR raw = out.release();
  EXPECT_EQ(out.get(), nullptr);
  SysFreeString(raw);
  EXPECT_EQ(UniqueBstr(u"").View(), u"");
  EXPECT_NE(UniqueBstr(u"").get(), nullptr);
}

TEST(UniqueVariant, ClearsWhatItHoldsAndMovesOwnership) {
  UniqueVariant v;
  EXPECT_EQ(V_VT(&v.get()), VT_EMPTY);
  VARIANT* slot = v.put();
  V_VT(slot) = VT_BSTR;
  V_BSTR(slot) = SysAllocString(L"text");
  UniqueVariant moved(std::move(v));
  EXPECT_EQ(V_VT(&v.get()), VT_EMPTY);
  ASSERT_EQ(V_VT(&moved.get()), VT_BSTR);
  EXPECT_STREQ(V_BSTR(&moved.get()), L"text");

  VARIANT raw = moved.release();
  EXPECT_EQ(V_VT(&moved.get()), VT_EMPTY);
  EXPECT_EQ(V_VT(&raw), VT_BSTR);
  EXPECT_EQ(VariantClear(&raw), S_OK);

  UniqueVariant number;
  V_VT(number.put()) = VT_I4;
  number.reset();
  EXPECT_EQ(V_VT(&number.get()), VT_EMPTY);
}

TEST(SafeArrayOwners, LockLastsForTheGuardAndTheOwnerDestroys) {
  UniqueSafeArray array(SafeArrayCreateVector(VT_I4, 3, 2));
  ASSERT_NE(array.get(), nullptr);
  {
    SafeArrayAccess access(array.get());
    EXPECT_EQ(array.get()->cLocks, 1u);
    access.Data<LONG>()[0] = 10;
    access.Data<LONG>()[1] = 20;
    // Locked arrays cannot be destroyed: the guard must end first.
    EXPECT_EQ(SafeArrayDestroy(array.get()), DISP_E_ARRAYISLOCKED);
  }
  EXPECT_EQ(array.get()->cLocks, 0u);
  LONG value = 0;
  LONG index = 4;
  ASSERT_EQ(SafeArrayGetElement(array.get(), &index, &value), S_OK);
  EXPECT_EQ(value, 20);

  UniqueSafeArray moved(std::move(array));
  EXPECT_EQ(array.get(), nullptr);
  EXPECT_NE(moved.get(), nullptr);
  SAFEARRAY* raw = moved.release();
  EXPECT_EQ(SafeArrayDestroy(raw), S_OK);
}

TEST(SafeArrayOwners, LockingNothingRaises) {
  try {
    SafeArrayAccess access(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_INVALIDARG);
  }
}

}  // namespace
}  // namespace plat
