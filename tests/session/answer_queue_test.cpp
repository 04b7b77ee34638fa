// The scripted answers every replaying back end gives its message boxes.
#include "session/answer_queue.h"

#include <gtest/gtest.h>

namespace zolmer {
namespace {

TEST(AnswerQueueTest, AnswersGoInOrderAndAnEmptyQueueStopsTheRun) {
  AnswerQueue queue;
  queue.Push(2, 1500);
  queue.Push(1, 0);
  EXPECT_EQ(queue.Size(), 2U);

  queue.Opened("Wilt U het programma echt stoppen?");
  const auto first = queue.Take();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->button, 2);
  EXPECT_EQ(first->ms, 1500);
  const auto second = queue.Take();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->button, 1);
  EXPECT_FALSE(queue.Unanswered());
  EXPECT_TRUE(queue.Empty());

  queue.Opened("Trein 512 staat voor sein 2");
  EXPECT_FALSE(queue.Take().has_value());
  EXPECT_TRUE(queue.Unanswered());
  EXPECT_EQ(queue.LastBoxText(), "Trein 512 staat voor sein 2");
  // A later answer does not undo the box that went unanswered.
  queue.Push(1, 0);
  EXPECT_TRUE(queue.Take().has_value());
  EXPECT_TRUE(queue.Unanswered());
}

}  // namespace
}  // namespace zolmer
