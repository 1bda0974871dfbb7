// The server half of the first character: the byte images of its messages, its chunk state (bad
// records included), the resource message, the command's tail and gummi blast, the server frame's
// modes, drains and form ends, and the damage each form takes.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Message_Tovik_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_ServerEntity_Tovik Tovik_ServerEntityTovik;
typedef Vand_ClientEntity_Tovik_CommandMessage TovikCommand;
constexpr u32 kuServerTovikGuid = 2000;

template <class T> Bytes BytesOf_ServerEntityTovik(const T& rxRecord)
{
	const u8* puc = reinterpret_cast<const u8*>(&rxRecord);
	return Bytes(puc, puc + sizeof(T));
}

std::vector<std::string> g_axRefusals;
void RecordRefusal(const char* szLine) { g_axRefusals.push_back(szLine); }

class Vand_ServerTovik : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		g_axRefusals.clear();
		m_pfnSavedRefusal = Kelvo_LoadRefusal::s_pfnOutput;
		Kelvo_LoadRefusal::s_pfnOutput = RecordRefusal;
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	}
	void TearDown() override
	{
		Kelvo_LoadRefusal::s_pfnOutput = m_pfnSavedRefusal;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Tovik_ServerEntityTovik::s_bUnlimitedHelium = false;
		Vand_ServerPlayerTest::TearDown();
	}

	// An active Tovik of health 100 at the origin, toggle mode 1, and, when asked, its recording twin.
	Tovik_ServerEntityTovik* MakeTovik(bool bTwin = false)
	{
		auto* pxTovik = new Tovik_ServerEntityTovik(kuServerTovikGuid);
		pxTovik->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
		pxTovik->m_fHealth = 100.0f;
		pxTovik->m_fInitialHealth = 100.0f;
		pxTovik->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxTovik->m_iTovikballToggleControl = 1;
		if (bTwin)
			m_pxTwin = MakeTwin(kuServerTovikGuid, VAND_CHARACTER_TYPE_TOVIK);
		return pxTovik;
	}
	static bool SendResource(Tovik_ServerEntityTovik& rxTovik, f32 fAmount, u32 eForm)
	{
		Vand_Msg_TovikResource xMsg{};
		xMsg.m_fAmount = fAmount;
		xMsg.m_eBallState = eForm;
		return Deliver(rxTovik, Vand_Msg_TovikResource::MSG_ID, Payload(xMsg));
	}
	static void SendCommand(Tovik_ServerEntityTovik& rxTovik, u32 uTovikFlags)
	{
		TovikCommand xCommand{};
		xCommand.m_uTovikFlags = uTovikFlags;
		Deliver(rxTovik, TovikCommand::MSG_ID, Payload(xCommand));
	}
	static void SendDamage(Tovik_ServerEntityTovik& rxTovik, f32 fDamage, u32 uFlags, const Kelvo_Vector_3& xDirection = {0, 0, 0},
						   u32 eType = VAND_DT_NORMAL)
	{
		Vand_Msg_Damage xDamage{};
		xDamage.m_xDirection.Set(xDirection);
		xDamage.m_uFlags = uFlags;
		xDamage.m_fDamage = fDamage;
		xDamage.m_eType = eType;
		xDamage.m_uSourceEntity = 999;
		rxTovik.TakeDamageByMessage(&xDamage);
	}
	// The payload words of every message of the ID the twin received.
	std::vector<Bytes> TwinReceived(u16 usID) const
	{
		std::vector<Bytes> aaOut;
		for (const Kelvo_PhysicalObjectTest_Received* px : m_pxTwin->Received(usID))
			aaOut.push_back(px->m_aucPayload);
		return aaOut;
	}
	static Bytes F(f32 f) { return Words({std::bit_cast<u32>(f)}); }

	Vand_ServerPlayerTest_Twin* m_pxTwin = nullptr;
	Kelvo_LoadRefusal::OutputFunction m_pfnSavedRefusal = nullptr;
	u32 m_uSavedUpgrades = 0;
};
} // namespace

// The tail at 144: calories 250 (437A0000), helium 0.5, gummi 40 (42200000), form 3, modes 1, 3, 2.
TEST_F(Vand_ServerTovik, TheClientUpdateTailCarriesResourcesFormAndModes)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_fTovikCalories = 250.0f;
	pxTovik->m_fHelium = 0.5f;
	pxTovik->m_fGummi = 40.0f;
	pxTovik->m_eBallState = VAND_TOVIK_HELIUM_BALL;
	pxTovik->m_iTovikballSpeedControl = 3;
	pxTovik->m_iTovikballCalorieControl = 2;
	Vand_Message_Tovik_ClientUpdate xUpdate{};
	xUpdate.FillIn_Tovik(pxTovik);
	const Bytes aucAll = BytesOf_ServerEntityTovik(xUpdate);
	const Bytes aucTail(aucAll.begin() + 144, aucAll.end());
	const Bytes aucExpected = {0x43, 0x7A, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x42, 0x20, 0x00, 0x00, 0x00, 0x00,
							   0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02};
	EXPECT_EQ(aucTail, aucExpected);
	EXPECT_EQ(aucAll.size(), 172u);
}

