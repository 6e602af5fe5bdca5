/*
 * Drives the survival map from entering it to starting a level, with its counters, top ten list
 * and nickname panel. The generator places the entries; a click on one passes its guid, and its
 * level if it has one, to SurvivalGameManager. On the selection event the entries redo their
 * highlight and the connect button checks for a current level. That button prepares the virus and
 * the level, then loads the level scene. The counters copy their numbers from
 * SurvivalHideoutManager at start and on events, showing 0 when it is absent.
 */
#include "survival/SurvivalMapComponents.h"

#include <algorithm>
#include <string_view>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Coroutine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "net/NicknameRules.h"
#include "persistence/SurvivalLevelSO.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"
#include "survival/GameServerSettings.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

Button* ButtonOn(Component& c) {
    return c.GetObject().GetComponent<Button>();
}

// Does nothing on an object without a Button. The action is registered together with a Ref to its
// component, since the actions passed in here capture a plain this.
void OnClick(Component& c, std::function<void()> action) {
    if (Button* b = ButtonOn(c)) b->AddListener(Ref<Component>(&c), std::move(action));
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}

Text* TextOn(Component& c) {
    return c.GetObject().GetComponent<Text>();
}

}  // namespace

void ClickSoundOnPress::Start() {
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

// ---- Entering survival ----

void OpenSurvivalMapButton::Start() {
    OnClick(*this, [this] { TaskOnClick(); });
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

void OpenSurvivalMapButton::TaskOnClick() {
    // The mode is set before the scene loads: the vault counter's Start hides its object when the
    // game is not in survival mode.
    if (GameManager* game = GameManager::instance.Get()) game->SetGameModeToSurvival();
    if (SurvivalGameManager* survival = SurvivalGameManager::instance.Get())
        survival->RequestUserInfoFromServer();
    LoadScene(scenes::kSurvivalMap);
}

void SetGameModeToSurvival::Start() {
    if (GameManager* game = GameManager::instance.Get()) game->SetGameModeToSurvival();
}

void SurvivalMapEntered::Start() {
    if (GameManager* game = GameManager::instance.Get()) game->SetGameModeToSurvival();
    if (SurvivalGameManager* survival = SurvivalGameManager::instance.Get())
        survival->RequestUserInfoFromServer();
}

void ToSurvivalUpgradesButton::Start() {
    OnClick(*this, [this] { TaskOnClick(); });
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

void ToSurvivalUpgradesButton::TaskOnClick() {
    LoadScene(scenes::kSurvivalUpgrades);
}

// ---- Map entries ----

void SurvivalLevelAccessController::Awake() {
    GenerateTemporaryIdsForLevels();
}

void SurvivalLevelAccessController::Start() {
    HideHightlight();
    EventManager::StartListening(events::kSurvivalLevelOnMapSelected, this,
                                 &SurvivalLevelAccessController::onLevelSelected);
}

// The guid is new each time the entry is created, so it cannot be stored to find an entry later.
// It is made in Awake because SurvivalLevelInformationController copies it in Start.
void SurvivalLevelAccessController::GenerateTemporaryIdsForLevels() {
    thisItemGuid = Guid::New();
}

// Each entry hears the same event and compares guids for itself: the current one lights up and the
// others go dark, so nobody has to remember the previous selection. Without a game manager the
// entry goes dark.
void SurvivalLevelAccessController::onLevelSelected() {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (game && game->GetCurrentLevelGuid() == thisItemGuid)
        ShowHightlight();
    else
        HideHightlight();
}

namespace {
// The highlight is the Image on the entry's first child, so the order of the children matters.
// With no child or no Image there, showing and hiding do nothing and IsLit() is false.
Image* HighlightOf(const Object& entry) {
    if (entry.GetChildren().empty()) return nullptr;
    return entry.GetChildren().front()->GetComponent<Image>();
}
}  // namespace

void SurvivalLevelAccessController::ShowHightlight() {
    if (Image* i = HighlightOf(GetObject())) i->SetFillAmount(1.0f);
}

void SurvivalLevelAccessController::HideHightlight() {
    if (Image* i = HighlightOf(GetObject())) i->SetFillAmount(0.0f);
}

bool SurvivalLevelAccessController::IsLit() const {
    const Image* i = HighlightOf(GetObject());
    return i && i->FillAmount() > 0.0f;
}

// Copies the level and guid once. A level given to the access controller after this is not seen by
// clicks, whereas the kind is read from it at each click.
void SurvivalLevelInformationController::Start() {
    if (auto* access = GetObject().GetComponent<SurvivalLevelAccessController>()) {
        levelData = access->levelSO;
        levelGuid = access->thisItemGuid;
    }
}

void SurvivalLevelInformationController::UpdateInformationReferences(
    const SurvivalMapLevelInfoController& map) {
    titleObject = map.titleObject;
    descriptionObject = map.descriptionObject;
}

// Reports the choice to the game manager, then fills in the texts. The hideout kinds pass a null
// level but still pass their guid, so the entry can be recognised for its highlight although it
// brings no level to connect to.
void SurvivalLevelInformationController::OnPointerClick(const PointerEventData&) {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    auto* access = GetObject().GetComponent<SurvivalLevelAccessController>();
    if (game == nullptr || access == nullptr) return;
    PlayClick();
    switch (access->kind) {
        case SurvivalEntryKind::OwnHideout:
            // The player's own hideout is shown, never raided.
            game->SetCurrentLevel(nullptr, levelGuid);
            if (titleObject) titleObject->text = InterfaceTexts::Say(texts::kSurvivalOwnHideout);
            if (descriptionObject)
                descriptionObject->text = InterfaceTexts::Say(texts::kSurvivalOwnHideoutDescription);
            return;
        case SurvivalEntryKind::EnemyHideout:
            // Playable once the hacker search has found someone to raid.
            game->SetCurrentLevel(nullptr, levelGuid);
            if (titleObject) titleObject->text = InterfaceTexts::Say(texts::kSurvivalEnemyHideout);
            if (descriptionObject)
                descriptionObject->text = InterfaceTexts::Say(texts::kSurvivalEnemyHideoutDescription);
            // Called last, so that whatever the handler selects or writes is not overwritten here.
            if (onEnemyHideoutChosen) onEnemyHideoutChosen(levelGuid);
            return;
        case SurvivalEntryKind::Corporate:
            // An entry placed without a level only makes the click sound; the earlier selection
            // and texts stay as they were.
            if (levelData == nullptr) return;
            game->SetCurrentLevel(levelData, levelGuid);
            // Both texts must be present here, unlike the hideout kinds, which fill whichever one
            // exists.
            if (titleObject && descriptionObject) {
                titleObject->text = InterfaceTexts::Pick(levelData->title, levelData->titleRU);
                descriptionObject->text =
                    InterfaceTexts::Pick(levelData->description, levelData->descriptionRU);
            }
            return;
    }
}

// Without a template nothing is placed. The info controller has to be found before the nodes are
// made, because each new node takes its text references from it.
void SurvivalMapGeneratorController::Start() {
    if (!SurvivalLevelOnMapPrefab.build) return;
    if (mapInfoController == nullptr)
        mapInfoController = GetObject().GetComponent<SurvivalMapLevelInfoController>();
    GenerateInitialNodeAndItsNeighbours();
}

void SurvivalMapGeneratorController::GenerateInitialNodeAndItsNeighbours() {
    // A short list is padded with default entries, which are Corporate with no level. With three
    // entries, index 0 goes to the centre, 1 and 2 to the first two directions, and the remaining
    // directions get defaults.
    auto entryAt = [this](size_t i) { return i < entries.size() ? entries[i] : SurvivalMapEntry{}; };
    InstantiateNodeFromHex(Hex{0, 0}, entryAt(0));
    for (size_t i = 0; i < Hex::AXIAL_DIRECTIONS.size(); ++i)
        InstantiateNodeFromHex(Hex::AXIAL_DIRECTIONS[i], entryAt(i + 1));
}

Object& SurvivalMapGeneratorController::InstantiateNodeFromHex(Hex hex, const SurvivalMapEntry& entry) {
    Object& o = GetObject().GetWorld().Instantiate(SurvivalLevelOnMapPrefab, instantiationParent);
    // The level has to be in place before the new entry's information controller runs Start, which
    // copies it only once.
    if (auto* access = o.GetComponent<SurvivalLevelAccessController>()) {
        access->levelSO = entry.level;
        access->kind = entry.kind;
    }
    if (auto* info = o.GetComponent<SurvivalLevelInformationController>(); info && mapInfoController)
        info->UpdateInformationReferences(*mapInfoController);
    o.GetTransform().localScale = Vec3{1.0f, 1.0f, 1.0f};
    const Vec3 at = hex.ToWorld();
    // An interface object is placed through its UiRect, any other through its transform. Spacing
    // scales the hex's world position: with the default 50, a hex whose ToWorld() is (1, 0) lands
    // at (50, 0).
    if (auto* rect = o.GetComponent<UiRect>())
        rect->position = Vec2{at.x * spacing, at.y * spacing};
    else
        o.GetTransform().localPosition = Vec3{at.x * spacing, at.y * spacing, 0.0f};
    created.push_back(&o);
    return o;
}

void SurvivalSelectedLevelController::Start() {
    EventManager::StartListening(events::kSurvivalLevelOnMapSelected, this,
                                 &SurvivalSelectedLevelController::onLevelSelected);
    // Entries listed in levelsOnMap get their text references here, as generated ones do in
    // InstantiateNodeFromHex. Null items and objects without an information controller are
    // skipped.
    if (auto* map = GetObject().GetComponent<SurvivalMapLevelInfoController>())
        for (Object* entry : levelsOnMap)
            if (auto* info = entry ? entry->GetComponent<SurvivalLevelInformationController>() : nullptr)
                info->UpdateInformationReferences(*map);
}

// The connect button accepts clicks only while there is a current level, and never without a game
// manager. Start does not call this, so the button keeps its initial state until the first
// selection event.
void SurvivalSelectedLevelController::onLevelSelected() {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (connectButton)
        if (auto* b = connectButton->GetComponent<Button>())
            b->interactable = game && game->GetCurrentLevel() != nullptr;
}

// ---- Connect ----

void SurvivalStartLevelButton::Start() {
    OnClick(*this, [this] { TaskOnClick(); });
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

// The virus values and the level are prepared before loading begins, so both are ready for the new
// scene. LoadAsynchronosly sets loading_ and nothing here clears it, so a second click neither
// loads again nor repeats BeginLevel().
void SurvivalStartLevelButton::TaskOnClick() {
    if (loading_) return;  // already on the way
    if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
    if (SurvivalGameManager* game = SurvivalGameManager::instance.Get()) game->BeginLevel();
    LoadAsynchronosly(std::string(scenes::kLevel));
}

namespace {
// Spans many frames, so the button is held as a Ref and checked after each wait before its slider
// is touched. The shared pointer keeps the operation valid even if the button is gone.
Task ShowLoadProgress(Ref<SurvivalStartLevelButton> self, std::shared_ptr<AsyncOperation> operation) {
    while (!operation->isDone) {
        if (!self.IsAlive()) co_return;
        // Progress is stretched so that 0.9 already fills the bar: 0.45 shows as 0.5, and anything
        // above 0.9 is held at 1.
        if (self->slider) self->slider->SetValue(std::clamp(operation->progress / 0.9f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}
}  // namespace

void SurvivalStartLevelButton::LoadAsynchronosly(std::string SceneTitle) {
    loading_ = LoadSceneAsync(SceneTitle);
    if (loadingScreen) loadingScreen->SetActive(true);
    StartCoroutine(ShowLoadProgress(Ref<SurvivalStartLevelButton>(this), loading_));
}

// ---- Counters ----

void SurvivalCurrencyInVaultController::Start() {
    // Outside survival mode the object is hidden, yet Start carries on: the listeners are added
    // and the text is written all the same. With no GameManager the counter stays visible.
    if (GameManager* game = GameManager::instance.Get(); game && !game->IsInSurvivalMode())
        GetObject().SetActive(false);
    EventManager::StartListening(events::kCurrencyInVaultValueChanged, this,
                                 &SurvivalCurrencyInVaultController::OnCurrencyCountChanged);
    EventManager::StartListening(events::kSomeAbilityPurchased, this,
                                 &SurvivalCurrencyInVaultController::OnCurrencyCountChanged);
    UpdateSurvivalCurrency();
}

void SurvivalCurrencyInVaultController::OnCurrencyCountChanged() {
    UpdateSurvivalCurrency();
}

void SurvivalCurrencyInVaultController::UpdateSurvivalCurrency() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    currencyText = std::to_string(hideout ? hideout->GetCurrencyInVaultValue() : 0);
    if (currencyCountText) currencyCountText->text = currencyText;
}

void EvidenceAmountController::Start() {
    EventManager::StartListening(events::kEvidenceAmountChange, this,
                                 &EvidenceAmountController::UpdateAmount);
    UpdateAmount();
}

void EvidenceAmountController::UpdateAmount() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    if (Text* t = TextOn(*this)) t->text = std::to_string(hideout ? hideout->GetEvidenceCount() : 0);
}

void FameAmountController::Start() {
    EventManager::StartListening(events::kFameAmountChange, this, &FameAmountController::UpdateFameAmount);
    UpdateFameAmount();
}

void FameAmountController::UpdateFameAmount() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    if (Text* t = TextOn(*this)) t->text = std::to_string(hideout ? hideout->GetFameCount() : 0);
}

void SurvivalHideoutDisablingController::Start() {
    // The evidence the server last reported: the player record's copy is only refreshed
    // by evidence found in a level, so it can lag behind the server's count.
    auto refresh = [this] {
        const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
        currentEvidenceCount = hideout ? hideout->GetEvidenceCount() : 0;
        UpdateDisabledOverlay();
    };
    EventManager::StartListening(events::kEvidenceAmountChange, Ref<Component>(this), refresh);
    refresh();
}

void SurvivalHideoutDisablingController::UpdateDisabledOverlay() {
    // Without an overlay the count text is not written either, though currentEvidenceCount is
    // already up to date.
    if (disableOverlay == nullptr) return;
    // The overlay shrinks as evidence comes in. With 3 needed, 1 piece gives 1 - 1/3, about 0.67,
    // and the text "1/3"; 3 pieces give 0, which hides the overlay object. The casts matter, since
    // 1/3 in integers would be 0.
    fillAmount = currentEvidenceCount == 0 ? 1.0f
                                           : 1.0f - static_cast<float>(currentEvidenceCount) /
                                                        static_cast<float>(evidenceCountNeededToOpen);
    disableOverlay->SetFillAmount(fillAmount);
    disableOverlay->GetObject().SetActive(fillAmount > 0.0f);
    if (evidenceCount)
        evidenceCount->text =
            std::to_string(currentEvidenceCount) + "/" + std::to_string(evidenceCountNeededToOpen);
}

// ---- Top ten ----

void Top10ButtonController::ShowPanel() {
    if (top10panel) top10panel->SetActive(true);
}

void Top10ButtonController::HidePanel() {
    if (top10panel) top10panel->SetActive(false);
}

std::string Top10Controller::JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    // The separator goes before each line but the first, so none trails at the end: "a" and "b"
    // give "a\n\rb", and an empty list gives an empty text.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\n\r";
        text += lines[i];
    }
    return text;
}

void Top10Controller::Start() {
    // Listens for the success of any request, not just one for the top ten, and rereads the
    // manager's list each time. The list must therefore be stored before the event is sent.
    EventManager::StartListening(events::kServerRequestSuccess, this, &Top10Controller::Refresh);
    Refresh();
}

void Top10Controller::Refresh() {
    const SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (Text* t = TextOn(*this)) t->text = game ? JoinLines(game->GetTop10Players()) : std::string();
}

// ---- Nickname ----

namespace {

// Bytes of the last code point of a UTF-8 text.
size_t LastCodePointLength(const std::string& s) {
    // Steps back over continuation bytes (10xxxxxx) to the byte that starts the character. For
    // "aé", bytes 61 C3 A9, A9 is a continuation and C3 is not, so the result is 2. The min makes
    // an empty text give 0.
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[s.size() - n]) & 0xC0) == 0x80) ++n;
    return std::min(n, s.size());
}

