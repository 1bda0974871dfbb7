// See-saws over the real loader: records of versions 0 to 4 (a bad collision proxy and a record cut
// short refused), a version-4 record's own bytes pinned, the tilt settling level with the defaults and
// tipping over with the mass above the pivot, riders just beyond the plank's box and further out,
// flattening by 0x8013, and activation.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/SeeSaw/Vand_ServerEntity_SeeSaw.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Vand_ServerEntity_SeeSaw S;
typedef Vand_ServerEntity_PhysicsObject Rider;
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;

constexpr f32 kfFrame_SeeSaw = 1.0f / 60.0f;

class Vand_SeeSaw : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		Kelvo_Timers::s_fGameTime = kfFrame_SeeSaw;
	}
	static Tool_GameObjectWriter::Bases Plank(f32 fX) { return Cube(fX, 0, KELVO_PHYSICS_OBJECT_STATIC); }
	static void Flatten(u32 uGuid, f32 fDuration, u8 bFlatten, u32 uSize = 5)
	{
		S::Msg_Flatten xMsg{};
		xMsg.m_fDuration = fDuration;
		xMsg.m_bFlatten = bFlatten;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(S::MSG_FLATTEN, uSize, 0, &xMsg);
		pxMsg->To = uGuid;
		Kelvo_Network::Send(pxMsg, true, true);
	}
};
} // namespace

// A version-4 see-saw's own fields, big-endian in their order: active, pivot (1, 0, 0), the rest of
// the vectors 0, mass 10, limits -0.25 and 0.25, no speed, springs and drags 5, thresholds 0.5,
// weight scale 1, inertias 2, elasticities 0.5, tilt (0.25, 0, 0), shown share 1, rate -1, proxy 1.
TEST(Vand_SeeSawRecord, AVersion4RecordIsPinned)
{
	Writer::SeeSaw x;
	x.m_afPivot[0] = 1.0f;
	const f32 afSettings[11] = {10.0f, -0.25f, 0.25f, -0.25f, 0.25f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f, 5.0f};
	std::copy(afSettings, afSettings + 11, x.m_afSettings);
	x.m_afDragThresholds[0] = x.m_afDragThresholds[1] = 0.5f;
	x.m_fXInertia = x.m_fZInertia = 2.0f;
	x.m_afElasticities[0] = x.m_afElasticities[1] = 0.5f;
	x.m_afRelativeOrient[0] = 0.25f;
	x.m_fOrientScaleRate = -1.0f;
	x.m_iCollisionProxy = 1;
	const Bytes aucExpected = {
		0x80, 0x00, 0x00, 0x00,																// flags
		0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,				// pivot
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,				// pivot's world point
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,				// orientation
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,				// centre of mass
		0x41, 0x20, 0x00, 0x00,																// mass
		0xBE, 0x80, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0xBE, 0x80, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, // limits
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,										// speeds
		0x40, 0xA0, 0x00, 0x00, 0x40, 0xA0, 0x00, 0x00, 0x40, 0xA0, 0x00, 0x00, 0x40, 0xA0, 0x00, 0x00, // springs, drags
		0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00,										// drag thresholds
		0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00,				// weight scale, inertias
		0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00,										// elasticities
		0x3E, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,				// tilt
		0x3F, 0x80, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00,										// shown share, rate
		0x00, 0x00, 0x00, 0x01,																// collision proxy
	};
	EXPECT_EQ(Writer::WriteSeeSawPart(4, x), aucExpected);
}

