// Damagers over the real loader: the record of versions 0 and 1 through the factory's row for 0x801F
// (a record cut short refused), and each contact's damage message: power per second, the impact blow
// with its four recent hits, the push that always lifts, and the kill flag.
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Damager/Vand_ServerEntity_DamagerObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

namespace
{
typedef Vand_ServerEntity_DamagerObject Damager;
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

constexpr u32 kuGuid = 850;

class Vand_Damager : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		m_fSavedServerTime = Kelvo_Timers::s_fServerAbsoluteTime;
		Kelvo_Timers::s_fGameTime = 0.1f;
		Kelvo_Timers::s_fServerAbsoluteTime = 10.0f;
		m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_Timers::s_fServerAbsoluteTime = m_fSavedServerTime;
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		Vand_GameObjectLevelTest::TearDown();
	}
	// Delivery to a server entity recorded on the server side instead.
	static std::vector<Vand_Msg_Damage>& Sent()
	{
		static std::vector<Vand_Msg_Damage> s_axSent;
		return s_axSent;
	}
	static bool Record(const Kelvo_Message* pxMsg)
	{
		if (pxMsg->GetMsgID() == Vand_Msg_Damage::MSG_ID)
			if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Damage>())
				Sent().push_back(*pxData);
		return true;
	}

	f32 m_fSavedGameTime = 0.0f, m_fSavedServerTime = 0.0f;
	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = nullptr;
};
} // namespace

// Version 0 has no death volume (999); version 1 names one. A record cut short is refused.
TEST_F(Vand_Damager, RecordsThroughTheFactory)
{
	Writer::Damager xPost;
	xPost.m_uDamageType = 7;
	xPost.m_fPower = 40.0f;
	xPost.m_fImpactPower = 25.0f;
	xPost.m_uFlags = Damager::kuKnockBack | 3;
	xPost.m_auRecentHits[2] = 77;
	xPost.m_afRecentHitTimes[2] = 1.5f;
	xPost.m_uDeathVolume = 1234;
	Bytes aucCut = Writer::WriteDamager(1, xPost, Cube(4, 0));
	aucCut.resize(aucCut.size() - 4);
	ASSERT_TRUE(Load({{kuGuid, Damager::CLASSIFICATION, Writer::WriteDamager(0, xPost, Cube(0, 0))},
					  {kuGuid + 1, Damager::CLASSIFICATION, Writer::WriteDamager(1, xPost, Cube(2, 0))},
					  {kuGuid + 2, Damager::CLASSIFICATION, aucCut}}));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 852, classification 0x801f refused"), std::string::npos) << m_xWorld.LoadLog();
	const Damager* pxV0 = Damager::s_xList.Find(kuGuid);
	const Damager* pxV1 = Damager::s_xList.Find(kuGuid + 1);
	ASSERT_NE(pxV0, nullptr);
	ASSERT_NE(pxV1, nullptr);
	EXPECT_EQ(pxV0->m_uDeathVolumeGuid, 999u);
	EXPECT_EQ(pxV1->m_uDeathVolumeGuid, 1234u);
	EXPECT_EQ(pxV1->m_eDamageType, 7u);
	EXPECT_EQ(pxV1->m_fImpactPower, 25.0f);
	EXPECT_EQ(pxV1->m_uDamagerObjectFlags, Damager::kuKnockBack | 3);
	EXPECT_EQ(pxV1->m_auRecentHits[2], 77u);
	EXPECT_EQ(pxV1->m_afRecentHitTimes[2], 1.5f);
}

