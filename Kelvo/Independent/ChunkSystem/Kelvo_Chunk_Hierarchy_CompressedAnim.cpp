/*
 * Loads an animation whose bones share arrays of packed rotations, key times and positions.
 * Process takes counts, speed, direction and duration from the chunk header and the name from the
 * start of the body, then CompressedAnimReader reads the bone table, the shared arrays and the
 * optional parts in that order. Table entries are ranges into those arrays, checked against the
 * totals before the arrays are read. ConvertOldKey brings rotations from versions below 5 into the
 * packing used in memory. A refusal drops the local record before it reaches the store.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_CompressedAnim.h"

#include <cmath>
#include <utility>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_CompressedAnim, KELVO_CHUNK_HIERARCHY_COMPRESSEDANIM);

namespace
{
constexpr s32 kiLastVersion = 5;

// Needs both totals set in the record beforehand, since the bone table is checked against them.
class CompressedAnimReader
{
public:
	CompressedAnimReader(const Kelvo_Chunk_Hierarchy_CompressedAnim& rxHeader, Kelvo_Chunk_Hierarchy& rxChunk,
						 Kelvo_Hierarchy_Anim& rxAnim)
		: m_rxHeader(rxHeader), m_rxChunk(rxChunk), m_rxCursor(rxChunk.Cursor()), m_rxAnim(rxAnim),
		  m_szName(rxAnim.Name.Buffer)
	{
	}

	bool Read()
	{
		if (!ReadBoneTable() || !ReadKeys())
			return false;
		if ((m_rxHeader.Flags & 0x1) && !m_rxChunk.ReadBoneLengths(m_rxAnim))
			return m_rxChunk.Refuse(m_szName, "its bone lengths run past the chunk");
		if (!m_rxChunk.ReadFlagIntervals(m_rxAnim, m_rxHeader.m_uNumberOfAnimationFlags))
			return m_rxChunk.Refuse(m_szName, "its %u flag intervals run past the chunk",
									u32(m_rxHeader.m_uNumberOfAnimationFlags));
		if (m_rxHeader.Version >= 1 && (m_rxHeader.Flags & 0x8))
			m_rxChunk.ReadAnimBox(m_rxAnim);
		if (m_rxHeader.Version >= 2)
			m_rxChunk.ReadLoopPoint(m_rxAnim);
		if (m_rxHeader.Version >= 3 && !m_rxChunk.ReadSoundTriggers(m_rxAnim))
			return m_rxChunk.Refuse(m_szName, "its sound triggers run past the chunk");
		return m_rxChunk.CheckWhole(m_szName);
	}

private:
	// 16-bit entries with flag 0x20; otherwise 32-bit ones, cut to 16 bits, an entry without keys
	// becoming zeros. Each entry is then checked against the shared arrays: the keys it reads, and
	// the offsets (one for a constant position, else one per key).
	bool ReadBoneTable()
	{
		const bool bNewTable = (m_rxHeader.Flags & 0x20) != 0;
		const s32 iTracks = m_rxAnim.GetNumberOfTracks();
		// Four values per entry, 2 bytes each in the new table and 4 in the old: 20 entries take
		// 160 or 320 bytes.
		if (!m_rxChunk.Holds(u32(iTracks), bNewTable ? 8 : 16))
			return m_rxChunk.Refuse(m_szName, "its bone table of %d entries runs past the chunk", iTracks);
		m_rxAnim.m_pxCompressedBoneData = new Kelvo_Hierarchy_Bone[iTracks];
		for (s32 b = 0; b < iTracks; ++b)
		{
			Kelvo_Hierarchy_Bone& rxBone = m_rxAnim.m_pxCompressedBoneData[b];
			rxBone = bNewTable ? ReadEntry() : ReadOldEntry();
			if (!Reaches(rxBone))
				return m_rxChunk.Refuse(m_szName, "bone %d reads keys %u+%u and offsets %u+%u of %u and %u", b,
										rxBone.m_usFirstKeyFrameIndex, rxBone.m_usNumberOfKeyFrames,
										rxBone.m_usFirstBoneOffsetIndex, rxBone.m_usNumberOfBoneOffsets,
										m_rxAnim.m_uTotalNumberOfCompressedKeyFrames,
										m_rxAnim.m_uTotalNumberOfCompressedBoneOffsets);
		}
		return true;
	}

	Kelvo_Hierarchy_Bone ReadEntry()
	{
		Kelvo_Hierarchy_Bone xBone;
		xBone.m_usNumberOfKeyFrames = m_rxCursor.ReadU16();
		xBone.m_usFirstKeyFrameIndex = m_rxCursor.ReadU16();
		xBone.m_usNumberOfBoneOffsets = m_rxCursor.ReadU16();
		xBone.m_usFirstBoneOffsetIndex = m_rxCursor.ReadU16();
		return xBone;
	}

	Kelvo_Hierarchy_Bone ReadOldEntry()
	{
		u32 auValue[4];
		for (u32& ruValue : auValue)
			ruValue = m_rxCursor.ReadU32();
		if (auValue[0] == 0)
			return Kelvo_Hierarchy_Bone{0, 0, 0, 0};
		return Kelvo_Hierarchy_Bone{u16(auValue[0]), u16(auValue[1]), u16(auValue[2]), u16(auValue[3])};
	}

	bool Reaches(const Kelvo_Hierarchy_Bone& rxBone) const
	{
		const u32 uKeys = rxBone.m_usNumberOfKeyFrames;
		if (uKeys == 0)
			return true;
		// The stated number of offsets matters only when it is 1. An entry with 5 keys and 3
		// offsets still needs 5 from its first index on: starting at 10, the total must be at
		// least 15. The 32-bit sums cannot overflow from 16-bit fields.
		const u32 uOffsetsRead = rxBone.m_usNumberOfBoneOffsets == 1 ? 1 : uKeys;
		return rxBone.m_usFirstKeyFrameIndex + uKeys <= m_rxAnim.m_uTotalNumberOfCompressedKeyFrames &&
			   rxBone.m_usFirstBoneOffsetIndex + uOffsetsRead <= m_rxAnim.m_uTotalNumberOfCompressedBoneOffsets;
	}

	bool ReadKeys()
	{
		const u32 uKeys = m_rxAnim.m_uTotalNumberOfCompressedKeyFrames;
		const u32 uOffsets = m_rxAnim.m_uTotalNumberOfCompressedBoneOffsets;
		// A key is a 4-byte rotation and a 2-byte time, an offset 12 bytes: 100 keys and 20
		// offsets need 840 bytes.
		if (u64(uKeys) * 6 + u64(uOffsets) * 12 > m_rxCursor.Remaining())
			return m_rxChunk.Refuse(m_szName, "%u keys and %u offsets run past the chunk", uKeys, uOffsets);
		m_rxAnim.m_pxCompressedQuatKeyFrames = new Kelvo_Comp_Quat_Fast[uKeys];
		m_rxAnim.m_pxCompressedTimeKeyFrames = new u16[uKeys];
		m_rxAnim.m_pxCompressedBoneOffsets = uOffsets ? new Kelvo_Vector_3[uOffsets] : nullptr;
		const bool bOldKeys = m_rxHeader.Version < 5;
		for (u32 k = 0; k < uKeys; ++k)
		{
			const u32 uWord = m_rxCursor.ReadU32();
			m_rxAnim.m_pxCompressedQuatKeyFrames[k].uBits =
				bOldKeys ? Kelvo_Chunk_Hierarchy_CompressedAnim::ConvertOldKey(uWord) : uWord;
		}
		for (u32 k = 0; k < uKeys; ++k)
			m_rxAnim.m_pxCompressedTimeKeyFrames[k] = m_rxCursor.ReadU16();
		for (u32 o = 0; o < uOffsets; ++o)
			m_rxChunk.ReadVector(m_rxAnim.m_pxCompressedBoneOffsets[o]);
		return true;
	}

	const Kelvo_Chunk_Hierarchy_CompressedAnim& m_rxHeader;
	Kelvo_Chunk_Hierarchy& m_rxChunk;
	Kelvo_BE_Cursor& m_rxCursor;
	Kelvo_Hierarchy_Anim& m_rxAnim;
	const char* m_szName;
};
} // namespace

// Bits 31 to 29 hold the signs of x, y and z, the next 9 bits one angle, the next 9 another, and
// the low 11 the scalar part. The angles pick a direction within one octant and the signs mirror
// it into the others. For example, angles 256 and 0 with scalar 512 and no signs give about
// (0.866, 0, 0, 0.5).
u32 Kelvo_Chunk_Hierarchy_CompressedAnim::ConvertOldKey(u32 uOldKey)
{
	constexpr f32 kfAngleStep = 0.0061359233f;
	constexpr f32 kfMostAngle = 1.5708f;
	// 256 steps make a quarter turn, but 9 bits reach 511, so larger values are held there.
	const f32 fA = std::fmin(f32((uOldKey >> 20) & 0x1FF) * kfAngleStep, kfMostAngle);
	const f32 fB = std::fmin(f32((uOldKey >> 11) & 0x1FF) * kfAngleStep, kfMostAngle);
	const f32 fS = f32(uOldKey & 0x7FF) * 0.0009765625f;
	// The 11 bits reach 2047, or nearly 2.0; 1024 and above give the identity, which also keeps
	// the root below from a negative argument.
	if (fS >= 1.0f)
		return Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f));
	Kelvo_Vector_3 d(std::cos(fB) * std::sin(fA), std::sin(fB), std::cos(fB) * std::cos(fA));
	if (uOldKey & 0x80000000)
		d.x = -d.x;
	if (uOldKey & 0x40000000)
		d.y = -d.y;
	if (uOldKey & 0x20000000)
		d.z = -d.z;
	// The direction has length 1, so scaling it by this root brings the whole quaternion to unit
	// length.
	const f32 fRest = 1.0f - fS * fS;
	const f32 fScale = fRest == 0.0f ? 0.0f : std::sqrt(fRest);
	return Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(d.x * fScale, d.y * fScale, d.z * fScale, fS));
}

bool Kelvo_Chunk_Hierarchy_CompressedAnim::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HCAN");
	// An invalid body was already logged, so it falls through to ReadName, which returns false.
	if (xChunk.IsValid() && Version > kiLastVersion)
		return xChunk.Refuse(nullptr, "version %d (0 to %d are read)", s32(Version), kiLastVersion);
	char acName[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szName = nullptr;
	if (!xChunk.ReadName(acName, szName))
		return false;
	// A second copy is taken and skipped silently.
	if (Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(szName)))
		return true;
	const u32 uBones = m_uNumberOfBones;
	// Each bone has a table entry of at least 8 bytes, so passing also keeps the count within the
	// signed range used below.
	if (uBones < 1 || !xChunk.Holds(uBones, 8))
		return xChunk.Refuse(szName, "%u bones", uBones);
	if (m_uTotalNumberOfKeyFrames == 0)
		return xChunk.Refuse(szName, "it has no keys");

	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_Anim xAnim;
	Kelvo_Chunk_Hierarchy::BeginAnim(xAnim, szName, s32(uBones), m_fDuration, Flags, 0x200, 0x400);
	xAnim.Direction = m_fDirection;
	xAnim.Speed = m_fSpeed;
	xAnim.m_uTotalNumberOfCompressedKeyFrames = m_uTotalNumberOfKeyFrames;
	xAnim.m_uTotalNumberOfCompressedBoneOffsets = m_uTotalNumberOfBoneOffsets;
	if (!CompressedAnimReader(*this, xChunk, xAnim).Read())
		return false;
	Kelvo_Animation_System::s_xHandler.AddAnimation(std::move(xAnim));
	return true;
}
