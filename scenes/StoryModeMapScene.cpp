/*
 * Turns the content's levels into a campaign map: a graph of nodes and traces on three act pages,
 * with the panels, e-mails, dialogs and closing screens around it. One list of unlock edges drives
 * both the places of the nodes and the traces between them, so the two agree. The scene builder
 * takes the positions by level id, makes the traces, then the nodes, and gives each node's
 * controllers pointers to objects made before it. That makes the order of building part of the
 * wiring: the info panel precedes the nodes, and the start button's component waits for the
 * loading screen.
 */
#include "scenes/StoryModeMapScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "abilities/UpgradesButton.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "play/BlackoutController.h"
#include "play/ConnectorController.h"
#include "play/CurrencyController.h"
#include "play/DamageEffectController.h"
#include "scenes/ManagerTemplates.h"
#include "shell/CanvasFit.h"
#include "shell/InterfaceTexts.h"
#include "shell/KeyShortcuts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"
#include "story/ActWrapperController.h"
#include "story/AfterLevelOnMapController.h"
#include "story/DialogController.h"
#include "story/EmailTextsController.h"
#include "story/FirstAppearOnMapController.h"
#include "story/LevelAccessController.h"
#include "story/LevelInformationController.h"
#include "story/LevelStarsRow.h"
#include "story/MapMessageController.h"
#include "story/SelectedLevelController.h"
#include "story/StartLevelButton.h"
#include "story/StoryPanels.h"
#include "story/StoryUi.h"
#include "story/UnlockLevelButton.h"

