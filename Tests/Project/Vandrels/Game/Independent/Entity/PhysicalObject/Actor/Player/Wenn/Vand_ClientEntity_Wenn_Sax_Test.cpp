// The third character's client half over a real model, table and clips: the stun control drawing the
// saxophone and blowing the blast all round him, the breath, the saxophone's animations to its end,
// the pose the hand power holds, and the necklace sparkles.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Message_Wenn_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientEntity_Wenn W;
typedef Kelvo_AnimationController_Animation Controller;
typedef Tool_HierarchyWriter H;
typedef Vand_Player_ControlData CD;
constexpr u32 kuSaxWennGuid = 2000;
constexpr u32 kuOwner = 1000;
constexpr u32 kuRows = 152;
const char* const kszBody = "wenn_test_body";

// The clip of a table row: "wenn_<row>", half a second, one key of the bone at rest.
std::string ClipName(u32 uRow) { return "wenn_" + std::to_string(uRow); }
u32 Clip(u32 uRow) { return Kelvo_GetHashID(ClipName(uRow).c_str()); }
// Rows with a clip: idle, walk, run and the character's own.
const std::vector<u32> kauClipRows = {0, 11, 12, 143, 144, 145, 146, 147, 148, 151};

struct DamageSeen
{
	u32 m_uTo;
	f32 m_fDamage;
	u32 m_uFlags, m_eType, m_uSource;
};

class Vand_WennSax : public Vand_ServerPlayerTest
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
		m_xSaxMarker = H::NameWithHash("m_", W::kuSaxMarker);
		m_xNecklaceMarker = H::NameWithHash("n_", W::kuNecklaceMarker);
		H::Marker xSax, xNecklace;
		xSax.m_iBone = xNecklace.m_iBone = 0;
		xSax.m_xName = m_xSaxMarker;
		xNecklace.m_xName = m_xNecklaceMarker;
		H::WriteMarkerPoints(xFile, kszBody, {xSax, xNecklace});
		H::Skin xSaxSkin;
		xSaxSkin.m_xName = H::NameWithHash("s_", W::kuSaxSkin);
		xSaxSkin.m_axBones = {H::Bone{}};
		H::WriteSkin(xFile, xSaxSkin);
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
		Tool_AnimTableWriter::WriteATEX(xFile, 1, Kelvo_GetHashID("Wenn"), xPage.m_iPrimaryStates, 1, {xPage});
		m_xLoad.Load(xFile);
		ASSERT_EQ(m_xLoad.LoadLog(), "");
		m_pxLocal = std::make_unique<Vand_Player>(kuOwner);
		m_pxLocal->SetLocalPlayerIndex(0);
		m_uSavedStunLevel = Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel;
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		m_pxWenn.reset();
		m_pxLocal.reset();
		Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = m_uSavedStunLevel;
		Vand_Player_CostumeCalls::s_pfnObserver = nullptr;
		Vand_ServerPlayerTest::TearDown();
	}

	// Wenn in the test body with the table, owned by the local player, standing at the place.
	W& MakeWenn(const Kelvo_Vector_3& xPosition = {0, 0, 0})
	{
		m_pxWenn = std::make_unique<W>(kuSaxWennGuid);
		m_pxWenn->SetSkin(Kelvo_GetHashID(kszBody));
		m_pxWenn->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID("Wenn"));
		m_pxWenn->m_uOwnerGUID = kuOwner;
		m_pxWenn->TeleportTo(xPosition, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		EXPECT_NE(Model(), nullptr);
		return *m_pxWenn;
	}
	Kelvo_Animation* Model() const { return m_pxWenn->GetModelAnimation(); }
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
	// One frame of the stun control and of the motion, then the model's clock by the frame's time.
	void Frame(bool bStun)
	{
		m_pxLocal->m_xControlData.m_uControlFlags = bStun ? CD::kuSaxStun : 0u;
		m_pxWenn->UpdateCommandData();
		m_pxWenn->UpdateMotionAnims();
		Model()->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
	}
	// The saxophone hangs on the hand marker under its link id.
	bool SaxHung() const
	{
		const Kelvo_AnimationAttachment* pxLink = Model()->GetAttachmentByID(W::kiSaxAttachID);
		return pxLink && pxLink->GetAttachedAnimation() == m_pxWenn->m_pxSaxAnimation &&
			   m_pxWenn->m_pxSaxAnimation->GetSkin() && m_pxWenn->m_pxSaxAnimation->GetSkin()->m_uNameHashID == W::kuSaxSkin;
	}
	// A current move of the flags (owned by the movement system).
	void SetMove(const char* szName, u32 uFlags, u32 uAnimID = Vand_Move::kuNoAnim)
	{
		auto* pxMove = new Vand_Move(m_pxWenn->m_pxMovementSystem, Kelvo_GetHashID(szName));
		pxMove->SetMoveFlag(uFlags, true);
		pxMove->m_uAnimID = uAnimID;
		m_pxWenn->m_pxMovementSystem->m_pxCurrentMove = pxMove;
	}

	static bool RecordDamage(const Kelvo_Message* pxMsg)
	{
		if (pxMsg->GetMsgID() == Vand_Msg_Damage::MSG_ID)
			if (const auto* pxDamage = pxMsg->GetPayload<Vand_Msg_Damage>())
				s_axDamage.push_back({pxMsg->To, pxDamage->m_fDamage, pxDamage->m_uFlags, pxDamage->m_eType,
									  pxDamage->m_uSourceEntity});
		return true;
	}

	static inline std::vector<DamageSeen> s_axDamage;
	Test_HierarchyLoad m_xLoad;
	std::string m_xSaxMarker, m_xNecklaceMarker;
	std::unique_ptr<Vand_Player> m_pxLocal;
	std::unique_ptr<W> m_pxWenn;
	u32 m_uSavedStunLevel = 0;
};
} // namespace

