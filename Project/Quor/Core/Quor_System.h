#pragma once
// The AI system: brains, behaviours, knowledge and senses of non-player characters. Every brain is in
// s_xBrainList, newest first. Once a frame, after the entities and the teleports, the system runs
// each brain's per-frame update in list order, then its two schedulers: the behaviour scheduler
// (each brain's behaviour update about every 0.1 s) and the knowledge scheduler (each game brain's
// knowledge update about every 0.2 s), then the sound registry's ageing, and last the countdowns of
// the targets being attacked in melee. Start-up makes the sound registry, the behaviour pool that
// every brain's factory draws from and the pool of knowledge records that every sense draws from,
// empties the animation template table and the targets being attacked and registers the AI's console
// variables; shutdown frees them and the templates.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_Scheduler.h"

class Quor_Brain;
class Quor_Sound_Registry;

class Quor_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once a level or a save has been loaded.
	static void PostLoadInitialise();
	// Once per in-game frame, with the frame's game time.
	static void Update();

	static Kelvo_List<Quor_Brain> s_xBrainList;
	static Kelvo_Scheduler s_xBehaviourUpdateScheduler;
	static Kelvo_Scheduler s_xKnowledgeUpdateScheduler;
	// The registry of the noises the AI hears, made at start-up; null while the AI system has made none.
	static Quor_Sound_Registry* s_pxSoundRegistry;
};
