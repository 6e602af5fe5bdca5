#include "shell/VolumeSteps.h"

#include <array>

namespace hb {

namespace {

struct Step {
    float step;
    float decibels;
};

constexpr std::array<Step, 10> kSteps{{
    {1.0f, -80.0f},
    {2.0f, -15.0f},
    {3.0f, -10.0f},
    {4.0f, -5.0f},
    {5.0f, -3.0f},
    {6.0f, -2.0f},
    {7.0f, -1.0f},
    {8.0f, 0.0f},
    {9.0f, 1.0f},
    {10.0f, 2.0f},
}};

constexpr float kSilence = -80.0f;
constexpr float kLowestStep = 1.0f;

}  // namespace

// Exact comparisons on purpose: the sliders move in whole steps and the stored values
// are the table's own, so anything else is a value this table never produced.
float VolumeSteps::ToDecibels(float step) {
    for (const Step& s : kSteps)
        if (s.step == step) return s.decibels;
    return kSilence;
}

float VolumeSteps::ToStep(float decibels) {
    for (const Step& s : kSteps)
        if (s.decibels == decibels) return s.step;
    return kLowestStep;
}

}  // namespace hb
