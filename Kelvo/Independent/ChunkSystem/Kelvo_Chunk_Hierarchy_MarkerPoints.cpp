/*
 * Attaches a table of marker points to a skin that is already loaded, so the skin's own chunk must
 * come first. Process finds the skin by the name that leads the body, bounds the count by the
 * bytes left and has ReadMarker fill a new array. The skin receives that array only once every
 * record has read cleanly, so a refused chunk leaves it unchanged.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_MarkerPoints.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_MarkerPoints, KELVO_CHUNK_HIERARCHY_MARKERPOINTS);

namespace
{
// A position, a matrix, a bone index and the shortest name.
constexpr u32 kuLeastMarkerBytes = 12 + 36 + 4 + 4;

bool ReadMarker(Kelvo_Chunk_Hierarchy& rxChunk, const char* szSkin, s32 iBones, Kelvo_Hierarchy_Marker_Point& rxMarker)
{
	rxChunk.ReadVector(rxMarker.Position);
	rxChunk.ReadMatrix(rxMarker.Matrix);
	rxMarker.BoneIndex = rxChunk.Cursor().ReadS32();
	char acName[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szName = rxChunk.ReadString(acName);
	// The bone is judged only while the cursor is good, because a short read is left for
	// CheckWhole in Process to report. With 20 bones, -1 and 0 to 19 pass and 20 is refused.
	if (rxChunk.Cursor().Ok() && rxMarker.BoneIndex != -1 && (rxMarker.BoneIndex < 0 || rxMarker.BoneIndex >= iBones))
		return rxChunk.Refuse(szSkin, "marker \"%s\" names bone %d", szName ? szName : "", rxMarker.BoneIndex);
	rxMarker.xName = szName;
	rxMarker.uNameHash = Kelvo_GetHashID(szName);
	return true;
}
} // namespace

bool Kelvo_Chunk_Hierarchy_MarkerPoints::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HMPT");
	char acSkin[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szSkin = nullptr;
	Kelvo_Hierarchy_Skin* pxSkin = xChunk.ReadName(acSkin, szSkin) ? xChunk.FindSkin(szSkin) : nullptr;
	if (!pxSkin || pxSkin->MarkerPoint)
		return false;
	const s32 iCount = NumberOfMarkerPoints;
	// The sign is tested first, since the cast would turn -1 into 4294967295.
	if (iCount < 0 || !xChunk.Holds(u32(iCount), kuLeastMarkerBytes))
		return xChunk.Refuse(szSkin, "%d markers run past the chunk", iCount);
	// MarkerPoint stays null here, so a later chunk may still give this skin markers.
	if (iCount == 0)
		return true;

	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_Marker_Point* pxMarkers = new Kelvo_Hierarchy_Marker_Point[iCount];
	bool bRead = true;
	for (s32 i = 0; i < iCount && bRead; ++i)
		bRead = ReadMarker(xChunk, szSkin, pxSkin->NumberOfBones, pxMarkers[i]);
	if (!bRead || !xChunk.CheckWhole(szSkin))
	{
		delete[] pxMarkers;
		return false;
	}
	pxSkin->NumberOfMarkerPoints = iCount;
	pxSkin->MarkerPoint = pxMarkers;
	return true;
}
