// The fourth character over a real model, table and clips: the bullhorn drawn by an accepted recruit,
// shouted through and aimed, put away after 60 s idle or at once for a switch or a weapon-preventing
// move; her targeting, moves and camera while the fifth character is set down; and her server half's
// low-health line and console request.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientEntity_Halda Halda;
typedef Kelvo_AnimationController_Animation Controller;
typedef Tool_HierarchyWriter H;
constexpr u32 kuHaldaGuid = 2003;
constexpr u32 kuOwner = 1000;
constexpr u32 kuRows = 146;
const char* const kszBody = "halda_test_body";
const char* const kszCropped = "halda_test_cropped";

// The clip of a table row: "halda_<row>", half a second, one key of the bone at rest.
std::string ClipName(u32 uRow) { return "halda_" + std::to_string(uRow); }
u32 Clip(u32 uRow) { return Kelvo_GetHashID(ClipName(uRow).c_str()); }
// Rows with a clip: idle, walk, run and the bullhorn's.
const std::vector<u32> kauClipRows = {0, 11, 12, 139, 140, 141, 142, 143, 144, 145};

class Vand_HaldaHorn : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		Tool_ChunkWriter xFile;
		H::Skin xBody;
		xBody.m_xName = kszBody;
		xBody.m_axBones = {H::Bone{}};
		H::WriteSkin(xFile, xBody);
		H::Marker xHand, xMouth;
		xHand.m_iBone = xMouth.m_iBone = 0;
		xHand.m_xName = H::NameWithHash("m_", Halda::kuHornMarker);
		xMouth.m_xName = H::NameWithHash("m_", Halda::kuHornEffectMarker);
		H::Marker xBack;
		xBack.m_iBone = 0;
		xBack.m_xName = "tillow";
		// The outlines' markers: three hair strands and the necklace.
		std::vector<H::Marker> axOutline;
		for (u32 uMarker : {Halda::kuHair1Marker, Halda::kuHair2Marker, Halda::kuHair3Marker, Halda::kuNecklaceMarker})
		{
			H::Marker xMarker;
			xMarker.m_iBone = 0;
			xMarker.m_xName = H::NameWithHash("m_", uMarker);
			axOutline.push_back(xMarker);
		}
		std::vector<H::Marker> axBody = {xHand, xMouth, xBack};
		axBody.insert(axBody.end(), axOutline.begin(), axOutline.end());
		H::WriteMarkerPoints(xFile, kszBody, axBody);
		// The skin with the hairband (no necklace marker), and one lacking the second strand's marker.
		for (const auto& [xName, uLeaveOut] : {std::pair{H::NameWithHash("s_", Halda::kuHairbandSkin), Halda::kuNecklaceMarker},
											   std::pair{std::string(kszCropped), Halda::kuHair2Marker}})
		{
			H::Skin xSkin;
			xSkin.m_xName = xName;
			xSkin.m_axBones = {H::Bone{}};
			H::WriteSkin(xFile, xSkin);
			std::vector<H::Marker> axMarkers;
			for (const H::Marker& rxMarker : axOutline)
				if (rxMarker.m_xName != H::NameWithHash("m_", uLeaveOut))
					axMarkers.push_back(rxMarker);
			H::WriteMarkerPoints(xFile, xName.c_str(), axMarkers);
		}
		// The carried figure and its set-down and pick-up, half a second each.
		H::Skin xCarried;
		xCarried.m_xName = "tillow";
		xCarried.m_axBones = {H::Bone{}};
		H::WriteSkin(xFile, xCarried);
		for (u32 uHash : {Halda::kuTillowSetDownAnim, Halda::kuTillowPickUpAnim, Halda::kuCarriedBaseAnim, Halda::kuCarriedWalkAnim,
						  Halda::kuCarriedTakeOffAnim, Halda::kuCarriedAirAnim, Halda::kuCarriedLandAnim, Halda::kuCarriedFidgetAnim,
						  Halda::kuCarriedFidgetAnim - 1})
		{
			H::Anim xClip;
			xClip.m_xName = H::NameWithHash("a_", uHash);
			xClip.m_fDuration = 0.5f;
			xClip.m_axTracks = {H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
			H::WriteAnim(xFile, 14, xClip);
		}
		H::Skin xHorn;
		xHorn.m_xName = H::NameWithHash("s_", Halda::kuHornSkin);
		xHorn.m_axBones = {H::Bone{}};
		H::WriteSkin(xFile, xHorn);
		Tool_AnimTableWriter::Page xPage;
		xPage.m_iPrimaryStates = s32(kuRows);
		xPage.m_iSecondaryStates = 1;
		xPage.m_auHashes.assign(kuRows, 0);
		for (u32 uRow : kauClipRows)
		{
			xPage.m_auHashes[uRow] = Clip(uRow);
			H::Anim xClip;
			xClip.m_xName = ClipName(uRow);
			xClip.m_fDuration = 0.5f;
			xClip.m_axTracks = {H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
			H::WriteAnim(xFile, 14, xClip);
		}
		Tool_AnimTableWriter::WriteATEX(xFile, 1, Kelvo_GetHashID("Halda"), xPage.m_iPrimaryStates, 1, {xPage});
		m_xLoad.Load(xFile);
		ASSERT_EQ(m_xLoad.LoadLog(), "");
		m_pxLocal = std::make_unique<Vand_Player>(kuOwner);
		m_pxLocal->SetLocalPlayerIndex(0);
		m_uSavedMobLevel = Vand_PlayerUpgrades::m_uHaldaMobLevel;
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		m_pxHalda.reset();
		m_pxLocal.reset();
		Vand_PlayerUpgrades::m_uHaldaMobLevel = m_uSavedMobLevel;
		Vand_Player_CostumeCalls::s_pfnObserver = nullptr;
		Vand_ServerPlayerTest::TearDown();
	}

	// Halda in the test body with the table, owned by the local player, standing at the origin.
	Halda& MakeHalda(u32 uSkin = Kelvo_GetHashID(kszBody))
	{
		m_pxHalda = std::make_unique<Halda>(kuHaldaGuid);
		m_pxHalda->SetSkin(uSkin);
		m_pxHalda->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("Halda"));
		m_pxHalda->m_uOwnerGUID = kuOwner;
		m_pxHalda->TeleportTo(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		EXPECT_NE(Model(), nullptr);
		return *m_pxHalda;
	}
	Kelvo_Animation* Model() const { return m_pxHalda->GetModelAnimation(); }
	// The controller playing the clip of the row, or null.
	Controller* Playing(u32 uRow) const
	{
		Controller* pxFound = nullptr;
		Model()->m_xControllerAnimationContainer.Traverse([&](u32, Controller** ppx) {
			if ((*ppx)->m_uAnimationHash == Clip(uRow) && !(*ppx)->IsFinished())
				pxFound = *ppx;
		});
		return pxFound;
	}
	// The server's accepted recruit passed on to the client half.
	bool Accepted(u16 usMessage = Halda::MSG_MOB_RECRUIT)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMessage, 0, Vand_ServerEntity_Player::CLASSIFICATION_HALDA, nullptr);
		const bool bHandled = m_pxHalda->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	// One frame of the motion, then the model's clock by the frame's time (and the carried figure's).
	void Frame()
	{
		m_pxHalda->UpdateMotionAnims();
		Model()->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
		if (m_pxHalda->m_pxTillowAnimation)
			m_pxHalda->m_pxTillowAnimation->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
	}
	// Frames until the state changes (at most a second).
	void FramesWhile(VAND_HALDA_TILLOW_STATE eState)
	{
		for (int i = 0; i < 10 && m_pxHalda->m_eTillowState == eState; ++i)
			Frame();
	}
	bool Carries() const
	{
		const Kelvo_AnimationAttachment* pxLink = Model()->GetAttachmentByID(Halda::kiTillowAttachID);
		return m_pxHalda->m_pxTillowAnimation && pxLink && pxLink->GetAttachedAnimation() == m_pxHalda->m_pxTillowAnimation;
	}
	bool HornHung() const
	{
		const Kelvo_AnimationAttachment* pxLink = Model()->GetAttachmentByID(Halda::kiHornAttachID);
		return pxLink && pxLink->GetAttachedAnimation() == m_pxHalda->m_pxHornAnimation &&
			   m_pxHalda->m_pxHornAnimation->GetSkin() && m_pxHalda->m_pxHornAnimation->GetSkin()->m_uNameHashID == Halda::kuHornSkin;
	}
	// A current move of the flags playing an animation of its own (owned by the movement system).
	void SetMove(u32 uFlags)
	{
		auto* pxMove = new Vand_Move(m_pxHalda->m_pxMovementSystem, Kelvo_GetHashID("Test_Move"));
		pxMove->SetMoveFlag(uFlags, true);
		pxMove->m_uAnimID = 30;
		m_pxHalda->m_pxMovementSystem->m_pxCurrentMove = pxMove;
	}

	Test_HierarchyLoad m_xLoad;
	std::unique_ptr<Vand_Player> m_pxLocal;
	std::unique_ptr<Halda> m_pxHalda;
	u32 m_uSavedMobLevel = 1;
};
} // namespace

