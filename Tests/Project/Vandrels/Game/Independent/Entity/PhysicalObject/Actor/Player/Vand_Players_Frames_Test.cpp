// The playable characters of the demo disc end to end, in process: the disc's own level (Envs/Demo.wii
// and its textures, as the build makes them) started by the real level start, which makes Tovik (2000)
// and Jorv (2001) at the level's two game start points, their client halves coming from the servers'
// first client updates through the characters' own creation rows. Golden frames through the in-game
// render pass, a test player placing the camera: both characters drawn as the demo walker where they
// stand, and each from in front.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Grapple.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_DemoRun.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_JorvRun.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tests/Support/Test_Window.h"
#include "Tests/Support/Test_WorldFrames.h"
#ifdef HOST_HAVE_SDL2
#include "Host/Window/Host_Window.h"
#endif

namespace
{
typedef Kelvo_Vector_3 V;
// The camera's player: a GUID no start point makes.
constexpr u32 kuCameraPlayer = 2003;

class Vand_Players_Frames : public Vand_Game_CoreTest
{
protected:
	Vand_Players_Frames()
	{
		Test_UseDemoLevel(m_xDisc);
		// The pictures do not depend on the tests before: the shared generators start as a fresh
		// process starts them (the level's effects draw from them), and the frame time is measured from
		// here.
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
		m_pxCamera = std::make_unique<Test_WorldPlayer>(kuCameraPlayer, 0);
	}
	~Vand_Players_Frames() override
	{
		m_pxCamera.reset();
		EndLevel();
		// The hierarchy system keeps the last drawn model's place and skin, which were the characters'.
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	}

	std::unique_ptr<Test_WorldPlayer> m_pxCamera;
};
} // namespace

