#pragma once
// The host's audio mixer (ours): the sound output's source while the voices are initialised (AXInit
// installs it in the audio sink). Whatever number of frames the sink takes, the mixer renders them in
// blocks of one audio frame (96 frames): before each block it runs the audio-frame callback (which
// applies the mixer settings queued since the last block, MIXUpdateSettings), then decodes, converts
// and mixes every running voice in index order at its channel's gains, then the open movies' sound
// (Host/Bink/bink.h), into 16-bit stereo, saturating.
// The same calls in the same order give the same samples.
#include "Host/OS/OSTypes.h"

struct AXVPB;

// Fills uFrames frames of interleaved left and right samples.
void Host_AXRender(s16* psSamples, u32 uFrames);
// Drops the part of the last block not yet taken (AXInit; tests).
void Host_AXMixerReset();

// One DSP-ADPCM sample: the four-bit value (0 to 15, two's complement) with the frame's predictor and
// scale byte, from the coefficient pairs and the last two samples, which move on.
s16 Host_ADPCMDecodeSample(u32 uNibble, u32 uPredScale, const u16* puCoefs, s32& riYn1, s32& riYn2);