// An accepted recruit draws the bullhorn (the model on the hand marker, the draw as the fidget); once
// the draw has played she shouts with the aim held under it and the bullhorn is idle. An order accepted
// while idle shouts again without a new draw.
TEST_F(Vand_HaldaHorn, AnAcceptedRecruitDrawsThenShoutsAndALaterOrderOnlyShouts)
{
	Halda& rxHalda = MakeHalda();
	EXPECT_TRUE(Accepted());
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_DRAW);
	EXPECT_TRUE(HornHung());
	const Controller* pxDraw = Playing(143);
	ASSERT_NE(pxDraw, nullptr);
	EXPECT_EQ(pxDraw->m_uPriority, 16u);
	EXPECT_EQ(rxHalda.m_xHornPlayerAnimHash, Clip(143));
	EXPECT_EQ(rxHalda.m_uFidgetHash, Clip(143));

	for (int i = 0; i < 12 && rxHalda.m_eHornState == Halda::HS_BULLHORN_DRAW; ++i)
		Frame();
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_IDLE);
	EXPECT_NE(Playing(144), nullptr) << "the shout";
	EXPECT_NE(Playing(145), nullptr) << "the aim under it";
	EXPECT_EQ(rxHalda.m_xHornPlayerAnimHash, Clip(144));

	for (int i = 0; i < 6; ++i)
		Frame();
	EXPECT_TRUE(Accepted(Halda::MSG_MOB_ORDER));
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_FIRE);
	const Kelvo_Animation* pxHorn = rxHalda.m_pxHornAnimation;
	Frame();
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_IDLE);
	EXPECT_NE(Playing(144), nullptr) << "shouted again";
	EXPECT_EQ(Playing(143), nullptr) << "no new draw";
	EXPECT_EQ(rxHalda.m_pxHornAnimation, pxHorn);
}

