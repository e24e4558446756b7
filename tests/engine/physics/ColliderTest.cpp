/*
 * Checks that collider types can be looked up and created by name, and that colliders know their
 * body, shape and order of creation. DescribePhysicsTypes fills the global registry; each concrete
 * type's entry then holds an addComponent function that works on a game object.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

TEST(ColliderTypes, AreRegisteredByNameWithTheirBasesAndMadeByName) {
    // Must come before the lookups, which rely on these types being registered.
    DescribePhysicsTypes();
    const TypeRegistry& registry = TypeRegistry::Global();
    const TypeInfo* collider = registry.Find("Collider");
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->addComponent);  // only the concrete shapes are made
    for (const char* name : {"BoxCollider", "SphereCollider"}) {
        const TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->IsA(*collider)) << name;
    }

    World world;
    auto& object = world.CreateGameObject("Piece");
    registry.Find("Rigidbody")->addComponent(object);
    auto& made = registry.Find("BoxCollider")->addComponent(object);
    EXPECT_EQ(registry.TypeOf(made), registry.Find("BoxCollider"));
    // The Rigidbody added by name to the same object is the one the collider finds. The cast is
    // needed because addComponent returns a more general type.
    EXPECT_EQ(static_cast<Collider&>(made).AttachedRigidbody(), object.GetComponent<Rigidbody>());
}

TEST(ColliderTypes, CreationIndicesFollowTheOrderOfCreation) {
    World world;
    auto& a = world.CreateGameObject("A").AddComponent<SphereCollider>();
    auto& b = world.CreateGameObject("B").AddComponent<BoxCollider>();
    EXPECT_LT(a.CreationIndex(), b.CreationIndex());
    EXPECT_EQ(a.Shape(), ColliderShape::Sphere);
    EXPECT_EQ(b.Shape(), ColliderShape::Box);
}
