// Trampolines, shovers and updrafts in a running level (the players' level fixture, over the real
// loader and level start; every frame the game's whole frame), the objects written into the level by
// their records: Tovik walking onto a low trampoline is flung 3 m up (its hit sound played, the bounce
// reported as the trampoline interaction), an enemy standing on a tall one is flung too but reports
// nothing, one touching its side stays down; one aimed at a point lands Tovik on it; Tovik walking
// into a shover turned a quarter is pushed
// along +X and lifted; Jorv at the foot of two overlapping updraft columns of speed 10 is allowed 20 m/s
// of rise for his cape, 10 with one switched off, nothing with both off.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Trampoline/Vand_ServerEntity_Trampoline.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Shover/Vand_ServerEntity_Shover.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_GameObjectWriter Writer;

constexpr u32 kuPlayer_ObjectsOnPlayersLevel = 2000, kuOnTop = 601, kuBeside = 602;
constexpr u32 kuLowPad = 3000, kuTallPad = 3001, kuShover = 3100, kuColumnA = 3200, kuColumnB = 3201;
constexpr u32 kuHitSound = 0x7A3B0001;

// The bases of a game object at the place, turned by the heading (radians about +Y from +Z); its body
// of the kind takes the default box: 0.6 m across and 2 m high, standing up from the place (up is -Y).
Writer::Bases At(const V& xAt, f32 fHeading = 0.0f, u32 uKind = KELVO_PHYSICS_OBJECT_STATIC)
{
	Writer::Bases xBases;
	xBases.m_xBlock.m_uType = uKind;
	xBases.m_xRecord.m_afPosition[0] = xAt.x;
	xBases.m_xRecord.m_afPosition[1] = xAt.y;
	xBases.m_xRecord.m_afPosition[2] = xAt.z;
	xBases.m_xRecord.m_afOrientation[1] = std::sin(0.5f * fHeading);
	xBases.m_xRecord.m_afOrientation[3] = std::cos(0.5f * fHeading);
	xBases.m_xRecord.m_uPhysicalObjectFlags = 0x1;
	return xBases;
}

void SendTo(u32 uGuid, u16 usMsgID)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr);
	ASSERT_NE(pxMsg, nullptr);
	pxMsg->To = uGuid;
	Kelvo_Network::Send(pxMsg, true, true);
}
} // namespace

class Vand_ObjectsOnPlayersLevel : public Vand_PlayerLevelTest
{
protected:
	// The player character's feet (its client body's place).
	static V Feet() { return Client(kuPlayer_ObjectsOnPlayersLevel)->m_pxDynamicObject->GetPosition(); }
	// Frames run, and the highest the point rose above where it was before them (up is -Y).
	template <class Where> f32 HighestRise(u32 uFrames, Where&& fnWhere)
	{
		const f32 fFrom = fnWhere().y;
		f32 fHighest = fFrom;
		for (u32 i = 0; i < uFrames; ++i)
		{
			Frames(1);
			fHighest = std::min(fHighest, fnWhere().y);
		}
		return fFrom - fHighest;
	}
	u32 Count(const char* szWhat) const { return u32(Records(szWhat).size()); }
	u32 HitSounds() const
	{
		return u32(std::count_if(m_xSounds.m_axPlayed.begin(), m_xSounds.m_axPlayed.end(),
								 [](const Test_SoundRequests::Played& rx) { return rx.m_bEvent && rx.m_uID == kuHitSound; }));
	}
};

