// The server actor's damage: flinches by damage, stun, invulnerable and downed actors, the combat and
// knockdown lines, the AI's touches, death and going down, the partners' cheer and the defeated line,
// reviving, and the death volumes' vulnerability.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

namespace
{
typedef Vand_ServerEntity_Actor Actor;
typedef Kelvo_Vector_3 V;
typedef VAND_DIALOGUE_ACTIONNAMES A;

// The fixture adds one helper to the shared actor test. Each test sets up actors, gives them a
// twin to record the messages sent and sometimes a brain to record touches, strikes through
// TakeDamageByMessage, then reads health, flags and recordings.
class Vand_ActorDamage : public Vand_ActorTest
{
protected:
	// Passes the blow by address. A temporary from Blow() is fine as the argument, because it
	// lives until the whole call statement has ended.
	static void Hit(Actor& rxActor, const Vand_Msg_Damage& rxBlow) { rxActor.TakeDamageByMessage(&rxBlow); }
};

// A concrete NPC for the tests that need the buddy lists and the per-allegiance reactions, which a
// plain actor from MakeActor is not used for here.
class TestNPC : public Vand_ServerActor_NPC
{
public:
	// The most derived class must construct the virtual bases itself, so the entity and physical
	// object constructors are named here beside the direct base. Dropping them would leave those
	// bases to their default constructors.
	TestNPC() : Kelvo_Entity_Server(999), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(-1) {}
};
} // namespace

// The damages sit on both sides of each limit: 20.9 is light and 21.0 medium, 70.9 still medium
// and 71.0 heavy. Only the heavy flinch dazes and speaks, and the last two rows show that Tovik
// and Jorv have lines of their own.
TEST_F(Vand_ActorDamage, TheFlinchFollowsTheDamageAndAHeavyOneDazesWithTheKnockdownLine)
{
	const struct
	{
		f32 m_fDamage;
		VAND_CHARACTER_TYPE m_eType;
		const char* m_szMove;
		bool m_bDazed;
		// Expected dialogue lines in the order they are sent; an empty list means the blow must
		// stay silent.
		std::vector<u32> m_auLines;
	} axCases[] = {
		{20.9f, VAND_CHARACTER_TYPE_GENERIC_ACTOR, "Vand_Move_LightFlinch", false, {}},
		{21.0f, VAND_CHARACTER_TYPE_GENERIC_ACTOR, "Vand_Move_MediumFlinch", false, {}},
		{70.9f, VAND_CHARACTER_TYPE_GENERIC_ACTOR, "Vand_Move_MediumFlinch", false, {}},
		{71.0f, VAND_CHARACTER_TYPE_GENERIC_ACTOR, "Vand_Move_HeavyFlinch", true, {Line(VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN)}},
		{80.0f, VAND_CHARACTER_TYPE_TOVIK, "Vand_Move_HeavyFlinch", true, {Line(VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_TOVIK)}},
		{80.0f, VAND_CHARACTER_TYPE_JORV, "Vand_Move_HeavyFlinch", true, {Line(VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_JORV)}},
	};
	u32 uGuid = 100;
	for (const auto& c : axCases)
	{
		// Each case needs a fresh actor, since a dazed one ignores further blows. The guid is
		// raised before use, so the six actors are 101 to 106.
		Actor* pxActor = MakeActor(++uGuid, c.m_eType);
		// With 200 health no case comes near death: the strongest blow, 80, leaves 120. A death
		// would bring in flinches and lines that have nothing to do with the amount of damage.
		pxActor->m_fInitialHealth = pxActor->m_fHealth = 200.0f;
		Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxActor);
		// The direction has length 2 on purpose. The move start must carry z as 2.0, which shows
		// that it is passed on without being normalised.
		Hit(*pxActor, Blow(c.m_fDamage, 999, 0, VAND_DT_NORMAL, V(0, 0, 2)));
		SCOPED_TRACE(c.m_fDamage);
		EXPECT_FLOAT_EQ(pxActor->m_fHealth, 200.0f - c.m_fDamage);
		EXPECT_EQ(pxActor->IsDazed(), c.m_bDazed);
		EXPECT_EQ(Lines(*pxTwin), c.m_auLines);
		ASSERT_EQ(MoveStarts(*pxTwin), std::vector<u32>{Move(c.m_szMove)});
		for (const Kelvo_PhysicalObjectTest_Received& rxReceived : pxTwin->m_axReceived)
		{
			// The twin also records the dialogue lines, whose payload has another layout, so
			// everything but the move starts is skipped.
			if (rxReceived.m_usMsgID != Actor::MSG_MOVE_START)
				continue;
			// The size is asserted before the payload is read as a move start, so a shorter
			// message stops the test instead of being read past its end.
			ASSERT_EQ(rxReceived.m_aucPayload.size(), 36u);
			const auto& rxStart = rxReceived.As<Vand_Msg_Move_Start>();
			EXPECT_EQ(u32(rxStart.m_uMsgFlags), 0u);
			EXPECT_EQ(u32(rxStart.m_uStartFlags), Vand_Msg_Move_Start::kuForceAbort);
			EXPECT_EQ(f32(rxStart.m_xDirection.z), 2.0f);
			EXPECT_TRUE(rxReceived.m_bGuaranteed);
			EXPECT_EQ(rxReceived.m_uFrom, uGuid);
		}
		EXPECT_EQ(pxActor->m_fLastDamageTime, Kelvo_Timers::s_fServerAbsoluteTime);
	}
}

