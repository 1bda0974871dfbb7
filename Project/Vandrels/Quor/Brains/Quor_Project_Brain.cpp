/*
 * Gives a server-side character its decisions: behaviours are built from a factory table into a
 * shared pool, and the one on top of the stack is the one that messages and orders reach.
 * HandleMessage sorts what arrives between this brain, the top behaviour, the knowledge system and
 * the base brain. Knowledge is refreshed by a scheduler, while the per-frame update lets the
 * client twin's animation move the actor and then runs the tactical system. The static pool comes
 * first: DetermineLargestBehaviourSize, then InitialiseMempools, and only then can a behaviour be
 * made.
 */
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Callback_Float.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Concurrent.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_OneOf.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Random.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Sequential.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_BuddyAI.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Castwell.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dash.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Dorvenna.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Eat.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_EatingContestant.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_FollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Gamescene.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Grumbol.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Guard.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Investigate.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobAction.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobFollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobGetTo.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Morvantides.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Ranged.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_RoVerezo.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_ZazizadoDed.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_SearchFor_Food.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"

// Stays 0 until DetermineLargestBehaviourSize has run; InitialiseMempools takes its block size
// from here.
u32 Quor_Project_Brain::s_uLargestBehaviourSize = 0;
// One pool shared by the brains. While it is null CreateBehaviour makes nothing.
Kelvo_Mempool* Quor_Project_Brain::s_pxBehaviourMempool = nullptr;

namespace
{
// Stands for no GUID at all: no actor, no start node, no guard zone, or no leader named.
constexpr u32 kuNoGuid = 999;
constexpr u32 kuLeaderMetaGuid = 2023; // the fourth character type's player

// A row of the factory: the type, the class's size and how to build it in a block.
struct FactoryRow
{
	u32 m_uType;
	u32 m_uSize;
	// A constructor has no address to store, so each row points to the Build instance for its
	// class.
	Quor_Behaviour* (*m_pfnBuild)(void* pBlock, Quor_Project_Brain* pxBrain);
};

// Placement new: the object lives in a pool block, so it must be ended by DestroyBehaviour and
// never by delete.
template <class T> Quor_Behaviour* Build(void* pBlock, Quor_Project_Brain* pxBrain) { return new (pBlock) T(pxBrain); }
// The size is taken from the class itself, so a class that grows also raises the pool's block size
// without an edit here.
template <class T> constexpr FactoryRow Row(u32 uType) { return {uType, u32(sizeof(T)), &Build<T>}; }

// A behaviour class needs a row here both to be created and to be counted in the block size. Type
// numbers must be unique, because the search stops at the first match.
constexpr FactoryRow kaxFactory[] = {
	Row<Quor_Behaviour_Manager_Sequential>(1),
	Row<Quor_Behaviour_Manager_OneOf>(2),
	Row<Quor_Behaviour_Manager_Random>(3),
	Row<Quor_Behaviour_Manager_Concurrent>(4),
	Row<Quor_Project_Behaviour_Gamescene>(5),
	Row<Quor_Project_Behaviour_Melee>(1000),
	Row<Quor_Project_Behaviour_Shared_GetAwayFromPosition>(1001),
	Row<Quor_Project_Behaviour_Shared_GetToNewGuardPoint>(1002),
	Row<Quor_Project_Behaviour_Shared_GetToPosition>(1003),
	Row<Quor_Project_Behaviour_Guard>(1004),
	Row<Quor_Project_Behaviour_Investigate>(1005),
	Row<Quor_Project_Behaviour_BuddyAI>(1006),
	Row<Quor_Project_Behaviour_FollowActor>(1007),
	Row<Quor_Project_Behaviour_Eat>(1008),
	Row<Quor_Project_Behaviour_EatingContestant>(1009),
	Row<Quor_Project_Behaviour_SearchFor_Food>(1010),
	Row<Quor_Project_BehaviourManager_Grunt>(1011),
	Row<Quor_Project_Behaviour_Shared_Dazed>(1012),
	Row<Quor_Project_Behaviour_MobAction>(1013),
	Row<Quor_Project_Behaviour_Grumbol>(1014),
	Row<Quor_Project_Behaviour_Ranged>(1015),
	Row<Quor_Project_Behaviour_ZazizadoDed>(1016),
	Row<Quor_Project_Behaviour_MobGetTo>(1017),
	Row<Quor_Project_Behaviour_Dorvenna>(1018),
	Row<Quor_Project_Behaviour_RoVerezo>(1019),
	Row<Quor_Project_Behaviour_Castwell>(1020),
	Row<Quor_Project_Behaviour_Morvantides>(1021),
	Row<Quor_Project_Behaviour_MobFollowActor>(1022),
	Row<Quor_Project_Behaviour_Dash>(1023),
};

// Linear search over the table: 1004 finds the guard row, while 6 has no row and gives null.
const FactoryRow* FindRow(u32 uType)
{
	for (const FactoryRow& rxRow : kaxFactory)
		if (rxRow.m_uType == uType)
			return &rxRow;
	return nullptr;
}

// Null for a null pointer and for a behaviour that is not a game behaviour, so callers test the
// result once for both cases.
Quor_Project_Behaviour* AsGameBehaviour(Quor_Behaviour* pxBehaviour) { return dynamic_cast<Quor_Project_Behaviour*>(pxBehaviour); }
} // namespace

