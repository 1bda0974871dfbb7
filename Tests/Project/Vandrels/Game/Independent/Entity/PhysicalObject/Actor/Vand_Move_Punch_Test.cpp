// The playable characters' melee moves: what each is made with, the begin-attack payloads they fill,
// the combo the follow-up lists make of them (the hit frames, the run exits' open window, the finishers,
// the stance), the radial attack's power and costume, the jump attack in the air, the companion's punches
// and the go-berserk move.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_GoBerserk.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_JumpAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee_Idle.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2_RunExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_RunExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Radial_Attack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"

namespace
{
typedef Vand_ClientEntity_Player Player_MovePunch;
constexpr u32 kuPlayer_MovePunch = 2000;
constexpr f32 kfStep_MovePunch = 1.0f / 30.0f;

// The attacks' clips last 0.5 s with the hit (flag 0x8) over a fifth to a quarter of the clip. The run exits' last 1 s, the stance's 1 s.
constexpr u32 kauAttacks[] = {30, 32, 34, 59, 61, 62, 64};
constexpr u32 kauOthers[] = {29, 31, 33};

std::vector<std::string> g_axCostume;
void RecordCostume(u32 uGuid, const char* szCall) { g_axCostume.push_back(std::to_string(uGuid) + " " + szCall); }

class Vand_MovePunch : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		RecordToServer();
		g_axCostume.clear();
		Vand_Player_CostumeCalls::s_pfnObserver = RecordCostume;
		std::vector<Tool_HierarchyWriter::Anim> axClips;
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable);
		for (u32 uEntry : kauAttacks)
		{
			axClips.push_back(Test_AnimationRig::Clip("m" + std::to_string(uEntry), {{{0, 0}}}, 0.5f));
			axClips.back().m_axIntervals = {{int(Vand_Move_Melee::kuAttackFlag), 0.2f, 0.25f}};
			pxTable->WriteEntry(0, uEntry, 0, Kelvo_GetHashID(axClips.back().m_xName.c_str()));
		}
		for (u32 uEntry : kauOthers)
		{
			axClips.push_back(Test_AnimationRig::Clip("m" + std::to_string(uEntry), {{{0, 0}}}, 1.0f));
			pxTable->WriteEntry(0, uEntry, 0, Kelvo_GetHashID(axClips.back().m_xName.c_str()));
		}
		m_pxRig->Load(axClips);
		Kelvo_Timers::s_fGameTime = kfStep_MovePunch;
	}
	void TearDown() override
	{
		Vand_Player_CostumeCalls::s_pfnObserver = nullptr;
		Vand_MoveTest::TearDown();
	}

	// A player of the type with the rig's model and the table, and its server twin.
	Player_MovePunch* MakePlayer(VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE_TOVIK, u32 uGuid = kuPlayer_MovePunch)
	{
		m_pxTwin = new ServerTwin(uGuid);
		auto* pxPlayer = new Player_MovePunch(uGuid, eType);
		static_cast<Vand_ClientEntity_Actor*>(pxPlayer)->m_eCharacterType = eType;
		pxPlayer->m_bClientControlsShapeSkinAndAnim = true;
		pxPlayer->m_pxMovementSystem = new System(pxPlayer);
		pxPlayer->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		pxPlayer->m_pxAnimTable = m_pxTable;
		return pxPlayer;
	}
	// The player's combo as the player's move set builds it: the first punch the initial move, the
	// follow-ups in their order.
	struct Combo
	{
		Vand_Move_Punch* m_pxPunch;
		Vand_Move_Punch_RunExit* m_pxRunExit;
		Vand_Move_Punch_Combo_2* m_pxPunch2;
		Vand_Move_Punch_Combo_2_RunExit* m_pxRunExit2;
		Vand_Move_Punch_Combo_3* m_pxPunch3;
		Vand_Move_Punch_Combo_Jump* m_pxJump;
		Vand_Move_Radial_Attack* m_pxRadial;
		Vand_Move_Melee_Idle* m_pxStance;
	};
	static Combo BuildCombo(Player_MovePunch& rxPlayer)
	{
		System* pxMoves = rxPlayer.m_pxMovementSystem;
		Combo x{new Vand_Move_Punch(pxMoves),		   new Vand_Move_Punch_RunExit(pxMoves),
				new Vand_Move_Punch_Combo_2(pxMoves), new Vand_Move_Punch_Combo_2_RunExit(pxMoves),
				new Vand_Move_Punch_Combo_3(pxMoves), new Vand_Move_Punch_Combo_Jump(pxMoves),
				new Vand_Move_Radial_Attack(pxMoves), new Vand_Move_Melee_Idle(pxMoves)};
		x.m_pxPunch->SetNextMoves({x.m_pxStance, x.m_pxPunch2, x.m_pxRunExit});
		x.m_pxRunExit->SetNextMoves({x.m_pxStance, x.m_pxPunch2});
		x.m_pxPunch2->SetNextMoves({x.m_pxStance, x.m_pxPunch3, x.m_pxJump, x.m_pxRadial, x.m_pxRunExit2});
		x.m_pxRunExit2->SetNextMoves({x.m_pxStance, x.m_pxPunch3, x.m_pxJump, x.m_pxRadial});
		for (Vand_Move* pxFinisher : {(Vand_Move*)x.m_pxPunch3, (Vand_Move*)x.m_pxJump, (Vand_Move*)x.m_pxRadial})
			pxFinisher->SetNextMoves({x.m_pxStance});
		x.m_pxStance->SetNextMoves({x.m_pxPunch});
		pxMoves->AddInitialMove(x.m_pxPunch);
		return x;
	}
	// One frame of 1/30 s: the model's clock, then the moves; the current move's name.
	static std::string Step(Player_MovePunch& rxPlayer)
	{
		rxPlayer.GetModelAnimation()->UpdateTimers(kfStep_MovePunch, true);
		rxPlayer.m_pxMovementSystem->Update();
		const Vand_Move* pxMove = rxPlayer.m_pxMovementSystem->GetCurrentMove();
		return pxMove ? pxMove->GetName() : "-";
	}
	static bool Hit(const Player_MovePunch& rxPlayer)
	{
		return (rxPlayer.GetModelAnimation()->GetFlagsForAllAnimsLastFrame() & Vand_Move_Melee::kuAttackFlag) != 0;
	}
	static void Ask(Player_MovePunch& rxPlayer, u32 uFlags)
	{
		for (u32 u : {Player_MovePunch::kuPlayerPunch1Requested, Player_MovePunch::kuPlayerPunch2Requested, Player_MovePunch::kuPlayerPunch3Requested,
					  Player_MovePunch::kuRadialAttackRequested})
			rxPlayer.SetPlayerFlag(u, (uFlags & u) != 0);
	}
	// The attack messages the server twin received (its move starts left out).
	std::vector<u16> TwinIds() const
	{
		std::vector<u16> aus;
		for (const ServerTwin::Seen& rxSeen : m_pxTwin->m_axSeen)
			if (rxSeen.m_usID != Vand_Move::MSG_MOVE_START)
				aus.push_back(rxSeen.m_usID);
		return aus;
	}
	const ServerTwin::Seen& Attack(size_t i) const
	{
		for (const ServerTwin::Seen& rxSeen : m_pxTwin->m_axSeen)
			if (rxSeen.m_usID != Vand_Move::MSG_MOVE_START && i-- == 0)
				return rxSeen;
		return m_pxTwin->m_axSeen.back();
	}
	static void Expect(const Vand_Message_Actor_BeginMeleeAttack& x, const std::vector<f32>& af, u32 uFlags, u32 uType,
					   bool bEndNow)
	{
		EXPECT_FLOAT_EQ(f32(x.m_fDamage), af[0]);
		EXPECT_FLOAT_EQ(f32(x.m_fRange), af[1]);
		EXPECT_FLOAT_EQ(f32(x.m_fHeight), af[2]);
		EXPECT_FLOAT_EQ(f32(x.m_fHalfAngleWidth), af[3]);
		EXPECT_FLOAT_EQ(f32(x.m_fPowerCost), af[4]);
		EXPECT_EQ(u32(x.m_uDamageFlags), uFlags);
		EXPECT_EQ(u32(x.m_eDamageType), uType);
		EXPECT_EQ(x.m_bEndImmediately, bEndNow ? 1 : 0);
	}

	ServerTwin* m_pxTwin = nullptr;
};
} // namespace

