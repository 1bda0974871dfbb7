#pragma once
// A start point: a placed position and orientation where a player can be put into the level, with an
// active flag that messages 3 and 4 switch on the server and, forwarded, on the client twin. Both
// halves are made from the same entity data: the version word (1; 0 has no server-entity head), the
// head, the position, the orientation (nine floats, row by row) and the flag word (bit 31: active).
// The server reads it from the chunk buffer and takes only the active bit; the client reads it as a
// stream and takes the whole word. The in-game save writes the same layout through the stream, so a
// saved start point is made again by the factory from it.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_Entity_ChunkData;

class Kelvo_ServerEntity_StartPoint : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 41;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuFlagActive = 0x80000000u;
	static constexpr u32 kuOwnDataSize = 56;
	static constexpr s32 kiVersion = 1;

	explicit Kelvo_ServerEntity_StartPoint(u32 uGuid);
	~Kelvo_ServerEntity_StartPoint() override;

	// The factory's creator: a start point of the chunk's GUID read from its chunk buffer.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	static Kelvo_ServerEntity_StartPoint* FindStartPoint(u32 uGuid);

	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	u32 GetChunkBufferSize() override { return Kelvo_Entity_Server::GetChunkBufferSize() + kuOwnDataSize; }
	void FillInChunkBuffer(char*& rpcCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	// 3 and 4 switch the start point and its twin and are handled; nothing else is, 2 included.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	bool IsActive() const { return (m_uStartPointFlags & kuFlagActive) != 0; }

	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Matrix_3x3 m_xOrientation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	u32 m_uStartPointFlags = kuFlagActive;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_StartPoint> s_xList;
};
