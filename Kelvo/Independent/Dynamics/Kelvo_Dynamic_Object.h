#pragma once
// An object of the legacy dynamics layer: its typed handle, pose and box, the longest move it may
// make at once, its collision object, sixteen one-bit flags and the polygon flags it ignores. The
// layer keeps pools of four kinds (dynamic, pusher, static and externally controlled objects) but
// nothing in this program creates one; particle movement reads the polygon flags of the object being
// moved when there is one.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_Collision_Object;

class Kelvo_Dynamic_Object
{
public:
	// The flag word, from its top bit down.
	static constexpr u16 kusHasHitSomething = 0x8000;
	static constexpr u16 kusIsInContactWithFloor = 0x4000;
	static constexpr u16 kusWasInContactWithFloor = 0x2000;
	static constexpr u16 kusIsInContactWithNearlyFloor = 0x1000;
	static constexpr u16 kusIsInContactWithWall = 0x0800;
	static constexpr u16 kusIgnore = 0x0400;
	static constexpr u16 kusCanClimbStairs = 0x0200;
	static constexpr u16 kusOnlyCollideWithEnvironment = 0x0100;
	static constexpr u16 kusPerPolyCollision = 0x0080;
	static constexpr u16 kusUseRotatedBB = 0x0040;
	static constexpr u16 kusBlockWaypoints = 0x0020;
	static constexpr u16 kusExcludeFromMainUpdate = 0x0010;
	static constexpr u16 kusCollisionGroup1 = 0x0008;
	static constexpr u16 kusFeelsGravity = 0x0004;
	static constexpr u16 kusWentUpStep = 0x0002;
	static constexpr u16 kusUnusedDynObjFlags = 0x0001;

	s32 m_iTypedHandle = -1;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Matrix_3x3 m_xOrientation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	Kelvo_Bounding_Box m_xBoundingBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	f32 m_fMaxDistanceAllowedInSingleMove = 0.0f;
	Kelvo_Collision_Object* m_pxCollisionObject = nullptr;
	u16 m_usFlags = 0;
	u16 m_usIgnorePolyFlags = 0;

	bool GetFlag(u16 usFlag) const { return (m_usFlags & usFlag) != 0; }
	void SetFlag(u16 usFlag, bool bOn) { m_usFlags = bOn ? u16(m_usFlags | usFlag) : u16(m_usFlags & ~usFlag); }
};
