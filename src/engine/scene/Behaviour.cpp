/*
 * Runs a behaviour's hooks and owns its routines on behalf of the scene. Hooks go through Run,
 * where an exception ends in the log. StartRoutine stores a routine, advances it to its first wait
 * and gives it to the manager's scheduler only if it has not ended by then. SetEnabled changes a
 * flag and leaves what follows to the owning object.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <utility>

namespace Korvan::Engine {

Behaviour::~Behaviour() = default;

std::string Behaviour::ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Strip namespaces but keep template arguments whole.
    std::size_t cut = 0;
    // For A::Box<B::C> the first :: sets cut to 3; the second is at depth 1 and is ignored, giving
    // Box<B::C>.
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

Transform& Behaviour::GetTransform() const { return object_->GetTransform(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->RefreshBehaviour(*this);
}

Routine& Behaviour::StartRoutine(Routine routine) {
    // Held by pointer, so the reference stays valid when the body starts further routines and the
    // vector grows.
    routines_.push_back(std::make_unique<Routine>(std::move(routine)));
    Routine& started = *routines_.back();
    started.finished_ = std::make_shared<bool>(false);
    if (!object_ || !object_->IsLive() || !object_->ActiveInHierarchy() || destroyed_) {
        Log::Error("cannot start a routine on {}: the object is not active in a scene",
                   object_ ? object_->Name() : std::string("a detached behaviour"));
        // Sets the finished flag, so a co_await on the refused routine goes straight on instead of
        // waiting for ever.
        started.Stop();
        return started;
    }
    if (!started.Advance()) object_->Manager()->Routines().Add(started);
    return started;
}

void Behaviour::Run(Hook hook) {
    // Indexed by Hook, so the order must match the enum.
    static constexpr const char* kNames[] = {"Awake", "OnEnable", "Start", "Update", "FixedUpdate", "OnDisable", "OnDestroy"};
    try {
        switch (hook) {
            case Hook::Awake: Awake(); break;
            case Hook::OnEnable: OnEnable(); break;
            case Hook::Start: Start(); break;
            case Hook::Update: Update(); break;
            case Hook::FixedUpdate: FixedUpdate(); break;
            case Hook::OnDisable: OnDisable(); break;
            case Hook::OnDestroy: OnDestroy(); break;
        }
    } catch (const std::exception& e) {
        Log::Error("{} of {} on {} threw: {}", kNames[static_cast<int>(hook)], TypeName(), object_->Name(), e.what());
    } catch (...) {
        Log::Error("{} of {} on {} threw", kNames[static_cast<int>(hook)], TypeName(), object_->Name());
    }
}

// A routine that calls this is still running: its own Stop takes effect when it next suspends.
void Behaviour::StopAllRoutines() {
    for (auto& routine : routines_) routine->Stop();
}

}
