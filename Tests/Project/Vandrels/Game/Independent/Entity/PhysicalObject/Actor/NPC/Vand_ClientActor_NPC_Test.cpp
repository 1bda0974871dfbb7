// The NPC's client half over a real body model (with the hand marker), item models loaded under the
// item hashes and a table whose rows each play a clip of their own: the move set and its knockdown
// chain, the flinch sound, the item tables, the carried-item rules in and outside the mob (a failed
// model tried again), the code animation flags with an item in hand, the idle fidget, and a granted use.
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientActor_NPC NPC;
typedef Tool_HierarchyWriter NPCCliH;
constexpr u32 kuNPCCliGuid = 4800;
constexpr u32 kuNPCCliRows = 128;
const char* const kszNPCCliBody = "npc_test_body";
const char* const kszNPCCliTable = "npc_test_table";

// kuMobClub is a club that mob members swap; kuClub one they keep whatever is asked.
constexpr u32 kuClub = 0x889D1DDB, kuMobClub = 0x002EA4B6, kuPitchfork = 0x20783002, kuHammer = 0xB7021AC6, kuSaw = 0x0001BBE9;
constexpr u32 kuGun = 0x00019140, kuOddGun = 0x05DE3A12, kuRock = 0xC97840A1;
constexpr u32 kuUnloadedClub = 0xD51E8E88; // a club whose model is not on the disc
const std::vector<u32> kauNPCCliItemSkins = {kuClub, kuMobClub, kuPitchfork, kuHammer, kuSaw, kuGun, kuOddGun, kuRock};

std::string NPCCliClipName(u32 uRow) { return "npc_row_" + std::to_string(uRow); }
u32 NPCCliClip(u32 uRow) { return Kelvo_GetHashID(NPCCliClipName(uRow).c_str()); }

