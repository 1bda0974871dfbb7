// The game's meta GUIDs: messages, teleports and attraction pulses addressed to a character, to its
// player only, to every companion or to the mob, with recording players and companions.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
typedef std::vector<std::string> Seen_t;

// What reached the doubles, as "Tovik-buddy M44", "Jorv T" (teleported), "Jorv A1.5" (attracted,
// with the pulse's speed).
std::vector<std::string> g_axSeen;

template <class Base> class Recording : public Base
{
public:
	Recording(const char* szName, u16 usClassification, VAND_CHARACTER_TYPE eType)
		: Kelvo_Entity_Server(Kelvo_Entity::NO_GUID), Kelvo_ServerEntity_PhysicalObject(0), Base(0), m_szName(szName)
	{
		this->Classification = usClassification;
		this->m_eCharacterType = eType;
		this->m_fHealth = 10.0f;
		m_xPosition.Set(0.0f, 0.0f, 0.0f);
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		std::string x = std::string(m_szName) + " M" + std::to_string(pxMsg->GetMsgID());
		if (pxMsg->GetMsgID() == 63)
		{
			const Kelvo_MsgData_AttractionPulse* pxPulse = pxMsg->GetPayload<Kelvo_MsgData_AttractionPulse>();
			EXPECT_NE(pxPulse, nullptr);
			if (pxPulse)
				m_xLastPulse = *pxPulse;
		}
		if (pxMsg->From == 0)
			x += " from 0";
		g_axSeen.push_back(x);
		return true;
	}
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bForce) override
	{
		g_axSeen.push_back(std::string(m_szName) + " T");
		m_xPosition = xPosition;
		m_xOrientation = xOrientation;
		EXPECT_TRUE(bForce);
	}
	const Kelvo_Vector_3& GetPosition() const override { return m_xPosition; }

	const char* m_szName;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xOrientation;
	Kelvo_MsgData_AttractionPulse m_xLastPulse = {};
};
typedef Recording<Vand_ServerEntity_Player> Player_EntitySystem;
typedef Recording<Vand_ServerActor_NPC> NPC;

// Jorv played by a human; Tovik and Wenn played by their companions (Tovik's in its gamescene
// behaviour); two members of the mob.
class Vand_MetaGuids : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		g_axSeen.clear();
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = Vand_Entity_System::DeliverMessageToMetaGUID;
		m_pxJorv = new Player_EntitySystem("Jorv", 0x8009, VAND_CHARACTER_TYPE_JORV);
		m_pxTovikBuddy = new NPC("Tovik-buddy", 0x8003, VAND_CHARACTER_TYPE_TOVIK);
		m_pxWennBuddy = new NPC("Wenn-buddy", 0x8003, VAND_CHARACTER_TYPE_WENN);
		Vand_ServerActor_NPC::s_xNotBuddies.Remove(m_pxTovikBuddy);
		Vand_ServerActor_NPC::s_xBuddies.Add(m_pxTovikBuddy);
		Vand_ServerActor_NPC::s_xNotBuddies.Remove(m_pxWennBuddy);
		Vand_ServerActor_NPC::s_xBuddies.Add(m_pxWennBuddy);
		for (const char* szName : {"mob-1", "mob-2"})
			Vand_ServerActor_NPC::s_xMob.Add(new NPC(szName, 0x8003, VAND_CHARACTER_TYPE_GENERIC_ACTOR));
		m_pxTovikBuddy->m_pxBrain->m_pxFirstBehaviour = &m_xGamescene; // on the character's own brain
	}
	// The stand-in top is not the factory's: the brain lets go of it before the actors go.
	void TearDown() override
	{
		m_pxTovikBuddy->m_pxBrain->m_pxFirstBehaviour = nullptr;
		Kelvo_EntityTest::TearDown();
	}
	static Seen_t Sorted()
	{
		Seen_t axSeen = g_axSeen;
		std::sort(axSeen.begin(), axSeen.end());
		return axSeen;
	}

	Player_EntitySystem* m_pxJorv = nullptr;
	NPC* m_pxTovikBuddy = nullptr;
	NPC* m_pxWennBuddy = nullptr;
	struct Gamescene : Quor_Behaviour
	{
		Gamescene() : Quor_Behaviour(TYPE_GAMESCENE) {}
	} m_xGamescene;
};

