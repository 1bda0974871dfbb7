#pragma once
// One interactive music track as its level data gives it: the tempo of each loop, its volume, how
// long its loops may play without a request, one definition per music state (a run of the track's
// files and the fades) and the files themselves. The tracks live in Kelvo_MetaMusic_Handler.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusicState.h"

// A music file: the name the music player opens, and its volume factor.
struct Kelvo_MetaMusic_File
{
	Kelvo_String m_xFilename;
	f32 m_fVolume = 1.0f;
};

// The files of one state: m_iNumberOfFiles files from m_iFirstIndex of the track's list (0: the
// state has no music), with the seconds of fade as the state's music starts and ends.
struct Kelvo_MetaMusic_StateDefinition
{
	s32 m_iFirstIndex = 0;
	s32 m_iNumberOfFiles = 0;
	f32 m_fFadeInTime = 0.0f;
	f32 m_fFadeOutTime = 0.0f;
};

class Kelvo_MetaMusic
{
public:
	static constexpr u32 kuPlayAmbientToEndOfLoop = 1u << 31;
	static constexpr u32 kuPlayTensionToEndOfLoop = 1u << 30;
	static constexpr u32 kuPlayActionToEndOfLoop = 1u << 29;
	// A loop file plays once and another file of the loop follows.
	static constexpr u32 kuChooseNewFileAfterEachLoop = 1u << 28;

	Kelvo_MetaMusic() = default;
	~Kelvo_MetaMusic() { delete[] m_pxFiles; }
	Kelvo_MetaMusic(const Kelvo_MetaMusic&) = delete;
	Kelvo_MetaMusic& operator=(const Kelvo_MetaMusic&) = delete;

	bool ChooseNewFileAfterEachLoop() const { return (m_uFlags & kuChooseNewFileAfterEachLoop) != 0; }
	// Whether the state has at least one file (false for a value outside the states).
	bool HasMusic(s32 eState) const
	{
		return eState >= 0 && eState < KELVO_METAMUSIC_NUMSTATES && m_axStates[eState].m_iNumberOfFiles != 0;
	}

	Kelvo_String m_xName;
	u32 m_uNameHash = 0;
	f32 m_fDuration = 0.0f;
	f32 m_fAmbientBeatsPerMinute = 0.0f;
	f32 m_fAmbientLoopBeats = 0.0f;
	f32 m_fTensionBeatsPerMinute = 0.0f;
	f32 m_fTensionLoopBeats = 0.0f;
	f32 m_fActionBeatsPerMinute = 0.0f;
	f32 m_fActionLoopBeats = 0.0f;
	f32 m_fVolume = 1.0f;
	Kelvo_MetaMusic_StateDefinition m_axStates[KELVO_METAMUSIC_NUMSTATES];
	s32 m_iNumberOfFiles = 0;
	Kelvo_MetaMusic_File* m_pxFiles = nullptr;
	Kelvo_MetaMusicState m_eIntroLoopState = KELVO_METAMUSIC_AMBIENT;
	u32 m_uFlags = 0;
};
