#include "engine/core/Liveness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using engine::Liveness;

// An owner the way the program writes them: callbacks it hands out capture `this`.
struct Owner
{
    int calls = 0;
    Liveness life;
    std::function<void()> Callback()
    {
        return life.Bind([this] { ++calls; });
    }
};

TEST(LivenessTest, AGuardedCallbackRunsWhileItsOwnerLivesAndIsANoOpOnceItIsGone)
{
    auto owner = std::make_unique<Owner>();
    std::function<void()> callback = owner->Callback();
    const Liveness::Guard guard = owner->life.Watch();
    callback();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_TRUE(guard);

    owner.reset();
    EXPECT_FALSE(guard);
    callback(); // would write into freed memory if it ran (the sanitized build sees it)
}

TEST(LivenessTest, AGoneOwnersCallbackGivesBackADefaultValue)
{
    auto life = std::make_unique<Liveness>();
    auto answer = life->Bind([](int x) { return std::optional<std::string>(std::to_string(x)); });
    auto taken = life->Bind([](double) { return true; });
    EXPECT_EQ(answer(7), "7");
    EXPECT_TRUE(taken(1.5));
    life.reset();
    EXPECT_EQ(answer(7), std::nullopt);
    EXPECT_FALSE(taken(1.5));
}

TEST(LivenessTest, AFreedSlotGoesToALaterOwnerWhoseIdTheOldGuardsNeverMatch)
{
    const size_t before = Liveness::LiveCount();
    Liveness::Guard stale;
    uint64_t staleId = 0;
    {
        Liveness first;
        stale = first.Watch();
        staleId = first.Id();
    }
    EXPECT_EQ(Liveness::LiveCount(), before);
    // Many later owners, one of which takes the freed slot: none revives the old guard, and
    // no id comes round again.
    std::vector<std::unique_ptr<Liveness>> later;
    for (int i = 0; i < 64; ++i)
    {
        later.push_back(std::make_unique<Liveness>());
        EXPECT_GT(later.back()->Id(), staleId);
        EXPECT_TRUE(later.back()->Watch());
    }
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Id(), staleId);
    EXPECT_EQ(Liveness::LiveCount(), before + later.size());
}

TEST(LivenessTest, ACopyIsAnotherOwnerAndEndingOneLeavesTheOtherAlive)
{
    Owner original;
    std::function<void()> fromOriginal = original.Callback();
    {
        Owner copy = original;
        EXPECT_NE(copy.life.Id(), original.life.Id());
        copy = original; // assignment keeps the copy's own id
        EXPECT_NE(copy.life.Id(), original.life.Id());
    }
    fromOriginal();
    EXPECT_EQ(original.calls, 1);

    original.life.End(); // a destructor about to tear down what its callbacks touch
    EXPECT_FALSE(original.life.IsAlive());
    EXPECT_FALSE(original.life.Watch());
    fromOriginal();
    EXPECT_EQ(original.calls, 1);
}

TEST(LivenessTest, AnEmptyGuardAnswersGone)
{
    EXPECT_FALSE(Liveness::Guard());
    EXPECT_EQ(Liveness::Guard().Id(), 0u);
}
} // namespace