class Vand_NPCClient : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		Tool_ChunkWriter xFile;
		NPCCliH::Skin xBody;
		xBody.m_xName = kszNPCCliBody;
		xBody.m_axBones = {NPCCliH::Bone{}};
		NPCCliH::WriteSkin(xFile, xBody);
		NPCCliH::Marker xHand;
		xHand.m_iBone = 0;
		xHand.m_xName = NPCCliH::NameWithHash("h_", NPC::kuItemMarker);
		NPCCliH::WriteMarkerPoints(xFile, kszNPCCliBody, {xHand});
		for (u32 uItem : kauNPCCliItemSkins)
		{
			NPCCliH::Skin xItem;
			xItem.m_xName = NPCCliH::NameWithHash("i_", uItem);
			xItem.m_axBones = {NPCCliH::Bone{}};
			NPCCliH::WriteSkin(xFile, xItem);
		}
		// Every row plays a half-second clip of its own.
		Tool_AnimTableWriter::Page xPage;
		xPage.m_iPrimaryStates = s32(kuNPCCliRows);
		xPage.m_iSecondaryStates = 1;
		xPage.m_auHashes.assign(kuNPCCliRows, 0);
		for (u32 uRow = 0; uRow < kuNPCCliRows; ++uRow)
		{
			xPage.m_auHashes[uRow] = NPCCliClip(uRow);
			NPCCliH::Anim xClip;
			xClip.m_xName = NPCCliClipName(uRow);
			xClip.m_fDuration = 0.5f;
			xClip.m_axTracks = {NPCCliH::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
			NPCCliH::WriteAnim(xFile, 14, xClip);
		}
		Tool_AnimTableWriter::WriteATEX(xFile, 1, Kelvo_GetHashID(kszNPCCliTable), xPage.m_iPrimaryStates, 1, {xPage});
		m_xLoad.Load(xFile);
		ASSERT_EQ(m_xLoad.LoadLog(), "");
		m_fSavedChance = NPC::s_fAlternateAnimChance;
		m_fSavedLocalTime = Kelvo_Timers::s_fLocalScaledTime;
	}
	void TearDown() override
	{
		m_pxNPC.reset();
		NPC::s_fAlternateAnimChance = m_fSavedChance;
		Kelvo_Timers::s_fLocalScaledTime = m_fSavedLocalTime;
		Kelvo_Sound_Event_Storage::Reset();
		Vand_ActorTest::TearDown();
		Kelvo_AnimTable_System::Reset();
	}

	// An NPC in the test body with the table, its items and mob state as given.
	NPC& MakeNPC(u32 uWeapon, u32 uRanged = 0, u32 uTool = 0, bool bMobable = false, bool bInMob = false)
	{
		m_pxNPC = std::make_unique<NPC>(kuNPCCliGuid);
		m_pxNPC->SetSkin(Kelvo_GetHashID(kszNPCCliBody));
		m_pxNPC->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(kszNPCCliTable));
		m_pxNPC->m_uWeapon = uWeapon;
		m_pxNPC->m_uRangedWeapon = uRanged;
		m_pxNPC->m_uTool = uTool;
		m_pxNPC->SetActorFlag(NPC::kuIsMobable, bMobable);
		m_pxNPC->SetActorFlag(NPC::kuIsInMob, bInMob);
		EXPECT_NE(m_pxNPC->GetModelAnimation(), nullptr);
		return *m_pxNPC;
	}
	void Requests(u32 uFlags) { m_pxNPC->m_uNPCFlags = uFlags; }
	// The row of the current primary clip, or -1.
	int CurrentRow() const
	{
		const Kelvo_AnimationController_Animation* pxCurrent = m_pxNPC->GetCurrentAnimationController();
		for (u32 uRow = 0; pxCurrent && uRow < kuNPCCliRows; ++uRow)
			if (pxCurrent->m_uAnimationHash == NPCCliClip(uRow))
				return int(uRow);
		return -1;
	}
	// The carried item when it hangs on the hand marker under its link id; 0 when empty-handed, ~0 when
	// carried but not hung.
	u32 Hung() const
	{
		if (!m_pxNPC->m_pxWeaponAnimation)
			return 0;
		const Kelvo_AnimationAttachment* pxLink = m_pxNPC->GetModelAnimation()->GetAttachmentByID(NPC::kiItemLinkID);
		return pxLink && pxLink->GetAttachedAnimation() == m_pxNPC->m_pxWeaponAnimation ? m_pxNPC->GetCarriedItem() : ~0u;
	}
	// Whether a clip of the row plays (primary or not).
	bool Playing(u32 uRow) const
	{
		bool bFound = false;
		m_pxNPC->GetModelAnimation()->m_xControllerAnimationContainer.Traverse([&](u32, Kelvo_AnimationController_Animation** ppx) {
			bFound = bFound || ((*ppx)->m_uAnimationHash == NPCCliClip(uRow) && !(*ppx)->IsFinished());
		});
		return bFound;
	}
	// A current move (owned by the movement system).
	void SetMove()
	{
		auto* pxMove = new Vand_Move(m_pxNPC->m_pxMovementSystem, Kelvo_GetHashID("npc_test_move"));
		m_pxNPC->m_pxMovementSystem->m_pxCurrentMove = pxMove;
	}

	Test_HierarchyLoad m_xLoad;
	std::unique_ptr<NPC> m_pxNPC;
	f32 m_fSavedChance = 0.5f, m_fSavedLocalTime = 0.0f;
};
} // namespace

// The punch, the hit reactions, the knockdown moves, the death volume, the stun, the server-ordered
// animation, the dash attack and the mob's attack and build, filed by their class names; the heavy flinch leads down the
// knockdown chain. The flinch sound reaches all three flinches (none for a hash without an event).
TEST_F(Vand_NPCClient, HasTheMoveSetAndGivesTheFlinchSound)
{
	NPC& rxNPC = MakeNPC(0);
	EXPECT_EQ(rxNPC.GetClassification(), 0x8003);
	EXPECT_EQ(NPC::FindNPC(kuNPCCliGuid), &rxNPC);
	EXPECT_TRUE(rxNPC.IsOnUpdateableList());
	const Vand_Movement_System& rxMoves = *rxNPC.GetMovementSystem();
	const char* const aszMoves[] = {"Vand_NPC_Move_Punch",		 "Vand_Move_LightFlinch",		"Vand_Move_MediumFlinch",
									"Vand_Move_HeavyFlinch",	 "Vand_Move_KnockdownLand",		"Vand_Move_KnockdownDazed",
									"Vand_Move_KnockdownGetUp",	 "Vand_Move_DeathVolume",		"Vand_NPC_Move_Stunned",
									"Vand_NPC_Move_Play_Anim",	 "Vand_NPC_Move_DashAttackCharge", "Vand_NPC_Move_DashAttackRun",
									"Vand_NPC_Move_DashAttackHit", "Vand_NPC_Move_DashAttackMiss", "Vand_NPC_Move_MobAttack",
									"Vand_NPC_Move_MobBuild"};
	for (const char* szMove : aszMoves)
		EXPECT_NE(rxMoves.GetMove(Kelvo_GetHashID(szMove)), nullptr) << szMove;
	const char* const aszChain[] = {"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand", "Vand_Move_KnockdownDazed",
									"Vand_Move_KnockdownGetUp"};
	for (int i = 0; i < 3; ++i)
	{
		const Vand_Move* pxMove = rxMoves.GetMove(Kelvo_GetHashID(aszChain[i]));
		ASSERT_EQ(pxMove->GetNextMoveCount(), 1u) << aszChain[i];
		EXPECT_EQ(pxMove->GetNextMove(0), rxMoves.GetMove(Kelvo_GetHashID(aszChain[i + 1]))) << aszChain[i];
	}

	constexpr u32 kuPain = 0x0AD6EC98;
	auto* pxEvent = new Kelvo_Sound_Event("npc_pain");
	pxEvent->m_uHashID = kuPain;
	Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxEvent);
	const auto Sound = [&](const char* szMove) {
		return static_cast<const Vand_Move_Flinch*>(rxMoves.GetMove(Kelvo_GetHashID(szMove)))->m_pxSoundEvent;
	};
	rxNPC.SetFlinchSoundEventHashID(kuPain);
	for (const char* szMove : {"Vand_Move_LightFlinch", "Vand_Move_MediumFlinch", "Vand_Move_HeavyFlinch"})
		EXPECT_EQ(Sound(szMove), Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(kuPain)) << szMove;
	rxNPC.SetFlinchSoundEventHashID(0x12345678);
	EXPECT_EQ(Sound("Vand_Move_HeavyFlinch"), nullptr);
}

