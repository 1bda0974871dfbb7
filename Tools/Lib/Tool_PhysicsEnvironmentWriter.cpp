/*
 * Collects collision faces into sectors and serialises them as one PHEN chunk, on its own, inside
 * a level file or straight into the engine's static zone. The public Add methods all end in
 * AddFace, which fills m_axSectors, the state the writing side reads. Write first builds the
 * trees, because the header needs the node total and the sector records need the tree headers
 * before any node is written. It then emits the blocks in a fixed order through one ChunkBody that
 * measures their offsets. FlagEntries and MaterialEntries serve the header counts, the record
 * offsets and the arrays alike, which keeps the three in step.
 */
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

#include <cassert>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_PhysicsEnvironment.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Tools/Lib/Tool_LBAABBTreeWriter.h"

namespace
{
typedef Tool_PhysicsEnvironmentWriter Writer;

// The count word and the six floats of the root box: 4 + 24 bytes.
const u32 kuTreeHeaderSize = 28;
const u32 kuDoubleNodeSize = 12;
// The file header a chunk writer of its own starts with.
const u32 kuFileHeaderSize = 8;
const s32 kiMaterialVersion = 5;

Kelvo_Bounding_Box FaceBox(const Writer::Sector& rxSector, const Writer::Face& rxFace)
{
	Kelvo_Bounding_Box xBox;
	xBox.Reset();
	// A triangle's fourth index is the marker 0xFFFF and must be skipped, as it would read past
	// the sector's vertices.
	for (u16 usVertex : rxFace.m_ausVertex)
		if (usVertex != Writer::kusNoFourthVertex)
			xBox.Set(rxSector.m_axVertices[usVertex]);
	return xBox;
}

// The face boxes of a sector: one zero box stands for a sector without faces.
std::vector<Kelvo_Bounding_Box> FaceBoxes(const Writer::Sector& rxSector)
{
	std::vector<Kelvo_Bounding_Box> axBoxes;
	for (const Writer::Face& rxFace : rxSector.m_axFaces)
		axBoxes.push_back(FaceBox(rxSector, rxFace));
	if (axBoxes.empty())
		axBoxes.push_back(Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0));
	return axBoxes;
}

Kelvo_Bounding_Box Union(const std::vector<Kelvo_Bounding_Box>& axBoxes)
{
	Kelvo_Bounding_Box xBox;
	xBox.Reset();
	for (const Kelvo_Bounding_Box& b : axBoxes)
	{
		// The two extreme corners of a box are enough to make the union cover all of it.
		xBox.Set(Kelvo_Vector_3(b.MinX, b.MinY, b.MinZ));
		xBox.Set(Kelvo_Vector_3(b.MaxX, b.MaxY, b.MaxZ));
	}
	return xBox;
}

// A stored tree split into its header (count and root box) and its node records.
struct StoredTree
{
	std::vector<u8> m_aucHeader, m_aucNodes;
	u32 m_uDoubleNodes = 0;
};

// The tree writer emits into a chunk writer of its own, so the result is cut apart by position:
// bytes 0 to 7 are the file header and are dropped, 8 to 35 are the tree header, the rest are
// nodes. The split is needed because a sector's tree header goes into its record while its nodes
// go to the end of the chunk.
StoredTree BuildTree(const std::vector<Kelvo_Bounding_Box>& axLeaves)
{
	Tool_ChunkWriter xTree;
	Tool_LBAABBTreeWriter::Write(xTree, axLeaves);
	const std::vector<u8> aucBytes = xTree.Data();
	StoredTree x;
	x.m_aucHeader.assign(aucBytes.begin() + kuFileHeaderSize, aucBytes.begin() + kuFileHeaderSize + kuTreeHeaderSize);
	x.m_aucNodes.assign(aucBytes.begin() + kuFileHeaderSize + kuTreeHeaderSize, aucBytes.end());
	x.m_uDoubleNodes = static_cast<u32>(x.m_aucNodes.size() / kuDoubleNodeSize);
	return x;
}

void PutBytes(Tool_ChunkWriter& rxOut, const std::vector<u8>& aucBytes)
{
	rxOut.Bytes(aucBytes.data(), static_cast<u32>(aucBytes.size()));
}
} // namespace

