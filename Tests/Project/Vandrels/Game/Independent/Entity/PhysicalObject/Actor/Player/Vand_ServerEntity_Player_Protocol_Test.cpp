// The server half's side of the messages between the two halves of a character: its client update,
// the messages it forwards, takes or hands to the actor (short payloads included), and the command's
// five steps: the body from the client's heading and place, use or revive, the switch to the partner,
// the punch and berserk.
#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Owner.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_ClientEntity_Player_CommandMessage Command;
typedef Vand_ServerEntity_Player Player_ServerEntityPlayerProtocol;
constexpr u16 kusJorv_ServerEntityPlayerProtocol = 0x8009, kusTovik_ServerEntityPlayerProtocol = 0x800A;
constexpr u32 NO_GUID_ServerEntityPlayerProtocol = Kelvo_Network::NO_GUID;

// A usable object that counts its uses.
class CountingUsable : public Vand_ServerPlayerTest_Usable
{
public:
	CountingUsable(u32 uGuid, bool bAccepts)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerPlayerTest_Usable(uGuid, 1, bAccepts)
	{
	}
	void Use(Vand_ServerEntity_Actor*) override { ++m_iUses; }
	int m_iUses = 0;
};

// A buddy that forbids or allows the switch.
class SwitchingBuddy : public Vand_ServerActor_NPC
{
public:
	explicit SwitchingBuddy(bool bCanSwitch) : Kelvo_Entity_Server(NO_GUID_ServerEntityPlayerProtocol), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(-1), m_bCanSwitch(bCanSwitch) {}
	bool CanSwitch() const override { return m_bCanSwitch; }
	bool m_bCanSwitch;
};

class Vand_ServerPlayerProtocol : public Vand_ServerPlayerTest
{
protected:
	static Command MakeCommand(f32 fOrientY, const V& xAt, u32 uFlags)
	{
		Command xCommand{};
		xCommand.m_fOrientY = fOrientY;
		xCommand.m_xPosition.Set(xAt);
		xCommand.m_uFlags = uFlags;
		return xCommand;
	}
	template <class T> static bool DeliverRecord(Kelvo_Entity& rxTo, u16 usID, const T& rxRecord, u32 uCut = 0)
	{
		std::vector<u8> aucBytes = Payload(rxRecord);
		aucBytes.resize(aucBytes.size() - uCut);
		return Deliver(rxTo, usID, aucBytes);
	}
	static Vand_Msg_Owner Owner(u32 uOwnerGuid)
	{
		Vand_Msg_Owner xOwner;
		xOwner.m_uOwnerGuid = uOwnerGuid;
		return xOwner;
	}
	// The lines (0x8023) and the move starts (0x8034) a twin received, in order.
	static std::vector<u32> TwinLines(const Vand_ServerPlayerTest_Twin& rxTwin)
	{
		std::vector<u32> auLines;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : rxTwin.Received(Vand_ServerEntity_Actor::MSG_DIALOGUE))
			auLines.push_back(u32(pxReceived->As<Kelvo_BE<u32>>()));
		return auLines;
	}
	static std::vector<u32> TwinMoveStarts(const Vand_ServerPlayerTest_Twin& rxTwin)
	{
		std::vector<u32> auMoves;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : rxTwin.Received(Vand_ServerEntity_Actor::MSG_MOVE_START))
			auMoves.push_back(u32(pxReceived->As<Vand_Msg_Move_Start>().m_uID));
		return auMoves;
	}
	static SwitchingBuddy* MakeBuddy(VAND_CHARACTER_TYPE eType, bool bCanSwitch)
	{
		auto* pxBuddy = new SwitchingBuddy(bCanSwitch);
		SetUpActor(*pxBuddy, eType, V(0, 0, 0), false);
		Vand_ServerActor_NPC::s_xNotBuddies.Remove(pxBuddy);
		Vand_ServerActor_NPC::s_xBuddies.Add(pxBuddy);
		return pxBuddy;
	}
};

