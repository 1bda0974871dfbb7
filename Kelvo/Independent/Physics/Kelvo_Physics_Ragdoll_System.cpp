/*
 * Keeps ragdolls in a shared pool and names them by integer handles. CreateRagdoll checks its
 * inputs, takes a slot and builds the ragdoll in it, giving the slot back if the build fails, so a
 * handle it returns names a finished ragdoll. Update then steps the awake ones until
 * DestroyRagdoll or DestroyAll ends them.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_Description.h"

Kelvo_MempoolFactory_Template<Kelvo_Physics_Ragdoll> Kelvo_Physics_Ragdoll_System::s_xFactory(
	Kelvo_Physics_Ragdoll_System::kuRagdollsPerBlock, 0);

void Kelvo_Physics_Ragdoll_System::Update()
{
	s_xFactory.GetPool().ForEachInUse(
		[](int, Kelvo_Physics_Ragdoll& rxRagdoll)
		{
			// This return leaves only the lambda's call for one ragdoll; the walk goes on with the
			// next.
			if (rxRagdoll.IsAsleep())
				return;
			rxRagdoll.Update();
			rxRagdoll.CheckSleepiness();
		});
}

// The records are destroyed with their blocks, and each destructor frees its contacts and empties
// its cache.
void Kelvo_Physics_Ragdoll_System::DestroyAll() { s_xFactory.GetPool().Reset(); }

u32 Kelvo_Physics_Ragdoll_System::GetNumberOfRagdolls()
{
	u32 uCount = 0;
	s_xFactory.GetPool().ForEachInUse([&uCount](int, Kelvo_Physics_Ragdoll&) { ++uCount; });
	return uCount;
}

int Kelvo_Physics_Ragdoll_System::CreateRagdoll(Kelvo_Animation* pxAnim, const Kelvo_Physics_Ragdoll_Description* pxDesc,
												const u8* pucFlags, f32 fDampingScale)
{
	if (!pxAnim || !pxAnim->GetSkin() || !pxDesc)
	{
		// A null animation passed with a description is also reported as having no skin.
		__Kelvo_OutputToDebugger("Ragdoll: refused: %s\n", pxDesc ? "the animation has no skin" : "no description");
		return kiNoRagdoll;
	}
	if (!pxDesc->CheckAgainstSkin(*pxAnim->GetSkin()))
		return kiNoRagdoll;
	Kelvo_TrackingHandlePool<Kelvo_Physics_Ragdoll>& rxPool = s_xFactory.GetPool();
	const int iHandle = rxPool.AllocateHandle();
	Kelvo_Physics_Ragdoll* pxRagdoll = rxPool.GetElement(iHandle);
	if (pxRagdoll && pxRagdoll->Create(pxAnim, pxDesc, pucFlags, fDampingScale))
		return iHandle;
	__Kelvo_OutputToDebugger("Ragdoll: refused: %s\n", pxRagdoll ? "the animation has no pose, or memory ran out" : "no memory");
	rxPool.ReleaseHandle(iHandle);
	return kiNoRagdoll;
}

void Kelvo_Physics_Ragdoll_System::DestroyRagdoll(int iHandle)
{
	Kelvo_TrackingHandlePool<Kelvo_Physics_Ragdoll>& rxPool = s_xFactory.GetPool();
	Kelvo_Physics_Ragdoll* pxRagdoll = rxPool.GetElement(iHandle);
	if (!pxRagdoll)
		return;
	// Destroy runs while the handle still names this record; once released, the slot can be given
	// to another ragdoll.
	pxRagdoll->Destroy();
	rxPool.ReleaseHandle(iHandle);
}
