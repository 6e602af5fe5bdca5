#pragma once
// The "Level" scene's logic, built headless from the installed content:
//
//   "Main Camera"            Camera looking at the start node (the container's origin)
//   "SpiderNodesController"  SpiderNodesController: before any node, so that its
//                            listeners run first and the nodes recompute with the new bonus
//   "LevelContainer"         GridGenerationController (every node template from
//                            content/nodes.json, the connector template),
//                            AlertProximityController, AlertEventController (the three
//                            alert guard templates), DisconnectionController; when the scene
//                            starts the generator fills it with the level and the alert counts it
//   "AlertHud"               canvas (sortingOrder 20) at the top of the screen:
//     ProximityAlertSlider, ProximityAlertText      the suspicion and its caption
//     DisconnectionSlider, DisconnectionText        hidden until the alert
//
// The managers come from the scene's Loader, created before this (SceneCatalog). The
// HUD (LevelHud::Build) takes the container as its nodes panel.

#include <cstdint>
#include <functional>
#include <string>

#include "play/LevelBot.h"

namespace hb {

class GameManager;
class World;
struct LevelSO;
struct RunRecord;
struct ManagerTemplates;

inline constexpr const char* kLevelContainerName = "LevelContainer";

/// Adds the level's logic objects to `world`'s current scene. Without an installed content
/// database it logs an error and adds only the camera and the empty container.
void BuildLevelScene(World& world);

/// The whole "Level" scene: the Loader with `templates`, the logic above, and the HUD over
/// the level container. Registers it under "Level" with `world`'s scene manager.
void RegisterLevelScene(World& world, const ManagerTemplates& templates);

/// How PlayStoryLevelWithBot sets a game up.
struct BotGameOptions {
    /// Runs once the managers exist, before the level is made current and the virus
    /// recomputed (to own upgrades, change the game state's settings, ...).
    std::function<void(GameManager&)> prepare;
    /// Runs once the level is generated and started, before the first tap.
    std::function<void(World&)> beforePlay;
    int maxTurns = 5000;
    /// One line per tap of the bot, when set.
    std::function<void(const std::string&)> trace;
    /// The bot taps the ability buttons of the bought active abilities.
    bool useAbilities = true;
    /// Runs once the bot has stopped, while the level still stands (to leave it, ...).
    std::function<void(World&)> afterPlay;
    /// Hears the game's run record (play/RunRecorder) when it ends.
    std::function<void(const RunRecord&)> recorded;
};

/// One game of a story level played by the LevelBot, in a world of its own: the story map
/// (for its Loader), then the level started as the map's start button does (the level
/// made current, the virus recomputed) and the "Level" scene loaded and started. `seed`
/// fixes the maze and every other draw. Uses the installed content database and the
/// current data folder.
LevelBotResult PlayStoryLevelWithBot(LevelSO& level, uint64_t seed, const ManagerTemplates& templates,
                                     const BotGameOptions& options = {});

}  // namespace hb
