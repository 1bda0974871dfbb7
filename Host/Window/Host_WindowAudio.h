#pragma once
// The window's sound device (ours). Opening the window opens, beside its video and gamepad subsystems,
// an SDL2 audio device of 32,000 frames a second in 16-bit stereo, and makes it the audio sink's device
// (Host_AudioSink.h): every frame of sound the sink takes, the samples that "--audio-out" writes, is
// queued to the device on the thread that carries the sound on (the main thread, at each frame's end).
// SDL2's device thread plays its queue and reads nothing else of the program's.
//
// The queue starts with a lead of two video frames of silence, so that the device does not run dry
// between two frames' ends; when the program runs ahead of the device (virtual time in a window), the
// queue is cut back to that lead once it holds more than a fifth of a second. When no device opens, the
// game runs silent and says so once on standard error. A headless run never opens one.
#include "Host/OS/OSTypes.h"

// Opens the device (false when none opens); on the window's thread, with SDL2's video started.
bool Host_WindowAudioOpen();
void Host_WindowAudioClose();
bool Host_WindowAudioIsOpen();
// Frames of sound queued to the device since it opened, the lead included (tests).
u64 Host_WindowAudioFramesQueued();