// Level start makes Tovik at index 0 and Jorv at index 1 on both sides, standing where the level's
// start points stand, found by their meta GUIDs; local player 1000 takes Tovik, who comes on stage,
// while Jorv stays inactive and hidden; Jorv activated, and seen from 10 m behind the line between
// them, both are drawn as the walker; then each from 2.5 m in front of it (Tovik faces +Z, Jorv is turned round).
TEST_F(Vand_Players_Frames, TovikAndJorvStandAtTheirStartPoints)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	for (int i = 0; i < 10; ++i)
		Frame();
	auto* pxTovik = dynamic_cast<Vand_ServerEntity_Tovik*>(Vand_ServerEntity_Player::FindPlayer(2000));
	auto* pxJorv = dynamic_cast<Vand_ServerEntity_Jorv*>(Vand_ServerEntity_Player::FindPlayer(2001));
	ASSERT_TRUE(pxTovik && pxJorv);
	EXPECT_EQ(Vand_ServerEntity_Player::FindPlayerForMetaGUID(2010), pxTovik);
	EXPECT_EQ(Vand_ServerEntity_Player::FindPlayerForMetaGUID(2021), pxJorv);
	EXPECT_EQ(pxTovik->GetPosition(), V(-5.0f, 0.0f, 0.0f));
	EXPECT_EQ(pxJorv->GetPosition(), V(5.0f, 0.0f, 0.0f));
	EXPECT_EQ(pxTovik->m_uOwnerGUID, 1000u);
	EXPECT_EQ(pxJorv->m_uOwnerGUID, 999u);
	EXPECT_EQ(pxTovik->m_uActorBlueprintHashID, Kelvo_GetHashID("player_tovik"));
	EXPECT_EQ(pxJorv->m_eCharacterType, VAND_CHARACTER_TYPE_JORV);

	Vand_ClientEntity_Player* pxClientTovik = Vand_ClientEntity_Player::FindPlayer(2000);
	Vand_ClientEntity_Player* pxClientJorv = Vand_ClientEntity_Player::FindPlayer(2001);
	ASSERT_TRUE(dynamic_cast<Vand_ClientEntity_Tovik*>(pxClientTovik));
	ASSERT_TRUE(dynamic_cast<Vand_ClientEntity_Jorv*>(pxClientJorv));
	EXPECT_EQ(pxClientTovik->GetCurrentPosition(), V(-5.0f, 0.0f, 0.0f));
	EXPECT_EQ(pxClientJorv->GetCurrentPosition(), V(5.0f, 0.0f, 0.0f));
	EXPECT_NEAR(pxClientJorv->GetCurrentOrientation().e33, -1.0f, 1e-6f);
	ASSERT_NE(pxClientTovik->GetModelAnimation(), nullptr) << "the blueprint's skin";
	ASSERT_NE(pxClientJorv->GetModelAnimation(), nullptr) << "the blueprint's skin";

	// The level start's drop-in brought Tovik on stage for local player 1000; Jorv, left to a buddy
	// the level does not have, stays hidden until something activates him (engine message 3), as the
	// test does here.
	EXPECT_EQ(pxClientTovik->m_uOwnerGUID, 1000u);
	EXPECT_FALSE(pxClientTovik->IsInvisible());
	EXPECT_TRUE(pxClientJorv->IsInvisible());
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(3, 0, 0, nullptr);
	ASSERT_NE(pxMsg, nullptr);
	pxMsg->SetToGuid(2001);
	Kelvo_Network::Send(pxMsg, true, true);
	Frame();
	EXPECT_FALSE(pxClientTovik->IsInvisible());
	EXPECT_FALSE(pxClientJorv->IsInvisible());
	Test_WorldPlayer::TakeTheCamerasFromTheCharacters();

	struct Shot
	{
		const char* m_szGolden;
		V m_xEye;
		f32 m_fHeading;
	};
	const Shot axShots[] = {
		{"players_both_at_their_start_points", V(0.0f, -1.6f, 10.0f), kfTestPi},
		{"players_tovik_in_front", V(-5.0f, -1.5f, 2.5f), kfTestPi},
		{"players_jorv_in_front", V(5.0f, -1.5f, -2.5f), 0.0f},
	};
	for (const Shot& rxShot : axShots)
	{
		m_pxCamera->m_xEye = rxShot.m_xEye;
		m_pxCamera->m_fHeading = rxShot.m_fHeading;
		for (int i = 0; i < 3; ++i)
			Frame();
		EXPECT_TRUE(Test_MatchesGolden(rxShot.m_szGolden, Test_ShownFrame()));
	}
}

// Split screen over the demo level from the start: camera 0 (the left half) looks along +Z, camera 1
// (the right half) from the same place along -Z. The sky box is drawn for each camera with that
// camera's view: above the level each half shows the side face its camera looks at (the south face's
// warm gradient on the left, the north face's blue on the right), and with the sky box off both are
// black there.
TEST_F(Vand_Players_Frames, InSplitScreenEachCameraDrawsTheSkyFacingIt)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const u32 uLocalPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
	m_pxCamera.reset();
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	Test_WorldPlayer xLeft(kuCameraPlayer, 0), xRight(kuCameraPlayer + 1, 1);
	xLeft.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	xRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	xLeft.m_xEye = xRight.m_xEye = V(-5.0f, -1.6f, 0.0f);
	xRight.m_fHeading = kfTestPi;
	for (int i = 0; i < 10; ++i)
		Frame();
	Test_WorldPlayer::TakeTheCamerasFromTheCharacters();
	for (int i = 0; i < 3; ++i)
		Frame();
	const Test_Picture xWith = Test_ShownFrame();
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX] = false;
	Frame();
	const Test_Picture xWithout = Test_ShownFrame();
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX] = true;
	Vand_Settings::s_uNumberOfLocalPlayers = uLocalPlayers;

	// 20 rows of the middle of each half below the top face's edge: their black pixels and mean colour.
	struct Patch
	{
		u32 m_uBlack = 0;
		f32 m_afMean[3] = {};
	};
	const auto Look = [](const Test_Picture& rx, u32 uHalf) {
		Patch x;
		u32 uCount = 0;
		for (u32 y = 50; y < 70; ++y)
			for (u32 u = uHalf * 320 + 80; u < uHalf * 320 + 240; ++u, ++uCount)
			{
				const u8* puc = rx.Pixel(u, y);
				x.m_uBlack += std::max({puc[0], puc[1], puc[2]}) <= kuGoldenChannelTolerance;
				for (int c = 0; c < 3; ++c)
					x.m_afMean[c] += f32(puc[c]);
			}
		for (f32& rf : x.m_afMean)
			rf /= f32(uCount);
		return x;
	};
	f32 fApart = 0.0f;
	const Patch xLeftSky = Look(xWith, 0), xRightSky = Look(xWith, 1);
	for (int c = 0; c < 3; ++c)
		fApart = std::max(fApart, std::fabs(xLeftSky.m_afMean[c] - xRightSky.m_afMean[c]));
	EXPECT_EQ(xLeftSky.m_uBlack, 0u) << "the sky behind camera 0's view";
	EXPECT_EQ(xRightSky.m_uBlack, 0u) << "the sky behind camera 1's view";
	EXPECT_GT(fApart, 20.0f) << "each half its own face's tint";
	EXPECT_EQ(Look(xWithout, 0).m_uBlack, 20u * 160u) << "camera 0 without the sky box";
	EXPECT_EQ(Look(xWithout, 1).m_uBlack, 20u * 160u) << "camera 1 without the sky box";
}

