#pragma once
// The broadphase: which bodies may touch. Two spatial hashes of body boxes: the static-object hash,
// rebuilt only when static bodies change, and the dynamic-object hash of the externally controlled
// and dynamic bodies of the current step, rebuilt every step. While the world step adds bodies it
// asks for the pairings of bodies that share a cell, the body with the lower number first, and the
// pairings put them into islands. Between steps the hashes answer whether an oriented box overlaps a
// static or a moving body; Kelvo_Physics_Broadphase_Query lists the bodies near a box.
//
// A body whose box is longer than 60 units on a side is neither hashed nor paired: the hashes'
// cells are 4 units wide, and such a body would fill thousands of them. The first time each such
// body is met, a line on the debugger output names it, so that a level author can find it.
#include "Kelvo/Independent/Physics/Kelvo_Physics_SpatialHash.h"

class Kelvo_OBB;
class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_Broadphase_System
{
public:
	static constexpr f32 kfLargestHashedSide = 60.0f;

	// Empties both hashes (each level).
	static void Reset();
	// Frees the hashes' entry memory (at exit).
	static void Shutdown();
	static void ResetStaticBroadphase() { s_xStaticHash.Reset(); }
	static void ResetDynamicBroadphase() { s_xDynamicHash.Reset(); }
	// Walks the body's cells in the hash: with bMakePairings it asks for the pairing with every other
	// body already entered in a cell it shares, and with bRememberObject it enters itself in each cell.
	static void AddObjectToStaticBroadphase(Kelvo_Physics_RigidBodyInstance* pxInstance, bool bMakePairings,
											bool bRememberObject);
	static void AddObjectToDynamicBroadphase(Kelvo_Physics_RigidBodyInstance* pxInstance, bool bMakePairings,
											 bool bRememberObject);
	// True when the box overlaps a body entered in the hash other than the one with the number given
	// (-1 for none) and not ignored.
	static bool DoesOBBIntersectStaticObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore);
	static bool DoesOBBIntersectDynamicObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore);
	// The oriented box of a body: its definition's half extents (zero without one) about its centre of
	// mass, turned as the body.
	static Kelvo_OBB GetBodyOBB(const Kelvo_Physics_RigidBodyInstance* pxInstance);
	// The axis-aligned box an oriented box fills.
	static Kelvo_Bounding_Box GetAxisAlignedBox(const Kelvo_OBB& xOBB);

	static Kelvo_Physics_SpatialHash s_xStaticHash;
	static Kelvo_Physics_SpatialHash s_xDynamicHash;

private:
	static void AddObject(Kelvo_Physics_SpatialHash& rxHash, Kelvo_Physics_RigidBodyInstance* pxInstance,
						  bool bMakePairings, bool bRememberObject);
	static bool DoesOBBIntersectObjects(Kelvo_Physics_SpatialHash& rxHash, const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore);
	// False, with the one line about the body, when it is too large to hash.
	static bool IsSmallEnoughToHash(Kelvo_Physics_RigidBodyInstance* pxInstance, f32 fLargestSide);
};