// Each move's ID is its class name's hash, its animation the table entry it plays, its flags the
// base defaults with its own changes.
TEST_F(Vand_MovePunch, EachMoveIsMadeWithItsIdAnimationAndFlags)
{
	typedef Vand_Move M;
	System* pxMoves = MakePlayer()->m_pxMovementSystem;
	const struct
	{
		Vand_Move* m_pxMove;
		const char* m_szName;
		u32 m_uAnim;
		u32 m_uSet, m_uCleared;
	} axCases[] = {
		{new Vand_Move_Punch(pxMoves), "Vand_Move_Punch", 30, M::kuUseOwnerOri, M::kuPreventTarget},
		{new Vand_Move_Punch_RunExit(pxMoves), "Vand_Move_Punch_RunExit", 31, M::kuAlwaysCheckNextMoves | M::kuUseOwnerOri,
		 M::kuPreventTarget},
		{new Vand_Move_Punch_Combo_2(pxMoves), "Vand_Move_Punch_Combo_2", 32, M::kuUseOwnerOri, M::kuPreventTarget},
		{new Vand_Move_Punch_Combo_2_RunExit(pxMoves), "Vand_Move_Punch_Combo_2_RunExit", 33,
		 M::kuAlwaysCheckNextMoves | M::kuUseOwnerOri, M::kuPreventTarget},
		{new Vand_Move_Punch_Combo_3(pxMoves), "Vand_Move_Punch_Combo_3", 34, M::kuUseOwnerOri, M::kuPreventTarget},
		{new Vand_Move_Punch_Combo_Jump(pxMoves), "Vand_Move_Punch_Combo_Jump", 62, M::kuUseOwnerOri, M::kuPreventTarget},
		{new Vand_Move_Radial_Attack(pxMoves), "Vand_Move_Radial_Attack", 61, 0, M::kuPreventTarget},
		{new Vand_Move_Melee_Idle(pxMoves), "Vand_Move_Melee_Idle", 29, M::kuAlwaysCheckNextMoves | M::kuUseOwnerOri | M::kuLoopAnim,
		 M::kuPreventTarget | M::kuPreventWeapon | M::kuPreventFire},
		{new Vand_Move_JumpAttack(pxMoves), "Vand_Move_JumpAttack", 59,
		 M::kuAlwaysCheckNextMoves | M::kuHoldAnimAtEnd | M::kuUseOwnerOri, M::kuPreventTarget | M::kuPreventWeapon},
		{new Vand_Move_GoBerserk(pxMoves), "Vand_Move_GoBerserk", 64, 0, 0},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		EXPECT_EQ(c.m_pxMove->GetHash(), Kelvo_GetHashID(c.m_szName));
		EXPECT_STREQ(c.m_pxMove->GetName(), c.m_szName);
		EXPECT_EQ(c.m_pxMove->m_uAnimID, c.m_uAnim);
		EXPECT_EQ(c.m_pxMove->m_uAllMoveFlags, (M::kuDefaultFlags | c.m_uSet) & ~c.m_uCleared);
		EXPECT_EQ(c.m_pxMove->IsMeleeMove(), c.m_uAnim != 29 && c.m_uAnim != 31 && c.m_uAnim != 33 && c.m_uAnim != 64);
	}
}

