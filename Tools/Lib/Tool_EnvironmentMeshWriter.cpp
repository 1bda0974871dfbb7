/*
 * Serialises environment meshes into a byte block and passes it on as a resource file. Data writes
 * the version word, then picks one of two layouts. Their headers need totals over all meshes, so
 * Count first builds each strip's output just to measure it, and the strips are built again while
 * writing. Compress packs strip indices into runs, and DisplayList builds the form written when
 * kuFlagFinishedLists is set.
 */
#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
// Marks a run word in a strip stream, so plain vertex indices must stay below 0x8000.
constexpr u16 kusRunFlag = 0x8000;

// Collects integers with the high byte first: U32(0x01020304) appends 01 02 03 04.
class Bytes
{
public:
	void U8(u8 uc) { m_auc.push_back(uc); }
	void U16(u16 us)
	{
		U8(u8(us >> 8));
		U8(u8(us));
	}
	void U32(u32 u)
	{
		U16(u16(u >> 16));
		U16(u16(u));
	}
	void F32(f32 f)
	{
		u8 auc[4];
		Kelvo_Endian::Store<f32>(auc, f);
		m_auc.insert(m_auc.end(), auc, auc + 4);
	}
	void Append(const std::vector<u8>& auc) { m_auc.insert(m_auc.end(), auc.begin(), auc.end()); }
	std::vector<u8> m_auc;
};

struct Totals
{
	u32 m_uPositions = 0, m_uVertices = 0, m_uIndices = 0, m_uListBytes = 0;
};

// bNormals must match the later writing pass, since it changes the length of each display list.
Totals Count(const Tool_EnvironmentMeshWriter::Environment& rxEnv, bool bNormals)
{
	Totals xTotals;
	for (const Tool_EnvironmentMeshWriter::Mesh& rxMesh : rxEnv.m_axMeshes)
	{
		xTotals.m_uPositions += u32(rxMesh.m_axPositions.size());
		xTotals.m_uVertices += u32(rxMesh.m_axVertices.size());
		for (const Tool_EnvironmentMeshWriter::Strip& rxStrip : rxMesh.m_axStrips)
		{
			xTotals.m_uIndices += u32(Tool_EnvironmentMeshWriter::Compress(rxStrip.m_ausVertices).size());
			xTotals.m_uListBytes += u32(Tool_EnvironmentMeshWriter::DisplayList(rxMesh, rxStrip, bNormals).size());
		}
	}
	return xTotals;
}

void Colour(Bytes& rxOut, const Tool_EnvironmentMeshWriter::Vertex& rxVertex, bool bRGB565)
{
	if (bRGB565)
		rxOut.U16(Tool_EnvironmentMeshWriter::ToRGB565(rxVertex.m_aucColour));
	else
		for (u8 uc : rxVertex.m_aucColour)
			rxOut.U8(uc);
}

void MeshHead(Bytes& rxOut, const Tool_EnvironmentMeshWriter::Mesh& rxMesh)
{
	rxOut.U32(u32(rxMesh.m_axPositions.size()));
	rxOut.U32(u32(rxMesh.m_axVertices.size()));
	rxOut.U32(u32(rxMesh.m_axStrips.size()));
	for (f32 f : rxMesh.m_xBox.m_fElement)
		rxOut.F32(f);
}

void Positions(Bytes& rxOut, const Tool_EnvironmentMeshWriter::Mesh& rxMesh)
{
	for (const Kelvo_Vector_3& p : rxMesh.m_axPositions)
	{
		rxOut.F32(p.x);
		rxOut.F32(p.y);
		rxOut.F32(p.z);
	}
}

void Stream(Bytes& rxOut, const std::vector<u16>& ausStream)
{
	rxOut.U32(u32(ausStream.size()));
	for (u16 us : ausStream)
		rxOut.U16(us);
}