// The four tail bits from the top, the spare bits left; 0x8046 and 0x8047 as their fields stand.
TEST_F(Vand_ServerTovik, TheCommandTailAndTheTwoOwnMessagesArePinned)
{
	TovikCommand xCommand{};
	xCommand.m_uTovikFlags = TovikCommand::kuBallToggle | TovikCommand::kuRequestGummiBlast | 0x5u;
	const Bytes aucCommand = BytesOf_ServerEntityTovik(xCommand);
	EXPECT_EQ(aucCommand.size(), 36u);
	EXPECT_EQ(Bytes(aucCommand.begin() + 32, aucCommand.end()), (Bytes{0x90, 0x00, 0x00, 0x05}));

	Vand_Msg_TovikResource xResource{};
	xResource.m_fAmount = 0.01f; // 3C23D70A
	xResource.m_eBallState = VAND_TOVIK_HELIUM_BALL;
	EXPECT_EQ(BytesOf_ServerEntityTovik(xResource), (Bytes{0x3C, 0x23, 0xD7, 0x0A, 0x00, 0x00, 0x00, 0x03}));

	Vand_Msg_GummiHit xHit{};
	xHit.m_fHeading = -1.5f; // BFC00000
	xHit.m_fAmount = 200.0f; // 43480000
	EXPECT_EQ(BytesOf_ServerEntityTovik(xHit), (Bytes{0xBF, 0xC0, 0x00, 0x00, 0x43, 0x48, 0x00, 0x00}));
}

// The state after the player's: version 0, flags (request bits cleared on load), calories, helium and
// form; written and read back whole.
TEST_F(Vand_ServerTovik, TheChunkStateRoundTripsWithoutTheRequestBits)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_uTovikFlags = Tovik_ServerEntityTovik::kuTovikballRequested | Tovik_ServerEntityTovik::kuGummiRequested | Tovik_ServerEntityTovik::kuInitialHeliumballDialoguePlayed;
	pxTovik->m_fTovikCalories = 300.0f;
	pxTovik->m_fHelium = 0.25f;
	pxTovik->m_fGummi = 70.0f;
	pxTovik->m_eBallState = VAND_TOVIK_GUMMI;
	Kelvo_Chunk_Memory_Stream xOut(4096);
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	pxTovik->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	const Bytes aucState(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());
	ASSERT_GE(aucState.size(), 20u);
	EXPECT_EQ(Bytes(aucState.begin(), aucState.begin() + 4), Words({0}));
	const Bytes aucTail(aucState.end() - 16, aucState.end());
	EXPECT_EQ(aucTail, (Bytes{0xA8, 0, 0, 0, 0x43, 0x96, 0, 0, 0x3E, 0x80, 0, 0, 0, 0, 0, 2}));
	delete pxTovik;

	Kelvo_BE_Cursor xCursor(aucState.data(), aucState.size());
	Vand_ServerEntity_Player* pxRead = Vand_ServerEntity_Player::CreateFromChunkBuffer(kuServerTovikGuid, Tovik_ServerEntityTovik::CLASSIFICATION, xCursor);
	ASSERT_FALSE(xCursor.Failed());
	auto* pxLoaded = dynamic_cast<Tovik_ServerEntityTovik*>(pxRead);
	ASSERT_NE(pxLoaded, nullptr);
	EXPECT_EQ(pxLoaded->m_uTovikFlags, Tovik_ServerEntityTovik::kuInitialHeliumballDialoguePlayed);
	EXPECT_EQ(pxLoaded->m_fTovikCalories, 300.0f);
	EXPECT_EQ(pxLoaded->m_fHelium, 0.25f);
	EXPECT_EQ(pxLoaded->m_fGummi, 0.0f); // not saved
	EXPECT_EQ(pxLoaded->m_eBallState, VAND_TOVIK_GUMMI);
	EXPECT_TRUE(g_axRefusals.empty());
}