// Invulnerable actors ignore everything, the kill bit too; downed ones everything but the kill bit;
// stun adds up to 15 s without touching health.
TEST_F(Vand_ActorDamage, InvulnerableDownedAndStunnedActorsTakeOnlyWhatTheRulesLetThrough)
{
	Actor* pxActor = MakeActor(101);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxActor);
	pxActor->SetChunkedFlag(Actor::kuIsInvulnerable, true);
	Hit(*pxActor, Blow(50));
	Hit(*pxActor, Blow(50, 999, Vand_Msg_Damage::kuKill));
	EXPECT_EQ(pxActor->m_fHealth, 100.0f);
	// Vulnerable again, so the results below come from the stun rules and not from this flag.
	pxActor->SetChunkedFlag(Actor::kuIsInvulnerable, false);

	// 8 + 10 would be 18 and is cut to 15; the next blow starts at the limit, and 15 + 1 is cut to
	// 15 again.
	pxActor->m_fStunTimer = 8.0f;
	Hit(*pxActor, Blow(10, 999, 0, VAND_DT_SAXSTUN));
	EXPECT_EQ(pxActor->m_fStunTimer, 15.0f);
	Hit(*pxActor, Blow(1, 999, 0, VAND_DT_SAXSTUN));
	EXPECT_EQ(pxActor->m_fStunTimer, 15.0f);
	EXPECT_EQ(pxActor->m_fHealth, 100.0f);
	EXPECT_TRUE(pxTwin->m_axReceived.empty()) << "stun starts no flinch";
	// Resistance is a mask with one bit for each damage type, the type's value being the bit's
	// position.
	pxActor->m_uResistance = 1u << VAND_DT_SAXSTUN;
	// Starting from zero makes a leak visible: without the resistance the timer would read 5.
	pxActor->m_fStunTimer = 0.0f;
	Hit(*pxActor, Blow(5, 999, 0, VAND_DT_SAXSTUN));
	EXPECT_EQ(pxActor->m_fStunTimer, 0.0f) << "resisted";
	// Cleared so that the stun blow below is turned away by the daze alone; left set, it would be
	// resisted anyway and prove nothing.
	pxActor->m_uResistance = 0;

	pxActor->SetActorFlag(Actor::kuIsDazed, true);
	Hit(*pxActor, Blow(30));
	Hit(*pxActor, Blow(5, 999, 0, VAND_DT_SAXSTUN));
	EXPECT_EQ(pxActor->m_fHealth, 100.0f);
	EXPECT_EQ(pxActor->m_fStunTimer, 0.0f);
	pxActor->SetChunkedFlag(Actor::kuCanDie, true);
	// The damage is 1 against a health of 100, so it is the kill bit and not the amount that
	// brings health to 0.
	Hit(*pxActor, Blow(1, 999, Vand_Msg_Damage::kuKill));
	EXPECT_EQ(pxActor->m_fHealth, 0.0f) << "the kill bit reaches a downed actor";
}

