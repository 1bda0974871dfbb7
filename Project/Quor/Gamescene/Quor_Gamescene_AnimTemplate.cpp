/*
 * Reads gamescene animation templates and their entries from a level's chunk and works out which
 * entry plays at a given time. Create picks the template's class, and its ReadFromChunkStream
 * makes one entry for each record, lets the entry read itself and appends it, so the list keeps
 * the chunk's order. Content that is refused comes back as false with a reason, while a body that
 * ends early shows only in the cursor, which the caller must check as well. No playing position is
 * stored: GetCurrentEntry walks the list from the start on each call.
 */
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_LoopingAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_RigidAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_StaticAnimTemplate.h"

namespace
{
// The longest template name kept; a longer one is cut and the rest read past.
constexpr u32 kuNameLimit = 512;
// The fewest bytes an entry's record takes: its kind's and its own version words.
constexpr u32 kuSmallestEntryRecord = 8;
} // namespace

f32 Quor_Gamescene_AnimTemplate_Entry::GetAnimLength() const
{
	const Kelvo_Hierarchy_Anim* pxAnim = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(m_uAnimHashID);
	// With a length of 0, an entry that is not looped takes up no time beyond its tween.
	return pxAnim ? pxAnim->Duration : 0.0f;
}

// The inverse of SetAnimTemplateFlags, spare bits included: loop and mirror alone with spare bits
// of 5 give 0x84000005.
u32 Quor_Gamescene_AnimTemplate_Entry::GetAnimTemplateFlags() const
{
	return (m_bLoop ? kuFlagLoop : 0) | (m_bTween ? kuFlagTween : 0) | (m_bBackwards ? kuFlagBackwards : 0) |
		   (m_bLoopTimeInSeconds ? kuFlagLoopTimeInSeconds : 0) | (m_bDeathType ? kuFlagDeathType : 0) |
		   (m_bMirror ? kuFlagMirror : 0) | (m_uSpareFlags & kuSpareFlags);
}

void Quor_Gamescene_AnimTemplate_Entry::SetAnimTemplateFlags(u32 uFlags)
{
	m_bLoop = (uFlags & kuFlagLoop) != 0;
	m_bTween = (uFlags & kuFlagTween) != 0;
	m_bBackwards = (uFlags & kuFlagBackwards) != 0;
	m_bLoopTimeInSeconds = (uFlags & kuFlagLoopTimeInSeconds) != 0;
	m_bDeathType = (uFlags & kuFlagDeathType) != 0;
	m_bMirror = (uFlags & kuFlagMirror) != 0;
	m_uSpareFlags = uFlags & kuSpareFlags;
}

void Quor_Gamescene_AnimTemplate_Entry::ReadBaseFromChunkStream(Kelvo_BE_Cursor& rxCursor)
{
	// Another version leaves the fields at their defaults (tween on, hashes 0), and the cursor has
	// moved by this one word only.
	if (rxCursor.ReadS32() != 0)
		return;
	SetAnimTemplateFlags(rxCursor.ReadU32());
	m_uAnimHashID = rxCursor.ReadU32();
	m_uAnimFilenameHashID = rxCursor.ReadU32();
	m_uDeathAnimHashID = rxCursor.ReadU32();
	m_uDeathAnimFilenameHashID = rxCursor.ReadU32();
}

void Quor_Gamescene_StaticAnimTemplate_Entry::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor)
{
	// The kind's version comes first in the record but governs the fields at its end, so it is
	// held while the base is read. The base is read whatever this version is, since its words come
	// next either way.
	const s32 iKindVersion = rxCursor.ReadS32();
	ReadBaseFromChunkStream(rxCursor);
	if (iKindVersion != 0)
		return;
	m_fDuration = rxCursor.ReadF32();
	m_uFidgetBehaviourID = rxCursor.ReadU32();
}

