/*
 * Turns mesh descriptions into the bodies of graphics resources, and builds tube and ball skins
 * from a few measurements. HierarchyData and SkinData each fill a local chunk writer in the order
 * the format lays its sections out; WriteHierarchy and WriteSkin wrap the result as a resource
 * with its sub kind and version. Tubes and Ball return plain Skin values, which a caller can still
 * alter before handing them to WriteSkin. All the positions, normals and texture coordinates but a
 * skin's normals pass through Fixed.
 */
#include "Tools/Lib/Tool_ModelMeshWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
constexpr u32 kuHierarchySubKind = 2, kuSkinSubKind = 3;
constexpr u32 kuExportNormal = 0x1, kuExportColour = 0x2, kuExportUV = 0x4;
// In 16 bits, 10 fraction bits give a range of -32 to just under 32 in steps of 1/1024, and 14
// give -2 to just under 2.
constexpr int kiPositionBits = 10, kiNormalBits = 14, kiUVBits = 10;

// The ball's 42 points by number (1 to 42): each is an icosahedron corner (both numbers its own) or
// the middle of the edge between the two corners it names.
constexpr u8 kaaucBallPoints[42][2] = {
	{1, 1},	  {1, 8},	{1, 10},  {1, 12},	{1, 14},  {1, 16},	{8, 16},  {8, 8},	{8, 10},  {10, 10},
	{10, 12}, {12, 12}, {12, 14}, {14, 14}, {14, 16}, {16, 16}, {16, 27}, {8, 27},	{8, 29},  {10, 29},
	{10, 31}, {12, 31}, {12, 33}, {14, 33}, {14, 35}, {16, 35}, {27, 27}, {27, 29}, {29, 29}, {29, 31},
	{31, 31}, {31, 33}, {33, 33}, {33, 35}, {35, 35}, {27, 35}, {33, 42}, {31, 42}, {29, 42}, {27, 42},
	{35, 42}, {42, 42}};

// A corner of the unit icosahedron by its number: the poles 1 (up, -y) and 42, the upper corners 8 to
// 16 (even) at 0, 72, ... degrees and the lower 29 to 35 (odd) at 36, 108, ... degrees, 27 at 324.
Kelvo_Vector_3 BallCorner(u32 uNumber)
{
	if (uNumber == 1 || uNumber == 42)
		return Kelvo_Vector_3(0.0f, uNumber == 1 ? -1.0f : 1.0f, 0.0f);
	// Both rings of a unit icosahedron with its corners at the poles lie at this latitude, about
	// 26.57 degrees above and below the equator.
	const f64 dLatitude = std::atan(0.5), dStep = 3.14159265358979 / 5.0;
	const bool bUpper = uNumber <= 16;
	// Neighbours in a ring differ by two, so each number is worth 36 degrees: corner 10 gives (10
	// - 8) x 36 = 72, corner 29 gives (29 - 28) x 36 = 36, and corner 27 gives -36, which is 324.
	const f64 dAngle = (f64(uNumber) - (bUpper ? 8.0 : 28.0)) * dStep;
	return Kelvo_Vector_3(f32(std::cos(dLatitude) * std::cos(dAngle)), f32((bUpper ? -1.0 : 1.0) * std::sin(dLatitude)),
						  f32(std::cos(dLatitude) * std::sin(dAngle)));
}

// The length of xPoint drops out, so an unhalved sum of two points will do, but it needs a
// direction and so must not be the zero vector.
Kelvo_Vector_3 OnSphere(Kelvo_Vector_3 xPoint, f32 fRadius)
{
	xPoint.Normalise();
	return xPoint * fRadius;
}

void WriteFixed3(Tool_ChunkWriter& rxOut, const Kelvo_Vector_3& v, int iBits)
{
	rxOut.S16(Tool_ModelMeshWriter::Fixed(v.x, iBits))
		.S16(Tool_ModelMeshWriter::Fixed(v.y, iBits))
		.S16(Tool_ModelMeshWriter::Fixed(v.z, iBits));
}
} // namespace

s16 Tool_ModelMeshWriter::Fixed(f32 fValue, int iFractionBits)
{
	// The clamp comes before the cast because converting a float outside the s16 range is
	// undefined. With 10 bits, 1.5 becomes 1536, while 40.0 scales to 40960 and is held at 32767.
	const f32 fScaled = std::round(fValue * f32(1 << iFractionBits));
	return s16(std::clamp(fScaled, -32768.0f, 32767.0f));
}

