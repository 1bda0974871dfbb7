// The server actor's running side: its timers and health recharge, the messages it routes and
// answers (short payloads included), melee attacks, respawn-point tracking and respawning, and the
// test for straying off the waypoints.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

#include <algorithm>

#include "Project/Quor/Core/Quor_System.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Tests/Support/Test_NavGraph.h"

namespace
{
// Puts server actors through messages and frame updates, then reads the result from their own
// fields and from recorders: a brain, a client twin, a sound registry and an overridden power
// hook. A test builds an actor, attaches the recorders it needs, hands over payloads with Deliver
// and lets time pass with Frames. The timers and the sound registry pointer are statics shared by
// all actors, so a value set for one step holds until it is written again. Steps within a test
// build on each other: health, flags and recorded lists carry over, so an added delivery or frame
// can change later counts.
typedef Vand_ServerEntity_Actor Actor;
typedef Kelvo_Vector_3 V;
typedef std::vector<u8> Bytes;

// Keeps source, range and type of each registered sound in order of arrival; the second argument
// and the position are dropped, so no test can check them through it.
class RecordingRegistry : public Quor_Sound_Registry
{
public:
	void RegisterSound(u32 uSource, u32, const Kelvo_Vector_3&, f32 fRange, u32 uType) override
	{
		m_axSounds.push_back({uSource, fRange, uType});
	}
	struct Sound
	{
		u32 m_uSource;
		f32 m_fRange;
		u32 m_uType;
	};
	std::vector<Sound> m_axSounds;
};

class Vand_ActorRunning : public Vand_ActorTest
{
protected:
	// The registry is a local of a test body, and a failed ASSERT leaves that body early. Clearing
	// the static pointer here keeps it from outliving the object it points to.
	void TearDown() override
	{
		Quor_System::s_pxSoundRegistry = nullptr;
		Vand_ActorTest::TearDown();
	}
	// Sets the length of a frame, not a running clock: each Update sees the same slice, so the
	// time passed is iFrames * fSlice. The slice stays set after the call, and the absolute server
	// time is not moved.
	static void Frames(Actor& rxActor, int iFrames, f32 fSlice)
	{
		Kelvo_Timers::s_fGameTime = fSlice;
		for (int i = 0; i < iFrames; ++i)
			rxActor.Update();
	}
	// Builds the body of message 0x8052. The default half angle is pi, a full circle, so reach
	// alone decides who is hit unless a caller narrows it.
	static Bytes Melee(f32 fDamage, f32 fRange, bool bEndImmediately, f32 fHalfAngle = 3.14159274f)
	{
		Vand_Message_Actor_BeginMeleeAttack xAttack;
		xAttack.m_fDamage = fDamage;
		xAttack.m_fRange = fRange;
		xAttack.m_fHeight = 2.0f;
		xAttack.m_fHalfAngleWidth = fHalfAngle;
		xAttack.m_uDamageFlags = Vand_Msg_Damage::kuHurtPeaceful | Vand_Msg_Damage::kuHurtNeutral;
		xAttack.m_eDamageType = u32(VAND_DT_MOB);
		xAttack.m_fPowerCost = 5.0f;
		xAttack.m_bEndImmediately = bEndImmediately ? 1 : 0;
		// The padding is part of the bytes sent, so it is set rather than left indeterminate.
		xAttack.m_aucPadding[0] = xAttack.m_aucPadding[1] = xAttack.m_aucPadding[2] = 0;
		return Payload(xAttack);
	}
};

// Stands in for an actor with a power supply: each cost is recorded instead of being taken from
// anything, and the test switches the berserk state directly.
class PoweredActor : public Actor
{
public:
	// Kelvo_Entity_Server and Kelvo_ServerEntity_PhysicalObject are virtual bases, so the most
	// derived class must construct them itself; the initialisers in Actor's constructor are
	// ignored for them here.
	explicit PoweredActor(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Actor(uGuid) {}
	void UsePower(f32 fCost) override { m_afPower.push_back(fCost); }
	bool IsBerserk() const override { return m_bBerserk; }
	std::vector<f32> m_afPower;
	bool m_bBerserk = false;
};
} // namespace

// Stun runs down (it may end below 0), a punch request counts for 0.6 s, blocking ends once above 2 s.
TEST_F(Vand_ActorRunning, TimersRunDownPunchesAgeAndBlocksEndAfterTwoSeconds)
{
	Actor* pxActor = MakeActor(101);
	Vand_ActorTest_Brain* pxBrain = GiveBrain(*pxActor);
	// The slice is subtracted whole while the timer is above 0: 0.25 - 0.2 = 0.05, then 0.05 - 0.2
	// = -0.15. The third frame finds it below 0 and leaves it.
	pxActor->m_fStunTimer = 0.25f;
	Frames(*pxActor, 1, 0.2f);
	EXPECT_FLOAT_EQ(pxActor->m_fStunTimer, 0.05f);
	Frames(*pxActor, 1, 0.2f);
	EXPECT_FLOAT_EQ(pxActor->m_fStunTimer, -0.15f);
	Frames(*pxActor, 1, 0.2f);
	EXPECT_FLOAT_EQ(pxActor->m_fStunTimer, -0.15f) << "stopped below 0";

	const struct
	{
		f32 m_fAge;
		bool m_bRecent;
	} axPunches[] = {{0.0f, true}, {0.6f, true}, {0.61f, false}};
	// Each row makes a new request and ages it by one frame. Asking with false only looks, asking
	// with true uses the request up, so the third question gets no even for a fresh punch.
	for (const auto& c : axPunches)
	{
		pxActor->RequestPunch(true);
		Frames(*pxActor, 1, c.m_fAge);
		EXPECT_EQ(pxActor->PunchRecentlyRequested(false), c.m_bRecent) << c.m_fAge;
		EXPECT_EQ(pxActor->PunchRecentlyRequested(true), c.m_bRecent) << c.m_fAge;
		EXPECT_FALSE(pxActor->PunchRecentlyRequested(false)) << "consumed";
	}
	// The first frame takes the timer from 0 to 0.7, already past the limit, so the second adds
	// nothing; otherwise it would read 1.4.
	pxActor->RequestPunch(true);
	Frames(*pxActor, 1, 0.7f);
	Frames(*pxActor, 1, 0.7f);
	EXPECT_FLOAT_EQ(pxActor->m_fPunchRequestedTimer, 0.7f) << "stops counting past 0.6";

	pxActor->SetIsBlocking(true);
	EXPECT_EQ(pxBrain->m_uCodeAnimFlags & 0x400u, 0x400u);
	// Cleared by hand so that finding the bit again proves Update sets it, not just SetIsBlocking.
	pxBrain->m_uCodeAnimFlags = 0;
	// Four slices of 0.5 add up to exactly 2.0 in floating point, which is not yet above the
	// limit; the 0.01 that follows is what ends the block.
	Frames(*pxActor, 4, 0.5f);
	EXPECT_TRUE(pxActor->IsBlocking()) << "exactly 2.0 s";
	EXPECT_EQ(pxBrain->m_uCodeAnimFlags & 0x400u, 0x400u) << "set again each frame";
	Frames(*pxActor, 1, 0.01f);
	EXPECT_FALSE(pxActor->IsBlocking());
	EXPECT_EQ(pxBrain->m_uCodeAnimFlags & 0x400u, 0u);

	Actor* pxNoBrain = MakeActor(102);
	pxNoBrain->SetIsBlocking(true);
	EXPECT_TRUE(pxNoBrain->IsBlocking()) << "without a brain only the actor's own flag";
	pxNoBrain->SetIsBlocking(false);
	EXPECT_FALSE(pxNoBrain->IsBlocking());
}

// A playable character undamaged for more than 10 s heals its full health over 5 s; others do not.
TEST_F(Vand_ActorRunning, PlayableCharactersRechargeTheirHealthAfterTenQuietSeconds)
{
	Actor* pxHalda = MakeActor(101, VAND_CHARACTER_TYPE_HALDA);
	Actor* pxGrunt = MakeActor(102);
	// Both actors get the same wound, damage time and daze, so only the character type can explain
	// why one heals and the other does not.
	for (Actor* pxActor : {pxHalda, pxGrunt})
	{
		pxActor->m_fHealth = 40.0f;
		pxActor->m_fLastDamageTime = 0.0f;
		pxActor->SetActorFlag(Actor::kuIsDazed, true);
	}
	// The last damage was at time 0, so 10.0 is exactly ten seconds of quiet and the comparison is
	// strict.
	Kelvo_Timers::s_fServerAbsoluteTime = 10.0f;
	Frames(*pxHalda, 1, 0.5f);
	EXPECT_EQ(pxHalda->m_fHealth, 40.0f) << "not yet more than 10 s";
	Kelvo_Timers::s_fServerAbsoluteTime = 10.5f;
	std::vector<f32> afHealth;
	// Full health of 100 over 5 s is 20 a second, or 10 per half-second frame: 40 reaches 100
	// after six frames, and the last two show the cap. The absolute time stays at 10.5 throughout,
	// since Frames sets only the slice.
	for (int i = 0; i < 8; ++i)
	{
		Frames(*pxHalda, 1, 0.5f);
		afHealth.push_back(pxHalda->m_fHealth);
	}
	EXPECT_EQ(afHealth, (std::vector<f32>{50, 60, 70, 80, 90, 100, 100, 100})) << "dazed or not";
	Frames(*pxGrunt, 3, 0.5f);
	EXPECT_EQ(pxGrunt->m_fHealth, 40.0f);
}

// Each routed message reaches the brain, the clients or the actor's own state as its row says; a
// payload shorter than its record changes nothing and is still handled.
TEST_F(Vand_ActorRunning, MessagesAreRoutedAndShortPayloadsChangeNothing)
{
	Actor* pxActor = MakeActor(101);
	Vand_ActorTest_Brain* pxBrain = GiveBrain(*pxActor);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxActor);
	for (u16 usID : {42, 57, 59, 60, 64, 76, 81, 0x800C, 0x800E, 0x8020, 0x802E, 0x803B, 58, 0x8029})
		EXPECT_TRUE(Deliver(*pxActor, usID)) << usID;
	EXPECT_EQ(pxBrain->m_ausMessages,
			  (std::vector<u16>{42, 57, 59, 60, 64, 76, 81, 0x800C, 0x800E, 0x8020, 0x802E, 0x803B}))
		<< "58 needs an active brain that may move; 0x8029 an active one";
	// Assigns the whole flag word, so the brain is now active and every other brain flag is off.
	pxBrain->m_uBrainFlags = Quor_Brain::kuActive;
	pxBrain->SetBrainFlag(Quor_Project_Brain::kuCanMove, false);
	Deliver(*pxActor, 58);
	Deliver(*pxActor, 0x8029);
	pxBrain->m_uProjectBrainFlags = Quor_Project_Brain::kuCanMove;
	Deliver(*pxActor, 63);
	// The brain's list still holds the first round, so only its tail is compared.
	EXPECT_EQ(std::vector<u16>(pxBrain->m_ausMessages.end() - 2, pxBrain->m_ausMessages.end()),
			  (std::vector<u16>{0x8029, 63}));

