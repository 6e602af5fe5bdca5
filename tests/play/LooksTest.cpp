// Node and connector looks as state: which parts are shown, their scale, fill, turn
// and texts, through the operations node play runs and the frames of their animations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "play/ConnectorController.h"

namespace hb {
namespace {

// Scale reads x alone, which is enough for parts that are scaled evenly. These helpers read the
// state left by the last frame, so a test must run frames before it looks at an animation.
class LooksTest : public test::PlayFixture {
protected:
    static float Scale(const ConnectionController& node, const char* part) {
        return Part(node, part).GetTransform().localScale.x;
    }
    static float Fill(const Ref<Image>& image) { return image->FillAmount(); }
};

TEST_F(LooksTest, FiguresShowPositiveValuesAndTheBonusWithItsPlusSign) {
    auto& node = level->Place(Kind("security_l1"), {0, 0});
    SpriteController& look = Look(node);
    struct Case {
        int value;
        std::string health, damage, bonus;
    };
    // Health and damage are blank for zero and below, while the bonus is blank only at zero. A
    // negative bonus keeps the fixed plus sign in front of its own minus, so -2 reads "+-2".
    const std::vector<Case> cases = {
        {3, "3", "3", "+3"}, {0, "", "", ""}, {-2, "", "", "+-2"}, {12, "12", "12", "+12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        look.UpdateNodeHealthText(c.value);
        look.UpdateNodeDamageText(c.value);
        look.UpdateNodeBonusHealthText(c.value);
        EXPECT_EQ(TextOf(node, NodeTemplates::kHealthText), c.health);
        EXPECT_EQ(TextOf(node, NodeTemplates::kDamageText), c.damage);
        EXPECT_EQ(TextOf(node, NodeTemplates::kBonusHealthText), c.bonus);
    }

    // The empty template has no figure texts: every figure update passes it by.
    auto& plain = level->Place(Kind("empty"), {3, 0});
    // Makes sure the part really is missing, or the calls below would prove nothing. They have no
    // expectations of their own: the test passes if each returns without touching an absent text.
    ASSERT_EQ(plain.GetObject().FindChild(NodeTemplates::kHealthText), nullptr);
    Look(plain).ConnectToCurrentNode(4, 5, 6, false);
    Look(plain).DisableHealthAndDamage();
    Look(plain).UpdateNodeBonusHealthText(2);
}

TEST_F(LooksTest, TheFiguresKeepOffTheIconOfTheirNodeAndOfItsNeighbours) {
    // Every node picture lies within this radius of its centre, in node units (the pictures
    // are 2.0 across; the largest, the core's hexagon with its stroke, reaches 0.98).
    constexpr float kPictureRadius = 0.98f;
    // The widest text each figure shows in play; the font is monospaced (0.6 em a character).
    const std::vector<std::pair<const char*, std::string>> widest = {
        {NodeTemplates::kHealthText, "12"},
        {NodeTemplates::kDamageText, "12"},
        {NodeTemplates::kBonusHealthText, "+12"},
        {NodeTemplates::kDefenceCount, "6"},
    };
    // One guarded kind stands in for the layout. The node itself is never tapped, since only the
    // positions and font sizes of its template are measured.
    auto& node = level->Place(Kind("vuln_l1"), {0, 0});
    const float nodeScale = node.GetObject().GetTransform().localScale.x;
    // Seven centres in all: the node's own and its six neighbours. Hex positions are in world
    // units while the parts sit in the node's scaled space, hence the division. At a node scale of
    // 2, a neighbour 4 world units away lies 2 node units away.
    std::vector<Vec2> pictures{{0.0f, 0.0f}};  // centres, in node units
    for (Hex n : Hex{0, 0}.Neighbours())
        pictures.push_back(Vec2{n.ToWorld().x, n.ToWorld().y} * (1.0f / nodeScale));

    std::vector<UiBox> boxes;
    for (const auto& [name, text] : widest) {
        SCOPED_TRACE(name);
        const Object& part = Part(node, name);
        const Text* figure = part.GetComponent<Text>();
        ASSERT_NE(figure, nullptr);
        // The em gives the box its height, and 0.6 of it per character gives the width. At font
        // size 32 the em is 0.32, so "+12" takes a box 0.576 wide and 0.32 high, centred on the
        // part.
        const float em = figure->fontSize / 100.0f;  // world texts: 100 units to a node unit
        const Vec3 at = part.GetTransform().localPosition;
        const UiBox box{{at.x, at.y}, {0.6f * em * static_cast<float>(text.size()), em}};
        for (const Vec2 c : pictures) {
            // Distance from the centre to the nearest point of the box, one axis at a time. An
            // axis gives zero while the centre lies within the box's span. For a box over x 1.0 to
            // 1.4 and y 0.2 to 0.5, a centre at the origin gives dx 1.0 and dy 0.2, so about 1.02,
            // just clear of the 0.98 radius.
            const float dx = std::max({box.Min().x - c.x, 0.0f, c.x - box.Max().x});
            const float dy = std::max({box.Min().y - c.y, 0.0f, c.y - box.Max().y});
            EXPECT_GT(std::hypot(dx, dy), kPictureRadius) << "over the picture at " << c.x << ", " << c.y;
        }
        // Two boxes overlap only if their spans cross on both axes. The current box joins the list
        // after this loop, so it is never compared with itself and each pair is checked once.
        for (const UiBox& other : boxes)
            EXPECT_FALSE(box.Min().x < other.Max().x && other.Min().x < box.Max().x &&
                         box.Min().y < other.Max().y && other.Min().y < box.Max().y)
                << "over another figure";
        boxes.push_back(box);
    }
}

TEST_F(LooksTest, OpeningShrinksTheCoverOverSevenTenthsOfASecond) {
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& next = level->Place(Kind("empty"), {1, 0});
    StartScene();
    // 50 frames of 0.016 s make 0.8 s, longer than the 0.7 s an opening takes.
    Frames(50);  // the start node's own opening is over
    ASSERT_FALSE(Shown(start, NodeTemplates::kUnavailableOverlay));
    ASSERT_FALSE(Shown(next, NodeTemplates::kMainImage)) << "a disconnected node looks as its template";
    ASSERT_TRUE(Shown(next, NodeTemplates::kUnavailableOverlay));

    Tap(start);  // opens `next`; the shrink's first step uses this frame's time
    EXPECT_TRUE(Shown(next, NodeTemplates::kMainImage));
    // A nonzero handle means the animation is still running. It must be back at zero once the
    // cover has gone.
    EXPECT_NE(Look(next).currentCoroutine, 0u);
    Frames(21, 0.0166667f);  // about 0.35 s in: half the cover is left
    // The tap's own frame counts too, so about 0.366 s of 0.7 s have passed and a steady shrink
    // leaves some 0.63 of the full 1.32. The tolerance takes in that gap from the exact half,
    // 0.66.
    EXPECT_NEAR(Scale(next, NodeTemplates::kUnavailableOverlay), 1.32f * 0.5f, 0.08f);
    EXPECT_TRUE(Shown(next, NodeTemplates::kUnavailableOverlay));
    // Brings the total to about 0.78 s, past the end of the shrink.
    Frames(25, 0.0166667f);
    EXPECT_FALSE(Shown(next, NodeTemplates::kUnavailableOverlay));
    // The scale has to be restored after the cover is hidden. Otherwise the next shut would show a
    // cover shrunk to nothing.
    EXPECT_FLOAT_EQ(Scale(next, NodeTemplates::kUnavailableOverlay), 1.32f) << "ready for the next cover";
    EXPECT_EQ(Look(next).currentCoroutine, 0u);
    EXPECT_TRUE(Shown(next, NodeTemplates::kDisconnectedOverlay)) << "an available node keeps that cover";
}

TEST_F(LooksTest, ANodeShutWhileItOpensKeepsItsCover) {
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& next = level->Place(Kind("empty"), {1, 0});
    StartScene();
    Tap(start);
    Frames(10);
    // Proves that the shrink is under way, so that the shut really interrupts it.
    ASSERT_LT(Scale(next, NodeTemplates::kUnavailableOverlay), 1.32f);
    next.DisableForConnect();
    EXPECT_TRUE(next.isUnavailable());
    // The shut must stop the animation, not just show the cover again. A shrink left running would
    // go on and hide it.
    EXPECT_EQ(Look(next).currentCoroutine, 0u);
    // 0.96 s, longer than a whole opening, so any leftover step would have shown its effect by
    // now.
    Frames(60);
    EXPECT_TRUE(Shown(next, NodeTemplates::kUnavailableOverlay));
    EXPECT_FLOAT_EQ(Scale(next, NodeTemplates::kUnavailableOverlay), 1.32f);
    EXPECT_FALSE(Shown(next, NodeTemplates::kNodeGlow));
}

// The resource touches both guards. The count covers live guards whether connected or not, which
// is why it starts at 2 before either guard has been tapped.
TEST_F(LooksTest, AConnectedNodeShowsItsFiguresAndTheDangerAroundIt) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& resource = level->Place(Kind("resource_l2"), {1, 0});  // health 4, damage 1, no bonus
    auto& guardA = level->Place(Kind("security_l1"), {2, 0});
    auto& guardB = level->Place(Kind("security_l1"), {1, 1});
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(resource);
    EXPECT_TRUE(Shown(resource, NodeTemplates::kMainImage));
    EXPECT_FALSE(Shown(resource, NodeTemplates::kUnavailableOverlay));
    EXPECT_FALSE(Shown(resource, NodeTemplates::kDisconnectedOverlay));
    EXPECT_EQ(TextOf(resource, NodeTemplates::kHealthText), "4");
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDamageText), "1");
    EXPECT_EQ(TextOf(resource, NodeTemplates::kBonusHealthText), "");
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDefenceCount), "2");
    EXPECT_TRUE(Shown(resource, NodeTemplates::kNodeGlowWhenInDanger));
    EXPECT_FALSE(Shown(resource, NodeTemplates::kNodeGlow));

    // Each guard that falls lowers the count; at none the glow turns ordinary.
    Tap(guardA);  // connected: it shuts the resource (once connected)
    ASSERT_TRUE(resource.isUnavailable());
    // The first tap only connected the guard; these two are the hack steps that take it. Its fall
    // reopens the resource, although guard B is alive, because B is not yet connected and so does
    // not hold it shut.
    TapTimes(guardA, 2);
    ASSERT_TRUE(guardA.isHacked());
    ASSERT_TRUE(resource.isConnected());
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDefenceCount), "1");
    EXPECT_TRUE(Shown(resource, NodeTemplates::kNodeGlowWhenInDanger));
    Tap(guardB);
    TapTimes(guardB, 2);
    ASSERT_TRUE(guardB.isHacked());
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDefenceCount), "");
    // The danger glow depends on the count. At zero the text is blank rather than "0", and the two
    // glows swap, so they are never both on.
    EXPECT_TRUE(Shown(resource, NodeTemplates::kNodeGlow));
    EXPECT_FALSE(Shown(resource, NodeTemplates::kNodeGlowWhenInDanger));
}

