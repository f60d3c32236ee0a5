/*
 * Fills the shared sprite store with the icons and wheel slices: it stops early when every name is
 * already found, else reads the baked sheet, or draws one when that read fails, and adds each
 * picture under its name.
 */
#include "content/Icons.h"

#include "content/IconPictures.h"
#include "engine/app/Application.h"
#include "engine/app/WindowBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/render/SpriteSheet.h"

#include <string>

namespace Korvan::Content {

using namespace Engine;

std::string Icons::SegmentName(int index) { return "wheel/segment-" + std::to_string(index); }

void Icons::Register() {
    // One missing name is enough to load and add the whole sheet again, names already present
    // included.
    bool all = true;
    for (std::string_view name : kNames) all = all && Sprites::Find(name);
    for (int i = 0; i < kWheelSegments; ++i) all = all && Sprites::Find(SegmentName(i));
    if (all) return;

    SpriteSheet sheet;
    std::string why;
    if (!SpriteSheet::ReadBaked(IconPictures::kBakedFile, IconPictures::Key(), sheet, why)) {
        Log::Info("drawing the icons now, none were made for this build ({})", why);
        sheet = IconPictures::Draw();
    }
    for (auto& [name, picture] : sheet.pictures) Sprites::Add(std::move(name), std::move(picture));
}

void Icons::RegisterWhenDrawn() {
    Application* app = Application::Current();
    if (!app || !dynamic_cast<WindowBackend*>(&app->Backend())) return;
    Register();
}

}