void Version0(Bytes& rxOut, u32 uFlags, const Tool_EnvironmentMeshWriter::Environment& rxEnv)
{
	const bool bRGB565 = uFlags & Tool_EnvironmentMeshWriter::kuFlagRGB565;
	const Totals xTotals = Count(rxEnv, true);
	rxOut.U32(u32(rxEnv.m_axMeshes.size()));
	rxOut.U32(u32(rxEnv.m_axNormals.size()));
	rxOut.U32(xTotals.m_uPositions);
	rxOut.U32(xTotals.m_uVertices);
	rxOut.U32(xTotals.m_uIndices);
	// Equals the number of bytes Colour writes for each vertex.
	rxOut.U32(bRGB565 ? 2 : 3);
	for (const Kelvo_Vector_3& n : rxEnv.m_axNormals)
		rxOut.F32(n.x), rxOut.F32(n.y), rxOut.F32(n.z);
	for (const Tool_EnvironmentMeshWriter::Mesh& rxMesh : rxEnv.m_axMeshes)
	{
		MeshHead(rxOut, rxMesh);
		Positions(rxOut, rxMesh);
		for (const auto& v : rxMesh.m_axVertices)
			rxOut.U16(v.m_usPosition);
		for (const auto& v : rxMesh.m_axVertices)
			rxOut.U16(u16(v.m_asTexCoord[0])), rxOut.U16(u16(v.m_asTexCoord[1]));
		for (const auto& v : rxMesh.m_axVertices)
			Colour(rxOut, v, bRGB565);
		for (const auto& v : rxMesh.m_axVertices)
			rxOut.U8(v.m_ucNormal);
		for (const Tool_EnvironmentMeshWriter::Strip& rxStrip : rxMesh.m_axStrips)
		{
			const std::vector<u16> ausStream = Tool_EnvironmentMeshWriter::Compress(rxStrip.m_ausVertices);
			// Flags take the top byte and the vertex count the low 24 bits: flags 1 with 5
			// vertices give 0x01000005.
			rxOut.U32((rxStrip.m_uFlags << 24) | u32(rxStrip.m_ausVertices.size()));
			rxOut.U32(u32(ausStream.size()));
			rxOut.U32(rxStrip.m_uMaterial);
			for (u16 us : ausStream)
				rxOut.U16(us);
		}
	}
}

void Version1(Bytes& rxOut, u32 uFlags, const Tool_EnvironmentMeshWriter::Environment& rxEnv)
{
	const bool bFinished = uFlags & Tool_EnvironmentMeshWriter::kuFlagFinishedLists;
	const bool bNormals = uFlags & Tool_EnvironmentMeshWriter::kuFlagNormals;
	const bool bRGB565 = uFlags & Tool_EnvironmentMeshWriter::kuFlagRGB565;
	const Totals xTotals = Count(rxEnv, bNormals);
	rxOut.U32(u32(rxEnv.m_axMeshes.size()));
	rxOut.U32(uFlags);
	rxOut.U32(xTotals.m_uPositions);
	rxOut.U32(xTotals.m_uVertices);
	if (bNormals)
		rxOut.U32(u32(rxEnv.m_axNormals.size()));
	// This word is a byte count for finished lists and otherwise a count of 16-bit stream words.
	rxOut.U32(bFinished ? xTotals.m_uListBytes : xTotals.m_uIndices);
	for (const Kelvo_Vector_3& n : bNormals ? rxEnv.m_axNormals : std::vector<Kelvo_Vector_3>())
		rxOut.F32(n.x), rxOut.F32(n.y), rxOut.F32(n.z);
	for (const Tool_EnvironmentMeshWriter::Mesh& rxMesh : rxEnv.m_axMeshes)
	{
		MeshHead(rxOut, rxMesh);
		Positions(rxOut, rxMesh);
		for (const auto& v : rxMesh.m_axVertices)
			rxOut.U16(u16(v.m_asTexCoord[0])), rxOut.U16(u16(v.m_asTexCoord[1]));
		for (const auto& v : rxMesh.m_axVertices)
			Colour(rxOut, v, bRGB565);
		// Finished lists hold the position and normal indices themselves, so these arrays would
		// repeat them. Texture coordinates and colours stay, as the lists refer to vertices by
		// index.
		for (const auto& v : bFinished ? std::vector<Tool_EnvironmentMeshWriter::Vertex>() : rxMesh.m_axVertices)
			rxOut.U16(v.m_usPosition);
		for (const auto& v : bFinished || !bNormals ? std::vector<Tool_EnvironmentMeshWriter::Vertex>() : rxMesh.m_axVertices)
			rxOut.U8(v.m_ucNormal);
		for (const Tool_EnvironmentMeshWriter::Strip& rxStrip : rxMesh.m_axStrips)
		{
			rxOut.U32(rxStrip.m_uFlags);
			rxOut.U32(rxStrip.m_uMaterial);
			rxOut.U32(u32(rxStrip.m_ausVertices.size()));
			if (bFinished)
			{
				const std::vector<u8> aucList = Tool_EnvironmentMeshWriter::DisplayList(rxMesh, rxStrip, bNormals);
				rxOut.U32(u32(aucList.size()));
				rxOut.Append(aucList);
			}
			else
				Stream(rxOut, Tool_EnvironmentMeshWriter::Compress(rxStrip.m_ausVertices));
		}
	}
}
} // namespace

