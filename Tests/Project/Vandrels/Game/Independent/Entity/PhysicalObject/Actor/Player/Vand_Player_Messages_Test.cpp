// The byte images of the messages between the two halves of a character, checked by hand against
// their layouts: the command (0x8042) as the client fills it, the player's client update (90), the
// use hint (0x8005), the owner (0x8036), the impulse (0x8041), the collectible (0x804E) and the
// mob-follow order (0x803B). Bytes a sender does not write are 0.
#include <cstring>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Collectible.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_MobFollow.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_ClientEntity_Player_CommandMessage Command;

class Vand_PlayerMessages : public Vand_ActorTest
{
};

template <class T> Bytes BytesOf(const T& rxRecord)
{
	const u8* puc = reinterpret_cast<const u8*>(&rxRecord);
	return Bytes(puc, puc + sizeof(T));
}

// A client player standing at (1, 2, 3) with heading 0.5.
std::unique_ptr<Vand_ClientEntity_Player> MakeClientPlayer()
{
	auto pxPlayer = std::make_unique<Vand_ClientEntity_Player>(2000, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(1.0f, 2.0f, 3.0f),
												   Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	pxPlayer->m_fOrientY = 0.5f;
	return pxPlayer;
}
} // namespace

// Heading 0.5 (3F000000), the position (1, 2, 3), the movement input left 0, then use and the second
// punch (bits 31 and 29).
TEST_F(Vand_PlayerMessages, TheCommandCarriesHeadingPositionAndRequests)
{
	auto pxPlayer = MakeClientPlayer();
	pxPlayer->SetActorFlag(Vand_ClientEntity_Actor::kuUseRequested, true);
	pxPlayer->SetPlayerFlag(Vand_ClientEntity_Player::kuPlayerPunch2Requested, true);
	Command xCommand{};
	xCommand.FillIn_Command(pxPlayer.get());
	const Bytes aucExpected = {0x3F, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00,
							   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00};
	EXPECT_EQ(BytesOf(xCommand), aucExpected);
}

// Each request sets its own bit and no other; the spare bits stay as they were, the movement input is
// never written.
TEST_F(Vand_PlayerMessages, EachRequestSetsItsOwnCommandBitAndTheRestIsLeft)
{
	typedef Vand_ClientEntity_Player P;
	const struct
	{
		const char* m_szCase;
		u32 m_uActorFlag, m_uPlayerFlag, m_uBit;
	} axCases[] = {
		{"use", P::kuUseRequested, 0, Command::kuUse},
		{"switch", P::kuPlayerSwitchRequested, 0, Command::kuPlayerSwitch},
		{"punch 1", 0, P::kuPlayerPunch1Requested, Command::kuPunchRequested},
		{"punch 2", 0, P::kuPlayerPunch2Requested, Command::kuPunchRequested},
		{"punch 3", 0, P::kuPlayerPunch3Requested, Command::kuPunchRequested},
		{"berserk", 0, P::kuBerserkRequested, Command::kuBerserkRequested},
		{"a radial attack is no punch", 0, P::kuRadialAttackRequested, 0},
		{"the actor's own punch is not the player's", P::kuPunchRequested, 0, 0},
		{"nothing", 0, 0, 0},
	};
	for (const auto& c : axCases)
	{
		auto pxPlayer = MakeClientPlayer();
		pxPlayer->m_uFlags = c.m_uActorFlag;
		pxPlayer->m_uPlayerFlags = c.m_uPlayerFlag;
		Command xCommand;
		std::memset(static_cast<void*>(&xCommand), 0x5A, sizeof(xCommand));
		xCommand.m_uFlags = 0xF0000005u;
		xCommand.FillIn_Command(pxPlayer.get());
		EXPECT_EQ(u32(xCommand.m_uFlags), c.m_uBit | 0x5u) << c.m_szCase;
		const Bytes aucCommand = BytesOf(xCommand);
		EXPECT_EQ(Bytes(aucCommand.begin() + 16, aucCommand.begin() + 28), Bytes(12, 0x5A)) << c.m_szCase;
	}
}