// The first press draws the saxophone (the model in the hand, the draw as the fidget); each later
// press blasts for 15 breath, with no refusal below 0; frames with the control up give 10 a second
// back up to 100. The draw ends in idle.
TEST_F(Vand_WennSax, PressesDrawThenBlastAndBreathRefillsOnlyWhileUp)
{
	W& rxWenn = MakeWenn();
	Test_SoundRequests xSounds;
	Frame(true);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_DRAW);
	ASSERT_NE(rxWenn.m_pxSaxAnimation, nullptr);
	EXPECT_TRUE(SaxHung());
	const Controller* pxDraw = Playing(146);
	ASSERT_NE(pxDraw, nullptr);
	EXPECT_EQ(rxWenn.m_uSaxPlayerAnimHash, pxDraw->m_uControllerHash);
	EXPECT_EQ(rxWenn.m_uFidgetHash, pxDraw->m_uControllerHash);
	EXPECT_EQ(pxDraw->m_uPriority, 1u);
	EXPECT_TRUE(xSounds.m_axPlayed.empty()) << "drawing does not blow";
	EXPECT_EQ(rxWenn.m_fSaxBreath, 0.0f) << "a press gives no breath";

	// The draw runs out: idle.
	for (int i = 0; i < 8; ++i)
		Frame(false);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_IDLE);
	EXPECT_NEAR(rxWenn.m_fSaxBreath, 8.0f, 1e-4f);

	for (int i = 0; i < 2; ++i)
		Frame(true);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_FIRE);
	EXPECT_NEAR(rxWenn.m_fSaxBreath, -22.0f, 1e-4f) << "no refusal and no floor";
	ASSERT_EQ(xSounds.m_axPlayed.size(), 2u) << "a blast every frame the control is set";
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, W::kuSaxBlastSound);
	EXPECT_TRUE(xSounds.m_axPlayed[0].m_bEvent);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_afArgs[0], 1.0f);
	const Controller* const* ppxBlast = Model()->m_xControllerAnimationContainer.GetDataByHash(rxWenn.m_uSaxPlayerAnimHash, true);
	ASSERT_NE(ppxBlast, nullptr);
	EXPECT_EQ((*ppxBlast)->m_uAnimationHash, Clip(147));

	rxWenn.m_fSaxBreath = 99.5f;
	Frame(false);
	EXPECT_EQ(rxWenn.m_fSaxBreath, 100.0f);
}

