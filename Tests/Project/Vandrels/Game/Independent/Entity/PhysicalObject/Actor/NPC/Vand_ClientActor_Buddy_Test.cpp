// The four companions' client halves over a real body model (with the markers their extras hang on),
// Jorv's slingshot models with short clips, Tillow, a table whose used rows each play a clip of their
// own and registered particle templates: the client half each character type makes, its move set's
// sounds and its list; Jorv's slingshot state machine and code flags; Wenn's necklace; Halda's hair,
// neck sparkles and carried Tillow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyHalda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyJorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyTovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyWenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientActor_BuddyJorv BuddyJorv;
typedef Vand_ClientActor_BuddyWenn BuddyWenn;
typedef Vand_ClientActor_BuddyHalda BuddyHalda;
typedef Vand_ClientEntity_Jorv Jorv;
typedef Vand_ClientEntity_Wenn Wenn;
typedef Vand_ClientEntity_Halda Halda;
typedef Tool_HierarchyWriter H;
constexpr u32 kuBuddyGuid = 4900;
constexpr u32 kuBuddyRows = 177;
constexpr f32 kfBuddyFrame = 1.0f / 30.0f;
const char* const kszBuddyBody = "buddy_test_body";	  // every marker the extras use
const char* const kszBuddyBare = "buddy_test_bare";	  // no markers at all
const char* const kszBuddyCropped = "buddy_test_crop"; // Halda's markers but the second strand's
const char* const kszBuddyTable = "buddy_test_table";
const std::vector<u32> kauBuddyClipRows = {0, 11, 12, 29, 173, 174, 175, 176};
const std::vector<u32> kauSlingshotClips = {Jorv::kuSlingshotDrawAnim, Jorv::kuSlingshotFireAnim, Jorv::kuSlingshotAimIdleAnim,
											Jorv::kuSlingshotConcealAnim};

// A move that runs until taken off by hand.
class Vand_BuddyTestMove : public Vand_Move
{
public:
	explicit Vand_BuddyTestMove(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("buddy_test_move")) {}
	Vand_Move* Update() override { return this; }
	bool HasFinished() const override { return false; }
};

std::string BuddyClipName(u32 uRow) { return "buddy_row_" + std::to_string(uRow); }
u32 BuddyClip(u32 uRow) { return Kelvo_GetHashID(BuddyClipName(uRow).c_str()); }

// Live (not destroyed) particle objects in the handler.
u32 LiveParticleObjects()
{
	u32 uCount = 0;
	for (u32 i = 0; i < Kelvo_PFX_System::s_xHandler.m_uNumEffects; ++i)
	{
		const Kelvo_PFX_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.m_ppxEffects[i];
		uCount += dynamic_cast<const Vand_PFX_ParticleObject*>(pxEffect) && pxEffect->m_eState != KELVO_PFX_EFFECT_DESTROYED;
	}
	return uCount;
}

// The particle object of the id, or null.
Vand_PFX_ParticleObject* ParticleObject(s32 iEffect)
{
	return iEffect < 0 ? nullptr : dynamic_cast<Vand_PFX_ParticleObject*>(Kelvo_PFX_System::s_xHandler.GetEffect(u32(iEffect)));
}

// The marker an effect hangs on (0 when it hangs nowhere on the model).
u32 HungAt(const Kelvo_Animation& rxModel, s32 iEffect)
{
	for (const Kelvo_AnimationAttachment* px = rxModel.m_pxFirstAttachment; px; px = px->m_pxNextAttachment)
	{
		const auto* pxLink = dynamic_cast<const Vand_AnimationAttachment_PFX*>(px);
		if (pxLink && s32(pxLink->m_uEffectGuid) == iEffect && px->m_iMarkerPointIndex >= 0)
			return rxModel.GetSkin()->MarkerPoint[px->m_iMarkerPointIndex].uNameHash;
	}
	return 0;
}

