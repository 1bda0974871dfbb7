// The client half's side of the messages between the two halves of a character: the command it sends
// each frame, impulses on its body (held to 100, non-finite ones ignored), activation, the client
// updates (only the first places the body), the owner, the camera's heading from teleports and the
// first update, collectibles into profile 0, the use hint, dance mode, and short payloads.
#include <cmath>
#include <cstring>
#include <limits>

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Collectible.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_ClientEntity_Player P;
constexpr u32 kuProtocolGuid = 2000;
constexpr u32 NO_GUID = Kelvo_Network::NO_GUID;
constexpr f32 kfNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kfInf = std::numeric_limits<f32>::infinity();

::testing::AssertionResult Near_ClientEntityPlayerProtocol(const V& a, const V& b, f32 fTolerance = 1e-4f)
{
	if (std::fabs(a.x - b.x) <= fTolerance && std::fabs(a.y - b.y) <= fTolerance && std::fabs(a.z - b.z) <= fTolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", "
										 << b.y << ", " << b.z << ")";
}

class Vand_ClientPlayerProtocol : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		m_xSavedProfile = *Vand_Settings::GetPlayerProfile(0);
	}
	void TearDown() override
	{
		*Vand_Settings::GetPlayerProfile(0) = m_xSavedProfile;
		Vand_ActorTest::TearDown();
	}
	// A character at full health with a body of the kind (none for -1), standing at the origin.
	static P* MakePlayer(int iBodyType = KELVO_PHYSICS_OBJECT_ACTOR, u32 uGuid = kuProtocolGuid)
	{
		auto* pxPlayer = new P(uGuid, VAND_CHARACTER_TYPE_TOVIK);
		pxPlayer->m_fHealth = 100.0f;
		if (iBodyType >= 0)
		{
			pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_TYPE(iBodyType));
			pxPlayer->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
			pxPlayer->m_pxDynamicObject->SetInvMass(0.5f);
		}
		return pxPlayer;
	}
	// The camera following the player in its default mode, as after its first frame.
	static Vand_CameraMode_Default& DefaultCamera(P& rxPlayer)
	{
		rxPlayer.m_pxGameCamera->m_xModeList.AddNewMode(new Vand_CameraMode_Default(*rxPlayer.m_pxGameCamera, true), false);
		return static_cast<Vand_CameraMode_Default&>(*rxPlayer.m_pxGameCamera->m_xModeList.GetFrontMode());
	}
	template <class T> static bool DeliverRecord(Kelvo_Entity& rxTo, u16 usID, const T& rxRecord, u32 uCut = 0)
	{
		std::vector<u8> aucBytes = Payload(rxRecord);
		aucBytes.resize(aucBytes.size() - uCut);
		return Deliver(rxTo, usID, aucBytes);
	}
	static Vand_Msg_Impulse Impulse(const V& xVector, u32 uFlags = 0)
	{
		Vand_Msg_Impulse xImpulse;
		xImpulse.m_xVector.Set(xVector);
		xImpulse.m_uImpulseFlags = uFlags;
		return xImpulse;
	}
	static Vand_Msg_Owner Owner(u32 uOwnerGuid)
	{
		Vand_Msg_Owner xOwner;
		xOwner.m_uOwnerGuid = uOwnerGuid;
		return xOwner;
	}
	// An update of the place facing the heading, with the power.
	static Vand_Message_Player_ClientUpdate Update(const V& xAt, f32 fHeading, f32 fPower)
	{
		Vand_Message_Player_ClientUpdate xUpdate{};
		Kelvo_Quat xTurn;
		xTurn.FromEuler(Kelvo_Euler_3(0.0f, fHeading, 0.0f));
		xUpdate.m_xOrientation.Set(xTurn);
		xUpdate.m_xPosition.Set(xAt);
		xUpdate.m_fHealth = 100.0f;
		xUpdate.m_fInitialHealth = 100.0f;
		xUpdate.m_uParentGuid = NO_GUID;
		xUpdate.m_uUseGuid = NO_GUID;
		xUpdate.m_eCharacterType = u32(VAND_CHARACTER_TYPE_TOVIK);
		xUpdate.m_uActorFlags = Vand_Message_Actor_ClientUpdate::kuIsActive;
		xUpdate.m_fPower = fPower;
		return xUpdate;
	}

	Vand_PlayerProfile m_xSavedProfile;
};