// Standing with the bullhorn idle plays the idle aim in place of the motion; moving ends it.
TEST_F(Vand_HaldaHorn, StandingIdleAimsAndMovingEndsTheAim)
{
	Halda& rxHalda = MakeHalda();
	rxHalda.AttachHorn(true);
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_IDLE);
	EXPECT_EQ(Playing(143), nullptr) << "no draw for the attachment alone";
	Frame();
	ASSERT_NE(Playing(141), nullptr);
	EXPECT_EQ(Playing(141)->m_uPriority, 1u);
	rxHalda.m_fControlSpeed = 0.5f;
	Frame();
	EXPECT_EQ(Playing(141), nullptr);
}

// Exactly 60 s idle keeps the bullhorn out; the first update past it puts it away, and once the
// put-away has played the model is gone.
TEST_F(Vand_HaldaHorn, PastSixtySecondsIdleTheBullhornIsPutAway)
{
	Halda& rxHalda = MakeHalda();
	rxHalda.AttachHorn(true);
	rxHalda.m_fHornIdleTimer = 59.9f;
	Frame();
	EXPECT_FLOAT_EQ(rxHalda.m_fHornIdleTimer, 60.0f);
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_IDLE);
	rxHalda.m_fHornIdleTimer = 60.0f;
	Frame();
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_CONCEAL);
	EXPECT_NE(Playing(142), nullptr);
	EXPECT_TRUE(HornHung()) << "kept while the put-away plays";
	for (int i = 0; i < 8 && rxHalda.m_eHornState != Halda::HS_BULLHORN_AWAY; ++i)
		Frame();
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_AWAY);
	EXPECT_EQ(rxHalda.m_pxHornAnimation, nullptr);
	EXPECT_EQ(Model()->GetAttachmentByID(Halda::kiHornAttachID), nullptr);
}

// At once: a weapon-preventing move of its own animation, a switch request, and the radial attack's
// end (which any other character only reports).
TEST_F(Vand_HaldaHorn, AWeaponPreventingMoveASwitchOrTheRadialAttacksEndTakeItAwayAtOnce)
{
	std::vector<std::string> axCalls;
	static std::vector<std::string>* s_paxCalls = nullptr;
	s_paxCalls = &axCalls;
	Vand_Player_CostumeCalls::s_pfnObserver = [](u32, const char* szCall) { s_paxCalls->push_back(szCall); };
	Halda& rxHalda = MakeHalda();
	Halda::AttachHorn(&rxHalda, true);
	ASSERT_TRUE(HornHung());
	SetMove(Vand_Move::kuPreventWeapon);
	Frame();
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_AWAY);
	EXPECT_EQ(rxHalda.m_pxHornAnimation, nullptr);
	rxHalda.m_pxMovementSystem->m_pxCurrentMove = nullptr;

	rxHalda.AttachHorn(true);
	m_pxLocal->m_xControlData.m_uControlFlags = Vand_Player_ControlData::kuTogglePlayer;
	rxHalda.UpdateCommandData();
	EXPECT_TRUE(rxHalda.HasActorFlag(Halda::kuPlayerSwitchRequested));
	EXPECT_EQ(rxHalda.m_pxHornAnimation, nullptr);
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_AWAY);

	rxHalda.AttachHorn(true);
	Halda::DetachHorn(&rxHalda, true);
	EXPECT_EQ(rxHalda.m_eHornState, Halda::HS_BULLHORN_AWAY);
	EXPECT_EQ(axCalls, (std::vector<std::string>{"AttachHorn(true)", "DetachHorn(true)"}));
}

