#pragma once
#include "engine/scene/BehaviourOf.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace Korvan::Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A label: one string drawn in the widget's rectangle.
class Text final : public BehaviourOf<Text, Graphic> {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    const std::string& GetText() const { return text_; }
    // Keeps the string's storage, so a label updated every frame with a string of similar length
    // does not allocate.
    void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

    int fontSize = 24;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // A copy drawn first, shifted down and right, so that a label over the moving scene stays
    // readable on light and dark alike; alpha 0 draws none. Fades with the label.
    glm::vec4 shadowColor{0.0f};
    glm::vec2 shadowOffset{2.0f, 2.0f};  // canvas units

    static void Fields(auto& field) {
        field(&Self::text_, "text");
        field(&Self::fontSize);
        field(&Self::alignment);
        field(&Self::shadowColor);
        field(&Self::shadowOffset);
    }
    void Inspect(Readout& out) const override;

private:
    std::string text_;
};

}
