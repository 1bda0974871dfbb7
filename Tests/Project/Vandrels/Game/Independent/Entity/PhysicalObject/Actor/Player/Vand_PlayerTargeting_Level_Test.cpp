// A character aiming in a running level: Tovik, owned by local player 1000, stands at the origin facing
// +Z among enemy actors placed by the level at set distances and headings (straight ahead at 8 m, 50
// degrees to his left at 6.5 m and to his right at 6.8 m, and one at 15 degrees and 5.5 m in a booth of
// walls open only at the
// back, which hides it from his camera wherever that stands behind him),
// and takes his target, lock and melee target from them through the real input routine, moves,
// dynamics, camera and sight tests against the static world, each frame on the server time.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_Player_ControlData CD;
constexpr u32 kuNone_PlayerTargetingLevel = 999;
constexpr u32 kuPlayerTargetingLevelTovik = 2000;
constexpr f32 kfFrame_PlayerTargetingLevel = 1.0f / 60.0f;
// The enemies, and the stand-in for a destructible object hidden by the wall.
constexpr u32 kuAhead = 601, kuLeft = 602, kuRight = 603, kuHidden = 604, kuStandIn = 605;

// A point on the floor fDistance from the origin at the heading (degrees; 0 is +Z, 90 is +X).
V At_PlayerTargetingLevel(f32 fHeadingDegrees, f32 fDistance)
{
	const f32 f = fHeadingDegrees * kfTestPi / 180.0f;
	return V(std::sin(f) * fDistance, 0.0f, std::cos(f) * fDistance);
}

// A destructible object as the game objects will file it: alive, in the target list, targetable; it
// may be targeted while hidden as the test says.
class StandIn : public Vand_ClientEntity_DestructibleObject
{
public:
	StandIn(u32 uGuid, const V& xPosition, bool bTargetIfHidden)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_DestructibleObject(uGuid)
	{
		m_fHealth = 100.0f;
		m_xCurrentPosition = xPosition;
		m_bIsTargetable = true;
		m_bTargetIfHidden = bTargetIfHidden;
		SetTargetable(true);
	}
};
} // namespace

class Vand_PlayerTargetingLevel : public Vand_PlayerLevelTest
{
protected:
	// The booth, 3.5 m high: its front across the way from Tovik (x from 0.6 to 2.4 at z = 4.6) and its
	// sides back to z = 6.6, facing out; the hidden enemy and the stand-in's place are inside.
	void AddToWorld(Tool_PhysicsEnvironmentWriter& rxWorld) override
	{
		rxWorld.AddWall(0.6f, 4.6f, 2.4f, 4.6f, -3.5f, 0.0f);
		rxWorld.AddWall(0.6f, 6.6f, 0.6f, 4.6f, -3.5f, 0.0f);
		rxWorld.AddWall(2.4f, 4.6f, 2.4f, 6.6f, -3.5f, 0.0f);
	}
	// Tovik and the enemies, settled; the camera behind him.
	Vand_ClientEntity_Player& Start()
	{
		StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 0.0f), 0.0f}},
					 {{kuAhead, At_PlayerTargetingLevel(0.0f, 8.0f)}, {kuLeft, At_PlayerTargetingLevel(-50.0f, 6.5f)}, {kuRight, At_PlayerTargetingLevel(50.0f, 6.8f)}, {kuHidden, At_PlayerTargetingLevel(15.0f, 5.5f)}},
					 1, WriteSkinBoxes);
		Frames(60);
		return *Client(kuPlayerTargetingLevelTovik);
	}
	// The enemy moved (its server half and, by the next client update, its twin) to the point.
	void Move(u32 uGuid, const V& xTo)
	{
		Vand_ServerEntity_Actor* pxEnemy = Vand_ServerEntity_Actor::FindEntity(uGuid);
		ASSERT_NE(pxEnemy, nullptr);
		pxEnemy->TeleportTo(xTo, pxEnemy->GetOrientation(), true);
		Frames(20);
		const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(uGuid);
		ASSERT_NE(pxTwin, nullptr);
		ASSERT_NEAR((pxTwin->GetCurrentPosition() - xTo).Magnitude(), 0.0f, 0.05f) << "the twin shows it there";
	}
	// The control data set reaches the character the frame after: frames until it has acted on it.
	void Set(u32 uFlags, f32 fLookHorizontal = 0.0f)
	{
		Controls().m_uControlFlags = uFlags;
		Controls().m_fLookHorizontal = fLookHorizontal;
		Frames(2);
	}
	// Whether the static world stands between Tovik's camera and the point (the middle of an
	// enemy's skin box, 1.5 m above its feet, or the feet of the stand-in, which has no skin).
	static bool HiddenFromCamera(const Vand_ClientEntity_Player& rxTovik, const V& xPoint)
	{
		const V xCamera = rxTovik.m_pxGameCamera->m_xFinalPosition;
		V xDirection = xPoint - xCamera;
		const f32 fLength = xDirection.Normalise();
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(xCamera, xDirection, Kelvo_LOS_InputData::kuNoEntity, fLength, false);
		return Kelvo_LOS::TestAgainstEnvironment(&xInput)->m_bHitEnvironment;
	}
};

