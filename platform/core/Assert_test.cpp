// Assertions: when they raise, what their message names, and what they leave
// unevaluated.
#include "platform/core/Assert.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

// Calls the captureless lambda through a function pointer and returns the text of the
// EAssertionFailed it raises; when nothing is raised it records a failure and returns an empty
// string, so the caller's comparison fails as well.
std::string MessageOf(void (*raise)()) {
  try {
    raise();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.ClassName(), "EAssertionFailed");
    return e.Message();
  }
  ADD_FAILURE() << "no assertion failure";
  return {};
}

// Global because the lambdas handed to MessageOf cannot capture; each test stores the line of its
// assertion here just before the macro runs.
int gLine = 0;

TEST(Assert, FailureNamesTheMessageThisFileAndTheLine) {
  const std::string message = MessageOf([] {
    const void* node = nullptr;
    // The macro sits on the next line, and its __LINE__ is what RaiseAssertion receives, hence the
    // + 1.
    gLine = __LINE__ + 1;
    QV_ASSERT(node != nullptr, "Node must not be nil.");
  });
  EXPECT_EQ(message, "Node must not be nil. (Assert_test.cpp, line " + std::to_string(gLine) + ")");
}

TEST(Assert, AUnitNameStandsForTheFile) {
  const std::string message = MessageOf([] {
    gLine = __LINE__ + 1;
    QV_ASSERT_IN("LazyTrees", 1 + 1 == 3, "Internal data allocation must be done before any node is created.");
  });
  EXPECT_EQ(message,
            "Internal data allocation must be done before any node is created. (LazyTrees, line " +
                std::to_string(gLine) + ")");
}

TEST(Assert, AHoldingConditionRaisesNothingAndBuildsNoMessage) {
  int conditionChecks = 0;
  int messagesBuilt = 0;
  // Both the condition and the message are counting lambdas, so the test can tell which of them
  // the macro evaluated.
  auto condition = [&] { return ++conditionChecks > 0; };
  auto message = [&] {
    ++messagesBuilt;
    return std::string("unused");
  };
  // The macro is one statement, so it fits an unbraced if/else.
  if (conditionChecks == 0)
    QV_ASSERT(condition(), message());
  else
    FAIL();
  EXPECT_EQ(conditionChecks, 1);
  EXPECT_EQ(messagesBuilt, 0);
}

TEST(Assert, ConditionIsEvaluatedOnceWhenItFails) {
  int checks = 0;
  // checks counts evaluations of the condition; ending at 1 shows that the failing path does not
  // evaluate it a second time.
  EXPECT_THROW(QV_ASSERT(++checks > 5, "x"), EAssertionFailed);
  EXPECT_EQ(checks, 1);
}

TEST(RaiseAssertion, ShowsOnlyTheFileNameOfAPath) {
  struct Case {
    const char* message;
    const char* file;
    int line;
    const char* text;
  } const cases[] = {
      {"Invalid parameter.", "C:\\src\\tree\\LazyTrees\\Nodes.cpp", 1234,
       "Invalid parameter. (Nodes.cpp, line 1234)"},
      {"Both nodes must be Assigned.", "/work/main/tree/LazyTrees.cpp", 7,
       "Both nodes must be Assigned. (LazyTrees.cpp, line 7)"},
      {"EndNode must not be nil!", "D:/mixed\\sep/Select.cpp", 0, "EndNode must not be nil! (Select.cpp, line 0)"},
      {"Node must not be nil.", "LazyTrees", 55, "Node must not be nil. (LazyTrees, line 55)"},
      {"", "x.cpp", 3, "Assertion failed (x.cpp, line 3)"},
  };
  // The cases cover a backslash path, a slash path, a mixed path where the last separator of
  // either kind wins, a unit name with no separator, and an empty message that turns into
  // "Assertion failed".
  for (const Case& c : cases) {
    try {
      RaiseAssertion(c.message, c.file, c.line);
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const Exception& e) {
      // Catching through the base Exception requires EAssertionFailed to be one; Message() and
      // what() must both carry the whole text.
      EXPECT_EQ(e.Message(), c.text);
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

}  // namespace
}  // namespace plat
