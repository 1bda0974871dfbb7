// Shovers and updrafts over the real loader: their records (version 0 read, later versions at the
// defaults, a record cut short refused), the shover's strict cull, box test and push by heading and
// angle, the updraft columns' influence with inclusive bounds, and both switched by messages 3 and 4
// with their events.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Shover/Vand_ServerEntity_Shover.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

// An actor that keeps the impulses it is sent.
class Pushed : public Vand_ServerEntity_Actor
{
public:
	explicit Pushed(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid) {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_IMPULSE)
			if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Impulse>())
				m_axImpulses.push_back(*pxData);
		return true;
	}
	std::vector<Vand_Msg_Impulse> m_axImpulses;
};

class Vand_ShoverUpdraft : public Vand_GameObjectLevelTest
{
protected:
	// The game physical object's record at the place with event rows 0, 1 and 10019 to blocks 0 to 2.
	static Tool_GameObjectWriter::Bases At(const V& xPosition)
	{
		Tool_GameObjectWriter::Bases xBases = Cube(xPosition.x, 0, KELVO_PHYSICS_OBJECT_STATIC, {{0, 0}, {1, 1}, {10019, 2}});
		xBases.m_xRecord.m_afPosition[1] = xPosition.y;
		xBases.m_xRecord.m_afPosition[2] = xPosition.z;
		return xBases;
	}
	static Pushed* MakeActor(u32 uGuid, const V& xPosition)
	{
		auto* pxActor = new Pushed(uGuid);
		pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		pxActor->SetBBType(VAND_BB_TYPE_FAT_ADULT);
		pxActor->SetPosition(xPosition);
		return pxActor;
	}
};
} // namespace

// Version 0 reads the updraft's own fields; version 1 keeps the defaults; a record cut short is
// refused with a line in the load log.
TEST_F(Vand_ShoverUpdraft, RecordsThroughTheFactory)
{
	Writer::Updraft xColumn;
	xColumn.m_uFlags = 0x00000005u;
	xColumn.m_fHeight = 4.0f;
	xColumn.m_fRadius = 1.5f;
	xColumn.m_fSpeed = 7.0f;
	Writer::Shover xShover;
	xShover.m_uFlags = Vand_ServerEntity_Shover::kuAddImpulse;
	xShover.m_afBox[1] = 2.0f;
	xShover.m_fLateral = 3.0f;
	xShover.m_fVertical = 1.0f;
	xShover.m_fAngle = 0.5f;
	Bytes aucCutUpdraft = Writer::WriteUpdraft(0, xColumn, At(V(0, 0, 0)));
	aucCutUpdraft.resize(aucCutUpdraft.size() - 2);
	Bytes aucCutShover = Writer::WriteShover(0, xShover, At(V(0, 0, 0)));
	aucCutShover.resize(aucCutShover.size() - 4);
	ASSERT_TRUE(Load({{900, Vand_ServerEntity_Updraft::CLASSIFICATION, Writer::WriteUpdraft(0, xColumn, At(V(1, 0, 0)))},
					  {901, Vand_ServerEntity_Updraft::CLASSIFICATION, Writer::WriteUpdraft(1, xColumn, At(V(2, 0, 0)))},
					  {902, Vand_ServerEntity_Updraft::CLASSIFICATION, aucCutUpdraft},
					  {910, Vand_ServerEntity_Shover::CLASSIFICATION, Writer::WriteShover(0, xShover, At(V(3, 0, 0)))},
					  {911, Vand_ServerEntity_Shover::CLASSIFICATION, Writer::WriteShover(1, xShover, At(V(4, 0, 0)))},
					  {912, Vand_ServerEntity_Shover::CLASSIFICATION, aucCutShover}}));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 902, classification 0x8010 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 912, classification 0x800e refused"), std::string::npos) << m_xWorld.LoadLog();
	const Vand_ServerEntity_Updraft* pxV0 = Vand_ServerEntity_Updraft::s_xList.Find(900);
	const Vand_ServerEntity_Updraft* pxV1 = Vand_ServerEntity_Updraft::s_xList.Find(901);
	ASSERT_NE(pxV0, nullptr);
	ASSERT_NE(pxV1, nullptr);
	EXPECT_EQ(pxV0->m_uUpdraftFlags, 5u);
	EXPECT_FALSE(pxV0->IsActive());
	EXPECT_EQ(pxV0->m_fHeight, 4.0f);
	EXPECT_EQ(pxV0->m_fRadius, 1.5f);
	EXPECT_EQ(pxV0->m_fSpeed, 7.0f);
	EXPECT_TRUE(pxV1->IsActive());
	EXPECT_EQ(pxV1->m_fHeight, 10.0f);
	EXPECT_EQ(pxV1->m_fRadius, 2.0f);
	EXPECT_EQ(pxV1->m_fSpeed, 10.0f);
	EXPECT_TRUE(pxV1->m_pxDynamicObject->IsIgnore());
	EXPECT_EQ(pxV1->GetPosition(), V(2, 0, 0));
	const Vand_ServerEntity_Shover* pxS0 = Vand_ServerEntity_Shover::s_xList.Find(910);
	const Vand_ServerEntity_Shover* pxS1 = Vand_ServerEntity_Shover::s_xList.Find(911);
	ASSERT_NE(pxS0, nullptr);
	ASSERT_NE(pxS1, nullptr);
	EXPECT_FALSE(pxS0->IsActive());
	EXPECT_TRUE(pxS0->AddsImpulse());
	EXPECT_EQ(pxS0->m_xBB.MaxX, 2.0f);
	EXPECT_EQ(pxS0->m_fLateral, 3.0f);
	EXPECT_EQ(pxS0->m_fVertical, 1.0f);
	EXPECT_EQ(pxS0->m_fAngle, 0.5f);
	EXPECT_TRUE(pxS1->IsActive());
	EXPECT_FALSE(pxS1->AddsImpulse());
	EXPECT_EQ(pxS1->m_xBB.MaxX, 0.5f);
	EXPECT_EQ(pxS1->m_fLateral, 10.0f);
	EXPECT_EQ(pxS1->m_fVertical, 5.0f);
}

