/*
 * Attaches sound definitions to an animation or a skin that is already loaded. Process resolves
 * the owner to a pair of pointers, to its count and to its array, so that one path serves both
 * kinds. The definitions are read into a new array, which the owner receives only if the whole
 * body read cleanly.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_Sounds.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_Sounds, KELVO_CHUNK_HIERARCHY_SOUNDS);

namespace
{
// The id, the fields of the version, and the shortest name.
u32 LeastDefinitionBytes(s32 iVersion)
{
	// Version 0 needs 8 bytes, version 2 needs 20 and version 4 needs 28. It is a lower bound, as
	// a longer name takes more.
	return 4 + (iVersion >= 1 ? 4 : 0) + (iVersion >= 2 ? 8 : 0) + (iVersion >= 3 ? 4 : 0) + (iVersion >= 4 ? 4 : 0) + 4;
}

// Each version adds its fields after those of the version before, and the name comes last in all
// of them, so the order of the tests is the file's order. A field that is not read keeps the value
// its construction gave it.
void ReadDefinition(Kelvo_Chunk_Hierarchy& rxChunk, s32 iVersion, Kelvo_Hierarchy_Sound& rxSound)
{
	Kelvo_BE_Cursor& rxCursor = rxChunk.Cursor();
	rxSound.m_iAnimSoundID = rxCursor.ReadS32();
	if (iVersion >= 1)
		rxSound.m_fVolume = rxCursor.ReadF32();
	if (iVersion >= 2)
	{
		rxSound.m_fInnerRadius = rxCursor.ReadF32();
		rxSound.m_fOuterRadius = rxCursor.ReadF32();
	}
	if (iVersion >= 3)
		rxSound.m_fPitch = rxCursor.ReadF32();
	if (iVersion >= 4)
		rxSound.m_uSoundEvent = rxCursor.ReadU32();
	char acName[Kelvo_Chunk_Hierarchy::kuStringSize];
	// Only the hash is kept; the text lives in a local buffer.
	rxSound.m_uSoundHash = Kelvo_GetHashID(rxChunk.ReadString(acName));
}
} // namespace

bool Kelvo_Chunk_Hierarchy_Sounds::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HSND");
	char acOwner[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szOwner = nullptr;
	if (!xChunk.ReadName(acOwner, szOwner))
		return false;
	// The owner is an animation (found by the name's hash) with flag 0x1, else a skin.
	s32* piCount = nullptr;
	// This stays null when no owner is found, which is what the refusal below tests.
	Kelvo_Hierarchy_Sound** ppxDefinitions = nullptr;
	if (Flags & 0x1)
	{
		if (Kelvo_Hierarchy_Anim* pxAnim = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(szOwner)))
		{
			piCount = &pxAnim->m_iNumberOfSoundDefns;
			ppxDefinitions = &pxAnim->m_pxSoundDefns;
		}
	}
	else if (Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Animation_System::s_xHandler.GetSkin(szOwner))
	{
		piCount = &pxSkin->m_iNumberOfSoundDefns;
		ppxDefinitions = &pxSkin->m_pxSoundDefns;
	}
	if (!ppxDefinitions)
		return xChunk.Refuse(szOwner, "its %s is not loaded", (Flags & 0x1) ? "animation" : "skin");
	if (*ppxDefinitions)
		return false;
	const s32 iCount = m_iNumberOfSoundDefns;
	if (iCount < 0 || !xChunk.Holds(u32(iCount), LeastDefinitionBytes(Version)))
		return xChunk.Refuse(szOwner, "%d sound definitions run past the chunk", iCount);
	// The owner's array stays null, so a later chunk can still supply definitions.
	if (iCount == 0)
		return true;

	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_Sound* pxDefinitions = new Kelvo_Hierarchy_Sound[iCount];
	for (s32 i = 0; i < iCount && xChunk.Cursor().Ok(); ++i)
		ReadDefinition(xChunk, Version, pxDefinitions[i]);
	if (!xChunk.CheckWhole(szOwner))
	{
		// The owner has not been given the array yet, so it is still freed here.
		delete[] pxDefinitions;
		return false;
	}
	*piCount = iCount;
	*ppxDefinitions = pxDefinitions;
	return true;
}
