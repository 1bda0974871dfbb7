#include "Project/Quor/Core/Quor_System.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Brains/Quor_Brain.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

Kelvo_List<Quor_Brain> Quor_System::s_xBrainList;
Kelvo_Scheduler Quor_System::s_xBehaviourUpdateScheduler;
Kelvo_Scheduler Quor_System::s_xKnowledgeUpdateScheduler;
Quor_Sound_Registry* Quor_System::s_pxSoundRegistry = nullptr;

void Quor_System::Initialise()
{
	if (!s_pxSoundRegistry)
	{
		s_pxSoundRegistry = new Quor_Sound_Registry;
		s_pxSoundRegistry->Initialise();
	}
	Quor_Gamescene_AnimTemplate_System::Initialise();
	Quor_Project_Brain::DetermineLargestBehaviourSize();
	Quor_Project_Brain::InitialiseMempools();
	Quor_Project_Route_Manager::InitialiseRouteMempool();
	Quor_Knowledge_System<Quor_Knowledge>::CreateKnowledgeMempool();
	Quor_Project_Tactical_System::AllocateStaticArrays();
	Quor_Project_Brain::AddConsoleCommands();
}

// The sounds of the level that ends are not heard in the next.
void Quor_System::Reset()
{
	if (s_pxSoundRegistry)
		s_pxSoundRegistry->Clear();
}

void Quor_System::Shutdown()
{
	if (s_pxSoundRegistry)
	{
		s_pxSoundRegistry->Shutdown();
		delete s_pxSoundRegistry;
		s_pxSoundRegistry = nullptr;
	}
	Quor_Gamescene_AnimTemplate_System::Shutdown();
	Quor_Knowledge_System<Quor_Knowledge>::DestroyKnowledgeMempool();
	Quor_Project_Route_Manager::ShutdownRouteMempool();
	Quor_Project_Brain::ShutdownMempools();
	Quor_Project_Tactical_System::DeleteStaticArrays();
}

void Quor_System::PostLoadInitialise() {}

// The next node is taken before each brain runs.
void Quor_System::Update()
{
	const f32 fTimeslice = Kelvo_Timers::s_fGameTime;
	for (auto* pxNode = s_xBrainList.GetHead(); pxNode;)
	{
		auto* pxNext = pxNode->m_pxNext;
		pxNode->m_pxObject->DoPerFrameUpdate(fTimeslice);
		pxNode = pxNext;
	}
	s_xBehaviourUpdateScheduler.Update();
	s_xKnowledgeUpdateScheduler.Update();
	if (s_pxSoundRegistry)
		s_pxSoundRegistry->Update();
	Quor_Project_Tactical_System::UpdateTargetBeingAttackedTimers();
}