// A column 10 m high, 2 m wide, speed 10 at the origin (up is -Y): its foot gets 10, its top 0, its
// rim the same as its axis at that height, just below the foot or beyond the rim nothing; a second
// column over the first doubles it; a column of no height adds nothing. Switched off by message 4
// (event 1 once) it adds nothing until message 3 (event 0 once).
TEST_F(Vand_ShoverUpdraft, ColumnsAddUpWithinInclusiveBounds)
{
	Writer::Updraft xFlat;
	xFlat.m_fHeight = 0.0f;
	ASSERT_TRUE(Load({{900, Vand_ServerEntity_Updraft::CLASSIFICATION, Writer::WriteUpdraft(0, {}, At(V(0, 0, 0)))},
					  {901, Vand_ServerEntity_Updraft::CLASSIFICATION, Writer::WriteUpdraft(0, xFlat, At(V(5, 0, 5)))}}));
	const struct
	{
		V m_xSample;
		f32 m_fInfluence;
	} axCases[] = {
		{V(0, 0, 0), 10.0f},	{V(0, -10, 0), 0.0f},	 {V(2, -5, 0), 5.0f},	{V(0, -5, 0), 5.0f},
		{V(0, 0.01f, 0), 0.0f}, {V(2.01f, -5, 0), 0.0f}, {V(0, -10.01f, 0), 0.0f}, {V(5, 0, 5), 0.0f},
	};
	for (const auto& c : axCases)
		EXPECT_FLOAT_EQ(Vand_ServerEntity_Updraft::GetTotalInfluence(c.m_xSample), c.m_fInfluence)
			<< c.m_xSample.x << " " << c.m_xSample.y << " " << c.m_xSample.z;

	auto* pxSecond = new Vand_ServerEntity_Updraft;
	pxSecond->m_pxDynamicObject->TeleportTo(V(1, 0, 0));
	EXPECT_FLOAT_EQ(Vand_ServerEntity_Updraft::GetTotalInfluence(V(0.5f, 0, 0)), 20.0f);
	pxSecond->m_uUpdraftFlags = 0;

	g_axEntityTestLog.clear();
	SendTo(900, Vand_ServerEntity_Updraft::MSG_DEACTIVATE);
	SendTo(900, Vand_ServerEntity_Updraft::MSG_DEACTIVATE);
	EXPECT_EQ(Vand_ServerEntity_Updraft::GetTotalInfluence(V(0, 0, 0)), 0.0f);
	SendTo(900, Vand_ServerEntity_Updraft::MSG_ACTIVATE);
	SendTo(900, Vand_ServerEntity_Updraft::MSG_ACTIVATE);
	EXPECT_EQ(Vand_ServerEntity_Updraft::GetTotalInfluence(V(0, 0, 0)), 10.0f);
	EXPECT_EQ(Fired(), (std::vector<u16>{1, 0}));
}

