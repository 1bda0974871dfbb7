#include "Tools/Lib/Tool_ModelMeshWriter.h"

#include <algorithm>
#include <cmath>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
constexpr u32 kuHierarchySubKind = 2, kuSkinSubKind = 3;
constexpr u32 kuExportNormal = 0x1, kuExportColour = 0x2, kuExportUV = 0x4;
constexpr int kiPositionBits = 10, kiNormalBits = 14, kiUVBits = 10;

void WriteFixed3(Tool_ChunkWriter& rxOut, const Kelvo_Vector_3& v, int iBits)
{
	rxOut.S16(Tool_ModelMeshWriter::Fixed(v.x, iBits))
		.S16(Tool_ModelMeshWriter::Fixed(v.y, iBits))
		.S16(Tool_ModelMeshWriter::Fixed(v.z, iBits));
}
} // namespace

s16 Tool_ModelMeshWriter::Fixed(f32 fValue, int iFractionBits)
{
	const f32 fScaled = std::round(fValue * f32(1 << iFractionBits));
	return s16(std::clamp(fScaled, -32768.0f, 32767.0f));
}

std::vector<u8> Tool_ModelMeshWriter::HierarchyData(const Hierarchy& rxMesh)
{
	const u32 uFlags = rxMesh.m_iVersion >= 2 ? rxMesh.m_uExportFlags : kuExportNormal | kuExportUV;
	u32 uTotalIndices = 0;
	for (const HierarchyStrip& rxStrip : rxMesh.m_axStrips)
		uTotalIndices += u32(rxStrip.m_ausIndices.size());
	Tool_ChunkWriter xOut;
	xOut.U32(rxMesh.m_uHash);
	if (rxMesh.m_iVersion < 1)
		xOut.U32(0);
	if (rxMesh.m_iVersion >= 2)
		xOut.U32(rxMesh.m_uExportFlags);
	xOut.U32(u32(rxMesh.m_axStrips.size())).U32(uTotalIndices).U32(u32(rxMesh.m_axVertices.size()));
	u32 uEnd = 0;
	for (const HierarchyStrip& rxStrip : rxMesh.m_axStrips)
	{
		uEnd += u32(rxStrip.m_ausIndices.size());
		if (rxMesh.m_iVersion >= 1)
			xOut.S32(rxStrip.m_iMaterial);
		xOut.U32(uEnd);
	}
	for (const HierarchyVertex& rx : rxMesh.m_axVertices)
	{
		u32 uBytes = 6;
		WriteFixed3(xOut, rx.m_xPosition, kiPositionBits);
		if (uFlags & kuExportNormal)
		{
			WriteFixed3(xOut, rx.m_xNormal, kiNormalBits);
			uBytes += 6;
		}
		if (uFlags & kuExportColour)
		{
			xOut.Fill((4 - uBytes % 4) % 4);
			uBytes = (uBytes + 3) & ~3u;
			xOut.U32(rx.m_uColour);
			uBytes += 4;
		}
		if (uFlags & kuExportUV)
			xOut.S16(Fixed(rx.m_fU, kiUVBits)).S16(Fixed(rx.m_fV, kiUVBits));
	}
	for (const HierarchyStrip& rxStrip : rxMesh.m_axStrips)
		for (u16 us : rxStrip.m_ausIndices)
			xOut.U16(us);
	return xOut.Body();
}

void Tool_ModelMeshWriter::WriteHierarchy(Tool_ChunkWriter& rxOut, const char* szName, const Hierarchy& rxMesh)
{
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, 0, kuHierarchySubKind, szName, HierarchyData(rxMesh),
												rxMesh.m_iVersion);
}

std::vector<u8> Tool_ModelMeshWriter::SkinData(const Skin& rxSkin)
{
	std::vector<std::pair<u32, s32>> axElements = rxSkin.m_axElements;
	if (axElements.empty())
		axElements.push_back({u32(rxSkin.m_ausStrip.size()), 0});
	u32 uRecords = 0;
	for (const SkinVertex& rx : rxSkin.m_axVertices)
		uRecords += u32(rx.m_axBones.size());
	Tool_ChunkWriter xOut;
	xOut.U32(rxSkin.m_uHash).S32(rxSkin.m_iMaterial).U32(u32(rxSkin.m_ausStrip.size()));
	xOut.U32(u32(rxSkin.m_axVertices.size())).U32(uRecords);
	if (rxSkin.m_iVersion >= 1)
		xOut.U32(u32(axElements.size()));
	if (rxSkin.m_iVersion >= 2)
	{
		xOut.U32(rxSkin.m_uColourDepth);
		xOut.Bytes(rxSkin.m_aucColours.data(), u32(rxSkin.m_aucColours.size()));
	}
	for (size_t e = 0; rxSkin.m_iVersion >= 1 && e < axElements.size(); ++e)
		xOut.U32(axElements[e].first).S32(axElements[e].second);
	for (const SkinVertex& rx : rxSkin.m_axVertices)
	{
		WriteFixed3(xOut, rx.m_xPosition, kiPositionBits);
		for (const f32 f : {rx.m_xNormal.x, rx.m_xNormal.y, rx.m_xNormal.z})
			xOut.U8(u8(s8(std::clamp(std::round(f * 64.0f), -128.0f, 127.0f))));
		xOut.U8(0);
	}
	for (const SkinVertex& rx : rxSkin.m_axVertices)
		xOut.S16(Fixed(rx.m_fU, kiUVBits)).S16(Fixed(rx.m_fV, kiUVBits));
	for (const SkinVertex& rx : rxSkin.m_axVertices)
		for (const auto& [ucBone, ucWeight] : rx.m_axBones)
			xOut.U8(ucBone).U8(ucWeight);
	for (u16 us : rxSkin.m_ausStrip)
		xOut.U16(us);
	return xOut.Body();
}