// A record cut inside any of its own five fields fails the cursor (the factory refuses it whole); a
// stored form of 5 or more reads as on foot with a load-log line.
TEST_F(Vand_ServerTovik, BadChunkStatesAreRefusedOrReadOnFoot)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_eBallState = VAND_TOVIK_FAT_BALL;
	pxTovik->m_fTovikCalories = 10.0f;
	Kelvo_Chunk_Memory_Stream xOut(4096);
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	pxTovik->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	const Bytes aucState(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());
	delete pxTovik;

	// Cut in the version, in the form, the helium, the calories and the flags.
	for (size_t uCut : {aucState.size() - 1, aucState.size() - 4, aucState.size() - 8, aucState.size() - 11,
						aucState.size() - 16, size_t(2)})
	{
		SCOPED_TRACE(uCut);
		Kelvo_BE_Cursor xCursor(aucState.data(), uCut);
		Vand_ServerEntity_Player* pxRead = Vand_ServerEntity_Player::CreateFromChunkBuffer(kuServerTovikGuid, Tovik_ServerEntityTovik::CLASSIFICATION, xCursor);
		EXPECT_TRUE(xCursor.Failed());
		ASSERT_NE(pxRead, nullptr);
		EXPECT_EQ(dynamic_cast<Tovik_ServerEntityTovik*>(pxRead)->m_eBallState, VAND_TOVIK_ON_FOOT); // nothing taken
		delete pxRead;
	}

	for (u32 uForm : {5u, 0xFFFFFFFFu})
	{
		Bytes aucBad = aucState;
		const Bytes aucForm = Words({uForm});
		std::copy(aucForm.begin(), aucForm.end(), aucBad.end() - 4);
		g_axRefusals.clear();
		Kelvo_BE_Cursor xCursor(aucBad.data(), aucBad.size());
		auto* pxRead = dynamic_cast<Tovik_ServerEntityTovik*>(Vand_ServerEntity_Player::CreateFromChunkBuffer(kuServerTovikGuid, Tovik_ServerEntityTovik::CLASSIFICATION, xCursor));
		ASSERT_NE(pxRead, nullptr);
		EXPECT_FALSE(xCursor.Failed());
		EXPECT_EQ(pxRead->m_eBallState, VAND_TOVIK_ON_FOOT);
		EXPECT_EQ(pxRead->m_fTovikCalories, 10.0f);
		ASSERT_EQ(g_axRefusals.size(), 1u);
		EXPECT_NE(g_axRefusals[0].find(std::to_string(uForm)), std::string::npos) << g_axRefusals[0];
		delete pxRead;
	}
}

// Each form pays with its own resource; calorie mode 2 spends no calories; on foot, an unknown form,
// and amounts that are not positive and finite change nothing.
TEST_F(Vand_ServerTovik, TheResourceMessageSpendsTheFormsResource)
{
	const f32 fNaN = std::numeric_limits<f32>::quiet_NaN();
	const f32 fInf = std::numeric_limits<f32>::infinity();
	const struct
	{
		const char* m_szCase;
		f32 m_fAmount;
		u32 m_eForm;
		s32 m_iCalorieMode;
		f32 m_fCalories, m_fHelium, m_fGummi;
	} axCases[] = {
		{"fat ball", 100.0f, VAND_TOVIK_FAT_BALL, 1, 50.0f, 0.5f, 40.0f},
		{"fire ball", 30.0f, VAND_TOVIK_FIRE_BALL, 1, 120.0f, 0.5f, 40.0f},
		{"fat ball, unlimited calories", 100.0f, VAND_TOVIK_FAT_BALL, 2, 150.0f, 0.5f, 40.0f},
		{"helium below 0", 0.75f, VAND_TOVIK_HELIUM_BALL, 1, 150.0f, -0.25f, 40.0f},
		{"gummi below 0", 50.0f, VAND_TOVIK_GUMMI, 1, 150.0f, 0.5f, -10.0f},
		{"on foot", 50.0f, VAND_TOVIK_ON_FOOT, 1, 150.0f, 0.5f, 40.0f},
		{"form 7", 50.0f, 7, 1, 150.0f, 0.5f, 40.0f},
		{"negative", -50.0f, VAND_TOVIK_GUMMI, 1, 150.0f, 0.5f, 40.0f},
		{"zero", 0.0f, VAND_TOVIK_FAT_BALL, 1, 150.0f, 0.5f, 40.0f},
		{"not a number", fNaN, VAND_TOVIK_HELIUM_BALL, 1, 150.0f, 0.5f, 40.0f},
		{"infinite", fInf, VAND_TOVIK_FAT_BALL, 1, 150.0f, 0.5f, 40.0f},
	};
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		pxTovik->m_fTovikCalories = 150.0f;
		pxTovik->m_fHelium = 0.5f;
		pxTovik->m_fGummi = 40.0f;
		pxTovik->m_iTovikballCalorieControl = rxCase.m_iCalorieMode;
		EXPECT_TRUE(SendResource(*pxTovik, rxCase.m_fAmount, rxCase.m_eForm));
		EXPECT_EQ(pxTovik->m_fTovikCalories, rxCase.m_fCalories);
		EXPECT_FLOAT_EQ(pxTovik->m_fHelium, rxCase.m_fHelium);
		EXPECT_EQ(pxTovik->m_fGummi, rxCase.m_fGummi);
	}
	// A short payload is none.
	EXPECT_TRUE(Deliver(*pxTovik, Vand_Msg_TovikResource::MSG_ID, Words({0x42C80000})));
	EXPECT_EQ(pxTovik->m_fTovikCalories, 150.0f);
	// The fat ball's calories stop at 0.
	pxTovik->m_fTovikCalories = 20.0f;
	SendResource(*pxTovik, 100.0f, VAND_TOVIK_FAT_BALL);
	EXPECT_EQ(pxTovik->m_fTovikCalories, 0.0f);
}

