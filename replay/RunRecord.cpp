/*
 * Writes run records as JSON text and reads them back. Both writers take everything but the inputs
 * from HeadJson and each input from InputJson, so the compact and the readable text hold the same
 * members. Reading goes through Reader, which keeps the first failure in the caller's error string
 * and skips every read after it. RunRecordFromText can therefore name its members one after
 * another and judge the result at the end. The two name tables serve both directions.
 */
#include "replay/RunRecord.h"

#include <array>
#include <utility>

#include "engine/base/Json.h"

namespace hb {

namespace {

// A new button needs a row here: without one RunButtonName writes it as "shield", and the record
// would read back as a different run.
constexpr std::array<std::pair<RunButton, std::string_view>, 4> kButtons{{
    {RunButton::Shield, "shield"},
    {RunButton::InstaHack, "instaHack"},
    {RunButton::Nullifier, "nullifier"},
    {RunButton::Repair, "repair"},
}};

// A kind without a row would be written with no "action" member, and the reader refuses such an
// input.
constexpr std::array<std::pair<RunInputKind, std::string_view>, 5> kActions{{
    {RunInputKind::Tap, "tap"},
    {RunInputKind::Button, "button"},
    {RunInputKind::CoreKey, "coreKey"},
    {RunInputKind::Leave, "leave"},
    {RunInputKind::Restart, "restart"},
}};

// The node goes in only for a tap and the button only for a button press; the reader asks for them
// under the same conditions.
Json InputJson(const RunInput& input) {
    Json j = Json::object();
    j["step"] = input.step;
    for (const auto& [kind, name] : kActions)
        if (kind == input.kind) j["action"] = name;
    if (input.kind == RunInputKind::Tap) j["node"] = Json::array({input.node.q, input.node.r});
    if (input.kind == RunInputKind::Button) j["button"] = RunButtonName(input.button);
    return j;
}

// The nesting has to match the paths read in RunRecordFromText, where the alert's figures sit
// under "outcome.alert.".
Json OutcomeJson(const RunOutcome& o) {
    return Json{{"result", o.result},
                {"how", o.how},
                {"taps", o.taps},
                {"health", o.health},
                {"currency", o.currency},
                {"evidence", o.evidence},
                {"alert", Json{{"engaged", o.alertEngaged},
                               {"points", o.alertPoints},
                               {"budget", o.alertBudget},
                               {"disconnection", o.disconnectionPoints},
                               {"disconnectionBudget", o.disconnectionBudget}}}};
}

/// Strict reading: every member named must be there with its type, or the record is refused.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    // The error text is the only state: empty means all is well so far, so it must be empty when
    // the Reader is made.
    bool Ok() const { return error_.empty(); }

    // Null means the reading has failed, now or earlier, and the reason is already noted. The
    // pointer leads into `object`, so it is good only as long as the parsed text is kept. The key
    // is checked first because a const Json must not be indexed with a key it lacks.
    const Json* Member(const Json& object, const char* key, const char* path) {
        if (!Ok()) return nullptr;
        if (!object.is_object() || !object.contains(key)) {
            Fail(std::string(path) + key + " is missing");
            return nullptr;
        }
        return &object[key];
    }
    template <class T>
    void Int(const Json& object, const char* key, T& out, const char* path = "") {
        // The path only serves the message: "virus." and "power" give "virus.power is missing". A
        // missing member leaves `out` as it was.
        const Json* v = Member(object, key, path);
        if (v == nullptr) return;
        std::string why;
        if (!json_detail::IntegerFits(*v, out, why)) Fail(std::string(path) + key + " " + why);
    }
    void Bool(const Json& object, const char* key, bool& out, const char* path = "") {
        const Json* v = Member(object, key, path);
        if (v == nullptr) return;
        if (!v->is_boolean()) return Fail(std::string(path) + key + " is not true or false");
        out = v->get<bool>();
    }
    void String(const Json& object, const char* key, std::string& out, const char* path = "") {
        const Json* v = Member(object, key, path);
        if (v == nullptr) return;
        if (!v->is_string()) return Fail(std::string(path) + key + " is not a text");
        out = v->get<std::string>();
    }
    void Fail(std::string why) {
        // The first reason is kept, since later ones may only follow from it. An empty reason
        // would count as no failure.
        if (Ok()) error_ = std::move(why);
    }

private:
    std::string& error_;
};

}  // namespace

