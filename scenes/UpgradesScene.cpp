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
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
#include "shell/CanvasFit.h"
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
constexpr Color kLinkDim{0.3f, 0.42f, 0.55f, 0.55f};
constexpr Color kLinkLit = kCyan;

constexpr float kMargin = 24.0f;
constexpr float kTopBar = 108.0f;
constexpr Vec2 kTreeSize{1280.0f, 900.0f};
constexpr Vec2 kInfoSize{568.0f, 900.0f};
constexpr float kPanelTop = kMargin + kTopBar + 24.0f;
constexpr float kLinkThickness = 6.0f;

/// A stat chip as in the level HUD: panel, icon, small label, big value. Returns the value.
Text& Chip(World& world, Object& parent, const char* name, Vec2 position, Vec2 size, const char* icon,
           Color color, const std::string& label) {
    Object& panel = Ui(world, &parent, name, {1.0f, 0.0f}, position, size);
    Picture(panel, "panel", kWhite);
    const float iconSize = size.y - 30.0f;
    Picture(Ui(world, &panel, "Icon", {0.0f, 0.5f}, {18.0f + iconSize * 0.5f, 0.0f}, {iconSize, iconSize}),
            icon, kWhite, {.keepAspect = true});
    const float textLeft = 30.0f + iconSize;
    const float textWidth = size.x - textLeft - 18.0f;
    Words(Ui(world, &panel, "Label", {0.0f, 0.0f}, {textLeft + textWidth * 0.5f, 26.0f}, {textWidth, 30.0f}),
          label, 21.0f, kLabel, TextAlignment::MiddleLeft);
    return Words(
        Ui(world, &panel, "Value", {0.0f, 1.0f}, {textLeft + textWidth * 0.5f, -34.0f}, {textWidth, 52.0f}),
        "0", 46.0f, color, TextAlignment::MiddleLeft);
}

/// One straight piece of a link, from `a` to `b` (same x or same y), in tree-panel units.
void Segment(World& world, Object& parent, Vec2 a, Vec2 b, Color color) {
    const Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float w = std::abs(b.x - a.x) + kLinkThickness;
    const float h = std::abs(b.y - a.y) + kLinkThickness;
    Picture(Ui(world, &parent, "Segment", {0.0f, 0.0f}, centre, {w, h}), nullptr, color);
}

