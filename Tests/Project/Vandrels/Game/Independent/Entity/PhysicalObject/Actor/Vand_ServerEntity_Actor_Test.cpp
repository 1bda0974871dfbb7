// The server actor's data: its start and lists, the console variables, its record in its versions
// with the blueprint it names, the blueprint's parameters, the physics set-up, activation and the
// client update.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

#include <cmath>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor Actor;
typedef Tool_PhysicalObjectWriter ServerEntityActorWriter;
typedef Tool_BlueprintChunkWriter BW;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

// Global because the refusal output is a plain function pointer, which cannot carry a fixture
// instance along.
std::vector<std::string> g_axRefusals;
// Stores each line as its own string, so the caller's buffer need not outlive the call.
void RecordRefusal(const char* szLine) { g_axRefusals.push_back(szLine); }

// Redirects the load refusals into a list, loads blueprints from chunk files built in memory and
// makes actors from record bytes. The health values of its records differ from each other and from
// the blueprints', so a test can tell which source filled the field.
class Vand_ServerActor : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		// The list outlives each test, so it is emptied here; otherwise lines of an earlier test
		// would be counted.
		g_axRefusals.clear();
		// The output pointer is static and shared with every other test in the program, so the old
		// value is kept and put back in TearDown.
		m_pfnSavedRefusal = Kelvo_LoadRefusal::s_pfnOutput;
		Kelvo_LoadRefusal::s_pfnOutput = RecordRefusal;
	}
	void TearDown() override
	{
		Kelvo_LoadRefusal::s_pfnOutput = m_pfnSavedRefusal;
		// Loaded blueprints are global too, and are dropped before the base fixture is torn down
		// so that the next test starts without them.
		Kelvo_Blueprint_System::Shutdown();
		Vand_ActorTest::TearDown();
	}
	// Writes one group of actor blueprints to a chunk file and loads it through the test disc.
	// False means that the load failed, so callers assert on the result.
	bool LoadBlueprints(const std::vector<BW::Blueprint>& axBlueprints)
	{
		Tool_ChunkWriter xFile;
		BW::Write(xFile, {{BW::kuActorType, "actors", axBlueprints}});
		return m_xDisc.LoadChunkFile("envs/blue.wii", xFile.EndID().Data());
	}
	// An actor made by the factory from the bytes; the chunk data tells whether the read failed.
	static Actor* Make(const Bytes& aucData, bool* pbFailed = nullptr)
	{
		Kelvo_Entity_ChunkData xData(300, Actor::CLASSIFICATION, aucData.data(), u32(aucData.size()));
		// The factory returns a general entity, and the cast gives null if it is of another class.
		// A failed read still yields an actor, which the cut-short case below relies on.
		auto* pxActor = dynamic_cast<Actor*>(Actor::CreateFromChunkBuffer(xData));
		// Asked after the factory has run, because the failure is recorded in the chunk data while
		// the record is being read.
		if (pbFailed)
			*pbFailed = xData.Failed();
		return pxActor;
	}
	static ServerEntityActorWriter::Record Engine()
	{
		ServerEntityActorWriter::Record xRecord;
		// This health of 60 shows through when no blueprint is applied, as in version 4; a
		// blueprint's 120 replaces it.
		xRecord.m_fHealth = 60.0f;
		xRecord.m_uFlags = 0x80000000u;
		return xRecord;
	}
	static ServerEntityActorWriter::GameRecord Game()
	{
		ServerEntityActorWriter::GameRecord xGame;
		// Bit 3 of the resistance mask. No blueprint setting in these tests touches it, so it
		// proves in all versions that the physical object's part was read.
		xGame.m_uResistance = 0x8;
		xGame.m_fInitialHealth = 90.0f;
		return xGame;
	}

	Kelvo_LoadRefusal::OutputFunction m_pfnSavedRefusal = nullptr;
	Test_Disc m_xDisc;
};
} // namespace

