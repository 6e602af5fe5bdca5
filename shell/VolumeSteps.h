#pragma once
// VolumeSteps: the ten steps of the settings screen's volume sliders and the mixer
// value in decibels each one stands for:
//   step  1    2    3    4   5   6   7   8  9  10
//   dB   -80  -15  -10  -5  -3  -2  -1   0  1   2
// Step 1 is silence; step 8 (0 dB) is what a fresh installation hears.

namespace hb {

class VolumeSteps {
public:
    /// The decibels of a step; anything that is not exactly one of the ten steps is -80.
    static float ToDecibels(float step);
    /// The step of a decibel value; anything that is not exactly one of the ten values is step 1.
    static float ToStep(float decibels);
};

}  // namespace hb
