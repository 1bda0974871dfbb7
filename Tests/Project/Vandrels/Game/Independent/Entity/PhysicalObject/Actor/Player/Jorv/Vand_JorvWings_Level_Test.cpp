// The wings mini-game in a running level: a level written here holding Jorv's start point 10 m above
// the floor, facing -X, and flight rings along the course towards -X, started as game type 7 through
// the real level start. He flies the whole run in his wings move, steered by the scripted remote (its
// tilt and the boost button); a flak hit reaches his server entity as the level's hazards would send it.
// The boost and flak-burst effect templates are registered so that their effects are made.
#include <cmath>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Wings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameTriggerWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_Player_ControlData CD;
typedef Vand_Jorv_Move_Wings Wings;

constexpr u32 kuJorv_JorvWingsLevel = 2000;
// The rings: the first on his line; the second 4 m above it and 4 m to +Z, out of reach unless he is
// steered; the third on the line he is steered onto; the fourth 10 m to +Z of that. The flight display
// tracks the nearest ring behind him and takes no ring further than the one it tracked before, so the
// gaps shrink along the course.
struct Ring
{
	u32 m_uGuid;
	V m_xCentre;
	s32 m_iScore;
};
// His tested place is 0.5 m above his feet.
const Ring kaxRings[] = {
	{6000, V(-100.0f, -10.5f, 0.0f), 10},
	{6001, V(-190.0f, -14.5f, 4.0f), 15},
	{6002, V(-270.0f, -14.5f, 4.0f), 25},
	{6003, V(-330.0f, -14.5f, 14.0f), 40},
};

class Vand_JorvWingsLevel : public Vand_PlayerLevelTest
{
protected:
	void SetUp() override
	{
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
		StartPlayers({{0, kusJorv, V(0.0f, -10.0f, 0.0f), -kfTestPi / 2.0f}}, 1, [](Tool_ChunkWriter& rxFile) {
			for (const Ring& rxRing : kaxRings)
			{
				Tool_GameTriggerWriter::JorvRing xRecord;
				xRecord.m_afPosition[0] = rxRing.m_xCentre.x;
				xRecord.m_afPosition[1] = rxRing.m_xCentre.y;
				xRecord.m_afPosition[2] = rxRing.m_xCentre.z;
				xRecord.m_iScore = rxRing.m_iScore;
				// Facing along X, the course's way.
				const f32 afFacingX[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
				std::copy(std::begin(afFacingX), std::end(afFacingX), xRecord.m_afOrientation);
				Tool_EntityChunkWriter::WriteEntity(rxFile, rxRing.m_uGuid, Vand_ServerEntity_JorvRing::CLASSIFICATION, 0,
													Tool_GameTriggerWriter::JorvRingRecord(xRecord));
			}
		});
		// Looping, so that they run until they are stopped.
		m_pxBoostTemplate = Test_AddEffectTemplate(Wings::GetBoostPfxTemplate(), 5.0f, true);
		m_pxFlakTemplate = Test_AddEffectTemplate(Wings::GetFlakHitPfxTemplate(), 5.0f, true);
		ASSERT_NE(m_pxBoostTemplate, nullptr);
		ASSERT_NE(m_pxFlakTemplate, nullptr);
	}

	static Vand_ClientEntity_Jorv* Jorv() { return dynamic_cast<Vand_ClientEntity_Jorv*>(Client(kuJorv_JorvWingsLevel)); }
	static Wings* Flight()
	{
		Vand_ClientEntity_Jorv* pxJorv = Jorv();
		return pxJorv ? dynamic_cast<Wings*>(pxJorv->m_pxMovementSystem->GetCurrentMove()) : nullptr;
	}
	// The flak message as the hazards send it: to his server entity, with a payload.
	static void FlakHit()
	{
		const u32 uPayload = 0;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Jorv::MSG_FLAK_HIT, sizeof(uPayload), 0, &uPayload);
		ASSERT_NE(pxMsg, nullptr);
		pxMsg->SetToGuid(kuJorv_JorvWingsLevel);
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static Kelvo_PFX_Entity_Effect* Effect(u32 uID) { return uID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID) : nullptr; }
	// The live effects of a template.
	static std::vector<const Kelvo_PFX_Entity_Effect*> EffectsOf(const Kelvo_PFX_Effect_Template* pxTemplate)
	{
		std::vector<const Kelvo_PFX_Entity_Effect*> apx;
		const Kelvo_PFX_Handler& rxHandler = Kelvo_PFX_System::s_xHandler;
		for (u32 u = 0; u < rxHandler.m_uNumEffects; ++u)
			if (const auto* px = dynamic_cast<const Kelvo_PFX_Entity_Effect*>(rxHandler.m_ppxEffects[u]); px && px->m_pxTemplate == pxTemplate)
				apx.push_back(px);
		return apx;
	}