// Targets by mob level, the recruit radius each constructor sets, no moves and no own camera while the
// fifth character is away from her back, and the ledge hand turned with her.
TEST_F(Vand_HaldaHorn, MobLevelFifthCharacterAndLedgeHand)
{
	for (const auto& [uLevel, uTypes, fRadius] : {std::tuple{1u, 5u, 10.0f}, std::tuple{2u, 0x205u, 16.0f}})
	{
		Vand_PlayerUpgrades::m_uHaldaMobLevel = uLevel;
		Halda& rxHalda = MakeHalda();
		EXPECT_EQ(rxHalda.GetTargettingDamageTypes(), uTypes) << uLevel;
		EXPECT_EQ(Halda::s_fMobRecruitRadius, fRadius) << uLevel;
		auto xServer = std::make_unique<Vand_ServerEntity_Halda>(kuHaldaGuid + 100);
		EXPECT_EQ(Vand_ServerEntity_Halda::s_fMobRecruitRadius, fRadius) << uLevel;
	}
	Halda& rxHalda = MakeHalda();
	const bool bCarried = rxHalda.CanCurrentlyUseMoves();
	for (VAND_HALDA_TILLOW_STATE e : {VAND_HALDA_TILLOW_DEPLOYING, VAND_HALDA_TILLOW_DEPLOYED, VAND_HALDA_TILLOW_RETRIEVING})
	{
		rxHalda.m_eTillowState = e;
		EXPECT_FALSE(rxHalda.CanCurrentlyUseMoves()) << e;
	}
	rxHalda.m_eTillowState = VAND_HALDA_TILLOW_CARRIED;
	EXPECT_EQ(rxHalda.CanCurrentlyUseMoves(), bCarried);
	EXPECT_EQ(rxHalda.GetTargetRange(), 25.0f);
	EXPECT_EQ(rxHalda.GetHeight(), 1.5f);

	// Turned half a turn about the vertical, her right hand (x 0.15) is on the world's -x side.
	rxHalda.TeleportTo(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1));
	Kelvo_Vector_3 xHand;
	rxHalda.GetLedgeHandOffset(xHand, false);
	EXPECT_NEAR(xHand.x, -0.15f, 1e-5f);
	EXPECT_NEAR(xHand.y, -0.633f, 1e-5f);
	EXPECT_NEAR(xHand.z, -0.292f, 1e-5f);
	rxHalda.GetLedgeHandOffset(xHand, true);
	EXPECT_NEAR(xHand.x, 0.15f, 1e-5f);
}

// The server half: the low-health line once per fall to 30 (as the other characters), and the
// console's request for the transitional members answered once and cleared.
TEST_F(Vand_HaldaHorn, TheServerHalfsLowHealthLineAndConsoleRequest)
{
	typedef Vand_ServerEntity_Player P;
	auto* pxHalda = new Vand_ServerEntity_Halda(kuHaldaGuid);
	pxHalda->m_eCharacterType = VAND_CHARACTER_TYPE_HALDA;
	pxHalda->m_fInitialHealth = 100.0f;
	pxHalda->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	const struct
	{
		f32 m_fHealth;
		bool m_bPlays;
	} axFrames[] = {{31.0f, false}, {30.0f, true}, {29.0f, false}, {31.0f, false}, {30.0f, true}};
	int iFrame = 0;
	for (const auto& f : axFrames)
	{
		SCOPED_TRACE(iFrame++);
		const bool bCouldPlay = pxHalda->HasPlayerFlag(P::kuDialogueLowHealthCanPlay) || f.m_fHealth > 30.0f;
		pxHalda->m_fHealth = f.m_fHealth;
		pxHalda->Update();
		EXPECT_EQ(bCouldPlay && !pxHalda->HasPlayerFlag(P::kuDialogueLowHealthCanPlay), f.m_bPlays);
	}
	Vand_ServerEntity_Halda::s_bActivateTransitionalMobMembers = true;
	pxHalda->Update();
	EXPECT_FALSE(Vand_ServerEntity_Halda::s_bActivateTransitionalMobMembers);
	delete pxHalda;
}

