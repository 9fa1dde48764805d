/*
 * Checks TPersistent's copy rules through two test classes. Point copies from another Point itself
 * and hands any other source to the base, which asks that source's AssignTo. Scalar knows how to
 * write itself into a Point. A pairing that neither side handles, or a null source, must raise
 * EConvertError naming both classes.
 */
#include "platform/classes/Persistent.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

class Point : public TPersistent {
 public:
  int x = 0;
  const char* ClassName() const override { return "TPoint"; }
  void Assign(const TPersistent* source) override {
    if (auto* other = dynamic_cast<const Point*>(source)) {
      x = other->x;
      return;
    }
    // Any source that is not a Point goes to the base, which calls the source's AssignTo. This is
    // how a Scalar source still gets copied.
    TPersistent::Assign(source);
  }
};

// Knows how to copy itself into a Point, though Point knows nothing of it.
class Scalar : public TPersistent {
 public:
  int value = 0;
  const char* ClassName() const override { return "TScalar"; }

 protected:
  void AssignTo(TPersistent* dest) const override {
    if (auto* point = dynamic_cast<Point*>(dest)) {
      point->x = value;
      return;
    }
    TPersistent::AssignTo(dest);
  }
};

TEST(Persistent, AssignCopiesOrAsksTheSourceOrFails) {
  Point a, b;
  b.x = 7;
  a.Assign(&b);
  EXPECT_EQ(a.x, 7);

  Scalar s;
  s.value = 42;
  a.Assign(&s);
  EXPECT_EQ(a.x, 42);

  try {
    // A Scalar neither reads a Point nor is written by one, so this pairing must raise.
    s.Assign(&a);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPoint to a TScalar");
  }
  try {
    a.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TPoint");
  }
}

}  // namespace
}  // namespace plat
