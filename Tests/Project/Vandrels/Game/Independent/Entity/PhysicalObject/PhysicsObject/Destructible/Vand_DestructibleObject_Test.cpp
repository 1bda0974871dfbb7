// Destructible objects over the real loader: the record by version through the factory's row for
// 0x8006 (the part pinned to hand-checked bytes, counts past the body refused, a second read with
// larger counts), the hits (single hit, repair, boss fire, burning) with the hit sound, death with its
// pickups and its revival, the self-destruct cap, the mob slots with the shared occupied-slot events,
// and the 96-byte update.
#include <cmath>
#include <cstring>

#include <memory>

#include "Host/GX/GXFrameBuf.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_MsgData_Destructible_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Vand_ServerEntity_DestructibleObject Object;
typedef Vand_ClientEntity_DestructibleObject DestructibleTwin;
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

constexpr u32 kuGuid_DestructibleObject = 800;
constexpr f32 kfPi = 3.14159265358979f;

Writer::Destructible Crate()
{
	Writer::Destructible xCrate;
	xCrate.m_uSoundOnHit = 0x4801;
	xCrate.m_uSoundOnDestroyed = 0x4802;
	xCrate.m_uEffectOnDestroyed = 0x4803;
	xCrate.m_uEffectMarker = 0x4804;
	xCrate.m_fExplosionRadius = 2.0f;
	xCrate.m_fExplosionDamage = 50.0f;
	xCrate.m_auPickups = {901, 902};
	xCrate.m_uFlags = Object::kuIsMobTarget | Object::kuIsTargetable | 1;
	xCrate.m_uMobTargetType = 3;
	xCrate.m_uMinimumMembers = 2;
	xCrate.m_axSlots.resize(3);
	xCrate.m_axSlots[0] = {{0.0f, -0.5f, -2.0f}, {0.0f, 0.5f, 0.0f}, 999};
	xCrate.m_axSlots[1] = {{2.0f, -0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}, 999};
	xCrate.m_axSlots[2] = {{-2.0f, -0.5f, 0.0f}, {0.0f, 2.5f, 0.0f}, 0x1234};
	return xCrate;
}

class Vand_Destructible : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		Object::s_uNumSelfDestructTiming = 0;
		Object::s_uLastRecordedNumberOfOccupiedMobAttractors = 0;
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Vand_GameObjectLevelTest::TearDown();
	}
	// A destructible crate of the record at x, health 50 of 50, its slots placed relative to it.
	static Entity Record(u32 uGuid, u32 uVersion, Writer::Destructible xCrate, f32 fX = 0.0f,
						 std::vector<Tool_EntityChunkWriter::Event> axEvents = {})
	{
		for (Writer::MobSlot& rxSlot : xCrate.m_axSlots)
			rxSlot.m_afPosition[0] += fX;
		Tool_GameObjectWriter::Bases xBases = Cube(fX, 0, KELVO_PHYSICS_OBJECT_DYNAMIC, axEvents);
		xBases.m_xRecord.m_uFlags = Kelvo_ServerEntity_PhysicalObject::kuIsDestructible;
		return {uGuid, Object::CLASSIFICATION, Writer::WriteDestructible(uVersion, xCrate, xBases)};
	}
	static Object& Find(u32 uGuid)
	{
		Object* pxObject = Object::FindObject(uGuid);
		EXPECT_NE(pxObject, nullptr) << uGuid;
		return *pxObject;
	}
	static void Hit(Object& rxObject, f32 fDamage, u32 eType = VAND_DT_NORMAL)
	{
		Vand_Msg_Damage xDamage{};
		xDamage.m_fDamage = fDamage;
		xDamage.m_eType = eType;
		xDamage.m_uSourceEntity = 999;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(xDamage), 0, &xDamage);
		pxMsg->SetToGuid(rxObject.GetGuid());
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// The sound events (0x804F) the twin was told to play, in order.
	static std::vector<u32> Sounds(const Kelvo_PhysicalObjectTest_Twin& rxTwin)
	{
		std::vector<u32> auSounds;
		for (const Kelvo_PhysicalObjectTest_Received& rx : rxTwin.m_axReceived)
			if (rx.m_usMsgID == Object::MSG_PLAY_SOUND_EVENT)
				auSounds.push_back(u32(rx.As<Kelvo_BE<u32>>()));
		return auSounds;
	}

	f32 m_fSavedGameTime = 0.0f;
};
} // namespace

