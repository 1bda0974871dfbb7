// Tovik's run on the demo disc played in process: the disc's script "Input/tovik.txt" over the demo
// level as the executable starts it, looked at in the frames the executable's run is.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tests/Support/Test_TovikRun.h"

namespace
{
// The demo level started as the executable starts it, with the shared generators as a fresh process
// has them. The test looks at no picture, so nothing is drawn.
class Vand_TovikRun : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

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
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		Vand_ServerEntity_Tovik::s_bUnlimitedCalories = false;
		Vand_ServerEntity_Tovik::s_bUnlimitedGummiCalories = false;
		Vand_Player_HUD::s_bDisableInterruptScreens = false;
		EndLevel();
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
	}

	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
};

// What Tovik's client tells his server twin: the resource costs (amount, form) and the projectiles
// (kind, target).
std::vector<std::pair<f32, u32>> g_axTovikRunCosts;
std::vector<std::pair<u32, u32>> g_axShots_TovikRun;
bool RecordCostsAndShots(const Kelvo_Message* pxMsg)
{
	if (pxMsg->To != 2000)
		return false;
	if (pxMsg->GetMsgID() == Vand_Msg_TovikResource::MSG_ID && pxMsg->GetDataSize() == sizeof(Vand_Msg_TovikResource))
	{
		const auto* px = static_cast<const Vand_Msg_TovikResource*>(pxMsg->GetData());
		g_axTovikRunCosts.push_back({px->m_fAmount, px->m_eBallState});
	}
	if (pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID && pxMsg->GetDataSize() == sizeof(Vand_Msg_CreateProjectile))
	{
		const auto* px = static_cast<const Vand_Msg_CreateProjectile*>(pxMsg->GetData());
		g_axShots_TovikRun.push_back({px->m_eType, px->m_uTargetGuid});
	}
	return false;
}

// The ids of the live effects made from a template.
std::vector<u32> EffectsOf(u32 uTemplate)
{
	std::vector<u32> auIDs;
	const Kelvo_PFX_Effect_Template* pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(uTemplate);
	for (u32 uID = 1; uID < 4096; ++uID)
		if (const Kelvo_PFX_Entity_Effect* px = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID); px && px->m_pxTemplate == pxTemplate)
			auIDs.push_back(uID);
	return auIDs;
}

std::string Row14(const Kelvo_Vector_3& rxPosition)
{
	char ac[96];
	std::snprintf(ac, sizeof(ac), "Player pos (%1.1f, %1.1f, %1.1f)", rxPosition.x, rxPosition.y, rxPosition.z);
	return ac;
}
} // namespace

