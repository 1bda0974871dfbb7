// The jump moves over a player with the character fixture's model and table and an actor body of
// gravity scale 3: construction, the jump figures, the take-off's start rules and flight, the in-air
// jump, the landing, both falls, the flung flight and the attractor exit jump.
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Data.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor_ExitJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Falling.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flung.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_InAirJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_SmallFall.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_ClientEntity_Player P;
constexpr u32 kuPlayer_MoveJump = 2000;
const u32 kuMoveJumpLadder = 77;

class Player_MoveJump : public Vand_ClientEntity_Player
{
public:
	explicit Player_MoveJump(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
		m_bClientControlsShapeSkinAndAnim = true;
		m_pxMovementSystem = new Vand_Movement_System(this);
	}
	Vand_Movement_System& Moves() { return *m_pxMovementSystem; }
	void Place(const V& xAt)
	{
		Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		if (m_pxDynamicObject)
			m_pxDynamicObject->TeleportTo(xAt);
	}
	// The velocity the moves read as the character's own (the body's of the last step in play).
	void SetRenderedVelocity(const V& xVelocity) { m_xTestVelocity = xVelocity; }
	void GetCurrentVelocity(V& rxOut) const override { rxOut = m_xTestVelocity; }
	V m_xTestVelocity = V(0, 0, 0);
	void SetOnFloor(bool bOnFloor) { m_pxDynamicObject->m_pxRigidBodyInstance->m_bIsInContactWithFloor = bOnFloor; }
	u32 PlayingClip() const
	{
		const Kelvo_AnimationController_Animation* pxController = GetCurrentAnimationController();
		return pxController ? pxController->m_uControllerHash : 0;
	}
};

// A move that holds the player on the test ladder.
class Climb : public Vand_Move_Attractor
{
public:
	explicit Climb(Vand_Movement_System* pxSystem) : Vand_Move_Attractor(pxSystem, Kelvo_GetHashID("Test_Climb")) {}
	bool ShouldStart(const Vand_Msg_Move_Start*) override { return true; }
	bool HasFinished() const override { return false; }
};

u32 Clip_MoveJump(u32 uEntry)
{
	return Kelvo_GetHashID(Tool_CharacterFixture::ClipName(Tool_CharacterFixture::kszSkin, uEntry).c_str());
}
} // namespace

class Vand_MoveJump : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_CharacterFixture::Write(xFile);
		m_xLoad.Load(xFile);
		ASSERT_NE(Test_HierarchyLoad::Skin(Tool_CharacterFixture::kszSkin), nullptr);
		m_axAttractors = {Tool_AttractorBuilder::Make(kuMoveJumpLadder, Kelvo_Attractor_Data::kuTypeLadder, V(0, 0, 2), V(0, -4, 2), 0.5f)};
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors.data(), u32(m_axAttractors.size()));
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	}

	// The player with the fixture's model and table and a body of gravity scale 3, standing on the floor
	// at the origin.
	Player_MoveJump* MakePlayer(bool bBody = true, bool bModel = true)
	{
		auto* pxPlayer = new Player_MoveJump(kuPlayer_MoveJump);
		if (bModel)
			pxPlayer->SetSkin(Kelvo_GetHashID(Tool_CharacterFixture::kszSkin));
		pxPlayer->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(Tool_CharacterFixture::kszTable));
		EXPECT_NE(pxPlayer->m_pxAnimTable, nullptr);
		if (bBody)
		{
			pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
			pxPlayer->m_pxDynamicObject->SetGravityScale(3.0f);
		}
		pxPlayer->Place(V(0, 0, 0));
		if (bBody)
			pxPlayer->SetOnFloor(true);
		return pxPlayer;
	}
	static void Request(Player_MoveJump& rxPlayer, bool bJump, bool bInAir = false)
	{
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, bJump);
		rxPlayer.SetActorFlag(Vand_ClientEntity_Actor::kuInAirJumpRequested, bInAir);
	}

	// A 44-byte start of an attractor move on the attractor.
	static std::vector<u8> AttractorStart(u32 uMoveID, u32 uAttractor)
	{
		std::vector<u8> auc = StartPayload(uMoveID, true, false, 44);
		for (u32 b = 0; b < 4; ++b)
			auc[40 + b] = u8(uAttractor >> (24 - 8 * b));
		return auc;
	}

	Test_HierarchyLoad m_xLoad;
	std::vector<Kelvo_Attractor_Compiled> m_axAttractors;
};

