#pragma once
// The client half of a flight ring (classification 0x8027): the ring shown as the particle effect
// "jwing_ring_01_E" at its centre and orientation while it is active. Activation from the server
// shows it, deactivation takes it away; it tests nothing and sends no blocks. The HUD's next ring is
// looked up here.
//
// It reads the server twin's record: a version word, the client trigger's stream part, the centre, the
// score and, from version 1, the orientation.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

class Vand_ClientEntity_JorvRing : public Kelvo_ClientEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x8027;
	static constexpr u32 kuHashSize = 16;
	static constexpr unsigned short kusPFXFlags = 15;
	static const u32 uJORV_RING_PFX_TEMPLATE;

	// At the origin, facing along Z, score 10, no effect; filed in the registry under the GUID.
	explicit Vand_ClientEntity_JorvRing(u32 uGuid);
	// The effect goes with it.
	~Vand_ClientEntity_JorvRing() override;
	Vand_ClientEntity_JorvRing(const Vand_ClientEntity_JorvRing&) = delete;
	Vand_ClientEntity_JorvRing& operator=(const Vand_ClientEntity_JorvRing&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor.
	static Kelvo_Entity_Client* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	// 3 shows the ring, 4 takes it away (true); others to the client activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The first update marks it made and gives an active ring its effect.
	void Update() override;
	bool IsTriggered() override { return false; }
	bool IsUnTriggered() override { return false; }
	bool SendMessagesOnClient() override { return false; }
	void OnActivation() override {}
	void OnDeactivation() override {}
	void OnTrigger() override {}
	void OnUnTrigger() override {}
	void OnDestruction() override {}

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	s32 m_iScore = 10;
	Kelvo_Matrix_3x3 m_xOrientation = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	u32 m_uPFXEffectID = 0;
	bool m_bInitialised = false;

	static Kelvo_Hashed_List<Vand_ClientEntity_JorvRing> s_xList;

private:
	void ShowEffect();
};
