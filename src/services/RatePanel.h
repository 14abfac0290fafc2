#pragma once
#include "art/ArtNames.h"
#include "platform/core/Object.h"
#include "progress/UiKit.h"

namespace velmora {

// The "rate us" popup both rate prompts show (map and play screen): same panel, own text,
// own behaviour `T` wired to its yes and close buttons. Built hidden.
template <class T>
T& BuildRatePanel(GameObject* canvas, const char* name, const char* body, void (T::*yes)(),
                  void (T::*close)()) {
    namespace n = art::names;
    GameObject* root = GameObject::Create(name, canvas, false);
    ui::Image(root, "Shade", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0.55f});
    ui::Image(root, "Panel", n::kPopup, {0, 0}, {400, 320});
    // The title sits below the close button in the corner.
    ui::Text(root, "Title", "Enjoying Velmora?", {0, 62}, {340, 44}, 30, ui::kPanelTitle).bold =
        true;
    ui::Text(root, "Body", body, {0, -4}, {340, 80}, 22, ui::kPanelInk);
    auto& rate = root->AddComponent<T>();
    Handle<T> h(&rate);
    ui::Button(
        root, "Yes", n::kButtonGreen, {0, -98}, {200, 66},
        [h, yes] {
            if (h) (h.get()->*yes)();
        },
        "Rate", 30);
    ui::Button(root, "Close", n::kButtonClose, {150, 110}, {64, 64}, [h, close] {
        if (h) (h.get()->*close)();
    });
    return rate;
}

}  // namespace velmora
