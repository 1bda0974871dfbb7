/*
 * Both functions emit one chunk straight into the caller's writer, opened by Begin and closed by
 * End, with iVersion deciding which optional fields go in. Each version test stands where its
 * field falls in the record, so the order of the statements is the order of the bytes.
 */
#include "Tools/Lib/Tool_MetaMusicChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_MetaMusicChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Track>& axTracks, s32 iVersion,
									  std::optional<s32> oTrackCount)
{
	rxOut.Begin("MMUS", iVersion).S32(oTrackCount.value_or(s32(axTracks.size())));
	for (const Track& rx : axTracks)
	{
		rxOut.String(rx.m_xName.c_str()).U32(rx.m_uNameHash).F32(rx.m_fDuration).F32(rx.m_afTempo[0]).F32(rx.m_afTempo[1]);
		if (iVersion >= 4)
			rxOut.F32(rx.m_afTempo[2]).F32(rx.m_afTempo[3]).F32(rx.m_afTempo[4]).F32(rx.m_afTempo[5]);
		if (iVersion >= 1)
			rxOut.F32(rx.m_fVolume);
		if (iVersion >= 3)
			rxOut.U32(rx.m_uFlags);
		if (iVersion >= 5)
			rxOut.S32(rx.m_iIntroLoopState);
		for (u32 s = 0; s < 13; ++s)
		{
			// A skipped state leaves no gap: a version 1 track holds 11 state records, with state
			// 4 following state 1 directly.
			if (iVersion < 2 && (s == 2 || s == 3))
				continue;
			const State& rxState = rx.m_axStates[s];
			rxOut.S32(rxState.m_iFirstIndex).S32(rxState.m_iNumberOfFiles).F32(rxState.m_fFadeIn).F32(rxState.m_fFadeOut);
		}
		rxOut.S32(rx.m_oFileCount.value_or(s32(rx.m_axFiles.size())));
		for (const File& rxFile : rx.m_axFiles)
		{
			rxOut.String(rxFile.m_xName.c_str());
			if (iVersion >= 1)
				rxOut.F32(rxFile.m_fVolume);
		}
	}
	rxOut.End();
}

void Tool_MetaMusicChunkWriter::WriteInGameState(Tool_ChunkWriter& rxOut, s32 iState, s32 iTrack)
{
	rxOut.Begin("MMUG").S32(0).S32(iState).S32(iTrack).End();
}
