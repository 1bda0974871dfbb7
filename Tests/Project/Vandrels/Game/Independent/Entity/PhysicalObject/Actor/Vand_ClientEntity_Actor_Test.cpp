// The client actor: its flag word and answers, the model it makes from a skin, PlayAnim over an
// animation table (reuse, forced restarts, mirrored and reversed entries, blends, parents, several
// instances), the server's code animation flags, the animation-flag messages, its messages (short
// payloads included), the first update of an inactive twin, the client update's actor part, the
// dialogue lip animation and the halo.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_TweenOut.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Tests/Support/Test_AnimationRig.h"
#include <tuple>
#include "Tests/Support/Test_Disc.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Message_Jorv_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Message_Tovik_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Message_Wenn_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
typedef Vand_ClientEntity_Actor Actor_ClientEntityActor;
typedef Kelvo_AnimationController_Animation Controller;

constexpr u32 kuTable = 0x7AB1E000;
constexpr u32 kuActorGuid = 4000;
u32 Hash_ClientEntityActor(const char* szName) { return Kelvo_GetHashID(szName); }

class RecordingMoves : public Vand_Movement_System
{
public:
	explicit RecordingMoves(int& riDeleted) : m_riDeleted(riDeleted) {}
	~RecordingMoves() override { ++m_riDeleted; }
	void Update() override { ++m_iUpdates; }
	bool AbortCurrentMove(bool bForce) override
	{
		m_abAborts.push_back(bForce);
		return false;
	}
	void Reset() override { ++m_iResets; }
	int& m_riDeleted;
	int m_iUpdates = 0, m_iResets = 0;
	std::vector<bool> m_abAborts;
};

// Starting lines and telling whether the actor's line still plays, as the test says.

class Vand_ClientActor : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		m_pxRig = new Test_AnimationRig;
		// "marker" crosses animation flag 32 over its whole length.
		Tool_HierarchyWriter::Anim xMarker = Test_AnimationRig::Clip("marker", {{{0, 0}, {1, 30}}});
		xMarker.m_axIntervals = {{32, 0.0f, 1.0f}};
		m_pxRig->Load({Test_AnimationRig::Clip("idle", {{{0, 0}}}), Test_AnimationRig::Clip("wave", {{{0, 0}, {1, 45}}}),
					   Test_AnimationRig::Clip("walk", {{{0, 0}, {1, 90}}}), Test_AnimationRig::Clip("lips", {{{0, 0}}}),
					   Test_AnimationRig::Clip("block", {{{0, 0}}}), xMarker});
		// Entries: 0 idle, 1 wave, 2 walk mirrored, 3 walk reversed, 4 unfilled, 5 a clip not loaded,
		// 65 lips, 73 block, 12 marker, 11/29/74/75 wave.
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable, 128, 2);
		ASSERT_NE(pxTable, nullptr);
		const std::pair<u32, const char*> axEntries[] = {{0, "idle"},  {1, "wave"}, {2, "walk"},  {3, "walk"},
														 {5, "ghost"}, {65, "lips"}, {73, "block"}, {12, "marker"},
														 {11, "wave"}, {29, "wave"}, {74, "wave"},  {75, "wave"}};
		for (const auto& rxEntry : axEntries)
			pxTable->WriteEntry(0, rxEntry.first, 0, Hash_ClientEntityActor(rxEntry.second));
		pxTable->FlagPage(0)[2 * 2].m_ucAllFlags = Kelvo_AnimTable_AnimFlags::kucMirrored;
		pxTable->FlagPage(0)[3 * 2].m_ucAllFlags = Kelvo_AnimTable_AnimFlags::kucReversed;
		m_pxTable = pxTable;
	}
	void TearDown() override
	{
		Kelvo_Blueprint_System::Shutdown();
		Vand_ActorTest::TearDown();
		Kelvo_AnimTable_System::Reset();
		delete m_pxRig;
	}

	// An actor with the rig's model and the table, on the updateable list; like the character classes,
	// it keeps its own model whatever the engine part of an update says.
	Actor_ClientEntityActor* MakeClient(u32 uGuid = kuActorGuid, bool bSkin = true)
	{
		auto* pxActor = new Actor_ClientEntityActor(uGuid);
		pxActor->m_bClientControlsShapeSkinAndAnim = true;
		if (bSkin)
			pxActor->SetSkin(Hash_ClientEntityActor(Test_AnimationRig::kszSkin));
		pxActor->m_pxAnimTable = m_pxTable;
		pxActor->AddToUpdateableList();
		return pxActor;
	}
	static Controller* Play(Actor_ClientEntityActor& rxActor, u32 uEntry, u32 uFlags = 0, f32 fTween = 0.2f, bool bForce = false,
							bool bPrimary = true, bool bActual = false, bool bMultiple = false, f32 fTweenOut = -1.0f)
	{
		return rxActor.PlayAnim(uEntry, uFlags, fTween, bActual, 16, bForce, bPrimary, fTweenOut, true, -1.0f, -1.0f, -1.0f,
								bMultiple);
	}
	static Vand_Message_Actor_ClientUpdate Update(u32 uActorFlags, u32 uBlueprint = 0, u32 eAllegiance = VAND_ALLEGIANCE_CIVILIAN)
	{
		Vand_Message_Actor_ClientUpdate xUpdate;
		std::memset(static_cast<void*>(&xUpdate), 0, sizeof(xUpdate));
		xUpdate.m_xAnimSequenceData = Quor_Gamescene_AnimSequenceData();
		xUpdate.m_fInitialHealth = 80.0f;
		xUpdate.m_uActorFlags = uActorFlags;
		xUpdate.m_uActorBlueprintHashID = uBlueprint;
		xUpdate.m_eAllegiance = eAllegiance;
		xUpdate.m_uUseGuid = 999u;
		xUpdate.m_iCurrentDialogueNameIndex = -1;
		return xUpdate;
	}

	bool LoadBlueprints(const std::vector<Tool_BlueprintChunkWriter::Blueprint>& axBlueprints)
	{
		Tool_ChunkWriter xFile;
		Tool_BlueprintChunkWriter::Write(xFile, {{Tool_BlueprintChunkWriter::kuActorType, "actors", axBlueprints}});
		return m_xDisc.LoadChunkFile("envs/blue.wii", xFile.EndID().Data());
	}

	Test_AnimationRig* m_pxRig = nullptr;
	const Kelvo_AnimTable* m_pxTable = nullptr;
	Test_Disc m_xDisc;
	int m_iDeleted = 0; // movement systems deleted; they may outlive a test body
};
} // namespace