std::string_view RunButtonName(RunButton button) {
    for (const auto& [b, name] : kButtons)
        if (b == button) return name;
    return "shield";
}

// Unlike RunButtonName it has no fallback: an unknown or empty name gives nullopt, and the reader
// turns that into an error.
std::optional<RunButton> RunButtonFromName(std::string_view name) {
    for (const auto& [b, n] : kButtons)
        if (n == name) return b;
    return std::nullopt;
}

namespace {

// An empty list still gives [], which the reader needs, as it refuses a missing "owned" or
// "defender".
Json OwnedJson(const std::vector<OwnedAbility>& list) {
    Json owned = Json::array();
    for (const OwnedAbility& a : list) owned.push_back(Json{{"id", a.id}, {"number", a.number}});
    return owned;
}

Json HeadJson(const RunRecord& r) {
    Json head = Json::object();
    head["kind"] = RunRecord::kKind;
    head["format"] = RunRecord::kFormat;
    head["content"] = r.content;
    // Survival outranks easy: a record with both flags set is written as "survival" and reads back
    // with easy false.
    head["mode"] = r.survival ? "survival" : (r.easy ? "easy" : "story");
    head["level"] = r.level;
    head["seed"] = r.seed;
    head["recordedAt"] = r.recordedAt;
    head["virus"] = Json{{"maxHealth", r.virus.maxHealth},   {"power", r.virus.power},
                         {"complexity", r.virus.complexity}, {"bonusHealth", r.virus.bonusHealth},
                         {"bonusPower", r.virus.bonusPower}, {"bonusComplexity", r.virus.bonusComplexity}};
    head["tuning"] = Json{{"baseHealth", r.tuning.baseHealth},
                          {"alertPercentage", r.tuning.alertPercentage},
                          {"alertPerComplexity", r.tuning.alertPerComplexity},
                          {"instaHackCharges", r.tuning.instaHackCharges}};
    head["owned"] = OwnedJson(r.owned);
    // Written for survival runs only, and the reader looks at "raid" only in that mode.
    if (r.survival)
        head["raid"] = Json{{"storyLevel", r.raid.storyLevel},
                            {"storyComplexity", r.raid.storyComplexity},
                            {"nullifier", r.raid.nullifier},
                            {"hideout", r.raid.hideout},
                            {"defender", OwnedJson(r.raid.defender)}};
    head["outcome"] = OutcomeJson(r.outcome);
    return head;
}

}  // namespace

// Holds the inputs as an ordinary array, so the whole record is one Json dumped without
// indentation.
std::string RunRecordToCompactText(const RunRecord& r) {
    Json j = HeadJson(r);
    Json inputs = Json::array();
    for (const RunInput& in : r.inputs) inputs.push_back(InputJson(in));
    j["inputs"] = std::move(inputs);
    return DumpJson(j, false);
}

std::string RunRecordToText(const RunRecord& r) {
    const Json head = HeadJson(r);
    // The inputs one a line, so that a record reads (and compares) as a list of steps.
    std::string text = DumpJson(head, true);
    // The head's closing brace is taken off so that the inputs can be added by hand as its last
    // member. This needs the dump to end in the brace itself, with nothing after it.
    text.pop_back();  // the closing brace
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The comma is right in every case, because the head always has members before it.
    text += ",\n    \"inputs\": [";
    for (size_t i = 0; i < r.inputs.size(); ++i)
        text += (i ? ",\n        " : "\n        ") + DumpJson(InputJson(r.inputs[i]), false);
    // Puts back the brace removed above. Without inputs the list closes on the same line, as [].
    text += r.inputs.empty() ? "]\n}\n" : "\n    ]\n}\n";
    return text;
}