void Quor_Gamescene_LoopingAnimTemplate_Entry::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iKindVersion = rxCursor.ReadS32();
	ReadBaseFromChunkStream(rxCursor);
	if (iKindVersion == 0)
		m_fDuration = rxCursor.ReadF32();
}

void Quor_Gamescene_RigidAnimTemplate_Entry::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iKindVersion = rxCursor.ReadS32();
	ReadBaseFromChunkStream(rxCursor);
	if (iKindVersion != 0)
		return;
	for (auto& rafRow : m_xOrientationOffset.Element)
		for (f32& rfElement : rafRow)
			rfElement = rxCursor.ReadF32();
	// The components are read in separate steps because C++ does not fix the order in which a
	// call's arguments are evaluated; three reads inside the call could swap x, y and z.
	const f32 x = rxCursor.ReadF32(), y = rxCursor.ReadF32();
	m_xPositionOffset = Kelvo_Vector_3(x, y, rxCursor.ReadF32());
}

void Quor_Gamescene_FidgetAnimTemplate_Entry::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iKindVersion = rxCursor.ReadS32();
	ReadBaseFromChunkStream(rxCursor);
	if (iKindVersion == 0)
		m_fFidgetWeight = rxCursor.ReadF32();
}

Quor_Gamescene_AnimTemplate* Quor_Gamescene_AnimTemplate::Create(u32 uType)
{
	switch (uType)
	{
	case TYPE_STATIC:
		return new Quor_Gamescene_StaticAnimTemplate;
	case TYPE_LOOPING:
		return new Quor_Gamescene_LoopingAnimTemplate;
	case TYPE_RIGID:
		return new Quor_Gamescene_RigidAnimTemplate;
	case TYPE_FIDGET:
		return new Quor_Gamescene_FidgetAnimTemplate;
	default:
		return nullptr;
	}
}

Quor_Gamescene_AnimTemplate::~Quor_Gamescene_AnimTemplate()
{
	while (Quor_Gamescene_AnimTemplate_Entry* pxEntry = m_pxFirstEntry)
	{
		// The next entry is taken before the delete, as the link lies in the entry itself.
		m_pxFirstEntry = pxEntry->m_pxNextEntry;
		delete pxEntry;
	}
}

void Quor_Gamescene_AnimTemplate::GetMovementOffset(f32, Kelvo_Vector_3& rxPosOffset, Kelvo_Matrix_3x3& rxOriOffset) const
{
	rxPosOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	rxOriOffset.Identity();
}

// The entry's class must match the template's type, because LoopDuration casts by that type
// without a check. The default case is the fidget, the one type left of those that Create accepts.
Quor_Gamescene_AnimTemplate_Entry* Quor_Gamescene_AnimTemplate::CreateEntry() const
{
	switch (m_uTemplateType)
	{
	case TYPE_STATIC:
		return new Quor_Gamescene_StaticAnimTemplate_Entry;
	case TYPE_LOOPING:
		return new Quor_Gamescene_LoopingAnimTemplate_Entry;
	case TYPE_RIGID:
		return new Quor_Gamescene_RigidAnimTemplate_Entry;
	default:
		return new Quor_Gamescene_FidgetAnimTemplate_Entry;
	}
}

