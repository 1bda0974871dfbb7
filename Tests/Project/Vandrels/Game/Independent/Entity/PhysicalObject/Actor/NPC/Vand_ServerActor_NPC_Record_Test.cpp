// A non-player character placed by the level, over the real loader and the game's factory row: its
// record of each version with the actor's record inside, the start place and angles taken from the
// body, the saved form with its brain's behaviour stack, the mob flags the level gives, and records
// that are refused; the ape boss's record, which is an NPC's under its own classification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_BrainWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef Vand_ServerActor_NPC NPC_ServerActorNPCRecord;
typedef Tool_PhysicalObjectWriter W;
typedef std::vector<u8> Bytes;

// The actor's record of version 7 at (x, -1, z), turned by the heading, with the saved flags and the
// brain's record (a brain as its character made it, guarding zone 4500), naming the blueprint.
Bytes ActorAt(f32 fX, f32 fZ, u32 uFlags, f32 fHeading = 0.0f, const char* szBlueprint = nullptr)
{
	W::Record xRecord;
	xRecord.m_afPosition[0] = fX;
	xRecord.m_afPosition[1] = -1.0f;
	xRecord.m_afPosition[2] = fZ;
	Kelvo_Quat xTurn;
	xTurn.FromEuler(Kelvo_Euler_3(0.0f, fHeading, 0.0f));
	xRecord.m_afOrientation[0] = xTurn.x;
	xRecord.m_afOrientation[1] = xTurn.y;
	xRecord.m_afOrientation[2] = xTurn.z;
	xRecord.m_afOrientation[3] = xTurn.w;
	xRecord.m_fHealth = 70.0f;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPhysicalObjectFlags = 0x1;
	W::GameRecord xGame;
	xGame.m_fInitialHealth = 70.0f;
	W::ActorRecord xActor;
	Tool_BrainWriter::GameBrain xBrain;
	xBrain.m_uGuardZone = 4500;
	xActor.m_aucBrain = Tool_BrainWriter::GameBrainRecord(xBrain);
	xActor.m_uChunkedFlags = uFlags;
	xActor.m_fStunTimer = 2.0f;
	xActor.m_uBlueprintHash = szBlueprint ? Kelvo_GetHashID(szBlueprint) : 0u;
	return W::WriteActorRecord(7, xActor, 17, xGame, 16, xRecord);
}

class Vand_NPCRecord : public Vand_GameObjectLevelTest
{
protected:
	void TearDown() override
	{
		Vand_GameObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
	}
	// A guard whose blueprint names a melee weapon (a club) and a ranged one that is missing, with
	// block chances; and the club.
	void WriteLeadingChunks(Tool_ChunkWriter& rxFile) override
	{
		typedef Tool_BlueprintChunkWriter B;
		B::ActorSettings xGuard;
		xGuard.m_xName = "guard";
		xGuard.m_axWeapons[1] = "club";
		xGuard.m_axWeapons[2] = "no_sling";
		xGuard.m_fMeleeBlockChance = 0.25f;
		xGuard.m_fRangedBlockChance = 0.5f;
		xGuard.m_xWeapon = "club";
		xGuard.m_xRangedWeapon = "no_sling";
		xGuard.m_xTool = "hammer";
		xGuard.m_oiPowerDropType = 3;
		xGuard.m_oiMinPowerDrops = 2;
		xGuard.m_oiMaxPowerDrops = 4;
		// Tovik's companion: a playable character's type driven by the companion behaviour.
		B::ActorSettings xBuddy;
		xBuddy.m_xName = "tovik_buddy";
		xBuddy.m_iCharacterType = VAND_CHARACTER_TYPE_TOVIK;
		xBuddy.m_iBehaviourManager = 1006;
		// Jorv's stand-in with another behaviour is no companion.
		B::ActorSettings xJorv;
		xJorv.m_xName = "jorv_grunt";
		xJorv.m_iCharacterType = VAND_CHARACTER_TYPE_JORV;
		xJorv.m_iBehaviourManager = 1011;
		// The ape boss, driven by its barrel-throwing behaviour.
		B::ActorSettings xApe;
		xApe.m_xName = "ape";
		xApe.m_iBehaviourManager = 1016;
		B::WeaponSettings xClub{"club", 12.0f, 1.5f, 2.0f, 0.5f};
		B::Write(rxFile, {{B::kuActorType, "actors",
						   {B::ActorBlueprint(xGuard), B::ActorBlueprint(xBuddy), B::ActorBlueprint(xJorv), B::ActorBlueprint(xApe)}},
						  {B::kuWeaponType, "weapons", {B::WeaponBlueprint(xClub)}}});
	}
};
} // namespace

