/*
 * Gives a loaded skin its table of per-bone boxes. Process looks the skin up by name, requires the
 * count to match its bones, reads the boxes into a new array, attaches it and then has the skin
 * run SetupBB.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_SectionBBs.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Hierarchy_SectionBBs, KELVO_CHUNK_HIERARCHY_SECTIONBBS);

bool Kelvo_Chunk_Hierarchy_SectionBBs::Process(int iFileHandle) const
{
	Kelvo_Chunk_Hierarchy xChunk(iFileHandle, *this, sizeof(*this), "HSBB");
	char acSkin[Kelvo_Chunk_Hierarchy::kuStringSize];
	const char* szSkin = nullptr;
	Kelvo_Hierarchy_Skin* pxSkin = xChunk.ReadName(acSkin, szSkin) ? xChunk.FindSkin(szSkin) : nullptr;
	if (!pxSkin || pxSkin->m_pxSectionBoundingBoxData)
		return false;
	const u32 uCount = xChunk.Cursor().ReadU32();
	if (!xChunk.CheckWhole(szSkin))
		return false;
	if (uCount != u32(pxSkin->NumberOfBones))
		return xChunk.Refuse(szSkin, "%u boxes for %d bones", uCount, pxSkin->NumberOfBones);
	// A record is a box and its flag word, 28 bytes in all. Because the whole table is proved
	// present here, the loop below need not test the cursor.
	if (!xChunk.Holds(uCount, 28))
		return xChunk.Refuse(szSkin, "%u boxes run past the chunk", uCount);

	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_ANIMATION);
	Kelvo_Hierarchy_SectionBoundingBox* pxBoxes = new Kelvo_Hierarchy_SectionBoundingBox[uCount];
	for (u32 b = 0; b < uCount; ++b)
	{
		xChunk.ReadBox(pxBoxes[b].m_xBB);
		pxBoxes[b].m_uFlags = xChunk.Cursor().ReadU32();
	}
	pxSkin->m_pxSectionBoundingBoxData = pxBoxes;
	// This must follow the assignment above, as the skin's own box is made from these.
	pxSkin->SetupBB();
	return true;
}
