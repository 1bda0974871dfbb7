/*
 * Plays ADPCM samples on the console's hardware voices. LoadSoundFromResource fills an entry of
 * the loaded table, starting the audio libraries on first use. CreateSound then ties a voice slot
 * to that entry, PlaySound starts it, the setters adjust it and DestroySound gives the voice back.
 * Sample positions count nibbles, two to a byte, so physical addresses are doubled before header
 * offsets are added. The audio library can also take a voice away, after which its slot reads as
 * empty.
 */
#include "Kelvo/Wii/Sound/Kelvo_AX.h"

#include "Host/AX/ai.h"
#include "Host/AX/mix.h"
#include "Host/OS/OSAddress.h"
#include "Host/OS/OSCache.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"

Kelvo_AX_LoadedSound Kelvo_AX::s_axLoadedSounds[kiNumLoadedSounds];
Kelvo_AX_ActiveSound Kelvo_AX::s_axActiveSounds[kiNumVoices];
u8* Kelvo_AX::s_pcZeroBuffer = nullptr;
u32 Kelvo_AX::s_uZeroBuffer = 0;
s32 Kelvo_AX::s_iSoundFXVolume = 0;
bool Kelvo_AX::s_bInitialised = false;

namespace
{
constexpr u32 kuMixerMode = 8; // starts muted
constexpr s32 kiAuxSilent = -960;
constexpr s32 kiCentrePan = 64;
constexpr s32 kiFrontSPan = 127;
constexpr u32 kuSrcType = 4;
constexpr u32 kuAXMode = 2;
constexpr u32 kuMIXSoundMode = 3;

// One setting of a voice's mixer channel: 0 without a platform voice.
s32 SetChannel(AXVPB* pxVPB, void (*pfnSet)(AXVPB*, s32), s32 iValue)
{
	if (!pxVPB)
		return 0;
	pfnSet(pxVPB, iValue);
	return 1;
}
} // namespace

// The fields are read one after another in the order of the file, so moving a read shifts all
// those after it. The image must hold kuBytes bytes.
void ADPCMHeader::Read(const u8* pucImage)
{
	Kelvo_BE_Cursor x(pucImage, kuBytes);
	num_samples = x.ReadU32();
	num_adpcm_nibbles = x.ReadU32();
	sample_rate = x.ReadU32();
	loop_flag = x.ReadU16();
	format = x.ReadU16();
	sa = x.ReadU32();
	ea = x.ReadU32();
	ca = x.ReadU32();
	for (u16& ruCoef : coef)
		ruCoef = x.ReadU16();
	for (u16* puField : {&gain, &ps, &yn1, &yn2, &lps, &lyn1, &lyn2})
		*puField = x.ReadU16();
	for (u16& ruPad : pad)
		ruPad = x.ReadU16();
}

// The zero buffer for one-shots' loop address; the audio and mixer libraries with the frame callback.
void Kelvo_AX::Initialise()
{
	// An ADPCM frame is 8 bytes, so this alignment starts the buffer on a frame.
	if (!s_pcZeroBuffer)
		s_pcZeroBuffer = static_cast<u8*>(Kelvo_AllocateAlign(kuZeroBufferBytes, 8));
	for (u32 i = 0; i < kuZeroBufferBytes; ++i)
		s_pcZeroBuffer[i] = 0;
	// The DSP reads main memory, not the CPU's cache, so the zeros have to be written back.
	DCFlushRange(s_pcZeroBuffer, kuZeroBufferBytes);
	// A nibble address that skips the frame's two header nibbles: physical 0x1000 gives 0x2002.
	s_uZeroBuffer = OSCachedToPhysical(s_pcZeroBuffer) * 2 + 2;
	AIInit(nullptr);
	AXInit();
	MIXInit();
	AISetDSPSampleRate(AI_SAMPLERATE_32KHZ);
	AXRegisterCallback(AudioFrameCallback);
	// The pointers are cleared without freeing anything, so no sample may be loaded when
	// Initialise runs.
	for (Kelvo_AX_LoadedSound& rxSound : s_axLoadedSounds)
		rxSound.m_pcADPCMData = nullptr;
	for (Kelvo_AX_ActiveSound& rxVoice : s_axActiveSounds)
		rxVoice = Kelvo_AX_ActiveSound{nullptr, -1, false};
	s_bInitialised = true;
	AXSetMode(kuAXMode);
	MIXSetSoundMode(kuMIXSoundMode);
}