TEST_F(Vand_ServerActor, StartsAsAPeacefulCivilianFiledInBothActorLists)
{
	// Made with new and no set-up, so the checks see what the constructor alone leaves behind.
	Actor* pxActor = new Actor(77);
	EXPECT_EQ(pxActor->GetClassification(), 0x8001);
	EXPECT_NE(pxActor->m_uFlags & Kelvo_ServerEntity_PhysicalObject::kuIsDestructible, 0u);
	EXPECT_EQ(pxActor->m_uChunkedActorFlags, 0u);
	EXPECT_EQ(pxActor->m_uActorFlags, 0u);
	EXPECT_EQ(pxActor->m_eAllegiance, u32(VAND_ALLEGIANCE_CIVILIAN));
	for (u32 uReaction : pxActor->m_aeAllegianceReaction)
		EXPECT_EQ(uReaction, u32(VAND_ALLEGIANCE_REACTION_PEACEFUL));
	// The guid 999 belongs to no entity, as the failed look-up further down shows, so a new actor
	// starts with nothing to use.
	EXPECT_EQ(pxActor->m_uUseGuid, 999u);
	EXPECT_EQ(pxActor->m_iCurrentDialogueNameIndex, -1);
	EXPECT_EQ(pxActor->m_fPunchRequestedTimer, 1.0e30f);
	EXPECT_EQ(u32(pxActor->m_xAnimSequenceData.m_uAnimTemplateSequenceID), 0xFFFFFFFFu);
	EXPECT_EQ(f32(pxActor->m_xAnimSequenceData.m_fStartTimer), -1.0e30f);
	EXPECT_EQ(pxActor->m_iBBIndex, -1);
	EXPECT_EQ(Actor::FindEntity(77), pxActor);
	EXPECT_EQ(Kelvo_ServerEntity_Actor::s_xList.Find(77), pxActor) << "the look-at trigger sees it";
	EXPECT_EQ(Actor::FindEntity(999), nullptr);
	EXPECT_EQ(pxActor->GetMovementSystem(), nullptr) << "no twin";
	EXPECT_FALSE(pxActor->IsFlinching());
	EXPECT_EQ(pxActor->GetMeleeDamage(), 30.0f);
	// The destructor must take the actor off both lists; an entry left behind would be a dangling
	// pointer for the next look-up.
	delete pxActor;
	EXPECT_EQ(Actor::FindEntity(77), nullptr);
	EXPECT_EQ(Kelvo_ServerEntity_Actor::s_xList.Find(77), nullptr);

	Actor::AddConsoleCommands();
	const struct
	{
		const char* m_szName;
		const char* m_szShown;
	} axVariables[] = {
		{"Dialogue.EnemyDefeatedRange", "5.000000"},
		{"Player.BerserkDamageMultiplier", "2.000000"},
		{"Player.HealthRechargeDelay", "10.000000"},
		{"Player.HealthRechargeTime", "5.000000"},
	};
	// A variable's name without a value prints its current value, with six decimals, so the
	// defaults can be compared as text.
	for (const auto& c : axVariables)
		EXPECT_EQ(Test_ConsoleRun(c.m_szName), std::vector<std::string>{std::string(c.m_szName) + ": " + c.m_szShown});
	Kelvo_CommandConsole::Reset();
	// Starts as true, so the false expected below must come from the console run itself.
	bool bExecuted = true;
	Test_ConsoleRun("Player.HealthRechargeDelay 3", &bExecuted);
	EXPECT_FALSE(bExecuted) << "removed at the reset";
}

