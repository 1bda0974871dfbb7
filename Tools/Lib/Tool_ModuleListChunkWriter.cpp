/*
 * Writes a counted list of modules, each carrying its collision mesh as a sized run of bytes.
 * CollisionBytes makes that run in a writer of its own, and BoxMesh builds a plain mesh that a
 * module can hold.
 */
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"

std::vector<u8> Tool_ModuleListChunkWriter::CollisionBytes(const Tool_CollisionMeshWriter::Mesh& rxMesh)
{
	Tool_ChunkWriter xMesh;
	const u32 uHeader = xMesh.Position();
	Tool_CollisionMeshWriter::Write(xMesh, rxMesh);
	// Whatever the data holds ahead of the position noted before the mesh was written is cut off.
	const std::vector<u8> aucFile = xMesh.Data();
	return std::vector<u8>(aucFile.begin() + uHeader, aucFile.end());
}

void Tool_ModuleListChunkWriter::Write(Tool_ChunkWriter& rxOut, const char* szEnvironment,
									   const std::vector<Module>& axModules)
{
	rxOut.Begin("EMOD").S32(s32(axModules.size())).String(szEnvironment);
	for (const Module& rxModule : axModules)
	{
		rxOut.String(rxModule.m_xName.c_str());
		Tool_WriteVector(rxOut, rxModule.m_xPosition);
		rxOut.U32(rxModule.m_uRegion).U32(rxModule.m_uReqdRegions).U32(rxModule.m_uFlags);
		// Made before anything of it is written, because the size goes first.
		const std::vector<u8> aucMesh = rxModule.m_xCollision ? CollisionBytes(*rxModule.m_xCollision) : std::vector<u8>();
		rxOut.S32(s32(aucMesh.size())).Bytes(aucMesh.data(), u32(aucMesh.size()));
	}
	rxOut.End();
}

Tool_CollisionMeshWriter::Mesh Tool_ModuleListChunkWriter::BoxMesh(const Kelvo_Bounding_Box& b)
{
	Tool_CollisionMeshWriter::Mesh xMesh;
	xMesh.m_xBox = b;
	xMesh.m_fRadius = b.CalculateRadius();
	// The bits of i pick the maxima: corner 5 is MaxX, MinY, MaxZ.
	for (int i = 0; i < 8; ++i)
		xMesh.m_axVertices.push_back(Kelvo_Vector_3(i & 1 ? b.MaxX : b.MinX, i & 2 ? b.MaxY : b.MinY, i & 4 ? b.MaxZ : b.MinZ));
	// Corners go round each face's rim, not in counting order: 0, 1, 3, 2 circles the MinZ side.
	const u16 aausFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
	for (const auto& rxFace : aausFaces)
		xMesh.m_axPolys.push_back({{rxFace[0], rxFace[1], rxFace[2], rxFace[3]}});
	return xMesh;
}