// Classification, the flag word from the top bit, the fixed answers, the list by GUID, and the
// destructor deleting the movement system.
TEST_F(Vand_ClientActor, HasItsClassificationFlagsAnswersAndOwnsItsMoves)
{
	Actor_ClientEntityActor* pxActor = MakeClient(kuActorGuid, false);
	EXPECT_EQ(pxActor->GetClassification(), 0x8001);
	EXPECT_EQ(Actor_ClientEntityActor::FindEntity(kuActorGuid), pxActor);
	EXPECT_EQ(Actor_ClientEntityActor::FindEntity(999), nullptr);
	EXPECT_EQ(Actor_ClientEntityActor::kuIsDazed, 0x80000000u);
	EXPECT_EQ(Actor_ClientEntityActor::kuIsMobable, 0x00004000u) << "the 18th flag; 14 spare bits below";
	EXPECT_EQ(pxActor->GetMovementAnimationGroup(), Hash_ClientEntityActor("Movement"));
	EXPECT_EQ(pxActor->GetHeight(), 1.0f);
	EXPECT_EQ(pxActor->GetShadowPFXScale(), -1.0f);
	EXPECT_TRUE(pxActor->CanCurrentlyUseMoves());
	Kelvo_Vector_3 xAngles;
	EXPECT_FALSE(pxActor->GetAimEuler(xAngles));
	EXPECT_FALSE(pxActor->GetHeadEuler(xAngles));
	EXPECT_EQ(pxActor->GetUseGuid(), 999u);
	EXPECT_EQ(pxActor->m_eAllegiance, VAND_ALLEGIANCE_CIVILIAN);
	EXPECT_EQ(pxActor->m_fInitialHealth, 100.0f);
	EXPECT_EQ(pxActor->m_iCurrentDialogueNameIndex, -1);
	EXPECT_EQ(pxActor->GetMovementSystem(), nullptr) << "an actor without moves";
	pxActor->RequestPunch(true);
	EXPECT_EQ(pxActor->m_uFlags, Actor_ClientEntityActor::kuPunchRequested);
	EXPECT_TRUE(pxActor->IsPunchRequested());

	// Without a skin there is no model: nothing plays.
	EXPECT_EQ(Play(*pxActor, 0), nullptr);
	EXPECT_EQ(pxActor->GetCurrentAnimationController(), nullptr);

	pxActor->m_pxMovementSystem = new RecordingMoves(m_iDeleted);
	delete pxActor;
	EXPECT_EQ(m_iDeleted, 1);
	EXPECT_EQ(Actor_ClientEntityActor::FindEntity(kuActorGuid), nullptr);
}

// A skin makes the model once with its movement group, resetting the moves; 0 or a second skin do
// nothing.
TEST_F(Vand_ClientActor, ASkinMakesTheModelOnceWithItsMovementGroup)
{
	Actor_ClientEntityActor* pxActor = MakeClient(kuActorGuid, false);
	auto* pxMoves = new RecordingMoves(m_iDeleted);
	pxActor->m_pxMovementSystem = pxMoves;
	pxActor->SetSkin(0);
	EXPECT_EQ(pxActor->GetModelAnimation(), nullptr);
	pxActor->SetSkin(Hash_ClientEntityActor(Test_AnimationRig::kszSkin));
	Kelvo_Animation* pxModel = pxActor->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	EXPECT_EQ(pxModel->GetSkin(), &m_pxRig->Skin());
	EXPECT_NE(pxModel->m_xControllerGroupContainer.GetDataByHash(Actor_ClientEntityActor::kuMovementAnimationGroup, false), nullptr);
	EXPECT_EQ(pxMoves->m_abAborts, std::vector<bool>{true});
	EXPECT_EQ(pxMoves->m_iResets, 1);
	pxActor->SetSkin(Hash_ClientEntityActor("other"));
	EXPECT_EQ(pxActor->GetModelAnimation(), pxModel);
	EXPECT_EQ(pxMoves->m_iResets, 1);

	// Removing every animation leaves no group; resetting (without idles) builds it again.
	ASSERT_NE(Play(*pxActor, 0), nullptr);
	pxActor->RemoveAllAnimations();
	EXPECT_EQ(pxModel->m_xControllerGroupContainer.GetDataByHash(Actor_ClientEntityActor::kuMovementAnimationGroup, false), nullptr);
	EXPECT_EQ(pxActor->GetCurrentAnimationController(), nullptr);
	EXPECT_EQ(pxMoves->m_iResets, 2);
	pxActor->ResetAnimations(false);
	EXPECT_NE(pxModel->m_xControllerGroupContainer.GetDataByHash(Actor_ClientEntityActor::kuMovementAnimationGroup, false), nullptr);
	EXPECT_EQ(pxMoves->m_abAborts.size(), 3u);
}

