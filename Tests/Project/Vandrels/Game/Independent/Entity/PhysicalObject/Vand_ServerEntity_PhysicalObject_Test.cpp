// The game's server physical object: its start and registry, damage in its steps with the knock-back
// and the health events, impulses, hiding and showing, the messages it answers and sends, waypoint
// link blocking, and the accessors.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

#include <cmath>
#include <limits>
#include <string>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_NavGraph.h"

namespace
{
typedef Vand_ServerEntity_PhysicalObject SPO;
typedef Vand_PhysicalObjectTest_Object Object_ServerEntityPhysicalObject;
typedef Kelvo_Vector_3 V;
typedef std::vector<u16> Blocks;

class Vand_ServerPhysicalObject : public Vand_PhysicalObjectTest
{
protected:
	// Turns a typed record into the payload bytes of a message and returns whether the object
	// handled it, which is not the same as whether it had an effect.
	template <class T> static bool DeliverRecord(Kelvo_Entity& rxTo, u16 usID, const T& rxRecord)
	{
		return Deliver(rxTo, usID, Payload(rxRecord));
	}
	// The velocity an impulse gives a body of the kind directly (a change of velocity).
	static V VelocityOf(const Kelvo_Physics_Object& rxBody)
	{
		// An actor body shows an impulse in its jump velocity, the other kinds in their linear
		// velocity. The angular part is fetched only because the call returns both.
		if (rxBody.m_eType == KELVO_PHYSICS_OBJECT_ACTOR)
			return rxBody.GetActorJumpVelocity();
		V xLinear, xAngular;
		rxBody.GetVelocities(xLinear, xAngular);
		return xLinear;
	}
	// Gives the expected result of an impulse by applying it directly to a fresh dynamic body at
	// rest. The tests compare against this instead of the raw vector, so whatever the physics
	// object itself does to an impulse is on both sides of the comparison.
	static V ReferenceVelocity(const V& xImpulse)
	{
		Object_ServerEntityPhysicalObject* pxReference = new Object_ServerEntityPhysicalObject;
		pxReference->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC)->ApplyImpulse(xImpulse, true);
		const V xVelocity = VelocityOf(*pxReference->m_pxDynamicObject);
		pxReference->SetAsDestroyed();
		return xVelocity;
	}
	// Reads the flag from the navigation system's shared storage, so a graph must be set up and
	// the index must lie within it.
	static bool IsWaypointCutOff(u16 usWaypoint)
	{
		return (Kelvo_AI_Navigation_System::s_xHandler.m_pxWaypointStorage[usWaypoint].m_usFlags &
				Quor_Project_Route_Manager::kusWaypointFlagBlocked) != 0;
	}
};

::testing::AssertionResult ServerEntityPhysicalObjectNear(const V& a, const V& b, f32 fTolerance = 1e-5f)
{
	// The distance between the two points is compared, not each axis. A NaN in either vector makes
	// the comparison false and so counts as a failure.
	if ((a - b).Magnitude() <= fTolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
										 << ", " << b.z << ")";
}
} // namespace

TEST_F(Vand_ServerPhysicalObject, StartsWithoutFlagsAtTheHeadOfItsBucketAndIsFoundWhileLive)
{
	// The GUIDs 64 and 96 both give 0 when masked with 31, so the two objects share a bucket and
	// their order in it can be checked.
	Object_ServerEntityPhysicalObject* pxFirst = new Object_ServerEntityPhysicalObject(64);
	pxFirst->m_fHealth = 5.0f;
	Object_ServerEntityPhysicalObject* pxSecond = new Object_ServerEntityPhysicalObject(96);
	EXPECT_EQ(pxSecond->m_uAllVandPhysicalObjectFlags, 0u);
	EXPECT_EQ(pxSecond->m_uResistance, 0u);
	EXPECT_EQ(pxSecond->m_fInitialHealth, pxSecond->m_fHealth);
	EXPECT_EQ(pxSecond->m_iBBIndex, -1);
	EXPECT_EQ(SPO::s_xList.GetBucketHead(0)->m_pxObject, pxSecond) << "the newest first in bucket 64 & 31";
	EXPECT_EQ(SPO::s_xList.GetBucketHead(0)->m_pxNext->m_pxObject, pxFirst);
	EXPECT_EQ(SPO::FindEntity(64), pxFirst);
	EXPECT_EQ(SPO::FindEntity(999), nullptr);
	pxFirst->SetAsDestroyed();
	// The object drops out of the lookup as soon as it is marked as destroyed.
	EXPECT_EQ(SPO::FindEntity(64), nullptr);

	// Built without a GUID, the object must draw one of its own; 999 is the value a parent GUID
	// holds when there is no parent, so it must not be drawn.
	Object_ServerEntityPhysicalObject* pxDrawn = new Object_ServerEntityPhysicalObject;
	EXPECT_NE(pxDrawn->GetGuid(), 999u) << "a GUID drawn";
	EXPECT_EQ(SPO::FindEntity(pxDrawn->GetGuid()), pxDrawn);
	EXPECT_FALSE(pxDrawn->IsFilledFromChunkBuffer());
	EXPECT_EQ(pxDrawn->GetChunkBufferSize(), 0u);
	char acBuffer[4] = {1, 2, 3, 4};
	// The cursor is handed over by reference and would move on with each byte written, so an
	// unmoved cursor shows that the object adds nothing, in line with its size of 0.
	char* pcCursor = acBuffer;
	pxDrawn->FillInChunkBuffer(pcCursor);
	EXPECT_EQ(pcCursor, acBuffer) << "nothing written";
	EXPECT_TRUE(pxDrawn->GetIsTargetable());
}

