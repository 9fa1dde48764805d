// The accessibility registry with fake providers and accessible objects.
#include "tree/AccessibilityFactory_win.h"

#include <gtest/gtest.h>

#include <vector>

namespace lazytree {
namespace {

// Reference counting the COM way; objects start with one reference, the
// test's, and delete themselves at the last Release.
template <class Interface>
class Counted : public Interface {
 public:
  virtual ~Counted() = default;
  LONG refs() const { return refs_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, Iid())) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG refs = InterlockedDecrement(&refs_);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

 protected:
  virtual REFIID Iid() const = 0;

 private:
  LONG refs_ = 1;
};

// An accessible object that only needs an identity here.
class FakeAccessible final : public Counted<IAccessible> {
 public:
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
  explicit FakeProvider(IAccessible* answer, HRESULT result = S_OK) : answer_(answer), result_(result) {}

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

// The tree is opaque to the registry: any distinct address stands for one.
TBaseLazyTree* Tree() {
  static int tree;
  return reinterpret_cast<TBaseLazyTree*>(&tree);
}

template <class T>
plat::ComPtr<T> Adopt(T* object) {
  return plat::ComPtr<T>::Attach(object);
}

// A factory of its own with fake providers; provider i answers with
// accessible[i] when answers[i] is set.
struct Registry {
  void Register(std::vector<bool> answers) {
    for (bool answer : answers) {
      accessible.push_back(Adopt<IAccessible>(new FakeAccessible));
      providers.push_back(Adopt(new FakeProvider(answer ? accessible.back().get() : nullptr)));
      factory.RegisterProvider(providers.back().get());
    }
  }
  size_t Asked(int provider) const { return providers[provider]->asked.size(); }

  std::vector<plat::ComPtr<IAccessible>> accessible;
  std::vector<plat::ComPtr<FakeProvider>> providers;
  TLTAccessibilityFactory factory;
};

class AccessibilityFactoryTest : public testing::Test, public Registry {};

TEST_F(AccessibilityFactoryTest, WithoutProvidersEveryLookupIsNil) {
  EXPECT_EQ(factory.ProviderCount(), 0);
  EXPECT_EQ(factory.AccessibleFor(Tree(), nullptr, nullptr), nullptr);
  FakeAccessible* own = new FakeAccessible;
  EXPECT_EQ(factory.AccessibleFor(Tree(), own, nullptr), nullptr);
  own->Release();
}

TEST_F(AccessibilityFactoryTest, ANilTreeGetsNothingAndAsksNobody) {
  Register({true, true});
  EXPECT_EQ(factory.AccessibleFor(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(factory.AccessibleFor(nullptr, accessible[0].get(), nullptr), nullptr);
  EXPECT_EQ(Asked(0) + Asked(1), 0u);
}

TEST_F(AccessibilityFactoryTest, TheTreesOwnObjectComesFromTheFirstProvider) {
  Register({true, true, true});
  EXPECT_EQ(factory.AccessibleFor(Tree(), nullptr, nullptr), accessible[0]);
  EXPECT_EQ(providers[0]->asked, std::vector<TBaseLazyTree*>{Tree()});
  EXPECT_EQ(Asked(1) + Asked(2), 0u);
}

TEST_F(AccessibilityFactoryTest, AnExistingItemObjectIsReturnedAsItIs) {
  Register({true, true});
  plat::ComPtr<IAccessible> item = Adopt<IAccessible>(new FakeAccessible);
  EXPECT_EQ(factory.AccessibleFor(Tree(), accessible[0].get(), item.get()), item);
  EXPECT_EQ(Asked(0) + Asked(1), 0u);
}

// Item lookups: the most recently registered provider with an answer, the
// first provider only when none of the others has one.
TEST(AccessibilityFactory, ItemLookupsPreferTheLastRegisteredProvider) {
  const struct {
    std::vector<bool> answers;
    int expected;  // provider index, -1 for nil
    std::vector<size_t> asked;
  } cases[] = {
      {{true}, 0, {1}},
      {{true, true, true}, 2, {0, 0, 1}},
      {{true, true, false}, 1, {0, 1, 1}},
      {{true, false, false}, 0, {1, 1, 1}},
      {{false, false, false}, -1, {1, 1, 1}},
      {{false, true, false, false}, 1, {0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "providers " << c.answers.size() << ", expected " << c.expected);
    Registry f;
    f.Register(c.answers);
    plat::ComPtr<IAccessible> own = Adopt<IAccessible>(new FakeAccessible);
    const plat::ComPtr<IAccessible> found = f.factory.AccessibleFor(Tree(), own.get(), nullptr);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : f.accessible[c.expected]);
    for (size_t i = 0; i < c.asked.size(); ++i) EXPECT_EQ(f.Asked(static_cast<int>(i)), c.asked[i]) << i;
  }
}

TEST_F(AccessibilityFactoryTest, AFailedProviderCountsAsNoAnswer) {
  Register({true});
  plat::ComPtr<IAccessible> dropped = Adopt<IAccessible>(new FakeAccessible);
  const auto failing = Adopt(new FakeProvider(dropped.get(), E_FAIL));
  factory.RegisterProvider(failing.get());
  EXPECT_EQ(factory.AccessibleFor(Tree(), accessible[0].get(), nullptr), accessible[0]);
  EXPECT_EQ(failing->asked.size(), 1u);
  // What the failing provider left behind was released, not leaked.
  EXPECT_EQ(static_cast<FakeAccessible*>(dropped.get())->refs(), 2);  // the test's and the provider's
}

TEST_F(AccessibilityFactoryTest, RegistrationHoldsAReferenceUntilUnregistered) {
  Register({true, true});
  EXPECT_EQ(providers[1]->refs(), 2);
  factory.RegisterProvider(nullptr);
  EXPECT_EQ(factory.ProviderCount(), 2);

  factory.UnregisterProvider(providers[1].get());
  EXPECT_EQ(providers[1]->refs(), 1);
  EXPECT_EQ(factory.ProviderCount(), 1);
  EXPECT_EQ(factory.AccessibleFor(Tree(), accessible[0].get(), nullptr), accessible[0]);
  factory.UnregisterProvider(providers[1].get());  // not registered any more: nothing happens
  EXPECT_EQ(factory.ProviderCount(), 1);
}

TEST_F(AccessibilityFactoryTest, LookupsLeaveNoReferencesBehind) {
  Register({true, true});
  for (int i = 0; i < 3; ++i) {
    factory.AccessibleFor(Tree(), nullptr, nullptr);
    factory.AccessibleFor(Tree(), accessible[0].get(), nullptr);
    factory.AccessibleFor(Tree(), accessible[0].get(), accessible[1].get());
  }
  // The test's reference and the provider's.
  EXPECT_EQ(static_cast<FakeAccessible*>(accessible[0].get())->refs(), 2);
  EXPECT_EQ(static_cast<FakeAccessible*>(accessible[1].get())->refs(), 2);
}

TEST(AccessibilityFactory, TheProcessHasOneFactoryWithNoProviders) {
  TLTAccessibilityFactory& factory = AccessibilityFactory();
  EXPECT_EQ(&factory, &AccessibilityFactory());
  EXPECT_EQ(factory.ProviderCount(), 0);
  EXPECT_EQ(factory.AccessibleFor(Tree(), nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace lazytree
