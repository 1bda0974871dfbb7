/*
 * Loads a collision mesh from a chunk and answers ray and triangle queries on it.
 * ReadFromChunkStream runs header, arrays and index check in that order, and a fault at any of
 * these stages empties the mesh and fails the cursor; the queries rely on that check and index
 * vertices without testing again. Vertices stay in body space, so a ray is turned into that space
 * and the hit normal is turned back out. Without per-polygon flags the mesh's overall flags stand
 * in, and the material's flags are added on each query.
 */
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Poly.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"

namespace
{
// A stored material: file-local below 1000 (other than -1), converted; global IDs stay.
s16 ConvertMaterial(s16 sStored)
{
	if (sStored == -1 || sStored >= Kelvo_Material_System::kiFirstMaterialID)
		return sStored;
	return static_cast<s16>(Kelvo_Material_System::ConvertIndex(sStored));
}

// Flags of data older than version 4: 0x400 gives 1, 0x200 gives 2 (3 with 0x400), 0x20 adds 4 and
// 0x40 adds 8; everything else is dropped.
u16 OldFlags(u16 usOld)
{
	// For example 0x640 holds 0x400, 0x200 and 0x40 and becomes 1 + 2 + 8 = 11.
	u16 usNew = (usOld & 0x400) ? 1 : 0;
	if (usOld & 0x200)
		usNew |= 2;
	if (usOld & 0x20)
		usNew |= 4;
	if (usOld & 0x40)
		usNew |= 8;
	return usNew;
}
} // namespace

// The result is dropped here; a refused mesh shows as a failed cursor and an empty mesh.
Kelvo_CollisionMesh::Kelvo_CollisionMesh(Kelvo_BE_Cursor& xCursor) { ReadFromChunkStream(xCursor); }

Kelvo_CollisionMesh::~Kelvo_CollisionMesh() { Free(); }

void Kelvo_CollisionMesh::Free()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_COLLISION_MESH);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pxVertices);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pxPolys);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pusPolygonFlags);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_psMaterialIDs);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_puMaterialResponseHashIDs);
	Kelvo_ResourceAllocator::PopResource();
	m_uNumberOfVertices = m_uNumberOfPolys = 0;
}

bool Kelvo_CollisionMesh::ReadFromChunkStream(Kelvo_BE_Cursor& xCursor)
{
	Free();
	const s32 iVersion = xCursor.ReadS32();
	// Versions below 3 count as an empty mesh, not a fault, and their remaining bytes stay unread.
	// A cursor that failed on the version goes on to ReadHeader, which refuses it.
	if (xCursor.Ok() && iVersion < 3)
		return true;
	bool bFlags = false, bMaterials = false, bResponses = false;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_COLLISION_MESH);
	bool bGood = ReadHeader(xCursor, iVersion, bFlags, bMaterials, bResponses) &&
				 ReadArrays(xCursor, bFlags, bMaterials, bResponses) && CheckVertexIndices();
	if (bGood && iVersion >= 8)
	{
		// Version 8 adds a word that is skipped and a second one that, when not 0, announces 4
		// bytes per polygon; these are stepped over and not kept, so the cursor ends after them.
		xCursor.Skip(4);
		const u32 uExtra = xCursor.ReadU32();
		if (uExtra != 0)
			xCursor.TakeArray(m_uNumberOfPolys, 4);
		bGood = xCursor.Ok();
	}
	Kelvo_ResourceAllocator::PopResource();
	if (!bGood)
	{
		// Logged before Free, which sets both counts to 0. A mesh refused in ReadHeader shows 0
		// here too, since its counts are stored only after the size check.
		Kelvo_LoadRefusal::Log("Collision mesh refused: version %d, %u vertices, %u polygons, bad at offset %u\n",
							   iVersion, m_uNumberOfVertices, m_uNumberOfPolys, static_cast<u32>(xCursor.Offset()));
		Free();
		xCursor.Fail();
		return false;
	}
	ResetBB();
	UpgradeFlags(iVersion);
	return true;
}

