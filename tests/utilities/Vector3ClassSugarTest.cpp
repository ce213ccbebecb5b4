// Per-axis views of a transform: each reads and writes back the whole vector, so the other
// components stay; null targets are refused and dead ones are never touched.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "ObjectScene.h"
#include "core/GameError.h"
#include "utilities/Vector3ClassSugar.h"

namespace Velk::Testing {
namespace {

using engine::Transform;
using engine::Vector3;
using Utilities::Vector3ClassSugar;
using View = Vector3ClassSugar::Vector3Class;

// Puts four kinds of per-axis view through the same tests, one ViewCase for each kind. A case
// pairs the function that makes the view with a direct read of the matching transform property, so
// the view is checked against the transform and not against itself. The fixture's child stands
// under a turned and shifted parent, so a view that mixed up world and local values would give
// different numbers. The remaining tests cover targets that are null or have been destroyed.
constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// One view kind: how to make it and the property of the transform it stands for.
struct ViewCase {
    const char* name;
    // Takes a Ref, so a test can pass a live transform or nullptr through the same pointer.
    View (*make)(engine::Ref<Transform>);
    std::function<Vector3(const Transform&)> read;
};

void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

class Vector3ClassViewTest : public ::testing::TestWithParam<ViewCase> {
protected:
    Vector3ClassViewTest() {
        // A turned, offset parent makes world and local values differ.
        parent_.SetEulerAngles({0.0f, 90.0f, 0.0f});
        // The pose relative to the new parent is set by the next two lines. Local (1, 2, 3) then
        // lies at (8, 2, -1) in the world: the quarter turn makes it (3, 2, -1) and the parent
        // adds 5 in x.
        child_.SetParent(&parent_, false);
        child_.SetLocalPosition({1.0f, 2.0f, 3.0f});
        child_.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    }

    // Declared before the references, whose initialisers place objects through it.
    ObjectScene objects_;
    Transform& parent_ = objects_.Place("Parent", {5.0f, 0.0f, 0.0f});
    Transform& child_ = objects_.Place("Child", {0.0f, 0.0f, 0.0f});
};

TEST_P(Vector3ClassViewTest, ReadsOneComponentOfTheProperty) {
    const ViewCase& c = GetParam();
    const View view = c.make(child_);
    const Vector3 expected = c.read(child_);
    EXPECT_FLOAT_EQ(view.x(), expected.x);
    EXPECT_FLOAT_EQ(view.y(), expected.y);
    EXPECT_FLOAT_EQ(view.z(), expected.z);
}

TEST_P(Vector3ClassViewTest, WritingOneComponentKeepsTheOthers) {
    const ViewCase& c = GetParam();
    View view = c.make(child_);
    const Vector3 before = c.read(child_);
    // The writes build on each other, so each check also confirms that the earlier ones survived.
    // The values stay below 90, so that the angle views do not read back another triple for the
    // same rotation.
    view.SetX(40.0f);
    // Compared with a tolerance, because world values pass through the parent's rotation and pick
    // up rounding.
    ExpectNear(c.read(child_), {40.0f, before.y, before.z});
    view.SetY(50.0f);
    ExpectNear(c.read(child_), {40.0f, 50.0f, before.z});
    view.SetZ(60.0f);
    ExpectNear(c.read(child_), {40.0f, 50.0f, 60.0f});
}

TEST_P(Vector3ClassViewTest, NullTargetIsRefusedNamingIt) {
    try {
        // Making the view must already throw, with a message that names the argument.
        GetParam().make(nullptr);
        FAIL() << "a view of a null target was made";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("target"), std::string::npos) << error.what();
    }
}

TEST_P(Vector3ClassViewTest, ADestroyedTargetIsNeverTouched) {
    View view = GetParam().make(child_);
    objects_.scene().Destroy(child_.gameObject());
    // The view was made while the child was alive. The step lets the destruction finish, so the
    // view is left with a dead target.
    objects_.engine().Step();
    // Reading and writing both throw instead of reaching into freed memory.
    EXPECT_THROW(view.x(), std::logic_error);
    EXPECT_THROW(view.SetY(1.0f), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Vector3ClassViewTest,
    ::testing::Values(ViewCase{"position", &Vector3ClassSugar::Position,
                               [](const Transform& t) { return t.position(); }},
                      ViewCase{"local position", &Vector3ClassSugar::LocalPosition,
                               [](const Transform& t) { return t.localPosition(); }},
                      ViewCase{"euler angles", &Vector3ClassSugar::Euler,
                               [](const Transform& t) { return t.eulerAngles(); }},
                      ViewCase{"local euler angles", &Vector3ClassSugar::LocalEuler,
                               [](const Transform& t) { return t.localEulerAngles(); }}));

}  // namespace
}  // namespace Velk::Testing