	// Forwarded to the clients: 0x8005 only with a payload, 61 only after the first client update, 0x8023
	// only while active.
	Deliver(*pxActor, 0x8005);
	Deliver(*pxActor, 0x8005, {1});
	Deliver(*pxActor, 0x8028);
	Deliver(*pxActor, 0x8034);
	Deliver(*pxActor, 0x8035);
	Quor_Gamescene_AnimSequenceData xSequence;
	xSequence.m_uAnimTemplateSequenceID = 5u;
	// The sequence is stored on the server although the clients are not told of it yet; storing
	// and forwarding are separate steps.
	Deliver(*pxActor, 61, Payload(xSequence));
	EXPECT_EQ(u32(pxActor->m_xAnimSequenceData.m_uAnimTemplateSequenceID), 5u);
	pxActor->SetActorFlag(Actor::kuClientUpdateMsgSent, true);
	xSequence.m_uAnimTemplateSequenceID = 6u;
	Deliver(*pxActor, 61, Payload(xSequence));
	Deliver(*pxActor, 0x8023, Words({77}));
	pxActor->SetChunkedFlag(Actor::kuIsActive, false);
	Deliver(*pxActor, 0x8023, Words({78}));
	EXPECT_EQ(pxTwin->IDs(), (std::vector<u16>{0x8005, 0x8028, 0x8034, 0x8035, 61, 0x8023}));
	// Everything forwarded goes out guaranteed except 61 and 0x8023, which may be lost on the way.
	for (const Kelvo_PhysicalObjectTest_Received& rxReceived : pxTwin->m_axReceived)
		EXPECT_EQ(rxReceived.m_bGuaranteed, rxReceived.m_usMsgID != 61 && rxReceived.m_usMsgID != 0x8023)
			<< rxReceived.m_usMsgID;
	// Undoes the deactivation above, so the payload checks below run on an active actor.
	pxActor->SetChunkedFlag(Actor::kuIsActive, true);

