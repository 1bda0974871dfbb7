#pragma once
// Server players over the real message layer and physics (the actor fixture): client twins that
// record what reaches them and run a current move the test names, buddies and mob members of given
// character types, usable objects of a given priority and answer, and the trace of every message
// delivered to a server entity.
#include <cstdio>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

// "ID to TO from FROM" of a message, then ": W1 W2 ..." for the payload's whole big-endian words,
// when it has any.
inline std::string Vand_ServerPlayerTest_Describe(const Kelvo_Message* pxMsg)
{
	char acEntry[96];
	std::snprintf(acEntry, sizeof(acEntry), "%#x to %u from %u", pxMsg->GetMsgID(), pxMsg->To, pxMsg->From);
	std::string xEntry = acEntry;
	const u8* puc = static_cast<const u8*>(pxMsg->GetData());
	for (u32 i = 0; i + 4 <= pxMsg->GetDataSize(); i += 4)
	{
		xEntry += i == 0 ? ": " : " ";
		xEntry += std::to_string(u32(puc[i]) << 24 | u32(puc[i + 1]) << 16 | u32(puc[i + 2]) << 8 | puc[i + 3]);
	}
	return xEntry;
}

// The client half of a test character: it keeps every message it is handed (and handles none), and
// its movement system runs nothing, so the move the test names stays current. Given a trace, it also
// writes each message there ("client " and the description), in delivery order.
class Vand_ServerPlayerTest_Twin : public Vand_ClientEntity_Player
{
public:
	Vand_ServerPlayerTest_Twin(u32 uGuid, VAND_CHARACTER_TYPE eType)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, eType)
	{
		m_pxMovementSystem = new Still(this);
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (m_paxTrace)
			m_paxTrace->push_back("client " + Vand_ServerPlayerTest_Describe(pxMsg));
		const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
		m_axReceived.push_back({pxMsg->GetMsgID(), pxMsg->GetEntityClassification(), pxMsg->From, pxMsg->IsGuaranteed(),
								pxMsg->SentTime, std::vector<u8>(pucData, pucData + pxMsg->GetDataSize())});
		return true;
	}
	// The move of the class name made current; null for none.
	void SetMove(const char* szName)
	{
		m_pxMovementSystem->m_pxCurrentMove = szName ? new Vand_Move(m_pxMovementSystem, Kelvo_GetHashID(szName)) : nullptr;
	}
	std::vector<const Kelvo_PhysicalObjectTest_Received*> Received(u16 usMsgID) const
	{
		std::vector<const Kelvo_PhysicalObjectTest_Received*> apxFound;
		for (const Kelvo_PhysicalObjectTest_Received& rx : m_axReceived)
			if (rx.m_usMsgID == usMsgID)
				apxFound.push_back(&rx);
		return apxFound;
	}

	std::vector<Kelvo_PhysicalObjectTest_Received> m_axReceived;
	std::vector<std::string>* m_paxTrace = nullptr;

private:
	class Still : public Vand_Movement_System
	{
	public:
		explicit Still(Vand_ClientEntity_Actor* pxOwner) : Vand_Movement_System(pxOwner) {}
		void Update() override {}
	};
};

// A character of a given classification (Jorv 0x8009, Tovik 0x800A, Halda 0x800D, ...).
class Vand_ServerPlayerTest_Player : public Vand_ServerEntity_Player
{
public:
	Vand_ServerPlayerTest_Player(u32 uGuid, u16 usClassification)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
		  Vand_ServerEntity_Player(uGuid)
	{
		Classification = usClassification;
	}
};

// A usable object that accepts or refuses every character, writing a needed character when it
// refuses and one is given.
class Vand_ServerPlayerTest_Usable : public Vand_ServerEntity_UsableObject
{
public:
	Vand_ServerPlayerTest_Usable(u32 uGuid, u32 uPriority, bool bAccepts, u32 uNeeded = 0)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerEntity_UsableObject(-1),
		  m_bAccepts(bAccepts), m_uNeeded(uNeeded)
	{
		m_uPriority = uPriority;
	}
	bool CanUse(const Vand_ServerEntity_Actor*, u32* puVandrelNeeded) override
	{
		if (!m_bAccepts && m_uNeeded != 0 && puVandrelNeeded)
			*puVandrelNeeded = m_uNeeded;
		return m_bAccepts;
	}
	bool m_bAccepts;
	u32 m_uNeeded;
};

class Vand_ServerPlayerTest : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		s_axServerTrace.clear();
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordServerDelivery;
		Kelvo_Timers::s_fGameTime = 0.5f;
	}
	void TearDown() override
	{
		Vand_ActorTest::TearDown();
		s_axServerTrace.clear();
	}

	// An active character of the type with health 100 of 100 at the place, facing +Z, and its twin.
	Vand_ServerEntity_Player* MakePlayer(u32 uGuid, VAND_CHARACTER_TYPE eType, u16 usClassification,
										 const Kelvo_Vector_3& xPosition = {0, 0, 0})
	{
		auto* pxPlayer = new Vand_ServerPlayerTest_Player(uGuid, usClassification);
		pxPlayer->m_eCharacterType = eType;
		pxPlayer->m_fHealth = 100.0f;
		pxPlayer->m_fInitialHealth = 100.0f;
		pxPlayer->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxPlayer->SetPosition(xPosition);
		return pxPlayer;
	}
	static Vand_ServerPlayerTest_Twin* MakeTwin(u32 uGuid, VAND_CHARACTER_TYPE eType)
	{
		return new Vand_ServerPlayerTest_Twin(uGuid, eType);
	}
	// A buddy (or, with bMob, a mob member in the mob) of the type, health 100 of 100, at the place.
	static Vand_ServerActor_NPC* MakeNPC(VAND_CHARACTER_TYPE eType, bool bMob = false, const Kelvo_Vector_3& xPosition = {0, 0, 0})
	{
		auto* pxNPC = new Vand_ServerActor_NPC(-1);
		SetUpActor(*pxNPC, eType, xPosition, true);
		if (bMob)
		{
			pxNPC->SetIsInMob(true);
			Vand_ServerActor_NPC::s_xMob.Add(pxNPC);
		}
		else
		{
			Vand_ServerActor_NPC::s_xNotBuddies.Remove(pxNPC);
			Vand_ServerActor_NPC::s_xBuddies.Add(pxNPC);
		}
		return pxNPC;
	}
	// Downed (dazed at health 0.005) and so revivable by a saviour within reach facing it.
	static void Down(Vand_ServerEntity_Actor& rxActor)
	{
		rxActor.m_fHealth = 0.005f;
		rxActor.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true);
	}

	// Each message delivered to a server entity since the last clear, described (and those of the
	// client halves given the trace).
	static inline std::vector<std::string> s_axServerTrace;

private:
	static bool RecordServerDelivery(const Kelvo_Message* pxMsg)
	{
		s_axServerTrace.push_back(Vand_ServerPlayerTest_Describe(pxMsg));
		return false;
	}
};