// Each move's ID, animation entry and flags against the base defaults; the take-off, landing, long fall
// and in-air jump take the listed IDs, the flung move is not named in the move-name table.
TEST_F(Vand_MoveJump, ConstructionGivesIDsEntriesAndFlags)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	Vand_Movement_System* pxSystem = &pxPlayer->Moves();
	typedef Vand_Move M;
	constexpr u32 kuPrevent = M::kuPreventTarget | M::kuPreventWeapon | M::kuPreventFire;
	struct Row
	{
		Vand_Move* pxMove;
		u32 uID;
		u32 uAnim;
		u32 uSet, uClear;
		const char* szName;
	};
	const Row axRows[] = {
		{new Vand_Move_StartJump(pxSystem), 0x9D9EC1BAu, 16, M::kuUseOwnerOri, M::kuAlwaysCheckNextMoves | kuPrevent,
		 "Vand_Move_StartJump"},
		{new Vand_Move_Land(pxSystem), Kelvo_GetHashID("Vand_Jorv_Move_Land"), 18, M::kuAlwaysCheckNextMoves | M::kuUseOwnerOri,
		 kuPrevent, "Vand_Move_Land"},
		{new Vand_Move_SmallFall(pxSystem), Kelvo_GetHashID("Vand_Move_SmallFall"), M::kuNoAnim, M::kuAlwaysCheckNextMoves,
		 kuPrevent, "Vand_Move_SmallFall"},
		{new Vand_Move_Falling(pxSystem), Kelvo_GetHashID("Vand_Jorv_Move_Falling"), 23, M::kuAlwaysCheckNextMoves | M::kuLoopAnim,
		 kuPrevent, "Vand_Move_Falling"},
		{new Vand_Move_InAirJump(pxSystem), Kelvo_GetHashID("Vand_Jorv_Move_InAirJump"), 21,
		 M::kuAlwaysCheckNextMoves | M::kuUseOwnerOri, kuPrevent, "Vand_Move_InAirJump"},
		{new Vand_Move_Flung(pxSystem), Kelvo_GetHashID("Vand_Move_Flung"), 16, M::kuAlwaysCheckNextMoves,
		 M::kuLoopAnim | M::kuPreventTarget, "Unknown move"},
		{new Vand_Move_Attractor_ExitJump(pxSystem), Kelvo_GetHashID("Vand_Move_Attractor_ExitJump"), M::kuNoAnim,
		 M::kuIgnoreGravity | M::kuResetPosing, 0, "Vand_Move_Attractor_ExitJump"},
	};
	for (const Row& r : axRows)
	{
		SCOPED_TRACE(r.szName);
		EXPECT_EQ(r.pxMove->GetHash(), r.uID);
		EXPECT_EQ(r.pxMove->m_uAnimID, r.uAnim);
		EXPECT_EQ(r.pxMove->m_uAllMoveFlags, (M::kuDefaultFlags | r.uSet) & ~r.uClear);
		EXPECT_STREQ(r.pxMove->GetName(), r.szName);
	}
	EXPECT_EQ(Kelvo_GetHashID("Vand_Jorv_Move_StartJump"), 0x9D9EC1BAu);
}

// The upward speed is the root of 62.9999962 times the height and the time back down 2w/30, whatever
// the body's gravity.
TEST_F(Vand_MoveJump, JumpSpeedAndTimeFollowTheHeight)
{
	struct Row
	{
		f32 fHeight, fSpeed, fTime;
	};
	for (const Row& r : {Row{2.0f, 11.224972f, 0.7483315f}, Row{0.8f, 7.0992956f, 0.4732864f}})
	{
		EXPECT_NEAR(Vand_Move_StartJump::JumpSpeed(r.fHeight), r.fSpeed, 1e-5f) << r.fHeight;
		EXPECT_NEAR(Vand_Move_StartJump::JumpTime(r.fSpeed), r.fTime, 1e-6f) << r.fHeight;
	}
}