// From idle: the punch on a punch request (taking it), the stun while the stun time runs, the server's
// animation on code flag 0x80 with its name, the mob attack on the swing's flag 0x20 and the build on
// 0x40, each with its slot's entry; nothing without a request.
TEST_F(Vand_NPCClient, ThePunchStunAndOrderedAnimationStartFromIdle)
{
	const struct
	{
		const char* m_szMove;
		bool m_bPunch;
		f32 m_fStun;
		u32 m_uCodeFlags, m_uAnimToPlay, m_uAnim;
	} axCases[] = {{"Vand_NPC_Move_Punch", true, 0.0f, 0, 0, 30},
				   {"Vand_NPC_Move_Stunned", false, 2.0f, 0, 0, 40},
				   {"Vand_NPC_Move_Play_Anim", false, 0.0f, 0x80, NPCCliClip(5), NPCCliClip(5)},
				   {"Vand_NPC_Move_MobAttack", false, 0.0f, 0x20, 0, 78},
				   {"Vand_NPC_Move_MobBuild", false, 0.0f, 0x40, 0, 82},
				   {nullptr, false, 0.0f, 0x80, 0, 0}};
	NPC::s_fAlternateAnimChance = -1.0f;
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szMove ? rxCase.m_szMove : "none");
		NPC& rxNPC = MakeNPC(kuPitchfork, 0, kuSaw);
		rxNPC.RequestPunch(rxCase.m_bPunch);
		rxNPC.m_fStunTimer = rxCase.m_fStun;
		rxNPC.m_uCodeAnimFlags = rxCase.m_uCodeFlags;
		rxNPC.m_uAnimToPlay = rxCase.m_uAnimToPlay;
		rxNPC.m_pxMovementSystem->Update();
		const Vand_Move* pxMove = rxNPC.GetMovementSystem()->GetCurrentMove();
		EXPECT_EQ(pxMove ? pxMove->GetHash() : 0u, rxCase.m_szMove ? Kelvo_GetHashID(rxCase.m_szMove) : 0u);
		if (pxMove)
		{
			EXPECT_EQ(pxMove->m_uAnimID, rxCase.m_uAnim);
		}
		EXPECT_FALSE(rxNPC.IsPunchRequested());
	}
}

TEST_F(Vand_NPCClient, TellsTheKindOfAnItemByItsHash)
{
	const NPC& rxNPC = MakeNPC(0);
	const std::pair<u32, NPC::WeaponType> axCases[] = {
		{0x889D1DDB, NPC::WT_CLUB},		 {0x0661321F, NPC::WT_CLUB},   {0x0033375F, NPC::WT_GUN},
		{0x37720A91, NPC::WT_GUN},		 {0x05DE3A12, NPC::WT_GUN},	   {0xCA2B18A3, NPC::WT_PITCHFORK},
		{0x20783002, NPC::WT_PITCHFORK}, {0x17862B6D, NPC::WT_ROCK},   {0xB7021AC6, NPC::WT_HAMMER},
		{0x0001BBE9, NPC::WT_SAW},		 {0, NPC::WT_UNKNOWN},		   {0x0001BBEA, NPC::WT_UNKNOWN},
	};
	for (const auto& [uHash, eType] : axCases)
		EXPECT_EQ(rxNPC.GetWeaponType(uHash), eType) << std::hex << uHash;
}

