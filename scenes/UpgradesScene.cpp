#include "scenes/UpgradesScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "abilities/PurchaseUpgradeButton.h"
#include "abilities/SelectedUpgradeController.h"
#include "abilities/UpgradeAbilityController.h"
#include "abilities/UpgradeTreeLayout.h"
#include "abilities/UpgradesButton.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "play/ConnectorController.h"
#include "play/CurrencyController.h"
#include "play/VirusComplexityController.h"
#include "play/VirusHealthController.h"
#include "play/VirusPowerController.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "scenes/StatChip.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace palette;
using namespace ui;
using InterfaceTexts::Say;
// A card nobody can buy yet: a dim frame and a faint picture.
constexpr Color kLockedFrame{0.42f, 0.5f, 0.62f, 0.7f};
constexpr Color kLockedPicture{1.0f, 1.0f, 1.0f, 0.3f};
// Both colours are drawn for every link, the lit layer over the dim one, so lighting a link means
// showing a layer and not recolouring its pieces.
constexpr Color kLinkDim{0.3f, 0.42f, 0.55f, 0.55f};
constexpr Color kLinkLit = kCyan;

// The screen, top to bottom: a bar (the way back and the title on the left, the chips of
// the virus and the currency on the right), then the tree beside the selected upgrade.
constexpr float kMargin = 24.0f;
constexpr Vec2 kBackSize{220.0f, 108.0f};
constexpr Vec2 kChipSize{310.0f, 108.0f};  // "МАКС. ЗДОРОВЬЕ" clears the chamfer
constexpr float kChipLabelSize = 21.0f;
constexpr Vec2 kTreeSize{1280.0f, 900.0f};
constexpr Vec2 kInfoSize{568.0f, 900.0f};
constexpr float kLinkThickness = 6.0f;

/// One straight piece of a link, from `a` to `b` (same x or same y), in tree-panel units.
void Segment(World& world, Object& parent, Vec2 a, Vec2 b, Color color) {
    const Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float w = std::abs(b.x - a.x) + kLinkThickness;
    const float h = std::abs(b.y - a.y) + kLinkThickness;
    Picture(Ui(world, &parent, "Segment", Spot{at::kTopLeft, centre, {w, h}}), nullptr, color);
}

/// The elbow from the right edge of one card to the left edge of another, drawn twice:
/// dim (always) and lit (shown by the connector once its card is on sale or bought).
ConnectorController& Link(World& world, Object& tree, const AbilitySO& from, const AbilitySO& to, Vec2 start,
                          Vec2 end, float bendAt) {
    Object& link = Ui(world, &tree, "Connector" + std::to_string(from.id) + "_" + std::to_string(to.id),
                      Spot{at::kTopLeft, {}, {}});
    auto& controller = link.AddComponent<ConnectorController>();
    auto layer = [&](const char* name, Color color) -> Image& {
        Object& holder = Ui(world, &link, name, Spot{at::kTopLeft, {}, {}});
        Image& image = Picture(holder, nullptr, Color{0.0f, 0.0f, 0.0f, 0.0f});
        const float midX = start.x + (end.x - start.x) * bendAt;
        if (std::abs(start.y - end.y) < 0.5f) {
            Segment(world, holder, start, end, color);
        } else {
            Segment(world, holder, start, {midX, start.y}, color);
            Segment(world, holder, {midX, start.y}, {midX, end.y}, color);
            Segment(world, holder, {midX, end.y}, end, color);
        }
        return image;
    };
    controller.disabledImage = &layer("Dim", kLinkDim);
    Image& lit = layer("Lit", kLinkLit);
    controller.enabledImage = &lit;
    lit.GetObject().SetActive(false);
    return controller;
}

/// A card fills its cell of the tree less 26 on each side and 13 above and below, at most
/// 210 x 196.
Vec2 CardSize(const Grid& grid) {
    const Vec2 room = Inside(grid.Cell(), {26.0f, 13.0f});
    return {std::min(210.0f, room.x), std::min(196.0f, room.y)};
}