// Version 0 ends with the actor's record, version 1 adds the pain sound. The character stands where
// its body was placed, its start place and heading noted; it keeps the level's mob flags and a
// mobable one joins a leader's mob; written out, the record is the level's.
TEST_F(Vand_NPCRecord, EachVersionReadsTheActorsRecordAndThePainSound)
{
	const u32 kuMobable = NPC_ServerActorNPCRecord::kuIsActive | NPC_ServerActorNPCRecord::kuIsMobable;
	const u32 kuTransitional = kuMobable | NPC_ServerActorNPCRecord::kuIsTransitionalMobMember;
	ASSERT_TRUE(Load({{770, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(0, 0, ActorAt(1.0f, 2.0f, kuMobable, 0.5f))},
					  {771, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0xABCD1234u, ActorAt(-3.0f, 4.0f, kuTransitional, -2.0f))}}))
		<< m_xWorld.LoadLog();
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	const struct
	{
		u32 m_uGuid;
		f32 m_fX, m_fZ, m_fHeading;
		u32 m_uPain;
		bool m_bTransitional;
	} axCases[] = {{770, 1.0f, 2.0f, 0.5f, 0, false}, {771, -3.0f, 4.0f, -2.0f, 0xABCD1234u, true}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_uGuid);
		NPC_ServerActorNPCRecord* pxNPC = NPC_ServerActorNPCRecord::FindEntity(c.m_uGuid);
		ASSERT_NE(pxNPC, nullptr);
		EXPECT_EQ(pxNPC->GetClassification(), 0x8003);
		EXPECT_EQ(pxNPC->m_uSoundEventPainHashID, c.m_uPain);
		EXPECT_EQ(pxNPC->m_fHealth, 70.0f);
		EXPECT_EQ(pxNPC->m_fStunTimer, 2.0f);
		EXPECT_TRUE(pxNPC->IsActive());
		EXPECT_TRUE(pxNPC->IsMobable());
		EXPECT_EQ(pxNPC->IsTransitionalMobMember(), c.m_bTransitional);
		EXPECT_NEAR(pxNPC->m_xStartPosition.x, c.m_fX, 1e-5f);
		EXPECT_NEAR(pxNPC->m_xStartPosition.z, c.m_fZ, 1e-5f);
		EXPECT_NEAR(pxNPC->m_xStartOrientation.y, c.m_fHeading, 1e-5f);
		EXPECT_NEAR(pxNPC->m_xStartOrientation.x, 0.0f, 1e-5f);
		ASSERT_NE(pxNPC->m_pxDynamicObject, nullptr) << "it stands on an actor body";
		ASSERT_NE(pxNPC->m_pxBrain, nullptr);
		EXPECT_TRUE(pxNPC->m_pxBrain->IsActive());
		EXPECT_EQ(pxNPC->m_pxBrain->m_uCurrentGuardZone, 4500u);
	}

	Kelvo_Message* pxJoin = Kelvo_Network::CreateMessage(NPC_ServerActorNPCRecord::MSG_MOB_JOIN, 0, 0, nullptr);
	pxJoin->From = 2000;
	NPC_ServerActorNPCRecord::FindEntity(770)->HandleMessage(pxJoin);
	Kelvo_Network::DestroyMessage(pxJoin);
	EXPECT_TRUE(NPC_ServerActorNPCRecord::FindEntity(770)->IsInMob());
	EXPECT_NE(NPC_ServerActorNPCRecord::s_xMob.Find(770), nullptr);

	const Bytes aucLevel = W::WriteNPCRecord(1, 0xABCD1234u, ActorAt(-3.0f, 4.0f, kuTransitional, -2.0f));
	Kelvo_Chunk_Memory_Stream xOut(1024);
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	NPC_ServerActorNPCRecord::FindEntity(771)->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	const Bytes aucSaved(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());
	ASSERT_EQ(aucSaved.size(), aucLevel.size());
	EXPECT_EQ(Bytes(aucSaved.begin(), aucSaved.begin() + 4), Bytes({0, 0, 0, 1}));
	EXPECT_EQ(Bytes(aucSaved.end() - 4, aucSaved.end()), Bytes({0xAB, 0xCD, 0x12, 0x34}));
	Tool_BrainWriter::GameBrain xBrain;
	xBrain.m_uGuardZone = 4500;
	const Bytes aucBrain = Tool_BrainWriter::GameBrainRecord(xBrain);
	EXPECT_NE(std::search(aucSaved.begin(), aucSaved.end(), aucBrain.begin(), aucBrain.end()), aucSaved.end())
		<< "the brain's record as the level gave it, byte for byte";
}