// 144 bytes from the character to its client half, with its classification; the power last.
TEST_F(Vand_ServerPlayerProtocol, TheClientUpdateGoesToTheClientHalfWithThePower)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->m_fPower = 62.5f;
	pxPlayer->MakeClientUpdateMessage();
	const auto apxUpdates = pxTwin->Received(90);
	ASSERT_EQ(apxUpdates.size(), 1u);
	EXPECT_EQ(apxUpdates[0]->m_aucPayload.size(), 144u);
	EXPECT_EQ(apxUpdates[0]->m_usClassification, kusTovik_ServerEntityPlayerProtocol);
	EXPECT_EQ(apxUpdates[0]->m_uFrom, 2000u);
	EXPECT_EQ(std::vector<u8>(apxUpdates[0]->m_aucPayload.begin() + 140, apxUpdates[0]->m_aucPayload.end()),
			  (std::vector<u8>{0x42, 0x7A, 0x00, 0x00}));
	EXPECT_EQ(LiveMessages(), 0);
}

// The owner is taken and told to the client half; the character then activates itself for a human
// and deactivates itself for none.
TEST_F(Vand_ServerPlayerProtocol, TheOwnerMessageActivatesOrDeactivatesTheCharacter)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(1000)));
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, 1000u);
	EXPECT_TRUE(pxPlayer->IsActive());
	EXPECT_EQ(s_axServerTrace, (std::vector<std::string>{"0x3 to 2000 from 2000"}));
	ASSERT_FALSE(pxTwin->Received(0x8036).empty());
	EXPECT_EQ(pxTwin->Received(0x8036)[0]->m_aucPayload, Payload(Owner(1000)));
	EXPECT_EQ(pxTwin->Received(0x8036)[0]->m_uFrom, 2000u);

	pxPlayer->SetPlayerFlag(Player_ServerEntityPlayerProtocol::kuBerserkModeActive, true);
	s_axServerTrace.clear();
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(NO_GUID_ServerEntityPlayerProtocol)));
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, NO_GUID_ServerEntityPlayerProtocol);
	EXPECT_FALSE(pxPlayer->IsActive());
	EXPECT_FALSE(pxPlayer->IsBerserk()) << "deactivation ends berserk mode";
	EXPECT_EQ(s_axServerTrace, (std::vector<std::string>{"0x4 to 2000 from 2000"}));
	EXPECT_EQ(pxTwin->Received(3).size(), 2u) << "the player's forward, then the actor's";
	EXPECT_EQ(pxTwin->Received(4).size(), 2u);
	EXPECT_EQ(LiveMessages(), 0);
}

// Impulses and the camera's detach go on to the client half unchanged; the command is taken; null is
// refused; anything else is the actor's (0x8028 reaches the client half through it).
TEST_F(Vand_ServerPlayerProtocol, MessagesAreForwardedTakenOrLeftToTheActor)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK);
	Vand_Msg_Impulse xImpulse{};
	xImpulse.m_xVector.Set(V(0, 250, 0));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8041, xImpulse));
	EXPECT_TRUE(Deliver(*pxPlayer, 0x804D));
	EXPECT_TRUE(Deliver(*pxPlayer, 0x8028));
	EXPECT_FALSE(pxPlayer->HandleMessage(nullptr));
	std::vector<u16> ausIDs;
	for (const Kelvo_PhysicalObjectTest_Received& rxReceived : pxTwin->m_axReceived)
		ausIDs.push_back(rxReceived.m_usMsgID);
	EXPECT_EQ(ausIDs, (std::vector<u16>{0x8041, 0x804D, 0x8028}));
	EXPECT_EQ(pxTwin->m_axReceived[0].m_aucPayload, Payload(xImpulse));
	EXPECT_EQ(pxTwin->m_axReceived[0].m_uFrom, 2000u);
	EXPECT_EQ(LiveMessages(), 0);
}

