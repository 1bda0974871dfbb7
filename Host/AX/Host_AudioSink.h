#pragma once
// The audio sink (ours): where the program's sound output goes. "--audio-out FILE" makes it a WAV file
// (16-bit stereo at the console's output rate, 32,000 frames a second) that holds the whole run;
// without it the output is dropped.
//
// The same samples go to the sound device when the window has opened one (Host_WindowAudio.h).
//
// At the end of every main-loop frame (Host_TimeEndOfFrame) the sink takes the frames of sound due
// since its last run from the audio source and writes them. In virtual time a main-loop frame is 1/60 s
// of sound, so a headless run of N frames holds N / 60 s (533 1/3 frames of sound a video frame),
// whatever retraces start-up and loading pages wait for between frames; in real time the sound
// follows the host clock. The source is the audio mixer (Host_AXMixer.h), installed by AXInit; while
// there is none the output is silence.
//
// The file is made when the program starts (an empty WAV for a run that shows no frame) and its
// header is brought up to date after every write, so it is whole wherever the program stops. A file
// that cannot be made or written is reported on standard error once, and the output is then dropped.
#include "Host/OS/OSTypes.h"

constexpr u32 HOST_AUDIO_RATE = 32000;	 // sound frames a second
constexpr u32 HOST_AUDIO_CHANNELS = 2;	 // a frame is a left and a right sample, in that order
constexpr u32 HOST_AUDIO_FRAME_BYTES = 4; // two 16-bit samples

// Fills uFrames frames of interleaved 16-bit samples.
typedef void (*Host_AudioSource)(s16* psSamples, u32 uFrames);

// Takes uFrames frames of interleaved 16-bit samples, as the sink writes them.
typedef void (*Host_AudioOutput)(const s16* psSamples, u32 uFrames);

// Installs the source (null: silence) and returns the previous one.
Host_AudioSource Host_AudioSetSource(Host_AudioSource pfnSource);
// Installs the sound device's output (null: none).
void Host_AudioSetDevice(Host_AudioOutput pfnDevice);
// Carries the output on to the given time (ticks of OSGetTime).
void Host_AudioRunTo(OSTime iTime);
// The frames of sound the sink has taken since it started.
u64 Host_AudioFramesRun();
// Back to the start (tests): the file is closed; the next run starts afresh from the options and
// counts the sound from its own time.
void Host_AudioSinkReset();
