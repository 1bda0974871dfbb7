// Reading the environment-mesh resource: both versions parsed whole through the bounded cursor into
// staging arrays, checked, and only then made the environment's.
#include <cstring>
#include <memory>
#include <utility>

#include "Host/GX/GX.h"

#include "Host/OS/OSCache.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"

namespace
{
constexpr u32 kuMaterialTranslucent = 0x2;
// The least bytes of a mesh record (three counts and the box) and of a strip record.
constexpr u32 kuMinMeshBytes = 12 + 24;
// Version 0 strip records have three 32-bit words and version 1 records four, so 12 bytes is the
// lower bound for both.
constexpr u32 kuMinStripBytes = 12;

// A second-bank block, freed unless handed over.
struct Mem2Block
{
	u8* m_puc = nullptr;
	~Mem2Block()
	{
		if (m_puc)
			Kelvo_Wii_MEM2::Free(m_puc);
	}
	// Zero bytes give a null block and no allocation. An earlier block is overwritten without
	// being freed, so call this again only while m_puc is null.
	u8* Allocate(u64 uBytes)
	{
		m_puc = uBytes ? static_cast<u8*>(Kelvo_Wii_MEM2::Allocate(u32(uBytes), true)) : nullptr;
		return m_puc;
	}
	// Leaves m_puc null, so the destructor does not free a block that now has another owner.
	u8* Release() { return std::exchange(m_puc, nullptr); }
};

// Everything the resource gives, before it becomes the environment's.
class Loader
{
public:
	Loader(const u8* pucData, u32 uSize, const char* szSource, u32 uOffset)
		: m_xCursor(pucData, uSize), m_uSize(uSize), m_szSource(szSource), m_uOffset(uOffset)
	{
	}

	// Works on the loader's own members and changes none of the environment's fields. On false the
	// caller drops the loader, whose members free their arrays.
	bool Load();
	void Commit();

private:
	// Returns false so that a caller can log and fail in one return statement. The logged offset
	// is where the cursor stands, not where the bad value began. A fault that belongs to no single
	// mesh prints mesh -1.
	bool Refuse(const char* szWhat, u32 uMesh = u32(-1))
	{
		Kelvo_LogLoadFault(m_szSource, m_uOffset + u32(m_xCursor.Offset()),
						   "environment meshes refused: %s (mesh %d)", szWhat, s32(uMesh));
		return false;
	}
	bool ReadHeader0();
	bool ReadHeader1();
	bool AllocateArrays();
	bool ReadMesh(u32 uMesh);
	bool ReadMeshArrays(Kelvo_GX_Env_Mesh& rxMesh, u32 uMesh);
	bool ReadColours(Kelvo_GX_Env_Mesh& rxMesh, u32 uMesh);
	bool ReadStrip(Kelvo_GX_Env_Mesh& rxMesh, Kelvo_GX_Env_Tristrip& rxStrip, u32 uMesh);
	bool ReadIndexStream(Kelvo_GX_Env_Tristrip& rxStrip, u32 uMesh);
	bool ReadFinishedList(const Kelvo_GX_Env_Mesh& rxMesh, Kelvo_GX_Env_Tristrip& rxStrip, u32 uMesh);
	bool CheckList(const Kelvo_GX_Env_Mesh& rxMesh, const u8* pucList, u32 uSize) const;
	bool CheckMeshIndices(const Kelvo_GX_Env_Mesh& rxMesh, u32 uMesh);
	// Copies uCount elements of uSize bytes into the array from element uStart on, within its total.
	// rpucAt is where they went (null for an empty array); false (refused) when they do not fit.
	bool CopyInto(u8* pucArray, u32 uStart, u32 uTotal, u32 uCount, u32 uSize, const char* szWhat, u32 uMesh,
				  const u8*& rpucAt);
	bool BuildLists();

	Kelvo_BE_Cursor m_xCursor;
	u32 m_uSize;
	const char* m_szSource;
	u32 m_uOffset;

