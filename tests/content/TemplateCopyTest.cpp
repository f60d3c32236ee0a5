// Copies every tree the game scene ships (car and traffic templates, road pieces, the heads-up
// display, pause and game-over panels, a display copy) and checks each behaviour's references: one
// that pointed into the original points into the copy, one that pointed elsewhere is unchanged.
#include "GameSceneFixture.h"

#include "content/DisplayCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Korvan::Content::Testing {

namespace {
using GameScene::Data::GameType;
using Addresses = std::unordered_set<const void*>;

// Every object, transform and behaviour of a tree, by address.
void Gather(const Engine::SceneObject& object, Addresses& into) {
    into.insert(&object);
    into.insert(&object.GetTransform());
    // Casting to const void* gives the address of the whole object, so a behaviour with several
    // bases is recorded under one address whichever base it is reached through.
    for (const auto& behaviour : object.Behaviours()) into.insert(dynamic_cast<const void*>(behaviour.get()));
    for (const Engine::Transform* child : object.GetTransform().Children()) Gather(child->GetSceneObject(), into);
}

std::vector<const void*> ReferencesOf(const Engine::Behaviour& behaviour) {
    std::vector<const void*> references;
    behaviour.CollectReferences(references);
    return references;
}

// Holds the addresses of both trees and what the walk finds. Both sets must be complete before
// Pair runs, because a reference may point to any place in its tree, including one the walk has
// not reached yet.
struct Check {
    Addresses inOriginal;
    Addresses inCopy;
    std::vector<std::string> faults;
    int intoTree = 0;  // references that had to follow the copy

    // Faults are collected instead of failing at once, so a single run lists all of them, each
    // with the object's path and the behaviour's type.
    void Fault(const Engine::SceneObject& object, const Engine::Behaviour& behaviour, std::string what) {
        faults.push_back(object.Path() + " " + behaviour.TypeName() + ": " + what);
    }

    // Walks the original and its copy in step.
    void Pair(const Engine::SceneObject& original, const Engine::SceneObject& copy) {
        const auto& theirs = original.Behaviours();
        const auto& ours = copy.Behaviours();
        // Behaviours and children are matched by index, which means nothing once the counts
        // differ, so this branch is given up while its siblings are still compared.
        if (theirs.size() != ours.size() || original.GetTransform().ChildCount() != copy.GetTransform().ChildCount()) {
            faults.push_back(copy.Path() + ": the copy's shape differs");
            return;
        }
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const std::vector<const void*> before = ReferencesOf(*theirs[i]);
            const std::vector<const void*> after = ReferencesOf(*ours[i]);
            // References are matched by position as well; with unequal counts only this behaviour
            // is skipped.
            if (before.size() != after.size()) {
                Fault(copy, *ours[i], "a different number of references");
                continue;
            }
            for (std::size_t r = 0; r < after.size(); ++r) {
                // A reference into the original must land inside the copy, though its exact
                // counterpart is not checked. Anything else must be the same pointer as before;
                // that includes null, which is in neither set and so has to stay null.
                if (inOriginal.contains(before[r])) {
                    ++intoTree;
                    if (!inCopy.contains(after[r])) Fault(copy, *ours[i], "reference " + std::to_string(r) + " left the copy");
                } else if (after[r] != before[r]) {
                    Fault(copy, *ours[i], "reference " + std::to_string(r) + " outside the tree was changed");
                }
            }
        }
        for (std::size_t c = 0; c < copy.GetTransform().ChildCount(); ++c) {
            Pair(original.GetTransform().Child(c)->GetSceneObject(), copy.GetTransform().Child(c)->GetSceneObject());
        }
    }

    // A copy that was changed after copying (a display copy): nothing of it points into the original.
    void NoneInto(const Engine::SceneObject& copy) {
        // Looks at the copy alone and does not walk in step with the original, because the later
        // changes may have given the two trees different shapes.
        for (const auto& behaviour : copy.Behaviours()) {
            for (const void* reference : ReferencesOf(*behaviour)) {
                if (inOriginal.contains(reference)) Fault(copy, *behaviour, "points into the template");
            }
        }
        for (const Engine::Transform* child : copy.GetTransform().Children()) NoneInto(child->GetSceneObject());
    }
};

// Gathers both trees in full first, then compares them.
Check Copied(const Engine::SceneObject& original, const Engine::SceneObject& copy) {
    Check check;
    Gather(original, check.inOriginal);
    Gather(copy, check.inCopy);
    check.Pair(original, copy);
    return check;
}
}

class TemplateCopyTest : public GameSceneTest, public ::testing::WithParamInterface<GameType> {};

TEST_P(TemplateCopyTest, EveryShippedTreeCopiesWithItsReferencesInsideTheCopy) {
    Boot(GetParam());
    // A list of its own, filled before anything is copied, so the copies made in the loop below
    // cannot join it and be copied in turn.
    std::vector<const Engine::SceneObject*> originals(Engine::Templates::Roots().begin(), Engine::Templates::Roots().end());
    // Taken before the scene's root objects are added, so the assertion below counts templates
    // only.
    const std::size_t templates = originals.size();
    for (const Engine::SceneObject* root : app.Scenes().ActiveScene().RootObjects()) originals.push_back(root);
    ASSERT_GT(templates, 5u) << "the car and traffic templates";

    int intoTree = 0;
    for (const Engine::SceneObject* original : originals) {
        const Engine::SceneObject& copy = Engine::Instantiate(*original, nullptr);
        const Check check = Copied(*original, copy);
        intoTree += check.intoTree;
        for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
    }
    // With no reference into any tree, the checks above would pass without testing anything; this
    // total shows that they had work to do.
    EXPECT_GT(intoTree, 50) << "the trees' own references were checked";

    const Engine::SceneObject& car = *Engine::Templates::Roots().front();
    const DisplayCopy::Parts shown = DisplayCopy::Build(car, Engine::ViewportRect{});
    // A fresh check with only the original's addresses gathered, since NoneInto does not use the
    // copy's.
    Check check;
    Gather(car, check.inOriginal);
    check.NoneInto(*shown.car);
    for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

// The scene is booted anew for each of the five types, so trees that only one type builds are
// copied as well.
INSTANTIATE_TEST_SUITE_P(Types, TemplateCopyTest,
                         ::testing::Values(GameType::OneWay, GameType::TwoWay, GameType::TimeAttack, GameType::BombAttack,
                                           GameType::Multiplayer));

}
