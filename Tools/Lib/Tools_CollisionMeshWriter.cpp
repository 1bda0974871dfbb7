/*
 * Writes a collision mesh as a header of counts and presence words, then the arrays in the same
 * order, with the version adding fields at 8 and 9.
 */
#include "Tools/Lib/Tools_CollisionMeshWriter.h"

void Tools_CollisionMeshWriter::Write(Tools_BEWriter& rxOut, const Mesh& xMesh)
{
	const s32 v = xMesh.m_iVersion;
	// Used for both the presence word and the array, so the two agree: a version 8 mesh holding
	// responses writes neither.
	const bool bResponses = v >= 9 && !xMesh.m_auResponses.empty();
	rxOut.PutS32(v);
	rxOut.PutU32(static_cast<u32>(xMesh.m_axVertices.size()));
	rxOut.PutU32(static_cast<u32>(xMesh.m_axPolys.size()));
	// The optional arrays have no length of their own in the output, just this 0 or 1.
	rxOut.PutU32(xMesh.m_ausFlags.empty() ? 0 : 1);
	rxOut.PutU32(xMesh.m_asMaterials.empty() ? 0 : 1);
	if (v >= 9)
		rxOut.PutU32(bResponses ? 1 : 0);
	rxOut.PutU16(xMesh.m_usOverallFlags);
	rxOut.PutS16(xMesh.m_sOverallMaterial);
	if (v >= 9)
		rxOut.PutU32(xMesh.m_uOverallMaterialResponse);
	rxOut.PutBox(xMesh.m_xBox);
	rxOut.PutF32(xMesh.m_fRadius);
	for (const Kelvo_Vector_3& xVertex : xMesh.m_axVertices)
		rxOut.PutVector(xVertex);
	for (const Poly& xPoly : xMesh.m_axPolys)
		for (u16 us : xPoly.m_ausVertex)
			rxOut.PutU16(us);
	for (u16 us : xMesh.m_ausFlags)
		rxOut.PutU16(us);
	for (s16 s : xMesh.m_asMaterials)
		rxOut.PutS16(s);
	for (u32 u : bResponses ? xMesh.m_auResponses : std::vector<u32>())
		rxOut.PutU32(u);
	if (v >= 8)
	{
		rxOut.PutU32(0);
		rxOut.PutU32(0);
	}
}