// Without an actor the owner GUID becomes 999. Both systems receive the brain while it is still
// being constructed; the knowledge system is started later, in Initialise.
Quor_Project_Brain::Quor_Project_Brain(Vand_ServerEntity_Actor* pxActor)
	: Quor_Brain(pxActor ? pxActor->GetGuid() : kuNoGuid), m_pxMyServerActor(pxActor)
{
	m_pxTacticalSystem = new Quor_Project_Tactical_System(this);
	m_pxKnowledgeSystem = new Quor_Project_Knowledge_System(this);
}

Quor_Project_Brain::~Quor_Project_Brain()
{
	// Deleted in the reverse of the order they were made in, and before the base brain's own
	// destructor runs.
	delete m_pxKnowledgeSystem;
	delete m_pxTacticalSystem;
}

void Quor_Project_Brain::DetermineLargestBehaviourSize()
{
	// Starts from the framework's own largest size and raises it row by row. If the core gives 200
	// and the rows go up to 320, every block will be 320 bytes, so a block fits whichever type is
	// asked for.
	u32 uLargest = GetLargestCoreBehaviourSize();
	for (const FactoryRow& rxRow : kaxFactory)
		uLargest = std::max(uLargest, rxRow.m_uSize);
	s_uLargestBehaviourSize = uLargest;
}

void Quor_Project_Brain::InitialiseMempools()
{
	// A repeated call keeps the existing pool, since behaviours may be living in it. The block
	// size is fixed at this moment, so the largest size must already be known.
	if (!s_pxBehaviourMempool)
		s_pxBehaviourMempool = new Kelvo_Mempool(int(s_uLargestBehaviourSize), kiPoolBlocks);
}

void Quor_Project_Brain::ShutdownMempools()
{
	// Behaviours must be destroyed before this, as their memory belongs to the pool and
	// DestroyBehaviour hands blocks back to it.
	delete s_pxBehaviourMempool;
	// Null again, so that CreateBehaviour refuses and a later InitialiseMempools can make a new
	// pool.
	s_pxBehaviourMempool = nullptr;
}

// The type is looked up before a block is taken, so that an unknown type leaves the pool as it was.
Quor_Behaviour* Quor_Project_Brain::CreateBehaviour(unsigned int uType, const Kelvo_Message* pxMessage)
{
	const FactoryRow* pxRow = FindRow(uType);
	if (!pxRow || !s_pxBehaviourMempool)
		return nullptr;
	void* pBlock = s_pxBehaviourMempool->Allocate();
	// A pool with no block left gives the same null as an unknown type, so callers have one
	// failure to check.
	if (!pBlock)
		return nullptr;
	Quor_Behaviour* pxBehaviour = pxRow->m_pfnBuild(pBlock, this);
	// The creation message is delivered here, before the behaviour is pushed or linked, with true
	// marking it as such; messages to a running behaviour pass false. The answer is not looked at,
	// so the behaviour is returned either way.
	if (pxMessage)
		pxBehaviour->DoHandleMessage(pxMessage, true);
	return pxBehaviour;
}

