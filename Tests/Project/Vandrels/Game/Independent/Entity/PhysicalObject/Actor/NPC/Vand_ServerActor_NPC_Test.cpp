// A non-player character's server half over the real message layer: its construction and lists, the
// companion lookup, the attack at the hit frame, the damage it takes (the mob's first knock-down,
// hypnosis), its death with its power drops, its lines on Tovik's ball and Jorv's costume, the body
// kind message, whether a player may switch to it, and joining the mob.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Support/Test_Console.h"

namespace
{
typedef Vand_ServerActor_NPC NPC_ServerActorNPC;
typedef Kelvo_Vector_3 V;

class Vand_ServerNPC : public Vand_ActorTest
{
protected:
	// An active character of the type at the place with health 100 and a body, its own brain.
	static NPC_ServerActorNPC* MakeNPC(u32 uGuid, VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE_GENERIC_ACTOR, const V& xAt = {0, 0, 0})
	{
		auto* pxNPC = new NPC_ServerActorNPC(uGuid, -1);
		SetUpActor(*pxNPC, eType, xAt, true);
		return pxNPC;
	}
	static std::vector<Vand_ServerEntity_PickupObject*> Pickups()
	{
		std::vector<Vand_ServerEntity_PickupObject*> apxPickups;
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_PickupObject> xIt(Vand_ServerEntity_PickupObject::s_xList); !xIt.Done(); xIt.Next())
			apxPickups.push_back(xIt.GetCurrent());
		return apxPickups;
	}
	static bool Listed(const Kelvo_Hashed_List<NPC_ServerActorNPC>& rxList, const NPC_ServerActorNPC* pxNPC)
	{
		return rxList.Find(pxNPC->GetGuid(), [pxNPC](const NPC_ServerActorNPC& rx) { return &rx == pxNPC; }) != nullptr;
	}
	static std::vector<u8> AnimFlags(u32 uFlags) { return Words({uFlags}); }
};
} // namespace

// Made with its own started brain, an actor body that does not push other characters and may stand on
// floors its kind otherwise passes over, the animation table 0x22CCB979, in the list of all and among
// those that are not companions; gone from every list when deleted.
TEST_F(Vand_ServerNPC, ConstructionListsAndSetsUpTheBody)
{
	NPC_ServerActorNPC* pxNPC = MakeNPC(300);
	EXPECT_EQ(pxNPC->GetClassification(), 0x8003);
	EXPECT_EQ(pxNPC->m_uAnimTableHashID, 0x22CCB979u);
	ASSERT_NE(pxNPC->m_pxBrain, nullptr);
	EXPECT_TRUE(pxNPC->m_pxBrain->IsActive());
	ASSERT_NE(pxNPC->m_pxDynamicObject, nullptr);
	EXPECT_EQ(pxNPC->m_pxDynamicObject->GetFlagsOfPolysToIgnore() & 0x4000, 0);
	EXPECT_EQ(pxNPC->m_fSecondsSpentInKnockdown, 10.0f);
	EXPECT_EQ(pxNPC->m_ePreHypnoAllegiance, u32(VAND_ALLEGIANCE_CIVILIAN));
	EXPECT_TRUE(Listed(NPC_ServerActorNPC::s_xList, pxNPC));
	EXPECT_TRUE(Listed(NPC_ServerActorNPC::s_xNotBuddies, pxNPC));
	EXPECT_FALSE(Listed(NPC_ServerActorNPC::s_xBuddies, pxNPC));
	EXPECT_EQ(NPC_ServerActorNPC::FindEntity(300), pxNPC);
	delete pxNPC;
	EXPECT_EQ(NPC_ServerActorNPC::s_xList.Find(300), nullptr);
	EXPECT_EQ(NPC_ServerActorNPC::s_xNotBuddies.Find(300), nullptr);
}

