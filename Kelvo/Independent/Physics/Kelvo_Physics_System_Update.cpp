// The time account and the fixed step of the physics world.
//
// Every sum here is single precision, as the account has always been kept: 0.5 s of game time is cut
// back step by step while more than four steps are owed and then runs three steps, leaving just under
// one step's time for the next frame.
#include <initializer_list>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Vehicle.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

// A frame with less game time than this adds nothing to the account.
const f32 kfSmallestFrameTime = 0.00001f;

// Calls fn(body) for every body of a kind list; fn may not unlink the body.
template <class Fn> void ForEachBody(Body* pxHead, Fn&& fn)
{
	for (Body* px = pxHead; px; px = px->m_pxNextInstance)
		fn(px);
}

// A body without a shape takes no part in the step until it is given one.
bool TakesPart(Body* pxBody)
{
	if (!pxBody->m_pxDefinition)
		pxBody->m_bIgnore = true;
	return !pxBody->m_bIgnore;
}
} // namespace

void Kelvo_Physics_System::Update()
{
	if (Kelvo_Timers::s_fGameTime < kfSmallestFrameTime)
		return;
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlot, "Physics");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlot);
	g_fTimeLeft += Kelvo_Timers::s_fGameTime;
	s_fPhysicsTime = kfDefaultTimeSlice;
	s_fTimeCorrectionScale = 1.0f;
	UpdateThread();
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlot);
}

// A dynamic body's collision reports gather over all the steps of a frame; an externally controlled
// body's are cleared at every step.
void Kelvo_Physics_System::UpdateThread()
{
	const f32 dt = s_fPhysicsTime;
	Kelvo_Physics_EnvironmentCache::s_uNumberOfCacheUpdates = 0;
	while (g_fTimeLeft > static_cast<f32>(kuMaxStepsPerFrame) * dt)
		g_fTimeLeft -= dt;
	g_xRagdollForceEffect = s_xGravityDirection * (kfGravityScalar * dt * dt);
	s_bFirstUpdateThisFrame = true;
	if (g_fTimeLeft >= dt)
	{
		Body::ResetAllCollisionReports();
		ForEachBody(Body::s_pxDynamicList, [](Body* px) { px->ClearCollisionReports(); });
	}
	while (g_fTimeLeft >= dt)
	{
		Step();
		s_bFirstUpdateThisFrame = false;
	}
}

void Kelvo_Physics_System::Step()
{
	g_fTimeLeft -= s_fPhysicsTime;
	++s_uPhysicsUpdateCount;
	Kelvo_Physics_Ragdoll_System::Update();
	Kelvo_Physics_Vehicle::UpdateAll();
	Kelvo_Physics_RestFrame::UpdateAll();
	Kelvo_Physics_ForceField::UpdateAll();
	Kelvo_Physics_Broadphase_System::ResetDynamicBroadphase();
	Kelvo_Physics_Island::ResetAll();
	RebuildStaticBroadphase();
	PrepareExternallyControlledBodies();
	IntegrateDynamicBodies();
	BuildIslands();
	Kelvo_Physics_Pairing::RemoveBrokenParings();
	for (Kelvo_Physics_Island* px = Kelvo_Physics_Island::s_pxFirstIsland; px; px = px->m_pxNextIsland)
		SolveIsland(px);
	Kelvo_Physics_Pairing::RemoveDeletedPairings();
}

void Kelvo_Physics_System::RebuildStaticBroadphase()
{
	if (!s_bStaticObjectsChanged)
		return;
	s_bStaticObjectsChanged = false;
	Kelvo_Physics_Broadphase_System::ResetStaticBroadphase();
	ForEachBody(Body::s_pxStaticList,
				[](Body* px)
				{
					if (!TakesPart(px))
						return;
					px->m_pxIsland = nullptr;
					Kelvo_Physics_Broadphase_System::AddObjectToStaticBroadphase(px, false, true);
				});
}

void Kelvo_Physics_System::PrepareExternallyControlledBodies()
{
	ForEachBody(Body::s_pxExternallyControlledList,
				[](Body* px)
				{
					px->ClearObstructionFlags();
					px->ClearCollisionReports();
					if (!TakesPart(px))
						return;
					px->CheckSleepStatus();
					px->m_pxIsland = nullptr;
					if (!px->m_bIgnoreDynamicObjects)
						Kelvo_Physics_Broadphase_System::AddObjectToDynamicBroadphase(px, false, true);
				});
}