void Quor_Project_Brain::DestroyBehaviour(Quor_Behaviour*& rpxBehaviour)
{
	// Null is accepted, so a caller need not check first.
	if (!rpxBehaviour)
		return;
	// The destructor is virtual, so this ends the whole derived object. It has to run before Free,
	// while the block still belongs to the object.
	rpxBehaviour->~Quor_Behaviour();
	s_pxBehaviourMempool->Free(rpxBehaviour);
	// The caller's own pointer is cleared through the reference, so it cannot be used or freed a
	// second time.
	rpxBehaviour = nullptr;
}

void Quor_Project_Brain::Initialise()
{
	Quor_Brain::Initialise();
	m_pxKnowledgeSystem->Initialise();
}

void Quor_Project_Brain::Shutdown()
{
	Quor_Brain::Shutdown();
	// Only shut down here; the knowledge system object itself lives until the brain's destructor.
	m_pxKnowledgeSystem->Shutdown();
}

void Quor_Project_Brain::RegisterCallbacks()
{
	Quor_Brain::RegisterCallbacks();
	// A negative handle means not registered. Without the test a second call would overwrite the
	// handle, and the first registration could no longer be removed.
	if (m_iKnowledgeUpdateHandle < 0)
	{
		const Kelvo_Callback_Float<Quor_Project_Brain> xCallback(this, &Quor_Project_Brain::DoKnowledgeUpdate);
		m_iKnowledgeUpdateHandle =
			Quor_System::s_xKnowledgeUpdateScheduler.RegisterCallback(kfKnowledgeUpdatePeriod, &xCallback);
	}
}

void Quor_Project_Brain::UnregisterCallbacks()
{
	Quor_Brain::UnregisterCallbacks();
	if (m_iKnowledgeUpdateHandle >= 0)
	{
		Quor_System::s_xKnowledgeUpdateScheduler.UnregisterCallback(m_iKnowledgeUpdateHandle);
		// Back to the unregistered mark, so that RegisterCallbacks can register again.
		m_iKnowledgeUpdateHandle = -1;
	}
}

// Not held back by the brain's active or paused bits: only unregistering stops it.
void Quor_Project_Brain::UpdateKnowledge(float fTimeslice) { m_pxKnowledgeSystem->Update(fTimeslice); }

void Quor_Project_Brain::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	rxBlueprint.GetFloatParameter(kuParamMeleeBlockChance, m_fMeleeBlockChance);
	rxBlueprint.GetFloatParameter(kuParamRangedBlockChance, m_fRangedBlockChance);
	m_pxKnowledgeSystem->InitialiseFromBlueprint(rxBlueprint);
	// The stack is emptied, so the next PostLoadInitialise finds no first behaviour and makes the
	// actor's own manager.
	DestroyAllBehaviours();
}

void Quor_Project_Brain::CreateAndPush(u32 uType, const Kelvo_Message* pxMessage)
{
	Quor_Behaviour* pxBehaviour = CreateBehaviour(uType, pxMessage);
	// A behaviour the stack refuses has no other owner, so it goes straight back to the pool;
	// otherwise its block would stay taken.
	if (pxBehaviour && !PushBehaviour(pxBehaviour))
		DestroyBehaviour(pxBehaviour);
}

void Quor_Project_Brain::PostLoadInitialise()
{
	// HandleActivate calls this after it has activated the brain and cleared the pause; on a brain
	// that is inactive or paused nothing happens.
	if (!IsActive() || IsPaused())
		return;
	// A stack that already holds something, such as one read from a save, is kept. A manager type
	// of 0 means the actor has none.
	if (!m_pxFirstBehaviour && m_pxMyServerActor && m_pxMyServerActor->m_uBehaviourManager != 0)
		CreateAndPush(m_pxMyServerActor->m_uBehaviourManager, nullptr);
	// The start node is where the character starts the level; a loaded save holds where it has got to
	// since (its gamescene behaviour with its place on it, or the free AI it was handed to).
	if (m_uStartGamesceneNode != kuNoGuid && !Quor_System::s_bLoadingSave)
	{
		const Quor_Msg_Gamescene_Teleport_To_Node xData{0u, m_uStartGamesceneNode};
		if (Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(MSG_GAMESCENE_TELEPORT_TO_NODE, sizeof(xData), 0, &xData))
		{
			// Handled on the spot rather than sent, so the message still belongs to this function
			// and is destroyed here.
			DoHandleMessage(pxMessage);
			Kelvo_Network::DestroyMessage(pxMessage);
		}
	}
	m_pxTacticalSystem->SetUseCharAvoid(true);
}

