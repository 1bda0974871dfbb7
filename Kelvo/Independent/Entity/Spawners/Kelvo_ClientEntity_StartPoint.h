#pragma once
// The client twin of a start point (see Kelvo_ServerEntity_StartPoint): the same position,
// orientation and flag word, read from the same entity data as a stream, and its active flag switched
// by the messages 3 and 4 that the server half forwards.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Kelvo_Chunk_Stream;
class Kelvo_Entity_ChunkData;

class Kelvo_ClientEntity_StartPoint : public Kelvo_Entity_Client
{
public:
	static constexpr u16 CLASSIFICATION = 41;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuFlagActive = 0x80000000u;

	static Kelvo_ClientEntity_StartPoint* Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream);
	// The factory's creator over the chunk's stream.
	static Kelvo_Entity_Client* CreateFromChunk(Kelvo_Entity_ChunkData& rxData);
	~Kelvo_ClientEntity_StartPoint() override;

	static Kelvo_ClientEntity_StartPoint* FindStartPoint(u32 uGuid);

	// The version, the server-entity head (version 1) stepped over by its row count, then the
	// position, the orientation and the whole flag word.
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// 3 and 4 switch the flag and are handled; nothing else is.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	bool IsActive() const { return (m_uStartPointFlags & kuFlagActive) != 0; }

	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Matrix_3x3 m_xOrientation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	u32 m_uStartPointFlags = kuFlagActive;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_StartPoint> s_xList;

private:
	explicit Kelvo_ClientEntity_StartPoint(u32 uGuid);
};
