/*
 * Lays out the survival map as UI objects and wires the controllers by handing each one pointers
 * to the widgets it drives. A canvas at order 10 holds the counters, the info panel and the map
 * entries; one at order 20 holds the dialogs, the loading bar and the server panel. Choosing an
 * enemy entry passes its id to the hacker search, whose attack callback runs the same start
 * component that sits on the connect button. A generator spawns the entries from a template, so
 * their icons and names are added later, from Update. Registration puts all of this off until the
 * scene is loaded.
 */
#include "scenes/SurvivalMapScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "persistence/SurvivalLevelSO.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalSceneUi.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"
#include "survival/FindHackerController.h"
#include "survival/NicknamePanel.h"
#include "survival/RequestsController.h"
#include "survival/ServerLoaderController.h"
#include "survival/SurvivalMapButtons.h"
#include "survival/SurvivalMapCounters.h"
#include "survival/SurvivalMapEntries.h"
#include "survival/SurvivalStartLevelButton.h"
#include "survival/Top10Controller.h"

namespace hb {

using namespace survival_ui;
using InterfaceTexts::Say;

namespace {

constexpr float kEntrySize = 120.0f;  // before the map's scale
// Applied to the parent of the entries, so everything inside an entry grows with it: a 120 wide
// entry shows 162 wide and its 19 point name about 25.7.
constexpr float kMapScale = 1.35f;

// Panels catch the pointer, so a tap on a bare part of one does not go through to whatever lies
// beneath it.
Object& Panel(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = Ui(world, &parent, name, anchor, position, size);
    Picture(o, "panel", kWhite, {.catchesPointer = true});
    return o;
}

/// The seven entries: the own hideout at the centre, then the corporate networks of the
/// content and other hackers' hideouts, alternating, around it.
std::vector<SurvivalMapEntry> MapEntries() {
    // The own hideout goes in first and carries no level, so code that uses an entry's level has
    // to expect null.
    std::vector<SurvivalMapEntry> entries{{nullptr, SurvivalEntryKind::OwnHideout}};
    std::vector<SurvivalLevelSO*> corporate;
    SurvivalLevelSO* hideout = nullptr;
    // Without a database there are no corporate levels and the hideout level stays null, yet the
    // map still gets its full set: six enemy entries follow, all with a null level.
    if (const ContentDatabase* db = ContentDatabase::Get()) {
        corporate = db->CorporateLevels();
        hideout = db->FindHideoutLevel();
    }
    // At most five corporate levels get a slot, which leaves at least one of the six for an enemy
    // hideout. Levels past the fifth are not shown.
    const size_t corporateSlots = std::min<size_t>(corporate.size(), 5);
    const size_t enemySlots = 6 - corporateSlots;
    size_t c = 0, e = 0;
    for (size_t i = 0; i < 6; ++i) {
        // Even slots take a corporate level and odd ones a hideout until one kind runs out, then
        // the other fills the rest. With C for corporate and E for enemy, three levels give C E C
        // E C E, four give C E C E C C, and one gives C E E E E E. The test on c also keeps the
        // index inside the list.
        const bool takeCorporate = c < corporateSlots && (e >= enemySlots || i % 2 == 0);
        if (takeCorporate)
            entries.push_back({corporate[c++], SurvivalEntryKind::Corporate});
        else {
            // All enemy entries share this one level pointer, so the level alone cannot tell two
            // of them apart.
            entries.push_back({hideout, SurvivalEntryKind::EnemyHideout});
            ++e;
        }
    }
    return entries;
}

// A kind without a case of its own falls to the corporate icon, so a newly added kind would look
// like a network until it gets a case here.
const char* IconOf(SurvivalEntryKind kind) {
    switch (kind) {
        case SurvivalEntryKind::OwnHideout:
            return "node_start";
        case SurvivalEntryKind::EnemyHideout:
            return "node_core";
        case SurvivalEntryKind::Corporate:
        default:
            return "node_resource_l2";
    }
}

/// Escape closes the dialog on top (the hacker or the top ten), else goes back to the menu.
/// Return closes the dialogs that only inform (the top ten).
class SurvivalMapKeys : public Component {
public:
    // Both lists are searched from the front and one key press closes just the first active
    // dialog, so their order is the order of priority.
    std::vector<Object*> closable;
    std::vector<Object*> closableByReturn;
    void Update() override {
        const Input& input = GetObject().GetWorld().GetInput();
        // When no dialog in this list is open, Return does not end the update; control falls
        // through to the Escape test.
        if (input.GetKeyDown(Key::Return))
            for (Object* dialog : closableByReturn)
                if (dialog->IsActiveSelf()) {
                    dialog->SetActive(false);
                    return;
                }
        if (!input.GetKeyDown(Key::Escape)) return;
        for (Object* dialog : closable)
            if (dialog->IsActiveSelf()) {
                dialog->SetActive(false);
                return;
            }
        // Reached when none of the closable dialogs is active. The nickname panel, the level's
        // loading bar and the server panel are not in that list, so Escape over them leaves for
        // the main menu as well.
        LoadScene(scenes::kMainMenu);
    }
};

/// A dialog: a shade over the whole screen (it catches the pointer) holding the panel.
Object& Popup(World& world, Object& parent, const char* name, Vec2 size, Object*& shadeOut) {
    // Much larger than the 1920 x 1080 canvas, so wider and taller screens have no uncovered edge.
    // The panel is a child of the shade, so switching the shade shows or hides both: callers keep
    // shadeOut for that and put their content into the returned panel.
    Object& shade =
        Ui(world, &parent, (std::string(name) + "Shade").c_str(), {0.5f, 0.5f}, {}, {2600.0f, 1600.0f});
    Picture(shade, nullptr, Color{0.0f, 0.02f, 0.05f, 0.8f}, {.catchesPointer = true});
    shadeOut = &shade;
    return Panel(world, shade, name, {0.5f, 0.5f}, {0.0f, 40.0f}, size);
}

}  // namespace

// The order of the steps matters, as later parts use earlier ones. The start component is made
// with the connect button but gets its loading screen and slider only near the end, and the hacker
// search must exist before the map template that captures it. Several callbacks keep references to
// components made here, so such a component must not be removed while its callback can still run.
void BuildSurvivalMapScene(World& world) {
    Backdrop(world, "SurvivalBackdrop");
    Object& canvasObject = world.CreateObject("SurvivalMap");
    canvasObject.AddComponent<Canvas>().sortingOrder = 10;
    ui::InstallUiRaycaster(world);
    Object& root = canvasObject;
    // Dialogs sit on a canvas of their own, over the map whatever was created last.
    Object& dialogs = world.CreateObject("SurvivalDialogs");
    dialogs.AddComponent<Canvas>().sortingOrder = 20;
    root.AddComponent<SurvivalMapEntered>();
    root.AddComponent<RequestsController>();

    // --- top bar ---
    Button& back =
        CaptionButton(world, root, "SurvivalBackButton", {0.0f, 0.0f}, {24.0f + 130.0f, 24.0f + 54.0f},
                      {260.0f, 108.0f}, Say(texts::kMenuBack), kWhite);
    back.AddListener(Ref<Component>(&back), [] { LoadScene(scenes::kMainMenu); });
    Words(Ui(world, &root, "SurvivalTitle", {0.0f, 0.0f}, {330.0f + 260.0f, 78.0f}, {520.0f, 70.0f}),
          Say(texts::kMenuSurvival), 54.0f, kCyan, TextAlignment::MiddleLeft);
    // The chips are 300 wide and placed every 320, which leaves 20 between them. Their centres lie
    // 814, 494 and 174 in from the right edge.
    Object& vault = Counter(world, root, "VaultPanel", {-24.0f - 150.0f - 2 * 320.0f, 24.0f + 54.0f},
                            "icon_currency", kAmber, Say(texts::kSurvivalVault));
    // This component sits on root and is told which Text to write to, whereas the evidence and
    // fame components are added straight to the value object that Counter returns.
    auto& vaultDisplay = root.AddComponent<SurvivalCurrencyInVaultController>();
    vaultDisplay.currencyCountText = vault.GetComponent<Text>();
    Counter(world, root, "EvidencePanel", {-24.0f - 150.0f - 320.0f, 24.0f + 54.0f}, "icon_eye", kViolet,
            Say(texts::kSurvivalEvidence))
        .AddComponent<EvidenceAmountController>();
    Counter(world, root, "FamePanel", {-24.0f - 150.0f, 24.0f + 54.0f}, "icon_alert", kGreen,
            Say(texts::kSurvivalFame))
        .AddComponent<FameAmountController>();

    // --- info panel (right) ---
    // 790 tall from 166 down: its foot stays on a 20:9 screen too (the canvas is 966 high there).
    Object& info =
        Panel(world, root, "InfoPanel", {1.0f, 0.0f}, {-24.0f - 330.0f, 166.0f + 395.0f}, {660.0f, 790.0f});
    auto& mapInfo = info.AddComponent<SurvivalMapLevelInfoController>();
    mapInfo.titleObject =
        &Words(Ui(world, &info, "SurvivalLevelTitle", {0.5f, 0.0f}, {0.0f, 70.0f}, {600.0f, 70.0f}),
               Say(texts::kSurvivalPickTarget), 46.0f, kCyan, TextAlignment::MiddleLeft);
    mapInfo.descriptionObject =
        &Words(Ui(world, &info, "SurvivalLevelDescription", {0.5f, 0.0f}, {0.0f, 250.0f}, {600.0f, 260.0f}),
               Say(texts::kSurvivalPickTargetHelp), 30.0f, kInk, TextAlignment::UpperLeft, true);
    auto& selected = info.AddComponent<SurvivalSelectedLevelController>();
    Button& connect = CaptionButton(world, info, "ConnectButton", {0.5f, 1.0f}, {0.0f, -350.0f},
                                    {600.0f, 100.0f}, Say(texts::kMapConnect), kGreen, 40.0f);
    // Nothing is chosen when the scene opens, so connecting starts disabled. The builder never
    // turns it on; it only hands the button's object to the selected level controller.
    connect.interactable = false;
    selected.connectButton = &connect.GetObject();
    auto& start = connect.GetObject().AddComponent<SurvivalStartLevelButton>();
    Button& find = CaptionButton(world, info, "FindHackerButton", {0.5f, 1.0f}, {0.0f, -230.0f},
                                 {600.0f, 100.0f}, Say(texts::kSurvivalSearchHideout), kRed);
    find.GetObject().AddComponent<CouldFindHackerController>();
    // Too little evidence: the tap is refused, and the panel says what it takes.
    Text* infoText = mapInfo.descriptionObject;
    // Listens to the press itself, since the answer is needed exactly when the button is not
    // interactable. When it is interactable this returns at once and leaves the press to the
    // search. The message replaces the level description in the info panel.
    find.AddPointerDownListener(Ref<Component>(&find), [&find, infoText] {
        if (find.interactable) return;
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
        if (infoText) infoText->text = Say(texts::kSurvivalNeedEvidence);
    });
    // Two buttons of 296, centred 152 to either side of the middle, span the same 600 as the
    // buttons above and leave 8 between them.
    Button& topTen = CaptionButton(world, info, "TopTenButton", {0.5f, 1.0f}, {-152.0f, -110.0f},
                                   {296.0f, 100.0f}, Say(texts::kSurvivalTopTen), kAmber, 28.0f);
    Button& upgrades = CaptionButton(world, info, "SurvivalUpgradesButton", {0.5f, 1.0f}, {152.0f, -110.0f},
                                     {296.0f, 100.0f}, Say(texts::kSurvivalUpgradesShort), kViolet, 28.0f);
    upgrades.GetObject().AddComponent<ToSurvivalUpgradesButton>();

    // --- hacker search result ---
    Object* hackerShade = nullptr;
    Object& hacker = Popup(world, dialogs, "HackerPanel", {820.0f, 640.0f}, hackerShade);
    auto& search = root.AddComponent<FindHackerController>();
    // The controller is given the shade rather than the inner panel, so that hiding it also
    // removes the layer that blocks the map. It sits on root, outside the object it shows and
    // hides.
    search.enemyHideoutInformationPanel = hackerShade;
    search.findHackerButton = &find;
    Words(Ui(world, &hacker, "HackerTitle", {0.5f, 0.0f}, {0.0f, 60.0f}, {740.0f, 60.0f}),
          Say(texts::kSurvivalHackerFound), 42.0f, kRed, TextAlignment::MiddleLeft);
    // Makes one line of the dialog and returns the value's Text for the search to fill; until then
    // it reads "-". Labels span 40 to 420 and values 440 to 780 of the 820 wide panel, and the
    // calls below step 65 down for each line.
    auto row = [&](const char* name, float y, std::string label, Color color) {
        Words(Ui(world, &hacker, (std::string(name) + "Label").c_str(), {0.0f, 0.0f}, {40.0f + 190.0f, y},
                 {380.0f, 50.0f}),
              std::move(label), 30.0f, kLabel, TextAlignment::MiddleLeft);
        return &Words(Ui(world, &hacker, name, {0.0f, 0.0f}, {440.0f + 170.0f, y}, {340.0f, 50.0f}), "-",
                      36.0f, color, TextAlignment::MiddleLeft);
    };
    search.enemyNicknameText = row("EnemyNickname", 150.0f, Say(texts::kSurvivalHacker), kInk);
    search.enemyCurrencyText = row("EnemyVault", 215.0f, Say(texts::kSurvivalVault), kAmber);
    search.enemyFameText = row("EnemyFame", 280.0f, Say(texts::kSurvivalFame), kGreen);
    search.enemyHideoutLevelText =
        row("EnemyHideoutLevel", 345.0f, Say(texts::kSurvivalHideoutLevel), kViolet);
    search.attackButton =
        &CaptionButton(world, hacker, "AttackHackerButton", {0.5f, 1.0f}, {-200.0f, -170.0f}, {360.0f, 96.0f},
                       Say(texts::kSurvivalAttack), kRed);
    search.findAnotherHackerButton =
        &CaptionButton(world, hacker, "FindAnotherHackerButton", {0.5f, 1.0f}, {200.0f, -170.0f},
                       {360.0f, 96.0f}, Say(texts::kSurvivalFindAnother), kAmber);
    Button& closeHacker = CaptionButton(world, hacker, "CloseHackerButton", {0.5f, 1.0f}, {0.0f, -60.0f},
                                        {360.0f, 80.0f}, Say(texts::kMenuClose), kWhite, 30.0f);
    closeHacker.AddListener(Ref<Component>(&search), [&search] { search.CloseHideoutInfoPanel(); });
    // The dialog goes away first so that it does not stay over the loading screen. Calling
    // TaskOnClick directly gives attack and connect one path into the level, and the connect
    // button's interactable flag is not consulted on the way.
    search.onAttack = [&search, &start] {
        search.enemyHideoutInformationPanel->SetActive(false);
        start.TaskOnClick();
    };
    hackerShade->SetActive(false);

    // --- the map ---
    Object& mapParent = Ui(world, &root, "MapEntries", {0.0f, 0.5f}, {60.0f + 560.0f, 70.0f}, {10.0f, 10.0f});
    mapParent.GetTransform().localScale = Vec3{kMapScale, kMapScale, 1.0f};
    auto& generator = mapParent.AddComponent<SurvivalMapGeneratorController>();
    generator.instantiationParent = &mapParent;
    generator.mapInfoController = &mapInfo;
    generator.entries = MapEntries();
    generator.spacing = 50.0f;
    // The function runs when an entry is made from the template, possibly long after this builder
    // has returned. It therefore takes the world from the new object and captures only search,
    // which is a component; a reference to a plain local would dangle by then.
    generator.SurvivalLevelOnMapPrefab = Template{
        "MapEntry", [&search](Object& o) {
            World& w = o.GetWorld();
            auto& rect = o.AddComponent<UiRect>();
            rect.size = {kEntrySize, kEntrySize};
            Object& glow = Ui(w, &o, "Highlight", {0.5f, 0.5f}, {}, {kEntrySize * 1.25f, kEntrySize * 1.25f});
            Picture(glow, "node_glow", kCyan, {.keepAspect = true});
            Picture(o, "node_back", kWhite, {.catchesPointer = true, .keepAspect = true});
            o.AddComponent<SurvivalLevelAccessController>();
            auto& information = o.AddComponent<SurvivalLevelInformationController>();
            // Remembers which entry was chosen, so the search knows which place on the map its
            // hacker belongs to.
            information.onEnemyHideoutChosen = [&search](const Guid& entry) { search.entryGuid = entry; };
        }};
    // Icons and names come once the entries exist (they know their kind then).
    struct EntryDecor : Component {
        SurvivalMapGeneratorController* generator = nullptr;
        SurvivalHideoutDisablingController* overlay = nullptr;
        bool done = false;
        void Update() override {
            // Seven is the own hideout plus the six slots of MapEntries. The two must change
            // together: with fewer entries this would wait for good, and neither icons, names nor
            // the lock would appear.
            if (done || generator->created.size() < 7) return;
            done = true;
            World& w = GetObject().GetWorld();
            int index = 0;
            for (Object* e : generator->created) {
                e->SetName("MapEntry" + std::to_string(index++));
                // Used without a null check, which holds because the template adds this component
                // to each entry.
                auto* access = e->GetComponent<SurvivalLevelAccessController>();
                Picture(Ui(w, e, "Icon", {0.5f, 0.5f}, {}, {kEntrySize * 0.8f, kEntrySize * 0.8f}),
                        IconOf(access->kind), kWhite, {.keepAspect = true});
                std::string name;
                switch (access->kind) {
                    case SurvivalEntryKind::OwnHideout:
                        name = Say(texts::kSurvivalOwnHideout);
                        break;
                    case SurvivalEntryKind::EnemyHideout:
                        name = Say(texts::kSurvivalEnemyHideout);
                        break;
                    case SurvivalEntryKind::Corporate:
                        // A corporate entry without a level gets an empty name instead of reading
                        // through null.
                        name = access->levelSO
                                   ? InterfaceTexts::Pick(access->levelSO->title, access->levelSO->titleRU)
                                   : "";
                        break;
                }
                // Narrower than the gap to the next entry; a long name takes a second line.
                Words(Ui(w, e, "Name", {0.5f, 1.0f}, {0.0f, 29.0f}, {kEntrySize * 1.8f, 52.0f}), name, 19.0f,
                      kInk, TextAlignment::UpperCenter, true);
                if (access->kind == SurvivalEntryKind::OwnHideout && overlay) {
                    // The own hideout's lock, over its icon: it opens with evidence.
                    Object& lock = Ui(w, e, "HideoutLock", {0.5f, 0.5f}, {0.0f, 0.0f},
                                      {kEntrySize * 0.5f, kEntrySize * 0.5f});
                    auto& lockImage =
                        Picture(lock, "icon_lock", Color{1.0f, 0.3f, 0.4f, 0.9f}, {.keepAspect = true});
                    lockImage.fillMethod = FillMethod::Vertical;
                    // Takes up 32 to 56 below the entry, while the name's box spans 3 to 55. The
                    // count therefore lies where a second line would go, so the own hideout's name
                    // has to fit on one line.
                    Object& count =
                        Ui(w, e, "HideoutEvidence", {0.5f, 1.0f}, {0.0f, 44.0f}, {kEntrySize, 24.0f});
                    overlay->disableOverlay = &lockImage;
                    overlay->evidenceCount =
                        &Words(count, "0/3", 19.0f, kViolet, TextAlignment::MiddleCenter);
                    // Called last, when both the lock image and the count text are in place for
                    // the overlay to use.
                    overlay->UpdateDisabledOverlay();
                }
            }
        }
    };
    auto& decor = mapParent.AddComponent<EntryDecor>();
    decor.generator = &generator;

    auto& overlay = mapParent.AddComponent<SurvivalHideoutDisablingController>();
    // The overlay is created after decor, so its pointer is filled in here. Decor copes without
    // it: entries would still get their icons and names, just no lock or evidence count.
    decor.overlay = &overlay;

    // --- top ten ---
    Object* topShade = nullptr;
    Object& topPanel = Popup(world, dialogs, "TopTenPanel", {760.0f, 820.0f}, topShade);
    Words(Ui(world, &topPanel, "TopTenTitle", {0.5f, 0.0f}, {0.0f, 64.0f}, {680.0f, 64.0f}),
          Say(texts::kSurvivalTopTen), 46.0f, kAmber, TextAlignment::MiddleLeft);
    Object& topText = Ui(world, &topPanel, "TopTenText", {0.5f, 0.0f}, {0.0f, 400.0f}, {680.0f, 600.0f});
    Words(topText, "", 36.0f, kInk, TextAlignment::UpperLeft, true);
    topText.AddComponent<Top10Controller>();
    // One component on the opening button serves both directions: the top ten button calls its
    // ShowPanel and the close button inside the dialog its HidePanel.
    auto& topButton = topTen.GetObject().AddComponent<Top10ButtonController>();
    topButton.top10panel = topShade;
    topTen.AddListener(Ref<Component>(&topButton), [&topButton] { topButton.ShowPanel(); });
    Button& closeTop = CaptionButton(world, topPanel, "CloseTopTenButton", {0.5f, 1.0f}, {0.0f, -70.0f},
                                     {360.0f, 90.0f}, Say(texts::kMenuClose), kWhite, 30.0f);
    closeTop.AddListener(Ref<Component>(&topButton), [&topButton] { topButton.HidePanel(); });
    topShade->SetActive(false);

    // --- loading bar of the level ---
    Object& loading = Ui(world, &dialogs, "LoadingScreen", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f});
    Picture(loading, nullptr, kShade, {.catchesPointer = true});
    Words(Ui(world, &loading, "LoadingText", {0.5f, 0.5f}, {0.0f, -60.0f}, {900.0f, 60.0f}),
          Say(texts::kSurvivalConnecting), 44.0f, kCyan, TextAlignment::MiddleCenter);
    Object& sliderObject = Ui(world, &loading, "LoadingSlider", {0.5f, 0.5f}, {0.0f, 30.0f}, {900.0f, 28.0f});
    Picture(sliderObject, nullptr, kCyan);
    auto& slider = sliderObject.AddComponent<Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider.interactable = false;
    // The start component was made with the connect button, before these widgets existed, so it
    // receives them here.
    start.loadingScreen = &loading;
    start.slider = &slider;
    loading.SetActive(false);