void Quor_Project_Brain::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order written here is the order ReadFromChunkStream relies on: version, base brain,
	// start node, guard zone, knowledge, tactical system. A change to it needs a new version
	// number.
	rxStream << kiGameRecordVersion;
	Quor_Brain::WriteToChunkStream(rxStream);
	rxStream << m_uStartGamesceneNode << m_uCurrentGuardZone;
	m_pxKnowledgeSystem->WriteToChunkStream(rxStream);
	m_pxTacticalSystem->WriteToChunkStream(rxStream);
}

void Quor_Project_Brain::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// Starts at an invalid value, so a read that leaves it untouched is turned away by the range
	// check below.
	s32 iVersion = -1;
	rxStream >> iVersion;
	// The base brain's data follows the version directly in the stream, so it is read before the
	// version is judged.
	Quor_Brain::ReadFromChunkStream(rxStream);
	// After a failed read or with an unknown version the rest is left unread, and the remaining
	// members keep the values they had.
	if (rxStream.HasReadFailed() || iVersion < 0 || iVersion > kiGameRecordVersion)
		return;
	// Older records hold fewer fields. Version 1, for example, has the base, knowledge and
	// tactical data but neither start node nor guard zone, which then keep their present values;
	// version 0 lacks the knowledge as well.
	if (iVersion >= 2)
		rxStream >> m_uStartGamesceneNode;
	if (iVersion == 3)
		rxStream >> m_uCurrentGuardZone;
	if (iVersion >= 1)
		m_pxKnowledgeSystem->ReadFromChunkStream(rxStream);
	m_pxTacticalSystem->ReadFromChunkStream(rxStream);
}

void Quor_Project_Brain::HandleActivate(const Kelvo_Message* pxMessage)
{
	// A second activation is ignored, so the first behaviour is not activated twice.
	if (IsActive())
		return;
	// The base brain has to take the message first and the pause has to be cleared, because
	// PostLoadInitialise does nothing on an inactive or paused brain.
	Quor_Brain::HandleMessage(pxMessage);
	SetFlag(kuPaused, false);
	// With an empty stack the character starts from its actor's manager and start node. Otherwise
	// the kept behaviour resumes, and the character is not sent to its start node again.
	if (!m_pxFirstBehaviour)
		PostLoadInitialise();
	else
		m_pxFirstBehaviour->DoActivate();
}

void Quor_Project_Brain::TeleportToNode(const Kelvo_Message* pxMessage) const
{
	const Quor_Msg_Gamescene_Teleport_To_Node* pxData = pxMessage->GetPayload<Quor_Msg_Gamescene_Teleport_To_Node>();
	const Kelvo_ServerNode_GamesceneNode* pxNode =
		pxData ? Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxData->m_uNodeGuid) : nullptr;
	// Covers both a message without a payload and a GUID that matches no node.
	if (!pxNode)
		return;
	// The node keeps its orientation as Euler angles, while the teleport message carries a
	// quaternion.
	Kelvo_Quat xOrientation;
	xOrientation.FromEuler(pxNode->m_xOrientation);
	Kelvo_MsgData_PhysicalObject_Teleport xData;
	xData.m_xPosition.Set(pxNode->GetPosition());
	xData.m_xOrientation.Set(xOrientation);
	SendToOwner(MSG_TELEPORT, &xData, sizeof(xData));
}

// Posts a message from the owner to itself. The caller's uSize must be the full size of what pData
// points to, as that many bytes are copied.
void Quor_Project_Brain::SendToOwner(u16 usMsgID, const void* pData, u32 uSize) const
{
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
	if (!pxMessage)
		return;
	std::memcpy(pxMessage->GetData(), pData, uSize);
	pxMessage->SetToGuid(m_uOwnerGuid);
	pxMessage->SetFromGuid(m_uOwnerGuid);
	pxMessage->UseGuaranteedDelivery();
	// The message is not touched after this call, unlike the locally handled ones, which their
	// makers destroy.
	Kelvo_Network::Send(pxMessage, true, true);
}