namespace hb {

using namespace storyui;
using InterfaceTexts::Say;

namespace {

constexpr float kNodeSize = 112.0f;
constexpr int kColumnsPerBand = 5;
constexpr int kColumnsPerLongBand = 6;  // an act of more than two bands of five
constexpr int kLongActSteps = 10;
constexpr float kColumnStep = 340.0f;
constexpr float kMapWidth = 1400.0f;
constexpr float kRowStep = 170.0f;  // two levels of one step (alternatives), one above the other
constexpr float kZig = 30.0f;
constexpr float kMapCentreY = -60.0f;
// y grows downwards from the page's centre, so the negative band is the upper one.
constexpr float kUpperBandY = -225.0f;
constexpr float kLowerBandY = 150.0f;
// Three bands (a long act) use more of the page, and the alternatives of a step sit closer.
constexpr float kUpperOfThreeY = -255.0f;
constexpr float kLowerOfThreeY = 145.0f;
constexpr float kRowStepOfThree = 150.0f;
constexpr float kMinVerticalGap = 165.0f;  // a node and its caption above the next node
constexpr float kTopNodeY = -330.0f;
constexpr float kBottomNodeY = 218.0f;
constexpr float kTraceWidth = 10.0f;
constexpr Color kTraceOff{0.2f, 0.32f, 0.45f, 0.75f};

constexpr std::string_view kActKeys[] = {texts::kMapAct1, texts::kMapAct2, texts::kMapAct3};

// A level opens another when it lists it as a next level or a mission e-mail about it
// waits for it.
std::vector<std::pair<LevelSO*, LevelSO*>> UnlockEdges(const ContentDatabase& content) {
    // The pointers belong to the content database. Null entries and e-mails without a condition or
    // a target are dropped here, so callers may follow both ends of an edge unchecked; an edge may
    // still cross acts or lead to a level that is not in the list.
    std::vector<std::pair<LevelSO*, LevelSO*>> edges;
    for (LevelSO* level : content.Levels().allGameLevels) {
        if (level == nullptr) continue;
        for (LevelSO* next : level->nextLevels)
            if (next) edges.emplace_back(level, next);
    }
    for (const MapMessageRole& mail : content.Roles().mapMessages)
        if (mail.levelCondition && mail.levelToUnlock)
            edges.emplace_back(mail.levelCondition, mail.levelToUnlock);
    return edges;
}

// The label is finished text, not a key, so callers with a translated caption pass it through Say
// first. The button does nothing yet: its action comes from OnClick or from a component the caller
// adds.
Object& MapButton(World& world, Object* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                  std::string label, float fontSize = 36.0f) {
    Object& o = Ui(world, parent, name, anchor, position, size);
    Picture(o, "button", kWhite, {.catchesPointer = true});
    o.AddComponent<Button>();
    // Inner margins: a caption keeps clear of the button's bevelled border.
    Object& caption = Ui(world, &o, "Label", {0.5f, 0.5f}, {}, {size.x - 56.0f, size.y - 10.0f});
    Words(caption, std::move(label), fontSize, kInk, TextAlignment::MiddleCenter);
    return o;
}

// Does nothing for an object without a Button. The sound hangs on the pointer going down and the
// action on the click, so the sound is heard at the press; with no SoundManager the press is
// silent and the action still runs.
void OnClick(Object& buttonObject, Component& owner, std::function<void()> action) {
    auto* button = buttonObject.GetComponent<Button>();
    if (button == nullptr) return;
    button->AddListener(Ref<Component>(&owner), std::move(action));
    button->AddPointerDownListener(Ref<Component>(&owner), [] {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
    });
}

// A trace segment between two points on one axis, dim until its level opens.
Object& Trace(World& world, Object& page, const std::string& name, Vec2 a, Vec2 b) {
    // The points must share an x or a y to within half a unit; anything else is treated as
    // vertical and drawn at the mean x.
    const bool horizontal = std::abs(a.y - b.y) < 0.5f;
    const Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    // Each end runs half a trace width past its point, so that two segments meeting at a corner
    // fill it: from x 0 to 170 the segment is 180 long and covers -5 to 175.
    const Vec2 size = horizontal ? Vec2{std::abs(b.x - a.x) + kTraceWidth, kTraceWidth}
                                 : Vec2{kTraceWidth, std::abs(b.y - a.y) + kTraceWidth};
    Object& link = Ui(world, &page, name.c_str(), {0.5f, 0.5f}, centre, size);
    auto& controller = link.AddComponent<ConnectorController>();
    Object& off = Ui(world, &link, "Disabled", {0.5f, 0.5f}, {}, size);
    Image& offImage = Picture(off, nullptr, kTraceOff);
    Object& on = Ui(world, &link, "Enabled", {0.5f, 0.5f}, {}, size);
    Image& onImage = Picture(on, nullptr, kCyan);
    // A segment that runs left or up fills from the opposite end to one that runs right or down,
    // so a path's parts can follow its direction even where it turns back.
    onImage.fillOrigin = (b.x < a.x || b.y < a.y) ? 1 : 0;
    if (!horizontal) onImage.fillMethod = FillMethod::Vertical;
    onImage.SetFillAmount(0.0f);
    on.SetActive(false);
    controller.disabledImage = &offImage;
    controller.enabledImage = &onImage;
    return link;
}

/// The traces from `a` to `b`: across, then up or down halfway, then across.
std::vector<Object*> Connect(World& world, Object& page, const std::string& name, Vec2 a, Vec2 b) {
    // Gives one segment when the two points are level, otherwise three in order from a to b. From
    // (0, -60) to (340, 25) the turn is at x 170: across to (170, -60), down to (170, 25), across
    // to (340, 25).
    std::vector<Object*> parts;
    if (std::abs(a.y - b.y) < 0.5f) {
        parts.push_back(&Trace(world, page, name, a, b));
        return parts;
    }
    // One column above the other (where a long act turns back): the trace runs in a lane
    // beside the column, clear of the nodes between them.
    const float lane = a.x > 0.0f ? a.x + kNodeSize : a.x - kNodeSize;
    // For nodes in one column the midpoint would be the column itself. The lane is a whole node
    // size outwards, twice the distance from centre to edge: at x 680 it runs at 792, at -680 it
    // runs at -792.
    const float mid = std::abs(a.x - b.x) < 0.5f ? lane : (a.x + b.x) * 0.5f;
    parts.push_back(&Trace(world, page, name + "_a", a, {mid, a.y}));
    parts.push_back(&Trace(world, page, name + "_b", {mid, a.y}, {mid, b.y}));
    parts.push_back(&Trace(world, page, name + "_c", {mid, b.y}, b));
    return parts;
}

std::string LevelLabel(const LevelSO& level) {
    return InterfaceTexts::Pick(level.title, level.titleRU);
}

// The game's font is monospaced: a label's width follows its count of letters.
std::size_t Letters(const std::string& text) {
    // Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10: a Cyrillic
    // word of six letters is 12 bytes long and counts as 6.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

constexpr float kLabelWidth = 270.0f;
constexpr float kLabelFont = 22.0f;
constexpr float kLabelTop = 34.0f;  // the label's rect centre below the node's bottom edge
constexpr Color kLabelPlate{0.02f, 0.035f, 0.06f, 0.94f};

// A dark plate under a node's name, cut to the text, so that a trace running past the
// node goes behind the name instead of through it.
void LabelPlate(World& world, Object& node, const std::string& label) {
    // A letter is taken as 0.6 of the font size, 13.2 here, so 270 / 13.2 = 20.45 gives 20 whole
    // letters a line.
    const float letter = kLabelFont * 0.6f;
    const std::size_t perLine = static_cast<std::size_t>(kLabelWidth / letter);
    // The label's lines as the text breaks them at spaces.
    std::size_t lines = 1, line = 0, longest = 0;
    std::size_t start = 0;
    // The bound is inclusive and end stops at the label's size, so the last word is counted and
    // start then passes the size and ends the loop. An empty label makes one pass with a word of 0
    // letters and keeps one line.
    while (start <= label.size()) {
        const std::size_t end = std::min(label.find(' ', start), label.size());
        const std::size_t word = Letters(label.substr(start, end - start));
        // The space counts too: with 20 letters a line, words of 10 and 8 make 19 and fit, and a
        // third of 5 would make 25 and starts a new line. The test for line > 0 keeps an overlong
        // first word from leaving an empty line before it.
        if (line > 0 && line + 1 + word > perLine) {
            ++lines;
            line = word;
        } else {
            line += (line > 0 ? 1 : 0) + word;
        }
        longest = std::max(longest, line);
        start = end + 1;
    }
    const float width = std::min(static_cast<float>(longest) * letter, kLabelWidth) + 16.0f;
    const float lineHeight = kLabelFont * 1.3f;
    const float height = static_cast<float>(std::min<std::size_t>(lines, 2)) * lineHeight + 6.0f;
    // The title's rect is 56 high, so its top lies 28 above its centre, 6 below the node; 3 more
    // of margin puts the plate's top 3 below the node. The 6 added to the height covers that
    // margin at both ends.
    const float top = kLabelTop - 28.0f - 3.0f;
    Picture(Ui(world, &node, "TitlePlate", {0.5f, 1.0f}, {0.0f, top + height * 0.5f}, {width, height}),
            nullptr, kLabelPlate);
}

}  // namespace

// Places levels by id, as offsets from the centre of their act's page. Levels outside acts 1 to 3
// are left out, and without a content database the result is empty; the scene builder skips
// whatever has no place. Ids have to be unique, as a repeated one overwrites the earlier place.
std::map<int, Vec2> StoryMapLayout() {
    std::map<int, Vec2> at;
    const ContentDatabase* content = ContentDatabase::Get();
    if (content == nullptr) return at;
    const auto edges = UnlockEdges(*content);
    const auto& levels = content->Levels().allGameLevels;
    for (int act = 1; act <= 3; ++act) {
        // Steps along the act's graph: a level one step after any level of its act that opens it.
        std::map<const LevelSO*, int> depth;
        std::vector<const LevelSO*> inAct;
        for (const LevelSO* l : levels)
            if (l && l->actId == act) {
                inAct.push_back(l);
                // A level that nothing in its own act opens stays at step 0, so openers in another
                // act do not push it along.
                depth[l] = 0;
            }
        // Raises each level to one step past its furthest opener, repeated so that a gain travels
        // down the chain: with A to B, B to C and A to C, C ends at 2, not 1. Depth is held below
        // the count of levels, which keeps a loop of edges from pushing its levels beyond that
        // many steps. The count checks come first because depth[] would add a level that is not in
        // the act.
        for (std::size_t pass = 0; pass < inAct.size(); ++pass)
            for (const auto& [from, to] : edges)
                if (from->actId == act && to->actId == act && depth.count(from) && depth.count(to) &&
                    depth[to] < depth[from] + 1 && depth[from] + 1 < static_cast<int>(inAct.size()))
                    depth[to] = depth[from] + 1;
        int deepest = 0;
        for (const auto& [l, d] : depth) deepest = std::max(deepest, d);
        // Up to kColumnsPerBand steps side by side; a longer act snakes back on a second
        // band below, so that the path reads left to right, then right to left.
        const int steps = deepest + 1;
        const int perBand = steps > kLongActSteps ? kColumnsPerLongBand : kColumnsPerBand;
        // Rounds up: 8 steps at five a band take 2 bands, 13 steps at six a band take 3.
        const int bands = (steps + perBand - 1) / perBand;
        const int columns = std::min(steps, perBand);
        const float upperY = bands >= 3 ? kUpperOfThreeY : kUpperBandY;
        const float lowerY = bands >= 3 ? kLowerOfThreeY : kLowerBandY;
        const float rowStep = bands >= 3 ? kRowStepOfThree : kRowStep;
        // Five columns would allow 1400 / 4 = 350 and are held to 340; six get 1400 / 5 = 280. A
        // single column has no step, which also avoids dividing by 0.
        const float step =
            columns > 1 ? std::min(kColumnStep, kMapWidth / static_cast<float>(columns - 1)) : 0.0f;
        for (int d = 0; d <= deepest; ++d) {
            std::vector<const LevelSO*> column;
            for (const LevelSO* l : inAct)
                if (depth[l] == d) column.push_back(l);
            const int band = d / perBand;
            int slot = d % perBand;
            // Odd bands count from the right, so the path continues straight below where it
            // turned: in bands of five, step 4 is in slot 4, and step 5, slot 0 of band 1, is
            // moved to slot 4 as well.
            if (band % 2 == 1) slot = columns - 1 - slot;
            const float x = -step * static_cast<float>(columns - 1) * 0.5f + step * static_cast<float>(slot);
            // Bands are spread evenly from upperY to lowerY, so three lie at -255, -55 and 145.
            // One band takes the centre instead, as bands - 1 would be 0.
            const float bandY = bands == 1 ? kMapCentreY
                                           : upperY + (lowerY - upperY) * static_cast<float>(band) /
                                                          static_cast<float>(bands - 1);
            // A lone node zigzags a little, so that the traces read as a path.
            const float zig = column.size() == 1 ? ((d % 2) ? -kZig : kZig) : 0.0f;
            for (std::size_t i = 0; i < column.size(); ++i) {
                // Rows are centred on the band: two alternatives get -0.5 and 0.5, so 85 above and
                // below it at a row step of 170.
                const float row = static_cast<float>(i) - static_cast<float>(column.size() - 1) * 0.5f;
                at[column[i]->id] = {x, bandY + zig + row * rowStep};
            }
        }
        // In a long act a lone level can sit right above or below the alternatives of a
        // step in the next band: it steps aside, so that no node covers another's caption.
        std::map<float, int> perColumnStep;
        for (const LevelSO* l : inAct) ++perColumnStep[static_cast<float>(depth[l])];
        for (const LevelSO* lone : inAct) {
            if (perColumnStep[static_cast<float>(depth[lone])] != 1) continue;
            Vec2& p = at[lone->id];
            for (const LevelSO* other : inAct) {
                if (other == lone) continue;
                const Vec2 q = at[other->id];
                const float dy = p.y - q.y;
                if (std::abs(p.x - q.x) > 1.0f || std::abs(dy) >= kMinVerticalGap) continue;
                // Moves away on the side it is already on, or downwards if the two are level. With
                // three bands, a lone level at -25 under an alternative at -180 is 155 away and
                // goes to -180 + 165 = -15. The page limits come before the gap.
                p.y = std::clamp(q.y + (dy >= 0.0f ? kMinVerticalGap : -kMinVerticalGap), kTopNodeY,
                                 kBottomNodeY);
            }
        }
    }
    return at;
}

void BuildStoryModeMapScene(World& world) {
    ui::InstallUiRaycaster(world);
    const ContentDatabase* content = ContentDatabase::Get();
    if (content == nullptr) {
        Log::Error("BuildStoryModeMapScene: no content database is installed; the map stays empty");
        return;
    }
    Canvas& mapCanvas = MakeCanvas(world, "StoryMap", 0);
    Object& map = mapCanvas.GetObject();
    map.AddComponent<CanvasFit>();  // the whole act and the bottom bar on a 20:9 screen too
    Picture(Ui(world, &map, "MapBackdrop", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f}), "hexgrid", kWhite);