TEST_F(LooksTest, AHackedNodeShowsNoGuardCountBesideItsCover) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& vuln = level->Place(Kind("vuln_l1"), {1, 0});    // health 2: one hack step
    level->Place(Kind("security_l1"), {2, 0});             // a live guard beside it
    // Lies beside `vuln` as well, which is how the path reaches it: a tap connects only a node
    // that has become available.
    auto& other = level->Place(Kind("vuln_l1"), {2, -1});  // beside the guard too
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(vuln);
    ASSERT_EQ(TextOf(vuln, NodeTemplates::kDefenceCount), "1");
    // The virus has power 2 in this scene, so a single step uses up the 2 health. The guard is
    // still alive, so the blank count comes from the hacked state and not from a recount to zero.
    Tap(vuln);
    ASSERT_TRUE(vuln.isHacked());
    EXPECT_EQ(TextOf(vuln, NodeTemplates::kDefenceCount), "");
    // Nullified to hacked, the same.
    Tap(other);
    ASSERT_EQ(TextOf(other, NodeTemplates::kDefenceCount), "1");
    // Nullifying skips the hack steps, so the count has to be cleared on this path too.
    other.NullifyCurrentNode();
    ASSERT_TRUE(other.isHacked());
    EXPECT_EQ(TextOf(other, NodeTemplates::kDefenceCount), "");
}

