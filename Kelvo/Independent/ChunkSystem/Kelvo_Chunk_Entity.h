#pragma once
// The entity chunk ENTI: a 24-byte header (the chunk header, the entity's GUID and classification,
// two bytes of padding) and the entity's chunk buffer: the common head of its server entity and the
// class's own data, or the class's stream data. Flags bit 0: no server entity is made from it; bit 1:
// no client entity (the buffer is the server's only).
//
// Its reader is the entity factory. It makes the server entity (where a server runs) and the client
// entity (where a client runs) of the chunk's classification, offering the chunk to the game's tables
// first (Project_Process, Project_ProcessClientEntities) and then to the engine's. A live entity of
// the same GUID blocks its side unless it allows overwriting and has the same classification. Each
// side reads the chunk buffer from its start through a bounded cursor; an entity whose creator read
// past the end is deleted at once, with a line in the load log naming the chunk's file and offset, so
// that no half-made entity updates or receives a message. Its writer stores one server entity into a
// save block.
//
// The tables are keyed by classification; their rows are filled where each class is defined
// (KELVO_REGISTER_ENTITY_CREATOR). The ENTT chunk (editing-tool data) is read past.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"

class Kelvo_BE_Cursor;
class Kelvo_ChunkSource;
class Kelvo_Entity_ChunkData;
class Kelvo_Entity_Client;
class Kelvo_Entity_Server;
class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_Entity : Kelvo_Chunk_Header
{
	static constexpr u32 HEADER_SIZE = 24;
	static constexpr u32 FLAG_NO_SERVER = 1;
	static constexpr u32 FLAG_SERVER_ONLY = 2;
	// The engine's classifications; a greater one is only ever the game's.
	static constexpr u32 LAST_ENGINE_CLASSIFICATION = 74;
	// The animated fragments' own: no table makes them (the fragment system does), but the ordered
	// walks update and draw only classified entities.
	static constexpr u16 ANIMATED_FRAGMENT_CLASSIFICATION = 75;
	// Offered to the game again where no server runs.
	static constexpr u16 CLASSIFICATION_RESENT_TO_GAME = 6;

	// A creator makes the entity from the chunk data and answers it, or null.
	typedef Kelvo_Entity_Server* (*ServerCreator)(Kelvo_Entity_ChunkData& rxData);
	typedef Kelvo_Entity_Client* (*ClientCreator)(Kelvo_Entity_ChunkData& rxData);

	Kelvo_BE<u32> Guid;
	Kelvo_BE<u16> Classification;
	u8 m_aucPadding[2];

	// The reader of a level file: the chunk body read into temporary chunk memory and made. True.
	bool Process(int iFileHandle) const;
	// The factory on the chunk buffer under the cursor (exactly the body), read from the source. True
	// whatever it made.
	bool Process(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource) const;
	// The same for a chunk that came from no file.
	bool Process(Kelvo_BE_Cursor& rxData) const;
	// The game's tables: true when the game has a creator for the classification (it has then made,
	// or tried to make, the entity).
	bool Project_Process(Kelvo_Entity_ChunkData& rxData) const;
	bool Project_ProcessClientEntities(Kelvo_Entity_ChunkData& rxData) const;

	// Writes the entity's chunk into the block when the entity can be saved (nothing when the block
	// cannot take it).
	static void Create(Kelvo_Entity_Server* pxEntity, Kelvo_ProtoSaveBlock& rxBlock);

	// The engine's tables, and the game's (filled in the game's layer).
	static Kelvo_Entity_CreatorTable<ServerCreator> s_xServerCreators;
	static Kelvo_Entity_CreatorTable<ClientCreator> s_xClientCreators;
	static Kelvo_Entity_CreatorTable<ServerCreator> s_xProjectServerCreators;
	static Kelvo_Entity_CreatorTable<ClientCreator> s_xProjectClientCreators;

private:
	// Process on the cursor and source, defined inline where the chunk's forms of Process are, as the
	// level's reader takes every entity chunk through it.
	inline bool Make(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource) const;
	void ProcessServer(const u8* pucBuffer, u32 uSize, const Kelvo_ChunkSource& rxSource) const;
	void ProcessClient(const u8* pucBuffer, u32 uSize, const Kelvo_ChunkSource& rxSource) const;
	// Deletes the entity the creator made when it read past the buffer's end or found a value it refuses
	// (either fails the cursor or the stream); says so in the load log, naming the chunk's source.
	void RefuseHalfMade(Kelvo_Entity_ChunkData& rxData, u32 uSize) const;
};
static_assert(sizeof(Kelvo_Chunk_Entity) == Kelvo_Chunk_Entity::HEADER_SIZE);

// ENTT: editing-tool data with a 32-byte header; nothing of it is read.
struct Kelvo_Chunk_Entity_ToolsData : Kelvo_Chunk_Header
{
	u8 m_aucToolsHeader[16];

	// Reads nothing and reports the chunk unprocessed; the loader skips its body.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Entity_ToolsData) == 32);
