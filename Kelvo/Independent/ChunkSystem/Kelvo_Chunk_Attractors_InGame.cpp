/*
 * Saves the flag word of every attractor in the level and puts it back on load. Create writes two
 * lists, compiled then entity-relative, each a count and its flags; Process reads the same layout.
 * Flags carry no ID and are matched by position alone, which is why both counts must equal the
 * level's.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Attractors_InGame.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"

void Kelvo_Chunk_Attractors_InGame::Create(Kelvo_Chunk_Stream& rxStream)
{
	rxStream.WriteChunk_Start(KELVO_CHUNK_ATTRACTORS_INGAME, VERSION, 0);
	// Without a system two zero counts are written, which Process accepts when the level has no
	// attractors.
	Kelvo_Attractor_System* pxSystem = Kelvo_Attractor_System::s_pxInstance;
	const u32 uCompiled = pxSystem ? pxSystem->GetNumCompiledAttractors() : 0;
	const u32 uRelative = pxSystem ? pxSystem->GetNumRelativeAttractors() : 0;
	rxStream << s32(uCompiled);
	for (u32 i = 0; i < uCompiled; ++i)
		rxStream << pxSystem->GetCompiledAttractors()[i].m_uFlags;
	rxStream << s32(uRelative);
	for (u32 i = 0; i < uRelative; ++i)
		rxStream << pxSystem->GetRelativeAttractors()[i].m_uFlags;
	rxStream.WriteChunk_End();
}

// Goes through the stream form, so that both write one layout.
void Kelvo_Chunk_Attractors_InGame::Create(Kelvo_ProtoSaveBlock* pxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(pxBlock);
	Create(xStream);
}

// Both counts are checked before any flag is applied, so that a save of another level's attractors
// changes none of this one's.
bool Kelvo_Chunk_Attractors_InGame::Process(Kelvo_BE_Cursor& rxData) const
{
	if (Version > VERSION)
	{
		Kelvo_LoadRefusal::Log("Attractor flags refused: version %d is newer than this program reads\n", s32(Version));
		return false;
	}
	Kelvo_Attractor_System* pxSystem = Kelvo_Attractor_System::s_pxInstance;
	const s32 iCompiled = rxData.ReadS32();
	// A negative count gives a null pointer and is refused below with the counts that run past the
	// data; 3 compiled and 2 relative attractors take 4 + 12 + 4 + 8 = 28 bytes.
	const u8* pucCompiled = iCompiled >= 0 ? rxData.TakeArray(size_t(iCompiled), 4) : nullptr;
	const s32 iRelative = rxData.ReadS32();
	const u8* pucRelative = iRelative >= 0 ? rxData.TakeArray(size_t(iRelative), 4) : nullptr;
	if (rxData.Failed() || !pucCompiled || !pucRelative)
	{
		Kelvo_LoadRefusal::Log("Attractor flags refused: the chunk's %u bytes do not hold its counts\n", u32(rxData.Size()));
		return false;
	}
	// Without a running system the level has no attractors.
	const u32 uCompiled = pxSystem ? pxSystem->GetNumCompiledAttractors() : 0;
	const u32 uRelative = pxSystem ? pxSystem->GetNumRelativeAttractors() : 0;
	if (u32(iCompiled) != uCompiled || u32(iRelative) != uRelative)
	{
		Kelvo_LoadRefusal::Log("Attractor flags refused: %d compiled and %d relative attractors saved, the level has %u and %u\n",
							   iCompiled, iRelative, uCompiled, uRelative);
		return false;
	}
	// With no system both counts are 0 here, so neither loop touches the null pointer.
	for (s32 i = 0; i < iCompiled; ++i)
		pxSystem->GetCompiledAttractors()[i].m_uFlags = Kelvo_Endian::Load<u32>(pucCompiled + 4 * i);
	for (s32 i = 0; i < iRelative; ++i)
		pxSystem->GetRelativeAttractors()[i].m_uFlags = Kelvo_Endian::Load<u32>(pucRelative + 4 * i);
	return true;
}
