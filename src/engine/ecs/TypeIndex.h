#pragma once

namespace Korvan::Engine {

// Dense small numbers for types, one counter per Family, handed out on first use. Pools and
// cached filters are found by these numbers in plain arrays instead of by hashing.
template <class Family>
class TypeIndex final {
public:
    template <class T>
    static int Of() {
        static const int index = next_++;
        return index;
    }

private:
    static inline int next_ = 0;
};

}