UpgradeAbilityController& Card(World& world, Object& tree, AbilitySO& ability, Spot spot, Vec2 size) {
    const std::string id = std::to_string(ability.id);
    Object& frame = Ui(world, &tree, "Selection" + id, spot.Sized(Inside(size, {-7.0f, -7.0f})));
    Picture(frame, nullptr, Color{kAmber.r, kAmber.g, kAmber.b, 0.9f});
    frame.SetActive(false);

    Object& card = Ui(world, &tree, "UpgradeCard" + id, spot.Sized(size));
    Picture(card, "button", kLockedFrame, {.catchesPointer = true});
    card.AddComponent<Button>();
    auto& controller = card.AddComponent<UpgradeAbilityController>();
    controller.abilityData = &ability;
    controller.selectionFrame = &frame;

    // From the foot up: the price line (the coin left of the middle, the price right of
    // it), two lines of name, and the picture in the middle of what they leave.
    Run column = Run::Column(at::kBottom, {0.0f, 8.0f}, 2.0f);
    const Spot priceLine = column.Next({size.x, 30.0f});
    const Spot name = column.Next({size.x - 12.0f, 46.0f});
    column.Skip(2.0f);
    const float pictureSide = std::max(24.0f, std::min(96.0f, column.Rest(size.y)));
    // The card's picture comes when it starts.
    controller.imageObject =
        &Picture(Ui(world, &card, "Picture", column.Middle({pictureSide, pictureSide}, size.y)), nullptr,
                 kLockedPicture, {.keepAspect = true});
    controller.nameText =
        &Words(Ui(world, &card, "Name", name), "", 18.0f, kInk, TextAlignment::MiddleCenter, true);
    Object& coin = Ui(world, &card, "Coin", priceLine.Moved({-30.0f, 0.0f}).Sized({26.0f, 26.0f}));
    controller.bitcoinImageObject = &Picture(coin, "icon_currency", kWhite, {.keepAspect = true});
    controller.costObject = &Words(Ui(world, &card, "Cost", RightOf(coin, {80.0f, 30.0f}, 5.0f)), "", 24.0f,
                                   kWhite, TextAlignment::MiddleLeft);
    Object& lock = Ui(world, &card, "Lock", Pin(at::kTopRight, {34.0f, 34.0f}, {7.0f, 7.0f}));
    Picture(lock, "icon_lock", kLabel, {.keepAspect = true});
    controller.lockOverlay = &lock;
    controller.actBadge = &Words(Ui(world, &card, "Act", Pin(at::kTopLeft, {80.0f, 26.0f}, {8.0f, 9.0f})), "",
                                 18.0f, kAmber, TextAlignment::MiddleLeft);
    return controller;
}

void BuildTree(World& world, Object& tree, const AbilitiesListSO* abilities) {
    if (abilities == nullptr) return;
    const UpgradeTreeLayout layout = UpgradeTreeLayout::From(abilities->allAbilities);
    // One column of cards per step along the tree, one row per branch.
    const Grid grid{kTreeSize, {20.0f, 20.0f}, layout.columns, layout.rows};
    const Vec2 cardSize = CardSize(grid);
    auto centre = [&](const UpgradeTreeSlot& slot) { return grid.Centre(slot.column, slot.row).position; };
    // Links first, so that the cards lie over their ends.
    std::vector<std::pair<const AbilitySO*, Ref<ConnectorController>>> links;
    for (const UpgradeTreeSlot& slot : layout.slots) {
        for (AbilitySO* next : slot.ability->abilitiesToUnlock) {
            const UpgradeTreeSlot* to = next ? layout.Find(next) : nullptr;
            if (to == nullptr || next == slot.ability) continue;
            const Vec2 a = centre(slot), b = centre(*to);
            // Links from different rows bend at different places, so that two of them never
            // share a vertical stretch.
            const float bendAt = layout.rows > 1 ? 0.25f + 0.5f * static_cast<float>(slot.row) /
                                                               static_cast<float>(layout.rows - 1)
                                                 : 0.5f;
            ConnectorController& link =
                Link(world, tree, *slot.ability, *next, {a.x + cardSize.x * 0.5f, a.y},
                     {b.x - cardSize.x * 0.5f, b.y}, bendAt);
            links.emplace_back(slot.ability, &link);
        }
    }
    for (const UpgradeTreeSlot& slot : layout.slots) {
        UpgradeAbilityController& card =
            Card(world, tree, *slot.ability, grid.Centre(slot.column, slot.row), cardSize);
        for (auto& [from, link] : links)
            if (from == slot.ability) card.connectors.emplace_back(link);
    }
}

}  // namespace

