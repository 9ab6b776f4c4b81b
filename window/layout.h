#pragma once

namespace nubric {

// Designer units: 15 twips make one device-independent pixel.
constexpr int kTwipsPerPixel = 15;

// Left, top, width, height in twips.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

constexpr Place kClientArea{0, 0, 11610, 6690};

}  // namespace nubric