// The player's update is the actor's 140 bytes (the same as the actor's own fill) followed by the
// power: 62.5 is 427A0000.
TEST_F(Vand_PlayerMessages, TheClientUpdateIsTheActorsFollowedByThePower)
{
	auto* pxPlayer = new Vand_ServerEntity_Player(2001);
	pxPlayer->m_fPower = 62.5f;
	pxPlayer->m_fHealth = 40.0f;
	pxPlayer->m_uUseGuid = 1234;
	Vand_Message_Player_ClientUpdate xUpdate;
	std::memset(static_cast<void*>(&xUpdate), 0xEE, sizeof(xUpdate));
	xUpdate.FillIn_Player(pxPlayer);
	Vand_Message_Actor_ClientUpdate xActorPart;
	std::memset(static_cast<void*>(&xActorPart), 0xEE, sizeof(xActorPart));
	xActorPart.FillIn_Actor(pxPlayer);
	const Bytes aucUpdate = BytesOf(xUpdate);
	EXPECT_EQ(Bytes(aucUpdate.begin(), aucUpdate.begin() + 140), BytesOf(xActorPart));
	EXPECT_EQ(Bytes(aucUpdate.begin() + 140, aucUpdate.end()), (Bytes{0x42, 0x7A, 0x00, 0x00}));
	EXPECT_EQ(Bytes(aucUpdate.begin() + 28, aucUpdate.begin() + 32), (Bytes{0x42, 0x20, 0x00, 0x00})) << "health 40";
	EXPECT_EQ(Bytes(aucUpdate.begin() + 132, aucUpdate.begin() + 136), (Bytes{0x00, 0x00, 0x04, 0xD2})) << "use GUID";
}

// The hint for the needed character n shows picture n + 3; the hint's end writes only byte 0.
TEST_F(Vand_PlayerMessages, TheUseHintNamesTheNeededCharactersPicture)
{
	EXPECT_EQ(BytesOf(Vand_Msg_ThoughtBubble::ForNeededCharacter(2)), (Bytes{1, 0, 0, 0, 0, 0, 0, 5}));
	EXPECT_EQ(BytesOf(Vand_Msg_ThoughtBubble::ForNeededCharacter(5)), (Bytes{1, 0, 0, 0, 0, 0, 0, 8}));
	EXPECT_EQ(BytesOf(Vand_Msg_ThoughtBubble::ForNeededCharacter(0)), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

// The owner, the impulse, the collectible and the mob-follow order, field by field.
TEST_F(Vand_PlayerMessages, TheSmallRecordsLieAsLaidOut)
{
	Vand_Msg_Owner xOwner;
	xOwner.m_uOwnerGuid = 1000;
	EXPECT_EQ(BytesOf(xOwner), (Bytes{0x00, 0x00, 0x03, 0xE8}));

	Vand_Msg_Impulse xImpulse;
	xImpulse.m_xVector.Set(Kelvo_Vector_3(-1.0f, 250.0f, 0.5f));
	xImpulse.m_uImpulseFlags = Vand_Msg_Impulse::kuKillMomentum | Vand_Msg_Impulse::kuLimitedImpulse;
	EXPECT_EQ(BytesOf(xImpulse), (Bytes{0xBF, 0x80, 0x00, 0x00, 0x43, 0x7A, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00}));

	Vand_Msg_Collectible xCollectible;
	xCollectible.m_ePickupKind = 20u;
	xCollectible.m_uCollectibleIndex = 71u;
	EXPECT_EQ(BytesOf(xCollectible), (Bytes{0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x47}));

	Vand_Msg_MobFollow xFollow{};
	xFollow.m_uFollowGuid = 2001;
	EXPECT_EQ(BytesOf(xFollow), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x07, 0xD1, 0, 0, 0, 0}));
}
