/*
 * Gives each interface text key a compile-time name, so a misspelled constant stops the build
 * where a misspelled string would not. The constants hold keys and no wording; the string, not the
 * constant's name, is what has to match the content. The array at the end gathers the same
 * constants into one list that can be walked. A new text therefore takes a constant here, an entry
 * in that array and wording in both languages.
 */
#pragma once
// The keys of content/texts.json, every one the game's screens show, declared once: a
// screen says a text through InterfaceTexts::Say with one of these, never with a key
// spelled at the call. Every key listed in kAllInterfaceTextKeys must exist in the
// content in both languages (the shell's tests check the shipped content against this
// list; scripts/check-texts checks that every key declared here is in that list).

#include <array>
#include <string_view>

namespace hb::texts {

// --- main menu ---
inline constexpr std::string_view kMenuTitle = "menu.title";
// Being inline, each constant is one object however many source files include this header. The
// views point at string literals, which live as long as the program, so a view may be kept without
// copying its characters.
inline constexpr std::string_view kMenuTagline = "menu.tagline";
inline constexpr std::string_view kMenuStory = "menu.story";
inline constexpr std::string_view kMenuSurvival = "menu.survival";
// This key has the "menu." prefix, while most keys of the settings block further down start with
// "settings."; the two groups do not share entries.
inline constexpr std::string_view kMenuSettings = "menu.settings";
inline constexpr std::string_view kMenuSupport = "menu.support";
inline constexpr std::string_view kMenuExit = "menu.exit";
inline constexpr std::string_view kMenuBack = "menu.back";
inline constexpr std::string_view kMenuClose = "menu.close";
inline constexpr std::string_view kMenuYes = "menu.yes";
inline constexpr std::string_view kMenuNo = "menu.no";
inline constexpr std::string_view kMenuConsole = "menu.console";

// --- difficulty dialog ---
inline constexpr std::string_view kDifficultyTitle = "difficulty.title";
inline constexpr std::string_view kDifficultyEasy = "difficulty.easy";
// The hint is a full key of its own, not built from "difficulty.easy" at run time. Renaming one of
// the pair leaves the other unchanged, so both have to be edited together, here and in the
// content.
inline constexpr std::string_view kDifficultyEasyHint = "difficulty.easyHint";
inline constexpr std::string_view kDifficultyNormal = "difficulty.normal";
inline constexpr std::string_view kDifficultyNormalHint = "difficulty.normalHint";

// --- support dialog ---
inline constexpr std::string_view kSupportTitle = "support.title";
inline constexpr std::string_view kSupportText = "support.text";
inline constexpr std::string_view kSupportRate = "support.rate";

// --- a web page opened in the browser ({url}: its address) ---
inline constexpr std::string_view kLinkOpening = "link.opening";
// The {url} marker named above belongs to the wording and not to the key, so the key stays the
// same whatever address is shown.
inline constexpr std::string_view kLinkFailed = "link.failed";

// --- settings ---
inline constexpr std::string_view kSettingsMusic = "settings.music";
inline constexpr std::string_view kSettingsSound = "settings.sound";
inline constexpr std::string_view kSettingsLanguage = "settings.language";
// "settings.language" and "settings.languageName" are separate entries although one string begins
// with the other; a lookup has to compare whole keys.
inline constexpr std::string_view kSettingsLanguageName = "settings.languageName";
inline constexpr std::string_view kSettingsEnglish = "settings.english";
// The names of the two languages are ordinary texts too, so each one needs wording in both
// languages like the other listed keys.
inline constexpr std::string_view kSettingsRussian = "settings.russian";
inline constexpr std::string_view kSettingsDevblog = "settings.devblog";
// The string starts with "menu." although the constant starts with kSettings, and the same holds
// for the confirmation below. An entry stored as "settings.restartStory" would not match this
// constant, so search the content by the string.
inline constexpr std::string_view kSettingsRestartStory = "menu.restartStory";
inline constexpr std::string_view kSettingsRestartConfirm = "menu.restartStoryConfirm";
// The words are turned round in the string: the constant ends in Restarted, the key in
// "storyRestarted".
inline constexpr std::string_view kSettingsRestarted = "settings.storyRestarted";
inline constexpr std::string_view kSettingsKeepRuns = "settings.keepRuns";
// The on and off states have a key each, so code showing the setting picks one of two whole texts
// instead of joining a word to "settings.keepRuns".
inline constexpr std::string_view kSettingsKeepRunsOn = "settings.keepRunsOn";
inline constexpr std::string_view kSettingsKeepRunsOff = "settings.keepRunsOff";
// From here the block also holds keys with the "replay." prefix. They stand under the settings
// heading, but their strings form a group of their own in the content.
inline constexpr std::string_view kReplayTitle = "replay.title";
inline constexpr std::string_view kReplayKeys = "replay.keys";
inline constexpr std::string_view kReplayPlaying = "replay.playing";
inline constexpr std::string_view kReplayPaused = "replay.paused";
inline constexpr std::string_view kReplaySame = "replay.same";
inline constexpr std::string_view kReplayDiffers = "replay.differs";
// One letter apart from kReplayPaused, and both are valid keys. Using one for the other compiles
// and shows the wrong text, so check which is meant.
inline constexpr std::string_view kReplayPause = "replay.pause";
// A "settings." key in the middle of the "replay." ones; a change made by prefix has to look here
// as well as in the lines above.
inline constexpr std::string_view kSettingsRecentRuns = "settings.recentRuns";
inline constexpr std::string_view kReplayNoRuns = "replay.noRuns";
inline constexpr std::string_view kReplayRefused = "replay.refused";
// The speed is part of the key, with entries for 1, 2 and 4. There is no "replay.speed3", so
// offering another speed needs a new constant, a list entry and content.
inline constexpr std::string_view kReplaySpeed1 = "replay.speed1";
inline constexpr std::string_view kReplaySpeed2 = "replay.speed2";
inline constexpr std::string_view kReplaySpeed4 = "replay.speed4";
inline constexpr std::string_view kReplayNext = "replay.next";
inline constexpr std::string_view kReplayWon = "replay.won";
// A loss has two keys, by damage and by countdown, and no general "replay.lost" to fall back on.
// Code that reports a lost run must know the cause before it can choose a text.
inline constexpr std::string_view kReplayLostDamage = "replay.lostDamage";
inline constexpr std::string_view kReplayLostCountdown = "replay.lostCountdown";
inline constexpr std::string_view kReplayLeft = "replay.left";
inline constexpr std::string_view kReplayRestarted = "replay.restarted";
// Together with the five keys above, this gives a run six possible outcome texts; a new outcome
// needs its own key.
inline constexpr std::string_view kReplayUnfinished = "replay.unfinished";
// Distinct from kSettingsLanguage: this string is "language.title", that one is
// "settings.language", and changing the wording of one does not affect the other.
inline constexpr std::string_view kLanguageTitle = "language.title";

// --- the level ---
inline constexpr std::string_view kLevelHealth = "level.health";
inline constexpr std::string_view kLevelPower = "level.power";
inline constexpr std::string_view kLevelComplexity = "level.complexity";
inline constexpr std::string_view kLevelCrypto = "level.crypto";
inline constexpr std::string_view kLevelTerminated = "level.terminated";
inline constexpr std::string_view kLevelSuspicion = "level.suspicion";
inline constexpr std::string_view kLevelDisconnection = "level.disconnection";
inline constexpr std::string_view kLevelAlarmCountdown = "level.alarmCountdown";
// Not to be confused with kLevelDisconnection two lines up. "level.disconnect" is the beginning of
// "level.disconnection", so the keys differ only at their ends.
inline constexpr std::string_view kLevelDisconnect = "level.disconnect";
inline constexpr std::string_view kLevelRestart = "level.restart";
// One title key stands beside four "level.leave" variants: story, survival, always won and daily.
// The caller picks the variant; nothing in the key strings chooses it.
inline constexpr std::string_view kLevelLeaveTitle = "level.leaveTitle";
inline constexpr std::string_view kLevelLeaveStory = "level.leaveStory";
inline constexpr std::string_view kLevelLeaveSurvival = "level.leaveSurvival";
inline constexpr std::string_view kLevelLeaveAlwaysWon = "level.leaveAlwaysWon";
inline constexpr std::string_view kLevelLeaveDaily = "level.leaveDaily";
inline constexpr std::string_view kLevelRestartTitle = "level.restartTitle";
// Restarting has a story variant alone, unlike leaving, which also has survival and daily ones. A
// restart question for another mode would need a new key.
inline constexpr std::string_view kLevelRestartStory = "level.restartStory";
// The lost and kept cases are two whole texts, so the caller decides which one applies before
// asking for the wording.
inline constexpr std::string_view kLevelCostCoinLost = "level.costCoinLost";
inline constexpr std::string_view kLevelCostCoinKept = "level.costCoinKept";
inline constexpr std::string_view kLevelCostAct = "level.costAct";
inline constexpr std::string_view kLevelPreviewAlert = "level.previewAlert";
inline constexpr std::string_view kLevelHelpTitle = "level.helpTitle";
// "level.help" is also the start of "level.helpTitle" and "level.helpClose", so it names one exact
// entry and not the group.
inline constexpr std::string_view kLevelHelp = "level.help";
inline constexpr std::string_view kLevelHelpClose = "level.helpClose";

// --- the console ---
inline constexpr std::string_view kPromoLine1 = "promo.line1";
// The line number is part of each key. Code that walks the lines has to name these constants, and
// a sixth line means a new constant and a new list entry, since no count is kept here.
inline constexpr std::string_view kPromoLine2 = "promo.line2";
inline constexpr std::string_view kPromoLine3 = "promo.line3";
inline constexpr std::string_view kPromoLine4 = "promo.line4";
inline constexpr std::string_view kPromoLine5 = "promo.line5";
// These keep the "promo." prefix of the lines above but count from 1 again: "promo.line1" and
// "promo.console1" are different entries.
inline constexpr std::string_view kPromoConsole1 = "promo.console1";
inline constexpr std::string_view kPromoConsole2 = "promo.console2";
inline constexpr std::string_view kPromoConsole3 = "promo.console3";
inline constexpr std::string_view kPromoKeys = "promo.keys";

// --- the story map ---
inline constexpr std::string_view kMapAct1 = "map.act1";
// The three act keys match the map's three pages, whose currentPage runs from 1 to 3. The act
// number is fixed in the key here, while the story upgrade texts take it through {act}.
inline constexpr std::string_view kMapAct2 = "map.act2";
inline constexpr std::string_view kMapAct3 = "map.act3";
inline constexpr std::string_view kMapConnect = "map.connect";
// Separate from kUpgradesTitle, whose string is "upgrades.title"; rewording the map's text leaves
// the upgrade screen's alone.
inline constexpr std::string_view kMapUpgrades = "map.upgrades";
inline constexpr std::string_view kMapAccept = "map.accept";
inline constexpr std::string_view kMapLoading = "map.loading";
// Each star condition has its own key, four in all, and none of them carries a number. Their order
// here does not fix an order on the screen.
inline constexpr std::string_view kMapStarWon = "map.starWon";
inline constexpr std::string_view kMapStarNoAlert = "map.starNoAlert";
inline constexpr std::string_view kMapStarStashes = "map.starStashes";
inline constexpr std::string_view kMapStarHealth = "map.starHealth";

// --- the level's result dialog ---
inline constexpr std::string_view kEndWin = "end.win";
inline constexpr std::string_view kEndLose = "end.lose";
// The reason keys are separate from "end.win" and "end.lose", so result and reason are looked up
// as two texts. A new way for a level to end needs a key here besides whatever detects it.
inline constexpr std::string_view kEndReasonCore = "end.reasonCore";
inline constexpr std::string_view kEndReasonDestroyed = "end.reasonDestroyed";
inline constexpr std::string_view kEndReasonCountdown = "end.reasonCountdown";
inline constexpr std::string_view kEndReasonLeft = "end.reasonLeft";
inline constexpr std::string_view kEndStarNew = "end.starNew";

// --- the level's ability buttons ---
inline constexpr std::string_view kLevelShield = "level.shield";
// The ability keys share the "level." prefix with the larger level block further up. A new name
// has to be unused in both blocks, or two constants would silently show the same entry.
inline constexpr std::string_view kLevelInstaHack = "level.instaHack";
inline constexpr std::string_view kLevelNullifier = "level.nullifier";
inline constexpr std::string_view kLevelRepair = "level.repair";

// --- story upgrades ({act}: an act's number) ---
inline constexpr std::string_view kUpgradesTitle = "upgrades.title";
inline constexpr std::string_view kUpgradesMaxHealth = "upgrades.maxHealth";
inline constexpr std::string_view kUpgradesChoose = "upgrades.choose";
inline constexpr std::string_view kUpgradesHelp = "upgrades.help";
inline constexpr std::string_view kUpgradesPurchase = "upgrades.purchase";
// "upgrades.purchase" and "upgrades.purchased" differ by their last letter, and mixing them up is
// not caught by the compiler.
inline constexpr std::string_view kUpgradesPurchased = "upgrades.purchased";
inline constexpr std::string_view kUpgradesLocked = "upgrades.locked";
inline constexpr std::string_view kUpgradesActRestricted = "upgrades.actRestricted";
// One key serves every act: the number goes in through {act}, so there is no "upgrades.actBadge2"
// or the like to add when acts change.
inline constexpr std::string_view kUpgradesActBadge = "upgrades.actBadge";
inline constexpr std::string_view kUpgradesNotEnough = "upgrades.notEnough";

// --- the survival map ---
inline constexpr std::string_view kMenuMainMenu = "menu.mainMenu";
// From here the "survival." prefix runs through five headings, down to the survival upgrades.
// Names have to be unique across all of them, not just under one heading.
inline constexpr std::string_view kSurvivalVault = "survival.vault";
inline constexpr std::string_view kSurvivalEvidence = "survival.evidence";
inline constexpr std::string_view kSurvivalFame = "survival.fame";
inline constexpr std::string_view kSurvivalPickTarget = "survival.pickTarget";
inline constexpr std::string_view kSurvivalPickTargetHelp = "survival.pickTargetHelp";
inline constexpr std::string_view kSurvivalSearchHideout = "survival.searchHideout";
inline constexpr std::string_view kSurvivalNeedEvidence = "survival.needEvidence";
inline constexpr std::string_view kSurvivalTopTen = "survival.topTen";
// The short form is an entry of its own beside "survival.upgrades" and is not cut from it, so a
// change of term has to be made in both.
inline constexpr std::string_view kSurvivalUpgradesShort = "survival.upgradesShort";
inline constexpr std::string_view kSurvivalOwnHideout = "survival.ownHideout";
// Own and enemy hideouts each have a name key and a matching Description key. Take both from the
// same pair, since nothing ties them together except their names.
inline constexpr std::string_view kSurvivalOwnHideoutDescription = "survival.ownHideoutDescription";
inline constexpr std::string_view kSurvivalEnemyHideout = "survival.enemyHideout";
inline constexpr std::string_view kSurvivalEnemyHideoutDescription = "survival.enemyHideoutDescription";
inline constexpr std::string_view kSurvivalConnecting = "survival.connecting";

// --- the hacker search ---
inline constexpr std::string_view kSurvivalHackerFound = "survival.hackerFound";
// The constant's name does not show in its string, and this is the one key with two dots.
// "survival.nickname" is a key as well, so keys have to be treated as whole strings: read as
// nested paths, "nickname" would have to be both a text and a group.
inline constexpr std::string_view kSurvivalHacker = "survival.nickname.short";
inline constexpr std::string_view kSurvivalHideoutLevel = "survival.hideoutLevel";
inline constexpr std::string_view kSurvivalAttack = "survival.attack";
inline constexpr std::string_view kSurvivalFindAnother = "survival.findAnother";
inline constexpr std::string_view kSurvivalNoHacker = "survival.noHacker";

// --- the hacker name ({character}: the refused character) ---
inline constexpr std::string_view kSurvivalNickname = "survival.nickname";
inline constexpr std::string_view kSurvivalNicknameHelp = "survival.nicknameHelp";
inline constexpr std::string_view kSurvivalRegister = "survival.register";
// The general rules have a text of their own, apart from the specific refusals that follow, such
// as length or an invisible character.
inline constexpr std::string_view kSurvivalNicknameRules = "survival.nicknameRules";
inline constexpr std::string_view kSurvivalNicknameTaken = "survival.nicknameTaken";
inline constexpr std::string_view kSurvivalNicknameLength = "survival.nicknameLength";
// The refused character is filled in through {character}, so one key covers whatever character was
// typed.
inline constexpr std::string_view kSurvivalNicknameCharacter = "survival.nicknameCharacter";
inline constexpr std::string_view kSurvivalNicknameInvisible = "survival.nicknameInvisible";
inline constexpr std::string_view kSurvivalNicknameLoneMark = "survival.nicknameLoneMark";

// --- the game server's answers ---
inline constexpr std::string_view kSurvivalLoading = "survival.loading";
inline constexpr std::string_view kSurvivalRetry = "survival.retry";
inline constexpr std::string_view kSurvivalUnauthorized = "survival.unauthorized";
// The daily block has its own "daily.badReply", and likewise its own loading and refused keys.
// Rewording the survival answer leaves the daily one as it was.
inline constexpr std::string_view kSurvivalBadReply = "survival.badReply";
inline constexpr std::string_view kSurvivalInsufficientFunds = "survival.insufficientFunds";
inline constexpr std::string_view kSurvivalServerBusy = "survival.serverBusy";
inline constexpr std::string_view kSurvivalRefused = "survival.refused";
inline constexpr std::string_view kSurvivalCantConnect = "survival.cantConnect";

// --- survival upgrades ({title}, {level}, {bonus}: an ability's name, level and bonus) ---
inline constexpr std::string_view kSurvivalUpgrades = "survival.upgrades";
inline constexpr std::string_view kSurvivalUpgradesHelp = "survival.upgradesHelp";
inline constexpr std::string_view kSurvivalPickAbility = "survival.pickAbility";
inline constexpr std::string_view kSurvivalLevelOwned = "survival.levelOwned";
// Values such as {level} stay markers inside the wording, which lets each language put them where
// its grammar wants them. Renaming a marker means changing both languages and the code that fills
// it.
inline constexpr std::string_view kSurvivalNextLevelPrice = "survival.nextLevelPrice";
inline constexpr std::string_view kSurvivalCardLevel = "survival.cardLevel";
inline constexpr std::string_view kSurvivalCardBonus = "survival.cardBonus";
// The case without a bonus has its own text, so it does not need the {bonus} wording with an empty
// value put in.
inline constexpr std::string_view kSurvivalCardNoBonus = "survival.cardNoBonus";

// The network of the day.
inline constexpr std::string_view kMenuDaily = "menu.daily";
// The daily keys use "daily." from here on, while the entry just above belongs to "menu.".
inline constexpr std::string_view kDailyTitle = "daily.title";
inline constexpr std::string_view kDailyHelp = "daily.help";
inline constexpr std::string_view kDailyNetwork = "daily.network";
inline constexpr std::string_view kDailyLoading = "daily.loading";
inline constexpr std::string_view kDailyUnreachable = "daily.unreachable";
// Not reachable, no daily network and an unusable reply are three different texts, so the caller
// has to keep these cases apart instead of reporting one general failure.
inline constexpr std::string_view kDailyNoDaily = "daily.noDaily";
inline constexpr std::string_view kDailyBadReply = "daily.badReply";
inline constexpr std::string_view kDailyWaitForBoard = "daily.waitForBoard";
inline constexpr std::string_view kDailyOtherContent = "daily.otherContent";
inline constexpr std::string_view kDailyPlay = "daily.play";
inline constexpr std::string_view kDailyToday = "daily.today";
inline constexpr std::string_view kDailyYesterday = "daily.yesterday";
inline constexpr std::string_view kDailyNobody = "daily.nobody";
inline constexpr std::string_view kDailyPlace = "daily.place";
inline constexpr std::string_view kDailyPosting = "daily.posting";
inline constexpr std::string_view kDailyRanked = "daily.ranked";
inline constexpr std::string_view kDailyPracticeWin = "daily.practiceWin";
inline constexpr std::string_view kDailyPractice = "daily.practice";
// This string is the beginning of the five more specific refusal keys below it, so it must be
// matched in full. A refusal without a key of its own has "daily.refusedOther" to use.
inline constexpr std::string_view kDailyRefused = "daily.refused";
inline constexpr std::string_view kDailyRefusedReplay = "daily.refusedReplay";
inline constexpr std::string_view kDailyRefusedNetwork = "daily.refusedNetwork";
inline constexpr std::string_view kDailyRefusedToken = "daily.refusedToken";
inline constexpr std::string_view kDailyRefusedOther = "daily.refusedOther";
inline constexpr std::string_view kDailyRefusedDevKey = "daily.refusedDevKey";
// Kept apart from the "daily.refused" group: not posted and refused are different outcomes with
// different texts.
inline constexpr std::string_view kDailyNotPosted = "daily.notPosted";
inline constexpr std::string_view kDailyNoPlayer = "daily.noPlayer";

// Element type and length are deduced from the initializer, so adding a key needs no count, but
// each entry must be a std::string_view. The compiler notices neither a constant left out nor one
// listed twice. The order is not quite that of the declarations: the link keys, for example, come
// after kPromoKeys. To remove a key, delete its entry here together with its constant, or the
// build fails on the unknown name.
inline constexpr std::array kAllInterfaceTextKeys{
    kMenuTitle,
    kMenuTagline,
    kMenuStory,
    kMenuSurvival,
    kMenuSettings,
    kMenuSupport,
    kMenuExit,
    kMenuBack,
    kMenuClose,
    kMenuYes,
    kMenuNo,
    kMenuConsole,
    kDifficultyTitle,
    kDifficultyEasy,
    kDifficultyEasyHint,
    kDifficultyNormal,
    kDifficultyNormalHint,
    kSupportTitle,
    kSupportText,
    kSupportRate,
    kSettingsMusic,
    kSettingsSound,
    kSettingsLanguage,
    kSettingsLanguageName,
    kSettingsEnglish,
    kSettingsRussian,
    kSettingsDevblog,
    kSettingsRestartStory,
    kSettingsRestartConfirm,
    kSettingsRestarted,
    kSettingsKeepRuns,
    kSettingsKeepRunsOn,
    kSettingsKeepRunsOff,
    kReplayTitle,
    kReplayKeys,
    kReplayPlaying,
    kReplayPaused,
    kReplaySame,
    kReplayDiffers,
    kReplayPause,
    kSettingsRecentRuns,
    kReplayNoRuns,
    kReplayRefused,
    kReplaySpeed1,
    kReplaySpeed2,
    kReplaySpeed4,
    kReplayNext,
    kReplayWon,
    kReplayLostDamage,
    kReplayLostCountdown,
    kReplayLeft,
    kReplayRestarted,
    kReplayUnfinished,
    kLanguageTitle,
    kLevelHealth,
    kLevelPower,
    kLevelComplexity,
    kLevelCrypto,
    kLevelTerminated,
    kLevelSuspicion,
    kLevelDisconnection,
    kLevelAlarmCountdown,
    kLevelDisconnect,
    kLevelRestart,
    kLevelLeaveTitle,
    kLevelLeaveStory,
    kLevelLeaveSurvival,
    kLevelLeaveAlwaysWon,
    kLevelLeaveDaily,
    kLevelHelpTitle,
    kLevelHelp,
    kLevelHelpClose,
    kPromoLine1,
    kPromoLine2,
    kPromoLine3,
    kPromoLine4,
    kPromoLine5,
    kPromoConsole1,
    kPromoConsole2,
    kPromoConsole3,
    kPromoKeys,
    kLinkOpening,
    kLinkFailed,
    kLevelRestartTitle,
    kLevelRestartStory,
    kLevelCostCoinLost,
    kLevelCostCoinKept,
    kLevelCostAct,
    kLevelPreviewAlert,
    kMapAct1,
    kMapAct2,
    kMapAct3,
    kMapConnect,
    kMapUpgrades,
    kMapAccept,
    kMapLoading,
    kMapStarWon,
    kMapStarNoAlert,
    kMapStarStashes,
    kMapStarHealth,
    kEndWin,
    kEndLose,
    kEndReasonCore,
    kEndReasonDestroyed,
    kEndReasonCountdown,
    kEndReasonLeft,
    kEndStarNew,
    kLevelShield,
    kLevelInstaHack,
    kLevelNullifier,
    kLevelRepair,
    kUpgradesTitle,
    kUpgradesMaxHealth,
    kUpgradesChoose,
    kUpgradesHelp,
    kUpgradesPurchase,
    kUpgradesPurchased,
    kUpgradesLocked,
    kUpgradesActRestricted,
    kUpgradesActBadge,
    kUpgradesNotEnough,
    kMenuMainMenu,
    kSurvivalVault,
    kSurvivalEvidence,
    kSurvivalFame,
    kSurvivalPickTarget,
    kSurvivalPickTargetHelp,
    kSurvivalSearchHideout,
    kSurvivalNeedEvidence,
    kSurvivalTopTen,
    kSurvivalUpgradesShort,
    kSurvivalOwnHideout,
    kSurvivalOwnHideoutDescription,
    kSurvivalEnemyHideout,
    kSurvivalEnemyHideoutDescription,
    kSurvivalConnecting,
    kSurvivalHackerFound,
    kSurvivalHacker,
    kSurvivalHideoutLevel,
    kSurvivalAttack,
    kSurvivalFindAnother,
    kSurvivalNoHacker,
    kSurvivalNickname,
    kSurvivalNicknameHelp,
    kSurvivalRegister,
    kSurvivalNicknameRules,
    kSurvivalNicknameTaken,
    kSurvivalNicknameLength,
    kSurvivalNicknameCharacter,
    kSurvivalNicknameInvisible,
    kSurvivalNicknameLoneMark,
    kSurvivalLoading,
    kSurvivalRetry,
    kSurvivalUnauthorized,
    kSurvivalBadReply,
    kSurvivalInsufficientFunds,
    kSurvivalServerBusy,
    kSurvivalRefused,
    kSurvivalCantConnect,
    kSurvivalUpgrades,
    kSurvivalUpgradesHelp,
    kSurvivalPickAbility,
    kSurvivalLevelOwned,
    kSurvivalNextLevelPrice,
    kSurvivalCardLevel,
    kSurvivalCardBonus,
    kSurvivalCardNoBonus,
    kMenuDaily,
    kDailyTitle,
    kDailyHelp,
    kDailyNetwork,
    kDailyLoading,
    kDailyUnreachable,
    kDailyNoDaily,
    kDailyBadReply,
    kDailyWaitForBoard,
    kDailyOtherContent,
    kDailyPlay,
    kDailyToday,
    kDailyYesterday,
    kDailyNobody,
    kDailyPlace,
    kDailyPosting,
    kDailyRanked,
    kDailyPracticeWin,
    kDailyPractice,
    kDailyRefused,
    kDailyRefusedReplay,
    kDailyRefusedNetwork,
    kDailyRefusedToken,
    kDailyRefusedOther,
    kDailyRefusedDevKey,
    kDailyNotPosted,
    kDailyNoPlayer,
};

}  // namespace hb::texts