    // --- nickname panel ---
    Object* nickShade = nullptr;
    // Unlike the hacker and top ten dialogs, this one is still active when the builder returns,
    // and its controller sits on the shade itself.
    Object& nick = Popup(world, dialogs, "NicknamePanel", {900.0f, 560.0f}, nickShade);
    Words(Ui(world, &nick, "NicknameTitle", {0.5f, 0.0f}, {0.0f, 70.0f}, {820.0f, 70.0f}),
          Say(texts::kSurvivalNickname), 44.0f, kCyan, TextAlignment::MiddleLeft);
    Words(Ui(world, &nick, "NicknameHelp", {0.5f, 0.0f}, {0.0f, 140.0f}, {820.0f, 60.0f}),
          Say(texts::kSurvivalNicknameHelp), 28.0f, kLabel, TextAlignment::MiddleLeft);
    Object& field = Ui(world, &nick, "NicknameField", {0.5f, 0.0f}, {0.0f, 240.0f}, {820.0f, 96.0f});
    Picture(field, "button", kCyan, {.catchesPointer = true});
    auto& nicknameField = field.AddComponent<NicknameField>();
    nicknameField.display = &Words(Ui(world, &field, "NicknameText", {0.5f, 0.5f}, {}, {780.0f, 90.0f}), "",
                                   42.0f, kInk, TextAlignment::MiddleLeft);
    Text& nickError = Words(Ui(world, &nick, "NicknameError", {0.5f, 0.0f}, {0.0f, 340.0f}, {820.0f, 90.0f}),
                            "", 28.0f, kRed, TextAlignment::UpperLeft, true);
    Button& registerButton = CaptionButton(world, nick, "RegisterButton", {0.5f, 1.0f}, {0.0f, -80.0f},
                                           {480.0f, 100.0f}, Say(texts::kSurvivalRegister), kGreen);
    auto& firstTime = nickShade->AddComponent<FirstTimeEnterMultyplayerController>();
    nickShade->AddComponent<RequestsController>();
    firstTime.nickname = &nicknameField;
    firstTime.errorText = &nickError;
    firstTime.confirmButton = &registerButton;