namespace
{
// The demo level started as the executable starts it, with the shared generators as a fresh process
// has them, and no camera of the test's own: the owned character's game camera films. No test looks
// at a picture, so nothing is drawn.
class Vand_DemoScript_Run : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Vand_DemoScript_Run()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Vand_DemoScript_Run() override
	{
		EndLevel();
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	}

	// The character local player 1000 owns, as the statistics show it.
	static Vand_ClientEntity_Player* Owned()
	{
		for (u32 uGuid : {2000u, 2001u})
			if (Vand_ClientEntity_Player* px = Vand_ClientEntity_Player::FindPlayer(uGuid); px && px->m_uOwnerGUID == 1000)
				return px;
		return nullptr;
	}
};

std::string Row14(const Kelvo_Vector_3& rxPosition)
{
	char ac[96];
	std::snprintf(ac, sizeof(ac), "Player pos (%1.1f, %1.1f, %1.1f)", rxPosition.x, rxPosition.y, rxPosition.z);
	return ac;
}
} // namespace

// The demo disc's input script played in process over the demo level: at each frame the executable's
// run is looked at, the owned character stands where that run's statistics print it and holds the same
// lock. Z held locks the enemy ahead and Tovik strafes round it with a strafe clip; pressed again within
// 0.75 s of its release the lock moves to the other enemy in view; the enemy behind the screen is never
// locked in any frame.
TEST_F(Vand_DemoScript_Run, TheDemoScriptLocksStrafesAndMovesTheLockAsTheExecutableDoes)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/demo.txt");
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	std::set<u32> auStrafeClips;
	for (const char* sz : {"demo_walker_strafe_forward", "demo_walker_strafe_back", "demo_walker_strafe_left", "demo_walker_strafe_right"})
		auStrafeClips.insert(Kelvo_GetHashID(sz));
	// Row 14 after each frame, and the lock.
	std::vector<std::string> axRows;
	std::vector<Kelvo_Vector_3> axPositions;
	std::vector<u32> auLocks;
	u32 uStrafingFrames = 0;
	const u32 uLast = kaxTest_DemoRunShots[std::size(kaxTest_DemoRunShots) - 1].m_uFrame;
	for (u32 uFrame = 0; uFrame <= uLast; ++uFrame)
	{
		Frame();
		Vand_ClientEntity_Player* pxOwned = Owned();
		ASSERT_NE(pxOwned, nullptr) << "frame " << uFrame;
		ASSERT_NE(pxOwned->GetLockedGuid(), 4012u) << "frame " << uFrame << ": the hidden enemy";
		axRows.push_back(Row14(pxOwned->GetCurrentPosition()));
		axPositions.push_back(pxOwned->GetCurrentPosition());
		auLocks.push_back(pxOwned->GetLockedGuid());
		const Kelvo_AnimationController_Animation* pxClip = pxOwned->GetCurrentAnimationController();
		if (pxOwned->GetLockedGuid() != 999 && pxClip && auStrafeClips.count(pxClip->m_uControllerHash))
			++uStrafingFrames;
	}
	for (const Test_DemoRunShot& rxShot : kaxTest_DemoRunShots)
	{
		// The shown picture of frame N was drawn by frame N - 1. Physics steps 0.02 s at a time, five
		// steps in six 60 Hz frames, and the executable's account starts in another phase than this
		// run's (its level starts after the loading page's frames), so a running character's row there
		// may be one this run printed up to three frames earlier, or a frame later. Once the guarding
		// enemy has walked up to Tovik (from frame 360) its shoves and the flinch its punch sets off,
		// stepped so, leave him up to 0.2 m from where he stands here.
		const u32 uDrawn = rxShot.m_uFrame - 1;
		const f32 fNear = rxShot.m_uFrame > 360 ? 0.2f : 0.0f;
		Kelvo_Vector_3 xShown;
		ASSERT_EQ(std::sscanf(rxShot.m_szRow14, "Player pos (%f, %f, %f)", &xShown.x, &xShown.y, &xShown.z), 3);
		std::string xPrinted;
		bool bFound = false;
		for (u32 u = uDrawn - 3; u <= uDrawn + 1; ++u)
		{
			const Kelvo_Vector_3 d = axPositions[u] - xShown;
			const bool bNear = fNear > 0.0f && std::fabs(d.x) <= fNear && std::fabs(d.y) <= fNear && std::fabs(d.z) <= fNear;
			bFound = bFound || axRows[u] == rxShot.m_szRow14 || bNear;
			xPrinted += axRows[u] + " / ";
		}
		EXPECT_TRUE(bFound) << "frame " << rxShot.m_uFrame << ": " << xPrinted << "not " << rxShot.m_szRow14;
		EXPECT_EQ(auLocks[uDrawn], rxShot.m_uLockedGuid) << "frame " << rxShot.m_uFrame;
	}
	EXPECT_GT(uStrafingFrames, 30u) << "strafing round the lock with the strafe clips";
	EXPECT_EQ(Owned()->GetGuid(), 2001u) << "Jorv under control at the end";
}