std::optional<RunRecord> RunRecordFromText(std::string_view text, std::string_view source,
                                           std::string& error) {
    // Text left from an earlier call would make Reader skip every read and refuse a good record.
    error.clear();
    const JsonParse parsed = ParseJsonText(text, source);
    if (!parsed) {
        // Passed on as the parser worded it; the parser was given the source, so no name is put in
        // front as at the end of this function.
        error = parsed.error;
        return std::nullopt;
    }
    const Json& j = *parsed.value;
    Reader read(error);
    std::string kind;
    read.String(j, "kind", kind);
    // Kind and format are judged before the rest, so that another sort of file, or another format,
    // is reported as such and not as some missing member.
    if (read.Ok() && kind != RunRecord::kKind) read.Fail("not a run record (kind \"" + kind + "\")");
    int format = 0;
    read.Int(j, "format", format);
    if (read.Ok() && format != RunRecord::kFormat)
        read.Fail("run record format " + std::to_string(format) + ", this game reads format " +
                  std::to_string(RunRecord::kFormat));
    RunRecord r;
    read.String(j, "content", r.content);
    std::string mode;
    read.String(j, "mode", mode);
    if (read.Ok() && mode != "story" && mode != "easy" && mode != "survival")
        read.Fail("mode \"" + mode + "\" is none of story, easy, survival");
    r.survival = mode == "survival";
    r.easy = mode == "easy";
    read.Int(j, "level", r.level);
    read.Int(j, "seed", r.seed);
    // The one member of the head that may be absent in any mode: if it is missing or not a text,
    // it is left at its default. read.Ok() comes first, as it also proves that j is an object.
    if (read.Ok() && j.contains("recordedAt") && j["recordedAt"].is_string())
        r.recordedAt = j["recordedAt"].get<std::string>();
    if (const Json* v = read.Member(j, "virus", "")) {
        read.Int(*v, "maxHealth", r.virus.maxHealth, "virus.");
        read.Int(*v, "power", r.virus.power, "virus.");
        read.Int(*v, "complexity", r.virus.complexity, "virus.");
        read.Int(*v, "bonusHealth", r.virus.bonusHealth, "virus.");
        read.Int(*v, "bonusPower", r.virus.bonusPower, "virus.");
        read.Int(*v, "bonusComplexity", r.virus.bonusComplexity, "virus.");
    }
    if (const Json* t = read.Member(j, "tuning", "")) {
        read.Int(*t, "baseHealth", r.tuning.baseHealth, "tuning.");
        read.Int(*t, "alertPercentage", r.tuning.alertPercentage, "tuning.");
        read.Int(*t, "alertPerComplexity", r.tuning.alertPerComplexity, "tuning.");
        read.Int(*t, "instaHackCharges", r.tuning.instaHackCharges, "tuning.");
    }
    if (const Json* owned = read.Member(j, "owned", "")) {
        if (!owned->is_array()) read.Fail("owned is not a list");
        // read.Ok() in the condition stops at the first bad entry, and also keeps a value that is
        // not a list from being indexed.
        for (size_t i = 0; read.Ok() && i < owned->size(); ++i) {
            OwnedAbility a;
            read.Int((*owned)[i], "id", a.id, "owned[].");
            read.Int((*owned)[i], "number", a.number, "owned[].");
            r.owned.push_back(a);
        }
    }
    // A survival raid's own facts; records made before raids were recorded have none.
    if (r.survival && read.Ok() && j.contains("raid")) {
        const Json& raid = j["raid"];
        // Once "raid" is there, all its members are required; only the whole block may be absent.
        read.Int(raid, "storyLevel", r.raid.storyLevel, "raid.");
        read.Int(raid, "storyComplexity", r.raid.storyComplexity, "raid.");
        read.Bool(raid, "nullifier", r.raid.nullifier, "raid.");
        read.Bool(raid, "hideout", r.raid.hideout, "raid.");
        if (const Json* defender = read.Member(raid, "defender", "raid.")) {
            if (!defender->is_array()) read.Fail("raid.defender is not a list");
            for (size_t i = 0; read.Ok() && i < defender->size(); ++i) {
                OwnedAbility a;
                read.Int((*defender)[i], "id", a.id, "raid.defender[].");
                read.Int((*defender)[i], "number", a.number, "raid.defender[].");
                r.raid.defender.push_back(a);
            }
        }
    }
    if (const Json* o = read.Member(j, "outcome", "")) {
        read.String(*o, "result", r.outcome.result, "outcome.");
        read.String(*o, "how", r.outcome.how, "outcome.");
        read.Int(*o, "taps", r.outcome.taps, "outcome.");
        read.Int(*o, "health", r.outcome.health, "outcome.");
        read.Int(*o, "currency", r.outcome.currency, "outcome.");
        read.Int(*o, "evidence", r.outcome.evidence, "outcome.");
        if (const Json* a = read.Member(*o, "alert", "outcome.")) {
            read.Bool(*a, "engaged", r.outcome.alertEngaged, "outcome.alert.");
            read.Int(*a, "points", r.outcome.alertPoints, "outcome.alert.");
            read.Int(*a, "budget", r.outcome.alertBudget, "outcome.alert.");
            read.Int(*a, "disconnection", r.outcome.disconnectionPoints, "outcome.alert.");
            read.Int(*a, "disconnectionBudget", r.outcome.disconnectionBudget, "outcome.alert.");
        }
    }
    if (const Json* inputs = read.Member(j, "inputs", "")) {
        if (!inputs->is_array()) read.Fail("inputs is not a list");
        // Starting at 0 also refuses a negative first step. Equal steps are allowed, and such
        // inputs keep their order in the list.
        int64_t lastStep = 0;
        for (size_t i = 0; read.Ok() && i < inputs->size(); ++i) {
            const Json& in = (*inputs)[i];
            // Puts the index into the messages, as in "inputs[3].step is missing". It has to be a
            // named string, because at.c_str() is handed to several reads.
            const std::string at = "inputs[" + std::to_string(i) + "].";
            RunInput input;
            read.Int(in, "step", input.step, at.c_str());
            if (read.Ok() && (input.step < lastStep))
                read.Fail(at + "step goes back in time (" + std::to_string(input.step) + " after " +
                          std::to_string(lastStep) + ")");
            lastStep = input.step;
            std::string action;
            read.String(in, "action", action, at.c_str());
            bool known = false;
            for (const auto& [k, name] : kActions)
                if (name == action) input.kind = k, known = true;
            if (read.Ok() && !known) read.Fail(at + "action \"" + action + "\" is unknown");
            // Without read.Ok() an unknown action would go on with the default kind and be read as
            // if it were that one.
            if (read.Ok() && input.kind == RunInputKind::Tap) {
                const Json* node = read.Member(in, "node", at.c_str());
                if (node != nullptr && (!node->is_array() || node->size() != 2))
                    read.Fail(at + "node is not [q, r]");
                // Still being Ok here proves that the node is there and has two entries, so both
                // can be indexed.
                if (read.Ok()) {
                    std::string why;
                    if (!json_detail::IntegerFits((*node)[0], input.node.q, why) ||
                        !json_detail::IntegerFits((*node)[1], input.node.r, why))
                        read.Fail(at + "node " + why);
                }
            }
            if (read.Ok() && input.kind == RunInputKind::Button) {
                std::string name;
                read.String(in, "button", name, at.c_str());
                // A missing button leaves the name empty, which matches no row; the test below
                // then keeps from reporting it a second time.
                if (const auto b = RunButtonFromName(name))
                    input.button = *b;
                else if (read.Ok())
                    read.Fail(at + "button \"" + name + "\" is unknown");
            }
            // An input that failed halfway is added too, but a failure drops the whole record
            // below, so it never reaches the caller.
            r.inputs.push_back(input);
        }
    }
    if (!read.Ok()) {
        // Only now is the source put in front, so the checks above can word their reasons without
        // it.
        error = std::string(source) + ": " + error;
        return std::nullopt;
    }
    return r;
}

// A run still open might read "unfinished, 3 taps, health 6, currency 0, suspicion 3/20": the
// reason in brackets appears once the level has ended, and evidence only when it is not 0.
std::string OutcomeSummary(const RunOutcome& o) {
    std::string s = o.result;
    if (!o.how.empty()) s += " (" + o.how + ")";
    s += ", " + std::to_string(o.taps) + " taps, health " + std::to_string(o.health) + ", currency " +
         std::to_string(o.currency);
    if (o.evidence != 0) s += ", evidence " + std::to_string(o.evidence);
    s += ", suspicion " + std::to_string(o.alertPoints) + "/" + std::to_string(o.alertBudget);
    // The disconnection count starts with the alert, and so does its budget, so the pair is left
    // out before that.
    if (o.alertEngaged)
        s += ", alert engaged, disconnection " + std::to_string(o.disconnectionPoints) + "/" +
             std::to_string(o.disconnectionBudget);
    return s;
}

}  // namespace hb