// The take-off needs a request and a vertical speed within 2 either way, or follows the exit jump at
// once; an owner without a body or that is not a player cannot take off.
TEST_F(Vand_MoveJump, TakeOffStartRules)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxJump = new Vand_Move_StartJump(&pxPlayer->Moves());
	struct Row
	{
		bool bRequest;
		f32 fVerticalSpeed;
		bool bStarts;
	};
	for (const Row& r : {Row{true, 0.0f, true}, Row{true, 2.0f, true}, Row{true, -2.0f, true}, Row{true, 2.1f, false},
						 Row{true, -2.1f, false}, Row{false, 0.0f, false}})
	{
		Request(*pxPlayer, r.bRequest);
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, r.fVerticalSpeed, 0));
		EXPECT_EQ(pxJump->ShouldStart(nullptr), r.bStarts) << r.bRequest << " " << r.fVerticalSpeed;
	}

	// Straight on from the exit jump, without a request.
	auto* pxExit = new Vand_Move_Attractor_ExitJump(&pxPlayer->Moves());
	Request(*pxPlayer, true);
	Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(pxExit->GetHash()));
	ASSERT_EQ(pxPlayer->Moves().GetCurrentMove(), pxExit);
	Request(*pxPlayer, false);
	pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, 9, 0));
	EXPECT_TRUE(pxJump->ShouldStart(nullptr));

	// No body: no start.
	Kelvo_Physics_Object::Destroy(pxPlayer->m_pxDynamicObject);
	pxPlayer->m_pxDynamicObject = nullptr;
	EXPECT_FALSE(pxJump->Start(nullptr));
}

// The take-off zeroes the body's momentum and gives it the upward speed; the flat speed covers the
// standing distance (2 m) unless the flat speed is above 3 m/s (3 m) over the expected time; the jump
// count and statistics restart and the take-off animation plays.
TEST_F(Vand_MoveJump, TakeOffLaunchesAndPicksTheDistance)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxJump = new Vand_Move_StartJump(&pxPlayer->Moves());
	const f32 fTime = 0.7483315f;
	struct Row
	{
		f32 fSpeed, fMaxHorizontal;
	};
	for (const Row& r : {Row{0.0f, 2.0f / fTime}, Row{3.0f, 2.0f / fTime}, Row{3.01f, 3.0f / fTime}})
	{
		pxPlayer->SetRenderedVelocity(V(0, 0.5f, r.fSpeed));
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(5, 1, 0));
		pxPlayer->m_uJumpCount = 2;
		pxPlayer->m_fLastJumpHeight = pxPlayer->m_fLastJumpDistance = 9.0f;
		ASSERT_TRUE(pxJump->Start(nullptr));
		EXPECT_NEAR(pxJump->m_fMaxHorizontalVelocity, r.fMaxHorizontal, 1e-4f) << r.fSpeed;
		EXPECT_NEAR(pxJump->m_fExpectedJumpTime, fTime, 1e-6f);
		const V xJump = pxPlayer->m_pxDynamicObject->GetActorJumpVelocity();
		EXPECT_NEAR(xJump.x, 0.0f, 1e-6f);
		EXPECT_NEAR(xJump.y, -11.224972f, 1e-4f);
		EXPECT_EQ(pxPlayer->m_uJumpCount, 1u);
		EXPECT_EQ(pxPlayer->m_fLastJumpHeight, 0.0f);
		EXPECT_EQ(pxPlayer->m_fLastJumpDistance, 0.0f);
		EXPECT_EQ(pxJump->m_fJumpTimer, 0.0f);
	}
	EXPECT_EQ(pxPlayer->PlayingClip(), Clip_MoveJump(16));
}

