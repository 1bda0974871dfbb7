#pragma once
// The region of a camera volume: any number of oriented boxes (none: the whole world) and the
// volume's priority. It owns its boxes.
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"

class Kelvo_CameraMultiVolume
{
public:
	static constexpr s32 kiDefaultPriority = 50;

	Kelvo_CameraMultiVolume() = default;
	~Kelvo_CameraMultiVolume() { delete[] m_pxVolumes; }
	Kelvo_CameraMultiVolume(const Kelvo_CameraMultiVolume&) = delete;
	Kelvo_CameraMultiVolume& operator=(const Kelvo_CameraMultiVolume&) = delete;

	// Replaces the boxes by copies of the given ones (a count of 0 or less leaves none).
	void SetVolumes(const Kelvo_OrientedVolume* pxVolumes, s32 iCount);
	// True when there are no boxes or any box holds the point, boxes tried in order.
	bool Contains(const Kelvo_Vector_3& xPosition) const;

	s32 m_iNumOBB = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr;
	s32 m_iPriority = kiDefaultPriority;
};
