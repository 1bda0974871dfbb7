/*
 * Feeds the sound sink's samples to an SDL2 audio device through SDL's push queue.
 * Host_WindowAudioOpen starts SDL's audio, queues the lead of silence and gives Output to the
 * sink, whose samples then pass through Output to Queue. One static record holds the device and
 * the running count, and a device id of zero means closed throughout. Built without SDL2, opening
 * simply returns false.
 */
#include "Host/Window/Host_WindowAudio.h"

#ifdef HOST_HAVE_SDL2
#include <SDL.h>

#include <vector>

#include "Host/AX/Host_AudioSink.h"
#include "Host/OS/OS.h"

namespace
{
// At 32,000 frames a second this is 1,066 frames, the fraction dropped; the limit below is 6,400.
constexpr u32 kuLeadFrames = 2 * HOST_AUDIO_RATE / 60;
constexpr u32 kuMostQueuedFrames = HOST_AUDIO_RATE / 5;

struct WindowAudio
{
	SDL_AudioDeviceID m_uDevice = 0;
	u64 m_uFramesQueued = 0;
	bool m_bReported = false; // the run has said that it has no sound
};
constinit WindowAudio s_xAudio;

void Queue(const s16* psSamples, u32 uFrames)
{
	SDL_QueueAudio(s_xAudio.m_uDevice, psSamples, uFrames * HOST_AUDIO_FRAME_BYTES);
	s_xAudio.m_uFramesQueued += uFrames;
}

void QueueLead()
{
	const std::vector<s16> xSilence(kuLeadFrames * HOST_AUDIO_CHANNELS, 0);
	Queue(xSilence.data(), kuLeadFrames);
}

void Output(const s16* psSamples, u32 uFrames)
{
	if (!s_xAudio.m_uDevice)
		return;
	// SDL reports the queue in bytes, hence the scaled limit. Clearing drops sound not yet played.
	if (SDL_GetQueuedAudioSize(s_xAudio.m_uDevice) > kuMostQueuedFrames * HOST_AUDIO_FRAME_BYTES)
	{
		SDL_ClearQueuedAudio(s_xAudio.m_uDevice);
		QueueLead();
	}
	Queue(psSamples, uFrames);
}

bool Silent(const char* szWhy)
{
	if (!s_xAudio.m_bReported)
		OSReport("window: no sound device can be opened (%s); the game runs silent\n", szWhy);
	// Closing leaves this set, so a later failed open prints nothing.
	s_xAudio.m_bReported = true;
	return false;
}
} // namespace

bool Host_WindowAudioOpen()
{
	if (s_xAudio.m_uDevice)
		return true;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		return Silent(SDL_GetError());
	SDL_AudioSpec xWanted{};
	xWanted.freq = int(HOST_AUDIO_RATE);
	xWanted.format = AUDIO_S16SYS;
	xWanted.channels = u8(HOST_AUDIO_CHANNELS);
	xWanted.samples = 512;
	SDL_AudioSpec xGot{};
	s_xAudio.m_uDevice = SDL_OpenAudioDevice(nullptr, 0, &xWanted, &xGot, 0);
	if (!s_xAudio.m_uDevice)
	{
		// The error text is read before SDL_QuitSubSystem, which could replace it.
		const bool bSilent = Silent(SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return bSilent;
	}
	s_xAudio.m_uFramesQueued = 0;
	// The device opens paused, so the lead is in place before playback starts.
	QueueLead();
	SDL_PauseAudioDevice(s_xAudio.m_uDevice, 0);
	Host_AudioSetDevice(Output);
	return true;
}

void Host_WindowAudioClose()
{
	if (!s_xAudio.m_uDevice)
		return;
	Host_AudioSetDevice(nullptr);
	SDL_CloseAudioDevice(s_xAudio.m_uDevice);
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
	s_xAudio.m_uDevice = 0;
}

bool Host_WindowAudioIsOpen() { return s_xAudio.m_uDevice != 0; }
u64 Host_WindowAudioFramesQueued() { return s_xAudio.m_uFramesQueued; }

#else

bool Host_WindowAudioOpen() { return false; }
void Host_WindowAudioClose() {}
bool Host_WindowAudioIsOpen() { return false; }
u64 Host_WindowAudioFramesQueued() { return 0; }
#endif
