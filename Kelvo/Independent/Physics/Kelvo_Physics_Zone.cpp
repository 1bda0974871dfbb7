/*
 * Loads a level's static collision geometry from its chunk and answers face queries on it. Process
 * buffers the body and ReadBody reads it block by block in file order, so each reader must leave
 * the cursor exactly where the next one starts. The checks run on the filled arrays, and only
 * after they pass are the trees pointed at their nodes; a refusal goes back through Reset. The
 * queries index the arrays without range tests of their own and rely on those checks having
 * passed.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Zone.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_PhysicsEnvironment.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_TriBoxOverlap.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"

namespace
{
// Sizes in the file, not in memory. A sector record is three words, a 28-byte tree header, two
// words, 2 bytes of flags and 2 of filler: 12 + 28 + 8 + 4 = 52.
const u32 kuSectorRecordSize = 52;
const u32 kuVertexRecordSize = 12;
const u32 kuFaceRecordSize = 8;
const u32 kuTreeHeaderSize = 28;
// The loader's yield hands the processor to the loading page; a yield per vertex would cost a page
// frame per vertex on this host, so the vertices yield in batches.
const u32 kuVerticesPerYield = 1024;

// Bytes that bring a block of uBytes up to a whole number of 4-byte words.
u64 Padding(u64 uBytes) { return (4 - uBytes % 4) % 4; }

// Sums the blocks in the order the readers take them, so a change to a reader's layout must be
// made here too. Five faces, for example, take 40 bytes of records, 5 of flags and 3 of padding.
u64 ExpectedBodySize(const Kelvo_Chunk_PhysicsEnvironment& xChunk)
{
	// The counts are widened to 64 bits first, so that no product or sum below can wrap and make a
	// huge count look small.
	const u64 S = xChunk.m_uNumberOfSectors, V = xChunk.m_uNumberOfVertices, F = xChunk.m_uNumberOfFaces;
	const u64 P = xChunk.m_uNumberOfPolyFlags, M = xChunk.m_uNumberOfMaterialIDs, D = xChunk.m_uNumberOfDoubleNodes;
	const u64 uSkipped = (xChunk.Flags & Kelvo_Chunk_PhysicsEnvironment::kuFlagSkippedBlock) ? 4 * M : 0;
	return kuSectorRecordSize * S + kuVertexRecordSize * V + kuFaceRecordSize * F + F + Padding(F) + 2 * P +
		   Padding(2 * P) + uSkipped + 2 * M + Padding(2 * M) + kuTreeHeaderSize +
		   sizeof(Kelvo_LBAABB_Tree_Double_Node) * D;
}

void ReadBox(Kelvo_BE_Cursor& xBody, Kelvo_Bounding_Box& rxBox)
{
	for (f32& rfBound : rxBox.m_fElement)
		rfBound = xBody.ReadF32();
}

// Fills in only the node count and the root box; the node pointer is set later by
// LinkTreesToNodes.
void ReadTreeHeader(Kelvo_BE_Cursor& xBody, Kelvo_LBAABB_Tree& rxTree)
{
	rxTree.m_uNumberOfNodes = xBody.ReadU32();
	ReadBox(xBody, rxTree.m_xRootBoundingBox);
}

template <class T> T* AllocateArray(u32 uCount)
{
	T* pxArray = nullptr;
	Kelvo_ResourceAllocator::AllocateMemoryBlock(pxArray, uCount, sizeof(T), 4);
	return pxArray;
}

template <class T> void FreeArray(T*& rpxArray) { Kelvo_ResourceAllocator::DeallocateMemoryBlock(rpxArray); }

// Entries from uOffset that a sector needs in a table of uSize: none needed always fits.
bool FitsTable(u32 uOffset, u32 uNeeded, u32 uSize)
{
	// The sum is made in 64 bits, as an offset near the top of the 32-bit range would otherwise
	// wrap and pass. With 15 entries, 5 from offset 10 fit and 5 from offset 11 do not.
	return uNeeded == 0 || static_cast<u64>(uOffset) + uNeeded <= uSize;
}
} // namespace

Kelvo_Physics_Zone::Kelvo_Physics_Zone() { m_xSectorsTree.MakeEmpty(); }

Kelvo_Physics_Zone::~Kelvo_Physics_Zone() { Reset(); }

bool Kelvo_Physics_Zone::Process(int iFileHandle, const Kelvo_Chunk_PhysicsEnvironment& xChunk)
{
	// The old geometry goes before the new body is buffered, and the zone is empty even when the
	// buffer proves invalid and ReadBody is never called.
	Reset();
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_COLLISION_MESH);
	const Kelvo_Chunk_BodyBuffer xBuffer(iFileHandle, xChunk, sizeof(xChunk));
	Kelvo_BE_Cursor xBody = xBuffer.GetCursor();
	Fault xFault;
	// Set in advance for the case where an invalid buffer skips ReadBody; ReadBody clears it
	// before its own checks.
	xFault.m_szWhat = "its body runs past the end of the file";
	const bool bRead = xBuffer.IsValid() && ReadBody(xChunk, xBody, xFault);
	// Popped before the result is looked at, so that success and refusal both balance the push
	// above.
	Kelvo_ResourceAllocator::PopResource();
	if (bRead)
		return true;
	if (xFault.m_iSector >= 0)
		Kelvo_LogChunkFault(iFileHandle, "chunk PHEN refused, the level has no static world: %s (sector %d)",
							xFault.m_szWhat, xFault.m_iSector);
	else
		Kelvo_LogChunkFault(iFileHandle, "chunk PHEN refused, the level has no static world: %s", xFault.m_szWhat);
	return false;
}

bool Kelvo_Physics_Zone::ReadBody(const Kelvo_Chunk_PhysicsEnvironment& xChunk, Kelvo_BE_Cursor& xBody,
								  Fault& rxFault)
{
	Reset();
	// A chunk without sectors is accepted as an empty zone, whatever its other counts say.
	if (xChunk.m_uNumberOfSectors == 0)
		return true;
	// From here a null m_szWhat means that no fault has been found.
	rxFault = Fault();
	if (xChunk.m_uNumberOfSectors > kuMaxSectors)
		rxFault.m_szWhat = "more sectors than identifiers can name";
	else if (ExpectedBodySize(xChunk) > xBody.Remaining())
		rxFault.m_szWhat = "its counts need more bytes than its body holds";
	if (rxFault.m_szWhat)
		return false;
	// The counts are stored only once the size test has passed, so the allocations that follow are
	// bounded by the bytes really present.
	m_uNumberOfSectors = xChunk.m_uNumberOfSectors;
	m_uTotalNumberOfVertices = xChunk.m_uNumberOfVertices;
	m_uTotalNumberOfFaces = xChunk.m_uNumberOfFaces;
	ReadSectors(xBody);
	ReadVerticesAndFaces(xBody);
	ReadFlagsAndMaterials(xChunk, xBody);
	ReadTrees(xChunk, xBody);
	CheckAll(xChunk.m_uNumberOfDoubleNodes, rxFault);
	// A fault already found by the checks keeps its more exact message.
	if (!rxFault.m_szWhat && xBody.Failed())
		rxFault.m_szWhat = "its body ends early";
	if (rxFault.m_szWhat)
	{
		Reset();
		return false;
	}
	// Must come after CheckAll: its match of node counts is what keeps the linked pointers inside
	// the array.
	LinkTreesToNodes();
	return true;
}

void Kelvo_Physics_Zone::CheckAll(u32 uNumberOfDoubleNodes, Fault& rxFault) const
{
	// Stops at the first sector with a fault and records its number; a fault in the trees as a
	// whole leaves the number at -1.
	for (u32 s = 0; s < m_uNumberOfSectors; ++s)
		if ((rxFault.m_szWhat = CheckSector(m_pxSectors[s])) != nullptr)
		{
			rxFault.m_iSector = static_cast<s32>(s);
			return;
		}
	rxFault.m_szWhat = CheckTrees(uNumberOfDoubleNodes);
}

void Kelvo_Physics_Zone::ReadSectors(Kelvo_BE_Cursor& xBody)
{
	// Made with new[], unlike the other arrays, so Reset releases it with delete[].
	m_pxSectors = new Kelvo_Physics_Environment_Sector[m_uNumberOfSectors];
	for (u32 s = 0; s < m_uNumberOfSectors; ++s)
	{
		Kelvo_Physics_Environment_Sector& rxSector = m_pxSectors[s];
		rxSector.m_uFaceIndexOffset = xBody.ReadU32();
		rxSector.m_uVertexIndexOffset = xBody.ReadU32();
		rxSector.m_uNumberOfFaces = xBody.ReadU32();
		ReadTreeHeader(xBody, rxSector.m_xFaceTree);
		rxSector.m_uPolygonFlagOffset = xBody.ReadU32();
		rxSector.m_uMaterialIDOffset = xBody.ReadU32();
		rxSector.m_usFlags = xBody.ReadU16();
		// The filler that completes the 52-byte record.
		xBody.Skip(2);
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
}

void Kelvo_Physics_Zone::ReadVerticesAndFaces(Kelvo_BE_Cursor& xBody)
{
	m_pxVertices = AllocateArray<Kelvo_Physics_Environment_Vertex>(m_uTotalNumberOfVertices);
	for (u32 v = 0; v < m_uTotalNumberOfVertices; ++v)
	{
		Kelvo_AVector3& rxPosition = m_pxVertices[v].m_xPosition;
		rxPosition.m_fX = xBody.ReadF32();
		rxPosition.m_fY = xBody.ReadF32();
		rxPosition.m_fZ = xBody.ReadF32();
		// 2500 vertices yield after the 1024th and the 2048th, then once more after the loop.
		if ((v + 1) % kuVerticesPerYield == 0)
			Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
	Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	m_pxFaces = AllocateArray<Kelvo_Physics_Environment_Face>(m_uTotalNumberOfFaces);
	for (u32 f = 0; f < m_uTotalNumberOfFaces; ++f)
		for (u16& rusVertex : m_pxFaces[f].m_usVertexID)
			rusVertex = xBody.ReadU16();
	Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	m_pxFaceFlags = AllocateArray<Kelvo_Physics_Environment_FaceFlags>(m_uTotalNumberOfFaces);
	for (u32 f = 0; f < m_uTotalNumberOfFaces; ++f)
		m_pxFaceFlags[f].m_ucFlags = xBody.ReadU8();
	// The flags are single bytes, so the next block starts at the following multiple of 4.
	xBody.Skip(Padding(m_uTotalNumberOfFaces));
	Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
}

void Kelvo_Physics_Zone::ReadFlagsAndMaterials(const Kelvo_Chunk_PhysicsEnvironment& xChunk, Kelvo_BE_Cursor& xBody)
{
	m_uTotalNumberOfPolygonFlags = xChunk.m_uNumberOfPolyFlags;
	m_pusPolygonFlags = AllocateArray<u16>(m_uTotalNumberOfPolygonFlags);
	for (u32 p = 0; p < m_uTotalNumberOfPolygonFlags; ++p)
		m_pusPolygonFlags[p] = xBody.ReadU16();
	// Widened before doubling, so that a large count cannot wrap. Three flags fill 6 bytes and
	// leave 2 to skip.
	xBody.Skip(Padding(2 * static_cast<u64>(m_uTotalNumberOfPolygonFlags)));
	m_uTotalNumberOfMaterialIDs = xChunk.m_uNumberOfMaterialIDs;
	// This optional block holds 4 bytes for each material and lies before the material IDs;
	// ExpectedBodySize counts it under the same flag.
	if (xChunk.Flags & Kelvo_Chunk_PhysicsEnvironment::kuFlagSkippedBlock)
		xBody.Skip(4 * static_cast<u64>(m_uTotalNumberOfMaterialIDs));
	m_psMaterialIDs = AllocateArray<s16>(m_uTotalNumberOfMaterialIDs);
	for (u32 m = 0; m < m_uTotalNumberOfMaterialIDs; ++m)
		m_psMaterialIDs[m] = static_cast<s16>(Kelvo_Material_System::ConvertIndex(xBody.ReadS16()));
	xBody.Skip(Padding(2 * static_cast<u64>(m_uTotalNumberOfMaterialIDs)));
}

void Kelvo_Physics_Zone::ReadTrees(const Kelvo_Chunk_PhysicsEnvironment& xChunk, Kelvo_BE_Cursor& xBody)
{
	ReadTreeHeader(xBody, m_xSectorsTree);
	// Set before the checks, so that a refused body also has its node array freed by Reset.
	m_bTreesUseOneHugeNodeArray = true;
	const u32 D = xChunk.m_uNumberOfDoubleNodes;
	m_pxOneHugeNodeArray = AllocateArray<Kelvo_LBAABB_Tree_Double_Node>(D);
	const u8* pucNodes = xBody.TakeArray(D, sizeof(Kelvo_LBAABB_Tree_Double_Node));
	// The nodes are copied as raw bytes, without the field-by-field reading used for the other
	// blocks, so the node type's memory layout must equal the file's.
	if (pucNodes && D)
		std::memcpy(static_cast<void*>(m_pxOneHugeNodeArray), pucNodes, size_t(D) * sizeof(Kelvo_LBAABB_Tree_Double_Node));
}

// Returns null for a sound sector, otherwise the text for the load log.
const char* Kelvo_Physics_Zone::CheckSector(const Kelvo_Physics_Environment_Sector& xSector) const
{
	const u32 uFaces = xSector.m_uNumberOfFaces;
	if (uFaces > kuMaxFacesPerSector)
		return "a sector has more faces than identifiers can name";
	if (static_cast<u64>(xSector.m_uFaceIndexOffset) + uFaces > m_uTotalNumberOfFaces)
		return "a sector's faces lie outside the face array";
	// A sector without faces still has a one-leaf tree; its leaf 0 is checked when met.
	if (static_cast<u64>(xSector.m_xFaceTree.m_uNumberOfNodes) + 1 > (uFaces ? uFaces : 1))
		return "a face tree has more leaves than its sector has faces";
	// A sector of one polygon flag is tested as a whole with the flag and the material at its offsets.
	const bool bSameFlag = xSector.AllFacesUseSamePolygonFlag();
	// Ten faces with differing flags and one shared material need 10 flags and 1 material. A
	// sector without faces needs one of each if it has the single-flag mark, and otherwise none.
	const u32 uFlagsNeeded = bSameFlag ? 1 : uFaces;
	const u32 uPerFaceMaterials = xSector.AllFacesUseSameMaterialID() ? (uFaces ? 1u : 0u) : uFaces;
	const u32 uMaterialsNeeded = uPerFaceMaterials > 0 ? uPerFaceMaterials : (bSameFlag ? 1u : 0u);
	if (!FitsTable(xSector.m_uPolygonFlagOffset, uFlagsNeeded, m_uTotalNumberOfPolygonFlags))
		return "a sector's polygon flags lie outside the flag table";
	if (!FitsTable(xSector.m_uMaterialIDOffset, uMaterialsNeeded, m_uTotalNumberOfMaterialIDs))
		return "a sector's materials lie outside the material table";
	// Reads the face array, so it must follow the test of the sector's face range above.
	for (u32 f = 0; f < uFaces; ++f)
	{
		const Kelvo_Physics_Environment_Face& rxFace = m_pxFaces[xSector.m_uFaceIndexOffset + f];
		// The fourth index is tested for quads alone; in a triangle it may hold anything.
		for (u32 c = 0; c < (rxFace.IsQuad() ? 4u : 3u); ++c)
			if (static_cast<u64>(xSector.m_uVertexIndexOffset) + rxFace.m_usVertexID[c] >= m_uTotalNumberOfVertices)
				return "a face's vertex lies outside the vertex array";
	}
	return nullptr;
}

const char* Kelvo_Physics_Zone::CheckTrees(u32 uNumberOfDoubleNodes) const
{
	// A tree of n nodes has n + 1 leaves, and leaf n names sector n, so 4 sectors allow at most 3
	// nodes.
	if (static_cast<u64>(m_xSectorsTree.m_uNumberOfNodes) + 1 > m_uNumberOfSectors)
		return "the sectors tree has more leaves than there are sectors";
	u64 uNodes = m_xSectorsTree.GetNumberOfDoubleNodes();
	for (u32 s = 0; s < m_uNumberOfSectors; ++s)
		uNodes += m_pxSectors[s].m_xFaceTree.GetNumberOfDoubleNodes();
	// Equality is required, not just enough room: the trees then share out the array with no
	// record left over.
	if (uNodes != uNumberOfDoubleNodes)
		return "its node count does not match its trees";
	return nullptr;
}

// Deals out the array in file order. If the sectors tree has 2 records and sector 0's tree has 3,
// they start at 0 and 2, and sector 1's starts at 5.
void Kelvo_Physics_Zone::LinkTreesToNodes()
{
	Kelvo_LBAABB_Tree_Double_Node* pxNext = m_pxOneHugeNodeArray;
	auto fnLink = [&pxNext](Kelvo_LBAABB_Tree& rxTree) {
		const u32 uRecords = rxTree.GetNumberOfDoubleNodes();
		// A tree without records gets null, not the address of the next tree's nodes.
		rxTree.m_pxNodes = uRecords ? pxNext : nullptr;
		pxNext += uRecords;
	};
	fnLink(m_xSectorsTree);
	for (u32 s = 0; s < m_uNumberOfSectors; ++s)
		fnLink(m_pxSectors[s].m_xFaceTree);
}

// The trees point into the one node array; they must not free their pointers themselves.
void Kelvo_Physics_Zone::DetachTreesFromNodes()
{
	m_xSectorsTree.m_pxNodes = nullptr;
	for (u32 s = 0; s < m_uNumberOfSectors; ++s)
		m_pxSectors[s].m_xFaceTree.m_pxNodes = nullptr;
}

void Kelvo_Physics_Zone::Reset()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_MODULE);
	if (m_bTreesUseOneHugeNodeArray)
	{
		// Must precede both the free and the MakeEmpty calls below, which would otherwise meet
		// pointers into the shared array.
		DetachTreesFromNodes();
		FreeArray(m_pxOneHugeNodeArray);
	}
	for (u32 s = 0; s < m_uNumberOfSectors && m_pxSectors; ++s)
		m_pxSectors[s].m_xFaceTree.MakeEmpty();
	m_xSectorsTree.MakeEmpty();
	Kelvo_ResourceAllocator::PopResource();
	// The face trees live inside the sectors, so they are emptied before the sectors go.
	delete[] m_pxSectors;
	m_pxSectors = nullptr;
	FreeArray(m_pxVertices);
	FreeArray(m_pxFaces);
	FreeArray(m_pxFaceFlags);
	FreeArray(m_pusPolygonFlags);
	FreeArray(m_psMaterialIDs);
	// With the counts at zero a second Reset walks nothing, which matters because Process and
	// ReadBody both start with one.
	m_uNumberOfSectors = m_uTotalNumberOfFaces = m_uTotalNumberOfVertices = 0;
	m_uTotalNumberOfPolygonFlags = m_uTotalNumberOfMaterialIDs = 0;
	m_bTreesUseOneHugeNodeArray = false;
}

// Identifier 0x00020007 is sector 2, face 3, second triangle, so its corner 1 is the quad's corner
// 3. uCorner must be 0, 1 or 2.
const Kelvo_AVector3& Kelvo_Physics_Zone::GetFaceVertex(u32 uFaceID, u32 uCorner) const
{
	static const u32 s_auSecondTriangle[3] = {2, 3, 0};
	const Kelvo_Physics_Environment_Sector& rxSector = GetSectorOfFace(uFaceID);
	const Kelvo_Physics_Environment_Face& rxFace = m_pxFaces[GetFaceIndex(uFaceID)];
	const u32 c = (uFaceID & 1) ? s_auSecondTriangle[uCorner] : uCorner;
	// A face's 16-bit indices count from its sector's first vertex, hence the offset.
	return m_pxVertices[rxSector.m_uVertexIndexOffset + rxFace.m_usVertexID[c]].m_xPosition;
}

// Here f counts within the sector and is not an index into m_pxFaces.
u16 Kelvo_Physics_Zone::GetEffectiveFlags(const Kelvo_Physics_Environment_Sector& xSector, u32 f) const
{
	return Kelvo_CollisionMesh::AddMaterialFlags(m_pusPolygonFlags[xSector.GetPolygonFlagIndex(f)],
												 GetMaterialID(xSector, f));
}

// Carries the triangle into the object's own frame, where its box lies along the axes, as
// triBoxOverlap needs. ApplyTranspose undoes the orientation only if the matrix is a pure
// rotation.
bool Kelvo_Physics_Zone::DoesFaceIntersectOBB(u32 uFaceID, const Kelvo_Collision_Object& xObject,
											  const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) const
{
	const Kelvo_Vector_3 p0 = GetFaceVertex(uFaceID, 0).ToVector3(), p1 = GetFaceVertex(uFaceID, 1).ToVector3(),
						 p2 = GetFaceVertex(uFaceID, 2).ToVector3();
	// Working from the triangle's middle keeps the numbers small far from the world origin, where
	// floats are coarse. The factor need not be an exact third, as the same c is taken from
	// corners and position alike.
	const Kelvo_Vector_3 c = (p0 + p1 + p2) * 0.3333333f;
	const Kelvo_Vector_3 axCorner[3] = {xOrientation.ApplyTranspose(p0 - c), xOrientation.ApplyTranspose(p1 - c),
										xOrientation.ApplyTranspose(p2 - c)};
	// The box's centre is already in the object's frame, so only the object's offset from c has to
	// be rotated.
	const Kelvo_Vector_3 xCentre = xObject.m_xBoundingBox.GetCentre() + xOrientation.ApplyTranspose(xPosition - c);
	const Kelvo_Vector_3 xHalf = xObject.m_xBoundingBox.GetSize() * 0.5f;
	const f32 afCentre[3] = {xCentre.x, xCentre.y, xCentre.z}, afHalf[3] = {xHalf.x, xHalf.y, xHalf.z};
	f32 aafTri[3][3];
	for (u32 i = 0; i < 3; ++i)
	{
		aafTri[i][0] = axCorner[i].x;
		aafTri[i][1] = axCorner[i].y;
		aafTri[i][2] = axCorner[i].z;
	}
	return triBoxOverlap(afCentre, afHalf, aafTri) != 0;
}