// Step 1 takes the client's heading and place unchecked; the 36-byte commands of the characters
// carry the same first 32 bytes.
TEST_F(Vand_ServerPlayerProtocol, TheCommandPlacesTheCharacterWhereTheClientSays)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	std::vector<u8> aucCommand = Payload(MakeCommand(0.5f, V(10, -2, 300), 0));
	aucCommand.resize(36, 0xAB);
	EXPECT_TRUE(Deliver(*pxPlayer, 0x8042, aucCommand));
	EXPECT_EQ(pxPlayer->GetPosition().x, 10.0f);
	EXPECT_EQ(pxPlayer->GetPosition().y, -2.0f);
	EXPECT_EQ(pxPlayer->GetPosition().z, 300.0f);
	const Kelvo_Matrix_3x3& m = pxPlayer->GetOrientation();
	const f32 c = std::cos(0.5f), s = std::sin(0.5f);
	const f32 afExpected[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
	const f32 afActual[9] = {m.e11, m.e12, m.e13, m.e21, m.e22, m.e23, m.e31, m.e32, m.e33};
	for (int i = 0; i < 9; ++i)
		EXPECT_NEAR(afActual[i], afExpected[i], 1e-6f) << "element " << i;
}

// Use: an object that takes the character is used; one that refuses falls through to the revive test
// on the same GUID, which finds no actor there; a downed partner in reach is revived; 999 does
// nothing.
TEST_F(Vand_ServerPlayerProtocol, UseFallsThroughToReviveOnTheSameTarget)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK);
	auto* pxTaking = new CountingUsable(3000, true);
	auto* pxRefusing = new CountingUsable(3001, false);
	Player_ServerEntityPlayerProtocol* pxDowned = MakePlayer(2001, VAND_CHARACTER_TYPE_JORV, kusJorv_ServerEntityPlayerProtocol, V(0, 0, 1));
	Down(*pxDowned);
	const Command xUse = MakeCommand(0.0f, V(0, 0, 0), Command::kuUse);

	pxPlayer->m_uUseGuid = 3000;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, xUse));
	EXPECT_EQ(pxTaking->m_iUses, 1);
	pxPlayer->m_uUseGuid = 3001;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, xUse));
	EXPECT_EQ(pxRefusing->m_iUses, 0);
	EXPECT_TRUE(TwinMoveStarts(*pxTwin).empty()) << "nothing to revive under an object's GUID";
	pxPlayer->m_uUseGuid = NO_GUID_ServerEntityPlayerProtocol;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, xUse));
	EXPECT_TRUE(TwinMoveStarts(*pxTwin).empty());
	pxPlayer->m_uUseGuid = 2001;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, MakeCommand(0.0f, V(0, 0, 0), 0)));
	EXPECT_TRUE(TwinMoveStarts(*pxTwin).empty()) << "no use asked";
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, xUse));
	EXPECT_EQ(TwinMoveStarts(*pxTwin), (std::vector<u32>{Move("Vand_Move_ReviveBuddy")}));
	EXPECT_EQ(pxTaking->m_iUses, 1);
}

