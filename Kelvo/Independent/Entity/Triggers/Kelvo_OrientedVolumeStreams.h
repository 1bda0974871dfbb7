#pragma once
// The stored form of an oriented box, shared by the volume triggers, the camera volumes and the
// conveyor entity: 40 bytes, big-endian, MinX, MaxX, MinY, MaxY, MinZ, MaxZ, then the quaternion x,
// y, z, w. Arrays of them follow a count in every record; the readers here check that the data holds
// the whole array before anything is allocated.
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;

namespace Kelvo_OrientedVolumeStreams
{
constexpr u32 kuSize = 40;

// A new array of uCount boxes read from the chunk buffer (null for 0); null, with the cursor failed,
// when the buffer does not hold them.
Kelvo_OrientedVolume* ReadArray(Kelvo_BE_Cursor& rxCursor, u32 uCount);
// The same from a stream, which is marked failed when it does not hold them.
Kelvo_OrientedVolume* ReadArray(Kelvo_Chunk_Stream& rxStream, u32 uCount);
// Reads uCount boxes into an array that has room for them; false (the stream marked) when the stream
// does not hold them, the array then unchanged.
bool ReadInto(Kelvo_Chunk_Stream& rxStream, Kelvo_OrientedVolume* pxVolumes, u32 uCount);

void Write(char*& rpcCursor, const Kelvo_OrientedVolume* pxVolumes, u32 uCount);
void Write(Kelvo_Chunk_Stream& rxStream, const Kelvo_OrientedVolume* pxVolumes, u32 uCount);
} // namespace Kelvo_OrientedVolumeStreams