// In the air the take-off checks its follow-ups every frame, flies at the wanted air velocity (none
// while jumping up an attractor) and records the apex; it ends early on an in-air request within 90 %
// of the expected time, else once below the take-off height.
TEST_F(Vand_MoveJump, TakeOffFlightAndEnd)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxJump = new Vand_Move_StartJump(&pxPlayer->Moves());
	pxPlayer->Moves().AddInitialMove(pxJump);
	Request(*pxPlayer, true);
	pxPlayer->Moves().Update();
	ASSERT_EQ(pxPlayer->Moves().GetCurrentMove(), pxJump);
	EXPECT_FALSE(pxJump->HasMoveFlag(Vand_Move::kuAlwaysCheckNextMoves)) << "still on the floor";
	pxPlayer->SetOnFloor(false);
	pxJump->Update();
	EXPECT_TRUE(pxJump->HasMoveFlag(Vand_Move::kuAlwaysCheckNextMoves));

	pxPlayer->m_xRequestedAirVel = Kelvo_Vector_2(0.6f, -0.8f);
	pxPlayer->Place(V(0, -2.1f, 0));
	V v;
	pxJump->GetVelocity(v);
	EXPECT_NEAR(v.x, 0.6f * pxJump->m_fMaxHorizontalVelocity, 1e-5f);
	EXPECT_EQ(v.y, 0.0f);
	EXPECT_NEAR(v.z, -0.8f * pxJump->m_fMaxHorizontalVelocity, 1e-5f);
	EXPECT_NEAR(pxPlayer->m_fLastJumpHeight, 2.1f, 1e-5f);
	pxPlayer->Place(V(0, -1.0f, 0));
	pxJump->GetVelocity(v);
	EXPECT_NEAR(pxPlayer->m_fLastJumpHeight, 2.1f, 1e-5f) << "the apex is kept";
	pxPlayer->SetPlayerFlag(P::kuJumpingUpAttractor, true);
	pxJump->GetVelocity(v);
	EXPECT_EQ(v.MagnitudeSquared(), 0.0f);

	const f32 fWindow = 0.9f * pxJump->m_fExpectedJumpTime;
	struct Row
	{
		f32 fTimer;
		bool bInAir;
		f32 fY;
		bool bFinished;
	};
	for (const Row& r : {Row{fWindow - 0.001f, true, -1.0f, true}, Row{fWindow + 0.001f, true, -1.0f, false},
						 Row{0.1f, false, -1.0f, false}, Row{0.1f, false, 0.0f, false}, Row{0.1f, false, 0.01f, true}})
	{
		pxJump->m_fJumpTimer = r.fTimer;
		Request(*pxPlayer, false, r.bInAir);
		pxPlayer->Place(V(0, r.fY, 0));
		EXPECT_EQ(pxJump->HasFinished(), r.bFinished) << r.fTimer << " " << r.bInAir << " " << r.fY;
	}
}

// The take-off and the in-air jump play the sound event their move set gives them, once, at the body's
// place and full volume, and none without one; each reports itself to the server, the take-off as a
// jump (3) and the in-air jump as a double jump (4).
TEST_F(Vand_MoveJump, JumpsPlayTheirSoundEventsAndReportToTheServer)
{
	RecordToServer();
	Test_SoundRequests xSounds;
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxJump = new Vand_Move_StartJump(&pxPlayer->Moves());
	auto* pxInAir = new Vand_Move_InAirJump(&pxPlayer->Moves());
	pxPlayer->Place(V(1, 0, 2));
	ASSERT_TRUE(pxJump->Start(nullptr));
	pxPlayer->Place(V(1, -1.5f, 3));
	ASSERT_TRUE(pxInAir->Start(nullptr));
	EXPECT_TRUE(xSounds.m_axPlayed.empty()) << "no sound events given";
	EXPECT_EQ(Interactions(), (std::vector<u32>{VAND_INTERACTION_PLAYER_JUMP, VAND_INTERACTION_PLAYER_DOUBLEJUMP}));
	EXPECT_EQ(VAND_INTERACTION_PLAYER_JUMP, 3u);
	EXPECT_EQ(VAND_INTERACTION_PLAYER_DOUBLEJUMP, 4u);

	s_axToServer.clear();
	pxJump->m_pxSoundEvent = new Kelvo_Sound_Event("test_jump_takeoff");
	pxInAir->m_pxSoundEvent = new Kelvo_Sound_Event("test_jump_inair");
	pxPlayer->Place(V(1, 0, 2));
	ASSERT_TRUE(pxJump->Start(nullptr));
	pxPlayer->Place(V(1, -1.5f, 3));
	ASSERT_TRUE(pxInAir->Start(nullptr));
	ASSERT_EQ(xSounds.m_axPlayed.size(), 2u);
	struct Row
	{
		const char* szEvent;
		V xAt;
	};
	const Row axRows[] = {{"test_jump_takeoff", V(1, 0, 2)}, {"test_jump_inair", V(1, -1.5f, 3)}};
	for (size_t i = 0; i < 2; ++i)
	{
		const Test_SoundRequests::Played& rx = xSounds.m_axPlayed[i];
		SCOPED_TRACE(axRows[i].szEvent);
		EXPECT_TRUE(rx.m_bEvent);
		EXPECT_EQ(rx.m_uID, Kelvo_GetHashID(axRows[i].szEvent));
		EXPECT_NEAR((rx.m_xPosition - axRows[i].xAt).Magnitude(), 0.0f, 1e-4f);
		EXPECT_EQ(rx.m_afArgs[0], 1.0f) << "full volume";
	}
	EXPECT_EQ(Interactions(), (std::vector<u32>{VAND_INTERACTION_PLAYER_JUMP, VAND_INTERACTION_PLAYER_DOUBLEJUMP}));
	Kelvo_Sound_Event_Storage::Reset();
}

