/*
 * Paints in two stages: Paint finds the object under the mouse and has the canvases put in order,
 * then PaintTree walks each tree recursively, an object's own behaviours before its children. The
 * placement matrix is multiplied up on the way down and handed to the painter separately, so
 * rectangles are passed without the turn. hovered_ carries the hit from Paint into the recursion,
 * and order_ is a member so that its storage is reused from frame to frame.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/input/OnScreenJoystick.h"
#include "engine/render/UiPainter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <glm/common.hpp>

#include <algorithm>

namespace Korvan::Engine {

namespace {

Rect2D ToRect(const Rect& r) { return {r.Min(), r.Max()}; }

// Relies on the anchors being numbered row by row, three columns to a row from the top left. Index
// 5 gives Middle (not below 3, but below 6) and column 5 % 3 = 2, so Right; reordering the enum
// would misplace texts.
void Alignment(TextAnchor anchor, TextStyle& style) {
    const int index = static_cast<int>(anchor);
    style.vertical = index < 3 ? VerticalAlign::Top : index < 6 ? VerticalAlign::Middle : VerticalAlign::Bottom;
    const int column = index % 3;
    style.horizontal = column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
}

}

CanvasRenderer::CanvasRenderer() { order_.reserve(Canvas::kTypicalCount); }

void CanvasRenderer::Paint(UiPainter& painter, glm::vec2 mouse) {
    // Cleared on each call, so a pointer from an earlier frame is never compared with an object of
    // this one.
    hovered_ = nullptr;
    if (mouse.x >= 0.0f && mouse.y >= 0.0f && EventSystem::Exists()) {
        const EventSystem::Hit hit = EventSystem::Current().Raycast(mouse);
        // Something that takes the hit but cannot be used leaves hovered_ null and gets no hover
        // shade.
        if (hit.interactable) hovered_ = hit.handler;
    }
    Canvas::DrawOrder(order_);
    for (const Canvas* canvas : order_) PaintTree(painter, canvas->GetSceneObject(), canvas->ScaleFactor(), glm::mat3(1.0f));
    // The painter is left with the last widget's placement; without this reset, whatever is drawn
    // next could come out turned.
    painter.SetPlacement(glm::mat3(1.0f));
}

void CanvasRenderer::PaintTree(UiPainter& painter, const SceneObject& object, float scale, const glm::mat3& above) {
    // Returning here skips the children as well.
    if (!object.ActiveInHierarchy()) return;
    glm::mat3 placement = above;
    // An object without a RectTransform draws nothing itself but hands the placement from above on
    // to its children unchanged.
    if (const RectTransform* layout = object.GetComponent<RectTransform>()) {
        const Rect2D rect = ToRect(layout->ScreenRect());
        // The event system hit-tests through the same placement, so a turned widget takes the
        // pointers inside its drawn shape.
        placement = above * layout->LocalPlacement();
        painter.SetPlacement(placement);
        // Looked up on the object itself, so a button tints its own images and not those of its
        // children.
        const Selectable* selectable = object.GetComponent<Selectable>();
        const SceneObject* focused = FocusNavigator::Focused();
        for (const auto& behaviour : object.Behaviours()) {
            if (!behaviour->IsActiveAndEnabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(behaviour.get())) {
                glm::vec4 color = image->DrawColor();
                // At most one state applies, in this order: disabled, pressed, focused, hovered. A
                // pressed button that also has the focus therefore shows the pressed shade.
                if (selectable && selectable->IsActiveAndEnabled()) {
                    const auto* button = dynamic_cast<const Button*>(selectable);
                    if (!selectable->IsInteractable()) {
                        color.a *= kDisabledAlpha;
                    } else if (button && button->IsPressed()) {
                        color = glm::vec4(glm::vec3(color) * kPressedShade, color.a);
                    } else if (focused == &object) {
                        // The keyboard's focus shows brighter than anything around it.
                        color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), kFocusLift), color.a);
                    } else if (hovered_ == &object) {
                        color = glm::vec4(glm::vec3(color) * kHoverShade, color.a);
                    }
                }
                if (image->sprite.empty()) {
                    painter.FillRect(rect, color);
                } else if (image->sprite == "rounded") {
                    // A quarter of the shorter side: a 80 by 40 rectangle gets corners of 10 px.
                    painter.FillRoundedRect(rect, std::min(rect.Width(), rect.Height()) * 0.25f, color);
                } else if (image->sprite == "circle") {
                    // Half the shorter side makes a circle of a square; a longer rectangle becomes
                    // a pill.
                    painter.FillRoundedRect(rect, std::min(rect.Width(), rect.Height()) * 0.5f, color);
                } else {
                    painter.DrawSprite(rect, image->sprite, color);
                }
            } else if (const auto* text = dynamic_cast<const Text*>(behaviour.get())) {
                TextStyle style;
                style.size = static_cast<float>(text->fontSize) * scale;
                style.wrap = true;
                Alignment(text->alignment, style);
                const glm::vec4 color = text->DrawColor();
                // Drawn before the text so that it lies beneath. Its alpha is multiplied by the
                // text's, so both fade together: 0.5 under a text at 0.4 gives 0.2.
                if (text->shadowColor.a > 0.0f) {
                    const glm::vec2 shift = text->shadowOffset * scale;
                    glm::vec4 shadow = text->shadowColor;
                    shadow.a *= color.a;
                    painter.DrawText({rect.min + shift, rect.max + shift}, text->GetText(), style, shadow);
                }
                painter.DrawText(rect, text->GetText(), style, color);
            } else if (const auto* stick = dynamic_cast<const OnScreenJoystick*>(behaviour.get())) {
                const float alpha = Widgets::GroupAlpha(object);
                const float radius = std::min(rect.Width(), rect.Height()) * 0.5f;
                const glm::vec2 centre = rect.Center();
                painter.FillRoundedRect({centre - radius, centre + radius}, radius, {1.0f, 1.0f, 1.0f, 0.18f * alpha});
                // The knob's centre travels at most radius - knob at full deflection, which keeps
                // it inside the base: for a radius of 100 the knob is 42 and the travel 58.
                const float knob = radius * 0.42f;
                // Up on the stick is up on the screen, where y grows downward.
                const glm::vec2 at = centre + glm::vec2(stick->Deflection().x, -stick->Deflection().y) * (radius - knob);
                painter.FillRoundedRect({at - knob, at + knob}, knob, {1.0f, 1.0f, 1.0f, 0.55f * alpha});
            }
        }
    }
    for (const Transform* child : object.GetTransform().Children()) PaintTree(painter, child->GetSceneObject(), scale, placement);
}

}