// The first blow of a playable character draws the combat line once; both brains learn the touch.
TEST_F(Vand_ActorDamage, APlayableCharactersFirstBlowDrawsTheCombatLineOnceAndBothBrainsLearnIt)
{
	Actor* pxVictim = MakeActor(101, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0));
	// Four blows of 10 leave 460 of the 500, so the victim is neither killed nor dazed and every
	// blow is fully handled.
	pxVictim->m_fInitialHealth = pxVictim->m_fHealth = 500.0f;
	Vand_ActorTest_Brain* pxVictimBrain = GiveBrain(*pxVictim);
	Actor* pxJorv = MakeActor(102, VAND_CHARACTER_TYPE_JORV, V(3, 0, 0));
	Vand_ActorTest_Brain* pxJorvBrain = GiveBrain(*pxJorv);
	// A second playable attacker shows that the line is spoken once for the victim, not once for
	// each attacker.
	Actor* pxWenn = MakeActor(103, VAND_CHARACTER_TYPE_WENN);
	Actor* pxGrunt = MakeActor(104);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxVictim);
	Hit(*pxVictim, Blow(10, pxGrunt->GetGuid()));
	EXPECT_TRUE(Lines(*pxTwin).empty()) << "not a playable character";
	// Direction and position get values that differ from where anyone stands: the victim is at x
	// 0, Jorv at x 3 and the blow at x 7. Each touch therefore shows which source it was filled
	// from.
	Vand_Msg_Damage xBlow = Blow(10, pxJorv->GetGuid(), 0, VAND_DT_MOB, V(1, 0, 0));
	xBlow.m_xPosition.Set(V(7, 8, 9));
	Hit(*pxVictim, xBlow);
	Hit(*pxVictim, Blow(10, pxWenn->GetGuid()));
	Hit(*pxVictim, Blow(10, pxJorv->GetGuid()));
	EXPECT_EQ(Lines(*pxTwin), std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_REACT_COMBAT)});
	ASSERT_EQ(pxVictimBrain->m_axTouches.size(), 4u) << "every attacker that is an actor";
	// The touches follow the order of the blows, grunt, Jorv, Wenn, Jorv, so index 1 is Jorv's
	// first blow with the mob type and the position set by hand.
	const Vand_ActorTest_Touch& rxTaken = pxVictimBrain->m_axTouches[1];
	EXPECT_EQ(rxTaken.m_uSource, 102u);
	EXPECT_EQ(rxTaken.m_uClassification, Actor::CLASSIFICATION);
	EXPECT_EQ(rxTaken.m_fDamage, 10.0f);
	EXPECT_EQ(rxTaken.m_xPosition.x, 7.0f);
	EXPECT_EQ(rxTaken.m_uType, u32(VAND_DT_MOB));
	// Jorv's brain hears of the two blows he struck himself, not of those by the grunt or Wenn. In
	// his touch the source is the victim, and the direction 1 has become -1.
	ASSERT_EQ(pxJorvBrain->m_axTouches.size(), 2u);
	EXPECT_EQ(pxJorvBrain->m_axTouches[0].m_uSource, 101u);
	EXPECT_EQ(pxJorvBrain->m_axTouches[0].m_xPosition.x, 0.0f) << "the victim's place";
	EXPECT_EQ(pxJorvBrain->m_axTouches[0].m_xDirection.x, -1.0f) << "reversed";
}

// A playable character hit from 5 health dies first (heavy flinch, the generic line, its destruction
// event), then goes down at 0.0001 with its own line.
TEST_F(Vand_ActorDamage, ACharacterThatCannotDieDiesFirstThenLiesDownedWithItsOwnLine)
{
	// Gives the destruction event a block to fire at, which Fired() later reports as 0.
	AddBlocks(1);
	Actor* pxTovik = MakeActor(101, VAND_CHARACTER_TYPE_TOVIK);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxTovik);
	pxTovik->m_fHealth = 5.0f;
	{
		// A list with one event, laid out by hand for the big-endian cursor: the word 1, then four
		// bytes with the destroyed event in the second.
		std::vector<u8> aucEvents = Words({1});
		aucEvents.push_back(0);
		aucEvents.push_back(u8(Kelvo_ServerEntity_PhysicalObject::kiEventDestroyed));
		aucEvents.push_back(0);
		aucEvents.push_back(0);
		// The cursor is made after the last push_back, because growing the vector may move its
		// storage and leave the cursor pointing at freed memory.
		Kelvo_BE_Cursor xCursor(aucEvents.data(), aucEvents.size());
		pxTovik->ReadEventsFromChunkBuffer(xCursor);
	}
	Clear();
	// 30 damage against 5 health runs both stages in one call. The checks below see the event of
	// the death and then the health of 0.0001, small but above zero, that marks a downed
	// character.
	Hit(*pxTovik, Blow(30));
	EXPECT_EQ(Fired(), std::vector<u16>{0}) << "the destruction event";
	EXPECT_FLOAT_EQ(pxTovik->m_fHealth, 0.0001f);
	EXPECT_TRUE(pxTovik->IsDazed());
	// One flinch although there are two stages, while both stages speak: the generic knockdown
	// line first, Tovik's own second.
	EXPECT_EQ(MoveStarts(*pxTwin), std::vector<u32>{Move("Vand_Move_HeavyFlinch")});
	EXPECT_EQ(Lines(*pxTwin), (std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN),
												Line(VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_TOVIK)}));
	EXPECT_TRUE(pxTovik->IsActive());
	pxTwin->m_axReceived.clear();
	Hit(*pxTovik, Blow(30));
	EXPECT_TRUE(pxTwin->m_axReceived.empty()) << "downed: ignored";
}