void Kelvo_Physics_System::IntegrateDynamicBodies()
{
	ForEachBody(Body::s_pxDynamicList,
				[](Body* px)
				{
					if (!TakesPart(px))
						return;
					if (px->m_bActor)
						IntegrateActor(px);
					else
						IntegrateRigidBody(px);
				});
}

// An actor's jump velocity is per second; the controller moves it whatever its sleep state.
void Kelvo_Physics_System::IntegrateActor(Body* pxBody)
{
	if (pxBody->m_bFeelsGravity)
		pxBody->m_xJumpVelocity +=
			pxBody->GetGravityDirection() * (kfGravityScalar * s_fPhysicsTime * pxBody->m_fGravityScale);
	else if (pxBody->m_bActor_MoveAsVehicle)
		pxBody->m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
	pxBody->MoveActor();
}

void Kelvo_Physics_System::IntegrateRigidBody(Body* pxBody)
{
	pxBody->m_bHasAwakePartner = false;
	if (pxBody->m_bAsleep)
		return;
	if (pxBody->m_bFeelsGravity)
		pxBody->m_xForceEffect += pxBody->GetGravityDirection() *
								  (kfGravityScalar * s_fPhysicsTime * s_fPhysicsTime * pxBody->m_fGravityScale);
	pxBody->MoveBase();
	pxBody->m_xForceEffect.Set(0.0f, 0.0f, 0.0f);
}

// Bodies that ignore dynamic objects go first, before any dynamic body is in the dynamic hash, so they
// meet only static and externally controlled bodies. Every dynamic body taking part ends in an
// island, alone if it met nobody.
void Kelvo_Physics_System::BuildIslands()
{
	for (const bool bFirstPass : {true, false})
		ForEachBody(Body::s_pxDynamicList,
					[bFirstPass](Body* px)
					{
						if (px->m_bIgnore || px->m_bIgnoreDynamicObjects != bFirstPass)
							return;
						px->m_pxIsland = nullptr;
						Kelvo_Physics_Broadphase_System::AddObjectToStaticBroadphase(px, true, false);
						if (!bFirstPass)
							Kelvo_Physics_Broadphase_System::AddObjectToDynamicBroadphase(px, true, true);
						else if (!px->m_bIgnoreExternalControlObjects)
							Kelvo_Physics_Broadphase_System::AddObjectToDynamicBroadphase(px, true, false);
						if (!px->m_pxIsland)
							Kelvo_Physics_Island::CreateForLoneObject(px);
					});
}

void Kelvo_Physics_System::SolveIsland(Kelvo_Physics_Island* pxIsland)
{
	for (u32 uPass = 0; uPass < kuMaxPassesPerIsland; ++uPass)
		if (RunIslandPass(pxIsland))
			break;
	for (Kelvo_Physics_Island_ObjectNode* px = pxIsland->m_pxObjectNode; px; px = px->m_pxNextObjectNode)
	{
		Body* pxBody = px->m_pxObject;
		if (!pxBody->m_bStatic && !pxBody->m_bExternallyControlled && !pxBody->m_bActor)
			pxBody->CheckSleepStatus();
	}
}

// One contact pass; true when every pairing of the island has gone (the passes can stop).
bool Kelvo_Physics_System::RunIslandPass(Kelvo_Physics_Island* pxIsland)
{
	for (Kelvo_Physics_Island_ObjectNode* px = pxIsland->m_pxObjectNode; px; px = px->m_pxNextObjectNode)
		if (!px->m_pxObject->m_bAsleep)
			px->m_pxObject->DestroyContactClusters();
	bool bDone = true;
	for (Kelvo_Physics_Island_PairingNode* px = pxIsland->m_pxPairingNode; px; px = px->m_pxNextPairingNode)
	{
		if (!px->m_pxPairing)
			continue;
		if (px->m_pxPairing->Update())
		{
			Kelvo_Physics_Pairing::DeletePairing(px->m_pxPairing);
			px->m_pxPairing = nullptr;
		}
		else
			bDone = false;
	}
	for (Kelvo_Physics_Island_ObjectNode* px = pxIsland->m_pxObjectNode; px; px = px->m_pxNextObjectNode)
	{
		Body* pxBody = px->m_pxObject;
		if (pxBody->m_bStatic || pxBody->m_bExternallyControlled || pxBody->m_bAsleep)
			continue;
		pxBody->TestForNewContacts();
		if (bDone && pxBody->HasContacts())
			bDone = false;
	}
	return bDone;
}