// The client's requests: the mob button with no target locked sends the recruit (and sets the radius
// for the level), the order button with a target locked sends the order for the current target, a
// running move sends neither, and while the fifth character is set down she stands and asks nothing.
// Away from her back she keeps her facing.
TEST_F(Vand_HaldaHorn, TheMobButtonsSendOneRequestEachToTheServerHalf)
{
	Halda& rxHalda = MakeHalda();
	Vand_PlayerUpgrades::m_uHaldaMobLevel = 2;
	const u32 kuBoth = Vand_Player_ControlData::kuMob | Vand_Player_ControlData::kuMobOrder;
	const struct
	{
		const char* m_szCase;
		u32 m_uFlags;
		u32 m_uLocked;
		bool m_bMove;
		VAND_HALDA_TILLOW_STATE m_eTillow;
		const char* m_szSent;
	} axCases[] = {
		{"mob, nothing locked", Vand_Player_ControlData::kuMob, Kelvo_Entity::NO_GUID, false, VAND_HALDA_TILLOW_CARRIED, "0x804a to 2003 from 2003"},
		{"mob with a lock", Vand_Player_ControlData::kuMob, 77, false, VAND_HALDA_TILLOW_CARRIED, ""},
		{"order with a lock", Vand_Player_ControlData::kuMobOrder, 77, false, VAND_HALDA_TILLOW_CARRIED, "0x804b to 2003 from 2003: 999"},
		{"order, nothing locked", Vand_Player_ControlData::kuMobOrder, Kelvo_Entity::NO_GUID, false, VAND_HALDA_TILLOW_CARRIED, ""},
		{"both, locked", kuBoth, 77, false, VAND_HALDA_TILLOW_CARRIED, "0x804b to 2003 from 2003: 999"},
		{"both during a move", kuBoth, Kelvo_Entity::NO_GUID, true, VAND_HALDA_TILLOW_CARRIED, ""},
		{"both while set down", kuBoth, Kelvo_Entity::NO_GUID, false, VAND_HALDA_TILLOW_DEPLOYED, ""},
		{"mob while setting down", Vand_Player_ControlData::kuMob, Kelvo_Entity::NO_GUID, false, VAND_HALDA_TILLOW_DEPLOYING, "0x804a to 2003 from 2003"},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		s_axServerTrace.clear();
		Halda::s_fMobRecruitRadius = 0.0f;
		// A lock holds while the target button does; one out of reach leaves no current target.
		m_pxLocal->m_xControlData.m_uControlFlags = c.m_uFlags | (c.m_uLocked != Kelvo_Entity::NO_GUID ? Vand_Player_ControlData::kuTarget : 0u);
		rxHalda.m_uLockedGuid = c.m_uLocked;
		rxHalda.m_eTillowState = c.m_eTillow;
		rxHalda.m_fControlSpeed = 0.7f;
		rxHalda.m_fOrientY = 1.25f;
		rxHalda.m_fControlOrientY = 0.5f;
		if (c.m_bMove)
			SetMove(0);
		rxHalda.UpdateCommandData();
		rxHalda.m_pxMovementSystem->m_pxCurrentMove = nullptr;
		std::string xSent;
		for (const std::string& x : s_axServerTrace)
			if (x.rfind("0x804", 0) == 0)
				xSent += x;
		EXPECT_EQ(xSent, c.m_szSent);
		EXPECT_EQ(Halda::s_fMobRecruitRadius, xSent.rfind("0x804a", 0) == 0 ? 16.0f : 0.0f);
		if (c.m_eTillow == VAND_HALDA_TILLOW_DEPLOYED)
		{
			EXPECT_EQ(rxHalda.m_fControlSpeed, 0.0f);
		}
		if (c.m_eTillow == VAND_HALDA_TILLOW_DEPLOYING)
		{
			EXPECT_EQ(rxHalda.m_fControlOrientY, 1.25f);
		}
	}
}

// The figure rides on her back from the first frame. The set-down plays her entry 139 and the figure's
// set-down; when that ends he is set down and the figure gone, and her command says so. The pick-up
// brings the figure back with entry 140 and its pick-up, at whose end he is carried again.
TEST_F(Vand_HaldaHorn, TheSetDownAndPickUpEndWithTheirAnimations)
{
	Halda& rxHalda = MakeHalda();
	Frame();
	ASSERT_TRUE(Carries());
	Accepted(Halda::MSG_TILLOW_SET_DOWN);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_DEPLOYING);
	EXPECT_EQ(rxHalda.m_uTillowAnimHash, Halda::kuTillowSetDownAnim);
	EXPECT_NE(Playing(139), nullptr);
	FramesWhile(VAND_HALDA_TILLOW_DEPLOYING);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_EQ(rxHalda.m_pxTillowAnimation, nullptr);
	EXPECT_EQ(Model()->GetAttachmentByID(Halda::kiTillowAttachID), nullptr);
	Frame();
	EXPECT_EQ(rxHalda.m_pxTillowAnimation, nullptr) << "not carried: no figure";

	s_axServerTrace.clear();
	rxHalda.MakeCommandMessageForServer();
	ASSERT_EQ(s_axServerTrace.size(), 1u);
	EXPECT_EQ(s_axServerTrace[0].substr(0, 25), "0x8042 to 2003 from 2003:");
	EXPECT_EQ(s_axServerTrace[0].substr(s_axServerTrace[0].size() - 2), " 2") << "the state word";

	Accepted(Halda::MSG_TILLOW_PICK_UP);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_RETRIEVING);
	EXPECT_TRUE(Carries());
	EXPECT_EQ(rxHalda.m_uTillowAnimHash, Halda::kuTillowPickUpAnim);
	EXPECT_NE(Playing(140), nullptr);
	FramesWhile(VAND_HALDA_TILLOW_RETRIEVING);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_CARRIED);
	EXPECT_TRUE(Carries());
	EXPECT_EQ(rxHalda.m_uTillowAnimHash, Halda::kuCarriedBaseAnim) << "carried, the base loop at once";
}

