#pragma once
// The sound system with its music, dialogue and event parts.
//
// The sample tables: 1536 loaded sample slots, each a sample or an ID mapping, handed out from one
// pool of slot numbers (the loaded index); a properties record per slot; and two handlers of tables
// (sound ID to slot, file-name hash to sound ID), the permanent one of the whole run and the
// resettable one of the current level, chained so that a level lookup also finds permanent samples.
// Loads, mappings and lookups go through the current handler: the permanent one while the core
// sounds load, the resettable one from the reset point on. A level reset unloads every sample and
// mapping of the resettable handler. Sound IDs are unsigned 32-bit values.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Handle_List;
class Kelvo_Sound_Handler;
struct Kelvo_SoundProperties;

class Kelvo_Sound_System
{
public:
	static constexpr u32 kuNumLoadedSampleSlots = 1536;

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per in-game frame, after the frame is drawn.
	static void Update();

	// The properties of a loaded sound (its slot's record), or null when the ID is not loaded. The
	// pointer stays valid until the sample is unloaded.
	static Kelvo_SoundProperties* GetSoundPropertiesByID(u32 uSoundID);
	// Makes uNewSoundID play the sample of uTargetSoundID, or of the sound whose file-name hash is
	// uTargetHash when that is not 0. Nothing happens when the target is not loaded or the new ID
	// cannot be had (already known to the current handler, or no free slot).
	static void LoadSoundIDMapping(u32 uNewSoundID, u32 uTargetSoundID, u32 uTargetHash);
	// Files a new sound ID in the current handler with a slot of its own, its properties the
	// defaults: the first steps of loading a sample and of a mapping. -1 (and nothing changed) when
	// the ID is known to the current handler already, its tree is being walked, or no slot is free.
	static s32 TakeLoadedIndex(u32 uSoundID);

	// The voices of the playing sounds, handed out from two lists: the voices that take the sound
	// filter and the others. Not created yet (null).
	static Kelvo_Handle_List* s_pxPlayingSoundHandleListWithEQ;
	static Kelvo_Handle_List* s_pxPlayingSoundHandleListWithoutEQ;

private:
	static s32 FindLoadedIndex(u32 uSoundID);
	static void ResetHandler(Kelvo_Sound_Handler& rxHandler);
	static void UnloadSound(u32 uSoundID, s32 iLoadedIndex);

	static Kelvo_Sound_Handler s_xPermanentHandler;
	static Kelvo_Sound_Handler s_xResettableHandler;
	static Kelvo_Sound_Handler* s_pxCurrentHandler;
	static Kelvo_Handle_List* s_pxLoadedIndexList;
	static Kelvo_SoundProperties* s_pxSoundProperties;
};