    auto& mapKeys = root.AddComponent<SurvivalMapKeys>();
    // With both open, Escape closes the hacker dialog first. Return leaves that dialog alone,
    // because it asks for a choice.
    mapKeys.closable = {hackerShade, topShade};
    mapKeys.closableByReturn = {topShade};

    // --- server loader (over everything) ---
    Object& loaderHost = world.CreateObject("ServerLoaderHost", &dialogs);
    // Created last on the dialogs canvas, which is what puts it over the other dialogs. Anything
    // added to that canvas after it would be drawn on top.
    Object& loader = Ui(world, &dialogs, "ServerLoader", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f});
    Picture(loader, nullptr, kShade, {.catchesPointer = true});
    Object& loaderBox = Panel(world, loader, "ServerLoaderBox", {0.5f, 0.5f}, {}, {900.0f, 440.0f});
    auto& server = loaderHost.AddComponent<ServerLoaderController>();
    server.objectToDisable = &loader;
    Object& loadingImage =
        Ui(world, &loaderBox, "ServerLoadingImage", {0.5f, 0.0f}, {0.0f, 90.0f}, {90.0f, 90.0f});
    Picture(loadingImage, "node_glow", kCyan, {.keepAspect = true});
    // Shares its place and size with the loading image, so only one of the two may be visible. The
    // error image starts hidden, and so do the two buttons below.
    Object& errorImage =
        Ui(world, &loaderBox, "ServerErrorImage", {0.5f, 0.0f}, {0.0f, 90.0f}, {90.0f, 90.0f});
    Picture(errorImage, "icon_alert", kRed, {.keepAspect = true});
    errorImage.SetActive(false);
    server.loadingImage = &loadingImage;
    server.errorImage = &errorImage;
    server.panelText =
        &Words(Ui(world, &loaderBox, "ServerLoaderText", {0.5f, 0.0f}, {0.0f, 210.0f}, {820.0f, 120.0f}),
               Say(texts::kSurvivalLoading), 34.0f, kInk, TextAlignment::MiddleCenter, true);
    Button& retry = CaptionButton(world, loaderBox, "ServerRetryButton", {0.5f, 1.0f}, {-200.0f, -70.0f},
                                  {360.0f, 90.0f}, Say(texts::kSurvivalRetry), kGreen, 32.0f);
    Button& menu = CaptionButton(world, loaderBox, "ServerMenuButton", {0.5f, 1.0f}, {200.0f, -70.0f},
                                 {360.0f, 90.0f}, Say(texts::kMenuMainMenu), kWhite, 32.0f);
    menu.AddListener(Ref<Component>(&server), [] { LoadScene(scenes::kMainMenu); });
    server.retryButton = &retry.GetObject();
    server.toMainMenuButton = &menu.GetObject();
    retry.GetObject().SetActive(false);
    menu.GetObject().SetActive(false);
}

void RegisterSurvivalMapScene(World& world, const ManagerTemplates& templates) {
    // The templates are captured by value because the function runs on later scene loads, when the
    // caller's object may be gone. The managers are created before the scene, whose build already
    // reaches for shared services.
    world.Scenes().RegisterScene(std::string(scenes::kSurvivalMap), [templates](World& w) {
        CreateLoader(w, templates);
        BuildSurvivalMapScene(w);
    });
}

}  // namespace hb