bool Kelvo_CollisionMesh::ReadHeader(Kelvo_BE_Cursor& xCursor, s32 iVersion, bool& rbFlags, bool& rbMaterials,
									 bool& rbResponses)
{
	const u32 uVertices = xCursor.ReadU32();
	const u32 uPolys = xCursor.ReadU32();
	rbFlags = xCursor.ReadU32() != 0;
	rbMaterials = xCursor.ReadU32() != 0;
	rbResponses = iVersion >= 9 && xCursor.ReadU32() != 0;
	m_usOverallFlags = xCursor.ReadU16();
	m_sOverallMaterial = ConvertMaterial(xCursor.ReadS16());
	m_uOverallMaterialResponse = iVersion >= 9 ? xCursor.ReadU32() : 0;
	for (f32& rfBound : m_xBoundingBox.m_fElement)
		rfBound = xCursor.ReadF32();
	m_fBoundingRadius = xCursor.ReadF32();
	// Every array that follows is counted against the bytes left before anything is allocated.
	const u64 uPolyBytes = 8 + (rbFlags ? 2 : 0) + (rbMaterials ? 2 : 0) + (rbResponses ? 4 : 0);
	// 64-bit sums keep a huge count from wrapping to a small need. With flags and materials a
	// polygon takes 12 bytes, so 100 vertices and 50 polygons need 1200 + 600 = 1800.
	const u64 uNeeded = static_cast<u64>(uVertices) * 12 + static_cast<u64>(uPolys) * uPolyBytes;
	if (xCursor.Failed() || uNeeded > xCursor.Remaining())
		return false;
	m_uNumberOfVertices = uVertices;
	m_uNumberOfPolys = uPolys;
	return true;
}

bool Kelvo_CollisionMesh::ReadArrays(Kelvo_BE_Cursor& xCursor, bool bFlags, bool bMaterials, bool bResponses)
{
	const u32 NV = m_uNumberOfVertices, NP = m_uNumberOfPolys;
	Kelvo_ResourceAllocator::AllocateMemoryBlock(m_pxVertices, NV, sizeof(Kelvo_Vector_3), 4);
	for (u32 i = 0; i < NV; i++)
	{
		// One read per statement: the order of a call's arguments is not fixed.
		const f32 x = xCursor.ReadF32();
		const f32 y = xCursor.ReadF32();
		m_pxVertices[i].Set(x, y, xCursor.ReadF32());
	}
	if (NP == 0)
		return xCursor.Ok();
	Kelvo_ResourceAllocator::AllocateMemoryBlock(m_pxPolys, NP, sizeof(Kelvo_CollisionMesh_Poly), 4);
	for (u32 i = 0; i < NP; i++)
		for (u16& rusVertex : m_pxPolys[i].m_usVertexID)
			rusVertex = xCursor.ReadU16();
	if (bFlags)
	{
		Kelvo_ResourceAllocator::AllocateMemoryBlock(m_pusPolygonFlags, NP, sizeof(u16), 4);
		for (u32 i = 0; i < NP; i++)
			m_pusPolygonFlags[i] = xCursor.ReadU16();
	}
	if (bMaterials)
	{
		Kelvo_ResourceAllocator::AllocateMemoryBlock(m_psMaterialIDs, NP, sizeof(s16), 4);
		for (u32 i = 0; i < NP; i++)
			m_psMaterialIDs[i] = ConvertMaterial(xCursor.ReadS16());
	}
	if (bResponses)
	{
		Kelvo_ResourceAllocator::AllocateMemoryBlock(m_puMaterialResponseHashIDs, NP, sizeof(u32), 4);
		for (u32 i = 0; i < NP; i++)
			m_puMaterialResponseHashIDs[i] = xCursor.ReadU32();
	}
	return xCursor.Ok();
}