// A player's attacks fill their rows of the metrics; the first payload's bytes; an owner that is no
// player gets the melee base's payload; a null payload is left alone.
TEST_F(Vand_MovePunch, EachAttackFillsItsRowOfThePlayersMetrics)
{
	Player_MovePunch* pxPlayer = MakePlayer();
	System* pxMoves = pxPlayer->m_pxMovementSystem;
	typedef Vand_Message_Actor_BeginMeleeAttack Payload;
	const f32 fQuarter = 0.785398f, fPi = 3.14159274f;
	const struct
	{
		Vand_Player_Move_Melee* m_pxMove;
		std::vector<f32> m_afValues; // damage, range, height, half angle, cost
		u32 m_uFlags;
		bool m_bEndNow;
	} axCases[] = {
		{new Vand_Move_Punch(pxMoves), {30, 2, 2, fQuarter, 0}, 0, true},
		{new Vand_Move_Punch_Combo_2(pxMoves), {30, 2, 2, fQuarter, 0}, 0, true},
		{new Vand_Move_Punch_Combo_3(pxMoves), {75, 2, 2, fQuarter, 0}, 1, true},
		{new Vand_Move_Punch_Combo_Jump(pxMoves), {45, 2, 2, fQuarter, 0}, 2, true},
		{new Vand_Move_Radial_Attack(pxMoves), {75, 2, 2, fPi, 15}, 1, false},
		{new Vand_Move_JumpAttack(pxMoves), {45, 2, 2, fQuarter, 0}, 2, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_pxMove->GetName());
		Payload x;
		std::memset(&x, 0xAB, sizeof(x));
		c.m_pxMove->FillInBeginMeleeMessageData(&x);
		Expect(x, c.m_afValues, c.m_uFlags, VAND_DT_NORMAL, c.m_bEndNow);
		EXPECT_EQ(x.m_aucPadding[0] | x.m_aucPadding[1] | x.m_aucPadding[2], 0);
		c.m_pxMove->FillInBeginMeleeMessageData(nullptr);
	}
	Payload xPunch;
	axCases[0].m_pxMove->FillInBeginMeleeMessageData(&xPunch);
	const std::vector<u8> aucPunch = {0x41, 0xF0, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0x3F, 0x49, 0x0F, 0xDB,
									  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
	EXPECT_EQ(std::vector<u8>(reinterpret_cast<u8*>(&xPunch), reinterpret_cast<u8*>(&xPunch) + 32), aucPunch);

	// An actor that is no player: the melee base's payload, in a mob its damage kind.
	Owner* pxActor = MakeOwner(true, 4200);
	pxActor->SetActorFlag(Vand_ClientEntity_Actor::kuIsInMob, true);
	for (Vand_Player_Move_Melee* pxMove :
		 {(Vand_Player_Move_Melee*)new Vand_Move_Punch(&pxActor->Moves()), (Vand_Player_Move_Melee*)new Vand_Move_Punch_Combo_3(&pxActor->Moves()),
		  (Vand_Player_Move_Melee*)new Vand_Move_Radial_Attack(&pxActor->Moves()),
		  (Vand_Player_Move_Melee*)new Vand_Move_JumpAttack(&pxActor->Moves())})
	{
		SCOPED_TRACE(pxMove->GetName());
		Payload x;
		pxMove->FillInBeginMeleeMessageData(&x);
		Expect(x, {-1.0e30f, 2, 2, fQuarter, 0}, 0, VAND_DT_MOB, true);
	}
}

// The combo: the first punch reports the melee interaction; a second-punch request held from before
// the hit starts the second punch on the hit frame; the third punch wins over a jump asked on the same
// frame; then the stance, until 5 s are up. One begin-attack message a hit frame.
TEST_F(Vand_MovePunch, TheComboRunsPunchSecondPunchThirdPunchAndTheStance)
{
	Player_MovePunch* pxPlayer = MakePlayer();
	BuildCombo(*pxPlayer);
	Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch1Requested);
	EXPECT_EQ(Step(*pxPlayer), "Vand_Move_Punch");
	EXPECT_EQ(Interactions(), std::vector<u32>{VAND_INTERACTION_PLAYER_MELEE});
	Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch2Requested); // held from before the hit
	int iFrame = 1, iHitFrame = -1;
	size_t uHitFrames = 0;
	const auto Next = [&] {
		const std::string xName = Step(*pxPlayer);
		uHitFrames += Hit(*pxPlayer) ? 1 : 0;
		return xName;
	};
	std::string xNow = "Vand_Move_Punch";
	while (xNow == "Vand_Move_Punch" && iFrame < 30)
	{
		xNow = Next();
		if (iHitFrame < 0 && Hit(*pxPlayer))
			iHitFrame = iFrame;
		++iFrame;
	}
	EXPECT_EQ(xNow, "Vand_Move_Punch_Combo_2");
	EXPECT_GT(iHitFrame, 1);
	EXPECT_EQ(iFrame - 1, iHitFrame) << "on the hit frame, not before";
	EXPECT_EQ(TwinIds(), std::vector<u16>{Vand_ServerEntity_Actor::MSG_BEGIN_MELEE}) << "the first punch's hit";

	// Punch 3 and a jump asked together, from before the second punch's hit.
	Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch3Requested);
	pxPlayer->SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, true);
	for (int i = 0; i < 30 && xNow == "Vand_Move_Punch_Combo_2"; ++i)
		xNow = Next();
	EXPECT_EQ(xNow, "Vand_Move_Punch_Combo_3");
	Ask(*pxPlayer, 0);
	pxPlayer->SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, false);
	int iThird = 0;
	while (xNow == "Vand_Move_Punch_Combo_3" && iThird++ < 30)
		xNow = Next();
	EXPECT_EQ(xNow, "Vand_Move_Melee_Idle") << "after the third punch has ended";
	EXPECT_GE(iThird, 14);
	EXPECT_GE(uHitFrames, 4u);
	ASSERT_EQ(TwinIds(), std::vector<u16>(uHitFrames, Vand_ServerEntity_Actor::MSG_BEGIN_MELEE)) << "one a hit frame";
	EXPECT_EQ(Attack(uHitFrames - 1).m_aucPayload[0], 0x42) << "75 for the combo-end punch";
	EXPECT_EQ(Attack(uHitFrames - 1).m_aucPayload[19], 1) << "knocking down";

	// The stance holds for 5 s of lifetime, then no move is current.
	int iStance = 0;
	while (xNow == "Vand_Move_Melee_Idle" && iStance++ < 200)
		xNow = Step(*pxPlayer);
	EXPECT_EQ(xNow, "-");
	EXPECT_NEAR(iStance * kfStep_MovePunch, 5.0f, 2.5f * kfStep_MovePunch);
	EXPECT_EQ(Interactions(), std::vector<u32>{VAND_INTERACTION_PLAYER_MELEE}) << "one report, at the first punch";
}

