// The third character's messages and the hand power's: the byte images of the hand's state, the
// hand's update, the start and letting-go payloads and the character's update; the yaw the hand's
// state carries; the character's update going from the server half to a client half and applied there.
#include <cmath>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Message_Wenn_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Msg_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_HandOfZantor_ClientToServer_Message HandState;
typedef Vand_HandOfZantor_ServerToClient_Message HandUpdate;
typedef Vand_Message_Wenn_ClientUpdate WennUpdate;
constexpr u32 kuWennGuid = 2000;
constexpr u16 kusWenn = 0x800b;

template <class T> Bytes BytesOf_WennMessages(const T& rxRecord)
{
	const u8* puc = reinterpret_cast<const u8*>(&rxRecord);
	return Bytes(puc, puc + sizeof(T));
}

class Vand_WennMessages : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
	}
	void TearDown() override
	{
		m_pxLocal.reset();
		Vand_ServerPlayerTest::TearDown();
	}

	// An active Wenn of health 100 at the origin.
	static Vand_ServerEntity_Wenn* MakeWenn()
	{
		auto* pxWenn = new Vand_ServerEntity_Wenn(kuWennGuid);
		pxWenn->m_eCharacterType = VAND_CHARACTER_TYPE_WENN;
		pxWenn->m_fHealth = 100.0f;
		pxWenn->m_fInitialHealth = 100.0f;
		pxWenn->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		return pxWenn;
	}

	std::unique_ptr<Vand_Player> m_pxLocal;
};
} // namespace

// Every field at its offset, big-endian; the padding stays as the zeroed message left it.
TEST_F(Vand_WennMessages, TheHandPayloadsArePinned)
{
	HandState xState{};
	xState.m_uLastAnimToFinish = 0x12345678u;
	xState.m_xHandDirection.Set(Kelvo_Vector_3(1.0f, 0.0f, -0.5f));
	xState.m_xCamTargetPosition.Set(Kelvo_Vector_3(2.0f, 3.0f, 4.0f));
	xState.m_uObjectHolding = 999u;
	xState.m_fYRotation = 1.5f;
	xState.m_bActive = 1;
	EXPECT_EQ(HandState::MSG_ID, 0x8044);
	EXPECT_EQ(BytesOf_WennMessages(xState), (Bytes{0x12, 0x34, 0x56, 0x78, 0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBF, 0x00,
									  0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x40, 0x80, 0x00, 0x00,
									  0x00, 0x00, 0x03, 0xE7, 0x3F, 0xC0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));

	HandUpdate xUpdate{};
	xUpdate.m_uDisplayHandGuid = 3000u;
	xUpdate.m_uCurrentAnim = 0x70b6a53cu;
	xUpdate.m_uObjectToPickupGuid = 999u;
	xUpdate.m_uZantorMessageFlags = HandUpdate::kuDeactivating | HandUpdate::kuCameraRotationEnabled;
	EXPECT_EQ(HandUpdate::MSG_ID, 90);
	EXPECT_EQ(BytesOf_WennMessages(xUpdate), (Bytes{0x00, 0x00, 0x0B, 0xB8, 0x70, 0xB6, 0xA5, 0x3C, 0x00, 0x00, 0x03, 0xE7, 0xC0, 0x00,
									   0x00, 0x00}));

	Vand_Msg_Hand_Of_Zantor xStart{};
	xStart.m_uTriggeredPlayer = kuWennGuid;
	xStart.m_uCameraVolumeGuid = 999u;
	EXPECT_EQ(Vand_Msg_Hand_Of_Zantor::MSG_ID, 0x8008);
	EXPECT_EQ(BytesOf_WennMessages(xStart), (Bytes{0x00, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x03, 0xE7}));

	Vand_Msg_HandOfZantor_AllowDrop xAllow{};
	xAllow.m_bAllowDrop = 1;
	EXPECT_EQ(Vand_Msg_HandOfZantor_AllowDrop::MSG_ID, 0x800b);
	EXPECT_EQ(BytesOf_WennMessages(xAllow), (Bytes{0x01}));
}

// The yaw through each of the three branches: level, facing straight up and straight down.
TEST_F(Vand_WennMessages, TheYawIsTheHeadingOfTheOrientation)
{
	constexpr f32 kfHalfPi = 1.57079633f;
	const f32 fRoot = std::sqrt(0.5f);
	struct Case
	{
		Kelvo_Matrix_3x3 m_xOrientation;
		f32 m_fYaw;
	};
	const Case axCases[] = {
		{Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 0.0f},
		// A quarter turn about the vertical: the sign of e13 picks the side.
		{Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), kfHalfPi},
		{Kelvo_Matrix_3x3(0, 0, -1, 0, 1, 0, 1, 0, 0), -kfHalfPi},
		// Half a turn.
		{Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1), 3.14159265f},
		// Facing straight up (-e23 = 1): atan2(e12, e32).
		{Kelvo_Matrix_3x3(fRoot, fRoot, 0, 0, 0, -1, -fRoot, fRoot, 0), 0.25f * 3.14159265f},
		// Facing straight down (-e23 = -1): atan2(-e31, e11).
		{Kelvo_Matrix_3x3(0, 0, 0, 0, 0, 1, -1, 0, 0), kfHalfPi},
	};
	for (const Case& rx : axCases)
		EXPECT_NEAR(HandState::YawOf(rx.m_xOrientation), rx.m_fYaw, 1e-5f) << rx.m_fYaw;
}