// Both guards are connected before either is attacked, so each holds the start node on its own.
// Felling A changes the count from 2 to 1 but cannot reopen the node.
TEST_F(LooksTest, AShutNodeThatWasConnectedRecountsWithoutAGlow) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& guardA = level->Place(Kind("security_l1"), {1, 0});
    auto& guardB = level->Place(Kind("security_l1"), {0, 1});  // both guard the start
    StartScene();
    Tap(start);
    ASSERT_EQ(TextOf(start, NodeTemplates::kDefenceCount), "2");
    Tap(guardA);
    Tap(guardB);
    ASSERT_TRUE(start.isUnavailable());
    TapTimes(guardA, 2);
    ASSERT_TRUE(guardA.isHacked());
    ASSERT_TRUE(start.isUnavailable()) << "guard B still holds it";
    EXPECT_EQ(TextOf(start, NodeTemplates::kDefenceCount), "1");
    // The recount must not bring the connected look back with it: a shut node shows neither glow,
    // whatever its count.
    EXPECT_FALSE(Shown(start, NodeTemplates::kNodeGlow));
    EXPECT_FALSE(Shown(start, NodeTemplates::kNodeGlowWhenInDanger));
}

TEST_F(LooksTest, AThrownBackNodeKeepsItsPictureUnderTheAlertsTraceUntilItIsConnectedAgain) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& resource = level->Place(Kind("resource_l2"), {1, 0});
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(resource);
    // Lets the opening and connecting animations finish, so that the changes below come from the
    // revert alone.
    Frames(50);
    ASSERT_FALSE(Shown(resource, NodeTemplates::kAlertTrace));
    // The node goes back to available and loses its figures and glow, but unlike a node that was
    // never connected it keeps its picture uncovered.
    resource.RevertConnection();
    EXPECT_TRUE(resource.isAvailable());
    EXPECT_EQ(TextOf(resource, NodeTemplates::kHealthText), "");
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDamageText), "");
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDefenceCount), "");
    EXPECT_FALSE(Shown(resource, NodeTemplates::kNodeGlow));
    EXPECT_TRUE(Shown(resource, NodeTemplates::kAlertTrace));
    Frames(60, 0.0166667f);  // one second: the trace half grown
    // Half size after one second means the growth takes two. The 62 frames that follow bring the
    // total to about 2.03 s, just past its end.
    EXPECT_NEAR(Scale(resource, NodeTemplates::kAlertTrace), 0.5f, 0.03f);
    Frames(62, 0.0166667f);
    EXPECT_NEAR(Scale(resource, NodeTemplates::kAlertTrace), 1.0f, 1e-6f);
    // The path stays drawn: the picture, no cover over it.
    EXPECT_TRUE(Shown(resource, NodeTemplates::kMainImage));
    EXPECT_TRUE(Shown(resource, NodeTemplates::kMainImageBack));
    EXPECT_FALSE(Shown(resource, NodeTemplates::kDisconnectedOverlay));
    EXPECT_FALSE(Shown(resource, NodeTemplates::kUnavailableOverlay));

    // Connected again, even while the trace still grows, it is a connected node again.
    resource.RevertConnection();
    Frames(10);
    Tap(resource);
    ASSERT_TRUE(resource.isConnected());
    EXPECT_FALSE(Shown(resource, NodeTemplates::kAlertTrace));
    // About 2.08 s, longer than a full growth. If connecting only hid the trace and left its
    // animation running, it could show up again here.
    Frames(130);
    EXPECT_FALSE(Shown(resource, NodeTemplates::kAlertTrace));
    EXPECT_TRUE(Shown(resource, NodeTemplates::kNodeGlow));
    EXPECT_EQ(TextOf(resource, NodeTemplates::kHealthText), "4");
}

