/*
 * Keeps the enabled lights without duplicates, in enabling order; when the first goes, the next
 * becomes the sun.
 */
#include "engine/render/Light.h"


#include <algorithm>

namespace Korvan::Engine {

Light* Light::Sun() { return enabled_.empty() ? nullptr : enabled_.front(); }

void Light::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Light::OnDisable() { std::erase(enabled_, this); }

}
