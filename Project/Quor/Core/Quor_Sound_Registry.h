#pragma once
// The AI's register of the noises that non-player characters can hear: who made one, where, how far it
// carries and of which kind. The AI system owns the one registry and sets Quor_System::s_pxSoundRegistry
// to it; game code that makes such noises registers them there, and the hearing senses read its
// entries at every knowledge update. An entry lives s_fSoundDuration seconds of game time; every
// registration is a new entry, newest first. Entries come from pages of s_iMempoolPageSize records.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

class Kelvo_ResizingMempool;

// The payload of message 0x803C, which the actors forward to the registry.
struct Quor_Msg_Register_Sound
{
	Kelvo_BE<u32> m_uSourceGuid;
	Kelvo_BE<u32> m_uSourceClassification;
	Kelvo_BE_Vector_3 m_xSourcePosition;
	Kelvo_BE<f32> m_fRange;
	Kelvo_BE<u32> m_uSoundType;
};
static_assert(sizeof(Quor_Msg_Register_Sound) == 28);

class Quor_Sound_Registry
{
public:
	struct SoundEntry
	{
		u32 m_uSourceGuid;
		u32 m_uClassification; // 0 when the caller has none
		Kelvo_Vector_3 m_xPosition;
		f32 m_fRange; // metres; the hearing senses scale it
		u32 m_uSoundType;
		f32 m_fLifeTime; // seconds left
	};
	static_assert(sizeof(SoundEntry) == 32);

	static constexpr f32 s_fSoundDuration = 2.0f;
	static constexpr s32 s_iMempoolPageSize = 18;

	// No pool and no entries until Initialise.
	Quor_Sound_Registry() = default;
	// Frees the list's nodes; the pool goes with Shutdown, which the AI system calls first.
	virtual ~Quor_Sound_Registry();
	Quor_Sound_Registry(const Quor_Sound_Registry&) = delete;
	Quor_Sound_Registry& operator=(const Quor_Sound_Registry&) = delete;

	// Makes the entry pool (no pages yet).
	virtual void Initialise();
	// Every entry's life less the frame's game time; an entry whose life falls below 0 leaves.
	virtual void Update();
	// Every entry and the pool freed.
	virtual void Shutdown();
	// A new entry at the head of the list; dropped without a pool or a record.
	virtual void RegisterSound(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition, f32 fRange,
							   u32 uSoundType);
	// Every entry removed, whatever its life (a level reset).
	void Clear();

	Kelvo_ResizingMempool* m_pxEntryMempool = nullptr; // owned
	Kelvo_List<SoundEntry> m_xEntryList;

private:
	void RemoveEntry(Kelvo_List<SoundEntry>::Node* pxNode);
};
