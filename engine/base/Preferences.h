#pragma once
// Integers, floats and strings by key, kept in "preferences.json" in the persistent
// data folder. Every change is written at once (atomically); reads are from memory.
// An unreadable file is logged, kept aside as "preferences.json.corrupt-<UTC time>"
// and treated as empty.
//
// Each value keeps its kind: a key set with SetFloat is a float, and GetInt of it
// (or GetFloat of an int, or either of a string) answers the default. When the
// persistent data folder changes, the next call reads the new folder's file.
// A failed write is logged; the value stays in memory for this run.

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