/// All the rules of a name at once: the server's refusal says no more than that.
std::string NicknameRulesText() {
    return InterfaceTexts::Say(texts::kSurvivalNicknameRules);
}

// Counts the bytes that start a character and skips continuation bytes, so "aé" is 2 although it
// takes 3 bytes.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void NicknameField::Update() {
    const bool shown = GetObject().IsActiveInHierarchy();
    // The platform is told only when the visibility changes, not on each frame.
    if (shown != entryWanted_) {
        entryWanted_ = shown;
        Platform::WantTextEntry(shown);
    }
    if (!shown) return;
    Input& input = GetObject().GetWorld().GetInput();
    bool changed = false;
    if (input.GetKeyDown(Key::Backspace) && !value.empty()) {
        value.erase(value.size() - LastCodePointLength(value));
        changed = true;
    }
    for (unsigned char c : input.TypedText()) {
        // Control characters and spaces are never part of a nickname; the server judges the rest.
        if (c < 0x20 || c == 0x7F || c == ' ') continue;
        // The limit is tested only at the first byte of a character, so one that was let in is
        // never cut in half. The first character past the limit ends the loop and drops the rest
        // of this frame's typing.
        if ((c & 0xC0) != 0x80 && CodePoints(value) >= maxCharacters) break;
        value.push_back(static_cast<char>(c));
        changed = true;
    }
    // Also rewrites the display when just one of the two is empty, for example when value was set
    // from outside without a key press. Listeners run afterwards and only for real edits, so they
    // see the new value and text.
    if (display && (changed || display->text.empty() != value.empty())) display->text = value;
    if (changed) onValueChanged.Invoke();
}

