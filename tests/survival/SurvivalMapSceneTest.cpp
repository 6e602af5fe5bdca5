// The "SurvivalMap" scene against a loopback server: seven entries, a selection lights
// exactly one and enables connect, the nickname panel shows the server's rules when it
// refuses a name and closes once one is taken, refuses in the game a name that breaks a
// rule (the rule as its error, kept current as the player types), the hacker search stays
// locked below 3 evidence, and the top ten is written as the server sent it.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "survival/SurvivalMapEntries.h"
#include "tests/survival/SurvivalServerFixture.h"

namespace hb {
namespace {

// A test steers the server through the two fields below, which the handler reads afresh for each
// request, so a new value takes effect from the next request. Whether SavePlayer runs before Open
// decides the start: with a saved player the scene opens registered, without one it opens on the
// nickname panel.
class SurvivalMapSceneTest : public SurvivalServerTest {
protected:
    // Sent in the general answer; the answer to a successful registration carries a fixed 0
    // instead.
    int evidence = 0;
    // Any value but "success" goes out as the status of an HTTP 400 answer.
    std::string nicknameAnswer = "invalid_nickname";

    void SetUp() override {
        SurvivalServerTest::SetUp();
        // This database replaces the one the base SetUp installed, and the base TearDown removes
        // it again. Install takes it by move, so the local result is empty afterwards.
        ContentLoadResult loaded = ContentDatabase::Load(std::filesystem::path(HB_SOURCE_DIR) / "content");
        ASSERT_TRUE(loaded.database);
        ContentDatabase::Install(std::move(loaded.database));
        handler = [this](const Request& r) {
            if (r.path == "/sendHackerNickname") {
                if (nicknameAnswer != "success")
                    return Answer::Json(R"({"status":")" + nicknameAnswer + R"("})", 400);
                std::string p = PlayerJson(4, "Neo", 100, 0, 0);
                // The record ends in a closing brace, so inserting one place before the end adds a
                // last field inside the object: ..."evidenceAmount":0} becomes
                // ..."evidenceAmount":0,"token":"secret"}.
                p.insert(p.size() - 1, R"(,"token":"secret")");
                return Answer::Json(Envelope(p));
            }
            // Every other path gets this one envelope. Its user list is already in falling fame
            // order, 12 then 9, which is the order the top ten check expects.
            return Answer::Json(Envelope(
                PlayerJson(4, "Neo", 100, 0, evidence), "success",
                "[" + PlayerJson(4, "Neo", 0, 12, 0) + "," + PlayerJson(2, "Trinity", 0, 9, 0) + "]"));
        };
    }
    // The order of the waits matters. RequestsSettled is also true while no RequestsController
    // exists, so the map entries are awaited first and the requests after them.
    void Open() {
        SceneCatalog::RegisterAll(*world, ManagerTemplates::Game());
        world->Scenes().LoadScene(scenes::kSurvivalMap);
        PumpUntil([&] { return world->Find("MapEntry6") != nullptr; });
        ASSERT_TRUE(PumpUntil([&] { return RequestsSettled(); }));
    }
    // Any controller in the world with an unanswered request makes this false; a world without
    // controllers counts as settled.
    bool RequestsSettled() {
        for (Object* o : world->AllObjects())
            for (RequestsController* r : o->GetComponents<RequestsController>())
                if (r->PendingRequests() > 0) return false;
        return true;
    }
    /// The object of that name, shown or hidden (World::Find sees only shown ones).
    Object& Named(const char* name) {
        // The first match wins if a name occurs twice. A missing object throws with its name, so
        // the failure says what was sought instead of ending in a null reference.
        for (Object* o : world->AllObjects())
            if (o->GetName() == name) return *o;
        throw std::runtime_error(std::string("no object ") + name);
    }
    // The component is dereferenced directly, so the name must belong to an object that carries
    // one of this type.
    Text& TextNamed(const char* name) { return *Named(name).GetComponent<Text>(); }
    Button& ButtonNamed(const char* name) { return *Named(name).GetComponent<Button>(); }
};

TEST_F(SurvivalMapSceneTest, SevenEntriesAndASelectionLightsOneAndEnablesConnect) {
    // Saved before Open so that the scene starts registered; id 4 is also the id in the server's
    // answers.
    SavePlayer(4, "secret");
    Open();
    auto* generator = world->FindObjectOfType<SurvivalMapGeneratorController>();
    ASSERT_EQ(generator->created.size(), 7u);
    // Each comparison adds 0 or 1. The player's own hideout is in neither count, so six raidable
    // entries plus that one make the seven.
    int corporate = 0, hideouts = 0;
    for (Object* e : generator->created) {
        auto kind = e->GetComponent<SurvivalLevelAccessController>()->kind;
        corporate += kind == SurvivalEntryKind::Corporate;
        hideouts += kind == SurvivalEntryKind::EnemyHideout;
    }
    EXPECT_EQ(corporate, static_cast<int>(ContentDatabase::Get()->CorporateLevels().size()));
    EXPECT_EQ(corporate + hideouts, 6);
    EXPECT_EQ(generator->created[0]->GetComponent<SurvivalLevelAccessController>()->kind,
              SurvivalEntryKind::OwnHideout);
    EXPECT_FALSE(ButtonNamed("ConnectButton").interactable);

    // There is no break, so the last corporate entry is the one chosen. The shipped content must
    // hold at least one corporate level for this to find any.
    Object* chosen = nullptr;
    for (Object* e : generator->created)
        if (e->GetComponent<SurvivalLevelAccessController>()->kind == SurvivalEntryKind::Corporate)
            chosen = e;
    chosen->GetComponent<SurvivalLevelInformationController>()->OnPointerClick({});
    // The count shows that no second entry is lit, and the check after it that the lit one is the
    // entry clicked. Either alone would let a wrong selection pass.
    int lit = 0;
    for (Object* e : generator->created) lit += e->GetComponent<SurvivalLevelAccessController>()->IsLit();
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(chosen->GetComponent<SurvivalLevelAccessController>()->IsLit());
    EXPECT_TRUE(ButtonNamed("ConnectButton").interactable);
    EXPECT_EQ(TextNamed("SurvivalLevelTitle").text,
              chosen->GetComponent<SurvivalLevelAccessController>()->levelSO->title);
    // The own hideout is shown, never raided.
    generator->created[0]->GetComponent<SurvivalLevelInformationController>()->OnPointerClick({});
    // Connect was enabled by the corporate entry just before, so this also shows that a new
    // selection can take it away again.
    EXPECT_FALSE(ButtonNamed("ConnectButton").interactable);

    ButtonNamed("TopTenButton").Click();
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(TextNamed("TopTenText").text, "1. Neo: 12\n\r2. Trinity: 9");
    EXPECT_FALSE(ButtonNamed("FindHackerButton").interactable);  // 0 evidence
    EXPECT_FALSE(world->Find("NicknamePanelShade"));             // registered: no nickname panel
}

TEST_F(SurvivalMapSceneTest, TheHackerSearchOpensAtThreeEvidenceAndARefusedTapSaysSo) {
    SavePlayer(4, "secret");
    // One below the threshold, and set before Open because the answers given while the scene loads
    // carry it.
    evidence = 2;
    Open();
    EXPECT_FALSE(ButtonNamed("FindHackerButton").interactable);
    ButtonNamed("FindHackerButton").onPointerDown.Invoke();  // the refused tap still answers
    EXPECT_NE(TextNamed("SurvivalLevelDescription").text.find("3 evidence"), std::string::npos);
    ButtonNamed("TopTenButton").Click();
    // The key has to be down while a frame runs for the scene to notice it, and is released
    // afterwards so that later frames don't see it held.
    world->GetInput().SetKeyDown(Key::Return);  // Return closes the top ten
    world->Frame(1.0f / 60.0f);
    world->GetInput().SetKeyUp(Key::Return);
    EXPECT_FALSE(world->Find("TopTenPanelShade"));
    // The handler reads the new count at the next request, so it is set before the player data is
    // asked for again. The wait then ends once the hideout manager has taken the 3 from the
    // answer.
    evidence = 3;
    SurvivalGameManager::instance->Requests().GetPlayerDataFromServer();
    ASSERT_TRUE(PumpUntil([&] { return SurvivalHideoutManager::instance->GetEvidenceCount() == 3; }));
    EXPECT_TRUE(ButtonNamed("FindHackerButton").interactable);
    EXPECT_EQ(TextNamed("HideoutEvidence").text, "3/3");
    EXPECT_FALSE(world->Find("HideoutLock"));  // the lock is gone
}

TEST_F(SurvivalMapSceneTest, TheNicknamePanelShowsTheRulesOnARefusalAndClosesOnRegistrationByReturn) {
    Open();
    ASSERT_TRUE(world->Find("NicknamePanelShade"));
    // The hex escape stops at the letter o, which is no hex digit. The text is thus N, space, e,
    // control character 1, o, and dropping two of the five leaves "Neo".
    world->GetInput().PushText("N e\x01o");  // spaces and control characters never enter a name
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(TextNamed("NicknameText").text, "Neo");
    ButtonNamed("RegisterButton").Click();
    // "Neo" meets the game's own rules with exactly three characters, so the request goes out and
    // the error comes from the server's "invalid_nickname".
    ASSERT_TRUE(PumpUntil([&] { return !TextNamed("NicknameError").text.empty(); }));
    EXPECT_NE(TextNamed("NicknameError").text.find("3 to 24"), std::string::npos);
    EXPECT_FALSE(world->Find("ServerLoader"));  // the panel answers a refused name itself
    nicknameAnswer = "nickname_taken";
    ButtonNamed("RegisterButton").Click();
    // Waits for a word of the new message, because the error text may still hold the previous
    // refusal and a check for any text could then end too early.
    ASSERT_TRUE(
        PumpUntil([&] { return TextNamed("NicknameError").text.find("already") != std::string::npos; }));

    nicknameAnswer = "success";
    world->GetInput().SetKeyDown(Key::Return);  // Return submits, as the button does
    world->Frame(1.0f / 60.0f);
    world->GetInput().SetKeyUp(Key::Return);
    ASSERT_TRUE(PumpUntil([&] { return !world->Find("NicknamePanelShade"); }));
    // The registration has to be the last request the server saw, with the filtered name in its
    // body.
    EXPECT_EQ(server.Requests().back().body, "nickname=Neo");
    // Read back from the saved file, not from memory. The token occurs in the registration answer
    // alone, so finding it here shows that this answer was stored.
    auto saved = PersistanceHelper::ReadSurvivalPlayerInfo();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.record->id, 4);
    EXPECT_EQ(saved.record->token, "secret");
}

TEST_F(SurvivalMapSceneTest, ANameThatBreaksARuleIsRefusedInTheGameWithTheRuleAsTheErrorText) {
    Open();
    // Requests made while the scene opened lie below this index and are left out of the final
    // check.
    const size_t requests = server.Requests().size();
    // Typed text reaches the name field when a frame runs, so each piece is followed by one.
    auto type = [&](const char* text) {
        world->GetInput().PushText(text);
        world->Frame(1.0f / 60.0f);
    };
    auto error = [&] { return TextNamed("NicknameError").text; };
    type("ab");
    ButtonNamed("RegisterButton").Click();
    world->Frame(1.0f / 60.0f);
    EXPECT_NE(error().find("3 to 24"), std::string::npos) << error();
    // As the player types, the error follows the name: another rule, then none.
    type("!");
    // "ab!" has three characters and passes the length rule, so the error moves on to the
    // character that isn't allowed. Backspace brings back "ab" and with it the length error.
    EXPECT_NE(error().find("\"!\""), std::string::npos) << error();
    world->GetInput().SetKeyDown(Key::Backspace);
    world->Frame(1.0f / 60.0f);
    world->GetInput().SetKeyUp(Key::Backspace);
    EXPECT_NE(error().find("3 to 24"), std::string::npos) << error();
    // "abc" breaks no rule, and the error clears without another press of the button.
    type("c");
    EXPECT_EQ(error(), "");
    // Three UTF-8 bytes forming one character. Unlike the control character in the test above, it
    // does enter the name and is then refused by a rule.
    type("\xE2\x80\x8B");  // a zero-width space
    ButtonNamed("RegisterButton").Click();
    world->Frame(1.0f / 60.0f);
    EXPECT_NE(error().find("invisible"), std::string::npos) << error();

    // The name stays the same, so the next refusal gives the same rule in the new language.
    GameManager::instance->SetPlayerLanguage("RU");
    ButtonNamed("RegisterButton").Click();
    world->Frame(1.0f / 60.0f);
    EXPECT_NE(error().find("невидимый"), std::string::npos) << error();
    // The paths are checked rather than the number of requests, since other requests may go out
    // meanwhile.
    const auto sent = server.Requests();
    for (size_t i = requests; i < sent.size(); ++i)
        EXPECT_NE(sent[i].path, "/sendHackerNickname") << "a name the game refuses is never sent";
}

TEST_F(SurvivalMapSceneTest, TheServersRefusalGoesAsThePlayerTypesAnotherName) {
    nicknameAnswer = "nickname_taken";
    Open();
    world->GetInput().PushText("Neo");
    world->Frame(1.0f / 60.0f);
    ButtonNamed("RegisterButton").Click();
    ASSERT_TRUE(
        PumpUntil([&] { return TextNamed("NicknameError").text.find("already") != std::string::npos; }));
    // The name becomes "Neo2", which the game accepts. The refusal was about "Neo", so it goes
    // without a new registration being sent.
    world->GetInput().PushText("2");
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(TextNamed("NicknameError").text, "");
}

}  // namespace
}  // namespace hb