class Vand_BuddyClient : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		Tool_ChunkWriter xFile;
		const auto Skin = [&](const std::string& xName, const std::vector<u32>& auMarkers) {
			H::Skin xSkin;
			xSkin.m_xName = xName;
			xSkin.m_axBones = {H::Bone{}};
			H::WriteSkin(xFile, xSkin);
			std::vector<H::Marker> axMarkers;
			for (u32 uMarker : auMarkers)
			{
				H::Marker xMarker;
				xMarker.m_iBone = 0;
				xMarker.m_xName = H::NameWithHash("m_", uMarker);
				axMarkers.push_back(xMarker);
			}
			if (!axMarkers.empty())
				H::WriteMarkerPoints(xFile, xName.c_str(), axMarkers);
		};
		const u32 uTillow = Kelvo_GetHashID("tillow");
		Skin(kszBuddyBody, {Jorv::kuSlingshotMarker, Wenn::kuNecklaceMarker, Halda::kuHair1Marker, Halda::kuHair2Marker,
							Halda::kuHair3Marker, Halda::kuNecklaceMarker, uTillow});
		Skin(kszBuddyBare, {});
		Skin(kszBuddyCropped, {Halda::kuHair1Marker, Halda::kuHair3Marker, Halda::kuNecklaceMarker});
		Skin(H::NameWithHash("s_", Halda::kuHairbandSkin), {Halda::kuHair1Marker, Halda::kuHair2Marker, Halda::kuHair3Marker});
		Skin(H::NameWithHash("s_", Jorv::kuSlingshotModel), {});
		Skin(H::NameWithHash("s_", Jorv::kuSlingshotModelUpgraded), {});
		Skin("tillow", {});
		const auto Clip = [&](const std::string& xName) {
			H::Anim xClip;
			xClip.m_xName = xName;
			xClip.m_fDuration = 0.25f;
			xClip.m_axTracks = {H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
			H::WriteAnim(xFile, 14, xClip);
		};
		for (u32 uClip : kauSlingshotClips)
			Clip(H::NameWithHash("a_", uClip));
		Clip(H::NameWithHash("a_", Halda::kuCarriedBaseAnim));
		Tool_AnimTableWriter::Page xPage;
		xPage.m_iPrimaryStates = s32(kuBuddyRows);
		xPage.m_iSecondaryStates = 1;
		xPage.m_auHashes.assign(kuBuddyRows, 0);
		for (u32 uRow : kauBuddyClipRows)
		{
			xPage.m_auHashes[uRow] = BuddyClip(uRow);
			Clip(BuddyClipName(uRow));
		}
		Tool_AnimTableWriter::WriteATEX(xFile, 1, Kelvo_GetHashID(kszBuddyTable), xPage.m_iPrimaryStates, 1, {xPage});
		m_xLoad.Load(xFile);
		ASSERT_EQ(m_xLoad.LoadLog(), "");
		Kelvo_PFX_System::Initialise();
		for (u32 uTemplate : {Wenn::kuNecklaceTemplate, Halda::kuHairTemplate, Halda::kuNecklaceTemplate})
			ASSERT_NE(Test_AddEffectTemplate(uTemplate, 1.0f, true), nullptr);
		m_uSavedSlingshotLevel = Vand_PlayerUpgrades::m_uJorvSlingshotLevel;
		Kelvo_Timers::s_fGameTime = kfBuddyFrame;
	}
	void TearDown() override
	{
		m_pxBuddy.reset();
		Kelvo_PFX_System::Shutdown();
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = m_uSavedSlingshotLevel;
		Kelvo_Sound_Event_Storage::Reset();
		Vand_ActorTest::TearDown();
		Kelvo_AnimTable_System::Reset();
	}

	// A companion of the class in the skin (none: no model yet) with the table.
	template <class T> T& Make(const char* szSkin = kszBuddyBody)
	{
		auto* pxBuddy = new T(kuBuddyGuid);
		m_pxBuddy.reset(pxBuddy);
		if (szSkin)
			Dress(szSkin);
		return *pxBuddy;
	}
	void Dress(const char* szSkin)
	{
		m_pxBuddy->SetSkin(Kelvo_GetHashID(szSkin));
		m_pxBuddy->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(kszBuddyTable));
		ASSERT_NE(m_pxBuddy->GetModelAnimation(), nullptr);
	}
	// One frame of the companion, then the clocks of its models by the frame's time.
	void Frame()
	{
		m_pxBuddy->Update();
		if (Kelvo_Animation* pxModel = m_pxBuddy->GetModelAnimation())
			pxModel->UpdateTimers(kfBuddyFrame, true);
		if (auto* pxJorv = dynamic_cast<BuddyJorv*>(m_pxBuddy.get()); pxJorv && pxJorv->m_pxSlingshotAnimation)
			pxJorv->m_pxSlingshotAnimation->UpdateTimers(kfBuddyFrame, true);
	}
	void Deliver(u16 usID)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, Vand_ClientActor_NPC::CLASSIFICATION, nullptr);
		pxMsg->From = kuBuddyGuid;
		m_pxBuddy->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	// The table row whose clip the body plays as its primary, or -1.
	int CurrentRow() const
	{
		const Kelvo_AnimationController_Animation* pxCurrent = m_pxBuddy->GetCurrentAnimationController();
		for (u32 uRow : kauBuddyClipRows)
			if (pxCurrent && pxCurrent->m_uAnimationHash == BuddyClip(uRow))
				return int(uRow);
		return -1;
	}
	// A current move (owned by the movement system); null clears it.
	void SetMove(bool bRunning)
	{
		Vand_Movement_System* pxMoves = m_pxBuddy->m_pxMovementSystem;
		if (!bRunning)
		{
			pxMoves->m_pxCurrentMove = nullptr;
			return;
		}
		if (!m_pxMove)
			m_pxMove = new Vand_BuddyTestMove(pxMoves);
		pxMoves->m_pxCurrentMove = m_pxMove;
	}

	Test_HierarchyLoad m_xLoad;
	std::unique_ptr<Vand_ClientEntity_Actor> m_pxBuddy;
	Vand_Move* m_pxMove = nullptr;
	u32 m_uSavedSlingshotLevel = 1;
};
} // namespace