    // --- the act pages ---
    Object& strip = Ui(world, &map, "ActWrapper", {0.5f, 0.5f}, {}, {1920.0f, 1080.0f});
    auto& acts = strip.AddComponent<ActWrapperController>();
    std::vector<Object*> pages;
    for (int act = 1; act <= 3; ++act) {
        const std::string name = "ActPage" + std::to_string(act);
        // Pages lie side by side on the strip, act 1 at 0, so moving the strip by one page width
        // brings the next act into view.
        Object& page =
            Ui(world, &strip, name.c_str(), {0.5f, 0.5f},
               {ActWrapperController::kPageWidth * static_cast<float>(act - 1), 0.0f}, {1920.0f, 1080.0f});
        Words(Ui(world, &page, "ActTitle", {0.5f, 0.5f}, {0.0f, -420.0f}, {800.0f, 70.0f}),
              Say(kActKeys[act - 1]), 52.0f, kCyan, TextAlignment::MiddleCenter);
        pages.push_back(&page);
    }

    // Info panel and connect button first: the nodes' selection writes into them.
    const Vec2 infoSize{1180.0f, 170.0f};
    Object& info =
        Ui(world, &map, "InfoPanel", {0.5f, 1.0f}, {-150.0f, -24.0f - infoSize.y * 0.5f}, infoSize);
    Picture(info, "panel", kWhite);
    Text& infoTitle =
        Words(Ui(world, &info, "LevelTitle", {0.5f, 0.0f}, {0.0f, 30.0f}, {infoSize.x - 70.0f, 44.0f}), "",
              36.0f, kCyan, TextAlignment::MiddleLeft);
    Text& infoText =
        Words(Ui(world, &info, "LevelDescription", {0.5f, 0.0f}, {0.0f, 88.0f}, {infoSize.x - 70.0f, 72.0f}),
              "", 26.0f, kInk, TextAlignment::UpperLeft, true);
    // The selected level's stars with the words of their goals, along the panel's foot.
    constexpr LevelStarsRowLook kInfoStars{
        .starSize = 28.0f, .step = 270.0f, .labelFont = 21.0f, .labelWidth = 220.0f};
    // One step and half a star beyond 35: the star one step to the left of this point has its left
    // edge at 35, in line with the texts above it.
    LevelStarsRow& infoStars =
        BuildLevelStarsRow(world, info, {0.0f, 1.0f},
                           {35.0f + kInfoStars.step + kInfoStars.starSize * 0.5f, -22.0f}, kInfoStars);
    infoStars.GetObject().SetActive(false);
    Object& connect = MapButton(world, &map, "ConnectButton", {0.5f, 1.0f},
                                {infoSize.x * 0.5f - 150.0f + 30.0f + 170.0f, -24.0f - infoSize.y * 0.5f},
                                {340.0f, infoSize.y}, Say(texts::kMapConnect), 36.0f);
    // Starts out of use, as no level has been selected while the map is being built.
    connect.GetComponent<Button>()->interactable = false;
    auto& selected = connect.AddComponent<SelectedLevelController>();
    selected.connectButton = &connect;

