/*
 * Records each connection with its button so that UnbindAll can disconnect it; the buttons must
 * still exist by then.
 */
#include "common/ButtonLinks.h"

#include "engine/ui/Button.h"

namespace Korvan::Common {

void ButtonLinks::Bind(Engine::Button* button, std::function<void()> action) {
    if (button) _links.push_back({button, button->onClick.Connect(std::move(action))});
}

void ButtonLinks::UnbindAll() {
    for (const Link& link : _links) link.button->onClick.Disconnect(link.handle);
    _links.clear();
}

}