// The first NPC client update makes the client half its character type asks for: the four playable
// characters their companions' (classification 0x8003, page 0, the client's own skin and animations,
// the companion moves with the character's flinch and take-off sounds, filed in their own list and
// not the NPCs'), any other type an NPC. Each leaves its list when it goes.
TEST_F(Vand_BuddyClient, TheFirstUpdateMakesTheCompanionOfThePlayableTypes)
{
	typedef std::function<bool(Vand_ClientEntity_Actor*)> Check;
	const auto In = [](auto& rxList) { return [&rxList](Vand_ClientEntity_Actor*) { return rxList.Find(kuBuddyGuid) != nullptr; }; };
	const struct
	{
		VAND_CHARACTER_TYPE m_eType;
		const char* m_szClass;
		Check m_fnInList;
		u32 m_uFlinchSound;
		u32 m_uJumpSound;
	} axCases[] = {
		{VAND_CHARACTER_TYPE_GENERIC_ACTOR, "NPC", In(Vand_ClientActor_NPC::s_xList), 0, 0},
		{VAND_CHARACTER_TYPE_TOVIK, "Tovik", In(Vand_ClientActor_BuddyTovik::s_xList), 0x8D56C5B4, 0x8D54570C},
		{VAND_CHARACTER_TYPE_JORV, "Jorv", In(Vand_ClientActor_BuddyJorv::s_xList), 0xA2E109C2, 0xA2DE9B1A},
		{VAND_CHARACTER_TYPE_WENN, "Wenn", In(Vand_ClientActor_BuddyWenn::s_xList), 0xC110EE38, 0xC10E7F90},
		{VAND_CHARACTER_TYPE_HALDA, "Halda", In(Vand_ClientActor_BuddyHalda::s_xList), 0x920B400B, 0x9208D163},
		{VAND_CHARACTER_TYPE_WHITE_RABBIT, "NPC", In(Vand_ClientActor_NPC::s_xList), 0, 0},
	};
	for (const auto& c : axCases)
		for (u32 uSound : {c.m_uFlinchSound, c.m_uJumpSound})
			if (uSound)
			{
				auto* pxEvent = new Kelvo_Sound_Event(("buddy_" + std::to_string(uSound)).c_str());
				pxEvent->m_uHashID = uSound;
				Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxEvent);
			}
	const auto ClassOf = [](const Vand_ClientEntity_Actor* px) -> std::string {
		if (dynamic_cast<const Vand_ClientActor_NPC*>(px))
			return "NPC";
		if (dynamic_cast<const Vand_ClientActor_BuddyTovik*>(px))
			return "Tovik";
		if (dynamic_cast<const BuddyJorv*>(px))
			return "Jorv";
		if (dynamic_cast<const BuddyWenn*>(px))
			return "Wenn";
		return dynamic_cast<const BuddyHalda*>(px) ? "Halda" : "other";
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szClass);
		Vand_Message_NPC_ClientUpdate xUpdate{};
		xUpdate.m_xOrientation.Set(Kelvo_Quat(0, 0, 0, 1));
		xUpdate.m_fHealth = xUpdate.m_fInitialHealth = 100.0f;
		xUpdate.m_uParentGuid = xUpdate.m_uUseGuid = Kelvo_Entity::NO_GUID;
		xUpdate.m_uSkinID = Kelvo_GetHashID(kszBuddyBody);
		xUpdate.m_eCharacterType = u32(c.m_eType);
		xUpdate.m_uActorFlags = Vand_Message_Actor_ClientUpdate::kuIsActive;
		const auto* pucBytes = reinterpret_cast<const u8*>(&xUpdate);
		ASSERT_TRUE(DeliverClientUpdate(Vand_ClientActor_NPC::CLASSIFICATION, kuBuddyGuid,
										std::vector<u8>(pucBytes, pucBytes + sizeof(xUpdate))));
		Vand_ClientEntity_Actor* pxActor = Vand_ClientEntity_Actor::FindEntity(kuBuddyGuid);
		ASSERT_NE(pxActor, nullptr);
		m_pxBuddy.reset(pxActor);
		EXPECT_EQ(ClassOf(pxActor), c.m_szClass);
		EXPECT_EQ(pxActor->GetClassification(), 0x8003);
		EXPECT_EQ(pxActor->m_eCharacterType, c.m_eType);
		EXPECT_EQ(pxActor->m_uCurrentAnimTablePage, 0u);
		EXPECT_TRUE(pxActor->IsOnUpdateableList());
		EXPECT_NE(pxActor->GetModelAnimation(), nullptr) << "the update's skin";
		EXPECT_TRUE(c.m_fnInList(pxActor));
		const bool bCompanion = c.m_uFlinchSound != 0;
		EXPECT_EQ(Vand_ClientActor_NPC::FindNPC(kuBuddyGuid) != nullptr, !bCompanion);
		const Vand_Movement_System& rxMoves = *pxActor->GetMovementSystem();
		EXPECT_EQ(rxMoves.GetMove(Kelvo_GetHashID("Vand_Move_Punch_Combo_3")) != nullptr, bCompanion) << "the companion's punches";
		if (bCompanion)
		{
			for (const char* szFlinch : {"Vand_Move_LightFlinch", "Vand_Move_MediumFlinch", "Vand_Move_HeavyFlinch"})
			{
				const auto* pxFlinch = static_cast<const Vand_Move_Flinch*>(rxMoves.GetMove(Kelvo_GetHashID(szFlinch)));
				ASSERT_NE(pxFlinch, nullptr) << szFlinch;
				ASSERT_NE(pxFlinch->m_pxSoundEvent, nullptr) << szFlinch;
				EXPECT_EQ(pxFlinch->m_pxSoundEvent->m_uHashID, c.m_uFlinchSound) << szFlinch;
			}
			const auto* pxJump = static_cast<const Vand_NPC_Move_Jump*>(rxMoves.GetMove(Vand_Msg_Move_Start::kuNPCJumpID));
			ASSERT_NE(pxJump, nullptr);
			ASSERT_NE(pxJump->m_pxSoundEvent, nullptr);
			EXPECT_EQ(pxJump->m_pxSoundEvent->m_uHashID, c.m_uJumpSound);
		}
		m_pxBuddy.reset();
		EXPECT_FALSE(c.m_fnInList(nullptr)) << "gone with the actor";
	}
}