    const std::map<int, Vec2> layout = StoryMapLayout();
    auto pageOf = [&pages](const LevelSO& l) {
        return pages[static_cast<std::size_t>(std::clamp(l.actId, 1, 3) - 1)];
    };
    // Filled completely before the nodes are made, since each node's access controller is given
    // the traces that lead to its level.
    std::map<const LevelSO*, std::vector<Ref<Object>>> connectorsTo;
    for (const auto& [from, to] : UnlockEdges(*content)) {
        if (!layout.count(to->id) || !layout.count(from->id)) continue;
        const Vec2 b = layout.at(to->id);
        std::vector<Object*> parts;
        if (from->actId == to->actId) {
            parts = Connect(world, *pageOf(*to),
                            "Connector_" + std::to_string(from->id) + "_" + std::to_string(to->id),
                            layout.at(from->id), b);
        } else {
            // From the previous act: a trace in from the page's edge, once per level.
            if (!connectorsTo[to].empty()) continue;
            parts.push_back(
                &Trace(world, *pageOf(*to), "Connector_in_" + std::to_string(to->id), {-900.0f, b.y}, b));
        }
        for (Object* p : parts) connectorsTo[to].push_back(Ref<Object>(p));
    }

    for (LevelSO* level : content->Levels().allGameLevels) {
        if (level == nullptr || !layout.count(level->id)) continue;
        const Vec2 at = layout.at(level->id);
        const std::string name = "Level_" + std::to_string(level->id);
        Object& node = Ui(world, pageOf(*level), name.c_str(), {0.5f, 0.5f}, at, {kNodeSize, kNodeSize});
        Object& highlight =
            Ui(world, &node, "Highlight", {0.5f, 0.5f}, {}, {kNodeSize * 1.7f, kNodeSize * 1.7f});
        Picture(highlight, "node_glow", kWhite);
        Picture(node, "node_start", kWhite, {.catchesPointer = true});
        node.AddComponent<Button>();
        Object& lock = Ui(world, &node, "Locked", {0.5f, 0.5f}, {}, {kNodeSize, kNodeSize});
        Picture(lock, "node_disconnected_overlay", kWhite);
        Picture(Ui(world, &lock, "LockIcon", {0.5f, 0.5f}, {}, {46.0f, 46.0f}), "icon_lock", kWhite,
                {.keepAspect = true});
        Object& done = Ui(world, &node, "Complete", {0.5f, 0.5f}, {}, {kNodeSize, kNodeSize});
        Picture(done, "map_complete", kWhite, {.keepAspect = true});
        Object& blocked = Ui(world, &node, "Blocked", {0.5f, 0.5f}, {}, {kNodeSize, kNodeSize});
        Picture(blocked, "node_unavailable_overlay", kRed);
        // Made before the title, so that the words lie over the plate.
        LabelPlate(world, node, LevelLabel(*level));
        Words(Ui(world, &node, "Title", {0.5f, 1.0f}, {0.0f, kLabelTop}, {kLabelWidth, 56.0f}),
              LevelLabel(*level), kLabelFont, kLabel, TextAlignment::UpperCenter, true);
        // The level's best stars along its top edge, once it has any: inside the node, so that a
        // tap on them is a tap on the level (the pictures let it through).
        LevelStarsRow& stars =
            BuildLevelStarsRow(world, node, {0.5f, 0.0f}, {0.0f, 13.0f}, {.starSize = 28.0f, .step = 30.0f});
        stars.hideWithoutStars = true;
        stars.level = level;

        auto& access = node.AddComponent<LevelAccessController>();
        access.levelSO = level;
        access.connectorObjects = connectorsTo[level];
        access.lockMark = &lock;
        access.completeMark = &done;
        access.blockedMark = &blocked;
        auto& information = node.AddComponent<LevelInformationController>();
        information.titleObject = &infoTitle;
        information.descriptionObject = &infoText;
        information.starsRow = &infoStars;
    }
    // Start the strip on the act of the level played last (ActWrapperController does it
    // when it starts; the page arrows move it).
    Object& prev =
        MapButton(world, &map, "PrevPage", {0.0f, 0.5f}, {90.0f, -70.0f}, {110.0f, 170.0f}, "<", 72.0f);
    Object& next =
        MapButton(world, &map, "NextPage", {1.0f, 0.5f}, {-90.0f, -70.0f}, {110.0f, 170.0f}, ">", 72.0f);
    Ref<ActWrapperController> actsRef(&acts);
    acts.prevButton = prev.GetComponent<Button>();
    for (Object* page : pages) acts.pages.push_back(Ref<Object>(page));
    acts.nextButton = next.GetComponent<Button>();
    OnClick(prev, acts, [actsRef] {
        if (auto* a = actsRef.Get()) a->Prev();
    });
    OnClick(next, acts, [actsRef] {
        if (auto* a = actsRef.Get()) a->Next();
    });