// Jorv's script played in process with the run's console lines before their frames' passes, as the
// executable gives them: Z held locks the enemy ahead (4010, beyond a punch's reach); B pressed draws
// the slingshot, which settles aiming at the lock, and pressed again shoots (the shot's message is
// pinned by Vand_ClientJorv.TheSlingshotDrawsAimsAndFires; here the shot is seen as the slingshot's fire
// clip): a stone (kind 0) at range 15; with "Player.AmmoType 5" the press puts the cape and belt on and
// shoots a pine cone (kind 5) at range 40; the costume comes off 30 s of game time after that press
// (time sped up threefold), and the slingshot, idle for 10 s, is put away.
TEST_F(Vand_DemoScript_Run, JorvsScriptShootsAStoneThenAPineConeInTheCostume)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/jorv.txt");
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	// The run's console lines change the time scale and the ammunition for the tests after this one.
	struct Restore
	{
		~Restore()
		{
			Kelvo_Timers::s_fGameTimeScale = 1.0f;
			Vand_ClientEntity_Jorv::s_iAmmoType = 0;
		}
	} xRestore;
	struct Shot
	{
		u32 m_uKind, m_uFrame, m_uLock;
		f32 m_fRange;
		bool m_bCostume;
	};
	std::vector<Shot> axShots;
	u32 uAimedFrames = 0, uCostumeOn = 0, uCostumeOff = 0;
	f32 fSinceLastShot = 0.0f;
	SLINGSHOT_STATE eLast = SLINGSHOT_AWAY;
	for (u32 uFrame = 0; uFrame < kuTest_JorvRunFrames; ++uFrame)
	{
		for (const Test_JorvRunLine& rxLine : kaxTest_JorvRunLines)
			if (rxLine.m_uFrame == uFrame)
				Test_ConsoleRun(rxLine.m_szLine);
		Frame();
		auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(Owned());
		if (uFrame < 70)
			continue;
		ASSERT_NE(pxJorv, nullptr) << "frame " << uFrame << ": Jorv under control after PLUS";
		fSinceLastShot += Kelvo_Timers::s_fGameTime;
		if (pxJorv->m_eSlingshotState == SLINGSHOT_FIRE && eLast != SLINGSHOT_FIRE)
		{
			EXPECT_EQ(pxJorv->m_uSlingshotAnimHash, Vand_ClientEntity_Jorv::kuSlingshotFireAnim) << "frame " << uFrame;
			axShots.push_back({u32(pxJorv->GetAmmoType()), uFrame, pxJorv->GetLockedGuid(), pxJorv->GetTargetRange(),
							   pxJorv->IsJorvman()});
			fSinceLastShot = 0.0f;
		}
		eLast = pxJorv->m_eSlingshotState;
		uAimedFrames += axShots.empty() && pxJorv->m_eSlingshotState == SLINGSHOT_IDLE && pxJorv->GetLockedGuid() == 4010;
		if (pxJorv->IsJorvman() && !uCostumeOn)
		{
			uCostumeOn = uFrame;
			EXPECT_NE(pxJorv->m_pxCapeAnimation, nullptr);
			EXPECT_NE(pxJorv->m_pxBeltAnimation, nullptr);
		}
		if (uCostumeOn && !uCostumeOff && !pxJorv->IsJorvman())
		{
			uCostumeOff = uFrame;
			EXPECT_NEAR(fSinceLastShot, 30.0f, 0.1f) << "30 s from the press, the frame before the shot";
			EXPECT_EQ(pxJorv->m_pxCapeAnimation, nullptr);
			EXPECT_EQ(pxJorv->m_pxBeltAnimation, nullptr);
		}
	}
	ASSERT_EQ(axShots.size(), 2u);
	EXPECT_EQ(axShots[0].m_uKind, u32(VAND_PROJECTILE_STONE));
	EXPECT_EQ(axShots[0].m_uLock, 4010u) << "at the enemy ahead";
	EXPECT_EQ(axShots[0].m_fRange, 15.0f);
	EXPECT_FALSE(axShots[0].m_bCostume);
	EXPECT_GT(uAimedFrames, 20u) << "drawn and aimed at the lock before the stone";
	EXPECT_EQ(axShots[1].m_uKind, u32(VAND_PROJECTILE_PINECONE));
	EXPECT_EQ(axShots[1].m_fRange, 40.0f);
	EXPECT_TRUE(axShots[1].m_bCostume);
	EXPECT_GT(uCostumeOn, axShots[0].m_uFrame) << "the costume put on by the press for the pine cone";
	EXPECT_LT(uCostumeOn, axShots[1].m_uFrame);
	EXPECT_GT(uCostumeOff, axShots[1].m_uFrame) << "and taken off in the run";
	const auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(Owned());
	ASSERT_NE(pxJorv, nullptr);
	EXPECT_EQ(pxJorv->m_eSlingshotState, SLINGSHOT_AWAY) << "the slingshot put away after 10 s idle";
	EXPECT_EQ(pxJorv->m_pxSlingshotAnimation, nullptr);
}

