#pragma once
#include <string_view>

namespace Korvan::Engine {

// Who the application is to the platform: its identifier (the package name of a store).
struct AppIdentity {
    static constexpr std::string_view kIdentifier = "io.korvan.game";
};

}
