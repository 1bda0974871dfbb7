/*
 * Writes a shape as up to three linked chunks: the shape with its optional parts, its flags and
 * box, and its render mesh as an embedded resource. WriteBoxShape runs the whole path for a plain
 * box, deriving one hash from the name and giving it to all three. The other methods can be used
 * singly, and then the caller must keep the hashes equal.
 */
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
constexpr u32 kuPartLOSMesh = 1, kuPartRenderData = 2, kuPartFragmentHash = 4, kuPartDynamicsMesh = 8;
constexpr u32 kuUnusedMeshBytes = 24;
} // namespace

void Tool_ShapeChunkWriter::WriteShape(Tool_ChunkWriter& rxOut, const Shape& rxShape)
{
	// The mask tells which parts follow, and they are written in rising bit order: a line-of-sight
	// mesh and a fragment hash give 1 | 4 = 5. The hash is tested for presence, not value, so a
	// hash of 0 still counts as a part.
	const u32 uParts = (rxShape.m_xLOSMesh ? kuPartLOSMesh : 0) | (rxShape.m_bRenderData ? kuPartRenderData : 0) |
					   (rxShape.m_uFragmentHash ? kuPartFragmentHash : 0) |
					   (rxShape.m_xDynamicsMesh ? kuPartDynamicsMesh : 0);
	rxOut.Begin("SHAP").U32(rxShape.m_uHash).U32(uParts);
	if (rxShape.m_xLOSMesh)
		Tool_CollisionMeshWriter::Write(rxOut, *rxShape.m_xLOSMesh);
	if (rxShape.m_bRenderData)
		rxOut.Fill(kuRenderDataBytes);
	if (rxShape.m_uFragmentHash)
		rxOut.U32(*rxShape.m_uFragmentHash);
	if (rxShape.m_xDynamicsMesh)
		Tool_CollisionMeshWriter::Write(rxOut, *rxShape.m_xDynamicsMesh);
	rxOut.End();
}

void Tool_ShapeChunkWriter::WriteShapeData(Tool_ChunkWriter& rxOut, u32 uHash, u32 uFlags, const Kelvo_Bounding_Box* pxBox)
{
	rxOut.Begin("SHPD").U32(uHash).U32(uFlags);
	// Nothing here ties the box to uFlags; the caller has to pass both to match, as WriteBoxShape
	// does with bit 0.
	if (pxBox)
		Tool_WriteBox(rxOut, *pxBox);
	rxOut.End();
}

std::vector<u8> Tool_ShapeChunkWriter::MeshData(const Mesh& rxMesh)
{
	Tool_ChunkWriter xOut;
	// The strip count comes before the vertex count, although the vertices are written before the
	// strip.
	xOut.U32(rxMesh.m_uHash).S32(rxMesh.m_iMaterial).U32(u32(rxMesh.m_ausStrip.size())).U32(u32(rxMesh.m_axVertices.size()));
	xOut.Fill(kuUnusedMeshBytes);
	for (const Vertex& rx : rxMesh.m_axVertices)
	{
		Tool_WriteVector(xOut, rx.m_xPosition);
		Tool_WriteVector(xOut, rx.m_xNormal).F32(rx.m_fU).F32(rx.m_fV);
	}
	for (u16 us : rxMesh.m_ausStrip)
		xOut.U16(us);
	return xOut.Body();
}

void Tool_ShapeChunkWriter::WriteMesh(Tool_ChunkWriter& rxOut, const char* szName, const Mesh& rxMesh)
{
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, 0, 1, szName, MeshData(rxMesh));
}

Tool_ShapeChunkWriter::Mesh Tool_ShapeChunkWriter::BoxMesh(u32 uHash, s32 iMaterial, const Kelvo_Bounding_Box& b)
{
	const Kelvo_Vector_3 xCentre((b.MinX + b.MaxX) * 0.5f, (b.MinY + b.MaxY) * 0.5f, (b.MinZ + b.MaxZ) * 0.5f);
	const Kelvo_Vector_3 xHalf((b.MaxX - b.MinX) * 0.5f, (b.MaxY - b.MinY) * 0.5f, (b.MaxZ - b.MinZ) * 0.5f);
	const Kelvo_Vector_3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
	// Per face its outward normal and two tangents u, v with u x v the normal: the first triangle
	// (-u - v, u - v, v - u) then turns about the normal, anticlockwise seen from outside.
	const Kelvo_Vector_3 aaxFaces[6][3] = {{x, y, z},		 {x * -1.0f, z, y}, {y, z, x},
										   {y * -1.0f, x, z}, {z, x, y},		{z * -1.0f, y, x}};
	const auto Scaled = [&](const Kelvo_Vector_3& v) { return Kelvo_Vector_3(v.x * xHalf.x, v.y * xHalf.y, v.z * xHalf.z); };
	Mesh xMesh{uHash, iMaterial};
	// Each face gets four vertices of its own because the normals differ, so a box has 24 vertices
	// and 6 * 4 + 5 * 2 = 34 strip indices.
	for (const auto& axFace : aaxFaces)
	{
		const u16 usFirst = u16(xMesh.m_axVertices.size());
		// Joins the faces into one strip by repeating the last and the next vertex: 0 1 2 3 3 4 4
		// 5 6 7. The triangles in between have no area, and two extra indices keep each face
		// starting at an even place, so its winding does not flip.
		if (usFirst > 0)
			xMesh.m_ausStrip.insert(xMesh.m_ausStrip.end(), {u16(usFirst - 1), usFirst});
		for (int i = 0; i < 4; ++i)
		{
			// Bit 0 of i picks the side along u and bit 1 the side along v, which also gives
			// texture coordinates of 0 or 1.
			const f32 a = (i & 1) ? 1.0f : -1.0f, c = (i & 2) ? 1.0f : -1.0f;
			const Kelvo_Vector_3 xCorner = xCentre + Scaled(axFace[0] + axFace[1] * a + axFace[2] * c);
			xMesh.m_axVertices.push_back({xCorner, axFace[0], (a + 1.0f) * 0.5f, (c + 1.0f) * 0.5f});
			xMesh.m_ausStrip.push_back(u16(usFirst + i));
		}
	}
	return xMesh;
}

void Tool_ShapeChunkWriter::WriteBoxShape(Tool_ChunkWriter& rxOut, const char* szName, const Kelvo_Bounding_Box& rxBox,
										  s32 iMaterial, u32 uFlags, std::optional<u32> uFragmentHash)
{
	const u32 uHash = Kelvo_GetHashID(szName);
	WriteShape(rxOut, Shape{uHash, Tool_ModuleListChunkWriter::BoxMesh(rxBox), false, uFragmentHash});
	// Bit 0 of the flags says that a box follows, so the box is passed only when it is set.
	WriteShapeData(rxOut, uHash, uFlags, (uFlags & 1) ? &rxBox : nullptr);
	WriteMesh(rxOut, szName, BoxMesh(uHash, iMaterial, rxBox));
}
