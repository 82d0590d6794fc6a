// The simulator's loop: timers in order of their time, and Post, the one way
// another thread (a video side) hands work to the loop.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EventLoop.h"

using camsim::EventLoop;

TEST(EventLoop, TimersRunInOrderOfTheirTime) {
  EventLoop loop;
  ASSERT_TRUE(loop.Ok());
  std::vector<int> order;
  // Before the timers are set: they count from there.
  auto start = EventLoop::Clock::now();
  loop.After(30, [&] { order.push_back(3); loop.Stop(); });
  loop.After(10, [&] { order.push_back(1); });
  loop.After(10, [&] { order.push_back(2); });  // same time: in the order set
  loop.Run();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_GE(EventLoop::Clock::now() - start, std::chrono::milliseconds(30));
}

TEST(EventLoop, WorkPostedFromAnotherThreadRunsOnTheLoopThread) {
  EventLoop loop;
  ASSERT_TRUE(loop.Ok());
  std::thread::id loopThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  int count = 0;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      loop.Post([&] {
        ranOn.push_back(std::this_thread::get_id());
        if (++count == 100) loop.Stop();
      });
    }
  });
  loop.Run();
  worker.join();
  ASSERT_EQ(ranOn.size(), 100u);
  for (const auto& id : ranOn) EXPECT_EQ(id, loopThread);
}
