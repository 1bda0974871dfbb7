/*
 * Adds a lower-detail skin to the chain of a root skin that must already be loaded. Process reads
 * and checks the whole body before it allocates, so no refusal has to undo a half-made skin. The
 * new skin copies from its root, takes its own name, vertex count and distance, and joins the end
 * of the chain, which therefore runs in load order.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_SkinLOD.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_SkinLOD, KELVO_CHUNK_HIERARCHY_SKINLOD);

bool Kelvo_Chunk_Hierarchy_SkinLOD::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HSKL");
	if (!xChunk.IsValid())
		return false;
	Kelvo_BE_Cursor& rxCursor = xChunk.Cursor();
	char acRootName[Kelvo_Chunk_Hierarchy::kuStringSize], acName[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szRootName = xChunk.ReadString(acRootName);
	const char* szName = xChunk.ReadString(acName);
	const u32 uVertices = rxCursor.ReadU32();
	if (!xChunk.CheckWhole(szName))
		return false;
	Kelvo_Hierarchy_Skin* pxRoot = Kelvo_Animation_System::s_xHandler.GetSkin(szRootName);
	if (!pxRoot)
		return xChunk.Refuse(szName, "its root skin \"%s\" is not loaded", szRootName ? szRootName : "");
	// The upper limit keeps the count positive when it is later stored as an s32.
	if (uVertices > 0x7FFFFFFF || !xChunk.Holds(uVertices, 72))
		return xChunk.Refuse(szName, "%u vertices run past the chunk", uVertices);
	rxCursor.Skip(size_t(uVertices) * 72);
	const f32 fMinDistance = rxCursor.ReadF32();
	if (!xChunk.CheckWhole(szName))
		return false;

	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::Project_AllocateSkin();
	if (!pxSkin)
		return xChunk.Refuse(szName, "no skin could be made");
	pxSkin->CopyFromRootSkin(*pxRoot);
	// The skin's own values are set after the copy, so that they stand whatever the copy brought
	// over.
	pxSkin->Name = szName;
	pxSkin->m_uNameHashID = Kelvo_GetHashID(szName);
	pxSkin->NumberOfVertices = s32(uVertices);
	pxSkin->m_fMinDistance = fMinDistance;
	// If the root already leads to A, the new skin goes after A and points back to it.
	Kelvo_Hierarchy_Skin* pxLast = pxRoot;
	while (pxLast->m_pxNextLowerSkin)
		pxLast = pxLast->m_pxNextLowerSkin;
	pxLast->m_pxNextLowerSkin = pxSkin;
	pxSkin->m_pxNextHigherSkin = pxLast;
	return true;
}
