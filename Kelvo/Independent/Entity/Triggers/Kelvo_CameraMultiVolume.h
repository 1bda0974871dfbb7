#pragma once
// The region of a camera volume: any number of oriented boxes (none: the whole world) and the
// volume's priority. It owns its boxes.
//
// Its block in a camera volume's chunk data, big-endian: a version (0 to 2; 2 written); in versions 1
// and 2 the box count (a negative count reads as none) and the boxes (40 bytes each); in version 2
// the priority. A version-0 block is its version word alone; a version outside 0 to 2 ends the block
// after its version word. Neither changes the priority.
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"

class Kelvo_BE_Cursor;

class Kelvo_CameraMultiVolume
{
public:
	static constexpr s32 kiDefaultPriority = 50;
	static constexpr s32 kiVersion = 2;

	Kelvo_CameraMultiVolume() = default;
	~Kelvo_CameraMultiVolume() { delete[] m_pxVolumes; }
	Kelvo_CameraMultiVolume(const Kelvo_CameraMultiVolume&) = delete;
	Kelvo_CameraMultiVolume& operator=(const Kelvo_CameraMultiVolume&) = delete;

	// Replaces the boxes by copies of the given ones (a count of 0 or less leaves none).
	void SetVolumes(const Kelvo_OrientedVolume* pxVolumes, s32 iCount);
	// True when there are no boxes or any box holds the point, boxes tried in order.
	bool Contains(const Kelvo_Vector_3& xPosition) const;

	u32 GetChunkBufferSize() const;
	// The version-2 block.
	void FillInChunkBuffer(char*& rpcCursor) const;
	// The boxes freed, then a block of any version read. Boxes the data does not hold fail the cursor.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	// Steps over a block without reading it.
	static void SkipChunk(Kelvo_BE_Cursor& rxCursor);
	static u32 GetChunkBufferSize_V0() { return 4; }
	static void FillInChunkBuffer_V0(char*& rpcCursor);

	s32 m_iNumOBB = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr;
	s32 m_iPriority = kiDefaultPriority;
};