TEST_F(Vand_MetaGuids, MessagesReachTheRolesTheGuidsName)
{
	const struct
	{
		u32 m_uTo;
		bool m_bAnswer;
		Seen_t m_axSeen;
	} axCases[] = {
		{2011, true, {"Jorv M44"}},
		{2010, true, {"Tovik-buddy M44"}},
		{2013, true, {}},
		{2021, true, {"Jorv M44"}},
		{2020, false, {}},
		{2030, true, {"Tovik-buddy M44", "Wenn-buddy M44"}},
		{2040, true, {"mob-1 M44", "mob-2 M44"}},
		{2000, false, {}},
	};
	for (const auto& rxCase : axCases)
	{
		g_axSeen.clear();
		Kelvo_Message* pxMsg = Make(44, rxCase.m_uTo, 999);
		EXPECT_EQ(Vand_Entity_System::DeliverMessageToMetaGUID(pxMsg), rxCase.m_bAnswer) << rxCase.m_uTo;
		Kelvo_Network::DestroyMessage(pxMsg);
		EXPECT_EQ(Sorted(), rxCase.m_axSeen) << rxCase.m_uTo;
	}
	// Through the engine: 2021 with no player of Jorv is no meta GUID the game can serve, and no entity
	// has that GUID, so the message is refused.
	m_pxJorv->SetAsDestroyed();
	g_axSeen.clear();
	Kelvo_Message* pxMsg = Make(44, 2021, 999);
	EXPECT_FALSE(Kelvo_Entity_System::DeliverMessageToServerEntity(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_TRUE(g_axSeen.empty());
}

// Teleports move the actors the GUID names at once with the matrix of the quaternion; a companion in
// its gamescene behaviour is told (message 57 from 0).
TEST_F(Vand_MetaGuids, TeleportsMoveTheRolesAndTellACompanionInItsGamescene)
{
	Kelvo_Quat xQuarterTurn;
	xQuarterTurn.FromRotation(1.5707964f, Kelvo_Vector_3(0, 1, 0));
	const Kelvo_Vector_3 xTo(1, 2, 3);
	const struct
	{
		u32 m_uGuid;
		bool m_bAnswer;
		Seen_t m_axSeen;
	} axCases[] = {
		{2010, true, {"Tovik-buddy M57 from 0", "Tovik-buddy T"}},
		{2011, true, {"Jorv T"}},
		{2013, true, {}},
		{2020, true, {}},
		{2030, true, {"Tovik-buddy M57 from 0", "Tovik-buddy T", "Wenn-buddy T"}},
		{2040, true, {}},
		{300, false, {}},
	};
	for (const auto& rxCase : axCases)
	{
		g_axSeen.clear();
		EXPECT_EQ(Vand_Entity_System::TeleportServerEntity(rxCase.m_uGuid, xTo, xQuarterTurn), rxCase.m_bAnswer)
			<< rxCase.m_uGuid;
		EXPECT_EQ(Sorted(), rxCase.m_axSeen) << rxCase.m_uGuid;
	}
	EXPECT_EQ(m_pxJorv->m_xPosition.z, 3.0f);
	EXPECT_NEAR(m_pxJorv->m_xOrientation.e13, 1.0f, 1e-6f) << "facing +X after a quarter turn";
	EXPECT_NEAR(m_pxJorv->m_xOrientation.e31, -1.0f, 1e-6f);
	EXPECT_EQ(LiveMessages(), 0);
}

// An attractor of range 5 reaches an entity 5 away and not one 5.01 away, never a dead one, and any
// distance when its target condition is not 0; the pulse carries its GUID, position, condition and
// speed after a reserved word of 0.
TEST_F(Vand_MetaGuids, AttractionPulsesReachLivingEntitiesWithinRange)
{
	Kelvo_ServerNode_GamesceneAttractor* pxAttractor = new Kelvo_ServerNode_GamesceneAttractor(700);
	pxAttractor->m_xPosition.Set(1.0f, 0.0f, 0.0f);
	pxAttractor->m_fTargetRange = 5.0f;
	pxAttractor->m_fAttractionSpeed = 1.5f;
	m_pxJorv->m_xPosition.Set(6.0f, 0.0f, 0.0f);
	m_pxTovikBuddy->m_xPosition.Set(1.0f, 0.0f, 5.01f);
	const struct
	{
		const char* m_szCase;
		u32 m_uGuid;
		u32 m_uCondition;
		f32 m_fTovikHealth;
		Seen_t m_axSeen;
	} axCases[] = {
		{"5 away is in range", 2011, 0, 10.0f, {"Jorv M63"}},
		{"5.01 away is not", 2010, 0, 10.0f, {}},
		{"any distance with a condition", 2010, 1, 10.0f, {"Tovik-buddy M63"}},
		{"never a dead one", 2010, 1, 0.0f, {}},
		{"the mob", 2040, 1, 10.0f, {"mob-1 M63", "mob-2 M63"}},
		{"companions", 2030, 1, 10.0f, {"Tovik-buddy M63", "Wenn-buddy M63"}},
	};
	for (const auto& rxCase : axCases)
	{
		g_axSeen.clear();
		pxAttractor->m_uTargetCondition = rxCase.m_uCondition;
		m_pxTovikBuddy->m_fHealth = rxCase.m_fTovikHealth;
		EXPECT_TRUE(Vand_Entity_System::SendAttractionPulseToMetaGUID(rxCase.m_uGuid, pxAttractor)) << rxCase.m_szCase;
		EXPECT_EQ(Sorted(), rxCase.m_axSeen) << rxCase.m_szCase;
	}
	EXPECT_FALSE(Vand_Entity_System::SendAttractionPulseToMetaGUID(300, pxAttractor));
	const Kelvo_MsgData_AttractionPulse& rxPulse = m_pxJorv->m_xLastPulse;
	const u8* pucBytes = reinterpret_cast<const u8*>(&rxPulse);
	const u8 aucExpected[28] = {0,	  0,	0, 0, 0, 0, 0x02, 0xBC, 0x3F, 0x80, 0, 0, 0,	 0, 0, 0,
								0,	  0,	0, 0, 0, 0, 0,	  0,	0x3F, 0xC0, 0, 0};
	EXPECT_EQ(std::vector<u8>(pucBytes, pucBytes + 28), std::vector<u8>(aucExpected, aucExpected + 28));
	EXPECT_EQ(LiveMessages(), 0);
}
} // namespace
