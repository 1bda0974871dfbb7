/*
 * Serialises skins, levels of detail, markers, section boxes, sounds and clips by appending fields
 * to a Tool_ChunkWriter. Each chunk is opened with Begin and closed with End; in between, the
 * fields follow one another untagged, so the order of the writes is the format, and version and
 * flag bits decide which optional blocks are present. EncodeOldKey and NameWithHash append
 * nothing: they compute a packed rotation and a name with a given hash.
 */
#include "Tools/Lib/Tool_HierarchyWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

namespace
{
Tool_ChunkWriter& WriteQuat(Tool_ChunkWriter& rxOut, const Kelvo_Quat& q) { return rxOut.F32(q.x).F32(q.y).F32(q.z).F32(q.w); }

void WriteMatrix(Tool_ChunkWriter& rxOut, const Kelvo_Matrix_3x3& m)
{
	for (const f32(&afRow)[3] : m.Element)
		for (f32 f : afRow)
			rxOut.F32(f);
}

// The size is not known beforehand, so a 0 holds its place and is patched afterwards, less the 4
// bytes of the size word itself: a position 104 further on stores 100.
void WriteMesh(Tool_ChunkWriter& rxOut, const Tool_CollisionMeshWriter::Mesh& rxMesh)
{
	const u32 uSizeAt = rxOut.Position();
	rxOut.U32(0);
	Tool_CollisionMeshWriter::Write(rxOut, rxMesh);
	rxOut.PatchU32(uSizeAt, rxOut.Position() - uSizeAt - 4);
}

void WriteSkinBones(Tool_ChunkWriter& rxOut, const Tool_HierarchyWriter::Skin& rxSkin)
{
	rxOut.Fill(u32(rxSkin.m_iVertices) * 72);
	for (const Tool_HierarchyWriter::Bone& rxBone : rxSkin.m_axBones)
		rxOut.S32(rxBone.m_iParent);
	for (const Tool_HierarchyWriter::Bone& rxBone : rxSkin.m_axBones)
		WriteQuat(Tool_WriteVector(rxOut, rxBone.m_xPosition), rxBone.m_xQuat);
	// Each bone gets an entry, and one without a mesh a size of 0, so entries stay matched to bone
	// numbers.
	if (rxSkin.m_uFlags & 0x1)
		for (size_t b = 0; b < rxSkin.m_axBones.size(); ++b)
		{
			rxOut.String(("section" + std::to_string(b)).c_str());
			if (rxSkin.m_axBones[b].m_xSectionMesh)
				WriteMesh(rxOut, *rxSkin.m_axBones[b].m_xSectionMesh);
			else
				rxOut.U32(0);
		}
}

// Bits that HANM and HCAN share. The length and box bits come from the data itself; the
// shared-delta bits differ between the two forms, so the callers add them.
u32 AnimFlags(const Tool_HierarchyWriter::Anim& rxAnim)
{
	return (rxAnim.m_bDelta ? 0x2u : 0u) | (rxAnim.m_bMovement ? 0x10u : 0u) | (rxAnim.m_afBoneLengths.empty() ? 0u : 0x1u) |
		   (rxAnim.m_xBox ? 0x8u : 0u);
}

// Writes no count: WriteAnim puts it right before, WriteCompressedAnim among the chunk's first
// fields.
void WriteIntervals(Tool_ChunkWriter& rxOut, const Tool_HierarchyWriter::Anim& rxAnim)
{
	for (const Kelvo_Animation_Flag_Interval& rxInterval : rxAnim.m_axIntervals)
		rxOut.S32(rxInterval.Flag).F32(rxInterval.StartTime).F32(rxInterval.EndTime);
}

void WriteSoundTriggers(Tool_ChunkWriter& rxOut, const Tool_HierarchyWriter::Anim& rxAnim)
{
	rxOut.U32(u32(rxAnim.m_axSounds.size()));
	for (const Kelvo_Animation_Sound& rxSound : rxAnim.m_axSounds)
		rxOut.F32(rxSound.m_fTime).S32(rxSound.m_iAnimSoundID);
}

void WriteBoneLengths(Tool_ChunkWriter& rxOut, const Tool_HierarchyWriter::Anim& rxAnim)
{
	for (f32 fLength : rxAnim.m_afBoneLengths)
		rxOut.F32(fLength);
}

// Up to version 2 a key is a whole record of position, quaternion and time, and a constant offset
// is repeated in each. From version 3 the positions follow all the rotations and times, and a
// constant offset is stored once: five keys then take 4 + 1 + 100 + 12 bytes instead of 4 + 160.
void WritePlainKeyBlock(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_HierarchyWriter::Track& rxTrack)
{
	rxOut.U32(u32(rxTrack.m_axKeys.size()));
	if (iVersion <= 2)
	{
		for (const Tool_HierarchyWriter::Key& rxKey : rxTrack.m_axKeys)
		{
			const Kelvo_Vector_3& rxPosition = rxTrack.m_bConstantOffset ? rxTrack.m_axKeys[0].m_xPosition : rxKey.m_xPosition;
			WriteQuat(Tool_WriteVector(rxOut, rxPosition), rxKey.m_xQuat).F32(rxKey.m_fTime);
		}
		return;
	}
	rxOut.U8(rxTrack.m_bConstantOffset ? 1 : 0);
	if (rxTrack.m_axKeys.empty())
		return;
	for (const Tool_HierarchyWriter::Key& rxKey : rxTrack.m_axKeys)
		WriteQuat(rxOut, rxKey.m_xQuat).F32(rxKey.m_fTime);
	for (const Tool_HierarchyWriter::Key& rxKey : rxTrack.m_axKeys)
	{
		Tool_WriteVector(rxOut, rxKey.m_xPosition);
		if (rxTrack.m_bConstantOffset)
			break;
	}
}

// A block needs both its bit and its version, since WriteAnim puts the bits into the header of any
// version.
void WriteSkippedPerBoneBlocks(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_HierarchyWriter::Anim& rxAnim)
{
	const u32 uBones = u32(rxAnim.NumberOfBones()), uFlags = rxAnim.m_uSkippedBlockFlags;
	if (iVersion >= 11 && (uFlags & 0x40))
	{
		rxOut.Fill(uBones * 4);
		for (u32 b = 0; b < uBones; ++b)
			rxOut.String(("bone" + std::to_string(b)).c_str());
	}
	if (iVersion >= 12 && (uFlags & 0x80))
		rxOut.Fill(uBones * 16);
	if (iVersion >= 13 && (uFlags & 0x400))
		rxOut.Fill(uBones * 28);
	if (iVersion >= 14 && (uFlags & 0x800))
		rxOut.Fill(uBones * 28);
}

// Maps 0 to 1 onto 0 to 65535, rounding to nearest: 0.25 gives 16383.75, stored as 16384. The
// clamp keeps times outside that range from wrapping in the caller's u16.
u32 QuantiseTime(f32 fTime)
{
	const f32 fUnits = std::round(fTime * 65535.0f);
	return fUnits <= 0.0f ? 0u : fUnits >= 65535.0f ? 65535u : u32(fUnits);
}
} // namespace

