/*
 * Reads start points in three record layouts, saves them in the newest, and has the player class
 * make a character for each one registered. Loading only fills in the fields and the registry; the
 * characters come from a later call to CreatePlayers, so the start points must be loaded before
 * it.
 */
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_StartPoint.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

namespace
{
Kelvo_Entity_Server* CreateStartPoint(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_StartPoint::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_StartPoint::CLASSIFICATION,
							  CreateStartPoint);

const char* const Vand_ServerEntity_StartPoint::kszDefaultPlayerBlueprint = "player_jorv";
const u32 Vand_ServerEntity_StartPoint::kuDefaultPlayerBlueprintHashID = Kelvo_GetHashID(kszDefaultPlayerBlueprint);
Kelvo_Hashed_List<Vand_ServerEntity_StartPoint> Vand_ServerEntity_StartPoint::s_xList(kuHashSize);

// Hashes the name directly, so a start point built during static initialisation does not depend on
// kuDefaultPlayerBlueprintHashID being set already.
Vand_ServerEntity_StartPoint::Vand_ServerEntity_StartPoint(u32 uGuid)
	: Kelvo_ServerEntity_StartPoint(uGuid),
	  m_uPlayerBlueprintHashID(Kelvo_GetHashID(kszDefaultPlayerBlueprint))
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_StartPoint::~Vand_ServerEntity_StartPoint() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_StartPoint::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxStartPoint = new Vand_ServerEntity_StartPoint(rxData.GetGuid());
	pxStartPoint->m_xSource = rxData.GetSource();
	pxStartPoint->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxStartPoint;
}

void Vand_ServerEntity_StartPoint::CreatePlayers()
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_StartPoint> xIt(s_xList); !xIt.Done(); xIt.Next())
		Vand_ServerEntity_Player::CreateAtStartPoint(xIt.GetCurrent());
}

void Vand_ServerEntity_StartPoint::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	Kelvo_ServerEntity_StartPoint::InitialiseFromChunkBuffer(rxCursor);
	// A version 5 record ends here and keeps the defaults; reading on would take bytes that are
	// not part of it.
	if (rxCursor.Failed() || uVersion < kuFirstIndexedVersion)
		return;
	// Held in locals until the whole tail has been read, so a record cut short cannot leave a new
	// index beside an old blueprint.
	u16 usPlayerIndex, usClassification;
	if (uVersion == kuFirstIndexedVersion)
	{
		// Version 6 stores the classification first, version 7 the index first. A word of
		// 0x00008009 gives class 0x8009; a next word of 0x80000000 gives index 0, and 0 gives
		// index 1.
		usClassification = u16(rxCursor.ReadU32() & 0xFFFFu);
		usPlayerIndex = (rxCursor.ReadU32() & kuVersion6PlayerZero) ? 0 : 1;
	}
	else
	{
		usPlayerIndex = rxCursor.ReadU16();
		usClassification = rxCursor.ReadU16();
	}
	const u32 uBlueprintHash = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	m_usPlayerIndex = usPlayerIndex;
	m_usCharacterClassification = usClassification;
	m_uPlayerBlueprintHashID = uBlueprintHash;
}

void Vand_ServerEntity_StartPoint::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The version word is always 7, so the tail below must stay in the version 7 layout, even for
	// a start point loaded from an older record.
	rxStream << kuGameVersion;
	Kelvo_ServerEntity_StartPoint::WriteToChunkStream(rxStream);
	rxStream << m_usPlayerIndex << m_usCharacterClassification << m_uPlayerBlueprintHashID;
}
