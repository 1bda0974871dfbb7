#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

#include "Kelvo/Independent/Network/Kelvo_Network.h"

u32 Kelvo_Entity_System::s_uNextGameGUID = 200000;
u32 Kelvo_Entity_System::s_uNextClientGUID = 999;
bool Kelvo_Entity_System::s_bCutsceneGUIDRange = false;

void Kelvo_Entity_System::Initialise()
{
	s_uNextGameGUID = 200000;
	s_uNextClientGUID = 999;
	s_bCutsceneGUIDRange = false;
}

// Every entity is destroyed between levels and at exit; entities themselves come with the entity
// framework, so there is nothing to destroy yet. The client GUIDs start over with them.
void Kelvo_Entity_System::Reset() { Kelvo_Network::ResetPlayerStatus(); }

void Kelvo_Entity_System::Shutdown() { Kelvo_Network::ResetPlayerStatus(); }

// No server entity exists yet, so no entity is offered the ray.
void Kelvo_Entity_System::FindEntityInLOS(const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) {}