// Health 100 of 100 unless a case says otherwise. Events: 10000 block 0, 10001 block 1, 10070 (50 %)
// block 2, 10020 (0 %) block 3, an event of no concern block 4 and 10001 again without a block.
TEST_F(Vand_ServerPhysicalObject, DamageTakesHealthInItsStepsAndFiresTheHealthEvents)
{
	// The blocks must exist before the events below refer to them by index.
	AddBlocks(5);
	const u32 kuPush = Vand_Msg_Damage::kuPush, kuKill = Vand_Msg_Damage::kuKill;
	// A percentage event fires when health passes from above its mark to the mark or below: 60 to
	// 50 fires the 50 % block, 50 to 40 does not. Block 0 answers each damage message, even one
	// without effect, and block 1 only a real loss. Resistance stops both push and loss, but the
	// kill bit overrides it and takes 100 straight to 0, passing both marks. At 0 a kill still
	// reaches the death call, yet fires nothing more.
	const struct
	{
		const char* m_szCase;
		f32 m_fHealth;
		u32 m_uResistance;
		bool m_bDestructible;
		f32 m_fDamage;
		// The type picks a bit of the 32-bit resistance mask, so only 0 to 31 have one. Shifting a
		// 32-bit value by 32 or more is undefined in C++, which is why types 32 and 0xFFFFFFFF
		// must count as not resisted even with the whole mask set.
		u32 m_uType, m_uFlags;
		f32 m_fHealthAfter;
		// The blocks expected, in the order they fire; the vectors are compared whole, so an extra
		// or a repeated block fails the case.
		Blocks m_ausFired;
		int m_iDeathCalls;
		bool m_bPushed;
	} axCases[] = {
		{"a blow", 100, 0, true, 40, VAND_DT_NORMAL, 0, 60, {0, 1}, 0, false},
		{"down to half fires 50 %", 60, 0, true, 10, VAND_DT_NORMAL, 0, 50, {0, 1, 2}, 0, false},
		{"from half down does not", 50, 0, true, 10, VAND_DT_NORMAL, 0, 40, {0, 1}, 0, false},
		{"a pushing blow", 100, 0, true, 40, VAND_DT_MOB, kuPush, 60, {0, 1}, 0, true},
		{"resisted: no push, no loss", 100, 1u << VAND_DT_MOB, true, 40, VAND_DT_MOB, kuPush, 100, {0}, 0, false},
		{"resisted, but killed", 100, 1u << VAND_DT_MOB, true, 40, VAND_DT_MOB, kuKill, 0, {0, 1, 2, 3}, 1, false},
		{"not destructible: pushed only", 100, 0, false, 40, VAND_DT_NORMAL, kuPush, 100, {0}, 0, true},
		{"a blow to 0 kills", 30, 0, true, 30, VAND_DT_NORMAL, 0, 0, {0, 1, 3}, 1, false},
		{"at 0 nothing", 0, 0, true, 30, VAND_DT_NORMAL, 0, 0, {0}, 0, false},
		{"at 0 a kill does nothing", 0, 0, true, 30, VAND_DT_NORMAL, kuKill, 0, {0}, 1, false},
		{"type 32 resisted by no bit", 100, 0xFFFFFFFFu, true, 40, 32, 0, 60, {0, 1}, 0, false},
		{"type 0xFFFFFFFF likewise", 100, 0xFFFFFFFFu, true, 40, 0xFFFFFFFFu, 0, 60, {0, 1}, 0, false},
		{"type 31 resisted by its bit", 100, 0x80000000u, true, 40, 31, 0, 100, {0}, 0, false},
	};
	for (const auto& rxCase : axCases)
	{
		Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
		pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
		pxObject->SetUpHealth(rxCase.m_fHealth, 100.0f, rxCase.m_bDestructible);
		pxObject->m_uResistance = rxCase.m_uResistance;
		// The event with 0xFFFF shares its type with block 1. It must be passed over without
		// adding a block or ending the search through the list.
		pxObject->SetEvents({{10000, 0}, {10001, 1}, {10070, 2}, {10020, 3}, {10200, 4}, {10001, 0xFFFF}});
		// Setting the object up may leave something recorded, as may the case before; cleared
		// here, the record holds this message's blocks only.
		Clear();
		// The message counts as handled in each case, also where the object resists it or is at 0
		// already.
		EXPECT_TRUE(DeliverRecord(*pxObject, 0x8040, Damage(rxCase.m_fDamage, rxCase.m_uType, rxCase.m_uFlags)));
		EXPECT_EQ(pxObject->m_fHealth, rxCase.m_fHealthAfter) << rxCase.m_szCase;
		EXPECT_EQ(Fired(), rxCase.m_ausFired) << rxCase.m_szCase;
		EXPECT_EQ(pxObject->m_iDeathCalls, rxCase.m_iDeathCalls) << rxCase.m_szCase;
		EXPECT_EQ(pxObject->m_axImpulses.size(), rxCase.m_bPushed ? 1u : 0u) << rxCase.m_szCase;
		pxObject->SetAsDestroyed();
	}
}

