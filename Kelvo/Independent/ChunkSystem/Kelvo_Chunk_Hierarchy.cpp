/*
 * Reads a hierarchy chunk's body into memory and offers the parsing steps that chunk readers build
 * on: strings, vectors and the optional parts of an animation. Everything goes through one cursor,
 * so the calls must follow the order of the data in the body. A read past the end marks the cursor
 * as failed and parsing may run on; CheckWhole later turns that state into a refusal. Counted
 * parts are measured with Holds before their arrays are allocated.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"

#include <cstdarg>
#include <cstdio>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"

// Members are set in the order of their declaration: the temporary tag is pushed before the body
// is read, and popped after the body is destroyed.
Kelvo_Chunk_Hierarchy::Kelvo_Chunk_Hierarchy(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength,
											 const char* szTag)
	: m_xTemporaryTag(KELVO_RESOURCE_TEMPORARY), m_xBody(iFileHandle, rxHeader, uHeaderLength),
	  m_xCursor(m_xBody.GetCursor()), m_iFileHandle(iFileHandle), m_uBodyOffset(0), m_szTag(szTag)
{
	// The body was read whole: it began its size before where the file stands now.
	const u32 uEnd = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	// With the file at 5000 after a body of 1200 bytes this gives 3800, and a fault at cursor
	// offset 36 is logged as 3836. The test keeps the subtraction from wrapping below zero.
	m_uBodyOffset = uEnd >= m_xBody.GetSize() ? uEnd - m_xBody.GetSize() : 0;
	if (!m_xBody.IsValid())
		Refuse(nullptr, "its body cannot be read whole");
}

bool Kelvo_Chunk_Hierarchy::IsValid() const { return m_xBody.IsValid(); }

// A body that failed to load was already logged by the constructor, so this returns false without
// a second line. A null name with a true result means the null string was stored.
bool Kelvo_Chunk_Hierarchy::ReadName(char (&acBuffer)[kuStringSize], const char*& rszName)
{
	rszName = IsValid() ? ReadString(acBuffer) : nullptr;
	return IsValid() && CheckWhole(rszName);
}

Kelvo_Hierarchy_Skin* Kelvo_Chunk_Hierarchy::FindSkin(const char* szName) const
{
	Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Animation_System::s_xHandler.GetSkin(szName);
	if (!pxSkin)
		Refuse(szName, "its skin is not loaded");
	return pxSkin;
}

// Must run before the record's parts are read, as NumberOfBones sizes them. The masks for shared
// deltas are parameters because one bit can mean different things: 0x200 is the orientation flag
// for plain animations and the position flag for compressed ones.
void Kelvo_Chunk_Hierarchy::BeginAnim(Kelvo_Hierarchy_Anim& rxAnim, const char* szName, s32 iBones, f32 fDuration,
									  u32 uFlags, u32 uSharedPosFlag, u32 uSharedOrientFlag)
{
	rxAnim.Name = szName;
	rxAnim.m_uHashID = Kelvo_GetHashID(szName);
	rxAnim.NumberOfBones = iBones;
	rxAnim.Duration = fDuration;
	rxAnim.IsDeltaAnimation = (uFlags & 0x2) != 0;
	rxAnim.m_bHasMovementData = (uFlags & 0x10) != 0;
	rxAnim.m_bSharedAnimDeltaPos = (uFlags & uSharedPosFlag) != 0;
	rxAnim.m_bSharedAnimDeltaOrient = (uFlags & uSharedOrientFlag) != 0;
}

const char* Kelvo_Chunk_Hierarchy::ReadString(char (&acBuffer)[kuStringSize])
{
	u32 uLength = 0, uGroups = 0;
	const bool bRead = Kelvo_ReadPaddedString(
		acBuffer, kuStringSize, [this](u8* pucGroup) { return m_xCursor.ReadBytes(pucGroup, 4); }, uLength, uGroups);
	if (!bRead)
	{
		// Null is also the answer for the null string, so the failed cursor is what tells the two
		// apart.
		m_xCursor.Fail();
		return nullptr;
	}
	return Kelvo_IsNullStringMarker(acBuffer) ? nullptr : acBuffer;
}

void Kelvo_Chunk_Hierarchy::SkipStrings(u32 uCount)
{
	char acScratch[kuStringSize];
	// Stops at the first failure, so a large count does not loop on over an exhausted body.
	for (u32 i = 0; i < uCount && m_xCursor.Ok(); ++i)
		ReadString(acScratch);
}

void Kelvo_Chunk_Hierarchy::ReadVector(Kelvo_Vector_3& rxOut)
{
	// One read per statement: the order of a call's arguments is not fixed.
	rxOut.x = m_xCursor.ReadF32();
	rxOut.y = m_xCursor.ReadF32();
	rxOut.z = m_xCursor.ReadF32();
}

void Kelvo_Chunk_Hierarchy::ReadQuat(Kelvo_Quat& rxOut)
{
	rxOut.x = m_xCursor.ReadF32();
	rxOut.y = m_xCursor.ReadF32();
	rxOut.z = m_xCursor.ReadF32();
	rxOut.w = m_xCursor.ReadF32();
}

void Kelvo_Chunk_Hierarchy::ReadMatrix(Kelvo_Matrix_3x3& rxOut)
{
	for (f32(&afRow)[3] : rxOut.Element)
		for (f32& rfElement : afRow)
			rfElement = m_xCursor.ReadF32();
}

void Kelvo_Chunk_Hierarchy::ReadBox(Kelvo_Bounding_Box& rxOut)
{
	for (f32& rfBound : rxOut.m_fElement)
		rfBound = m_xCursor.ReadF32();
}

bool Kelvo_Chunk_Hierarchy::ReadBoneLengths(Kelvo_Hierarchy_Anim& rxAnim)
{
	if (!Holds(u32(rxAnim.NumberOfBones), 4))
		return false;
	rxAnim.BoneLengths = new f32[rxAnim.NumberOfBones];
	for (s32 b = 0; b < rxAnim.NumberOfBones; ++b)
		rxAnim.BoneLengths[b] = m_xCursor.ReadF32();
	rxAnim.DetermineMovementScaleBone();
	return true;
}

bool Kelvo_Chunk_Hierarchy::ReadFlagIntervals(Kelvo_Hierarchy_Anim& rxAnim, u32 uCount)
{
	// Flag, start and end take 4 bytes each, so 3 intervals need 36 bytes.
	if (!Holds(uCount, 12))
		return false;
	rxAnim.NumberOfAnimationFlags = s32(uCount);
	rxAnim.AnimationFlags = uCount ? new Kelvo_Animation_Flag_Interval[uCount] : nullptr;
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_Animation_Flag_Interval& rxInterval = rxAnim.AnimationFlags[i];
		rxInterval.Flag = m_xCursor.ReadS32();
		rxInterval.StartTime = m_xCursor.ReadF32();
		rxInterval.EndTime = m_xCursor.ReadF32();
	}
	return true;
}

void Kelvo_Chunk_Hierarchy::ReadAnimBox(Kelvo_Hierarchy_Anim& rxAnim)
{
	Kelvo_Bounding_Box xBox;
	ReadBox(xBox);
	rxAnim.SetBB(&xBox);
}

void Kelvo_Chunk_Hierarchy::ReadLoopPoint(Kelvo_Hierarchy_Anim& rxAnim)
{
	const f32 fLoopPoint = m_xCursor.ReadF32();
	// The negated test also catches a NaN, which compares false with everything: NaN and -0.5 give
	// 0, 1.7 gives 1, 0.25 stays.
	rxAnim.m_fLoopPoint = !(fLoopPoint > 0.0f) ? 0.0f : fLoopPoint > 1.0f ? 1.0f : fLoopPoint;
}

bool Kelvo_Chunk_Hierarchy::ReadSoundTriggers(Kelvo_Hierarchy_Anim& rxAnim)
{
	const u32 uCount = m_xCursor.ReadU32();
	if (!Holds(uCount, 8))
		return false;
	rxAnim.m_iNumberOfAnimationSounds = s32(uCount);
	rxAnim.m_pxAnimationSounds = uCount ? new Kelvo_Animation_Sound[uCount] : nullptr;
	for (u32 i = 0; i < uCount; ++i)
	{
		rxAnim.m_pxAnimationSounds[i].m_fTime = m_xCursor.ReadF32();
		rxAnim.m_pxAnimationSounds[i].m_iAnimSoundID = m_xCursor.ReadS32();
	}
	return true;
}

bool Kelvo_Chunk_Hierarchy::Refuse(const char* szName, const char* szFormat, ...) const
{
	// Longer text is cut to 255 characters.
	char acWhat[256];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhat, sizeof(acWhat), szFormat, xArgs);
	va_end(xArgs);
	const u32 uOffset = m_uBodyOffset + u32(m_xCursor.Offset());
	if (szName)
		Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), uOffset, "chunk %s \"%s\" refused: %s", m_szTag,
						   szName, acWhat);
	else
		Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), uOffset, "chunk %s refused: %s", m_szTag, acWhat);
	return false;
}

bool Kelvo_Chunk_Hierarchy::CheckWhole(const char* szName) const
{
	return m_xCursor.Ok() || Refuse(szName, "its body is cut short");
}