// Each slot's entry by the item's kind, the alternatives taken always (chance 1) and never (chance
// below 0); 11 and above give 0. The skins: the hand weapon's for a club or pitchfork, the ranged
// weapon's for a gun or rock, the tool's for a hammer or saw.
TEST_F(Vand_NPCClient, PicksTheEntryAndSkinForTheSlotsItem)
{
	NPC& rxNPC = MakeNPC(0);
	struct Case
	{
		u32 m_uWeapon, m_uRanged, m_uTool;
		u32 m_auAlternative[12];
		u32 m_auPlain[12];
	};
	const Case axCases[] = {
		{kuClub, kuRock, kuSaw, {93, 97, 88, 89, 92, 86, 102, 105, 79, 110, 82, 0}, {93, 97, 88, 89, 92, 86, 98, 101, 77, 110, 82, 0}},
		{kuPitchfork, kuGun, kuHammer, {96, 95, 87, 91, 90, 85, 104, 103, 80, 111, 81, 0}, {96, 95, 87, 91, 90, 85, 100, 99, 78, 111, 81, 0}},
		{kuHammer, kuClub, kuClub, {93, 95, 87, 89, 90, 85, 98, 99, 77, 111, 81, 0}, {93, 95, 87, 89, 90, 85, 98, 99, 77, 111, 81, 0}},
	};
	for (const Case& rxCase : axCases)
	{
		rxNPC.m_uWeapon = rxCase.m_uWeapon;
		rxNPC.m_uRangedWeapon = rxCase.m_uRanged;
		rxNPC.m_uTool = rxCase.m_uTool;
		for (u32 uType = 0; uType < 12; ++uType)
		{
			SCOPED_TRACE(testing::Message() << std::hex << rxCase.m_uWeapon << " type " << std::dec << uType);
			NPC::s_fAlternateAnimChance = 1.0f;
			EXPECT_EQ(rxNPC.GetAnimIDForWeapon(uType), rxCase.m_auAlternative[uType]);
			NPC::s_fAlternateAnimChance = -1.0f;
			EXPECT_EQ(rxNPC.GetAnimIDForWeapon(uType), rxCase.m_auPlain[uType]);
		}
	}
	rxNPC.m_uWeapon = kuPitchfork;
	rxNPC.m_uRangedWeapon = kuGun;
	rxNPC.m_uTool = kuSaw;
	const u32 auSkins[] = {kuPitchfork, kuGun, kuSaw, kuPitchfork, kuGun, kuSaw, kuPitchfork, kuGun, kuPitchfork, kuGun, kuSaw, 0};
	for (u32 uType = 0; uType < 12; ++uType)
		EXPECT_EQ(rxNPC.GetSkinIDForWeapon(uType), auSkins[uType]) << uType;
	rxNPC.m_uWeapon = kuHammer; // not a hand weapon with a model
	rxNPC.m_uRangedWeapon = kuClub;
	rxNPC.m_uTool = kuGun;
	for (u32 uType = 0; uType < 11; ++uType)
		EXPECT_EQ(rxNPC.GetSkinIDForWeapon(uType), 0u) << uType;
}