void Quor_Project_Brain::FollowActor(const Kelvo_Message* pxMessage)
{
	const Quor_Msg_Create_Behaviour_WithGuid* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>();
	if (!m_pxFirstBehaviour || !pxData)
		return;
	// The first mob follow from the top down takes the GUID as the actor it follows.
	for (Quor_Behaviour* pxRoot = m_pxFirstBehaviour; pxRoot; pxRoot = pxRoot->m_pxStackChild)
		if (pxRoot->GetType() == TYPE_MOB_FOLLOW)
		{
			// The cast relies on the factory: the type number is what ties the object to its
			// class. Mob follows further down the stack keep their own actor.
			static_cast<Quor_Project_Behaviour_MobFollowActor*>(pxRoot)->m_uActorToFollowGuid = pxData->m_uGuid;
			return;
		}
}

bool Quor_Project_Brain::HandleMessage(const Kelvo_Message* pxMessage)
{
	// The switch either settles a message or marks who should see it. Whatever is still unhandled
	// at the end goes to the base brain.
	bool bHandled = false;
	bool bToBehaviours = false;
	bool bToKnowledge = false;
	switch (pxMessage->GetMsgID())
	{
	case MSG_ACTIVATE:
		HandleActivate(pxMessage);
		bHandled = true;
		break;
	case MSG_GAMESCENE_TELEPORT_TO_NODE:
		// Not marked as handled, so the base brain sees this message too.
		TeleportToNode(pxMessage);
		break;
	case MSG_GAMESCENE_ATTRACTOR_PULSE:
		// With attractors ignored the pulse is claimed here and goes no further; otherwise it
		// passes on to the base brain.
		bHandled = HasBrainFlag(kuIgnoreAttractors);
		break;
	case 57:
	case 60:
	case 64:
	case 76:
	case 78:
	case 81:
		// These messages mean something only to a gamescene behaviour on top. With any other top,
		// or none, they are swallowed; one that the gamescene behaviour declines still reaches the
		// base brain.
		bToBehaviours = m_pxFirstBehaviour && m_pxFirstBehaviour->GetType() == Quor_Behaviour::TYPE_GAMESCENE;
		bHandled = !bToBehaviours;
		break;
	case MSG_SWITCH_GUARDZONES:
		// A message without a payload leaves the zone as it was but still counts as handled.
		if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Switch_GuardZones>())
			m_uCurrentGuardZone = pxData->m_uGuardZoneGuid;
		bHandled = true;
		break;
	case MSG_SET_MOVEABLE:
		if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_FlagWord>())
		{
			// Both flags are replaced by each message: 0xC0000000 sets both, while 0x80000000
			// allows moving and clears standing fire.
			SetBrainFlag(kuCanMove, (pxData->m_uFlags & Quor_Msg_FlagWord::kuFirst) != 0);
			SetBrainFlag(kuCanStationaryFire, (pxData->m_uFlags & Quor_Msg_FlagWord::kuSecond) != 0);
		}
		bHandled = true;
		break;
	case MSG_KNOW_ALL_PLAYERS:
		bToKnowledge = true;
		break;
	case MSG_SET_IGNORE_ATTRACTORS:
		if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_FlagWord>())
			SetBrainFlag(kuIgnoreAttractors, (pxData->m_uFlags & Quor_Msg_FlagWord::kuFirst) != 0);
		bHandled = true;
		break;
	case MSG_CREATE_BEHAVIOUR:
		// The whole message is passed along, so the new behaviour can read the GUID and time from
		// it as its creation message.
		if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>())
			CreateAndPush(pxData->m_uBehaviourType, pxMessage);
		// Returns handled even when nothing could be made or pushed, so the base brain does not
		// see the request.
		return true;
	case MSG_MOB_FOLLOW_ACTOR:
		FollowActor(pxMessage);
		return true;
	default:
		break;
	}
	if (bToBehaviours && m_pxFirstBehaviour && m_pxFirstBehaviour->DoHandleMessage(pxMessage, false))
		bHandled = true;
	if (bToKnowledge && m_pxKnowledgeSystem->HandleMessage(pxMessage))
		bHandled = true;
	// The base brain is asked only when nobody above has handled the message.
	return bHandled || Quor_Brain::HandleMessage(pxMessage);
}

