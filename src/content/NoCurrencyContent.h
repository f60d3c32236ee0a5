#pragma once

namespace Korvan::Common {
class NoCurrencyView;
}

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::Content {

// The no-currency notice "NoCurrencyView", centred on its parent and hidden until shown; it lets
// pointers through to the panel under it. Build it last on a canvas, so it is drawn over the rest.
class NoCurrencyContent final {
public:
    static Common::NoCurrencyView& Build(Engine::Transform& parent);
};

}
