#include "Tools/Lib/Tool_ShapeChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
constexpr u32 kuPartLOSMesh = 1, kuPartRenderData = 2, kuPartFragmentHash = 4, kuPartDynamicsMesh = 8;
constexpr u32 kuUnusedMeshBytes = 24;
} // namespace

void Tool_ShapeChunkWriter::WriteShape(Tool_ChunkWriter& rxOut, const Shape& rxShape)
{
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
	if (pxBox)
		Tool_WriteBox(rxOut, *pxBox);
	rxOut.End();
}

std::vector<u8> Tool_ShapeChunkWriter::MeshData(const Mesh& rxMesh)
{
	Tool_ChunkWriter xOut;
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