void Kelvo_AX::Shutdown()
{
	// The libraries stop before any buffer is freed, since a running voice would still be reading
	// its sample.
	MIXQuit();
	AXQuit();
	Kelvo_Malloc::free(s_pcZeroBuffer);
	s_pcZeroBuffer = nullptr;
	for (s32 i = 0; i < kiNumLoadedSounds; ++i)
		UnloadSound(i);
	s_bInitialised = false;
}

// The audio library runs it once an audio frame: the mixer settings queued since the last one apply.
void Kelvo_AX::AudioFrameCallback() { MIXUpdateSettings(); }

// Returns 1 once the sample is in memory, otherwise 0. The index is not checked here and must lie
// within the table. An entry in use must be unloaded first, because the new data pointer replaces
// the old one without freeing it.
s32 Kelvo_AX::LoadSoundFromResource(int iFileHandle, s32 iSize, s32 iLoadedIndex)
{
	if (!s_bInitialised)
		Initialise();
	if (iSize < s32(ADPCMHeader::kuBytes))
	{
		Kelvo_LogChunkFault(iFileHandle, "sound sample refused: its %d bytes are smaller than its header", iSize);
		return 0;
	}
	Kelvo_AX_LoadedSound& rxSound = s_axLoadedSounds[iLoadedIndex];
	u8 aucHeader[ADPCMHeader::kuBytes];
	if (!Kelvo_FileAccess::ReadData(iFileHandle, aucHeader, sizeof(aucHeader)))
		return 0;
	rxSound.m_xADPCMHeader.Read(aucHeader);
	return ReadSampleData(iFileHandle, u32(iSize) - ADPCMHeader::kuBytes, rxSound) ? 1 : 0;
}

// The data after the header, in the second memory bank, where the DSP can reach every nibble of it;
// the header's start and end must lie in it.
bool Kelvo_AX::ReadSampleData(int iFileHandle, u32 uBytes, Kelvo_AX_LoadedSound& rxSound)
{
	const ADPCMHeader& rxHeader = rxSound.m_xADPCMHeader;
	// With 1000 bytes the valid positions are 0 to 1999, so an end of 2000 is refused. Empty data
	// is refused too, as no start is below 0. The 64-bit type keeps the doubling from overflowing.
	const u64 uNibbles = u64(uBytes) * 2;
	if (rxHeader.sa >= uNibbles || rxHeader.ea >= uNibbles)
	{
		Kelvo_LogChunkFault(iFileHandle, "sound sample refused: its start %u or end %u is outside its %u bytes of data",
							rxHeader.sa, rxHeader.ea, uBytes);
		return false;
	}
	// A voice plays from its start forwards to its end: a start after the end would run on through the
	// memory bank.
	if (rxHeader.sa > rxHeader.ea)
	{
		Kelvo_LogChunkFault(iFileHandle, "sound sample refused: its start %u lies after its end %u", rxHeader.sa, rxHeader.ea);
		return false;
	}
	u8* pucData = static_cast<u8*>(Kelvo_Wii_MEM2::Allocate(uBytes, false));
	if (!pucData)
		return false;
	const u32 uPhysical = OSCachedToPhysical(pucData);
	// The end of the data, counted in nibbles, must fit the 32-bit addresses a voice takes. The
	// file is read only after that test passes, and a failure of either kind frees the block.
	if (uPhysical == OS_PHYSICAL_NONE || (u64(uPhysical) + uBytes) * 2 > 0xFFFFFFFFu ||
		!Kelvo_FileAccess::ReadData(iFileHandle, pucData, int(uBytes)))
	{
		Kelvo_Wii_MEM2::Free(pucData);
		return false;
	}
	DCFlushRange(pucData, uBytes);
	// Set only after a complete read, so a non-null pointer means a playable sample; PlaySound and
	// UnloadSound rely on this.
	rxSound.m_pcADPCMData = pucData;
	rxSound.m_uDataBytes = uBytes;
	return true;
}