// The command keeps the three request bits of its tail; the blast costs 100, stops at 0 and goes off a
// metre above the character, sparing its side. A short command changes nothing and is still handled.
TEST_F(Vand_ServerTovik, TheCommandTakesTheRequestsAndSetsOffTheBlast)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->SetPosition({3.0f, 2.0f, 1.0f});
	pxTovik->m_fGummi = 40.0f;
	// A bystander whose box holds the blast's centre (the command places the body at its own zero
	// position, so the blast goes off at (0, -1, 0)), and one just beyond the radius of 5.
	auto* pxNear = new Vand_PhysicalObjectTest_Object(2100);
	pxNear->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, {0.0f, -1.2f, 0.0f});
	pxNear->SetUpHealth(1000.0f, 1000.0f);
	auto* pxFar = new Vand_PhysicalObjectTest_Object(2101);
	pxFar->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, {0.0f, -1.0f, 6.5f});
	pxFar->SetUpHealth(1000.0f, 1000.0f);
	SendCommand(*pxTovik, TovikCommand::kuBallToggle | TovikCommand::kuGummiToggle);
	EXPECT_EQ(pxTovik->m_uTovikFlags & Tovik_ServerEntityTovik::kuRequestBits, Tovik_ServerEntityTovik::kuTovikballRequested | Tovik_ServerEntityTovik::kuGummiRequested);
	EXPECT_TRUE(pxNear->m_axDamage.empty());

	SendCommand(*pxTovik, TovikCommand::kuHeliumToggle | TovikCommand::kuRequestGummiBlast);
	EXPECT_EQ(pxTovik->m_uTovikFlags & Tovik_ServerEntityTovik::kuRequestBits, Tovik_ServerEntityTovik::kuHeliumRequested);
	EXPECT_EQ(pxTovik->m_fGummi, 0.0f);
	ASSERT_EQ(pxNear->m_axDamage.size(), 1u);
	const Vand_Msg_Damage& rxBlast = pxNear->m_axDamage[0];
	EXPECT_EQ(u32(rxBlast.m_uSourceEntity), kuServerTovikGuid);
	EXPECT_EQ(f32(rxBlast.m_fDamage), 100.0f) << "full damage inside the box";
	EXPECT_EQ(u32(rxBlast.m_eType), u32(VAND_DT_GUMMI));
	EXPECT_EQ(u32(rxBlast.m_uFlags), Vand_Msg_Damage::kuPush);
	EXPECT_TRUE(pxFar->m_axDamage.empty()) << "beyond the radius of 5";
	EXPECT_EQ(pxTovik->m_fHealth, 100.0f) << "the blast spares its source";

	pxTovik->m_uTovikFlags = Tovik_ServerEntityTovik::kuTovikballRequested;
	EXPECT_TRUE(Deliver(*pxTovik, TovikCommand::MSG_ID, Bytes(32, 0xFF)));
	EXPECT_EQ(pxTovik->m_uTovikFlags, Tovik_ServerEntityTovik::kuTovikballRequested);
	EXPECT_EQ(pxNear->m_axDamage.size(), 1u);
}

// The death-volume move and deactivation end a ball form; another move does not.
TEST_F(Vand_ServerTovik, TheDeathVolumeAndDeactivationEndABallForm)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_fGummi = 50.0f;
	pxTovik->m_eBallState = VAND_TOVIK_GUMMI;
	Vand_Msg_Move_Start xStart{};
	xStart.m_uID = Kelvo_GetHashID("Vand_Move_Jump");
	Deliver(*pxTovik, Tovik_ServerEntityTovik::MSG_MOVE_START, Payload(xStart));
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_GUMMI);
	xStart.m_uID = Kelvo_GetHashID("Vand_Move_DeathVolume");
	EXPECT_TRUE(Deliver(*pxTovik, Tovik_ServerEntityTovik::MSG_MOVE_START, Payload(xStart)));
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);

	pxTovik->m_eBallState = VAND_TOVIK_HELIUM_BALL;
	pxTovik->m_fHelium = 0.5f;
	Deliver(*pxTovik, Tovik_ServerEntityTovik::MSG_DEACTIVATE);
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_EQ(pxTovik->m_fHelium, 0.0f);
}