	RecordingRegistry xRegistry;
	Quor_System::s_pxSoundRegistry = &xRegistry;
	// The new side comes first, then one reaction for each of the five sides: side 4, reactions 2,
	// 1, 0, 2, 2.
	const Bytes aucSwitch = Words({4, 2, 1, 0, 2, 2});
	// The source is the first word and the type the last; 0x41200000 is the bit pattern of the
	// float 10.0, the range.
	const Bytes aucSound = Words({55, 0x8001, 0, 0, 0, 0x41200000u, 3});
	// Most rows fall a single byte short, the tightest cut a size check has to catch: the melee
	// record is 32 bytes and gets 31. Messages 0x8021 and 0x8051 need just one byte, so theirs are
	// empty.
	const struct
	{
		u16 m_usID;
		Bytes m_aucPayload;
	} axShort[] = {
		{61, Bytes(23, 0)}, {0x8006, Bytes(aucSwitch.begin(), aucSwitch.end() - 1)}, {0x8021, {}}, {0x8051, {}},
		{0x8052, Bytes(31, 0)}, {0x803C, Bytes(aucSound.begin(), aucSound.end() - 1)},
	};
	pxTwin->m_axReceived.clear();
	// Taken after all the flag changes above, so a difference afterwards can only come from the
	// short messages.
	const u32 uFlagsBefore = pxActor->m_uActorFlags, uChunkedBefore = pxActor->m_uChunkedActorFlags;
	for (const auto& c : axShort)
		EXPECT_TRUE(Deliver(*pxActor, c.m_usID, c.m_aucPayload)) << c.m_usID;
	EXPECT_EQ(u32(pxActor->m_xAnimSequenceData.m_uAnimTemplateSequenceID), 6u);
	EXPECT_EQ(pxActor->m_eAllegiance, u32(VAND_ALLEGIANCE_CIVILIAN));
	EXPECT_EQ(pxActor->m_uActorFlags, uFlagsBefore);
	EXPECT_EQ(pxActor->m_uChunkedActorFlags, uChunkedBefore);
	EXPECT_EQ(pxActor->m_pxStoredMeleeData, nullptr);
	EXPECT_TRUE(xRegistry.m_axSounds.empty());
	EXPECT_TRUE(pxTwin->m_axReceived.empty());