// Actor bodies take the impulse as a jump velocity, so what arrives is read back whole.
TEST_F(Vand_ClientPlayerProtocol, ImpulsesAreHeldToLength100AndNonFiniteOnesAreIgnored)
{
	const u32 kuForce = Vand_Msg_Impulse::kuIsForce, kuKill = Vand_Msg_Impulse::kuKillMomentum;
	const V xMoving(0, 0, 7);
	const struct
	{
		const char* m_szCase;
		V m_xImpulse;
		u32 m_uFlags;
		V m_xVelocityAfter; // the body moving at xMoving before
		f32 m_fInvMass = 0.5f;
	} axCases[] = {
		{"250 arrives as 100", V(0, 150, 200), 0, xMoving + V(0, 60, 80)},
		{"50 unchanged", V(0, 30, 40), 0, xMoving + V(0, 30, 40)},
		{"exactly 100 unchanged", V(100, 0, 0), 0, xMoving + V(100, 0, 0)},
		{"a force by the inverse mass", V(4, 0, 0), kuForce, xMoving + V(2, 0, 0)},
		{"a force held after scaling", V(300, 0, 0), kuForce, xMoving + V(100, 0, 0)},
		{"momentum killed first", V(1, 0, 0), kuKill, V(1, 0, 0)},
		{"NaN ignored", V(kfNaN, 0, 0), 0, xMoving},
		{"infinity ignored", V(0, kfInf, 0), 0, xMoving},
		{"a non-finite impulse kills no momentum", V(0, 0, -kfInf), kuKill, xMoving},
		{"a force overflowing to infinity ignored", V(1.0e38f, 0, 0), kuForce, xMoving, 4.0f},
	};
	for (const auto& c : axCases)
	{
		P* pxPlayer = MakePlayer();
		Kelvo_Physics_Object* pxBody = pxPlayer->m_pxDynamicObject;
		pxBody->SetActorJumpVelocity(xMoving);
		pxBody->SetInvMass(c.m_fInvMass);
		EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8041, Impulse(c.m_xImpulse, c.m_uFlags))) << c.m_szCase;
		EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxBody->GetActorJumpVelocity(), c.m_xVelocityAfter)) << c.m_szCase;
		pxPlayer->SetAsDestroyed();
	}
	for (int iType : {-1, int(KELVO_PHYSICS_OBJECT_STATIC), int(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)})
	{
		P* pxPlayer = MakePlayer(iType);
		EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8041, Impulse(V(5, 0, 0)))) << "body kind " << iType << ": handled";
		if (pxPlayer->m_pxDynamicObject)
		{
			EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity(), V(0, 0, 0))) << iType;
		}
		pxPlayer->SetAsDestroyed();
	}
}

// A dead character's body stays as it is; a live one's body joins the world on activation and leaves
// it on deactivation, which also gives up the owner's console variables.
TEST_F(Vand_ClientPlayerProtocol, ActivationSwitchesTheBodyOfALiveCharacterOnly)
{
	P* pxPlayer = MakePlayer();
	Kelvo_Physics_Object* pxBody = pxPlayer->m_pxDynamicObject;
	pxBody->SetIgnore(true);
	pxPlayer->m_uActivePlayerCommandsGuid = 1000;
	EXPECT_TRUE(Deliver(*pxPlayer, 3));
	EXPECT_FALSE(pxBody->IsIgnore());
	EXPECT_TRUE(pxPlayer->IsOnUpdateableList());
	EXPECT_EQ(pxPlayer->m_uActivePlayerCommandsGuid, 1000u);
	EXPECT_TRUE(Deliver(*pxPlayer, 4));
	EXPECT_TRUE(pxBody->IsIgnore());
	EXPECT_FALSE(pxPlayer->IsOnUpdateableList());
	EXPECT_EQ(pxPlayer->m_uActivePlayerCommandsGuid, NO_GUID);

	pxPlayer->m_fHealth = 0.0f;
	pxPlayer->m_uActivePlayerCommandsGuid = 1000;
	EXPECT_TRUE(Deliver(*pxPlayer, 3));
	EXPECT_TRUE(pxBody->IsIgnore()) << "dead: nothing";
	EXPECT_FALSE(pxPlayer->IsOnUpdateableList());
	pxBody->SetIgnore(false);
	EXPECT_TRUE(Deliver(*pxPlayer, 4));
	EXPECT_FALSE(pxBody->IsIgnore()) << "dead: nothing";
	EXPECT_EQ(pxPlayer->m_uActivePlayerCommandsGuid, 1000u);

	P* pxBodiless = MakePlayer(-1, kuProtocolGuid + 1);
	EXPECT_TRUE(Deliver(*pxBodiless, 4));
	EXPECT_TRUE(Deliver(*pxBodiless, 3));
}