// Meta GUIDs 2010 to 2013 stand for character types 1 to 4 among the companions only; 2009 and 2014
// name nobody.
TEST_F(Vand_ServerNPC, CompanionsAreFoundByMetaGuid)
{
	NPC_ServerActorNPC* apxBuddies[] = {MakeNPC(301, VAND_CHARACTER_TYPE_TOVIK), MakeNPC(302, VAND_CHARACTER_TYPE_WENN),
						 MakeNPC(303, VAND_CHARACTER_TYPE_HALDA)};
	for (NPC_ServerActorNPC* pxBuddy : apxBuddies)
	{
		NPC_ServerActorNPC::s_xNotBuddies.Remove(pxBuddy);
		NPC_ServerActorNPC::s_xBuddies.Add(pxBuddy);
	}
	MakeNPC(304, VAND_CHARACTER_TYPE_JORV); // not a companion
	const struct
	{
		u32 m_uMeta;
		NPC_ServerActorNPC* m_pxFound;
	} axCases[] = {{2009, nullptr}, {2010, apxBuddies[0]}, {2011, nullptr}, {2012, apxBuddies[1]}, {2013, apxBuddies[2]}, {2014, nullptr}};
	for (const auto& c : axCases)
		EXPECT_EQ(NPC_ServerActorNPC::FindBuddyForMetaGUID(c.m_uMeta), c.m_pxFound) << c.m_uMeta;
}

// The hit frame (0x803D with flag 0x20) attacks the brain's target: an object that is no character
// takes the mob's 30 straight; a hostile character in reach takes the melee weapon's damage, with the
// hit sound; out of reach nothing. Other flags go to the actor unhandled, and a missing payload too.
TEST_F(Vand_ServerNPC, TheHitFrameStrikesTheBrainsTarget)
{
	NPC_ServerActorNPC* pxNPC = MakeNPC(310);
	pxNPC->m_axWeaponData[NPC_ServerActorNPC::WEAPON_MELEE].m_fDamageDone = 12.0f;
	pxNPC->m_aeAllegianceReaction[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxNPC);
	auto* pxCrate = new Vand_PhysicalObjectTest_Object(311);
	pxCrate->SetUpHealth(100.0f, 100.0f);
	Vand_ServerEntity_Actor* pxNear = MakeActor(312, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 1.5f));
	Vand_ServerEntity_Actor* pxFar = MakeActor(313, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 6.0f));
	for (Vand_ServerEntity_Actor* pxActor : {pxNear, pxFar})
		pxActor->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;

	pxNPC->m_pxBrain->m_uCurrentTargetGuid = 311;
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x21)));
	ASSERT_EQ(pxCrate->m_axDamage.size(), 1u);
	EXPECT_EQ(f32(pxCrate->m_axDamage[0].m_fDamage), 30.0f);
	EXPECT_EQ(u32(pxCrate->m_axDamage[0].m_eType), u32(VAND_DT_MOB));
	EXPECT_EQ(u32(pxCrate->m_axDamage[0].m_uSourceEntity), 310u);

	pxNPC->m_pxBrain->m_uCurrentTargetGuid = 312;
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x20)));
	EXPECT_EQ(pxNear->m_fHealth, 88.0f);
	EXPECT_EQ(pxTwin->Count(0x804F), 1) << "the hit sound";
	pxNPC->m_pxBrain->m_uCurrentTargetGuid = 313;
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x20)));
	EXPECT_EQ(pxFar->m_fHealth, 100.0f);
	EXPECT_EQ(pxTwin->Count(0x804F), 1);

	pxNPC->m_pxBrain->m_uCurrentTargetGuid = 311;
	EXPECT_FALSE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x1F)));
	EXPECT_FALSE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED));
	EXPECT_EQ(pxCrate->m_axDamage.size(), 1u) << "only the hit flag strikes";
}