// The table's entry or an actual hash; null past the table, for an unfilled entry, a clip not loaded,
// or a table request without a table.
TEST_F(Vand_ClientActor, PlaysTableEntriesAndActualHashesOrNothing)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	const struct
	{
		u32 m_uID;
		bool m_bActual;
		u32 m_uPlays; // 0: nothing
	} axCases[] = {{0, false, Hash_ClientEntityActor("idle")}, {1, false, Hash_ClientEntityActor("wave")}, {128, false, 0},        {4, false, 0},
				   {5, false, 0},            {Hash_ClientEntityActor("walk"), true, Hash_ClientEntityActor("walk")}, {3507, true, 0}, {Hash_ClientEntityActor("ghost"), true, 0}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_uID);
		const Controller* pxController = Play(*pxActor, rxCase.m_uID, 0, 0.2f, false, true, rxCase.m_bActual);
		if (!rxCase.m_uPlays)
		{
			EXPECT_EQ(pxController, nullptr);
			continue;
		}
		ASSERT_NE(pxController, nullptr);
		EXPECT_EQ(pxController->m_uAnimationHash, rxCase.m_uPlays);
		EXPECT_EQ(pxActor->IsUsingActualHashID(), rxCase.m_bActual);
		EXPECT_EQ(pxActor->GetCurrentAnimationController(), pxController);
	}
	// No table: only actual hashes.
	pxActor->m_pxAnimTable = nullptr;
	EXPECT_EQ(Play(*pxActor, 1), nullptr);
	EXPECT_NE(Play(*pxActor, Hash_ClientEntityActor("wave"), 0, 0.2f, false, true, true), nullptr);
}

// The same entry again hands back the running controller; forced, a new one replaces it; a different
// mirror bit or several instances start a second one under the next free hash.
TEST_F(Vand_ClientActor, ReusesTheRunningAnimationUnlessForcedMirroredOrMultiple)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	Kelvo_Animation& rxModel = *pxActor->GetModelAnimation();
	Controller* pxFirst = Play(*pxActor, 1);
	ASSERT_NE(pxFirst, nullptr);
	pxFirst->SetParametricTimer(0.5f);
	EXPECT_EQ(Play(*pxActor, 1, 0, 0.5f), pxFirst) << "reused, its times untouched";
	EXPECT_EQ(pxFirst->m_fParametricTimer, 0.5f);
	EXPECT_EQ(pxFirst->m_uPriority, 16u);

	Controller* pxForced = Play(*pxActor, 1, 0, 0.2f, true);
	ASSERT_NE(pxForced, nullptr);
	EXPECT_EQ(pxForced->m_uControllerHash, Hash_ClientEntityActor("wave")) << "the first was destroyed, its hash free again";
	EXPECT_EQ(pxForced->m_fParametricTimer, 0.0f);

	// The table's mirrored entry 2 and reversed entry 3 carry their bits.
	const Controller* pxMirrored = Play(*pxActor, 2);
	ASSERT_NE(pxMirrored, nullptr);
	EXPECT_TRUE(pxMirrored->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED));
	const Controller* pxReversed = Play(*pxActor, 3);
	ASSERT_NE(pxReversed, nullptr);
	EXPECT_TRUE(pxReversed->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED));
	EXPECT_NE(pxReversed, pxMirrored) << "same clip, another bit: a second controller";
	EXPECT_EQ(pxReversed->m_uControllerHash, Hash_ClientEntityActor("walk") + 1);

	const Controller* pxAgain = Play(*pxActor, Hash_ClientEntityActor("walk"), KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED, 0.2f, false, true, true);
	EXPECT_EQ(pxAgain, pxReversed) << "by actual hash with the same bit";
	const Controller* pxTwice = Play(*pxActor, Hash_ClientEntityActor("walk"), KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED, 0.2f, false, true, true, true);
	ASSERT_NE(pxTwice, nullptr);
	EXPECT_NE(pxTwice, pxReversed);
	EXPECT_EQ(pxTwice->m_uControllerHash, Hash_ClientEntityActor("walk") + 2);
	EXPECT_EQ(pxActor->m_uCurrentAnimControllerHash, Hash_ClientEntityActor("walk") + 2);
	EXPECT_EQ(rxModel.m_xControllerAnimationContainer.GetDataByHash(Hash_ClientEntityActor("walk"), false) != nullptr, true);
}

// Blends: both tweens 0 make a plain blend without flag 8; a secondary's tween-out defaults to its
// tween-in, a primary's to 0. Primaries go under the movement group and become current; secondaries
// under the root. The parametric times apply when 0 or more.
TEST_F(Vand_ClientActor, ChoosesBlendParentAndTimes)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	const Controller* pxPlain = Play(*pxActor, 0, 0, 0.0f);
	ASSERT_NE(pxPlain, nullptr);
	EXPECT_FALSE(pxPlain->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE));
	EXPECT_EQ(dynamic_cast<const Kelvo_AnimationBlend_Tween*>(pxPlain->m_pxBlendToPreviousController), nullptr);
	EXPECT_EQ(pxPlain->m_uParentControllerHash, Actor_ClientEntityActor::kuMovementAnimationGroup);
	EXPECT_TRUE(pxPlain->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE));

	const Controller* pxPrimary = Play(*pxActor, 1, 0, 0.3f);
	ASSERT_NE(pxPrimary, nullptr);
	EXPECT_TRUE(pxPrimary->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE));
	const auto* pxTween = dynamic_cast<const Kelvo_AnimationBlend_AnimatedTween*>(pxPrimary->m_pxBlendToPreviousController);
	ASSERT_NE(pxTween, nullptr);
	EXPECT_EQ(pxTween->m_fTweenInDuration, 0.3f);
	EXPECT_EQ(pxTween->m_fTweenOutDuration, 0.0f);
	EXPECT_EQ(pxPrimary->m_eNewState, Controller::PLAYING);

	const Controller* pxSecondary = Play(*pxActor, 65, 0, 0.25f, false, false);
	ASSERT_NE(pxSecondary, nullptr);
	const auto* pxOut = dynamic_cast<const Kelvo_AnimationBlend_Tween*>(pxSecondary->m_pxBlendToPreviousController);
	ASSERT_NE(pxOut, nullptr);
	EXPECT_EQ(pxOut->m_fTweenOutDuration, 0.25f);
	EXPECT_EQ(pxSecondary->m_uParentControllerHash, Kelvo_Animation::kuRootControllerHash);
	EXPECT_EQ(pxActor->GetCurrentAnimationController(), pxPrimary) << "a secondary is not the current one";

	Controller* pxTimed = pxActor->PlayAnim(73, 0, 0.0f, false, 16, false, true, 0.0f, false, 0.25f, 0.75f, 2.0f, false);
	ASSERT_NE(pxTimed, nullptr);
	EXPECT_EQ(pxTimed->m_fParametricStartTime, 0.25f);
	EXPECT_EQ(pxTimed->m_fParametricEndTime, 0.75f);
	EXPECT_EQ(pxTimed->m_fDuration, 2.0f);
}