// The run exits: the stick more than half out on the hit frame starts the first run exit; a second
// punch within 0.5 s still follows; after 0.5 s the run exit ends on a punch request or when the stick
// drops below 0.3, else plays to its end. The stance ends as soon as the stick moves.
TEST_F(Vand_MovePunch, TheRunExitsHoldTheComboOpenForHalfASecond)
{
	const struct
	{
		const char* m_szWhat;
		int m_iAskAfter; // frames after the run exit's start (-1: never)
		u32 m_uAsk;		 // the player's requests then (none: the generic punch request)
		f32 m_fLaterStick; // the stick from 0.5 s on
		const char* m_szThen;
		int m_iEndsBy; // frames after the run exit's start
	} axCases[] = {
		{"second punch within the window", 9, Player_MovePunch::kuPlayerPunch2Requested, 0.6f, "Vand_Move_Punch_Combo_2", 9},
		{"second punch after the window", 20, Player_MovePunch::kuPlayerPunch2Requested, 0.6f, "Vand_Move_Punch_Combo_2", 20},
		{"a punch within the window waits for its end", 9, 0, 0.6f, "-", 15},
		{"a punch after the window", 20, 0, 0.6f, "-", 20},
		{"the stick back below 0.3", -1, 0, 0.2f, "-", 15},
		{"running on", -1, 0, 0.6f, "-", 31},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szWhat);
		Player_MovePunch* pxPlayer = MakePlayer(VAND_CHARACTER_TYPE_TOVIK, 2000);
		BuildCombo(*pxPlayer);
		Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch1Requested);
		Step(*pxPlayer);
		Ask(*pxPlayer, 0);
		pxPlayer->m_fControlSpeed = 0.6f;
		std::string xNow;
		for (int i = 0; i < 30 && xNow != "Vand_Move_Punch_RunExit"; ++i)
			xNow = Step(*pxPlayer);
		ASSERT_EQ(xNow, "Vand_Move_Punch_RunExit");
		EXPECT_TRUE(Hit(*pxPlayer)) << "on the hit frame";
		int iFrame = 0;
		while (xNow == "Vand_Move_Punch_RunExit" && iFrame < 60)
		{
			++iFrame;
			if (iFrame == 15)
				pxPlayer->m_fControlSpeed = c.m_fLaterStick;
			if (iFrame == c.m_iAskAfter)
			{
				Ask(*pxPlayer, c.m_uAsk);
				pxPlayer->RequestPunch(true); // a player's punch sets the generic request too
			}
			xNow = Step(*pxPlayer);
		}
		EXPECT_EQ(xNow, c.m_szThen);
		EXPECT_EQ(iFrame, c.m_iEndsBy);
		delete pxPlayer;
		delete m_pxTwin;
	}

	// The stance ends on the first frame the stick moves.
	Player_MovePunch* pxPlayer = MakePlayer(VAND_CHARACTER_TYPE_TOVIK, 2001);
	Combo x = BuildCombo(*pxPlayer);
	pxPlayer->m_pxMovementSystem->Reset();
	ASSERT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(x.m_pxStance->GetHash(), true)));
	EXPECT_EQ(Step(*pxPlayer), "Vand_Move_Melee_Idle");
	pxPlayer->m_fControlSpeed = 0.01f;
	EXPECT_EQ(Step(*pxPlayer), "-");
	EXPECT_FALSE(x.m_pxStance->ShouldStart(nullptr)) << "the stick is out";
	pxPlayer->m_fControlSpeed = 0.0f;
	EXPECT_TRUE(x.m_pxStance->ShouldStart(nullptr));
	Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch3Requested);
	EXPECT_FALSE(x.m_pxStance->ShouldStart(nullptr)) << "a punch is asked for";
}