bool Quor_Gamescene_AnimTemplate::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor, const char*& rszError)
{
	m_iKindVersion = rxCursor.ReadS32();
	const s32 iVersion = rxCursor.ReadS32();
	// True here means only that nothing was refused; the failed cursor reports the short body.
	if (rxCursor.Failed())
		return true;
	// A template of another version would stay in the table with nothing set: refused instead.
	if (iVersion != 0)
	{
		rszError = "a template version other than 0";
		return false;
	}
	m_uUniqueID = rxCursor.ReadU32();
	char acName[kuNameLimit];
	u32 uLength = 0, uGroups = 0;
	if (!Kelvo_ReadPaddedString(acName, kuNameLimit, [&](u8* pucGroup) { return rxCursor.ReadBytes(pucGroup, 4); },
								uLength, uGroups))
		return true;
	m_xTemplateName = Kelvo_IsNullStringMarker(acName) ? nullptr : acName;
	const s32 iEntries = rxCursor.ReadS32();
	if (rxCursor.Failed())
		return true;
	// The sign is tested before the cast, which would turn a negative count into a huge one. The
	// product is taken in 64 bits: 0x20000000 entries of 8 bytes would wrap to 0 in 32 bits and
	// pass. A count of 5 needs at least 40 bytes left.
	if (iEntries < 0 || u64(iEntries) * kuSmallestEntryRecord > rxCursor.Remaining())
	{
		rszError = "an entry count that is negative or runs past the chunk";
		return false;
	}
	// Stops at the first failed read, so a short body does not go on making entries.
	for (s32 i = 0; i < iEntries && rxCursor.Ok(); ++i)
	{
		Quor_Gamescene_AnimTemplate_Entry* pxEntry = CreateEntry();
		pxEntry->ReadFromChunkStream(rxCursor);
		// Added even when its read has just failed, so that the template owns the entry and its
		// destructor frees it.
		AddEntry(pxEntry);
	}
	return true;
}

void Quor_Gamescene_AnimTemplate::AddEntry(Quor_Gamescene_AnimTemplate_Entry* pxEntry)
{
	pxEntry->m_pxNextEntry = nullptr;
	// Walks the links rather than the entries, so an empty list needs no case of its own.
	Quor_Gamescene_AnimTemplate_Entry** ppxEnd = &m_pxFirstEntry;
	while (*ppxEnd)
		ppxEnd = &(*ppxEnd)->m_pxNextEntry;
	*ppxEnd = pxEntry;
}

f32 Quor_Gamescene_AnimTemplate::LoopDuration(const Quor_Gamescene_AnimTemplate_Entry& rxEntry) const
{
	switch (m_uTemplateType)
	{
	case TYPE_STATIC:
		return static_cast<const Quor_Gamescene_StaticAnimTemplate_Entry&>(rxEntry).m_fDuration;
	case TYPE_LOOPING:
		return static_cast<const Quor_Gamescene_LoopingAnimTemplate_Entry&>(rxEntry).m_fDuration;
	// Rigid and fidget entries have no duration, so a looped one counts as endless.
	default:
		return 0.0f;
	}
}

// Takes each entry's time off fTime until nothing is left. Take a first entry of 1.0 s and a
// second of 3 loops of 0.5 s, both tweened in: the first lasts until 1.2 and the second until 2.9.
// At 2.0 the first leaves 0.8, the second's tween 0.6 and its loops -0.9, so the second is
// playing. A time exactly on a boundary belongs to the earlier entry.
const Quor_Gamescene_AnimTemplate_Entry* Quor_Gamescene_AnimTemplate::GetCurrentEntry(f32 fTime) const
{
	for (const Quor_Gamescene_AnimTemplate_Entry* pxEntry = m_pxFirstEntry; pxEntry; pxEntry = pxEntry->m_pxNextEntry)
	{
		if (pxEntry->m_bTween)
		{
			// The tween counts as part of the entry it leads into, ahead of that entry's
			// animation.
			fTime -= kfTweenTime;
			if (fTime <= 0.0f)
				return pxEntry;
		}
		if (!pxEntry->m_bLoop)
			fTime -= pxEntry->GetAnimLength();
		else
		{
			const f32 fDuration = LoopDuration(*pxEntry);
			// An endless entry holds from here on, so the entries after it are never reached.
			if (fDuration == 0.0f)
				return pxEntry;
			// The duration is either seconds or a number of loops: 3 is 3 s with the flag set, and
			// 1.5 s without it for an animation of 0.5 s.
			fTime -= pxEntry->m_bLoopTimeInSeconds ? fDuration : fDuration * pxEntry->GetAnimLength();
		}
		if (fTime <= 0.0f)
			return pxEntry;
	}
	return nullptr;
}
