#pragma once
// The world the AI benchmarks run their characters in: the entity lists, physics, the message layer
// (both ends local), the clocks at game time iFrame per update, the AI system and a square waypoint
// grid of iSide x iSide (Bench_NavGrid.h); and its teardown once the characters are deleted.
#include "Bench/Bench_NavGrid.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Quor/Core/Quor_System.h"

inline void Bench_AIWorldHandler(const Kelvo_Message*) {}

inline void Bench_StartAIWorld(f32 fFrame, int iSide)
{
	Kelvo_ClassifiedList_System::Initialise();
	Kelvo_Entity_System::Initialise();
	Kelvo_Physics_System::Reset();
	Kelvo_Network::Initialise(false, true, Bench_AIWorldHandler, Bench_AIWorldHandler, 2, 2, 1, nullptr);
	Kelvo_Timers::Reset();
	Kelvo_Timers::s_fLocalScaledTime = 0.0f;
	Kelvo_Timers::s_fGameTime = fFrame;
	Quor_System::Initialise();
	Bench_BuildNavGrid(iSide);
}

inline void Bench_StopAIWorld()
{
	Kelvo_AI_Navigation_System::s_xHandler.Reset();
	Quor_System::Shutdown();
	Kelvo_Entity_System::Reset();
	Kelvo_Physics_System::Reset();
	Kelvo_Network::Shutdown();
	Kelvo_ClassifiedList_System::Shutdown();
}