// Version 7 reads everything, 6 the same, 5 all but the stun, 4 only the physical object's part; a
// record cut short fails the read and leaves the actor's part as it was.
TEST_F(Vand_ServerActor, EachRecordVersionReadsItsFieldsAndTheBlueprintItNames)
{
	// The settings are chosen to clash with the record where both hold a value, such as behaviour
	// manager 9 against 4, so the checks show which one wins.
	BW::ActorSettings xSettings;
	xSettings.m_xName = "grunt";
	xSettings.m_fHealth = 120.0f;
	xSettings.m_iAllegiance = 3;
	// This single entry is what makes the actor hostile towards the player; the friendly side is
	// left alone and must stay not hostile.
	xSettings.m_aiReactions[0] = 2;
	xSettings.m_iBehaviourManager = 9;
	xSettings.m_iCharacterType = 2;
	xSettings.m_bCanDie = true;
	xSettings.m_iBBType = 1;
	xSettings.m_xAnimTable = "grunt_anims";
	xSettings.m_xSkin = kszSkin;
	xSettings.m_fGuardZoneDistance = 6.5f;
	ASSERT_TRUE(LoadBlueprints({BW::ActorBlueprint(xSettings)}));
	ServerEntityActorWriter::ActorRecord xActor;
	xActor.m_uBlueprintHash = Kelvo_GetHashID("grunt");
	// The can-die bit is left out on purpose: it must come from the blueprint and be added to
	// these two bits, not replace them.
	xActor.m_uChunkedFlags = Actor::kuIsActive | Actor::kuIsInvulnerable;
	xActor.m_uBehaviourManager = 4;
	xActor.m_fStunTimer = 3.0f;
	const struct
	{
		u32 m_uVersion;
		bool m_bBlueprint;
		// The timer expected after loading: the record's 3.0 where the version stores it,
		// otherwise the 0 that the constructor left.
		f32 m_fStun;
	} axCases[] = {{7, true, 3.0f}, {6, true, 3.0f}, {5, true, 0.0f}, {4, false, 0.0f}};
	for (const auto& c : axCases)
	{
		// Starts as true, so the check passes only if Make has really written the result of the
		// read.
		bool bFailed = true;
		Actor* pxActor = Make(ServerEntityActorWriter::WriteActorRecord(c.m_uVersion, xActor, 17, Game(), 16, Engine()), &bFailed);
		SCOPED_TRACE(c.m_uVersion);
		EXPECT_FALSE(bFailed);
		EXPECT_EQ(pxActor->m_uResistance, 0x8u) << "the physical object's part";
		EXPECT_EQ(pxActor->m_fStunTimer, c.m_fStun);
		// Versions 5 to 7 name the blueprint, which is applied on top of the record: health 120
		// replaces the 60 and the initial 90, and the behaviour manager becomes 9.
		if (c.m_bBlueprint)
		{
			EXPECT_EQ(pxActor->m_uActorBlueprintHashID, Kelvo_GetHashID("grunt"));
			EXPECT_EQ(pxActor->m_uChunkedActorFlags, Actor::kuIsActive | Actor::kuIsInvulnerable | Actor::kuCanDie);
			EXPECT_EQ(pxActor->m_fHealth, 120.0f);
			EXPECT_EQ(pxActor->m_fInitialHealth, 120.0f);
			EXPECT_EQ(pxActor->m_eAllegiance, 3u);
			EXPECT_TRUE(pxActor->IsHostileTowards(VAND_ALLEGIANCE_PLAYER));
			EXPECT_FALSE(pxActor->IsHostileTowards(VAND_ALLEGIANCE_FRIENDLY));
			EXPECT_EQ(pxActor->m_uBehaviourManager, 9u) << "the blueprint's, after the record's";
			EXPECT_EQ(pxActor->m_eCharacterType, VAND_CHARACTER_TYPE_JORV);
			EXPECT_EQ(pxActor->m_eBoundingBoxType, 1u);
			EXPECT_EQ(pxActor->m_uAnimTableHashID, Kelvo_GetHashID("grunt_anims"));
			EXPECT_EQ(pxActor->m_uSkinID, Kelvo_GetHashID(kszSkin));
			EXPECT_NE(pxActor->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin, 0u);
			EXPECT_EQ(pxActor->m_iCurrentDialogueNameIndex, 0) << "the test skin's row";
			EXPECT_EQ(pxActor->m_fAllowedDistanceFromGuardZone, 6.5f);
			EXPECT_TRUE(pxActor->IsActive());
		}
		else
		{
			// Version 4 stops before the actor's part, so the blueprint hash and the flags stay 0.
			// Without the active bit the actor loads inactive, with the engine record's health of
			// 60.
			EXPECT_EQ(pxActor->m_uActorBlueprintHashID, 0u);
			EXPECT_EQ(pxActor->m_uChunkedActorFlags, 0u);
			EXPECT_EQ(pxActor->m_fHealth, 60.0f);
			EXPECT_FALSE(pxActor->IsActive());
		}
		pxActor->SetAsDestroyed();
	}
	Bytes aucShort = ServerEntityActorWriter::WriteActorRecord(7, xActor, 17, Game(), 16, Engine());
	// One byte less is enough. The hash and the timer must then both be untouched, though their
	// own bytes may be complete: the actor's part is taken whole or not at all.
	aucShort.pop_back();
	bool bFailed = false;
	Actor* pxShort = Make(aucShort, &bFailed);
	EXPECT_TRUE(bFailed) << "the factory refuses it";
	EXPECT_EQ(pxShort->m_uActorBlueprintHashID, 0u);
	EXPECT_EQ(pxShort->m_fStunTimer, 0.0f);
	pxShort->SetAsDestroyed();
	// A record cut short is reported through the chunk data, not as a refusal line, so the list
	// stays empty.
	EXPECT_TRUE(g_axRefusals.empty());
}