// Gives each test one started link between two neighbouring hexes, with no nodes placed at its
// ends. Tests pass the world position of the end from which the link is opened or shut.
class LinkLooksTest : public LooksTest {
protected:
    ConnectorController* link = nullptr;
    void SetUp() override {
        // Must come first, because the base creates the world and the level that the link is added
        // to. The pointer does not own the link and is valid only until the level is torn down.
        LooksTest::SetUp();
        link = &level->Link({0, 0}, {1, 0});  // turned to -90: up points from (0,0) to (1,0)
        StartScene();
    }
};

TEST_F(LinkLooksTest, OpeningFillsTheLinkAndASecondOpeningDoesNothing) {
    ASSERT_FALSE(link->isEnabled);
    link->EnableConnector(Hex{0, 0}.ToWorld());
    EXPECT_TRUE(link->isEnabled);
    EXPECT_TRUE(link->enabledImage->GetObject().IsActiveSelf());
    EXPECT_FALSE(link->disabledOverlayImage->GetObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(link->GetObject().GetTransform().localRotationZ, -90.0f) << "opened from its first end";
    Frames(21, 0.0166667f);
    // 21 frames make 0.35 s, half of a 0.7 s fill.
    EXPECT_NEAR(Fill(link->enabledImage), 0.5f, 0.05f);
    // Opening from the other end would turn the link to 90 degrees, so an unchanged -90 shows that
    // the call was ignored. The fill goes on from where it was and is complete after 0.85 s in
    // all.
    link->EnableConnector(Hex{1, 0}.ToWorld());
    EXPECT_FLOAT_EQ(link->GetObject().GetTransform().localRotationZ, -90.0f) << "already open: untouched";
    Frames(30, 0.0166667f);
    EXPECT_FLOAT_EQ(Fill(link->enabledImage), 1.0f);

    link->DisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_FALSE(link->isEnabled);
    EXPECT_TRUE(link->disabledOverlayImage->GetObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(Fill(link->enabledImage), 0.0f);
    EXPECT_FLOAT_EQ(Fill(link->disabledImage), 1.0f);
    // Hidden by hand as a marker: a second shut that did any work would show the overlay again.
    link->disabledOverlayImage->GetObject().SetActive(false);
    link->DisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_FALSE(link->disabledOverlayImage->GetObject().IsActiveSelf())
        << "shutting a shut link does nothing";
}

// Opening from the second end turns the link by 180 degrees, from -90 to 90, and wasRotated
// remembers this so that the shut can undo it. The flag must not survive that shut, or the later
// opening from the first end would be followed by a turn that nothing called for.
TEST_F(LinkLooksTest, ALinkOpenedFromItsSecondEndTurnsAwayFromItAndBackWhenShut) {
    link->EnableConnector(Hex{1, 0}.ToWorld());
    EXPECT_FLOAT_EQ(link->GetObject().GetTransform().localRotationZ, 90.0f);
    EXPECT_TRUE(link->GetConnector().wasRotated);
    link->DisableConnector(Hex{1, 0}.ToWorld());
    EXPECT_FLOAT_EQ(link->GetObject().GetTransform().localRotationZ, -90.0f);
    // Opened later from its first end, it stays as created through the next shut.
    link->EnableConnector(Hex{0, 0}.ToWorld());
    link->DisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_FLOAT_EQ(link->GetObject().GetTransform().localRotationZ, -90.0f);
}

// A trace needs both a forced shut and a link that was open. Either one alone leaves none, and an
// opening from either end clears it.
TEST_F(LinkLooksTest, TheAlertsShutOfAnOpenLinkLeavesItsTraceUntilTheLinkOpensAgain) {
    auto trace = [&] { return link->alertTraceImage->GetObject().IsActiveSelf(); };
    ASSERT_FALSE(trace());
    link->ForceDisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_FALSE(trace()) << "a shut link had no path to trace";
    link->EnableConnector(Hex{0, 0}.ToWorld());
    Frames(50);
    link->DisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_FALSE(trace()) << "a guard's ordinary shut leaves no trace";
    link->EnableConnector(Hex{0, 0}.ToWorld());
    Frames(50);
    link->ForceDisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_TRUE(trace());
    EXPECT_FALSE(link->isEnabled);
    link->EnableConnector(Hex{1, 0}.ToWorld());
    EXPECT_FALSE(trace());
}

TEST_F(LinkLooksTest, AForcedShutInTheTapThatOpenedTheLinkKeepsItDark) {
    link->EnableConnector(Hex{0, 0}.ToWorld());
    // No frame runs between the two calls, so the fill has been started but has hardly moved. The
    // shut has to cancel it, and forceDisable must be down again by the time the call returns, or
    // it would affect the next opening.
    link->ForceDisableConnector(Hex{0, 0}.ToWorld());
    EXPECT_FALSE(link->forceDisable);
    // 0.96 s, enough for a fill that was still running to complete and be noticed.
    Frames(60);
    EXPECT_FLOAT_EQ(Fill(link->enabledImage), 0.0f);
    EXPECT_FALSE(link->isEnabled);

    // Reopened afterwards, it fills as usual.
    link->EnableConnector(Hex{0, 0}.ToWorld());
    Frames(60);
    EXPECT_FLOAT_EQ(Fill(link->enabledImage), 1.0f);
}

TEST_F(LinkLooksTest, TheStoryMapsLinksOpenAtOnce) {
    link->SimpleEnableConnector();
    EXPECT_TRUE(link->isEnabled);
    // No frame has run since the call, so the full fill was set directly and not animated.
    EXPECT_FLOAT_EQ(Fill(link->enabledImage), 1.0f);
    EXPECT_FALSE(link->disabledOverlayImage->GetObject().IsActiveSelf());
}

}  // namespace
}  // namespace hb
