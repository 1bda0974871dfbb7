#pragma once
// The pool of ragdolls, which the world step updates first in every step and the physics debug
// display draws. Ragdolls are pooled records addressed by handles, 16 to a block.
#include "Kelvo/Independent/Core/Kelvo_MempoolFactory_Template.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll.h"

class Kelvo_Physics_Ragdoll_System
{
public:
	static constexpr u32 kuRagdollsPerBlock = 16;

	// Every ragdoll that is awake takes one step and then its sleep test: block by block, within a
	// block from the last in use to the first.
	static void Update();
	// Ragdolls draw nothing.
	static void DebugRender() {}
	// Destroys every ragdoll (each emptying its cache) and frees the pool's blocks.
	static void DestroyAll();
	static u32 GetNumberOfRagdolls();

	static Kelvo_MempoolFactory_Template<Kelvo_Physics_Ragdoll> s_xFactory;
};
