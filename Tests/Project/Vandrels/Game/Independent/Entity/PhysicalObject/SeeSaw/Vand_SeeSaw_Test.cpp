// See-saws over the real loader: records of versions 0 to 4 (a bad collision proxy and a record cut
// short refused), a version-4 record's own bytes pinned, the tilt settling level with the defaults and
// tipping over with the mass above the pivot, flattening by 0x8013, and activation.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/SeeSaw/Vand_ServerEntity_SeeSaw.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Vand_ServerEntity_SeeSaw S;
typedef Tool_GameObjectWriter Writer;
typedef Vand_GameObjectLevelTest::Bytes Bytes;

constexpr f32 kfFrame = 1.0f / 60.0f;

class Vand_SeeSaw : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		Kelvo_Timers::s_fGameTime = kfFrame;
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
