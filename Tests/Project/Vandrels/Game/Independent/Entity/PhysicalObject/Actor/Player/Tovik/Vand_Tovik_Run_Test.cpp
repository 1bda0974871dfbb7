// Tovik's run on the demo disc played in process: the disc's script "Input/tovik.txt" over the demo
// level as the executable starts it, looked at in the frames the executable's run is.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_TovikRun.h"

namespace
{
// The demo level started as the executable starts it, with the shared generators as a fresh process
// has them.
class Vand_TovikRun : public Vand_Game_CoreTest
{
protected:
	Vand_TovikRun()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Vand_TovikRun() override
	{
		Vand_ServerEntity_Tovik::s_bUnlimitedCalories = false;
		EndLevel();
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	}
};

std::string Row14(const Kelvo_Vector_3& rxPosition)
{
	char ac[96];
	std::snprintf(ac, sizeof(ac), "Player pos (%1.1f, %1.1f, %1.1f)", rxPosition.x, rxPosition.y, rxPosition.z);
	return ac;
}
} // namespace

// At each shot Tovik stands where the executable's statistics print him, in the shot's form: on foot
// walking at 2 m/s, the fat ball rolling at its limit of 8 m/s on the floor, the fat ball in the air,
// on foot again at rest.
TEST_F(Vand_TovikRun, TheScriptRollsAndJumpsTovikAsTheExecutableDoes)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/tovik.txt");
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	struct Seen
	{
		Kelvo_Vector_3 m_xPosition;
		VAND_TOVIK_STATE m_eForm;
		f32 m_fSpeed;
		bool m_bOnFloor;
	};
	std::vector<Seen> axSeen;
	const u32 uLast = kaxTest_TovikRunShots[std::size(kaxTest_TovikRunShots) - 1].m_uFrame;
	for (u32 uFrame = 0; uFrame <= uLast; ++uFrame)
	{
		if (uFrame == kuTest_TovikRunUnlimitedFrom)
			Vand_ServerEntity_Tovik::s_bUnlimitedCalories = true;
		Frame();
		auto* pxTovik = dynamic_cast<Vand_ClientEntity_Tovik*>(Vand_ClientEntity_Player::FindPlayer(2000));
		ASSERT_NE(pxTovik, nullptr) << "frame " << uFrame;
		ASSERT_EQ(pxTovik->m_uOwnerGUID, 1000u) << "frame " << uFrame;
		Kelvo_Physics_Object* pxBody = pxTovik->m_pxDynamicObject;
		ASSERT_NE(pxBody, nullptr) << "frame " << uFrame;
		Kelvo_Vector_3 xLinear, xAngular;
		pxBody->GetVelocities(xLinear, xAngular);
		axSeen.push_back({pxTovik->GetCurrentPosition(), pxTovik->m_eBallState,
						  std::sqrt(xLinear.x * xLinear.x + xLinear.z * xLinear.z), pxBody->IsInContactWithFloor()});
	}
	const struct
	{
		VAND_TOVIK_STATE m_eForm;
		bool m_bOnFloor;
		f32 m_fLeast, m_fMost; // flat speed
	} axExpected[] = {{VAND_TOVIK_ON_FOOT, true, 1.9f, 2.1f},
					  {VAND_TOVIK_FAT_BALL, true, 7.5f, 8.05f},
					  {VAND_TOVIK_FAT_BALL, false, 5.0f, 10.0f},
					  {VAND_TOVIK_ON_FOOT, true, 0.0f, 0.05f}};
	static_assert(std::size(axExpected) == std::size(kaxTest_TovikRunShots));
	for (size_t i = 0; i < std::size(kaxTest_TovikRunShots); ++i)
	{
		const Test_TovikRunShot& rxShot = kaxTest_TovikRunShots[i];
		// The shown picture of frame N was drawn by frame N - 1. The executable's frames now and then
		// take no physics step, so its row may be one this run printed up to three frames earlier, or
		// a frame later; and the rolling ball, stepped so, comes to lie up to 0.15 m from where it
		// lies here.
		const u32 uDrawn = rxShot.m_uFrame - 1;
		Kelvo_Vector_3 xShown;
		ASSERT_EQ(std::sscanf(rxShot.m_szRow14, "Player pos (%f, %f, %f)", &xShown.x, &xShown.y, &xShown.z), 3);
		std::string xPrinted;
		bool bFound = false;
		for (u32 u = uDrawn - 3; u <= uDrawn + 1; ++u)
		{
			const Kelvo_Vector_3 d = axSeen[u].m_xPosition - xShown;
			bFound = bFound || (std::fabs(d.x) <= 0.15f && std::fabs(d.y) <= 0.15f && std::fabs(d.z) <= 0.15f);
			xPrinted += Row14(axSeen[u].m_xPosition) + " / ";
		}
		EXPECT_TRUE(bFound) << "frame " << rxShot.m_uFrame << ": " << xPrinted << "not " << rxShot.m_szRow14;
		const Seen& rx = axSeen[uDrawn];
		EXPECT_EQ(rx.m_eForm, axExpected[i].m_eForm) << "frame " << rxShot.m_uFrame;
		EXPECT_EQ(rx.m_bOnFloor, axExpected[i].m_bOnFloor) << "frame " << rxShot.m_uFrame;
		EXPECT_GE(rx.m_fSpeed, axExpected[i].m_fLeast) << "frame " << rxShot.m_uFrame;
		EXPECT_LE(rx.m_fSpeed, axExpected[i].m_fMost) << "frame " << rxShot.m_uFrame;
	}
}