void Tool_HierarchyWriter::WriteSkin(Tool_ChunkWriter& rxOut, const Skin& rxSkin)
{
	const s32 v = rxSkin.m_iVersion;
	rxOut.Begin("HSKN", v, rxSkin.m_uFlags).S32(rxSkin.m_iVertices).S32(s32(rxSkin.m_axBones.size()));
	rxOut.String(rxSkin.m_xName.c_str());
	WriteSkinBones(rxOut, rxSkin);
	// SeedFiles writes the same flags as versions 4 to 9, so a bit alone is not enough: each block
	// also waits for its version.
	if (v >= 5 && (rxSkin.m_uFlags & 0x2))
		Tool_WriteBox(rxOut, rxSkin.m_xCollisionBox);
	if (v >= 6 && (rxSkin.m_uFlags & 0x4))
		WriteMesh(rxOut, rxSkin.m_xCollisionMesh);
	// A negative mirror is stored as the bone's own index: in the hero skin bone 0 gets 0 and bone
	// 3 gets 6.
	if (v >= 7)
		for (size_t b = 0; b < rxSkin.m_axBones.size(); ++b)
			rxOut.S32(rxSkin.m_axBones[b].m_iMirror < 0 ? s32(b) : rxSkin.m_axBones[b].m_iMirror);
	if (v >= 8 && (rxSkin.m_uFlags & 0x10))
		rxOut.Fill(u32(rxSkin.m_axBones.size()) * 28);
	if (v >= 9 && (rxSkin.m_uFlags & 0x20))
		rxOut.Fill(u32(rxSkin.m_axBones.size()) * 4);
	rxOut.End();
}