// The push: 0.15 x damage along the normalised direction, or the flick strength for a hand flick that
// kills; a force (scaled by the body's inverse mass), never limited, never stopping the body first.
TEST_F(Vand_ServerPhysicalObject, AKnockBackIsAForceImpulseTheObjectSendsItself)
{
	const u32 kuPush = Vand_Msg_Damage::kuPush, kuKill = Vand_Msg_Damage::kuKill;
	// A blow of 40 gives 0.15 x 40 = 6, so (0, 0, 5) becomes (0, 0, 6) and (3, 0, 4), normalised
	// to (0.6, 0, 0.8), becomes (3.6, 0, 4.8). A killing flick uses 0.6 x 40 = 24, hence (14.4, 0,
	// 19.2). Whether it kills depends on the health left, 30 against 40, or on the kill bit. A
	// zero direction still sends an impulse, but a zero one: it must not be divided by its own
	// length.
	const struct
	{
		const char* m_szCase;
		f32 m_fHealth, m_fDamage;
		u32 m_uType, m_uFlags;
		V m_xDirection, m_xImpulse;
	} axCases[] = {
		{"a blow", 100, 40, VAND_DT_NORMAL, kuPush, V(0, 0, 5), V(0, 0, 6)},
		{"a flick that does not kill", 100, 40, VAND_DT_HOZ_FLICK, kuPush, V(3, 0, 4), V(3.6f, 0, 4.8f)},
		{"a flick that kills", 30, 40, VAND_DT_HOZ_FLICK, kuPush, V(3, 0, 4), V(14.4f, 0, 19.2f)},
		{"a flick with the kill bit", 100, 40, VAND_DT_HOZ_FLICK, kuPush | kuKill, V(0, -2, 0), V(0, -24, 0)},
		{"no direction", 100, 40, VAND_DT_NORMAL, kuPush, V(0, 0, 0), V(0, 0, 0)},
	};
	for (const auto& rxCase : axCases)
	{
		Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
		// An inverse mass of 0.5 makes the scaling visible: the impulse sent is 6, but the body
		// receives 3.
		pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC)->SetInvMass(0.5f);
		pxObject->SetUpHealth(rxCase.m_fHealth, 100.0f);
		const Vand_Msg_Damage xDamage = Damage(rxCase.m_fDamage, rxCase.m_uType, rxCase.m_uFlags, rxCase.m_xDirection);
		// Called directly, not through a message, though the push that results is still recorded
		// as an impulse the object sent itself.
		pxObject->TakeDamageByMessage(&xDamage);
		ASSERT_EQ(pxObject->m_axImpulses.size(), 1u) << rxCase.m_szCase;
		EXPECT_TRUE(ServerEntityPhysicalObjectNear(pxObject->m_axImpulses[0].m_xVector.Get(), rxCase.m_xImpulse, 1e-4f)) << rxCase.m_szCase;
		// The flags must equal this one bit, so neither the limit nor the momentum kill may come
		// along with it.
		EXPECT_EQ(u32(pxObject->m_axImpulses[0].m_uImpulseFlags), Vand_Msg_Impulse::kuIsForce) << rxCase.m_szCase;
		EXPECT_TRUE(ServerEntityPhysicalObjectNear(VelocityOf(*pxObject->m_pxDynamicObject), ReferenceVelocity(rxCase.m_xImpulse * 0.5f), 1e-5f))
			<< rxCase.m_szCase << ": scaled by the inverse mass";
		pxObject->SetAsDestroyed();
	}

	// The flick strength is the console's; the one classification never pushed.
	SPO::s_fHoZFlickImpulseStrength = 1.0f;
	// Health 10 against a damage of 20 makes the flick a killing one, so the changed strength
	// applies: 1.0 x 20 = 20 along X.
	Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
	pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	pxObject->SetUpHealth(10.0f, 100.0f);
	const Vand_Msg_Damage xFlick = Damage(20, VAND_DT_HOZ_FLICK, kuPush, V(1, 0, 0));
	pxObject->TakeDamageByMessage(&xFlick);
	// The strength is static and shared by all the tests. It is put back before the ASSERT below,
	// which leaves the function when it fails and would otherwise carry the 1.0 into later tests.
	SPO::s_fHoZFlickImpulseStrength = 0.6f;
	ASSERT_EQ(pxObject->m_axImpulses.size(), 1u);
	EXPECT_EQ(pxObject->m_axImpulses[0].m_xVector.Get(), V(20, 0, 0));
	Object_ServerEntityPhysicalObject* pxNeverPushed = new Object_ServerEntityPhysicalObject;
	pxNeverPushed->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// This classification blocks the push alone; the damage is still taken, 100 - 20 = 80.
	pxNeverPushed->SetClassification(0x8020);
	pxNeverPushed->SetUpHealth(100.0f, 100.0f);
	const Vand_Msg_Damage xBlow = Damage(20, VAND_DT_NORMAL, kuPush);
	pxNeverPushed->TakeDamageByMessage(&xBlow);
	EXPECT_TRUE(pxNeverPushed->m_axImpulses.empty());
	EXPECT_EQ(pxNeverPushed->m_fHealth, 80.0f);
}

