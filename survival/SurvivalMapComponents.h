#pragma once
// The survival map's components: entering survival mode, the map of seven entries
// around the centre hex, their selection and highlight, the connect button with its
// loading bar, the vault, evidence and fame displays, the hideout lock overlay, the top
// ten and the nickname panel.
//
// Entries: the centre is the player's own hideout (shown, never raided); around it stand
// the other hackers' hideouts (raided once the hacker search found one) and the
// corporate networks, each entry with its own level record.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Template.h"
#include "engine/ui/UiEvent.h"
#include "grid/Hex.h"

namespace hb {

class Button;
class Image;
class Object;
class Slider;
class Text;
struct AsyncOperation;
struct SurvivalLevelSO;

/// Plays the click sound when the pointer goes down on its button (the map's buttons).
class ClickSoundOnPress : public Component {
public:
    void Start() override;
};

/// Main menu: survival mode, the player's data asked again, the map opened.
class OpenSurvivalMapButton : public Component {
public:
    void Start() override;
    void TaskOnClick();
};

class SetGameModeToSurvival : public Component {
public:
    void Start() override;
};

/// The survival map was entered (from any screen): survival mode, and the player's data,
/// the abilities and the top ten asked again.
class SurvivalMapEntered : public Component {
public:
    void Start() override;
};

class ToSurvivalUpgradesButton : public Component {
public:
    void Start() override;
    void TaskOnClick();
};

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

class SurvivalStartLevelButton : public Component {
public:
    Object* loadingScreen = nullptr;
    Slider* slider = nullptr;

    void Start() override;
    void TaskOnClick();
    void LoadAsynchronosly(std::string SceneTitle);

private:
    std::shared_ptr<AsyncOperation> loading_;
};

class SurvivalCurrencyInVaultController : public Component {
public:
    Text* currencyCountText = nullptr;
    std::string currencyText = "0";

    void Start() override;
    void OnCurrencyCountChanged();
    void UpdateSurvivalCurrency();
};

class EvidenceAmountController : public Component {
public:
    void Start() override;
    void UpdateAmount();
};

class FameAmountController : public Component {
public:
    void Start() override;
    void UpdateFameAmount();
};

class SurvivalHideoutDisablingController : public Component {
public:
    Image* disableOverlay = nullptr;
    Text* evidenceCount = nullptr;
    int evidenceCountNeededToOpen = 3;
    int currentEvidenceCount = 0;
    float fillAmount = 1.0f;

    void Start() override;
    void UpdateDisabledOverlay();
};

class Top10ButtonController : public Component {
public:
    Object* top10panel = nullptr;
    void ShowPanel();
    void HidePanel();
};

/// Writes the top ten ("1. N: 40" lines joined with "\n\r") into the Text on its object,
/// when it starts and again after each reply.
class Top10Controller : public Component {
public:
    void Start() override;
    void Refresh();
    static std::string JoinLines(const std::vector<std::string>& lines);
};

/// A one-line text field the player types into (letters of any script, digits, _ and -;
/// Backspace deletes). Focused while its panel is shown.
class NicknameField : public Component {
public:
    Text* display = nullptr;
    std::string value;
    size_t maxCharacters = 24;
    /// After a key changed `value`.
    UiEvent<> onValueChanged;

    /// While the field is on screen the platform knows that it takes typing (a phone's
    /// browser then brings up its on-screen keyboard at the next tap).
    void Update() override;
    void OnDestroy() override { EndEntry(); }
    /// The field leaves the screen (its panel closes; a hidden object runs no Update).
    void EndEntry();

private:
    bool entryWanted_ = false;
};

/// The nickname panel of a player's first visit. Hidden when a player is registered.
/// A name that breaks a rule the game can check (net/NicknameRules.h) is refused on the
/// spot, with the mistake sound and the rule as the error text, and not sent; the server's
/// refusal of a sent one shows its rules (or "taken"). While an error shows, it follows the
/// name being typed: the rule the name breaks now, or nothing. Return submits the name as
/// the confirm button does.
class FirstTimeEnterMultyplayerController : public Component {
public:
    NicknameField* nickname = nullptr;
    Text* errorText = nullptr;
    Button* confirmButton = nullptr;

    void Start() override;
    void Update() override;
    void SendNicknameData();
    void ClosePanel();
    void OnRefused();

    /// The rule `name` breaks, as the error text in the player's language; empty when it
    /// passes what the game can check.
    static std::string RuleBroken(const std::string& name);

private:
    void OnNameEdited();
    bool waiting_ = false;
};

}  // namespace hb
