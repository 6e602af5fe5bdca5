// The level bot plays by what the screen shows: a node out of reach is a hatched cell whose
// kind it does not know, and a stash is taken only while the health bar allows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "grid/Hex.h"
#include "persistence/NodeSO.h"
#include "play/LevelBot.h"

namespace hb {
namespace {

class LevelBotTest : public test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Each case builds its own level; the bot plays the one container there is.
        world.Destroy(level->Container());
        Frame();
    }

    /// The six cells around an empty middle, each beside the next.
    static std::array<Hex, 6> Ring() {
        std::array<Hex, 6> ring{};
        size_t i = 0;
        for (Hex h : Hex{0, 0}.Neighbours()) ring[i++] = h;
        return ring;
    }

    /// start - plain - core, and a stash (one strike of 1) beside the start. The core falls in
    /// one step, so only the reserve of half the health bar can keep the bot off the stash.
    /// Whether the bot took the stash when it entered with `damageBefore` health lost.
    bool WalletTaken(int damageBefore) {
        NodeSO weakCore;
        weakCore.isCore = true;
        weakCore.nodeHealth = 2;
        weakCore.damageOnHackStep = 1;
        test::HandBuiltLevel line(world, Kind("security_l1"), Kind("security_l2"), Kind("security_l3"));
        line.Place(Kind("start"), {0, 0});
        ConnectionController& stash = line.Place(Kind("resource_l1"), {0, 1});
        line.Place(Kind("empty"), {1, 0});
        line.Place(Custom("core", weakCore), {2, 0});
        line.Initialize();
        Frame();
        if (damageBefore > 0) gm->DealDamageToVirus(damageBefore, true);
        const int coinBefore = gm->GetCurrentCurrencyVaule();
        const LevelBotResult r = LevelBot(world).Play(30);
        EXPECT_TRUE(r.won) << r.ending;
        EXPECT_EQ(gm->GetCurrentCurrencyVaule() > coinBefore, stash.isHacked());
        return stash.isHacked();
    }
};

TEST_F(LevelBotTest, AGuardOutOfSightDoesNotChooseTheWay) {
    // Start and core face each other across a ring; a guard stands on one side or the
    // other, two cells away, hatched when the bot picks its first step after the start.
    const std::array<Hex, 6> ring = Ring();
    std::vector<bool> firstStepWentLeft;
    for (size_t guardAt : {size_t{2}, size_t{4}}) {
        SCOPED_TRACE("guard on ring cell " + std::to_string(guardAt));
        test::HandBuiltLevel ringLevel(world, Kind("security_l1"), Kind("security_l2"), Kind("security_l3"));
        for (size_t i = 0; i < ring.size(); ++i) {
            const char* kind = i == 0 ? "start" : i == 3 ? "core" : i == guardAt ? "security_l1" : "empty";
            ringLevel.Place(Kind(kind), ring[i]);
        }
        ringLevel.Initialize();
        Frame();
        LevelBot(world).Play(2);  // the start, then the first step
        const bool left = ringLevel.At(ring[1])->isConnected();
        EXPECT_NE(left, ringLevel.At(ring[5])->isConnected()) << "exactly one side is entered";
        firstStepWentLeft.push_back(left);
        world.Destroy(ringLevel.Container());
        Frame();
    }
    EXPECT_EQ(firstStepWentLeft[0], firstStepWentLeft[1]);
}

TEST_F(LevelBotTest, AStashBesideTheWayIsTakenAtFullHealth) {
    EXPECT_TRUE(WalletTaken(0));
}

TEST_F(LevelBotTest, AStashIsLeftWhenItsStrikeWouldTakeTheHealthBarUnderHalf) {
    EXPECT_FALSE(WalletTaken(3));
}

}  // namespace
}  // namespace hb