// A run of consecutive indices becomes its first index with the flag, then its last: 0 1 2 3 gives
// 0x8000 0x0003. When the last value w is followed by w, w + 1, w + 1, a flag on the end word
// stands for those three too: 0 1 2 3 3 4 4 5 6 gives 0x8000 0x8003 0x8005 0x0006.
std::vector<u16> Tool_EnvironmentMeshWriter::Compress(const std::vector<u16>& ausVertices)
{
	std::vector<u16> ausStream;
	const size_t n = ausVertices.size();
	for (size_t i = 0; i < n;)
	{
		size_t uEnd = i + 1;
		// The sum is an int, so 0xFFFF followed by 0 does not count as consecutive.
		while (uEnd < n && ausVertices[uEnd] == ausVertices[uEnd - 1] + 1)
			++uEnd;
		if (uEnd - i < 2)
		{
			ausStream.push_back(ausVertices[i++]);
			continue;
		}
		const u16 w = ausVertices[uEnd - 1];
		// The length test comes first and keeps all three look-ahead reads inside the list.
		const bool bJoin = uEnd + 2 < n && ausVertices[uEnd] == w && ausVertices[uEnd + 1] == w + 1 &&
						   ausVertices[uEnd + 2] == w + 1;
		ausStream.push_back(u16(ausVertices[i] | kusRunFlag));
		ausStream.push_back(u16(w | (bJoin ? kusRunFlag : 0)));
		i = bJoin ? uEnd + 3 : uEnd;
	}
	return ausStream;
}

std::vector<u8> Tool_EnvironmentMeshWriter::DisplayList(const Mesh& rxMesh, const Strip& rxStrip, bool bNormals)
{
	Bytes xList;
	xList.U8(0x98);
	xList.U16(u16(rxStrip.m_ausVertices.size()));
	for (u16 v : rxStrip.m_ausVertices)
	{
		// Strip entries index the vertex array directly and must be below its size.
		xList.U16(rxMesh.m_axVertices[v].m_usPosition);
		if (bNormals)
			xList.U8(rxMesh.m_axVertices[v].m_ucNormal);
		// Colours and texture coordinates are both stored in vertex order, so the same index
		// serves each.
		xList.U16(v);
		xList.U16(v);
	}
	// Rounds up to a multiple of 32 and adds a full 32 when the size already fits: with normals, 4
	// vertices take 3 + 4 * 7 = 31 bytes and become 32, while 27 take 192 and become 224.
	const size_t uSize = (xList.m_auc.size() / 32 + 1) * 32;
	xList.m_auc.resize(uSize, 0);
	return xList.m_auc;
}

u16 Tool_EnvironmentMeshWriter::ToRGB565(const u8 (&aucColour)[3])
{
	// Low bits are dropped, not rounded: 255, 128, 0 gives 0xF800 | 0x0400 = 0xFC00.
	return u16(((aucColour[0] >> 3) << 11) | ((aucColour[1] >> 2) << 5) | (aucColour[2] >> 3));
}

std::vector<u8> Tool_EnvironmentMeshWriter::Data(u32 uVersion, u32 uFlags, const Environment& rxEnvironment)
{
	Bytes xOut;
	xOut.U32(uVersion);
	// Each version other than 0 takes the second layout, with its own number already written
	// above.
	if (uVersion == 0)
		Version0(xOut, uFlags, rxEnvironment);
	else
		Version1(xOut, uFlags, rxEnvironment);
	return xOut.m_auc;
}

void Tool_EnvironmentMeshWriter::Write(Tool_ChunkWriter& rxOut, const char* szName, u32 uVersion, u32 uFlags,
									   const Environment& rxEnvironment)
{
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, 0, 0, szName, Data(uVersion, uFlags, rxEnvironment));
}
