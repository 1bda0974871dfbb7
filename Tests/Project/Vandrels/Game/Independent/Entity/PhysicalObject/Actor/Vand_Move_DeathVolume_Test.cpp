// Dying in a death volume: the animation by the volume's type, the fall cut at 2.0 s, the dazed state,
// and the end: a silent kill for an actor that can die, else the respawn point and heading.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_DeathVolume.h"

#include <cmath>
#include <cstring>

#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveReactionTest.h"

namespace
{
typedef Kelvo_Vector_3 V;

std::vector<u8> DeathStart(u32 uType, const V& xRespawn, f32 fHeading, u32 uSize = 56)
{
	std::vector<u8> auc = Vand_MoveTest::StartPayload(Kelvo_GetHashID("Vand_Move_DeathVolume"), true, false, 56);
	const f32 af[4] = {xRespawn.x, xRespawn.y, xRespawn.z, fHeading};
	u32 auWords[5] = {uType};
	for (u32 i = 0; i < 4; ++i)
		std::memcpy(&auWords[i + 1], &af[i], 4);
	for (u32 w = 0; w < 5; ++w)
		for (u32 b = 0; b < 4; ++b)
			auc[36 + 4 * w + b] = u8(auWords[w] >> (24 - 8 * b));
	auc.resize(uSize);
	return auc;
}

// The big-endian bytes of floats.
std::vector<u8> Floats(std::initializer_list<f32> afValues)
{
	std::vector<u8> auc;
	for (f32 f : afValues)
	{
		u32 u;
		std::memcpy(&u, &f, 4);
		for (u32 b = 0; b < 4; ++b)
			auc.push_back(u8(u >> (24 - 8 * b)));
	}
	return auc;
}

class Vand_MoveDeathVolume : public Vand_MoveReactionTest
{
};
} // namespace

// Each type's animation and length: a fall loops its animation and ends at 2.0 s, the others end with
// theirs; a type of 7 keeps the animation there is. The actor is dazed from the start; one that cannot
// die is put back at the respawn point facing the heading (message 135 from 0); one that can is killed
// silently.
TEST_F(Vand_MoveDeathVolume, DiesByTheVolumesTypeAndIsPutBackOrKilled)
{
	Owner* pxOwner = MakeOwner();
	auto* pxMove = new Vand_Move_DeathVolume(&pxOwner->Moves());
	EXPECT_EQ(pxMove->m_uAnimID, 51u);
	EXPECT_FALSE(pxMove->HasMoveFlag(Vand_Move::kuLoopAnim));
	auto* pxTwin = new ServerTwin(kuOwner);
	const V xRespawn(3.0f, -1.0f, 7.0f);
	const f32 fHeading = 1.0f;

	const struct
	{
		u32 m_uType;
		u32 m_uAnim;
		bool m_bLoop;
		int m_iFrames; // of 0.1 s
	} axCases[] = {
		{VAND_DEATHVOLUMETYPE_DROWN, 52, false, 5},
		{VAND_DEATHVOLUMETYPE_FALL, 25, true, 20},
		{VAND_DEATHVOLUMETYPE_HEAT, 51, false, 5},
		{VAND_DEATHVOLUMETYPE_CRUSH, 63, false, 5},
		{7, 63, false, 5}, // keeps the crush's animation
	};
	for (const auto& rxCase : axCases)
	{
		pxTwin->m_axSeen.clear();
		ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, DeathStart(rxCase.m_uType, xRespawn, fHeading)));
		ASSERT_EQ(pxOwner->Moves().GetCurrentMove(), pxMove) << rxCase.m_uType;
		EXPECT_EQ(pxMove->m_uAnimID, rxCase.m_uAnim) << rxCase.m_uType;
		EXPECT_EQ(pxMove->HasMoveFlag(Vand_Move::kuLoopAnim), rxCase.m_bLoop) << rxCase.m_uType;
		int iFrames = 0;
		while (pxOwner->Moves().GetCurrentMove() && iFrames < 50)
		{
			Frames(*pxOwner, 1);
			++iFrames;
		}
		EXPECT_GE(iFrames, rxCase.m_iFrames) << rxCase.m_uType;
		EXPECT_LE(iFrames, rxCase.m_iFrames + 1) << rxCase.m_uType;
		// Dazed, then undazed and put back: the teleport comes from 0.
		ASSERT_EQ(pxTwin->m_axSeen.size(), 3u) << rxCase.m_uType;
		EXPECT_EQ(pxTwin->m_axSeen[0].m_usID, Vand_ClientEntity_Actor::MSG_DAZED);
		EXPECT_EQ(pxTwin->m_axSeen[0].m_aucPayload, std::vector<u8>{1});
		EXPECT_EQ(pxTwin->m_axSeen[1].m_usID, Vand_ClientEntity_Actor::MSG_DAZED);
		EXPECT_EQ(pxTwin->m_axSeen[1].m_aucPayload, std::vector<u8>{0});
		EXPECT_EQ(pxTwin->m_axSeen[2].m_usID, Vand_ServerEntity_Actor::MSG_TELEPORT);
		EXPECT_EQ(pxTwin->m_axSeen[2].m_uFrom, 0u);
		EXPECT_EQ(pxTwin->m_axSeen[2].m_aucPayload,
				  Floats({3.0f, -1.0f, 7.0f, 0.0f, std::sin(0.5f * fHeading), 0.0f, std::cos(0.5f * fHeading)}));
	}

	// One that can die is killed silently: a damage of 1 from 999, flags 0x50.
	pxTwin->m_axSeen.clear();
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuCanDie, true);
	ASSERT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, DeathStart(VAND_DEATHVOLUMETYPE_DROWN, xRespawn, fHeading)));
	Frames(*pxOwner, 7);
	ASSERT_EQ(pxOwner->Moves().GetCurrentMove(), nullptr);
	ASSERT_EQ(pxTwin->m_axSeen.size(), 2u);
	EXPECT_EQ(pxTwin->m_axSeen[1].m_usID, Vand_Msg_Damage::MSG_ID);
	ASSERT_EQ(pxTwin->m_axSeen[1].m_aucPayload.size(), sizeof(Vand_Msg_Damage));
	Vand_Msg_Damage xDamage;
	std::memcpy(&xDamage, pxTwin->m_axSeen[1].m_aucPayload.data(), sizeof(xDamage));
	EXPECT_EQ(f32(xDamage.m_fDamage), 1.0f);
	EXPECT_EQ(u32(xDamage.m_uSourceEntity), 999u);
	EXPECT_EQ(u32(xDamage.m_uFlags), Vand_Move_DeathVolume::kuSilentKillFlags);

	// 52 bytes start nothing; the move's own start message carries its 56.
	EXPECT_TRUE(Deliver(*pxOwner, Vand_Move::MSG_MOVE_START, DeathStart(VAND_DEATHVOLUMETYPE_DROWN, xRespawn, fHeading, 52)));
	EXPECT_EQ(pxOwner->Moves().GetCurrentMove(), nullptr);
	pxTwin->m_axSeen.clear();
	pxMove->SendStartMsg();
	ASSERT_EQ(pxTwin->m_axSeen.size(), 1u);
	std::vector<u8> aucExpected = DeathStart(VAND_DEATHVOLUMETYPE_DROWN, xRespawn, fHeading);
	aucExpected[0] = 0x80;
	aucExpected[8] = 0;
	EXPECT_EQ(pxTwin->m_axSeen[0].m_aucPayload, aucExpected);
	EXPECT_TRUE(pxTwin->m_axSeen[0].m_bGuaranteed);
}
