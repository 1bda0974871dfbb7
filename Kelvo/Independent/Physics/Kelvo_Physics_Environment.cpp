/*
 * Answers box and ray queries on the static world by walking two levels of trees: the zone's
 * sector tree, then the face tree of each sector reached. The callbacks receive only a leaf
 * number, so the zone, the cache or ray records and the current sector travel through file statics
 * set before each walk. FillCache leads through FillCache_SectorCallback to FaceSearchCallback,
 * which adds triangles and features. FindPolyInLOS leads through FindPoly_SectorCallback to
 * FindPoly_PolyCallback, which shortens the ray at each nearer hit. The overlap tests near the end
 * use no query state.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_TriBoxOverlap.h"

Kelvo_Physics_Zone Kelvo_Physics_Environment::s_xZone;

namespace
{
// The running query: the zone, the cache being filled and its sector; the line of sight's records
// and its best face so far.
const Kelvo_Physics_Zone* s_pxCurrentZone = nullptr;
Kelvo_Physics_EnvironmentCache* s_pxCurrentCache = nullptr;
u32 s_uCurrentAABBSector = 0;
const Kelvo_LOS_InputData* g_pxInputData = nullptr;
Kelvo_LOS_OutputData* g_pxOutputData = nullptr;
const u32 kuNoSector = 0xFFFFFFFFu;
// An identifier has 16 bits for the sector, so kuNoSector cannot clash with a real one.
u32 g_uHitSector = kuNoSector;
u32 g_uHitPoly = 0;

// Sector 2, face 5, second triangle gives 0x2000B. A face number must stay below 0x8000, or it
// would run into the sector bits.
u32 TriangleID(u32 uSector, u32 uFace, u32 k) { return (uSector << 16) | (uFace << 1) | k; }
u32 VertexID(u32 uSector, u16 usNumber) { return (uSector << 16) + usNumber; }

bool TriangleTouchesCacheBox(const Kelvo_AVector3& a, const Kelvo_AVector3& b, const Kelvo_AVector3& c)
{
	return Kelvo_Physics_Environment::DoesFaceIntersectAABB(a, b, c, s_pxCurrentCache->m_xCacheBoundingBox);
}

// The convex edges and corners of a face whose triangles were cached, in the order of the flag bits.
// A triangle has no fourth corner: its edge-3 and corner-3 bits are meaningless and left alone.
void AddConvexFeatures(u32 uSector, const Kelvo_Physics_Environment_Face& rxFace, u8 ucFlags)
{
	const u16* pusV = rxFace.m_usVertexID;
	const bool bQuad = rxFace.IsQuad();
	if (!bQuad)
		ucFlags &= ~(Kelvo_Physics_Environment_FaceFlags::kucEdge3IsConvex |
					 Kelvo_Physics_Environment_FaceFlags::kucVertex3IsConvex);
	// Edge i runs from corner i to the entry here. A triangle's third edge closes back to corner
	// 0, and its fourth entry is mere filling, since that bit was cleared above.
	const u16 ausEdgeEnd[4] = {pusV[1], pusV[2], bQuad ? pusV[3] : pusV[0], pusV[0]};
	// The high four bits stand for edges 0 to 3 and the low four for corners 0 to 3: 0xC8 adds
	// edges 0 and 1 and corner 0.
	for (u32 i = 0; i < 4; ++i)
		if (ucFlags & (0x80 >> i))
			s_pxCurrentCache->AddEdgeToCache(VertexID(uSector, pusV[i]), VertexID(uSector, ausEdgeEnd[i]));
	for (u32 i = 0; i < 4; ++i)
		if (ucFlags & (0x08 >> i))
			s_pxCurrentCache->AddVertexToCache(VertexID(uSector, pusV[i]));
}

void FaceSearchCallback(u32 uLeaf)
{
	const Kelvo_Physics_Zone& rxZone = *s_pxCurrentZone;
	const Kelvo_Physics_Environment_Sector& rxSector = rxZone.m_pxSectors[s_uCurrentAABBSector];
	// A sector without faces has a one-leaf tree that reports leaf 0.
	if (uLeaf >= rxSector.m_uNumberOfFaces)
		return;
	if (rxZone.GetEffectiveFlags(rxSector, uLeaf) & s_pxCurrentCache->m_usFlagsOfPolysToIgnore)
		return;
	// The leaf counts within the sector while the face arrays span the whole zone, hence the
	// offset. Corner numbers are likewise relative to the sector's first vertex.
	const u32 uFace = rxSector.m_uFaceIndexOffset + uLeaf;
	const Kelvo_Physics_Environment_Face& rxFace = rxZone.m_pxFaces[uFace];
	auto fnVertex = [&](u32 c) -> const Kelvo_AVector3& {
		return rxZone.m_pxVertices[rxSector.m_uVertexIndexOffset + rxFace.m_usVertexID[c]].m_xPosition;
	};
	bool bAdded = false;
	// Each half of a quad is tested by itself, so a quad may enter the cache with one triangle
	// only.
	if (TriangleTouchesCacheBox(fnVertex(0), fnVertex(1), fnVertex(2)))
	{
		s_pxCurrentCache->AddFaceToCache(TriangleID(s_uCurrentAABBSector, uLeaf, 0),
										 Kelvo_Physics_Tri(fnVertex(0), fnVertex(1), fnVertex(2)));
		bAdded = true;
	}
	if (rxFace.IsQuad() && TriangleTouchesCacheBox(fnVertex(2), fnVertex(3), fnVertex(0)))
	{
		s_pxCurrentCache->AddFaceToCache(TriangleID(s_uCurrentAABBSector, uLeaf, 1),
										 Kelvo_Physics_Tri(fnVertex(2), fnVertex(3), fnVertex(0)));
		bAdded = true;
	}
	// Done once per face, even when both halves were added. A quad's features all go in, including
	// those of a half that missed the box.
	if (bAdded && !s_pxCurrentCache->m_bFacesOnly)
		AddConvexFeatures(s_uCurrentAABBSector, rxFace, rxZone.m_pxFaceFlags[uFace].m_ucFlags);
}

void FillCache_SectorCallback(u32 uLeaf)
{
	const Kelvo_Physics_Zone& rxZone = *s_pxCurrentZone;
	if (uLeaf >= rxZone.m_uNumberOfSectors)
		return;
	const Kelvo_Physics_Environment_Sector& rxSector = rxZone.m_pxSectors[uLeaf];
	// A sector of one polygon flag is skipped whole when that flag (with its material's bits) is ignored.
	if (rxSector.AllFacesUseSamePolygonFlag())
	{
		const u16 usFlags = Kelvo_CollisionMesh::AddMaterialFlags(rxZone.m_pusPolygonFlags[rxSector.m_uPolygonFlagOffset],
																  rxZone.m_psMaterialIDs[rxSector.m_uMaterialIDOffset]);
		if (usFlags & s_pxCurrentCache->m_usFlagsOfPolysToIgnore)
			return;
	}
	// FaceSearchCallback takes its sector from here, so this must be set before the face tree is
	// walked.
	s_uCurrentAABBSector = uLeaf;
	rxSector.m_xFaceTree.TestTreeWithBB(s_pxCurrentCache->m_xCacheBoundingBox, FaceSearchCallback, 1);
}

// A candidate parameter of one triangle: 1 recorded, 0 none, -1 a back face that ends the face.
int TestLOSTriangle(const Kelvo_AVector3& a, const Kelvo_AVector3& b, const Kelvo_AVector3& c, bool bTwoSided)
{
	bool bFacing = false;
	const f32 t = Kelvo_Maths::RayIntersectsTri(g_pxInputData->m_xOrigin, g_pxInputData->m_xDirection, a.ToVector3(),
												b.ToVector3(), c.ToVector3(), bFacing);
	// The best distance so far is the upper limit: after a hit at 4, another at 4 or 7 is refused,
	// so the first of two equal hits stays. The negated form also turns away a NaN.
	if (!(t >= 0.0f && t < g_pxOutputData->m_fDistanceToIntersection))
		return 0;
	// The distance is left alone, so the ray passes through the back of a one-sided face and can
	// still hit what lies behind.
	if (!bFacing && !bTwoSided)
		return -1;
	g_pxOutputData->m_fDistanceToIntersection = t;
	return 1;
}

void FindPoly_PolyCallback(u32 uLeaf)
{
	const Kelvo_Physics_Zone& rxZone = *s_pxCurrentZone;
	const Kelvo_Physics_Environment_Sector& rxSector = rxZone.m_pxSectors[s_uCurrentAABBSector];
	if (uLeaf >= rxSector.m_uNumberOfFaces)
		return;
	// The flags are widened as a signed 16-bit value, so flag 0x8000 meets every upper filter bit.
	const u32 uFlags = static_cast<u32>(static_cast<s32>(static_cast<s16>(rxZone.GetEffectiveFlags(rxSector, uLeaf))));
	// A test mask of all ones lets through even a face without flags, which the AND alone would
	// reject. The ignore mask applies either way.
	if ((Kelvo_LOS::s_uPolyFlagsToTestFor != 0xFFFFFFFFu && !(uFlags & Kelvo_LOS::s_uPolyFlagsToTestFor)) ||
		(uFlags & Kelvo_LOS::s_uPolyFlagsToIgnore))
		return;
	const bool bTwoSided = (uFlags & Kelvo_Physics_Environment::kusTwoSided) || g_pxInputData->IncludeBackfacing();
	const Kelvo_Physics_Environment_Face& rxFace = rxZone.m_pxFaces[rxSector.m_uFaceIndexOffset + uLeaf];
	auto fnVertex = [&](u32 c) -> const Kelvo_AVector3& {
		return rxZone.m_pxVertices[rxSector.m_uVertexIndexOffset + rxFace.m_usVertexID[c]].m_xPosition;
	};
	int iResult = TestLOSTriangle(fnVertex(0), fnVertex(1), fnVertex(2), bTwoSided);
	// Only a plain miss leads to the second half; a back face on the first rejects the whole quad.
	if (iResult == 0 && rxFace.IsQuad())
		iResult = TestLOSTriangle(fnVertex(2), fnVertex(3), fnVertex(0), bTwoSided);
	if (iResult == 1)
	{
		// A result of 1 means nearer than every earlier hit, so the last face recorded is the
		// nearest.
		g_uHitSector = s_uCurrentAABBSector;
		g_uHitPoly = uLeaf;
	}
}

void FindPoly_SectorCallback(u32 uLeaf)
{
	if (uLeaf >= s_pxCurrentZone->m_uNumberOfSectors)
		return;
	s_uCurrentAABBSector = uLeaf;
	// The distance is shared by all sectors, so a hit found in one limits the search in the next.
	s_pxCurrentZone->m_pxSectors[uLeaf].m_xFaceTree.TestTreeWithRay(g_pxInputData->m_xOrigin, g_pxInputData->m_xDirection,
																	&g_pxOutputData->m_fDistanceToIntersection,
																	FindPoly_PolyCallback, 1);
}

// The hit face's normal (of its first triangle), flags, material and identifier.
void FillLOSOutput(const Kelvo_Physics_Zone& rxZone)
{
	const Kelvo_Physics_Environment_Sector& rxSector = rxZone.m_pxSectors[g_uHitSector];
	const u32 uID = TriangleID(g_uHitSector, g_uHitPoly, 0);
	const Kelvo_AVector3 &c0 = rxZone.GetFaceVertex(uID, 0), &c1 = rxZone.GetFaceVertex(uID, 1),
						 &c2 = rxZone.GetFaceVertex(uID, 2);
	// The normal follows the corner order and is not turned towards the ray, even when the back of
	// a two-sided face was hit.
	Kelvo_AVector3 n = (c1 - c0) ^ (c2 - c0);
	n.Normalise();
	g_pxOutputData->m_xNormal = n.ToVector3();
	g_pxOutputData->m_usPolyFlags = rxZone.GetEffectiveFlags(rxSector, g_uHitPoly);
	g_pxOutputData->m_sMaterialID = rxZone.GetMaterialID(rxSector, g_uHitPoly);
	// The same value as uID: sector 1, face 3 gives 0x10006, whichever half of a quad was hit.
	g_pxOutputData->m_uEnvironmentFaceIndex = (g_uHitSector << 16) + 2 * g_uHitPoly;
}
} // namespace

void Kelvo_Physics_Environment::FillCache(Kelvo_Physics_EnvironmentCache* pxCache)
{
	if (s_xZone.m_uNumberOfSectors == 0)
		return;
	s_pxCurrentZone = &s_xZone;
	s_pxCurrentCache = pxCache;
	s_xZone.m_xSectorsTree.TestTreeWithBB(pxCache->m_xCacheBoundingBox, FillCache_SectorCallback, 0);
	// The cache belongs to the caller, so the pointer is not kept beyond the query.
	s_pxCurrentCache = nullptr;
}

bool Kelvo_Physics_Environment::FindPolyInLOS(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput)
{
	if (s_xZone.m_uNumberOfSectors == 0)
		return false;
	s_pxCurrentZone = &s_xZone;
	g_pxInputData = pxInput;
	g_pxOutputData = pxOutput;
	// Resetting the sector is enough: g_uHitPoly is read only after a hit has set both.
	g_uHitSector = kuNoSector;
	s_xZone.m_xSectorsTree.TestTreeWithRay(pxInput->m_xOrigin, pxInput->m_xDirection,
										   &pxOutput->m_fDistanceToIntersection, FindPoly_SectorCallback, 0);
	if (g_uHitSector == kuNoSector)
		return false;
	FillLOSOutput(s_xZone);
	return true;
}

bool Kelvo_Physics_Environment::DoesFaceIntersectAABB(const Kelvo_AVector3& a, const Kelvo_AVector3& b,
													  const Kelvo_AVector3& c, const Kelvo_Bounding_Box& xBox)
{
#ifdef __SSE2__
	// Read at run time, so a build with SSE2 still contains the scalar path below.
	if (Kelvo_Physics_System::s_bVectorLanes)
	{
		// The box's centre and half size as GetCentre and GetSize make them.
		const __m128 xMin = _mm_setr_ps(xBox.MinX, xBox.MinY, xBox.MinZ, 0.0f);
		const __m128 xMax = _mm_setr_ps(xBox.MaxX, xBox.MaxY, xBox.MaxZ, 0.0f);
		const __m128 xHalfOf = _mm_set1_ps(0.5f);
		const auto Lanes = [](const Kelvo_AVector3& v) { return _mm_setr_ps(v.m_fX, v.m_fY, v.m_fZ, 0.0f); };
		// A box from -1 to 3 along one axis has centre 1 and half size 2 there.
		return triBoxOverlapInLanes(_mm_mul_ps(_mm_add_ps(xMin, xMax), xHalfOf), _mm_mul_ps(_mm_sub_ps(xMax, xMin), xHalfOf),
									Lanes(a), Lanes(b), Lanes(c)) != 0;
	}
#endif
	const Kelvo_Vector_3 xCentre = xBox.GetCentre();
	const Kelvo_Vector_3 xHalf = xBox.GetSize() * 0.5f;
	const f32 afCentre[3] = {xCentre.x, xCentre.y, xCentre.z}, afHalf[3] = {xHalf.x, xHalf.y, xHalf.z};
	const f32 aafTri[3][3] = {{a.m_fX, a.m_fY, a.m_fZ}, {b.m_fX, b.m_fY, b.m_fZ}, {c.m_fX, c.m_fY, c.m_fZ}};
	return triBoxOverlap(afCentre, afHalf, aafTri) != 0;
}

bool Kelvo_Physics_Environment::DoesEdgeIntersectAABB(const Kelvo_AVector3& a, const Kelvo_AVector3& b,
													  const Kelvo_Bounding_Box& xBox)
{
	// A separating-axis test on half lengths: m is the segment's middle seen from the box's
	// centre, h half the segment, e half the box. A zero-length segment passes the cross-product
	// tests with 0 <= 0, leaving a point-in-box test.
	const Kelvo_AVector3 m = (a + b) * 0.5f - Kelvo_AVector3(xBox.GetCentre());
	const Kelvo_AVector3 h = (b - a) * 0.5f;
	const Kelvo_AVector3 e = Kelvo_AVector3(xBox.GetSize()) * 0.5f;
	const Kelvo_AVector3 ah(Kelvo_Maths::Abs(h.m_fX), Kelvo_Maths::Abs(h.m_fY), Kelvo_Maths::Abs(h.m_fZ));
	// With e.x = 1, a segment from x = 2 to 4 has 3 > 1 + 1 and misses; from 1 to 3 it has 2 > 2,
	// which is false, so touching passes.
	if (Kelvo_Maths::Abs(m.m_fX) > e.m_fX + ah.m_fX || Kelvo_Maths::Abs(m.m_fY) > e.m_fY + ah.m_fY ||
		Kelvo_Maths::Abs(m.m_fZ) > e.m_fZ + ah.m_fZ)
		return false;
	// The remaining axes are the segment's cross products with X, Y and Z. They catch a slanted
	// segment that passes a box edge although its extents overlap the box.
	if (Kelvo_Maths::Abs(h.m_fY * m.m_fZ - h.m_fZ * m.m_fY) > e.m_fY * ah.m_fZ + e.m_fZ * ah.m_fY)
		return false;
	if (Kelvo_Maths::Abs(h.m_fZ * m.m_fX - h.m_fX * m.m_fZ) > e.m_fX * ah.m_fZ + e.m_fZ * ah.m_fX)
		return false;
	// For half sizes of 1 and a segment from (3, 0, 0) to (0, 3, 0), the left side is 4.5 and the
	// right 3, so it misses.
	return Kelvo_Maths::Abs(h.m_fX * m.m_fY - h.m_fY * m.m_fX) <= e.m_fX * ah.m_fY + e.m_fY * ah.m_fX;
}

u16 Kelvo_Physics_Environment::GetFaceFlags(u32 uFaceID)
{
	const Kelvo_Physics_Environment_Sector& rxSector = s_xZone.GetSectorOfFace(uFaceID);
	// The shift drops the triangle bit and the mask drops the sector: 0x2000B gives face 5. Both
	// halves of a quad therefore share their flags.
	return s_xZone.GetEffectiveFlags(rxSector, (uFaceID >> 1) & 0x7FFF);
}
