/*
 * Assembles object records in layers, each with a version number of its own. The base record sits
 * innermost; the game, actor and NPC layers each put their version word in front of the inner
 * bytes and their fields behind them, so the version words pile up at the front. Pieces are joined
 * without lengths or separators, so every size follows from the versions and counts alone. A
 * physics block, where there is one, comes before everything else.
 */
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
void WriteEvents(Tool_ChunkWriter& rxOut, const std::vector<Tool_EntityChunkWriter::Event>& axEvents)
{
	rxOut.U32(static_cast<u32>(axEvents.size()));
	for (const Tool_EntityChunkWriter::Event& rxEvent : axEvents)
		rxOut.U16(rxEvent.m_usEventID).U16(rxEvent.m_usMessageBlockID);
}

// Takes the first part by value, so that it appends to its own copy and leaves the caller's bytes
// alone.
std::vector<u8> Joined(std::vector<u8> aucFirst, const std::vector<u8>& aucSecond)
{
	aucFirst.insert(aucFirst.end(), aucSecond.begin(), aucSecond.end());
	return aucFirst;
}
} // namespace

std::vector<u8> Tool_PhysicalObjectWriter::WritePhysicsBlock(const PhysicsBlock& rxBlock)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxBlock.m_uVersion);
	// Each version keeps the fields of the one before: 4 bytes at version 1, 8 at 2, 32 at 3 and
	// 36 at 4.
	if (rxBlock.m_uVersion >= 2)
		xOut.U32(rxBlock.m_uType);
	if (rxBlock.m_uVersion >= 3)
		xOut.S32(rxBlock.m_iProxy)
			.F32(rxBlock.m_fGravityScale)
			.F32(rxBlock.m_fElasticity)
			.F32(rxBlock.m_fFriction)
			.F32(rxBlock.m_fDrag)
			.F32(rxBlock.m_fInvMass);
	if (rxBlock.m_uVersion >= 4)
		xOut.F32(rxBlock.m_fAngularDrag);
	return xOut.Body();
}

// WriteRecord picks the end of the fixed fields by this size: 72 adds nothing, 76 the animation's
// end time, and 84 three zero floats. The version word, server head, events and links are not
// counted.
u32 Tool_PhysicalObjectWriter::RecordSize(u32 uVersion)
{
	if (uVersion == 11)
		return 84;
	return uVersion >= 14 ? 76 : 72;
}

std::vector<u8> Tool_PhysicalObjectWriter::WriteRecord(u32 uVersion, const Record& rxRecord)
{
	Tool_ChunkWriter xOut;
	xOut.U32(uVersion);
	// The events are written once in any version: here in the server head from 15, or after the
	// fixed fields up to 14.
	if (uVersion >= 15)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxRecord.m_axEvents);
	for (f32 f : rxRecord.m_afPosition)
		xOut.F32(f);
	for (f32 f : rxRecord.m_afOrientation)
		xOut.F32(f);
	xOut.F32(rxRecord.m_fHealth).U32(rxRecord.m_uFileID).U32(rxRecord.m_uSkinID).U32(rxRecord.m_uAnimID);
	xOut.U32(rxRecord.m_uAnimFileID).S32(rxRecord.m_iAnimFlags).S32(rxRecord.m_iBBIndex).U32(rxRecord.m_uFlags);
	xOut.U32(rxRecord.m_uPhysicalObjectFlags).F32(rxRecord.m_fAnimTimer).S16(rxRecord.m_sTextureAnimationSpeed);
	const bool bLinks = uVersion >= 13;
	// Below version 13 no links follow, so the count must be 0 even when some are given. From 13
	// it is one byte, which allows at most 255 links.
	xOut.U8(rxRecord.m_ucTextureAnimationSequence).U8(bLinks ? static_cast<u8>(rxRecord.m_axLinks.size()) : 0);
	if (RecordSize(uVersion) == 76)
		xOut.F32(rxRecord.m_fAnimEndTime);
	else if (RecordSize(uVersion) == 84)
		xOut.F32(0.0f).F32(0.0f).F32(0.0f);
	if (uVersion <= 14)
		WriteEvents(xOut, rxRecord.m_axEvents);
	if (bLinks)
		for (const Link& rxLink : rxRecord.m_axLinks)
			xOut.U16(rxLink.m_usWaypoint).U16(rxLink.m_usConnection);
	return xOut.Body();
}

std::vector<u8> Tool_PhysicalObjectWriter::WritePhysicsObject(const PhysicsBlock& rxBlock, u32 uVersion, const Record& rxRecord)
{
	return Joined(WritePhysicsBlock(rxBlock), WriteRecord(uVersion, rxRecord));
}

std::vector<u8> Tool_PhysicalObjectWriter::WriteGameRecord(u32 uGameVersion, const GameRecord& rxGame, u32 uVersion,
														   const Record& rxRecord)
{
	// Two writers are needed because the base record goes between the game version and the game
	// fields.
	Tool_ChunkWriter xVersion, xGame;
	xVersion.U32(uGameVersion);
	xGame.U32(rxGame.m_uFlags);
	if (uGameVersion >= 1)
		xGame.U32(rxGame.m_uResistance);
	if (uGameVersion >= 17)
		xGame.F32(rxGame.m_fInitialHealth);
	return Joined(Joined(xVersion.Body(), WriteRecord(uVersion, rxRecord)), xGame.Body());
}

std::vector<u8> Tool_PhysicalObjectWriter::WriteActorRecord(u32 uActorVersion, const ActorRecord& rxActor, u32 uGameVersion,
															const GameRecord& rxGame, u32 uVersion, const Record& rxRecord)
{
	Tool_ChunkWriter xVersion, xActor;
	xVersion.U32(uActorVersion);
	// Outside versions 5 to 7 the brain and the actor's own fields are left out, and the record is
	// the version word and the game record.
	if (uActorVersion >= 5 && uActorVersion <= 7)
	{
		xActor.U32(rxActor.m_uBlueprintHash);
		xActor.U32(rxActor.m_uChunkedFlags);
		xActor.U32(rxActor.m_uBehaviourManager);
		if (uActorVersion >= 6)
			xActor.F32(rxActor.m_fStunTimer);
		// The brain's ready-made bytes go between the game record and the blueprint hash.
		return Joined(Joined(xVersion.Body(), WriteGameRecord(uGameVersion, rxGame, uVersion, rxRecord)),
					  Joined(rxActor.m_aucBrain, xActor.Body()));
	}
	return Joined(xVersion.Body(), WriteGameRecord(uGameVersion, rxGame, uVersion, rxRecord));
}

// The actor's bytes are inserted unchanged, so they must already hold their own version words. At
// version 0 or below no pain sound follows them.
std::vector<u8> Tool_PhysicalObjectWriter::WriteNPCRecord(s32 iVersion, u32 uPainSound, const std::vector<u8>& aucActor)
{
	Tool_ChunkWriter xVersion, xPain;
	xVersion.U32(u32(iVersion));
	if (iVersion > 0)
		xPain.U32(uPainSound);
	return Joined(Joined(xVersion.Body(), aucActor), xPain.Body());
}

std::vector<u8> Tool_PhysicalObjectWriter::WriteGamePhysicsObject(const PhysicsBlock& rxBlock, u32 uGameVersion,
																  const GameRecord& rxGame, u32 uVersion, const Record& rxRecord)
{
	return Joined(WritePhysicsBlock(rxBlock), WriteGameRecord(uGameVersion, rxGame, uVersion, rxRecord));
}
