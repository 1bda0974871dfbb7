#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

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
// framework, so there is nothing to destroy yet.
void Kelvo_Entity_System::Reset() {}

void Kelvo_Entity_System::Shutdown() {}
