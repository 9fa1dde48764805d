// The console's gauge under Wine: its starting values, MaxValue refused
// below MinValue with the range in the message (but taken while loading),
// and Progress clamped, repainting only when the shown percentage moves, with
// the change event after the repaint.
#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"
#include "skin/controls/xGauge.h"

namespace skin {
namespace {

using namespace plat;
using plat::test::PumpPending;

class CountingGauge : public TxGauge {
 public:
  using TxGauge::TxGauge;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TxGauge::Paint();
  }
};

class TxGaugeTest : public plat::test::WinTest {
 protected:
  CountingGauge* MakeGauge() {
    TForm* form = MakeForm();
    auto* gauge = new CountingGauge(form);
    gauge->SetParent(form);
    gauge->SetBounds(10, 10, 120, 15);
    return gauge;
  }
};

TEST_F(TxGaugeTest, StartsAtFortySevenOfAHundred) {
  CountingGauge* gauge = MakeGauge();
  EXPECT_EQ(gauge->MinValue(), 0);
  EXPECT_EQ(gauge->MaxValue(), 100);
  EXPECT_EQ(gauge->Progress(), 47);
  EXPECT_EQ(gauge->PercentText(), u"47%");
  EXPECT_STREQ(gauge->ClassName(), "TxGauge");
}

TEST_F(TxGaugeTest, AMaximumBelowTheMinimumIsRefusedAndChangesNothing) {
  const struct {
    int min, max;
    const char* message;
  } cases[] = {
      {0, -1, "Value must be between 1 and 2147483647"},
      {10, 9, "Value must be between 11 and 2147483647"},
      {-5, -100, "Value must be between -4 and 2147483647"},
  };
  for (const auto& c : cases) {
    CountingGauge* gauge = MakeGauge();
    gauge->SetMinValue(c.min);
    gauge->SetProgress(50);
    try {
      gauge->SetMaxValue(c.max);
      ADD_FAILURE() << "accepted " << c.max;
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(gauge->MaxValue(), 100);
    EXPECT_EQ(gauge->Progress(), 50);
    gauge->SetMaxValue(c.min);
    EXPECT_EQ(gauge->MaxValue(), c.min) << "a maximum equal to the minimum is taken";
    EXPECT_EQ(gauge->PercentDone(), 0);
  }
}

TEST_F(TxGaugeTest, WhileItsFormLoadsAnyMaximumIsTaken) {
  auto* form = new TForm(nullptr);
  auto* gauge = new TxGauge(form);
  gauge->SetMaxValue(-1);
  EXPECT_EQ(gauge->MaxValue(), -1);
  EXPECT_EQ(gauge->Progress(), -1) << "progress follows the maximum down";
  form->FormCreated();
  EXPECT_THROW(gauge->SetMaxValue(-2), EInvalidOperation);
  FreeComponent(form);
}

TEST_F(TxGaugeTest, LoweringTheMaximumLowersProgressAndRepaintsWithoutAChangeEvent) {
  CountingGauge* gauge = MakeGauge();
  gauge->SetProgress(80);
  int changes = 0;
  gauge->OnChange = [&](TPersistent*) { ++changes; };
  static_cast<TForm*>(gauge->Parent())->Show();
  PumpPending();
  const int before = gauge->paints;
  gauge->SetMaxValue(50);
  EXPECT_EQ(gauge->Progress(), 50);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(gauge->paints, before + 1);
}

TEST_F(TxGaugeTest, ProgressRepaintsOnlyWhenTheShownPercentageChanges) {
  CountingGauge* gauge = MakeGauge();
  gauge->SetMaxValue(1000);
  gauge->SetProgress(0);
  std::vector<std::pair<int, int>> changes;  // progress and paints seen by the event
  gauge->OnChange = [&](TPersistent*) { changes.emplace_back(gauge->Progress(), gauge->paints); };
  static_cast<TForm*>(gauge->Parent())->Show();
  PumpPending();
  const int base = gauge->paints;

  for (int value = 1; value <= 9; ++value) gauge->SetProgress(value);
  EXPECT_EQ(gauge->paints, base) << "0% all along";
  gauge->SetProgress(10);
  EXPECT_EQ(gauge->paints, base + 1);
  gauge->SetProgress(10);
  gauge->SetProgress(5000);
  gauge->SetProgress(-3);
  EXPECT_EQ(gauge->Progress(), 0);
  EXPECT_EQ(gauge->paints, base + 3);

  ASSERT_EQ(changes.size(), 13u) << "every write raises the change event";
  EXPECT_EQ(changes[8], std::make_pair(9, base));
  EXPECT_EQ(changes[9], std::make_pair(10, base + 1)) << "the event follows the repaint";
  EXPECT_EQ(changes[11], std::make_pair(1000, base + 2));
  EXPECT_EQ(changes[12], std::make_pair(0, base + 3));
}

}  // namespace
}  // namespace skin