    // --- top bar ---
    Object& back = MapButton(world, &map, "BackButton", {0.0f, 0.0f}, {24.0f + 130.0f, 24.0f + 50.0f},
                             {260.0f, 100.0f}, Say(texts::kMenuBack));
    OnClick(back, acts, [&world] { world.Scenes().LoadScene(scenes::kMainMenu); });
    // Escape goes back too, unless a dialog is open or the level is already loading.
    auto& keys = map.AddComponent<KeyShortcuts>();
    keys.Bind(Key::Escape, *back.GetComponent<Button>());
    // Goes by the name of the object created further down, which is inactive until a level loads;
    // a new name there must be repeated here.
    keys.enabled = [&world] { return world.Find("LoadingScreen") == nullptr; };
    // Counted inwards from the right edge: 24 of margin, the 340 wide purse, 24 of gap and half of
    // this button's 320 come to -548.
    Object& upgrades =
        MapButton(world, &map, "UpgradesButton", {1.0f, 0.0f}, {-24.0f - 340.0f - 24.0f - 160.0f, 74.0f},
                  {320.0f, 100.0f}, Say(texts::kMapUpgrades));
    upgrades.AddComponent<UpgradesButton>();
    Object& purse =
        Ui(world, &map, "CurrencyPanel", {1.0f, 0.0f}, {-24.0f - 170.0f, 74.0f}, {340.0f, 100.0f});
    Picture(purse, "panel", kWhite);
    Picture(Ui(world, &purse, "Icon", {0.0f, 0.5f}, {60.0f, 0.0f}, {70.0f, 70.0f}), "icon_currency", kWhite,
            {.keepAspect = true});
    Text& purseText =
        Words(Ui(world, &purse, "Value", {0.0f, 0.5f}, {110.0f + 100.0f, 0.0f}, {200.0f, 60.0f}), "0", 46.0f,
              kAmber, TextAlignment::MiddleLeft);
    purse.AddComponent<CurrencyController>().currencyCountText = &purseText;