void Tool_HierarchyWriter::WriteSkinLOD(Tool_ChunkWriter& rxOut, const char* szRootName, const char* szName,
										s32 iVertices, f32 fMinDistance)
{
	rxOut.Begin("HSKL").String(szRootName).String(szName).U32(u32(iVertices)).Fill(u32(iVertices) * 72);
	rxOut.F32(fMinDistance).End();
}

void Tool_HierarchyWriter::WriteMarkerPoints(Tool_ChunkWriter& rxOut, const char* szSkin,
											 const std::vector<Marker>& axMarkers)
{
	// The count must stay first after the header, since WriteCharacterFile patches it at a fixed
	// offset.
	rxOut.Begin("HMPT").S32(s32(axMarkers.size())).String(szSkin);
	for (const Marker& rxMarker : axMarkers)
	{
		Tool_WriteVector(rxOut, rxMarker.m_xPosition);
		WriteMatrix(rxOut, rxMarker.m_xMatrix);
		rxOut.S32(rxMarker.m_iBone).String(rxMarker.m_xName.c_str());
	}
	rxOut.End();
}

void Tool_HierarchyWriter::WriteSectionBBs(Tool_ChunkWriter& rxOut, const char* szSkin,
										   const std::vector<SectionBox>& axBoxes)
{
	rxOut.Begin("HSBB").String(szSkin).U32(u32(axBoxes.size()));
	for (const SectionBox& rxBox : axBoxes)
		Tool_WriteBox(rxOut, rxBox.m_xBox).U32(rxBox.m_uFlags);
	rxOut.End();
}

void Tool_HierarchyWriter::WriteSounds(Tool_ChunkWriter& rxOut, s32 iVersion, bool bAnimationOwner, const char* szOwner,
									   const std::vector<Sound>& axSounds)
{
	rxOut.Begin("HSND", iVersion, bAnimationOwner ? 0x1 : 0).S32(s32(axSounds.size())).String(szOwner);
	for (const Sound& rxSound : axSounds)
	{
		rxOut.S32(rxSound.m_iAnimSoundID);
		if (iVersion >= 1)
			rxOut.F32(rxSound.m_fVolume);
		if (iVersion >= 2)
			rxOut.F32(rxSound.m_fInnerRadius).F32(rxSound.m_fOuterRadius);
		if (iVersion >= 3)
			rxOut.F32(rxSound.m_fPitch);
		if (iVersion >= 4)
			rxOut.U32(rxSound.m_uSoundEvent);
		rxOut.String(rxSound.m_xName.c_str());
	}
	rxOut.End();
}