// The first update places the character and its body; later ones carry the power and the actor's
// state but leave the place to the client, which drives the body.
TEST_F(Vand_ClientPlayerProtocol, OnlyTheFirstClientUpdatePlacesTheBody)
{
	P* pxPlayer = MakePlayer();
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 90, Update(V(1, 2, 3), 0.0f, 40.0f)));
	EXPECT_TRUE(pxPlayer->HasPlayerFlag(P::kuDoneInitialUpdate));
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->m_pxDynamicObject->GetPosition(), V(1, 2, 3)));
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->GetCurrentPosition(), V(1, 2, 3)));
	EXPECT_EQ(pxPlayer->m_fPower, 40.0f);

	Vand_Message_Player_ClientUpdate xLater = Update(V(9, 9, 9), 1.0f, 55.0f);
	xLater.m_uUseGuid = 3000;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 90, xLater));
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->m_pxDynamicObject->GetPosition(), V(1, 2, 3))) << "the body stays";
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->GetCurrentPosition(), V(1, 2, 3)));
	EXPECT_EQ(pxPlayer->m_fPower, 55.0f);
	EXPECT_EQ(pxPlayer->GetUseGuid(), 3000u);

	P* pxBodiless = MakePlayer(-1, kuProtocolGuid + 1);
	EXPECT_TRUE(DeliverRecord(*pxBodiless, 90, Update(V(4, 0, 0), 0.0f, 1.0f)));
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxBodiless->GetCurrentPosition(), V(4, 0, 0)));
	EXPECT_TRUE(pxBodiless->HasPlayerFlag(P::kuDoneInitialUpdate));
}

// The first update sets the heading of the character, of its input and of its camera; a teleport sets
// all three again. Heading 2.5 comes back out of the quaternion.
TEST_F(Vand_ClientPlayerProtocol, TheFirstUpdateAndTeleportsTurnTheCameraBehindTheCharacter)
{
	P* pxPlayer = MakePlayer(-1);
	Vand_CameraMode_Default& rxCamera = DefaultCamera(*pxPlayer);
	const Vand_Message_Player_ClientUpdate xFirst = Update(V(0, 0, 5), 2.5f, 0.0f);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(90, sizeof(xFirst), pxPlayer->GetClassification(), &xFirst);
	pxMsg->From = kuProtocolGuid;
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_NEAR(pxPlayer->m_fOrientY, 2.5f, 1e-5f);
	EXPECT_NEAR(pxPlayer->m_fControlOrientY, 2.5f, 1e-5f);
	EXPECT_NEAR(rxCamera.m_fLookOrientY, 2.5f, 1e-5f);
	EXPECT_EQ(rxCamera.m_fLookOrientX, 0.0f);
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->GetCurrentPosition(), V(0, 0, 5)));

	Kelvo_MsgData_PhysicalObject_Teleport xTeleport;
	xTeleport.m_xPosition.Set(V(3, 0, 0));
	Kelvo_Quat xTurn;
	xTurn.FromEuler(Kelvo_Euler_3(0.0f, -1.0f, 0.0f));
	xTeleport.m_xOrientation.Set(xTurn);
	rxCamera.m_fLookOrientX = 0.3f;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 135, xTeleport));
	EXPECT_NEAR(rxCamera.m_fLookOrientY, -1.0f, 1e-5f);
	EXPECT_EQ(rxCamera.m_fLookOrientX, 0.0f);
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->GetCurrentPosition(), V(3, 0, 0))) << "the actor's teleport first";
	EXPECT_NEAR(pxPlayer->m_fOrientY, -1.0f, 1e-5f) << "the player's teleport turns the character";
	EXPECT_NEAR(pxPlayer->m_fControlOrientY, -1.0f, 1e-5f) << "and its input";
}