TEST_F(Vand_ServerPhysicalObject, ImpulsesMoveOnlyActorAndDynamicBodiesWithinTheirLimit)
{
	const f32 kfNaN = std::numeric_limits<f32>::quiet_NaN(), kfInf = std::numeric_limits<f32>::infinity();
	const u32 kuForce = Vand_Msg_Impulse::kuIsForce, kuLimited = Vand_Msg_Impulse::kuLimitedImpulse,
			  kuKill = Vand_Msg_Impulse::kuKillMomentum;
	const V xMoving(0, 0, 7);
	// The limit is 100: (0, 90, 120) has length 150 and shrinks by 2/3 to (0, 60, 80), its
	// direction kept. The order of scaling and limiting matters: a force of 300 becomes 150 by the
	// inverse mass of 0.5 and is then cut to 100, whereas limiting first would give 50.
	const struct
	{
		const char* m_szCase;
		KELVO_PHYSICS_OBJECT_TYPE m_eType;
		V m_xImpulse;
		u32 m_uFlags;
		V m_xApplied; // the velocity it adds (the body moving at xMoving before)
		bool m_bKeepsMomentum;
	} axCases[] = {
		{"150 limited arrives as 100", KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, 90, 120), kuLimited, V(0, 60, 80), true},
		{"90 limited unchanged", KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, 0, 90), kuLimited, V(0, 0, 90), true},
		{"150 unlimited", KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, 90, 120), 0, V(0, 90, 120), true},
		{"a force by the inverse mass", KELVO_PHYSICS_OBJECT_DYNAMIC, V(4, 0, 0), kuForce, V(2, 0, 0), true},
		{"a force limited after scaling", KELVO_PHYSICS_OBJECT_DYNAMIC, V(300, 0, 0), kuForce | kuLimited, V(100, 0, 0), true},
		{"momentum killed first", KELVO_PHYSICS_OBJECT_DYNAMIC, V(1, 0, 0), kuKill, V(1, 0, 0), false},
		{"an actor body", KELVO_PHYSICS_OBJECT_ACTOR, V(0, -3, 0), 0, V(0, -3, 0), true},
		{"a static body ignores it", KELVO_PHYSICS_OBJECT_STATIC, V(5, 0, 0), 0, V(0, 0, 0), true},
		{"an external body ignores it", KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, V(5, 0, 0), 0, V(0, 0, 0), true},
		// Level data may send any vector: one that is not finite is ignored whole, its momentum kill too.
		{"a NaN vector is ignored", KELVO_PHYSICS_OBJECT_DYNAMIC, V(kfNaN, 0, 1), kuKill | kuLimited, V(0, 0, 0), true},
		{"an infinite force is ignored", KELVO_PHYSICS_OBJECT_ACTOR, V(0, -kfInf, 0), kuForce | kuKill, V(0, 0, 0), true},
	};
	for (const auto& rxCase : axCases)
	{
		Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
		Kelvo_Physics_Object* pxBody = pxObject->GiveBody(rxCase.m_eType);
		pxBody->SetInvMass(0.5f);
		const bool bMoves = rxCase.m_eType == KELVO_PHYSICS_OBJECT_DYNAMIC;
		// Only the dynamic body is set moving, which lets a kept momentum be told from a killed
		// one; the others start from whatever velocity they report.
		if (bMoves)
			pxBody->SetLinVelocity(xMoving);
		// Measured on the body after it was set moving, so the expected sum starts from what the
		// body really reports.
		const V xBefore = VelocityOf(*pxBody);
		Vand_Msg_Impulse xImpulse;
		xImpulse.m_xVector.Set(rxCase.m_xImpulse);
		xImpulse.m_uImpulseFlags = rxCase.m_uFlags;
		// The ignored impulses, those for static bodies and those that are not finite, still count
		// as handled.
		EXPECT_TRUE(DeliverRecord(*pxObject, 0x8041, xImpulse)) << rxCase.m_szCase;
		// An actor takes the vector unchanged into its jump velocity, so the plain value is added.
		// For the other kinds the reference body supplies it, and a zero impulse there adds
		// nothing. In the two cases that are not finite the kill bit is set and the old velocity
		// must survive, so the vector has to be checked before the body is stopped.
		const V xExpected = (rxCase.m_bKeepsMomentum ? xBefore : V(0, 0, 0)) +
							(rxCase.m_eType == KELVO_PHYSICS_OBJECT_ACTOR ? rxCase.m_xApplied : ReferenceVelocity(rxCase.m_xApplied));
		EXPECT_TRUE(ServerEntityPhysicalObjectNear(VelocityOf(*pxBody), xExpected, 1e-4f)) << rxCase.m_szCase;
		pxObject->SetAsDestroyed();
	}
	Object_ServerEntityPhysicalObject* pxBodiless = new Object_ServerEntityPhysicalObject;
	EXPECT_TRUE(DeliverRecord(*pxBodiless, 0x8041, Vand_Msg_Impulse{})) << "without a body: handled, nothing done";
	// The payload is checked for before the body: without one there is no record to read, and the
	// message is refused.
	EXPECT_FALSE(Deliver(*pxBodiless, 0x8041)) << "without a payload: not handled";
}

