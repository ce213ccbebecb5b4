// The nearest of a collection (transforms, components or Refs; ties to the earlier one), the
// nearest carrier of a component type, and averages; empty and null input are broken
// preconditions.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "ObjectScene.h"
#include "core/GameError.h"
#include "engine/scene/Reflection.h"
#include "utilities/MathSugar.h"

namespace Velk::Testing {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Utilities::MathSugar;

// Exercises the searches and averages of MathSugar on four transforms at known distances. The
// fixture places them, and single tests attach Marker or Loot components to choose which objects
// count as elements or as carriers. Closest returns an element of the collection, while
// ClosestOfType returns the component found on an element's object, or null if none carries it.
// Input that is empty or holds a null or destroyed element must throw GameError.
class Marker : public engine::Component {
    DELVE_TYPE(Marker)
};

// A second type beside Marker, so that a collection of one can be searched for carriers of the
// other.
class Loot : public engine::Component {
    DELVE_TYPE(Loot)
};

class MathSugarClosestTest : public ::testing::Test {
protected:
    // From the world origin the distances are 10 for far_, 2 for nearA_ and nearB_, and 5 for
    // middle_.
    ObjectScene objects_;
    Transform& far_ = objects_.Place("Far", {10.0f, 0.0f, 0.0f});
    Transform& nearA_ = objects_.Place("NearA", {0.0f, 2.0f, 0.0f});
    Transform& nearB_ = objects_.Place("NearB", {0.0f, 0.0f, -2.0f});  // as near as NearA
    Transform& middle_ = objects_.Place("Middle", {0.0f, 0.0f, 5.0f});
};

TEST_F(MathSugarClosestTest, PicksTheNearestTransform) {
    // The nearest to the origin stands last, so returning the first element would fail.
    const std::vector<Transform*> all{&far_, &middle_, &nearA_};
    EXPECT_EQ(MathSugar::Closest(Vector3(0.0f), all), &nearA_);
    // From here far_ is 1 away, nearA_ about 9.2 and middle_ about 10.3.
    EXPECT_EQ(MathSugar::Closest(Vector3(9.0f, 0.0f, 0.0f), all), &far_);
    // A transform can stand in for the point and is not left out of the search: at distance 0 it
    // finds itself.
    EXPECT_EQ(MathSugar::Closest(middle_, all), &middle_);
}

TEST_F(MathSugarClosestTest, EqualDistancesGoToTheEarlierElement) {
    // The same pair in both orders shows that position in the collection decides, not the object.
    EXPECT_EQ(MathSugar::Closest(Vector3(0.0f), std::vector<Transform*>{&nearA_, &nearB_}),
              &nearA_);
    EXPECT_EQ(MathSugar::Closest(Vector3(0.0f), std::vector<Transform*>{&nearB_, &nearA_}),
              &nearB_);
    // Ties after a farther first element still go to the earliest of the tied ones.
    EXPECT_EQ(MathSugar::Closest(Vector3(0.0f), std::array{&far_, &nearB_, &nearA_}), &nearB_);
}

TEST_F(MathSugarClosestTest, MeasuresComponentsAtTheirObjects) {
    Marker& nearMarker = nearB_.gameObject().AddComponent<Marker>();
    Marker& farMarker = far_.gameObject().AddComponent<Marker>();
    const std::vector<Marker*> markers{&farMarker, &nearMarker};
    EXPECT_EQ(MathSugar::Closest(Vector3(0.0f), markers), &nearMarker);
    EXPECT_EQ(&MathSugar::Closest(Vector3(0.0f), markers)->transform(), &nearB_);

    // The result has the element type of the collection, so a vector of Refs gives back a Ref.
    const std::vector<Ref<Marker>> refs{Ref<Marker>(farMarker), Ref<Marker>(nearMarker)};
    EXPECT_EQ(MathSugar::Closest(Vector3(0.0f), refs), Ref<Marker>(nearMarker));
}

TEST_F(MathSugarClosestTest, EmptyCollectionsAreBrokenPreconditions) {
    const std::vector<Transform*> none;
    EXPECT_THROW(MathSugar::Closest(Vector3(0.0f), none), GameError);
    // An empty collection throws, whereas a filled one without carriers gives null, as a later
    // test shows.
    EXPECT_THROW(MathSugar::ClosestOfType<Loot>(Vector3(0.0f), none), GameError);
    EXPECT_THROW(MathSugar::AveragePosition(none), GameError);
    // The span's element type selects the Vector3 or the Vector2 overload, which an untyped empty
    // list could not do.
    EXPECT_THROW(MathSugar::Average(std::span<const Vector3>()), GameError);
    EXPECT_THROW(MathSugar::Average(std::span<const Vector2>()), GameError);
}

TEST_F(MathSugarClosestTest, NullOrDestroyedElementsAreBrokenPreconditions) {
    // A valid first element does not excuse a null further on.
    EXPECT_THROW(MathSugar::Closest(Vector3(0.0f), std::vector<Transform*>{&far_, nullptr}),
                 GameError);
    Marker& marker = middle_.gameObject().AddComponent<Marker>();
    const std::vector<Ref<Marker>> refs{Ref<Marker>(marker)};
    // The Ref is taken while the marker lives; destroying its object and stepping the engine
    // leaves the collection with one dead element, not an empty one.
    objects_.scene().Destroy(middle_.gameObject());
    objects_.engine().Step();
    EXPECT_THROW(MathSugar::Closest(Vector3(0.0f), refs), GameError);
    EXPECT_THROW(MathSugar::AveragePosition(refs), GameError);
}

TEST_F(MathSugarClosestTest, ClosestOfTypeConsidersOnlyCarriersOfTheType) {
    Marker& farMarker = far_.gameObject().AddComponent<Marker>();
    Marker& nearMarker = nearA_.gameObject().AddComponent<Marker>();
    Marker& middleMarker = middle_.gameObject().AddComponent<Marker>();
    Loot& farLoot = far_.gameObject().AddComponent<Loot>();
    Loot& middleLoot = middle_.gameObject().AddComponent<Loot>();
    const std::vector<Marker*> markers{&farMarker, &nearMarker, &middleMarker};
    // nearMarker is closest at 2 but its object has no Loot, so it is passed over, and middle_ at
    // 5 beats far_ at 10. The Loot comes back, not the Marker that was searched.
    EXPECT_EQ(MathSugar::ClosestOfType<Loot>(Vector3(0.0f), markers), &middleLoot);
    EXPECT_EQ(MathSugar::ClosestOfType<Loot>(far_, markers), &farLoot);
    // The one element has no Loot on its object, which is a normal outcome and not an error.
    EXPECT_EQ(MathSugar::ClosestOfType<Loot>(Vector3(0.0f), std::vector<Marker*>{&nearMarker}),
              nullptr);
}

TEST_F(MathSugarClosestTest, ClosestOfTypeBreaksTiesTowardTheEarlierElement) {
    Loot& lootA = nearA_.gameObject().AddComponent<Loot>();
    Loot& lootB = nearB_.gameObject().AddComponent<Loot>();
    // Both lie at distance 2; lootB wins because it is listed first, although lootA was added
    // first.
    EXPECT_EQ(MathSugar::ClosestOfType<Loot>(Vector3(0.0f), std::vector<Loot*>{&lootB, &lootA}),
              &lootB);
}

TEST_F(MathSugarClosestTest, AveragePositionIsTheMeanOfWorldPositions) {
    const std::vector<Transform*> all{&far_, &nearA_, &nearB_, &middle_};
    // 10/4, 2/4 and (-2 + 5)/4. These quarters are exact in binary floats, so the comparison needs
    // no tolerance.
    EXPECT_EQ(MathSugar::AveragePosition(all), Vector3(2.5f, 0.5f, 0.75f));
}

TEST(MathSugarAverageTest, AverageIsTheComponentWiseMean) {
    const std::vector<Vector3> points{{1, 2, 3}, {3, 4, 5}, {-1, 0, 7}};
    // The sums are 3, 6 and 15, each divided by 3.
    EXPECT_EQ(MathSugar::Average(points), Vector3(1.0f, 2.0f, 5.0f));
    const std::array<Vector2, 2> flat{Vector2(1, -1), Vector2(2, 3)};
    // (1 + 2)/2 and (-1 + 3)/2; the input is a std::array here and a vector above.
    EXPECT_EQ(MathSugar::Average(flat), Vector2(1.5f, 1.0f));
}

}  // namespace
}  // namespace Velk::Testing
