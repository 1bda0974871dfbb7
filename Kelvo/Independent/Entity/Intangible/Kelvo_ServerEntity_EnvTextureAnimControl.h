#pragma once
// The level's control of an environment texture animation (classification 43): message 26 changes the
// sequence and speed it holds, and each client update sends them to every client as message 125 (speed
// x 100, rounded half away from zero and held within 16 bits; the sequence's low byte). Its record and
// chunk buffer: a version word (1), the server-entity head from version 1, then the animation's name
// hash, the sequence and the speed.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

// Message 26's payload: which of the two to change, the sequence and the speed.
struct Kelvo_Message_TextureAnimation
{
	static constexpr u32 kuChangeSequence = 0x80000000u;
	static constexpr u32 kuChangeSpeed = 0x40000000u;
	Kelvo_BE<u32> m_uFlags;
	Kelvo_BE<u32> m_uSequence;
	Kelvo_BE<f32> m_fSpeed;
};
static_assert(sizeof(Kelvo_Message_TextureAnimation) == 12, "message 26 carries 12 bytes");

class Kelvo_ServerEntity_EnvTextureAnimControl : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 43;
	static constexpr u16 MSG_TEXTURE_ANIMATION = 26;
	static constexpr u32 kuVersion = 1;
	static constexpr u32 kuPartSize = 16;

	explicit Kelvo_ServerEntity_EnvTextureAnimControl(u32 uGuid);

	// Message 26 (a payload shorter than its record changes nothing) asks for a client update and
	// answers true; null answers false; others go to the server entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override { return Kelvo_Entity_Server::GetChunkBufferSize() + kuPartSize; }
	void FillInChunkBuffer(char*& rpcCursor) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void MakeClientUpdateMessage() override;
	// 100 x the speed, rounded half away from zero in single precision, held within 16 bits.
	static s16 SpeedInHundredths(f32 fSpeed);

	u32 m_uAnimHash = 0; // none
	u32 m_uSequence = 0;
	f32 m_fSpeed = 1.0f;
};
