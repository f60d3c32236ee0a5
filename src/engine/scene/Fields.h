#pragma once
#include "engine/scene/ObjectRemap.h"
#include "engine/scene/Readout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

// A behaviour lists its fields once, in a static function over a visitor (see BehaviourOf):
//
//     static void Fields(auto& field) {
//         field(&Self::speed, "speed");              // copied, and shown by the console as "speed"
//         field(&Self::target);                      // copied; remapped when it points into the copied tree
//         field.Shown(&Self::holding_, "holding");   // shown only: state of a running copy
//         field.Copied(&Self::start_, &Self::Now);   // copied from what Now() says (a live body's velocity)
//     }
//
// An abstract base that kinds share (Selectable, Collider) or a mixin lists its own fields in
// `static void SharedFields(auto& field)`: BehaviourOf visits a base's first, a kind calls a
// mixin's from its Fields (`RewardReveal::SharedFields(field);`).
//
// Instantiate copies exactly the listed fields: everything else starts from its initialiser. Every
// listed pointer to a class (alone, in an array or a vector) that points into the copied tree is
// pointed at the copy; other pointers (a world, a pool) are copied as they are.
namespace Korvan::Engine::FieldVisit {

template <class T>
struct PointerList : std::false_type {};
template <class T, std::size_t N>
struct PointerList<std::array<T*, N>> : std::true_type {};
template <class T, std::size_t N>
struct PointerList<T* [N]> : std::true_type {};
template <class T, class A>
struct PointerList<std::vector<T*, A>> : std::true_type {};

template <class T>
constexpr bool kReference = std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>;

template <class T>
void Remap(T& value, const ObjectRemap& remap) {
    if constexpr (kReference<T>) {
        value = remap.Map(value);
    } else if constexpr (PointerList<T>::value) {
        for (auto& element : value) Remap(element, remap);
    }
}

template <class T>
void Collect(const T& value, std::vector<const void*>& out) {
    if constexpr (kReference<T>) {
        if (value) out.push_back(static_cast<const void*>(value));
    } else if constexpr (PointerList<T>::value) {
        for (const auto& element : value) Collect(element, out);
    }
}

template <class T>
void Show(Readout& out, const char* key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Add(key, value);
    } else if constexpr (std::is_enum_v<T>) {
        out.Add(key, static_cast<double>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_arithmetic_v<T>) {
        out.Add(key, static_cast<double>(value));
    } else {
        static_assert(std::is_convertible_v<const T&, std::string>,
                      "the console shows numbers, flags and strings: show anything else in Inspect");
        out.Add(key, std::string(value));
    }
}

template <class T>
void Assign(T& to, const T& from) {
    if constexpr (std::is_array_v<T>) {
        std::copy(std::begin(from), std::end(from), std::begin(to));
    } else {
        to = from;
    }
}

// Assigns each listed field of `to` from `from`.
template <class Owner>
struct Copy {
    Owner& to;
    const Owner& from;

    template <class T, class C>
    void operator()(T C::*member) {
        Assign(to.*member, from.*member);
    }
    template <class T, class C, std::size_t N>
    void operator()(T C::*member, const char (&)[N]) {
        Assign(to.*member, from.*member);
    }
    template <class T, class C, std::size_t N>
    void Shown(T C::*, const char (&)[N]) {}
    template <class T, class C, class Getter>
    void Copied(T C::*member, Getter getter) {
        to.*member = (from.*getter)();
    }
};

template <class Owner>
struct Repoint {
    Owner& self;
    const ObjectRemap& remap;

    template <class T, class C>
    void operator()(T C::*member) {
        Remap(self.*member, remap);
    }
    template <class T, class C, std::size_t N>
    void operator()(T C::*member, const char (&)[N]) {
        Remap(self.*member, remap);
    }
    template <class T, class C, std::size_t N>
    void Shown(T C::*, const char (&)[N]) {}
    template <class T, class C, class Getter>
    void Copied(T C::*member, Getter) {
        Remap(self.*member, remap);
    }
};

template <class Owner>
struct Gather {
    const Owner& self;
    std::vector<const void*>& out;

    template <class T, class C>
    void operator()(T C::*member) {
        Collect(self.*member, out);
    }
    template <class T, class C, std::size_t N>
    void operator()(T C::*member, const char (&)[N]) {
        Collect(self.*member, out);
    }
    template <class T, class C, std::size_t N>
    void Shown(T C::*, const char (&)[N]) {}
    template <class T, class C, class Getter>
    void Copied(T C::*member, Getter) {
        Collect(self.*member, out);
    }
};

template <class Owner>
struct Display {
    const Owner& self;
    Readout& out;

    template <class T, class C>
    void operator()(T C::*) {}
    template <class T, class C, std::size_t N>
    void operator()(T C::*member, const char (&key)[N]) {
        Show(out, key, self.*member);
    }
    template <class T, class C, std::size_t N>
    void Shown(T C::*member, const char (&key)[N]) {
        Show(out, key, self.*member);
    }
    template <class T, class C, class Getter>
    void Copied(T C::*, Getter) {}
};

// Only names a Fields specialisation, to tell a behaviour's own list from its base's.
struct Probe {
    template <class T, class C>
    void operator()(T C::*) {}
    template <class T, class C, std::size_t N>
    void operator()(T C::*, const char (&)[N]) {}
    template <class T, class C, std::size_t N>
    void Shown(T C::*, const char (&)[N]) {}
    template <class T, class C, class Getter>
    void Copied(T C::*, Getter) {}
};

}
