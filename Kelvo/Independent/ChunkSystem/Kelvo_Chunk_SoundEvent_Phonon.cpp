#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SoundEvent_Phonon.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_SoundEvent_Phonon, KELVO_CHUNK_SOUNDEVENT_PHONON);

namespace
{
constexpr u32 kuFlagToolsData = 1;	 // each record ends with 8 bytes and a string
constexpr u32 kuRecordBytes = 128;	 // a record without the tools data
constexpr u32 kuLeastToolsBytes = 12; // 8 bytes and an empty string

struct PhononRecord
{
	u32 m_uEventHash;
	Kelvo_Phonon m_xPhonon; // the settings as read; the GUID the store hands out replaces its own
};

void ReadPhonon(Kelvo_SoundChunk_Cursor& x, PhononRecord& r)
{
	Kelvo_Phonon& p = r.m_xPhonon;
	p.m_uGuid = x.ReadU32();
	r.m_uEventHash = x.ReadU32();
	p.m_xPosition = x.ReadVector();
	p.m_bUseOrient = x.ReadBool();
	p.m_xOrient = x.ReadQuat();
	p.m_fInnerRadius = x.ReadF32();
	p.m_fOuterRadius = x.ReadF32();
	p.m_xInnerCuboidRadius = x.ReadVector();
	p.m_xOuterCuboidRadius = x.ReadVector();
	p.m_bUseCuboidFalloff = x.ReadBool();
	p.m_bStartsActive = x.ReadBool();
	p.m_bRetriggerable = x.ReadBool();
	p.m_bUseBoundingBox = x.ReadBool();
	p.m_bInvertBoundingBox = x.ReadBool();
	p.m_xBoundingBox = x.ReadBox();
	p.m_bUseRetriggerRadius = x.ReadBool();
	p.m_fRetriggerRadius = x.ReadF32();
	p.m_bUseRetriggerBoundingBox = x.ReadBool();
	p.m_xRetriggerBoundingBox = x.ReadBox();
}

// The phonon the store made for the record takes the record's settings, its event and its start state.
void Fill(Kelvo_Phonon& p, const PhononRecord& r)
{
	const u32 uGuid = p.m_uGuid;
	p = r.m_xPhonon;
	p.m_uGuid = uGuid;
	p.m_pxEvent = r.m_uEventHash != 0 ? Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(r.m_uEventHash) : nullptr;
	p.m_iSoundEventHandle = -1;
	p.m_bShouldTrigger = true;
	p.m_bHasChanged = true;
	p.m_bIsActive = p.m_bStartsActive;
	p.CalculateLargestRadius();
}
} // namespace

// Every record is read before any phonon is made, so that a chunk cut short makes none; a record whose
// GUID the store refuses has been read past all the same, and the records after it read correctly.
bool Kelvo_Chunk_SoundEvent_Phonon::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SDPH");
	if (Version != 0)
		return x.Refuse("version %d is not read", s32(Version));
	const bool bToolsData = (Flags & kuFlagToolsData) != 0;
	const s32 iRecords = x.ReadS32();
	const u32 uLeastRecordBytes = kuRecordBytes + (bToolsData ? kuLeastToolsBytes : 0);
	if (x.Ok() && (iRecords < 0 || u64(iRecords) * uLeastRecordBytes > x.Remaining()))
		return x.Refuse("its %d records are negative or run past the body", iRecords);
	std::vector<PhononRecord> axRecords(x.Ok() ? size_t(iRecords) : 0);
	for (PhononRecord& r : axRecords)
	{
		ReadPhonon(x, r);
		if (bToolsData)
		{
			x.Skip(8);
			x.SkipString();
		}
	}
	if (!x.Ok())
		return x.Refuse("its body is cut short");
	for (const PhononRecord& r : axRecords)
	{
		if (Kelvo_Phonon* pxPhonon = Kelvo_Phonon_System::s_xHandler.AllocatePhonon(r.m_xPhonon.m_uGuid))
			Fill(*pxPhonon, r);
	}
	return true;
}
