// Tests of the interface list holding real IUnknown objects.
#include "platform/lists/InterfaceList.h"

#include <gtest/gtest.h>

#include "platform/win/WinApi.h"

#include <unknwn.h>

namespace plat {
namespace {

// A minimal COM object that deletes itself at its last Release and counts
// how many of its kind are alive.
class Unknown final : public IUnknown {
 public:
  static inline int alive = 0;
  Unknown() { ++alive; }
  ~Unknown() { --alive; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown)) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG refs = InterlockedDecrement(&refs_);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

 private:
  LONG refs_ = 1;
};

TEST(InterfaceListWin, TheListKeepsComObjectsAliveUntilTheirEntriesGo) {
  {
    TInterfaceList<IUnknown> list;
    IUnknown* first = new Unknown;
    list.Add(first);
    list.Add(new Unknown);
    list.Items(1)->Release();  // the creator's reference: now only the list holds it
    first->Release();
    EXPECT_EQ(Unknown::alive, 2);

    IUnknown* asked = nullptr;
    ASSERT_EQ(list.Items(0)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&asked)), S_OK);
    list.Delete(0);
    EXPECT_EQ(Unknown::alive, 2);  // still held by `asked`
    asked->Release();
    EXPECT_EQ(Unknown::alive, 1);
  }
  EXPECT_EQ(Unknown::alive, 0);
}

}  // namespace
}  // namespace plat