// A mob member's first knock-down fires event 10133, for this and every later knock-down of any member
// never again; it finishes what its brain was doing and takes the knock-down time the console gives.
// A blow that leaves it standing fires nothing.
TEST_F(Vand_ServerNPC, OnlyTheFirstKnockDownOfAnyMobMemberFiresItsEvent)
{
	const bool bSaved = NPC_ServerActorNPC::s_bMobMemberKnockedDownOnce;
	NPC_ServerActorNPC::s_bMobMemberKnockedDownOnce = false;
	AddBlocks(2);
	NPC_ServerActorNPC* apxMembers[2] = {MakeNPC(320), MakeNPC(321)};
	for (NPC_ServerActorNPC* pxMember : apxMembers)
	{
		Vand_PhysicalObjectTest_Object::SetEventsOf(*pxMember, {{10133, 1}});
		pxMember->SetIsInMob(true);
		pxMember->SetChunkedFlag(NPC_ServerActorNPC::kuCanDie, false);
	}
	NPC_ServerActorNPC::s_fSecondsSpentInKnockdown = 4.0f;

	Vand_Msg_Damage xSmall = Blow(10.0f);
	apxMembers[0]->TakeDamageByMessage(&xSmall);
	EXPECT_TRUE(Fired().empty());
	EXPECT_EQ(apxMembers[0]->m_fSecondsSpentInKnockdown, 10.0f);
	Vand_Msg_Damage xFell = Blow(200.0f);
	apxMembers[0]->TakeDamageByMessage(&xFell);
	EXPECT_EQ(Fired(), std::vector<u16>{1});
	EXPECT_EQ(apxMembers[0]->m_fSecondsSpentInKnockdown, 4.0f);
	EXPECT_TRUE(NPC_ServerActorNPC::s_bMobMemberKnockedDownOnce);
	Clear();
	apxMembers[1]->TakeDamageByMessage(&xFell);
	EXPECT_TRUE(Fired().empty()) << "once while the program runs";
	EXPECT_EQ(apxMembers[1]->m_fSecondsSpentInKnockdown, 4.0f);

	NPC_ServerActorNPC::s_fSecondsSpentInKnockdown = 10.0f;
	NPC_ServerActorNPC::s_bMobMemberKnockedDownOnce = bSaved;
}

// A hypnotic blow from Wenn turns the character to her side until s_fHynosisTimer seconds pass without
// another; a later hypnotic blow that does no damage extends it, one that does damage does not. From a
// source that is not Wenn the flag comes and goes and the side never changes.
TEST_F(Vand_ServerNPC, HypnosisTakesWennsSideForItsTime)
{
	auto* pxWenn = new Vand_ServerEntity_Wenn(330);
	SetUpActor(*pxWenn, VAND_CHARACTER_TYPE_WENN, V(5, 0, 0), false);
	pxWenn->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	for (u32& ruReaction : pxWenn->m_aeAllegianceReaction)
		ruReaction = VAND_ALLEGIANCE_REACTION_HOSTILE;
	NPC_ServerActorNPC* pxNPC = MakeNPC(331);
	pxNPC->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;

	const auto Hit = [&](f32 fDamage, u32 uSource, f32 fAt)
	{
		Kelvo_Timers::s_fServerAbsoluteTime = fAt;
		Vand_Msg_Damage xBlow = Blow(fDamage, uSource, Vand_Msg_Damage::kuHypnotise);
		pxNPC->TakeDamageByMessage(&xBlow);
	};
	const auto RunTo = [&](f32 fAt)
	{
		Kelvo_Timers::s_fServerAbsoluteTime = fAt;
		Kelvo_Timers::s_fGameTime = 0.0f;
		pxNPC->Update();
	};

	Hit(0.0f, 330, 1.0f);
	EXPECT_TRUE(pxNPC->IsHypnotised());
	EXPECT_EQ(pxNPC->m_eAllegiance, u32(VAND_ALLEGIANCE_PLAYER));
	EXPECT_EQ(pxNPC->m_aeAllegianceReaction[2], u32(VAND_ALLEGIANCE_REACTION_HOSTILE));
	Hit(0.0f, 330, 8.0f); // no damage: extends to 18
	RunTo(17.9f);
	EXPECT_TRUE(pxNPC->IsHypnotised());
	Hit(5.0f, 330, 17.95f); // damage: no extension
	RunTo(18.1f);
	EXPECT_FALSE(pxNPC->IsHypnotised());
	EXPECT_EQ(pxNPC->m_eAllegiance, u32(VAND_ALLEGIANCE_ENEMY_TYPE_1));
	EXPECT_EQ(pxNPC->m_aeAllegianceReaction[2], 0u);

	Hit(0.0f, 999, 20.0f);
	EXPECT_TRUE(pxNPC->IsHypnotised());
	EXPECT_EQ(pxNPC->m_eAllegiance, u32(VAND_ALLEGIANCE_ENEMY_TYPE_1));
	RunTo(30.5f);
	EXPECT_FALSE(pxNPC->IsHypnotised());
	EXPECT_EQ(pxNPC->m_eAllegiance, u32(VAND_ALLEGIANCE_ENEMY_TYPE_1));
}

