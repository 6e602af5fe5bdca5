#pragma once
// Integers, floats and strings by key, kept in "preferences.json" in the persistent
// data folder. Every change is written at once (atomically); reads are from memory.
// An unreadable file is logged and treated as empty.

#include <string>
#include <string_view>

namespace hb {

namespace Preferences {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Forgets what is in memory and reads the file again (after the data folder changed).
void Reload();
}  // namespace Preferences

}  // namespace hb