// The returned reference points into m_axSectors, so it may dangle once a later call makes the
// vector grow.
Tool_PhysicsEnvironmentWriter::Sector& Tool_PhysicsEnvironmentWriter::NewSector()
{
	m_axSectors.emplace_back();
	return m_axSectors.back();
}

Tool_PhysicsEnvironmentWriter::Sector& Tool_PhysicsEnvironmentWriter::CurrentSector()
{
	return m_axSectors.empty() ? NewSector() : m_axSectors.back();
}

// Searches the sector's vertices one by one, so the cost of filling a sector grows with the square
// of its vertex count.
u16 Tool_PhysicsEnvironmentWriter::AddVertex(Sector& rxSector, const Kelvo_Vector_3& v)
{
	for (size_t i = 0; i < rxSector.m_axVertices.size(); ++i)
		if (rxSector.m_axVertices[i] == v)
			return static_cast<u16>(i);
	// Index 0xFFFF marks a missing fourth vertex, so the last index to hand out is 0xFFFE and a
	// sector holds at most 65535 vertices.
	assert(rxSector.m_axVertices.size() < kusNoFourthVertex);
	rxSector.m_axVertices.push_back(v);
	return static_cast<u16>(rxSector.m_axVertices.size() - 1);
}

void Tool_PhysicsEnvironmentWriter::AddFace(const Kelvo_Vector_3* pxCorners, u32 uCorners, u16 usPolygonFlags,
											 s16 sMaterial, u8 ucConvexity)
{
	Sector& rxSector = CurrentSector();
	Face xFace;
	// A triangle fills three entries and leaves the fourth at its default, kusNoFourthVertex. More
	// than four corners would run past the array.
	for (u32 i = 0; i < uCorners; ++i)
		xFace.m_ausVertex[i] = AddVertex(rxSector, pxCorners[i]);
	xFace.m_ucConvexity = ucConvexity;
	xFace.m_usPolygonFlags = usPolygonFlags;
	xFace.m_sMaterial = sMaterial;
	rxSector.m_axFaces.push_back(xFace);
}

void Tool_PhysicsEnvironmentWriter::AddQuad(const Kelvo_Vector_3& c0, const Kelvo_Vector_3& c1,
											 const Kelvo_Vector_3& c2, const Kelvo_Vector_3& c3, u16 usPolygonFlags,
											 s16 sMaterial, u8 ucConvexity)
{
	const Kelvo_Vector_3 axCorners[4] = {c0, c1, c2, c3};
	AddFace(axCorners, 4, usPolygonFlags, sMaterial, ucConvexity);
}

void Tool_PhysicsEnvironmentWriter::AddTriangle(const Kelvo_Vector_3& c0, const Kelvo_Vector_3& c1,
												 const Kelvo_Vector_3& c2, u16 usPolygonFlags, s16 sMaterial,
												 u8 ucConvexity)
{
	const Kelvo_Vector_3 axCorners[3] = {c0, c1, c2};
	AddFace(axCorners, 3, usPolygonFlags, sMaterial, ucConvexity);
}

void Tool_PhysicsEnvironmentWriter::AddFloor(f32 fMinX, f32 fMaxX, f32 fMinZ, f32 fMaxZ, f32 fY, u16 usPolygonFlags)
{
	AddRamp(fMinX, fMaxX, fMinZ, fMaxZ, fY, fY, usPolygonFlags);
}

void Tool_PhysicsEnvironmentWriter::AddRamp(f32 fMinX, f32 fMaxX, f32 fMinZ, f32 fMaxZ, f32 fYAtMinZ, f32 fYAtMaxZ,
											 u16 usPolygonFlags)
{
	// The corners run along +X first and then +Z, which points the normal to -Y, up in this world.
	// The opposite turn would make the front face down.
	AddQuad(Kelvo_Vector_3(fMinX, fYAtMinZ, fMinZ), Kelvo_Vector_3(fMaxX, fYAtMinZ, fMinZ),
			Kelvo_Vector_3(fMaxX, fYAtMaxZ, fMaxZ), Kelvo_Vector_3(fMinX, fYAtMaxZ, fMaxZ), usPolygonFlags);
}