// The first set code flag in the order 0x200, 0x400, 0x4, 0x8, 0x1, 0x800, 0x2 picks the entry, played
// again each frame through the reuse; nothing while a move runs or a gamescene sequence plays.
TEST_F(Vand_ClientActor, CodeFlagsPlayTheirEntriesInOrder)
{
	const struct
	{
		u32 m_uCodeFlags;
		const char* m_szClip;
		bool m_bLooping;
	} axCases[] = {{0x200 | 0x400, "wave", true}, {0x400 | 0x4, "block", true}, {0x4 | 0x8, "marker", true},
				   {0x8 | 0x1, "wave", true},     {0x800 | 0x2, "wave", false},  {0x2, "idle", true}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_uCodeFlags);
		Actor_ClientEntityActor* pxActor = MakeClient();
		pxActor->m_uCodeAnimFlags = rxCase.m_uCodeFlags;
		pxActor->UpdateCodeAnimFlagEvents();
		const Controller* pxPlaying = pxActor->GetCurrentAnimationController();
		ASSERT_NE(pxPlaying, nullptr);
		EXPECT_EQ(pxPlaying->m_uAnimationHash, Hash_ClientEntityActor(rxCase.m_szClip));
		EXPECT_EQ(pxPlaying->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING), rxCase.m_bLooping);
		EXPECT_TRUE(pxPlaying->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY));
		pxActor->UpdateCodeAnimFlagEvents();
		EXPECT_EQ(pxActor->GetCurrentAnimationController(), pxPlaying) << "one controller frame after frame";
		delete pxActor;
	}

	Actor_ClientEntityActor* pxActor = MakeClient();
	pxActor->m_uCodeAnimFlags = 0x2;
	auto* pxMoves = new RecordingMoves(m_iDeleted);
	pxActor->m_pxMovementSystem = pxMoves;
	Vand_Move xMove(nullptr, Hash_ClientEntityActor("Vand_Move_Test"));
	pxMoves->m_pxCurrentMove = &xMove;
	pxActor->UpdateCodeAnimFlagEvents();
	EXPECT_EQ(pxActor->GetCurrentAnimationController(), nullptr) << "a move runs";
	pxMoves->m_pxCurrentMove = nullptr;
	pxActor->m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID = 7u;
	pxActor->UpdateCodeAnimFlagEvents();
	EXPECT_EQ(pxActor->GetCurrentAnimationController(), nullptr) << "a sequence plays";
	pxActor->m_xCurrentAnimSequenceData.m_uAnimTemplateSequenceID = Quor_Gamescene_AnimSequenceData::kuNoSequence;
	pxActor->Update();
	EXPECT_NE(pxActor->GetCurrentAnimationController(), nullptr);
	EXPECT_EQ(pxMoves->m_iUpdates, 1) << "the frame runs the moves";
}

// Flag 32 crossed by a playing clip sends 0x803D (32) to the actor's server twin, from the actor.
TEST_F(Vand_ClientActor, AnimationFlag32TellsTheServerTwin)
{
	StartNetwork(true, true);
	new Kelvo_EntityTest_Server(kuActorGuid, 0x8001);
	Actor_ClientEntityActor* pxActor = MakeClient();
	ASSERT_NE(Play(*pxActor, 12, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 0.0f), nullptr);
	Kelvo_Animation& rxModel = *pxActor->GetModelAnimation();
	Clear();
	for (int i = 0; i < 3; ++i)
	{
		rxModel.UpdateTimers(1.0f / 60.0f, true);
		pxActor->UpdateAnimFlagEvents();
	}
	Kelvo_Network::Update();
	int iTriggered = 0;
	for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
		iTriggered += rxEvent.m_cWhat == 'M' && rxEvent.m_uGuid == kuActorGuid && rxEvent.m_usMsgID == Actor_ClientEntityActor::MSG_ANIM_FLAG_TRIGGERED;
	EXPECT_EQ(iTriggered, 3);
}