// At each shot Tovik stands where the executable's statistics print him, in the shot's form: on foot
// walking at 2 m/s, the fat ball rolling at its limit of 8 m/s on the floor, the fat ball in the air,
// on foot again at rest; the helium ball afloat, the fat ball charging, squashed at rest after its
// slam, the gummi ball shooting. Over the run, on to the gummi ball's blast, the client reports each puff and dash of
// the helium ball (0.01), the charge and the slam (100 each) and the gum shot (50), in that order, and
// sends one gum shot at the enemy locked ahead; the charge and slam sounds play once each, and the
// slam's and the gum's effects start (the gum's for the shot and the blast). The disc knows none of
// those sounds and effects, so they are given here.
TEST_F(Vand_TovikRun, TheScriptFloatsChargesSlamsAndFiresAsTheExecutableDoes)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	const std::string xScript = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/tovik.txt");
	ASSERT_NE(xScript, "");
	UseInputScript(xScript);
	constexpr u32 kuChargeSound = 0xC54F1C51, kuSlamSound = 0x026FB846;
	constexpr u32 kuSlamEffect = 0xA6AC43D8, kuGumEffect = 0xFC1F9361;
	// The run's console lines: the calories and gummi unlimited, the HUD's interrupt pages off.
	Vand_Player_HUD::s_bDisableInterruptScreens = true;
	Test_SoundRequests xSounds;
	xSounds.m_xEvents = {{kuChargeSound, false}, {kuSlamSound, false}};
	for (u32 uHash : {kuChargeSound, kuSlamSound})
	{
		auto* pxEvent = new Kelvo_Sound_Event("tovik_power_event");
		pxEvent->m_uHashID = uHash;
		Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxEvent);
	}
	for (u32 uTemplate : {kuSlamEffect, kuGumEffect})
		if (!Kelvo_PFX_System::GetEffectTempByHash(uTemplate))
			Test_AddEffectTemplate(uTemplate, 0.2f);
	g_axTovikRunCosts.clear();
	g_axShots_TovikRun.clear();
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordCostsAndShots;
	std::vector<u32> auSlamEffects, auGumEffects;
	auto Note = [](std::vector<u32>& rauSeen, const std::vector<u32>& rauLive) {
		for (u32 uID : rauLive)
			if (std::find(rauSeen.begin(), rauSeen.end(), uID) == rauSeen.end())
				rauSeen.push_back(uID);
	};
	struct Seen
	{
		Kelvo_Vector_3 m_xPosition;
		VAND_TOVIK_STATE m_eForm;
		f32 m_fSpeed;
		bool m_bOnFloor;
		bool m_bCharging;
		f32 m_fSquash;
	};
	std::vector<Seen> axSeen;
	// On to the blast, which the remote's shake from frame 880 sets off.
	constexpr u32 kuLast = 900;
	for (u32 uFrame = 0; uFrame <= kuLast; ++uFrame)
	{
		if (uFrame == kuTest_TovikRunUnlimitedFrom)
		{
			Vand_ServerEntity_Tovik::s_bUnlimitedCalories = true;
			Vand_ServerEntity_Tovik::s_bUnlimitedGummiCalories = true;
		}
		Frame();
		Note(auSlamEffects, EffectsOf(kuSlamEffect));
		Note(auGumEffects, EffectsOf(kuGumEffect));
		auto* pxTovik = dynamic_cast<Vand_ClientEntity_Tovik*>(Vand_ClientEntity_Player::FindPlayer(2000));
		ASSERT_NE(pxTovik, nullptr) << "frame " << uFrame;
		ASSERT_EQ(pxTovik->m_uOwnerGUID, 1000u) << "frame " << uFrame;
		Kelvo_Physics_Object* pxBody = pxTovik->m_pxDynamicObject;
		ASSERT_NE(pxBody, nullptr) << "frame " << uFrame;
		Kelvo_Vector_3 xLinear, xAngular;
		pxBody->GetVelocities(xLinear, xAngular);
		axSeen.push_back({pxTovik->GetCurrentPosition(), pxTovik->m_eBallState,
						  std::sqrt(xLinear.x * xLinear.x + xLinear.z * xLinear.z), pxBody->IsInContactWithFloor(),
						  pxTovik->HasTovikFlag(Vand_ClientEntity_Tovik::kuCharging), pxTovik->m_fSlamSquishCoefficient});
	}
	const struct
	{
		VAND_TOVIK_STATE m_eForm;
		bool m_bOnFloor;
		f32 m_fLeast, m_fMost; // flat speed
		bool m_bCharging;
		bool m_bSquashed;
	} axExpected[] = {{VAND_TOVIK_ON_FOOT, true, 1.9f, 2.1f, false, false},
					  {VAND_TOVIK_FAT_BALL, true, 7.5f, 8.05f, false, false},
					  {VAND_TOVIK_FAT_BALL, false, 5.0f, 10.0f, false, false},
					  {VAND_TOVIK_ON_FOOT, true, 0.0f, 0.05f, false, false},
					  {VAND_TOVIK_HELIUM_BALL, false, 0.0f, 10.0f, false, false},
					  {VAND_TOVIK_FAT_BALL, true, 0.0f, 8.05f, false, false},
					  {VAND_TOVIK_FAT_BALL, true, 20.0f, 36.0f, true, false},
					  {VAND_TOVIK_FAT_BALL, true, 0.0f, 0.05f, false, true},
					  {VAND_TOVIK_GUMMI, true, 0.0f, 3.0f, false, false}};
	static_assert(std::size(axExpected) == std::size(kaxTest_TovikRunShots));
	for (size_t i = 0; i < std::size(kaxTest_TovikRunShots); ++i)
	{
		const Test_TovikRunShot& rxShot = kaxTest_TovikRunShots[i];
		// The shown picture of frame N was drawn by frame N - 1. The executable's frames now and then
		// take no physics step, so its row may be one this run printed up to three frames earlier, or
		// a frame later; and the rolling ball, stepped so, comes to lie up to 0.15 m from where it
		// lies here, and after the charge's collisions and the gummi ball's drive up to 0.45 m.
		const f32 fNear = rxShot.m_uFrame > 600 ? 0.45f : 0.15f;
		const u32 uDrawn = rxShot.m_uFrame - 1;
		Kelvo_Vector_3 xShown;
		ASSERT_EQ(std::sscanf(rxShot.m_szRow14, "Player pos (%f, %f, %f)", &xShown.x, &xShown.y, &xShown.z), 3);
		std::string xPrinted;
		bool bFound = false;
		for (u32 u = uDrawn - 3; u <= uDrawn + 1; ++u)
		{
			const Kelvo_Vector_3 d = axSeen[u].m_xPosition - xShown;
			bFound = bFound || (std::fabs(d.x) <= fNear && std::fabs(d.y) <= fNear && std::fabs(d.z) <= fNear);
			xPrinted += Row14(axSeen[u].m_xPosition) + " / ";
		}
		EXPECT_TRUE(bFound) << "frame " << rxShot.m_uFrame << ": " << xPrinted << "not " << rxShot.m_szRow14;
		const Seen& rx = axSeen[uDrawn];
		EXPECT_EQ(rx.m_eForm, axExpected[i].m_eForm) << "frame " << rxShot.m_uFrame;
		EXPECT_EQ(rx.m_bOnFloor, axExpected[i].m_bOnFloor) << "frame " << rxShot.m_uFrame;
		EXPECT_GE(rx.m_fSpeed, axExpected[i].m_fLeast) << "frame " << rxShot.m_uFrame;
		EXPECT_LE(rx.m_fSpeed, axExpected[i].m_fMost) << "frame " << rxShot.m_uFrame;
		EXPECT_EQ(rx.m_bCharging, axExpected[i].m_bCharging) << "frame " << rxShot.m_uFrame;
		EXPECT_EQ(rx.m_fSquash > 0.9f, axExpected[i].m_bSquashed) << "frame " << rxShot.m_uFrame;
	}
	const std::vector<std::pair<f32, u32>> axCosts = {{0.01f, VAND_TOVIK_HELIUM_BALL},
														{0.01f, VAND_TOVIK_HELIUM_BALL},
														{100.0f, VAND_TOVIK_FAT_BALL},
														{100.0f, VAND_TOVIK_FAT_BALL},
														{50.0f, VAND_TOVIK_GUMMI}};
	EXPECT_EQ(g_axTovikRunCosts, axCosts) << "puff, dash, charge, slam, gum shot";
	EXPECT_EQ(g_axShots_TovikRun, (std::vector<std::pair<u32, u32>>{{VAND_PROJECTILE_GUMMI, 4012u}})) << "at the lock ahead";
	u32 uCharges = 0, uSlams = 0;
	for (const Test_SoundRequests::Played& rx : xSounds.m_axPlayed)
	{
		uCharges += rx.m_bEvent && rx.m_uID == kuChargeSound;
		uSlams += rx.m_bEvent && rx.m_uID == kuSlamSound;
	}
	EXPECT_EQ(uCharges, 1u);
	EXPECT_EQ(uSlams, 1u);
	EXPECT_EQ(auSlamEffects.size(), 1u);
	EXPECT_EQ(auGumEffects.size(), 3u) << "the shot's, the blast's and the gum shot's burst";
}