// Without a hand power the tail is level 0 and not using; with one, 3 and using. The update goes to
// the client half with the character's classification.
TEST_F(Vand_WennMessages, TheCharacterUpdateCarriesTheHandLevelAndUse)
{
	Vand_ServerEntity_Wenn* pxWenn = MakeWenn();
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(kuWennGuid, VAND_CHARACTER_TYPE_WENN);
	pxWenn->m_fPower = 62.5f;
	EXPECT_EQ(pxWenn->GetHandOfZantorLevel(), 0);
	pxWenn->MakeClientUpdateMessage();

	Vand_ServerEntity_HandOfZantor xHand;
	pxWenn->m_pxHoZInstance = &xHand;
	EXPECT_EQ(pxWenn->GetHandOfZantorLevel(), 3);
	pxWenn->MakeClientUpdateMessage();
	pxWenn->m_pxHoZInstance = nullptr;

	const auto apxUpdates = pxTwin->Received(90);
	ASSERT_EQ(apxUpdates.size(), 2u);
	const Bytes aucTails[] = {{0x42, 0x7A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x42, 0x7A, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00}};
	for (size_t i = 0; i < 2; ++i)
	{
		const Bytes& rauc = apxUpdates[i]->m_aucPayload;
		ASSERT_EQ(rauc.size(), 148u);
		EXPECT_EQ(apxUpdates[i]->m_usClassification, kusWenn);
		EXPECT_EQ(apxUpdates[i]->m_uFrom, kuWennGuid);
		EXPECT_EQ(Bytes(rauc.begin() + 140, rauc.end()), aucTails[i]) << i;
	}
	EXPECT_EQ(LiveMessages(), 0);
}