// A payload too short to read counts as none: handled, nothing changes.
TEST_F(Vand_ClientActor, ShortPayloadsAreHandledAndChangeNothing)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	for (const auto& rxCase : std::vector<std::pair<u16, u32>>{{Actor_ClientEntityActor::MSG_CHANGE_ANIMATION, 24},
																{Actor_ClientEntityActor::MSG_GAMESCENE_ANIM_SEQUENCE, 24},
																{Actor_ClientEntityActor::MSG_CLIENT_UPDATE, 140},
																{Actor_ClientEntityActor::MSG_DIALOGUE, 4}})
	{
		SCOPED_TRACE(rxCase.first);
		EXPECT_TRUE(Deliver(*pxActor, rxCase.first, std::vector<u8>(rxCase.second - 1, 0xFF)));
		EXPECT_EQ(pxActor->GetCurrentAnimationController(), nullptr);
		EXPECT_EQ(pxActor->m_uDialogueAnimHash, 0u);
		EXPECT_EQ(pxActor->m_eAllegiance, VAND_ALLEGIANCE_CIVILIAN);
	}
	// The whole change-animation payload plays the actual hash with its flags.
	Kelvo_Message_PhysicalObject_ChangeAnimation xChange;
	xChange.m_uAnimID = Hash_ClientEntityActor("wave");
	xChange.m_uAnimFileID = 0u;
	xChange.m_iFlags = s32(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	xChange.m_fTweenDuration = 0.0f;
	xChange.m_fStartTime = xChange.m_fEndTime = 0.5f;
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_CHANGE_ANIMATION, Payload(xChange)));
	const Controller* pxWave = pxActor->GetCurrentAnimationController();
	ASSERT_NE(pxWave, nullptr);
	EXPECT_EQ(pxWave->m_uAnimationHash, Hash_ClientEntityActor("wave"));
	EXPECT_TRUE(pxWave->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING));
	EXPECT_EQ(pxWave->m_fParametricStartTime, 0.0f) << "the payload's times are not used";
}

// Activation, deactivation and respawns move the actor on and off the updateable list once; a
// respawn clears the flinch and plays entry 0 looping.
TEST_F(Vand_ClientActor, ActivationAndRespawnsKeepTheUpdateableList)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	EXPECT_TRUE(pxActor->IsOnUpdateableList());
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_DEACTIVATE));
	EXPECT_FALSE(pxActor->IsOnUpdateableList());
	pxActor->SetActorFlag(Actor_ClientEntityActor::kuIsFlinching, true);
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_RESPAWNED));
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_RESPAWNED));
	EXPECT_TRUE(pxActor->IsOnUpdateableList());
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_DEACTIVATE));
	EXPECT_FALSE(pxActor->IsOnUpdateableList()) << "filed once";
	EXPECT_FALSE(pxActor->IsFlinching());
	const Controller* pxIdle = pxActor->GetCurrentAnimationController();
	ASSERT_NE(pxIdle, nullptr);
	EXPECT_EQ(pxIdle->m_uAnimationHash, Hash_ClientEntityActor("idle"));
	EXPECT_TRUE(pxIdle->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING));
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_ACTIVATE));
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_ACTIVATE));
	EXPECT_TRUE(pxActor->IsOnUpdateableList());
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_DEACTIVATE));
	EXPECT_FALSE(pxActor->IsOnUpdateableList());

	Actor_ClientEntityActor* pxNone = MakeClient(999);
	EXPECT_TRUE(Deliver(*pxNone, Actor_ClientEntityActor::MSG_DEACTIVATE));
	EXPECT_TRUE(pxNone->IsOnUpdateableList()) << "GUID 999 never leaves the list";
}

// The first update of an inactive twin takes the new actor off the list until message 3; an active
// one stays. The actor part applies flags, health, skin and side; only an enemy side is targetable.
TEST_F(Vand_ClientActor, FirstUpdateAndTheActorPart)
{
	typedef Vand_Message_Actor_ClientUpdate U;
	const auto First = [&](u32 uGuid, u32 uFlags) {
		Actor_ClientEntityActor* pxActor = MakeClient(uGuid, false);
		Vand_Message_Actor_ClientUpdate xUpdate = Update(uFlags);
		xUpdate.m_uSkinID = Hash_ClientEntityActor(Test_AnimationRig::kszSkin);
		Kelvo_Message* pxMsg = Make(Actor_ClientEntityActor::MSG_CLIENT_UPDATE, uGuid, uGuid);
		std::vector<u8> aucBytes = Payload(xUpdate);
		pxMsg->m_pData = aucBytes.data();
		pxMsg->m_uDataSize = u32(aucBytes.size());
		pxActor->InitialiseFromUpdateMsg(pxMsg);
		pxMsg->m_pData = nullptr;
		pxMsg->m_uDataSize = 0;
		Kelvo_Network::DestroyMessage(pxMsg);
		return pxActor;
	};
	Actor_ClientEntityActor* pxInactive = First(4001, U::kuCanDie | U::kuPunchRequested | U::kuIsDazed | U::kuIsMobable);
	EXPECT_FALSE(pxInactive->IsOnUpdateableList());
	EXPECT_NE(pxInactive->GetModelAnimation(), nullptr);
	EXPECT_EQ(pxInactive->m_uFlags, Actor_ClientEntityActor::kuCanDie | Actor_ClientEntityActor::kuPunchRequested | Actor_ClientEntityActor::kuIsDazed | Actor_ClientEntityActor::kuIsMobable);
	EXPECT_EQ(pxInactive->m_fInitialHealth, 80.0f);
	EXPECT_TRUE(Deliver(*pxInactive, Actor_ClientEntityActor::MSG_ACTIVATE));
	EXPECT_TRUE(pxInactive->IsOnUpdateableList());
	Actor_ClientEntityActor* pxActive = First(4002, U::kuIsActive);
	EXPECT_TRUE(pxActive->IsOnUpdateableList());
	EXPECT_EQ(pxActive->m_uFlags, 0u) << "the active bit is not the actor's";

	const auto Targetable = [](const Actor_ClientEntityActor& rxActor) {
		return Vand_ClientEntity_PhysicalObject::s_xTargetList.Find(
				   rxActor.GetGuid(), [&](const Vand_ClientEntity_PhysicalObject& rx) { return &rx == &rxActor; }) != nullptr;
	};
	const struct
	{
		u32 m_eAllegiance;
		bool m_bTargetable;
	} axSides[] = {{VAND_ALLEGIANCE_ENEMY_TYPE_1, true}, {VAND_ALLEGIANCE_ENEMY_TYPE_1, true}, {VAND_ALLEGIANCE_FRIENDLY, false},
				   {VAND_ALLEGIANCE_ENEMY_TYPE_2, true}, {VAND_ALLEGIANCE_PLAYER, false}};
	for (const auto& rxSide : axSides)
	{
		SCOPED_TRACE(rxSide.m_eAllegiance);
		EXPECT_TRUE(Deliver(*pxActive, Actor_ClientEntityActor::MSG_CLIENT_UPDATE, Payload(Update(U::kuIsActive, 0, rxSide.m_eAllegiance))));
		EXPECT_EQ(u32(pxActive->m_eAllegiance), rxSide.m_eAllegiance);
		EXPECT_EQ(Targetable(*pxActive), rxSide.m_bTargetable);
	}
	// An unchanged side leaves the target list alone.
	pxActive->SetTargetable(true);
	EXPECT_TRUE(Deliver(*pxActive, Actor_ClientEntityActor::MSG_CLIENT_UPDATE, Payload(Update(U::kuIsActive, 0, VAND_ALLEGIANCE_PLAYER))));
	EXPECT_TRUE(Targetable(*pxActive));
}