// Jorv's slingshot through one timeline: nothing without a fire request; a request draws the model of
// his slingshot level on its marker; once the draw has played the slingshot settles into the idle;
// a shot from the idle restarts the 5 s count, past which it is put away and, once that has played,
// deleted. While a move runs nothing advances; the upgraded slingshot is drawn above level 1.
TEST_F(Vand_BuddyClient, TheSlingshotIsDrawnShotAndPutAwayByItsStateTable)
{
	BuddyJorv* pxJorv = nullptr;
	const auto Skin = [&]() -> u32 {
		const Kelvo_Animation* pxSling = pxJorv->m_pxSlingshotAnimation;
		return pxSling && pxSling->GetSkin() ? pxSling->GetSkin()->m_uNameHashID : 0;
	};
	const auto Hung = [&]() {
		const Kelvo_AnimationAttachment* pxLink = pxJorv->GetModelAnimation()->GetAttachmentByID(Jorv::kiSlingshotAttachID);
		return pxLink && pxLink->GetAttachedAnimation() == pxJorv->m_pxSlingshotAnimation &&
			   pxLink->m_iMarkerPointIndex >= 0 &&
			   pxJorv->GetModelAnimation()->GetSkin()->MarkerPoint[pxLink->m_iMarkerPointIndex].uNameHash == Jorv::kuSlingshotMarker;
	};
	// Frames until the state is reached (at most the seconds given); the frames taken, or -1.
	const auto RunTo = [&](SLINGSHOT_STATE eState, f32 fSeconds) {
		for (int i = 0; i <= int(fSeconds / kfBuddyFrame); ++i)
		{
			if (pxJorv->m_eSlingshotState == eState)
				return i;
			Frame();
		}
		return -1;
	};
	const struct
	{
		const char* m_szStep;
		u32 m_uLevel;
		bool m_bFire;
		bool m_bMove;
		f32 m_fSeconds; // at most this long to reach the state (0: one frame)
		SLINGSHOT_STATE m_eState;
		u32 m_uSkin; // 0: no model
		int m_iRow;	 // the body's primary row afterwards, -1 none
	} axSteps[] = {
		{"no request", 1, false, false, 0.0f, SLINGSHOT_AWAY, 0, -1},
		{"a move runs", 1, true, true, 0.0f, SLINGSHOT_AWAY, 0, -1},
		{"drawn", 1, true, false, 0.0f, SLINGSHOT_DRAW, Jorv::kuSlingshotModel, 174},
		{"settled", 1, false, false, 1.0f, SLINGSHOT_IDLE, Jorv::kuSlingshotModel, 173},
		{"held during a move", 1, false, true, 0.0f, SLINGSHOT_IDLE, Jorv::kuSlingshotModel, 173},
		{"shot", 1, true, false, 1.0f, SLINGSHOT_TOIDLE, Jorv::kuSlingshotModel, 175},
		{"idle again", 1, false, false, 1.0f, SLINGSHOT_IDLE, Jorv::kuSlingshotModel, 173},
		{"put away", 1, false, false, 6.0f, SLINGSHOT_CONCEAL, Jorv::kuSlingshotModel, 176},
		{"gone", 1, false, false, 1.0f, SLINGSHOT_AWAY, 0, 176},
		{"upgraded", 2, true, false, 0.0f, SLINGSHOT_DRAW, Jorv::kuSlingshotModelUpgraded, 174},
	};
	pxJorv = &Make<BuddyJorv>();
	for (const auto& s : axSteps)
	{
		SCOPED_TRACE(s.m_szStep);
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = s.m_uLevel;
		pxJorv->SetActorFlag(BuddyJorv::kuRangedFireRequested, s.m_bFire);
		SetMove(s.m_bMove);
		int iFrames = 0;
		if (s.m_fSeconds == 0.0f)
			Frame();
		else
			iFrames = RunTo(s.m_eState, s.m_fSeconds);
		ASSERT_GE(iFrames, 0) << "not reached";
		EXPECT_EQ(pxJorv->m_eSlingshotState, s.m_eState);
		EXPECT_EQ(Skin(), s.m_uSkin);
		if (s.m_uSkin)
		{
			EXPECT_TRUE(Hung());
		}
		EXPECT_EQ(CurrentRow(), s.m_iRow);
		if (std::string(s.m_szStep) == "shot")
		{
			EXPECT_EQ(pxJorv->m_fSlingshotIdleTimer, 0.0f) << "each shot restarts the count";
		}
		if (std::string(s.m_szStep) == "put away")
		{
			// The count, restarted by the shot, passes 5 s about 5 s after the slingshot settled.
			const f32 fIdle = f32(iFrames) * kfBuddyFrame;
			EXPECT_GT(pxJorv->m_fSlingshotIdleTimer, BuddyJorv::kfSlingshotIdleTime);
			EXPECT_GT(fIdle, 4.5f) << "not before its 5 s";
			EXPECT_LT(fIdle, 5.5f);
		}
	}
	pxJorv->SetActorFlag(BuddyJorv::kuRangedFireRequested, false);
	// Put away at once: the model leaves the body.
	pxJorv->DetachSlingshot(true);
	EXPECT_EQ(pxJorv->m_eSlingshotState, SLINGSHOT_AWAY);
	EXPECT_EQ(pxJorv->m_pxSlingshotAnimation, nullptr);
	EXPECT_EQ(pxJorv->GetModelAnimation()->GetAttachmentByID(Jorv::kiSlingshotAttachID), nullptr);
}

