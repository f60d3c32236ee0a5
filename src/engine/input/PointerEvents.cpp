/*
 * Calls the press or release method of one object's pointer handlers and counts the calls. Down
 * and Up differ only in the lambda they give to Deliver, which walks the behaviours.
 */
#include "engine/input/PointerEvents.h"

#include "engine/input/IPointerHandler.h"
#include "engine/scene/SceneObject.h"

namespace Korvan::Engine {

namespace {

template <class Call>
int Deliver(SceneObject& object, Call call) {
    if (!object.ActiveInHierarchy()) return 0;
    int delivered = 0;
    // By index: a handler may add behaviours to its own object.
    for (std::size_t i = 0; i < object.Behaviours().size(); ++i) {
        Behaviour* behaviour = object.Behaviours()[i].get();
        // Asked as the walk reaches each behaviour, so one that an earlier handler has just
        // disabled is skipped.
        if (!behaviour->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<IPointerHandler*>(behaviour)) {
            call(*handler);
            ++delivered;
        }
    }
    return delivered;
}

}

int PointerEvents::Down(SceneObject& object) {
    return Deliver(object, [](IPointerHandler& handler) { handler.OnPointerDown(); });
}

int PointerEvents::Up(SceneObject& object) {
    return Deliver(object, [](IPointerHandler& handler) { handler.OnPointerUp(); });
}

}
