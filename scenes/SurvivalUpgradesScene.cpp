/*
 * Builds the survival upgrades shop: a grid with a card for each ability in the content database,
 * and beside it a panel with price, purchase button and messages. Choosing a card or buying raises
 * events, and the price line listens to them and reads the selection back from UpgradesManager.
 * The purchase button is handed both places for a refusal, one for a local reason and one driven
 * by the server loader. Registration creates the managers and then the screen each time the scene
 * loads.
 */
#include "scenes/SurvivalUpgradesScene.h"

#include <string>

#include "abilities/SurvivalUpgradeComponents.h"
#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/SceneNames.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalSceneUi.h"
#include "shell/CanvasFit.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "survival/RequestsController.h"
#include "survival/ServerLoaderController.h"
#include "survival/SurvivalMapButtons.h"
#include "survival/SurvivalMapCounters.h"

namespace hb {

using namespace survival_ui;
using InterfaceTexts::Say;

namespace {

// Escape goes back to the map, as the back button does.
class BackOnEscape : public Component {
public:
    void Update() override {
        if (GetObject().GetWorld().GetInput().GetKeyDown(Key::Escape)) LoadScene(scenes::kSurvivalMap);
    }
};

// The selected ability's price and level under the description, kept current.
class SelectedSurvivalAbilityPrice : public Component {
public:
    Text* text = nullptr;
    // Two events are needed because the line depends on two things: a selection changes which
    // ability is shown, and a purchase changes its level and price. The direct call fills the line
    // before either event has come.
    void Start() override {
        for (auto name : {events::kSurvivalAbilityUpgradeSelected, events::kSomeAbilityPurchased})
            EventManager::StartListening(name, this, &SelectedSurvivalAbilityPrice::Refresh);
        Refresh();
    }
    // Reads everything afresh on each call instead of keeping a copy. A missing manager and an
    // empty selection are treated alike: both give the prompt to pick an ability.
    void Refresh() {
        const SurvivalAbilitySO* a =
            UpgradesManager::instance ? UpgradesManager::instance->GetSelectedSurvivalUpgrade() : nullptr;
        // The builder assigns text only after AddComponent has returned, so a refresh without a
        // target simply does nothing.
        if (!text) return;
        if (!a) {
            text->text = Say(texts::kSurvivalPickAbility);
            return;
        }
        text->text = Say(texts::kSurvivalLevelOwned) + " " + std::to_string(a->level) + "  ·  " +
                     Say(texts::kSurvivalNextLevelPrice) + ": " +
                     std::to_string(UpgradesManager::SurvivalUpgradePrice(*a));
    }
};

}  // namespace

void BuildSurvivalUpgradesScene(World& world) {
    Backdrop(world, "SurvivalUpgradesBackdrop");
    Object& root = world.CreateObject("SurvivalUpgradesCanvas");
    root.AddComponent<Canvas>().sortingOrder = 10;
    root.AddComponent<CanvasFit>();  // both card rows on a 20:9 screen too
    ui::InstallUiRaycaster(world);
    root.AddComponent<SetGameModeToSurvival>();
    root.AddComponent<BackOnEscape>();
    // The vault and the levels as the server holds them now.
    root.AddComponent<RequestsController>();
    root.AddComponent<SincWithServerController>();

    Button& back = CaptionButton(world, root, "SurvivalUpgradesBackButton", {0.0f, 0.0f},
                                 {24.0f + 130.0f, 78.0f}, {260.0f, 108.0f}, Say(texts::kMenuBack), kWhite);
    back.AddListener(Ref<Component>(&back), [] { LoadScene(scenes::kSurvivalMap); });
    Words(Ui(world, &root, "SurvivalUpgradesTitle", {0.0f, 0.0f}, {330.0f + 400.0f, 78.0f}, {800.0f, 70.0f}),
          Say(texts::kSurvivalUpgrades), 54.0f, kCyan, TextAlignment::MiddleLeft);
    // The same chip as on the map, but alone, so it takes the rightmost place there, 24 in from
    // the edge.
    Object& vault = Counter(world, root, "VaultPanel", {-24.0f - 150.0f, 78.0f}, "icon_currency", kAmber,
                            Say(texts::kSurvivalVault));
    root.AddComponent<SurvivalCurrencyInVaultController>().currencyCountText = vault.GetComponent<Text>();

    // Cards: five a row.
    Object& cards =
        Ui(world, &root, "CardsPanel", {0.0f, 0.0f}, {24.0f + 640.0f, 156.0f + 450.0f}, {1280.0f, 900.0f});
    Picture(cards, "panel", Color{1.0f, 1.0f, 1.0f, 0.55f});
    const ContentDatabase* db = ContentDatabase::Get();
    int index = 0;
    // Without a database the panel stays empty, and the rest of the screen is built as usual.
    if (db) {
        for (SurvivalAbilitySO* a : db->SurvivalAbilities().allAbilities) {
            // Skipped before index moves on, so an empty list element leaves no hole in the grid.
            if (!a) continue;
            // The remainder gives the column and the whole division the row. Index 7 is column 2,
            // row 1: x = -512 + 512 = 0 and y = -210 + 420 = 210. Cards of 236 x 396 on a 256 x
            // 420 step leave gaps of 20 and 24. Two rows fill the panel, so an eleventh card, at y
            // = 630, would fall outside it.
            const float x = -512.0f + static_cast<float>(index % 5) * 256.0f;
            const float y = -210.0f + static_cast<float>(index / 5) * 420.0f;
            ++index;
            // Named after the ability's id and not its place, so the name survives a reordering of
            // the list. Ids must differ for the names to do so.
            Object& card = Ui(world, &cards, "SurvivalCard" + std::to_string(a->id), {0.5f, 0.5f}, {x, y},
                              {236.0f, 396.0f});
            Picture(card, "button", Color{0.42f, 0.5f, 0.62f, 0.9f}, {.catchesPointer = true});
            card.AddComponent<Button>();  // a tap or the keyboard's focus chooses it
            auto& c = card.AddComponent<UpgradeSurvivalAbilityController>();
            c.abilityData = a;
            // Larger than the card by 7 on each side, so it shows as a border around it. It is
            // made before the card's other children, which keeps it beneath the picture and the
            // texts.
            Object& frame = Ui(world, &card, "Selection", {0.5f, 0.5f}, {}, {250.0f, 410.0f});
            Picture(frame, "button", kAmber);
            c.selectionFrame = &frame;
            Object& picture = Ui(world, &card, "Picture", {0.5f, 0.0f}, {0.0f, 88.0f}, {130.0f, 130.0f});
            c.imageObject = &Picture(picture, a->abilityImage.c_str(), Color{1.0f, 1.0f, 1.0f, 0.5f},
                                     {.keepAspect = true});
            // Three lines: a long name with its level ("Призрачная / маршрутизация, / уровень 2").
            c.abilityLevelText =
                &Words(Ui(world, &card, "Name", {0.5f, 0.0f}, {0.0f, 210.0f}, {220.0f, 96.0f}), "", 24.0f,
                       kInk, TextAlignment::MiddleCenter, true);
            c.abilityBonusText =
                &Words(Ui(world, &card, "Bonus", {0.5f, 0.0f}, {0.0f, 286.0f}, {220.0f, 34.0f}), "", 24.0f,
                       kGreen, TextAlignment::MiddleCenter);
            Object& icon = Ui(world, &card, "CostIcon", {0.5f, 1.0f}, {-70.0f, -44.0f}, {44.0f, 44.0f});
            c.bitcoinImageObject = &Picture(icon, "icon_currency", kWhite, {.keepAspect = true});
            c.costObject = &Words(Ui(world, &card, "Cost", {0.5f, 1.0f}, {30.0f, -44.0f}, {150.0f, 44.0f}),
                                  "", 32.0f, kAmber, TextAlignment::MiddleLeft);
        }
    }

    // Info and purchase.
    Object& info =
        Ui(world, &root, "InfoPanel", {1.0f, 0.0f}, {-24.0f - 284.0f, 156.0f + 450.0f}, {568.0f, 900.0f});
    Picture(info, "panel", kWhite);
    Words(Ui(world, &info, "AbilityTitle", {0.5f, 0.0f}, {0.0f, 70.0f}, {500.0f, 70.0f}),
          Say(texts::kSurvivalUpgrades), 40.0f, kCyan, TextAlignment::MiddleLeft, true);
    Words(Ui(world, &info, "AbilityDescription", {0.5f, 0.0f}, {0.0f, 290.0f}, {500.0f, 340.0f}),
          Say(texts::kSurvivalUpgradesHelp), 30.0f, kInk, TextAlignment::UpperLeft, true);
    Object& priceLine =
        Ui(world, &info, "SelectedAbilityPrice", {0.5f, 1.0f}, {0.0f, -300.0f}, {500.0f, 60.0f});
    info.AddComponent<SelectedSurvivalAbilityPrice>().text =
        &Words(priceLine, "", 28.0f, kAmber, TextAlignment::MiddleLeft, true);
    Button& purchase = CaptionButton(world, info, "SurvivalPurchaseButton", {0.5f, 1.0f}, {0.0f, -180.0f},
                                     {500.0f, 110.0f}, Say(texts::kUpgradesPurchase), kGreen, 40.0f);
    // No ability is chosen at first, so buying starts disabled. The button's object goes to
    // SelectedSurvivalUpgradeController below.
    purchase.interactable = false;
    Object& spinner =
        Ui(world, &purchase.GetObject(), "PurchaseSpinner", {1.0f, 0.5f}, {-50.0f, 0.0f}, {60.0f, 60.0f});
    Picture(spinner, "node_glow", kCyan, {.keepAspect = true});
    // Hidden until a purchase is under way; the purchase component holds the pointer to it.
    spinner.SetActive(false);
    auto& purchaseButton = purchase.GetObject().AddComponent<SurvivalPurchaseUpgradeButton>();
    purchaseButton.button = &purchase;
    purchaseButton.spinner = &spinner;
    info.AddComponent<SelectedSurvivalUpgradeController>().upgradeButton = &purchase.GetObject();

    // A refusal on the spot (too little in the vault), under the button.
    purchaseButton.refusalText =
        &Words(Ui(world, &info, "SurvivalUpgradeRefusal", {0.5f, 1.0f}, {0.0f, -70.0f}, {520.0f, 90.0f}), "",
               28.0f, kRed, TextAlignment::MiddleCenter, true);
    // What the server refused, under the button.
    Object& status = Ui(world, &info, "SurvivalUpgradeStatus", {0.5f, 1.0f}, {0.0f, -70.0f}, {520.0f, 90.0f});
    // Given only a status line and its text, without the images and buttons the map's loader has,
    // so a server message does not cover the page. It sits on root, apart from the object it is to
    // disable.
    auto& loader = root.AddComponent<ServerLoaderController>();
    loader.objectToDisable = &status;
    purchaseButton.serverStatus = &status;
    loader.panelText = &Words(status, "", 26.0f, kRed, TextAlignment::MiddleCenter, true);
    status.SetActive(false);
}

void RegisterSurvivalUpgradesScene(World& world, const ManagerTemplates& templates) {
    // Keeps its own copy of the templates, since the function is called on later loads and the
    // reference may no longer be valid then.
    world.Scenes().RegisterScene(std::string(scenes::kSurvivalUpgrades), [templates](World& w) {
        CreateLoader(w, templates);
        BuildSurvivalUpgradesScene(w);
    });
}

}  // namespace hb