// 0x800D's three modes: 0 changes nothing; a speed mode outside the table's four rows is ignored.
TEST_F(Vand_ServerTovik, TheModesForAllToviksSkipZeroAndBadSpeeds)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_iTovikballToggleControl = 2;
	Tovik_ServerEntityTovik::SetTovikballToggleControlForAllToviks(0);
	Tovik_ServerEntityTovik::SetTovikballSpeedControlForAllToviks(3);
	Tovik_ServerEntityTovik::SetTovikballCalorieControlForAllToviks(0);
	EXPECT_EQ(pxTovik->m_iTovikballToggleControl, 2);
	EXPECT_EQ(pxTovik->m_iTovikballSpeedControl, 3);
	EXPECT_EQ(pxTovik->m_iTovikballCalorieControl, 1);
	for (s32 iBad : {4, -1, 1000})
	{
		Tovik_ServerEntityTovik::SetTovikballSpeedControlForAllToviks(iBad);
		EXPECT_EQ(pxTovik->m_iTovikballSpeedControl, 3);
	}
	// The toggle and calorie modes take any value.
	Tovik_ServerEntityTovik::SetTovikballToggleControlForAllToviks(7);
	Tovik_ServerEntityTovik::SetTovikballCalorieControlForAllToviks(-2);
	EXPECT_EQ(pxTovik->m_iTovikballToggleControl, 7);
	EXPECT_EQ(pxTovik->m_iTovikballCalorieControl, -2);
}

// Without the ball upgrade a new Tovik has toggle mode 3, with it 1.
TEST_F(Vand_ServerTovik, TheToggleModeFollowsTheBallUpgrade)
{
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = 0;
	Tovik_ServerEntityTovik* pxWithout = new Tovik_ServerEntityTovik(2001);
	EXPECT_EQ(pxWithout->m_iTovikballToggleControl, 3);
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = PlayerUpgradeFlagsUnion::kuTovikballPermitted;
	Tovik_ServerEntityTovik* pxWith = new Tovik_ServerEntityTovik(2002);
	EXPECT_EQ(pxWith->m_iTovikballToggleControl, 1);
	EXPECT_EQ(pxWith->GetClassification(), 0x800A);
}

// The server frame's form changes, row by row: the toggle modes, the helium and gummi ends, the fire
// ball's time.
TEST_F(Vand_ServerTovik, TheServerFrameChangesFormsByModeAndResource)
{
	const struct
	{
		const char* m_szCase;
		s32 m_iToggle;
		VAND_TOVIK_STATE m_eFrom;
		u32 m_uRequests;
		f32 m_fCalories, m_fHelium, m_fGummi;
		VAND_TOVIK_STATE m_eTo;
	} axCases[] = {
		{"mode 1: ball request on foot", 1, VAND_TOVIK_ON_FOOT, Tovik_ServerEntityTovik::kuTovikballRequested, 100, 0, 0, VAND_TOVIK_FAT_BALL},
		{"mode 1: refused without calories", 1, VAND_TOVIK_ON_FOOT, Tovik_ServerEntityTovik::kuTovikballRequested, 0, 0, 0, VAND_TOVIK_ON_FOOT},
		{"mode 1: ball request in the ball", 1, VAND_TOVIK_FAT_BALL, Tovik_ServerEntityTovik::kuTovikballRequested, 100, 0, 0, VAND_TOVIK_ON_FOOT},
		{"mode 1: calories gone", 1, VAND_TOVIK_FAT_BALL, 0, 0, 0, 0, VAND_TOVIK_ON_FOOT},
		{"mode 2: always rolling", 2, VAND_TOVIK_ON_FOOT, 0, 0, 0, 0, VAND_TOVIK_FAT_BALL},
		{"mode 2: the gummi rolls", 2, VAND_TOVIK_GUMMI, 0, 0, 0, 50, VAND_TOVIK_FAT_BALL},
		{"mode 3: the fat ball ends", 3, VAND_TOVIK_FAT_BALL, 0, 100, 0, 0, VAND_TOVIK_ON_FOOT},
		{"mode 3: the helium ball stays", 3, VAND_TOVIK_HELIUM_BALL, 0, 100, 0.5f, 0, VAND_TOVIK_HELIUM_BALL},
		{"helium request ends the helium ball", 0, VAND_TOVIK_HELIUM_BALL, Tovik_ServerEntityTovik::kuHeliumRequested, 0, 0.5f, 0, VAND_TOVIK_ON_FOOT},
		{"helium request on foot does nothing", 0, VAND_TOVIK_ON_FOOT, Tovik_ServerEntityTovik::kuHeliumRequested, 0, 1.0f, 0, VAND_TOVIK_ON_FOOT},
		{"gummi request on foot", 0, VAND_TOVIK_ON_FOOT, Tovik_ServerEntityTovik::kuGummiRequested, 0, 0, 50, VAND_TOVIK_GUMMI},
		{"gummi refused without gummi", 0, VAND_TOVIK_ON_FOOT, Tovik_ServerEntityTovik::kuGummiRequested, 0, 0, 0, VAND_TOVIK_ON_FOOT},
		{"gummi below 0 ends", 0, VAND_TOVIK_GUMMI, 0, 0, 0, -30, VAND_TOVIK_ON_FOOT},
		{"gummi request in the gummi", 0, VAND_TOVIK_GUMMI, Tovik_ServerEntityTovik::kuGummiRequested, 0, 0, 50, VAND_TOVIK_ON_FOOT},
	};
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	Kelvo_Timers::s_fGameTime = 0.1f;
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		pxTovik->m_iTovikballToggleControl = rxCase.m_iToggle;
		pxTovik->m_eBallState = rxCase.m_eFrom;
		pxTovik->m_uTovikFlags = rxCase.m_uRequests;
		pxTovik->m_fTovikCalories = rxCase.m_fCalories;
		pxTovik->m_fHelium = rxCase.m_fHelium;
		pxTovik->m_fGummi = rxCase.m_fGummi;
		pxTovik->Update();
		EXPECT_EQ(pxTovik->m_eBallState, rxCase.m_eTo);
	}
}

