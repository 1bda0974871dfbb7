#pragma once
// The base of every server entity (game logic): filed by its constructor in the server registry,
// by GUID and by classification, which the in-game save walks. The save asks each entity through its
// chunk operations whether and how it is written; the base is not saved.
#include "Kelvo/Independent/Core/Kelvo_Combined_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity.h"

class Kelvo_Chunk_Stream;

class Kelvo_Entity_Server : public Kelvo_Entity
{
public:
	static constexpr u32 HASH_SIZE = 32;

	// A GUID of 999 takes the next game-created GUID.
	explicit Kelvo_Entity_Server(u32 uGuid);
	~Kelvo_Entity_Server() override;

	virtual bool IsFilledFromChunkBuffer() const { return true; }
	virtual bool CanBeSavedToChunk() const { return false; }
	virtual u32 GetChunkBufferSize() { return 0; }
	// Writes exactly GetChunkBufferSize() bytes at the cursor and moves it past them.
	virtual void FillInChunkBuffer(char*&) {}
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream&) const {}
	virtual bool IsChunkBufferServerOnly() const { return false; }

	static Kelvo_Combined_List<Kelvo_Entity_Server> s_xList;
};