// The blast reaches everything within 5 m on every side, not the character's own server half; level 1
// stuns by 2.0, level 2 and above by 0.1 asking for hypnosis.
TEST_F(Vand_WennSax, TheBlastStunsAllRoundAndHypnotisesFromLevelTwo)
{
	const Kelvo_Vector_3 xHere(10.0f, 0.0f, 10.0f);
	W& rxWenn = MakeWenn(xHere);
	rxWenn.m_fOrientY = 0.0f;
	Vand_ServerEntity_Wenn* pxServer = new Vand_ServerEntity_Wenn(kuSaxWennGuid);
	SetUpActor(*pxServer, VAND_CHARACTER_TYPE_WENN, xHere, true);
	pxServer->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	struct Target
	{
		Kelvo_Vector_3 m_xOffset;
		bool m_bHit;
	};
	// In front, behind, to each side within reach; beyond it in front and behind.
	const Target axTargets[] = {{{0, 0, 3}, true}, {{0, 0, -3}, true}, {{3, 0, 0}, true},
								{{-3, 0, 0}, true}, {{0, 0, 8}, false}, {{0, 0, -8}, false}};
	std::vector<u32> auGuids;
	for (const Target& rx : axTargets)
	{
		Vand_ServerEntity_Actor* pxTarget = MakeActor(3000 + u32(auGuids.size()), VAND_CHARACTER_TYPE_GENERIC_ACTOR, xHere + rx.m_xOffset);
		pxTarget->m_uFlags |= Kelvo_ServerEntity_PhysicalObject::kuIsDestructible;
		pxTarget->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
		auGuids.push_back(pxTarget->GetGuid());
	}
	pxServer->m_uFlags |= Kelvo_ServerEntity_PhysicalObject::kuIsDestructible;
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordDamage;

	struct Level
	{
		u32 m_uLevel;
		f32 m_fDamage;
		u32 m_uFlags;
	};
	for (const Level& rxLevel : {Level{0, 2.0f, 0u}, Level{1, 2.0f, 0u}, Level{2, 0.1f, 0x20u}, Level{3, 0.1f, 0x20u}})
	{
		SCOPED_TRACE(rxLevel.m_uLevel);
		Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = rxLevel.m_uLevel;
		s_axDamage.clear();
		rxWenn.SaxBlast();
		std::vector<u32> auHit;
		for (const DamageSeen& rx : s_axDamage)
		{
			auHit.push_back(rx.m_uTo);
			EXPECT_FLOAT_EQ(rx.m_fDamage, rxLevel.m_fDamage);
			EXPECT_EQ(rx.m_uFlags, rxLevel.m_uFlags);
			EXPECT_EQ(rx.m_eType, u32(VAND_DT_SAXSTUN));
			EXPECT_EQ(rx.m_uSource, kuSaxWennGuid);
		}
		for (size_t i = 0; i < auGuids.size(); ++i)
			EXPECT_EQ(std::count(auHit.begin(), auHit.end(), auGuids[i]), axTargets[i].m_bHit ? 1 : 0) << i;
		EXPECT_EQ(std::count(auHit.begin(), auHit.end(), kuSaxWennGuid), 0) << "never its own server half";
	}
}

