/*
 * Looks up a sound definition by id, bisecting a table that must be sorted by ascending id, and
 * picks one at random when several share the id.
 */
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Sound.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"

const Kelvo_Hierarchy_Sound* Kelvo_Hierarchy_Sound::Find(const Kelvo_Hierarchy_Sound* pxTable, s32 iCount,
														 s32 iAnimSoundID)
{
	if (!pxTable || iCount <= 0)
		return nullptr;
	s32 iLow = 0, iHigh = iCount, iMid = iCount / 2;
	while (pxTable[iMid].m_iAnimSoundID != iAnimSoundID)
	{
		if (pxTable[iMid].m_iAnimSoundID > iAnimSoundID)
			iHigh = iMid;
		else
			iLow = iMid;
		iMid = (iLow + iHigh) / 2;
		if (iMid == iLow)
			break;
	}
	if (pxTable[iMid].m_iAnimSoundID != iAnimSoundID)
		return nullptr;
	// The bisection may hit any entry of a run. For ids 3, 7, 7, 7, 9 and id 7 it hits index 2,
	// and the run widens to 1 to 3.
	s32 iFirst = iMid, iLast = iMid;
	while (iFirst >= 1 && pxTable[iFirst - 1].m_iAnimSoundID == iAnimSoundID)
		--iFirst;
	while (iLast < iCount - 1 && pxTable[iLast + 1].m_iAnimSoundID == iAnimSoundID)
		++iLast;
	if (iFirst == iLast)
		return &pxTable[iFirst];
	return &pxTable[iFirst + s32(Kelvo_Random::s_xSharedGenerator.NextBelow(u32(iLast - iFirst + 1)))];
}