TEST_F(Vand_ServerPhysicalObject, DesignerDamageIsADamageMessageFromItsSenderAtTheObject)
{
	Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject(70);
	pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(1, -2, 3));
	pxObject->SetUpHealth(100.0f, 100.0f);
	Vand_MsgData_DesignerDamage xData;
	xData.m_fDamage = 25.0f;
	xData.m_eType = VAND_DT_CRUSH;
	// Each bit but 31 is set, to show that none of the others is carried into the damage message.
	xData.m_uFlags = 0x7FFFFFFFu;
	// Sent through the network instead of delivered directly, because the sender's GUID has to
	// arrive as the source of the damage.
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(0x8024, sizeof(xData), 0, &xData);
	pxMsg->To = 70;
	pxMsg->From = 1234;
	Kelvo_Network::Send(pxMsg, true, true);
	// Read straight after the send, so the message must have been delivered by the time it
	// returns.
	ASSERT_EQ(pxObject->m_axDamage.size(), 1u);
	const Vand_Msg_Damage& rxDamage = pxObject->m_axDamage[0];
	// The designer's record holds just damage, type and flags. The direction is a fixed one, the
	// position is the body's, and the hit location and attachment stay 0.
	EXPECT_EQ(rxDamage.m_xDirection.Get(), V(0, -1, 0));
	EXPECT_EQ(u32(rxDamage.m_uFlags), 0u) << "only bit 31 asks for a kill";
	EXPECT_EQ(f32(rxDamage.m_fDamage), 25.0f);
	EXPECT_EQ(u32(rxDamage.m_eType), u32(VAND_DT_CRUSH));
	EXPECT_EQ(u32(rxDamage.m_uSourceEntity), 1234u);
	EXPECT_EQ(s32(rxDamage.m_iHitLocation), 0);
	EXPECT_EQ(u32(rxDamage.m_uHitAttachment), 0u);
	EXPECT_EQ(rxDamage.m_xPosition.Get(), V(1, -2, 3));
	EXPECT_EQ(pxObject->m_fHealth, 75.0f);

	// With 75 health left, 25 more would leave 50; reaching 0 shows that bit 31 was turned into
	// the damage message's own kill bit.
	xData.m_uFlags = 0x80000000u;
	EXPECT_TRUE(DeliverRecord(*pxObject, 0x8024, xData));
	EXPECT_EQ(u32(pxObject->m_axDamage.back().m_uFlags), Vand_Msg_Damage::kuKill);
	EXPECT_EQ(pxObject->m_fHealth, 0.0f);
}

// Hiding records whether collisions were live; showing gives them back only then, the record kept.
TEST_F(Vand_ServerPhysicalObject, HidingAndShowingKeepTheCollisionsAsTheyWere)
{
	typedef Kelvo_ServerEntity_PhysicalObject PO;
	// Hiding turns collisions off in all three cases, but only a body with live collisions gets
	// the record. Without a body nothing is recorded, so showing leaves collisions off although
	// they were not off before.
	const struct
	{
		const char* m_szCase;
		bool m_bBody, m_bCollisionsOff;
		bool m_bRecorded, m_bOffAfterShow;
	} axCases[] = {
		{"live collisions", true, false, true, false},
		{"collisions already off", true, true, false, true},
		{"no body", false, false, false, true},
	};
	for (const auto& rxCase : axCases)
	{
		Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
		if (rxCase.m_bBody)
			pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
		pxObject->SetNoCollisionsFlag(rxCase.m_bCollisionsOff);
		// Message 27 hides the object and 28 shows it again. The record has to be taken before the
		// engine's hiding sets the no-collisions flag, or live collisions would look as if they
		// had been off already.
		EXPECT_TRUE(Deliver(*pxObject, 27)) << rxCase.m_szCase;
		EXPECT_NE(pxObject->m_uPhysicalObjectFlags & PO::kuFlagHidden, 0u) << rxCase.m_szCase << ": the engine's hiding";
		EXPECT_NE(pxObject->m_uPhysicalObjectFlags & PO::kuFlagNoCollisions, 0u) << rxCase.m_szCase;
		EXPECT_EQ((pxObject->m_uAllVandPhysicalObjectFlags & SPO::kuResetNoCollFlagOnUnhide) != 0, rxCase.m_bRecorded)
			<< rxCase.m_szCase;
		EXPECT_TRUE(Deliver(*pxObject, 28)) << rxCase.m_szCase;
		EXPECT_EQ(pxObject->m_uPhysicalObjectFlags & PO::kuFlagHidden, 0u) << rxCase.m_szCase;
		EXPECT_EQ((pxObject->m_uPhysicalObjectFlags & PO::kuFlagNoCollisions) != 0, rxCase.m_bOffAfterShow) << rxCase.m_szCase;
		if (rxCase.m_bBody)
		{
			// The flag on the object and the state of its body must agree, since showing has to
			// restore both.
			EXPECT_EQ(pxObject->m_pxDynamicObject->IsIgnore(), rxCase.m_bOffAfterShow) << rxCase.m_szCase;
		}
		EXPECT_EQ((pxObject->m_uAllVandPhysicalObjectFlags & SPO::kuResetNoCollFlagOnUnhide) != 0, rxCase.m_bRecorded)
			<< rxCase.m_szCase << ": the record stays";
		pxObject->SetAsDestroyed();
	}
}

