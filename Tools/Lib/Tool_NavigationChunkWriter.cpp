/*
 * Emits the navigation chunk in one forward pass, with the box tree built on the way from the
 * waypoints' spheres. Links and cover indices are each split in two: a waypoint's record holds
 * only its count, and the entries follow later in one flat run in the same waypoint order. The
 * tree's creator takes a plain function, so the spheres reach it through two file-level pointers.
 */
#include "Tools/Lib/Tool_NavigationChunkWriter.h"

#include <memory>

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"
#include "Tools/Lib/Tool_AABBTreeWriter.h"
#include "Tools/Lib/Tool_MathsWriter.h"

namespace
{
// Input for FillSphereBoxes, whose signature has no room for it. BuildTree sets both around the
// Create call and clears them after, so two builds must not overlap.
const std::vector<Kelvo_Vector_3>* g_paxTreeCentres = nullptr;
const std::vector<f32>* g_pafTreeRadii = nullptr;

bool FillSphereBoxes(u32 uCount, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3*)
{
	for (u32 i = 0; i < uCount; ++i)
	{
		pxBoxes[i].Reset();
		pxBoxes[i].Set((*g_paxTreeCentres)[i]);
		pxBoxes[i].Grow((*g_pafTreeRadii)[i]);
	}
	return false;
}

// Counts from uBodyStart, not from the buffer's start: with a body start of 22 and a position of
// 25, one zero byte is added to reach 26.
void PadTo4(Tool_ChunkWriter& rxOut, u32 uBodyStart)
{
	while ((rxOut.Position() - uBodyStart) % 4 != 0)
		rxOut.U8(0);
}

void WriteWaypoints(Tool_ChunkWriter& rxOut, const std::vector<Tool_NavWaypoint>& axWaypoints, s32 iVersion)
{
	u32 uConnections = 0;
	for (const Tool_NavWaypoint& rx : axWaypoints)
	{
		Tool_WriteVector(rxOut, rx.m_xPosition).F32(rx.m_fRadius);
		if (iVersion < 11)
			rxOut.S32(0);
		// The link count is stored in one byte, so a waypoint can have at most 255 links.
		rxOut.U8(u8(rx.m_axLinks.size())).U8(rx.m_ucZone).U16(rx.m_usFlags);
		uConnections += u32(rx.m_axLinks.size());
	}
	rxOut.U32(uConnections);
	for (const Tool_NavWaypoint& rx : axWaypoints)
		for (const Tool_NavLink& rxLink : rx.m_axLinks)
			rxOut.U16(rxLink.m_usTo).U16(rxLink.m_usFlags).F32(rxLink.m_fLength);
}

void WriteCover(Tool_ChunkWriter& rxOut, const std::vector<Tool_NavWaypoint>& axWaypoints,
				const std::vector<Tool_NavCoverpoint>& axCoverpoints, s32 iVersion, u32 uBodyStart)
{
	u32 uIndices = 0;
	for (const Tool_NavWaypoint& rx : axWaypoints)
	{
		if (iVersion < 11)
			rxOut.S32(0);
		rxOut.U16(u16(rx.m_ausCoverpoints.size()));
		PadTo4(rxOut, uBodyStart);
		uIndices += u32(rx.m_ausCoverpoints.size());
	}
	rxOut.U32(uIndices);
	if (iVersion >= 11)
		PadTo4(rxOut, uBodyStart);
	for (const Tool_NavWaypoint& rx : axWaypoints)
		for (u16 us : rx.m_ausCoverpoints)
			rxOut.U16(us);
	for (const Tool_NavCoverpoint& rx : axCoverpoints)
		Tool_WriteVector(rxOut, rx.m_xCentre).U16(rx.m_usFlags).U8(rx.m_ucShortExits).U8(rx.m_ucLongExits);
}

// Needs at least one waypoint, since BuildTree returns null for none and the result is
// dereferenced; Write checks this first. The unique_ptr takes ownership of the tree.
void WriteTree(Tool_ChunkWriter& rxOut, const std::vector<Tool_NavWaypoint>& axWaypoints)
{
	std::vector<Kelvo_Vector_3> axCentres;
	std::vector<f32> afRadii;
	for (const Tool_NavWaypoint& rx : axWaypoints)
	{
		axCentres.push_back(rx.m_xPosition);
		afRadii.push_back(rx.m_fRadius);
	}
	std::unique_ptr<Kelvo_AABB_Tree> pxTree(Tool_NavigationChunkWriter::BuildTree(axCentres, afRadii));
	Tool_AABBTreeWriter::Write(rxOut, *pxTree);
}
} // namespace

Kelvo_AABB_Tree* Tool_NavigationChunkWriter::BuildTree(const std::vector<Kelvo_Vector_3>& axCentres,
													   const std::vector<f32>& afRadii)
{
	if (axCentres.empty())
		return nullptr;
	g_paxTreeCentres = &axCentres;
	g_pafTreeRadii = &afRadii;
	Kelvo_AABB_Tree* pxTree = Kelvo_AABB_Tree_Creator::Create(u32(axCentres.size()), FillSphereBoxes);
	g_paxTreeCentres = nullptr;
	g_pafTreeRadii = nullptr;
	return pxTree;
}

void Tool_NavigationChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_NavWaypoint>& axWaypoints,
									   const std::vector<Tool_NavCoverpoint>& axCoverpoints, s32 iVersion, u32 uFlags)
{
	rxOut.Begin("NAV1", iVersion, uFlags).S32(s32(axWaypoints.size())).S32(s32(axCoverpoints.size()));
	const u32 uBodyStart = rxOut.Position();
	if (!axWaypoints.empty())
		WriteWaypoints(rxOut, axWaypoints, iVersion);
	if (!axCoverpoints.empty())
		WriteCover(rxOut, axWaypoints, axCoverpoints, iVersion, uBodyStart);
	if (!axWaypoints.empty())
		WriteTree(rxOut, axWaypoints);
	// The sections go out in the order 0x1, 0x4, 0x2, not by bit value. Each is a single zero
	// word, so flags of 0x3 add eight bytes.
	for (u32 uFlag : {0x1u, 0x4u, 0x2u})
		if (uFlags & uFlag)
			rxOut.U32(0);
	rxOut.End();
}
