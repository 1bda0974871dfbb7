// Trampolines over the real loader and physics world: records of versions 0 to 3, the impulse of a
// bounce (straight up, with horizontal travel, onto a target, out of reach, without gravity), and an
// actor landing on one being flung every frame it stands there.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Trampoline/Vand_ServerEntity_Trampoline.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Vand_ServerEntity_Trampoline T;
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

// An actor that keeps the impulses and move starts it is sent, and takes none of them.
class Bouncer : public Vand_ServerEntity_Actor
{
public:
	explicit Bouncer(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid) {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_IMPULSE)
			if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Impulse>())
				m_axImpulses.push_back(*pxData);
		if (pxMsg->GetMsgID() == 0x8034)
			if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Move_Flung_Start>())
				m_axStarts.push_back(*pxData);
		return true;
	}
	std::vector<Vand_Msg_Impulse> m_axImpulses;
	std::vector<Vand_Msg_Move_Flung_Start> m_axStarts;
};

class Vand_Trampoline : public Vand_GameObjectLevelTest
{
};
} // namespace

// Version 0 holds the height alone and makes the body externally controlled, as version 1 (with the
// whole bounce) does; version 2 keeps the record's body; version 3 adds the target. Cut short: refused.
TEST_F(Vand_Trampoline, RecordsOfVersions0To3)
{
	Writer::Trampoline xPad;
	xPad.m_uSoundHash = 0x1234;
	xPad.m_afBounce[0] = 1.0f;
	xPad.m_afBounce[1] = 3.0f;
	xPad.m_afBounce[2] = 2.0f;
	xPad.m_afTarget[0] = 7.0f;
	xPad.m_uFlags = T::kuHasTarget;
	Bytes aucCut = Writer::WriteTrampoline(3, xPad, Cube(0, 0));
	aucCut.resize(aucCut.size() - 4);
	std::vector<Entity> axEntities;
	for (u32 v = 0; v <= 3; ++v)
		axEntities.push_back({800 + v, T::CLASSIFICATION, Writer::WriteTrampoline(v, xPad, Cube(2.0f * f32(v) - 4, 0))});
	axEntities.push_back({804, T::CLASSIFICATION, aucCut});
	ASSERT_TRUE(Load(axEntities));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 804, classification 0x8012 refused"), std::string::npos) << m_xWorld.LoadLog();
	const struct
	{
		V m_xBounce;
		bool m_bExternal, m_bTarget;
	} axExpected[] = {{V(0, 3, 0), true, false}, {V(1, 3, 2), true, false}, {V(1, 3, 2), false, false}, {V(1, 3, 2), false, true}};
	for (u32 v = 0; v <= 3; ++v)
	{
		const T* pxPad = T::s_xList.Find(800 + v);
		ASSERT_NE(pxPad, nullptr) << v;
		EXPECT_EQ(pxPad->m_uSoundEventOnHitHash, 0x1234u);
		EXPECT_EQ(pxPad->m_xBounce, axExpected[v].m_xBounce) << v;
		EXPECT_EQ(pxPad->m_pxDynamicObject->m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, axExpected[v].m_bExternal) << v;
		EXPECT_EQ(pxPad->HasTarget(), axExpected[v].m_bTarget) << v;
		EXPECT_EQ(pxPad->m_xTarget.x, axExpected[v].m_bTarget ? 7.0f : 0.0f);
	}
}

