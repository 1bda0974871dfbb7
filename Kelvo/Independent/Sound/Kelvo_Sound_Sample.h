#pragma once
// A loaded sound as sound events play it: the sound of the sound system, with its own volume and pitch
// factors and whether it loops. It is known by the hash of its name (the name is not kept); making one
// files it in the event store's sample tree, deleting it takes it out again.
#include "Kelvo/Independent/Sound/Kelvo_Sound_Playable.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Sound_Sample : public Kelvo_Sound_Playable
{
public:
	explicit Kelvo_Sound_Sample(const char* szName);
	~Kelvo_Sound_Sample() override;
	Kelvo_Sound_Sample(const Kelvo_Sound_Sample&) = delete;
	Kelvo_Sound_Sample& operator=(const Kelvo_Sound_Sample&) = delete;

	// Volume and pitch times the sample's factors; nothing else changes.
	void FillInPlayParams(Kelvo_Sound_PlayParams& rxParams) const override;
	bool IsMetaEvent() const override { return false; }
	bool IsSample() const override { return true; }

	u32 m_eSoundID = 0; // KELVO_SID_NO_SOUND: none
	f32 m_fVolume = 1.0f;
	f32 m_fPitch = 1.0f;
	bool m_bLooping = false;
	u32 m_uHashID;
	bool m_bPermanent = false; // kept through level resets (set at the store's reset point)
};
