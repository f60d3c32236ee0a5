# The libraries of the browser build, under the names the desktop's find_package calls give, so
# that the layers link the same way. SDL2 and Bullet are built for emscripten by scripts/web-setup
# from Debian's source packages; the header-only libraries come through a folder of links to their
# Debian headers (the rest of /usr/include must never reach emscripten's compiler).
set(KORVAN_WEB_DEPS "$ENV{HOME}/.cache/korvan-web" CACHE PATH "Libraries built for emscripten by scripts/web-setup")

foreach(required sdl2/lib/libSDL2.a bullet/lib/libBulletDynamics.a include/glm include/stb)
    if(NOT EXISTS "${KORVAN_WEB_DEPS}/${required}")
        message(FATAL_ERROR "${KORVAN_WEB_DEPS}/${required} is missing: run scripts/web-setup")
    endif()
endforeach()

# korvan_web_library(NAME [INCLUDE dir...] [DEFINE def...] [LINK lib...])
function(korvan_web_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;DEFINE;LINK")
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} INTERFACE ${arg_INCLUDE})
    target_compile_definitions(${name} INTERFACE ${arg_DEFINE})
    target_link_libraries(${name} INTERFACE ${arg_LINK})
endfunction()

set(links "${KORVAN_WEB_DEPS}/include")
korvan_web_library(glm::glm INCLUDE ${links})
korvan_web_library(fmt::fmt INCLUDE ${links} DEFINE FMT_HEADER_ONLY)
korvan_web_library(spdlog::spdlog INCLUDE ${links} DEFINE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
korvan_web_library(nlohmann_json::nlohmann_json INCLUDE ${links})
korvan_web_library(CLI11::CLI11 INCLUDE ${links})
# Debian's stb headers sit in their own folder; the implementations are compiled into the page.
korvan_web_library(PkgConfig::STB INCLUDE ${links}/stb)
korvan_web_library(SDL2::SDL2 INCLUDE ${KORVAN_WEB_DEPS}/sdl2/include/SDL2 LINK ${KORVAN_WEB_DEPS}/sdl2/lib/libSDL2.a)
set(bullet ${KORVAN_WEB_DEPS}/bullet)
korvan_web_library(PkgConfig::BULLET INCLUDE ${bullet}/include/bullet DEFINE BT_USE_DOUBLE_PRECISION
    LINK ${bullet}/lib/libBulletDynamics.a ${bullet}/lib/libBulletCollision.a ${bullet}/lib/libLinearMath.a)
# WebGL 2 through emscripten's GL ES 3 headers, behind the desktop's epoxy include.
korvan_web_library(PkgConfig::EPOXY INCLUDE ${CMAKE_SOURCE_DIR}/web/include)
# One thread: the game runs on the browser's main thread.
korvan_web_library(Threads::Threads)

# Exceptions as WebAssembly's own, in every object and at the link.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has only <experimental/coroutine> (engine/core/Coroutine.h), which clang 14 calls
# deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The desktop's GCC holds the warnings to errors; clang here warns of a few more things (an unused
# constant, a field read only by an assertion), which it shows without stopping the page.
add_compile_options(-Wno-error)
add_link_options(-fwasm-exceptions)