// The saved form is the level's bytes: a record read and written again is the same record.
TEST_F(Vand_ServerActor, TheSavedRecordIsTheLevelsRecord)
{
	// No blueprint is loaded in this test, so nothing overrides the record's values between
	// reading and writing.
	ServerEntityActorWriter::ActorRecord xActor;
	xActor.m_uChunkedFlags = Actor::kuIsActive | Actor::kuCanDie;
	xActor.m_uBehaviourManager = 4;
	xActor.m_fStunTimer = 3.0f;
	const Bytes aucLevel = ServerEntityActorWriter::WriteActorRecord(7, xActor, 17, Game(), 16, Engine());
	Actor* pxActor = Make(aucLevel);
	Kelvo_Chunk_Memory_Stream xOut(512);
	// The record is written inside a chunk, as in a level file, so the stream opens one first and
	// closes it after.
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	pxActor->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	// The comparison skips the 16 bytes of the chunk's header and runs to the end of the stream,
	// so an extra or a missing byte fails as well as a changed one.
	EXPECT_EQ(Bytes(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition()), aucLevel);
	EXPECT_FALSE(pxActor->IsFilledFromChunkBuffer());
}

// A side outside the five is refused with a line naming the blueprint and the parameter; the other
// parameters still apply.
TEST_F(Vand_ServerActor, ABlueprintSideOutsideTheFiveIsRefusedWithALoadLogLine)
{
	BW::ActorSettings xSettings;
	xSettings.m_xName = "stray";
	// Sides run from 0 to 4, so 5 is the first value that must be refused. The actor then keeps
	// the civilian side from its constructor.
	xSettings.m_iAllegiance = 5;
	// A valid value beside the refused one; it must still arrive, since one bad parameter does not
	// stop the rest.
	xSettings.m_fHealth = 70.0f;
	ASSERT_TRUE(LoadBlueprints({BW::ActorBlueprint(xSettings)}));
	Kelvo_Blueprint* pxBlueprint = nullptr;
	ASSERT_TRUE(Kelvo_Blueprint_System::GetBlueprint(Actor::kuBlueprintType, Kelvo_GetHashID("stray"), pxBlueprint));
	// Made directly instead of from a record, so that every change comes from the blueprint call
	// below.
	Actor* pxActor = new Actor(78);
	pxActor->InitialiseFromBlueprint(*pxBlueprint);
	EXPECT_EQ(pxActor->m_eAllegiance, u32(VAND_ALLEGIANCE_CIVILIAN));
	EXPECT_EQ(pxActor->m_fHealth, 70.0f);
	// Asserted before the first line is read, since indexing an empty list would be undefined.
	ASSERT_EQ(g_axRefusals.size(), 1u);
	EXPECT_NE(g_axRefusals[0].find("0x843F8D15"), std::string::npos) << g_axRefusals[0];
	char acBlueprint[16];
	// The prefix, eight hex digits and the terminator take 11 of the 16 characters, so the text is
	// not cut.
	std::snprintf(acBlueprint, sizeof(acBlueprint), "0x%08X", Kelvo_GetHashID("stray"));
	EXPECT_NE(g_axRefusals[0].find(acBlueprint), std::string::npos) << g_axRefusals[0];
	EXPECT_FALSE(pxActor->IsHostileTowards(7)) << "outside the table";
	delete pxActor;
}