TEST_F(Vand_ServerPhysicalObject, LinksRestoresForwardsAndPassesTheRestToTheEngine)
{
	Object_ServerEntityPhysicalObject* pxParent = new Object_ServerEntityPhysicalObject(80);
	pxParent->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject(81);
	pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// The twin stands for the object's client side and keeps the messages sent to it, which the
	// checks below read back.
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxObject);

	Kelvo_MsgData_PhysicalObject_LinkToMarker xLink;
	xLink.m_uParentGuid = 80;
	xLink.m_uMarkerHashID = 0;
	EXPECT_TRUE(DeliverRecord(*pxObject, 0x8014, xLink));
	// 999 is the parent GUID of an object that is not linked.
	EXPECT_EQ(pxObject->m_uParentGuid, 999u) << "a zero marker is ignored";
	// Any marker but 0 will do for the link; the hash is stored as it came.
	xLink.m_uMarkerHashID = 0x1234;
	EXPECT_TRUE(DeliverRecord(*pxObject, 0x8014, xLink));
	EXPECT_EQ(pxObject->m_uParentGuid, 80u);
	EXPECT_EQ(pxObject->m_uParentMarkerHashID, 0x1234u);
	EXPECT_NE(pxObject->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagLinkedWithPhysics, 0u);
	EXPECT_EQ(pxTwin->Last().m_usMsgID, 130) << "linked with physics";
	// Message 0x8016 undoes the link and needs no payload.
	EXPECT_TRUE(Deliver(*pxObject, 0x8016));
	EXPECT_EQ(pxObject->m_uParentGuid, 999u);

	// Killing a linked object unlinks it first, then fires its destruction event.
	AddBlocks(1);
	pxObject->SetEvents({{Kelvo_ServerEntity_PhysicalObject::kiEventDestroyed, 0}});
	// Health 10 of 40 keeps the two values apart, so the later restore can be seen to use the
	// initial health and not the health before death.
	pxObject->SetUpHealth(10.0f, 40.0f);
	EXPECT_TRUE(DeliverRecord(*pxObject, 0x8014, xLink));
	// Linking is done by now, so what is recorded from here on comes from the death alone.
	Clear();
	pxObject->MakeDead();
	EXPECT_EQ(pxObject->m_iDeathCalls, 1) << "through the slot";
	EXPECT_EQ(pxObject->m_uParentGuid, 999u);
	EXPECT_EQ(Fired(), Blocks{0});
	EXPECT_EQ(pxObject->m_fHealth, 0.0f);
	// Message 0x801E works on a dead object too: it sets health from 0 back to the initial 40.
	EXPECT_TRUE(Deliver(*pxObject, 0x801E));
	EXPECT_EQ(pxObject->m_fHealth, 40.0f) << "restored to full";

	// The particle effect goes on to the twin unchanged, from the object; projectiles are handled;
	// the rest is the engine's (38 makes the object destructible).
	const Vand_MsgData_PlayPFX xEffect{0xAB, 0xCD, 0x80000000u};
	EXPECT_TRUE(DeliverRecord(*pxObject, 0x8022, xEffect));
	EXPECT_EQ(pxTwin->Last().m_usMsgID, 0x8022);
	EXPECT_EQ(pxTwin->Last().m_uFrom, 81u);
	EXPECT_EQ(pxTwin->Last().m_aucPayload, Payload(xEffect));
	EXPECT_TRUE(Deliver(*pxObject, 0x8043, Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
	// All flags are cleared first, so the destructible bit found afterwards can only come from
	// message 38.
	pxObject->m_uFlags = 0;
	EXPECT_TRUE(Deliver(*pxObject, 38, {1}));
	EXPECT_NE(pxObject->m_uFlags & Kelvo_ServerEntity_PhysicalObject::kuIsDestructible, 0u);
	// An ID that neither the game's class nor the engine's knows must come back as not handled,
	// not be swallowed on the way.
	EXPECT_FALSE(Deliver(*pxObject, 0x8099)) << "not the engine's either";
}

TEST_F(Vand_ServerPhysicalObject, SoundsEffectsAndClientUpdatesGoToTheTwin)
{
	Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject(90);
	pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(1, 2, 3));
	pxObject->m_uResistance = 0x0A0B0C0D;
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxObject);
	// A sound or effect hash of 0 stops the message before it is sent, even when the effect's
	// second value is set, as the 5 is here.
	pxObject->PlaySoundEventOnClients(0);
	pxObject->PlayPFXOnClients(0, 5, true);
	EXPECT_TRUE(pxTwin->m_axReceived.empty()) << "nothing for a hash of 0";
	pxObject->PlaySoundEventOnClients(0x11223344);
	pxObject->PlayPFXOnClients(0x55, 0x66, true);
	// A second value of 0 is allowed: only the effect's own hash decides whether anything is sent.
	pxObject->PlayPFXOnClients(0x77, 0, false);
	pxObject->MakeClientUpdateMessage();
	// The order is that of the calls above. The last ID is not a fixed message number but the
	// object's own GUID, 90, which is how the client update is addressed. The ASSERT also guards
	// the indexing below.
	ASSERT_EQ(pxTwin->IDs(), (std::vector<u16>{0x804F, 0x8022, 0x8022, 90}));
	for (const Kelvo_PhysicalObjectTest_Received& rxReceived : pxTwin->m_axReceived)
	{
		EXPECT_EQ(rxReceived.m_usClassification, Object_ServerEntityPhysicalObject::CLASSIFICATION);
		EXPECT_EQ(rxReceived.m_uFrom, 90u);
	}
	EXPECT_EQ(pxTwin->m_axReceived[0].m_aucPayload, Words({0x11223344}));
	// The flag travels as bit 31 of the third word; the effect without it sends 0 there.
	EXPECT_EQ(pxTwin->m_axReceived[1].m_aucPayload, Words({0x55, 0x66, 0x80000000u}));
	EXPECT_EQ(pxTwin->m_axReceived[2].m_aucPayload, Words({0x77, 0, 0}));
	// The update is 72 bytes long: 68 from the engine, then the game's resistance as the last 4. A
	// field added before it would move the offset used here.
	ASSERT_EQ(pxTwin->m_axReceived[3].m_aucPayload.size(), 72u);
	EXPECT_EQ(std::vector<u8>(pxTwin->m_axReceived[3].m_aucPayload.begin() + 68, pxTwin->m_axReceived[3].m_aucPayload.end()),
			  Words({0x0A0B0C0D}));
}