// Without the button the target is the best of those in sight: the enemy ahead, though the hidden one,
// nearer and more in front, would score higher. A destructible stand-in behind the same wall is
// chosen once it may be targeted while hidden, and not before.
TEST_F(Vand_PlayerTargetingLevel, TheTargetIsTheBestInSightAndAHiddenDestructibleOnlyWhenMarked)
{
	Vand_ClientEntity_Player& rxTovik = Start();
	const V xUp(0.0f, -1.5f, 0.0f);
	ASSERT_TRUE(HiddenFromCamera(rxTovik, At_PlayerTargetingLevel(15.0f, 5.5f) + xUp)) << "the wall hides the enemy";
	ASSERT_TRUE(HiddenFromCamera(rxTovik, At_PlayerTargetingLevel(10.0f, 5.0f))) << "and the stand-in's place";
	for (u32 uGuid : {kuAhead, kuLeft, kuRight})
		ASSERT_FALSE(HiddenFromCamera(rxTovik, Vand_ClientEntity_Actor::FindEntity(uGuid)->GetCurrentPosition() + xUp)) << uGuid;
	for (int i = 0; i < 30; ++i)
	{
		Frames(1);
		ASSERT_EQ(rxTovik.GetTargetGuid(), kuAhead) << "frame " << i;
	}
	EXPECT_NEAR(rxTovik.m_fTargetAngle, 0.0f, 1e-4f);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuNone_PlayerTargetingLevel);

	new StandIn(kuStandIn, At_PlayerTargetingLevel(10.0f, 5.0f), false);
	Frames(5);
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuAhead) << "hidden, and not to be targeted so";
	Vand_ClientEntity_DestructibleObject::FindEntity(kuStandIn)->m_bTargetIfHidden = true;
	Frames(1);
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuStandIn) << "nearer and more in front than the enemy ahead";
	EXPECT_NEAR(rxTovik.m_fTargetAngle, 10.0f * kfTestPi / 180.0f, 1e-4f);
	Vand_ClientEntity_DestructibleObject::FindEntity(kuStandIn)->m_bIsTargetable = false;
	Frames(1);
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuAhead) << "no longer targetable";
}

