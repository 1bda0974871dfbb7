/*
 * Loads one uncompressed animation into the animation store. Process reads the head, whose layout
 * changes at version 6, turns away names already loaded and unusable bone counts, then lets
 * AnimReader fill a local record. AnimReader walks the body in file order, with version and flags
 * deciding which parts are there; reading an absent part, or passing over a present one, would
 * shift all that follows. The record is moved into the store only when Read succeeds.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_Anim.h"

#include <cstring>
#include <utility>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_Anim, KELVO_CHUNK_HIERARCHY_ANIM);

namespace
{
// The head of versions below 6: the name and the skin's name in 128 bytes each, the bone count and
// the duration.
constexpr u32 kuOldNameBytes = 128;

// Holds references and a pointer to the record's name buffer, so the chunk and the record must
// outlive it, and BeginAnim must have filled the record first.
class AnimReader
{
public:
	AnimReader(const Kelvo_Chunk_Hierarchy_Anim& rxHeader, Kelvo_Chunk_Hierarchy& rxChunk, Kelvo_Hierarchy_Anim& rxAnim)
		: m_rxChunk(rxChunk), m_rxCursor(rxChunk.Cursor()), m_rxAnim(rxAnim),
		  m_szName(rxAnim.Name.Buffer), m_iVersion(rxHeader.Version), m_uFlags(rxHeader.Flags)
	{
	}

	bool Read()
	{
		if (!ReadKeyBlocks())
			return false;
		if (m_iVersion >= 2)
		{
			m_rxAnim.Speed = m_rxCursor.ReadF32();
			m_rxAnim.Direction = m_rxCursor.ReadF32();
		}
		if ((m_uFlags & 0x1) && !m_rxChunk.ReadBoneLengths(m_rxAnim))
			return m_rxChunk.Refuse(m_szName, "its bone lengths run past the chunk");
		if (m_iVersion >= 5 && !m_rxChunk.ReadFlagIntervals(m_rxAnim, m_rxCursor.ReadU32()))
			return m_rxChunk.Refuse(m_szName, "its flag intervals run past the chunk");
		if (m_iVersion >= 7 && (m_uFlags & 0x8))
			m_rxChunk.ReadAnimBox(m_rxAnim);
		if (m_iVersion >= 8)
			m_rxChunk.ReadLoopPoint(m_rxAnim);
		if (m_iVersion >= 9 && !m_rxChunk.ReadSoundTriggers(m_rxAnim))
			return m_rxChunk.Refuse(m_szName, "its sound triggers run past the chunk");
		SkipPerBoneBlocks();
		return m_rxChunk.CheckWhole(m_szName);
	}

private:
	bool ReadKeyBlocks()
	{
		const s32 iTracks = m_rxAnim.GetNumberOfTracks();
		// The smallest block is a key count of 4 bytes, plus the constant-offset byte from version
		// 3; this bounds the allocation below.
		if (!m_rxChunk.Holds(u32(iTracks), m_iVersion <= 2 ? 4 : 5))
			return m_rxChunk.Refuse(m_szName, "%d key blocks run past the chunk", iTracks);
		m_rxAnim.BoneAnims = new Kelvo_Hierarchy_Bone_Anim[iTracks];
		for (s32 b = 0; b < iTracks; ++b)
			if (!ReadKeyBlock(m_rxAnim.BoneAnims[b]))
				return m_rxChunk.Refuse(m_szName, "the keys of bone %d run past the chunk", b);
		return true;
	}

	// Up to version 2 every key carries its position; from version 3 a constant-offset byte, then
	// the keys and one position or one per key.
	bool ReadKeyBlock(Kelvo_Hierarchy_Bone_Anim& rxBone)
	{
		const u32 uKeys = m_rxCursor.ReadU32();
		if (m_iVersion >= 3)
			rxBone.ConstantOffset = m_rxCursor.ReadU8() != 0;
		const u32 uPositions = rxBone.ConstantOffset ? 1 : uKeys;
		// A block without keys has no position either, even with the constant-offset byte set. A
		// failed cursor also returns true here and is left for a later check to refuse.
		if (m_rxCursor.Failed() || uKeys == 0)
			return true;
		// A key takes 20 bytes, a quaternion and a time, and a position 12: 10 keys need 212 bytes
		// with a constant offset and 320 without. Passing also means the count fits the signed
		// NumberOfKeyFrames.
		if (u64(uKeys) * 20 + u64(uPositions) * 12 > m_rxCursor.Remaining())
			return false;
		rxBone.NumberOfKeyFrames = s32(uKeys);
		rxBone.KeyFrames = new Kelvo_Hierarchy_Bone_QuatKeyFrame[uKeys];
		rxBone.Positions = new Kelvo_Vector_3[uPositions];
		for (u32 k = 0; k < uKeys; ++k)
		{
			// The old layout puts each position before its key; the newer one stores the positions
			// together after the last key.
			if (m_iVersion <= 2)
				m_rxChunk.ReadVector(rxBone.Positions[k]);
			m_rxChunk.ReadQuat(rxBone.KeyFrames[k].Quat);
			rxBone.KeyFrames[k].Time = m_rxCursor.ReadF32();
		}
		if (m_iVersion >= 3)
			for (u32 p = 0; p < uPositions; ++p)
				m_rxChunk.ReadVector(rxBone.Positions[p]);
		return true;
	}

	// Blocks of later tools that the engine does not use, counted by the skeleton's bones.
	void SkipPerBoneBlocks()
	{
		// The data is dropped, but the blocks are still walked so that the CheckWhole after them
		// covers them too.
		const size_t uBones = size_t(m_rxAnim.NumberOfBones);
		if (m_iVersion >= 11 && (m_uFlags & 0x40))
		{
			m_rxCursor.TakeArray(uBones, 4);
			m_rxChunk.SkipStrings(u32(uBones));
		}
		if (m_iVersion >= 12 && (m_uFlags & 0x80))
			m_rxCursor.TakeArray(uBones, 16);
		if (m_iVersion >= 13 && (m_uFlags & 0x400))
			m_rxCursor.TakeArray(uBones, 28);
		if (m_iVersion >= 14 && (m_uFlags & 0x800))
			m_rxCursor.TakeArray(uBones, 28);
	}

	Kelvo_Chunk_Hierarchy& m_rxChunk;
	Kelvo_BE_Cursor& m_rxCursor;
	Kelvo_Hierarchy_Anim& m_rxAnim;
	const char* m_szName;
	const s32 m_iVersion;
	const u32 m_uFlags;
};
} // namespace

bool Kelvo_Chunk_Hierarchy_Anim::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HANM");
	if (!xChunk.IsValid())
		return false;
	Kelvo_BE_Cursor& rxCursor = xChunk.Cursor();
	char acName[Kelvo_Chunk_Hierarchy::kuStringSize] = {};
	const char* szName = acName;
	s32 iBones = 0;
	f32 fDuration = 0.0f;
	if (Version < 6)
	{
		// A name that fills its 128 bytes without a terminator keeps its first 127 characters.
		if (const u8* pucName = rxCursor.Take(kuOldNameBytes))
			std::memcpy(acName, pucName, kuOldNameBytes - 1);
		rxCursor.Skip(kuOldNameBytes);
		iBones = rxCursor.ReadS32();
		fDuration = rxCursor.ReadF32();
	}
	else
	{
		// A count above the signed range turns negative and is refused by the test for fewer than
		// one bone.
		iBones = s32(rxCursor.ReadU32());
		fDuration = rxCursor.ReadF32();
		szName = xChunk.ReadString(acName);
	}
	if (!xChunk.CheckWhole(szName))
		return false;

	// A second copy is taken and skipped, with a warning; the first copy stays.
	if (Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(szName)))
	{
		if (Version >= 6)
			__Kelvo_OutputToDebugger("WARNING: Loading File '%s' Anim '%s' already loaded.\n", "unknown",
									 szName ? szName : "");
		else
			__Kelvo_OutputToDebugger("WARNING: Anim \"%s\" already loaded.\n", szName);
		return true;
	}
	if (iBones < 1)
		return xChunk.Refuse(szName, "%d bones (an animation has at least one)", iBones);
	if (!xChunk.Holds(u32(iBones), 4))
		return xChunk.Refuse(szName, "%d bones run past the chunk", iBones);

	// Pushed over the chunk's temporary tag, so that the arrays the record keeps are allocated
	// under the animation tag; it is popped when Process returns.
	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_Anim xAnim;
	Kelvo_Chunk_Hierarchy::BeginAnim(xAnim, szName, iBones, fDuration, Flags, 0x100, 0x200);
	if (!AnimReader(*this, xChunk, xAnim).Read())
		return false;
	Kelvo_Animation_System::s_xHandler.AddAnimation(std::move(xAnim));
	return true;
}
