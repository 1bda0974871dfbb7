// The CUTS record of a cutscene and the name-list record it holds four times, in both directions.
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkReader.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkWriter.h"

namespace
{
// The record's fixed words: type, server word, end time, flags, end message block, extra count,
// volume and start time.
constexpr u32 kuCutsceneFixedBytes = 32;

struct ResourceScope
{
	explicit ResourceScope(KELVO_RESOURCE_TYPE eType) { Kelvo_ResourceAllocator::PushResource(eType); }
	~ResourceScope() { Kelvo_ResourceAllocator::PopResource(); }
};

void TidyEntries(Kelvo_NameList& rxList)
{
	for (int i = 0; i < rxList.NumEntriesAllocated; ++i)
	{
		if (rxList.List[i].MemoryAllocatedInBytes != 0)
			rxList.List[i].TidyFilename();
	}
}
} // namespace

int Kelvo_NameList::HighestEntry() const
{
	for (int i = NumEntriesAllocated - 1; i >= 0; --i)
	{
		if (List[i].MemoryAllocatedInBytes != 0)
			return i;
	}
	return -1;
}

// The highest index is a size the file asks for: it must lie within the list already or be no larger
// than the bytes left in the chunk, which bounds the growth by the file's own size.
bool Kelvo_NameList::LoadFromChunk(Kelvo_Cutscene_ChunkReader& rxIn)
{
	const u32 uCount = rxIn.U32();
	const s32 iHighest = rxIn.S32();
	if (!rxIn.Ok() || !rxIn.Fits(uCount, 8) || iHighest < -1)
		return false;
	if (iHighest >= NumEntriesAllocated)
	{
		if (size_t(iHighest) >= rxIn.Remaining() + kiInitialEntries)
			return false;
		Kelvo_String* pxList = new (std::nothrow) Kelvo_String[size_t(iHighest) + 1];
		if (!pxList)
			return false;
		delete[] List;
		List = pxList;
		NumEntriesAllocated = iHighest + 1;
	}
	NumEntries = int(uCount);
	for (u32 i = 0; i < uCount; ++i)
	{
		const u32 uIndex = rxIn.U32();
		if (!rxIn.Ok() || uIndex >= u32(NumEntriesAllocated) || !rxIn.String(List[uIndex]))
			return false;
	}
	return true;
}

void Kelvo_NameList::WriteToChunk(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.U32(u32(NumEntries));
	rxOut.S32(HighestEntry());
	for (int i = 0; i < NumEntriesAllocated; ++i)
	{
		if (List[i].MemoryAllocatedInBytes == 0)
			continue;
		rxOut.U32(u32(i));
		rxOut.String(List[i]);
	}
}

u32 Kelvo_NameList::GetChunkSize() const
{
	u32 uSize = 8;
	for (int i = 0; i < NumEntriesAllocated; ++i)
	{
		if (List[i].MemoryAllocatedInBytes != 0)
			uSize += 4 + Kelvo_Cutscene_StringSize(List[i]);
	}
	return uSize;
}

int Kelvo_NameList::AppendName(const Kelvo_String& rxName)
{
	if (NumEntries < NumEntriesAllocated)
	{
		for (int i = 0; i < NumEntriesAllocated; ++i)
		{
			if (List[i].MemoryAllocatedInBytes == 0)
			{
				List[i] = rxName;
				++NumEntries;
				return i;
			}
		}
		return -1;
	}
	// Doubled, and further while a count read from a file reaches past it, so that the name's index
	// lies inside the list.
	int iAllocated = NumEntriesAllocated > 0 ? NumEntriesAllocated * 2 : kiInitialEntries;
	while (iAllocated <= NumEntries)
		iAllocated *= 2;
	Kelvo_String* pxList = new Kelvo_String[size_t(iAllocated)];
	for (int i = 0; i < NumEntries && i < NumEntriesAllocated; ++i)
		pxList[i] = List[i];
	delete[] List;
	List = pxList;
	NumEntriesAllocated = iAllocated;
	List[NumEntries] = rxName;
	return NumEntries++;
}

