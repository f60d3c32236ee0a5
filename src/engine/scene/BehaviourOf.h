#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Korvan::Engine {

// Gives Derived its copy, its remap and the console's view of its fields from the one list it
// declares (see Fields.h): `class Horn final : public BehaviourOf<Horn>` with
// `static void Fields(auto& field) { field(&Self::clip, "clip"); }`; a behaviour with nothing to
// copy declares `static void Fields(auto&) {}`. Base is Behaviour or an abstract behaviour that
// several kinds share (`BehaviourOf<Button, Selectable>`); its list, named SharedFields so that
// a kind without a list of its own cannot pass for one, comes first.
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
    static_assert(std::is_base_of_v<Behaviour, Base>, "BehaviourOf derives from a behaviour");

public:
    std::unique_ptr<Behaviour> Clone() const override {
        auto copy = std::make_unique<Derived>();
        copy->CopyEnabled(*this);
        FieldVisit::Copy<Derived> visit{*copy, AsDerived()};
        VisitFields(visit);
        return copy;
    }
    void RemapReferences(const ObjectRemap& remap) override {
        FieldVisit::Repoint<Derived> visit{static_cast<Derived&>(*this), remap};
        VisitFields(visit);
    }
    void CollectReferences(std::vector<const void*>& out) const override {
        FieldVisit::Gather<Derived> visit{AsDerived(), out};
        VisitFields(visit);
    }
    const char* TypeName() const override {
        static const std::string name = Behaviour::ShortTypeName(typeid(Derived));
        return name.c_str();
    }

protected:
    using Self = Derived;

    BehaviourOf() = default;

    void InspectFields(Readout& out) const override {
        FieldVisit::Display<Derived> visit{AsDerived(), out};
        VisitFields(visit);
    }

private:
    const Derived& AsDerived() const { return static_cast<const Derived&>(*this); }

    template <class Visitor>
    static void VisitFields(Visitor& visit) {
        static_assert(requires(FieldVisit::Probe& probe) { Derived::Fields(probe); },
                      "a behaviour lists its fields: static void Fields(auto& field) (see Fields.h)");
        if constexpr (!std::is_same_v<Base, Behaviour>) {
            static_assert(requires(FieldVisit::Probe& probe) { Base::SharedFields(probe); },
                          "a shared base lists its fields: static void SharedFields(auto& field) (see Fields.h)");
            Base::SharedFields(visit);
        }
        Derived::Fields(visit);
    }
};

}
