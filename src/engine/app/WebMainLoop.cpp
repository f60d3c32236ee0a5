#ifdef __EMSCRIPTEN__
#include "engine/app/WebMainLoop.h"

#include <emscripten/emscripten.h>

namespace Korvan::Engine {

namespace {

struct Loop {
    WebMainLoop::Frame frame = nullptr;
    void* context = nullptr;
};

Loop loop;

void Tick(void*) {
    if (!loop.frame(loop.context)) emscripten_cancel_main_loop();
}

}

void WebMainLoop::Run(Frame frame, void* context) {
    loop = {frame, context};
    // 0 fps: at the display's rate through requestAnimationFrame. No simulated infinite loop, so
    // main returns normally and nothing on its stack is unwound.
    emscripten_set_main_loop_arg(Tick, nullptr, 0, false);
}

}
#endif
