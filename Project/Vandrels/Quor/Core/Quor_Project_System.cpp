#include "Project/Vandrels/Quor/Core/Quor_Project_System.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Sound_Registry.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

Quor_System* Project_CreateQuorSystem()
{
	return new (std::nothrow) Quor_Project_System;
}

// The knowledge pool is made only when there is none (a tool or test may have made it first).
void Quor_Project_System::InitialiseThis()
{
	Quor_System::InitialiseThis();
	Quor_Project_Brain::DetermineLargestBehaviourSize();
	Quor_Project_Brain::InitialiseMempools();
	Quor_Project_Route_Manager::InitialiseRouteMempool();
	Quor_Knowledge_System<Quor_Knowledge>::CreateKnowledgeMempool();
	Quor_Project_Tactical_System::AllocateStaticArrays();
	Quor_Project_Brain::AddConsoleCommands();
}

// The mob-centre timer is not carried over: its period is at least a second and at least a frame,
// and with the game time stopped it never runs down.
void Quor_Project_System::UpdateThis()
{
	Quor_System::UpdateThis();
	m_fUpdateMobCentreTimer -= Kelvo_Timers::s_fGameTime;
	if (m_fUpdateMobCentreTimer <= 0.0f)
	{
		Quor_Project_Route_Manager::UpdateMobCentre();
		m_fUpdateMobCentreTimer = kfUpdateMobCentrePeriod;
	}
	Quor_Project_Tactical_System::UpdateTargetBeingAttackedTimers();
}

void Quor_Project_System::ShutdownThis()
{
	Quor_System::ShutdownThis();
	Quor_Knowledge_System<Quor_Knowledge>::DestroyKnowledgeMempool();
	Quor_Project_Route_Manager::ShutdownRouteMempool();
	Quor_Project_Brain::ShutdownMempools();
	Quor_Project_Tactical_System::DeleteStaticArrays();
}

Quor_Sound_Registry* Quor_Project_System::CreateSoundRegistry()
{
	return new (std::nothrow) Quor_Project_Sound_Registry;
}