// Jorv's course played in process from the disc's script: he climbs the near wall's face from its
// foot, hands over to the ledge at its top and climbs out over it onto the landing, whose trigger
// grants the grapple; jumps over the zip wire's first post and glides, costumed, with the contrails
// on his feet and the cape, down onto the wire (the contrails gone once he is down); slides along it,
// clear of the floor, the handle in his hand throwing sparks, stops near its end and drops off; walks
// round the second post and, at the nunchuk's shake, throws the grapple at the point over the pit's
// far side and is pulled across, the pull's loop sound held between its start and end sounds; he ends on the floor beyond
// the pit. The executable's pictures of the run (the beam among them: the in-process level has no
// beam tiles) are taken in the moves listed with them.
TEST_F(Vand_DemoScript_Run, JorvsCourseClimbsOutGlidesOntoTheWireSlidesAndGrapplesOverThePit)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/jorv_course.txt");
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	struct Restore
	{
		u32 m_uFlags = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		~Restore() { Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uFlags; }
	} xRestore;
	// The demo level has no grapple sounds: the one-shots are recorded, the pull's loop is an endless
	// event known by its hash, held by the pull's handle.
	Test_SoundRequests xSounds;
	auto* pxLoop = new Kelvo_Sound_Event("jorv_grapple_loop");
	pxLoop->m_uHashID = Vand_Jorv_Move_Grapple::kuLoopSound;
	pxLoop->m_bEndlessPlayback = true;
	Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxLoop);
	const u32 kuGrapple = PlayerUpgradeFlagsUnion::kuGrapplePermitted;
	ASSERT_EQ(Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & kuGrapple, 0u) << "the level grants the grapple";

	const auto Hash = [](const char* sz) { return Kelvo_GetHashID(sz); };
	std::vector<u32> auMoves; // his moves in the order they start, each once in a row
	std::vector<u32> auMoveAt(kuTest_JorvCourseFrames, 0);
	u32 uGranted = 0, uOutOnTop = 0, uGlideCostumed = 0, uLoopFrames = 0, uFirstFly = 0, uLastFly = 0;
	// The costume's effects from the disc's templates: the contrails on the body's and the cape's two
	// markers while he glides, the wire's sparks while he slides, with the handle in his hand.
	constexpr u32 kuWireSparks = 0xBC9AD09B;
	const auto LiveEffects = [](u32 uTemplate) {
		const Kelvo_PFX_Effect_Template* pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(uTemplate);
		u32 uCount = 0;
		for (u32 u = 0; pxTemplate && u < Kelvo_PFX_System::s_xHandler.m_uNumEffects; ++u)
		{
			const auto* px = dynamic_cast<const Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.m_ppxEffects[u]);
			uCount += px && px->m_pxTemplate == pxTemplate && px->m_eState == KELVO_PFX_EFFECT_RUNNING;
		}
		return uCount;
	};
	u32 uContrailFrames = 0, uSparkFrames = 0, uContrailsLeft = 0;
	f32 fLowestOnWire = -10.0f, fHighestOnWire = 10.0f, fWireStart = 0.0f, fWireEnd = 0.0f;
	size_t uPlayedBeforeFly = 0;
	for (u32 uFrame = 0; uFrame < kuTest_JorvCourseFrames; ++uFrame)
	{
		Frame();
		auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(Owned());
		if (uFrame < 70)
			continue;
		ASSERT_NE(pxJorv, nullptr) << "frame " << uFrame << ": Jorv under control after PLUS";
		const Vand_Move* pxMove = pxJorv->m_pxMovementSystem->GetCurrentMove();
		const u32 uMove = pxMove ? pxMove->GetHash() : 0;
		auMoveAt[uFrame] = uMove;
		if (uMove && (auMoves.empty() || auMoves.back() != uMove))
			auMoves.push_back(uMove);
		const Kelvo_Vector_3 p = pxJorv->GetCurrentPosition();
		if (!uGranted && (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & kuGrapple))
			uGranted = uFrame;
		// Out over the ledge: standing on the landing behind the wall, 2.5 m up.
		if (!uOutOnTop && !uMove && std::fabs(p.y + 2.5f) < 0.01f && p.z < -10.3f && p.z > -12.5f)
			uOutOnTop = uFrame;
		if (uMove == Hash("Vand_Jorv_Move_Glide"))
		{
			uGlideCostumed += pxJorv->IsJorvman() && pxJorv->m_pxCapeAnimation;
			uContrailFrames += LiveEffects(Vand_ClientEntity_Jorv::kuContrailFirstSkin) == 4;
		}
		if (!uMove || uMove == Hash("Vand_Jorv_Move_Land"))
			uContrailsLeft += LiveEffects(Vand_ClientEntity_Jorv::kuContrailFirstSkin) != 0;
		if (uMove == Hash("Vand_Jorv_Move_WireGrab_Forward"))
		{
			uSparkFrames += pxJorv->m_pxWireGrabObjectAnimation && LiveEffects(kuWireSparks) == 1;
			EXPECT_NEAR(p.x, 5.0f, 0.05f) << "frame " << uFrame << ": under the wire";
			fLowestOnWire = std::max(fLowestOnWire, p.y);
			fHighestOnWire = std::min(fHighestOnWire, p.y);
			fWireStart = fWireStart == 0.0f ? p.z : fWireStart;
			fWireEnd = p.z;
		}
		const auto* pxFly = dynamic_cast<const Vand_Jorv_Move_GrappleFly*>(pxMove);
		if (pxFly)
		{
			if (!uFirstFly)
			{
				uFirstFly = uFrame;
				uPlayedBeforeFly = xSounds.m_axPlayed.size();
			}
			uLastFly = uFrame;
			uLoopFrames += pxFly->m_iJorvmanGrappleSoundLoopHandle != -1;
		}
	}
	// The moves in their order (others may come between them).
	const char* const aszOrder[] = {"Vand_Jorv_Move_WallClimb_EnterBottom", "Vand_Jorv_Move_WallClimb_Climb",
									"Vand_Move_LedgeEnterWallClimb",		"Vand_Move_LedgeExitTop",
									"Vand_Jorv_Move_StartJump",				"Vand_Jorv_Move_Glide",
									"Vand_Jorv_Move_WireGrab_Mount",		"Vand_Jorv_Move_WireGrab_Forward",
									"Vand_Jorv_Move_WireGrab_Stop",			"Vand_Jorv_Move_GrappleThrow",
									"Vand_Jorv_Move_GrappleFly",			"Vand_Jorv_Move_Falling",
									"Vand_Jorv_Move_Land"};
	size_t uAt = 0;
	for (const char* szMove : aszOrder)
	{
		while (uAt < auMoves.size() && auMoves[uAt] != Hash(szMove))
			++uAt;
		ASSERT_LT(uAt, auMoves.size()) << szMove << " in its place";
	}
	EXPECT_EQ(std::count(auMoves.begin(), auMoves.end(), Hash("Vand_Move_LedgeExitTop")), 1) << "out over the ledge at once";
	EXPECT_GT(uOutOnTop, 0u) << "standing on the landing";
	EXPECT_GT(uGranted, 0u);
	EXPECT_LE(uGranted, uOutOnTop) << "the landing's trigger grants the grapple";
	EXPECT_GT(uGlideCostumed, 20u) << "gliding in the costume";
	EXPECT_EQ(uContrailFrames, uGlideCostumed) << "with the contrails streaming from feet and cape";
	EXPECT_EQ(uContrailsLeft, 0u) << "and none once he is down";
	EXPECT_GT(uSparkFrames, 20u) << "sparks at the handle while he slides";
	// Hanging 2.5 m below the wire: his feet between 60 and 5 cm above the floor along it.
	EXPECT_LT(fHighestOnWire, -0.3f);
	EXPECT_LT(fLowestOnWire, -0.05f) << "clear of the floor";
	EXPECT_LT(fWireEnd, fWireStart - 10.0f) << "slid more than 10 m south along the wire";
	for (const Test_JorvCourseShot& rxShot : kaxTest_JorvCourseShots)
		EXPECT_EQ(auMoveAt[rxShot.m_uFrame - 1], Hash(rxShot.m_szMove)) << rxShot.m_szGolden;
	// The grapple's sounds: the start as the throw and as the pull begin, the loop held through the
	// pull and stopped with it, the end once it is done.
	ASSERT_GT(uFirstFly, 0u);
	EXPECT_EQ(uLoopFrames, uLastFly - uFirstFly + 1) << "the loop plays through the pull";
	std::vector<u32> auBefore, auAfter;
	for (size_t i = 0; i < xSounds.m_axPlayed.size(); ++i)
		if (xSounds.m_axPlayed[i].m_bEvent)
			(i < uPlayedBeforeFly ? auBefore : auAfter).push_back(xSounds.m_axPlayed[i].m_uID);
	EXPECT_EQ(std::count(auBefore.begin(), auBefore.end(), Vand_Jorv_Move_Grapple::kuStartSound), 2);
	EXPECT_EQ(std::count(auAfter.begin(), auAfter.end(), Vand_Jorv_Move_Grapple::kuEndSound), 1);
	EXPECT_EQ(std::count(auAfter.begin(), auAfter.end(), Vand_Jorv_Move_Grapple::kuStartSound), 0);
	const auto* pxFly = dynamic_cast<const Vand_Jorv_Move_GrappleFly*>(
		Owned()->m_pxMovementSystem->GetMove(Hash("Vand_Jorv_Move_GrappleFly")));
	ASSERT_NE(pxFly, nullptr);
	EXPECT_EQ(pxFly->m_iJorvmanGrappleSoundLoopHandle, -1) << "the loop stopped with the pull";
	// On the floor beyond the pit.
	const Vand_ClientEntity_Player* pxJorv = Owned();
	ASSERT_NE(pxJorv, nullptr);
	EXPECT_NEAR(pxJorv->GetCurrentPosition().y, 0.0f, 0.01f);
	EXPECT_LT(pxJorv->GetCurrentPosition().z, -42.0f);
}