    // --- mission e-mails ---
    Canvas& mailCanvas = MakeCanvas(world, "MapMessages", 55);
    for (const MapMessageRole& role : content->Roles().mapMessages) {
        // Without a dialog there is no text to show, no id to name the object by and nothing to
        // mark as shown.
        if (role.dialog == nullptr) continue;
        const std::string name = "MapMessage_" + std::to_string(role.dialog->id);
        Object& mail = world.CreateObject(name, &mailCanvas.GetObject());
        // Made before the panel so that it lies beneath it: it covers the map and leaves the
        // e-mail's own button in reach.
        Object& blocker = Ui(world, &mail, "Blocker", {0.5f, 0.5f}, {}, {6000.0f, 6000.0f});
        Picture(blocker, nullptr, kDim, {.catchesPointer = true});
        blocker.SetActive(false);
        const Vec2 size{1200.0f, 640.0f};
        Object& panel = Ui(world, &mail, "EmailPanel", {0.5f, 0.5f}, {0.0f, -40.0f}, size);
        Picture(panel, "panel", kWhite);
        auto& animator = panel.AddComponent<Animator>();
        animator.AddTween(MapMessageController::kOpenTrigger, Tweens::Scale({0, 0, 1}, {1, 1, 1}, 0.35f));
        animator.AddTween(MapMessageController::kCloseTrigger, Tweens::Scale({1, 1, 1}, {0, 0, 1}, 0.25f));
        // Shrunk to nothing rather than made inactive, so the panel's components are live before
        // the e-mail opens and the open tween starts from the scale it already has.
        panel.SetLocalScale({0.0f, 0.0f, 1.0f});
        Text& mailTitle =
            Words(Ui(world, &panel, "EmailTitle", {0.5f, 0.0f}, {0.0f, 60.0f}, {size.x - 100.0f, 60.0f}), "",
                  40.0f, kAmber, TextAlignment::MiddleLeft);
        Text& mailBody = Words(
            Ui(world, &panel, "EmailBody", {0.5f, 0.0f}, {0.0f, 120.0f + 210.0f}, {size.x - 100.0f, 420.0f}),
            "", 30.0f, kInk, TextAlignment::UpperLeft, true);
        auto& texts = panel.AddComponent<EmailTextsController>();
        texts.dialogSO = role.dialog;
        texts.title = &mailTitle;
        texts.content = &mailBody;
        Object& accept = MapButton(world, &panel, "AcceptButton", {0.5f, 1.0f}, {0.0f, -80.0f},
                                   {360.0f, 110.0f}, Say(texts::kMapAccept), 40.0f);
        auto& unlock = accept.AddComponent<UnlockLevelButton>();
        unlock.levelToUnlock = role.levelToUnlock;
        unlock.dialogToMarkShown = role.dialog;
        auto& message = mail.AddComponent<MapMessageController>();
        message.emailPanel = &panel;
        message.dialog = role.dialog;
        message.levelCondition = role.levelCondition;
        message.isOnInitial = role.isOnInitial;
        message.blockerPanel = &blocker;
    }