void Tool_PhysicsEnvironmentWriter::AddWall(f32 xA, f32 zA, f32 xB, f32 zB, f32 fTop, f32 fBottom, u16 usPolygonFlags,
											 s16 sMaterial)
{
	// Along the bottom from A to B, then up: swapping A and B turns the front to the other side.
	AddQuad(Kelvo_Vector_3(xA, fBottom, zA), Kelvo_Vector_3(xB, fBottom, zB), Kelvo_Vector_3(xB, fTop, zB),
			Kelvo_Vector_3(xA, fTop, zA), usPolygonFlags, sMaterial);
}

void Tool_PhysicsEnvironmentWriter::AddStep(f32 fMinX, f32 fMaxX, f32 fMinZ, f32 fMaxZ, f32 fTop, f32 fBottom,
											 s16 sMaterial)
{
	AddQuad(Kelvo_Vector_3(fMinX, fTop, fMinZ), Kelvo_Vector_3(fMaxX, fTop, fMinZ), Kelvo_Vector_3(fMaxX, fTop, fMaxZ),
			Kelvo_Vector_3(fMinX, fTop, fMaxZ), 0, sMaterial, kucAllConvex);
	// The sides walk round the rim, each starting where the last one ended, so that every front
	// faces out. As corners are shared, a step in a new sector takes 5 faces but 8 vertices, not
	// 20.
	AddWall(fMinX, fMinZ, fMaxX, fMinZ, fTop, fBottom, 0, sMaterial);
	AddWall(fMaxX, fMinZ, fMaxX, fMaxZ, fTop, fBottom, 0, sMaterial);
	AddWall(fMaxX, fMaxZ, fMinX, fMaxZ, fTop, fBottom, 0, sMaterial);
	AddWall(fMinX, fMaxZ, fMinX, fMinZ, fTop, fBottom, 0, sMaterial);
}

