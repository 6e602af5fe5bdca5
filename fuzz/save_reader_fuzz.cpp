// Fuzzes the readers of every save file: whatever the bytes, reading never crashes, a
// record that was read writes back to text that reads as the same record, and a file
// with values the game cannot use comes out of the repair with none left.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/RoundTrip.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/MessageForExportListDTO.h"
#include "persistence/PlayerInfoDTO.h"
#include "persistence/SaveFileRepair.h"
#include "persistence/SaveJson.h"
#include "persistence/SurvivalAbilitiesListDTO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

using hb::fuzz::RoundTrip;

namespace {

/// Repairs `document` as the game does and aborts when a problem survives the repair.
template <class T>
void RepairLeavesNoProblem(const hb::Json& document, const hb::SaveFileRepair::Shape& shape,
                           const char* defaults) {
    namespace R = hb::SaveFileRepair;
    const auto problems = R::FindProblems<T>(document, shape);
    if (problems.empty()) return;
    static_cast<void>(R::Describe(document, problems, shape));
    hb::Json repaired = document;
    const std::optional<hb::Json> defaultDoc = defaults ? hb::ParseJson(defaults) : std::nullopt;
    R::Repair(repaired, problems, defaultDoc ? &*defaultDoc : nullptr, shape);
    // A member may still be absent (neither the file nor the default had it: it reads as
    // its initial value), nothing else; and the file the game writes back has no problem.
    for (const hb::JsonProblem& p : R::FindProblems<T>(repaired, shape))
        if (!p.absent) std::abort();
    if (shape.listMember) hb::DropEntriesWithoutId(repaired, shape.listMember);
    T record{};
    from_json(repaired, record);
    hb::Json written;
    to_json(written, record);
    if (!R::FindProblems<T>(written, shape).empty()) std::abort();
}

// Plugged into the PlayerInfoDTO shape to catch an integer outside 0 to 3: gameMode 4 adds a
// problem, 3 adds none. A missing or non-integer gameMode adds nothing here.
void CheckPlayerRanges(const hb::Json& document, std::vector<hb::JsonProblem>& problems) {
    auto mode = document.find("gameMode");
    if (mode != document.end() && mode->is_number_integer() && (*mode < 0 || *mode > 3))
        problems.push_back(hb::JsonProblem{{hb::JsonPathStep{"gameMode", 0}}, "is out of range"});
}

}  // namespace

// The bytes go through each record reader directly and then, if they form a JSON object, through
// the repair of five of the record types. A broken promise aborts; input that is merely refused
// returns normally.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<hb::LevelsListDTO>(text);
    RoundTrip<hb::DialogsListDTO>(text);
    RoundTrip<hb::AbilitiesListDTO>(text);
    RoundTrip<hb::PlayerInfoDTO>(text);
    RoundTrip<hb::SurvivalPlayerInfoDTO>(text);
    RoundTrip<hb::SurvivalAbilitiesListDTO>(text);
    // A looser check than RoundTrip: the written text has to read again, but the two records are
    // not compared.
    if (auto exported = hb::FromJsonText<hb::MessageForExportListDTO>(text)) {
        const std::string written = hb::ToJsonText(*exported);
        if (!hb::FromJsonText<hb::MessageForExportListDTO>(written)) std::abort();
    }

    const std::optional<hb::Json> document = hb::ParseJson(text);
    // The repair works on a parsed object, so broken JSON and other top-level values, such as an
    // array, end here.
    if (!document || !document->is_object()) return 0;
    RepairLeavesNoProblem<hb::LevelsListDTO>(
        *document, {.listMember = "allGameLevels"},
        R"({"allGameLevels":[{"id":0,"title":"t","description":"d","isAvailable":true,"isComplete":false,)"
        R"("isUnlocked":true,"actId":1,"blockedForThisRun":false},{"id":3,"actId":1}]})");
    RepairLeavesNoProblem<hb::DialogsListDTO>(*document, {.listMember = "allDialogs"},
                                              R"({"allDialogs":[{"id":0,"wasShowed":false}]})");
    RepairLeavesNoProblem<hb::AbilitiesListDTO>(
        *document, {.listMember = "allAbilities"},
        R"({"allAbilities":[{"id":0,"currencyCost":0,"isAvailableForPurchase":false,"isPurchased":true}]})");
    RepairLeavesNoProblem<hb::PlayerInfoDTO>(
        *document, {.listMember = nullptr, .extraChecks = &CheckPlayerRanges},
        R"({"currencyCount":0,"independentHealthBonus":0,"independentPowerBonus":0,)"
        R"("independentComplexityBonus":0,"gameMode":0})");
    // The one call without defaults, so Repair runs here with no document to draw replacements
    // from.
    RepairLeavesNoProblem<hb::SurvivalPlayerInfoDTO>(*document, {}, nullptr);
    return 0;
}