void Tool_ModelMeshWriter::WriteSkin(Tool_ChunkWriter& rxOut, const char* szName, const Skin& rxSkin)
{
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, 0, kuSkinSubKind, szName, SkinData(rxSkin), rxSkin.m_iVersion);
}

Tool_ModelMeshWriter::Skin Tool_ModelMeshWriter::Tube(u32 uHash, s32 iMaterial, const std::vector<TubeRing>& axRings,
													  f32 fRadius, u32 uSides)
{
	return Tubes(uHash, iMaterial, {{axRings, fRadius}}, uSides);
}

Tool_ModelMeshWriter::Skin Tool_ModelMeshWriter::Tubes(u32 uHash, s32 iMaterial, const std::vector<TubeShape>& axTubes,
													   u32 uSides)
{
	Skin xSkin;
	xSkin.m_uHash = uHash;
	xSkin.m_iMaterial = iMaterial;
	for (const TubeShape& rxTube : axTubes)
	{
		const std::vector<TubeRing>& axRings = rxTube.m_axRings;
		const size_t uRings = axRings.size();
		const size_t uFirst = xSkin.m_axVertices.size();
		for (size_t r = 0; r < uRings; ++r)
		{
			// The ring's axis runs along the tube (from the ring before to the ring after), and two sides
			// square to it span the ring.
			const Kelvo_Vector_3& xFrom = axRings[r == 0 ? 0 : r - 1].m_xCentre;
			const Kelvo_Vector_3& xTo = axRings[r + 1 < uRings ? r + 1 : r].m_xCentre;
			Kelvo_Vector_3 xAxis = xTo - xFrom;
			if (xAxis.MagnitudeSquared() < 1e-12f)
				xAxis = Kelvo_Vector_3(0.0f, 1.0f, 0.0f);
			xAxis.Normalise();
			const Kelvo_Vector_3 xHelper =
				std::fabs(xAxis.x) < 0.9f ? Kelvo_Vector_3(1.0f, 0.0f, 0.0f) : Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
			Kelvo_Vector_3 xSide = xAxis ^ xHelper;
			xSide.Normalise();
			const Kelvo_Vector_3 xUp = xAxis ^ xSide;
			for (u32 s = 0; s < uSides; ++s)
			{
				const f32 fAngle = 6.2831853f * f32(s) / f32(uSides);
				const Kelvo_Vector_3 xOut = xSide * std::cos(fAngle) + xUp * std::sin(fAngle);
				xSkin.m_axVertices.push_back({axRings[r].m_xCentre + xOut * rxTube.m_fRadius, xOut, f32(s) / f32(uSides),
											  uRings > 1 ? f32(r) / f32(uRings - 1) : 0.0f, axRings[r].m_axBones});
			}
		}
		// Each stretch between two rings goes round once, its triangles facing out as (c1 - c0) x
		// (c2 - c0) does; the stretches, within a tube and from one tube to the next, are joined by
		// repeated indices, each starting at an even place so that it faces the same way.
		for (size_t r = 0; r + 1 < uRings; ++r)
		{
			const u16 usNear = u16(uFirst + r * uSides), usFar = u16(uFirst + (r + 1) * uSides);
			if (!xSkin.m_ausStrip.empty())
			{
				xSkin.m_ausStrip.push_back(xSkin.m_ausStrip.back());
				xSkin.m_ausStrip.push_back(usFar);
				if (xSkin.m_ausStrip.size() % 2)
					xSkin.m_ausStrip.push_back(usFar);
			}
			for (u32 s = 0; s <= uSides; ++s)
			{
				xSkin.m_ausStrip.push_back(u16(usFar + s % uSides));
				xSkin.m_ausStrip.push_back(u16(usNear + s % uSides));
			}
		}
	}
	return xSkin;
}