// The radial attack needs the power it costs; each character puts on its costume, saxophone or bullhorn
// at the start and takes it off once, at the finish or an abort; the saxophone's attack loops for 1.5 s.
TEST_F(Vand_MovePunch, TheRadialAttackCostsPowerAndDressesTheCharacter)
{
	Player_MovePunch* pxPlayer = MakePlayer(VAND_CHARACTER_TYPE_JORV);
	auto* pxRadial = new Vand_Move_Radial_Attack(pxPlayer->m_pxMovementSystem);
	Ask(*pxPlayer, Player_MovePunch::kuRadialAttackRequested);
	pxPlayer->m_fPower = 14.9f;
	EXPECT_FALSE(pxRadial->ShouldStart(nullptr));
	pxPlayer->m_fPower = 15.0f;
	EXPECT_TRUE(pxRadial->ShouldStart(nullptr));
	Ask(*pxPlayer, 0);
	EXPECT_FALSE(pxRadial->ShouldStart(nullptr)) << "not asked for";
	EXPECT_TRUE(g_axCostume.empty());

	const struct
	{
		VAND_CHARACTER_TYPE m_eType;
		bool m_bAbort;
		std::vector<std::string> m_axCalls;
		bool m_bLoops;
	} axCases[] = {
		{VAND_CHARACTER_TYPE_JORV, false, {"ForceUseV2Cape", "RequestJorvman", "RestoreDefaultCape"}, false},
		{VAND_CHARACTER_TYPE_JORV, true, {"ForceUseV2Cape", "RequestJorvman", "RestoreDefaultCape"}, false},
		{VAND_CHARACTER_TYPE_WENN, false, {"AttachSax(true)", "DetachSax(true)"}, true},
		{VAND_CHARACTER_TYPE_HALDA, true, {"AttachHorn(true)", "DetachHorn(true)"}, false},
		{VAND_CHARACTER_TYPE_TOVIK, false, {}, false},
	};
	u32 uGuid = 2010;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(std::to_string(int(c.m_eType)) + (c.m_bAbort ? " aborted" : ""));
		g_axCostume.clear();
		Player_MovePunch* pxCharacter = MakePlayer(c.m_eType, ++uGuid);
		auto* pxMove = new Vand_Move_Radial_Attack(pxCharacter->m_pxMovementSystem);
		Ask(*pxCharacter, Player_MovePunch::kuRadialAttackRequested);
		pxCharacter->m_fPower = 15.0f;
		ASSERT_TRUE(Deliver(*pxCharacter, Vand_Move::MSG_MOVE_START, StartPayload(pxMove->GetHash(), true)));
		EXPECT_EQ(pxMove->HasMoveFlag(Vand_Move::kuLoopAnim), c.m_bLoops);
		EXPECT_EQ(pxMove->HasMoveFlag(Vand_Move::kuPreventWeapon), c.m_eType != VAND_CHARACTER_TYPE_WENN && c.m_eType != VAND_CHARACTER_TYPE_HALDA);
		int iFrames = 0;
		if (c.m_bAbort)
		{
			Step(*pxCharacter);
			EXPECT_TRUE(pxCharacter->m_pxMovementSystem->AbortCurrentMove(true));
		}
		else
			while (pxCharacter->m_pxMovementSystem->GetCurrentMove() && iFrames++ < 120)
				Step(*pxCharacter);
		std::vector<std::string> axExpected;
		for (const std::string& x : c.m_axCalls)
			axExpected.push_back(std::to_string(uGuid) + " " + x);
		EXPECT_EQ(g_axCostume, axExpected) << "each once";
		if (!c.m_bAbort)
		{
			const f32 fLasted = f32(iFrames) * kfStep_MovePunch;
			if (c.m_bLoops)
				EXPECT_NEAR(fLasted, 1.5f, 1.5f * kfStep_MovePunch) << "the loop cut at 1.5 s";
			else
				EXPECT_NEAR(fLasted, 0.5f, 1.5f * kfStep_MovePunch) << "with its animation";
			EXPECT_EQ(pxCharacter->m_pxMovementSystem->GetCurrentMove(), nullptr);
		}
		pxMove->Finish();
		EXPECT_EQ(g_axCostume, axExpected) << "nothing more to take off";
		// One begin, and its end, when it was not aborted before its hit.
		if (!c.m_bAbort)
		{
			EXPECT_EQ(TwinIds(),
					  (std::vector<u16>{Vand_ServerEntity_Actor::MSG_BEGIN_MELEE, Vand_ServerEntity_Actor::MSG_END_MELEE}));
		}
	}
}

