#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"

Kelvo_MempoolFactory_Template<Kelvo_Physics_Ragdoll> Kelvo_Physics_Ragdoll_System::s_xFactory(
	Kelvo_Physics_Ragdoll_System::kuRagdollsPerBlock, 0);

void Kelvo_Physics_Ragdoll_System::Update()
{
	s_xFactory.GetPool().ForEachInUse(
		[](int, Kelvo_Physics_Ragdoll& rxRagdoll)
		{
			if (rxRagdoll.IsAsleep())
				return;
			rxRagdoll.Update();
			rxRagdoll.CheckSleepiness();
		});
}

// The records are destroyed with their blocks, and each destructor empties its ragdoll's cache.
void Kelvo_Physics_Ragdoll_System::DestroyAll() { s_xFactory.GetPool().Reset(); }

u32 Kelvo_Physics_Ragdoll_System::GetNumberOfRagdolls()
{
	u32 uCount = 0;
	s_xFactory.GetPool().ForEachInUse([&uCount](int, Kelvo_Physics_Ragdoll&) { ++uCount; });
	return uCount;
}
