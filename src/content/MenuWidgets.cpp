/*
 * Makes the menus' widgets out of scene objects with a RectTransform and UI components. Widget
 * places a named child on its parent, and the other makers, apart from Page, build on it: a button
 * or switch gets its Image first, then its icon, mark or caption as child objects, and last the
 * component that makes it work. Each maker returns a reference to the part that its caller has to
 * wire up.
 */
#include "content/MenuWidgets.h"

#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Korvan::Content {

using namespace Engine;

// The text is looked up at the time of the call, so a caption already set on a widget doesn't
// follow a later change of language by itself.
std::string_view MenuWidgets::Caption(std::string_view key) { return Localization::Instance().GetLocalizedString(kTable, key); }

RectTransform& MenuWidgets::Widget(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    RectTransform& rect = CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.Place(anchor, size, offset);
    return rect;
}

RectTransform& MenuWidgets::Page(const char* name, Transform& parent, bool backdrop) {
    RectTransform& rect = CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.Stretch();
    // A backdrop takes every pointer, so nothing under the page can be pressed through it.
    if (backdrop) rect.GetSceneObject().AddComponent<Image>().color = kBackdrop;
    // The caller has to switch the page on; views and widgets it adds before that land on an
    // inactive object.
    rect.GetSceneObject().SetActive(false);
    return rect;
}

Text& MenuWidgets::Label(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, int fontSize,
                         TextAnchor alignment) {
    Text& text = Widget(name, parent, anchor, size, offset).GetSceneObject().AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = kWhite;
    text.shadowColor = {0.0f, 0.0f, 0.0f, 0.55f};
    text.raycastTarget = false;
    return text;
}

namespace {

// Unlike Label, this fills the whole face, adds no shadow and leaves raycastTarget at its default.
Text& CaptionOf(RectTransform& face, std::string_view caption, int fontSize) {
    RectTransform& label = CreateObject("Label", &face.GetTransform()).AddComponent<RectTransform>();
    label.Stretch();
    Text& text = label.GetSceneObject().AddComponent<Text>();
    text.SetText(caption);
    text.fontSize = fontSize;
    text.color = MenuWidgets::kWhite;
    return text;
}

}

Engine::Button& MenuWidgets::Button(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                                    std::string_view caption, int fontSize, glm::vec4 color) {
    RectTransform& face = Widget(name, parent, anchor, size, offset);
    face.GetSceneObject().AddComponent<Image>().color = color;
    CaptionOf(face, caption, fontSize);
    return face.GetSceneObject().AddComponent<Engine::Button>();
}

Engine::Button& MenuWidgets::IconButton(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                                        const char* sprite, std::string_view caption) {
    RectTransform& face = Widget(name, parent, anchor, size, offset);
    face.GetSceneObject().AddComponent<Image>().color = kFace;
    const bool captioned = !caption.empty();
    // On a face 84 high with a caption, the icon is 42 high and starts 8.4 from the top, so it
    // ends at 50.4. Alone it is 58.8 high, with 12.6 above and below.
    const float iconSize = size.y * (captioned ? 0.5f : 0.7f);
    const float iconTop = captioned ? size.y * 0.1f : (size.y - iconSize) * 0.5f;
    Image& icon = Widget("Icon", face.GetTransform(), {0.5f, 0.0f}, {iconSize, iconSize}, {0.0f, iconTop})
                      .GetSceneObject()
                      .AddComponent<Image>();
    icon.sprite = sprite;
    icon.raycastTarget = false;
    if (captioned) {
        // On the same face the caption is 25.2 high, from about 53.8 to 79, just clear of the
        // icon, and its font size of 18.9 is cut down to 18.
        const float height = size.y * 0.3f;
        Text& text = Label("Label", face.GetTransform(), {0.5f, 1.0f}, {size.x, height}, {0.0f, -size.y * 0.06f},
                           static_cast<int>(height * 0.75f));
        text.SetText(caption);
        text.shadowColor = {};
        // Label turned this off for free-standing text; a caption on a face takes the pointer and
        // passes it to the face.
        text.raycastTarget = true;
    }
    return face.GetSceneObject().AddComponent<Engine::Button>();
}

Toggle& MenuWidgets::Switch(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                            std::string_view caption) {
    RectTransform& face = Widget(name, parent, anchor, size, offset);
    face.GetSceneObject().AddComponent<Image>().color = kFace;
    // The mark: an accent strip along the bottom edge, lit while the switch is on.
    RectTransform& mark = CreateObject("Checkmark", &face.GetTransform()).AddComponent<RectTransform>();
    // The strip is 16 units narrower than the face, 8 free at each side, so a face must be wider
    // than 16.
    mark.Place({0.5f, 1.0f}, {size.x - 16.0f, 8.0f}, {0.0f, -6.0f});
    Image& markImage = mark.GetSceneObject().AddComponent<Image>();
    markImage.color = kAccent;
    markImage.raycastTarget = false;
    CaptionOf(face, caption, static_cast<int>(size.y * 0.4f));
    Toggle& toggle = face.GetSceneObject().AddComponent<Toggle>();
    toggle.checkmark = &markImage;
    return toggle;
}

Slider& MenuWidgets::Bar(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                         glm::vec4 fillColor) {
    RectTransform& rect = Widget(name, parent, anchor, size, offset);
    Image& back = rect.GetSceneObject().AddComponent<Image>();
    back.color = {1.0f, 1.0f, 1.0f, 0.12f};
    back.raycastTarget = false;
    Slider& bar = rect.GetSceneObject().AddComponent<Slider>();
    bar.interactable = false;  // a gauge, not a control
    RectTransform& fill = CreateObject("Fill", &rect.GetTransform()).AddComponent<RectTransform>();
    Image& fillImage = fill.GetSceneObject().AddComponent<Image>();
    fillImage.color = fillColor;
    fillImage.raycastTarget = false;
    // The fill gets no placement here. The slider is given it before the value is set, so that the
    // starting zero can reach it.
    bar.fill = &fill;
    bar.SetValueWithoutNotify(0.0f);
    return bar;
}

}
