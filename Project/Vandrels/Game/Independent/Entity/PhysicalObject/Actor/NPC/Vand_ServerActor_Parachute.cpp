/*
 * Adds a course distance and a player proximity event to an ordinary NPC, along with its
 * registration and its record. The registered creator leads from the classification to
 * CreateFromChunkBuffer, which constructs the entity and then reads its record into it.
 * Construction and destruction keep s_xList in step with the living parachutists. Update does its
 * own work first and then hands over to the NPC's update, so distance and event use the position
 * from before that update.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Parachute.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Kelvo_Hashed_List<Vand_ServerActor_Parachute> Vand_ServerActor_Parachute::s_xList(Vand_ServerActor_Parachute::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateParachute(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_Parachute::CreateFromChunkBuffer(rxData); }

// The first player in the list under human control; none when there is no such player.
const Vand_ClientEntity_Player* FirstHumanPlayer()
{
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->IsActive())
			return xIt.GetCurrent();
	return nullptr;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_Parachute::CLASSIFICATION,
							  CreateParachute);

// The entity and physical object classes are virtual bases, so this most derived constructor must
// initialise them itself; what the NPC's constructor passes to them is ignored.
Vand_ServerActor_Parachute::Vand_ServerActor_Parachute(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerActor_Parachute::~Vand_ServerActor_Parachute() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerActor_Parachute::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxParachute = new Vand_ServerActor_Parachute(rxData.GetGuid());
	pxParachute->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxParachute;
}

// A record too short for the version word leaves the NPC part unread.
void Vand_ServerActor_Parachute::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The version word: whatever it holds, the layout is the same.
	if (!rxCursor.Skip(sizeof(u32)))
		return;
	Vand_ServerActor_NPC::InitialiseFromChunkBuffer(rxCursor);
}

void Vand_ServerActor_Parachute::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The cast fixes the width at the four bytes that reading skips.
	rxStream << u32(0);
	Vand_ServerActor_NPC::WriteToChunkStream(rxStream);
}

void Vand_ServerActor_Parachute::Update()
{
	const Kelvo_Vector_3 xPosition = GetPosition();
	// An X of -900 gives 0 and an X of -400 gives 500.
	m_fParachuteGroundDistance = xPosition.x + kfCourseStart;
	if (const Vand_ClientEntity_Player* pxPlayer = FirstHumanPlayer())
	{
		const Kelvo_Vector_3 xOffset = pxPlayer->GetPlayerPosition() - xPosition;
		// A box, not a sphere: an offset of (2, 2, 2) counts although it is about 3.5 away, while
		// (2.1, 0, 0) does not.
		if (std::fabs(xOffset.x) <= kfPlayerReach && std::fabs(xOffset.y) <= kfPlayerReach && std::fabs(xOffset.z) <= kfPlayerReach)
			SendMessagesForEvent(kiEventPlayerReached);
	}
	Vand_ServerActor_NPC::Update();
}
