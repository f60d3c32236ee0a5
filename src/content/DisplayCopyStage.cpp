/*
 * Keeps at most one display copy for a panel, framed to the panel's widget, and rebuilds it only
 * when the template or the widget's screen rectangle changes.
 */
#include "content/DisplayCopyStage.h"

#include "content/DisplayCopy.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace Korvan::Content {

namespace {
bool Same(const Engine::ViewportRect& a, const Engine::ViewportRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}

Engine::SceneObject* DisplayCopyStage::Present(const Engine::SceneObject& carTemplate) {
    Engine::ViewportRect viewport;
    if (frame) {
        const Engine::Rect r = frame->ScreenRect();
        // At least one pixel, so a window of zero size never divides by zero. In a 720 high window
        // a widget at y 320, 170 high, gets viewport y 1 - 490 / 720, about 0.32.
        const float width = static_cast<float>(std::max(Engine::Screen::Width(), 1));
        const float height = static_cast<float>(std::max(Engine::Screen::Height(), 1));
        // Viewports count y from the bottom edge, widgets from the top.
        viewport = {r.x / width, 1.0f - (r.y + r.height) / height, r.width / width, r.height / height};
    }
    // The same car in the same place is already there: a second end of a continued run.
    const bool alive = _stage && !_stage->IsDestroyed();
    // The reused copy keeps its visibility: if SetVisible hid it, it stays hidden, whereas a newly
    // built one is already active.
    if (alive && _template == &carTemplate && Same(viewport, _viewport)) return _car;
    // The stage is the root of car, floor and camera, so destroying it removes the whole old copy.
    if (_stage) Engine::Destroy(*_stage);
    const DisplayCopy::Parts parts = DisplayCopy::Build(carTemplate, viewport);
    _stage = parts.stage;
    _car = parts.car;
    _template = &carTemplate;
    _viewport = viewport;
    return _car;
}

void DisplayCopyStage::SetVisible(bool visible) {
    if (_stage && !_stage->IsDestroyed()) _stage->SetActive(visible);
}

void DisplayCopyStage::OnDestroy() {
    _stage = nullptr;
    _car = nullptr;
}

void DisplayCopyStage::Inspect(Engine::Readout& out) const { out.Add("showing", _stage && _stage->ActiveSelf()); }

}