// The partner of 2000 is 2001 and of every other character 2000. The switch hands the partner to this
// character's owner with its line, unless the partner is owned or the last buddy of another type
// forbids it.
TEST_F(Vand_ServerPlayerProtocol, TheSwitchHandsTheUnownedPartnerOverUnlessABuddyForbidsIt)
{
	const Command xSwitch = MakeCommand(0.0f, V(0, 0, 0), Command::kuPlayerSwitch);
	const struct
	{
		const char* m_szCase;
		u32 m_uFrom, m_uPartner;
		u32 m_uPartnerOwner;
		std::vector<std::pair<VAND_CHARACTER_TYPE, bool>> m_axBuddies; // type, may switch
		bool m_bSwitched;
	} axCases[] = {
		{"2000 to 2001", 2000, 2001, NO_GUID_ServerEntityPlayerProtocol, {}, true},
		{"2001 to 2000", 2001, 2000, NO_GUID_ServerEntityPlayerProtocol, {}, true},
		{"2002 to 2000", 2002, 2000, NO_GUID_ServerEntityPlayerProtocol, {}, true},
		{"a partner owned by the other human", 2000, 2001, 1001, {}, false},
		{"a buddy of another type forbids", 2000, 2001, NO_GUID_ServerEntityPlayerProtocol, {{VAND_CHARACTER_TYPE_JORV, false}}, false},
		{"a buddy of the same type does not count", 2000, 2001, NO_GUID_ServerEntityPlayerProtocol, {{VAND_CHARACTER_TYPE_TOVIK, false}}, true},
		{"the last of several counts", 2000, 2001, NO_GUID_ServerEntityPlayerProtocol,
		 {{VAND_CHARACTER_TYPE_JORV, false}, {VAND_CHARACTER_TYPE_WENN, true}}, true},
		{"the last of several forbids", 2000, 2001, NO_GUID_ServerEntityPlayerProtocol,
		 {{VAND_CHARACTER_TYPE_JORV, true}, {VAND_CHARACTER_TYPE_WENN, false}}, false},
	};
	for (const auto& c : axCases)
	{
		Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(c.m_uFrom, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
		Player_ServerEntityPlayerProtocol* pxPartner = MakePlayer(c.m_uPartner, VAND_CHARACTER_TYPE_JORV, kusJorv_ServerEntityPlayerProtocol);
		Vand_ServerPlayerTest_Twin* pxPartnerTwin = MakeTwin(c.m_uPartner, VAND_CHARACTER_TYPE_JORV);
		pxPlayer->m_uOwnerGUID = 1000;
		pxPartner->m_uOwnerGUID = c.m_uPartnerOwner;
		pxPartner->m_uSkinID = Kelvo_GetHashID(kszSkin);
		pxPartner->m_iCurrentDialogueNameIndex = 0;
		std::vector<SwitchingBuddy*> apxBuddies;
		for (const auto& rxBuddy : c.m_axBuddies)
			apxBuddies.push_back(MakeBuddy(rxBuddy.first, rxBuddy.second));
		EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, xSwitch)) << c.m_szCase;
		EXPECT_EQ(pxPartner->m_uOwnerGUID, c.m_bSwitched ? 1000u : c.m_uPartnerOwner) << c.m_szCase;
		EXPECT_EQ(TwinLines(*pxPartnerTwin).size(), c.m_bSwitched ? 1u : 0u) << c.m_szCase;
		if (c.m_bSwitched && !TwinLines(*pxPartnerTwin).empty())
		{
			EXPECT_EQ(TwinLines(*pxPartnerTwin)[0], Line(VAND_DIALOGUE_ACTIONNAME_FROM_ACTIVEPC_CHAR_SWITCH)) << c.m_szCase;
		}
		delete pxPlayer;
		delete pxPartner;
		delete pxPartnerTwin;
		for (SwitchingBuddy* pxBuddy : apxBuddies)
			delete pxBuddy;
	}
	Player_ServerEntityPlayerProtocol* pxAlone = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	EXPECT_TRUE(DeliverRecord(*pxAlone, 0x8042, xSwitch)) << "no partner: the other steps only";
}

// Punch and berserk requests reach the actor's punch and the berserk rule.
TEST_F(Vand_ServerPlayerProtocol, PunchAndBerserkRequestsAreTaken)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->m_fPower = 100.0f;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, MakeCommand(0.0f, V(0, 0, 0), 0)));
	EXPECT_FALSE(pxPlayer->PunchRecentlyRequested(false));
	EXPECT_FALSE(pxPlayer->IsBerserk());
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042,
							  MakeCommand(0.0f, V(0, 0, 0), Command::kuPunchRequested | Command::kuBerserkRequested)));
	EXPECT_TRUE(pxPlayer->PunchRecentlyRequested(false));
	EXPECT_TRUE(pxPlayer->IsBerserk());
}

// Payloads one byte short count as none: handled, nothing taken, nothing forwarded.
TEST_F(Vand_ServerPlayerProtocol, ShortPayloadsCountAsNone)
{
	Player_ServerEntityPlayerProtocol* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, kusTovik_ServerEntityPlayerProtocol);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->m_uOwnerGUID = 1000;
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8036, Owner(NO_GUID_ServerEntityPlayerProtocol), 1));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8041, Vand_Msg_Impulse{}, 1));
	EXPECT_TRUE(DeliverRecord(*pxPlayer, 0x8042, MakeCommand(0.0f, V(5, 5, 5), Command::kuPunchRequested), 1));
	EXPECT_EQ(pxPlayer->m_uOwnerGUID, 1000u);
	EXPECT_TRUE(pxPlayer->IsActive());
	EXPECT_EQ(pxPlayer->GetPosition().x, 0.0f);
	EXPECT_FALSE(pxPlayer->PunchRecentlyRequested(false));
	EXPECT_TRUE(pxTwin->m_axReceived.empty());
	EXPECT_TRUE(s_axServerTrace.empty());
}
} // namespace
