#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/render/Ui.h"

namespace velmora::ui {

// Text on the cream panels: dark violet ink for the body, a brighter violet for titles. White
// would all but vanish on the cream.
inline constexpr Color kPanelInk{0.3f, 0.2f, 0.35f, 1};
inline constexpr Color kPanelTitle{0.42f, 0.18f, 0.55f, 1};

// Small builders for the screens' widgets: what a scene editor's panel layout would hold.
GameObject* CanvasRoot(std::string name, int sortingOrder);
UiImage& Image(GameObject* parent, std::string name, std::string_view picture, Vec2 pos, Vec2 size,
               Color color = {});
UiText& Text(GameObject* parent, std::string name, std::string text, Vec2 pos, Vec2 size,
             float fontSize, Color color = {}, TextAlign align = TextAlign::Center);
// An image button; the label is optional.
UiButton& Button(GameObject* parent, std::string name, std::string_view picture, Vec2 pos,
                 Vec2 size, std::function<void()> onClick, std::string label = "",
                 float fontSize = 26);

}  // namespace velmora::ui