// The client half takes the level as sent and the use from the lowest bit only, with the player's
// part; an update of the player's 144 bytes alone is refused and changes nothing.
TEST_F(Vand_WennMessages, TheClientHalfTakesTheLevelAndTheUseBit)
{
	auto pxWenn = std::make_unique<Vand_ClientEntity_Wenn>(kuWennGuid);
	struct Case
	{
		s16 m_sLevel;
		u8 m_ucUsing;
		bool m_bUsing;
	};
	const Case axCases[] = {{3, 1, true}, {0, 0, false}, {-2, 0xFE, false}, {7, 0xFF, true}};
	for (const Case& rx : axCases)
	{
		WennUpdate xUpdate{};
		xUpdate.m_fPower = 40.0f;
		xUpdate.m_sCurrentHandOfZantorLevel = rx.m_sLevel;
		xUpdate.m_bUsingHoZ = rx.m_ucUsing;
		EXPECT_TRUE(Deliver(*pxWenn, 90, Payload(xUpdate)));
		EXPECT_EQ(pxWenn->m_sCurrentHoZLevel, rx.m_sLevel);
		EXPECT_EQ(pxWenn->IsUsingHoZ(), rx.m_bUsing) << int(rx.m_ucUsing);
		EXPECT_EQ(pxWenn->m_fPower, 40.0f);
	}
	// The use bit is the only flag the update touches.
	pxWenn->m_uWennFlags |= Vand_ClientEntity_Wenn::kuTurnAroundRequested;
	WennUpdate xOff{};
	EXPECT_TRUE(Deliver(*pxWenn, 90, Payload(xOff)));
	EXPECT_EQ(pxWenn->m_uWennFlags, Vand_ClientEntity_Wenn::kuTurnAroundRequested);
	WennUpdate xOn{};
	xOn.m_fPower = 40.0f;
	xOn.m_sCurrentHandOfZantorLevel = 7;
	xOn.m_bUsingHoZ = 1;
	Deliver(*pxWenn, 90, Payload(xOn));
	EXPECT_TRUE(Deliver(*pxWenn, 90, Bytes(144, 0)));
	EXPECT_EQ(pxWenn->m_sCurrentHoZLevel, 7);
	EXPECT_TRUE(pxWenn->IsUsingHoZ());
	EXPECT_EQ(pxWenn->m_fPower, 40.0f);
}

// Both halves start without a hand, the client with its saxophone away, no breath and no necklace;
// each half is filed by GUID while it lives.
TEST_F(Vand_WennMessages, BothHalvesStartWithoutHandOrSaxophone)
{
	{
		Vand_ClientEntity_Wenn xClient(kuWennGuid);
		EXPECT_EQ(xClient.GetClassification(), kusWenn);
		EXPECT_EQ(xClient.m_uWennFlags, 0u);
		EXPECT_EQ(xClient.m_fSaxBreath, 0.0f);
		EXPECT_EQ(xClient.m_eSaxState, Vand_ClientEntity_Wenn::SAX_AWAY);
		EXPECT_EQ(xClient.m_fSaxIdleTimer, 0.0f);
		EXPECT_EQ(xClient.m_sCurrentHoZLevel, 0);
		EXPECT_EQ(xClient.m_iWennNecklacePFXID, -1);
		EXPECT_EQ(xClient.m_pxSaxAnimation, nullptr);
		EXPECT_EQ(xClient.m_uSaxPlayerAnimHash, 0u);
		EXPECT_EQ(xClient.GetHeight(), 0.8f);
		EXPECT_EQ(xClient.GetTargettingDamageTypes(), 9u);
		EXPECT_EQ(Vand_ClientEntity_Wenn::s_xList.Find(kuWennGuid), &xClient);
	}
	EXPECT_EQ(Vand_ClientEntity_Wenn::s_xList.Find(kuWennGuid), nullptr);

	Vand_ServerEntity_Wenn* pxServer = MakeWenn();
	EXPECT_EQ(pxServer->GetClassification(), kusWenn);
	EXPECT_EQ(pxServer->m_pxHoZInstance, nullptr);
	EXPECT_EQ(Vand_ServerEntity_Wenn::s_xList.Find(kuWennGuid), pxServer);

	// The necklace's thirteen points, first and last as the rig places them.
	const Kelvo_Vector_3& rxFirst = Vand_ClientEntity_Wenn::axWENN_NECKLACE_PFX_POSITIONS[0];
	const Kelvo_Vector_3& rxLast = Vand_ClientEntity_Wenn::axWENN_NECKLACE_PFX_POSITIONS[12];
	EXPECT_EQ(Vand_ClientEntity_Wenn::kuNumNecklacePoints, 13u);
	EXPECT_FLOAT_EQ(rxFirst.x, 0.0862914f);
	EXPECT_FLOAT_EQ(rxFirst.z, -0.0184653f);
	EXPECT_FLOAT_EQ(rxLast.x, -0.0367226f);
	EXPECT_FLOAT_EQ(rxLast.y, -0.0999579f);
}

