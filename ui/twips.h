#pragma once

#include <QRect>

namespace cluewright::ui {

// Form positions are in twips; at 96 dots per inch a pixel is 15 of them, and Qt scales
// device-independent pixels for denser screens.
constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

}  // namespace cluewright::ui