// A second call does nothing, because entryWanted_ is already cleared; both ClosePanel and
// OnDestroy may end up here.
void NicknameField::EndEntry() {
    if (entryWanted_) Platform::WantTextEntry(false);
    entryWanted_ = false;
}

void FirstTimeEnterMultyplayerController::Start() {
    // An id above 0 counts as registered: the panel closes at once and no listeners are added.
    if (SurvivalGameManager* game = SurvivalGameManager::instance.Get();
        game && game->GetPlayerInfoId() > 0) {
        ClosePanel();
        return;
    }
    if (confirmButton) confirmButton->AddListener(Ref<Component>(this), [this] { SendNicknameData(); });
    if (nickname) nickname->onValueChanged.AddListener(Ref<Component>(this), [this] { OnNameEdited(); });
    EventManager::StartListening(events::kServerRequestError, this,
                                 &FirstTimeEnterMultyplayerController::OnRefused);
}

void FirstTimeEnterMultyplayerController::Update() {
    // Return is ignored while a name is on its way, so it cannot send the same name twice.
    // Otherwise it goes through the button's click and so takes the same path as the mouse.
    if (waiting_ || confirmButton == nullptr || !GetObject().IsActiveInHierarchy()) return;
    if (GetObject().GetWorld().GetInput().GetKeyDown(Key::Return)) confirmButton->Click();
}

