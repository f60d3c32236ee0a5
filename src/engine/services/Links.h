#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// Links the game asks the system to open. A windowed run played by a person hands each to SDL's
// handler for links (no shell sees it); every other run only records them, so that tests can read
// them (the console's `links`) and nothing opens a browser.
class Links final {
public:
    static void Open(std::string_view url);
    // Every link asked for so far, oldest first, whether opened or only recorded.
    static const std::vector<std::string>& Opened() { return opened_; }
    static void SetOpensLinks(bool opens) { opens_ = opens; }
    static bool OpensLinks() { return opens_; }
    static void Reset();

private:
    static inline std::vector<std::string> opened_;
    static inline bool opens_ = false;
};

}