// A save holds what the character writes; loaded again as the level's record and written once more,
// it gives the same bytes, brain record and all, but for the last bits of the orientation, which goes
// through the body's matrix and back to a quaternion.
TEST_F(Vand_NPCRecord, ASavedRecordLoadedAgainSavesTheSameBytes)
{
	const auto Saved = [](u32 uGuid)
	{
		Kelvo_Chunk_Memory_Stream xOut(1024);
		xOut.WriteChunk_Start(0x12345678, 0, 0);
		NPC_ServerActorNPCRecord::FindEntity(uGuid)->WriteToChunkStream(xOut);
		xOut.WriteChunk_End();
		return Bytes(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());
	};
	ASSERT_TRUE(Load({{772, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0xABCD1234u, ActorAt(-3.0f, 4.0f, NPC_ServerActorNPCRecord::kuIsActive | NPC_ServerActorNPCRecord::kuIsMobable, -2.0f))}}));
	ASSERT_NE(NPC_ServerActorNPCRecord::FindEntity(772), nullptr);
	const Bytes aucFirst = Saved(772);

	Kelvo_Entity_System::Reset();
	ASSERT_EQ(NPC_ServerActorNPCRecord::FindEntity(772), nullptr);
	ASSERT_TRUE(Load({{772, NPC_ServerActorNPCRecord::CLASSIFICATION, aucFirst}})) << m_xWorld.LoadLog();
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	ASSERT_NE(NPC_ServerActorNPCRecord::FindEntity(772), nullptr);
	const Bytes aucSecond = Saved(772);
	ASSERT_EQ(aucSecond.size(), aucFirst.size());

	// The versions, the position (x, y, z from byte 24), then the orientation's four floats.
	constexpr size_t kuOrientation = 36, kuOrientationEnd = kuOrientation + 16;
	for (size_t i = kuOrientation; i < kuOrientationEnd; i += 4)
	{
		Kelvo_BE_Cursor xFirst(aucFirst.data() + i, 4), xSecond(aucSecond.data() + i, 4);
		EXPECT_NEAR(xSecond.ReadF32(), xFirst.ReadF32(), 1e-6f) << "orientation float at byte " << i;
	}
	EXPECT_EQ(Bytes(aucSecond.begin(), aucSecond.begin() + kuOrientation), Bytes(aucFirst.begin(), aucFirst.begin() + kuOrientation));
	EXPECT_EQ(Bytes(aucSecond.begin() + kuOrientationEnd, aucSecond.end()), Bytes(aucFirst.begin() + kuOrientationEnd, aucFirst.end()))
		<< "the actor's record after the orientation, the brain's record and the pain sound, byte for byte";
	Tool_BrainWriter::GameBrain xBrain;
	xBrain.m_uGuardZone = 4500;
	const Bytes aucBrain = Tool_BrainWriter::GameBrainRecord(xBrain);
	EXPECT_NE(std::search(aucSecond.begin(), aucSecond.end(), aucBrain.begin(), aucBrain.end()), aucSecond.end());
}

