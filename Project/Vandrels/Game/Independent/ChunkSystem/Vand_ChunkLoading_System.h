#pragma once
// The game's chunks and its chunk parser. The game's own IDs are written in lower case: "plpr"
// (player profiles), "ignr" (ignored data), "plug" (player upgrades) and "stat" (game statistics),
// which level files and save blocks hold, and "lshd" (the save header), which only save blocks hold.
//
// The loader hands the parser every top-level chunk of a level file whose ID the engine's table does
// not hold. It reads the rest of such a chunk's header, gives the body to the chunk's reader and
// takes the chunk; any other chunk it leaves unread to the loader. Its in-place form takes the chunks
// that the file's buffer holds whole, whose headers the loader has read there. Runs on the thread that loads the
// file. Save blocks give their game chunks to ReadSaveChunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

struct Kelvo_Chunk_Header;
class Kelvo_Chunk_File_Stream;
class Kelvo_Chunk_Stream;

enum VAND_CHUNKID : u32
{
	VAND_CHUNK_PLAYERPROFILE = Kelvo_ChunkID("plpr"),
	VAND_CHUNK_IGNORED = Kelvo_ChunkID("ignr"),
	VAND_CHUNK_PLAYERUPGRADES = Kelvo_ChunkID("plug"),
	VAND_CHUNK_GAMESTATS = Kelvo_ChunkID("stat"),
	VAND_CHUNK_LOADSAVEHEADER = Kelvo_ChunkID("lshd"),
};

class Vand_ChunkLoading_System
{
public:
	// True for a chunk taken (its header read, its reader run); false, reading nothing, for any other.
	static bool ParseChunk(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream);
	// The same for a chunk that the file's buffer holds whole: its 16-byte header where it lies there,
	// file access standing after it. True for a chunk taken (its reader run); false, reading nothing,
	// for any other.
	static bool ParseChunkInPlace(const u8* pucHeader, int iFileHandle);
	// Runs the reader of a game chunk of a save block ("lshd", "plpr", "plug", "stat") on its body, a
	// stream that ends with the chunk; false, reading nothing, for any other ID.
	static bool ReadSaveChunk(const Kelvo_Chunk_Header& rxHeader, Kelvo_Chunk_Stream& rxBody);
};