// Jorv's code flags, first match wins: running 12, walking 11, ready 29 and idle 0 only with the
// slingshot away; nothing while a move runs.
TEST_F(Vand_BuddyClient, JorvsCodeFlagsGiveWayToTheSlingshot)
{
	const struct
	{
		u32 m_uFlags;
		bool m_bSlingshot;
		bool m_bMove;
		int m_iRow;
	} axCases[] = {
		{0x4 | 0x8 | 0x1, false, false, 12}, {0x8 | 0x1, false, false, 11}, {0x1 | 0x2, false, false, 29}, {0x2, false, false, 0},
		{0x4, true, false, 12},				 {0x8, true, false, 11},		{0x1 | 0x2, true, false, -1},	{0x2, true, false, -1},
		{0x4, false, true, -1},				 {0x0, false, false, -1},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(::testing::Message() << "flags " << c.m_uFlags << (c.m_bSlingshot ? " slingshot" : "") << (c.m_bMove ? " move" : ""));
		BuddyJorv& rxJorv = Make<BuddyJorv>();
		m_pxMove = nullptr;
		if (c.m_bSlingshot)
		{
			rxJorv.SetActorFlag(BuddyJorv::kuRangedFireRequested, true);
			rxJorv.UpdateSlingshotState();
			rxJorv.SetActorFlag(BuddyJorv::kuRangedFireRequested, false);
			ASSERT_NE(rxJorv.m_pxSlingshotAnimation, nullptr);
			rxJorv.ResetAnimations(false); // the draw's body entry off again
		}
		SetMove(c.m_bMove);
		rxJorv.m_uCodeAnimFlags = c.m_uFlags;
		rxJorv.UpdateCodeAnimFlagEvents();
		EXPECT_EQ(CurrentRow(), c.m_iRow);
		SetMove(false);
	}
}