bool Kelvo_Cutscene::LoadFromChunk(const Kelvo_Chunk_Cutscene* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn)
{
	ResourceScope xScope(KELVO_RESOURCE_CUTSCENE);
	const s32 iVersion = pxHeader->Version;
	rxIn.String(CutsceneDirectory);
	rxIn.String(SoundTrackName);
	UseSoundTrack = !SoundTrackName.IsEmpty();
	CutsceneEndTime = rxIn.F32();
	if (!SkinNames.LoadFromChunk(rxIn) || !SkinFileNames.LoadFromChunk(rxIn) || !AnimationNames.LoadFromChunk(rxIn) ||
		!AnimationFileNames.LoadFromChunk(rxIn))
		return false;
	TidyEntries(SkinFileNames);
	TidyEntries(AnimationFileNames);
	m_iCutsceneFlags = rxIn.S32();
	m_usEndCutsceneMessageBlock = u16(rxIn.U32() & 0xFFFFu);
	if (iVersion >= 10 && iVersion <= 15)
		rxIn.U32();
	const u32 uExtraWords = rxIn.U32();
	if (!rxIn.Fits(uExtraWords, 4))
		return false;
	rxIn.Skip(size_t(uExtraWords) * 4);
	m_fSoundTrackVolume = rxIn.F32();
	if (iVersion >= 15)
		m_fCutsceneStartTime = rxIn.F32();
	if (!rxIn.Ok())
		return false;
	// The arrays have room for the header's counts; the counts grow as the actor and event chunks
	// fill them, so that a cutscene whose chunks are missing or refused holds no empty slots.
	const s32 iActors = pxHeader->NumberOfActors, iEvents = pxHeader->NumberOfEvents;
	if (iActors > 0)
		Actors = new Kelvo_Cutscene_Actor*[size_t(iActors)]();
	if (iEvents > 0)
		Events = new Kelvo_Cutscene_Event*[size_t(iEvents)]();
	Position = Kelvo_Vector_3(pxHeader->Position[0], pxHeader->Position[1], pxHeader->Position[2]);
	return true;
}

u32 Kelvo_Cutscene::GetChunkSize()
{
	if (!UseSoundTrack || !SoundTrackName.Buffer)
		SoundTrackName = "";
	return u32(sizeof(Kelvo_Chunk_Cutscene)) + Kelvo_Cutscene_StringSize(CutsceneName) +
		   Kelvo_Cutscene_StringSize(CutsceneDirectory) + Kelvo_Cutscene_StringSize(SoundTrackName) + kuCutsceneFixedBytes +
		   SkinNames.GetChunkSize() + SkinFileNames.GetChunkSize() + AnimationNames.GetChunkSize() +
		   AnimationFileNames.GetChunkSize();
}

void Kelvo_Cutscene::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.String(CutsceneName);
	rxOut.S32(const_cast<Kelvo_Cutscene*>(this)->GetCutsceneType());
	rxOut.Flag(PlaysOnServer);
	rxOut.String(CutsceneDirectory);
	rxOut.String(SoundTrackName);
	rxOut.F32(CutsceneEndTime);
	SkinNames.WriteToChunk(rxOut);
	SkinFileNames.WriteToChunk(rxOut);
	AnimationNames.WriteToChunk(rxOut);
	AnimationFileNames.WriteToChunk(rxOut);
	rxOut.S32(m_iCutsceneFlags);
	rxOut.U32(m_usEndCutsceneMessageBlock);
	rxOut.U32(0);
	rxOut.F32(m_fSoundTrackVolume);
	rxOut.F32(m_fCutsceneStartTime);
}

void Kelvo_Cutscene::SaveToChunk(char*& rpcCursor) const
{
	Kelvo_Cutscene_BufferWriter xOut(rpcCursor);
	WriteRecord(xOut);
}

void Kelvo_Cutscene::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_Cutscene_StreamWriter xOut(rxStream);
	WriteRecord(xOut);
}