// Each version reads the fields it holds and keeps the rest: the hit sound from 1, the flags from 2,
// the slots from 3 (facing the object before 7: one on its X at a smaller Z looks along 0, one on its
// Z at a larger X along 3π/2), the target type from 4, the destroy sound and effect from 5, the
// explosion from 6, the marker from 8. Versions 4 to 8 show a type-3 target's bar whatever the flags.
TEST_F(Vand_Destructible, RecordsByVersionThroughTheFactory)
{
	Writer::Destructible xCrate = Crate();
	std::vector<Entity> axEntities;
	for (u32 uVersion = 0; uVersion <= 11; ++uVersion)
		axEntities.push_back(Record(kuGuid_DestructibleObject + uVersion, uVersion, xCrate, 2.0f * uVersion - 10.0f));
	ASSERT_TRUE(Load(axEntities));
	EXPECT_EQ(m_xWorld.LoadLog().find("refused"), std::string::npos) << m_xWorld.LoadLog();
	for (u32 uVersion = 0; uVersion <= 11; ++uVersion)
	{
		SCOPED_TRACE(uVersion);
		const Object& rxObject = Find(kuGuid_DestructibleObject + uVersion);
		EXPECT_EQ(rxObject.m_uNumPickups, 2u);
		EXPECT_EQ(rxObject.m_puPickups[1], 902u);
		EXPECT_EQ(rxObject.m_uSoundEventOnHitHash, uVersion >= 1 ? 0x4801u : 0u);
		EXPECT_EQ(rxObject.m_uSoundEventOnDestroyedHash, uVersion >= 5 ? 0x4802u : 0u);
		EXPECT_EQ(rxObject.m_uPFXEffectOnDestroyedHash, uVersion >= 5 ? 0x4803u : 0u);
		EXPECT_EQ(rxObject.m_uPFXEffectOnDestroyedMarkerHash, uVersion >= 8 ? 0x4804u : 0u);
		EXPECT_EQ(rxObject.m_fExplosionRadius, uVersion >= 6 ? 2.0f : 0.0f);
		EXPECT_EQ(rxObject.m_uMobTargetType, uVersion >= 4 ? 3u : 0u);
		EXPECT_EQ(rxObject.m_uNumberOfMobAttractors, uVersion >= 3 ? 3u : 0u);
		EXPECT_EQ(rxObject.m_uMinimumMobMembersRequired, uVersion >= 3 ? 2u : 0u);
		const u32 uFlags = uVersion >= 2 ? xCrate.m_uFlags : Object::kuIsMobTarget;
		const bool bForcedBar = uVersion >= 4 && uVersion <= 8;
		EXPECT_EQ(rxObject.m_uDestructibleFlags, bForcedBar ? uFlags | Object::kuShowHealthBar : uFlags);
		if (uVersion < 3)
			continue;
		EXPECT_EQ(rxObject.m_pxMobAttractor[2].m_xOccupiedBy, 0x1234u);
		EXPECT_FALSE(rxObject.m_pxMobAttractor[2].m_bHasArrived);
		if (uVersion >= 7)
			EXPECT_EQ(rxObject.m_pxMobAttractor[1].m_xOrientation.y, 1.5f);
		else
		{
			EXPECT_NEAR(rxObject.m_pxMobAttractor[0].m_xOrientation.y, 0.0f, 1e-5f) << "on its X, at a smaller Z";
			EXPECT_NEAR(rxObject.m_pxMobAttractor[1].m_xOrientation.y, 1.5f * kfPi, 1e-5f) << "on its Z, at a larger X";
		}
	}
}

// The destructible part of a version 11 record with two pickups and three slots, pinned to
// hand-checked bytes.
TEST_F(Vand_Destructible, VersionElevenPartBytes)
{
	const Bytes aucWant = {
		0, 0, 0x48, 0x01, 0, 0, 0x48, 0x02, 0, 0, 0x48, 0x03, 0, 0, 0x48, 0x04, // sounds, effect, marker
		0x40, 0, 0, 0, 0x42, 0x48, 0, 0,										 // radius 2, damage 50
		0, 0, 0, 2, 0, 0, 0x03, 0x85, 0, 0, 0x03, 0x86,							 // pickups 901, 902
		0xA0, 0, 0, 0x01, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 2,					 // flags, type 3, 3 slots, minimum 2
		0, 0, 0, 0, 0xBF, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0xE7,
		0x40, 0, 0, 0, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0xE7,
		0xC0, 0, 0, 0, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34,
	};
	EXPECT_EQ(Writer::WriteDestructiblePart(11, Crate()), aucWant);
}

// A pickup or slot count past the record's bytes, or a record cut short, is refused with a load-log
// line before anything is allocated. Reading a record again into a live object sizes both arrays to
// the new counts (a larger pickup count included) and lets the old ones go.
TEST_F(Vand_Destructible, BadCountsAreRefusedAndRereadsResize)
{
	Writer::Destructible xPickups = Crate();
	xPickups.m_uPickupCount = 0x40000000u;
	Writer::Destructible xSlots = Crate();
	xSlots.m_uSlotCount = 4;
	Bytes aucCut = Record(0, 11, Crate()).m_aucRecord;
	aucCut.resize(aucCut.size() - 4);
	ASSERT_TRUE(Load({Record(kuGuid_DestructibleObject, 11, xPickups), Record(kuGuid_DestructibleObject + 1, 11, xSlots, 3.0f), {kuGuid_DestructibleObject + 2, Object::CLASSIFICATION, aucCut},
					  Record(kuGuid_DestructibleObject + 3, 11, Crate(), -3.0f)}));
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_NE(m_xWorld.LoadLog().find("GUID " + std::to_string(kuGuid_DestructibleObject + i) + ", classification 0x8006 refused"), std::string::npos)
			<< m_xWorld.LoadLog();
		EXPECT_EQ(Object::FindObject(kuGuid_DestructibleObject + i), nullptr);
	}
	Object& rxObject = Find(kuGuid_DestructibleObject + 3);
	Writer::Destructible xMore = Crate();
	xMore.m_auPickups = {1, 2, 3, 4, 5};
	xMore.m_axSlots.resize(1);
	const Bytes aucMore = Writer::WriteDestructible(11, xMore, Cube(-3.0f, 0));
	Kelvo_BE_Cursor xCursor(aucMore.data(), aucMore.size());
	rxObject.InitialiseFromChunkBuffer(xCursor);
	ASSERT_FALSE(xCursor.Failed());
	EXPECT_EQ(rxObject.m_uNumPickups, 5u);
	EXPECT_EQ(rxObject.m_puPickups[4], 5u);
	EXPECT_EQ(rxObject.m_uNumberOfMobAttractors, 1u);
}

