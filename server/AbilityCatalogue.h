#pragma once
// The survival abilities the server sells, read once at start from the game's content file
// survival_abilities.json ({"allAbilities": [ ... ]}, the same records the game ships).

#include <optional>
#include <string>
#include <vector>

#include "net/SurvivalAbilityDTO.h"

namespace hb {

/// The fields of a survival ability record that the server's rules use.
struct CatalogueAbility {
    int id = 0;
    std::string title;
    int currencyCost = 0;
    int sizeBonus = 0;
    int maximumCurrencyTheftBonus = 0;
};

class AbilityCatalogue {
public:
    /// Reads `<contentDir>/survival_abilities.json`. nullopt and `error` when the file is
    /// missing or a record is unusable (no id, duplicate id, no positive price).
    static std::optional<AbilityCatalogue> Load(const std::string& contentDir, std::string& error);
    /// Builds from JSON text; `source` names it in errors.
    static std::optional<AbilityCatalogue> FromJson(std::string_view text, const std::string& source,
                                                    std::string& error);

    /// The ability with `id`, or nullptr.
    const CatalogueAbility* Find(int id) const;
    const std::vector<CatalogueAbility>& All() const { return abilities_; }
    /// The catalogue as the wire sends it: id, base price, level 0, in file order.
    std::vector<SurvivalAbilityDTO> ToWire() const;

private:
    std::vector<CatalogueAbility> abilities_;
};

}  // namespace hb
