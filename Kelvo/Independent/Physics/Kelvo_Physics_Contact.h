#pragma once
// One persistent contact of a ragdoll particle with the world, on its owner's doubly linked list.
// Contacts come from a block pool of 8 per block that exists between Initialise and Shutdown of the
// physics system; before and after, Create answers null and Destroy does nothing. Elements are raw
// storage: Create sets the broken flag and the links, the creator the rest.
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ContactVertex.h"

class Kelvo_ResizingMempool;

class Kelvo_Physics_Contact
{
public:
	static constexpr u32 kuContactsPerBlock = 8;

	Kelvo_AVector3 m_xContactPosition;
	Kelvo_Physics_RigidBody_ContactVertex m_xVertex;
	f32 m_fMaxPenetration;
	bool m_bBroken;
	// The world face touched, or the index of the body's face or edge, by the kind of contact.
	union
	{
		u32 m_uEnvironmentFaceIndex;
		u32 m_uObjectFaceIndex;
		u32 m_uObjectEdgeIndex;
	};
	Kelvo_Physics_Contact* m_pxPrev;
	Kelvo_Physics_Contact* m_pxNext;

	// Makes the pool (null when memory runs out).
	static void Initialise();
	// Before every level: frees the blocks when the first holds no contact (an empty block is freed
	// at once, so this frees nothing while any contact lives).
	static void Reset();
	// Frees every block and the pool.
	static void Shutdown();
	// Not broken and unlinked; null without a pool or memory.
	static Kelvo_Physics_Contact* Create();
	// Returns the contact to its block; nothing for null, a pointer outside the blocks, or no pool.
	static void Destroy(Kelvo_Physics_Contact* pxContact);

	static Kelvo_ResizingMempool* s_pxContactPool;
};