// A pick-up while the set-down still plays only changes the state: the set-down ends and he is set
// down after all. A set-down while he is set down has no figure to wait for and stays until the next
// designer message.
TEST_F(Vand_HaldaHorn, APickUpDuringTheSetDownAndASetDownWhileSetDownWait)
{
	Halda& rxHalda = MakeHalda();
	Frame();
	Accepted(Halda::MSG_TILLOW_SET_DOWN);
	Frame();
	Accepted(Halda::MSG_TILLOW_PICK_UP);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_RETRIEVING);
	EXPECT_EQ(rxHalda.m_uTillowAnimHash, Halda::kuTillowSetDownAnim);
	FramesWhile(VAND_HALDA_TILLOW_RETRIEVING);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_DEPLOYED);
	EXPECT_EQ(rxHalda.m_pxTillowAnimation, nullptr);

	Accepted(Halda::MSG_TILLOW_SET_DOWN);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_DEPLOYING);
	EXPECT_NE(Playing(139), nullptr);
	for (int i = 0; i < 12; ++i)
		Frame();
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_DEPLOYING);
	EXPECT_EQ(rxHalda.m_pxTillowAnimation, nullptr);
	Accepted(Halda::MSG_TILLOW_PICK_UP);
	FramesWhile(VAND_HALDA_TILLOW_RETRIEVING);
	EXPECT_EQ(rxHalda.m_eTillowState, VAND_HALDA_TILLOW_CARRIED);
}

// The figure on her back follows her: the base loop standing or running (above 0.9), the walk loop
// walking; a fidget from the base loop only past 10 s, once, the base loop back after it; in the air
// the take-off plays out before the air loop, and coming down the landing plays once.
TEST_F(Vand_HaldaHorn, TheCarriedFigureFollowsHerMovement)
{
	Halda& rxHalda = MakeHalda();
	Frame();
	const auto Playing = [&rxHalda]() {
		const Controller* pxCurrent = nullptr;
		if (Controller* const* ppx = rxHalda.m_pxTillowAnimation->m_xControllerAnimationContainer.GetDataByHash(rxHalda.m_uTillowAnimHash, true))
			pxCurrent = *ppx;
		return pxCurrent && !pxCurrent->IsFinished() ? rxHalda.m_uTillowAnimHash : 0u;
	};
	for (const auto& [fSpeed, uAnim] : {std::pair{0.0f, Halda::kuCarriedBaseAnim}, std::pair{0.5f, Halda::kuCarriedWalkAnim},
										 std::pair{0.9f, Halda::kuCarriedWalkAnim}, std::pair{1.0f, Halda::kuCarriedBaseAnim}})
	{
		rxHalda.m_fControlSpeed = fSpeed;
		Frame();
		EXPECT_EQ(Playing(), uAnim) << fSpeed;
	}
	EXPECT_GT(rxHalda.m_fTillowFidgetTimer, 0.0f) << "running counts as standing";

	rxHalda.m_fControlSpeed = 0.0f;
	rxHalda.m_fTillowFidgetTimer = 9.0f;
	Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedBaseAnim) << "no fidget before 10 s";
	rxHalda.m_fTillowFidgetTimer = 1.0e6f;
	Frame();
	const u32 uFidget = Playing();
	EXPECT_TRUE(uFidget == Halda::kuCarriedFidgetAnim || uFidget == Halda::kuCarriedFidgetAnim - 1) << std::hex << uFidget;
	EXPECT_EQ(rxHalda.m_fTillowFidgetTimer, 0.0f);
	for (int i = 0; i < 8 && Playing() != Halda::kuCarriedBaseAnim; ++i)
		Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedBaseAnim) << "back once the fidget ends";

	Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	pxBody->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
	pxBody->TeleportTo(Kelvo_Vector_3(0.0f, -50.0f, 0.0f));
	pxBody->SetFeelsGravity(true);
	pxBody->SetActorJumpVelocity(Kelvo_Vector_3(0.0f, -3.0f, 0.0f));
	rxHalda.m_pxDynamicObject = pxBody;
	ASSERT_FALSE(pxBody->IsInContactWithFloor());
	Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedTakeOffAnim);
	Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedTakeOffAnim) << "the air loop waits for the take-off";
	for (int i = 0; i < 8 && Playing() != Halda::kuCarriedAirAnim; ++i)
		Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedAirAnim);
	Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedAirAnim) << "rising still, but airborne already";
	pxBody->SetFeelsGravity(false);
	Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedLandAnim);
	for (int i = 0; i < 8 && Playing() != Halda::kuCarriedBaseAnim; ++i)
		Frame();
	EXPECT_EQ(Playing(), Halda::kuCarriedBaseAnim);
}