// The in-air jump needs a request, the current move finished and the actor at or above the take-off
// height; its flat speed covers 3.6 m over the arc and the fall back to the take-off height.
TEST_F(Vand_MoveJump, InAirJumpRulesAndSpeed)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxInAir = new Vand_Move_InAirJump(&pxPlayer->Moves());
	pxPlayer->SetOnFloor(false);
	pxPlayer->m_xStartJumpPosition = V(0, 0, 0);
	Request(*pxPlayer, false, true);
	pxPlayer->Place(V(0, 0.01f, 0));
	EXPECT_FALSE(pxInAir->ShouldStart(nullptr)) << "below the take-off height";
	pxPlayer->Place(V(0, -1.5f, 0));
	EXPECT_TRUE(pxInAir->ShouldStart(nullptr));
	Request(*pxPlayer, false, false);
	EXPECT_FALSE(pxInAir->ShouldStart(nullptr));

	ASSERT_TRUE(pxInAir->Start(nullptr));
	const f32 w = 7.0992956f;
	const f32 fFall = (std::sqrt(60.0f * 1.5f + w * w) - w) / 30.0f;
	EXPECT_NEAR(pxInAir->m_fMaxHorizontalVelocity, 3.6f / (2.0f * w / 30.0f + fFall), 1e-4f);
	EXPECT_NEAR(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity().y, -w, 1e-4f);
	EXPECT_EQ(pxPlayer->m_uJumpCount, 2u);
	EXPECT_EQ(pxPlayer->m_xStartInAirJumpPosition.y, -1.5f);
	EXPECT_FALSE(pxInAir->HasFinished());
	pxPlayer->Place(V(3, 0.01f, 4));
	EXPECT_TRUE(pxInAir->HasFinished());
	pxInAir->Finish();
	EXPECT_NEAR(pxPlayer->m_fLastInAirJumpDistance, 5.0f, 1e-5f);
}

// The landing starts on the floor once the body no longer rises, plays the entry the stick's push
// picks, ends the jump and hands over the moment the push picks another entry.
TEST_F(Vand_MoveJump, LandingPicksItsEntryAndHandsOverOnTheStick)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxLand = new Vand_Move_Land(&pxPlayer->Moves());
	struct StartRow
	{
		f32 fVerticalSpeed;
		bool bFloor, bStarts;
	};
	for (const StartRow& r : {StartRow{-0.025f, true, true}, StartRow{-0.03f, true, false}, StartRow{3.0f, false, false}})
	{
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, r.fVerticalSpeed, 0));
		pxPlayer->SetOnFloor(r.bFloor);
		EXPECT_EQ(pxLand->ShouldStart(nullptr), r.bStarts) << r.fVerticalSpeed;
	}
	pxPlayer->SetOnFloor(true);

	struct Row
	{
		f32 fControl;
		u32 uEntry;
	};
	for (const Row& r : {Row{0.0f, 18}, Row{0.01f, 19}, Row{0.9f, 19}, Row{0.91f, 20}})
	{
		pxPlayer->m_fControlSpeed = r.fControl;
		pxPlayer->m_uJumpCount = 2;
		pxPlayer->SetAirbourneControlOverride(Kelvo_Vector_2(1, 0), true);
		pxPlayer->m_xStartJumpPosition = V(-3, -1, -4);
		ASSERT_TRUE(pxLand->Start(nullptr));
		EXPECT_EQ(pxLand->m_uAnimID, r.uEntry);
		EXPECT_EQ(pxPlayer->PlayingClip(), Clip_MoveJump(r.uEntry));
		EXPECT_EQ(pxPlayer->m_uJumpCount, 0u);
		EXPECT_FALSE(pxPlayer->GetAirbourneControlOverride(nullptr));
		EXPECT_FALSE(pxPlayer->HasPlayerFlag(P::kuJumpingUpAttractor));
		EXPECT_NEAR(pxPlayer->m_fLastJumpDistance, 5.0f, 1e-5f);
		EXPECT_FALSE(pxLand->HasFinished());
	}
	pxPlayer->m_fControlSpeed = 0.0f;
	EXPECT_TRUE(pxLand->HasFinished()) << "the stick let go";
}

