#pragma once
#include "engine/scene/Readout.h"

namespace Korvan::Engine {

class Behaviour;
class Canvas;
class RectTransform;
class SceneObject;

// What every widget needs to know about the objects above it: its canvas and its canvas groups.
class Widgets final {
public:
    // The outermost canvas at or above object, or nullptr.
    static Canvas* RootCanvas(const SceneObject& object);
    // Drawn: the behaviour is active and enabled, under a canvas that is too.
    static bool Visible(const Behaviour& widget);
    // The product of the enabled canvas groups' alpha at and above object.
    static float GroupAlpha(const SceneObject& object);
    // Every enabled canvas group at and above object lets its widgets act.
    static bool GroupsInteractable(const SceneObject& object);
    // Every enabled canvas group at and above object takes the pointer.
    static bool GroupsBlockRaycasts(const SceneObject& object);

    // "rect": the widget's screen rectangle {x, y, width, height} in pixels.
    static void AddRect(Readout& out, const RectTransform& rect);
    // "visible", then "rect" when the object has a RectTransform.
    static void AddCommon(Readout& out, const Behaviour& widget);
};

}