	u32 m_uVersion = 0, m_uExportFlags = 0, m_uMeshes = 0, m_uNormalEntries = 0;
	// m_uColourSize is the size of a colour in the file, 2 or 3 bytes; in memory a colour takes 3
	// either way.
	u32 m_uTotalPositions = 0, m_uTotalVertices = 0, m_uTotalIndices = 0, m_uListBytes = 0, m_uColourSize = 3;
	// How much of each total earlier meshes and strips have filled. Each stays at or below its
	// total, so the subtractions total - used in the strip readers cannot wrap.
	u32 m_uPositionsUsed = 0, m_uVerticesUsed = 0, m_uIndicesUsed = 0, m_uListBytesUsed = 0;
	Mem2Block m_xPositions, m_xTexCoords, m_xColours, m_xNormalTable, m_xLists;
	std::unique_ptr<u16[]> m_pusPosMaps, m_pusIndices;
	std::unique_ptr<u8[]> m_pucNormals;
	std::unique_ptr<Kelvo_GX_Env_Mesh[]> m_pxMeshes;
};

bool Loader::Load()
{
	m_uVersion = m_xCursor.ReadU32();
	if (m_xCursor.Failed())
		return Refuse("it has no version");
	if (m_uVersion > 1)
	{
		// Nothing more is read: an empty, initialised store.
		Kelvo_LogLoadFault(m_szSource, m_uOffset, "environment meshes of version %u are not read", m_uVersion);
		// Returns true, not a refusal, so Initialise still drops the old geometry and commits zero
		// meshes with null arrays.
		return true;
	}
	if (!(m_uVersion == 0 ? ReadHeader0() : ReadHeader1()) || !AllocateArrays())
		return false;
	// The table follows the header directly, before the first mesh, with 12 bytes an entry.
	// Without entries there is no block to read into.
	if (m_uNormalEntries && !m_xCursor.ReadBytes(m_xNormalTable.m_puc, size_t(m_uNormalEntries) * 12))
		return Refuse("its normal table runs past the data");
	m_pxMeshes.reset(new Kelvo_GX_Env_Mesh[m_uMeshes]);
	for (u32 i = 0; i < m_uMeshes; ++i)
	{
		if (!ReadMesh(i))
			return false;
		// Other work can get a turn between meshes. The environment's fields still hold the
		// previous geometry then, as nothing is committed until the whole load succeeds.
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
	return BuildLists();
}

bool Loader::ReadHeader0()
{
	m_uMeshes = m_xCursor.ReadU32();
	m_uNormalEntries = m_xCursor.ReadU32();
	m_uTotalPositions = m_xCursor.ReadU32();
	m_uTotalVertices = m_xCursor.ReadU32();
	m_uTotalIndices = m_xCursor.ReadU32();
	m_uColourSize = m_xCursor.ReadU32();
	if (m_xCursor.Failed())
		return Refuse("its header runs past the data");
	if (m_uColourSize != 2 && m_uColourSize != 3)
		return Refuse("its colours are neither 2 nor 3 bytes");
	// Version 0 has no flags word, so equivalent flags are made here: normals are always present,
	// and a colour size of 2 means RGB565. Later steps can then test the flags alike for both
	// versions.
	m_uExportFlags = Kelvo_GX_Environment::kuFlagNormals | (m_uColourSize == 2 ? Kelvo_GX_Environment::kuFlagRGB565 : 0);
	return true;
}

bool Loader::ReadHeader1()
{
	m_uMeshes = m_xCursor.ReadU32();
	m_uExportFlags = m_xCursor.ReadU32();
	m_uTotalPositions = m_xCursor.ReadU32();
	m_uTotalVertices = m_xCursor.ReadU32();
	// The fields from here on depend on the flags. With flags 3 the header goes on with the normal
	// count and the list bytes, and m_uTotalIndices stays 0; with flags 0 only the index total
	// follows.
	if (m_uExportFlags & Kelvo_GX_Environment::kuFlagNormals)
		m_uNormalEntries = m_xCursor.ReadU32();
	if (m_uExportFlags & Kelvo_GX_Environment::kuFlagFinishedLists)
		m_uListBytes = m_xCursor.ReadU32();
	else
		m_uTotalIndices = m_xCursor.ReadU32();
	m_uColourSize = (m_uExportFlags & Kelvo_GX_Environment::kuFlagRGB565) ? 2 : 3;
	return m_xCursor.Ok() || Refuse("its header runs past the data");
}

// Every total must be one that the data could fill: its elements' bytes within the resource. So no
// count from the file can ask for more memory than the resource's own size.
bool Loader::AllocateArrays()
{
	const u64 uSize = m_uSize;
	// The products are taken in 64 bits. In 32 bits a count of 0x15555556 times 12 would wrap to 8
	// and pass. The 4 bytes of texture coordinates also bound the 3 bytes a colour takes in
	// memory, although an RGB565 colour fills only 2 in the file.
	if (u64(m_uMeshes) * kuMinMeshBytes > uSize || u64(m_uNormalEntries) * 12 > uSize ||
		u64(m_uTotalPositions) * 12 > uSize || u64(m_uTotalVertices) * 4 > uSize || u64(m_uTotalIndices) * 2 > uSize ||
		m_uListBytes > uSize)
		return Refuse("a count or total is larger than the data could hold");
	m_xNormalTable.Allocate(u64(m_uNormalEntries) * 12);
	m_xPositions.Allocate(u64(m_uTotalPositions) * 12);
	m_xTexCoords.Allocate(u64(m_uTotalVertices) * 4);
	m_xColours.Allocate(u64(m_uTotalVertices) * 3);
	m_xLists.Allocate(m_uListBytes);
	// The heap arrays get one element even for a total of zero, unlike the second-bank blocks
	// above, which are null then.
	m_pusPosMaps.reset(new u16[m_uTotalVertices ? m_uTotalVertices : 1]);
	m_pucNormals.reset(new u8[m_uTotalVertices ? m_uTotalVertices : 1]);
	m_pusIndices.reset(new u16[m_uTotalIndices ? m_uTotalIndices : 1]);
	return true;
}

bool Loader::CopyInto(u8* pucArray, u32 uStart, u32 uTotal, u32 uCount, u32 uSize, const char* szWhat, u32 uMesh,
					  const u8*& rpucAt)
{
	// Added in 64 bits, so that a huge count cannot wrap round to a small end position.
	if (u64(uStart) + uCount > uTotal)
		return Refuse(szWhat, uMesh);
	// A zero total leaves the array null, and the check above has then already forced uCount to 0,
	// so no bytes go to a null address.
	u8* pucTo = pucArray ? pucArray + size_t(uStart) * uSize : nullptr;
	if (!m_xCursor.ReadBytes(pucTo, size_t(uCount) * uSize))
		return Refuse("an array runs past the data", uMesh);
	rpucAt = pucTo;
	return true;
}

// Reads the mesh's counts and box, then its arrays, then its strips, in the order the data holds
// them. The index checks come last because they need both the position map and the strips'
// streams.
bool Loader::ReadMesh(u32 uMesh)
{
	Kelvo_GX_Env_Mesh& rxMesh = m_pxMeshes[uMesh];
	rxMesh.m_uNumberOfPositions = m_xCursor.ReadU32();
	rxMesh.m_uNumberOfVertices = m_xCursor.ReadU32();
	rxMesh.m_uNumberOfStrips = m_xCursor.ReadU32();
	for (f32& rf : rxMesh.m_xBB.m_fElement)
		rf = m_xCursor.ReadF32();
	if (m_xCursor.Failed())
		return Refuse("a mesh record runs past the data", uMesh);
	// Limits the strip array before it is allocated. With 1,200 bytes left, no more than 100
	// strips are accepted. The mesh's own arrays are still among the remaining bytes, so this is
	// only an upper bound; each strip read checks the cursor again.
	if (u64(rxMesh.m_uNumberOfStrips) * kuMinStripBytes > m_xCursor.Remaining())
		return Refuse("its strip count does not fit the data", uMesh);
	if (!ReadMeshArrays(rxMesh, uMesh))
		return false;
	rxMesh.m_pxStrips = new Kelvo_GX_Env_Tristrip[rxMesh.m_uNumberOfStrips];
	for (u32 s = 0; s < rxMesh.m_uNumberOfStrips; ++s)
		if (!ReadStrip(rxMesh, rxMesh.m_pxStrips[s], uMesh))
			return false;
	return CheckMeshIndices(rxMesh, uMesh);
}

bool Loader::ReadMeshArrays(Kelvo_GX_Env_Mesh& rxMesh, u32 uMesh)
{
	// v0 is where this mesh starts in all the per-vertex arrays: after meshes of 100 and 50
	// vertices it is 150. Positions have their own running offset, since a mesh can have fewer
	// positions than vertices.
	const u32 P = rxMesh.m_uNumberOfPositions, V = rxMesh.m_uNumberOfVertices, v0 = m_uVerticesUsed;
	const bool bFinished = m_uExportFlags & Kelvo_GX_Environment::kuFlagFinishedLists;
	const bool bNormals = m_uExportFlags & Kelvo_GX_Environment::kuFlagNormals;
	if (u64(m_uPositionsUsed) + P > m_uTotalPositions || u64(v0) + V > m_uTotalVertices)
		return Refuse("its positions or vertices pass the declared totals", uMesh);
	// CopyInto puts the big-endian bytes in the slots they will occupy. Each value is loaded from
	// its own slot before that slot is overwritten, so no second buffer is needed.
	const auto ReadMap = [&] {
		const u8* puc = nullptr;
		if (!CopyInto(reinterpret_cast<u8*>(m_pusPosMaps.get()), v0, m_uTotalVertices, V, 2,
					  "the position map passes the total", uMesh, puc))
			return false;
		// Read in place as bytes, then turned into the host's order.
		for (u32 i = 0; i < V; ++i)
			m_pusPosMaps[v0 + i] = Kelvo_Endian::Load<u16>(puc + 2 * i);
		rxMesh.m_pusIndexMap = &m_pusPosMaps[v0];
		return true;
	};
	const auto ReadNormals = [&] {
		rxMesh.m_pucNormalIndices = &m_pucNormals[v0];
		const u8* puc = nullptr;
		return CopyInto(m_pucNormals.get(), v0, m_uTotalVertices, V, 1, "normal indices pass the total", uMesh, puc);
	};
	// Version 0 lays out positions, map, coordinates, colours and normals; version 1 positions (when
	// there are any), coordinates, colours, then the map and normals when there are no finished lists.
	if (!CopyInto(m_xPositions.m_puc, m_uPositionsUsed, m_uTotalPositions, P, 12, "positions pass the total", uMesh,
				  rxMesh.m_pxPositions) ||
		(m_uVersion == 0 && !ReadMap()))
		return false;
	if (!CopyInto(m_xTexCoords.m_puc, v0, m_uTotalVertices, V, 4, "coordinates pass the total", uMesh, rxMesh.m_psTexCoords) ||
		!ReadColours(rxMesh, uMesh) || (m_uVersion == 0 && !ReadNormals()))
		return false;
	// Finished lists already contain the final position and normal indices, so the file has
	// neither array then, and the mesh's map and normal pointers are not set here.
	if (m_uVersion == 1 && !bFinished && (!ReadMap() || (bNormals && !ReadNormals())))
		return false;
	// The offsets move on only after every array is read. ReadColours takes its start from
	// m_uVerticesUsed itself, so advancing earlier would put the colours after the wrong vertices.
	m_uPositionsUsed += P;
	m_uVerticesUsed += V;
	return true;
}

// Colours are kept as 8-bit R, G, B whatever the file holds: RGB565 colours are widened as the
// graphics processor widens them (each field's top bits repeated below it), so every vertex's colour
// is three bytes, which the game's tag reads one byte in.
bool Loader::ReadColours(Kelvo_GX_Env_Mesh& rxMesh, u32 uMesh)
{
	const u32 V = rxMesh.m_uNumberOfVertices, v0 = m_uVerticesUsed;
	if (m_uColourSize == 3)
		return CopyInto(m_xColours.m_puc, v0, m_uTotalVertices, V, 3, "colours pass the total", uMesh, rxMesh.m_pcColours);
	if (u64(v0) + V > m_uTotalVertices)
		return Refuse("colours pass the total", uMesh);
	// Gives a pointer to the file's bytes without copying them, as the widened colours need a
	// different size in the destination. Null counts as a failure only when there are vertices.
	const u8* puc = m_xCursor.TakeArray(V, 2);
	if (!puc && V)
		return Refuse("an array runs past the data", uMesh);
	u8* pucTo = m_xColours.m_puc ? m_xColours.m_puc + size_t(v0) * 3 : nullptr;
	for (u32 v = 0; v < V; ++v)
	{
		const u16 us = Kelvo_Endian::Load<u16>(puc + 2 * v);
		const u32 r = us >> 11, g = (us >> 5) & 0x3F, b = us & 0x1F;
		// The top bits refill the low ones, so full intensity stays full: red 31 gives 248 | 7 =
		// 255. A middle value of 16 gives 128 | 4 = 132, and green, with 6 bits, turns 32 into 128
		// | 2 = 130.
		pucTo[3 * v] = u8(r << 3 | r >> 2);
		pucTo[3 * v + 1] = u8(g << 2 | g >> 4);
		pucTo[3 * v + 2] = u8(b << 3 | b >> 2);
	}
	rxMesh.m_pcColours = pucTo;
	return true;
}

bool Loader::ReadStrip(Kelvo_GX_Env_Mesh& rxMesh, Kelvo_GX_Env_Tristrip& rxStrip, u32 uMesh)
{
	u32 uMaterial;
	if (m_uVersion == 0)
	{
		// Version 0 packs the flags into the top byte and the vertex count into the lower 24 bits:
		// 0x01000005 is flags 1 and 5 vertices.
		const u32 uCountAndFlags = m_xCursor.ReadU32();
		rxStrip.m_uStripFlags = uCountAndFlags >> 24;
		rxStrip.m_uNumberOfIndices = uCountAndFlags & 0xFFFFFF;
		rxStrip.m_uCompressedIndices = m_xCursor.ReadU32();
		uMaterial = m_xCursor.ReadU32();
	}
	else
	{
		rxStrip.m_uStripFlags = m_xCursor.ReadU32();
		uMaterial = m_xCursor.ReadU32();
		rxStrip.m_uNumberOfIndices = m_xCursor.ReadU32();
	}
	if (m_xCursor.Failed())
		return Refuse("a strip record runs past the data", uMesh);
	// The count goes into the list as 16 bits, where 65,536 would be stored as 0. Version 0's
	// 24-bit field and version 1's full word can both hold more than that.
	if (rxStrip.m_uNumberOfIndices > Kelvo_GX_Environment::kuMaxStripVertices)
		return Refuse("a strip has more than 65,535 vertices", uMesh);
	// The file's index is converted once here, so drawing can pass m_iMaterialID straight to the
	// material system.
	rxStrip.m_iMaterialID = u32(Kelvo_Material_System::ConvertIndex(s32(uMaterial)));
	const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(s32(rxStrip.m_iMaterialID));
	const u32 uFlags = !pxMaterial				  ? 0
					   : pxMaterial->m_uAnimHash ? Kelvo_Material_System::GetAnimatedMaterialFlags(pxMaterial)
												  : pxMaterial->m_uMaterialFlags;
	// Collected with OR over the strips, so one translucent strip is enough to mark the whole
	// mesh.
	rxMesh.m_ucMeshHasTransparentStrips |= (uFlags & kuMaterialTranslucent) != 0;
	// The fourth word of a version 1 record is a list's byte size with finished lists and the
	// length of the index stream otherwise. Each reader takes what follows it.
	if (m_uVersion == 1 && (m_uExportFlags & Kelvo_GX_Environment::kuFlagFinishedLists))
		return ReadFinishedList(rxMesh, rxStrip, uMesh);
	if (m_uVersion == 1)
		rxStrip.m_uCompressedIndices = m_xCursor.ReadU32();
	return ReadIndexStream(rxStrip, uMesh);
}

bool Loader::ReadIndexStream(Kelvo_GX_Env_Tristrip& rxStrip, u32 uMesh)
{
	const u32 c = rxStrip.m_uCompressedIndices;
	// Comparing with what is left of the total avoids a sum that could wrap. It also keeps the
	// copy below inside m_pusIndices, which was allocated from that same total.
	if (m_xCursor.Failed() || c > m_uTotalIndices - m_uIndicesUsed)
		return Refuse("a strip's index stream passes the declared total", uMesh);
	const u8* puc = m_xCursor.TakeArray(c, 2);
	if (!puc)
		return Refuse("a strip's index stream runs past the data", uMesh);
	u16* pusTo = &m_pusIndices[m_uIndicesUsed];
	for (u32 i = 0; i < c; ++i)
		pusTo[i] = Kelvo_Endian::Load<u16>(puc + 2 * i);
	// Points into the shared m_pusIndices array, so that array has to live as long as the strips
	// do.
	rxStrip.m_pusVtxIndices = pusTo;
	m_uIndicesUsed += c;
	return true;
}

bool Loader::ReadFinishedList(const Kelvo_GX_Env_Mesh& rxMesh, Kelvo_GX_Env_Tristrip& rxStrip, u32 uMesh)
{
	const u32 uSize = m_xCursor.ReadU32();
	if (m_xCursor.Failed() || uSize > m_uListBytes - m_uListBytesUsed)
		return Refuse("a finished list passes its block", uMesh);
	// The list is read straight into its final place in the shared block and checked there. A
	// refusal frees the whole block along with the loader.
	u8* pucList = m_xLists.m_puc + m_uListBytesUsed;
	if (!m_xCursor.ReadBytes(pucList, uSize))
		return Refuse("a finished list runs past the data", uMesh);
	if (!CheckList(rxMesh, pucList, uSize))
		return Refuse("a finished list holds more than strips of format 0 and padding, or an index past its array", uMesh);
	// An empty list gets a null pointer, not an address inside the block that the next strip's
	// list will also start at.
	rxStrip.m_pDisplayList = uSize ? pucList : nullptr;
	rxStrip.m_uDisplayListSize = uSize;
	m_uListBytesUsed += uSize;
	return true;
}

// A finished list is walked as the graphics processor would: only triangle strips of format 0 and
// zero padding, each index within the array it addresses (the arrays carry no length of their own).
bool Loader::CheckList(const Kelvo_GX_Env_Mesh& rxMesh, const u8* pucList, u32 uSize) const
{
	const bool bNormals = m_uExportFlags & Kelvo_GX_Environment::kuFlagNormals;
	// Must equal the vertex size that RenderSetup describes, or the walk below would read indices
	// at the wrong offsets.
	const u32 uVertexBytes = bNormals ? 7 : 6;
	u32 p = 0;
	while (p < uSize)
	{
		// Zero is the graphics processor's no-operation command, so padding may stand before,
		// between or after strips.
		if (pucList[p] == 0)
		{
			++p;
			continue;
		}
		// A strip starts with the command byte and a 16-bit count, so three bytes must remain
		// before the count is loaded.
		if (pucList[p] != Kelvo_GX_Environment::kucDrawTriangleStripFormat0 || uSize - p < 3)
			return false;
		const u32 n = Kelvo_Endian::Load<u16>(pucList + p + 1);
		p += 3;
		// All n vertices must fit in the remaining bytes before any is read. A strip of 4 with
		// normals needs 28 bytes after its 3-byte header.
		if (u64(n) * uVertexBytes > uSize - p)
			return false;
		for (u32 v = 0; v < n; ++v, p += uVertexBytes)
		{
			const u8* puc = pucList + p;
			// Colour and texture coordinate are the last four bytes of a vertex, so counting from
			// the end works for both sizes: offsets 3 and 5 with normals, 2 and 4 without.
			const u32 uColour = Kelvo_Endian::Load<u16>(puc + uVertexBytes - 4);
			const u32 uTexCoord = Kelvo_Endian::Load<u16>(puc + uVertexBytes - 2);
			if (Kelvo_Endian::Load<u16>(puc) >= rxMesh.m_uNumberOfPositions || (bNormals && puc[2] >= m_uNormalEntries) ||
				uColour >= rxMesh.m_uNumberOfVertices || uTexCoord >= rxMesh.m_uNumberOfVertices)
				return false;
		}
	}
	return true;
}

// Each vertex's position map entry and normal index within their arrays, and each index stream
// within the vertices and its count.
bool Loader::CheckMeshIndices(const Kelvo_GX_Env_Mesh& rxMesh, u32 uMesh)
{
	// BuildLists uses the position map and normal indices without testing them, so this has to
	// succeed first. With finished lists the loops have nothing to check, as CheckList has already
	// covered those indices.
	const bool bNormals = m_uExportFlags & Kelvo_GX_Environment::kuFlagNormals;
	for (u32 v = 0; rxMesh.m_pusIndexMap && v < rxMesh.m_uNumberOfVertices; ++v)
		if (rxMesh.m_pusIndexMap[v] >= rxMesh.m_uNumberOfPositions)
			return Refuse("a position map entry passes the mesh's positions", uMesh);
	for (u32 v = 0; bNormals && rxMesh.m_pucNormalIndices && v < rxMesh.m_uNumberOfVertices; ++v)
		if (rxMesh.m_pucNormalIndices[v] >= m_uNormalEntries)
			return Refuse("a normal index passes the normal table", uMesh);
	for (u32 s = 0; s < rxMesh.m_uNumberOfStrips; ++s)
	{
		const Kelvo_GX_Env_Tristrip& rxStrip = rxMesh.m_pxStrips[s];
		// A trial run of the decoder with a callback that does nothing. BuildLists later decodes
		// with the same arguments, so a stream accepted here gives it the vertex count for which
		// it reserved space.
		if (rxStrip.m_pusVtxIndices &&
			!Kelvo_GX_Env_Tristrip::Decode(rxStrip.m_pusVtxIndices, rxStrip.m_uCompressedIndices, rxStrip.m_uNumberOfIndices,
										  rxMesh.m_uNumberOfVertices, [](u32) {}))
			return Refuse("an index stream runs backwards, past the vertices or short of its count", uMesh);
	}
	return true;
}

// The strips' lists, built in mesh and strip order into one block.
bool Loader::BuildLists()
{
	// Finished lists were read into the block and checked strip by strip, so nothing is left to
	// build. Only the flush remains.
	if (m_uVersion == 1 && (m_uExportFlags & Kelvo_GX_Environment::kuFlagFinishedLists))
	{
		DCFlushRange(m_xLists.m_puc, m_uListBytes);
		return true;
	}
	const bool bNormals = m_uExportFlags & Kelvo_GX_Environment::kuFlagNormals;
	const u32 uVertexBytes = bNormals ? 7 : 6;
	// The first pass adds up the padded sizes so that one block can hold every list. The sum is
	// 64-bit so that the limit test below sees the true total and not a wrapped one.
	u64 uTotal = 0;
	for (u32 m = 0; m < m_uMeshes; ++m)
		for (u32 s = 0; s < m_pxMeshes[m].m_uNumberOfStrips; ++s)
			uTotal += Kelvo_GX_Environment::DisplayListSize(m_pxMeshes[m].m_pxStrips[s].m_uNumberOfIndices, uVertexBytes);
	if (uTotal > 0xFFFFFFFFu)
		return Refuse("its display lists would pass 4 GB");
	m_uListBytes = u32(uTotal);
	// The second call on this block. AllocateArrays asked for zero list bytes in this case, so
	// m_puc was null and nothing is leaked.
	u8* pucList = m_xLists.Allocate(uTotal);
	for (u32 m = 0; m < m_uMeshes; ++m)
	{
		const Kelvo_GX_Env_Mesh& rxMesh = m_pxMeshes[m];
		for (u32 s = 0; s < rxMesh.m_uNumberOfStrips; ++s)
		{
			Kelvo_GX_Env_Tristrip& rxStrip = rxMesh.m_pxStrips[s];
			const u32 uSize = Kelvo_GX_Environment::DisplayListSize(rxStrip.m_uNumberOfIndices, uVertexBytes);
			u8* p = pucList;
			*p++ = Kelvo_GX_Environment::kucDrawTriangleStripFormat0;
			Kelvo_Endian::Store<u16>(p, u16(rxStrip.m_uNumberOfIndices));
			p += 2;
			Kelvo_GX_Env_Tristrip::Decode(rxStrip.m_pusVtxIndices, rxStrip.m_uCompressedIndices, rxStrip.m_uNumberOfIndices,
										  rxMesh.m_uNumberOfVertices, [&](u32 v) {
											  // The position goes through the map, as several
											  // vertices may share one position. Colour and
											  // texture coordinate are stored per vertex, so both
											  // use v itself. The order of the writes must follow
											  // the vertex description: position, normal, colour,
											  // texture coordinate.
											  Kelvo_Endian::Store<u16>(p, rxMesh.m_pusIndexMap[v]);
											  p += 2;
											  if (bNormals)
												  *p++ = rxMesh.m_pucNormalIndices[v];
											  Kelvo_Endian::Store<u16>(p, u16(v));
											  Kelvo_Endian::Store<u16>(p + 2, u16(v));
											  p += 4;
										  });
			// Zeroes the rest of the strip's space, which the graphics processor skips. Ten
			// vertices with normals use 3 + 70 = 73 of 96 bytes, leaving 23 to clear.
			std::memset(p, 0, size_t(pucList + uSize - p));
			rxStrip.m_pDisplayList = pucList;
			rxStrip.m_uDisplayListSize = uSize;
			pucList += uSize;
		}
	}
	// The lists were written through the processor's data cache, while the graphics processor
	// reads main memory. Without the flush it could fetch stale bytes.
	DCFlushRange(m_xLists.m_puc, m_uListBytes);
	return true;
}

// Overwrites the environment's pointers without freeing them, so Shutdown must have run just
// before. Releasing each member passes on its ownership, and the loader's destructor then has none
// of these arrays to free.
void Loader::Commit()
{
	Kelvo_GX_Environment::s_uNumberOfMeshes = m_uVersion <= 1 ? m_uMeshes : 0;
	Kelvo_GX_Environment::s_pxMeshStorage = m_pxMeshes.release();
	Kelvo_GX_Environment::s_pxAllPositions = m_xPositions.Release();
	Kelvo_GX_Environment::s_psAllTexCoords = m_xTexCoords.Release();
	Kelvo_GX_Environment::s_pcAllColours = m_xColours.Release();
	Kelvo_GX_Environment::s_pxNormalTable = m_xNormalTable.Release();
	Kelvo_GX_Environment::s_pDisplayListMem = m_xLists.Release();
	Kelvo_GX_Environment::s_pusAllPosMaps = m_pusPosMaps.release();
	Kelvo_GX_Environment::s_pucAllNormals = m_pucNormals.release();
	Kelvo_GX_Environment::s_pusAllCmpIndices = m_pusIndices.release();
	Kelvo_GX_Environment::s_uNormalTableEntries = m_uNormalEntries;
	Kelvo_GX_Environment::s_uExportFlags = m_uExportFlags;
	Kelvo_GX_Environment::s_uDisplayListMaxSize = m_uListBytes;
	// Set for an empty store as well, since Shutdown does nothing while this is false.
	Kelvo_GX_Environment::s_bInitialised = true;
}
} // namespace

// The division rounds down and the + 1 adds the last block. For 7-byte vertices, 4 of them need 31
// bytes and get 32, while 27 need exactly 192 and get 224.
u32 Kelvo_GX_Environment::DisplayListSize(u32 n, u32 uBytesPerVertex) { return ((uBytesPerVertex * n + 3) / 32 + 1) * 32; }

int Kelvo_GX_Environment::Initialise(const u8* pucData, u32 uDataSize, const char* szSource, u32 uOffset)
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_ENVIRONMENT_MESH);
	Loader xLoader(pucData, uDataSize, szSource, uOffset);
	// The new geometry is complete before the old is given up, so a refusal costs nothing, but
	// both sets are in memory at once during a reload.
	const bool bTaken = xLoader.Load();
	if (bTaken)
	{
		// Must come between Load and Commit: earlier, a refused resource would lose the current
		// geometry; later, it would free what was just committed.
		Shutdown();
		xLoader.Commit();
		// Vertex format 0's colours as they are kept; the draw sets them again each time.
		GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGB, GX_RGB8, 0);
	}
	Kelvo_ResourceAllocator::PopResource();
	return bTaken ? 1 : 0;
}

int Kelvo_GX_Environment::Initialise(int iFileHandle, u32 uDataSize)
{
	const char* szSource = Kelvo_FileAccess::GetFilename(iFileHandle);
	// Taken before the read moves the file position, so that log offsets count from the start of
	// the resource.
	const u32 uOffset = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	// ReadData is given the size as an int, and anything above this limit would turn negative in
	// the cast.
	if (uDataSize > 0x7FFFFFFFu)
	{
		Kelvo_LogLoadFault(szSource, uOffset, "environment meshes refused: %u bytes are more than can be read", uDataSize);
		return 0;
	}
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_TEMPORARY);
	std::unique_ptr<u8[]> pucData(new u8[uDataSize ? uDataSize : 1]);
	Kelvo_ResourceAllocator::PopResource();
	if (!Kelvo_FileAccess::ReadData(iFileHandle, pucData.get(), int(uDataSize)))
	{
		Kelvo_LogLoadFault(szSource, uOffset, "environment meshes refused: %u bytes could not be read", uDataSize);
		return 0;
	}
	// The buffer is freed on return. That is fine for the geometry because the loader copies every
	// array out of it and keeps no pointer into it after a successful load.
	return Initialise(pucData.get(), uDataSize, szSource, uOffset);
}
