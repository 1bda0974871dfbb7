/*
 * Writes a mesh as header words, bounds and arrays, the version deciding which words exist. The
 * header's presence words must agree with the optional arrays written at the end.
 */
#include "Tools/Lib/Tool_CollisionMeshWriter.h"

void Tool_CollisionMeshWriter::Write(Tool_ChunkWriter& rxOut, const Mesh& xMesh)
{
	const s32 v = xMesh.m_iVersion;
	// Responses given for a version below 9 are dropped, array and presence word alike.
	const bool bResponses = v >= 9 && !xMesh.m_auResponses.empty();
	rxOut.S32(v);
	rxOut.U32(static_cast<u32>(xMesh.m_axVertices.size()));
	rxOut.U32(static_cast<u32>(xMesh.m_axPolys.size()));
	rxOut.U32(xMesh.m_ausFlags.empty() ? 0 : 1);
	rxOut.U32(xMesh.m_asMaterials.empty() ? 0 : 1);
	if (v >= 9)
		rxOut.U32(bResponses ? 1 : 0);
	rxOut.U16(xMesh.m_usOverallFlags);
	rxOut.S16(xMesh.m_sOverallMaterial);
	if (v >= 9)
		rxOut.U32(xMesh.m_uOverallMaterialResponse);
	Tool_WriteBox(rxOut, xMesh.m_xBox);
	rxOut.F32(xMesh.m_fRadius);
	for (const Kelvo_Vector_3& xVertex : xMesh.m_axVertices)
		Tool_WriteVector(rxOut, xVertex);
	for (const Poly& xPoly : xMesh.m_axPolys)
		for (u16 us : xPoly.m_ausVertex)
			rxOut.U16(us);
	// No length is stored for this array, so it needs one value per polygon.
	for (u16 us : xMesh.m_ausFlags)
		rxOut.U16(us);
	for (s16 s : xMesh.m_asMaterials)
		rxOut.S16(s);
	for (u32 u : bResponses ? xMesh.m_auResponses : std::vector<u32>())
		rxOut.U32(u);
	if (v >= 8)
	{
		rxOut.U32(0);
		rxOut.U32(0);
	}
}