    // --- dialogs ---
    DialogController& dialogs = StoryPanels::BuildDialogPanel(world);
    dialogs.GetObject().AddComponent<AfterLevelOnMapController>();
    dialogs.GetObject().AddComponent<FirstAppearOnMapController>().dialogSO = content->Roles().welcomeDialog;

    // --- the end of the story: the last dialog closes into the blackout ---
    Canvas& blackoutCanvas = MakeCanvas(world, "Blackout", 100);
    Object& wrapper = blackoutCanvas.GetObject();
    Object& blackoutPanel = Ui(world, &wrapper, "BlackoutPanel", {0.5f, 0.5f}, {}, {2600.0f, 1300.0f});
    Picture(blackoutPanel, "vignette", Color{0.05f, 0.0f, 0.02f, 1.0f});
    blackoutPanel.AddComponent<DamageEffectController>();
    Object& fade = Ui(world, &wrapper, "BlackoutOverlay", {0.5f, 0.5f}, {}, {6000.0f, 6000.0f});
    Picture(fade, nullptr, Color{0.0f, 0.0f, 0.0f, 0.0f}, {.catchesPointer = true});
    Object& farewell = Ui(world, &wrapper, "BlackoutText", {0.5f, 0.5f}, {}, {1600.0f, 120.0f});
    Text& farewellWords = Words(farewell, Say(texts::kLevelTerminated), 64.0f,
                                Color{kRed.r, kRed.g, kRed.b, 0.0f}, TextAlignment::MiddleCenter);
    auto& farewellAnimator = farewell.AddComponent<Animator>();
    // The words hold back for kFadeSeconds, then take 1.5 seconds to appear; their colour starts
    // at alpha 0, so they stay unseen through the wait.
    farewellAnimator.AddTween(
        BlackoutController::kTrigger,
        Tweens::Sequence({Tweens::Wait(BlackoutController::kFadeSeconds), Tweens::Fade(0.0f, 1.0f, 1.5f)}));
    wrapper.SetActive(false);
    // On the map object and not on the wrapper, which was just made inactive and takes its
    // children with it; the controller has to be live to turn it on.
    auto& blackout = map.AddComponent<BlackoutController>();
    blackout.blackoutWrapper = &wrapper;
    blackout.blackoutPanel = &blackoutPanel;
    blackout.blackoutOverlayPanel = &fade;
    blackout.blackoutAnimator = &farewellAnimator;
    blackout.farewellText = &farewellWords;