void FirstTimeEnterMultyplayerController::SendNicknameData() {
    if (nickname == nullptr) return;
    if (const std::string rule = RuleBroken(nickname->value); !rule.empty()) {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
        if (errorText) errorText->text = rule;
        return;
    }
    PlayClick();
    RequestsController* requests = GetObject().GetComponent<RequestsController>();
    // Added on the first send if the object has none; later sends find that same one.
    if (!requests) requests = &GetObject().AddComponent<RequestsController>();
    if (errorText) errorText->text.clear();
    // Set before the request goes out, because OnRefused ignores errors that arrive while no
    // answer is awaited.
    waiting_ = true;
    requests->SendHackerNicknameData(nickname->value, [this] {
        waiting_ = false;
        ClosePanel();
    });
}

// Clearing waiting_ lets the player try again with Return. A status word other than these two
// leaves the error text as it is, which SendNicknameData emptied before sending.
void FirstTimeEnterMultyplayerController::OnRefused() {
    if (!waiting_) return;
    waiting_ = false;
    if (errorText == nullptr) return;
    const ServerFailure& f = GameServerSettings::LastFailure();
    if (f.statusWord == "nickname_taken")
        errorText->text = InterfaceTexts::Say(texts::kSurvivalNicknameTaken);
    else if (f.statusWord == "invalid_nickname")
        errorText->text = NicknameRulesText();
}

