// The fifth character set down and picked up, on the fourth's server half: the designer messages, the
// state her command carries, the hand-over of his owner at the set-down point and its return, as the
// trace of delivered messages shows them; and the bad designer messages.
#include <string>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ServerEntity_Tillow.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef Vand_ServerEntity_Halda Halda_HaldaSetDown;
constexpr u32 kuHaldaSetDownHaldaGuid = 2003;
constexpr u32 kuOwner_HaldaSetDown = 1000;
constexpr u32 kuPoint = 4200;

class Vand_HaldaSetDown : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_pxHalda = new Halda_HaldaSetDown(kuHaldaSetDownHaldaGuid);
		SetUpActor(*m_pxHalda, VAND_CHARACTER_TYPE_HALDA, {0, 0, 0}, false);
		m_pxHalda->m_uOwnerGUID = kuOwner_HaldaSetDown;
		m_pxHalda->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
		m_pxTwin = MakeTwin(kuHaldaSetDownHaldaGuid, VAND_CHARACTER_TYPE_HALDA);
		m_pxPoint = new Vand_ServerEntity_Respawn(kuPoint);
		m_pxPoint->m_xPosition = Kelvo_Vector_3(4, 0, 7);
		m_pxPoint->m_xOrientation = Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1);
	}

	Vand_ServerEntity_Tillow* MakeTillow()
	{
		auto* pxTillow = new Vand_ServerEntity_Tillow();
		pxTillow->m_fHealth = pxTillow->m_fInitialHealth = 100.0f;
		pxTillow->SetPosition(Kelvo_Vector_3(0, 0, -2));
		return pxTillow;
	}
	// A designer message: the set-down with the point (a payload only when asked), or the pick-up.
	void Designer(u16 usID, bool bPayload = true, u32 uPoint = kuPoint)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, bPayload && usID == Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN ? 4 : 0, 0, nullptr);
		if (pxMsg->GetDataSize() == 4)
			*pxMsg->GetPayloadToFill<Kelvo_BE<u32>>() = uPoint;
		EXPECT_TRUE(m_pxHalda->HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// Her client's command with the fifth character's state.
	void Command(VAND_HALDA_TILLOW_STATE eState)
	{
		typedef Vand_ClientEntity_Halda_CommandMessage Cmd;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Cmd::MSG_ID, sizeof(Cmd), 0, nullptr);
		Cmd* pxCommand = pxMsg->GetPayloadToFill<Cmd>();
		*pxCommand = Cmd{};
		pxCommand->m_xPosition.Set(m_pxHalda->GetPosition());
		pxCommand->m_eTillowState = u32(eState);
		EXPECT_TRUE(m_pxHalda->HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// The owner messages delivered since the last look, described.
	std::vector<std::string> OwnerMessages()
	{
		std::vector<std::string> axFound;
		for (const std::string& x : s_axServerTrace)
			if (x.rfind("0x8036", 0) == 0)
				axFound.push_back(x);
		s_axServerTrace.clear();
		return axFound;
	}

	Halda_HaldaSetDown* m_pxHalda = nullptr;
	Vand_ServerPlayerTest_Twin* m_pxTwin = nullptr;
	Vand_ServerEntity_Respawn* m_pxPoint = nullptr;
};
} // namespace