// A new owner is taken and the camera looks for its index again; every owner message registers the
// owner's console variables afresh (999 gives them up).
TEST_F(Vand_ClientPlayerProtocol, TheOwnerMessageTakesTheOwnerAndRegistersItsVariables)
{
	P* pxPlayer = MakePlayer();
	pxPlayer->m_bNeedToSetCamIdx = false;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(1000)));
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, 1000u);
	EXPECT_TRUE(pxPlayer->m_bNeedToSetCamIdx);
	EXPECT_EQ(pxPlayer->m_uActivePlayerCommandsGuid, 1000u);

	pxPlayer->m_bNeedToSetCamIdx = false;
	pxPlayer->m_uActivePlayerCommandsGuid = NO_GUID;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(1000)));
	EXPECT_FALSE(pxPlayer->m_bNeedToSetCamIdx) << "the same owner changes nothing";
	EXPECT_EQ(pxPlayer->m_uActivePlayerCommandsGuid, 1000u) << "but registers again";

	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(NO_GUID)));
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, NO_GUID);
	EXPECT_TRUE(pxPlayer->m_bNeedToSetCamIdx);
	EXPECT_EQ(pxPlayer->m_uActivePlayerCommandsGuid, NO_GUID);

	// An owner no local player has: taken all the same, and the character reads no input.
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(1234)));
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, 1234u);
	EXPECT_EQ(pxPlayer->GetControlData(), nullptr);
}

// The four collectible kinds set their index in their character's bits of profile 0 and mark it
// changed; an index beyond the bits sets none; other kinds change nothing.
TEST_F(Vand_ClientPlayerProtocol, CollectiblesAreRecordedInTheFirstProfile)
{
	typedef Vand_PlayerProfile Profile;
	Profile& rxProfile = *Vand_Settings::GetPlayerProfile(0);
	// The collectible bits of the profile, Tovik's, Halda's, Jorv's then Wenn's (the bit of index n
	// of a character at its offset + n).
	const auto Bits = [&rxProfile]() {
		std::vector<bool> abBits;
		const auto Add = [&abBits](const u8* puc, u32 uCount) {
			for (u32 i = 0; i < uCount; ++i)
				abBits.push_back(Profile::IsBitSet(puc, i, uCount));
		};
		Add(rxProfile.m_aucTovik, Profile::kuNumTovikBits);
		Add(rxProfile.m_aucHalda, Profile::kuNumHaldaBits);
		Add(rxProfile.m_aucJorv, Profile::kuNumJorvBits);
		Add(rxProfile.m_aucWenn, Profile::kuNumWennBits);
		return abBits;
	};
	const u32 kuTovik = 0, kuHalda = 72, kuJorv = 104, kuWenn = 184, kuNone = ~0u;
	const struct
	{
		u32 m_uKind, m_uIndex;
		u32 m_uBit; // in Bits(), kuNone for none
		bool m_bChanged;
	} axCases[] = {
		{19, 79, kuJorv + 79, true},  {20, 0, kuTovik, true},	 {21, 55, kuWenn + 55, true}, {22, 31, kuHalda + 31, true},
		{22, 32, kuNone, true},		  {19, 0xFFFFFFFFu, kuNone, true}, {18, 3, kuNone, false},	  {23, 3, kuNone, false},
	};
	P* pxPlayer = MakePlayer();
	for (const auto& c : axCases)
	{
		rxProfile.SetToDefault(0);
		rxProfile.m_bIsChanged = false;
		std::vector<bool> abExpected = Bits();
		if (c.m_uBit != kuNone)
			abExpected[c.m_uBit] = true;
		Vand_Msg_Collectible xFound;
		xFound.m_ePickupKind = c.m_uKind;
		xFound.m_uCollectibleIndex = c.m_uIndex;
		EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x804E, xFound)) << c.m_uKind;
		EXPECT_EQ(Bits(), abExpected) << "kind " << c.m_uKind << ", index " << c.m_uIndex;
		EXPECT_EQ(rxProfile.m_bIsChanged, c.m_bChanged) << c.m_uKind;
	}
}

// The hint shows the named picture to the owner's bubble and goes again with byte 0 clear.
TEST_F(Vand_ClientPlayerProtocol, TheUseHintSwitchesTheBubble)
{
	P* pxPlayer = MakePlayer();
	pxPlayer->m_uOwnerGUID = 1001;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8005, Vand_Msg_ThoughtBubble::ForNeededCharacter(3)));
	EXPECT_TRUE(pxPlayer->HasPlayerFlag(P::kuUsingThoughtBubble));
	EXPECT_EQ(pxPlayer->m_pxThoughtBubble->GetBubbleTextureIndex(1001), 6);
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8005, Vand_Msg_ThoughtBubble::ForNeededCharacter(0)));
	EXPECT_FALSE(pxPlayer->HasPlayerFlag(P::kuUsingThoughtBubble));
	EXPECT_EQ(pxPlayer->m_pxThoughtBubble->GetBubbleTextureIndex(1001), 6) << "the picture is kept";
}