TEST_F(Vand_ServerActor, PhysicsSetUpTakesOnlyTheMovingKindsAndTheExtentsOfTheBoxType)
{
	Actor* pxActor = new Actor(79);
	pxActor->SetBBType(VAND_BB_TYPE_KID);
	EXPECT_EQ(pxActor->m_eBoundingBoxType, u32(VAND_BB_TYPE_KID));
	EXPECT_EQ(pxActor->m_iBBIndex, -1) << "no body: only the type";
	// Neither call has a body to act on yet; they are made to show that the actor gets through
	// them without one.
	pxActor->SetCollisionObject(4);
	pxActor->SetPhysicsObjectAxisConstraint(1);
	// None of these values is a moving kind, so each must leave the actor without a body. The loop
	// runs before a body exists, so a wrongly made one is noticed.
	for (int iType : {0, 4, -1})
	{
		pxActor->SetPhysicsObjectType(iType, false);
		EXPECT_EQ(pxActor->m_pxDynamicObject, nullptr) << iType;
	}
	// Set before the change to the actor kind, because the inverse mass of 0.3 checked below
	// depends on the character type.
	pxActor->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
	pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
	Kelvo_Physics_Object* pxBody = pxActor->m_pxDynamicObject;
	ASSERT_NE(pxBody, nullptr);
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxBody->GetFriction(), 0.0f);
	EXPECT_EQ(pxBody->GetGravityScale(), 3.0f);
	EXPECT_EQ(pxBody->GetCollisionProxy(), Kelvo_Physics_Object::COLLISION_PROXY_OBB);
	// Gives the body a place and a speed that a newly made one would not have, so the change of
	// kind can be seen to keep both.
	pxBody->TeleportTo(V(1, 2, 3));
	pxBody->SetLinVelocity(V(4, 0, 0));
	pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, true);
	EXPECT_EQ(pxActor->m_pxDynamicObject, pxBody) << "changed in place";
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_EQ(pxBody->GetPosition(), V(1, 2, 3));
	// The linear velocity given before the change is now found as the actor body's jump velocity.
	EXPECT_FLOAT_EQ(pxBody->GetActorJumpVelocity().x, 4.0f) << "kept";
	EXPECT_FLOAT_EQ(pxBody->GetInvMass(false), 0.3f) << "Tovik's";
	// The handler is static, so it is saved here and restored at the end of the test; left in
	// place it would change the boxes of later tests.
	const auto pfnSavedExtents = Kelvo_Dynamic_Extents::s_pfnProjectHandler;
	Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
	const struct
	{
		u32 m_uType;
		int m_iIndex;
	} axBoxes[] = {{VAND_BB_TYPE_FAT_ADULT, 3}, {VAND_BB_TYPE_TOVIKBALL, 1}, {VAND_BB_TYPE_DOLPHIN, 11}, {12, 0}};
	// The type is not the index: TOVIKBALL gives 1 and DOLPHIN 11, and the type 12 ends at box 0.
	for (const auto& c : axBoxes)
	{
		pxActor->SetBBType(c.m_uType);
		EXPECT_EQ(pxActor->m_iBBIndex, c.m_iIndex) << c.m_uType;
		// Compares addresses, so the body must point at the shared static box itself and not at a
		// copy.
		EXPECT_EQ(pxBody->m_pxCollisionObject, &Vand_Dynamic_Extents::s_axCollisionBoxes[c.m_iIndex]) << c.m_uType;
	}
	Kelvo_Dynamic_Extents::SetExtentsHandler(pfnSavedExtents);
	delete pxActor;
}

