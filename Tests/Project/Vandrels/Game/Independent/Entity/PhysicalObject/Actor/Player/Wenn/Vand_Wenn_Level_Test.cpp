// The third character in a running level: the stun button read through his owner's controls, the
// saxophone drawn and blown, and the enemies round him stunned on the server side through the real
// damage messages.
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_HandOfZantorPort.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_HandOfZantorWriter.h"

namespace
{
typedef Vand_Player_ControlData CD;
typedef Kelvo_Vector_3 V;
} // namespace

class Vand_WennLevel : public Vand_PlayerLevelTest
{
protected:
	Vand_WennLevel() : m_uSavedStunLevel(Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel) {}
	~Vand_WennLevel() override { Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = m_uSavedStunLevel; }
	u32 m_uSavedStunLevel;
};

// The first press draws the saxophone and stuns nobody; the next blows: the enemies behind and beside
// him within 5 m are stunned by 2.0 each, the one 8 m away is not.
TEST_F(Vand_WennLevel, TheStunButtonDrawsThenBlastsTheEnemiesRoundHim)
{
	Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = 1;
	constexpr u32 kuBehind = 600, kuBeside = 601, kuFar = 602;
	StartPlayers({{0, kusWenn}}, {{kuBehind, V(0.0f, 0.0f, -3.0f)}, {kuBeside, V(3.0f, 0.0f, 0.0f)}, {kuFar, V(0.0f, 0.0f, 8.0f)}}, 1,
				 WriteSkinBoxes);
	auto* pxWenn = dynamic_cast<Vand_ClientEntity_Wenn*>(Client(2000));
	ASSERT_NE(pxWenn, nullptr);
	// The fixture's player blueprint is peaceful to everyone; a player's is hostile to the enemies.
	Server(2000)->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	Frames(30);
	const auto Stun = [](u32 uGuid) {
		const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(uGuid);
		return pxActor ? pxActor->m_fStunTimer : -1.0f;
	};
	ASSERT_EQ(Stun(kuBehind), 0.0f);

	// The controls of a frame reach the character in the next.
	Controls().m_uControlFlags = CD::kuSaxStun;
	Frames(1);
	Controls().m_uControlFlags = 0;
	Frames(1);
	EXPECT_NE(pxWenn->m_pxSaxAnimation, nullptr) << "drawn";
	Frames(1);
	EXPECT_EQ(Stun(kuBehind), 0.0f) << "drawing stuns nobody";
	Controls().m_uControlFlags = CD::kuSaxStun;
	Frames(1);
	Controls().m_uControlFlags = 0;
	Frames(2);
	EXPECT_LT(pxWenn->m_fSaxBreath, 0.0f) << "one blast's breath";
	// Two frames of stun have worn off since.
	EXPECT_NEAR(Stun(kuBehind), 2.0f, 0.1f);
	EXPECT_NEAR(Stun(kuBeside), 2.0f, 0.1f);
	EXPECT_EQ(Stun(kuFar), 0.0f);
}