// With gravity 10 (up is -Y): a bounce 5 m up with 3 m and 4 m of travel takes 2 s, so (1.5, -10, 2);
// height 0 sends the raw travel; onto a target 6 m and 8 m away at the same height the flight takes
// 2 s; a target 10 m above a 5 m bounce is out of reach (raw travel); no gravity: raw travel, no 0/0.
TEST_F(Vand_Trampoline, TheImpulseOfABounce)
{
	T& xPad = *new T(880);
	const struct
	{
		V m_xBounce;
		bool m_bTarget;
		V m_xTarget;
		f32 g;
		V m_xImpulse;
	} axCases[] = {
		{V(3, 5, 4), false, V(0, 0, 0), 10.0f, V(1.5f, -10, 2)}, {V(3, 0, 4), false, V(0, 0, 0), 10.0f, V(3, 0, 4)},
		{V(3, 5, 4), true, V(6, 0, 8), 10.0f, V(3, -10, 4)},	   {V(3, 5, 4), true, V(6, -10, 8), 10.0f, V(3, -10, 4)},
		{V(3, 5, 4), true, V(6, 0, 8), 0.0f, V(3, 0, 4)},		   {V(3, 5, 4), false, V(0, 0, 0), 0.0f, V(3, 0, 4)},
	};
	for (const auto& c : axCases)
	{
		xPad.m_xBounce = c.m_xBounce;
		xPad.m_xTarget = c.m_xTarget;
		xPad.m_uTrampolineFlags = c.m_bTarget ? T::kuHasTarget : 0u;
		const V v = xPad.GetBounceImpulse(V(0, 0, 0), c.g);
		EXPECT_NEAR(v.x, c.m_xImpulse.x, 1e-4f) << c.m_xTarget.y << " " << c.g;
		EXPECT_NEAR(v.y, c.m_xImpulse.y, 1e-4f) << c.m_xTarget.y << " " << c.g;
		EXPECT_NEAR(v.z, c.m_xImpulse.z, 1e-4f) << c.m_xTarget.y << " " << c.g;
	}
}

// An actor dropped onto a trampoline cube on the floor (its body externally controlled, as a version-1
// record makes it) is flung every frame it stands there: event
// 2, an impulse that kills its momentum and is held to the limit, and the flung move forced on it
// with the target flag; one beside the cube, lower than its top, is not.
TEST_F(Vand_Trampoline, AnActorLandingIsFlungEveryFrame)
{
	Writer::Trampoline xPad;
	xPad.m_afBounce[1] = 3.0f;
	ASSERT_TRUE(Load({{800, T::CLASSIFICATION, Writer::WriteTrampoline(1, xPad, Cube(0, 0, KELVO_PHYSICS_OBJECT_DYNAMIC, {{2, 1}}))}}));
	auto* pxActor = new Bouncer(820);
	pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	pxActor->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	pxActor->SetPosition(V(0, -1.3f, 0));
	auto* pxBeside = new Bouncer(821);
	pxBeside->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	pxBeside->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	pxBeside->SetPosition(V(0.9f, 0, 0));
	g_axEntityTestLog.clear();
	for (int i = 0; i < 30; ++i)
		Frame();
	ASSERT_GE(pxActor->m_axImpulses.size(), 2u) << "flung while it stands there";
	EXPECT_EQ(pxActor->m_axImpulses.size(), pxActor->m_axStarts.size());
	const V v = pxActor->m_axImpulses.back().m_xVector.Get();
	const f32 g = pxActor->m_pxDynamicObject->GetGravityScale() * 10.0f; // the actor body's own gravity
	EXPECT_NEAR(v.y, -std::sqrt(2.0f * 3.0f * g), 1e-3f);
	EXPECT_EQ(u32(pxActor->m_axImpulses.back().m_uImpulseFlags), Vand_Msg_Impulse::kuKillMomentum | Vand_Msg_Impulse::kuLimitedImpulse);
	EXPECT_EQ(u32(pxActor->m_axStarts.back().m_uID), Kelvo_GetHashID("Vand_Move_Flung"));
	EXPECT_EQ(u32(pxActor->m_axStarts.back().m_uStartFlags), Vand_Msg_Move_Start::kuForceAbort);
	EXPECT_EQ(pxActor->m_axStarts.back().m_bTarget, 0);
	EXPECT_TRUE(pxBeside->m_axImpulses.empty()) << "a side touch below the top";
	EXPECT_EQ(Fired().size(), pxActor->m_axImpulses.size());
}