// A single-hit object of 50 ignores a 49-point hit (its hit sound still plays) and dies of a 50-point
// one. A repair target at 80 of 100 hit for 30 ends at exactly 100, stops burning and is then
// no longer targetable. Boss fire sets an object burning unless it resists it (then the base rules
// take it); a burning object loses 20 a second.
TEST_F(Vand_Destructible, HitsRepairAndBossFire)
{
	Writer::Destructible xSingle = Crate();
	xSingle.m_uFlags = Object::kuIsMobTarget | Object::kuSingleHitOnly;
	xSingle.m_uMobTargetType = 0;
	xSingle.m_auPickups.clear();
	Writer::Destructible xRepair = Crate();
	xRepair.m_auPickups.clear();
	ASSERT_TRUE(Load({Record(kuGuid_DestructibleObject, 11, xSingle), Record(kuGuid_DestructibleObject + 1, 11, xRepair, 3.0f)}));
	Object& rxSingle = Find(kuGuid_DestructibleObject);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(rxSingle);
	Hit(rxSingle, 49.0f);
	EXPECT_EQ(rxSingle.m_fHealth, 50.0f);
	Hit(rxSingle, 50.0f);
	EXPECT_EQ(rxSingle.m_fHealth, 0.0f);
	// The ignored hit plays the hit sound; the killing one plays the destroy sound, and its own hit
	// sound follows the death, when the twin is already marked destroyed.
	EXPECT_EQ(Sounds(*pxTwin), (std::vector<u32>{0x4801, 0x4802}));

	Object& rxRepair = Find(kuGuid_DestructibleObject + 1);
	rxRepair.m_fInitialHealth = 100.0f;
	rxRepair.m_fHealth = 80.0f;
	rxRepair.SetDestructibleFlag(Object::kuIsOnFire, true);
	EXPECT_TRUE(rxRepair.GetIsTargetable());
	Hit(rxRepair, 30.0f);
	EXPECT_EQ(rxRepair.m_fHealth, 100.0f);
	EXPECT_FALSE(rxRepair.HasDestructibleFlag(Object::kuIsOnFire));
	EXPECT_FALSE(rxRepair.GetIsTargetable());

	Hit(rxRepair, 5.0f, VAND_DT_BOSS_FIRE);
	EXPECT_TRUE(rxRepair.HasDestructibleFlag(Object::kuIsOnFire));
	EXPECT_EQ(rxRepair.m_fHealth, 100.0f) << "boss fire only sets it burning";
	Kelvo_Timers::s_fGameTime = 0.6f;
	rxRepair.Update();
	EXPECT_EQ(rxRepair.m_fHealth, 100.0f);
	rxRepair.Update();
	EXPECT_EQ(rxRepair.m_fHealth, 80.0f) << "a repair target burns too";

	Writer::Destructible xResistant = Crate();
	xResistant.m_uMobTargetType = 0;
	xResistant.m_auPickups.clear();
	rxRepair.m_uResistance = 1u << VAND_DT_BOSS_FIRE;
	rxRepair.SetDestructibleFlag(Object::kuIsOnFire, false);
	rxRepair.m_uMobTargetType = 0;
	Hit(rxRepair, 5.0f, VAND_DT_BOSS_FIRE);
	EXPECT_FALSE(rxRepair.HasDestructibleFlag(Object::kuIsOnFire));
	EXPECT_EQ(rxRepair.m_fHealth, 80.0f) << "resisted by the base rules";
}

// Death activates each tied pickup (message 3), plays the destroy sound and marks the object and its
// twins destroyed; an object that revives on death gets its full health back and stays.
TEST_F(Vand_Destructible, DeathActivatesThePickupsOrRevives)
{
	Writer::Pickup xFood;
	Tool_GameObjectWriter::Bases xPickupBases = Cube(6.0f, 0);
	Writer::Destructible xCrate = Crate();
	xCrate.m_uMobTargetType = 0;
	xCrate.m_auPickups = {901, 902};
	Writer::Destructible xReviving = xCrate;
	xReviving.m_uFlags |= Object::kuReviveOnDeath;
	xReviving.m_auPickups.clear();
	ASSERT_TRUE(Load({Record(kuGuid_DestructibleObject, 11, xCrate), Record(kuGuid_DestructibleObject + 1, 11, xReviving, 3.0f),
					  {901, Vand_ServerEntity_PickupObject::CLASSIFICATION, Writer::WritePickup(7, xFood, xPickupBases)},
					  {902, Vand_ServerEntity_PickupObject::CLASSIFICATION, Writer::WritePickup(7, xFood, xPickupBases)}}));
	ASSERT_FALSE(Vand_ServerEntity_PickupObject::FindEntity(901)->IsActive());
	Object& rxCrate = Find(kuGuid_DestructibleObject);
	Hit(rxCrate, 60.0f);
	EXPECT_TRUE(Vand_ServerEntity_PickupObject::FindEntity(901)->IsActive());
	EXPECT_TRUE(Vand_ServerEntity_PickupObject::FindEntity(902)->IsActive());
	EXPECT_TRUE(rxCrate.IsReadyToBeDestroyed());

	Object& rxReviving = Find(kuGuid_DestructibleObject + 1);
	Hit(rxReviving, 60.0f);
	EXPECT_FALSE(rxReviving.IsReadyToBeDestroyed());
	EXPECT_EQ(rxReviving.m_fHealth, 50.0f);
}

