// The companion's jump to the landing point its AI names: the flight time from the drop, the horizontal
// speed, the one upward kick its server half gets, the take-off sound, the switch to the in-air
// animation, the end once it has gone as far across as the point lies, and the landing after it.
#include <cmath>

#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_NPCMoveTest.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuNPCJump = 0xE4FED4B8u;
// The kick: (0, -14.198591, 0), only the kill-momentum bit of the flag word.
const std::vector<u8> kaucNPCJumpKick = {0, 0, 0, 0, 0xC1, 0x63, 0x2D, 0x6E, 0, 0, 0, 0, 0x80, 0, 0, 0};

class Vand_NPCJump : public Vand_NPCMoveTest
{
protected:
	std::vector<std::vector<u8>> Kicks(const ServerTwin& rxTwin) const
	{
		std::vector<std::vector<u8>> aaucKicks;
		for (const ServerTwin::Seen& rx : rxTwin.m_axSeen)
			if (rx.m_usID == Vand_ServerEntity_PhysicalObject::MSG_IMPULSE)
			{
				EXPECT_EQ(rx.m_uFrom, kuOwner);
				EXPECT_FALSE(rx.m_bGuaranteed);
				aaucKicks.push_back(rx.m_aucPayload);
			}
		return aaucKicks;
	}
};
} // namespace

// T = sqrt(201.6) / 30 + sqrt(2 h / 30) with h = the drop + 2.8, and the horizontal offset covered in
// T. A point exactly 2.8 up is the highest reachable (T = 0.4733 s); 2.81 up, or within 0.1, is no
// jump and sends no kick. Straight up the companion only rises.
TEST_F(Vand_NPCJump, FlightTimeSpeedAndKickFromTheLandingPoint)
{
	Test_SoundRequests xSounds;
	Owner* pxOwner = MakeOwner();
	auto* pxTwin = new ServerTwin(kuOwner);
	auto* pxJump = new Vand_NPC_Move_Jump(&pxOwner->Moves());
	const V xFrom(1, 0, 1);
	const struct
	{
		const char* m_szWhat;
		V m_xOffset;
		bool m_bJumps;
		f32 m_fTime; // the flight time
	} axCases[] = {
		{"level, 5 across", {3, 0, 4}, true, 0.4732864f + 0.4320494f},
		{"2.8 up", {0, -2.8f, 2}, true, 0.4732864f},
		{"2 down", {-1, 2, 0}, true, 0.4732864f + 0.5656854f},
		{"2.81 up", {0, -2.81f, 2}, false, 0},
		{"within 0.1", {0.05f, 0, 0.05f}, false, 0},
		{"straight up", {0, -2, 0}, true, 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		pxOwner->Moves().AbortCurrentMove(true);
		pxOwner->Place(xFrom);
		pxTwin->m_axSeen.clear();
		ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, StartTo(kuNPCJump, xFrom + rxCase.m_xOffset)));
		EXPECT_EQ(pxOwner->Moves().GetCurrentMove(), rxCase.m_bJumps ? pxJump : nullptr);
		if (!rxCase.m_bJumps)
		{
			EXPECT_TRUE(Kicks(*pxTwin).empty());
			continue;
		}
		EXPECT_EQ(Kicks(*pxTwin), std::vector<std::vector<u8>>{kaucNPCJumpKick});
		const V xExpected = rxCase.m_fTime > 0 ? V(rxCase.m_xOffset.x, 0, rxCase.m_xOffset.z) / rxCase.m_fTime : V(0, 0, 0);
		V v;
		pxJump->GetVelocity(v);
		EXPECT_NEAR((v - xExpected).Magnitude(), 0.0f, 1e-4f) << v.x << " " << v.y << " " << v.z;
		EXPECT_NEAR((pxJump->m_xTargetPosition - (xFrom + rxCase.m_xOffset)).Magnitude(), 0.0f, 1e-5f);
		EXPECT_EQ(pxJump->m_uAnimID, Vand_NPC_Move_Jump::kuAnimTakeOff);
	}
	EXPECT_NEAR(Vand_NPC_Move_Jump::FlightTime(0.0f), 0.4732864f, 1e-6f);
	EXPECT_TRUE(xSounds.m_axPlayed.empty()) << "no take-off sound given";

	// The companion's take-off sound, at its place and full volume.
	pxJump->m_pxSoundEvent = new Kelvo_Sound_Event("test_npc_takeoff");
	pxOwner->Place(xFrom);
	ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, StartTo(kuNPCJump, V(1, 0, 4))));
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_TRUE(xSounds.m_axPlayed[0].m_bEvent);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, Kelvo_GetHashID("test_npc_takeoff"));
	EXPECT_NEAR((xSounds.m_axPlayed[0].m_xPosition - xFrom).Magnitude(), 0.0f, 1e-5f);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_afArgs[0], 1.0f) << "full volume";
	Kelvo_Sound_Event_Storage::Reset();

	EXPECT_FALSE(pxJump->Start(nullptr)) << "no landing point";
	Vand_NPC_Move_Jump xLone(nullptr);
	EXPECT_FALSE(xLone.Start(nullptr));
}

// The first update after the take-off switches to the in-air animation (the companion is less than 2
// below where it started); the jump faces and moves across to its point, ends once it has gone further
// across than the point lies, and hands over to the landing, which always accepts. Straight up it never
// ends by that rule.
TEST_F(Vand_NPCJump, SwitchesToTheInAirAnimationAndLandsPastThePoint)
{
	Owner* pxOwner = MakeOwner();
	new ServerTwin(kuOwner);
	auto* pxJump = new Vand_NPC_Move_Jump(&pxOwner->Moves());
	auto* pxLand = new Vand_NPC_Move_Land(&pxOwner->Moves());
	pxJump->SetNextMoves({pxLand});

	pxOwner->Place(V(0, 0, 0));
	ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, StartTo(kuNPCJump, V(3, 0, 0))));
	EXPECT_EQ(pxJump->m_uAnimID, 17u);
	Frames(*pxOwner, 1);
	EXPECT_EQ(pxJump->m_uAnimID, 22u);
	Kelvo_Matrix_3x3 m;
	pxJump->GetOrient(m);
	EXPECT_NEAR(m.Heading(), 1.5707963f, 1e-5f) << "faces across to +X";
	pxOwner->Place(V(2.9f, -1, 0.5f));
	EXPECT_FALSE(pxJump->HasFinished()) << "2.94 across of 3";
	pxOwner->Place(V(2.95f, 1, 0.6f));
	EXPECT_TRUE(pxJump->HasFinished()) << "3.01 across";
	Frames(*pxOwner, 1);
	EXPECT_STREQ(Current(*pxOwner), "Vand_NPC_Move_Land");
	EXPECT_EQ(pxLand->m_uAnimID, 18u);

	pxOwner->Moves().AbortCurrentMove(true);
	pxOwner->Place(V(0, 0, 0));
	ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, StartTo(kuNPCJump, V(0, -2, 0))));
	Frames(*pxOwner, 1);
	pxOwner->Place(V(0, -1.5f, 0));
	EXPECT_FALSE(pxJump->HasFinished()) << "no way across to go";
	pxJump->GetOrient(m);
	EXPECT_NEAR(m.Heading(), 0.0f, 1e-5f) << "keeps its facing";

	Vand_NPC_Move_Land xLone(nullptr);
	EXPECT_TRUE(xLone.ShouldStart(nullptr));
}
