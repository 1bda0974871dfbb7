#pragma once
// Blueprints: named parameter sets describing kinds of game objects (actors, non-player characters
// and their senses, weapons, player characters), grouped by blueprint type and looked up by (type
// hash, blueprint hash). Each BLUE chunk adds groups, the group read last standing first, so that a
// newer group hides an older one of the same type hash. A level's file holds its blueprints and is
// read again at every start of the level: the engine's reset before each level lets go of the groups
// read since start-up (the groups read before the first reset stay until Shutdown), so that loading
// levels one after the other does not pile up their blueprints. Nothing keeps a blueprint's address
// across a level (callers receive copies of its values).
//
// A BLUE chunk is read whole before any of it is kept: one that does not hold what it says (a count
// beyond the bytes left, a negative count, a string past the chunk) is refused with a line in the
// load log and adds no group.
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"

// One group of blueprints of a type.
struct BlueprintType
{
	u32 m_uTypeHashID = 0;
	Kelvo_Blueprint** m_ppxBlueprints = nullptr; // owned
	s32 m_iNumBlueprints = 0;
	BlueprintType* m_pxNext = nullptr;

	BlueprintType() = default;
	~BlueprintType();
	BlueprintType(const BlueprintType&) = delete;
	BlueprintType& operator=(const BlueprintType&) = delete;
};

class Kelvo_Blueprint_System
{
public:
	static void Initialise();
	// Destroys every blueprint and every group.
	static void Shutdown();
	// Before each level: destroys the groups read since the first reset; the first reset keeps every
	// group read so far (start-up's) from then on.
	static void Reset();
	// The first blueprint of the hash in the newest group of the type; false (and null) for none or
	// for type hash 0.
	static bool GetBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash, Kelvo_Blueprint*& rpxOut);
	// A BLUE chunk's body; false, with nothing added, when it is refused. A format version other than 0
	// reads nothing more and is no error.
	static bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);

	static BlueprintType* s_pxBlueprintTypes;
	// The first group that the resets keep (the newest read before the first reset), null for none.
	static BlueprintType* s_pxKeptTypes;
	static bool s_bResetPointSet;

private:
	static BlueprintType* ReadType(Kelvo_Chunk_Stream& rxStream);
};