std::vector<u8> Tool_ModelMeshWriter::HierarchyData(const Hierarchy& rxMesh)
{
	// Before version 2 the file has no flags word, so the vertex layout is fixed to normal and UV
	// whatever m_uExportFlags says.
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
	// Strips are stored by their end in the shared index list, not by length: strips of 5 and 7
	// indices are written as 5 and 12, and the last end equals uTotalIndices.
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
			// The colour starts at a multiple of four bytes within the vertex. Without a normal
			// the 6 bytes so far take 2 of padding; with one, the 12 bytes need none.
			xOut.Fill((4 - uBytes % 4) % 4);
			uBytes = (uBytes + 3) & ~3u;
			xOut.U32(rx.m_uColour);
			uBytes += 4;
		}
		if (uFlags & kuExportUV)
			xOut.S16(Fixed(rx.m_fU, kiUVBits)).S16(Fixed(rx.m_fV, kiUVBits));
	}
	// The indices follow in the same strip order as the ends above, which is what lets those ends
	// divide them.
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
	// A copy, since the default element may be added to it: one that ends at the strip's last
	// index and has ID 0.
	std::vector<std::pair<u32, s32>> axElements = rxSkin.m_axElements;
	if (axElements.empty())
		axElements.push_back({u32(rxSkin.m_ausStrip.size()), 0});
	// Vertices may have runs of different lengths, so the header takes the sum of them.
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
		// No byte count is stored with the colours, so their length has to agree with the depth
		// written here times the vertex count written above.
		xOut.U32(rxSkin.m_uColourDepth);
		xOut.Bytes(rxSkin.m_aucColours.data(), u32(rxSkin.m_aucColours.size()));
	}
	// The version test sits in the loop condition, so version 0 writes neither an element count
	// nor any elements.
	for (size_t e = 0; rxSkin.m_iVersion >= 1 && e < axElements.size(); ++e)
		xOut.U32(axElements[e].first).S32(axElements[e].second);
	for (const SkinVertex& rx : rxSkin.m_axVertices)
	{
		WriteFixed3(xOut, rx.m_xPosition, kiPositionBits);
		// Six fraction bits make 1.0 into 64. The cast goes through s8 because a negative float
		// cannot be converted straight to u8; -1.0 becomes -64, stored as 0xC0.
		for (const f32 f : {rx.m_xNormal.x, rx.m_xNormal.y, rx.m_xNormal.z})
			xOut.U8(u8(s8(std::clamp(std::round(f * 64.0f), -128.0f, 127.0f))));
		// Brings the vertex to 10 bytes: 6 of position, 3 of normal and this one.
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
		// Vertices of the tubes before this one; added to each index so that the strip reaches
		// this tube's own rings.
		const size_t uFirst = xSkin.m_axVertices.size();
		for (size_t r = 0; r < uRings; ++r)
		{
			// The ring's axis runs along the tube (from the ring before to the ring after), and two sides
			// square to it span the ring.
			const Kelvo_Vector_3& xFrom = axRings[r == 0 ? 0 : r - 1].m_xCentre;
			// An end ring lacks a neighbour and uses its own centre instead: for three rings the
			// axes run 0 to 1, 0 to 2 and 1 to 2.
			const Kelvo_Vector_3& xTo = axRings[r + 1 < uRings ? r + 1 : r].m_xCentre;
			Kelvo_Vector_3 xAxis = xTo - xFrom;
			// Coinciding centres give no direction to normalise, so the y axis stands in.
			if (xAxis.MagnitudeSquared() < 1e-12f)
				xAxis = Kelvo_Vector_3(0.0f, 1.0f, 0.0f);
			xAxis.Normalise();
			// The helper must not be parallel to the axis, or the cross product would vanish. Once
			// |x| reaches 0.9 the z part is at most about 0.44, so the z axis is then well clear
			// of it.
			const Kelvo_Vector_3 xHelper =
				std::fabs(xAxis.x) < 0.9f ? Kelvo_Vector_3(1.0f, 0.0f, 0.0f) : Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
			Kelvo_Vector_3 xSide = xAxis ^ xHelper;
			xSide.Normalise();
			// Already of unit length, as the axis and the side are unit vectors at right angles.
			const Kelvo_Vector_3 xUp = xAxis ^ xSide;
			for (u32 s = 0; s < uSides; ++s)
			{
				// The angle stops one step short of the full circle, so no vertex is doubled at
				// the seam: with 8 sides, u ends at 0.875.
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
				// Repeating the last index and the next first one makes triangles without area,
				// which draw nothing. With 8 sides a stretch is 18 indices, so these two let the
				// next begin at place 20.
				xSkin.m_ausStrip.push_back(xSkin.m_ausStrip.back());
				xSkin.m_ausStrip.push_back(usFar);
				if (xSkin.m_ausStrip.size() % 2)
					xSkin.m_ausStrip.push_back(usFar);
			}
			// One step more than there are sides, with the remainder wrapping back to vertex 0,
			// closes the ring.
			for (u32 s = 0; s <= uSides; ++s)
			{
				// Far before near sets the winding; the other way round the triangles would face
				// inwards.
				xSkin.m_ausStrip.push_back(u16(usFar + s % uSides));
				xSkin.m_ausStrip.push_back(u16(usNear + s % uSides));
			}
		}
	}
	return xSkin;
}

std::vector<Kelvo_Vector_3> Tool_ModelMeshWriter::BallPoints(f32 fRadius)
{
	std::vector<Kelvo_Vector_3> axPoints;
	// A corner named twice sums to double itself and lands back on itself, so corners and edge
	// middles need no separate cases.
	for (const auto& aucMakeup : kaaucBallPoints)
		axPoints.push_back(OnSphere(BallCorner(aucMakeup[0]) + BallCorner(aucMakeup[1]), fRadius));
	return axPoints;
}

