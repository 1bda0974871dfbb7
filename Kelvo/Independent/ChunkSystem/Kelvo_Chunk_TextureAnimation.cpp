/*
 * Decodes one texture animation from a buffered body into local vectors and moves them into a
 * newly made animation as the last step. Each count is checked against the bytes left before it
 * sizes a vector, so a corrupt count cannot cause a huge allocation. Since the animation is
 * created after all parsing, a refused body leaves no half-filled one behind.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_TextureAnimation.h"

#include <utility>

#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_TextureAnimation, KELVO_CHUNK_TEXTUREANIMATION);

bool Kelvo_Chunk_TextureAnimation::Process(int iFileHandle) const
{
	// Taken before the body is buffered, so that a refusal logs the offset where the body starts.
	const u32 uBodyStart = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	auto Refuse = [&](const char* szWhy)
	{
		Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(iFileHandle), uBodyStart, "chunk TXAN refused: %s", szWhy);
		return false;
	};
	char acName[128];
	u32 uLength = 0, uGroups = 0;
	if (!xBody.IsValid() ||
		!Kelvo_ReadPaddedString(acName, sizeof(acName), [&](u8* pucGroup) { return xCursor.ReadBytes(pucGroup, 4); },
								uLength, uGroups))
		return Refuse("its body is cut short");
	const bool bFlags = Version >= kiVersionWithFlags;
	// Three floats make 12 bytes; the two flag words bring a frame to 20.
	const size_t uFrameBytes = bFlags ? 20 : 12;
	const s32 iSequences = xCursor.ReadS32();
	if (xCursor.Failed())
		return Refuse("its body is cut short");
	// A sequence takes at least 12 bytes: duration, flags and frame count. Dividing avoids an
	// overflowing product; 100 bytes left allow at most 8 sequences.
	if (iSequences < 0 || size_t(iSequences) > xCursor.Remaining() / 12)
		return Refuse("its sequence count is negative or runs past the body");
	std::vector<Kelvo_TextureAnimationSequence> axSequences(static_cast<size_t>(iSequences));
	for (Kelvo_TextureAnimationSequence& rxSequence : axSequences)
	{
		rxSequence.m_fDuration = xCursor.ReadF32();
		rxSequence.m_uFlags = xCursor.ReadU32();
		const s32 iFrames = xCursor.ReadS32();
		if (xCursor.Failed())
			return Refuse("its body is cut short");
		if (iFrames < 0 || size_t(iFrames) > xCursor.Remaining() / uFrameBytes)
			return Refuse("a frame count is negative or runs past the body");
		rxSequence.m_axFrames.resize(size_t(iFrames));
		// The check above proved that these frames fit, so their reads need no failure test.
		for (Kelvo_TextureAnimationFrame& rxFrame : rxSequence.m_axFrames)
		{
			rxFrame.m_fU = xCursor.ReadF32();
			rxFrame.m_fV = xCursor.ReadF32();
			rxFrame.m_fTime = xCursor.ReadF32();
			// Version 1 must read the two words even though they are cleared below, or the next
			// frame would start 8 bytes early. Version 0 has no such words and gets its zeros from
			// the same clearing.
			if (bFlags)
			{
				rxFrame.m_uAddedMaterialFlags = xCursor.ReadU32();
				rxFrame.m_uRemovedMaterialFlags = xCursor.ReadU32();
			}
			// Version 1 carries the words without meaning: they are cleared.
			if (Version < kiVersionKeepingFlags)
				rxFrame.m_uAddedMaterialFlags = rxFrame.m_uRemovedMaterialFlags = 0;
		}
	}
	Kelvo_TextureAnimation* pxAnim = nullptr;
	// A declined name returns without a log line from here, and the decoded sequences are dropped.
	if (!Kelvo_TextureAnimation_System::s_xHandler.NewAnimation(acName, pxAnim))
		return false;
	pxAnim->m_axSequences = std::move(axSequences);
	return true;
}