// Six moving self-destructors time at once; the seventh to start destroys the one that has timed
// longest. A timer ends the object after 5 s.
TEST_F(Vand_Destructible, TheSeventhSelfDestructorEvictsTheLongest)
{
	Writer::Destructible xCrate = Crate();
	xCrate.m_uFlags = Object::kuIsMobTarget | Object::kuSelfDestructOnMoved;
	xCrate.m_auPickups.clear();
	std::vector<Entity> axEntities;
	for (u32 i = 0; i < 7; ++i)
		axEntities.push_back(Record(kuGuid_DestructibleObject + i, 11, xCrate, 2.0f * i - 7.0f));
	ASSERT_TRUE(Load(axEntities));
	for (u32 i = 0; i < 7; ++i)
	{
		Object& rxObject = Find(kuGuid_DestructibleObject + i);
		rxObject.m_pxDynamicObject->SetLinVelocity(V(0, 0, 2));
		rxObject.Update();
		for (u32 j = 0; j <= i; ++j)
			if (Object* pxOther = Object::FindObject(kuGuid_DestructibleObject + j); pxOther && pxOther != &rxObject)
				pxOther->Update(); // the earlier ones time on
	}
	EXPECT_EQ(Object::s_uNumSelfDestructTiming, 6u);
	EXPECT_EQ(Object::FindObject(kuGuid_DestructibleObject), nullptr) << "the first, timing longest, is gone";
	for (u32 i = 1; i < 7; ++i)
		EXPECT_TRUE(Find(kuGuid_DestructibleObject + i).IsSelfDestructTiming()) << i;
	Object& rxLast = Find(kuGuid_DestructibleObject + 6);
	rxLast.m_fSelfDestructTimer = 4.95f;
	rxLast.m_pxDynamicObject->SetLinVelocity(V(0, 0, 2));
	rxLast.Update();
	EXPECT_TRUE(rxLast.IsReadyToBeDestroyed());
	EXPECT_EQ(Object::s_uNumSelfDestructTiming, 5u);
}

// The slots: members take the first free slot and leave it; the arrived count is rebuilt on each
// status; slots follow the object's moves. Two objects each reaching two arrived members: only the
// first announces two (event 10126), since the announced count is shared. A recall frees every slot.
TEST_F(Vand_Destructible, MobSlotsAndTheSharedOccupiedCount)
{
	Writer::Destructible xCrate = Crate();
	xCrate.m_axSlots[2].m_uOccupant = 999;
	xCrate.m_auPickups.clear();
	ASSERT_TRUE(Load({Record(kuGuid_DestructibleObject, 11, xCrate, 0.0f, {{10126, 2}}), Record(kuGuid_DestructibleObject + 1, 11, xCrate, 4.0f, {{10126, 3}})}));
	Object& rxFirst = Find(kuGuid_DestructibleObject);
	Object& rxSecond = Find(kuGuid_DestructibleObject + 1);
	EXPECT_TRUE(rxFirst.AddMobMember(51));
	EXPECT_TRUE(rxFirst.AddMobMember(52));
	EXPECT_EQ(*rxFirst.GetMyAttractorPosition(52), V(2, -0.5f, 0));
	EXPECT_EQ(rxFirst.GetMyAttractorOrientation(51)->y, 0.5f);
	EXPECT_EQ(rxFirst.GetMyAttractorPosition(53), nullptr);
	EXPECT_FALSE(rxFirst.UpdateMobMemberStatus(53, true));
	EXPECT_TRUE(rxFirst.UpdateMobMemberStatus(51, true));
	EXPECT_TRUE(rxFirst.UpdateMobMemberStatus(52, true));
	EXPECT_EQ(rxFirst.m_uNumberOfOccupiedMobAttractors, 2u);
	rxFirst.Update();
	for (u32 uGuid : {61u, 62u})
	{
		rxSecond.AddMobMember(uGuid);
		rxSecond.UpdateMobMemberStatus(uGuid, true);
	}
	rxSecond.Update();
	EXPECT_EQ(Fired(), std::vector<u16>{2});

	rxFirst.SetPosition(rxFirst.GetPosition() + V(1, 0, 0));
	rxFirst.Update();
	EXPECT_NEAR(rxFirst.GetMyAttractorPosition(52)->x, rxFirst.GetPosition().x + 2.0f, 1e-4f);
	EXPECT_TRUE(rxFirst.RemoveMobMember(52));
	EXPECT_FALSE(rxFirst.RemoveMobMember(52));
	EXPECT_TRUE(rxFirst.AddMobMember(54));
	EXPECT_NE(rxFirst.GetMyAttractorPosition(54), nullptr) << "the freed slot taken again";
	rxFirst.RecallMobMembers();
	EXPECT_EQ(rxFirst.GetMyAttractorPosition(51), nullptr);
	EXPECT_EQ(rxFirst.m_uNumberOfOccupiedMobAttractors, 0u);
	EXPECT_TRUE(rxFirst.HasDestructibleFlag(Object::kuRecallAllMobMembers));
}