// The first update of a character without a twin makes it by its classification; one too short for
// the record its class's twin starts from (none, or a byte short) makes nothing and is not taken
// care of, so the next whole update makes the twin and sets it up (an inactive one leaves the list).
TEST_F(Vand_ClientActor, OnlyAWholeFirstUpdateMakesACharactersTwin)
{
	typedef Vand_Message_Actor_ClientUpdate U;
	const std::pair<u16, size_t> axClasses[] = {
		{0x8003, sizeof(Vand_Message_NPC_ClientUpdate)},
		{Actor_ClientEntityActor::CLASSIFICATION, sizeof(U)},
		{0x8009, sizeof(Vand_Message_Jorv_ClientUpdate)},
		{0x800A, sizeof(Vand_Message_Tovik_ClientUpdate)},
		{0x800B, sizeof(Vand_Message_Wenn_ClientUpdate)},
		{0x800C, sizeof(Vand_Message_Player_ClientUpdate)},
		{0x800D, sizeof(Vand_Message_Player_ClientUpdate)},
	};
	u32 uFrom = 4100;
	for (const auto& [usClassification, uRecord] : axClasses)
	{
		SCOPED_TRACE(usClassification);
		ASSERT_NE(Vand_Entity_System::s_xClientCreatorsFromUpdate.Get(usClassification), nullptr);
		for (size_t uSize : {size_t(0), uRecord - 1})
		{
			++uFrom;
			EXPECT_FALSE(DeliverClientUpdate(usClassification, uFrom, std::vector<u8>(uSize, 0))) << uSize;
			EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(uFrom), nullptr) << uSize;
		}
	}
	std::vector<u8> aucNPCUpdate = Payload(Update(U::kuCanDie));
	aucNPCUpdate.resize(sizeof(Vand_Message_NPC_ClientUpdate), 0); // the NPC's words, all 0
	EXPECT_TRUE(DeliverClientUpdate(0x8003, uFrom, aucNPCUpdate));
	Vand_ClientActor_NPC* pxNPC = Vand_ClientActor_NPC::FindNPC(uFrom);
	ASSERT_NE(pxNPC, nullptr);
	EXPECT_EQ(pxNPC->m_fInitialHealth, 80.0f);
	EXPECT_FALSE(pxNPC->IsOnUpdateableList()) << "set up from its first update as inactive";
	EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 999u);
}

// 0x8023 starts the lip animation (entry 65, looping, secondary) when the line starts; once the
// line is over the next frame tweens it out over 0.1 s and clears the hash.
TEST_F(Vand_ClientActor, TheLipAnimationRunsWhileTheLinePlays)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	const std::vector<u8> aucLine = Words({Hash_ClientEntityActor("said_later")});
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_DIALOGUE, aucLine));
	EXPECT_EQ(pxActor->m_uDialogueAnimHash, 0u) << "no such event: the line did not start";
	Vand_DialogueTest_MakeEvent("said_later");
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_DIALOGUE, aucLine));
	ASSERT_EQ(pxActor->m_uDialogueAnimHash, Hash_ClientEntityActor("lips"));
	Kelvo_AnimationController_Animation* const* ppxLips =
		pxActor->GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(Hash_ClientEntityActor("lips"), false);
	ASSERT_NE(ppxLips, nullptr);
	Controller* pxLips = *ppxLips;
	EXPECT_TRUE(pxLips->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING));
	EXPECT_EQ(pxLips->m_uParentControllerHash, Kelvo_Animation::kuRootControllerHash);
	EXPECT_EQ(pxActor->GetCurrentAnimationController(), nullptr) << "not the primary";
	pxActor->Update();
	EXPECT_EQ(pxActor->m_uDialogueAnimHash, Hash_ClientEntityActor("lips")) << "still speaking";
	Kelvo_Dialogue_System::StopAll();
	pxActor->Update();
	EXPECT_EQ(pxActor->m_uDialogueAnimHash, 0u);
	const auto* pxOut = dynamic_cast<const Kelvo_AnimationBlend_TweenOut*>(pxLips->m_pxBlendToPreviousController);
	ASSERT_NE(pxOut, nullptr);
	EXPECT_EQ(pxOut->m_fDuration, 0.1f);

	// The hash goes even when the controller has gone already.
	pxActor->m_uDialogueAnimHash = 0xDEAD;
	pxActor->UpdateDialogue();
	EXPECT_EQ(pxActor->m_uDialogueAnimHash, 0u);
}