// While the hand power runs the command step zeroes the direction and clears the three punches and
// nothing else; without it an AI-driven Wenn keeps last frame's requests.
TEST_F(Vand_WennMessages, TheHandPowerStopsDirectionAndPunches)
{
	typedef Vand_ClientEntity_Player P;
	constexpr u32 kuPunches = P::kuPlayerPunch1Requested | P::kuPlayerPunch2Requested | P::kuPlayerPunch3Requested;
	Vand_ClientEntity_Wenn xWenn(kuWennGuid);
	for (const bool bUsing : {true, false})
	{
		xWenn.m_uWennFlags = bUsing ? Vand_ClientEntity_Wenn::kuIsUsingHoZ : 0u;
		xWenn.m_xControlDirection = Kelvo_Vector_2(0.5f, -1.0f);
		xWenn.SetPlayerFlag(kuPunches | P::kuDoneInitialUpdate, true);
		xWenn.UpdateCommandData();
		EXPECT_EQ(xWenn.m_xControlDirection.x, bUsing ? 0.0f : 0.5f) << bUsing;
		EXPECT_EQ(xWenn.m_xControlDirection.y, bUsing ? 0.0f : -1.0f) << bUsing;
		EXPECT_EQ(xWenn.HasPlayerFlag(kuPunches), !bUsing) << bUsing;
		EXPECT_TRUE(xWenn.HasPlayerFlag(P::kuDoneInitialUpdate));
	}
}

// The server half holds the hand from its start (reacting with its line) until its frame finds the
// hand inactive, the port stops it, or the character dies; each time the hand is asked to end. The
// level its update reports follows.
TEST_F(Vand_WennMessages, TheServerHalfHoldsTheHandUntilItEndsOrHeDies)
{
	typedef Vand_ServerEntity_HandOfZantor Hand;
	auto* pxWenn = new Vand_ServerEntity_Wenn(kuWennGuid);
	SetUpActor(*pxWenn, VAND_CHARACTER_TYPE_WENN, {0, 0, 0}, true);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(kuWennGuid, VAND_CHARACTER_TYPE_WENN);

	enum How
	{
		HAND_INACTIVE,
		PORT_STOPS,
		DIES
	};
	for (const How eHow : {HAND_INACTIVE, PORT_STOPS, DIES})
	{
		SCOPED_TRACE(int(eHow));
		Hand xHand;
		xHand.m_uZantorFlags |= Hand::kuHoZActive;
		pxTwin->m_axReceived.clear();
		pxWenn->StartUsingHandOfZantor(&xHand);
		EXPECT_EQ(pxWenn->m_pxHoZInstance, &xHand);
		EXPECT_EQ(pxWenn->GetHandOfZantorLevel(), 3);
		const auto apxLines = pxTwin->Received(Vand_ServerEntity_Actor::MSG_DIALOGUE);
		ASSERT_EQ(apxLines.size(), 1u);
		EXPECT_EQ(u32(apxLines[0]->As<Kelvo_BE<u32>>()), Line(VAND_DIALOGUE_ACTIONNAME_REACT_HOG_INITIAL));

		pxWenn->Update();
		EXPECT_EQ(pxWenn->m_pxHoZInstance, &xHand) << "held while active";
		EXPECT_FALSE(xHand.IsDeactivating());

		switch (eHow)
		{
		case HAND_INACTIVE:
			xHand.m_uZantorFlags &= ~Hand::kuHoZActive;
			pxWenn->Update();
			break;
		case PORT_STOPS:
			pxWenn->StopUsingHandOfZantor();
			break;
		case DIES:
			pxWenn->MakeDeadByMessage(nullptr);
			break;
		}
		EXPECT_EQ(pxWenn->m_pxHoZInstance, nullptr);
		EXPECT_TRUE(xHand.IsDeactivating());
		EXPECT_EQ(pxWenn->GetHandOfZantorLevel(), 0);
	}
	// Nothing held: stopping and dying change nothing of any hand.
	pxWenn->StopUsingHandOfZantor();
	EXPECT_EQ(pxWenn->m_pxHoZInstance, nullptr);
}
