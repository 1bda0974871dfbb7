#pragma once
// The AI system: the one object through which the engine drives the brains, behaviours, knowledge and
// senses of non-player characters. The framework half (this class) is abstract, with a single
// instance that the game supplies through Project_CreateQuorSystem; everything it manages is static.
//
// Every brain is in s_xBrainList, newest first. Once a frame, after the entities and the teleports,
// the system runs each brain's per-frame update in list order, then its two schedulers: the behaviour
// scheduler (each brain's behaviour update about every 0.1 s) and the knowledge scheduler (each game
// brain's knowledge update about every 0.2 s), then the sound registry's ageing; the game half adds
// its own steps after these. The registry is made at start-up by the instance; when making it fails,
// s_pxSoundRegistry stays null and every step that would use it is skipped.
//
// Every static entry point does nothing while there is no instance: before Initialise and after
// Shutdown.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_Scheduler.h"

class Quor_Brain;
class Quor_Sound_Registry;

class Quor_System
{
public:
	virtual ~Quor_System() = default;
	Quor_System(const Quor_System&) = delete;
	Quor_System& operator=(const Quor_System&) = delete;

	// Makes the instance when there is none, then initialises it.
	static void Initialise();
	// Once per in-game frame, with the frame's game time.
	static void Update();
	// Before every level: empties the sound registry only.
	static void Reset();
	// Once a level or a save has been loaded.
	static void PostLoadInitialise();
	// True while a saved game is being loaded (the game sets it around the load): the brains then keep
	// what the save holds, such as a character's place on its gamescene, instead of applying the
	// level's start settings again.
	static bool s_bLoadingSave;
	// Shuts the instance down and deletes it.
	static void Shutdown();

	static Quor_System* s_pxQuorSystem;
	// The registry of the noises the AI hears; null while the AI system has none.
	static Quor_Sound_Registry* s_pxSoundRegistry;
	static Kelvo_List<Quor_Brain> s_xBrainList;
	static Kelvo_Scheduler s_xBehaviourUpdateScheduler;
	static Kelvo_Scheduler s_xKnowledgeUpdateScheduler;

	static constexpr u32 kuProfileSlot = 29;

protected:
	Quor_System() = default;

	// The framework's start-up: the animation templates, then the sound registry.
	virtual void InitialiseThis();
	// The framework's frame: brains, the two schedulers and the registry, under kuProfileSlot.
	virtual void UpdateThis();
	// The framework's shutdown: the registry, then the animation templates.
	virtual void ShutdownThis();
	virtual void ResetThis();
	virtual void PostLoadInitialiseThis() {}
	// A new registry, or null when none could be made.
	virtual Quor_Sound_Registry* CreateSoundRegistry() = 0;
	// Deletes the registry if there is one; the pointer is null after.
	virtual void DestroySoundRegistry(Quor_Sound_Registry*& rpxRegistry);
};

// Supplied by the game: a new instance of its AI system, or null when none could be made.
Quor_System* Project_CreateQuorSystem();
