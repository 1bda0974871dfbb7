/*
 * Faces gather in m_axFaces through AddQuad, which AddBox calls five times, and stay unsorted
 * until Meshes asks RoomOf where each belongs and AddFace turns it into vertices and a strip.
 * Meshes is rebuilt from the faces and rooms on each call, so both must be complete before Write.
 * The room's index ties the output together: modules, tree leaves, links and meshes all follow the
 * order of m_axRooms.
 */
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

#include <algorithm>
#include <cmath>

#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"

namespace
{
// Metres per repeat of a texture, and the fixed-point scale of its coordinates (10 fraction bits).
constexpr f32 kfMetresPerRepeat = 2.0f;
constexpr f32 kfTexCoordScale = 1024.0f;
// The blue of a tagged face: flag bits 4, no line-id bits, as the game look codes an unflagged tag.
constexpr u8 kucUnflaggedBlue = 0x04;

Kelvo_Vector_3 Cross(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b)
{
	return Kelvo_Vector_3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Clamped while still a float, since converting an out-of-range float to s16 is undefined. 3 m
// gives 1.5 repeats, so 1536; at 64 m the value reaches the s16 limit and the texture stops
// advancing.
s16 TexCoord(f32 fMetres)
{
	return s16(std::clamp(fMetres / kfMetresPerRepeat * kfTexCoordScale, -32768.0f, 32767.0f));
}

// The light from above: 0.55 of the grey on an upright face, all of it on a floor; never below 0.35.
u8 Shade(const Kelvo_Vector_3& xNormal)
{
	// Up is negative y, hence the sign. A floor (y = -1) gives 128, a wall (y = 0) 70, and a
	// ceiling (y = 1) would fall to 0.10 but is held at 0.35, giving 44.
	const f32 fUp = -xNormal.y;
	return u8(128.0f * std::clamp(0.55f + 0.45f * fUp, 0.35f, 1.0f));
}

// The list is shared by the meshes of all rooms, so an index stays valid only while entries are
// appended and never moved. A byte index can number 256 different normals.
u8 NormalIndex(std::vector<Kelvo_Vector_3>& raxNormals, const Kelvo_Vector_3& xNormal)
{
	for (size_t i = 0; i < raxNormals.size(); ++i)
		if (raxNormals[i] == xNormal)
			return u8(i);
	raxNormals.push_back(xNormal);
	return u8(raxNormals.size() - 1);
}

void AddFace(Tool_EnvironmentMeshWriter::Mesh& rxMesh, std::vector<Kelvo_Vector_3>& raxNormals,
			 const Tool_VisibleWorldWriter::Face& rxFace)
{
	const std::array<Kelvo_Vector_3, 4>& c = rxFace.m_axCorners;
	// Taken from the first three corners, which must not lie on one line or there is no direction
	// to normalise; the fourth is assumed to be in their plane.
	Kelvo_Vector_3 xNormal = Cross(c[1] - c[0], c[2] - c[0]);
	xNormal.Normalise();
	const u8 ucNormal = NormalIndex(raxNormals, xNormal);
	const u8 ucShade = Shade(xNormal);
	// Unit vectors along the two edges that leave c0, so the dot products below are distances in
	// metres and c0 itself gets (0, 0).
	Kelvo_Vector_3 xU = c[1] - c[0], xV = c[3] - c[0];
	xU.Normalise();
	xV.Normalise();
	const u16 usFirst = u16(rxMesh.m_axVertices.size());
	for (const Kelvo_Vector_3& p : c)
	{
		Tool_EnvironmentMeshWriter::Vertex xVertex;
		// Read before the push below, so it is the index p is about to take. Corners are not
		// shared between faces: each face adds four positions and four vertices.
		xVertex.m_usPosition = u16(rxMesh.m_axPositions.size());
		xVertex.m_ucNormal = ucNormal;
		xVertex.m_aucColour[0] = xVertex.m_aucColour[1] = xVertex.m_aucColour[2] = ucShade;
		if (rxFace.m_iTag >= 0)
		{
			xVertex.m_aucColour[1] = u8(rxFace.m_iTag);
			xVertex.m_aucColour[2] = kucUnflaggedBlue;
		}
		const Kelvo_Vector_3 d = p - c[0];
		xVertex.m_asTexCoord[0] = TexCoord((d * xU));
		xVertex.m_asTexCoord[1] = TexCoord((d * xV));
		rxMesh.m_axPositions.push_back(p);
		rxMesh.m_axVertices.push_back(xVertex);
		rxMesh.m_xBox.Set(p);
	}
	Tool_EnvironmentMeshWriter::Strip xStrip;
	xStrip.m_uFlags = rxFace.m_uStripFlags;
	xStrip.m_uMaterial = rxFace.m_uMaterial;
	// Corners run round the quad but a strip zigzags, so the last two swap: with usFirst 8 the
	// order is 8, 9, 11, 10, giving triangles c0 c1 c3 and c1 c3 c2. Unswapped, the triangles
	// would overlap and leave part of the quad open.
	xStrip.m_ausVertices = {usFirst, u16(usFirst + 1), u16(usFirst + 3), u16(usFirst + 2)};
	rxMesh.m_axStrips.push_back(xStrip);
}
} // namespace

void Tool_VisibleWorldWriter::AddQuad(const Kelvo_Vector_3& c0, const Kelvo_Vector_3& c1, const Kelvo_Vector_3& c2,
									  const Kelvo_Vector_3& c3, u32 uMaterial, s32 iTag)
{
	Face xFace;
	xFace.m_axCorners = {c0, c1, c2, c3};
	xFace.m_xAnchor = (c0 + c1 + c2 + c3) * 0.25f;
	xFace.m_uMaterial = uMaterial;
	xFace.m_iTag = iTag;
	m_axFaces.push_back(xFace);
}

// As the collision world's step: the top from min x min z round, then the walls each facing out.
void Tool_VisibleWorldWriter::AddBox(const Kelvo_Vector_3& n, const Kelvo_Vector_3& x, u32 uMaterial, s32 iTag)
{
	const Kelvo_Vector_3 xCentre = (n + x) * 0.5f;
	// Runs from A to B along the foot (greater y) and back along the top. Going towards +x on the
	// min z side makes the normal point to -z, so the calls below must keep circling this way for
	// the walls to face out.
	const auto Wall = [&](f32 xA, f32 zA, f32 xB, f32 zB) {
		AddQuad(Kelvo_Vector_3(xA, x.y, zA), Kelvo_Vector_3(xB, x.y, zB), Kelvo_Vector_3(xB, n.y, zB),
				Kelvo_Vector_3(xA, n.y, zA), uMaterial);
	};
	AddQuad(Kelvo_Vector_3(n.x, n.y, n.z), Kelvo_Vector_3(x.x, n.y, n.z), Kelvo_Vector_3(x.x, n.y, x.z),
			Kelvo_Vector_3(n.x, n.y, x.z), uMaterial);
	Wall(n.x, n.z, x.x, n.z);
	Wall(x.x, n.z, x.x, x.z);
	Wall(x.x, x.z, n.x, x.z);
	Wall(n.x, x.z, n.x, n.z);
	// The five faces just added are the last five. They get the block's centre as anchor in place
	// of their own, so a block on a room's border is not split between rooms. With iTag 10 the top
	// takes 10 and the walls 11 to 14, in the order added; iTag may be at most 251 to stay within
	// a byte.
	for (size_t i = m_axFaces.size() - 5, k = 0; i < m_axFaces.size(); ++i, ++k)
	{
		m_axFaces[i].m_xAnchor = xCentre;
		m_axFaces[i].m_iTag = iTag < 0 ? -1 : iTag + s32(k);
	}
}

int Tool_VisibleWorldWriter::RoomOf(const Face& rxFace) const
{
	for (size_t i = 0; i < m_axRooms.size(); ++i)
		if (m_axRooms[i].m_xBox.Contains(rxFace.m_xAnchor))
			return int(i);
	return -1;
}

Tool_EnvironmentMeshWriter::Environment Tool_VisibleWorldWriter::Meshes() const
{
	Tool_EnvironmentMeshWriter::Environment xEnvironment;
	// Sized up front so a room without faces still has its (empty) mesh and the mesh index equals
	// the room index.
	xEnvironment.m_axMeshes.resize(m_axRooms.size());
	for (const Face& rxFace : m_axFaces)
	{
		const int iRoom = RoomOf(rxFace);
		// A face whose anchor lies in no room is left out of the output.
		if (iRoom >= 0)
			AddFace(xEnvironment.m_axMeshes[size_t(iRoom)], xEnvironment.m_axNormals, rxFace);
	}
	return xEnvironment;
}

void Tool_VisibleWorldWriter::Write(Tool_ChunkWriter& rxOut, const char* szEnvironment, u32 uVersion, u32 uFlags) const
{
	std::vector<Tool_ModuleListChunkWriter::Module> axModules;
	std::vector<Tool_ModuleTreeChunkWriter::Leaf> axLeaves;
	std::vector<std::vector<u32>> aauLinks;
	for (u32 i = 0; i < m_axRooms.size(); ++i)
	{
		const Room& rxRoom = m_axRooms[i];
		Tool_ModuleListChunkWriter::Module xModule;
		xModule.m_xName = rxRoom.m_xName;
		xModule.m_uRegion = rxRoom.m_uRegion;
		xModule.m_uReqdRegions = rxRoom.m_uReqdRegions;
		xModule.m_uFlags = rxRoom.m_uFlags;
		xModule.m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(rxRoom.m_xBox);
		axModules.push_back(xModule);
		axLeaves.push_back({rxRoom.m_xBox, i});
		aauLinks.push_back(rxRoom.m_auLinks);
	}
	Tool_ModuleListChunkWriter::Write(rxOut, szEnvironment, axModules);
	// With no rooms the tree chunk is left out, while the other chunks are still written.
	if (!axLeaves.empty())
		Tool_ModuleTreeChunkWriter::Write(rxOut, axLeaves);
	Tool_ModuleLinkingChunkWriter::Write(rxOut, aauLinks);
	Tool_EnvironmentMeshWriter::Write(rxOut, szEnvironment, uVersion, uFlags, Meshes());
}