	// Whole payloads apply; a side outside the five changes nothing.
	Deliver(*pxActor, 0x8006, aucSwitch);
	EXPECT_EQ(pxActor->m_eAllegiance, 4u);
	EXPECT_EQ(pxActor->m_aeAllegianceReaction[4], 2u);
	// Side 5 is the first one out of range. Its reactions are all 0, so reaction 0 still being 2
	// shows that the whole message was dropped, not just the side.
	Deliver(*pxActor, 0x8006, Words({5, 0, 0, 0, 0, 0}));
	EXPECT_EQ(pxActor->m_eAllegiance, 4u);
	EXPECT_EQ(pxActor->m_aeAllegianceReaction[0], 2u);
	Deliver(*pxActor, 0x8021, {1});
	EXPECT_TRUE(pxActor->IsInvulnerable());
	Deliver(*pxActor, 0x8051, {1});
	EXPECT_TRUE(pxActor->IsDazed());
	Deliver(*pxActor, 0x8051, {0});
	EXPECT_FALSE(pxActor->IsDazed());
	Deliver(*pxActor, 0x803C, aucSound);
	ASSERT_EQ(xRegistry.m_axSounds.size(), 1u);
	EXPECT_EQ(xRegistry.m_axSounds[0].m_uSource, 55u);
	EXPECT_EQ(xRegistry.m_axSounds[0].m_fRange, 10.0f);
	EXPECT_EQ(xRegistry.m_axSounds[0].m_uType, 3u);
	// With no registry the sound message must still count as handled and must not go through the
	// null pointer.
	Quor_System::s_pxSoundRegistry = nullptr;
	EXPECT_TRUE(Deliver(*pxActor, 0x803C, aucSound)) << "no registry";
}