// A full tank lasts 200 seconds of game time; five calories a second go in the fat ball; the fire
// ball burns 20 seconds, then rolls on as the fat ball with calories left, else goes on foot.
TEST_F(Vand_ServerTovik, TheDrainsAndTheFireBallRunOnGameTime)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_iTovikballToggleControl = 0;
	pxTovik->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	pxTovik->m_fHelium = 1.0f;
	Kelvo_Timers::s_fGameTime = 1.0f;
	for (int i = 0; i < 199; ++i)
		pxTovik->Update();
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_NEAR(pxTovik->m_fHelium, 0.005f, 1e-4f);
	pxTovik->m_fHelium = 0.005f; // float steps aside, the two hundredth second empties the tank
	pxTovik->Update();
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_EQ(pxTovik->m_fHelium, 0.0f);

	pxTovik->m_fTovikCalories = 12.0f;
	pxTovik->ChangeBallState(VAND_TOVIK_FAT_BALL, true);
	pxTovik->Update();
	pxTovik->Update();
	EXPECT_EQ(pxTovik->m_fTovikCalories, 2.0f);
	pxTovik->Update();
	EXPECT_EQ(pxTovik->m_fTovikCalories, 0.0f);

	for (f32 fCalories : {50.0f, 0.0f})
	{
		pxTovik->m_fTovikCalories = fCalories;
		pxTovik->ChangeBallState(VAND_TOVIK_FIRE_BALL, true);
		EXPECT_EQ(pxTovik->m_fHotTovikTimer, 20.0f);
		Kelvo_Timers::s_fGameTime = 19.5f;
		pxTovik->Update();
		EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_FIRE_BALL);
		Kelvo_Timers::s_fGameTime = 0.5f;
		pxTovik->Update();
		EXPECT_EQ(pxTovik->m_eBallState, fCalories > 0.0f ? VAND_TOVIK_FAT_BALL : VAND_TOVIK_ON_FOOT);
	}
}

// Calorie mode 2 and the unlimited variables fill up every frame; helium goes to 100 tanks.
TEST_F(Vand_ServerTovik, UnlimitedAmountsFillUpEveryFrame)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_iTovikballToggleControl = 0;
	pxTovik->m_iTovikballCalorieControl = 2;
	Tovik_ServerEntityTovik::s_bUnlimitedHelium = true;
	pxTovik->Update();
	EXPECT_EQ(pxTovik->m_fTovikCalories, 1000.0f);
	EXPECT_EQ(pxTovik->m_fHelium, 100.0f);
	EXPECT_EQ(pxTovik->m_fGummi, 0.0f);
}