// Voices are not stopped here, so those playing the sample must be destroyed before its memory
// goes. Unloading an empty entry does no harm and also returns 1.
s32 Kelvo_AX::UnloadSound(s32 iLoadedIndex)
{
	Kelvo_AX_LoadedSound& rxSound = s_axLoadedSounds[iLoadedIndex];
	if (rxSound.m_pcADPCMData)
		Kelvo_Wii_MEM2::Free(rxSound.m_pcADPCMData);
	rxSound.m_pcADPCMData = nullptr;
	return 1;
}

// An index out of range and a slot without a voice both give null, so callers need a single test.
AXVPB* Kelvo_AX::Voice(s32 iVoice) { return iVoice >= 0 && iVoice < kiNumVoices ? s_axActiveSounds[iVoice].m_pxAXVPB : nullptr; }

s32 Kelvo_AX::CreateSound(s32 iVoice, s32 iLoadedIndex)
{
	if (iVoice < 0 || iVoice >= kiNumVoices)
		return 0;
	Kelvo_AX_ActiveSound& rxVoice = s_axActiveSounds[iVoice];
	// A slot that already has a voice keeps its sample and still reports success; DestroySound
	// must come first to change the sample.
	if (rxVoice.m_pxAXVPB)
		return 1;
	rxVoice.m_uLoadedSoundIndex = iLoadedIndex;
	// The slot number travels with the voice as its user context, which is how VoiceDropCallback
	// finds the slot again.
	rxVoice.m_pxAXVPB = AXAcquireVoice(kuVoicePriority, VoiceDropCallback, u32(iVoice));
	AXVPB* pxVPB = rxVoice.m_pxAXVPB;
	if (!pxVPB)
		return 0;
	// The channel stays muted until SetVolume is called, so a voice played without it is silent.
	MIXInitChannel(pxVPB, kuMixerMode, 0, kiAuxSilent, kiAuxSilent, kiAuxSilent, kiCentrePan, kiFrontSPan, 0);
	const ADPCMHeader& rxHeader = s_axLoadedSounds[iLoadedIndex].m_xADPCMHeader;
	AXPBADPCM xAdpcm{};
	for (u32 i = 0; i < 16; ++i)
		xAdpcm.coef[i] = rxHeader.coef[i];
	// The decoder predicts from the two samples before the current one; these fields give it the
	// state for the sample's first frame.
	xAdpcm.gain = rxHeader.gain;
	xAdpcm.predScale = rxHeader.ps;
	xAdpcm.yn1 = rxHeader.yn1;
	xAdpcm.yn2 = rxHeader.yn2;
	AXSetVoiceAdpcm(pxVPB, &xAdpcm);
	// Loops restart at the sample's start, with its first context.
	const AXPBADPCMLOOP xLoop{rxHeader.ps, rxHeader.yn1, rxHeader.yn2};
	// The header's separate loop context (lps, lyn1, lyn2) is not used, because PlaySound loops to
	// sa rather than to a loop point.
	AXSetVoiceAdpcmLoop(pxVPB, &xLoop);
	AXSetVoiceType(pxVPB, AX_PB_TYPE_NORMAL);
	AXSetVoiceSrcType(pxVPB, kuSrcType);
	// The ratio is input samples per output sample: a sample recorded at half the output rate gets
	// 0.5.
	AXSetVoiceSrcRatio(pxVPB, f32(rxHeader.sample_rate) / kfOutputRate);
	AXSetVoiceState(pxVPB, AX_PB_STATE_STOP);
	return 1;
}

