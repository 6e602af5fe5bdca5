#pragma once
// The templates of the eight managers, as every scene's Loader carries them. The
// GameManager and SurvivalGameManager templates wire in the records of the installed
// content database (ContentDatabase::Get()) at the moment the object is built.

#include "engine/Template.h"

namespace hb {

class Loader;
class Object;
class World;

struct ManagerTemplates {
    Template gameManager;
    Template eventManager;
    Template upgradesManager;
    Template soundManager;
    Template analyticsManager;
    Template survivalGameManager;
    Template survivalVirusManager;
    Template survivalHideoutManager;

    /// The game's templates. Without an installed content database the record fields
    /// stay empty (the managers then start with no levels, dialogs or upgrades).
    static ManagerTemplates Game();

    /// Copies the templates into a Loader's fields.
    void ApplyTo(Loader& loader) const;
};

/// Creates the scene's Loader object from `templates`; the missing managers exist when
/// this returns. Call it first in a scene builder, before any other object.
Object& CreateLoader(World& world, const ManagerTemplates& templates);

}  // namespace hb
