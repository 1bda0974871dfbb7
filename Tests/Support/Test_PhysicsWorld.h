#pragma once
// The physics world for a test: a level's static world loaded through the real chunk loader, bodies
// made through physics-object handles, and frames run through the world's update with virtual time
// (one 60 Hz frame of game time each) or with exact game times. The world is reset when the test
// ends (tests share a process), and the time account and the virtual clock with it.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Tests/Support/Test_StaticWorld.h"

class Kelvo_Physics_RigidBodyInstance;

class Test_PhysicsWorld : public ::testing::Test
{
protected:
	Test_PhysicsWorld();
	~Test_PhysicsWorld() override;

	// A handle of the kind shaped as the collision object (kept by the caller), teleported to the
	// position (so that not even an external body is seen to move there); a dynamic body or actor is
	// woken so that it takes part at once.
	static Kelvo_Physics_Object* MakeObject(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Collision_Object& rxShape,
											const Kelvo_Vector_3& xPosition);
	static Kelvo_Physics_RigidBodyInstance& BodyOf(const Kelvo_Physics_Object* pxObject)
	{
		return *pxObject->m_pxRigidBodyInstance;
	}
	// A box of the given half extents centred on the collision object's origin.
	static Kelvo_Collision_Box Box(f32 hx, f32 hy, f32 hz) { return Kelvo_Collision_Box(-hx, hx, -hy, hy, -hz, hz); }

	// One frame of the world's update with the game time given.
	static void Frame(f32 fGameTime);
	// Frames of virtual time: the clock moves one 60 Hz frame, the frame timer measures it, and the
	// world runs the steps owed.
	static void RunVirtualFrames(u32 uFrames);
	// Exactly uSteps fixed steps, one frame of one step's game time each.
	static void RunSteps(u32 uSteps);

	Test_StaticWorld m_xWorld;

private:
	bool m_bWasVirtual;
};