// A quiet death switches off an actor that can die; one that cannot falls as from any blow, so a
// partner can still revive it. Killed without a message, the death has no flags and no direction.
TEST_F(Vand_ActorDamage, AQuietDeathSwitchesOffOnlyActorsThatCanDie)
{
	Actor* pxGrunt = MakeActor(101);
	pxGrunt->SetChunkedFlag(Actor::kuCanDie, true);
	Kelvo_PhysicalObjectTest_Twin* pxGruntTwin = MakeTwin(*pxGrunt);
	// 200 damage exceeds the default health of 100, so the blow would be fatal even without the
	// kill bit.
	Hit(*pxGrunt, Blow(200, 999, Vand_Msg_Damage::kuQuietDeath));
	EXPECT_FALSE(pxGrunt->IsActive());
	EXPECT_TRUE(MoveStarts(*pxGruntTwin).empty());
	EXPECT_EQ(pxGruntTwin->Count(90), 1) << "the client update that hides it";

	// The same blow as the grunt took, but without the flag that allows death, so the quiet bit
	// must not hide her.
	Actor* pxHalda = MakeActor(102, VAND_CHARACTER_TYPE_HALDA);
	Kelvo_PhysicalObjectTest_Twin* pxHaldaTwin = MakeTwin(*pxHalda);
	Hit(*pxHalda, Blow(200, 999, Vand_Msg_Damage::kuQuietDeath));
	EXPECT_TRUE(pxHalda->IsActive());
	EXPECT_TRUE(pxHalda->IsDazed());
	EXPECT_EQ(MoveStarts(*pxHaldaTwin), std::vector<u32>{Move("Vand_Move_HeavyFlinch")});

	Actor* pxOther = MakeActor(103);
	Kelvo_PhysicalObjectTest_Twin* pxOtherTwin = MakeTwin(*pxOther);
	pxOther->MakeDead();
	EXPECT_EQ(pxOther->m_fHealth, 0.0f);
	ASSERT_EQ(MoveStarts(*pxOtherTwin).size(), 1u);
	EXPECT_EQ(f32(pxOtherTwin->m_axReceived[0].As<Vand_Msg_Move_Start>().m_xDirection.x), 0.0f);
}

