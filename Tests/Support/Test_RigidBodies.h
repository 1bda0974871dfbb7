#pragma once
// Rigid bodies for a test: a fixture that discards every body, rest frame and pairing when the test
// ends (tests share a process), bodies of the three kinds given a box shape as the physics-object
// handle gives one, and one fixed step of a lone body driven directly, in the world step's order.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

enum Test_BodyKind
{
	TEST_BODY_DYNAMIC,
	TEST_BODY_STATIC,
	TEST_BODY_EXTERNAL
};

class Test_RigidBodies : public ::testing::Test
{
protected:
	~Test_RigidBodies() override;

	// A body of the kind, shaped as the collision object (kept by the caller), at the position.
	static Kelvo_Physics_RigidBodyInstance* MakeBody(Test_BodyKind eKind, const Kelvo_Collision_Object& rxShape,
													 const Kelvo_AVector3& xPosition);
	// A body of the kind without a shape.
	static Kelvo_Physics_RigidBodyInstance* MakeBareBody(Test_BodyKind eKind);
	// Gives the body a new definition from the collision object, replacing the old one.
	static void GiveShape(Kelvo_Physics_RigidBodyInstance* pxBody, const Kelvo_Collision_Object& rxShape);

	// One fixed step of a lone awake dynamic body, as the world step runs it: gravity into the force
	// effect, MoveBase, the contact pass, and the sleep check. bFirstOfFrame rolls the per-frame
	// flags over.
	static void Step(Kelvo_Physics_RigidBodyInstance* pxBody, bool bFirstOfFrame = true);

	// A box of the given half extents centred on the collision object's origin.
	static Kelvo_Collision_Box Box(f32 hx, f32 hy, f32 hz) { return Kelvo_Collision_Box(-hx, hx, -hy, hy, -hz, hz); }
};