// Activation fires event 0 only from inactive and is passed on; an actor at 0 health is not
// activated, and restoring its health respawns it where it lies.
TEST_F(Vand_ActorRunning, ActivationEventsAndRespawningWhereItLies)
{
	AddBlocks(2);
	Actor* pxActor = MakeActor(101);
	pxActor->SetChunkedFlag(Actor::kuCanDie, true);
	// Starts the actor inactive, so the first message 3 is a real change of state and can fire
	// event 0.
	pxActor->SetActive(false, false);
	{
		// The first word is the number of entries, and one word for each entry follows.
		const Bytes aucEvents = Words({2, 0x00000000u, 0x00010001u});
		Kelvo_BE_Cursor xCursor(aucEvents.data(), aucEvents.size());
		pxActor->ReadEventsFromChunkBuffer(xCursor);
	}
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxActor);
	Clear();
	EXPECT_TRUE(Deliver(*pxActor, 3));
	EXPECT_TRUE(Deliver(*pxActor, 3));
	EXPECT_EQ(Fired(), std::vector<u16>{0}) << "event 0 from inactive only";
	// Both activations reach the twin, though only the first fired the event.
	EXPECT_EQ(pxTwin->Count(3), 2);
	Deliver(*pxActor, 4);
	EXPECT_EQ(Fired(), (std::vector<u16>{0, 1}));
	EXPECT_FALSE(pxActor->IsActive());

	pxActor->m_fHealth = 0.0f;
	pxActor->m_pxDynamicObject->TeleportTo(V(4, -1, 2));
	pxActor->m_pxDynamicObject->SetIgnoreDynamicObjects(true);
	pxTwin->m_axReceived.clear();
	Deliver(*pxActor, 3);
	EXPECT_FALSE(pxActor->IsActive()) << "no activation at 0 health";
	EXPECT_TRUE(pxTwin->m_axReceived.empty());
	// Dazed beforehand so the respawn has something to clear; a plain health restore would leave
	// no trace of that step.
	pxActor->SetActorFlag(Actor::kuIsDazed, true);
	EXPECT_TRUE(Deliver(*pxActor, 0x801E));
	EXPECT_EQ(pxActor->m_fHealth, 100.0f);
	EXPECT_FALSE(pxActor->IsDazed());
	EXPECT_TRUE(pxActor->IsActive()) << "the activation it sent itself";
	EXPECT_EQ(pxActor->GetPosition(), V(4, -1, 2));
	const std::vector<u16> ausIDs = pxTwin->IDs();
	EXPECT_NE(std::find(ausIDs.begin(), ausIDs.end(), 0x8035), ausIDs.end());
	EXPECT_NE(std::find(ausIDs.begin(), ausIDs.end(), 0x804C), ausIDs.end());

	// Above 0 health the same message only tops the actor up, without the respawn.
	pxActor->m_fHealth = 30.0f;
	Deliver(*pxActor, 0x801E);
	EXPECT_EQ(pxActor->m_fHealth, 100.0f) << "the physical object's restore";
}

