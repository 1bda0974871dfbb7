/*
 * Builds the byte block of each media entity part on its own, always with the version word first.
 */
#include "Tools/Lib/Tool_MediaEntityWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Tool_MediaEntityWriter::Bytes Bytes;
} // namespace

Bytes Tool_MediaEntityWriter::DialoguePart(const Dialogue& rxDialogue)
{
	Tool_ChunkWriter xOut;
	// A count given by the caller is written as it stands, yet all mappings still follow it, so
	// the word may differ from the number of pairs.
	const u32 uCount = rxDialogue.m_iCount < 0 ? u32(rxDialogue.m_axMappings.size()) : u32(rxDialogue.m_iCount);
	xOut.S32(rxDialogue.m_iVersion).U32(rxDialogue.m_uEventHash).U32(uCount);
	for (const Mapping& rxMapping : rxDialogue.m_axMappings)
		xOut.U32(rxMapping.m_uCharacterHash).U32(rxMapping.m_uCharacterGuid);
	// The second 16-bit value pads the part to a whole number of 32-bit words.
	if (rxDialogue.m_iVersion >= 1)
		xOut.U16(rxDialogue.m_usMessageBlock).U16(0);
	return xOut.Body();
}

Bytes Tool_MediaEntityWriter::VideoPart(u32 uFlags, const char* szName)
{
	Tool_ChunkWriter xOut;
	xOut.S32(0).U32(uFlags).String(szName);
	return xOut.Body();
}

Bytes Tool_MediaEntityWriter::MusicPart(const Music& rxMusic)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxMusic.m_iVersion).S32(rxMusic.m_iTrack).F32(rxMusic.m_fFadeTime);
	// Later versions only append: the part takes 12 bytes in version 0, 16 in version 1 and 20 in
	// version 2.
	if (rxMusic.m_iVersion >= 1)
		xOut.U32(rxMusic.m_uFlags);
	if (rxMusic.m_iVersion >= 2)
		xOut.F32(rxMusic.m_fVolume);
	return xOut.Body();
}

Bytes Tool_MediaEntityWriter::MetaMusicPart(u32 uTrackID, u32 uFlags)
{
	Tool_ChunkWriter xOut;
	xOut.S32(0).U32(uTrackID).U32(uFlags);
	return xOut.Body();
}

Bytes Tool_MediaEntityWriter::SoundControllerPart(u32 uPhononGuid)
{
	Tool_ChunkWriter xOut;
	xOut.S32(0).U32(uPhononGuid);
	return xOut.Body();
}