	// Nothing here looks at a picture.
	Test_LeaveOutDraws m_xLeftOut;
	Kelvo_PFX_Effect_Template* m_pxBoostTemplate = nullptr;
	Kelvo_PFX_Effect_Template* m_pxFlakTemplate = nullptr;
};

// What one frame of the flight left.
struct Flown
{
	V m_xAt;
	f32 m_fSpeed;
	u32 m_uAnim;
	f32 m_fFlakTimer;
	Kelvo_Vector_2 m_xTilt;
	u32 m_uNextRing;
	s32 m_iScore;
};
} // namespace

// The run: 15 m/s along -X in the costume without gravity, the camera held behind him. The boost
// button pressed gives 1 s at 50 m/s (50 m) with its streak 250 m along -X, then 1 m/s less each frame
// back to 15, the streak stopped 2.5 s after it began; the first ring, on his line, scores. Later a
// flak hit reaches the server, which forwards it: the burst 25 m along -X, the reaction's first entry
// then its loop, and 2 s in which the remote's tilt is ignored and he is steered at 0.75 towards the
// tracked ring's height and side, through the second ring. The boost button, held from before the
// hit, starts nothing until the hit is over, though five seconds since the last boost run out during
// it; then a boost at once. The third ring, on the line he was steered onto, scores; the fourth, 10 m
// to the side, is missed and closed.
TEST_F(Vand_JorvWingsLevel, BoostFlakAndRingsAlongTheCourse)
{
	// The level loads whole; the test disc has no pages of the mini-game.
	EXPECT_EQ(m_xDisc.LoadLog(), "failed to load GUIMenu\\loadpage_wings.guiBE\nfailed to load GUIMenu\\JorvWings_HUD.guiBE\n");
	constexpr u32 kuPress = 200, kuRelease = 230, kuHeldFrom = 470, kuHeldTo = 640, kuFlakFrame = 480, kuEnd = 1000;
	std::vector<Flown> axFlown;
	u32 uBoostAt = 0, uBoostPfx = 0;
	for (u32 uFrame = 0; uFrame < kuEnd; ++uFrame)
	{
		const bool bHeld = (uFrame >= kuPress && uFrame < kuRelease) || (uFrame >= kuHeldFrom && uFrame < kuHeldTo);
		Controls().m_uControlFlags = bHeld ? CD::kuCharge : 0;
		// The remote tilted down and to the left through the hit.
		Controls().m_xTiltDirection = uFrame >= kuFlakFrame && uFrame < 590 ? Kelvo_Vector_2(-0.5f, 0.5f) : Kelvo_Vector_2(0.0f, 0.0f);
		const V xBefore = uFrame ? axFlown.back().m_xAt : V(0.0f, 0.0f, 0.0f);
		if (uFrame == kuFlakFrame)
		{
			ASSERT_TRUE(EffectsOf(m_pxFlakTemplate).empty());
			FlakHit();
		}
		Frames(1);
		Vand_ClientEntity_Jorv* pxJorv = Jorv();
		Wings* pxWings = Flight();
		ASSERT_NE(pxJorv, nullptr);
		ASSERT_NE(pxWings, nullptr) << "frame " << uFrame << ": the wings all the way";
		axFlown.push_back({pxJorv->GetCurrentPosition(), pxWings->m_fForwardSpeed, pxWings->m_uAnimID, pxJorv->m_fFlakHitTimer,
						   pxJorv->m_xJorvWingsTiltDirection, Vand_Jorv_HUD::s_xNextRingGuid, Vand_Score_System::GetScoreForActivePlayer()});
		if (!uBoostAt && pxWings->m_fForwardSpeed == 50.0f)
		{
			uBoostAt = uFrame;
			uBoostPfx = pxWings->m_uBoostPfx;
			const Kelvo_PFX_Entity_Effect* pxStreak = Effect(uBoostPfx);
			ASSERT_NE(pxStreak, nullptr) << "the boost's streak";
			EXPECT_NEAR(pxStreak->m_xPosition.x, xBefore.x - 250.0f, 0.01f);
			EXPECT_NEAR(pxStreak->m_xPosition.y, xBefore.y, 0.01f);
			EXPECT_NEAR(pxStreak->m_xDirection.e13, 1.0f, 1e-5f) << "half turned from his heading along -X: facing +X";
		}
		const Kelvo_PFX_Entity_Effect* pxStreak = Effect(uBoostPfx);
		if (uBoostAt && uFrame == uBoostAt + 148)
		{
			EXPECT_TRUE(pxStreak && pxStreak->m_eState == KELVO_PFX_EFFECT_RUNNING) << "the streak runs for 2.5 s";
		}
		if (uBoostAt && uFrame == uBoostAt + 152)
		{
			EXPECT_TRUE(!pxStreak || pxStreak->m_eState != KELVO_PFX_EFFECT_RUNNING) << "and is stopped after them";
		}
		if (uFrame == kuFlakFrame)
		{
			const std::vector<const Kelvo_PFX_Entity_Effect*> apxBursts = EffectsOf(m_pxFlakTemplate);
			ASSERT_EQ(apxBursts.size(), 1u) << "the flak burst";
			EXPECT_NEAR(apxBursts[0]->m_xPosition.x, xBefore.x - 25.0f, 0.01f);
			EXPECT_NEAR(apxBursts[0]->m_xPosition.y, xBefore.y, 0.01f);
			EXPECT_NEAR(apxBursts[0]->m_xPosition.z, xBefore.z, 0.01f);
		}
	}

	// Cruising: gravity off, the camera held behind, the costume on; 1.5 m each 0.1 s (five physics
	// steps in six frames) along -X, level.
	Vand_ClientEntity_Jorv* pxJorv = Jorv();
	EXPECT_EQ(pxJorv->m_pxDynamicObject->GetGravityScale(), 0.0f);
	EXPECT_TRUE(pxJorv->GetLockCameraBehind());
	EXPECT_TRUE(pxJorv->IsJorvman());
	for (u32 uFrame = 10; uFrame + 6 <= kuPress; ++uFrame)
	{
		EXPECT_NEAR(axFlown[uFrame + 6].m_xAt.x - axFlown[uFrame].m_xAt.x, -1.5f, 0.01f) << "frame " << uFrame;
		EXPECT_NEAR(axFlown[uFrame].m_xAt.y, -10.0f, 0.01f) << "frame " << uFrame;
		EXPECT_NEAR(axFlown[uFrame].m_xAt.z, 0.0f, 0.01f) << "frame " << uFrame;
		ASSERT_EQ(axFlown[uFrame].m_fSpeed, 15.0f) << "frame " << uFrame;
		ASSERT_EQ(axFlown[uFrame].m_uAnim, Wings::kuStraightEntry) << "frame " << uFrame;
	}

	// The boost: the press reaches him the next frame; 60 frames at 50 m/s, then 49 down to 16 a frame
	// at a time.
	ASSERT_EQ(uBoostAt, kuPress + 1);
	EXPECT_EQ(axFlown[uBoostAt].m_uAnim, Wings::kuBoostEntry);
	u32 uBoostFrames = 0, uSlowingFrames = 0;
	for (u32 uFrame = uBoostAt; uFrame < kuHeldFrom; ++uFrame)
	{
		uBoostFrames += axFlown[uFrame].m_fSpeed == 50.0f;
		uSlowingFrames += axFlown[uFrame].m_fSpeed > 15.0f && axFlown[uFrame].m_fSpeed < 50.0f;
		if (axFlown[uFrame].m_fSpeed < 50.0f && axFlown[uFrame].m_fSpeed > 15.0f)
		{
			EXPECT_EQ(axFlown[uFrame].m_fSpeed, axFlown[uFrame - 1].m_fSpeed - 1.0f) << "frame " << uFrame;
		}
	}
	EXPECT_NEAR(f32(uBoostFrames), 60.0f, 1.0f);
	EXPECT_EQ(uSlowingFrames, 34u);
	EXPECT_NEAR(axFlown[uBoostAt + 60].m_xAt.x - axFlown[uBoostAt].m_xAt.x, -50.0f, 1.0f) << "a second at 50 m/s";

	// The first ring scored as he passed it, the display tracking it before and the second after.
	const auto FirstFrameAt = [&](s32 iScore) {
		for (u32 u = 0; u < axFlown.size(); ++u)
			if (axFlown[u].m_iScore == iScore)
				return u;
		return kuEnd;
	};
	EXPECT_EQ(axFlown[0].m_uNextRing, 6000u);
	const u32 uFirstRing = FirstFrameAt(10);
	ASSERT_LT(uFirstRing, kuEnd) << "the first ring scored";
	EXPECT_EQ(axFlown[uFirstRing - 1].m_iScore, 0);
	EXPECT_LT(axFlown[uFirstRing].m_xAt.x, -100.0f);
	EXPECT_GT(axFlown[uFirstRing].m_xAt.x, -103.0f);
	EXPECT_EQ(axFlown[uFirstRing].m_uNextRing, 6001u);

	// The hit: forwarded to the client, 2 s on its timer, the reaction, the speed held at 15; he is
	// steered up (tilt y -0.75, Y down) and to +Z (tilt x 0.75) towards the second ring until within
	// 1 m, whatever the remote's tilt says; no boost, though the button is held.
	EXPECT_EQ(axFlown[kuFlakFrame - 1].m_fFlakTimer, 0.0f);
	EXPECT_NEAR(axFlown[kuFlakFrame].m_fFlakTimer, 2.0f - 1.0f / 60.0f, 1e-4f);
	EXPECT_EQ(axFlown[kuFlakFrame].m_uAnim, Wings::kuFlakFirstEntry);
	EXPECT_EQ(axFlown[kuFlakFrame + 1].m_uAnim, Wings::kuFlakEntry);
	EXPECT_EQ(axFlown[kuFlakFrame].m_uNextRing, 6001u);
	EXPECT_EQ(axFlown[kuFlakFrame].m_xTilt.x, 0.75f);
	EXPECT_EQ(axFlown[kuFlakFrame].m_xTilt.y, -0.75f);
	u32 uFlakFrames = 0;
	for (u32 uFrame = kuFlakFrame; axFlown[uFrame].m_fFlakTimer > 0.0f; ++uFrame)
	{
		++uFlakFrames;
		ASSERT_EQ(axFlown[uFrame].m_fSpeed, 15.0f) << "frame " << uFrame << ": no boost while hit";
		ASSERT_NE(axFlown[uFrame].m_xTilt.x, -0.5f) << "frame " << uFrame << ": not the remote's tilt";
	}
	EXPECT_NEAR(f32(uFlakFrames), 120.0f, 1.0f) << "2 s";
	EXPECT_LT(uBoostAt + 300, kuFlakFrame + uFlakFrames) << "the last boost's five seconds ran out during the hit";
	const u32 uFlakOver = kuFlakFrame + uFlakFrames;
	const Flown& rxAfterHit = axFlown[uFlakOver - 1];
	EXPECT_NEAR(rxAfterHit.m_xAt.y, -14.5f, 1.05f) << "steered up to the second ring's height";
	EXPECT_NEAR(rxAfterHit.m_xAt.z, 4.0f, 1.05f) << "and to its side";
	EXPECT_EQ(rxAfterHit.m_xTilt.x, 0.0f) << "within 1 m: level";
	EXPECT_EQ(rxAfterHit.m_xTilt.y, 0.0f);
	EXPECT_EQ(axFlown[uFlakOver].m_fSpeed, 50.0f) << "the held button boosts once the hit is over";
	EXPECT_EQ(axFlown[uFlakOver].m_uAnim, Wings::kuBoostEntry);

	// The rings' outcome: the second and third scored, the fourth missed and closed; 50 in all.
	const u32 uSecondRing = FirstFrameAt(25), uThirdRing = FirstFrameAt(50);
	ASSERT_LT(uSecondRing, kuEnd) << "the second ring, reached by the steering";
	EXPECT_NEAR(axFlown[uSecondRing].m_xAt.x, -191.0f, 1.0f);
	ASSERT_LT(uThirdRing, kuEnd) << "the third ring";
	EXPECT_NEAR(axFlown[uThirdRing].m_xAt.x, -271.0f, 1.0f);
	EXPECT_LT(axFlown.back().m_xAt.x, -331.0f) << "past the fourth ring";
	EXPECT_EQ(Vand_Score_System::GetScoreForActivePlayer(), 50);
	for (const Ring& rxRing : kaxRings)
	{
		const Vand_ServerEntity_JorvRing* pxRing = Vand_ServerEntity_JorvRing::s_xList.Find(rxRing.m_uGuid);
		ASSERT_NE(pxRing, nullptr) << rxRing.m_uGuid;
		EXPECT_TRUE(pxRing->m_bAlreadyTriggered) << rxRing.m_uGuid << ": closed, scored or missed";
	}
}