void FirstTimeEnterMultyplayerController::OnNameEdited() {
    // An error said about the name before this key no longer holds; what the game can tell
    // of the new one takes its place.
    if (errorText && !errorText->text.empty()) errorText->text = RuleBroken(nickname->value);
}

std::string FirstTimeEnterMultyplayerController::RuleBroken(const std::string& name) {
    const NicknameRules::Verdict verdict = NicknameRules::Check(name);
    switch (verdict.broken) {
        case NicknameRules::Broken::Nothing:
            return {};
        case NicknameRules::Broken::Length:
            return InterfaceTexts::Say(texts::kSurvivalNicknameLength);
        case NicknameRules::Broken::Character:
            // The offending character is named when the verdict carries one. Without it the code
            // leaves the switch and returns the general rules, so a broken rule still gets a
            // message.
            if (!verdict.character.empty()) {
                return InterfaceTexts::Fill(InterfaceTexts::Say(texts::kSurvivalNicknameCharacter),
                                            "{character}", verdict.character);
            }
            break;
        case NicknameRules::Broken::Invisible:
            return InterfaceTexts::Say(texts::kSurvivalNicknameInvisible);
        case NicknameRules::Broken::LoneMark:
            return InterfaceTexts::Say(texts::kSurvivalNicknameLoneMark);
    }
    return NicknameRulesText();
}

void FirstTimeEnterMultyplayerController::ClosePanel() {
    // Done before hiding, as the field's own Update no longer runs to report the change once the
    // panel is inactive.
    if (nickname) nickname->EndEntry();
    GetObject().SetActive(false);
}

}  // namespace hb