    // --- the loading screen ---
    Canvas& loadingCanvas = MakeCanvas(world, "Loading", 90);
    Object& loading =
        Ui(world, &loadingCanvas.GetObject(), "LoadingScreen", {0.5f, 0.5f}, {}, {6000.0f, 6000.0f});
    Picture(loading, nullptr, Color{0.016f, 0.024f, 0.043f, 1.0f}, {.catchesPointer = true});
    Picture(Ui(world, &loading, "LoadingBackdrop", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f}), "hexgrid", kWhite);
    Words(Ui(world, &loading, "LoadingText", {0.5f, 0.5f}, {0.0f, -60.0f}, {1200.0f, 80.0f}),
          Say(texts::kMapLoading), 56.0f, kCyan, TextAlignment::MiddleCenter);
    Object& bar = Ui(world, &loading, "LoadingSlider", {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 30.0f});
    Picture(bar, nullptr, kCyan);
    auto& slider = bar.AddComponent<Slider>();
    // A progress bar only: the player must not be able to drag it.
    slider.interactable = false;
    ShowProgressFill(world, slider, kCyan);
    loading.SetActive(false);
    // Added this late because the objects it points to exist only now, although the button itself
    // was made with the info panel.
    auto& start = connect.AddComponent<StartLevelButton>();
    start.loadingScreen = &loading;
    start.slider = &slider;
}

void RegisterStoryModeMapScene(World& world, const ManagerTemplates& templates) {
    // Runs on each load of the scene, so the positions and texts are worked out again from the
    // content every time.
    world.Scenes().RegisterScene(std::string(scenes::kStoryModeMap), [templates](World& w) {
        CreateLoader(w, templates);
        BuildStoryModeMapScene(w);
    });
}

}  // namespace hb
