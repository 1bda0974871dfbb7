#pragma once
// The pool of ragdolls, which the world step updates first in every step and the physics debug
// display draws. Ragdolls are pooled records addressed by handles, 16 to a block. Nothing in the game
// makes one: CreateRagdoll is there for the code that will (and for the tests and benchmarks).
#include "Kelvo/Independent/Core/Kelvo_MempoolFactory_Template.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll.h"

class Kelvo_Physics_Ragdoll_System
{
public:
	static constexpr u32 kuRagdollsPerBlock = 16;
	static constexpr int kiNoRagdoll = -1;

	// Every ragdoll that is awake takes one step and then its sleep test: block by block, within a
	// block from the last in use to the first.
	static void Update();
	// Ragdolls draw nothing.
	static void DebugRender() {}
	// Destroys every ragdoll (each freeing its contacts and emptying its cache) and frees the pool's
	// blocks.
	static void DestroyAll();
	static u32 GetNumberOfRagdolls();

	// A ragdoll of the description driving the animation's skeleton, awake, its nodes where the
	// animation's bones were last posed (see Kelvo_Physics_Ragdoll::Create); pucFlags holds one byte
	// per angular constraint (null: all 0). The animation and description must outlive it. Refused,
	// kiNoRagdoll with a line in the debugger output, for an animation without a skin or a pose, or a
	// description that does not fit the skin.
	static int CreateRagdoll(Kelvo_Animation* pxAnim, const Kelvo_Physics_Ragdoll_Description* pxDesc,
							 const u8* pucFlags, f32 fDampingScale);
	// Frees the ragdoll and its contacts; nothing for a handle not in use.
	static void DestroyRagdoll(int iHandle);
	// The ragdoll of a handle in use, else null.
	static Kelvo_Physics_Ragdoll* GetRagdoll(int iHandle) { return s_xFactory.GetPool().GetElement(iHandle); }

	static Kelvo_MempoolFactory_Template<Kelvo_Physics_Ragdoll> s_xFactory;
};
