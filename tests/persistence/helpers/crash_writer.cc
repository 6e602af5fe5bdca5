// persistence_crash_writer DATA_DIR FIRST_STATE: saves the four story files over and
// over through the game's own writers, each round a new numbered state, until it is
// killed. It writes one byte to its standard output once the first round is saved;
// the crash test then kills it at random moments and checks what is left.
// (Named .cc so that the test suite's glob of *.cpp does not take it in.)

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/base/Files.h"
#include "persistence/PersistanceHelper.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    hb::Files::SetPersistentDataPath(argv[1]);
    for (long state = std::atol(argv[2]);; ++state) {
        const std::string mark = "state " + std::to_string(state);
        hb::LevelsListDTO levels;
        hb::DialogsListDTO dialogs;
        hb::AbilitiesListDTO abilities;
        for (int i = 0; i < 400; ++i) {
            hb::LevelDTO l;
            l.id = i;
            l.title = mark;
            l.description = "A description long enough to make the file take a while to write, " + mark;
            l.actId = static_cast<int>(state);
            levels.allGameLevels.push_back(l);
            dialogs.allDialogs.push_back(hb::DialogDTO{.id = i, .wasShowed = (state % 2) == 0});
            abilities.allAbilities.push_back(
                hb::AbilityDTO{.id = i, .currencyCost = static_cast<int>(state), .isAvailableForPurchase = true});
        }
        hb::PlayerInfoDTO player;
        player.currencyCount = static_cast<int>(state);
        player.independentHealthBonus = static_cast<int>(state);
        hb::PersistanceHelper::SaveLevelsToFile(levels);
        hb::PersistanceHelper::SaveDialogsToFile(dialogs);
        hb::PersistanceHelper::SaveAbilitiesToFile(abilities);
        hb::PersistanceHelper::SavePlayerInfoToFile(player);
        // After the first round, tell the test we are saving (it kills from then on).
        if (state == std::atol(argv[2]) && ::write(STDOUT_FILENO, "r", 1) != 1) return 3;
    }
}
