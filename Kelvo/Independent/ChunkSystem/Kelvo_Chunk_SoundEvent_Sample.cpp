/*
 * Reads one sample record and makes the Kelvo_Sound_Sample it describes. Process takes the fields
 * through a cursor strictly in stored order, later versions adding theirs at the end, and keeps
 * the useful ones in locals. The name is looked up and the sample made and filled only after the
 * whole body has been read.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SoundEvent_Sample.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Sample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_SoundEvent_Sample, KELVO_CHUNK_SOUNDEVENT_SAMPLE);

namespace
{
constexpr s32 kiLastVersion = 3;
constexpr u32 kuSkippedRecordBytes = 8;
} // namespace

bool Kelvo_Chunk_SoundEvent_Sample::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SDSM");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiLastVersion)
		return x.Refuse("version %d is not read", iVersion);
	char acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	x.ReadName(acName);
	const u32 uSoundHash = x.ReadU32();
	x.SkipString();
	x.ReadF32(); // a volume that is not the one used
	const f32 fPitch = x.ReadF32();
	const f32 fVolume = x.ReadF32();
	const bool bLooping = x.ReadBool();
	x.SkipString();
	x.SkipString();
	if (iVersion >= 1)
	{
		const s32 iRecords = x.ReadS32();
		// The product is taken in 64 bits: 0x20000000 records of 8 bytes would wrap to 0 in 32
		// bits and pass the test.
		if (x.Ok() && (iRecords < 0 || u64(iRecords) * kuSkippedRecordBytes > x.Remaining()))
			return x.Refuse("its %d records are negative or run past the body", iRecords);
		x.Skip(size_t(iRecords) * kuSkippedRecordBytes);
	}
	if (iVersion >= 2)
		x.SkipString();
	if (iVersion >= 3)
		x.ReadBool();
	if (!x.Ok())
		return x.Refuse("its body is cut short");
	Kelvo_Sound_Event_Handler& rxStore = Kelvo_Sound_Event_Storage::s_xHandler;
	if (rxStore.FindSample(Kelvo_GetHashID(acName)))
		return x.Refuse("a sample named \"%s\" is loaded already", acName);
	Kelvo_Sound_Sample* pxSample = new (std::nothrow) Kelvo_Sound_Sample(acName);
	// Nothing here adds the sample to the store, so its constructor has to; finding this very
	// pointer under its hash confirms that.
	if (!pxSample || rxStore.FindSample(pxSample->m_uHashID) != pxSample)
	{
		delete pxSample;
		return x.Refuse("no memory for the sample \"%s\"", acName);
	}
	// A hash of 0 stands for no sound and is not looked up.
	pxSample->m_eSoundID = uSoundHash != 0 ? Kelvo_Sound_System::GetSoundIDFromHash(uSoundHash) : u32(KELVO_SID_NO_SOUND);
	pxSample->m_fPitch = fPitch;
	pxSample->m_fVolume = fVolume;
	pxSample->m_bLooping = bLooping;
	return true;
}
