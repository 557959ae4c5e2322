// Click listeners: the menus add (target, member function) pairs when they
// start listening and remove the same pairs when they stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UiEvent.hpp"

namespace {

using Platform::UiEvent;

struct Menu {
  Menu(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
  std::vector<std::string>* calls;
  std::string name;
  virtual ~Menu() = default;
  virtual void Play() { calls->push_back(name + ".Play"); }
  void Retry() { calls->push_back(name + ".Retry"); }
};
struct GameMenu : Menu {
  using Menu::Menu;
  void Play() override { calls->push_back(name + ".GamePlay"); }
};

TEST(UiEventTest, MemberListenersAreRemovedByTheSamePair) {
  std::vector<std::string> calls;
  Menu a{&calls, "a"};
  Menu b{&calls, "b"};
  GameMenu g{&calls, "g"};
  UiEvent onClick;
  onClick.AddListener(&a, &Menu::Play);
  onClick.AddListener(&a, &Menu::Retry);
  onClick.AddListener(&b, &Menu::Play);
  onClick.AddListener(&g, &Menu::Play);  // a derived target, the base's virtual member
  const auto id = onClick.AddListener([&] { calls.push_back("lambda"); });
  onClick.Invoke();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a.Play", "a.Retry", "b.Play", "g.GamePlay", "lambda"}));

  calls.clear();
  EXPECT_TRUE(onClick.RemoveListener(&a, &Menu::Play));
  EXPECT_FALSE(onClick.RemoveListener(&a, &Menu::Play)) << "removed already";
  EXPECT_FALSE(onClick.RemoveListener(&b, &Menu::Retry)) << "never added";
  EXPECT_TRUE(onClick.RemoveListener(&g, &Menu::Play));
  EXPECT_TRUE(onClick.RemoveListener(id));
  EXPECT_FALSE(onClick.RemoveListener(id));
  onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Retry", "b.Play"}));
}

// A click whose listener changes the listener list: the ones present at the
// start run, except those removed meanwhile; the ones added wait.
TEST(UiEventTest, ListenersChangedDuringInvokeTakeEffectSafely) {
  UiEvent onClick;
  std::vector<std::string> calls;
  UiEvent::ListenerId second = 0;
  onClick.AddListener([&] {
    calls.push_back("first");
    onClick.RemoveListener(second);
    onClick.AddListener([&] { calls.push_back("added"); });
  });
  second = onClick.AddListener([&] { calls.push_back("second"); });
  onClick.AddListener([&] {
    calls.push_back("self-removing");
    onClick.RemoveAllListeners();
  });
  onClick.AddListener([&] { calls.push_back("after the clear"); });
  onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self-removing"}));
  EXPECT_EQ(onClick.listenerCount(), 0u);
}

}  // namespace
