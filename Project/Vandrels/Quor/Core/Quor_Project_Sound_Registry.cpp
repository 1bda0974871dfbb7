/*
 * A linear search for the pair of source GUID and sound type either rewrites the first match in
 * place or falls through to the base class, which receives the arguments unchanged.
 */
#include "Project/Vandrels/Quor/Core/Quor_Project_Sound_Registry.h"

void Quor_Project_Sound_Registry::RegisterSound(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition,
												f32 fRange, u32 uSoundType)
{
	for (auto* pxNode = m_xEntryList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
	{
		SoundEntry& rxEntry = *pxNode->m_pxObject;
		if (rxEntry.m_uSourceGuid == uSourceGuid && rxEntry.m_uSoundType == uSoundType)
		{
			rxEntry.m_xPosition = xPosition;
			rxEntry.m_fRange = fRange;
			// The life restarts in full instead of being added to, so repeats never stack.
			rxEntry.m_fLifeTime = s_fSoundDuration;
			return;
		}
	}
	Quor_Sound_Registry::RegisterSound(uSourceGuid, uClassification, xPosition, fRange, uSoundType);
}
