/*
 * Checks the order in which an EventChannel calls its listeners and what happens when the channel
 * is changed or raised again from inside a raise. Listeners write to a shared Journal, so one
 * comparison covers who was called, how often and in what order. A registration is a receiver
 * together with a handler, and removal has to name both.
 */
#include "engine/core/EventChannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Journal.h"

using engine::EventChannel;

namespace {

using testing_support::Journal;

// The handlers leave different marks for the same name: "a", "a+" and "a:7". The journal is held
// by reference and must outlive the hearer.
struct Hearer {
    Hearer(Journal& journal, std::string name) : j(journal), name(std::move(name)) {}
    void Heard() { j.push_back(name); }
    void HeardAgain() { j.push_back(name + "+"); }
    void HeardNumber(int n) { j.push_back(name + ":" + std::to_string(n)); }
    Journal& j;
    std::string name;
};

// Changes the channel from inside a raise.
struct Meddler {
    EventChannel<>* channel;
    // A null victim or newcomer skips that change, so each test sets only the one it needs.
    Hearer* victim = nullptr;
    Hearer* newcomer = nullptr;
    Journal* j;
    void Heard() {
        j->push_back("meddler");
        if (victim) channel->RemoveListener(*victim, &Hearer::Heard);
        if (newcomer) channel->AddListener(*newcomer, &Hearer::Heard);
    }
};

}  // namespace

TEST(EventChannel, RaisesListenersInTheOrderTheyWereAdded) {
    Journal j;
    Hearer a(j, "a"), b(j, "b"), c(j, "c");
    EventChannel<> channel;
    channel.AddListener(b, &Hearer::Heard);
    channel.AddListener(a, &Hearer::Heard);
    channel.AddListener(c, &Hearer::Heard);
    // The same receiver with another handler is a registration of its own and goes to the end,
    // after c.
    channel.AddListener(a, &Hearer::HeardAgain);
    channel.Raise();
    EXPECT_EQ(j, (Journal{"b", "a", "c", "a+"}));
}

TEST(EventChannel, RaisingWithoutListenersDoesNothing) {
    EventChannel<> channel;
    channel.Raise();
    EXPECT_EQ(channel.ListenerCount(), 0u);
}

TEST(EventChannel, CarriesItsPayloadToEveryListener) {
    Journal j;
    Hearer a(j, "a"), b(j, "b");
    EventChannel<int> channel;
    channel.AddListener(a, &Hearer::HeardNumber);
    channel.AddListener(b, &Hearer::HeardNumber);
    channel.Raise(7);
    EXPECT_EQ(j, (Journal{"a:7", "b:7"}));
}

TEST(EventChannel, RemovingNeedsTheSameReceiverAndHandler) {
    Journal j;
    Hearer a(j, "a"), b(j, "b");
    EventChannel<> channel;
    channel.AddListener(a, &Hearer::Heard);
    channel.AddListener(a, &Hearer::HeardAgain);
    channel.AddListener(b, &Hearer::Heard);

    channel.RemoveListener(a, &Hearer::Heard);
    EXPECT_FALSE(channel.HasListener(a, &Hearer::Heard));
    EXPECT_TRUE(channel.HasListener(a, &Hearer::HeardAgain));
    EXPECT_TRUE(channel.HasListener(b, &Hearer::Heard));
    channel.RemoveListener(a, &Hearer::Heard);  // no longer there: nothing happens
    channel.Raise();
    EXPECT_EQ(j, (Journal{"a+", "b"}));
}

TEST(EventChannel, ARegistrationAddedTwiceIsRemovedOneAtATimeFromTheLatest) {
    Journal j;
    Hearer a(j, "a"), b(j, "b");
    EventChannel<> channel;
    channel.AddListener(a, &Hearer::Heard);
    channel.AddListener(b, &Hearer::Heard);
    channel.AddListener(a, &Hearer::Heard);
    // Drops the third registration and keeps the first, which leaves a, b. Removing the earliest
    // would give b, a.
    channel.RemoveListener(a, &Hearer::Heard);
    channel.Raise();
    EXPECT_EQ(j, (Journal{"a", "b"}));
}

TEST(EventChannel, AListenerRemovedDuringARaiseIsNotCalledByIt) {
    Journal j;
    Hearer victim(j, "victim");
    EventChannel<> channel;
    Meddler meddler{&channel, &victim, nullptr, &j};
    // The meddler has to be added before the victim, so that the removal happens while the
    // victim's turn is still to come.
    channel.AddListener(meddler, &Meddler::Heard);
    channel.AddListener(victim, &Hearer::Heard);
    channel.Raise();
    EXPECT_EQ(j, (Journal{"meddler"}));
    EXPECT_EQ(channel.ListenerCount(), 1u);
}

TEST(EventChannel, AListenerAddedDuringARaiseIsFirstCalledByTheNext) {
    Journal j;
    Hearer newcomer(j, "newcomer");
    EventChannel<> channel;
    Meddler meddler{&channel, nullptr, &newcomer, &j};
    channel.AddListener(meddler, &Meddler::Heard);
    channel.Raise();
    EXPECT_EQ(j, (Journal{"meddler"}));
    // Keeps the meddler from registering the newcomer a second time during the next raise.
    meddler.newcomer = nullptr;
    j.clear();
    channel.Raise();
    EXPECT_EQ(j, (Journal{"meddler", "newcomer"}));
}

TEST(EventChannel, ARaiseInsideARaiseSeesTheSameListeners) {
    Journal j;
    EventChannel<int> channel;
    struct Echo {
        EventChannel<int>* channel;
        Journal* j;
        void Heard(int depth) {
            j->push_back("echo:" + std::to_string(depth));
            // Only depth 0 raises again, and it passes 1, so the nesting stops after one level.
            if (depth == 0) channel->Raise(1);
        }
    } echo{&channel, &j};
    Hearer after(j, "after");
    channel.AddListener(echo, &Echo::Heard);
    channel.AddListener(after, &Hearer::HeardNumber);
    channel.Raise(0);
    // The inner raise runs through both listeners before the outer one goes on, so "after:1" comes
    // ahead of "after:0".
    EXPECT_EQ(j, (Journal{"echo:0", "echo:1", "after:1", "after:0"}));
}
