#pragma once
// Records the sounds and events the engine asks for, put in place of the engine's sound requests for
// the recorder's life. Positional sounds made with a handle are each made with the next handle from 1,
// and what happens to them is kept with them. Sound IDs are the name hash plus one for the hashes
// listed as known; events listed are found, endless ones as such.
#include <map>
#include <vector>

#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

class Test_SoundRequests : public Kelvo_Sound_Requests
{
public:
	// A positional sound made with a handle.
	struct Sound
	{
		u32 m_uSoundID;
		Kelvo_Vector_3 m_xPosition;
		f32 m_afRanges[2];
		f32 m_fPitch = 1.0f;
		bool m_bPlayed = false, m_bLooped = false, m_bGivenUp = false;
	};
	// A one-shot sound or an event.
	struct Played
	{
		u32 m_uID; // sound ID, or event hash
		Kelvo_Vector_3 m_xPosition;
		f32 m_afArgs[4]; // outer radius, inner radius, volume, pitch; an event: the volume scale
		bool m_bEvent;
	};

	Test_SoundRequests() : m_pxSaved(s_pxRequests) { s_pxRequests = this; }
	~Test_SoundRequests() override { s_pxRequests = m_pxSaved; }
	Test_SoundRequests(const Test_SoundRequests&) = delete;
	Test_SoundRequests& operator=(const Test_SoundRequests&) = delete;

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
	u32 GetSoundIDFromHash(u32 uHash) override
	{
		for (u32 uKnown : m_auKnownSounds)
			if (uKnown == uHash)
				return uHash + 1;
		return 0;
	}
	void PlayOneShotSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fOuter, f32 fInner, f32 fVolume,
						  f32 fPitch) override
	{
		m_axPlayed.push_back({uSoundID, xPosition, {fOuter, fInner, fVolume, fPitch}, false});
		if (m_pfnOnOneShot)
			m_pfnOnOneShot();
	}
	bool FindEvent(u32 uHash, bool& rbEndless) override
	{
		auto it = m_xEvents.find(uHash);
		if (it == m_xEvents.end())
			return false;
		rbEndless = it->second;
		return true;
	}
	void PlayEvent(u32 uHash, const Kelvo_Vector_3& xPosition, f32 fVolumeScale) override
	{
		m_axPlayed.push_back({uHash, xPosition, {fVolumeScale, 0.0f, 0.0f, 0.0f}, true});
	}

	std::vector<Sound> m_axSounds; // made with a handle, in handle order
	bool m_bRefuse = false;		   // no sound can be made with a handle
	std::vector<u32> m_auKnownSounds;
	std::map<u32, bool> m_xEvents;	   // hash -> endless
	std::vector<Played> m_axPlayed;	   // one-shots and events, in order
	void (*m_pfnOnOneShot)() = nullptr; // run after each one-shot (a sound that moves the camera)

private:
	Kelvo_Sound_Requests* m_pxSaved;
};
