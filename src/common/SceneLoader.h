#pragma once
#include "common/SceneIndexes.h"

#include <optional>

namespace Korvan::Common {

// Every change of scene goes through the loading scene: LoadScene names the target, restores the
// time scale and the audio and opens the loading scene, whose SceneChangerView loads the target.
struct SceneLoader {
    static void LoadScene(SceneIndexes scene);
    // The target of the last LoadScene; none until the first.
    static std::optional<SceneIndexes> GetLoadScene() { return _loadScene; }

    // Back to a new process's state (tests).
    static void Reset() { _loadScene.reset(); }

private:
    static inline std::optional<SceneIndexes> _loadScene;
};

}