// A shover with the default 1 m cube at the origin: an actor overlapping it gets (0, -5, 10) with the
// momentum killed, every frame, and event 10019 fires; one exactly 2r away is not tested. Turned 90
// degrees the push is along +X; with an angle of 90 degrees on top, along -Z. Adding impulse scales
// the push by the frame and keeps the momentum. Switched off it pushes nothing.
TEST_F(Vand_ShoverUpdraft, ShoversPushByHeadingAndAngle)
{
	ASSERT_TRUE(Load({{910, Vand_ServerEntity_Shover::CLASSIFICATION, Writer::WriteShover(0, {}, At(V(0, 0, 0)))}}));
	auto* pxShover = Vand_ServerEntity_Shover::s_xList.Find(910);
	ASSERT_NE(pxShover, nullptr);
	const f32 fTwoR = 2.0f * std::sqrt(3.0f) * 0.5f;
	Pushed* pxNear = MakeActor(920, V(0.3f, 0, 0));
	Pushed* pxEdge = MakeActor(921, V(fTwoR, 0, 0));
	g_axEntityTestLog.clear();
	pxShover->Update();
	pxShover->Update();
	ASSERT_EQ(pxNear->m_axImpulses.size(), 2u);
	EXPECT_TRUE(pxEdge->m_axImpulses.empty()) << "exactly 2r away: not tested";
	const V xPush = pxNear->m_axImpulses[0].m_xVector.Get();
	EXPECT_NEAR(xPush.x, 0.0f, 1e-5f);
	EXPECT_EQ(xPush.y, -5.0f);
	EXPECT_NEAR(xPush.z, 10.0f, 1e-5f);
	EXPECT_EQ(u32(pxNear->m_axImpulses[0].m_uImpulseFlags), Vand_Msg_Impulse::kuKillMomentum);
	EXPECT_EQ(Fired(), (std::vector<u16>{2, 2}));

	const f32 fHalfPi = 1.57079632679f;
	const struct
	{
		f32 m_fHeading, m_fAngle;
		V m_xPush;
	} axTurns[] = {{fHalfPi, 0.0f, V(10, -5, 0)}, {fHalfPi, fHalfPi, V(0, -5, -10)}};
	for (const auto& t : axTurns)
	{
		pxShover->SetOrientation(Kelvo_Matrix_3x3(std::cos(t.m_fHeading), 0, std::sin(t.m_fHeading), 0, 1, 0,
												  -std::sin(t.m_fHeading), 0, std::cos(t.m_fHeading)));
		pxShover->m_fAngle = t.m_fAngle;
		pxNear->m_axImpulses.clear();
		pxShover->Update();
		ASSERT_EQ(pxNear->m_axImpulses.size(), 1u);
		const V v = pxNear->m_axImpulses[0].m_xVector.Get();
		EXPECT_NEAR(v.x, t.m_xPush.x, 1e-4f);
		EXPECT_NEAR(v.y, t.m_xPush.y, 1e-4f);
		EXPECT_NEAR(v.z, t.m_xPush.z, 1e-4f);
	}
	pxShover->m_uShoverFlags |= Vand_ServerEntity_Shover::kuAddImpulse;
	Kelvo_Timers::s_fGameTime = 0.02f;
	pxNear->m_axImpulses.clear();
	pxShover->Update();
	ASSERT_EQ(pxNear->m_axImpulses.size(), 1u);
	EXPECT_NEAR(pxNear->m_axImpulses[0].m_xVector.Get().y, -5.0f * 0.02f, 1e-6f);
	EXPECT_EQ(u32(pxNear->m_axImpulses[0].m_uImpulseFlags), 0u);

	g_axEntityTestLog.clear();
	SendTo(910, Vand_ServerEntity_Shover::MSG_DEACTIVATE);
	SendTo(910, Vand_ServerEntity_Shover::MSG_DEACTIVATE);
	pxNear->m_axImpulses.clear();
	pxShover->Update();
	EXPECT_TRUE(pxNear->m_axImpulses.empty());
	EXPECT_NE(pxShover->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	SendTo(910, Vand_ServerEntity_Shover::MSG_ACTIVATE);
	EXPECT_EQ(Fired(), (std::vector<u16>{1, 0}));
}