// The 96-byte update: the physics object's 80 bytes, then targetable, padding, type, full health,
// burning, bar, targetable while hidden and padding. 0x8012 sets the targetable flag from its low bit.
TEST_F(Vand_Destructible, ClientUpdateBytesAndTargetableMessage)
{
	Writer::Destructible xCrate = Crate();
	xCrate.m_uMobTargetType = 2;
	xCrate.m_uFlags = Object::kuIsMobTarget | Object::kuShowHealthBar | Object::kuTargetIfHidden;
	xCrate.m_auPickups.clear();
	ASSERT_TRUE(Load({Record(kuGuid_DestructibleObject, 11, xCrate)}));
	Object& rxObject = Find(kuGuid_DestructibleObject);
	const u8 ucOn = 3;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Object::MSG_SET_TARGETABLE, 1, 0, &ucOn);
	pxMsg->SetToGuid(kuGuid_DestructibleObject);
	Kelvo_Network::Send(pxMsg, true, true);
	EXPECT_TRUE(rxObject.GetIsTargetable());
	Vand_MsgData_Destructible_ClientUpdate xData;
	std::memset(static_cast<void*>(&xData), 0xAB, sizeof(xData));
	xData.FillDestructible(&rxObject);
	const u8* puc = reinterpret_cast<const u8*>(&xData);
	EXPECT_EQ(Bytes(puc + 80, puc + 96), (Bytes{1, 0, 0, 0, 0, 0, 0, 2, 0x42, 0x48, 0, 0, 0, 1, 1, 0}));
	Vand_MsgData_PhysicsObject_ClientUpdate xPhysics;
	xPhysics.FillIn_PhysicsObject(&rxObject);
	EXPECT_EQ(std::memcmp(puc, &xPhysics, 80), 0);
}

namespace
{
bool IsDestructibleTargetListed(const DestructibleTwin& rxTwin)
{
	return Vand_ClientEntity_PhysicalObject::s_xTargetList.Find(rxTwin.GetGuid(), [&](const Vand_ClientEntity_PhysicalObject& rx) { return &rx == &rxTwin; });
}
bool IsDestructibleUpdated(const DestructibleTwin& rxTwin)
{
	return Kelvo_Entity_Client::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Client& rx) { return &rx == &rxTwin; });
}
} // namespace

