/*
 * Carries the place of each one-by-one dialogue event through a save block. Create walks the
 * store's event tree twice with the same test, first to count and then to write, so the count
 * ahead of the entries matches them. Process takes the whole entry array from the cursor before it
 * touches the store, then looks up each hash and sets that event's last played item.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_InGame.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

namespace
{
// The hash word and then the item word, in the order Create streams them: three entries take 24
// bytes after the count.
constexpr u32 kuEntryBytes = 8;

bool IsSaved(const Kelvo_Dialogue_Event& rxEvent) { return rxEvent.m_ePlaybackType == KELVO_DPT_ONEBYONE; }
} // namespace

void Kelvo_Chunk_Dialogue_InGame::Create(Kelvo_ProtoSaveBlock* pxBlock)
{
	auto& rxTree = Kelvo_Dialogue_Storage::s_xHandler.m_xEventTree;
	u32 uCount = 0;
	rxTree.Traverse([&uCount](u32, Kelvo_Dialogue_Event** ppxEvent) { uCount += IsSaved(**ppxEvent) ? 1 : 0; });
	if (uCount == 0)
		return;
	Kelvo_Chunk_SaveBlock_Stream xStream(pxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_DIALOGUE_INGAME, 0, 0);
	xStream << uCount;
	rxTree.Traverse([&xStream](u32, Kelvo_Dialogue_Event** ppxEvent) {
		if (IsSaved(**ppxEvent))
			xStream << (*ppxEvent)->m_uHashID << (*ppxEvent)->m_uLastPlayedItem;
	});
	xStream.WriteChunk_End();
}

bool Kelvo_Chunk_Dialogue_InGame::Process(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource) const
{
	if (s32(Version) > 0)
	{
		rxSource.LogRefusal("chunk DLIG refused: version %d is not read", s32(Version));
		return false;
	}
	if (rxData.AtEnd())
		return true;
	const u32 uCount = rxData.ReadU32();
	const u8* pucEntries = rxData.TakeArray(uCount, kuEntryBytes);
	if (!pucEntries)
	{
		rxSource.LogRefusal("chunk DLIG refused: its %u entries run past the body", uCount);
		return false;
	}
	// Entries are applied in order, so a hash that occurs twice keeps the later item.
	for (u32 i = 0; i < uCount; ++i)
	{
		const u8* pucEntry = pucEntries + kuEntryBytes * i;
		if (Kelvo_Dialogue_Event* pxEvent = Kelvo_Dialogue_Storage::s_xHandler.FindEvent(Kelvo_Endian::Load<u32>(pucEntry)))
			pxEvent->m_uLastPlayedItem = Kelvo_Endian::Load<u32>(pucEntry + 4);
	}
	return true;
}
