/*
 * Passes the static entry points on to the one instance and does the framework's share of each
 * phase. The instance owns no state here: the brain list, the schedulers and the registry pointer
 * are static and outlive it. InitialiseThis and ShutdownThis are a pair, and ResetThis clears
 * between levels without undoing the start-up.
 */
#include "Project/Quor/Core/Quor_System.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Project/Quor/Brains/Quor_Brain.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AStar_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"

Quor_System* Quor_System::s_pxQuorSystem = nullptr;
bool Quor_System::s_bLoadingSave = false;
Quor_Sound_Registry* Quor_System::s_pxSoundRegistry = nullptr;
Kelvo_List<Quor_Brain> Quor_System::s_xBrainList;
Kelvo_Scheduler Quor_System::s_xBehaviourUpdateScheduler;
Kelvo_Scheduler Quor_System::s_xKnowledgeUpdateScheduler;

void Quor_System::Initialise()
{
	if (!s_pxQuorSystem)
		s_pxQuorSystem = Project_CreateQuorSystem();
	if (s_pxQuorSystem)
		s_pxQuorSystem->InitialiseThis();
}

void Quor_System::Update()
{
	if (s_pxQuorSystem)
		s_pxQuorSystem->UpdateThis();
}

void Quor_System::Reset()
{
	if (s_pxQuorSystem)
		s_pxQuorSystem->ResetThis();
}

void Quor_System::PostLoadInitialise()
{
	if (s_pxQuorSystem)
		s_pxQuorSystem->PostLoadInitialiseThis();
}

void Quor_System::Shutdown()
{
	if (!s_pxQuorSystem)
		return;
	// Before the delete, while the game's class is still whole: virtual calls made from the base
	// destructor would no longer reach its overrides.
	s_pxQuorSystem->ShutdownThis();
	delete s_pxQuorSystem;
	s_pxQuorSystem = nullptr;
}

void Quor_System::InitialiseThis()
{
	Quor_Gamescene_AnimTemplate_System::Initialise();
	s_pxSoundRegistry = CreateSoundRegistry();
	if (s_pxSoundRegistry)
		s_pxSoundRegistry->Initialise();
}

// The next node is taken before each brain runs, so that a brain may go during its own update.
void Quor_System::UpdateThis()
{
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlot, "Quor Update");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlot);
	const f32 fTimeslice = Kelvo_Timers::s_fGameTime;
	for (auto* pxNode = s_xBrainList.GetHead(); pxNode;)
	{
		// A brain may remove itself, but not the brain after it, whose node is already held here.
		auto* pxNext = pxNode->m_pxNext;
		pxNode->m_pxObject->DoPerFrameUpdate(fTimeslice);
		pxNode = pxNext;
	}
	s_xBehaviourUpdateScheduler.Update();
	s_xKnowledgeUpdateScheduler.Update();
	// After the knowledge scheduler, so that an update in this frame can still find a sound whose
	// life runs out now.
	if (s_pxSoundRegistry)
		s_pxSoundRegistry->Update();
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlot);
}

void Quor_System::ShutdownThis()
{
	if (s_pxSoundRegistry)
		s_pxSoundRegistry->Shutdown();
	// Called without a null check, since deleting null does nothing.
	DestroySoundRegistry(s_pxSoundRegistry);
	Quor_Gamescene_AnimTemplate_System::Shutdown();
	// A search made since the last reset may have built the records again.
	Quor_Gamescene_AStar_System::Release();
}

// The sounds of the level that ends are not heard in the next, and its gamescene search records go
// with its widgets (the next level's first search builds its own).
void Quor_System::ResetThis()
{
	if (s_pxSoundRegistry)
		s_pxSoundRegistry->Clear();
	Quor_Gamescene_AStar_System::Release();
}

void Quor_System::DestroySoundRegistry(Quor_Sound_Registry*& rpxRegistry)
{
	delete rpxRegistry;
	rpxRegistry = nullptr;
}