// The order message is filled whole: version 0, the mob action's type, the target, time 0. Without
// a top there is no order to take over, and the order is refused.
bool Quor_Project_Brain::HandleMobOrder(u32 uGuid)
{
	// An order for the target already held is refused, so repeating it does not restart an attack
	// in progress.
	if (uGuid == m_uCurrentTargetGuid || !m_pxFirstBehaviour)
		return false;
	const Quor_Msg_Create_Behaviour_WithGuid xData{0u, TYPE_MOB_ACTION, uGuid, 0.0f};
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(MSG_CREATE_BEHAVIOUR, sizeof(xData), 0, nullptr);
	// The message may be null from here on, which is why each later use of it is guarded.
	if (pxMessage)
		*pxMessage->GetPayloadToFill<Quor_Msg_Create_Behaviour_WithGuid>() = xData;
	bool bTaken = false;
	// The action is pushed on top of the follow, which stays beneath it on the stack. Any other
	// top takes the order itself, in place.
	if (m_pxFirstBehaviour->GetType() == TYPE_MOB_FOLLOW)
	{
		Quor_Behaviour* pxAction = CreateBehaviour(TYPE_MOB_ACTION, pxMessage);
		bTaken = PushBehaviour(pxAction);
		// An action that could not be pushed goes back to the pool, and the order counts as
		// refused.
		if (pxAction && !bTaken)
			DestroyBehaviour(pxAction);
	}
	else
	{
		// The reset comes before the message, so that it cannot undo what the new order sets.
		if (Quor_Project_Behaviour* pxTop = AsGameBehaviour(m_pxFirstBehaviour))
			pxTop->ResetState();
		if (pxMessage)
			m_pxFirstBehaviour->DoHandleMessage(pxMessage, false);
		// Taken whatever the behaviour answers, since it has already been reset for this order.
		bTaken = true;
	}
	if (pxMessage)
		Kelvo_Network::DestroyMessage(pxMessage);
	return bTaken;
}

void Quor_Project_Brain::InitialiseMobMember(u32 uLeaderGuid)
{
	// With no leader named (999) the player for the fallback meta GUID leads; when no player is
	// found the member is left as it is.
	Vand_ServerEntity_Player* pxLeader = uLeaderGuid == kuNoGuid
											 ? Vand_ServerEntity_Player::FindPlayerForMetaGUID(kuLeaderMetaGuid)
											 : Vand_ServerEntity_Player::FindPlayer(uLeaderGuid);
	if (!pxLeader)
		return;
	// Posted to the owner instead of calling CreateAndPush directly; the create message carries
	// the leader's GUID for the follow behaviour to read.
	const Quor_Msg_Create_Behaviour_WithGuid xFollow{0u, TYPE_MOB_FOLLOW, pxLeader->GetGuid(), 0.0f};
	SendToOwner(MSG_CREATE_BEHAVIOUR, &xFollow, sizeof(xFollow));
	Quor_Msg_Allegiance xSide;
	// The leader's side and its five reactions are copied as they stand now; a later change to the
	// leader is not carried over by this.
	xSide.m_eAllegiance = pxLeader->m_eAllegiance;
	for (u32 i = 0; i < 5; ++i)
		xSide.m_aeAllegianceReaction[i] = pxLeader->m_aeAllegianceReaction[i];
	SendToOwner(MSG_ALLEGIANCE, &xSide, sizeof(xSide));
	// Without a zone IsTooFarOutsideGuardZone answers false, so the member can follow its leader
	// wherever that leads.
	m_uCurrentGuardZone = kuNoGuid;
}

// A framework manager on top has no state of its own to reset.
void Quor_Project_Brain::ResetBehaviourState()
{
	if (Quor_Project_Behaviour* pxTop = AsGameBehaviour(m_pxFirstBehaviour))
		pxTop->ResetState();
}