// A one-off blow hits what its fan reaches once, with the hit sound and the brain's combo for a
// playable character; a lasting attack hits each victim once per swing, remembers sixteen, and ends
// with 0x8053. Both use their power.
TEST_F(Vand_ActorRunning, MeleeAttacksHitEachVictimOncePerSwing)
{
	PoweredActor* pxTovik = new PoweredActor(101);
	SetUpActor(*pxTovik, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 0), true);
	Vand_ActorTest_Brain* pxBrain = GiveBrain(*pxTovik);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxTovik);
	std::vector<Actor*> apxVictims;
	// Rows of four, 0.5 apart in x and 0.1 in z: victim 16 stands at x -0.75, z 1.4. All are
	// within the 3 m range and beyond the 0.1 m one. Seventeen is one more than an attack
	// remembers.
	for (u32 i = 0; i < 17; ++i)
		apxVictims.push_back(MakeActor(200 + i, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0.5f * f32(i % 4) - 0.75f, 0, 1.0f + 0.1f * f32(i / 4))));
	// Enough health that no victim dies during the blows, which would change who can be hit.
	for (Actor* pxVictim : apxVictims)
		pxVictim->m_fInitialHealth = pxVictim->m_fHealth = 1000.0f;

	// This damage value is a marker, not an amount: the actor's own 30 is used instead, so 1000
	// becomes 970 once the blow reaches.
	EXPECT_TRUE(Deliver(*pxTovik, 0x8052, Melee(Actor::fMELEE_DAMAGE_USE_WEAPON_DATA, 0.1f, true)));
	EXPECT_EQ(pxTwin->Count(0x804F), 0) << "nothing in reach";
	EXPECT_TRUE(Deliver(*pxTovik, 0x8052, Melee(Actor::fMELEE_DAMAGE_USE_WEAPON_DATA, 3.0f, true)));
	for (Actor* pxVictim : apxVictims)
		EXPECT_EQ(pxVictim->m_fHealth, 970.0f) << "the actor's own 30";
	EXPECT_EQ(pxTwin->Count(0x804F), 1);
	// Exactly one call after two blows: the one that hit nobody started no combo.
	EXPECT_EQ(pxBrain->m_axCalls, std::vector<std::string>{"DoMeleeCombo"});
	pxTovik->m_bBerserk = true;
	// Guids start at 200, so 205 is victim 5. Berserk doubles the 10 to 20, and 970 becomes 950.
	pxBrain->m_uCurrentTargetGuid = 205;
	Deliver(*pxTovik, 0x8052, Melee(10.0f, 3.0f, true));
	EXPECT_EQ(apxVictims[5]->m_fHealth, 950.0f) << "only the brain's target, twice the damage";
	EXPECT_EQ(apxVictims[4]->m_fHealth, 970.0f);
	pxTovik->m_bBerserk = false;
	// No victim has this guid; theirs run from 200 to 216.
	pxBrain->m_uCurrentTargetGuid = 999;

	std::vector<f32> afBefore;
	for (Actor* pxVictim : apxVictims)
		afBefore.push_back(pxVictim->m_fHealth);
	const int iSoundsBefore = pxTwin->Count(0x804F);
	// A lasting attack swings once on arrival and again in each of the two frames below, three
	// swings of 1 damage in all.
	Deliver(*pxTovik, 0x8052, Melee(1.0f, 3.0f, false));
	ASSERT_NE(pxTovik->m_pxStoredMeleeData, nullptr);
	EXPECT_EQ(pxTovik->m_pxStoredMeleeData->m_iNumCurrentVictims, 17) << "every hit counted";
	Frames(*pxTovik, 2, 0.1f);
	std::vector<int> aiHits;
	// Each hit costs 1 health, so the loss is the number of hits; adding 0.5 before the cut to int
	// rounds to the nearest.
	for (size_t i = 0; i < apxVictims.size(); ++i)
		aiHits.push_back(int(afBefore[i] - apxVictims[i]->m_fHealth + 0.5f));
	// Which victim goes unremembered depends on the order they are found in, so the counts are
	// sorted and only their spread is checked: sixteen ones and a three.
	std::sort(aiHits.begin(), aiHits.end());
	std::vector<int> aiExpected(16, 1);
	aiExpected.push_back(3);
	EXPECT_EQ(aiHits, aiExpected) << "the seventeenth, not remembered, is hit again each swing";
	EXPECT_EQ(pxTwin->Count(0x804F), iSoundsBefore + 3) << "a sound whenever the count grew";
	Deliver(*pxTovik, 0x8053);
	EXPECT_EQ(pxTovik->m_pxStoredMeleeData, nullptr);
	// One cost for each of the four 0x8052 messages, the miss included; the later swings and the
	// end of the attack cost nothing.
	EXPECT_EQ(pxTovik->m_afPower, (std::vector<f32>{5.0f, 5.0f, 5.0f, 5.0f}));
}

