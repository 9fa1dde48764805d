// The accessibility registry with fake providers and accessible objects.
#include "tree/AccessibilityFactory_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "tree/AccessibilityFakes_win.h"

namespace lazytree {
namespace {

using test::Counted;
using test::FakeAccessible;
using test::FakeProvider;

// The tree is opaque to the registry: any distinct address stands for one.
TBaseLazyTree* Tree() {
  // Never dereferenced; only its address is handed to providers and recorded in their asked lists.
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
  // An accessible object is made for every provider, answering or not, so accessible[i] always
  // lines up with providers[i]; registration adds the factory's reference.
  void Register(std::vector<bool> answers) {
    for (bool answer : answers) {
      accessible.push_back(Adopt<IAccessible>(new FakeAccessible));
      providers.push_back(Adopt(new FakeProvider(answer ? accessible.back().get() : nullptr)));
      factory.RegisterProvider(providers.back().get());
    }
  }
  size_t Asked(int provider) const { return providers[provider]->asked.size(); }

  // The factory is declared last so it is destroyed first, releasing its provider references
  // before the test's own ComPtrs go.
  std::vector<plat::ComPtr<IAccessible>> accessible;
  std::vector<plat::ComPtr<FakeProvider>> providers;
  TLTAccessibilityFactory factory;
};

class AccessibilityFactoryTest : public testing::Test, public Registry {};

TEST_F(AccessibilityFactoryTest, WithoutProvidersEveryLookupIsNil) {
  EXPECT_EQ(factory.ProviderCount(), 0);
  EXPECT_EQ(factory.AccessibleFor(Tree(), nullptr, nullptr), nullptr);
  // Made raw and released by hand; with no providers, the non-nil tree object leads to the item
  // path, where a count of 0 gives nil.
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
  // No tree object yet, so only provider 0 is asked, once, with the tree.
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
  // Example: answers {true, true, false} ask provider 2 (nil), then provider 1, which answers, so
  // 1 is expected and provider 0 is never asked: {0, 1, 1}. With no answers, every provider is
  // asked once and the result is nil.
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
    // A fresh registry per case, so ask counts do not carry over.
    Registry f;
    f.Register(c.answers);
    // A non-nil tree object sends every case down the item path.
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
  // Registered last, so it is asked before provider 0; its E_FAIL makes the lookup fall through to
  // provider 0.
  factory.RegisterProvider(failing.get());
  EXPECT_EQ(factory.AccessibleFor(Tree(), accessible[0].get(), nullptr), accessible[0]);
  EXPECT_EQ(failing->asked.size(), 1u);
  // What the failing provider left behind was released, not leaked.
  EXPECT_EQ(static_cast<FakeAccessible*>(dropped.get())->refs(), 2);  // the test's and the provider's
}

TEST_F(AccessibilityFactoryTest, RegistrationHoldsAReferenceUntilUnregistered) {
  Register({true, true});
  // 2: the test's reference and the one registration added.
  EXPECT_EQ(providers[1]->refs(), 2);
  factory.RegisterProvider(nullptr);
  EXPECT_EQ(factory.ProviderCount(), 2);

  factory.UnregisterProvider(providers[1].get());
  EXPECT_EQ(providers[1]->refs(), 1);
  EXPECT_EQ(factory.ProviderCount(), 1);
  // With provider 1 gone, the item path reaches provider 0.
  EXPECT_EQ(factory.AccessibleFor(Tree(), accessible[0].get(), nullptr), accessible[0]);
  factory.UnregisterProvider(providers[1].get());  // not registered any more: nothing happens
  EXPECT_EQ(factory.ProviderCount(), 1);
}

TEST_F(AccessibilityFactoryTest, LookupsLeaveNoReferencesBehind) {
  Register({true, true});
  // Each round runs all three paths and drops the returned ComPtrs at once, so every reference a
  // lookup adds must be released again.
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
  // Nothing in this test binary registers with the process factory.
  EXPECT_EQ(factory.ProviderCount(), 0);
  EXPECT_EQ(factory.AccessibleFor(Tree(), nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace lazytree
