#pragma once
// The survival map's seven entries around the centre hex: their placement, selection,
// highlight and information panel.
//
// Entries: the centre is the player's own hideout (shown, never raided); around it stand
// the other hackers' hideouts (raided once the hacker search found one) and the
// corporate networks, each entry with its own level record.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Template.h"
#include "grid/Hex.h"

namespace hb {

class Image;
class Object;
class Text;
struct SurvivalLevelSO;

class SurvivalMapLevelInfoController : public Component {
public:
    Text* titleObject = nullptr;
    Text* descriptionObject = nullptr;
};

/// What a map entry stands for.
enum class SurvivalEntryKind { OwnHideout, EnemyHideout, Corporate };

class SurvivalLevelAccessController : public Component {
public:
    SurvivalLevelSO* levelSO = nullptr;
    SurvivalEntryKind kind = SurvivalEntryKind::Corporate;
    Guid thisItemGuid;

    void Awake() override;
    void Start() override;
    void GenerateTemporaryIdsForLevels();
    void onLevelSelected();
    void ShowHightlight();
    void HideHightlight();
    bool IsLit() const;
};

class SurvivalLevelInformationController : public Component {
public:
    SurvivalLevelSO* levelData = nullptr;
    Text* titleObject = nullptr;
    Text* descriptionObject = nullptr;
    Guid levelGuid;
    /// Runs after a click on a hideout entry of another hacker (the scene opens the search).
    std::function<void(const Guid& entry)> onEnemyHideoutChosen;

    void Start() override;
    void UpdateInformationReferences(const SurvivalMapLevelInfoController& mapInfoController);
    void OnPointerClick(const PointerEventData& e) override;
};

/// One map entry to place: its level (none for the own hideout) and kind.
struct SurvivalMapEntry {
    SurvivalLevelSO* level = nullptr;
    SurvivalEntryKind kind = SurvivalEntryKind::Corporate;
};

class SurvivalMapGeneratorController : public Component {
public:
    Template SurvivalLevelOnMapPrefab;  ///< builds one entry (access + information controllers)
    Object* instantiationParent = nullptr;
    SurvivalMapLevelInfoController* mapInfoController = nullptr;
    /// The seven entries, centre first, then the neighbours in AXIAL_DIRECTIONS order.
    std::vector<SurvivalMapEntry> entries;
    float spacing = 50.0f;
    std::vector<Object*> created;

    void Start() override;
    void GenerateInitialNodeAndItsNeighbours();
    Object& InstantiateNodeFromHex(Hex hex, const SurvivalMapEntry& entry);
};

class SurvivalSelectedLevelController : public Component {
public:
    Object* connectButton = nullptr;
    std::vector<Object*> levelsOnMap;

    void Start() override;
    void onLevelSelected();
};

}  // namespace hb
