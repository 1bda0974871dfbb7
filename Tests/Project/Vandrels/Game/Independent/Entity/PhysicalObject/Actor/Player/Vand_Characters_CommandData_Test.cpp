// The least playable characters' client halves: each builds the shared move graph and turns its owner's
// control data into requests through the player's routine, steered by the stick and not the tilt.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

namespace
{
typedef Vand_Player_ControlData CD;
typedef Vand_ClientEntity_Player P;

struct Character
{
	const char* m_szName;
	std::function<P*(u32)> m_fnMake;
	u32 m_uNumMoves;
};

// Jorv's own graph adds the ledge's wall-climb entry, the glide, the grapple's two throws and pull, the
// six wall-climb moves and the seven zip-wire moves to the shared fifty.
const Character kaxCharacters[] = {
	{"Tovik", [](u32 u) -> P* { return new Vand_ClientEntity_Tovik(u); }, 50},
	{"Jorv", [](u32 u) -> P* { return new Vand_ClientEntity_Jorv(u); }, 68},
	{"Wenn", [](u32 u) -> P* { return new Vand_ClientEntity_Wenn(u); }, 50},
	{"Halda", [](u32 u) -> P* { return new Vand_ClientEntity_Halda(u); }, 50},
};

class Vand_CharactersCommandData : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
	}
	void TearDown() override
	{
		m_pxLocal.reset();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_EntityTest::TearDown();
	}
	std::unique_ptr<Vand_Player> m_pxLocal;
	f32 m_fSavedGameTime = 0.0f;
};
} // namespace

// Each character owns the moves of its graph with the take-off and the punch among its
// first moves; owned by 1000, A and B become the jump and both punch requests, and the control
// direction is the movement stick even with the remote tilted. Without an owner the requests stay.
TEST_F(Vand_CharactersCommandData, EachCharacterBuildsTheGraphAndReadsItsOwnersSticksAndButtons)
{
	u32 uGuid = 2000;
	for (const Character& rx : kaxCharacters)
	{
		SCOPED_TRACE(rx.m_szName);
		std::unique_ptr<P> pxCharacter(rx.m_fnMake(uGuid++));
		const Vand_Movement_System* pxMoves = pxCharacter->GetMovementSystem();
		ASSERT_NE(pxMoves, nullptr);
		EXPECT_EQ(pxMoves->GetNumOwnedMoves(), rx.m_uNumMoves);
		EXPECT_NE(pxMoves->GetMove(Kelvo_GetHashID("Vand_Jorv_Move_StartJump")), nullptr);
		EXPECT_NE(pxMoves->GetMove(Kelvo_GetHashID("Vand_Move_Punch")), nullptr);

		CD& rxControl = m_pxLocal->m_xControlData;
		rxControl.m_uControlFlags = CD::kuJump | CD::kuPunch;
		rxControl.m_xDirection = Kelvo_Vector_2(1.0f, 0.0f);
		rxControl.m_xTiltDirection = Kelvo_Vector_2(0.0f, -1.0f);
		pxCharacter->UpdateCommandData();
		EXPECT_FALSE(pxCharacter->HasActorFlag(P::kuJumpRequested)) << "no owner yet";
		EXPECT_FALSE(pxCharacter->HasPlayerFlag(P::kuPlayerPunch1Requested));

		pxCharacter->m_uOwnerGUID = 1000;
		pxCharacter->UpdateCommandData();
		EXPECT_TRUE(pxCharacter->HasActorFlag(P::kuJumpRequested));
		EXPECT_TRUE(pxCharacter->HasPlayerFlag(P::kuPlayerPunch1Requested));
		EXPECT_TRUE(pxCharacter->HasPlayerFlag(P::kuPlayerPunch2Requested));
		EXPECT_EQ(pxCharacter->m_xControlDirection.x, 1.0f) << "the stick, not the tilt";
		EXPECT_EQ(pxCharacter->m_xControlDirection.y, 0.0f);

		// The owner gone: last frame's requests stay for the moves the messages drive.
		pxCharacter->m_uOwnerGUID = 1001;
		rxControl.m_uControlFlags = 0;
		pxCharacter->UpdateCommandData();
		EXPECT_TRUE(pxCharacter->HasActorFlag(P::kuJumpRequested));
	}
}