// A saved character's behaviour stack comes back with it: the blueprint the record names empties the
// brain's stack, as it must for a character made from it, but not the stack its record restored.
TEST_F(Vand_NPCRecord, ASavedBehaviourStackSurvivesTheBlueprint)
{
	const bool bOwnPools = !Quor_Project_Brain::s_pxBehaviourMempool;
	if (bOwnPools)
	{
		Quor_Project_Brain::DetermineLargestBehaviourSize();
		Quor_Project_Brain::InitialiseMempools();
	}
	ASSERT_TRUE(Load({{773, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0, ActorAt(1.0f, 2.0f, NPC_ServerActorNPCRecord::kuIsActive, 0.0f, "jorv_grunt"))}}));
	NPC_ServerActorNPCRecord* pxNPC = NPC_ServerActorNPCRecord::FindEntity(773);
	ASSERT_NE(pxNPC, nullptr);
	ASSERT_NE(pxNPC->m_pxBrain, nullptr);
	Quor_Behaviour* pxGrunt = pxNPC->m_pxBrain->CreateBehaviour(1011, nullptr);
	ASSERT_NE(pxGrunt, nullptr);
	ASSERT_TRUE(pxNPC->m_pxBrain->PushBehaviour(pxGrunt));
	Kelvo_Chunk_Memory_Stream xOut(1024);
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	pxNPC->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	const Bytes aucSaved(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());

	Kelvo_Entity_System::Reset();
	ASSERT_TRUE(Load({{773, NPC_ServerActorNPCRecord::CLASSIFICATION, aucSaved}})) << m_xWorld.LoadLog();
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	pxNPC = NPC_ServerActorNPCRecord::FindEntity(773);
	ASSERT_NE(pxNPC, nullptr);
	const Quor_Behaviour* pxTop = pxNPC->m_pxBrain->m_pxFirstBehaviour;
	ASSERT_NE(pxTop, nullptr) << "the saved stack";
	EXPECT_EQ(pxTop->GetType(), 1011u);
	EXPECT_EQ(pxTop->m_pxStackChild, nullptr);
	Kelvo_Entity_System::Reset();
	if (bOwnPools)
		Quor_Project_Brain::ShutdownMempools();
}

// A record cut anywhere (in its version, inside the actor's record, in the pain sound), a version 1
// without its pain sound or a newer version (whose layout is unknown) is refused with a load-log line
// and leaves no character behind.
TEST_F(Vand_NPCRecord, RecordsCutShortAreRefused)
{
	const Bytes aucWhole = W::WriteNPCRecord(1, 7, ActorAt(0.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive));
	Bytes aucNoPain = W::WriteNPCRecord(0, 0, ActorAt(0.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive));
	aucNoPain[3] = 1; // says version 1
	ASSERT_TRUE(Load({{780, NPC_ServerActorNPCRecord::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.begin() + 2)},
					  {781, NPC_ServerActorNPCRecord::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.begin() + 40)},
					  {782, NPC_ServerActorNPCRecord::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.end() - 1)},
					  {783, NPC_ServerActorNPCRecord::CLASSIFICATION, aucNoPain},
					  {784, NPC_ServerActorNPCRecord::CLASSIFICATION, aucWhole},
					  {785, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(2, 7, ActorAt(0.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive))}}));
	for (u32 uGuid : {780u, 781u, 782u, 783u, 785u})
	{
		EXPECT_EQ(NPC_ServerActorNPCRecord::FindEntity(uGuid), nullptr) << uGuid;
		EXPECT_NE(m_xWorld.LoadLog().find("GUID " + std::to_string(uGuid) + ", classification 0x8003 refused"), std::string::npos)
			<< m_xWorld.LoadLog();
	}
	ASSERT_NE(NPC_ServerActorNPCRecord::FindEntity(784), nullptr);
	EXPECT_EQ(NPC_ServerActorNPCRecord::FindEntity(784)->m_uSoundEventPainHashID, 7u);
}