namespace
{
// The face trees of the sectors and the sectors tree over their boxes.
struct Trees
{
	std::vector<StoredTree> m_axFaceTrees;
	StoredTree m_xSectorsTree;
};

// Face tree i belongs to sector i; the header and record writers index both lists with the same
// number.
Trees BuildTrees(const std::vector<Writer::Sector>& axSectors)
{
	Trees xTrees;
	std::vector<Kelvo_Bounding_Box> axSectorBoxes;
	for (const Writer::Sector& rxSector : axSectors)
	{
		const std::vector<Kelvo_Bounding_Box> axFaces = FaceBoxes(rxSector);
		xTrees.m_axFaceTrees.push_back(BuildTree(axFaces));
		axSectorBoxes.push_back(Union(axFaces));
	}
	// A world without sectors still needs a sectors tree: FaceBoxes of an empty sector yields one
	// zero box, so the tree writer gets a leaf here too.
	xTrees.m_xSectorsTree = BuildTree(axSectorBoxes.empty() ? FaceBoxes(Writer::Sector()) : axSectorBoxes);
	return xTrees;
}

// The entries a sector takes in the polygon-flag and material tables.
u32 FlagEntries(const Writer::Sector& rxSector)
{
	return (rxSector.m_usFlags & Writer::kusSamePolygonFlag) ? 1 : static_cast<u32>(rxSector.m_axFaces.size());
}
u32 MaterialEntries(const Writer::Sector& rxSector)
{
	return (rxSector.m_usFlags & Writer::kusSameMaterial) ? 1 : static_cast<u32>(rxSector.m_axFaces.size());
}

// A writer positioned inside one chunk: offsets from the chunk's first byte, and padding to whole
// words of the chunk.
class ChunkBody
{
public:
	// Construct this before the chunk's Begin: offset 0 is then the first byte of the chunk's
	// header, and the offsets hold wherever the chunk lies in the file.
	ChunkBody(Tool_ChunkWriter& rxOut) : m_rxOut(rxOut), m_uStart(rxOut.Position()) {}
	Tool_ChunkWriter& Out() { return m_rxOut; }
	u32 Here() const { return m_rxOut.Position() - m_uStart; }
	void PadToWord()
	{
		while (Here() % 4)
			m_rxOut.U8(0);
	}

private:
	Tool_ChunkWriter& m_rxOut;
	u32 m_uStart;
};

// The header: version, flags and the counts S, V, F, P, M and D.
void WriteHeader(ChunkBody& rxBody, const Writer& rxWorld, const Trees& xTrees)
{
	// The sectors tree's nodes lie in the same array as the face trees' nodes, so the node total
	// starts with them.
	u32 uVertices = 0, uFaces = 0, uFlags = 0, uMaterials = 0, uNodes = xTrees.m_xSectorsTree.m_uDoubleNodes;
	for (size_t s = 0; s < rxWorld.m_axSectors.size(); ++s)
	{
		uVertices += static_cast<u32>(rxWorld.m_axSectors[s].m_axVertices.size());
		uFaces += static_cast<u32>(rxWorld.m_axSectors[s].m_axFaces.size());
		uFlags += FlagEntries(rxWorld.m_axSectors[s]);
		uMaterials += MaterialEntries(rxWorld.m_axSectors[s]);
		uNodes += xTrees.m_axFaceTrees[s].m_uDoubleNodes;
	}
	rxBody.Out().Begin("PHEN", rxWorld.m_iVersion, rxWorld.m_uFlags);
	rxBody.Out().U32(static_cast<u32>(rxWorld.m_axSectors.size())).U32(uVertices).U32(uFaces).U32(uFlags);
	rxBody.Out().U32(uMaterials).U32(uNodes);
}

// The sector records, each with its offsets into the arrays that follow.
void WriteSectorRecords(ChunkBody& rxBody, const std::vector<Writer::Sector>& axSectors, const Trees& xTrees)
{
	// Running totals over the sectors already written. If the first sector holds one AddStep
	// block, the second record starts at face 5 and vertex 8, and at polygon flag 5, or 1 when the
	// first sector has kusSamePolygonFlag.
	u32 uVertices = 0, uFaces = 0, uFlags = 0, uMaterials = 0;
	for (size_t s = 0; s < axSectors.size(); ++s)
	{
		const Writer::Sector& rxSector = axSectors[s];
		const u32 uCount = static_cast<u32>(rxSector.m_axFaces.size());
		rxBody.Out().U32(uFaces).U32(uVertices).U32(uCount);
		PutBytes(rxBody.Out(), xTrees.m_axFaceTrees[s].m_aucHeader);
		// The last U16 fills the record up to its 52 bytes: 12 + 28 + 8 + 4.
		rxBody.Out().U32(uFlags).U32(uMaterials).U16(rxSector.m_usFlags).U16(0);
		uVertices += static_cast<u32>(rxSector.m_axVertices.size());
		uFaces += uCount;
		uFlags += FlagEntries(rxSector);
		uMaterials += MaterialEntries(rxSector);
	}
}

void WriteGeometry(ChunkBody& rxBody, const std::vector<Writer::Sector>& axSectors, Writer::Layout& rxLayout)
{
	rxLayout.m_uVertices = rxBody.Here();
	for (const Writer::Sector& rxSector : axSectors)
		for (const Kelvo_Vector_3& v : rxSector.m_axVertices)
			rxBody.Out().F32(v.x).F32(v.y).F32(v.z);
	rxLayout.m_uFaces = rxBody.Here();
	// The indices stay relative to their own sector; the vertex offset in the sector's record
	// places them in the joined array.
	for (const Writer::Sector& rxSector : axSectors)
		for (const Writer::Face& rxFace : rxSector.m_axFaces)
			for (u16 usVertex : rxFace.m_ausVertex)
				rxBody.Out().U16(usVertex);
	rxLayout.m_uFaceFlags = rxBody.Here();
	for (const Writer::Sector& rxSector : axSectors)
		for (const Writer::Face& rxFace : rxSector.m_axFaces)
			rxBody.Out().U8(rxFace.m_ucConvexity);
	// One byte per face can end inside a word: five faces take three bytes of padding, so that the
	// polygon flags start on a word.
	rxBody.PadToWord();
}

// The polygon flags, the skipped block when asked for, and the material indices: one entry per face,
// or only the first face's for a sector whose faces share it.
void WriteFlagsAndMaterials(ChunkBody& rxBody, const Writer& rxWorld, Writer::Layout& rxLayout)
{
	rxLayout.m_uPolygonFlags = rxBody.Here();
	u32 uMaterials = 0;
	for (const Writer::Sector& rxSector : rxWorld.m_axSectors)
	{
		for (u32 f = 0; f < FlagEntries(rxSector); ++f)
			rxBody.Out().U16(rxSector.m_axFaces[f].m_usPolygonFlags);
		uMaterials += MaterialEntries(rxSector);
	}
	rxBody.PadToWord();
	// One word goes in per material entry, as many as the header's M. The material offset is taken
	// after them, so it points at the indices with or without this block.
	if (rxWorld.m_uFlags & 1)
		for (u32 m = 0; m < uMaterials; ++m)
			rxBody.Out().U32(0xDEADBEEF);
	rxLayout.m_uMaterials = rxBody.Here();
	for (const Writer::Sector& rxSector : rxWorld.m_axSectors)
		for (u32 f = 0; f < MaterialEntries(rxSector); ++f)
			rxBody.Out().S16(rxSector.m_axFaces[f].m_sMaterial);
	rxBody.PadToWord();
}

void WriteTrees(ChunkBody& rxBody, const Trees& xTrees, Writer::Layout& rxLayout)
{
	rxLayout.m_uSectorsTree = rxBody.Here();
	PutBytes(rxBody.Out(), xTrees.m_xSectorsTree.m_aucHeader);
	rxLayout.m_uNodes = rxBody.Here();
	// The records hold no node offsets, so the order matters: the sectors tree's nodes, then each
	// face tree's in sector order.
	PutBytes(rxBody.Out(), xTrees.m_xSectorsTree.m_aucNodes);
	for (const StoredTree& rxTree : xTrees.m_axFaceTrees)
		PutBytes(rxBody.Out(), rxTree.m_aucNodes);
}
} // namespace