// Pickups: kind 0 feeds calories, kind 1 gummi, both held to 1000; any other kind gives nothing.
TEST_F(Vand_ServerTovik, AddCaloriesFeedsByKindUpTo1000)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->AddCalories(600.0f, 0);
	pxTovik->AddCalories(600.0f, 0);
	pxTovik->AddCalories(30.0f, 1);
	pxTovik->AddCalories(30.0f, 2);
	EXPECT_EQ(pxTovik->m_fTovikCalories, 1000.0f);
	EXPECT_EQ(pxTovik->m_fGummi, 30.0f);
	EXPECT_EQ(pxTovik->m_fHelium, 0.0f);
}

// The gummi loses five per point of damage: 3 takes 15 without a hit message, 20 takes 100 with a
// light one, and a hit that empties it sends 200; the heading is the blow's.
TEST_F(Vand_ServerTovik, GummiDamageTakesGummiAndSendsTheHit)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik(true);
	pxTovik->m_eBallState = VAND_TOVIK_GUMMI;
	pxTovik->m_fGummi = 200.0f;
	SendDamage(*pxTovik, 3.0f, 0);
	EXPECT_EQ(pxTovik->m_fGummi, 185.0f);
	EXPECT_TRUE(TwinReceived(Vand_Msg_GummiHit::MSG_ID).empty());
	SendDamage(*pxTovik, 20.0f, 0, {1.0f, 0.0f, 0.0f});
	EXPECT_EQ(pxTovik->m_fGummi, 85.0f);
	SendDamage(*pxTovik, 20.0f, 0, {0.0f, 0.0f, -1.0f});
	EXPECT_EQ(pxTovik->m_fGummi, 0.0f);
	EXPECT_EQ(pxTovik->m_fHealth, 100.0f);
	const std::vector<Bytes> aaHits = TwinReceived(Vand_Msg_GummiHit::MSG_ID);
	ASSERT_EQ(aaHits.size(), 2u);
	Vand_Msg_GummiHit xFirst, xSecond;
	std::memcpy(&xFirst, aaHits[0].data(), sizeof(xFirst));
	std::memcpy(&xSecond, aaHits[1].data(), sizeof(xSecond));
	EXPECT_FLOAT_EQ(xFirst.m_fHeading, 1.5707964f);
	EXPECT_EQ(f32(xFirst.m_fAmount), 100.0f);
	EXPECT_FLOAT_EQ(xSecond.m_fHeading, 3.1415927f);
	EXPECT_EQ(f32(xSecond.m_fAmount), 200.0f);
}

// The fat ball pays 10 calories a point and is pushed by 0.15 x d; the helium ball pays 0.05 a point
// and is pushed by d; instant kill empties the resource without a push or health damage; the fire
// ball ignores everything; a resisted type does nothing unless it kills.
TEST_F(Vand_ServerTovik, BallFormsPayForDamageWithTheirResource)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik(true);
	pxTovik->m_eBallState = VAND_TOVIK_FAT_BALL;
	pxTovik->m_fTovikCalories = 500.0f;
	SendDamage(*pxTovik, 20.0f, Vand_Msg_Damage::kuPush, {0.0f, 0.0f, 2.0f});
	EXPECT_EQ(pxTovik->m_fTovikCalories, 300.0f);
	std::vector<Bytes> aaImpulses = TwinReceived(Tovik_ServerEntityTovik::MSG_IMPULSE);
	ASSERT_EQ(aaImpulses.size(), 1u);
	EXPECT_EQ(aaImpulses[0], (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0, 0, 0})); // (0, 0, 3), force

	SendDamage(*pxTovik, 20.0f, Vand_Msg_Damage::kuPush | Vand_Msg_Damage::kuKill, {0.0f, 0.0f, 2.0f});
	EXPECT_EQ(pxTovik->m_fTovikCalories, 0.0f);
	EXPECT_EQ(TwinReceived(Tovik_ServerEntityTovik::MSG_IMPULSE).size(), 1u);
	EXPECT_EQ(pxTovik->m_fHealth, 100.0f);

	pxTovik->m_eBallState = VAND_TOVIK_HELIUM_BALL;
	pxTovik->m_fHelium = 1.0f;
	SendDamage(*pxTovik, 4.0f, Vand_Msg_Damage::kuPush, {-1.0f, 0.0f, 0.0f});
	EXPECT_FLOAT_EQ(pxTovik->m_fHelium, 0.8f);
	aaImpulses = TwinReceived(Tovik_ServerEntityTovik::MSG_IMPULSE);
	ASSERT_EQ(aaImpulses.size(), 2u);
	EXPECT_EQ(Bytes(aaImpulses[1].begin(), aaImpulses[1].begin() + 4), (Bytes{0xC0, 0x80, 0, 0})); // x = -4

	pxTovik->m_uResistance = 1u << VAND_DT_EXPLOSIVE;
	SendDamage(*pxTovik, 4.0f, 0, {0, 0, 0}, VAND_DT_EXPLOSIVE);
	EXPECT_FLOAT_EQ(pxTovik->m_fHelium, 0.8f);
	SendDamage(*pxTovik, 4.0f, Vand_Msg_Damage::kuKill, {0, 0, 0}, VAND_DT_EXPLOSIVE);
	EXPECT_EQ(pxTovik->m_fHelium, 0.0f);

	pxTovik->m_eBallState = VAND_TOVIK_FIRE_BALL;
	pxTovik->m_fTovikCalories = 50.0f;
	SendDamage(*pxTovik, 50.0f, Vand_Msg_Damage::kuKill);
	EXPECT_EQ(pxTovik->m_fTovikCalories, 50.0f);
	EXPECT_EQ(pxTovik->m_fHealth, 100.0f);

	// Calorie mode 2: an instant kill takes nothing.
	pxTovik->m_eBallState = VAND_TOVIK_FAT_BALL;
	pxTovik->m_iTovikballCalorieControl = 2;
	SendDamage(*pxTovik, 5.0f, Vand_Msg_Damage::kuKill);
	EXPECT_EQ(pxTovik->m_fTovikCalories, 50.0f);
}