// Pressing the button locks the target at once. Moved beyond the lock range (10 m and 5 more) the
// enemy is no target, but the lock waits for it; back within 15 m it is locked again. Released, the
// lock goes, and the release time is kept.
TEST_F(Vand_PlayerTargetingLevel, ALockHeldWhileItsTargetLeavesTheLockRangeAndComesBack)
{
	Vand_ClientEntity_Player& rxTovik = Start();
	Set(CD::kuTarget);
	ASSERT_EQ(rxTovik.GetLockedGuid(), kuAhead);
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuAhead);
	EXPECT_TRUE(rxTovik.IsStrafing());

	Move(kuAhead, At_PlayerTargetingLevel(0.0f, 15.5f));
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "suspended";
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuNone_PlayerTargetingLevel);
	Frames(30);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "still waiting: no other is taken";
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuNone_PlayerTargetingLevel);

	Move(kuAhead, At_PlayerTargetingLevel(0.0f, 14.5f));
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "locked again";
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuAhead);
	EXPECT_NEAR(rxTovik.m_fTargetAngle, 0.0f, 1e-4f);

	Controls().m_uControlFlags = 0;
	Frames(1);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "the release reaches him a frame later";
	Frames(1);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuNone_PlayerTargetingLevel);
	EXPECT_EQ(rxTovik.m_fLastTargetFlickTime, Kelvo_Timers::s_fServerAbsoluteTime) << "the release time";
}

// Released and pressed again within 0.75 s of server time, the lock moves on to the candidate after
// the target in score order ((1 + facing) / (1 + distance): ahead 0.222, left 0.219, right 0.211); a
// press later than that locks the target itself.
TEST_F(Vand_PlayerTargetingLevel, APressSoonAfterAReleaseCyclesTheLock)
{
	Vand_ClientEntity_Player& rxTovik = Start();
	Set(CD::kuTarget);
	ASSERT_EQ(rxTovik.GetLockedGuid(), kuAhead);
	Set(0);
	ASSERT_EQ(rxTovik.GetLockedGuid(), kuNone_PlayerTargetingLevel);
	const f32 fReleased = rxTovik.m_fLastTargetFlickTime;
	Frames(40);
	Set(CD::kuTarget);
	EXPECT_LT(Kelvo_Timers::s_fServerAbsoluteTime - fReleased, 0.75f);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuLeft) << "cycled on from the target";
	EXPECT_EQ(rxTovik.GetTargetGuid(), kuLeft);

	Set(0);
	const f32 fReleasedAgain = rxTovik.m_fLastTargetFlickTime;
	Frames(44);
	Set(CD::kuTarget);
	EXPECT_GT(Kelvo_Timers::s_fServerAbsoluteTime - fReleasedAgain, 0.75f);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "too late to cycle: the target is locked";
}

// With the lock held, a push of the look stick flicks it round in that direction. The push is seen a
// frame late (the aim reads the look input the character stored the frame before): right, from the
// enemy ahead, to the enemy at 50 degrees, passing over the hidden one that lies first on the way.
// Held, the push flicks again only on the first frame more than 0.75 s of server time later; turning
// right from 50 degrees (where Tovik has turned to face his lock) the enemy at -50 comes first.
// Centred, the next push flicks at once: left from -50 degrees to 50, and from 50 past the hidden one
// to the one ahead. Held left, the flicks go round and round, never to the hidden one.
TEST_F(Vand_PlayerTargetingLevel, FlicksMoveTheLockRoundBothWaysOncePerWindow)
{
	Vand_ClientEntity_Player& rxTovik = Start();
	Set(CD::kuTarget);
	ASSERT_EQ(rxTovik.GetLockedGuid(), kuAhead);

	Set(CD::kuTarget, 1.0f);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "the push is read the frame after";
	Frames(1);
	ASSERT_EQ(rxTovik.GetLockedGuid(), kuRight) << "flicked right, past the hidden enemy";
	const f32 fFirstFlick = rxTovik.m_fLastTargetFlickTime;
	EXPECT_EQ(fFirstFlick, Kelvo_Timers::s_fServerAbsoluteTime);

	int iFrames = 0;
	while (rxTovik.GetLockedGuid() == kuRight && iFrames < 120)
	{
		Frames(1);
		++iFrames;
	}
	const f32 fSecondFlick = rxTovik.m_fLastTargetFlickTime;
	EXPECT_EQ(fSecondFlick, Kelvo_Timers::s_fServerAbsoluteTime);
	EXPECT_GT(fSecondFlick - fFirstFlick, 0.75f);
	EXPECT_LE(fSecondFlick - fFirstFlick, 0.75f + kfFrame_PlayerTargetingLevel + 1e-4f) << "the first frame past the window";
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuLeft);
	EXPECT_NEAR(rxTovik.m_fTargetAngle, -50.0f * kfTestPi / 180.0f, 1e-3f);

	Set(CD::kuTarget);
	Frames(60);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuLeft);
	EXPECT_EQ(rxTovik.m_fLastTargetFlickTime, 0.0f) << "centred";
	EXPECT_NEAR(rxTovik.GetYOrientation(), 310.0f * kfTestPi / 180.0f, 1e-3f) << "facing the lock";
	Set(CD::kuTarget, -1.0f);
	Frames(1);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuRight) << "turning left from -50 degrees, 50 comes before 0";
	Set(CD::kuTarget);
	Frames(60);
	EXPECT_NEAR(rxTovik.GetYOrientation(), 50.0f * kfTestPi / 180.0f, 1e-3f);
	Set(CD::kuTarget, -1.0f);
	Frames(1);
	EXPECT_EQ(rxTovik.GetLockedGuid(), kuAhead) << "turning left from 50 degrees, past the hidden one";
	for (int i = 0; i < 120; ++i)
	{
		Frames(1);
		ASSERT_NE(rxTovik.GetLockedGuid(), kuHidden) << "frame " << i;
	}
}

