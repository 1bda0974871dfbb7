#pragma once
// Writes the interactive music chunk "MMUS" in any of its versions 0 to 5 (the fields a version lacks
// are left out, and before version 2 the tension and action outros are not written), and the in-game
// music state chunk "MMUG" (reserved word, state, track).
#include <optional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_MetaMusicChunkWriter
{
public:
	struct State
	{
		s32 m_iFirstIndex = 0;
		s32 m_iNumberOfFiles = 0;
		f32 m_fFadeIn = 0.0f;
		f32 m_fFadeOut = 0.0f;
	};
	struct File
	{
		std::string m_xName;
		f32 m_fVolume = 1.0f;
	};
	struct Track
	{
		std::string m_xName;
		u32 m_uNameHash = 0;
		f32 m_fDuration = 0.0f;
		// Beats per minute and loop beats: ambient, tension, action.
		f32 m_afTempo[6] = {};
		f32 m_fVolume = 1.0f;
		u32 m_uFlags = 0;
		s32 m_iIntroLoopState = 4;
		State m_axStates[13];
		std::vector<File> m_axFiles;
		// The file count as written, when not the files' number (to spoil a fixture).
		std::optional<s32> m_oFileCount;
	};

	// The track count as given (to spoil a fixture), else the tracks' number.
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Track>& axTracks, s32 iVersion = 5,
					  std::optional<s32> oTrackCount = std::nullopt);
	static void WriteInGameState(Tool_ChunkWriter& rxOut, s32 iState, s32 iTrack);
};
