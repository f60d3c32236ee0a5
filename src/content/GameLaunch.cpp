/*
 * Maps run names to game types and back, and writes the chosen run into the static
 * GameSceneParameters. The position of a name in one list is the numeric value of its type, so
 * both directions of the lookup depend on that order.
 */
#include "content/GameLaunch.h"

#include "common/stores/CarSettings.h"
#include "common/stores/Storage.h"
#include "engine/core/Log.h"
#include "game/frame/GameSceneParameters.h"

#include <fmt/format.h>

namespace Korvan::Content {

using GameScene::Data::GameType;

const std::vector<std::string>& GameLaunch::ModeNames() {
    static const std::vector<std::string> names = {"one-way", "two-way", "time-attack", "bomb-attack", "duel"};
    return names;
}

bool GameLaunch::ParseMode(std::string_view name, GameType& out) {
    const auto& names = ModeNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            // "bomb-attack" is at index 3 and becomes the type with value 3. When no name matches,
            // out is left untouched.
            out = static_cast<GameType>(i);
            return true;
        }
    }
    return false;
}

const char* GameLaunch::ModeName(GameType type) {
    // A negative value turns into a huge index here and so also ends as "unknown".
    const auto index = static_cast<std::size_t>(type);
    return index < ModeNames().size() ? ModeNames()[index].c_str() : "unknown";
}

bool GameLaunch::Apply(GameType type, int carId, std::string& error) {
    auto& carSettings = Common::Stores::Storage::Instance().CarSettings();
    const int car = carId != 0 ? carId : carSettings.CarId();
    // The stored car is checked as well as one asked for by id. Refusing before any parameter is
    // written leaves the previous run's settings whole.
    if (!carSettings.Cars().contains(car)) {
        std::string known;
        for (const auto& entry : carSettings.GetCars()) known += fmt::format("{}{}", known.empty() ? "" : ", ", entry.id);
        error = fmt::format("--car {} names no car of the catalogue (cars: {})", car, known);
        return false;
    }
    // The ids keep catalogue order, which the rival rule receives along with the chosen car.
    std::vector<int> order;
    order.reserve(carSettings.GetCars().size());
    for (const auto& entry : carSettings.GetCars()) order.push_back(entry.id);
    GameScene::GameSceneParameters::gameType = type;
    GameScene::GameSceneParameters::carSelectedId = car;
    GameScene::GameSceneParameters::secondCarSelectedId = GameScene::GameSceneParameters::RivalCarId(order, car);
    Engine::Log::Info("launch: {} with car {} against car {}", ModeName(type), car,
                      GameScene::GameSceneParameters::secondCarSelectedId);
    return true;
}

}
