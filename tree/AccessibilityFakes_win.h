// Test fakes of the accessibility interfaces: reference-counted COM
// objects, an accessible object with no behaviour and a provider that
// answers every tree with one object and records whom it was asked for.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <vector>

#include "platform/com/ComPtr.h"
#include "tree/AccessibilityFactory_win.h"

namespace lazytree::test {

// Reference counting the COM way; objects start with one reference, the
// test's, and delete themselves at the last Release.
template <class Interface>
class Counted : public Interface {
 public:
  // Virtual so that the delete in Release runs the derived class's destructor.
  virtual ~Counted() = default;
  // The current count, so a test can check that a call took or gave back exactly one reference.
  LONG refs() const { return refs_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only IUnknown and the interface the derived class names through Iid are answered; *out was
    // nulled above, so a refused query leaves null behind.
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, Iid())) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    // A successful query hands out a new reference for the caller to release.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The result of the decrement is returned instead of refs_, because the object may be deleted
    // on the next line; the interlocked calls keep the count exact across threads.
    const LONG refs = InterlockedDecrement(&refs_);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

 protected:
  // The one interface besides IUnknown that QueryInterface answers for this class.
  virtual REFIID Iid() const = 0;

 private:
  // Starts at 1 for the creating test's reference, so a first Release without an AddRef deletes
  // the object.
  LONG refs_ = 1;
};

// An accessible object that only needs an identity here.
class FakeAccessible final : public Counted<IAccessible> {
 public:
  // Every IDispatch and IAccessible method returns E_NOTIMPL: only the object's identity and its
  // reference count are used.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG*, LONG*, LONG*, LONG*, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  REFIID Iid() const override { return IID_IAccessible; }
};

// Answers every tree with its one object (or nothing, or a failure) and
// records whom it was asked for.
class FakeProvider final : public Counted<ILTAccessibilityProvider> {
 public:
  // A null answer makes every request give null and S_FALSE; otherwise each request returns
  // result.
  explicit FakeProvider(IAccessible* answer, HRESULT result = S_OK) : answer_(answer), result_(result) {}

  // Each call appends `tree` to asked, duplicates included, so a test sees how often and in what
  // order trees were asked. With an answer, the caller gets it with one added reference even when
  // result_ is a failure code; without one it gets null and S_FALSE whatever result_ holds.
  HRESULT STDMETHODCALLTYPE CreateAccessible(TBaseLazyTree* tree, IAccessible** accessible) override {
    asked.push_back(tree);
    *accessible = answer_.get();
    if (*accessible) (*accessible)->AddRef();
    return answer_ ? result_ : S_FALSE;
  }

  std::vector<TBaseLazyTree*> asked;

 protected:
  REFIID Iid() const override { return IID_ILTAccessibilityProvider; }

 private:
  plat::ComPtr<IAccessible> answer_;
  HRESULT result_;
};

}  // namespace lazytree::test