bool Kelvo_CollisionMesh::CheckVertexIndices() const
{
	for (u32 i = 0; i < m_uNumberOfPolys; i++)
	{
		const Kelvo_CollisionMesh_Poly& rxPoly = m_pxPolys[i];
		// A triangle's fourth index is not checked, as the queries here do not use it as a corner.
		// With 10 vertices, 9 passes and 10 is refused.
		const int iCorners = rxPoly.IsQuad() ? 4 : 3;
		for (int k = 0; k < iCorners; k++)
			if (rxPoly.m_usVertexID[k] >= m_uNumberOfVertices)
				return false;
	}
	return true;
}

// Version 4 copies bits 0x10..0x80 of each polygon's flags into 0x100..0x800.
void Kelvo_CollisionMesh::UpgradeFlags(s32 iVersion)
{
	if (iVersion < 4)
		m_usOverallFlags = OldFlags(m_usOverallFlags);
	for (u32 i = 0; m_pusPolygonFlags && i < m_uNumberOfPolys; i++)
	{
		u16& rusFlags = m_pusPolygonFlags[i];
		// Version 3 flags are translated and version 4 flags extended: 0x30 times 16 is 0x300,
		// giving 0x330. Later versions stay as read.
		if (iVersion < 4)
			rusFlags = OldFlags(rusFlags);
		else if (iVersion == 4)
			rusFlags = static_cast<u16>(rusFlags | ((rusFlags * 16) & 0xF00));
	}
}

u16 Kelvo_CollisionMesh::AddMaterialFlags(u16 usFlags, s16 sMaterialID)
{
	const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(sMaterialID);
	if (!pxMaterial)
		return usFlags;
	const u32 uMaterialFlags =
		pxMaterial->m_uAnimHash ? Kelvo_Material_System::GetAnimatedMaterialFlags(pxMaterial) : pxMaterial->m_uMaterialFlags;
	// Bits are only added, never cleared: flags of 1 with material flags of 0x280000 give 1 + 2 +
	// 4 = 7.
	if (uMaterialFlags & 0x80000)
		usFlags |= 2;
	if (uMaterialFlags & 0x200000)
		usFlags |= 4;
	if (uMaterialFlags & 0x400000)
		usFlags |= 8;
	return usFlags;
}

u16 Kelvo_CollisionMesh::GetEffectivePolyFlags(u32 uPoly) const
{
	return AddMaterialFlags(m_pusPolygonFlags ? m_pusPolygonFlags[uPoly] : m_usOverallFlags, GetPolyMaterial(uPoly));
}

bool Kelvo_CollisionMesh::LOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
								  const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const
{
	if (xInput.BoundingSphereOnly())
		return LOSTestSphere(xPosition, xInput, xOutput);
	if (xInput.BoundingBoxOnly())
		return LOSTestRotatedBB(xPosition, xOrientation, xInput, xOutput);
	return LOSTestPolygons(xPosition, xOrientation, xInput, xOutput);
}

// Both faces of a polygon count: the facing that the triangle test reports is not used.
bool Kelvo_CollisionMesh::FindNearestPoly(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection,
										  u32 uIgnore, f32& rfBest, u32& ruPoly) const
{
	// rfBest is a limit coming in and the hit distance going out; with no nearer hit neither it
	// nor ruPoly is changed.
	bool bFound = false, bFacing;
	for (u32 i = 0; i < m_uNumberOfPolys; i++)
	{
		if (GetEffectivePolyFlags(i) & uIgnore)
			continue;
		const u16* pus = m_pxPolys[i].m_usVertexID;
		const Kelvo_Vector_3* v = m_pxVertices;
		f32 t = Kelvo_Maths::RayIntersectsTri(xOrigin, xDirection, v[pus[0]], v[pus[1]], v[pus[2]], bFacing);
		// A quad splits into corners 0, 1, 2 and 2, 3, 0. The second half is tried only when the
		// first gave no nearer hit.
		if (!(t >= 0.0f && t < rfBest) && m_pxPolys[i].IsQuad())
			t = Kelvo_Maths::RayIntersectsTri(xOrigin, xDirection, v[pus[2]], v[pus[3]], v[pus[0]], bFacing);
		if (t >= 0.0f && t < rfBest)
		{
			rfBest = t;
			ruPoly = i;
			bFound = true;
		}
	}
	return bFound;
}