void BuildUpgradesScene(World& world) {
    ui::InstallUiRaycaster(world);
    Canvas& back = MakeCanvas(world, "UpgradesBackdrop", -100);
    Picture(Ui(world, &back.GetObject(), "Backdrop", Pin(at::kCentre, {2600.0f, 1600.0f})), "hexgrid",
            kWhite);

    Canvas& canvas = MakeCanvas(world, "UpgradesCanvas", 10);
    canvas.GetObject()
        .AddComponent<CanvasFit>();  // the whole tree and the Install button on a 20:9 screen too
    Object& root = canvas.GetObject();

    // --- the bar: the way back and the title on the left ---
    Object& backButton =
        Ui(world, &root, "UpgradesBackButton", Pin(at::kTopLeft, kBackSize, {kMargin, kMargin}));
    Picture(backButton, "button", kWhite, {.catchesPointer = true});
    backButton.AddComponent<Button>();
    backButton.AddComponent<UpgradesBackButton>();
    Words(Ui(world, &backButton, "Label", Pin(at::kCentre, {200.0f, 60.0f})), "< " + Say(texts::kMenuBack),
          36.0f, kCyan, TextAlignment::MiddleCenter);
    Words(Ui(world, &root, "UpgradesTitle", RightOf(backButton, {340.0f, 80.0f}, 30.0f)),
          Say(texts::kUpgradesTitle), 56.0f, kCyan, TextAlignment::MiddleLeft);

    // --- and the chips on the right, from the corner leftwards ---
    Run chips = Run::Row(at::kTopRight, {kMargin, kMargin}, 14.0f);
    const StatChipParts currency = StatChip(world, root, "CurrencyPanel", chips.Next(kChipSize),
                                            "icon_currency", kAmber, texts::kLevelCrypto, kChipLabelSize);
    Text& complexityText = StatChip(world, root, "ComplexityPanel", chips.Next(kChipSize), "icon_complexity",
                                    kViolet, texts::kLevelComplexity, kChipLabelSize)
                               .value;
    Text& powerText = StatChip(world, root, "PowerPanel", chips.Next(kChipSize), "icon_power", kYellow,
                               texts::kLevelPower, kChipLabelSize)
                          .value;
    Text& healthText = StatChip(world, root, "HealthPanel", chips.Next(kChipSize), "icon_health", kGreen,
                                texts::kUpgradesMaxHealth, kChipLabelSize)
                           .value;

    // --- under the bar: the tree on the left ---
    Object& tree = Ui(world, &root, "TreePanel", Below(backButton, kTreeSize, kMargin, Align::Start));
    Picture(tree, "panel", Color{1.0f, 1.0f, 1.0f, 0.55f});
    const GameManager* game = GameManager::instance.Get();
    BuildTree(world, tree, game ? game->GetAllAbilitiesSO() : nullptr);

    // --- and the selected upgrade on the right: its title, what it does, why it cannot be
    // bought yet, and the purchase ---
    Object& info = Ui(world, &root, "InfoPanel", Below(currency.panel, kInfoSize, kMargin, Align::End));
    Picture(info, "panel", kWhite);
    const float innerWidth = Inside(kInfoSize, {24.0f, 0.0f}).x;
    Object& title = Ui(world, &info, UpgradeAbilityController::kTitleObjectName,
                       Pin(at::kTopLeft, {innerWidth, 130.0f}, {24.0f, 31.0f}));
    Words(title, Say(texts::kUpgradesChoose), 44.0f, kCyan, TextAlignment::MiddleLeft, true);
    Object& description = Ui(world, &info, UpgradeAbilityController::kDescriptionObjectName,
                             Below(title, {innerWidth, 340.0f}, 29.0f));
    Words(description, Say(texts::kUpgradesHelp), 30.0f, kInk, TextAlignment::UpperLeft, true);
    Object& statusLine = Ui(world, &info, "UpgradeStatus", Below(description, {innerWidth, 90.0f}, 115.0f));
    Text& status = Words(statusLine, "", 28.0f, kInk, TextAlignment::MiddleCenter, true);

    Object& purchase =
        Ui(world, &info, "PurchaseUpgradeButton", Below(statusLine, {innerWidth, 120.0f}, 17.0f));
    Picture(purchase, "button", kWhite, {.catchesPointer = true});
    purchase.AddComponent<Button>().interactable = false;
    // The enabled state first: the button's own look reads it on the same events.
    purchase.AddComponent<SelectedUpgradeController>().upgradeButton = purchase.GetComponent<Button>();
    auto& purchaseButton = purchase.AddComponent<PurchaseUpgradeButton>();
    // [caption | coin price], the caption left of the middle.
    Object& caption = Ui(world, &purchase, "Caption", Pin(at::kCentre, {320.0f, 64.0f}, {-80.0f, 0.0f}));
    purchaseButton.captionText = &Words(caption, "", 40.0f, kCyan, TextAlignment::MiddleCenter);
    Object& coin = Ui(world, &purchase, "Coin", RightOf(caption, {48.0f, 48.0f}, 16.0f));
    purchaseButton.coinIcon = &Picture(coin, "icon_currency", kWhite, {.keepAspect = true});
    purchaseButton.priceText = &Words(Ui(world, &purchase, "Price", RightOf(coin, {110.0f, 64.0f}, 7.0f)), "",
                                      40.0f, kAmber, TextAlignment::MiddleLeft);
    purchaseButton.statusText = &status;

    // --- the displays of the virus, as in the level (health shows its maximum) ---
    auto& health = root.AddComponent<VirusHealthController>();
    health.healthText = &healthText;
    root.AddComponent<VirusPowerController>().powerValueText = &powerText;
    root.AddComponent<VirusComplexityController>().complexityValueText = &complexityText;
    root.AddComponent<CurrencyController>().currencyCountText = &currency.value;
}

void RegisterUpgradesScene(World& world, const ManagerTemplates& templates) {
    // The lambda outlives this call, so it keeps its own copy of the templates. The loader must
    // run before the builder, which reads GameManager while it lays out the tree.
    world.Scenes().RegisterScene(std::string(scenes::kUpgrades), [templates](World& w) {
        CreateLoader(w, templates);
        BuildUpgradesScene(w);
    });
}

// Runs the real screen without a player: it registers the scenes, loads this one, advances a
// single frame and lets the bot buy. The world is local and ends with the call, so the caller gets
// plain ids and no pointers into it.
std::vector<int> BuyStoryUpgradesWithBot(const ManagerTemplates& templates,
                                         const UpgradeBotOptions& options) {
    World world;
    SceneCatalog::RegisterAll(world, templates);
    RegisterUpgradesScene(world, templates);
    world.Scenes().LoadScene(scenes::kUpgrades);
    world.Frame(1.0f / 60.0f);  // the screen starts
    // Made after the frame, so the bot meets a screen that has started. Being declared after the
    // world, it is also destroyed before it.
    UpgradeBot bot(world);
    return bot.BuyAffordable(options);
}

}  // namespace hb