// A new character's brain moves by its animation and may move, knows no attack but those its
// blueprint's weapons give, and takes the blueprint's block chances; each weapon slot holds its weapon
// blueprint's data, a slot whose weapon blueprint is missing keeps its zeros.
TEST_F(Vand_NPCRecord, TheBlueprintsWeaponsGiveTheBrainItsAttacks)
{
	ASSERT_TRUE(Load({{790, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0, ActorAt(0.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive, 0.0f, "guard"))},
					  {791, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0, ActorAt(2.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive))}}))
		<< m_xWorld.LoadLog();
	typedef Quor_Project_Brain Brain;
	const NPC_ServerActorNPCRecord* pxPlain = NPC_ServerActorNPCRecord::FindEntity(791);
	ASSERT_NE(pxPlain, nullptr);
	EXPECT_EQ(pxPlain->m_pxBrain->m_uProjectBrainFlags, Brain::kuUseAnimMovement | Brain::kuCanMove);

	const NPC_ServerActorNPCRecord* pxGuard = NPC_ServerActorNPCRecord::FindEntity(790);
	ASSERT_NE(pxGuard, nullptr);
	EXPECT_EQ(pxGuard->m_pxBrain->m_uProjectBrainFlags, Brain::kuUseAnimMovement | Brain::kuCanMove | Brain::kuHasMeleeAttack);
	const Vand_Weapon_Data& rxClub = pxGuard->m_axWeaponData[NPC_ServerActorNPCRecord::WEAPON_MELEE];
	EXPECT_EQ(rxClub.m_fDamageDone, 12.0f);
	EXPECT_EQ(rxClub.m_fFireDelay, 1.5f);
	EXPECT_EQ(rxClub.m_fMaxDistance, 2.0f);
	EXPECT_EQ(rxClub.m_fMinDistance, 0.5f);
	EXPECT_EQ(pxGuard->m_axWeaponData[NPC_ServerActorNPCRecord::WEAPON_RANGED].m_fMaxDistance, 0.0f);
	EXPECT_EQ(pxGuard->m_uWeapon, Kelvo_GetHashID("club"));
	EXPECT_EQ(pxGuard->m_uRangedWeapon, Kelvo_GetHashID("no_sling"));
	EXPECT_EQ(pxGuard->m_uTool, Kelvo_GetHashID("hammer"));
	EXPECT_EQ(pxGuard->m_uPowerDropType, 3u);
	EXPECT_EQ(pxGuard->m_uMinNumberOfPowerDrops, 2u);
	EXPECT_EQ(pxGuard->m_uMaxNumberOfPowerDrops, 4u);
	EXPECT_EQ(pxPlain->m_uWeapon, 0u);
	EXPECT_EQ(pxPlain->m_uPowerDropType, 0u);
	EXPECT_EQ(pxGuard->m_pxBrain->m_fMeleeBlockChance, 0.25f);
	EXPECT_EQ(pxGuard->m_pxBrain->m_fRangedBlockChance, 0.5f);
	EXPECT_FALSE(pxGuard->HasNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed) || pxGuard->HasNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed));
}