void Tool_HierarchyWriter::WriteAnim(Tool_ChunkWriter& rxOut, s32 iVersion, const Anim& rxAnim)
{
	const u32 uFlags = AnimFlags(rxAnim) | (rxAnim.m_bSharedDeltaPos ? 0x100u : 0u) |
					   (rxAnim.m_bSharedDeltaOrient ? 0x200u : 0u) | rxAnim.m_uSkippedBlockFlags;
	rxOut.Begin("HANM", iVersion, uFlags);
	if (iVersion < 6)
	{
		// The name and the skin's name in 128 bytes each; a name of 128 characters or more fills its
		// field without a terminator.
		char acName[128] = {};
		std::memcpy(acName, rxAnim.m_xName.c_str(), std::min(rxAnim.m_xName.size(), sizeof(acName)));
		rxOut.Bytes(acName, sizeof(acName)).Fill(128);
		rxOut.S32(rxAnim.NumberOfBones()).F32(rxAnim.m_fDuration);
	}
	else
		rxOut.U32(u32(rxAnim.NumberOfBones())).F32(rxAnim.m_fDuration).String(rxAnim.m_xName.c_str());
	for (const Track& rxTrack : rxAnim.m_axTracks)
		WritePlainKeyBlock(rxOut, iVersion, rxTrack);
	if (iVersion >= 2)
		rxOut.F32(rxAnim.m_fSpeed).F32(rxAnim.m_fDirection);
	WriteBoneLengths(rxOut, rxAnim);
	if (iVersion >= 5)
	{
		rxOut.U32(u32(rxAnim.m_axIntervals.size()));
		WriteIntervals(rxOut, rxAnim);
	}
	if (iVersion >= 7 && rxAnim.m_xBox)
		Tool_WriteBox(rxOut, *rxAnim.m_xBox);
	if (iVersion >= 8)
		rxOut.F32(rxAnim.m_fLoopPoint);
	if (iVersion >= 9)
		WriteSoundTriggers(rxOut, rxAnim);
	WriteSkippedPerBoneBlocks(rxOut, iVersion, rxAnim);
	rxOut.End();
}

void Tool_HierarchyWriter::WriteCompressedAnim(Tool_ChunkWriter& rxOut, s32 iVersion, bool bOldBoneTable,
											   const Anim& rxAnim)
{
	// The totals precede the bone table, so tracks are counted first. The walk's 13 tracks of 5
	// keys make 65 keys but 61 offsets, as the head stores one. The table and the offset loop
	// below must count by the same rule.
	u32 uKeys = 0, uOffsets = 0;
	for (const Track& rxTrack : rxAnim.m_axTracks)
	{
		uKeys += u32(rxTrack.m_axKeys.size());
		uOffsets += rxTrack.m_axKeys.empty() ? 0 : rxTrack.m_bConstantOffset ? 1 : u32(rxTrack.m_axKeys.size());
	}
	const u32 uFlags = AnimFlags(rxAnim) | (bOldBoneTable ? 0u : 0x20u) | (rxAnim.m_bSharedDeltaPos ? 0x200u : 0u) |
					   (rxAnim.m_bSharedDeltaOrient ? 0x400u : 0u);
	rxOut.Begin("HCAN", iVersion, uFlags).U32(u32(rxAnim.NumberOfBones()));
	rxOut.F32(rxAnim.m_fDuration).F32(rxAnim.m_fSpeed).F32(rxAnim.m_fDirection);
	rxOut.U32(uKeys).U32(uOffsets).U32(u32(rxAnim.m_axIntervals.size()));
	rxOut.String(rxAnim.m_xName.c_str());
	// Key and offset indexes drift apart after a constant track: the walk's track 2 starts at key
	// 10 and offset 10, track 3 at key 15 and offset 11.
	u32 uFirstKey = 0, uFirstOffset = 0;
	for (const Track& rxTrack : rxAnim.m_axTracks)
	{
		const u32 uCount = u32(rxTrack.m_axKeys.size());
		const u32 uOffsetCount = uCount == 0 ? 0 : rxTrack.m_bConstantOffset ? 1 : uCount;
		// The short table keeps the low 16 bits, so counts and first indexes must stay below
		// 65536.
		for (u32 uValue : {uCount, uFirstKey, uOffsetCount, uFirstOffset})
			bOldBoneTable ? rxOut.U32(uValue) : rxOut.U16(u16(uValue));
		uFirstKey += uCount;
		uFirstOffset += uOffsetCount;
	}
	// Rotations, times and offsets form three arrays across all tracks, which the table's indexes
	// point into, so these loops cannot be merged.
	for (const Track& rxTrack : rxAnim.m_axTracks)
		for (const Key& rxKey : rxTrack.m_axKeys)
			rxOut.U32(iVersion >= 5 ? Kelvo_Comp_Quat_Fast::Pack(rxKey.m_xQuat) : EncodeOldKey(rxKey.m_xQuat));
	for (const Track& rxTrack : rxAnim.m_axTracks)
		for (const Key& rxKey : rxTrack.m_axKeys)
			rxOut.U16(u16(QuantiseTime(rxKey.m_fTime)));
	for (const Track& rxTrack : rxAnim.m_axTracks)
		for (const Key& rxKey : rxTrack.m_axKeys)
		{
			Tool_WriteVector(rxOut, rxKey.m_xPosition);
			if (rxTrack.m_bConstantOffset)
				break;
		}
	WriteBoneLengths(rxOut, rxAnim);
	WriteIntervals(rxOut, rxAnim);
	if (iVersion >= 1 && rxAnim.m_xBox)
		Tool_WriteBox(rxOut, *rxAnim.m_xBox);
	if (iVersion >= 2)
		rxOut.F32(rxAnim.m_fLoopPoint);
	if (iVersion >= 3)
		WriteSoundTriggers(rxOut, rxAnim);
	rxOut.End();
}

