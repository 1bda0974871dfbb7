/*
 * Builds a skin from a chunk and puts it in the animation system's store. Process checks the name
 * and the counts, allocates the skin and sets its counts, then lets SkinReader fill it in strict
 * file order, since each optional block's position depends on those before it. The rest pose is
 * calculated once parents and rest frames are in place, and only then is the skin added to the
 * store. Until that succeeds Process owns the skin and deletes it on failure.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_Skin.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_Skin, KELVO_CHUNK_HIERARCHY_SKIN);

namespace
{
constexpr u32 kuVertexBytes = 72;
constexpr u32 kuRestFrameBytes = 28;

// A serialised collision mesh of uBytes bytes at the cursor; null with the cursor failed when it is
// bad or runs past the body.
Kelvo_CollisionMesh* ReadMesh(Kelvo_BE_Cursor& rxCursor, u32 uBytes)
{
	// The mesh reads through a cursor of its own, confined to its uBytes, so a bad mesh cannot
	// consume the data that follows it.
	Kelvo_BE_Cursor xMesh = rxCursor.Sub(uBytes);
	if (xMesh.Failed())
		return nullptr;
	Kelvo_CollisionMesh* pxMesh = new Kelvo_CollisionMesh(xMesh);
	if (xMesh.Failed())
	{
		delete pxMesh;
		// The mesh failed on its own cursor, so the failure is passed on to the caller's by hand.
		rxCursor.Fail();
		return nullptr;
	}
	return pxMesh;
}

// Fills the skin that Process made, whose counts must already be set. Arrays are attached as soon
// as they are allocated and are not released here on failure: Process deletes the whole skin when
// Read answers false.
class SkinReader
{
public:
	SkinReader(const Kelvo_Chunk_Hierarchy_Skin& rxHeader, Kelvo_Chunk_Hierarchy& rxChunk, const char* szName,
			   Kelvo_Hierarchy_Skin& rxSkin)
		: m_rxHeader(rxHeader), m_rxChunk(rxChunk), m_rxCursor(rxChunk.Cursor()), m_szName(szName), m_rxSkin(rxSkin),
		  m_iBones(rxSkin.NumberOfBones)
	{
	}

	bool Read()
	{
		// Process has already checked that these records fit the body.
		m_rxCursor.Skip(size_t(m_rxSkin.NumberOfVertices) * kuVertexBytes);
		if (!ReadBones())
			return false;
		if ((m_rxHeader.Flags & 0x1) && !ReadSections())
			return false;
		if (!ReadCollision() || !ReadMirrorTable())
			return false;
		// This block and the next are stepped over, not kept: for 50 bones they take 1400 and 200
		// bytes.
		if (m_rxHeader.Version >= 8 && (m_rxHeader.Flags & 0x10))
			m_rxCursor.Skip(size_t(m_iBones) * 28);
		if (m_rxHeader.Version >= 9 && (m_rxHeader.Flags & 0x20))
			m_rxCursor.Skip(size_t(m_iBones) * 4);
		// The steps above may answer true with a failed cursor, so this final check is what turns
		// a short body into a refusal.
		return m_rxChunk.CheckWhole(m_szName);
	}

private:
	// Bone 0 has no parent (files give -1); every other bone's parent comes before it, so that the
	// rest pose and the world-space pass meet each parent first and a cycle cannot arise.
	bool ReadBones()
	{
		// Each bone needs a 4-byte parent and a 28-byte rest frame, so 50 bones need 1600 bytes.
		// Checking this before allocating also lets both loops read without testing the cursor.
		if (!m_rxChunk.Holds(u32(m_iBones), 4 + kuRestFrameBytes))
			return m_rxChunk.Refuse(m_szName, "its %d bones run past the chunk", m_iBones);
		m_rxSkin.ParentBone = new s32[m_iBones];
		m_rxSkin.BoneRestPose = new Kelvo_Hierarchy_Bone_RestFrame[m_iBones];
		m_rxSkin.BoneRestPosition = new Kelvo_Vector_3[m_iBones];
		m_rxSkin.BoneRestOrientation = new Kelvo_Matrix_3x3[m_iBones];
		for (s32 b = 0; b < m_iBones; ++b)
		{
			const s32 iParent = m_rxCursor.ReadS32();
			// Bone 3 may name 0, 1 or 2. Bone 0 passes with any value not above 0, which is stored
			// as read.
			if (b == 0 ? iParent > 0 : (iParent < 0 || iParent >= b))
				return m_rxChunk.Refuse(m_szName, "bone %d has parent %d", b, iParent);
			m_rxSkin.ParentBone[b] = iParent;
		}
		// The file holds all the parents first and then all the rest frames, hence a second loop.
		for (s32 b = 0; b < m_iBones; ++b)
		{
			m_rxChunk.ReadVector(m_rxSkin.BoneRestPose[b].Position);
			m_rxChunk.ReadQuat(m_rxSkin.BoneRestPose[b].Quat);
		}
		return true;
	}

	bool ReadSections()
	{
		m_rxSkin.SectionData = new Kelvo_Hierarchy_Section[m_iBones];
		for (s32 b = 0; b < m_iBones && m_rxCursor.Ok(); ++b)
		{
			m_rxChunk.SkipStrings(1);
			const u32 uBytes = m_rxCursor.ReadU32();
			// A size of zero means the bone has no mesh. A failed cursor also comes this way, and
			// the loop condition then ends the loop.
			if (uBytes == 0 || m_rxCursor.Failed())
				continue;
			if (!(m_rxSkin.SectionData[b].m_pxCollisionMesh = ReadMesh(m_rxCursor, uBytes)))
				return m_rxChunk.Refuse(m_szName, "the collision mesh of bone %d is bad", b);
		}
		return true;
	}

	bool ReadCollision()
	{
		if (m_rxHeader.Version >= 5 && (m_rxHeader.Flags & 0x2))
		{
			Kelvo_Bounding_Box xBox;
			m_rxChunk.ReadBox(xBox);
			m_rxSkin.SetCollisionBB(xBox);
		}
		if (m_rxHeader.Version >= 6 && (m_rxHeader.Flags & 0x4))
		{
			const u32 uBytes = m_rxCursor.ReadU32();
			// True does not mean success here: the cursor stays failed and Read refuses the skin
			// at its end.
			if (m_rxCursor.Failed())
				return true;
			Kelvo_CollisionMesh* pxMesh = ReadMesh(m_rxCursor, uBytes);
			if (!pxMesh)
				return m_rxChunk.Refuse(m_szName, "its collision mesh is bad");
			m_rxSkin.SetCollisionMesh(pxMesh);
		}
		return true;
	}

	bool ReadMirrorTable()
	{
		if (m_rxHeader.Version < 7)
			return true;
		m_rxSkin.m_piMirroredBone = new s32[m_iBones];
		for (s32 b = 0; b < m_iBones; ++b)
		{
			const s32 iPartner = m_rxCursor.ReadS32();
			// The table's size was not checked beforehand, so the range test applies only to
			// values really read. A bone may be its own partner.
			if (m_rxCursor.Ok() && (iPartner < 0 || iPartner >= m_iBones))
				return m_rxChunk.Refuse(m_szName, "bone %d has mirror partner %d", b, iPartner);
			m_rxSkin.m_piMirroredBone[b] = iPartner;
		}
		return true;
	}

	const Kelvo_Chunk_Hierarchy_Skin& m_rxHeader;
	Kelvo_Chunk_Hierarchy& m_rxChunk;
	// This is the chunk's own cursor, not a copy, so reads through it and through m_rxChunk
	// advance the same position.
	Kelvo_BE_Cursor& m_rxCursor;
	const char* m_szName;
	Kelvo_Hierarchy_Skin& m_rxSkin;
	const s32 m_iBones;
};
} // namespace

bool Kelvo_Chunk_Hierarchy_Skin::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HSKN");
	char acName[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szName = nullptr;
	if (!xChunk.ReadName(acName, szName))
		return false;
	// A skin already loaded is declined silently: the first copy stays.
	if (Kelvo_Animation_System::s_xHandler.GetSkin(szName))
		return false;
	const s32 iBones = NumberOfBones, iVertices = NumberOfVertices;
	// The bone limit is enforced before anything is allocated, which bounds each per-bone array
	// that SkinReader makes.
	if (iBones < 1 || iBones > Kelvo_Hierarchy_Skin::kiMaxBones)
		return xChunk.Refuse(szName, "%d bones (a skin has 1 to %d)", iBones, Kelvo_Hierarchy_Skin::kiMaxBones);
	if (iVertices < 0 || !xChunk.Holds(u32(iVertices), kuVertexBytes))
		return xChunk.Refuse(szName, "%d vertices run past the chunk", iVertices);

	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::Project_AllocateSkin();
	if (!pxSkin)
		return xChunk.Refuse(szName, "no skin could be made");
	// Both counts go in before SkinReader is made: its constructor copies the bone count and Read
	// skips by the vertex count.
	pxSkin->NumberOfVertices = iVertices;
	pxSkin->NumberOfBones = iBones;
	if (!SkinReader(*this, xChunk, szName, *pxSkin).Read())
	{
		delete pxSkin;
		return false;
	}
	pxSkin->CalculateRestPose();
	if (!Kelvo_Animation_System::s_xHandler.AddSkin(szName, pxSkin))
	{
		delete pxSkin;
		return false;
	}
	return true;
}