// A playable character's type driven by the companion behaviour (1006) moves from the others to the
// companions, where its meta GUID finds it; Tovik's body is made light (inverse mass 0.3). The same
// type with another behaviour stays among the others.
TEST_F(Vand_NPCRecord, ACompanionBlueprintFilesTheCharacterAmongTheCompanions)
{
	ASSERT_TRUE(Load({{792, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0, ActorAt(0.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive, 0.0f, "tovik_buddy"))},
					  {793, NPC_ServerActorNPCRecord::CLASSIFICATION, W::WriteNPCRecord(1, 0, ActorAt(2.0f, 0.0f, NPC_ServerActorNPCRecord::kuIsActive, 0.0f, "jorv_grunt"))}}))
		<< m_xWorld.LoadLog();
	NPC_ServerActorNPCRecord* pxBuddy = NPC_ServerActorNPCRecord::FindEntity(792);
	NPC_ServerActorNPCRecord* pxJorv = NPC_ServerActorNPCRecord::FindEntity(793);
	ASSERT_NE(pxBuddy, nullptr);
	ASSERT_NE(pxJorv, nullptr);
	EXPECT_NE(NPC_ServerActorNPCRecord::s_xBuddies.Find(792), nullptr);
	EXPECT_EQ(NPC_ServerActorNPCRecord::s_xNotBuddies.Find(792), nullptr);
	EXPECT_EQ(NPC_ServerActorNPCRecord::FindBuddyForMetaGUID(2010), pxBuddy);
	ASSERT_NE(pxBuddy->m_pxDynamicObject, nullptr);
	EXPECT_FLOAT_EQ(pxBuddy->m_pxDynamicObject->GetInvMass(false), 0.3f);
	EXPECT_EQ(NPC_ServerActorNPCRecord::s_xBuddies.Find(793), nullptr);
	EXPECT_NE(NPC_ServerActorNPCRecord::s_xNotBuddies.Find(793), nullptr);
	EXPECT_EQ(NPC_ServerActorNPCRecord::FindBuddyForMetaGUID(2011), nullptr);
}

// The writers' NPC record under 0x8020 makes the ape where the record put it (its skin is then the
// record's and the blueprint's, as for any placed object), and its blueprint's behaviour (1016)
// becomes its brain's root once the level has loaded.
TEST_F(Vand_NPCRecord, AnApesRecordMakesTheApeWithItsBehaviour)
{
	const bool bOwnPools = !Quor_Project_Brain::s_pxBehaviourMempool;
	if (bOwnPools)
	{
		Quor_Project_Brain::DetermineLargestBehaviourSize();
		Quor_Project_Brain::InitialiseMempools();
	}
	ASSERT_TRUE(Load({{774, Vand_ServerActor_ZazizadoDed::CLASSIFICATION,
					   W::WriteNPCRecord(1, 0, ActorAt(3.0f, -4.0f, NPC_ServerActorNPCRecord::kuIsActive, 0.0f, "ape"))}}))
		<< m_xWorld.LoadLog();
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	auto* pxApe = dynamic_cast<Vand_ServerActor_ZazizadoDed*>(NPC_ServerActorNPCRecord::FindEntity(774));
	ASSERT_NE(pxApe, nullptr);
	EXPECT_EQ(pxApe->GetClassification(), 0x8020);
	EXPECT_NEAR(pxApe->m_xStartPosition.x, 3.0f, 1e-5f);
	EXPECT_NEAR(pxApe->m_xStartPosition.z, -4.0f, 1e-5f);
	ASSERT_NE(pxApe->m_pxBrain, nullptr);
	pxApe->m_pxBrain->PostLoadInitialise();
	const Quor_Behaviour* pxTop = pxApe->m_pxBrain->m_pxFirstBehaviour;
	ASSERT_NE(pxTop, nullptr);
	EXPECT_EQ(pxTop->GetType(), 1016u);
	Kelvo_Entity_System::Reset();
	if (bOwnPools)
		Quor_Project_Brain::ShutdownMempools();
}