// A combo landed on the character makes the melee behaviour among the top's children ready to strike
// back at once: its timer is set to the melee weapon's fire delay.
void Quor_Project_Brain::DoMeleeCombo()
{
	if (!m_pxFirstBehaviour)
		return;
	auto* pxMelee = dynamic_cast<Quor_Project_Behaviour_Melee*>(
		Quor_Behaviour::GetChildWithType(m_pxFirstBehaviour, Quor_Project_Behaviour_Melee::TYPE, false));
	// The fire delay lives in the weapon data of a non-player character, so for any other actor
	// nothing changes.
	const auto* pxNPC = dynamic_cast<const Vand_ServerActor_NPC*>(m_pxMyServerActor);
	if (pxMelee && pxNPC)
		pxMelee->m_fMeleeTimer = pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_MELEE].m_fFireDelay;
}

void Quor_Project_Brain::CreateTouchKnowledge(u32 uSourceGuid, u32 uSourceClassification, f32 fAmount,
											  const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xDirection, u32 uType)
{
	m_pxKnowledgeSystem->CreateTouchKnowledge(uSourceGuid, uSourceClassification, fAmount, xPosition, xDirection, uType);
}

void Quor_Project_Brain::StandStill()
{
	// The flags are assigned, not added, so whatever code animation was requested before is
	// replaced by the idle one.
	m_uCodeAnimFlags = m_pxMyServerActor && m_pxMyServerActor->IsInMob() ? kuCodeAnimMobIdle : kuCodeAnimIdle;
	// Stopped here only when animation drives the character; otherwise the velocity is left as it
	// is.
	if (HasBrainFlag(kuUseAnimMovement))
		SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}

bool Quor_Project_Brain::IsMoveInProgress() const
{
	// The client twin is looked up by DoPerFrameUpdate, so the answer is false until that has
	// found it.
	const Vand_Movement_System* pxMovement = m_pxMyClientActor ? m_pxMyClientActor->GetMovementSystem() : nullptr;
	return pxMovement && pxMovement->IsMoveInProgress();
}

bool Quor_Project_Brain::IsTooFarOutsideGuardZone() const
{
	// No zone means no limit, and so does a GUID whose zone cannot be found: both answer false.
	if (m_uCurrentGuardZone == kuNoGuid || !m_pxMyServerActor)
		return false;
	const Vand_ServerNode_GuardZone* pxZone = Vand_ServerNode_GuardZone::FindGuardZone(m_uCurrentGuardZone);
	return pxZone && pxZone->IsPointTooFarOutsideGuardZone(m_pxMyServerActor->GetPosition(),
														   m_pxMyServerActor->m_fAllowedDistanceFromGuardZone);
}

void Quor_Project_Brain::SetPosition(const Kelvo_Vector_3& xPosition)
{
	if (m_pxMyServerActor)
		m_pxMyServerActor->SetPosition(xPosition);
}

void Quor_Project_Brain::SetLinVelocity(const Kelvo_Vector_3& xVelocity)
{
	if (m_pxMyServerActor)
		m_pxMyServerActor->SetLinVelocity(xVelocity);
}

void Quor_Project_Brain::SetOrientation(const Kelvo_Matrix_3x3& xOrientation)
{
	if (m_pxMyServerActor)
		m_pxMyServerActor->SetOrientation(xOrientation);
}

void Quor_Project_Brain::SetOrientation(const Kelvo_Euler_3& xOrientation)
{
	Kelvo_Matrix_3x3 xMatrix;
	xOrientation.ToMatrix(xMatrix);
	// Goes through the matrix overload, which also deals with a missing actor.
	SetOrientation(xMatrix);
}

void Quor_Project_Brain::GetActorVelocity(Kelvo_Vector_3& rxVelocity) const
{
	// Without an actor or its dynamic object rxVelocity is left untouched, so the caller should
	// set it to a sensible value beforehand.
	if (!m_pxMyServerActor || !m_pxMyServerActor->m_pxDynamicObject)
		return;
	Kelvo_Vector_3 xAngular;
	m_pxMyServerActor->m_pxDynamicObject->GetVelocities(rxVelocity, xAngular);
}