// Death drops min + r mod (max - min + 1) power pickups of the drop type's size, each flying from the
// character's place to a point within 2 m on x and z, 0.5 to 2 m high; a maximum below the minimum
// counts as the minimum; drop type 0 or a character that cannot die drops nothing.
TEST_F(Vand_ServerNPC, DeathDropsPowerPickups)
{
	const struct
	{
		u32 m_uType, m_uMin, m_uMax;
		bool m_bCanDie;
		size_t m_uCount;
		u32 m_ePickup;
	} axCases[] = {
		{1, 2, 2, true, 2, VAND_PU_POWER_SMALL}, {3, 2, 2, true, 2, VAND_PU_POWER_LARGE}, {1, 3, 2, true, 3, VAND_PU_POWER_SMALL},
		{1, 4, 0, true, 4, VAND_PU_POWER_SMALL}, {0, 2, 2, true, 0, 0},					  {1, 2, 2, false, 0, 0},
	};
	u32 uGuid = 340;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.m_uType << ", " << c.m_uMin << " to " << c.m_uMax);
		NPC_ServerActorNPC* pxNPC = MakeNPC(uGuid++, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(3, -1, 4));
		pxNPC->SetChunkedFlag(NPC_ServerActorNPC::kuCanDie, c.m_bCanDie);
		pxNPC->m_uPowerDropType = c.m_uType;
		pxNPC->m_uMinNumberOfPowerDrops = c.m_uMin;
		pxNPC->m_uMaxNumberOfPowerDrops = c.m_uMax;
		Vand_Msg_Damage xKill = Blow(500.0f);
		pxNPC->MakeDeadByMessage(&xKill);
		const std::vector<Vand_ServerEntity_PickupObject*> apxDrops = Pickups();
		ASSERT_EQ(apxDrops.size(), c.m_uCount);
		for (Vand_ServerEntity_PickupObject* pxDrop : apxDrops)
		{
			EXPECT_EQ(pxDrop->m_eType, c.m_ePickup);
			EXPECT_TRUE(pxDrop->IsActive());
			EXPECT_TRUE(pxDrop->HasPickupFlag(Vand_ServerEntity_PickupObject::kuFlight));
			EXPECT_EQ(pxDrop->m_xSpawnPoint, V(3, -1, 4));
			EXPECT_LE(std::fabs(pxDrop->m_xEndPoint.x - 3.0f), 2.0f);
			EXPECT_LE(std::fabs(pxDrop->m_xEndPoint.z - 4.0f), 2.0f);
			EXPECT_EQ(pxDrop->m_xEndPoint.y, -1.0f);
			EXPECT_GE(pxDrop->m_fFlightHeight, 0.5f);
			EXPECT_LT(pxDrop->m_fFlightHeight, 2.0f);
			EXPECT_EQ(pxDrop->m_fFlightLength, 1.0f);
			delete pxDrop;
		}
	}
}

