#pragma once
// Records the sounds and events the engine asks for, put in place of the engine's sound requests for
// the recorder's life. Sound IDs are the name hash plus one for the hashes listed as known; events
// listed are found, endless ones as such.
#include <map>
#include <vector>

#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

class Test_SoundRequests : public Kelvo_Sound_Requests
{
public:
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

	std::vector<u32> m_auKnownSounds;
	std::map<u32, bool> m_xEvents; // hash -> endless
	std::vector<Played> m_axPlayed;
	void (*m_pfnOnOneShot)() = nullptr; // run after each one-shot (a sound that moves the camera)

private:
	Kelvo_Sound_Requests* m_pxSaved;
};
