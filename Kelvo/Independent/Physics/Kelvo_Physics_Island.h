#pragma once
// A set of dynamic bodies linked by pairings, solved together in one step. Islands live for one step:
// the broadphase builds them while it asks for pairings, every dynamic body that takes part in the
// step ends up in exactly one (alone if it touches nothing), and the next step empties the list and
// rewinds the pool. Static and externally controlled bodies are in no island; their pairings sit in
// the island of the dynamic body they touch.
//
// Islands and nodes come from s_xMemory, a bump pool that grows instead of failing: a fixed buffer
// that ran out left bodies of a busy step without contact passes, and they fell through the floor.
// Only memory running out makes a record missing, and then the body or pairing concerned simply sits
// out that step's passes.
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island_ObjectNode.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island_PairingNode.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MemoryPool.h"

class Kelvo_Physics_Island
{
public:
	static constexpr u32 kuInitialRecords = 8192;

	Kelvo_Physics_Island_ObjectNode* m_pxObjectNode;
	Kelvo_Physics_Island_PairingNode* m_pxPairingNode;
	Kelvo_Physics_Island* m_pxNextIsland;
	// The lists' last nodes, so that a merge appends in one step.
	Kelvo_Physics_Island_ObjectNode* m_pxLastObjectNode;
	Kelvo_Physics_Island_PairingNode* m_pxLastPairingNode;

	// Empties the island list and rewinds the pool (the start of every step).
	static void ResetAll();
	// A new empty island pushed on the front of the list, or null when memory ran out.
	static Kelvo_Physics_Island* Create();
	// A new island holding only the body (a body that touches nothing).
	static void CreateForLoneObject(Kelvo_Physics_RigidBodyInstance* pxObject);

	// Pushes an object node and makes this the body's island.
	void AddObject(Kelvo_Physics_RigidBodyInstance* pxObject);
	void AddPairing(Kelvo_Physics_Pairing* pxPairing);
	// Moves every body and pairing of the other island to the end of this one's lists; the other
	// island stays on the list, empty.
	void Absorb(Kelvo_Physics_Island& rxOther);

	static Kelvo_Physics_Island* s_pxFirstIsland;
	static Kelvo_Physics_MemoryPool s_xMemory;
};