// The twin comes with the first update and follows it: the target list by the targetable flag and,
// for an object first seen hidden, by the targetable-while-hidden mark; hiding and showing keep the
// list in step; a short update is handled and changes nothing. Boss fire lights the fire effect on the twin's next update,
// and it fades out once the server half stops burning.
TEST_F(Vand_Destructible, TwinTargetsAndBurnsWithItsServerHalf)
{
	Kelvo_PFX_System::Initialise();
	Test_AddEffectTemplate(DestructibleTwin::kuFireEffect, 1.0f, true);
	Writer::Destructible xCrate = Crate();
	xCrate.m_uFlags = Object::kuIsMobTarget | Object::kuIsTargetable | Object::kuShowHealthBar;
	xCrate.m_uMobTargetType = 1;
	xCrate.m_auPickups.clear();
	ASSERT_TRUE(Load({Record(kuGuid_DestructibleObject, 11, xCrate)}));
	Object& rxObject = Find(kuGuid_DestructibleObject);
	rxObject.MakeClientUpdateMessage();
	DestructibleTwin* pxTwin = DestructibleTwin::FindEntity(kuGuid_DestructibleObject);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_TRUE(pxTwin->GetIsTargetable());
	EXPECT_TRUE(IsDestructibleTargetListed(*pxTwin));
	EXPECT_EQ(pxTwin->m_uMobTargetType, 1u);
	EXPECT_EQ(pxTwin->m_fInitialHealth, 50.0f);
	EXPECT_TRUE(pxTwin->m_bShowHealthBar);
	EXPECT_FALSE(pxTwin->m_bTargetIfHidden);
	EXPECT_FALSE(IsDestructibleUpdated(*pxTwin));

	// Hiding (27, passed on to the twin) takes it out of the list, showing (28) puts it back; the
	// update follows the targetable flag.
	const struct
	{
		const char* m_szCase;
		bool m_bTargetable;
		u16 m_usHideOrShow; // 0: neither
		bool m_bListed;
	} axCases[] = {
		{"hidden", true, 27, false},
		{"shown", true, 28, true},
		{"not targetable", false, 0, false},
		{"targetable again", true, 0, true},
	};
	for (const auto& c : axCases)
	{
		rxObject.SetDestructibleFlag(Object::kuIsTargetable, c.m_bTargetable);
		if (c.m_usHideOrShow)
			SendTo(kuGuid_DestructibleObject, c.m_usHideOrShow);
		rxObject.MakeClientUpdateMessage();
		EXPECT_EQ(pxTwin->IsInvisible(), c.m_usHideOrShow == 27) << c.m_szCase;
		EXPECT_EQ(IsDestructibleTargetListed(*pxTwin), c.m_bListed) << c.m_szCase;
	}
	// Objects first seen hidden: targetable only with the targetable-while-hidden mark, which also
	// has its twin updated every frame (to queue its bar) while it shows one.
	for (const bool bTargetIfHidden : {false, true})
	{
		const u32 uHidden = bTargetIfHidden ? kuGuid_DestructibleObject + 2 : kuGuid_DestructibleObject + 1;
		auto* pxHidden = new Object(uHidden);
		pxHidden->SetDestructibleFlag(Object::kuIsTargetable | Object::kuShowHealthBar, true);
		pxHidden->SetDestructibleFlag(Object::kuTargetIfHidden, bTargetIfHidden);
		SendTo(uHidden, 27);
		pxHidden->MakeClientUpdateMessage();
		DestructibleTwin* pxHiddenTwin = DestructibleTwin::FindEntity(uHidden);
		ASSERT_NE(pxHiddenTwin, nullptr);
		EXPECT_TRUE(pxHiddenTwin->IsInvisible());
		EXPECT_EQ(IsDestructibleTargetListed(*pxHiddenTwin), bTargetIfHidden);
		EXPECT_EQ(IsDestructibleUpdated(*pxHiddenTwin), bTargetIfHidden);
		pxHidden->SetDestructibleFlag(Object::kuShowHealthBar, false);
		pxHidden->MakeClientUpdateMessage();
		EXPECT_FALSE(IsDestructibleUpdated(*pxHiddenTwin));
	}

	// The twin's own hide and show messages.
	Kelvo_Message* pxHide = Kelvo_Network::CreateMessage(27, 0, 0, nullptr);
	pxTwin->HandleMessage(pxHide);
	EXPECT_FALSE(IsDestructibleTargetListed(*pxTwin));
	Kelvo_Network::DestroyMessage(pxHide);

	Kelvo_Message* pxShort = Kelvo_Network::CreateMessage(90, 95, Object::CLASSIFICATION, nullptr);
	std::memset(pxShort->GetData(), 0, 95);
	EXPECT_TRUE(pxTwin->HandleMessage(pxShort));
	Kelvo_Network::DestroyMessage(pxShort);
	EXPECT_EQ(pxTwin->m_fInitialHealth, 50.0f);
	EXPECT_TRUE(pxTwin->m_bIsTargetable);

	Hit(rxObject, 5.0f, VAND_DT_BOSS_FIRE);
	rxObject.MakeClientUpdateMessage();
	EXPECT_TRUE(pxTwin->m_bIsOnFire);
	EXPECT_TRUE(IsDestructibleUpdated(*pxTwin));
	pxTwin->Update();
	const u32 uFlame = pxTwin->m_uFlamePFXID;
	Kelvo_PFX_Entity_Effect* pxFlame = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uFlame);
	ASSERT_NE(pxFlame, nullptr);
	EXPECT_EQ(pxFlame->m_usPFXFlags & 0xFF, DestructibleTwin::kusFireEffectFlags);
	pxTwin->Update();
	EXPECT_EQ(pxTwin->m_uFlamePFXID, uFlame) << "one effect while it burns";

	rxObject.SetDestructibleFlag(Object::kuIsOnFire, false);
	rxObject.MakeClientUpdateMessage();
	pxTwin->Update();
	EXPECT_EQ(pxTwin->m_uFlamePFXID, 0u);
	pxFlame = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uFlame);
	ASSERT_NE(pxFlame, nullptr) << "its particles fade out";
	EXPECT_EQ(pxFlame->m_eState, KELVO_PFX_EFFECT_STOPPING);
	delete pxTwin;
	Kelvo_PFX_System::Shutdown();
}

// Nine bars by key: the queue keeps the eight smallest keys in ascending order, so a ninth bar with a
// larger key than all is dropped and one with a smaller key pushes out the largest.
TEST_F(Vand_Destructible, HealthBarQueueKeepsTheSmallestKeys)
{
	const f32 afKeys[] = {5, 3, 8, 1, 7, 3, 6, 4};
	for (const f32 fKey : afKeys)
		DestructibleTwin::InsertHealthBar(1, {0, 0, 10, 2, 1.0f, fKey});
	auto Keys = [] {
		std::vector<f32> afQueued;
		for (u32 i = 0; i < DestructibleTwin::s_uNumberOfHealthBars[1]; ++i)
			afQueued.push_back(DestructibleTwin::s_xHealthBar[1][i].m_ZPos);
		return afQueued;
	};
	EXPECT_EQ(Keys(), (std::vector<f32>{1, 3, 3, 4, 5, 6, 7, 8}));
	DestructibleTwin::InsertHealthBar(1, {0, 0, 10, 2, 1.0f, 9});
	EXPECT_EQ(Keys(), (std::vector<f32>{1, 3, 3, 4, 5, 6, 7, 8}));
	DestructibleTwin::InsertHealthBar(1, {0, 0, 10, 2, 1.0f, 2});
	EXPECT_EQ(Keys(), (std::vector<f32>{1, 2, 3, 3, 4, 5, 6, 7}));
	DestructibleTwin::InsertHealthBar(1, {0, 0, 10, 2, 1.0f, 7});
	EXPECT_EQ(Keys(), (std::vector<f32>{1, 2, 3, 3, 4, 5, 6, 7})) << "an equal key goes behind its equals";
	EXPECT_EQ(DestructibleTwin::s_uNumberOfHealthBars[0], 0u);
	DestructibleTwin::s_uNumberOfHealthBars[1] = 0;
	EXPECT_EQ(DestructibleTwin::HealthBarColour(0.75f), DestructibleTwin::kuBarGreen);
	EXPECT_EQ(DestructibleTwin::HealthBarColour(0.7499f), DestructibleTwin::kuBarYellow);
	EXPECT_EQ(DestructibleTwin::HealthBarColour(0.25f), DestructibleTwin::kuBarYellow);
	EXPECT_EQ(DestructibleTwin::HealthBarColour(0.2499f), DestructibleTwin::kuBarRed);
}