TEST_F(Vand_ClientPlayerProtocol, DanceModeAndTheCameraDetachSetTheirFlags)
{
	P* pxPlayer = MakePlayer();
	EXPECT_TRUE(Deliver(*pxPlayer, 0x8028));
	EXPECT_TRUE(pxPlayer->HasPlayerFlag(P::kuIsInDanceMode));
	EXPECT_TRUE(Deliver(*pxPlayer, 0x804D));
	EXPECT_TRUE(pxPlayer->m_pxGameCamera->m_bDetached);
}

// Each frame's command goes to the server half (the character's own GUID) with 32 bytes; none in
// dance mode.
TEST_F(Vand_ClientPlayerProtocol, TheCommandGoesToTheServerHalfEveryFrameButInDanceMode)
{
	auto* pxServer = new Kelvo_EntityTest_Server(kuProtocolGuid, 0x800A);
	std::vector<std::vector<u8>> aaucCommands;
	pxServer->m_fnOnMessage = [&](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
		const u8* puc = static_cast<const u8*>(pxMsg->GetData());
		if (pxMsg->GetMsgID() == 0x8042)
			aaucCommands.emplace_back(puc, puc + pxMsg->GetDataSize());
	};
	P* pxPlayer = MakePlayer(-1);
	pxPlayer->Kelvo_Entity_Renderable::TeleportTo(V(0, 1, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	pxPlayer->m_fOrientY = 1.0f;
	pxPlayer->Update();
	pxPlayer->Update();
	ASSERT_EQ(aaucCommands.size(), 2u);
	Vand_ClientEntity_Player_CommandMessage xExpected{};
	xExpected.FillIn_Command(pxPlayer);
	EXPECT_EQ(aaucCommands[1], Payload(xExpected));
	pxPlayer->SetPlayerFlag(P::kuIsInDanceMode, true);
	pxPlayer->Update();
	EXPECT_EQ(aaucCommands.size(), 2u);
	EXPECT_EQ(LiveMessages(), 0);
}

// Payloads one byte short count as none: every handler answers handled and changes nothing, but the
// impulse, which answers 0.
TEST_F(Vand_ClientPlayerProtocol, ShortPayloadsCountAsNone)
{
	P* pxPlayer = MakePlayer();
	pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, 0, 0));
	pxPlayer->m_uOwnerGUID = 1000;
	Vand_Settings::GetPlayerProfile(0)->SetToDefault(0);
	Vand_Settings::GetPlayerProfile(0)->m_bIsChanged = false;
	Vand_Msg_Collectible xFound;
	xFound.m_ePickupKind = 19u;
	xFound.m_uCollectibleIndex = 0u;
	EXPECT_FALSE(DeliverRecord(*pxPlayer, 0x8041, Impulse(V(5, 0, 0)), 1));
	EXPECT_FALSE(Deliver(*pxPlayer, 0x8041));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 90, Update(V(1, 2, 3), 0.0f, 40.0f), 1));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(NO_GUID), 1));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x804E, xFound, 1));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8005, Vand_Msg_ThoughtBubble::ForNeededCharacter(1), 1));
	EXPECT_TRUE(Deliver(*pxPlayer, 0x8005));
	EXPECT_TRUE(Near_ClientEntityPlayerProtocol(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity(), V(0, 0, 0)));
	EXPECT_FALSE(pxPlayer->HasPlayerFlag(P::kuDoneInitialUpdate));
	EXPECT_EQ(pxPlayer->m_fPower, 0.0f);
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, 1000u);
	EXPECT_FALSE(Vand_Settings::GetPlayerProfile(0)->m_bIsChanged);
	EXPECT_FALSE(Vand_PlayerProfile::IsBitSet(Vand_Settings::GetPlayerProfile(0)->m_aucJorv, 0, 80));
	EXPECT_FALSE(pxPlayer->HasPlayerFlag(P::kuUsingThoughtBubble));

	std::vector<u8> aucShort(sizeof(Vand_Message_Player_ClientUpdate) - 1, 0);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(90, u32(aucShort.size()), 0, aucShort.data());
	pxPlayer->m_fOrientY = 0.25f;
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_EQ(pxPlayer->m_fOrientY, 0.25f) << "a short first update leaves the character as it was";
	EXPECT_FALSE(pxPlayer->HasPlayerFlag(P::kuDoneInitialUpdate));
}
} // namespace
