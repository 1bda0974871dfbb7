#pragma once
// The server half of the advanced light (classification 17): a destructible light that can strobe,
// fade its colour and its radius between start and end values, and ride along with a master entity,
// optionally at a marker of the master's model. The animation runs on the client; the server keeps
// the settings, switches the light on and off (messages 3 and 4), keeps its body at the master, and
// sends its twins the client update (message 90, the active state in bit 7 of byte 121) and, when a
// client asks (message 93), the creation message 108 with every setting to that client's machine.
//
// Its block of chunk data (big-endian, the same in level data and saves): version (4 is written), the
// 28 float settings, then from version 3 the flag word (bit 31 loop fade, 30 loop radius, 29 use the
// master's orientation, 28 active), the master's GUID and the offset from it, from version 4 the
// master's marker hash, and last the destructible light's block. Colours of version 3 and later given
// on a 0 to 1 scale are taken to 0 to 255. The game's class places the server entity's head and the
// physical object's record, and passes on the messages this one does not handle.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_DestructibleLight.h"

class Kelvo_ServerEntity_AdvancedLight : public virtual Kelvo_ServerEntity_DestructibleLight
{
public:
	static constexpr u16 CLASSIFICATION = 17;
	static constexpr u32 kuHashSize = 4;
	static constexpr s32 kiBlockVersion = 4;
	static constexpr u32 kuBlockSize = 200;
	static constexpr u32 kuNoMaster = 999;

	// m_uAdvLightFlags, as the block and the creation message store them.
	static constexpr u32 kuLoopFade = 0x80000000u;
	static constexpr u32 kuLoopRadius = 0x40000000u;
	static constexpr u32 kuUseMasterOrient = 0x20000000u;
	static constexpr u32 kuActive = 0x10000000u;
	static constexpr u32 kuAllFlags = kuLoopFade | kuLoopRadius | kuUseMasterOrient | kuActive;

	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_REQUEST_CREATION = 93;
	static constexpr u16 MSG_CREATE = 108;

	// The destructible light's defaults and the advanced light's.
	Kelvo_ServerEntity_AdvancedLight();
	~Kelvo_ServerEntity_AdvancedLight() override;

	// Follows the master.
	void Update() override;
	// 3 and 4 switch the light (the twins learn it from the next client update), 93 answers the
	// asking client with a creation message; false for any other message.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	u32 GetChunkBufferSize() override { return kuBlockSize; }
	void FillInChunkBuffer(char*& rpcCursor) override;
	// A block cut short fails the cursor, so that the chunk's owner refuses the entity.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void MakeClientUpdateMessage() override;
	// Message 108 to the machine of the client with the ID (routed as usual for 999).
	virtual void MakeCreateMessage(unsigned int uClientID);

	bool IsActive() const { return (m_uAdvLightFlags & kuActive) != 0; }

	Kelvo_AdvancedLight_Settings m_xSettings;
	u32 m_uAdvLightFlags = kuAllFlags;
	u32 m_uMasterEntity = kuNoMaster;
	Kelvo_Vector_3 m_xOffsetFromMaster = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uMasterMarker = 0;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_AdvancedLight> s_xList;
};