// A one-shot's loop address is the zero buffer; a looping sample goes back to its start.
s32 Kelvo_AX::PlaySound(s32 iVoice, bool bLooping)
{
	AXVPB* pxVPB = Voice(iVoice);
	if (!pxVPB)
		return 0;
	Kelvo_AX_ActiveSound& rxVoice = s_axActiveSounds[iVoice];
	const Kelvo_AX_LoadedSound& rxSound = s_axLoadedSounds[rxVoice.m_uLoadedSoundIndex];
	if (!rxSound.m_pcADPCMData)
		return 0;
	// Data at physical 0x10000000 has nibble base 0x20000000, so a start of 2 plays from
	// 0x20000002.
	const u32 uBase = OSCachedToPhysical(rxSound.m_pcADPCMData) * 2;
	const ADPCMHeader& rxHeader = rxSound.m_xADPCMHeader;
	AXPBADDR xAddr{};
	xAddr.loopFlag = bLooping ? 1 : 0;
	xAddr.format = AX_PB_FORMAT_ADPCM;
	xAddr.loopAddress = bLooping ? uBase + rxHeader.sa : s_uZeroBuffer;
	xAddr.endAddress = uBase + rxHeader.ea;
	xAddr.currentAddress = uBase + rxHeader.sa;
	AXSetVoiceAddr(pxVPB, &xAddr);
	AXSetVoiceState(pxVPB, AX_PB_STATE_RUN);
	rxVoice.m_bIsPaused = false;
	return 1;
}

s32 Kelvo_AX::DestroySound(s32 iVoice)
{
	if (AXVPB* pxVPB = Voice(iVoice))
	{
		// The mixer channel is released while the voice is still held, because the mixer finds the
		// channel through it.
		MIXReleaseChannel(pxVPB);
		AXFreeVoice(pxVPB);
		s_axActiveSounds[iVoice].m_pxAXVPB = nullptr;
	}
	return 1;
}

// A paused voice counts as playing. A one-shot that has reached its end does not, though its slot
// stays taken until DestroySound.
s32 Kelvo_AX::IsSoundPlaying(s32 iVoice)
{
	const AXVPB* pxVPB = Voice(iVoice);
	if (!pxVPB)
		return 0;
	return s_axActiveSounds[iVoice].m_bIsPaused || pxVPB->state == AX_PB_STATE_RUN ? 1 : 0;
}

s32 Kelvo_AX::SetVolume(s32 iVoice, f32 fLevel)
{
	AXVPB* pxVPB = Voice(iVoice);
	if (!pxVPB)
		return 0;
	// Mixer levels are in tenths of a decibel, so the voice's level and the overall effects volume
	// are added: -100 and -60 give -160. A changed overall volume reaches a voice at its next
	// SetVolume.
	MIXSetInput(pxVPB, s32(fLevel + f32(s_iSoundFXVolume)));
	MIXUnMute(pxVPB);
	return 1;
}

s32 Kelvo_AX::SetPitch(s32 iVoice, f32 fPitch)
{
	AXVPB* pxVPB = Voice(iVoice);
	if (!pxVPB)
		return 0;
	const ADPCMHeader& rxHeader = s_axLoadedSounds[s_axActiveSounds[iVoice].m_uLoadedSoundIndex].m_xADPCMHeader;
	// The pitch multiplies the sample's own rate, so 1 restores the ratio set by CreateSound and 2
	// plays an octave higher.
	AXSetVoiceSrcRatio(pxVPB, fPitch * f32(rxHeader.sample_rate) / kfOutputRate);
	return 1;
}

// The range 0 to 1 becomes 0 to 127, cut to a whole number: 0.5 gives 63.
s32 Kelvo_AX::SetPan(s32 iVoice, f32 fPan) { return SetChannel(Voice(iVoice), MIXSetPan, s32(127.0f * fPan)); }
// A fade of 1 gives 127, the front setting each voice starts with.
s32 Kelvo_AX::SetFade(s32 iVoice, f32 fFade) { return SetChannel(Voice(iVoice), MIXSetSPan, s32(127.0f * fFade)); }

// Runs when the audio library takes the voice back. Emptying the slot makes later calls on it
// return early instead of touching a voice it no longer owns, and lets CreateSound acquire a new
// one.
void Kelvo_AX::VoiceDropCallback(void* pxVoice)
{
	const u32 uVoice = static_cast<AXVPB*>(pxVoice)->userContext;
	if (uVoice < u32(kiNumVoices))
		s_axActiveSounds[uVoice].m_pxAXVPB = nullptr;
}
