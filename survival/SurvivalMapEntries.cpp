/*
 * Places the survival map's entries on a hex pattern and reacts to clicks on them. The generator
 * instantiates the entries, gives each access controller its level and kind, and hands the
 * information controller the shared title and description texts. A click writes those texts and
 * passes the entry's level and guid to SurvivalGameManager. On the map selection event the entries
 * compare the manager's guid with their own to set the highlight, and the Connect button is
 * enabled if a level is current. Level and kind must be set before the information controller's
 * Start, which copies the level and guid.
 */
#include "survival/SurvivalMapEntries.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/SurvivalLevelSO.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalMapUi.h"

namespace hb {

using survival_map::ButtonOn;
using survival_map::OnClick;
using survival_map::PlayClick;
using survival_map::TextOn;

// ---- Map entries ----

void SurvivalLevelAccessController::Awake() {
    // The guid is made in Awake because SurvivalLevelInformationController::Start copies it; made
    // in Start, it would depend on which of the two components starts first.
    GenerateTemporaryIdsForLevels();
}

void SurvivalLevelAccessController::Start() {
    HideHightlight();
    EventManager::StartListening(events::kSurvivalLevelOnMapSelected, this,
                                 &SurvivalLevelAccessController::onLevelSelected);
}

// Replaces the guid on each call. A call after the information controller has started would leave
// its copy stale, and a click would then no longer light this entry.
void SurvivalLevelAccessController::GenerateTemporaryIdsForLevels() {
    thisItemGuid = Guid::New();
}

// Compares guids rather than levels, since both hideout kinds are selected with a null level and
// could not be told apart by it. Without a game manager the entry goes dark.
void SurvivalLevelAccessController::onLevelSelected() {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (game && game->GetCurrentLevelGuid() == thisItemGuid)
        ShowHightlight();
    else
        HideHightlight();
}

namespace {
// The highlight is the Image on the first child, so the order of children in the prefab matters.
// Gives null when there is no child or the first one has no Image.
Image* HighlightOf(const Object& entry) {
    if (entry.GetChildren().empty()) return nullptr;
    return entry.GetChildren().front()->GetComponent<Image>();
}
}  // namespace

void SurvivalLevelAccessController::ShowHightlight() {
    if (Image* i = HighlightOf(GetObject())) i->SetFillAmount(1.0f);
}

// Hides by emptying the fill and leaves the object active; IsLit() reads the same fill, so the two
// stay in step.
void SurvivalLevelAccessController::HideHightlight() {
    if (Image* i = HighlightOf(GetObject())) i->SetFillAmount(0.0f);
}

bool SurvivalLevelAccessController::IsLit() const {
    const Image* i = HighlightOf(GetObject());
    return i && i->FillAmount() > 0.0f;
}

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

// Without a game manager or access controller the click is dropped before the sound. Hideouts are
// selected with a null level, which keeps Connect disabled in SurvivalSelectedLevelController
// until a level is set and the selection event comes again.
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
            // Runs last, so the callback finds this entry already selected and its texts written.
            if (onEnemyHideoutChosen) onEnemyHideoutChosen(levelGuid);
            return;
        case SurvivalEntryKind::Corporate:
            // A corporate entry without a level still clicks audibly, but the earlier selection
            // and texts stay.
            if (levelData == nullptr) return;
            game->SetCurrentLevel(levelData, levelGuid);
            if (titleObject && descriptionObject) {
                titleObject->text = InterfaceTexts::Pick(levelData->title, levelData->titleRU);
                descriptionObject->text =
                    InterfaceTexts::Pick(levelData->description, levelData->descriptionRU);
            }
            return;
    }
}

void SurvivalMapGeneratorController::Start() {
    if (!SurvivalLevelOnMapPrefab.build) return;
    if (mapInfoController == nullptr)
        mapInfoController = GetObject().GetComponent<SurvivalMapLevelInfoController>();
    GenerateInitialNodeAndItsNeighbours();
}

// Missing entries are filled with the default one, corporate without a level. With three entries
// given, the centre and the first two directions use them, and the remaining directions get
// entries whose click selects nothing.
void SurvivalMapGeneratorController::GenerateInitialNodeAndItsNeighbours() {
    auto entryAt = [this](size_t i) { return i < entries.size() ? entries[i] : SurvivalMapEntry{}; };
    InstantiateNodeFromHex(Hex{0, 0}, entryAt(0));
    for (size_t i = 0; i < Hex::AXIAL_DIRECTIONS.size(); ++i)
        InstantiateNodeFromHex(Hex::AXIAL_DIRECTIONS[i], entryAt(i + 1));
}

Object& SurvivalMapGeneratorController::InstantiateNodeFromHex(Hex hex, const SurvivalMapEntry& entry) {
    Object& o = GetObject().GetWorld().Instantiate(SurvivalLevelOnMapPrefab, instantiationParent);
    if (auto* access = o.GetComponent<SurvivalLevelAccessController>()) {
        access->levelSO = entry.level;
        access->kind = entry.kind;
    }
    if (auto* info = o.GetComponent<SurvivalLevelInformationController>(); info && mapInfoController)
        info->UpdateInformationReferences(*mapInfoController);
    o.GetTransform().localScale = Vec3{1.0f, 1.0f, 1.0f};
    const Vec3 at = hex.ToWorld();
    // Interface objects are placed through their UiRect, others through the transform. With the
    // default spacing of 50, a hex at world position (1, 0.5) lands at (50, 25).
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
    // Serves entries listed in levelsOnMap, which do not pass through the generator's own
    // hand-over of the texts; null items in the list are skipped.
    if (auto* map = GetObject().GetComponent<SurvivalMapLevelInfoController>())
        for (Object* entry : levelsOnMap)
            if (auto* info = entry ? entry->GetComponent<SurvivalLevelInformationController>() : nullptr)
                info->UpdateInformationReferences(*map);
}

void SurvivalSelectedLevelController::onLevelSelected() {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (connectButton)
        if (auto* b = connectButton->GetComponent<Button>())
            b->interactable = game && game->GetCurrentLevel() != nullptr;
}

}  // namespace hb
