/*
 * Builds canvas widgets in code, each as a new GameObject carrying one component that is filled in
 * and returned. Button is made from the other two builders: Image gives it the object and its
 * picture, Text an optional caption. The returned references are good only while their objects
 * live.
 */
#include "progress/UiKit.h"

namespace velmora::ui {

GameObject* CanvasRoot(std::string name, int sortingOrder) {
    GameObject* o = GameObject::Create(std::move(name));
    o->AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

UiImage& Image(GameObject* parent, std::string name, std::string_view picture, Vec2 pos, Vec2 size,
               Color color) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    // The position is relative to the parent, so moving a parent carries its widgets along.
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto& img = o->AddComponent<UiImage>();
    // An empty name leaves the image's picture at its default, for plain coloured areas.
    if (!picture.empty()) img.SetPicture(picture);
    img.size = size;
    img.color = color;
    return img;
}

UiText& Text(GameObject* parent, std::string name, std::string text, Vec2 pos, Vec2 size,
             float fontSize, Color color, TextAlign align) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    auto& t = o->AddComponent<UiText>();
    t.text = std::move(text);
    t.size = size;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

UiButton& Button(GameObject* parent, std::string name, std::string_view picture, Vec2 pos,
                 Vec2 size, std::function<void()> onClick, std::string label, float fontSize) {
    UiImage& img = Image(parent, std::move(name), picture, pos, size);
    auto& b = img.owner()->AddComponent<UiButton>();
    b.onClick = std::move(onClick);
    if (!label.empty()) {
        // The caption is a child centred on the button and given its full size, so it moves and
        // hides with it.
        UiText& t = Text(img.owner(), "Label", std::move(label), {0, 0}, size, fontSize);
        t.bold = true;
        t.outline = {0.1f, 0.1f, 0.2f, 0.8f};
    }
    return b;
}

}  // namespace velmora::ui
