#include "Kelvo/Independent/Entity/Triggers/Kelvo_CameraMultiVolume.h"

void Kelvo_CameraMultiVolume::SetVolumes(const Kelvo_OrientedVolume* pxVolumes, s32 iCount)
{
	delete[] m_pxVolumes;
	m_pxVolumes = nullptr;
	m_iNumOBB = 0;
	if (iCount <= 0)
		return;
	m_pxVolumes = new Kelvo_OrientedVolume[size_t(iCount)];
	for (s32 i = 0; i < iCount; ++i)
		m_pxVolumes[i] = pxVolumes[i];
	m_iNumOBB = iCount;
}

bool Kelvo_CameraMultiVolume::Contains(const Kelvo_Vector_3& xPosition) const
{
	if (m_iNumOBB == 0)
		return true;
	for (s32 i = 0; i < m_iNumOBB; ++i)
	{
		if (m_pxVolumes[i].Contains(xPosition))
			return true;
	}
	return false;
}
