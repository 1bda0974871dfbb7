#pragma once
// The audio DSP's voices. A voice plays DSP-ADPCM sample data from memory: it decodes from its current
// address, goes back to its loop address with the loop context when it passes its end address and its
// loop flag is set, and otherwise stops there (its state reads stopped from then on). Its sample-rate
// converter steps through the decoded samples at its ratio (source samples per output sample, 16.16
// fixed point), interpolating linearly between neighbours, to the output rate of 32,000 frames a
// second; every converter type is taken as that linear one. What a voice is mixed at, and where, is its
// mixer channel's (mix.h); the mixer renders the voices (Host_AXMixer.h).
//
// Addresses are DSP nibble addresses: a physical byte address (OSAddress.h) times 2, plus 0 for a
// byte's high nibble and 1 for its low one. Sample data is made of 8-byte frames: a header byte
// (predictor index in its high nibble, scale exponent in its low one), then 14 four-bit samples; the
// nibbles of a header (addresses that are multiples of 16, and the next) are passed over.
//
// Changes to a voice take effect at once. The mixer runs on the thread that carries the sound output
// on (the main thread, at each frame's end), so no voice is read while the engine writes it.
#include "Host/OS/OSTypes.h"

constexpr u32 AX_MAX_VOICES = 64;
constexpr u32 AX_SAMPLES_PER_FRAME = 96; // one audio frame: 3 ms at 32,000 frames a second

// A voice's state.
constexpr u16 AX_PB_STATE_STOP = 0;
constexpr u16 AX_PB_STATE_RUN = 1;
// The sample format of a voice's addresses.
constexpr u16 AX_PB_FORMAT_ADPCM = 0;
// Voice type: a normal voice reloads its history from the loop context when it loops.
constexpr u16 AX_PB_TYPE_NORMAL = 0;
// AXSetMode: the output mode (recorded only; the output is stereo).
constexpr u32 AX_MODE_STEREO = 0;
constexpr u32 AX_MODE_SURROUND = 1;
constexpr u32 AX_MODE_DPL2 = 2;

struct AXPBADDR
{
	u16 loopFlag; // 1: go back to loopAddress after endAddress
	u16 format;	  // AX_PB_FORMAT_ADPCM
	u32 loopAddress;
	u32 endAddress; // the last nibble played
	u32 currentAddress;
};

struct AXPBADPCM
{
	u16 coef[16]; // eight pairs of signed 16-bit predictor coefficients (fixed point, 11 fraction bits)
	u16 gain;	  // not used for ADPCM
	u16 predScale;
	u16 yn1; // the last two decoded samples, signed
	u16 yn2;
};

struct AXPBADPCMLOOP
{
	u16 loopPredScale;
	u16 loopYn1;
	u16 loopYn2;
};

struct AXVPB;
// Called when the DSP takes a voice away from its owner (AXAcquireVoice).
typedef void (*AXVoiceCallback)(void* pxVoice);
// Called once an audio frame, before the frame is rendered.
typedef void (*AXUserCallback)();

struct AXVPB
{
	u32 index;	  // 0 to AX_MAX_VOICES - 1
	u32 priority; // 0 while the voice is free
	AXVoiceCallback callback;
	u32 userContext;
	u16 state; // AX_PB_STATE_*
	u16 type;
	u32 srcType;
	u32 srcRatio; // 16.16
	AXPBADDR addr;
	AXPBADPCM adpcm;
	AXPBADPCMLOOP adpcmLoop;

	// The decoder and converter (ours). addr.currentAddress is the next nibble to decode, and adpcm's
	// predScale, yn1 and yn2 the decoder's state, as the DSP keeps them. The data is found in its
	// memory bank when the addresses are set; a voice whose addresses lie outside memory does not run.
	const u8* pucData;	 // the byte at physical address uDataStart
	u32 uDataStart;		 // physical byte address of pucData
	u32 uDataNibbles;	 // nibbles readable from pucData
	s32 iCurrent;		 // the decoded sample at the converter's position
	s32 iNext;			 // the one after it
	u32 uPhase;			 // the converter's fraction between them, 16 bits
	bool bPrimed;		 // iCurrent and iNext are decoded
	bool bDecoderEnded;	 // a one-shot has decoded its end nibble
	bool bNextPastEnd;	 // iNext lies past the end of a one-shot
};

void AXInit();
void AXQuit();
bool AXIsInitialised();
void AXSetMode(u32 uMode);
u32 AXGetMode();
// The output compressor, on (1) or off (0): recorded only, the mixer never compresses.
void AXSetCompressor(u32 uCompressor);
u32 Host_AXGetCompressor();
// Installs the audio-frame callback; returns the one before.
AXUserCallback AXRegisterCallback(AXUserCallback pfnCallback);

// A free voice, stopped, with the callback and context; when none is free, the voice of lowest
// priority below uPriority is taken from its owner (its callback is called first); else null.
AXVPB* AXAcquireVoice(u32 uPriority, AXVoiceCallback pfnCallback, u32 uUserContext);
void AXFreeVoice(AXVPB* pxVoice);

void AXSetVoiceAdpcm(AXVPB* pxVoice, const AXPBADPCM* pxAdpcm);
void AXSetVoiceAdpcmLoop(AXVPB* pxVoice, const AXPBADPCMLOOP* pxLoop);
void AXSetVoiceType(AXVPB* pxVoice, u16 uType);
void AXSetVoiceSrcType(AXVPB* pxVoice, u32 uType);
// Source samples per output sample, kept in 16.16 fixed point; ratios above 64 are taken as 64.
void AXSetVoiceSrcRatio(AXVPB* pxVoice, f32 fRatio);
void AXSetVoiceState(AXVPB* pxVoice, u16 uState);
// The addresses; the voice decodes from the current one afresh.
void AXSetVoiceAddr(AXVPB* pxVoice, const AXPBADDR* pxAddr);

// The voice of an index (tests and the mixer).
AXVPB* Host_AXGetVoice(u32 uIndex);
// The frame callback in force.
AXUserCallback Host_AXGetCallback();
