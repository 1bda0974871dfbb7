// The hand port: a use records the user for the next hand start (whatever the actor) and a Wenn user
// for the port; the use move is asked of the user; destroying the port ends its Wenn user's power and
// removes it on the clients, with or without a user; the level reads it as an interactive object.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_HandOfZantorPort.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Intangible/Vand_HandOfZantorTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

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

class Vand_HandOfZantorPortRecord : public Vand_GameObjectLevelTest
{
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

// The factory's row for 0x8018 reads the interactive object's record (a record cut short refuses the
// port with a load-log line); the port's client update makes a client interactive object.
TEST_F(Vand_HandOfZantorPortRecord, ThePortIsReadAsAnInteractiveObjectAndItsTwinIsOne)
{
	Tool_GameObjectWriter::Interactive xPort;
	xPort.m_uVandrels = 0x04;
	xPort.m_fUseRadius = 1.5f;
	xPort.m_afOriginOffset[2] = 1.0f;
	xPort.m_xUsable.m_uFlags = Vand_ServerEntity_UsableObject::kuActive;
	Bytes aucCut = Tool_GameObjectWriter::WriteInteractive(2, xPort, Cube(3, 0, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL));
	aucCut.resize(aucCut.size() - 4);
	ASSERT_TRUE(Load({{kuPort, Port::CLASSIFICATION,
					   Tool_GameObjectWriter::WriteInteractive(2, xPort, Cube(0, 0, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL))},
					  {kuPort + 1, Port::CLASSIFICATION, aucCut}}));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 4901, classification 0x8018 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_EQ(Vand_ServerEntity_Interactive::FindEntity(kuPort + 1), nullptr);

	auto* pxPort = dynamic_cast<Port*>(Vand_ServerEntity_Interactive::FindEntity(kuPort));
	ASSERT_NE(pxPort, nullptr);
	EXPECT_EQ(pxPort->GetClassification(), Port::CLASSIFICATION);
	EXPECT_EQ(pxPort->m_uVandrels, 0x04u) << "Wenn alone";
	EXPECT_EQ(pxPort->m_fUseRadius, 1.5f);
	EXPECT_EQ(pxPort->m_uWennUser, 999u);
	EXPECT_TRUE(pxPort->IsActive());

	for (int i = 0; i < 3; ++i)
		Frame();
	const Vand_ClientEntity_Interactive* pxTwin = Vand_ClientEntity_Interactive::FindEntity(kuPort);
	ASSERT_NE(pxTwin, nullptr) << "made from the port's first update";
	EXPECT_NEAR(pxTwin->m_xOriginPos.z, 1.0f, 1e-5f) << "the use origin learnt from the update";
}