// The jump attack: only off the floor, on a punch request; it stops a rise and the flight at once, lets
// a fall go on, holds it to 10 m/s, and carries the actor along its facing at 4 m/s.
TEST_F(Vand_MovePunch, TheJumpAttackStopsTheRiseAndHoldsTheFall)
{
	Player_MovePunch* pxPlayer = MakePlayer();
	auto* pxAttack = new Vand_Move_JumpAttack(pxPlayer->m_pxMovementSystem);
	Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch2Requested);
	EXPECT_FALSE(pxAttack->ShouldStart(nullptr)) << "no body";
	pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	ASSERT_NE(pxPlayer->m_pxDynamicObject, nullptr);
	ASSERT_FALSE(pxPlayer->m_pxDynamicObject->IsInContactWithFloor());
	Ask(*pxPlayer, 0);
	EXPECT_FALSE(pxAttack->ShouldStart(nullptr)) << "not asked for";
	Ask(*pxPlayer, Player_MovePunch::kuPlayerPunch1Requested);
	EXPECT_TRUE(pxAttack->ShouldStart(nullptr));

	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Euler_3(0.0f, 1.5707963f, 0.0f).ToMatrix(xFacing);
	pxPlayer->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(0, 0, 0), xFacing);
	const struct
	{
		Kelvo_Vector_3 m_xJump;	 // the jump velocity before (down is +y)
		Kelvo_Vector_3 m_xStart; // after the start
		f32 m_fAfterUpdate;		 // y after an update
	} axCases[] = {
		{{1.0f, -5.0f, 2.0f}, {0, 0, 0}, 0.0f},	   // rising: stopped
		{{1.0f, 6.0f, 2.0f}, {0, 6.0f, 0}, 6.0f},   // falling slowly: goes on
		{{0.0f, 14.0f, 0.0f}, {0, 14.0f, 0}, 10.0f}, // falling fast: held to 10
	};
	for (const auto& c : axCases)
	{
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(c.m_xJump);
		ASSERT_TRUE(pxAttack->Start(nullptr));
		const Kelvo_Vector_3 v = pxPlayer->m_pxDynamicObject->GetActorJumpVelocity();
		EXPECT_NEAR((v - c.m_xStart).Magnitude(), 0.0f, 1e-5f);
		pxAttack->Update();
		EXPECT_NEAR(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity().y, c.m_fAfterUpdate, 1e-5f);
		Kelvo_Vector_3 xVelocity;
		pxAttack->GetVelocity(xVelocity);
		EXPECT_NEAR((xVelocity - Kelvo_Vector_3(4.0f, 0.0f, 0.0f)).Magnitude(), 0.0f, 1e-4f) << "along its facing, +X";
		pxAttack->Abort();
	}
}