// Wenn's necklace is made at the first frame with a model, 13 points on its marker; frames before the
// model make nothing and later frames nothing more. A model without the marker fails the attachment
// for good, leaving no sparkles behind. Deactivation hides the necklace and activation shows it again.
TEST_F(Vand_BuddyClient, WennsNecklaceIsHungOnceWhenHerModelExists)
{
	BuddyWenn& rxWenn = Make<BuddyWenn>(nullptr);
	Frame();
	EXPECT_EQ(rxWenn.m_iWennNecklacePFXID, BuddyWenn::kiNecklaceNotMade) << "no model yet";
	Dress(kszBuddyBody);
	Frame();
	const s32 iNecklace = rxWenn.m_iWennNecklacePFXID;
	Vand_PFX_ParticleObject* pxNecklace = ParticleObject(iNecklace);
	ASSERT_NE(pxNecklace, nullptr);
	EXPECT_EQ(pxNecklace->m_uNumberOfParticles, 13u);
	EXPECT_LT((pxNecklace->m_pxParticlePositions[12] - Kelvo_Vector_3(-0.0367f, -0.1000f, 0.0810f)).Magnitude(), 1e-4f);
	EXPECT_EQ(HungAt(*rxWenn.GetModelAnimation(), iNecklace), Wenn::kuNecklaceMarker);
	Frame();
	EXPECT_EQ(rxWenn.m_iWennNecklacePFXID, iNecklace);
	EXPECT_EQ(LiveParticleObjects(), 1u);
	Deliver(BuddyWenn::MSG_DEACTIVATE);
	EXPECT_FALSE(pxNecklace->m_bActive);
	Deliver(BuddyWenn::MSG_ACTIVATE);
	EXPECT_TRUE(pxNecklace->m_bActive);
	m_pxBuddy.reset();
	EXPECT_EQ(LiveParticleObjects(), 0u) << "the necklace goes with her model";

	BuddyWenn& rxBare = Make<BuddyWenn>(kszBuddyBare);
	Frame();
	EXPECT_EQ(rxBare.m_iWennNecklacePFXID, BuddyWenn::kiNecklaceFailed);
	Frame();
	EXPECT_EQ(rxBare.m_iWennNecklacePFXID, BuddyWenn::kiNecklaceFailed) << "not tried again";
	EXPECT_EQ(LiveParticleObjects(), 0u);
	Deliver(BuddyWenn::MSG_DEACTIVATE);
	EXPECT_FALSE(rxBare.IsOnUpdateableList()) << "the actor's handling follows";
}