// Behind their console variables: the recruit arc, 35 red lines ending at the recruit radius from her
// feet (11 points, 12 segments at two heights, 11 verticals), and the bullhorn panel on rows 12 to 22.
TEST_F(Vand_HaldaHorn, TheRecruitArcAndTheHornPanelDrawOnlyWhenAskedFor)
{
	struct Line
	{
		Kelvo_Vector_3 m_xFrom, m_xTo;
		u32 m_uColour;
	};
	static std::vector<Line> s_axLines;
	s_axLines.clear();
	Kelvo_Render::s_pfnLineRecorder = [](const Kelvo_Vector_3& a, const Kelvo_Vector_3& b, u32 c) { s_axLines.push_back({a, b, c}); };
	Kelvo_DebugText::Shutdown();
	Halda& rxHalda = MakeHalda();
	rxHalda.Render();
	EXPECT_TRUE(s_axLines.empty());
	EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 0u);

	Halda::s_bMobRecruitShowRange = true;
	Halda::s_bShowHornInfo = true;
	Halda::s_fMobRecruitRangeHeight = 1.0f;
	rxHalda.Render();
	Halda::s_bMobRecruitShowRange = false;
	Halda::s_bShowHornInfo = false;
	Kelvo_Render::s_pfnLineRecorder = nullptr;
	ASSERT_EQ(s_axLines.size(), 35u);
	u32 uAtRadius = 0;
	for (const Line& rx : s_axLines)
	{
		EXPECT_EQ(rx.m_uColour, 0xFFFF0000u);
		for (const Kelvo_Vector_3& x : {rx.m_xFrom, rx.m_xTo})
		{
			const f32 fFlat = std::sqrt(x.x * x.x + x.z * x.z);
			EXPECT_TRUE(std::fabs(fFlat) < 1e-4f || std::fabs(fFlat - Halda::s_fMobRecruitRadius) < 1e-3f) << fFlat;
			EXPECT_TRUE(std::fabs(x.y + 1.0f) < 1e-5f || std::fabs(x.y) < 1e-5f) << x.y;
			uAtRadius += fFlat > 1.0f && x.z > 0.0f ? 1 : 0;
		}
	}
	EXPECT_GT(uAtRadius, 0u) << "in front of her";
	std::vector<std::string> axRows;
	for (u32 i = 0; i < Kelvo_DebugText::GetNumberOfBlocks(); ++i)
		axRows.push_back(std::to_string(Kelvo_DebugText::GetBlock(i).uY) + " " + Kelvo_DebugText::GetBlock(i).szText);
	ASSERT_EQ(axRows.size(), 11u);
	EXPECT_NE(std::find(axRows.begin(), axRows.end(), "12 Halda's horn info"), axRows.end());
	EXPECT_NE(std::find(axRows.begin(), axRows.end(), "15 Horn state             : HS_BULLHORN_AWAY"), axRows.end());
	EXPECT_NE(std::find(axRows.begin(), axRows.end(), "22 Horn PFX timer (s)     : 0.000000"), axRows.end());
	Kelvo_DebugText::Shutdown();
}