// A mob member takes out its club; asked to build it puts the club away and takes out its hammer in the
// same frame; when building stops it takes its club back; asked for a ranged attack, its gun. Outside
// the mob it carries nothing, putting away what it held.
TEST_F(Vand_NPCClient, AMobMemberSwapsItsItemAsTheRequestsChange)
{
	NPC& rxNPC = MakeNPC(kuMobClub, kuGun, kuHammer, true, true);
	rxNPC.Update();
	EXPECT_EQ(Hung(), kuMobClub);
	EXPECT_EQ(CurrentRow(), 93) << "the club taken out";
	rxNPC.Update();
	EXPECT_EQ(Hung(), kuMobClub) << "kept across frames";

	const struct
	{
		u32 m_uRequests, m_uItem;
		int m_iRow;
	} axSteps[] = {
		{NPC::kuMobBuildRequested, kuHammer, 87},
		{0, kuMobClub, 93},
		{NPC::kuMobRangedAttackRequested, kuGun, 95},
		{NPC::kuMobAttackRequested, kuMobClub, 93},
		{NPC::kuMobBuildRequested | NPC::kuMobRangedAttackRequested, kuHammer, 87},
	};
	for (const auto& rxStep : axSteps)
	{
		SCOPED_TRACE(testing::Message() << std::hex << rxStep.m_uRequests);
		Requests(rxStep.m_uRequests);
		rxNPC.Update();
		EXPECT_EQ(Hung(), rxStep.m_uItem);
		EXPECT_EQ(CurrentRow(), rxStep.m_iRow);
	}

	// Out of the mob with the hammer: put away by the slot its ranged weapon picks (90).
	rxNPC.SetActorFlag(NPC::kuIsInMob, false);
	SetMove();
	rxNPC.Update();
	EXPECT_EQ(Hung(), 0u);
	EXPECT_EQ(rxNPC.m_pxMovementSystem->GetCurrentMove(), nullptr) << "the move aborted for the swap";
	EXPECT_EQ(CurrentRow(), 90);
	EXPECT_EQ(rxNPC.GetModelAnimation()->GetAttachmentByID(NPC::kiItemLinkID), nullptr);
	rxNPC.Update();
	EXPECT_EQ(Hung(), 0u);
}

// A mob member holding an item in none of the swap lists (the gun 0x05DE3A12, a club other than the
// six) keeps it whatever is asked.
TEST_F(Vand_NPCClient, AnItemOutsideTheSwapListsStays)
{
	NPC& rxNPC = MakeNPC(kuClub, kuOddGun, kuHammer, true, true);
	Requests(NPC::kuMobRangedAttackRequested);
	rxNPC.Update();
	ASSERT_EQ(Hung(), kuOddGun);
	for (u32 uRequests : {0u, NPC::kuMobBuildRequested, NPC::kuMobAttackRequested})
	{
		Requests(uRequests);
		rxNPC.Update();
		EXPECT_EQ(Hung(), kuOddGun) << std::hex << uRequests;
	}
	NPC& rxClubber = MakeNPC(kuClub, kuGun, kuHammer, true, true);
	rxClubber.Update();
	ASSERT_EQ(Hung(), kuClub);
	Requests(NPC::kuMobBuildRequested);
	rxClubber.Update();
	EXPECT_EQ(Hung(), kuClub);
}

// Outside the lists an NPC with both weapons carries the ranged one, and one with a hand weapon only
// that; one with only a tool carries nothing. A model that cannot be made leaves it empty-handed
// and playing nothing, and is tried again each frame until it can be.
TEST_F(Vand_NPCClient, OutsideTheMobItCarriesItsRangedWeaponFirst)
{
	const struct
	{
		u32 m_uWeapon, m_uRanged, m_uTool, m_uItem;
		int m_iRow;
	} axCases[] = {{kuClub, kuRock, 0, kuRock, 97}, {kuPitchfork, 0, 0, kuPitchfork, 96}, {0, 0, kuSaw, 0, -1}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << rxCase.m_uWeapon << " " << rxCase.m_uRanged);
		NPC& rxNPC = MakeNPC(rxCase.m_uWeapon, rxCase.m_uRanged, rxCase.m_uTool);
		rxNPC.Update();
		EXPECT_EQ(Hung(), rxCase.m_uItem);
		EXPECT_EQ(CurrentRow(), rxCase.m_iRow);
	}

	NPC& rxNPC = MakeNPC(kuUnloadedClub);
	for (int i = 0; i < 2; ++i)
	{
		rxNPC.Update();
		EXPECT_EQ(rxNPC.m_pxWeaponAnimation, nullptr);
		EXPECT_EQ(CurrentRow(), -1);
	}
	Tool_ChunkWriter xFile;
	NPCCliH::Skin xItem;
	xItem.m_xName = NPCCliH::NameWithHash("u_", kuUnloadedClub);
	xItem.m_axBones = {NPCCliH::Bone{}};
	NPCCliH::WriteSkin(xFile, xItem);
	m_xLoad.Load(xFile);
	rxNPC.Update();
	EXPECT_EQ(Hung(), kuUnloadedClub);
	EXPECT_EQ(CurrentRow(), 93);
}