// For one sector with a single quad and m_uFlags 0 the layout is: sectors at 40, vertices at 92,
// faces at 140, convexity bytes at 148, polygon flags at 152, materials at 156, sectors tree at
// 160 and nodes at 188. The single convexity byte, flag and material index are each padded to a
// word.
void Tool_PhysicsEnvironmentWriter::Write(Tool_ChunkWriter& rxOut, Layout* pxLayout) const
{
	const Trees xTrees = BuildTrees(m_axSectors);
	ChunkBody xBody(rxOut);
	// Starts without values; the steps below set all eight offsets between them, so a new block
	// needs its offset set there too.
	Layout xLayout;
	WriteHeader(xBody, *this, xTrees);
	xLayout.m_uSectors = xBody.Here();
	WriteSectorRecords(xBody, m_axSectors, xTrees);
	WriteGeometry(xBody, m_axSectors, xLayout);
	WriteFlagsAndMaterials(xBody, *this, xLayout);
	WriteTrees(xBody, xTrees, xLayout);
	rxOut.End();
	if (pxLayout)
		*pxLayout = xLayout;
}

void Tool_PhysicsEnvironmentWriter::WriteMaterials(Tool_ChunkWriter& rxOut) const
{
	Tool_MaterialChunkWriter::Write(rxOut, kiMaterialVersion, m_axMaterials);
}

std::vector<u8> Tool_PhysicsEnvironmentWriter::LevelFile(u32* puPhenOffset, Layout* pxLayout) const
{
	Tool_ChunkWriter xFile;
	WriteMaterials(xFile);
	// Taken between the two chunks: adding a Layout offset to it gives a position in the whole
	// file.
	if (puPhenOffset)
		*puPhenOffset = xFile.Position();
	Write(xFile, pxLayout);
	xFile.Terminator();
	return xFile.Data();
}

bool Tool_PhysicsEnvironmentWriter::LoadIntoStaticWorld() const
{
	Tool_ChunkWriter xFile;
	const u32 uChunk = xFile.Position();
	Write(xFile);
	const std::vector<u8> aucFile = xFile.Data();
	Kelvo_Chunk_PhysicsEnvironment xHeader;
	// The header is copied byte for byte, so the engine's struct must match the written header in
	// size and field order. The cursor then starts at the sector records.
	std::memcpy(static_cast<void*>(&xHeader), aucFile.data() + uChunk, sizeof(xHeader));
	const size_t uBody = uChunk + sizeof(xHeader);
	Kelvo_BE_Cursor xBody(aucFile.data() + uBody, aucFile.size() - uBody);
	Kelvo_Physics_Zone::Fault xFault;
	// The fault's details are dropped here; the caller learns only whether the read succeeded.
	return Kelvo_Physics_Environment::s_xZone.ReadBody(xHeader, xBody, xFault);
}
