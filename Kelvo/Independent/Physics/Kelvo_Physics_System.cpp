/*
 * Holds the shared static state of the physics world and takes its subsystems through start, reset
 * and shutdown. Initialise sets gravity, starts the subsystems and registers the console names.
 * Reset empties them and, like Initialise, ends up with a fresh time account, so the next frame
 * owes no old time. Shutdown follows much the same order as Reset but finishes by releasing the
 * island memory.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Vehicle.h"

Kelvo_AVector3 Kelvo_Physics_System::s_xGravityDirection(0.0f, 1.0f, 0.0f);
f32 Kelvo_Physics_System::s_fPhysicsTime = Kelvo_Physics_System::kfDefaultTimeSlice;
f32 Kelvo_Physics_System::s_fTimeCorrectionScale = 1.0f;
u32 Kelvo_Physics_System::s_uPhysicsUpdateCount = 0;
bool Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
bool Kelvo_Physics_System::s_bStaticObjectsChanged = true;
bool Kelvo_Physics_System::s_bDisplayDebugInfo = false;
bool Kelvo_Physics_System::s_bVectorLanes = true;
bool Kelvo_Physics_System::s_bDisplayDebugEnvCaches = false;
bool Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs = false;
// Carries the remainder from frame to frame: 0.03 s of game time runs one step of 0.02 s and
// leaves about 0.01 s here.
f32 g_fTimeLeft = 0.0f;
// UpdateThread rewrites this before the steps of a frame: 10 * 0.02 * 0.02 along +Y gives (0,
// 0.004, 0).
Kelvo_AVector3 g_xRagdollForceEffect(0.0f, 0.0f, 0.0f);

namespace
{
void ResetTimeAccount()
{
	g_fTimeLeft = 0.0f;
	Kelvo_Physics_System::s_fPhysicsTime = Kelvo_Physics_System::kfDefaultTimeSlice;
	Kelvo_Physics_System::s_fTimeCorrectionScale = 1.0f;
	Kelvo_Physics_System::s_uPhysicsUpdateCount = 0;
	// RebuildStaticBroadphase does nothing while this is false, so without raising it the next
	// step would run on the hash of the previous world.
	Kelvo_Physics_System::s_bStaticObjectsChanged = true;
}

// The registry holds no vehicle of its own: its entries go, the vehicles are their owners' concern.
void FreeVehicleRegistry()
{
	// Each entry is removed while the iterator stands on it, so Next must still work once the
	// current entry has left the list.
	for (Kelvo_Hashed_List_It<Kelvo_Physics_Vehicle> xIt(Kelvo_Physics_Vehicle::s_xVehicleList); !xIt.Done(); xIt.Next())
		Kelvo_Physics_Vehicle::s_xVehicleList.Remove(xIt.GetCurrent());
}

// Deleting a pairing counts it off; the count is then 0 whatever it held.
void DeleteAllPairings()
{
	Kelvo_Physics_Pairing::DeleteAllPairings();
	Kelvo_Physics_Pairing::s_uNumberOfActivePairings = 0;
}
} // namespace

void Kelvo_Physics_System::Initialise()
{
	// Reset does not write the direction, so a changed one lasts until the next Initialise.
	s_xGravityDirection.Set(0.0f, 1.0f, 0.0f);
	Kelvo_Physics_Environment::Initialise();
	Kelvo_Physics_Contact::Initialise();
	Kelvo_Physics_RigidBodyInstance::Initialise();
	Kelvo_Physics_Pairing::s_uNumberOfActivePairings = 0;
	Kelvo_Physics_RestFrame::Initialise();
	RegisterConsoleNames();
	ResetTimeAccount();
}

// The bodies go before the rest frames, so that no body is left pointing at a freed frame; the
// pairings only count themselves off as they go, so their bodies may already be gone.
void Kelvo_Physics_System::Reset()
{
	Kelvo_Physics_Environment::Reset();
	Kelvo_Physics_RigidBodyInstance::Reset();
	DeleteAllPairings();
	Kelvo_Physics_Ragdoll_System::DestroyAll();
	Kelvo_Physics_Contact::Reset();
	FreeVehicleRegistry();
	Kelvo_Physics_Object::Reset();
	Kelvo_Physics_RestFrame::Reset();
	ResetTimeAccount();
	Kelvo_Physics_Broadphase_System::Reset();
	Kelvo_Physics_Island::ResetAll();
	Kelvo_Physics_ForceField::ResetAll();
}

void Kelvo_Physics_System::Shutdown()
{
	Kelvo_Physics_Environment::Shutdown();
	Kelvo_Physics_RigidBodyInstance::Shutdown();
	DeleteAllPairings();
	Kelvo_Physics_Ragdoll_System::DestroyAll();
	Kelvo_Physics_Contact::Shutdown();
	Kelvo_Physics_RestFrame::Shutdown();
	Kelvo_Physics_ForceField::ResetAll();
	Kelvo_Physics_Object::Reset();
	Kelvo_Physics_Broadphase_System::Shutdown();
	Kelvo_Physics_Island::ResetAll();
	// Reset leaves this memory alone because the next step builds islands again; here it goes,
	// after the islands are cleared.
	Kelvo_Physics_Island::s_xMemory.Release();
}
