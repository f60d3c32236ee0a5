#include "engine/render/Camera.h"

#include "engine/scene/Inspection.h"

namespace Korvan::Engine {

void Camera::Inspect(Inspection& out) const {
    out.Add("fieldOfView", fieldOfView);
    out.Add("nearClipPlane", nearClipPlane);
    out.Add("farClipPlane", farClipPlane);
}

}
