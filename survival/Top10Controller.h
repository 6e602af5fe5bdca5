#pragma once
// The survival map's top ten: its panel's button and the list.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace hb {

class Object;

class Top10ButtonController : public Component {
public:
    Object* top10panel = nullptr;
    void ShowPanel();
    void HidePanel();
};

/// Writes the top ten ("1. N: 40" lines joined with "\n\r") into the Text on its object,
/// when it starts and again after each reply.
class Top10Controller : public Component {
public:
    void Start() override;
    void Refresh();
    static std::string JoinLines(const std::vector<std::string>& lines);
};

}  // namespace hb