// With an item in hand the attack flags play the item's attacks (0x4 over 0x8), the other flags in
// their order, and 0x10 the idle fidget once 3 s have passed since the last; nothing while a move
// runs. Empty-handed the actor's own code flag entries play.
TEST_F(Vand_NPCClient, TheCodeFlagsPlayTheCarriedItemsEntries)
{
	NPC::s_fAlternateAnimChance = -1.0f;
	NPC& rxNPC = MakeNPC(kuClub, 0, kuHammer);
	rxNPC.Update();
	ASSERT_EQ(Hung(), kuClub);
	const struct
	{
		u32 m_uFlags;
		int m_iRow;
	} axCases[] = {{0x4 | 0x8, 113}, {0x8, 117}, {0x200 | 0x400 | 0x1, 74}, {0x400 | 0x2, 73}, {0x1 | 0x800, 29},
				   {0x800 | 0x2, 75},  {0x4 | 0x200, 113}, {0x2, 0}};
	for (const auto& rxCase : axCases)
	{
		rxNPC.m_uCodeAnimFlags = rxCase.m_uFlags;
		rxNPC.UpdateCodeAnimFlagEvents();
		EXPECT_EQ(CurrentRow(), rxCase.m_iRow) << std::hex << rxCase.m_uFlags;
	}
	SetMove();
	rxNPC.m_uCodeAnimFlags = 0x4;
	rxNPC.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 0) << "nothing while a move runs";
	rxNPC.m_pxMovementSystem->m_pxCurrentMove = nullptr;

	rxNPC.m_uCodeAnimFlags = 0x10;
	Kelvo_Timers::s_fLocalScaledTime = 2.9f;
	rxNPC.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 0) << "not yet 3 s";
	Kelvo_Timers::s_fLocalScaledTime = 3.0f;
	rxNPC.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 98);
	EXPECT_EQ(rxNPC.m_fIdleTimer, 3.0f);
	rxNPC.m_uCodeAnimFlags = 0x2;
	rxNPC.UpdateCodeAnimFlagEvents();
	rxNPC.m_uCodeAnimFlags = 0x10;
	Kelvo_Timers::s_fLocalScaledTime = 5.9f;
	rxNPC.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 0) << "the next fidget 3 s after the last";

	// In the mob with a ranged attack asked for, the ranged fidget.
	NPC& rxRanged = MakeNPC(kuClub, kuRock, 0, true, true);
	Requests(NPC::kuMobRangedAttackRequested);
	rxRanged.Update();
	ASSERT_EQ(Hung(), kuRock);
	rxRanged.m_uCodeAnimFlags = 0x10;
	Kelvo_Timers::s_fLocalScaledTime = 10.0f;
	rxRanged.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 101);
	rxRanged.m_uCodeAnimFlags = 0x4;
	rxRanged.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 116) << "the rock's attack";

	// Empty-handed: the actor's table (0x4 plays entry 12).
	NPC& rxEmpty = MakeNPC(0);
	rxEmpty.m_uCodeAnimFlags = 0x4;
	rxEmpty.UpdateCodeAnimFlagEvents();
	EXPECT_EQ(CurrentRow(), 12);
}

// A use the server granted plays the object's use animation (entry 124) over the current one, once:
// the request and the object are spent, and the carried item waits for the next frame. A use of no
// object (999) plays nothing.
TEST_F(Vand_NPCClient, AGrantedUsePlaysTheObjectsUseAnimationOnce)
{
	Vand_ClientEntity_UsableObject xLever(4900);
	NPC& rxNPC = MakeNPC(kuPitchfork);
	rxNPC.SetActorFlag(NPC::kuUseRequested, true);
	rxNPC.m_uUseGuid = 4900;
	rxNPC.Update();
	EXPECT_TRUE(Playing(Vand_ClientEntity_UsableObject::kuUseAnim));
	EXPECT_EQ(CurrentRow(), -1) << "not the primary animation";
	EXPECT_FALSE(rxNPC.HasActorFlag(NPC::kuUseRequested));
	EXPECT_EQ(rxNPC.m_uUseGuid, 999u);
	EXPECT_EQ(rxNPC.m_pxWeaponAnimation, nullptr) << "the item waits a frame";
	rxNPC.Update();
	EXPECT_EQ(Hung(), kuPitchfork);

	NPC& rxNobody = MakeNPC(0);
	rxNobody.SetActorFlag(NPC::kuUseRequested, true);
	rxNobody.Update();
	EXPECT_FALSE(Playing(Vand_ClientEntity_UsableObject::kuUseAnim));
	EXPECT_FALSE(rxNobody.HasActorFlag(NPC::kuUseRequested));
}