// The set-down: the line at once and the message passed to her client half; nothing while her client
// is still setting him down; on entering set down she turns civilian and he stands at the point, owned
// by her owner and active, once however often the state repeats. The pick-up is passed on; when her
// client leaves set down (picking him up) he is deactivated and owned by nobody, and she is a player's
// again.
TEST_F(Vand_HaldaSetDown, TheSetDownAndPickUpHandHimOverOnceEach)
{
	Vand_ServerEntity_Tillow* pxTillow = MakeTillow();
	Designer(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN);
	EXPECT_EQ(m_pxHalda->m_uTillowStart, kuPoint);
	ASSERT_EQ(m_pxTwin->Received(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN).size(), 1u);
	EXPECT_EQ(u32(m_pxTwin->Received(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN)[0]->As<Kelvo_BE<u32>>()), kuPoint);
	ASSERT_EQ(m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_DIALOGUE).size(), 1u);
	EXPECT_EQ(u32(m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_DIALOGUE)[0]->As<Kelvo_BE<u32>>()),
			  Line(VAND_DIALOGUE_ACTIONNAME_TILLOW_ACTIVATED));
	OwnerMessages();

	Command(VAND_HALDA_TILLOW_DEPLOYING);
	EXPECT_TRUE(OwnerMessages().empty());
	EXPECT_EQ(m_pxHalda->m_eAllegiance, u32(VAND_ALLEGIANCE_PLAYER));

	Command(VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_EQ(OwnerMessages(), std::vector<std::string>{"0x8036 to 2004 from 2003: 1000"});
	EXPECT_EQ(m_pxHalda->m_eAllegiance, u32(VAND_ALLEGIANCE_CIVILIAN));
	EXPECT_EQ(pxTillow->m_uOwnerGUID, kuOwner_HaldaSetDown);
	EXPECT_TRUE(pxTillow->IsActive());
	EXPECT_EQ(pxTillow->GetPosition(), Kelvo_Vector_3(4, 0, 7));
	EXPECT_EQ(pxTillow->GetOrientation().e33, -1.0f);
	Command(VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_TRUE(OwnerMessages().empty()) << "the same state again changes nothing";

	Designer(Halda_HaldaSetDown::MSG_TILLOW_PICK_UP);
	EXPECT_EQ(m_pxTwin->Received(Halda_HaldaSetDown::MSG_TILLOW_PICK_UP).size(), 1u);
	EXPECT_EQ(pxTillow->m_uOwnerGUID, kuOwner_HaldaSetDown) << "he is hers until her client picks him up";
	Command(VAND_HALDA_TILLOW_RETRIEVING);
	EXPECT_EQ(OwnerMessages(), std::vector<std::string>{"0x8036 to 2004 from 2003: 999"});
	EXPECT_EQ(pxTillow->m_uOwnerGUID, Kelvo_Entity::NO_GUID);
	EXPECT_FALSE(pxTillow->IsActive());
	EXPECT_EQ(m_pxHalda->m_eAllegiance, u32(VAND_ALLEGIANCE_PLAYER));
	Command(VAND_HALDA_TILLOW_CARRIED);
	EXPECT_TRUE(OwnerMessages().empty());
	EXPECT_EQ(m_pxHalda->m_eTillowState, VAND_HALDA_TILLOW_CARRIED);
}

// A set-down sent again while he is set down: her client sets him down again (deploying); the server
// sees him leave set down and takes him back; the next entry hands him over again.
TEST_F(Vand_HaldaSetDown, LeavingSetDownByASecondSetDownTakesHimBack)
{
	Vand_ServerEntity_Tillow* pxTillow = MakeTillow();
	Designer(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN);
	Command(VAND_HALDA_TILLOW_DEPLOYED);
	OwnerMessages();
	Designer(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN);
	Command(VAND_HALDA_TILLOW_DEPLOYING);
	EXPECT_EQ(OwnerMessages(), std::vector<std::string>{"0x8036 to 2004 from 2003: 999"});
	EXPECT_EQ(pxTillow->m_uOwnerGUID, Kelvo_Entity::NO_GUID);
	EXPECT_EQ(m_pxHalda->m_eAllegiance, u32(VAND_ALLEGIANCE_PLAYER));
	Command(VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_EQ(OwnerMessages(), std::vector<std::string>{"0x8036 to 2004 from 2003: 1000"});
}

// Bad designer messages: a set-down without its point keeps the old one and has no line; a point that
// names no respawn point leaves him where he is, but he is still handed over; with no fifth character
// the owner message goes out all the same. A command without its tail is ignored.
TEST_F(Vand_HaldaSetDown, BadSetDownsStillHandHimOver)
{
	Designer(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN, false);
	EXPECT_EQ(m_pxHalda->m_uTillowStart, Kelvo_Entity::NO_GUID);
	EXPECT_EQ(m_pxTwin->Received(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN).size(), 1u) << "passed on all the same";
	EXPECT_TRUE(m_pxTwin->Received(Vand_ServerEntity_Actor::MSG_DIALOGUE).empty());

	OwnerMessages();
	Command(VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_EQ(OwnerMessages(), std::vector<std::string>{"0x8036 to 2004 from 2003: 1000"}) << "no fifth character";
	Command(VAND_HALDA_TILLOW_CARRIED);
	OwnerMessages();

	Vand_ServerEntity_Tillow* pxTillow = MakeTillow();
	Designer(Halda_HaldaSetDown::MSG_TILLOW_SET_DOWN, true, 4321);
	EXPECT_EQ(m_pxHalda->m_uTillowStart, 4321u);
	Command(VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_EQ(pxTillow->GetPosition(), Kelvo_Vector_3(0, 0, -2));
	EXPECT_EQ(pxTillow->m_uOwnerGUID, kuOwner_HaldaSetDown);

	// The player's 32 bytes alone: not a command of hers.
	Kelvo_Message* pxShort = Kelvo_Network::CreateMessage(Vand_ClientEntity_Player_CommandMessage::MSG_ID, 32, 0, nullptr);
	*pxShort->GetPayloadToFill<Vand_ClientEntity_Player_CommandMessage>() = Vand_ClientEntity_Player_CommandMessage{};
	EXPECT_TRUE(m_pxHalda->HandleMessage(pxShort));
	Kelvo_Network::DestroyMessage(pxShort);
	EXPECT_EQ(m_pxHalda->m_eTillowState, VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_FALSE(m_pxHalda->HandleMessage(nullptr));
}