// Tovik rolled into a fat or fire ball within 5 m draws the line once; gummi and helium forms do not;
// out of range and back the line plays again. Jorv in his costume the same with his line.
TEST_F(Vand_ServerNPC, LinesOnTovikballAndJorvmanPlayOncePerApproach)
{
	NPC_ServerActorNPC* pxNPC = MakeNPC(350);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxNPC);
	auto* pxTovik = new Vand_ServerEntity_Tovik(351);
	SetUpActor(*pxTovik, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 4), false);
	auto* pxJorv = new Vand_ServerEntity_Jorv(352);
	SetUpActor(*pxJorv, VAND_CHARACTER_TYPE_JORV, V(0, 0, 50), false);
	const u32 uBall = Line(VAND_DIALOGUE_ACTIONNAME_REACT_TOVBALL);
	const u32 uCostume = Line(VAND_DIALOGUE_ACTIONNAME_REACT_JORVMAN);
	const auto Step = [&]
	{
		Kelvo_Timers::s_fGameTime = 0.0f;
		pxNPC->Update();
	};
	const struct
	{
		u32 m_eState;
		f32 m_fZ;
		size_t m_uLines;
	} axSteps[] = {{VAND_TOVIK_ON_FOOT, 4, 0}, {VAND_TOVIK_GUMMI, 4, 0}, {VAND_TOVIK_FAT_BALL, 4, 1}, {VAND_TOVIK_FIRE_BALL, 4, 1},
				   {VAND_TOVIK_FAT_BALL, 5.5f, 1},  {VAND_TOVIK_FAT_BALL, 3, 2}, {VAND_TOVIK_HELIUM_BALL, 3, 2}, {VAND_TOVIK_FIRE_BALL, 3, 3}};
	for (const auto& s : axSteps)
	{
		pxTovik->m_eBallState = VAND_TOVIK_STATE(s.m_eState);
		pxTovik->SetPosition(V(0, 0, s.m_fZ));
		Step();
		const std::vector<u32> auLines = Lines(*pxTwin);
		EXPECT_EQ(size_t(std::count(auLines.begin(), auLines.end(), uBall)), s.m_uLines) << s.m_eState << " at " << s.m_fZ;
	}
	pxJorv->m_bIsJorvman = true;
	Step();
	pxJorv->SetPosition(V(0, 0, 2));
	Step();
	Step();
	pxJorv->m_bIsJorvman = false;
	Step();
	pxJorv->m_bIsJorvman = true;
	Step();
	const std::vector<u32> auLines = Lines(*pxTwin);
	EXPECT_EQ(std::count(auLines.begin(), auLines.end(), uCostume), 2);
}

// 0x8050 gives the body its new kind; an actor body also steers round characters and moves by the
// animation again. The three console variables take any positive float.
TEST_F(Vand_ServerNPC, BodyKindMessageAndConsoleVariables)
{
	NPC_ServerActorNPC* pxNPC = MakeNPC(360);
	pxNPC->m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
	pxNPC->m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuUseAnimMovement, false);
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_SET_PHYSICS_OBJECT_TYPE, Words({KELVO_PHYSICS_OBJECT_DYNAMIC})));
	EXPECT_EQ(pxNPC->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_FALSE(pxNPC->m_pxBrain->m_pxTacticalSystem->UseCharAvoid());
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_SET_PHYSICS_OBJECT_TYPE, Words({KELVO_PHYSICS_OBJECT_ACTOR})));
	EXPECT_EQ(pxNPC->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_TRUE(pxNPC->m_pxBrain->m_pxTacticalSystem->UseCharAvoid());
	EXPECT_TRUE(pxNPC->m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuUseAnimMovement));
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_SET_PHYSICS_OBJECT_TYPE)) << "no payload: answered, nothing changed";

	NPC_ServerActorNPC::AddConsoleCommands();
	const struct
	{
		const char* m_szCommand;
		f32* m_pfVariable;
		f32 m_fExpected;
	} axCases[] = {{"Dialogue.ReactToTovikballOrJorvmanRange 7.5", &NPC_ServerActorNPC::m_fDialogueReactToTovikballJorvmanRange, 7.5f},
				   {"Halda.Mob.SecondsSpentInKnockdown 3", &NPC_ServerActorNPC::s_fSecondsSpentInKnockdown, 3.0f},
				   {"Wenn.MaxHypnosisDuration 0", &NPC_ServerActorNPC::s_fHynosisTimer, 10.0f}};
	for (const auto& c : axCases)
	{
		Test_ConsoleRun(c.m_szCommand);
		EXPECT_EQ(*c.m_pfVariable, c.m_fExpected) << c.m_szCommand;
	}
	NPC_ServerActorNPC::m_fDialogueReactToTovikballJorvmanRange = 5.0f;
	NPC_ServerActorNPC::s_fSecondsSpentInKnockdown = 10.0f;
	NPC_ServerActorNPC::s_fHynosisTimer = 10.0f;
}