// The small fall refuses a rising, bodiless, grounded or modelless actor; it starts from rest
// vertically, its carried velocity falls to 0.2 of itself over 0.1 s, and it ends after 0.2 s.
TEST_F(Vand_MoveJump, SmallFallRefusalsCarriedVelocityAndEnd)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxFall = new Vand_Move_SmallFall(&pxPlayer->Moves());
	pxPlayer->SetOnFloor(false);
	pxPlayer->SetRenderedVelocity(V(2, -0.1f, 0));
	EXPECT_FALSE(pxFall->ShouldStart(nullptr)) << "rising";
	pxPlayer->SetRenderedVelocity(V(2, 0, 0));
	EXPECT_TRUE(pxFall->ShouldStart(nullptr)) << "no ground below at all";
	pxPlayer->SetOnFloor(true);
	EXPECT_FALSE(pxFall->ShouldStart(nullptr)) << "on the floor";
	Player_MoveJump* pxNoModel = MakePlayer(true, false);
	pxNoModel->SetOnFloor(false);
	EXPECT_FALSE((new Vand_Move_SmallFall(&pxNoModel->Moves()))->ShouldStart(nullptr)) << "no model";

	pxPlayer->SetOnFloor(false);
	pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(1, 4, 1));
	ASSERT_TRUE(pxFall->Start(nullptr));
	EXPECT_EQ(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity().MagnitudeSquared(), 0.0f);
	struct Row
	{
		f32 fTimer, fSpeed;
		bool bFinished;
	};
	for (const Row& r : {Row{0.0f, 2.0f, false}, Row{0.05f, 1.2f, false}, Row{0.1f, 0.4f, false}, Row{0.2f, 0.4f, false},
						 Row{0.21f, 0.4f, true}})
	{
		pxFall->m_fFallingTimer = r.fTimer;
		V v;
		pxFall->GetVelocity(v);
		EXPECT_NEAR(v.x, r.fSpeed, 1e-5f) << r.fTimer;
		EXPECT_EQ(pxFall->HasFinished(), r.bFinished) << r.fTimer;
	}
}

// The long fall holds the downward speed to 17, turns at 360 degrees a second towards the wanted air
// heading, and moves at the wanted air velocity times 1.8 (the carried one cut to 1.8 until then).
TEST_F(Vand_MoveJump, LongFallCapsTurnsAndSteers)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxFall = new Vand_Move_Falling(&pxPlayer->Moves());
	pxPlayer->SetOnFloor(false);
	Request(*pxPlayer, false, true);
	EXPECT_FALSE(pxFall->ShouldStart(nullptr)) << "an in-air jump is asked for";
	Request(*pxPlayer, false, false);
	EXPECT_TRUE(pxFall->ShouldStart(nullptr));

	pxPlayer->SetRenderedVelocity(V(3, 5, 4));
	pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(2, 6, 2));
	pxPlayer->m_fOrientY = 0.5f;
	ASSERT_TRUE(pxFall->Start(nullptr));
	EXPECT_NEAR(pxFall->m_xCurrentVelocity.x, 1.08f, 1e-5f);
	EXPECT_NEAR(pxFall->m_xCurrentVelocity.z, 1.44f, 1e-5f);
	EXPECT_EQ(pxFall->m_fEulerY, 0.5f);
	EXPECT_EQ(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity().x, 0.0f);
	EXPECT_EQ(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity().y, 6.0f);

	Kelvo_Timers::s_fGameTime = 0.1f;
	pxPlayer->m_fRequestedAirOrientY = 3.0f;
	pxPlayer->m_xRequestedAirVel = Kelvo_Vector_2(0.0f, 0.02f);
	for (f32 fSpeed : {16.0f, 17.0f, 40.0f})
	{
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, fSpeed, 0));
		pxFall->Update();
		EXPECT_EQ(pxPlayer->m_pxDynamicObject->GetActorJumpVelocity().y, fSpeed > 17.0f ? 17.0f : fSpeed);
	}
	EXPECT_NEAR(pxFall->m_fEulerY, 0.5f + 3.0f * 0.2f * 3.14159265f, 1e-4f) << "a fifth of a turn each 0.1 s";
	EXPECT_NEAR(pxFall->m_xCurrentVelocity.z, 1.44f, 1e-6f) << "a wanted velocity of squared length 0.0004 is none";
	pxPlayer->m_xRequestedAirVel = Kelvo_Vector_2(0.0f, 0.04f);
	pxFall->Update();
	V v;
	pxFall->GetVelocity(v);
	EXPECT_NEAR(v.x, 0.0f, 1e-6f);
	EXPECT_NEAR(v.z, 0.072f, 1e-6f);
	Kelvo_Matrix_3x3 m;
	pxFall->GetOrient(m);
	EXPECT_NEAR(m.GetColumn3().x, std::sin(pxFall->m_fEulerY), 1e-5f);
}