// Activating shows the actor, updates it and its clients and wakes its body, telling the brain;
// deactivating does the reverse; messages only when asked.
TEST_F(Vand_ServerActor, ActivationShowsUpdatesAndTellsTheBrainAndTheClient)
{
	Actor* pxActor = MakeActor(80);
	Vand_ActorTest_Brain* pxBrain = GiveBrain(*pxActor);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxActor);
	// The second argument asks for client messages. The brain is told either way: it receives 4
	// for switching off and 3 for switching on.
	pxActor->SetActive(false, false);
	EXPECT_FALSE(pxActor->IsActive());
	EXPECT_NE(pxActor->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	EXPECT_TRUE(pxActor->m_pxDynamicObject->IsIgnore());
	EXPECT_TRUE(pxTwin->m_axReceived.empty()) << "no messages asked for";
	EXPECT_EQ(pxBrain->m_ausMessages, std::vector<u16>{4});
	pxActor->SetActive(true, true);
	EXPECT_TRUE(pxActor->IsActive());
	EXPECT_EQ(pxActor->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	EXPECT_FALSE(pxActor->m_pxDynamicObject->IsIgnore());
	EXPECT_EQ(pxBrain->m_ausMessages, (std::vector<u16>{4, 3}));
	ASSERT_EQ(pxTwin->IDs(), std::vector<u16>{90});
	const auto& rxUpdate = pxTwin->m_axReceived[0];
	ASSERT_EQ(rxUpdate.m_aucPayload.size(), 140u);
	EXPECT_EQ(rxUpdate.m_usClassification, Actor::CLASSIFICATION);
	EXPECT_EQ(u32(rxUpdate.As<Vand_Message_Actor_ClientUpdate>().m_uCodeAnimFlags), 0x2u) << "activation's bit";
	// The activation bit is cleared from the brain once it has gone out, so a later update does
	// not repeat it.
	EXPECT_EQ(pxBrain->m_uCodeAnimFlags, 0u) << "sent once";
	EXPECT_NE(pxActor->m_uActorFlags & Actor::kuClientUpdateMsgSent, 0u);
	pxActor->SetActive(false, true);
	EXPECT_EQ(pxTwin->IDs(), (std::vector<u16>{90, 90}));
	EXPECT_EQ(u32(pxTwin->m_axReceived[1].As<Vand_Message_Actor_ClientUpdate>().m_uActorFlags) &
				  Vand_Message_Actor_ClientUpdate::kuIsActive,
			  0u);

	// The mob flag decides which of the brain's two set-up calls is made. Each pass makes exactly
	// one, so two passes give two entries in the list.
	pxActor->SetChunkedFlag(Actor::kuIsInMob, true);
	pxActor->PostLoadInitialise();
	pxActor->SetChunkedFlag(Actor::kuIsInMob, false);
	pxActor->PostLoadInitialise();
	EXPECT_EQ(pxBrain->m_axCalls, (std::vector<std::string>{"InitialiseMobMember 999", "PostLoadInitialise"}));
	pxActor->TeleportTo(V(5, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), false);
	EXPECT_EQ(pxActor->GetPosition(), V(5, 0, 0));
	// A teleport also resets the brain, once.
	EXPECT_EQ(pxBrain->m_iResets, 1);
}

// The update's actor bytes: the eight flags from both words at their masks (the spare bits 0), then
// the fields in order.
TEST_F(Vand_ServerActor, TheClientUpdateCarriesTheActorsFlagsAndFields)
{
	Actor* pxActor = MakeActor(81);
	// The spare bits are set in both words so that any of them leaking into the message would
	// spoil the expected zeros.
	pxActor->m_uActorFlags = Actor::kuUseRequested | Actor::kuPunchRequested | Actor::kuRangedFireRequested |
							 Actor::kuIsDazed | Actor::kuSpareBits_ActorFlags;
	pxActor->m_uChunkedActorFlags = Actor::kuCanDie | Actor::kuIsInMob | Actor::kuIsActive | Actor::kuIsMobable |
									Actor::kuSpareBits_ChunkedActorFlags;
	pxActor->m_uActorBlueprintHashID = 0x01020304;
	pxActor->m_iCurrentDialogueNameIndex = 7;
	pxActor->m_fInitialHealth = 150.0f;
	pxActor->m_eAllegiance = 4;
	pxActor->m_eBoundingBoxType = 2;
	pxActor->m_uUseGuid = 1234;
	pxActor->m_fStunTimer = 1.5f;
	pxActor->m_xAnimSequenceData.m_uAnimTemplateSequenceID = 42u;
	Vand_Message_Actor_ClientUpdate xUpdate;
	// Fills the message with a pattern first, so a byte that FillIn_Actor leaves unwritten shows
	// as 0xEE instead of passing as 0. The cast to void* avoids a compiler warning about writing
	// over a class object.
	std::memset(static_cast<void*>(&xUpdate), 0xEE, sizeof(xUpdate));
	xUpdate.FillIn_Actor(pxActor);
	const u8* puc = reinterpret_cast<const u8*>(&xUpdate);
	// Big-endian bytes from offset 72: the eight flags fill the top byte of the first word, then
	// come the blueprint hash, a zero word, the dialogue index 7 and 150.0 as 0x43160000. The
	// skin's hash completes the 24 bytes.
	Bytes aucExpected = {0xFF, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 7, 0x43, 0x16, 0, 0};
	const Bytes aucSkin = Words({Kelvo_GetHashID(kszSkin)});
	aucExpected.insert(aucExpected.end(), aucSkin.begin(), aucSkin.end());
	EXPECT_EQ(Bytes(puc + 72, puc + 96), aucExpected);
	EXPECT_EQ(Bytes(puc + 112, puc + 116), Words({42}));
	// Allegiance 4, a zero word, box type 2, use guid 1234 and the stun timer 1.5 as 0x3FC00000.
	// These five words end at byte 140, the full size of the message.
	EXPECT_EQ(Bytes(puc + 120, puc + 140), Words({4, 0, 2, 1234, 0x3FC00000u}));
	EXPECT_EQ(puc[67], 0) << "the padding byte";
}