// A player may not switch to a companion while its twin's move climbs a ladder, jumps, lies knocked
// down or dies in a death volume; any other move, no move and no twin allow it.
TEST_F(Vand_ServerNPC, SwitchingWaitsForLaddersJumpsAndKnockDowns)
{
	NPC_ServerActorNPC* pxNPC = MakeNPC(370, VAND_CHARACTER_TYPE_TOVIK);
	EXPECT_TRUE(pxNPC->CanSwitch()) << "no twin";
	auto* pxTwin = new Vand_MovingClientActorTwin(370);
	EXPECT_TRUE(pxNPC->CanSwitch()) << "no move";
	const struct
	{
		u32 m_uMove;
		bool m_bCanSwitch;
	} axCases[] = {{Move("Vand_NPC_Move_LadderExit"), false},	  {Vand_Msg_Move_Start::kuNPCLadderEnterID, false},
				   {Move("Vand_NPC_Move_LadderClimbUp"), false},  {Move("Vand_NPC_Move_LadderClimbDown"), false},
				   {Vand_Msg_Move_Start::kuNPCJumpID, false},	  {Move("Vand_Move_KnockdownDazed"), false},
				   {Move("Vand_Move_KnockdownGetUp"), false},	  {Move("Vand_Move_DeathVolume"), false},
				   {Move("Vand_Move_KnockdownLand"), true},		  {Move("Vand_NPC_Move_Land"), true},
				   {Move("Vand_NPC_Move_Punch"), true}};
	for (const auto& c : axCases)
	{
		pxTwin->m_pxMovementSystem->m_pxCurrentMove = new Vand_Move(pxTwin->m_pxMovementSystem, c.m_uMove);
		EXPECT_EQ(pxNPC->CanSwitch(), c.m_bCanSwitch) << std::hex << c.m_uMove;
	}
}

// Recruited by a leader (0x804A) the character's brain joins the sender's mob and the character says
// its joining line each time; event 10120 fires only at its first recruiting. Placed in the mob by the
// level, it joins the mob's list and the head of Halda's after loading; outside the mob it joins
// neither.
TEST_F(Vand_ServerNPC, JoiningTheMobAndBeingPlacedInIt)
{
	AddBlocks(1);
	NPC_ServerActorNPC* pxNPC = MakeNPC(380);
	Vand_ActorTest_Brain* pxBrain = GiveBrain(*pxNPC);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxNPC);
	Vand_PhysicalObjectTest_Object::SetEventsOf(*pxNPC, {{10120, 0}});
	Kelvo_Message* pxJoin = Kelvo_Network::CreateMessage(NPC_ServerActorNPC::MSG_MOB_JOIN, 0, 0, nullptr);
	pxJoin->From = 2003;
	EXPECT_TRUE(pxNPC->HandleMessage(pxJoin));
	EXPECT_EQ(pxBrain->m_axCalls, std::vector<std::string>{"InitialiseMobMember 2003"});
	EXPECT_TRUE(pxNPC->IsInMob());
	EXPECT_TRUE(Listed(NPC_ServerActorNPC::s_xMob, pxNPC));
	EXPECT_EQ(Fired(), std::vector<u16>{0});
	pxNPC->SetIsInMob(false);
	NPC_ServerActorNPC::s_xMob.Remove(pxNPC);
	EXPECT_TRUE(pxNPC->HandleMessage(pxJoin));
	Kelvo_Network::DestroyMessage(pxJoin);
	EXPECT_EQ(Fired(), std::vector<u16>{0}) << "the first recruiting only";
	EXPECT_EQ(Lines(*pxTwin), (std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_JOIN), Line(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_JOIN)}));

	auto* pxHalda = new Vand_ServerEntity_Halda(2003);
	SetUpActor(*pxHalda, VAND_CHARACTER_TYPE_HALDA, {5, 0, 0}, false);
	pxHalda->m_xMobList = {390};
	NPC_ServerActorNPC* pxPlaced = MakeNPC(381);
	pxPlaced->SetIsInMob(true);
	NPC_ServerActorNPC* pxFree = MakeNPC(382);
	pxPlaced->PostLoadInitialise();
	pxFree->PostLoadInitialise();
	EXPECT_TRUE(Listed(NPC_ServerActorNPC::s_xMob, pxPlaced));
	EXPECT_FALSE(Listed(NPC_ServerActorNPC::s_xMob, pxFree));
	EXPECT_EQ(pxHalda->m_xMobList, (std::vector<u32>{381, 390}));
}

