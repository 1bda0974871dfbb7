#pragma once
// A sound player that records the positional sounds asked for (each made with the next handle from 1)
// and what happens to them, put in place of the engine's for the recorder's life.
#include <vector>

#include "Kelvo/Independent/Sound/Kelvo_Sound_Playback.h"

class Test_SoundRecorder : public Kelvo_Sound_Playback
{
public:
	struct Sound
	{
		u32 m_uSoundID;
		Kelvo_Vector_3 m_xPosition;
		f32 m_afRanges[2];
		f32 m_fPitch = 1.0f;
		bool m_bPlayed = false, m_bLooped = false, m_bGivenUp = false;
	};

	Test_SoundRecorder() : m_pxSaved(s_pxPlayback) { s_pxPlayback = this; }
	~Test_SoundRecorder() override { s_pxPlayback = m_pxSaved; }
	Test_SoundRecorder(const Test_SoundRecorder&) = delete;
	Test_SoundRecorder& operator=(const Test_SoundRecorder&) = delete;

	s32 Create3dSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fInner, f32 fOuter) override
	{
		if (m_bRefuse)
			return -1;
		m_axSounds.push_back({uSoundID, xPosition, {fInner, fOuter}});
		return s32(m_axSounds.size());
	}
	void SetSoundPitch(s32 iHandle, f32 fPitch) override { m_axSounds.at(size_t(iHandle - 1)).m_fPitch = fPitch; }
	void PlaySound(s32 iHandle, bool bLooped) override
	{
		m_axSounds.at(size_t(iHandle - 1)).m_bPlayed = true;
		m_axSounds.at(size_t(iHandle - 1)).m_bLooped = bLooped;
	}
	void FinishedWithSoundHandle(s32& riHandle) override
	{
		m_axSounds.at(size_t(riHandle - 1)).m_bGivenUp = true;
		riHandle = -1;
	}

	std::vector<Sound> m_axSounds;
	bool m_bRefuse = false; // no sound can be made

private:
	Kelvo_Sound_Playback* m_pxSaved;
};