// The flung flight lasts twice the time to the apex held to 0.5 to 1.2 s; its start message is 52
// bytes with the target, the rest zero, and a shorter one starts nothing.
TEST_F(Vand_MoveJump, FlungDurationAndStartMessage)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxTwin = new ServerTwin(kuPlayer_MoveJump);
	auto* pxFlung = new Vand_Move_Flung(&pxPlayer->Moves());
	pxPlayer->SetOnFloor(false);
	struct Row
	{
		f32 fVerticalSpeed, fDuration;
	};
	for (const Row& r : {Row{-6.0f, 0.5f}, Row{-12.0f, 0.8f}, Row{-22.5f, 1.2f}})
	{
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(1, r.fVerticalSpeed, 0));
		Vand_Msg_Move_Flung_Start xStart{};
		xStart.m_uID = pxFlung->GetHash();
		ASSERT_TRUE(pxFlung->Start(&xStart));
		EXPECT_NEAR(pxFlung->m_fAnimDuration, r.fDuration, 1e-5f) << r.fVerticalSpeed;
	}
	EXPECT_FALSE(pxFlung->Start(nullptr));

	pxFlung->m_bTarget = true;
	pxFlung->m_xTarget = V(1.5f, 2.0f, -3.0f);
	pxFlung->SendStartMsg();
	ASSERT_EQ(pxTwin->m_axSeen.size(), 1u);
	const ServerTwin::Seen& rxSeen = pxTwin->m_axSeen[0];
	EXPECT_EQ(rxSeen.m_usID, Vand_Move::MSG_MOVE_START);
	EXPECT_TRUE(rxSeen.m_bGuaranteed);
	EXPECT_EQ(rxSeen.m_uFrom, kuPlayer_MoveJump);
	std::vector<u8> aucExpected = StartPayload(pxFlung->GetHash(), false, true, 52);
	aucExpected[36] = 1;
	const u8 aucTarget[12] = {0x3F, 0xC0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0x40, 0, 0};
	std::memcpy(&aucExpected[40], aucTarget, 12);
	EXPECT_EQ(rxSeen.m_aucPayload, aucExpected);

	// A start of 51 bytes is no start: the current move runs on.
	Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START,
		 std::vector<u8>(aucExpected.begin(), aucExpected.end() - 1));
	EXPECT_EQ(pxPlayer->Moves().GetCurrentMove(), nullptr);
	Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, StartPayload(pxFlung->GetHash(), false, false, 52));
	EXPECT_EQ(pxPlayer->Moves().GetCurrentMove(), pxFlung);
}

// The flight homes on its target while the body still falls towards the target's height, never once
// level with it or past it; no steering without input, and nothing reaches the body that is not a
// number.
TEST_F(Vand_MoveJump, FlungHomesOnlyBeforeTheTargetHeight)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxFlung = new Vand_Move_Flung(&pxPlayer->Moves());
	pxPlayer->SetOnFloor(false);
	Kelvo_Timers::s_fGameTime = 0.1f;
	struct Row
	{
		f32 fTargetY;
		f32 fVerticalSpeed;
		bool bHomes;
	};
	// The body at y 0: a target 2 m below is ahead in time; level with it (no time left) or 0.2 m above
	// while falling at 5 m/s (reached in the past) it is not.
	for (const Row& r : {Row{2.0f, 0.0f, true}, Row{0.0f, 0.0f, false}, Row{-0.2f, 5.0f, false}})
	{
		Vand_Msg_Move_Flung_Start xStart{};
		xStart.m_bTarget = 1;
		xStart.m_xTarget.Set(V(4.0f, r.fTargetY, 0.0f));
		pxPlayer->Place(V(0, 0, 0));
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, r.fVerticalSpeed, 1.0f));
		ASSERT_TRUE(pxFlung->Start(&xStart));
		pxFlung->Update();
		const V xJump = pxPlayer->m_pxDynamicObject->GetActorJumpVelocity();
		ASSERT_TRUE(std::isfinite(xJump.x) && std::isfinite(xJump.z)) << r.fTargetY;
		EXPECT_EQ(xJump.x > 0.01f, r.bHomes) << r.fTargetY;
		EXPECT_NEAR(xJump.z, r.bHomes ? 0.9f : 1.0f, 1e-5f) << "a tenth of the way to the wanted velocity in 0.1 s";
	}
}

