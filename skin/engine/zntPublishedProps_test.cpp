/*
 * Tests the name-based published-property helpers on a sample component. It registers an integer
 * Level, a Sides set of a four-member enumeration, and a Partner object property read and written
 * through accessor methods. Each test looks up present, inherited and missing names. Missing ones
 * must give the documented defaults without touching the object.
 */
#include <gtest/gtest.h>

#include "platform/classes/Component.h"
#include "platform/classes/PropertyTable.h"
#include "skin/engine/zntUtils.h"

namespace skin {
namespace {

// The order must match the names at 411, because set bit k stands for the k-th name, e.g. ssTop is
// bit 1.
enum TSkinSide { ssLeft, ssTop, ssRight, ssBottom };
// Function-local statics are built once on first use, so TypeSkinSide exists before TypeSkinSides
// refers to it.
const plat::TTypeInfo& TypeSkinSide() {
  static const plat::TTypeInfo t = plat::TTypeInfo::Enumeration("TSkinSide", {"ssLeft", "ssTop", "ssRight", "ssBottom"});
  return t;
}
const plat::TTypeInfo& TypeSkinSides() {
  static const plat::TTypeInfo t = plat::TTypeInfo::SetOf("TSkinSides", TypeSkinSide());
  return t;
}

const plat::TTypeInfo& TypeComponent() {
  static const plat::TTypeInfo t = plat::TTypeInfo::Plain("TComponent", plat::tkClass);
  return t;
}

class TSkinPropsSample : public plat::TComponent {
 public:
  explicit TSkinPropsSample(plat::TComponent* owner) : plat::TComponent(owner) {}
  const char* ClassName() const override { return "TSkinPropsSample"; }
  plat::TComponent* Partner() const { return partner; }
  void SetPartner(plat::TComponent* value) { partner = value; }

  int level = 7;
  // One bit per element, e.g. {ssTop, ssBottom} is 2 | 8 = 10.
  uint32_t sides = 0;
  plat::TComponent* partner = nullptr;
};

// Registers on top of TComponent's properties, which is where the inherited Name comes from.
// Partner goes through its getter and setter; the others are read from the field and set by
// lambdas.
QV_PUBLISHED_PROPERTIES(TSkinPropsSample, TComponent) {
  props.Add("Level", plat::TypeInteger(), &TSkinPropsSample::level, [](TSkinPropsSample& s, int v) { s.level = v; });
  props.Add("Sides", TypeSkinSides(), &TSkinPropsSample::sides, [](TSkinPropsSample& s, uint32_t v) { s.sides = v; });
  props.Add("Partner", TypeComponent(), &TSkinPropsSample::Partner, &TSkinPropsSample::SetPartner);
}

TEST(zntPublishedPropsTest, OrdinalAndObjectPropertiesByName) {
  TSkinPropsSample s(nullptr);
  TSkinPropsSample partner(nullptr);
  s.partner = &partner;
  EXPECT_TRUE(HasPublishedProp(s, "Level"));
  EXPECT_TRUE(HasPublishedProp(s, "Name"));  // inherited
  EXPECT_FALSE(HasPublishedProp(s, "Missing"));
  EXPECT_EQ(GetOrdPropByName(s, "Level"), 7);
  EXPECT_EQ(GetOrdPropByName(s, "Missing"), -1);
  SetOrdPropByName(s, "Level", 12);
  EXPECT_EQ(s.level, 12);
  // A missing name must leave level at 12.
  SetOrdPropByName(s, "Missing", 3);  // nothing happens
  EXPECT_EQ(GetObjectPropByName(s, "Partner"), &partner);
  EXPECT_EQ(GetObjectPropByName(s, "Missing"), nullptr);
}

TEST(zntPublishedPropsTest, SetPropHasElementComparesNamesExactly) {
  TSkinPropsSample s(nullptr);
  // << binds tighter than |, so this is 2 | 8 = 10.
  s.sides = 1u << ssTop | 1u << ssBottom;
  EXPECT_TRUE(SetPropHasElement(s, "Sides", "ssTop"));
  EXPECT_TRUE(SetPropHasElement(s, "Sides", "ssBottom"));
  EXPECT_FALSE(SetPropHasElement(s, "Sides", "ssLeft"));
  EXPECT_FALSE(SetPropHasElement(s, "Sides", "sstop"));
  EXPECT_FALSE(SetPropHasElement(s, "Level", "ssTop"));    // not a set
  EXPECT_FALSE(SetPropHasElement(s, "Missing", "ssTop"));
}

// Each row gives the set before, the element, add or remove, and the set expected after. Every
// call must return false, whether or not the set changed.
TEST(zntPublishedPropsTest, ChangeSetPropEditsTheTextForm) {
  const struct {
    uint32_t before;
    const char* elem;
    bool include;
    uint32_t after;
  } cases[] = {
      {0, "ssLeft", true, 1u << ssLeft},                                   // from an empty set
      {1u << ssTop, "ssRight", true, 1u << ssTop | 1u << ssRight},
      {1u << ssTop, "ssTop", true, 1u << ssTop},                           // already there
      {1u << ssLeft | 1u << ssTop, "ssTop", false, 1u << ssLeft},          // ",ssTop" goes
      {1u << ssLeft | 1u << ssTop, "ssLeft", false, 1u << ssTop},          // "ssLeft," goes
      {1u << ssTop, "ssTop", false, 0},                                    // alone
      {1u << ssTop, "ssRight", false, 1u << ssTop},                        // not there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.elem << " " << c.include);
    TSkinPropsSample s(nullptr);
    s.sides = c.before;
    EXPECT_FALSE(ChangeSetProp(s, "Sides", c.elem, c.include));
    EXPECT_EQ(s.sides, c.after);
  }
  // A missing property must leave sides at its default 0.
  TSkinPropsSample s(nullptr);
  EXPECT_FALSE(ChangeSetProp(s, "Missing", "ssTop", true));
  EXPECT_EQ(s.sides, 0u);
}

}  // namespace
}  // namespace skin
