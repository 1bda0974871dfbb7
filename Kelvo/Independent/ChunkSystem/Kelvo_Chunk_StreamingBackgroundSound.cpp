/*
 * Loads the level's default ambience and its zones in two stages. The chunk is first decoded
 * through a bounded cursor into local records and a locally owned box tree, and each check that
 * can refuse it happens there. Only then are the sound system's default, flags and zones written,
 * so a refusal has nothing to undo. The version decides which words are present, and fields
 * missing from older versions get fixed values.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StreamingBackgroundSound.h"

#include <memory>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_StreamingBackgroundSound, KELVO_CHUNK_STREAMINGBACKGROUNDSOUND);

namespace
{
typedef Kelvo_StreamingBackgroundSound_System SBS;

struct ZoneRecord
{
	char m_acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	f32 m_fVolume;
	Kelvo_Bounding_Box m_xInner, m_xOuter;
	Kelvo_Quat m_xOrient;
	u32 m_uMixer;
};

// The fewest bytes of a zone in the version: its words and an empty name.
u32 LeastZoneBytes(s32 iVersion)
{
	// Version 0 gives 4 + 4 + 24 + 24 + 4 = 60 bytes and version 5 gives 4 + 24 + 24 + 16 + 4 + 4
	// + 4 = 80. A new field in the zone loop must be added here too.
	return (iVersion == 0 ? 4 : 0) + 4 + 24 + 24 + (iVersion >= 2 ? 16 : 0) + (iVersion >= 4 ? 4 : 0) +
		   (iVersion >= 5 ? 4 : 0) + 4;
}
} // namespace

bool Kelvo_Chunk_StreamingBackgroundSound::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SBSN");
	if (SBS::s_iNumberOfSounds > 0)
		return x.Refuse("the level's ambience zones are loaded already");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > 5)
		return x.Refuse("version %d is not read", iVersion);
	const u32 uDefaults = iVersion >= 5 ? x.ReadU32() : 1;
	// Ok is tested first so that a failed read is reported below as a cut-short chunk, not as a
	// wrong count.
	if (x.Ok() && uDefaults != 1)
		return x.Refuse("its default count is %u, not 1", uDefaults);
	const f32 fDefaultVolume = x.ReadF32();
	char acDefault[Kelvo_SoundChunk_Cursor::kuNameSize];
	x.ReadName(acDefault);
	const u32 uDefaultMixer = iVersion >= 4 ? x.ReadU32() : 0;
	const s32 iZones = m_iNumberOfSounds;
	if (!x.Ok())
		return x.Refuse("its default ambience is cut short");
	// Bounds the count before the vector is sized by it. The product needs 64 bits: 54,000,000
	// zones of 80 bytes are 4,320,000,000, which would wrap in 32. Longer names can still overrun,
	// which the check after the loop catches.
	if (iZones < 0 || u64(iZones) * LeastZoneBytes(iVersion) > x.Remaining())
		return x.Refuse("its %d zones are negative or run past the chunk", iZones);
	std::vector<ZoneRecord> axZones(static_cast<size_t>(iZones));
	for (ZoneRecord& r : axZones)
	{
		if (iVersion == 0)
			x.Skip(4);
		r.m_fVolume = x.ReadF32();
		r.m_xInner = x.ReadBox();
		r.m_xOuter = x.ReadBox();
		// Zones older than version 2 have no orientation and get the identity rotation.
		r.m_xOrient = iVersion >= 2 ? x.ReadQuat() : Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
		r.m_uMixer = iVersion >= 4 ? x.ReadU32() : 0;
		if (iVersion >= 5)
			x.Skip(4);
		x.ReadName(r.m_acName);
	}
	if (!x.Ok())
		return x.Refuse("its zones are cut short");
	// Owns the tree until SetZones, so a refused tree is freed on return; it stays null when there
	// are no zones.
	std::unique_ptr<Kelvo_AABB_Tree> pxTree;
	if (iZones > 0)
	{
		pxTree = std::make_unique<Kelvo_AABB_Tree>();
		if (!pxTree->ReadFromChunkStream(x.Cursor(), u32(iZones), x.BodyStart()))
			return x.Refuse("its box tree over %d zones is bad", iZones);
	}

	// No return lies between this push and its pop, so the resource stack stays balanced; new
	// checks belong above it.
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_STREAMING_BACKGROUND_SOUND);
	Kelvo_DefaultStreamingBackgroundSound& rxDefault = SBS::s_xDefaultSound;
	rxDefault.m_fVolume = fDefaultVolume;
	// An empty name is stored as a null filename with hash 0.
	rxDefault.m_xFilename = acDefault[0] ? acDefault : nullptr;
	rxDefault.m_uFilenameHash = acDefault[0] ? Kelvo_GetHashID(acDefault) : 0;
	rxDefault.m_uMixer = uDefaultMixer;
	SBS::s_uFlags = iVersion >= 3 ? u32(m_uSBSFlags) : 0;
	Kelvo_StreamingBackgroundSound* pxSounds = iZones ? new Kelvo_StreamingBackgroundSound[size_t(iZones)] : nullptr;
	for (s32 i = 0; i < iZones; ++i)
	{
		const ZoneRecord& r = axZones[size_t(i)];
		Kelvo_StreamingBackgroundSound& rxZone = pxSounds[i];
		rxZone.m_xFilename = r.m_acName[0] ? r.m_acName : nullptr;
		rxZone.m_uFilenameHash = r.m_acName[0] ? Kelvo_GetHashID(r.m_acName) : 0;
		rxZone.m_fVolume = r.m_fVolume;
		rxZone.m_xInnerBox = r.m_xInner;
		rxZone.m_xOuterBox = r.m_xOuter;
		rxZone.m_xOrient = r.m_xOrient;
		rxZone.m_uMixer = r.m_uMixer;
	}
	// The zones are filled in before this call, and release gives up the tree; with no zones both
	// pointers are null.
	SBS::SetZones(pxSounds, iZones, pxTree.release());
	Kelvo_ResourceAllocator::PopResource();
	return true;
}
