/*
 * Checks that one list of members per behaviour decides what a clone receives, what the readout
 * shows and which pointers are gathered as references. Gauge lists its members in each of the ways
 * under test, and its label and moved stay out of the list. The first test clones a lone
 * behaviour, so no tree is involved. The second goes through Instantiate on a small template,
 * where pointers into the copied tree have to be redirected to the new objects.
 */
#include "ScenePrelude.h"

#include "engine/scene/Readout.h"
#include "engine/ui/Button.h"

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Korvan::Engine::Testing {

namespace {
// Every kind of entry a field list has, and one field it leaves out.
class Gauge final : public BehaviourOf<Gauge> {
public:
    static void Fields(auto& field) {
        field(&Self::limit, "limit");
        // Listed without a key, so it is copied but does not appear in the readout.
        field(&Self::parts);
        field(&Self::marks);
        field(&Self::anchor);
        field(&Self::log);
        field.Shown(&Self::reading, "reading");
        // The copy's start receives Now() of the source, here 1 + 2 = 3. As moved is not listed it
        // begins at 0 in the copy, so the copy's own Now() gives 3 too and the motion is not
        // counted twice.
        field.Copied(&Self::start, &Self::Now);
    }

    float Now() const { return start + moved; }

    float limit = 0.0f;
    std::string label;  // not listed: a copy starts without it
    int reading = 0;
    float start = 0.0f;
    float moved = 0.0f;
    std::array<Probe*, 2> parts{};
    std::vector<SceneObject*> marks;
    const Transform* anchor = nullptr;
    std::vector<int>* log = nullptr;  // no scene object: copied as it is
};

// The holder owns the clone, so the returned reference is good only while the holder lives and
// keeps it. The cast is unchecked and relies on Clone making the same kind.
const Gauge& CopyOf(const Gauge& gauge, std::unique_ptr<Behaviour>& holder) {
    holder = gauge.Clone();
    return static_cast<const Gauge&>(*holder);
}
}

using FieldsTest = SceneTest;

TEST_F(FieldsTest, ACopyTakesTheListedFieldsOnlyAndTheConsoleShowsTheKeyedOnes) {
    std::vector<int> log;
    Gauge gauge;
    gauge.limit = 7.5f;
    gauge.label = "left";
    gauge.reading = 3;
    gauge.start = 1.0f;
    gauge.moved = 2.0f;
    gauge.log = &log;
    gauge.SetEnabled(false);

    std::unique_ptr<Behaviour> holder;
    const Gauge& copy = CopyOf(gauge, holder);
    EXPECT_FLOAT_EQ(copy.limit, 7.5f);
    EXPECT_EQ(copy.label, "");
    EXPECT_EQ(copy.reading, 0) << "a shown-only field is state of the running copy";
    EXPECT_FLOAT_EQ(copy.start, 3.0f) << "a field copied through its getter takes what the getter says";
    EXPECT_EQ(copy.log, &log);
    // The enabled flag is not in Gauge's own list, yet the clone carries it over.
    EXPECT_FALSE(copy.Enabled());
    EXPECT_STREQ(copy.TypeName(), "Gauge");

    Readout out;
    gauge.ReadOut(out);
    // Two entries: limit and reading are the members listed with a key. Both come out as double,
    // though one is a float and the other an int.
    ASSERT_EQ(out.Fields().size(), 2u);
    EXPECT_EQ(std::get<double>(*out.Get("limit")), 7.5);
    EXPECT_EQ(std::get<double>(*out.Get("reading")), 3.0);

    // A shared base's list (Selectable's) is copied with the kind's own.
    Button button;
    button.interactable = false;
    button.clickVolume = 0.25f;
    const std::unique_ptr<Behaviour> buttonCopy = button.Clone();
    EXPECT_FALSE(static_cast<const Button&>(*buttonCopy).interactable);
    EXPECT_FLOAT_EQ(static_cast<const Button&>(*buttonCopy).clickVolume, 0.25f);
}

TEST_F(FieldsTest, PointersInArraysAndListsFollowTheCopyAndOthersStay) {
    SceneObject& outside = CreateObject("Outside");
    SceneObject& root = Templates::Create("Dial");
    SceneObject& needle = CreateObject("Needle", &root.GetTransform());
    SceneObject& face = CreateObject("Face", &root.GetTransform());
    Probe& needleProbe = needle.AddComponent<Probe>();
    Probe& faceProbe = face.AddComponent<Probe>();
    Gauge& gauge = root.AddComponent<Gauge>();
    gauge.parts = {&needleProbe, &faceProbe};
    // One pointer into the tree, one out of it and one null, to cover the three outcomes in a
    // single list.
    gauge.marks = {&face, &outside, nullptr};
    gauge.anchor = &needle.GetTransform();

    SceneObject& copy = Instantiate(root, nullptr);
    const Gauge& copied = *copy.GetComponent<Gauge>();
    // Children keep their order in the copy, so index 0 is the needle and index 1 the face.
    SceneObject& needleCopy = copy.GetTransform().Child(0)->GetSceneObject();
    SceneObject& faceCopy = copy.GetTransform().Child(1)->GetSceneObject();
    EXPECT_EQ(copied.parts[0], needleCopy.GetComponent<Probe>());
    EXPECT_EQ(copied.parts[1], faceCopy.GetComponent<Probe>());
    EXPECT_EQ(copied.marks, (std::vector<SceneObject*>{&faceCopy, &outside, nullptr}));
    EXPECT_EQ(copied.anchor, &needleCopy.GetTransform());

    std::vector<const void*> references;
    copied.CollectReferences(references);
    // Two parts, two marks and the anchor make five. The null mark is not counted, and log is
    // unset here.
    EXPECT_EQ(references.size(), 5u) << "every listed pointer that is set";
}

}
