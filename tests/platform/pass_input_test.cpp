// The input the window and the page hand each pass.
#include "frontends/shared/pass_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolmer {
namespace {

struct Taken : InputRecorder {
  std::vector<std::string> keys;
  int buttons = -1;
  void Pass(Millis, const std::vector<std::string>& k, int, int, int b) override {
    keys = k;
    buttons = b;
  }
  void Answer(int, Millis) override {}
};

TEST(PassInputTest, AQuickClickReachesOnePassAndKeysBeyondTheCapAreDropped) {
  PassInput input;
  Taken recorder;
  input.Press(1);
  input.Release(1);
  for (std::size_t i = 0; i < PassInput::kMaxQueuedKeys + 3; ++i) input.Give("a");
  input.Give("");
  input.Take(1000, &recorder);
  EXPECT_EQ(input.buttons, 1);  // pressed and let go before the pass: it still sees the click
  EXPECT_EQ(recorder.keys.size(), PassInput::kMaxQueuedKeys);
  EXPECT_EQ(input.ReadKey(), "a");
  input.Take(1001, &recorder);
  EXPECT_EQ(input.buttons, 0);

  // A press a box took is not handed to the pass after it; a held button is.
  input.Press(2);
  input.Rehold(0);
  input.Take(1002, nullptr);
  EXPECT_EQ(input.buttons, 0);
  input.Press(2);
  input.Rehold(2);
  input.Take(1003, nullptr);
  EXPECT_EQ(input.buttons, 2);

  while (!input.ReadKey().empty()) {
  }
  EXPECT_EQ(input.ReadKey(), "");
}

}  // namespace
}  // namespace zolmer