// Power 40 deals 40 x the frame's game time; the impact blow of 25 comes with the first touch, not
// again after a 0.3 s gap, again after 0.6 s; a fifth entity replaces the one touched longest ago.
// With knock-back and power 0 a touch still sends a push, lifted for a target straight below; instant
// kill sends the kill flag.
TEST_F(Vand_Damager, ContactsDealDamageBlowsAndPushes)
{
	Writer::Damager xPost;
	xPost.m_fImpactPower = 25.0f;
	ASSERT_TRUE(Load({{kuGuid, Damager::CLASSIFICATION, Writer::WriteDamager(1, xPost, Cube(0, 0))}}));
	Damager* pxPost = Damager::s_xList.Find(kuGuid);
	ASSERT_NE(pxPost, nullptr);
	auto* pxTarget = new Vand_PhysicalObjectTest_Object(860);
	pxTarget->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, pxPost->GetPosition() + V(3, 0, 0));
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = Record;
	Sent().clear();
	const u32 uTarget = pxTarget->GetGuid();
	const struct
	{
		f32 m_fNow;
		f32 m_fDamage;
	} axTouches[] = {{10.0f, 29.0f}, {10.1f, 4.0f}, {10.4f, 4.0f}, {11.0f, 29.0f}};
	for (const auto& c : axTouches)
	{
		Kelvo_Timers::s_fServerAbsoluteTime = c.m_fNow;
		pxPost->HandleContact(uTarget);
		ASSERT_FALSE(Sent().empty());
		EXPECT_FLOAT_EQ(f32(Sent().back().m_fDamage), c.m_fDamage) << c.m_fNow;
		EXPECT_EQ(u32(Sent().back().m_eType), 4u);
		EXPECT_EQ(u32(Sent().back().m_uFlags), 0u);
		EXPECT_EQ(u32(Sent().back().m_uSourceEntity), kuGuid);
	}
	// Four other entities at later times: the fifth distinct one takes the target's slot.
	for (u32 i = 0; i < 4; ++i)
	{
		Kelvo_Timers::s_fServerAbsoluteTime = 12.0f + i;
		pxPost->HandleContact(900 + i);
	}
	EXPECT_EQ(pxPost->m_auRecentHits[0], 903u) << "the oldest, the target's, replaced";
	Kelvo_Timers::s_fServerAbsoluteTime = 14.3f;
	pxPost->HandleContact(902);
	EXPECT_FLOAT_EQ(f32(Sent().back().m_fDamage), 4.0f) << "touched 0.3 s ago: still in contact";

	pxPost->m_fPower = 0.0f;
	pxPost->m_fImpactPower = 0.0f;
	pxPost->m_uDamagerObjectFlags = Damager::kuKnockBack | Damager::kuInstantKill;
	Sent().clear();
	pxTarget->m_pxDynamicObject->TeleportTo(pxPost->GetPosition() + V(0, 5, 0));
	pxPost->HandleContact(uTarget);
	ASSERT_EQ(Sent().size(), 1u);
	EXPECT_EQ(f32(Sent()[0].m_fDamage), 0.0f);
	EXPECT_EQ(u32(Sent()[0].m_uFlags), Vand_Msg_Damage::kuKill | Vand_Msg_Damage::kuPush);
	const V xPush = Sent()[0].m_xDirection.Get();
	EXPECT_NEAR(xPush.y, -1.0f, 1e-5f) << "straight below: pushed up";
	pxPost->m_uDamagerObjectFlags = 0;
	Sent().clear();
	pxPost->HandleContact(uTarget);
	EXPECT_TRUE(Sent().empty()) << "no damage and no push: nothing";
}

// In a running level: a crate woken above a damager post falls onto it and is hurt by the post's own
// update, from its body's collision reports, 40 a second in frame slices while they touch; the post
// is held where each physics step leaves it (the landing nudges it by millimetres).
TEST_F(Vand_Damager, ACrateFallingOntoThePostIsHurtEachFrameItTouches)
{
	Writer::Damager xPost;
	Tool_GameObjectWriter::Bases xCrate = Cube(0, 0);
	xCrate.m_xRecord.m_afPosition[1] = -2.0f;
	ASSERT_TRUE(Load({{kuGuid, Damager::CLASSIFICATION, Writer::WriteDamager(1, xPost, Cube(0, 0))},
					  {860, 7, Writer::WritePhysicsObject(3, {}, xCrate)}}));
	Damager* pxPost = Damager::s_xList.Find(kuGuid);
	ASSERT_NE(pxPost, nullptr);
	const V xPlace = pxPost->GetPosition();
	Vand_ServerEntity_PhysicalObject* pxCrate = Vand_ServerEntity_PhysicalObject::FindEntity(860);
	ASSERT_NE(pxCrate, nullptr);
	pxCrate->m_pxDynamicObject->WakeUp();
	pxPost->m_pxDynamicObject->WakeUp();
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = Record;
	Sent().clear();
	for (int i = 0; i < 60; ++i)
		Frame();
	ASSERT_FALSE(Sent().empty()) << "crate at " << pxCrate->GetPosition().y;
	for (const Vand_Msg_Damage& rx : Sent())
	{
		EXPECT_EQ(u32(rx.m_uSourceEntity), kuGuid);
		EXPECT_NEAR(f32(rx.m_fDamage), 40.0f / 60.0f, 0.01f);
	}
	EXPECT_NEAR((pxPost->GetPosition() - xPlace).Magnitude(), 0.0f, 0.01f) << "held where each step leaves it";
}
