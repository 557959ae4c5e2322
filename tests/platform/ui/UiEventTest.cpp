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
  UiEvent clicked;
  clicked.Connect(&a, &Menu::Play);
  clicked.Connect(&a, &Menu::Retry);
  clicked.Connect(&b, &Menu::Play);
  clicked.Connect(&g, &Menu::Play);  // a derived target, the base's virtual member
  const auto id = clicked.Connect([&] { calls.push_back("lambda"); });
  clicked.Invoke();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a.Play", "a.Retry", "b.Play", "g.GamePlay", "lambda"}));

  calls.clear();
  EXPECT_TRUE(clicked.Disconnect(&a, &Menu::Play));
  EXPECT_FALSE(clicked.Disconnect(&a, &Menu::Play)) << "removed already";
  EXPECT_FALSE(clicked.Disconnect(&b, &Menu::Retry)) << "never added";
  EXPECT_TRUE(clicked.Disconnect(&g, &Menu::Play));
  EXPECT_TRUE(clicked.Disconnect(id));
  EXPECT_FALSE(clicked.Disconnect(id));
  clicked.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Retry", "b.Play"}));
}

// A click whose listener changes the listener list: the ones present at the
// start run, except those removed meanwhile; the ones added wait.
TEST(UiEventTest, ListenersChangedDuringInvokeTakeEffectSafely) {
  UiEvent clicked;
  std::vector<std::string> calls;
  UiEvent::ListenerId second = 0;
  clicked.Connect([&] {
    calls.push_back("first");
    clicked.Disconnect(second);
    clicked.Connect([&] { calls.push_back("added"); });
  });
  second = clicked.Connect([&] { calls.push_back("second"); });
  clicked.Connect([&] {
    calls.push_back("self-removing");
    clicked.DisconnectAll();
  });
  clicked.Connect([&] { calls.push_back("after the clear"); });
  clicked.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self-removing"}));
  EXPECT_EQ(clicked.connectionCount(), 0u);
}

}  // namespace