namespace
{
// What hangs on the model for an effect: the marker's hash and the link id; marker 0 when not hung.
struct Hung
{
	u32 m_uMarker = 0;
	int m_iID = 0;
};
Hung HungAt_HaldaHorn(const Kelvo_Animation& rxModel, s32 iEffect)
{
	for (const Kelvo_AnimationAttachment* px = rxModel.m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
	{
		const auto* pxLink = dynamic_cast<const Vand_AnimationAttachment_PFX*>(px);
		if (pxLink && s32(pxLink->m_uEffectGuid) == iEffect && px->m_iMarkerPointIndex >= 0)
			return {rxModel.GetSkin()->MarkerPoint[px->m_iMarkerPointIndex].uNameHash, px->m_iID};
	}
	return {};
}
Vand_PFX_ParticleObject* Outline(s32 iEffect)
{
	return iEffect == -1 ? nullptr : dynamic_cast<Vand_PFX_ParticleObject*>(Kelvo_PFX_System::s_xHandler.GetEffect(u32(iEffect)));
}
} // namespace

// The first client update (and only the first) hangs the three hair strands and the necklace on their
// markers, each with the model's outline id; the skin with the hairband wears it on the first strand's
// marker in place of the necklace. Activation switches all four; a strand that cannot be hung leaves
// the hair unswitched for good while the necklace still follows.
TEST_F(Vand_HaldaHorn, TheOutlinesAreHungAtTheFirstUpdateAndFollowActivation)
{
	Kelvo_PFX_System::Initialise();
	Vand_Message_Player_ClientUpdate xUpdate{};
	xUpdate.m_xOrientation.Set(Kelvo_Quat(0, 0, 0, 1));
	xUpdate.m_fHealth = xUpdate.m_fInitialHealth = 100.0f;
	xUpdate.m_uParentGuid = xUpdate.m_uUseGuid = Kelvo_Entity::NO_GUID;
	xUpdate.m_eCharacterType = u32(VAND_CHARACTER_TYPE_HALDA);
	xUpdate.m_uActorFlags = Vand_Message_Actor_ClientUpdate::kuIsActive;
	const auto Deliver = [this, &xUpdate](u16 usID) {
		const bool bUpdate = usID == Halda::MSG_CLIENT_UPDATE;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, bUpdate ? sizeof(xUpdate) : 0, Vand_ServerEntity_Player::CLASSIFICATION_HALDA,
															bUpdate ? &xUpdate : nullptr);
		pxMsg->From = kuHaldaGuid;
		m_pxHalda->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	};
	const struct
	{
		const char* m_szCase;
		u32 m_uSkin;
		bool m_bHair;
		u32 m_uNecklaceMarker;
		u32 m_uNecklacePoints;
	} axCases[] = {
		{"necklace", Kelvo_GetHashID(kszBody), true, Halda::kuNecklaceMarker, Halda::kuNumNecklacePoints},
		{"hairband", Halda::kuHairbandSkin, true, Halda::kuHair1Marker, Halda::kuNumHairbandPoints},
		{"second strand missing", Kelvo_GetHashID(kszCropped), false, Halda::kuNecklaceMarker, Halda::kuNumNecklacePoints},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Halda& rxHalda = MakeHalda(c.m_uSkin);
		// Line id 0x34 under flag bits, which the outline does not take.
		Vand_SpecialFX::SetOutlineWord(Model(), 0x1234);
		const u32 uOutline = 0x34 * 256 + 0x5D;
		Deliver(Halda::MSG_ACTIVATE);
		EXPECT_EQ(rxHalda.m_iHaldaHair1PFXID, -1) << "nothing before the first update";
		EXPECT_EQ(rxHalda.m_iHaldaNecklacePFXID, -1);
		Deliver(Halda::MSG_CLIENT_UPDATE);
		ASSERT_TRUE(rxHalda.HasPlayerFlag(Halda::kuDoneInitialUpdate));
		const s32 aiHair[] = {rxHalda.m_iHaldaHair1PFXID, rxHalda.m_iHaldaHair2PFXID, rxHalda.m_iHaldaHair3PFXID};
		const u32 auHairMarker[] = {Halda::kuHair1Marker, Halda::kuHair2Marker, Halda::kuHair3Marker};
		const u32 auHairPoints[] = {Halda::kuNumHair1Points, Halda::kuNumHair2Points, Halda::kuNumHair3Points};
		EXPECT_EQ(aiHair[0] != -1, c.m_bHair);
		// Without the second strand's marker only the third strand is known (the second went with its
		// attachment).
		for (int i = c.m_bHair ? 0 : 2; i < 3; ++i)
		{
			const Vand_PFX_ParticleObject* pxHair = Outline(aiHair[i]);
			ASSERT_NE(pxHair, nullptr) << i;
			EXPECT_EQ(pxHair->m_uNumberOfParticles, auHairPoints[i]) << i;
			EXPECT_EQ(pxHair->m_uOutlineID, uOutline) << i;
			EXPECT_EQ(HungAt_HaldaHorn(*Model(), aiHair[i]).m_uMarker, auHairMarker[i]) << i;
		}
		if (!c.m_bHair)
		{
			EXPECT_EQ(Outline(rxHalda.m_iHaldaHair2PFXID), nullptr);
		}
		Vand_PFX_ParticleObject* pxNecklace = Outline(rxHalda.m_iHaldaNecklacePFXID);
		ASSERT_NE(pxNecklace, nullptr);
		EXPECT_EQ(pxNecklace->m_uNumberOfParticles, c.m_uNecklacePoints);
		EXPECT_EQ(pxNecklace->m_uOutlineID, uOutline);
		EXPECT_EQ(HungAt_HaldaHorn(*Model(), rxHalda.m_iHaldaNecklacePFXID).m_uMarker, c.m_uNecklaceMarker);
		EXPECT_EQ(HungAt_HaldaHorn(*Model(), rxHalda.m_iHaldaNecklacePFXID).m_iID, Halda::kiNecklaceAttachID);

		const s32 iNecklace = rxHalda.m_iHaldaNecklacePFXID;
		Deliver(Halda::MSG_CLIENT_UPDATE);
		EXPECT_EQ(rxHalda.m_iHaldaNecklacePFXID, iNecklace) << "later updates make none";
		Deliver(Halda::MSG_DEACTIVATE);
		EXPECT_FALSE(pxNecklace->m_bActive);
		Vand_PFX_ParticleObject* pxThird = Outline(rxHalda.m_iHaldaHair3PFXID);
		ASSERT_NE(pxThird, nullptr);
		EXPECT_EQ(pxThird->m_bActive, !c.m_bHair) << "switched only with every strand hung";
		Deliver(Halda::MSG_ACTIVATE);
		EXPECT_TRUE(pxNecklace->m_bActive);
		EXPECT_TRUE(pxThird->m_bActive);
	}
	m_pxHalda.reset();
	Kelvo_PFX_System::Shutdown();
}
