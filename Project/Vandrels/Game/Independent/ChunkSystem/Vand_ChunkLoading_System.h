#pragma once
// The game's chunk parser: the loader hands it every top-level chunk whose ID the engine's table does
// not hold. The game's own IDs are written in lower case: "plpr" (player profile), "ignr" (ignored
// data), "plug" (player upgrades) and "stat" (game statistics). It reads the rest of such a chunk's
// header, gives the body to the chunk's reader and takes the chunk; any other chunk it leaves unread
// to the loader. Runs on the thread that loads the file.
//
// The profile and upgrade bodies are read by the save manager's readers; until they come the parser
// takes those chunks and the loader passes over their bodies.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

struct Kelvo_Chunk_Header;
class Kelvo_Chunk_File_Stream;

enum VAND_CHUNKID : u32
{
	VAND_CHUNK_PLAYERPROFILE = Kelvo_ChunkID("plpr"),
	VAND_CHUNK_IGNORED = Kelvo_ChunkID("ignr"),
	VAND_CHUNK_PLAYERUPGRADES = Kelvo_ChunkID("plug"),
	VAND_CHUNK_GAMESTATS = Kelvo_ChunkID("stat"),
};

class Vand_ChunkLoading_System
{
public:
	// True for a chunk taken (its header read, its reader run); false, reading nothing, for any other.
	static bool ParseChunk(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream);
};