// A character that dashes or goes berserk does not flinch while its grunt manager runs a dash below
// it; without the dash, or without either attack, the actor's choice stands (a medium blow: the medium
// flinch).
TEST_F(Vand_ServerNPC, NoFlinchWhileChargingADash)
{
	const bool bHadPool = Quor_Project_Brain::s_pxBehaviourMempool != nullptr;
	Quor_Project_Brain::DetermineLargestBehaviourSize();
	Quor_Project_Brain::InitialiseMempools();
	NPC_ServerActorNPC* pxNPC = MakeNPC(395);
	Quor_Project_Brain& rxBrain = *pxNPC->m_pxBrain;
	Quor_Behaviour* pxGrunt = rxBrain.CreateBehaviour(Quor_Project_BehaviourManager_Grunt::TYPE, nullptr);
	Quor_Behaviour* pxDash = rxBrain.CreateBehaviour(Quor_Project_BehaviourManager_Grunt::TYPE_DASH, nullptr);
	ASSERT_NE(pxGrunt, nullptr);
	ASSERT_NE(pxDash, nullptr);
	rxBrain.m_pxFirstBehaviour = pxGrunt;
	const Vand_Msg_Damage xBlow = Blow(30.0f);
	const u32 uMedium = pxNPC->Vand_ServerEntity_Actor::ChooseDamageFlinchMove(&xBlow);
	EXPECT_NE(uMedium, 0u);
	const struct
	{
		u32 m_uAttacks;
		bool m_bDashBelow;
		u32 m_uMove;
	} axCases[] = {{Quor_Project_Brain::kuHasDashAttack, true, 0},
				   {Quor_Project_Brain::kuHasBerserkAttack, true, 0},
				   {Quor_Project_Brain::kuHasDashAttack, false, uMedium},
				   {Quor_Project_Brain::kuHasMeleeAttack, true, uMedium}};
	for (const auto& c : axCases)
	{
		rxBrain.m_uProjectBrainFlags = Quor_Project_Brain::kuNewBrainFlags | c.m_uAttacks;
		if (c.m_bDashBelow && !pxGrunt->m_pxChild)
			pxGrunt->LinkChild(pxDash);
		else if (!c.m_bDashBelow && pxGrunt->m_pxChild)
			pxGrunt->UnlinkChild(pxDash);
		EXPECT_EQ(pxNPC->ChooseDamageFlinchMove(&xBlow), c.m_uMove) << std::hex << c.m_uAttacks << " " << c.m_bDashBelow;
	}
	if (pxGrunt->m_pxChild)
		pxGrunt->UnlinkChild(pxDash);
	rxBrain.m_pxFirstBehaviour = nullptr;
	rxBrain.DestroyBehaviour(pxDash);
	rxBrain.DestroyBehaviour(pxGrunt);
	if (!bHadPool)
		Quor_Project_Brain::ShutdownMempools();
}

namespace
{
std::vector<Vand_Msg_CreateProjectile> g_axServerNPCLaunches;
bool RecordServerNPCLaunch(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID && pxMsg->To == pxMsg->From)
		if (const auto* pxLaunch = pxMsg->GetPayload<Vand_Msg_CreateProjectile>())
			g_axServerNPCLaunches.push_back(*pxLaunch);
	return false;
}
} // namespace