// Versions 0 to 4 through the factory, each reading what it holds (the rest at the defaults); a proxy
// of 7 and a record cut short are refused; an inactive record hides the see-saw and its body.
TEST_F(Vand_SeeSaw, RecordsOfVersions0To4)
{
	Writer::SeeSaw x;
	x.m_afSettings[0] = 20.0f;
	x.m_afDragThresholds[0] = 0.5f;
	x.m_afElasticities[1] = 0.5f;
	x.m_fOrientScale = 0.25f;
	x.m_iCollisionProxy = 1;
	Writer::SeeSaw xBadProxy = x;
	xBadProxy.m_iCollisionProxy = 7;
	Writer::SeeSaw xOff = x;
	xOff.m_uFlags = 0;
	Bytes aucCut = Writer::WriteSeeSaw(4, x, Plank(0));
	aucCut.resize(aucCut.size() - 4);
	std::vector<Entity> axEntities;
	for (u32 v = 0; v <= 4; ++v)
		axEntities.push_back({700 + v, S::CLASSIFICATION, Writer::WriteSeeSaw(v, x, Plank(f32(v)))});
	axEntities.push_back({705, S::CLASSIFICATION, Writer::WriteSeeSaw(4, xBadProxy, Plank(0))});
	axEntities.push_back({706, S::CLASSIFICATION, aucCut});
	axEntities.push_back({707, S::CLASSIFICATION, Writer::WriteSeeSaw(4, xOff, Plank(0))});
	ASSERT_TRUE(Load(axEntities));
	EXPECT_NE(m_xWorld.LoadLog().find("collision proxy 7"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 705, classification 0x801b refused"), std::string::npos);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 706, classification 0x801b refused"), std::string::npos);
	for (u32 v = 0; v <= 4; ++v)
	{
		const S* p = S::s_xList.Find(700 + v);
		ASSERT_NE(p, nullptr) << v;
		EXPECT_EQ(p->m_fMass, 20.0f);
		EXPECT_EQ(p->m_fXDragThreshold, v >= 4 ? 0.5f : 0.0f) << v;
		EXPECT_EQ(p->m_fZElasticity, v >= 1 ? 0.5f : 0.0f) << v;
		EXPECT_EQ(p->m_fOrientScale, v >= 2 ? 0.25f : 1.0f) << v;
		EXPECT_EQ(p->m_pxDynamicObject->GetCollisionProxy(), v >= 3 ? COLLISION_PROXY_SPHERE : COLLISION_PROXY_OBB) << v;
		EXPECT_TRUE(p->IsActive());
	}
	const S* pxOff = S::s_xList.Find(707);
	ASSERT_NE(pxOff, nullptr);
	EXPECT_FALSE(pxOff->IsActive());
	EXPECT_NE(pxOff->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	EXPECT_TRUE(pxOff->m_pxDynamicObject->IsIgnore());
}

// With the defaults, released at 0.1 rad without riders it returns to level without swinging past;
// with its centre of mass 1 m above the pivot and no springs a tilt of 0.01 grows to the limit. The
// pivot stays on its world point whatever the tilt.
TEST_F(Vand_SeeSaw, SettlesLevelOrTipsOver)
{
	Writer::SeeSaw xLevel;
	xLevel.m_afRelativeOrient[0] = 0.1f;
	xLevel.m_afPivot[0] = xLevel.m_afCentreOfMass[0] = 1.0f;
	xLevel.m_afPivotWorld[1] = -2.0f;
	Writer::SeeSaw xTop;
	xTop.m_afCentreOfMass[1] = -1.0f;
	xTop.m_afSettings[7] = xTop.m_afSettings[8] = 0.0f;
	xTop.m_afRelativeOrient[0] = 0.01f;
	ASSERT_TRUE(Load({{700, S::CLASSIFICATION, Writer::WriteSeeSaw(4, xLevel, Plank(0))},
					  {701, S::CLASSIFICATION, Writer::WriteSeeSaw(4, xTop, Plank(3))}}));
	S* pxLevel = S::s_xList.Find(700);
	S* pxTop = S::s_xList.Find(701);
	ASSERT_NE(pxLevel, nullptr);
	ASSERT_NE(pxTop, nullptr);
	f32 fLowest = 1.0f;
	for (int i = 0; i < 600; ++i)
	{
		pxLevel->Update();
		pxTop->Update();
		fLowest = std::min(fLowest, pxLevel->m_xRelativeOrient.x);
	}
	EXPECT_NEAR(pxLevel->m_xRelativeOrient.x, 0.0f, 1e-3f);
	EXPECT_GE(fLowest, -1e-6f) << "no swing past level";
	EXPECT_NEAR(std::fabs(pxTop->m_xRelativeOrient.x), 0.1745f, 1e-5f) << "tipped to its limit";
	// The pivot (1, 0, 0) of the object's space stays on (0, -2, 0).
	pxLevel->m_xRelativeOrient.z = 0.1f;
	pxLevel->Update();
	const Kelvo_Vector_3 xPivotNow = Kelvo_Vector_3(1, 0, 0) * pxLevel->GetOrientation() + pxLevel->GetPosition();
	EXPECT_NEAR(xPivotNow.x, 0.0f, 1e-5f);
	EXPECT_NEAR(xPivotNow.y, -2.0f, 1e-5f);
	EXPECT_NEAR(xPivotNow.z, 0.0f, 1e-5f);
}

// Riders are the bodies touching the plank whose centre of mass lies within its box widened by 0.5 m
// in X and Z. Four unit-cube planks float 2 m up (no springs, no drag), each with a 2 kg cube on its
// top edge: centred 0.3 m beyond the box (it overhangs the edge) or 0.6 m beyond (turned 45 degrees
// about the vertical, so that its corner still rests on the plank), past +X or past -Z. Each touches
// its plank; the near ones count once with their whole weight at their own place (the tilt speed of
// the first update is 2 g x 0.8 m / 10 kg x dt) and, over half a second of updates on that step's
// reports, tip the plank's edge under them down; the far ones leave it level.
TEST_F(Vand_SeeSaw, RidersJustBeyondThePlanksBoxCountAndFurtherOutDoNot)
{
	const f32 kfTurned[4] = {0.0f, 0.38268343f, 0.0f, 0.92387953f};
	const struct
	{
		f32 m_fBeyond;
		bool m_bAlongX; // past +X, else past -Z
		bool m_bCounts;
	} axCases[] = {{0.3f, true, true}, {0.6f, true, false}, {0.3f, false, true}, {0.6f, false, false}};
	std::vector<Entity> axEntities;
	for (u32 i = 0; i < 4; ++i)
	{
		const f32 fX = 4.0f * f32(i) - 6.0f;
		Writer::SeeSaw x;
		x.m_afPivotWorld[0] = fX;
		x.m_afPivotWorld[1] = -2.0f;
		x.m_afSettings[7] = x.m_afSettings[8] = x.m_afSettings[9] = x.m_afSettings[10] = 0.0f;
		Writer::Bases xPlank = Plank(fX);
		xPlank.m_xRecord.m_afPosition[1] = -2.0f;
		Writer::Bases xRider = Cube(fX, 0);
		const f32 fOut = 0.5f + axCases[i].m_fBeyond;
		xRider.m_xRecord.m_afPosition[0] = fX + (axCases[i].m_bAlongX ? fOut : 0.0f);
		xRider.m_xRecord.m_afPosition[1] = -2.995f; // resting on the plank's top at -2.5
		xRider.m_xRecord.m_afPosition[2] = axCases[i].m_bAlongX ? 0.0f : -fOut;
		if (!axCases[i].m_bCounts)
			std::copy(kfTurned, kfTurned + 4, xRider.m_xRecord.m_afOrientation);
		axEntities.push_back({700 + i, S::CLASSIFICATION, Writer::WriteSeeSaw(4, x, xPlank)});
		axEntities.push_back({710 + i, Rider::CLASSIFICATION, Writer::WritePhysicsObject(3, {1.0f, 0}, xRider)});
	}
	ASSERT_TRUE(Load(axEntities)) << m_xWorld.LoadLog();
	for (u32 i = 0; i < 4; ++i)
	{
		Rider* pxRider = Rider::FindObject(710 + i);
		ASSERT_NE(pxRider, nullptr);
		pxRider->m_pxDynamicObject->SetInvMass(0.5f);
		pxRider->WakePhysicsObject();
	}
	// Frames until the first physics step has reported the touches; the planks have not yet seen them.
	for (int n = 0; n < 5 && !S::s_xList.Find(700)->m_pxDynamicObject->GetObjectCollisionReportList(); ++n)
		Frame();
	const f32 g = Kelvo_Physics_System::GetGravityScalar();
	for (u32 i = 0; i < 4; ++i)
	{
		const auto& c = axCases[i];
		SCOPED_TRACE(testing::Message() << c.m_fBeyond << " m beyond, " << (c.m_bAlongX ? "+X" : "-Z"));
		S* p = S::s_xList.Find(700 + i);
		ASSERT_NE(p, nullptr);
		u32 uReports = 0;
		for (const auto* px = p->m_pxDynamicObject->GetObjectCollisionReportList(); px; px = px->m_pxNextReport)
			uReports += px->m_uEntityGuid == 710 + i;
		ASSERT_EQ(uReports, 1u) << "the rider touches the plank";
		ASSERT_EQ(p->m_fXSpeed, 0.0f);
		ASSERT_EQ(p->m_fZSpeed, 0.0f);
		p->Update();
		const f32 fTiltSpeed = c.m_bAlongX ? p->m_fZSpeed : p->m_fXSpeed;
		const f32 fOtherSpeed = c.m_bAlongX ? p->m_fXSpeed : p->m_fZSpeed;
		const f32 fExpected = c.m_bCounts ? 2.0f * g * 0.8f / 10.0f * Kelvo_Timers::s_fGameTime : 0.0f;
		EXPECT_NEAR(std::fabs(fTiltSpeed), fExpected, 0.02f * fExpected);
		EXPECT_NEAR(fOtherSpeed, 0.0f, 0.01f * fExpected + 1e-6f);
		for (int n = 0; n < 29; ++n)
			p->Update();
		// The plank's edge under the rider against the opposite edge (Y points down).
		const Kelvo_Vector_3 xEdge = c.m_bAlongX ? Kelvo_Vector_3(0.5f, 0, 0) : Kelvo_Vector_3(0, 0, -0.5f);
		const f32 fDrop = (xEdge * p->GetOrientation()).y - (-xEdge * p->GetOrientation()).y;
		if (c.m_bCounts)
			EXPECT_GT(fDrop, 0.05f) << "tipped down under the rider";
		else
			EXPECT_EQ(fDrop, 0.0f) << "level";
	}
}

// 0x8013 over 2 s with the flag brings the shown share from 1 to 0 in 2 s while the tilt goes on; the
// same without the flag brings it back; a duration of 0 flattens at once; a payload cut short changes
// nothing. Deactivated the see-saw hides and its body leaves the simulation; activated it comes back.
TEST_F(Vand_SeeSaw, FlattensAndSwitches)
{
	Writer::SeeSaw x;
	x.m_afRelativeOrient[0] = 0.1f;
	x.m_afSettings[7] = x.m_afSettings[9] = 0.0f; // no spring, no drag: the tilt stays
	ASSERT_TRUE(Load({{700, S::CLASSIFICATION, Writer::WriteSeeSaw(4, x, Plank(0))}}));
	S* p = S::s_xList.Find(700);
	ASSERT_NE(p, nullptr);
	Flatten(700, 2.0f, 1);
	EXPECT_FLOAT_EQ(p->m_fOrientScaleRate, -0.5f);
	for (int i = 0; i < 60; ++i)
		p->Update();
	EXPECT_NEAR(p->m_fOrientScale, 0.5f, 1e-4f);
	for (int i = 0; i < 61; ++i)
		p->Update();
	EXPECT_EQ(p->m_fOrientScale, 0.0f);
	EXPECT_NEAR(p->GetOrientation().e23, 0.0f, 1e-6f) << "shown flat";
	EXPECT_NEAR(p->m_xRelativeOrient.x, 0.1f, 1e-6f) << "the tilt goes on beneath";
	Flatten(700, 2.0f, 0);
	for (int i = 0; i < 60; ++i)
		p->Update();
	EXPECT_NEAR(p->m_fOrientScale, 0.5f, 1e-4f);
	Flatten(700, 0.0f, 1);
	EXPECT_FLOAT_EQ(p->m_fOrientScaleRate, -1.0f / 0.0001f);
	p->Update();
	EXPECT_EQ(p->m_fOrientScale, 0.0f);
	Flatten(700, 2.0f, 0, 4);
	EXPECT_FLOAT_EQ(p->m_fOrientScaleRate, -1.0f / 0.0001f) << "cut short: nothing";

	SendTo(700, S::MSG_DEACTIVATE);
	EXPECT_FALSE(p->IsActive());
	EXPECT_NE(p->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	EXPECT_TRUE(p->m_pxDynamicObject->IsIgnore());
	SendTo(700, S::MSG_ACTIVATE);
	EXPECT_TRUE(p->IsActive());
	EXPECT_EQ(p->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	EXPECT_FALSE(p->m_pxDynamicObject->IsIgnore());
}
