#pragma once
// A flight ring of the wings mini-game (classification 0x8027): a hoop in the air for the second
// character to fly through. Each frame of that mini-game his server entity tests every ring
// (TestActor): the way from his last place to his place now, both 0.5 m higher, crossing the ring's
// plane (its normal the orientation's third column) within 3 m of its centre marks him to be credited,
// and the ring's next update fires its trigger block and gives the active player its score; crossing
// it further out is a miss, which fires the untrigger block. Either way the ring is then closed until
// Reset. A place more than 15 m from the plane is not tested.
//
// Activation and deactivation start and stop its updates and go on to the client twin, which shows the
// ring. Its record is a stream record over the level's chunk buffer: a version word (1 written), the
// engine trigger's stream part, the centre, the score and, from version 1, the orientation (nine
// floats, row by row); a version-0 ring faces along Z.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_Entity_ChunkData;
class Vand_ServerEntity_Jorv;

class Vand_ServerEntity_JorvRing : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x8027;
	static constexpr u32 kuVersion = 1;
	static constexpr u32 kuHashSize = 16;
	static constexpr f32 kfPlaneRange = 15.0f;
	static constexpr f32 kfRadius = 3.0f;
	static constexpr s32 kiDefaultScore = 10;
	// Added to his places before the test.
	static const Kelvo_Vector_3 xJORV_RING_ENTITY_OFFSET;

	// At the origin, facing along Z, score 10, open; filed in the registry under the GUID.
	explicit Vand_ServerEntity_JorvRing(u32 uGuid);
	~Vand_ServerEntity_JorvRing() override;
	Vand_ServerEntity_JorvRing(const Vand_ServerEntity_JorvRing&) = delete;
	Vand_ServerEntity_JorvRing& operator=(const Vand_ServerEntity_JorvRing&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor and the
	// factory refuses it.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 3 and 4 switch the ring and its updates and go on to the client twin (true even when nothing
	// changes); others to the activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The flight test of the way he moved since his last test.
	void TestActor(const Vand_ServerEntity_Jorv* pxJorv);
	// Active, open and somebody to credit.
	bool IsTriggered() override;
	// The trigger block, the ring closed and its score to the active player.
	void OnTrigger() override;
	// Open again, nobody to credit.
	void Reset() override;

	Kelvo_Vector_3 GetNormal() const { return Kelvo_Vector_3(m_xOrientation.e13, m_xOrientation.e23, m_xOrientation.e33); }

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	s32 m_iScore = kiDefaultScore;
	Kelvo_Matrix_3x3 m_xOrientation = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	u32 m_uLastActorToTrigger = NO_GUID;
	bool m_bAlreadyTriggered = false;

	static Kelvo_Hashed_List<Vand_ServerEntity_JorvRing> s_xList;
};