// Steering against the flight slows it and never speeds it up, down to a standstill at most.
TEST_F(Vand_MoveJump, FlungSteeringOnlySlows)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxFlung = new Vand_Move_Flung(&pxPlayer->Moves());
	pxPlayer->SetOnFloor(false);
	Kelvo_Timers::s_fGameTime = 0.1f;
	Vand_Msg_Move_Flung_Start xStart{};
	ASSERT_TRUE(pxFlung->Start(&xStart));
	pxPlayer->m_fControlSpeed = 1.0f;
	struct Row
	{
		f32 fWanted, fSpeedBefore, fSpeedAfter;
	};
	// Flying +Z (heading 0): asking for the same heading keeps the speed; straight back slows by
	// 0.5 x 0.1; a speed already below that stops.
	for (const Row& r : {Row{0.0f, 2.0f, 2.0f}, Row{3.14159f, 2.0f, 1.95f}, Row{3.14159f, 0.01f, 0.0f}})
	{
		pxPlayer->m_fRequestedAirOrientY = r.fWanted;
		pxPlayer->m_pxDynamicObject->SetActorJumpVelocity(V(0, 1.0f, r.fSpeedBefore));
		pxFlung->Update();
		const V xJump = pxPlayer->m_pxDynamicObject->GetActorJumpVelocity();
		EXPECT_NEAR(std::sqrt(xJump.x * xJump.x + xJump.z * xJump.z), r.fSpeedAfter, 1e-4f) << r.fWanted << " " << r.fSpeedBefore;
	}
}

// The exit jump asks for a jump request from a player; pushed forward it jumps up, but on a ladder only
// while more than 1.9 m below its higher node; otherwise it jumps away backwards. It gives the player
// the air-control override and the heading.
TEST_F(Vand_MoveJump, ExitJumpDirectionAndJumpingUp)
{
	Player_MoveJump* pxPlayer = MakePlayer();
	auto* pxClimb = new Climb(&pxPlayer->Moves());
	auto* pxExit = new Vand_Move_Attractor_ExitJump(&pxPlayer->Moves());
	pxClimb->SetNextMoves({pxExit});
	EXPECT_FALSE(pxExit->ShouldStart(nullptr)) << "no request";
	Request(*pxPlayer, true);

	// Not on an attractor: forward is up.
	pxPlayer->m_xMovementStickDirection = Kelvo_Vector_2(0.0f, 0.9f);
	ASSERT_TRUE(pxExit->ShouldStart(nullptr));
	EXPECT_TRUE(pxPlayer->HasPlayerFlag(P::kuJumpingUpAttractor));

	Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, AttractorStart(pxClimb->GetHash(), kuMoveJumpLadder));
	ASSERT_EQ(pxPlayer->Moves().GetCurrentMove(), pxClimb);
	Request(*pxPlayer, true);
	struct Row
	{
		f32 fStick, fY;
		bool bUp;
		f32 fDirectionZ;
	};
	// The ladder's higher node is at y -4.
	for (const Row& r : {Row{0.95f, -2.2f, false, 1.0f}, Row{0.95f, -2.0f, true, 1.0f}, Row{0.5f, -1.0f, false, -1.0f}})
	{
		pxPlayer->SetPlayerFlag(P::kuAirbourneControlOverride, false);
		pxPlayer->m_xMovementStickDirection = Kelvo_Vector_2(0.0f, r.fStick);
		pxPlayer->Place(V(0, r.fY, 0));
		ASSERT_TRUE(pxExit->ShouldStart(nullptr));
		Kelvo_Vector_2 xDirection(0, 0);
		EXPECT_TRUE(pxPlayer->GetAirbourneControlOverride(&xDirection));
		EXPECT_EQ(pxPlayer->HasPlayerFlag(P::kuJumpingUpAttractor), r.bUp) << r.fStick << " " << r.fY;
		EXPECT_NEAR(xDirection.y, r.fDirectionZ, 1e-5f);
		EXPECT_NEAR(pxPlayer->m_fControlOrientY, 0.0f, 1e-6f);
	}
}