// The blueprint's client part: the table (a named character's gives the on-model entry 127), the
// model's owner, eyelids linked at their markers with the model's texture index as it was, an
// accessory whose marker is missing deleted at once, the texture by hash (-1 unknown). Only a new,
// non-zero blueprint of an update is applied; an unknown one changes only the hash.
TEST_F(Vand_ClientActor, TheBlueprintSetsTheTableEyelidsAccessoryAndTexture)
{
	typedef Tool_BlueprintChunkWriter BW;
	const u32 uLeft = 0x27A109E9, uRight = 0x96E81723;
	EXPECT_EQ(Hash_ClientEntityActor("Tovik"), 0x0696E3BDu);
	AddRiggedSkin("marked", {uLeft, uRight});
	AddSkin("lid");
	AddSkin("hat");
	Kelvo_AnimTable* pxTovik = Kelvo_AnimTable_System::s_xHandler.AddNewTable(Hash_ClientEntityActor("Tovik"), 128, 1);
	Kelvo_AnimTable* pxPlain = Kelvo_AnimTable_System::s_xHandler.AddNewTable(Hash_ClientEntityActor("Plain"), 128, 1);
	ASSERT_TRUE(pxTovik && pxPlain);
	pxTovik->WriteEntry(0, 127, 0, Hash_ClientEntityActor("wave"));
	pxPlain->WriteEntry(0, 127, 0, Hash_ClientEntityActor("wave"));
	BW::ActorSettings xTovik;
	xTovik.m_xName = "tovik_look";
	xTovik.m_xAnimTable = "Tovik";
	xTovik.m_xSkin = "marked";
	xTovik.m_xAccessorySkin = "hat";
	xTovik.m_xLeftEyelidSkin = xTovik.m_xRightEyelidSkin = "lid";
	xTovik.m_xTexture = "no_such_texture";
	BW::ActorSettings xPlain = xTovik;
	xPlain.m_xName = "plain_look";
	xPlain.m_xAnimTable = "Plain";
	BW::ActorSettings xMissing = xTovik;
	xMissing.m_xName = "missing_table";
	xMissing.m_xAnimTable = "Jorv";
	ASSERT_TRUE(LoadBlueprints({BW::ActorBlueprint(xTovik), BW::ActorBlueprint(xPlain), BW::ActorBlueprint(xMissing)}));

	auto* pxActor = new Actor_ClientEntityActor(4010);
	pxActor->m_bClientControlsShapeSkinAndAnim = true;
	pxActor->SetSkin(Hash_ClientEntityActor("marked"));
	Kelvo_Animation* pxModel = pxActor->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	pxModel->m_iAnimTexID = 7;
	typedef Vand_Message_Actor_ClientUpdate U;
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_CLIENT_UPDATE, Payload(Update(U::kuIsActive, Hash_ClientEntityActor("tovik_look")))));
	EXPECT_EQ(pxActor->m_uActorBlueprintHashID, Hash_ClientEntityActor("tovik_look"));
	EXPECT_EQ(pxActor->m_pxAnimTable, pxTovik);
	EXPECT_EQ(pxActor->m_uOnModelAnimHash, Hash_ClientEntityActor("wave"));
	EXPECT_EQ(pxModel->ParentEntityGuid, 4010u);
	for (int iEyelid : {50000, 50001})
	{
		const Kelvo_AnimationAttachment* pxLid = pxModel->GetAttachmentByID(iEyelid);
		ASSERT_NE(pxLid, nullptr) << iEyelid;
		ASSERT_NE(pxLid->GetAttachedAnimation(), nullptr);
		EXPECT_EQ(pxLid->GetAttachedAnimation()->m_iAnimTexID, 7) << "copied before the texture";
	}
	EXPECT_EQ(pxModel->GetAttachmentByID(50047), nullptr) << "no marker for the accessory";
	EXPECT_TRUE(pxActor->HasActorFlag(Actor_ClientEntityActor::kuHasEyelids));
	EXPECT_EQ(pxModel->m_iAnimTexID, -1);
	EXPECT_TRUE(pxModel->TimersUpdatedBeforeRender);

	// The same blueprint again, or none, is not applied again.
	pxModel->m_iAnimTexID = 3;
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_CLIENT_UPDATE, Payload(Update(U::kuIsActive, Hash_ClientEntityActor("tovik_look")))));
	EXPECT_TRUE(Deliver(*pxActor, Actor_ClientEntityActor::MSG_CLIENT_UPDATE, Payload(Update(U::kuIsActive, 0))));
	EXPECT_EQ(pxModel->m_iAnimTexID, 3);
	EXPECT_EQ(pxActor->m_uActorBlueprintHashID, Hash_ClientEntityActor("tovik_look"));

	pxActor->InitialiseFromBlueprint(Hash_ClientEntityActor("plain_look"));
	EXPECT_EQ(pxActor->m_pxAnimTable, pxPlain);
	EXPECT_EQ(pxActor->m_uOnModelAnimHash, 0u) << "not one of the four characters' tables";
	pxActor->InitialiseFromBlueprint(Hash_ClientEntityActor("missing_table"));
	EXPECT_EQ(pxActor->m_pxAnimTable, nullptr);
	EXPECT_EQ(pxActor->m_uOnModelAnimHash, 0u);
	pxActor->InitialiseFromBlueprint(Hash_ClientEntityActor("unknown"));
	EXPECT_EQ(pxActor->m_uActorBlueprintHashID, Hash_ClientEntityActor("unknown"));
	EXPECT_EQ(pxActor->m_pxAnimTable, nullptr);

	// Without a model nothing is linked.
	auto* pxBare = new Actor_ClientEntityActor(4011);
	pxBare->InitialiseFromBlueprint(Hash_ClientEntityActor("tovik_look"));
	EXPECT_FALSE(pxBare->HasActorFlag(Actor_ClientEntityActor::kuHasEyelids));
	EXPECT_EQ(pxBare->m_pxAnimTable, pxTovik);
}