Tool_ModelMeshWriter::Skin Tool_ModelMeshWriter::Ball(u32 uHash, s32 iMaterial, f32 fRadius,
													  const std::vector<Kelvo_Vector_3>& axBones)
{
	// The once-subdivided icosahedron's triangles: three of its points each two of them an edge apart
	// (an edge is at most 0.62 of the radius, the next nearest points over 0.9 apart).
	const std::vector<Kelvo_Vector_3> axPoints = BallPoints(1.0f);
	const size_t uPoints = axPoints.size();
	auto Edge = [&](size_t a, size_t b) { return (axPoints[a] - axPoints[b]).Magnitude() < 0.7f; };
	// Keeping a < b < c finds each of the 80 faces once, but in no particular winding; the strip
	// loop at the end settles that.
	std::vector<std::array<size_t, 3>> axFaces;
	for (size_t a = 0; a < uPoints; ++a)
		for (size_t b = a + 1; b < uPoints; ++b)
			for (size_t c = b + 1; Edge(a, b) && c < uPoints; ++c)
				if (Edge(a, c) && Edge(b, c))
					axFaces.push_back({a, b, c});
	// Each split in four at its edges' middles (one vertex per edge), on the unit sphere.
	std::vector<Kelvo_Vector_3> axVertices = axPoints;
	// Keyed by the smaller index first, so the two faces sharing an edge get the same middle
	// whichever way they run along it. The 120 edges add 120 vertices to the 42.
	std::map<std::pair<size_t, size_t>, size_t> xMiddles;
	auto Middle = [&](size_t a, size_t b)
	{
		const std::pair<size_t, size_t> xKey(std::min(a, b), std::max(a, b));
		const auto it = xMiddles.find(xKey);
		if (it != xMiddles.end())
			return it->second;
		axVertices.push_back(OnSphere(axVertices[a] + axVertices[b], 1.0f));
		return xMiddles[xKey] = axVertices.size() - 1;
	};
	std::vector<std::array<size_t, 3>> axFine;
	for (const auto& f : axFaces)
	{
		const size_t ab = Middle(f[0], f[1]), bc = Middle(f[1], f[2]), ca = Middle(f[2], f[0]);
		axFine.insert(axFine.end(), {{f[0], ab, ca}, {ab, f[1], bc}, {ca, bc, f[2]}, {ab, bc, ca}});
	}
	Skin xSkin;
	xSkin.m_uHash = uHash;
	xSkin.m_iMaterial = iMaterial;
	const f64 dPi = 3.14159265358979;
	for (const Kelvo_Vector_3& rxOut : axVertices)
	{
		const Kelvo_Vector_3 xPosition = rxOut * fRadius;
		// Without bones the loop does not run and the vertex names bone 0. The index is stored in
		// one byte, so at most 256 bones can be told apart.
		size_t uNearest = 0;
		for (size_t b = 1; b < axBones.size(); ++b)
			if ((axBones[b] - xPosition).MagnitudeSquared() < (axBones[uNearest] - xPosition).MagnitudeSquared())
				uNearest = b;
		// Maps the angle round y from -pi..pi to 0..1, so +x lies at u = 0.5.
		const f32 fU = f32((std::atan2(f64(rxOut.z), f64(rxOut.x)) + dPi) / (2.0 * dPi));
		// The clamp keeps rounding from pushing y past 1, where acos has no result. After the 1 -
		// fV below, the top pole (y = -1) has v = 0 and the bottom one v = 1.
		const f32 fV = f32(std::acos(std::clamp(f64(rxOut.y), -1.0, 1.0)) / dPi);
		xSkin.m_axVertices.push_back({xPosition, rxOut, fU, 1.0f - fV, {{u8(uNearest), 255}}});
	}
	// One strip of the triangles, each turned to face out and starting at an even place, joined by
	// repeated indices.
	for (auto f : axFine)
	{
		const Kelvo_Vector_3 &a = axVertices[f[0]], &b = axVertices[f[1]], &c = axVertices[f[2]];
		// The sum of the corners points away from the origin, so a negative product means the face
		// looks inwards; swapping two corners turns it round.
		if (((b - a) ^ (c - a)) * (a + b + c) < 0.0f)
			std::swap(f[1], f[2]);
		if (!xSkin.m_ausStrip.empty())
		{
			// A strip's winding alternates with each index, hence the even start. The first
			// triangle ends at 3 indices, two repeats make 5, and a third brings the next start to
			// 6.
			xSkin.m_ausStrip.push_back(xSkin.m_ausStrip.back());
			xSkin.m_ausStrip.push_back(u16(f[0]));
			if (xSkin.m_ausStrip.size() % 2)
				xSkin.m_ausStrip.push_back(u16(f[0]));
		}
		for (const size_t v : f)
			xSkin.m_ausStrip.push_back(u16(v));
	}
	return xSkin;
}