// A move that prevents firing turns a press into none: no draw, no blast, the idle timer runs on and
// the breath refills. An AI-driven Wenn runs no command step at all.
TEST_F(Vand_WennSax, APressCountsForNothingUnderAPreventingMoveOrTheAI)
{
	W& rxWenn = MakeWenn();
	SetMove("Test_Move_PreventFire", Vand_Move::kuPreventFire);
	rxWenn.m_fSaxIdleTimer = 5.0f;
	m_pxLocal->m_xControlData.m_uControlFlags = CD::kuSaxStun;
	rxWenn.UpdateCommandData();
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_AWAY);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	EXPECT_EQ(rxWenn.m_fSaxIdleTimer, 5.0f);
	EXPECT_NEAR(rxWenn.m_fSaxBreath, 1.0f, 1e-5f);

	rxWenn.m_pxMovementSystem->m_pxCurrentMove = nullptr;
	rxWenn.m_uOwnerGUID = Kelvo_Entity::NO_GUID;
	m_pxLocal->m_xControlData.m_uControlFlags = CD::kuSaxStun | CD::kuJump;
	rxWenn.UpdateCommandData();
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	EXPECT_NEAR(rxWenn.m_fSaxBreath, 1.0f, 1e-5f) << "no refill either";
	EXPECT_FALSE(rxWenn.HasActorFlag(W::kuJumpRequested));
}

// Drawn while moving faster than 0.9 the model hangs without the draw; attachment only (the radial
// attack) likewise; a model out already is kept. Any other character only reports the call.
TEST_F(Vand_WennSax, DrawingFastOrForTheRadialAttackHangsTheModelWithoutTheDraw)
{
	for (const f32 fSpeed : {0.9f, 0.95f})
	{
		W& rxWenn = MakeWenn();
		rxWenn.m_fControlSpeed = fSpeed;
		rxWenn.AttachSax(false);
		EXPECT_TRUE(SaxHung()) << fSpeed;
		EXPECT_EQ(Playing(146) != nullptr, fSpeed <= 0.9f) << fSpeed;
	}
	std::vector<std::string> axCalls;
	static std::vector<std::string>* s_paxCalls = nullptr;
	s_paxCalls = &axCalls;
	Vand_Player_CostumeCalls::s_pfnObserver = [](u32, const char* szCall) { s_paxCalls->push_back(szCall); };
	W& rxWenn = MakeWenn();
	W::AttachSax(&rxWenn, true);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_DRAW);
	EXPECT_TRUE(SaxHung());
	EXPECT_EQ(Playing(146), nullptr);
	const Kelvo_Animation* pxSax = rxWenn.m_pxSaxAnimation;
	rxWenn.AttachSax(false);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, pxSax) << "one model";
	W::DetachSax(&rxWenn, true);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_AWAY);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	EXPECT_EQ(Model()->GetAttachmentByID(W::kiSaxAttachID), nullptr);
	EXPECT_EQ(axCalls, (std::vector<std::string>{"AttachSax(true)", "DetachSax(true)"}));
}

// Idle for more than 20 s the saxophone is concealed, and goes when the conceal has played; moving,
// it carries the saxophone; standing with it out, the saxophone idle plays.
TEST_F(Vand_WennSax, IdleTwentySecondsConcealsThenPutsAway)
{
	W& rxWenn = MakeWenn();
	Frame(true);
	for (int i = 0; i < 8; ++i)
		Frame(false);
	ASSERT_EQ(rxWenn.m_eSaxState, W::SAX_IDLE);
	EXPECT_NE(Playing(145), nullptr) << "standing with it out";
	m_pxLocal->m_xControlData.m_xDirection = Kelvo_Vector_2(0.0f, 0.5f);
	Frame(false);
	ASSERT_GT(rxWenn.m_fControlSpeed, 0.0f);
	const Controller* pxCarry = Playing(151);
	ASSERT_NE(pxCarry, nullptr);
	EXPECT_EQ(rxWenn.m_uSaxPlayerAnimHash, pxCarry->m_uControllerHash);
	m_pxLocal->m_xControlData.m_xDirection = Kelvo_Vector_2(0.0f, 0.0f);

	rxWenn.m_fSaxIdleTimer = 19.95f;
	Frame(false);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_CONCEAL);
	EXPECT_EQ(Playing(151), nullptr) << "the carry ends";
	ASSERT_NE(Playing(148), nullptr);
	EXPECT_TRUE(SaxHung()) << "until the conceal has played";
	for (int i = 0; i < 8; ++i)
		Frame(false);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_AWAY);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	EXPECT_EQ(Model()->GetAttachmentByID(W::kiSaxAttachID), nullptr);
}