// Halda's three hair strands and neck sparkles at the first frame with a model, each with the model's
// outline line id under 0x5D: the necklace on its marker, or the hairband on the first strand's marker
// for the skin that wears one. A strand that cannot hang fails the hair for good (the neck still
// comes); a neck that cannot hang stays not made. No sparkles are left running unhung. Activation
// switches the hair (only when every strand hung) and the neck. Tillow hangs from the first frame
// with a model on, playing his carried loop.
TEST_F(Vand_BuddyClient, HaldasHairNeckAndTillowComeWithHerModel)
{
	const struct
	{
		const char* m_szSkin;
		bool m_bHair;
		u32 m_uNeckMarker; // 0: no neck
		u32 m_uNeckPoints;
		bool m_bTillow;
	} axCases[] = {
		{kszBuddyBody, true, Halda::kuNecklaceMarker, 12, true},
		{nullptr, true, Halda::kuHair1Marker, 13, false}, // the hairband skin
		{kszBuddyCropped, false, Halda::kuNecklaceMarker, 12, false},
		{kszBuddyBare, false, 0, 0, false},
	};
	const std::string xHairband = H::NameWithHash("s_", Halda::kuHairbandSkin);
	for (const auto& c : axCases)
	{
		const char* szSkin = c.m_szSkin ? c.m_szSkin : xHairband.c_str();
		SCOPED_TRACE(szSkin);
		BuddyHalda& rxHalda = Make<BuddyHalda>(nullptr);
		Frame();
		EXPECT_EQ(rxHalda.m_iHaldaHair1PFXID, BuddyHalda::kiPFXNotMade) << "no model yet";
		EXPECT_EQ(rxHalda.m_pxTillowAnimation, nullptr);
		Dress(szSkin);
		Kelvo_Animation& rxModel = *rxHalda.GetModelAnimation();
		Vand_SpecialFX::SetOutlineWord(&rxModel, 0x1234); // line id 0x34 under flag bits
		Frame();
		const u32 uOutline = 0x345D;
		const s32 aiHair[] = {rxHalda.m_iHaldaHair1PFXID, rxHalda.m_iHaldaHair2PFXID, rxHalda.m_iHaldaHair3PFXID};
		const u32 auMarkers[] = {Halda::kuHair1Marker, Halda::kuHair2Marker, Halda::kuHair3Marker};
		const u32 auPoints[] = {2, 3, 1};
		EXPECT_EQ(aiHair[0] >= 0, c.m_bHair);
		if (!c.m_bHair)
		{
			EXPECT_EQ(aiHair[0], BuddyHalda::kiHairFailed);
		}
		u32 uHung = 0;
		for (int i = c.m_bHair ? 0 : 3; i < 3; ++i)
		{
			const Vand_PFX_ParticleObject* pxHair = ParticleObject(aiHair[i]);
			ASSERT_NE(pxHair, nullptr) << i;
			EXPECT_EQ(pxHair->m_uNumberOfParticles, auPoints[i]) << i;
			EXPECT_EQ(pxHair->m_uOutlineID, uOutline) << i;
			EXPECT_EQ(HungAt(rxModel, aiHair[i]), auMarkers[i]) << i;
			++uHung;
		}
		// The cropped skin's first and third strands hang although the hair failed.
		if (c.m_szSkin == kszBuddyCropped)
		{
			EXPECT_EQ(HungAt(rxModel, aiHair[2]), Halda::kuHair3Marker);
			uHung += 2;
		}
		Vand_PFX_ParticleObject* pxNeck = ParticleObject(rxHalda.m_iHaldaNecklacePFXID);
		if (c.m_uNeckMarker)
		{
			ASSERT_NE(pxNeck, nullptr);
			EXPECT_EQ(pxNeck->m_uNumberOfParticles, c.m_uNeckPoints);
			EXPECT_EQ(pxNeck->m_uOutlineID, uOutline);
			EXPECT_EQ(HungAt(rxModel, rxHalda.m_iHaldaNecklacePFXID), c.m_uNeckMarker);
			++uHung;
		}
		else
		{
			EXPECT_EQ(rxHalda.m_iHaldaNecklacePFXID, BuddyHalda::kiPFXNotMade);
		}
		EXPECT_EQ(LiveParticleObjects(), uHung) << "every made effect hangs";
		const s32 iHair1 = rxHalda.m_iHaldaHair1PFXID;
		Frame();
		EXPECT_EQ(rxHalda.m_iHaldaHair1PFXID, iHair1) << "made once";
		EXPECT_EQ(LiveParticleObjects(), uHung);

		Deliver(BuddyHalda::MSG_DEACTIVATE);
		for (int i = 0; i < 3; ++i)
		{
			if (const Vand_PFX_ParticleObject* pxHair = ParticleObject(aiHair[i]))
			{
				EXPECT_EQ(pxHair->m_bActive, !c.m_bHair) << i << ": switched only with every strand hung";
			}
		}
		if (pxNeck)
		{
			EXPECT_FALSE(pxNeck->m_bActive);
		}
		Deliver(BuddyHalda::MSG_ACTIVATE);
		for (int i = 0; i < 3; ++i)
		{
			if (const Vand_PFX_ParticleObject* pxHair = ParticleObject(aiHair[i]))
			{
				EXPECT_TRUE(pxHair->m_bActive) << i;
			}
		}
		if (pxNeck)
		{
			EXPECT_TRUE(pxNeck->m_bActive);
		}

		// Tillow on the body's marker of his name, playing his carried loop; without the marker none,
		// tried again each frame.
		const Kelvo_AnimationAttachment* pxTillowLink = rxModel.GetAttachmentByID(Vand_ClientEntity_Actor::kiTillowAttachID);
		EXPECT_EQ(rxHalda.m_pxTillowAnimation != nullptr, c.m_bTillow);
		if (c.m_bTillow)
		{
			ASSERT_NE(pxTillowLink, nullptr);
			EXPECT_EQ(pxTillowLink->GetAttachedAnimation(), rxHalda.m_pxTillowAnimation);
			EXPECT_NE(rxHalda.m_pxTillowAnimation->m_xControllerAnimationContainer.GetDataByHash(Halda::kuCarriedBaseAnim, true),
					  nullptr);
		}
		else
		{
			EXPECT_EQ(pxTillowLink, nullptr);
		}
		m_pxBuddy.reset();
		EXPECT_EQ(LiveParticleObjects(), 0u) << "the sparkles go with her model";
	}
}