// While a punch runs without the button, a frame with a melee target marks it attacked and lets it go;
// the next frame picks again among those within 4 m in front: an enemy 3 m ahead is taken every other
// frame. Standing, the melee target is the candidate within 5 m; at 4.5 m it is not picked again while
// the punch runs.
TEST_F(Vand_PlayerTargetingLevel, TheMeleeTargetAlternatesWhileAPunchRuns)
{
	Vand_ClientEntity_Player& rxTovik = Start();
	EXPECT_EQ(rxTovik.GetMeleeGuid(), kuNone_PlayerTargetingLevel) << "none within 5 m";
	const auto Punch = [&]() {
		std::vector<u32> auMelee;
		Controls().m_uControlFlags = CD::kuPunch;
		Frames(1);
		Controls().m_uControlFlags = 0;
		for (int i = 0; i < 180 && (auMelee.empty() || rxTovik.IsMeleeing()); ++i)
		{
			Frames(1);
			if (rxTovik.IsMeleeing())
				auMelee.push_back(rxTovik.GetMeleeGuid());
		}
		return auMelee;
	};

	Move(kuAhead, At_PlayerTargetingLevel(0.0f, 3.0f));
	EXPECT_EQ(rxTovik.GetMeleeGuid(), kuAhead);
	const std::vector<u32> auNear = Punch();
	ASSERT_GE(auNear.size(), 6u) << "the punch runs some frames";
	for (size_t i = 1; i < auNear.size(); ++i)
		EXPECT_NE(auNear[i], auNear[i - 1]) << "frame " << i << " of the punch";
	for (u32 uGuid : auNear)
		EXPECT_TRUE(uGuid == kuAhead || uGuid == kuNone_PlayerTargetingLevel) << uGuid;
	Frames(30);
	EXPECT_EQ(rxTovik.GetMeleeGuid(), kuAhead) << "picked again once the punch is over";

	const V xTovik = rxTovik.GetCurrentPosition();
	Move(kuAhead, V(xTovik.x, 0.0f, xTovik.z) + At_PlayerTargetingLevel(0.0f, 4.5f));
	EXPECT_EQ(rxTovik.GetMeleeGuid(), kuAhead) << "within 5 m";
	const std::vector<u32> auFar = Punch();
	ASSERT_GE(auFar.size(), 6u);
	for (size_t i = 1; i < auFar.size(); ++i)
		EXPECT_EQ(auFar[i], kuNone_PlayerTargetingLevel) << "beyond 4 m while punching; frame " << i;
}