// A hand level puts the saxophone away at once and starts the pose, held on its last frame; back to
// 0 the pose plays backwards and nothing else animates until it has; a move that prevents weapons
// takes the saxophone away too.
TEST_F(Vand_WennSax, TheHandPoseHoldsAndPlaysBackwardsAfter)
{
	W& rxWenn = MakeWenn();
	Frame(true);
	ASSERT_NE(rxWenn.m_pxSaxAnimation, nullptr);
	Frame(false);
	rxWenn.m_sCurrentHoZLevel = 3;
	Frame(false);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_AWAY);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	Controller* pxPose = Playing(143);
	ASSERT_NE(pxPose, nullptr);
	for (int i = 0; i < 10; ++i)
		Frame(false);
	ASSERT_EQ(rxWenn.GetCurrentAnimationController(), pxPose) << "held";
	EXPECT_FALSE(pxPose->IsFinished());
	EXPECT_EQ(pxPose->m_eCurrentState, Controller::PAUSED);
	EXPECT_EQ(Playing(0), nullptr) << "no idle while the pose holds";

	rxWenn.m_sCurrentHoZLevel = 0;
	Frame(false);
	const Controller* pxBack = rxWenn.GetCurrentAnimationController();
	ASSERT_NE(pxBack, nullptr);
	EXPECT_EQ(pxBack->m_uAnimationHash, Clip(144));
	EXPECT_TRUE(pxBack->HasFlag(0x20000));
	EXPECT_EQ(Playing(0), nullptr);
	for (int i = 0; i < 8; ++i)
		Frame(false);
	EXPECT_NE(Playing(0), nullptr) << "the player's idle once the pose is undone";

	Frame(true);
	ASSERT_NE(rxWenn.m_pxSaxAnimation, nullptr);
	SetMove("Test_Move_PreventWeapon", Vand_Move::kuPreventWeapon, 12);
	Frame(false);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	EXPECT_EQ(rxWenn.m_eSaxState, W::SAX_AWAY);
}

// The first client update makes the necklace on its marker; deactivation hides it and puts the
// saxophone away at once, activation shows it again; later updates make no second one.
TEST_F(Vand_WennSax, TheNecklaceComesWithTheFirstUpdateAndFollowsActivation)
{
	W& rxWenn = MakeWenn();
	Vand_Message_Wenn_ClientUpdate xUpdate{};
	xUpdate.m_fPower = 10.0f;
	Deliver(rxWenn, 90, Payload(xUpdate));
	ASSERT_NE(rxWenn.m_iWennNecklacePFXID, -1);
	const u32 uEffect = u32(rxWenn.m_iWennNecklacePFXID);
	auto* pxNecklace = dynamic_cast<Vand_PFX_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(uEffect));
	ASSERT_NE(pxNecklace, nullptr);
	bool bOnMarker = false;
	for (const Kelvo_AnimationAttachment* px = Model()->m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
		bOnMarker |= px->m_iMarkerPointIndex == 1;
	EXPECT_TRUE(bOnMarker) << "the necklace marker";
	Deliver(rxWenn, 90, Payload(xUpdate));
	EXPECT_EQ(u32(rxWenn.m_iWennNecklacePFXID), uEffect);

	rxWenn.AttachSax(true);
	Deliver(rxWenn, W::MSG_DEACTIVATE, {});
	EXPECT_FALSE(pxNecklace->m_bActive);
	EXPECT_EQ(rxWenn.m_pxSaxAnimation, nullptr);
	Deliver(rxWenn, W::MSG_ACTIVATE, {});
	EXPECT_TRUE(pxNecklace->m_bActive);

	m_pxWenn.reset();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEffect(uEffect)->m_eState, KELVO_PFX_EFFECT_DESTROYED) << "gone with him";
}