/// The elbow from the right edge of one card to the left edge of another, drawn twice:
/// dim (always) and lit (shown by the connector once its card is on sale or bought).
ConnectorController& Link(World& world, Object& tree, const AbilitySO& from, const AbilitySO& to, Vec2 start,
                          Vec2 end, float bendAt) {
    Object& link = Ui(world, &tree, "Connector" + std::to_string(from.id) + "_" + std::to_string(to.id),
                      {0.0f, 0.0f}, {}, {0.0f, 0.0f});
    auto& controller = link.AddComponent<ConnectorController>();
    auto layer = [&](const char* name, Color color) -> Image& {
        Object& holder = Ui(world, &link, name, {0.0f, 0.0f}, {}, {0.0f, 0.0f});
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

struct CardGeometry {
    Vec2 cell;
    Vec2 size;
    Vec2 origin;  // centre of cell (0, 0)

    Vec2 Centre(const UpgradeTreeSlot& s) const {
        return {origin.x + cell.x * static_cast<float>(s.column),
                origin.y + cell.y * static_cast<float>(s.row)};
    }
};

CardGeometry Geometry(const UpgradeTreeLayout& layout) {
    const float pad = 20.0f;
    CardGeometry g;
    const float columns = static_cast<float>(std::max(1, layout.columns));
    const float rows = static_cast<float>(std::max(1, layout.rows));
    g.cell = {(kTreeSize.x - 2.0f * pad) / columns, (kTreeSize.y - 2.0f * pad) / rows};
    g.size = {std::min(210.0f, g.cell.x - 52.0f), std::min(196.0f, g.cell.y - 26.0f)};
    g.origin = {pad + g.cell.x * 0.5f, pad + g.cell.y * 0.5f};
    return g;
}

UpgradeAbilityController& Card(World& world, Object& tree, AbilitySO& ability, Vec2 centre, Vec2 size) {
    const std::string id = std::to_string(ability.id);
    Object& frame =
        Ui(world, &tree, "Selection" + id, {0.0f, 0.0f}, centre, {size.x + 14.0f, size.y + 14.0f});
    Picture(frame, nullptr, Color{kAmber.r, kAmber.g, kAmber.b, 0.9f});
    frame.SetActive(false);

    Object& card = Ui(world, &tree, "UpgradeCard" + id, {0.0f, 0.0f}, centre, size);
    Picture(card, "button", kLockedFrame, {.catchesPointer = true});
    card.AddComponent<Button>();
    auto& controller = card.AddComponent<UpgradeAbilityController>();
    controller.abilityData = &ability;
    controller.selectionFrame = &frame;

    // Top to bottom: the picture in what the name and the price leave, two lines of
    // name, the price.
    const float pad = 8.0f;
    const float priceY = size.y * 0.5f - pad - 15.0f;
    const float nameY = priceY - 15.0f - 2.0f - 23.0f;
    const float pictureTop = -size.y * 0.5f + pad;
    const float pictureBottom = nameY - 23.0f - 4.0f;
    const float pictureSize = std::max(24.0f, std::min(96.0f, pictureBottom - pictureTop));
    controller.imageObject =
        &Picture(Ui(world, &card, "Picture", {0.5f, 0.5f}, {0.0f, (pictureTop + pictureBottom) * 0.5f},
                    {pictureSize, pictureSize}),
                 nullptr, kLockedPicture, {.keepAspect = true});  // the card's picture comes when it starts
    controller.nameText =
        &Words(Ui(world, &card, "Name", {0.5f, 0.5f}, {0.0f, nameY}, {size.x - 12.0f, 46.0f}), "", 18.0f,
               kInk, TextAlignment::MiddleCenter, true);
    controller.bitcoinImageObject =
        &Picture(Ui(world, &card, "Coin", {0.5f, 0.5f}, {-30.0f, priceY}, {26.0f, 26.0f}), "icon_currency",
                 kWhite, {.keepAspect = true});
    controller.costObject = &Words(Ui(world, &card, "Cost", {0.5f, 0.5f}, {28.0f, priceY}, {80.0f, 30.0f}),
                                   "", 24.0f, kWhite, TextAlignment::MiddleLeft);
    Object& lock = Ui(world, &card, "Lock", {1.0f, 0.0f}, {-24.0f, 24.0f}, {34.0f, 34.0f});
    Picture(lock, "icon_lock", kLabel, {.keepAspect = true});
    controller.lockOverlay = &lock;
    controller.actBadge = &Words(Ui(world, &card, "Act", {0.0f, 0.0f}, {48.0f, 22.0f}, {80.0f, 26.0f}), "",
                                 18.0f, kAmber, TextAlignment::MiddleLeft);
    return controller;
}

void BuildTree(World& world, Object& tree, const AbilitiesListSO* abilities) {
    if (abilities == nullptr) return;
    const UpgradeTreeLayout layout = UpgradeTreeLayout::From(abilities->allAbilities);
    const CardGeometry g = Geometry(layout);
    // Links first, so that the cards lie over their ends.
    std::vector<std::pair<AbilitySO*, ConnectorController*>> links;
    for (const UpgradeTreeSlot& slot : layout.slots) {
        for (AbilitySO* next : slot.ability->abilitiesToUnlock) {
            const UpgradeTreeSlot* to = next ? layout.Find(next) : nullptr;
            if (to == nullptr || next == slot.ability) continue;
            const Vec2 a = g.Centre(slot), b = g.Centre(*to);
            // Links from different rows bend at different places, so that two of them never
            // share a vertical stretch.
            const float bendAt = layout.rows > 1 ? 0.25f + 0.5f * static_cast<float>(slot.row) /
                                                               static_cast<float>(layout.rows - 1)
                                                 : 0.5f;
            ConnectorController& link = Link(world, tree, *slot.ability, *next, {a.x + g.size.x * 0.5f, a.y},
                                             {b.x - g.size.x * 0.5f, b.y}, bendAt);
            links.emplace_back(slot.ability, &link);
        }
    }
    for (const UpgradeTreeSlot& slot : layout.slots) {
        UpgradeAbilityController& card = Card(world, tree, *slot.ability, g.Centre(slot), g.size);
        for (auto& [from, link] : links)
            if (from == slot.ability) card.connectors.emplace_back(link);
    }
}

}  // namespace

void BuildUpgradesScene(World& world) {
    ui::InstallUiRaycaster(world);
    Canvas& back = MakeCanvas(world, "UpgradesBackdrop", -100);
    Picture(Ui(world, &back.GetObject(), "Backdrop", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f}), "hexgrid",
            kWhite);

    Canvas& canvas = MakeCanvas(world, "UpgradesCanvas", 10);
    canvas.GetObject()
        .AddComponent<CanvasFit>();  // the whole tree and the Install button on a 20:9 screen too
    Object& root = canvas.GetObject();

    // --- top bar: the way back, the title, the virus and the currency ---
    Object& backButton = Ui(world, &root, "UpgradesBackButton", {0.0f, 0.0f},
                            {kMargin + 110.0f, kMargin + 54.0f}, {220.0f, kTopBar});
    Picture(backButton, "button", kWhite, {.catchesPointer = true});
    backButton.AddComponent<Button>();
    backButton.AddComponent<UpgradesBackButton>();
    Words(Ui(world, &backButton, "Label", {0.5f, 0.5f}, {}, {200.0f, 60.0f}), "< " + Say(texts::kMenuBack),
          36.0f, kCyan, TextAlignment::MiddleCenter);
    Words(Ui(world, &root, "UpgradesTitle", {0.0f, 0.0f}, {kMargin + 250.0f + 170.0f, kMargin + 54.0f},
             {340.0f, 80.0f}),
          Say(texts::kUpgradesTitle), 56.0f, kCyan, TextAlignment::MiddleLeft);

    const Vec2 chip{310.0f, kTopBar};  // "МАКС. ЗДОРОВЬЕ" clears the chamfer
    auto chipX = [&](int fromRight) {
        return -kMargin - chip.x * 0.5f - (chip.x + 14.0f) * static_cast<float>(fromRight);
    };
    const float chipY = kMargin + chip.y * 0.5f;
    Text& currencyText = Chip(world, root, "CurrencyPanel", {chipX(0), chipY}, chip, "icon_currency", kAmber,
                              Say(texts::kLevelCrypto));
    Text& complexityText = Chip(world, root, "ComplexityPanel", {chipX(1), chipY}, chip, "icon_complexity",
                                kViolet, Say(texts::kLevelComplexity));
    Text& powerText = Chip(world, root, "PowerPanel", {chipX(2), chipY}, chip, "icon_power", kYellow,
                           Say(texts::kLevelPower));
    Text& healthText = Chip(world, root, "HealthPanel", {chipX(3), chipY}, chip, "icon_health", kGreen,
                            Say(texts::kUpgradesMaxHealth));

    // --- the tree ---
    Object& tree = Ui(world, &root, "TreePanel", {0.0f, 0.0f},
                      {kMargin + kTreeSize.x * 0.5f, kPanelTop + kTreeSize.y * 0.5f}, kTreeSize);
    Picture(tree, "panel", Color{1.0f, 1.0f, 1.0f, 0.55f});
    const GameManager* game = GameManager::instance.Get();
    BuildTree(world, tree, game ? game->GetAllAbilitiesSO() : nullptr);

    // --- the selected upgrade and the purchase ---
    Object& info = Ui(world, &root, "InfoPanel", {1.0f, 0.0f},
                      {-kMargin - kInfoSize.x * 0.5f, kPanelTop + kInfoSize.y * 0.5f}, kInfoSize);
    Picture(info, "panel", kWhite);
    const float innerWidth = kInfoSize.x - 48.0f;
    Words(Ui(world, &info, UpgradeAbilityController::kTitleObjectName, {0.0f, 0.0f},
             {kInfoSize.x * 0.5f, 96.0f}, {innerWidth, 130.0f}),
          Say(texts::kUpgradesChoose), 44.0f, kCyan, TextAlignment::MiddleLeft, true);
    Words(Ui(world, &info, UpgradeAbilityController::kDescriptionObjectName, {0.0f, 0.0f},
             {kInfoSize.x * 0.5f, 360.0f}, {innerWidth, 340.0f}),
          Say(texts::kUpgradesHelp), 30.0f, kInk, TextAlignment::UpperLeft, true);
    Text& status = Words(
        Ui(world, &info, "UpgradeStatus", {0.0f, 0.0f}, {kInfoSize.x * 0.5f, 690.0f}, {innerWidth, 90.0f}),
        "", 28.0f, kInk, TextAlignment::MiddleCenter, true);

    Object& purchase = Ui(world, &info, "PurchaseUpgradeButton", {0.0f, 0.0f}, {kInfoSize.x * 0.5f, 812.0f},
                          {innerWidth, 120.0f});
    Picture(purchase, "button", kWhite, {.catchesPointer = true});
    purchase.AddComponent<Button>().interactable = false;
    // The enabled state first: the button's own look reads it on the same events.
    purchase.AddComponent<SelectedUpgradeController>().upgradeButton = purchase.GetComponent<Button>();
    auto& purchaseButton = purchase.AddComponent<PurchaseUpgradeButton>();
    purchaseButton.captionText =
        &Words(Ui(world, &purchase, "Caption", {0.5f, 0.5f}, {-80.0f, 0.0f}, {320.0f, 64.0f}), "", 40.0f,
               kCyan, TextAlignment::MiddleCenter);
    purchaseButton.coinIcon =
        &Picture(Ui(world, &purchase, "Coin", {0.5f, 0.5f}, {120.0f, 0.0f}, {48.0f, 48.0f}), "icon_currency",
                 kWhite, {.keepAspect = true});
    purchaseButton.priceText =
        &Words(Ui(world, &purchase, "Price", {0.5f, 0.5f}, {206.0f, 0.0f}, {110.0f, 64.0f}), "", 40.0f,
               kAmber, TextAlignment::MiddleLeft);
    purchaseButton.statusText = &status;

    // --- the displays of the virus, as in the level (health shows its maximum) ---
    auto& health = root.AddComponent<VirusHealthController>();
    health.healthText = &healthText;
    root.AddComponent<VirusPowerController>().powerValueText = &powerText;
    root.AddComponent<VirusComplexityController>().complexityValueText = &complexityText;
    root.AddComponent<CurrencyController>().currencyCountText = &currencyText;
}

void RegisterUpgradesScene(World& world, const ManagerTemplates& templates) {
    world.Scenes().RegisterScene(std::string(scenes::kUpgrades), [templates](World& w) {
        CreateLoader(w, templates);
        BuildUpgradesScene(w);
    });
}

std::vector<int> BuyStoryUpgradesWithBot(const ManagerTemplates& templates,
                                         const UpgradeBotOptions& options) {
    World world;
    SceneCatalog::RegisterAll(world, templates);
    RegisterUpgradesScene(world, templates);
    world.Scenes().LoadScene(scenes::kUpgrades);
    world.Frame(1.0f / 60.0f);  // the screen starts
    UpgradeBot bot(world);
    return bot.BuyAffordable(options);
}

}  // namespace hb