// In a running level: a crate of 35 tied to an inactive food pickup. Its twin's bar goes green,
// yellow, yellow and red over four hits of 10 (the first camera's queue read back), the fourth breaks
// it, and the pickup, activated by the crate's death, flies 2 m out and lands with its landing sound,
// played once.
TEST_F(Vand_Destructible, ABrokenCrateReleasesItsFood)
{
	Test_SoundRequests xSounds;
	xSounds.m_xEvents = {{0x5022, false}};
	Writer::Destructible xCrate;
	xCrate.m_auPickups = {kuGuid_DestructibleObject + 1};
	xCrate.m_uFlags = Object::kuIsMobTarget | Object::kuIsTargetable | Object::kuShowHealthBar;
	Tool_GameObjectWriter::Bases xCrateBases = Cube(0, 0);
	xCrateBases.m_xRecord.m_uFlags = Kelvo_ServerEntity_PhysicalObject::kuIsDestructible;
	xCrateBases.m_xRecord.m_fHealth = 35.0f;
	xCrateBases.m_xGame.m_fInitialHealth = 35.0f;
	Writer::Pickup xFood;
	xFood.m_uSoundBounceHash = 0x5022;
	xFood.m_uFlags = Vand_ServerEntity_PickupObject::kuFlight;
	xFood.m_afSpawnPoint[1] = xFood.m_afEndPoint[1] = -0.5f;
	xFood.m_afEndPoint[0] = 2.0f;
	xFood.m_fFlightHeight = 1.0f;
	xFood.m_fFlightSpeed = 4.0f;
	xFood.m_uType = VAND_PU_FOOD;
	xFood.m_afPosition[1] = -0.5f;
	xFood.m_xUsable.m_uFlags = 0; // inactive until the crate breaks
	ASSERT_TRUE(Load({{kuGuid_DestructibleObject, Object::CLASSIFICATION, Writer::WriteDestructible(11, xCrate, xCrateBases)},
					  {kuGuid_DestructibleObject + 1, Vand_ServerEntity_PickupObject::CLASSIFICATION, Writer::WritePickup(7, xFood, Cube(0, 0))}}));
	Object& rxCrate = Find(kuGuid_DestructibleObject);
	auto* pxFood = Vand_ServerEntity_PickupObject::s_xList.Find(kuGuid_DestructibleObject + 1);
	ASSERT_NE(pxFood, nullptr);
	EXPECT_FALSE(pxFood->IsActive());
	const s32 iSavedCameras = Kelvo_Camera::GetNumberOfCameras();
	Kelvo_Camera::SetNumberOfCameras(1);
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetPosition(V(0, -1, -8));
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	rxCrate.MakeClientUpdateMessage();
	DestructibleTwin* pxTwin = DestructibleTwin::FindEntity(kuGuid_DestructibleObject);
	ASSERT_NE(pxTwin, nullptr);
	const u32 auColours[] = {DestructibleTwin::kuBarGreen, DestructibleTwin::kuBarYellow, DestructibleTwin::kuBarYellow,
							 DestructibleTwin::kuBarRed};
	for (u32 uHit = 0; uHit < 4; ++uHit)
	{
		SCOPED_TRACE(uHit);
		if (uHit > 0)
			Hit(rxCrate, 10.0f);
		rxCrate.MakeClientUpdateMessage();
		Frame();
		DestructibleTwin::s_uNumberOfHealthBars[0] = 0;
		pxTwin->PreRenderHealthBar();
		ASSERT_EQ(DestructibleTwin::s_uNumberOfHealthBars[0], 1u);
		const f32 fShare = DestructibleTwin::s_xHealthBar[0][0].m_Health;
		EXPECT_FLOAT_EQ(fShare, (35.0f - 10.0f * f32(uHit)) / 35.0f);
		EXPECT_EQ(DestructibleTwin::HealthBarColour(fShare), auColours[uHit]);
	}
	DestructibleTwin::s_uNumberOfHealthBars[0] = 0;
	Kelvo_Camera::SetNumberOfCameras(iSavedCameras);

	Hit(rxCrate, 10.0f);
	EXPECT_EQ(rxCrate.m_fHealth, 0.0f);
	EXPECT_TRUE(pxFood->IsActive());
	EXPECT_TRUE(pxFood->HasPickupFlag(Vand_ServerEntity_PickupObject::kuFlight));
	pxFood->MakeClientUpdateMessage();
	int iFrames = 0;
	while (iFrames < 120 && pxFood->m_fFlight < 1.0f)
	{
		Frame();
		pxFood->MakeClientUpdateMessage();
		++iFrames;
	}
	EXPECT_GT(iFrames, 20) << "about 2.4 m at 4 m a second";
	EXPECT_NEAR(pxFood->GetPosition().x, 2.0f, 1e-4f);
	for (int i = 0; i < 3; ++i)
	{
		Frame();
		pxFood->MakeClientUpdateMessage();
	}
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0x5022u);
	EXPECT_NEAR(xSounds.m_axPlayed[0].m_xPosition.x, 2.0f, 1e-4f);
}