// Packs the axis signs into bits 31 to 29, two 9-bit angles from bits 20 and 11, and w times 1024
// into the low 11 bits. A quarter turn about x has w = 0.7071, stored as 724, with uA = 256 and uB
// = 0, giving 0x100002D4.
u32 Tool_HierarchyWriter::EncodeOldKey(const Kelvo_Quat& q)
{
	const Kelvo_Quat r = q.w < 0.0f ? -q : q;
	const f32 fS = std::round(r.w * 1024.0f);
	// Turns below about 3.6 degrees are stored as no turn. Leaving here also keeps a zero axis
	// away from Normalise.
	if (fS >= 1024.0f)
		return 1024;
	Kelvo_Vector_3 d(r.x, r.y, r.z);
	d.Normalise();
	constexpr f32 kfAngleStep = 0.0061359233f;
	// The step is pi / 512, so a right angle is 256 and fits 9 bits. fmin keeps asin in its domain
	// if rounding leaves y just above 1.
	const u32 uB = u32(std::round(std::asin(std::fmin(std::fabs(d.y), 1.0f)) / kfAngleStep));
	const u32 uA = u32(std::round(std::atan2(std::fabs(d.x), std::fabs(d.z)) / kfAngleStep));
	return (d.x < 0.0f ? 0x80000000u : 0u) | (d.y < 0.0f ? 0x40000000u : 0u) | (d.z < 0.0f ? 0x20000000u : 0u) |
		   (uA & 0x1FF) << 20 | (uB & 0x1FF) << 11 | u32(fS);
}

std::string Tool_HierarchyWriter::NameWithHash(const std::string& xPrefix, u32 uHash)
{
	constexpr u32 kuDigits = 7, kuBase = 31, kuFirst = 0x5F;
	// The hash of prefix + c0..c6 is h(prefix) 31^7 + sum of ci 31^(6-i); the characters' part above
	// 0x5F each is a number below 31^7 > 2^32, written in base 31.
	u32 uPower = 1, uLowest = 0;
	// Sums the hash share of seven lowest characters and leaves 31^7 in uPower for the prefix,
	// both wrapping at 32 bits as the hash does.
	for (u32 i = 0; i < kuDigits; ++i)
	{
		uLowest += kuFirst * uPower;
		uPower *= kuBase;
	}
	u64 uRest = u32(uHash - Kelvo_GetHashID(xPrefix.c_str()) * uPower - uLowest);
	std::string xName = xPrefix + std::string(kuDigits, char(kuFirst));
	// The lowest digit has weight 1, so the name is filled from the back. A rest of 33 is 1 * 31 +
	// 2 and ends the name in 0x60, 0x61, with 0x5F before them.
	for (u32 i = 0; i < kuDigits; ++i)
	{
		xName[xPrefix.size() + kuDigits - 1 - i] = char(kuFirst + uRest % kuBase);
		uRest /= kuBase;
	}
	return xName;
}