// A playable character's killing blow makes the other partners cheer, every time, a corpse too; the
// attacker says the defeated line unless another active hostile stands within 5 m of it.
TEST_F(Vand_ActorDamage, KillsDrawThePartnersCheerAndTheDefeatedLineWhenNoOtherHostileIsNear)
{
	Actor* pxJorv = MakeActor(102, VAND_CHARACTER_TYPE_JORV, V(0, 0, 0));
	Kelvo_PhysicalObjectTest_Twin* pxJorvTwin = MakeTwin(*pxJorv);
	// The two buddies differ in character type alone. One shares the attacker's type and must stay
	// silent, so the test can tell a partner from the attacker's own character.
	TestNPC* pxTovikBuddy = new TestNPC;
	SetUpActor(*pxTovikBuddy, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 0), true);
	TestNPC* pxJorvBuddy = new TestNPC;
	SetUpActor(*pxJorvBuddy, VAND_CHARACTER_TYPE_JORV, V(0, 0, 0), true);
	// The buddies are moved by hand from one static list to the other, which stands in for
	// recruiting them and makes them candidates for the cheer.
	Vand_ServerActor_NPC::s_xNotBuddies.Remove(pxTovikBuddy);
	Vand_ServerActor_NPC::s_xBuddies.Add(pxTovikBuddy);
	Vand_ServerActor_NPC::s_xNotBuddies.Remove(pxJorvBuddy);
	Vand_ServerActor_NPC::s_xBuddies.Add(pxJorvBuddy);
	Kelvo_PhysicalObjectTest_Twin* pxTovikBuddyTwin = MakeTwin(*pxTovikBuddy);
	Kelvo_PhysicalObjectTest_Twin* pxJorvBuddyTwin = MakeTwin(*pxJorvBuddy);
	TestNPC* pxGrunt = new TestNPC;
	SetUpActor(*pxGrunt, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0), true);
	pxGrunt->SetChunkedFlag(Actor::kuCanDie, true);
	TestNPC* pxHostile = new TestNPC;
	SetUpActor(*pxHostile, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(4.9f, 0, 0), true);
	// Set directly on the actor's reaction table; this reaction towards the player is what makes
	// the bystander count as a hostile.
	pxHostile->m_aeAllegianceReaction[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;

	const Vand_Msg_Damage xKill = Blow(150, 102);
	pxGrunt->TakeDamageByMessage(&xKill);
	EXPECT_EQ(pxGrunt->m_fHealth, 0.0f);
	EXPECT_EQ(Lines(*pxTovikBuddyTwin), std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_FROM_BUDDYPC_POSITIVE)});
	EXPECT_TRUE(Lines(*pxJorvBuddyTwin).empty()) << "not the attacker's own type";
	EXPECT_TRUE(Lines(*pxJorvTwin).empty()) << "a hostile stands 4.9 m away";

	// Exactly 5.0 m is already out of range, so the limit itself does not count as near; 4.9 m
	// did.
	pxHostile->SetPosition(V(5.0f, 0, 0));
	const Vand_Msg_Damage xPunch = Blow(10, 102);
	pxGrunt->TakeDamageByMessage(&xPunch);
	pxGrunt->TakeDamageByMessage(&xPunch);
	EXPECT_EQ(Lines(*pxTovikBuddyTwin).size(), 3u) << "a corpse punched twice: cheered twice more";
	EXPECT_EQ(Lines(*pxJorvTwin), (std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED),
											 Line(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED)}));

	// The victim's blueprint picks the variant of the defeated line. Jorv's recorded lines are now
	// two plain ones at 0 and 1, the cop's at 2 and the kid's at 3.
	pxGrunt->m_uActorBlueprintHashID = Kelvo_GetHashID("Cop_Riot");
	pxGrunt->TakeDamageByMessage(&xPunch);
	pxGrunt->m_uActorBlueprintHashID = Kelvo_GetHashID("Kid_Boy");
	pxGrunt->TakeDamageByMessage(&xPunch);
	EXPECT_EQ(Lines(*pxJorvTwin).back(), Line(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_KID));
	EXPECT_EQ(Lines(*pxJorvTwin)[2], Line(VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_COP));
}