#ifdef HOST_HAVE_SDL2
// Without a script, in a window (SDL2's dummy driver) with a gamepad plugged in: the gamepad's left
// stick pushed fully up runs Tovik along +Z, the camera's forward, and its A button jumps him above
// the floor (y smaller, +Y down).
TEST_F(Vand_DemoScript_Run, AGamepadsLeftStickAndAButtonWalkAndJumpTovik)
{
	Test_Window xWindow;
	ASSERT_TRUE(xWindow.IsOpen());
	Test_VirtualPad xPad;
	const auto Frames = [this](u32 uCount) {
		for (u32 i = 0; i < uCount; ++i)
		{
			Host_WindowPumpEvents();
			Frame();
		}
	};
	Frames(30);
	Vand_ClientEntity_Player* pxTovik = Vand_ClientEntity_Player::FindPlayer(2000);
	ASSERT_NE(pxTovik, nullptr);
	EXPECT_EQ(pxTovik->GetCurrentPosition(), Kelvo_Vector_3(-5.0f, 0.0f, 0.0f)) << "standing still without input";
	xPad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
	Frames(60);
	const Kelvo_Vector_3 xRun = pxTovik->GetCurrentPosition();
	EXPECT_NEAR(xRun.x, -5.0f, 0.05f);
	EXPECT_GT(xRun.z, 2.0f) << "a second of the stick up runs him forward";
	xPad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
	Frames(30);
	const Kelvo_Vector_3 xStopped = pxTovik->GetCurrentPosition();
	xPad.Button(SDL_CONTROLLER_BUTTON_A, true);
	Frames(5);
	xPad.Button(SDL_CONTROLLER_BUTTON_A, false);
	f32 fHighest = 0.0f;
	for (u32 i = 0; i < 60; ++i)
	{
		Frames(1);
		fHighest = std::min(fHighest, pxTovik->GetCurrentPosition().y);
	}
	EXPECT_LT(fHighest, -1.5f) << "A jumps him";
	// He is down again about 45 frames after A, within the frames above: a quarter of a second more
	// shows him standing where he landed (every frame is drawn, for the window).
	Frames(15);
	EXPECT_NEAR(pxTovik->GetCurrentPosition().y, 0.0f, 0.05f) << "and he lands again";
	EXPECT_NEAR(pxTovik->GetCurrentPosition().z, xStopped.z, 0.5f);
}
#endif