// A waypoint counts as cut off exactly when all its links are blocked; an object re-marks the
// waypoint of each link of its list whenever it blocks or lets go.
TEST_F(Vand_ServerPhysicalObject, BlockingLinksCutsWaypointsOffAndLettingGoJoinsThem)
{
	// Waypoint 1 sits in the box with links to 0 and 2; 0 and 2 link only to it; 3 stands apart.
	Test_NavGraph xGraph({{V(-2, 0, 0), {1}}, {V(0, 0, 0), {0, 2}}, {V(2, 0, 0), {1}}, {V(0, 0, 8), {2}}});
	Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
	pxObject->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(0, -0.5f, 0));
	// Message 0x8010 makes the object block the links that its box touches.
	EXPECT_TRUE(Deliver(*pxObject, 0x8010));
	EXPECT_EQ(Kelvo_ServerEntity_PhysicalObject::s_pusWaypoints, nullptr) << "its own batch, shut down again";
	// Each pair is a waypoint and the index of one of its links. Both directions count: {0, 0} and
	// {2, 0} lead to waypoint 1, {1, 0} and {1, 1} lead away from it. Waypoint 3's link to 2
	// passes the box by and stays open.
	const std::vector<Kelvo_AI_NavConnection_Index> axBlocked = {{0, 0}, {1, 0}, {1, 1}, {2, 0}};
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked);
	EXPECT_FALSE(IsWaypointCutOff(1)) << "the message blocks links; the waypoints are looked at by the update";
	pxObject->UpdateWaypointLinkBlocks(false);
	// Waypoints 0 and 2 lie outside the box, but their only link leads to 1, so one blocked link
	// is enough to cut them off.
	for (u16 w : {0, 1, 2})
		EXPECT_TRUE(IsWaypointCutOff(w)) << w;
	EXPECT_FALSE(IsWaypointCutOff(3));
	EXPECT_NE(pxObject->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagBlockWaypointLinks, 0u);

	// Message 0x8011 lets the links go at once; the waypoints' flags are looked at again by the
	// update that follows, as after blocking.
	EXPECT_TRUE(Deliver(*pxObject, 0x8011));
	EXPECT_TRUE(Test_NavGraph::Blocked().empty());
	EXPECT_EQ(pxObject->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagBlockWaypointLinks, 0u);
	pxObject->UpdateWaypointLinkBlocks(false);
	for (u16 w : {0, 1, 2})
		EXPECT_FALSE(IsWaypointCutOff(w)) << w;

	// A batch already open is used and left open; an object marked as blocking an empty list (its
	// flag read from level data) still blocks what it finds.
	Kelvo_ServerEntity_PhysicalObject::InitialiseWaypointLinkBlockCalculations(255);
	Object_ServerEntityPhysicalObject* pxSecond = new Object_ServerEntityPhysicalObject;
	pxSecond->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(0, -0.5f, 0));
	// The flag is set with no link in the list yet, and the update finds nothing to do. The
	// message must then not take the flag as a sign that the work is done.
	pxSecond->SetBlockWaypointLinksFlag(true);
	pxSecond->UpdateWaypointLinkBlocks(false);
	EXPECT_TRUE(Deliver(*pxSecond, 0x8010));
	// Whoever opens a batch closes it: the object found this one open and leaves it, so the test
	// shuts it down itself.
	EXPECT_NE(Kelvo_ServerEntity_PhysicalObject::s_pusWaypoints, nullptr);
	Kelvo_ServerEntity_PhysicalObject::ShutdownWaypointLinkBlockCalculations();
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked);
	pxSecond->UpdateWaypointLinkBlocks(false);
	EXPECT_TRUE(IsWaypointCutOff(1));

	// Gone, it lets go and the waypoints join again.
	delete pxSecond;
	// No update is called after the delete, so the destructor must both free the links and clear
	// the waypoints' flags; a waypoint left marked would stay cut off with nothing blocking it.
	EXPECT_TRUE(Test_NavGraph::Blocked().empty());
	for (u16 w : {0, 1, 2})
		EXPECT_FALSE(IsWaypointCutOff(w)) << w;
	pxObject->SetAsDestroyed();
}

