/*
 * Checks what Instantiate produces from a template or a live object: the tree, its placement, its
 * references and its lifecycle calls. MakeCar builds the template that most tests copy, and hands
 * back pointers to the template's own parts for comparison with the copy's. Lifecycle order is
 * read from the Calls() log, where the wheel's Probe leaves entries, while Wheeled records what it
 * saw in a flag instead.
 */
#include "ScenePrelude.h"

namespace Korvan::Engine::Testing {

namespace {
// A behaviour with references into its own tree and out of it, and a tuning value.
class Wheeled : public BehaviourOf<Wheeled> {
public:
    // Comparing roots is what tells the copy's wheel from the template's, since both are named
    // "Wheel". The flag is not in the field list, so a true value in a copy comes from its own
    // Awake.
    void Awake() override {
        // By Awake the whole copy exists and points at itself.
        awakeSawOwnWheel = wheel && wheel->GetSceneObject().Name() == "Wheel" &&
                           &wheel->GetTransform().Root() == &GetTransform().Root();
    }
    // The pointers cover a component, an object and a transform inside the tree, and one object
    // meant to lie outside it.
    static void Fields(auto& field) {
        field(&Self::topSpeed, "topSpeed");
        field(&Self::wheel);
        field(&Self::wheelObject);
        field(&Self::wheelTransform);
        field(&Self::outside);
    }

    float topSpeed = 0.0f;  // km/h
    Probe* wheel = nullptr;
    SceneObject* wheelObject = nullptr;
    const Transform* wheelTransform = nullptr;
    SceneObject* outside = nullptr;
    bool awakeSawOwnWheel = false;
};

// Plain pointers into the template, which own nothing.
struct CarTemplate {
    SceneObject* root;
    Wheeled* wheeled;
    Probe* wheel;
};

// Builds Car > Body > Wheel and Spare. The layer, the wheel's offset and the inactive Spare are
// there so that a copy can be checked for them. Only Wheel gets a Probe, so one waking copy logs
// exactly one Awake and one OnEnable.
CarTemplate MakeCar(SceneObject* outside) {
    SceneObject& root = Templates::Create("Car");
    root.SetLayer(9);
    SceneObject& body = CreateObject("Body", &root.GetTransform());
    SceneObject& wheelObject = CreateObject("Wheel", &body.GetTransform());
    wheelObject.GetTransform().SetLocalPosition({1, 0, 2});
    SceneObject& spare = CreateObject("Spare", &body.GetTransform());
    spare.SetActive(false);
    Probe& wheel = wheelObject.AddComponent<Probe>();
    Wheeled& wheeled = root.AddComponent<Wheeled>();
    wheeled.topSpeed = 180.0f;
    wheeled.wheel = &wheel;
    wheeled.wheelObject = &wheelObject;
    wheeled.wheelTransform = &wheelObject.GetTransform();
    wheeled.outside = outside;
    return {&root, &wheeled, &wheel};
}
}

using InstantiateTest = SceneTest;

TEST_F(InstantiateTest, TemplatesNeverRunAndCanBeSearched) {
    CarTemplate car = MakeCar(nullptr);
    app.RunFrames(2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(car.root->IsTemplate());
    EXPECT_EQ(car.root->GetScene(), nullptr);
    EXPECT_FALSE(car.root->ActiveInHierarchy());
    EXPECT_EQ(Templates::Find("Car"), car.root);
    EXPECT_EQ(Templates::Find("Bus"), nullptr);
    // The search reaches the wheel two levels down even though nothing in a template is active in
    // the hierarchy.
    EXPECT_EQ(car.root->GetComponentInChildren<Probe>(), car.wheel);
    // The template holds a Wheeled and a Probe, but neither is counted among the scenes'
    // behaviours.
    EXPECT_EQ(app.Scenes().BehaviourCount(), 0u);
}

TEST_F(InstantiateTest, CopyIsADeepActiveCopyWithReferencesRemapped) {
    SceneObject& marker = CreateObject("Marker");
    CarTemplate car = MakeCar(&marker);
    const glm::quat turned = Transform::FromEuler({0, 180, 0});
    SceneObject& copy = Instantiate(*car.root, glm::vec3(0, 0, 50), turned);

    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(copy.GetScene(), &app.Scenes().ActiveScene());
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.Name(), "Car");
    EXPECT_EQ(copy.Layer(), 9);
    // Exactly one match also shows that the template's own wheel is not found through the scene.
    ASSERT_EQ(app.Scenes().ActiveScene().Find("Car/Body/Wheel").size(), 1u);
    ASSERT_EQ(app.Scenes().ActiveScene().Find("Spare").size(), 1u);
    // The copy's root is active, while Spare keeps the inactive flag it had in the template.
    EXPECT_FALSE(app.Scenes().ActiveScene().Find("Spare")[0]->ActiveSelf());

    Wheeled* w = copy.GetComponent<Wheeled>();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w, car.wheeled);
    EXPECT_FLOAT_EQ(w->topSpeed, 180.0f);
    SceneObject* wheelCopy = app.Scenes().ActiveScene().Find("Wheel")[0];
    EXPECT_EQ(w->wheel, wheelCopy->GetComponent<Probe>());
    EXPECT_EQ(w->wheelObject, wheelCopy);
    EXPECT_EQ(w->wheelTransform, &wheelCopy->GetTransform());
    EXPECT_EQ(w->outside, &marker);  // outside the tree: left alone
    EXPECT_TRUE(w->awakeSawOwnWheel);
    // Placed as asked: the wheel at local (1,0,2) of a car turned round at z 50.
    const glm::vec3 wheelAt = wheelCopy->GetTransform().Position();
    // Half a turn about y takes (1, 0, 2) to (-1, 0, -2), and adding (0, 0, 50) gives (-1, 0, 48).
    EXPECT_NEAR(wheelAt.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wheelAt.z, 48.0f, 1e-4f);
    // The template is untouched.
    EXPECT_EQ(car.wheeled->wheel, car.wheel);
    EXPECT_FALSE(car.wheeled->awakeSawOwnWheel);
    // One pair of calls, from the copy's wheel; the template's wheel adds none.
    EXPECT_EQ(Calls(), (Calls_t{"Wheel:Awake", "Wheel:OnEnable"}));
}

