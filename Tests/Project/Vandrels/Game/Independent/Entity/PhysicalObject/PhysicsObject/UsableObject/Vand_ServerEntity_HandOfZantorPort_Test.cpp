// The hand port: a use records the user for the next hand start (whatever the actor) and a Wenn user
// for the port; the use move is asked of the user; destroying the port ends its Wenn user's power and
// removes it on the clients, with or without a user.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_HandOfZantorPort.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Intangible/Vand_HandOfZantorTest.h"

namespace
{
typedef Vand_ServerEntity_HandOfZantorPort Port;
constexpr u32 kuPort = 4900;

class Vand_HandOfZantorPort : public Vand_HandOfZantorTest
{
protected:
	Port* MakePort()
	{
		auto* pxPort = new Port(kuPort);
		m_pxPortTwin = new Kelvo_PhysicalObjectTest_Twin(kuPort, Port::CLASSIFICATION);
		return pxPort;
	}
	Vand_ServerEntity_Wenn* MakeWenn(u32 uGuid = kuWenn)
	{
		auto* pxWenn = new Vand_ServerEntity_Wenn(uGuid);
		m_apxTwins.push_back(MakeTwin(uGuid, VAND_CHARACTER_TYPE_WENN));
		return pxWenn;
	}

	Kelvo_PhysicalObjectTest_Twin* m_pxPortTwin = nullptr;
	std::vector<Vand_ServerPlayerTest_Twin*> m_apxTwins;
};
} // namespace

// A Wenn's use: the hand takes him at its start (and clears the record); he asked for the use move
// towards the port; the port's destruction ends his power: the hand is marked ending, tells its
// client, and the port goes on the clients too.
TEST_F(Vand_HandOfZantorPort, DestroyingThePortEndsItsWennUsersPower)
{
	Vand_ServerEntity_Wenn* pxWenn = MakeWenn();
	Port* pxPort = MakePort();
	pxPort->Use(pxWenn);
	EXPECT_EQ(Hand::s_uPlayerLastUsedAPortGuid, kuWenn);
	EXPECT_EQ(pxPort->m_uWennUser, kuWenn);
	const auto apxMoves = m_apxTwins[0]->Received(Vand_ServerEntity_Actor::MSG_MOVE_START);
	ASSERT_EQ(apxMoves.size(), 1u);
	const auto& rxMove = apxMoves[0]->As<Vand_Msg_Move_Usable_Start>();
	EXPECT_EQ(u32(rxMove.m_uID), Kelvo_GetHashID("Vand_Move_Use"));
	EXPECT_EQ(u32(rxMove.m_uUsableGuid), kuPort);

	Hand* pxHand = MakeHand();
	SendStart(*pxHand, 1234);
	EXPECT_EQ(pxHand->m_uWennGuid, kuWenn);
	EXPECT_EQ(Hand::s_uPlayerLastUsedAPortGuid, 0u);
	EXPECT_EQ(pxWenn->m_pxHoZInstance, pxHand);

	EXPECT_TRUE(Deliver(*pxPort, Port::MSG_DESTROY));
	EXPECT_EQ(pxWenn->m_pxHoZInstance, nullptr);
	EXPECT_TRUE(pxHand->IsDeactivating());
	EXPECT_EQ(pxPort->m_uWennUser, 999u);
	EXPECT_TRUE(pxPort->IsReadyToBeDestroyed());
	EXPECT_EQ(m_pxPortTwin->Count(Port::MSG_DESTROY), 1);
	pxHand->MakeClientUpdateMessage(false);
	EXPECT_EQ(u32(Updates().back().m_uZantorMessageFlags) & Vand_HandOfZantor_ServerToClient_Message::kuDeactivating,
			  Vand_HandOfZantor_ServerToClient_Message::kuDeactivating);
}

// Without a user, or with a user that is not Wenn, the port is destroyed the same way and no power
// changes; a non-Wenn's use still names him for the next start; of two uses the later one counts.
TEST_F(Vand_HandOfZantorPort, OtherUsersAndPortsWithoutAUser)
{
	Port* pxPort = MakePort();
	Vand_ServerEntity_Player* pxTovik = MakePlayer(2001, VAND_CHARACTER_TYPE_TOVIK, 0x800A);
	m_apxTwins.push_back(MakeTwin(2001, VAND_CHARACTER_TYPE_TOVIK));
	pxPort->Use(pxTovik);
	EXPECT_EQ(Hand::s_uPlayerLastUsedAPortGuid, 2001u);
	EXPECT_EQ(pxPort->m_uWennUser, 999u);

	Vand_ServerEntity_Wenn* pxWenn = MakeWenn(kuWenn);
	pxPort->Use(pxWenn);
	pxPort->Use(pxTovik);
	EXPECT_EQ(Hand::s_uPlayerLastUsedAPortGuid, 2001u);
	EXPECT_EQ(pxPort->m_uWennUser, kuWenn);

	// The hand then runs without a character link.
	Hand* pxHand = MakeHand();
	SendStart(*pxHand, kuWenn);
	EXPECT_EQ(pxHand->m_uWennGuid, 2001u);
	EXPECT_EQ(pxWenn->m_pxHoZInstance, nullptr);
	EXPECT_TRUE(pxHand->IsHoZActive());

	// Wenn is the recorded user but runs no power: his link stays empty.
	EXPECT_TRUE(Deliver(*pxPort, Port::MSG_DESTROY));
	EXPECT_TRUE(pxPort->IsReadyToBeDestroyed());
	EXPECT_FALSE(pxHand->IsDeactivating());

	Port* pxEmpty = new Port(kuPort + 1);
	EXPECT_TRUE(Deliver(*pxEmpty, Port::MSG_DESTROY));
	EXPECT_TRUE(pxEmpty->IsReadyToBeDestroyed());
}

// A character is accepted within the use radius of the port, horizontally.
TEST_F(Vand_HandOfZantorPort, TheUseAreaIsTheRadiusAroundThePort)
{
	Port* pxPort = MakePort();
	Vand_ServerEntity_Wenn* pxWenn = MakeWenn();
	pxWenn->SetPosition({1.4f, -5.0f, 0.0f});
	EXPECT_TRUE(pxPort->CanUse(pxWenn, nullptr));
	pxWenn->SetPosition({1.6f, 0.0f, 0.0f});
	EXPECT_FALSE(pxPort->CanUse(pxWenn, nullptr));
	EXPECT_FALSE(pxPort->CanUse(nullptr, nullptr));
}