// The hand port on the level: the use button walks Wenn to its use origin, and the use fires the
// port's event 2, whose block starts the hand for the port's last user; the use ends, Wenn's twin
// learns that the hand runs, and he stands where the use left him while it does.
TEST_F(Vand_WennLevel, UsingThePortStartsTheHandWithWennStandingAtItsOrigin)
{
	constexpr u32 kuPort = 6040, kuHand = 6000;
	StartPlayers({{0, kusWenn}}, 1, [](Tool_ChunkWriter& rxFile) {
		Tool_GameObjectWriter::Interactive xPort;
		xPort.m_uVandrels = 0x04;
		xPort.m_fUseRadius = 1.5f;
		xPort.m_fUseAngleTolerance = 3.14159265f;
		xPort.m_afOriginOffset[2] = -1.0f; // clear of the port's own box
		xPort.m_xUsable.m_uFlags = Vand_ServerEntity_UsableObject::kuActive;
		Tool_GameObjectWriter::Bases xBases;
		xBases.m_xBlock.m_uType = KELVO_PHYSICS_OBJECT_EXTERNALCONTROL;
		xBases.m_xRecord.m_afPosition[0] = -1.0f;
		xBases.m_xRecord.m_afPosition[2] = 1.0f;
		xBases.m_xRecord.m_uPhysicalObjectFlags = 0x1;
		xBases.m_xRecord.m_axEvents = {{2, 0}};
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuPort, Vand_ServerEntity_HandOfZantorPort::CLASSIFICATION, 0,
											Tool_GameObjectWriter::WriteInteractive(2, xPort, xBases));
		Tool_HandOfZantorWriter::Hand xHand;
		xHand.m_afPosition[1] = -3.0f;
		xHand.m_afPosition[2] = 4.0f;
		xHand.m_fHoverHeight = 3.0f;
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuHand, Vand_ServerEntity_HandOfZantor::CLASSIFICATION, 0,
											Tool_HandOfZantorWriter::HandRecord(xHand));
	});
	// Block 0: the hand's start naming character 1234 (the port's user stands in for it) and no camera
	// volume. The payload is the test's: given back before the level's end frees the blocks.
	Kelvo_StaticMessageSet& rxSet = Kelvo_StaticMessage_System::s_xHandler.m_xMessageSet[KELVO_STATICMESSAGE_ENTITYSET];
	rxSet.SetupStorageSpace(1);
	rxSet.AllocateBlock(0, 1);
	Kelvo_StaticMessage& rxStart = rxSet.m_ppxMessagesInBlock[0][0];
	rxStart.m_usMsgID = Vand_ServerEntity_HandOfZantor::MSG_START;
	rxStart.m_uSendTo = kuHand;
	u8 aucStart[8] = {0, 0, 4, 210, 0, 0, 3, 231};
	rxStart.m_usDataSize = 8;
	rxStart.m_pData = aucStart;
	struct GiveBack
	{
		Kelvo_StaticMessage& m_rx;
		~GiveBack()
		{
			m_rx.m_pData = nullptr;
			m_rx.m_usDataSize = 0;
		}
	} xGiveBack{rxStart};

	Frames(30);
	auto* pxWenn = dynamic_cast<Vand_ClientEntity_Wenn*>(Client(2000));
	ASSERT_NE(pxWenn, nullptr);
	const auto* pxHand = dynamic_cast<const Vand_ServerEntity_HandOfZantor*>(Kelvo_Entity_Server::s_xList.Find(kuHand));
	ASSERT_NE(pxHand, nullptr);
	EXPECT_FALSE(pxHand->IsHoZActive());
	const f32 fFloorY = Server(2000)->GetPosition().y;
	Controls().m_uControlFlags = CD::kuUse;
	Frames(1);
	Controls().m_uControlFlags = 0;
	for (int i = 0; i < 60 && !pxHand->IsHoZActive(); ++i)
		Frames(1);
	ASSERT_TRUE(pxHand->IsHoZActive()) << "the port's use started the hand";
	EXPECT_EQ(pxHand->m_uWennGuid, 2000u) << "for the port's user";
	Frames(5);
	EXPECT_TRUE(pxWenn->IsUsingHoZ());
	EXPECT_FALSE(pxWenn->GetMovementSystem()->IsMoveInProgress()) << "the use is over";
	const Kelvo_Vector_3 xAtOrigin = Server(2000)->GetPosition();
	EXPECT_NEAR(xAtOrigin.x, -1.0f, 0.05f);
	EXPECT_NEAR(xAtOrigin.z, 0.0f, 0.05f);
	EXPECT_NEAR(xAtOrigin.y, fFloorY, 0.01f);
	Frames(120);
	EXPECT_TRUE(pxHand->IsHoZActive());
	EXPECT_LT((Server(2000)->GetPosition() - xAtOrigin).Magnitude(), 0.01f) << "Wenn stands while the hand runs";
}
