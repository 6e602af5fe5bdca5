#include "engine/base/Preferences.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "preferences.json";

// The store as read from the file of one data folder. When the data folder changes
// (--data-dir, a test's temporary folder) the next access reads the new folder's file,
// so values never leak from one folder into another.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    fs::path folder;
    Json values = Json::object();
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

/// Moves an unreadable file aside so the player's old values can still be rescued by hand.
void KeepCorruptFile(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt-" + UtcStamp();
    for (int n = 1; Files::Exists(aside); ++n) {
        aside = file;
        aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("Preferences: cannot keep " + file.string() + " as " + aside.string() + ": " +
                   ec.message());
    else
        Log::Error("Preferences: kept the unreadable file as " + aside.string());
}

void LoadLocked(Store& s) {
    s.folder = Files::PersistentDataPath();
    s.values = Json::object();
    s.loaded = true;
    const fs::path file = s.folder / kFileName;
    if (!Files::Exists(file)) return;
    JsonParse parsed = ReadJsonFile(file);
    if (parsed && parsed.value->is_object()) {
        s.values = std::move(*parsed.value);
        return;
    }
    const std::string why = parsed ? "not a JSON object" : parsed.error;
    Log::Error("Preferences: cannot read " + file.string() + " (" + why +
               "), starting with empty preferences");
    KeepCorruptFile(file);
}

/// Locks the store, (re)reading the file when not loaded yet or when the data folder moved.
std::unique_lock<std::mutex> Open(Store& s) {
    std::unique_lock lock(s.mutex);
    if (!s.loaded || s.folder != Files::PersistentDataPath()) LoadLocked(s);
    return lock;
}

void SaveLocked(const Store& s) {
    const fs::path file = s.folder / kFileName;
    if (auto error = Files::WriteTextAtomic(file, DumpJson(s.values) + "\n"))
        Log::Error("Preferences: cannot save " + file.string() + ": " + *error);
}

/// The float as the double that prints with the float's own shortest digits (0.1f is
/// written "0.1", not "0.10000000149011612") and reads back as the same float.
double ShortestDouble(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

const Json* Find(const Store& s, std::string_view key) {
    auto it = s.values.find(std::string(key));
    return it == s.values.end() ? nullptr : &*it;
}

}  // namespace

namespace Preferences {

int GetInt(std::string_view key, int defaultValue) {
    Store& s = TheStore();
    auto lock = Open(s);
    const Json* v = Find(s, key);
    if (!v || !v->is_number_integer()) return defaultValue;
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                           : defaultValue;
    }
    const auto i = v->get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(i);
}

float GetFloat(std::string_view key, float defaultValue) {
    Store& s = TheStore();
    auto lock = Open(s);
    const Json* v = Find(s, key);
    if (!v || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = TheStore();
    auto lock = Open(s);
    const Json* v = Find(s, key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void SetInt(std::string_view key, int value) {
    Store& s = TheStore();
    auto lock = Open(s);
    s.values[std::string(key)] = value;
    SaveLocked(s);
}

void SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these; storing one would read back as nothing.
        Log::Error("Preferences: refusing to store a non-finite value under " + std::string(key));
        return;
    }
    Store& s = TheStore();
    auto lock = Open(s);
    s.values[std::string(key)] = ShortestDouble(value);
    SaveLocked(s);
}

void SetString(std::string_view key, std::string_view value) {
    Store& s = TheStore();
    auto lock = Open(s);
    s.values[std::string(key)] = std::string(value);
    SaveLocked(s);
}

bool HasKey(std::string_view key) {
    Store& s = TheStore();
    auto lock = Open(s);
    return Find(s, key) != nullptr;
}

void DeleteKey(std::string_view key) {
    Store& s = TheStore();
    auto lock = Open(s);
    if (s.values.erase(std::string(key)) == 0) return;
    SaveLocked(s);
}

void DeleteAll() {
    Store& s = TheStore();
    auto lock = Open(s);
    s.values = Json::object();
    SaveLocked(s);
}

void Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
}

}  // namespace Preferences

}  // namespace hb