// A move that publishes the place (m_bUseVelocity clear) or the facing (m_bUseOwnerOri clear) drives
// what the actor reports; otherwise the rendered place and facing stand.
TEST_F(Vand_ClientActor, ACurrentMoveDrivesThePlaceOrFacingItPublishes)
{
	Actor_ClientEntityActor* pxActor = MakeClient();
	const Kelvo_Matrix_3x3 xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0);
	pxActor->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(1, 2, 3), xTurned);
	auto* pxMoves = new RecordingMoves(m_iDeleted);
	pxActor->m_pxMovementSystem = pxMoves;
	pxMoves->m_xMovePosition = Kelvo_Vector_3(7, 8, 9);
	Vand_Move xMove(nullptr, Hash_ClientEntityActor("Vand_Move_Test"));
	const struct
	{
		bool m_bMove, m_bUseVelocity, m_bUseOwnerOri;
		bool m_bMovePlace, m_bMoveFacing;
	} axCases[] = {{false, false, false, false, false}, {true, true, true, false, false}, {true, false, true, true, false},
				   {true, true, false, false, true}};
	for (const auto& rxCase : axCases)
	{
		pxMoves->m_pxCurrentMove = rxCase.m_bMove ? &xMove : nullptr;
		xMove.SetMoveFlag(Vand_Move::kuUseVelocity, rxCase.m_bUseVelocity);
		xMove.SetMoveFlag(Vand_Move::kuUseOwnerOri, rxCase.m_bUseOwnerOri);
		EXPECT_EQ(pxActor->GetCurrentPosition().x, rxCase.m_bMovePlace ? 7.0f : 1.0f);
		EXPECT_EQ(pxActor->GetCurrentOrientation().e13, rxCase.m_bMoveFacing ? 0.0f : 1.0f);
	}
}

// The dazed message goes to the server twin, from the actor, with one byte.
TEST_F(Vand_ClientActor, TheDazedMessageReachesTheServerTwin)
{
	StartNetwork(true, true);
	struct Twin : Kelvo_Entity_Server
	{
		Twin() : Kelvo_Entity_Server(kuActorGuid) { Classification = Actor_ClientEntityActor::CLASSIFICATION; }
		bool HandleMessage(const Kelvo_Message* pxMsg) override
		{
			m_axSeen.push_back({pxMsg->GetMsgID(), pxMsg->GetDataSize(), pxMsg->GetFromGuid(),
								pxMsg->GetDataSize() ? *static_cast<const u8*>(pxMsg->GetData()) : u8(0xFF)});
			return true;
		}
		std::vector<std::tuple<u16, u32, u32, u8>> m_axSeen;
	};
	Twin* pxTwin = new Twin;
	Actor_ClientEntityActor* pxActor = MakeClient();
	pxActor->SendDazedMessage(true);
	pxActor->SendDazedMessage(false);
	Kelvo_Network::Update();
	const std::vector<std::tuple<u16, u32, u32, u8>> axExpected = {{Actor_ClientEntityActor::MSG_DAZED, 1, kuActorGuid, 1},
																   {Actor_ClientEntityActor::MSG_DAZED, 1, kuActorGuid, 0}};
	EXPECT_EQ(pxTwin->m_axSeen, axExpected);
	pxActor->SetBBType(12);
	EXPECT_EQ(u32(pxActor->m_eBoundingBoxType), 12u) << "kept; its extents are index 0";
}

// The halo's template plays at the actor when its skin has fewer than ten bones (the head is bone 9),
// with creation flags 15; the actor keeps no hold of it.
TEST_F(Vand_ClientActor, TheHaloOfASmallSkinIsAtTheActor)
{
	Kelvo_PFX_System::Initialise();
	Tool_ChunkWriter xFile;
	const std::vector<u8> aucHalo = Tool_ParticleTemplateWriter::EffectChunk(0xC3BF40F1, Tool_ParticleTemplateWriter::Effect());
	xFile.Bytes(aucHalo.data(), u32(aucHalo.size()));
	ASSERT_TRUE(m_xDisc.LoadChunkFile("halo.klv", xFile.Terminator().Data()));
	Actor_ClientEntityActor* pxActor = MakeClient(); // the rig's five bones
	pxActor->Kelvo_Entity_Renderable::TeleportTo(Kelvo_Vector_3(1, 2, 3), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	pxActor->PlayHaloPFX();
	ASSERT_EQ(Kelvo_PFX_System::s_xHandler.m_uNumEffects, 1u);
	const auto* pxHalo = static_cast<const Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.m_ppxEffects[0]);
	ASSERT_NE(pxHalo->m_pxTemplate, nullptr);
	EXPECT_EQ(pxHalo->m_pxTemplate, Kelvo_PFX_System::GetEffectTempByHash(0xC3BF40F1u));
	EXPECT_EQ(pxHalo->m_usPFXFlags & ~Kelvo_PFX_Effect::kusEntityEffect, 15) << "the creation flags";
	EXPECT_EQ(pxHalo->m_xPosition, Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(pxActor->m_uShadowPFXID, 0u);
	Kelvo_PFX_System::Shutdown();
}
