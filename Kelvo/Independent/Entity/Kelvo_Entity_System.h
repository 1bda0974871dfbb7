#pragma once
// The entity system: owns every server and client entity, pairs them by GUID, updates them by
// classification and destroys what was marked at the end of the update.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Entity_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static u32 s_uNextGameGUID;	  // next GUID for an entity made at run time (from 200000)
	static u32 s_uNextClientGUID; // next client-only GUID (999 = none yet)
	static bool s_bCutsceneGUIDRange;
};