TEST_F(Vand_ServerPhysicalObject, TargetPointImpulsesAndTheFlickVariable)
{
	Object_ServerEntityPhysicalObject* pxObject = new Object_ServerEntityPhysicalObject;
	EXPECT_EQ(pxObject->GetVTPosition(), V(0, 0, 0));
	// Filled with 9s so that a call which writes nothing would be noticed.
	V xPoint(9, 9, 9);
	pxObject->GetTargetPoint(xPoint);
	EXPECT_EQ(xPoint, V(0, 0, 0)) << "no body: the position";
	// There is nothing to compare here: without a body, the impulse and the wake only have to
	// return.
	pxObject->ApplyImpulse(V(1, 0, 0));
	pxObject->WakePhysicsObject();

	// The box's centre (0, -1, 0.5), turned a quarter about Y (z to x) and moved.
	static const Kelvo_Collision_Box s_xBox(-0.5f, 0.5f, -2.0f, 0.0f, 0.0f, 1.0f);
	Kelvo_Physics_Object* pxBody = pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(10, 0, 0));
	pxBody->SetCollisionObject(&s_xBox);
	// The rows take the centre (0, -1, 0.5) to (0.5, -1, 0), and the body's position adds 10 on X,
	// which gives the (10.5, -1, 0) expected below.
	pxBody->SetOrientation(Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0));
	pxObject->GetTargetPoint(xPoint);
	EXPECT_TRUE(ServerEntityPhysicalObjectNear(xPoint, V(10.5f, -1, 0)));
	// The position stays the body's origin; only the target point follows the box's centre.
	EXPECT_EQ(pxObject->GetVTPosition(), V(10, 0, 0));
	pxObject->ApplyImpulse(V(0, 0, 2));
	// The body was at rest, so its velocity must equal that of the reference body given the same
	// impulse.
	EXPECT_TRUE(ServerEntityPhysicalObjectNear(VelocityOf(*pxBody), ReferenceVelocity(V(0, 0, 2))));

	SPO::AddConsoleCommands();
	// The name alone prints the current value; the name followed by a number sets it.
	EXPECT_EQ(Test_ConsoleRun("HandOfZantor.FlickActorDeathImpulseStrength"),
			  std::vector<std::string>{"HandOfZantor.FlickActorDeathImpulseStrength: 0.600000"});
	Test_ConsoleRun("HandOfZantor.FlickActorDeathImpulseStrength 2.5");
	EXPECT_EQ(SPO::s_fHoZFlickImpulseStrength, 2.5f);
	Kelvo_CommandConsole::Reset();
	// Starts out true, so the false checked below must have been written by the run itself.
	bool bExecuted = true;
	Test_ConsoleRun("HandOfZantor.FlickActorDeathImpulseStrength 1", &bExecuted);
	EXPECT_FALSE(bExecuted) << "removed at the reset";
	// The console left 2.5 in the static strength; the default goes back for the tests that run
	// after this one.
	SPO::s_fHoZFlickImpulseStrength = 0.6f;
}