// Two trampolines of a 3 m bounce (records of version 1): a low one whose top stands 0.1 m above the
// floor, 4 m ahead of Tovik, and a tall one whose top stands 1 m above it, with an enemy standing on
// it and another standing on the floor against its side. Over the first second the enemy on top is flung about 3 m
// up, the one beside stays down, and nothing reports the trampoline interaction; then Tovik walks
// forwards onto the low one and is flung about 3 m up, its hit sound played and his bounce reported.
TEST_F(Vand_ObjectsOnPlayersLevel, ATrampolineFlingsTovikThreeMetresAndOnlyHisBounceIsReported)
{
	Writer::Trampoline xPad;
	xPad.m_uSoundHash = kuHitSound;
	xPad.m_afBounce[1] = 3.0f;
	StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 2.0f), 0.0f}}, {{kuOnTop, V(6.0f, -1.0f, 6.0f)}, {kuBeside, V(6.75f, 0.0f, 6.0f)}}, 1,
				 [&](Tool_ChunkWriter& rxFile) {
					 WriteWalkingTable(rxFile);
					 Tool_EntityChunkWriter::WriteEntity(rxFile, kuLowPad, Vand_ServerEntity_Trampoline::CLASSIFICATION, 0,
														 Writer::WriteTrampoline(1, xPad, At(V(0.0f, 1.9f, 6.0f), 0.0f, KELVO_PHYSICS_OBJECT_DYNAMIC)));
					 Tool_EntityChunkWriter::WriteEntity(rxFile, kuTallPad, Vand_ServerEntity_Trampoline::CLASSIFICATION, 0,
														 Writer::WriteTrampoline(1, xPad, At(V(6.0f, 1.0f, 6.0f), 0.0f, KELVO_PHYSICS_OBJECT_DYNAMIC)));
				 });
	m_xSounds.m_xEvents[kuHitSound] = false;
	Frames(1);
	WearWalkingTable(kuPlayer_ObjectsOnPlayersLevel);
	const Vand_ServerEntity_Actor* pxOnTop = Vand_ServerEntity_Actor::FindEntity(kuOnTop);
	const Vand_ServerEntity_Actor* pxBeside = Vand_ServerEntity_Actor::FindEntity(kuBeside);
	ASSERT_NE(pxOnTop, nullptr);
	ASSERT_NE(pxBeside, nullptr);
	const f32 fBesideY = pxBeside->GetPosition().y;
	const f32 fEnemyRise = HighestRise(60, [&] { return pxOnTop->GetPosition(); });
	EXPECT_NEAR(fEnemyRise, 3.0f, 0.4f) << "the enemy on top";
	EXPECT_NEAR(pxBeside->GetPosition().y, fBesideY, 0.05f) << "the enemy beside stays down";
	EXPECT_EQ(Count("interaction"), 0u) << "an NPC's bounce is not reported";
	const u32 uSoundsBefore = HitSounds();
	EXPECT_GT(uSoundsBefore, 0u) << "its bounces are heard";

	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 0.5f);
	const f32 fTovikRise = HighestRise(150, Feet);
	EXPECT_NEAR(fTovikRise, 3.0f, 0.4f) << "Tovik flung";
	EXPECT_GT(Count("interaction 8"), 0u);
	EXPECT_EQ(Count("interaction"), Count("interaction 8"));
	EXPECT_GT(HitSounds(), uSoundsBefore);
}

// A low trampoline (version 3) aimed at a point on the floor 6 m beyond it, of a 3 m bounce: Tovik
// walking onto it is flung along the arc that lands on the point, reaching about 3 m up on the way.
TEST_F(Vand_ObjectsOnPlayersLevel, ATrampolineWithATargetLandsTovikOnIt)
{
	Writer::Trampoline xPad;
	xPad.m_afBounce[1] = 3.0f;
	xPad.m_afTarget[2] = 12.0f;
	xPad.m_uFlags = Vand_ServerEntity_Trampoline::kuHasTarget;
	StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 2.0f), 0.0f}}, 1, [&](Tool_ChunkWriter& rxFile) {
		WriteWalkingTable(rxFile);
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuLowPad, Vand_ServerEntity_Trampoline::CLASSIFICATION, 0,
											Writer::WriteTrampoline(3, xPad, At(V(0.0f, 1.9f, 6.0f), 0.0f, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)));
	});
	Frames(1);
	WearWalkingTable(kuPlayer_ObjectsOnPlayersLevel);
	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 0.5f);
	for (u32 i = 0; i < 150 && Count("interaction 8") == 0; ++i)
		Frames(1);
	ASSERT_GT(Count("interaction 8"), 0u) << "flung";
	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 0.0f);
	const f32 fRise = HighestRise(20, Feet);
	u32 uFrames = 0;
	while (Feet().y < -0.01f && uFrames++ < 120)
		Frames(1);
	const V xLanded = Feet();
	EXPECT_NEAR(fRise + 0.1f, 3.0f, 0.4f) << "up about the bounce (from the pad's top)";
	EXPECT_NEAR(xLanded.z, 12.0f, 0.5f) << "landed on the target";
	EXPECT_NEAR(xLanded.x, 0.0f, 0.3f);
}