// The table brackets each limit of CanBeRevived: a distance of 2.0 passes and 2.01 fails, and a
// height difference of 1.0 passes while 1.01 fails although the distance there is about 1.42. A
// yaw just short of a quarter turn passes, half a turn fails, and standing on the same spot
// passes.
TEST_F(Vand_ActorDamage, APartnerRevivesFromCloseInFrontFacingTheDownedCharacter)
{
	Actor* pxDowned = MakeActor(101, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 0), true);
	pxDowned->m_fHealth = 0.0001f;
	pxDowned->SetActorFlag(Actor::kuIsDazed, true);
	Actor* pxSaviour = MakeActor(102, VAND_CHARACTER_TYPE_JORV, V(0, 0, -1.5f), true);
	const struct
	{
		V m_xSaviour;
		f32 m_fYaw; // radians about the vertical axis; 0 faces +Z
		bool m_bRevivable;
	} axCases[] = {
		{V(0, 0, -1.5f), 0.0f, true},	  {V(0, 0, -2.0f), 0.0f, true},	  {V(0, 0, -2.01f), 0.0f, false},
		{V(0, 0, -1.5f), 3.14159f, false}, {V(0, 0, -1.5f), 1.5707f, true}, {V(0, 1.01f, -1.0f), 0.0f, false},
		{V(0, -1.0f, -1.0f), 0.0f, true},  {V(0, 0, 0), 0.0f, true},
	};
	for (const auto& c : axCases)
	{
		pxSaviour->SetPosition(c.m_xSaviour);
		const f32 s = std::sin(c.m_fYaw), co = std::cos(c.m_fYaw);
		// A rotation about the vertical axis. At yaw 0 it is the identity, so a saviour at z -1.5
		// looks along +Z at the downed character; at 3.14159 it looks away.
		pxSaviour->SetOrientation(Kelvo_Matrix_3x3(co, 0, s, 0, 1, 0, -s, 0, co));
		EXPECT_EQ(pxDowned->CanBeRevived(pxSaviour), c.m_bRevivable)
			<< c.m_xSaviour.y << " " << c.m_xSaviour.z << " yaw " << c.m_fYaw;
	}
	// Back to a place and facing that pass, so that each refusal below has a single cause. For the
	// same reason every changed value is restored before the next one is tried.
	pxSaviour->SetPosition(V(0, 0, -1.5f));
	pxSaviour->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	EXPECT_FALSE(pxDowned->CanBeRevived(pxDowned));
	EXPECT_FALSE(pxDowned->CanBeRevived(nullptr));
	pxDowned->m_fHealth = 0.02f;
	EXPECT_FALSE(pxDowned->CanBeRevived(pxSaviour)) << "health above 0.01";
	pxDowned->m_fHealth = 0.0001f;
	pxDowned->SetActorFlag(Actor::kuIsDazed, false);
	EXPECT_FALSE(pxDowned->CanBeRevived(pxSaviour)) << "not dazed";
	pxDowned->SetActorFlag(Actor::kuIsDazed, true);
	pxDowned->SetChunkedFlag(Actor::kuIsActive, false);
	EXPECT_FALSE(pxDowned->CanBeRevived(pxSaviour)) << "inactive";

	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxSaviour);
	// The character is still inactive from the check above, yet the move starts, so Revive does
	// not depend on CanBeRevived agreeing.
	pxDowned->Revive(pxSaviour);
	ASSERT_EQ(pxTwin->Count(Actor::MSG_MOVE_START), 1) << "through the saviour's server actor";
	const Kelvo_PhysicalObjectTest_Received& rxStart = pxTwin->m_axReceived.back();
	// Eight bytes more than the 36 of a plain move start, as this message also carries the
	// usable's guid and the flag against moving.
	ASSERT_EQ(rxStart.m_aucPayload.size(), 44u);
	const auto& rxUsable = rxStart.As<Vand_Msg_Move_Usable_Start>();
	EXPECT_EQ(u32(rxUsable.m_uID), Move("Vand_Move_ReviveBuddy"));
	EXPECT_EQ(u32(rxUsable.m_uStartFlags), Vand_Msg_Move_Start::kuForceAbort);
	// The usable is the downed character itself, while the message goes to the saviour's twin.
	EXPECT_EQ(u32(rxUsable.m_uUsableGuid), 101u);
	EXPECT_EQ(rxUsable.m_bDontMove, 0);
	EXPECT_TRUE(rxStart.m_bGuaranteed);
}

TEST_F(Vand_ActorDamage, OnlyFixedSkinsWithstandDrowningAndHeat)
{
	Actor* pxActor = MakeActor(101, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 0), true);
	const struct
	{
		const char* m_szSkin;
		std::vector<bool> m_abVulnerable; // drown, fall, heat, crush, 9
	} axCases[] = {
		{"test_walker", {true, true, true, true, true}},
		{"Dolphin", {false, true, true, true, true}},
		{"Tovik_Helium", {false, true, true, true, true}},
		{"Tovik_Fireproof", {true, true, false, true, true}},
	};
	for (const auto& c : axCases)
	{
		// One actor serves all rows, because the skin's hash is the one thing changed between them
		// and the answers must follow it at once.
		pxActor->m_uSkinID = Kelvo_GetHashID(c.m_szSkin);
		// The extra parentheses keep the commas inside the braces from being taken as separators
		// of the macro's arguments.
		EXPECT_EQ((std::vector<bool>{pxActor->IsVulnerableTo(0), pxActor->IsVulnerableTo(1), pxActor->IsVulnerableTo(2),
									 pxActor->IsVulnerableTo(3), pxActor->IsVulnerableTo(9)}),
				  c.m_abVulnerable)
			<< c.m_szSkin;
	}
}