// At the hit frame a character with a ranged weapon (outside the mob) or asked for a ranged attack (in
// the mob) launches at its target what its weapon fires, at the weapon's speed, from its twin (below
// the twin's middle when the twin's model has no marker) straight at the target, its power the ranged
// slot's damage over the speed; any other weapon fires the mob's gun. A member not asked, or a
// character outside the mob without one, strikes in melee instead. Without a twin nothing is fired.
TEST_F(Vand_ServerNPC, TheHitFrameLaunchesByTheRangedWeapon)
{
	g_axServerNPCLaunches.clear();
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordServerNPCLaunch;
	NPC_ServerActorNPC* pxNPC = MakeNPC(400, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0));
	pxNPC->m_axWeaponData[NPC_ServerActorNPC::WEAPON_RANGED].m_fDamageDone = 32.0f;
	pxNPC->m_aeAllegianceReaction[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	Vand_ServerEntity_Actor* pxTarget = MakeActor(401, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, -1, 8));
	pxTarget->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	pxNPC->m_pxBrain->m_uCurrentTargetGuid = 401;
	pxNPC->m_uRangedWeapon = 0x70F84274u;
	EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x20)));
	EXPECT_TRUE(g_axServerNPCLaunches.empty()) << "no twin";

	auto* pxTwin = new Vand_MovingClientActorTwin(400);
	pxTwin->Kelvo_Entity_Renderable::TeleportTo(V(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	const struct
	{
		bool m_bInMob, m_bAsked;
		u32 m_uWeapon;
		bool m_bLaunch;
		u32 m_eKind;
		f32 m_fSpeed;
	} axCases[] = {{false, false, 0x70F84274u, true, VAND_PROJECTILE_MOB_ROCKETLAUNCHER, 16.0f},
				   {false, false, 0xC97840A1u, true, VAND_PROJECTILE_MOB_ROCK, 10.0f},
				   {false, false, 0x05DE3A12u, true, VAND_PROJECTILE_GUNBULLET, 20.0f},
				   {false, false, 0x12345678u, true, VAND_PROJECTILE_MOB_GUN, 20.0f},
				   {true, true, 0x17862B6Du, true, VAND_PROJECTILE_FOOTBALL, 12.0f},
				   {true, false, 0x17862B6Du, false, 0, 0.0f},
				   {false, false, 0u, false, 0, 0.0f}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.m_uWeapon << (c.m_bInMob ? " in the mob" : ""));
		g_axServerNPCLaunches.clear();
		pxNPC->SetIsInMob(c.m_bInMob);
		pxNPC->SetNPCFlag(NPC_ServerActorNPC::kuMobRangedAttackRequested, c.m_bAsked);
		pxNPC->m_uRangedWeapon = c.m_uWeapon;
		EXPECT_TRUE(Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x20)));
		ASSERT_EQ(g_axServerNPCLaunches.size(), c.m_bLaunch ? 1u : 0u);
		if (!c.m_bLaunch)
			continue;
		const Vand_Msg_CreateProjectile& rxLaunch = g_axServerNPCLaunches[0];
		EXPECT_EQ(u32(rxLaunch.m_eType), c.m_eKind);
		EXPECT_EQ(f32(rxLaunch.m_fSpeed), c.m_fSpeed);
		EXPECT_FLOAT_EQ(f32(rxLaunch.m_fPower), 32.0f / c.m_fSpeed);
		EXPECT_EQ(u32(rxLaunch.m_uTargetGuid), 401u);
		EXPECT_EQ(rxLaunch.m_xPosition.Get(), V(0, -1, 0));
		EXPECT_EQ(rxLaunch.m_xDirection.Get(), V(0, 0, 1));
	}
	const f32 fHealthBefore = pxTarget->m_fHealth;
	pxNPC->m_axWeaponData[NPC_ServerActorNPC::WEAPON_MELEE].m_fDamageDone = 5.0f;
	pxTarget->SetPosition(V(0, 0, 1.5f));
	pxNPC->SetIsInMob(true);
	pxNPC->SetNPCFlag(NPC_ServerActorNPC::kuMobRangedAttackRequested, false);
	Deliver(*pxNPC, NPC_ServerActorNPC::MSG_ANIM_FLAG_TRIGGERED, AnimFlags(0x20));
	EXPECT_EQ(pxTarget->m_fHealth, fHealthBefore - 5.0f) << "a member not asked for a ranged attack strikes in melee";
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
}