const Kelvo_Matrix_3x3& Quor_Project_Brain::GetActorOrientation() const
{
	// Static because a reference is returned: it has to outlive the call when there is no actor to
	// ask.
	static const Kelvo_Matrix_3x3 s_xIdentity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	return m_pxMyServerActor ? m_pxMyServerActor->GetOrientation() : s_xIdentity;
}

void Quor_Project_Brain::DoPerFrameUpdate(float fTimeslice)
{
	Quor_Brain::DoPerFrameUpdate(fTimeslice);
	// Tested after the base update, which therefore runs even while the brain is paused or
	// inactive.
	if (IsPaused() || !IsActive())
		return;
	// The twin may not be there yet, so the search is repeated on each active frame until it
	// succeeds and the result is then kept.
	if (!m_pxMyClientActor)
		m_pxMyClientActor = Vand_ClientEntity_Actor::FindEntity(m_uOwnerGuid);
	if (m_pxMyClientActor && AnimationDrivesActor())
		MoveByAnimation(fTimeslice);
	// Runs after the animation has set the velocity, and also when there is no client twin.
	m_pxTacticalSystem->PerFrameUpdate(fTimeslice);
}

// A gamescene behaviour on top decides by its own state whatever the flag says: the animation carries
// the character while it walks to a node, and never at a node or along a link, where the gamescene
// places it.
bool Quor_Project_Brain::AnimationDrivesActor() const
{
	if (m_pxFirstBehaviour && m_pxFirstBehaviour->GetType() == Quor_Behaviour::TYPE_GAMESCENE)
	{
		const auto* pxGamescene = dynamic_cast<const Quor_Behaviour_Gamescene*>(m_pxFirstBehaviour);
		return pxGamescene && pxGamescene->IsAttractedToNode();
	}
	return HasBrainFlag(kuUseAnimMovement);
}

// The twin's move places or moves the actor; without one the root velocity of its animation, turned
// into the world, moves it (zero when the animation gives none).
void Quor_Project_Brain::MoveByAnimation(float fTimeslice)
{
	const Vand_Movement_System* pxMovement = m_pxMyClientActor->GetMovementSystem();
	if (pxMovement && pxMovement->GetCurrentMove())
	{
		// A move in progress dictates the facing as well as the motion, so no avoidance steering
		// is added to it.
		m_pxTacticalSystem->RotateToOrientation(pxMovement->GetMoveOrientation(), fTimeslice, -1.0f);
		if (pxMovement->GetCurrentMove()->IsVelocityBased())
			SetLinVelocity(pxMovement->GetMoveVelocity());
		else
		{
			// The velocity is cleared before the actor is placed; a leftover one would carry it
			// away from the position the move sets.
			SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
			SetPosition(pxMovement->GetMovePosition());
		}
		return;
	}
	Kelvo_Animation* pxModel = m_pxMyClientActor->GetModelAnimation();
	Kelvo_Vector_3 xLocal;
	if (!pxModel || !m_pxMyServerActor)
	{
		// Without this the actor would keep sliding at the velocity of an earlier frame.
		SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		return;
	}
	pxModel->UpdateBoundingBox(m_pxMyClientActor->GetCurrentPosition(), m_pxMyClientActor->GetCurrentOrientation());
	if (!pxModel->m_xRootControllerGroup.GetVelocity(xLocal))
	{
		SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		return;
	}
	// The root velocity is relative to the model, so the actor's orientation turns it into world
	// space: a character walking forwards moves the way it faces.
	Kelvo_Vector_3 xVelocity = xLocal * m_pxMyServerActor->GetOrientation();
	const bool bAlwaysAvoidClosest = m_pxMyServerActor->IsInMob();
	// The steering may alter xVelocity in place. The character turns to the new direction only
	// when the call reports true; otherwise its heading is left alone.
	if (m_pxTacticalSystem->AddAvoidanceSteering(xVelocity, bAlwaysAvoidClosest))
		m_pxTacticalSystem->RotateToDirection(xVelocity, fTimeslice, 1.0f);
	// Set after the steering, so the actor receives the adjusted velocity and not the raw one from
	// the animation.
	SetLinVelocity(xVelocity);
}