bool Kelvo_CollisionMesh::LOSTestPolygons(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
										  const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const
{
	f32 fDistance;
	bool bInside;
	Kelvo_Vector_3 xBoxNormal;
	// The gates come before the polygon walk so that a ray they reject costs no triangle test;
	// their distance, inside flag and normal are not used below.
	if (IgnoredBy(xInput) ||
		!SphereGate(xPosition + m_xBoundingBox.GetCentre() * xOrientation, xInput, xOutput, fDistance) ||
		!BoxGate(xPosition, xOrientation, xInput, xOutput, fDistance, bInside, xBoxNormal))
		return false;
	// ApplyTranspose undoes the rotation, the transpose of a rotation being its inverse. Rotation
	// keeps lengths, so fBest can be compared with world distances.
	const Kelvo_Vector_3 xOrigin = xOrientation.ApplyTranspose(xInput.m_xOrigin - xPosition);
	const Kelvo_Vector_3 xDirection = xOrientation.ApplyTranspose(xInput.m_xDirection);
	f32 fBest = Kelvo_Maths::kfRayMiss;
	u32 uPoly = 0;
	// Comparing with the distance already in xOutput lets a chain of tests on one output keep the
	// nearest hit.
	if (!FindNearestPoly(xOrigin, xDirection, xInput.m_uPolyFlagsToIgnore, fBest, uPoly) ||
		!(fBest < xOutput.m_fDistanceToIntersection))
		return false;
	const u16* pus = m_pxPolys[uPoly].m_usVertexID;
	// The normal follows the winding of the first three corners and is not turned to face the ray;
	// multiplying by the orientation takes it back to world space.
	const Kelvo_Vector_3 xNormal =
		Kelvo_Collision_Poly::UnitNormal(m_pxVertices[pus[0]], m_pxVertices[pus[1]], m_pxVertices[pus[2]]);
	WriteHit(xOutput, fBest, GetEffectivePolyFlags(uPoly), GetPolyMaterial(uPoly), xNormal * xOrientation);
	return true;
}

// Writes world-space triangles and returns how many; *ppxPolys is left just past the last one, so
// a caller can append more. Without an orientation the mesh is only moved.
s32 Kelvo_CollisionMesh::FillPolyArray(s32 iMaxPolys, Kelvo_Collision_Poly** ppxPolys, const Kelvo_Vector_3& xPosition,
									   const Kelvo_Matrix_3x3* pxOrientation) const
{
	if (iMaxPolys < 1 || !ppxPolys || !*ppxPolys)
		return 0;
	s32 iWritten = 0;
	for (u32 i = 0; i < m_uNumberOfPolys && iWritten < iMaxPolys; i++)
	{
		// Tests the effective flags, so a polygon is left out for its material's 0x200000 as well
		// as for its own 4.
		if (GetEffectivePolyFlags(i) & 4)
			continue;
		const Kelvo_CollisionMesh_Poly& rxPoly = m_pxPolys[i];
		Kelvo_Vector_3 v[4];
		for (int k = 0; k < (rxPoly.IsQuad() ? 4 : 3); k++)
		{
			const Kelvo_Vector_3& xBody = m_pxVertices[rxPoly.m_usVertexID[k]];
			v[k] = (pxOrientation ? xBody * *pxOrientation : xBody) + xPosition;
		}
		const Kelvo_Vector_3 xNormal = Kelvo_Collision_Poly::UnitNormal(v[0], v[1], v[2]);
		(*ppxPolys)++->Set(v[0], v[1], v[2], xNormal);
		iWritten++;
		// The limit counts triangles: with room for 3, two quads give 2 + 1 and the last half is
		// dropped. Both halves carry the normal of the first.
		if (rxPoly.IsQuad() && iWritten < iMaxPolys)
		{
			(*ppxPolys)++->Set(v[2], v[3], v[0], xNormal);
			iWritten++;
		}
	}
	return iWritten;
}