// A shover (the default 1 m box, pushes of 10 across and 5 up) turned a quarter about +Y stands 3 m
// ahead of Tovik: walking forwards into it he is thrown along +X at about 10 m/s, off the floor.
TEST_F(Vand_ObjectsOnPlayersLevel, AShoverTurnedAQuarterThrowsTovikAlongX)
{
	StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 0.0f), 0.0f}}, 1, [](Tool_ChunkWriter& rxFile) {
		WriteWalkingTable(rxFile);
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuShover, Vand_ServerEntity_Shover::CLASSIFICATION, 0,
											Writer::WriteShover(0, {}, At(V(0.0f, -0.5f, 3.0f), 0.5f * 3.14159265f)));
	});
	Frames(1);
	WearWalkingTable(kuPlayer_ObjectsOnPlayersLevel);
	Frames(20);
	const V xFrom = Feet();
	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 0.5f);
	f32 fFastest = 0.0f;
	const f32 fRise = HighestRise(90, [&] {
		V xLinear, xAngular;
		Client(kuPlayer_ObjectsOnPlayersLevel)->m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		fFastest = std::max(fFastest, xLinear.x);
		return Feet();
	});
	const V xTo = Feet();
	EXPECT_GT(fRise, 0.3f) << "lifted";
	EXPECT_GT(xTo.x - xFrom.x, 2.0f) << "thrown along +X";
	// The push replaces his momentum with 10 m/s along +X; his own walking adds a little in the frame.
	EXPECT_GE(fFastest, 9.9f);
	EXPECT_LT(fFastest, 11.5f);
}

// Two updraft columns of the default size (10 m high, 2 m wide, speed 10) stand 1 m apart on the floor
// with Jorv between them: his server half allows his cape a rise of 20 m/s (both feet of the columns),
// 10 once one is switched off (message 4), nothing with both off, 20 again with both on (message 3).
TEST_F(Vand_ObjectsOnPlayersLevel, JorvBetweenTwoColumnsRisesByBoth)
{
	StartPlayers({{0, kusJorv, V(10.5f, 0.0f, -10.0f), 0.0f}}, 1, [](Tool_ChunkWriter& rxFile) {
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuColumnA, Vand_ServerEntity_Updraft::CLASSIFICATION, 0,
											Writer::WriteUpdraft(0, {}, At(V(10.0f, 0.0f, -10.0f))));
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuColumnB, Vand_ServerEntity_Updraft::CLASSIFICATION, 0,
											Writer::WriteUpdraft(0, {}, At(V(11.0f, 0.0f, -10.0f))));
	});
	Frames(10);
	const auto* pxJorv = dynamic_cast<const Vand_ServerEntity_Jorv*>(Server(kuPlayer_ObjectsOnPlayersLevel));
	ASSERT_NE(pxJorv, nullptr);
	ASSERT_NEAR(pxJorv->GetPosition().y, 0.0f, 0.01f) << "on the floor, at the columns' feet";
	const struct
	{
		u32 m_uTo;
		u16 m_usMsgID;
		f32 m_fAllowance;
	} axSteps[] = {
		{0, 0, -20.0f},
		{kuColumnB, Vand_ServerEntity_Updraft::MSG_DEACTIVATE, -10.0f},
		{kuColumnA, Vand_ServerEntity_Updraft::MSG_DEACTIVATE, 0.0f},
		{kuColumnA, Vand_ServerEntity_Updraft::MSG_ACTIVATE, -10.0f},
		{kuColumnB, Vand_ServerEntity_Updraft::MSG_ACTIVATE, -20.0f},
	};
	for (const auto& s : axSteps)
	{
		if (s.m_uTo)
			SendTo(s.m_uTo, s.m_usMsgID);
		Frames(1);
		EXPECT_NEAR(pxJorv->m_fMaxCapeFallSpeed, s.m_fAllowance, 1e-3f) << s.m_uTo << " " << s.m_usMsgID;
	}
}