// A companion's three punches start on its generic punch request and report nothing; without the
// request, or for a player without its own requests, nothing starts. The go-berserk move starts only
// by a forced start message and ends with its animation.
TEST_F(Vand_MovePunch, CompanionsPunchOnTheirRequestAndBerserkStartsByMessage)
{
	Owner* pxBuddy = MakeOwner(true, 4300);
	auto* pxPunch = new Vand_Move_Punch(&pxBuddy->Moves());
	auto* pxPunch2 = new Vand_Move_Punch_Combo_2(&pxBuddy->Moves());
	auto* pxPunch3 = new Vand_Move_Punch_Combo_3(&pxBuddy->Moves());
	for (Vand_Move* pxMove : {(Vand_Move*)pxPunch, (Vand_Move*)pxPunch2, (Vand_Move*)pxPunch3})
		EXPECT_FALSE(pxMove->ShouldStart(nullptr)) << pxMove->GetName() << ": no player and not a companion's";
	pxPunch->m_bIsBuddyAI = pxPunch2->m_bIsBuddyAI = pxPunch3->m_bIsBuddyAI = true;
	for (Vand_Move* pxMove : {(Vand_Move*)pxPunch, (Vand_Move*)pxPunch2, (Vand_Move*)pxPunch3})
		EXPECT_FALSE(pxMove->ShouldStart(nullptr)) << pxMove->GetName() << ": not asked";
	pxBuddy->RequestPunch(true);
	for (Vand_Move* pxMove : {(Vand_Move*)pxPunch, (Vand_Move*)pxPunch2, (Vand_Move*)pxPunch3})
	{
		EXPECT_TRUE(pxMove->ShouldStart(nullptr)) << pxMove->GetName();
		EXPECT_TRUE(pxMove->Start(nullptr)) << pxMove->GetName();
		pxMove->Abort();
	}
	EXPECT_TRUE(Interactions().empty()) << "companions report nothing";

	Player_MovePunch* pxPlayer = MakePlayer();
	auto* pxBerserk = new Vand_Move_GoBerserk(pxPlayer->m_pxMovementSystem);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(Step(*pxPlayer), "-") << "no initial move";
	EXPECT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(pxBerserk->GetHash(), true)));
	int iFrames = 0;
	while (Step(*pxPlayer) == "Vand_Move_GoBerserk" && iFrames < 60)
		++iFrames;
	EXPECT_NEAR(f32(iFrames + 1) * kfStep_MovePunch, 0.5f, 1.5f * kfStep_MovePunch) << "its animation once";
}