TEST_F(InstantiateTest, TemplateChangesReachLaterCopiesOnly) {
    CarTemplate car = MakeCar(nullptr);
    // The quaternion is given with w first, so this is no rotation at all.
    SceneObject& before = Instantiate(*car.root, glm::vec3(0), glm::quat(1, 0, 0, 0));
    car.wheeled->topSpeed = 240.0f;  // an engine upgrade
    // Changed only after the first copy was made, so the two copies must differ in both speed and
    // enabled state.
    car.wheeled->SetEnabled(false);
    SceneObject& after = Instantiate(*car.root, glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(before.GetComponent<Wheeled>()->topSpeed, 180.0f);
    EXPECT_FLOAT_EQ(after.GetComponent<Wheeled>()->topSpeed, 240.0f);
    EXPECT_FALSE(after.GetComponent<Wheeled>()->Enabled());
    EXPECT_TRUE(before.GetComponent<Wheeled>()->Enabled());
}

TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPlacement) {
    CarTemplate car = MakeCar(nullptr);
    car.root->GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject& holder = CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    holder.SetActive(false);
    // This overload takes no position. The template's local (0, 1, 0) is kept under the holder at
    // (10, 0, 0), which puts the copy at (10, 1, 0) in the world.
    SceneObject& copy = Instantiate(*car.root, &holder.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_NEAR(copy.GetTransform().Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(copy.GetTransform().Position().y, 1.0f, 1e-5f);
    // The copy's own flag is on; it is the holder that keeps it inactive in the hierarchy.
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_TRUE(Calls().empty());  // under an inactive parent nothing wakes yet
    // Switching the holder on delivers the Awake that was held back, followed by OnEnable.
    holder.SetActive(true);
    EXPECT_EQ(Calls(), (Calls_t{"Wheel:Awake", "Wheel:OnEnable"}));

    // Copying a live scene object copies its state as it is, not its lifecycle.
    Calls().clear();
    // The source has already woken, yet its copy gets an Awake and OnEnable of its own. A null
    // parent makes the copy a root object.
    SceneObject& again = Instantiate(copy, nullptr);
    EXPECT_EQ(again.GetTransform().Parent(), nullptr);
    EXPECT_EQ(Calls(), (Calls_t{"Wheel:Awake", "Wheel:OnEnable"}));
    // Copying a live object registers no new template, so Car is still the only one.
    EXPECT_EQ(Templates::Count(), 1u);
}

TEST_F(InstantiateTest, ACopyUnderTheOriginalCopiesTheTreeAsItWas) {
    SceneObject& root = CreateObject("Root");
    CreateObject("Leaf", &root.GetTransform());
    // The copy becomes a child of the very tree being copied, so it must not end up inside itself.
    // It gets Leaf alone, while the original then has two children: Leaf and the copy.
    SceneObject& copy = Instantiate(root, &root.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &root.GetTransform());
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(copy.GetTransform().Child(0)->GetSceneObject().Name(), "Leaf");
    EXPECT_EQ(root.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(app.Scenes().ActiveScene().RootObjects().size(), 1u);
}

TEST_F(InstantiateTest, TemplatesAreNotDestroyedOrMixedWithSceneObjects) {
    CarTemplate car = MakeCar(nullptr);
    SceneObject& object = CreateObject("A");
    std::vector<std::string> errors;
    // The listener holds a reference to the local errors list, so it has to be removed before the
    // test ends.
    Log::SetListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    // Destroying the template, keeping it across loads and parenting a scene object under it are
    // each refused, which gives the three errors counted below.
    Destroy(*car.root);
    DontDestroyOnLoad(*car.root);
    object.GetTransform().SetParent(&car.root->GetTransform());
    Log::SetListener(nullptr);
    // A frame runs before the checks, so that a removal put off until later in the frame would
    // show up too.
    app.RunFrame();
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(Templates::Find("Car"), car.root);
    EXPECT_EQ(object.GetTransform().Parent(), nullptr);
}

}