namespace
{
constexpr u32 kuBarTestGrey = 0x808080, kuBarTestDarkened = 0x404040;
}

// Bars drawn into a frame over grey, 10 m ahead: full (green), half (yellow), a tenth (red) and an initial health
// of 0 (background only), each 2 m above its object; none for an object behind the camera or without a
// bar. The bars are emptied once drawn.
class Vand_DestructibleBars : public Kelvo_EntityTest
{
};

TEST_F(Vand_DestructibleBars, DrawnByShareOfHealth)
{
	Tool_TPLImage xWhite;
	xWhite.m_usWidth = xWhite.m_usHeight = 4;
	xWhite.m_uFormat = TOOL_TPL_RGB5A3;
	xWhite.m_xTexels = Tool_TileTexels(TOOL_TPL_RGB5A3, std::vector<u32>(16, 0xFFFFFFFFu), 4, 4);
	Test_Disc xDisc;
	xDisc.Write("graphics/white_pixel.tpl", Tool_WriteTPL({xWhite}));
	Test_Render::SetScreen();
	auto pxRender = std::make_unique<Test_Render>();
	const s32 iSavedCameras = Kelvo_Camera::GetNumberOfCameras();
	Kelvo_Camera::SetNumberOfCameras(1);
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetPosition(V(0, 0, 0));
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));

	const struct
	{
		V m_xAt;
		f32 m_fInitial, m_fHealth;
		bool m_bBar;
	} axObjects[] = {
		{V(-3, 2, 10), 100, 100, true}, {V(-1, 2, 10), 100, 50, true}, {V(1, 2, 10), 100, 10, true},
		{V(3, 2, 10), 0, 50, true},		{V(0, 2, -10), 100, 100, true}, {V(0, 0, 10), 100, 100, false},
	};
	std::vector<std::unique_ptr<DestructibleTwin>> axTwins;
	u32 uGuid = 3000;
	for (const auto& c : axObjects)
	{
		auto& pxTwin = axTwins.emplace_back(std::make_unique<DestructibleTwin>(++uGuid));
		pxTwin->TeleportTo(c.m_xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		pxTwin->m_fInitialHealth = c.m_fInitial;
		pxTwin->m_fHealth = c.m_fHealth;
		pxTwin->m_bShowHealthBar = c.m_bBar;
	}
	const Test_Picture xPicture = Test_Render::Picture("destructible_bars", [&] {
		Kelvo_Overlay_Quad& rxGrey = Kelvo_Render::Overlay;
		rxGrey.SetRectXY(0.0f, 0.0f, f32(Kelvo_Viewport::Width), f32(Kelvo_Viewport::Height));
		rxGrey.Colour = 0xFF000000u | kuBarTestGrey;
		rxGrey.TextureIndex = -1;
		rxGrey.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
		rxGrey.Render(true);
		for (auto& pxTwin : axTwins)
			pxTwin->Render();
		EXPECT_EQ(DestructibleTwin::s_uNumberOfHealthBars[0], 4u);
		DestructibleTwin::RenderHealthBars();
	});
	EXPECT_EQ(DestructibleTwin::s_uNumberOfHealthBars[0], 0u);
	EXPECT_TRUE(Test_MatchesGolden("destructible_health_bars", xPicture));

	// The bars' middle row: 2 m above the objects is the screen's middle, and a bar (0.015 x 0.9 high)
	// ends half its height above it. Over the grey, four bars of one width (0.1 x 0.9 of the screen):
	// the half-transparent background darkens the grey, the fill covers it from the left.
	const f32 W = f32(Kelvo_Viewport::Width), H = f32(Kelvo_Viewport::Height);
	const u32 y = u32(H * (0.5f - 0.0135f));
	const Test_PixelRuns axRuns = Test_RunsOfRow(xPicture, y, [](const u8* puc) { return !Test_PixelNear(puc, kuBarTestGrey, 4); });
	ASSERT_EQ(axRuns.size(), 4u);
	const struct
	{
		const char* m_szCase;
		u32 m_uNearLeft, m_uNearRight; // at 5% and 95% of the bar
	} axBars[] = {
		{"full", 0x00FF00, 0x00FF00},
		{"half", 0xFFFF00, kuBarTestDarkened},
		{"a tenth", 0xFF0000, kuBarTestDarkened},
		{"initial health 0", kuBarTestDarkened, kuBarTestDarkened},
	};
	for (size_t i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(axBars[i].m_szCase);
		const f32 fLeft = f32(axRuns[i].first), fWidth = f32(axRuns[i].second - axRuns[i].first);
		EXPECT_NEAR(fWidth, 0.09f * W, 3.0f) << "the display path softens the edges";
		EXPECT_TRUE(Test_PixelNear(xPicture.Pixel(u32(fLeft + 0.05f * fWidth), y), axBars[i].m_uNearLeft));
		EXPECT_TRUE(Test_PixelNear(xPicture.Pixel(u32(fLeft + 0.95f * fWidth), y), axBars[i].m_uNearRight));
	}
	EXPECT_NEAR(f32(axRuns[0].first + axRuns[0].second + axRuns[3].first + axRuns[3].second) * 0.25f, 0.5f * W, 2.0f)
		<< "the outer bars lie evenly about the middle";
	Kelvo_Camera::SetNumberOfCameras(iSavedCameras);
}
