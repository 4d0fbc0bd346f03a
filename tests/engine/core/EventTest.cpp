/*
 * Tests the two ways of notifying listeners. An Event hands out a Subscription that ends the link
 * when it is reset or destroyed, so its tests turn on lifetimes and on changes made during a
 * raise. An EventList keeps two groups: listeners bound to a component, which run first and are
 * copied, and code listeners, which can be removed and stay behind in a copy. Most tests record
 * calls in a vector, because the order matters as much as the number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

// Only an event's owner raises it.
template <class... Args>
struct Publisher {
    // Publisher names itself as the owner, which lets its Raise reach the event's own; the tests
    // raise through that wrapper.
    Event<Publisher, Args...> event;
    void Raise(const Args&... args) { event.Raise(args...); }
};

TEST(EventTest, RaisesInSubscriptionOrderUntilReset) {
    Publisher<int> publisher;
    auto& event = publisher.event;
    std::vector<std::string> calls;
    // The result has to be kept in a variable, since a dropped Subscription would end the link at
    // once.
    Subscription first = event.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
    Subscription second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    publisher.Raise(1);
    first.Reset();
    publisher.Raise(2);
    EXPECT_THAT(calls, ElementsAre("first 1", "second 1", "second 2"));
    EXPECT_EQ(event.SubscriberCount(), 1);
}

TEST(EventTest, SubscriptionEndsWithItsScope) {
    Publisher<> publisher;
    auto& event = publisher.event;
    int calls = 0;
    {
        Subscription scoped = event.Subscribe([&] { ++calls; });
        publisher.Raise();
    }
    publisher.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, ASubscriptionMayOutliveItsEvent) {
    Subscription survivor;
    {
        Publisher<> publisher;
    auto& event = publisher.event;
        survivor = event.Subscribe([] {});
        EXPECT_TRUE(survivor.IsSubscribed());
    }
    EXPECT_FALSE(survivor.IsSubscribed());
    // Resetting after the event is gone must do nothing; the test passes by getting through this
    // call.
    survivor.Reset();
}

TEST(EventTest, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    Publisher<> publisher;
    auto& event = publisher.event;
    std::vector<std::string> calls;
    // Declared before the handlers, which capture them by reference and change them while the
    // event is being raised.
    Subscription a, b, c, added;
    a = event.Subscribe([&] {
        calls.push_back("a");
        b.Reset();  // removed before its turn: not called in this raise
        if (!added.IsSubscribed()) added = event.Subscribe([&] { calls.push_back("added"); });
    });
    b = event.Subscribe([&] { calls.push_back("b"); });
    c = event.Subscribe([&] {
        calls.push_back("c");
        c.Reset();  // removes itself
    });
    // In the first raise a removes b and adds a new handler, which has to wait, and c removes
    // itself after running: "a", "c". In the second only a and the new handler are left: "a",
    // "added".
    publisher.Raise();
    publisher.Raise();
    EXPECT_THAT(calls, ElementsAre("a", "c", "a", "added"));
}

TEST(EventTest, ARaiseInsideARaiseCallsEveryoneAgain) {
    Publisher<int> publisher;
    auto& event = publisher.event;
    std::vector<int> depths;
    Subscription s = event.Subscribe([&](int depth) {
        depths.push_back(depth);
        if (depth == 0) publisher.Raise(1);
    });
    Subscription t = event.Subscribe([&](int depth) { depths.push_back(depth + 10); });
    // Depth 0 reaches s, which raises 1 before t has had its turn. The inner raise runs to its end
    // (1, then 11), and only then does t get the outer value as 10.
    publisher.Raise(0);
    EXPECT_THAT(depths, ElementsAre(0, 1, 11, 10));
}

class Target : public Component {
public:
    int calls = 0;
    void Press(float value) { calls += static_cast<int>(value); }
};

TEST(EventListTest, BoundListenersRunBeforeCodeListenersAndSkipDestroyedTargets) {
    TestWorld world;
    Target& alive = world.SpawnWith<Target>("alive");
    Target& doomed = world.SpawnWith<Target>("doomed");
    EventList<float> list;
    std::vector<std::string> order;
    // Bound listeners receive a plain Component, so the cast holds only as long as the list binds
    // this function to Target objects.
    auto press = [&order](Component& target, float value) {
        order.push_back(target.Name());
        static_cast<Target&>(target).Press(value);
    };
    list.AddBoundListener(alive, press, "Press");
    list.AddBoundListener(doomed, press, "Press");
    list.AddListener([&](float) { order.push_back("code"); });
    list.Invoke(2);
    // Destroyed at once and not at the end of a frame, so the next Invoke already meets a dead
    // target. alive gets 2 and then 3, which makes 5.
    DestroyImmediate(doomed.Owner());
    list.Invoke(3);
    EXPECT_THAT(order, ElementsAre("alive", "doomed", "code", "alive", "code"));
    EXPECT_EQ(alive.calls, 5);

    // Despite its name this clears code listeners only. alive is called once more (5 + 1 = 6), and
    // the binding to the destroyed target still counts among the two: it is skipped, not removed.
    list.RemoveAllListeners();
    list.Invoke(1);
    EXPECT_EQ(alive.calls, 6);
    EXPECT_EQ(list.CodeListenerCount(), 0);
    EXPECT_EQ(list.BoundListeners().size(), 2u);
}

TEST(EventListTest, ACodeListenerCanBeRemovedAlone) {
    EventList<float> list;
    std::vector<std::string> calls;
    const auto kept = list.AddListener([&](float) { calls.push_back("kept"); });
    const auto removed = list.AddListener([&](float) { calls.push_back("removed"); });
    list.Invoke(1);
    list.RemoveListener(removed);
    // Removing the same listener twice must not touch the one that is left.
    list.RemoveListener(removed);
    list.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("kept", "removed", "kept"));
    EXPECT_EQ(list.CodeListenerCount(), 1);
    (void)kept;
}

TEST(EventListTest, ACopyKeepsBoundListenersOnly) {
    TestWorld world;
    Target& target = world.SpawnWith<Target>("target");
    EventList<float> original;
    int codeCalls = 0;
    original.AddBoundListener(target, [](Component& t, float v) { static_cast<Target&>(t).Press(v); }, "Press");
    original.AddListener([&](float) { ++codeCalls; });
    EventList<float> copy = original;
    // The copy reaches the bound target but not the lambda, so codeCalls stays 0. The original
    // still has its code listener, as its own Invoke then shows.
    copy.Invoke(1);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(codeCalls, 0);
    original.Invoke(1);
    EXPECT_EQ(codeCalls, 1);
}

}  // namespace
}  // namespace ballpoint
