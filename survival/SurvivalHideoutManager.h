#pragma once
// SurvivalHideoutManager: the player's vault, evidence and fame as the game server last
// reported them. One instance for the run.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class SurvivalHideoutManager : public Component {
public:
    static Ref<SurvivalHideoutManager> instance;

    int currencyInVaultValue = 0;
    int evidenceCount = 0;
    int fameCount = 0;

    /// Singleton rule; the first one survives scene loads.
    void Awake() override;

    int GetCurrencyInVaultValue() const;
    int GetFameCount() const;
    int GetEvidenceCount() const;
    void SetCurrencyInVaultFromServer(int newValue);
    void SetFameFromServer(int newValue);
    void SetEvidenceCountFromServer(int newCount);

    /// The level's loot is lost: the survival virus's stolen count becomes 0.
    void RollbackCurrencyOnLose();
    /// Evidence found in a level (an evidence node hacked): counted at once and mirrored into
    /// the player record; the server's count replaces it with its next reply.
    void UpdateEvidenceCount(int countToAdd);
    /// Copies vault, evidence and fame into the in-memory survival player record (when there is
    /// one). Nothing is written to a file or sent, whatever `shouldSendToServer` says.
    void PersistPlayerCurrencyInVault(bool shouldSendToServer);
};

}  // namespace hb