// The first fat ball makes each active buddy of another type speak once; the first helium ball
// makes Tovik speak once per buddy; leaving the helium ball empties it.
TEST_F(Vand_ServerTovik, FirstFormsSpeakOnceAndHeliumEmptiesOnLeaving)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	MakeNPC(VAND_CHARACTER_TYPE_JORV);
	MakeNPC(VAND_CHARACTER_TYPE_TOVIK);
	pxTovik->m_fTovikCalories = 100.0f;
	pxTovik->ChangeBallState(VAND_TOVIK_FAT_BALL, true);
	EXPECT_TRUE(pxTovik->HasTovikFlag(Tovik_ServerEntityTovik::kuInitialTovikballDialoguePlayed));
	EXPECT_EQ(pxTovik->m_eBoundingBoxType, u32(VAND_BB_TYPE_TOVIKBALL));
	pxTovik->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	EXPECT_TRUE(pxTovik->HasTovikFlag(Tovik_ServerEntityTovik::kuInitialHeliumballDialoguePlayed));
	EXPECT_EQ(pxTovik->m_eBoundingBoxType, u32(VAND_BB_TYPE_HELIUM_TOVIK));
	pxTovik->m_fHelium = 0.7f;
	pxTovik->ChangeBallState(VAND_TOVIK_GUMMI, false);
	EXPECT_EQ(pxTovik->m_fHelium, 0.0f);
	EXPECT_EQ(pxTovik->m_eBoundingBoxType, u32(VAND_BB_TYPE_GUMMI_TOVIK));
	pxTovik->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	EXPECT_EQ(pxTovik->m_fHelium, 0.0f); // entering refills nothing
}

// No buddies: no first-ball line is played, and the flags stay clear for the next time.
TEST_F(Vand_ServerTovik, WithoutBuddiesTheFirstFormLinesWait)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik();
	pxTovik->m_fTovikCalories = 100.0f;
	pxTovik->ChangeBallState(VAND_TOVIK_FAT_BALL, true);
	pxTovik->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	EXPECT_FALSE(pxTovik->HasTovikFlag(Tovik_ServerEntityTovik::kuInitialTovikballDialoguePlayed));
	EXPECT_FALSE(pxTovik->HasTovikFlag(Tovik_ServerEntityTovik::kuInitialHeliumballDialoguePlayed));
}

// A death in the helium ball sends the on-foot form first; a death in the gummi keeps its form.
TEST_F(Vand_ServerTovik, DeathInABallBodiedFormGoesOnFootFirst)
{
	Tovik_ServerEntityTovik* pxTovik = MakeTovik(true);
	pxTovik->m_eBallState = VAND_TOVIK_GUMMI;
	pxTovik->MakeDeadByMessage(nullptr);
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_GUMMI);
	EXPECT_FALSE(pxTovik->CanStoreRespawnLocation(false));

	pxTovik->m_eBallState = VAND_TOVIK_HELIUM_BALL;
	m_pxTwin->m_axReceived.clear();
	pxTovik->MakeDeadByMessage(nullptr);
	EXPECT_EQ(pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	const auto apxUpdates = m_pxTwin->Received(Tovik_ServerEntityTovik::MSG_CLIENT_UPDATE);
	ASSERT_FALSE(apxUpdates.empty());
	ASSERT_EQ(apxUpdates[0]->m_aucPayload.size(), 172u);
	EXPECT_EQ(Bytes(apxUpdates[0]->m_aucPayload.begin() + 156, apxUpdates[0]->m_aucPayload.begin() + 160), Words({0}));
}
