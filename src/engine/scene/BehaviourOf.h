#pragma once
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Korvan::Engine {

// Gives Derived its Clone by copy construction: `class Horn final : public BehaviourOf<Horn>`.
template <class Derived>
class BehaviourOf : public Behaviour {
public:
    std::unique_ptr<Behaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const char* TypeName() const override {
        static const std::string name = ShortTypeName(typeid(Derived));
        return name.c_str();
    }

protected:
    BehaviourOf() = default;
    BehaviourOf(const BehaviourOf&) = default;
};

}