// Without a body nothing says where the actor stands; away from the waypoints an actor strays when
// more than 2.5 m outside the nearest or more than 2 m above it.
TEST_F(Vand_ActorRunning, RespawnPointsNeedABodyAndStrayingIsMeasuredFromTheNearestWaypoint)
{
	Actor* pxActor = MakeActor(101, VAND_CHARACTER_TYPE_TOVIK, V(2, 0, 3), false);
	EXPECT_FALSE(pxActor->CanStoreRespawnLocation(false)) << "no body, nothing stored";
	// Gives the update several chances to store a respawn point, which it must pass up without a
	// body.
	Frames(*pxActor, 6, 0.1f);
	EXPECT_FALSE(pxActor->m_bRespawnPositionValid);
	EXPECT_TRUE(pxActor->IsTooFarOutsideWaypoints()) << "no waypoints: too far";

	// Every waypoint has a link: a waypoint without any is never the nearest.
	const Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(10, 0, 0), {0}}, {V(0, 5, 20), {0}}}, 1.0f);
	// The waypoints have a radius of 1, so the sideways limit is 1 + 2.5 = 3.5 from the centre. Y
	// grows downwards: beside the waypoint at y 5, an actor at 2.5 is 2.5 m above it and too far,
	// one at 3.1 only 1.9 m.
	const struct
	{
		V m_xPosition;
		bool m_bTooFar;
	} axCases[] = {
		{V(0.5f, 0, 0), false}, {V(3.5f, 0, 0), false}, {V(3.6f, 0, 0), true}, {V(0, 2.5f, 18), true},
		{V(0, 3.1f, 19), false},
	};
	for (const auto& c : axCases)
	{
		Actor* pxWalker = MakeActor(300, VAND_CHARACTER_TYPE_GENERIC_ACTOR, c.m_xPosition);
		EXPECT_EQ(pxWalker->IsTooFarOutsideWaypoints(), c.m_bTooFar) << c.m_xPosition.x << " " << c.m_xPosition.y;
		// Each walker uses guid 300, so it must be gone before the next one is made.
		delete pxWalker;
	}
}
