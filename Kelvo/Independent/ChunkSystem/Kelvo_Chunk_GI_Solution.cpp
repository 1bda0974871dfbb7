/*
 * Checks the chunk's version and count, converts the decompression tables from the header and lets
 * the global-illumination handler read the samples from the body's cursor.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_GI_Solution.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_GI_Solution, KELVO_CHUNK_GI_SOLUTION);

bool Kelvo_Chunk_GI_Solution::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "GISN");
	if (!xBody.IsValid())
		return false;
	const s32 iVersion = Version;
	const u32 uCount = m_uNumberOfSamples;
	if (iVersion > kiLatestVersion)
		return xBody.Refuse("version %d is not read", iVersion);
	if (uCount == 0)
		return false;
	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	// Without this skip the samples of a version 3 chunk would be read four bytes too early.
	if (iVersion == 3 && !rxCursor.Skip(4))
		return xBody.Refuse("its version word runs past the chunk");
	// The header's floats are big-endian, so they are converted once here for ReadSamples.
	f32 afMinimum[12], afScale[12];
	for (u32 k = 0; k < 12; ++k)
	{
		afMinimum[k] = m_afDecompressCoefficientMinimum[k];
		afScale[k] = m_afDecompressCoefficientScale[k];
	}
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_GLOBAL_ILLUMATION);
	const char* szWhy = "";
	u32 uBad = 0;
	const bool bRead = Kelvo_GI_Solution::s_xHandler.ReadSamples(rxCursor, uCount, afMinimum, afScale, szWhy, uBad);
	// Popped before the result is looked at, so that a refusal does not leave the resource pushed.
	Kelvo_ResourceAllocator::PopResource();
	if (!bRead)
		return xBody.Refuse("%s (%u samples, sample %u)", szWhy, uCount, uBad);
	return true;
}
