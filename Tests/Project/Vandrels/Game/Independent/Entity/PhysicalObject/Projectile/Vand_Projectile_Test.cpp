// Projectiles over the real message layer and physics world, on a floor level: the kinds' table
// against the bodies it makes and their timed ends, refused launches, a stone and an egg hitting an
// enemy, blocks by the ranged block chance, the surface sound's 0.2 s gap, the M80 shot at, lasers at
// 60 m/s, lead on a moving target, the barrel's grab and throw, the gum shot's flight and blasts,
// and the client twin's sounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ClientEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_MsgData_Projectile_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Vand_ServerEntity_Projectile P_Projectile;
typedef Kelvo_Vector_3 V;

constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuFirer = 700, kuTarget = 701;

Vand_Msg_CreateProjectile Launch(u32 eType, const V& xPosition, const V& xDirection, f32 fSpeed, f32 fPower = 1.0f,
								 u32 uTarget = 999)
{
	Vand_Msg_CreateProjectile xLaunch{};
	xLaunch.m_eType = eType;
	xLaunch.m_uTargetGuid = uTarget;
	xLaunch.m_xPosition.Set(xPosition);
	xLaunch.m_xDirection.Set(xDirection);
	xLaunch.m_fSpeed = fSpeed;
	xLaunch.m_fPower = fPower;
	return xLaunch;
}

class Vand_Projectile : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		ASSERT_TRUE(Load({}));
		m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
		Damage().clear();
		m_afSaved[0] = P_Projectile::dbg_fVand_Tovik_GummiShotSpeedDecayFactor;
		m_afSaved[1] = P_Projectile::dbg_fVand_Tovik_GummiShotBaseSpeed;
		Kelvo_Timers::s_fGameTime = kfFrame;
	}
	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		P_Projectile::dbg_fVand_Tovik_GummiShotSpeedDecayFactor = m_afSaved[0];
		P_Projectile::dbg_fVand_Tovik_GummiShotBaseSpeed = m_afSaved[1];
		Vand_GameObjectLevelTest::TearDown();
	}
	// Damage messages to server entities are kept here instead of delivered.
	static std::vector<Vand_Msg_Damage>& Damage()
	{
		static std::vector<Vand_Msg_Damage> s_axDamage;
		return s_axDamage;
	}
	static bool Record(const Kelvo_Message* pxMsg)
	{
		if (pxMsg->GetMsgID() != Vand_Msg_Damage::MSG_ID)
			return false;
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Damage>())
			Damage().push_back(*pxData);
		return true;
	}
	void RecordDamage() { Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = Record; }

	// An active actor of the side with a fat adult's actor body standing on the floor at x, z, facing
	// along +Z turned by the heading.
	static Vand_ServerEntity_Actor* MakeActor(u32 uGuid, u32 eAllegiance, f32 fX, f32 fZ, f32 fHeading = 0.0f,
											 Vand_ServerEntity_Actor* pxActor = nullptr)
	{
		if (!pxActor)
			pxActor = new Vand_ServerEntity_Actor(uGuid);
		pxActor->m_eAllegiance = eAllegiance;
		pxActor->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		pxActor->m_fHealth = pxActor->m_fInitialHealth = 100.0f;
		pxActor->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		pxActor->SetBBType(VAND_BB_TYPE_FAT_ADULT);
		pxActor->SetPosition(V(fX, 0.0f, fZ));
		const f32 c = std::cos(fHeading), s = std::sin(fHeading);
		pxActor->SetOrientation(Kelvo_Matrix_3x3(c, 0, s, 0, 1, 0, -s, 0, c));
		return pxActor;
	}
	static Vand_PhysicalObjectTest_Object* MakeFirer() { return new Vand_PhysicalObjectTest_Object(kuFirer); }
	// Frames until the predicate holds; the frames run.
	template <class Pred> static int FramesUntil(int iMax, Pred&& fnDone)
	{
		for (int i = 1; i <= iMax; ++i)
		{
			Frame();
			if (fnDone())
				return i;
		}
		return -1;
	}
	static f32 Heading(const V& v) { return std::atan2(v.x, v.z); }

	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = nullptr;
	f32 m_afSaved[2] = {};
};
} // namespace

// The fixture writer's launch (the 0x8043 payload a level's static message carries) pinned to its
// hand-checked bytes, big-endian in the message's order, and read back as the firer's handler reads it.
TEST(Vand_ProjectileLaunch, TheWritersLaunchIsPinnedAndReadAsWritten)
{
	Tool_GameObjectWriter::Launch x;
	x.m_uTarget = 2000;
	x.m_afPosition[0] = 1.0f;
	x.m_afPosition[1] = -2.0f;
	x.m_afPosition[2] = 3.0f;
	x.m_afDirection[2] = -1.0f;
	x.m_fSpeed = 12.0f;
	x.m_fPower = 0.5f;
	const std::vector<u8> aucBytes = Tool_GameObjectWriter::WriteLaunch(x);
	const std::vector<u8> aucExpected = {
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xD0,									// kind 0 (stone), target 2000
		0x3F, 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, // position (1, -2, 3)
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00, // direction (0, 0, -1)
		0x41, 0x40, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00,									// speed 12, power 0.5
	};
	ASSERT_EQ(aucBytes, aucExpected);
	Vand_Msg_CreateProjectile xRead;
	std::memcpy(&xRead, aucBytes.data(), sizeof(xRead));
	EXPECT_EQ(u32(xRead.m_eType), u32(VAND_PROJECTILE_STONE));
	EXPECT_EQ(u32(xRead.m_uTargetGuid), 2000u);
	EXPECT_EQ(xRead.m_xPosition.Get().y, -2.0f);
	EXPECT_EQ(xRead.m_xDirection.Get().z, -1.0f);
	EXPECT_EQ(f32(xRead.m_fSpeed), 12.0f);
	EXPECT_EQ(f32(xRead.m_fPower), 0.5f);
}

// Each kind launched along +X at 30 m/s with power 2 from a firer without a body, 5 m above the floor:
// its skin, proxy, gravity, elasticity, inverse mass, power, speed and orientation, the polygons it
// passes through, and whether it has ended when updated at 4.05 s of age. The barrel needs an ape.
TEST_F(Vand_Projectile, EveryKindIsMadeAndEndsByItsRow)
{
	enum Orient
	{
		NONE,
		ALONG,
		HALO
	};
	const struct
	{
		u32 m_uSkin;
		bool m_bSphere, m_bGravity;
		f32 m_fElasticity, m_fInvMass, m_fPower, m_fSpeed;
		Orient m_eOrient;
		bool m_bEndsAt4s;
	} axRows[NUM_VAND_PROJECTILES] = {
		{0xAB35C863, true, true, 0.05f, 9999, 2, 30, NONE, true},	  // 0 stone
		{0xAB35C863, false, true, 0.05f, 9999, 2, 30, NONE, true},	  // 1 steel ball
		{0xAB35C863, true, true, 0.05f, 9999, 2, 30, NONE, true},	  // 2 egg
		{0xE466CC37, false, false, 0.05f, 9999, 2, 30, NONE, true},	  // 3 geode
		{0xE21D3FC1, false, true, 0.05f, 9999, 2, 30, NONE, true},	  // 4 pill
		{0xF507433A, false, true, 0.05f, 9999, 2, 30, NONE, true},	  // 5 pine cone
		{0xE460B750, false, false, 0.05f, 9999, 2, 30, NONE, true},	  // 6 arcade bullet
		{0x42272107, false, true, 0.05f, 9999, 2, 30, NONE, true},	  // 7 atom
		{0x65C0AB1C, false, true, 0.2f, 9999, 2, 30, NONE, true},	  // 8 tuna tin
		{0x1C792822, false, true, 0.2f, 1, 2, 30, NONE, true},		  // 9 baseball
		{0x247F39FE, false, false, 1.0f, 9999, 2, 30, ALONG, true},	  // 10 laser
		{0x4AE7D7B5, true, true, 0.2f, 9999, 0.2f, 10, NONE, true},	  // 11 M80 (explodes)
		{0x1ACF58FA, false, true, 0.05f, 0.25f, 2, 30, NONE, true},	  // 12 gold brick
		{0x3067A41C, false, false, 1.0f, 1, 2, 30, HALO, true},		  // 13 halo
		{0xE2BE9E3E, true, true, 0.05f, 0.25f, 0, 20, ALONG, false},  // 14 gum shot
		{},															  // 15 barrel
		{0x77DF7743, false, false, 1.0f, 9999, 2, 30, ALONG, true},	  // 16 Grumbol's laser
		{0x77DF7743, true, false, 1.0f, 9999, 2, 30, NONE, false},	  // 17 Dorvenna's fire (8 s)
		{0xAB35C863, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 18 mob gun
		{0xAB35C863, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 19 mob rocket launcher
		{0xC97840A1, true, true, 0.05f, 1, 2, 30, ALONG, true},		  // 20 mob rock
		{0xDF026766, false, false, 1.0f, 9999, 2, 30, ALONG, true},	  // 21 alien bolt
		{0x17862B6D, true, true, 0.05f, 9999, 2, 30, ALONG, true},	  // 22 football
		{0xAB35C863, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 23 shotgun
		{0x4E7683AA, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 24 starfish
		{0x37720A91, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 25 logger bullet
		{0x152C6063, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 26 crossbow bolt
		{0x0C8554F6, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 27 lawyer's brief
		{0xAB35C863, false, false, 0.05f, 9999, 2, 30, ALONG, true},  // 28 gun bullet
	};
	Vand_PhysicalObjectTest_Object* pxFirer = MakeFirer();
	for (u32 eType = 0; eType < NUM_VAND_PROJECTILES; ++eType)
	{
		const auto& r = axRows[eType];
		P_Projectile* pxShot = P_Projectile::CreateFromLaunch(Launch(eType, V(0, -5, 0), V(1, 0, 0), 30.0f, 2.0f), pxFirer);
		if (eType == VAND_PROJECTILE_BARREL)
		{
			EXPECT_EQ(pxShot, nullptr) << "a barrel only for an ape";
			continue;
		}
		ASSERT_NE(pxShot, nullptr) << eType;
		ASSERT_NE(pxShot->m_pxDynamicObject, nullptr) << eType;
		const Kelvo_Physics_Object& rxBody = *pxShot->m_pxDynamicObject;
		EXPECT_EQ(pxShot->GetClassification(), P_Projectile::CLASSIFICATION);
		EXPECT_EQ(pxShot->m_uFirer, kuFirer);
		EXPECT_EQ(pxShot->m_uSkinID, r.m_uSkin) << eType;
		EXPECT_NE(pxShot->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin, 0u) << eType;
		EXPECT_EQ(rxBody.GetCollisionProxy() == COLLISION_PROXY_SPHERE, r.m_bSphere) << eType;
		EXPECT_EQ(rxBody.FeelsGravity(), r.m_bGravity) << eType;
		EXPECT_FLOAT_EQ(rxBody.GetElasticity(), r.m_fElasticity) << eType;
		EXPECT_FLOAT_EQ(rxBody.GetInvMass(false), r.m_fInvMass) << eType;
		EXPECT_FLOAT_EQ(rxBody.GetFriction(), 1000.0f) << eType;
		EXPECT_FLOAT_EQ(pxShot->m_fPower, r.m_fPower) << eType;
		EXPECT_NEAR(pxShot->m_xLastVelocity.x, r.m_fSpeed, 1e-4f) << eType;
		EXPECT_NE(rxBody.GetFlagsOfPolysToIgnore() & 0x1000, 0) << eType;
		const Kelvo_Matrix_3x3& o = pxShot->GetOrientation();
		const f32 fFacing = r.m_eOrient == ALONG ? o.e13 : (r.m_eOrient == HALO ? o.e21 : o.e33);
		EXPECT_NEAR(fFacing, 1.0f, 1e-5f) << eType << ": along the launch, a quarter turn about Z, or not turned";
		pxShot->m_fTimer = 4.05f;
		pxShot->Update();
		EXPECT_EQ(pxShot->HasEnded(), r.m_bEndsAt4s) << eType;
	}
}

// Launches from clients are checked: kinds past the table and values that are not finite make
// nothing, nor does a creation message cut short; a whole one through the firer's handler makes one.
TEST_F(Vand_Projectile, BadLaunchesMakeNoProjectile)
{
	Vand_PhysicalObjectTest_Object* pxFirer = MakeFirer();
	const f32 fNaN = std::numeric_limits<f32>::quiet_NaN(), fInf = std::numeric_limits<f32>::infinity();
	const Vand_Msg_CreateProjectile axBad[] = {
		Launch(29, V(0, -1, 0), V(0, 0, 1), 10.0f),
		Launch(0xFFFFFFFFu, V(0, -1, 0), V(0, 0, 1), 10.0f),
		Launch(VAND_PROJECTILE_STONE, V(0, -1, 0), V(0, 0, 1), fNaN),
		Launch(VAND_PROJECTILE_STONE, V(0, -1, 0), V(0, fInf, 1), 10.0f),
		Launch(VAND_PROJECTILE_STONE, V(fNaN, -1, 0), V(0, 0, 1), 10.0f),
		Launch(VAND_PROJECTILE_STONE, V(0, -1, 0), V(0, 0, 1), 10.0f, fInf),
		Launch(VAND_PROJECTILE_BARREL, V(0, -1, 0), V(0, 0, 1), 0.0f),
	};
	const u32 uNextGuid = Kelvo_Entity_System::NextGameCreatedGuid;
	for (const auto& rxLaunch : axBad)
		EXPECT_EQ(P_Projectile::CreateFromLaunch(rxLaunch, pxFirer), nullptr) << u32(rxLaunch.m_eType);
	const Vand_Msg_CreateProjectile xGood = Launch(VAND_PROJECTILE_STONE, V(0, -1, 0), V(0, 0, 1), 10.0f);
	for (u32 uSize : {39u, 40u})
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(P_Projectile::MSG_CREATE_PROJECTILE, uSize, 0, &xGood);
		ASSERT_NE(pxMsg, nullptr);
		pxMsg->To = kuFirer;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, uNextGuid + 1) << "only the whole message makes one";
	const P_Projectile* pxStone = P_Projectile::FindProjectile(uNextGuid);
	ASSERT_NE(pxStone, nullptr);
	EXPECT_EQ(pxStone->m_uFirer, kuFirer);
}

// A stone at 20 m/s with power 0.5 into a hostile enemy 3 m ahead deals about 10 (its speed times its
// power), pushing along its flight, raises the person sound at volume 1 and stays in the world; an
// egg in the same case ends in that frame. A shot touching its own firer deals nothing.
TEST_F(Vand_Projectile, AStoneHurtsAndStaysAnEggEnds)
{
	RecordDamage();
	Vand_ServerEntity_Actor* pxFirer = MakeActor(kuFirer, VAND_ALLEGIANCE_PLAYER, 0.0f, -2.0f);
	MakeActor(kuTarget, VAND_ALLEGIANCE_ENEMY_TYPE_1, 0.0f, 3.0f);
	for (u32 eType : {u32(VAND_PROJECTILE_STONE), u32(VAND_PROJECTILE_EGG)})
	{
		Damage().clear();
		P_Projectile* pxShot = P_Projectile::CreateFromLaunch(Launch(eType, V(0, -1, 0), V(0, 0, 1), 20.0f, 0.5f), pxFirer);
		ASSERT_NE(pxShot, nullptr);
		const u32 uShot = pxShot->GetGuid();
		ASSERT_GT(FramesUntil(30, [] { return !Damage().empty(); }), 0) << eType;
		EXPECT_EQ(u32(Damage()[0].m_uSourceEntity), kuFirer);
		EXPECT_NEAR(f32(Damage()[0].m_fDamage), 10.0f, 0.1f);
		EXPECT_EQ(u32(Damage()[0].m_eType), u32(VAND_DT_PROJECTILE));
		EXPECT_EQ(u32(Damage()[0].m_uFlags), Vand_Msg_Damage::kuPush);
		EXPECT_GT(Damage()[0].m_xDirection.Get().z, 19.0f);
		P_Projectile* pxLive = P_Projectile::FindProjectile(uShot);
		if (eType == VAND_PROJECTILE_STONE)
		{
			ASSERT_NE(pxLive, nullptr) << "a stone stays after a hit";
			EXPECT_NEAR(pxLive->m_fImpactPersonSoundVolume, f32(Damage()[0].m_fDamage) / 10.0f, 1e-4f) << "the speed over 20";
			pxLive->SetThisAndClientsAsDestroyed();
		}
		else
			EXPECT_EQ(pxLive, nullptr) << "an egg ends on its hit";
		Frame();
	}
	// The firer shot at itself from inside: no damage.
	Damage().clear();
	P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_STONE, pxFirer->GetPosition() + V(0, -1, -1), V(0, 0, 1), 20.0f, 0.5f),
						MakeFirer());
	for (int i = 0; i < 10; ++i)
		Frame();
	for (const Vand_Msg_Damage& rxDamage : Damage())
		EXPECT_NE(u32(rxDamage.m_uSourceEntity), kuFirer);
}

// An enemy facing the shooter (dot product -1) with a ranged block chance of 100 blocks every shot:
// no damage and it blocks. With a chance of 0 the shot hurts; turned
// away (dot product 0) the block is not tried.
TEST_F(Vand_Projectile, AFacingEnemyBlocksByItsChance)
{
	RecordDamage();
	Vand_ServerEntity_Actor* pxFirer = MakeActor(kuFirer, VAND_ALLEGIANCE_PLAYER, 0.0f, -2.0f);
	Vand_ServerEntity_Actor* pxEnemy = MakeActor(kuTarget, VAND_ALLEGIANCE_ENEMY_TYPE_1, 0.0f, 3.0f, 3.14159265f);
	auto* pxBrain = new Quor_Project_Brain(pxEnemy);
	pxEnemy->m_pxBrain = pxBrain;
	const struct
	{
		f32 m_fChance;
		f32 m_fHeading;
		bool m_bBlocked;
	} axCases[] = {{100.0f, 3.14159265f, true}, {0.0f, 3.14159265f, false}, {100.0f, 1.5707963f, false}};
	for (const auto& c : axCases)
	{
		pxBrain->m_fRangedBlockChance = c.m_fChance;
		pxBrain->m_uCodeAnimFlags = 0;
		pxEnemy->SetActorFlag(Vand_ServerEntity_Actor::kuIsBlocking, false);
		pxEnemy->SetOrientation(Kelvo_Matrix_3x3(std::cos(c.m_fHeading), 0, std::sin(c.m_fHeading), 0, 1, 0,
												 -std::sin(c.m_fHeading), 0, std::cos(c.m_fHeading)));
		Damage().clear();
		P_Projectile* pxShot = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_EGG, V(0, -1, 0), V(0, 0, 1), 20.0f, 0.5f), pxFirer);
		ASSERT_NE(pxShot, nullptr);
		const u32 uShot = pxShot->GetGuid();
		ASSERT_GT(FramesUntil(30, [&] { return P_Projectile::FindProjectile(uShot) == nullptr; }), 0) << "the egg hit";
		EXPECT_EQ(Damage().empty(), c.m_bBlocked) << c.m_fChance << " " << c.m_fHeading;
		EXPECT_EQ(pxEnemy->IsBlocking(), c.m_bBlocked);
	}
}

// Surface hits 0.1 s apart raise one sound, 0.3 s apart two; the volume is the speed over 20 (at
// most 1), and each sound goes to the twins once.
TEST_F(Vand_Projectile, SurfaceSoundsAreAtLeastAFifthOfASecondApart)
{
	P_Projectile* pxShot = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_STONE, V(0, -0.5f, 0), V(0, 1, 0), 10.0f), MakeFirer());
	ASSERT_NE(pxShot, nullptr);
	const struct
	{
		f32 m_fTimer;
		bool m_bRaised;
	} axHits[] = {{1.0f, true}, {1.1f, false}, {1.3f, true}};
	for (const auto& h : axHits)
	{
		pxShot->SetProjectileFlag(P_Projectile::kuImpactSurfaceSoundShouldPlay, false);
		pxShot->m_fTimer = h.m_fTimer;
		pxShot->HandleEnvironmentHit(10.0f);
		EXPECT_EQ(pxShot->HasFlag(P_Projectile::kuImpactSurfaceSoundShouldPlay), h.m_bRaised) << h.m_fTimer;
	}
	EXPECT_FLOAT_EQ(pxShot->m_fImpactMaterialSoundVolume, 0.5f);
	EXPECT_EQ(pxShot->m_fTimeLastSoundPlayed, 1.3f);
	pxShot->MakeClientUpdateMessage();
	EXPECT_FALSE(pxShot->HasFlag(P_Projectile::kuImpactSurfaceSoundShouldPlay)) << "sent once";
}

// An M80 shot at 1 s of age explodes about 0.1 s later; one at 3.95 s at its 4-second mark. A laser
// grazing nothing flies at 60 m/s along its flight.
TEST_F(Vand_Projectile, AnM80ShotAtExplodesSoonAndLasersFlyAt60)
{
	Vand_PhysicalObjectTest_Object* pxFirer = MakeFirer();
	for (const f32 fAge : {1.0f, 3.95f})
	{
		P_Projectile* pxM80 = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_M80, V(0, -5, 0), V(0, 0, 1), 3.0f), pxFirer);
		ASSERT_NE(pxM80, nullptr);
		pxM80->m_fTimer = fAge;
		Vand_Msg_Damage xBlow{};
		xBlow.m_fDamage = 5.0f;
		xBlow.m_eType = VAND_DT_NORMAL;
		xBlow.m_uSourceEntity = 999u;
		pxM80->TakeDamageByMessage(&xBlow);
		int iUpdates = 0;
		while (!pxM80->HasEnded() && iUpdates < 100)
		{
			pxM80->Update();
			++iUpdates;
		}
		const f32 fEndAge = std::max(fAge, 3.9f) + f32(iUpdates - 1) * kfFrame;
		EXPECT_NEAR(fEndAge, 4.0f, 1.5f * kfFrame) << fAge;
	}
	P_Projectile* pxLaser = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_LASER, V(0, -5, 0), V(0.6f, 0, 0.8f), 10.0f), pxFirer);
	ASSERT_NE(pxLaser, nullptr);
	Frame();
	pxLaser->Update();
	EXPECT_NEAR(pxLaser->m_xLastVelocity.Magnitude(), 60.0f, 1e-3f);
	EXPECT_NEAR(pxLaser->m_xLastVelocity.x / pxLaser->m_xLastVelocity.z, 0.75f, 1e-3f);
	EXPECT_FALSE(pxLaser->HasEnded());
}

// A target 20 m ahead moving sideways at 5 m/s, at 20 m/s: the aim point is moved 5 m sideways (a
// kind without gravity, so no fall allowance). A falling kind aimed at a still target is raised by
// 5 t. A target that is no live object is not aimed at: the shot flies along its direction.
TEST_F(Vand_Projectile, AMovingTargetIsLedAndAFallingShotRaised)
{
	Vand_PhysicalObjectTest_Object* pxFirer = MakeFirer();
	auto* pxTarget = new Vand_PhysicalObjectTest_Object(kuTarget);
	Kelvo_Physics_Object* pxBody = pxTarget->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, -5, 20));
	pxBody->SetFeelsGravity(false);
	pxBody->SetLinVelocity(V(5, 0, 0));
	P_Projectile* pxLed = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GEODE, V(0, -5, 0), V(0, 0, 1), 20.0f, 1.0f, kuTarget), pxFirer);
	ASSERT_NE(pxLed, nullptr);
	EXPECT_NEAR(pxLed->m_xLastVelocity.x / pxLed->m_xLastVelocity.z, 5.0f / 20.0f, 1e-3f);
	EXPECT_NEAR(pxLed->m_xLastVelocity.Magnitude(), 20.0f, 1e-3f);

	pxBody->SetLinVelocity(V(0, 0, 0));
	P_Projectile* pxStone = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_STONE, V(0, -5, 0), V(0, 0, 1), 20.0f, 1.0f, kuTarget), pxFirer);
	ASSERT_NE(pxStone, nullptr);
	EXPECT_NEAR(pxStone->m_xLastVelocity.y, -5.0f * 1.0f, 1e-3f) << "raised by 5 t, t = 1 s";
	EXPECT_NEAR(pxStone->m_xLastVelocity.z, 20.0f, 1e-3f);

	P_Projectile* pxLost = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GEODE, V(0, -5, 0), V(0, 0, 1), 20.0f, 1.0f, 4242), pxFirer);
	ASSERT_NE(pxLost, nullptr);
	EXPECT_EQ(pxLost->m_xLastVelocity, V(0, 0, 20));
	P_Projectile* pxStill = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_STONE, V(0, -5, 0), V(0, 0, 1), 0.0f, 1.0f, kuTarget), pxFirer);
	ASSERT_NE(pxStill, nullptr);
	EXPECT_EQ(pxStill->m_xLastVelocity, V(0, 0, 0)) << "speed 0: no lead, no fall allowance";
}

// The ape grabs a barrel onto its hand marker and throws it: the barrel is unlinked, pushed along the
// direction, and its four seconds start at the throw. A throw with nothing carried does nothing.
TEST_F(Vand_Projectile, TheApeGrabsAndThrowsItsBarrel)
{
	auto* pxApe = new Vand_ServerActor_ZazizadoDed(kuFirer);
	MakeActor(kuFirer, VAND_ALLEGIANCE_ENEMY_TYPE_1, 0.0f, 0.0f, 0.0f, pxApe);
	P_Projectile* pxBarrel = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_BARREL, V(0, -3, 0), V(0, 0, 1), 0.0f), pxApe);
	ASSERT_NE(pxBarrel, nullptr);
	EXPECT_EQ(pxApe->m_uCarryingBarrel, pxBarrel->GetGuid());
	EXPECT_EQ(pxBarrel->m_uFirer, kuFirer);
	EXPECT_EQ(pxBarrel->m_pxDynamicObject->GetCollisionProxy(), COLLISION_PROXY_SPHERE);
	pxBarrel->m_fTimer = 10.0f;
	pxBarrel->Update();
	EXPECT_FALSE(pxBarrel->HasEnded()) << "carried: no timed end";
	EXPECT_EQ(P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_BARREL, V(0, -3, 0), V(0, 0, 1), 15.0f), pxApe), pxBarrel);
	EXPECT_EQ(pxApe->m_uCarryingBarrel, 999u);
	EXPECT_EQ(pxBarrel->m_uParentGuid, 999u);
	EXPECT_EQ(pxBarrel->m_fTimer, 0.0f);
	EXPECT_EQ(P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_BARREL, V(0, -3, 0), V(0, 0, 1), 15.0f), pxApe), nullptr);
	pxBarrel->m_fTimer = 4.05f;
	pxBarrel->Update();
	EXPECT_TRUE(pxBarrel->HasEnded());
}

// The gum shot without a target: it flies along its launch direction, rising early on, rolling 6
// radians a second, at 20 m/s less 0.5 a second of age; at 20 s it bursts at 10 m/s. With a decay of
// 10 its speed turns negative after 2 s and it flies backwards along its frame.
TEST_F(Vand_Projectile, TheGumShotRisesRollsSlowsAndBurstsAt20s)
{
	P_Projectile* pxGum = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GUMMI, V(0, -10, 0), V(0, 0, 1), 99.0f), MakeFirer());
	ASSERT_NE(pxGum, nullptr);
	EXPECT_NEAR(pxGum->m_xLastVelocity.Magnitude(), 20.0f, 1e-4f) << "ShotSpeed whatever the launch says";
	for (int i = 0; i < 30; ++i)
		pxGum->Update();
	EXPECT_LT(pxGum->m_xLastVelocity.y, 0.0f) << "rising";
	EXPECT_NEAR(pxGum->m_xLastVelocity.x, 0.0f, 1e-3f);
	EXPECT_NEAR(pxGum->m_xLastVelocity.Magnitude(), 20.0f - 0.5f * 29.0f * kfFrame, 1e-3f);
	const Kelvo_Matrix_3x3& o = pxGum->GetOrientation();
	EXPECT_NEAR(std::atan2(o.e21, o.e22), 6.0f * 29.0f * kfFrame, 1e-3f) << "rolled";

	pxGum->m_fTimer = 19.99f;
	pxGum->Update();
	EXPECT_NEAR(pxGum->m_xLastVelocity.Magnitude(), 10.005f, 1e-3f);
	EXPECT_FALSE(pxGum->HasEnded());
	pxGum->Update();
	EXPECT_TRUE(pxGum->HasEnded()) << "burst by age";

	P_Projectile::dbg_fVand_Tovik_GummiShotSpeedDecayFactor = 10.0f;
	P_Projectile* pxBack = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GUMMI, V(0, -10, 0), V(0, 0, 1), 20.0f), MakeFirer());
	ASSERT_NE(pxBack, nullptr);
	pxBack->m_fTimer = 3.0f;
	pxBack->Update();
	const Kelvo_Matrix_3x3& b = pxBack->GetOrientation();
	EXPECT_NEAR(pxBack->m_xLastVelocity * V(b.e13, b.e23, b.e33), -10.0f, 1e-3f) << "backwards at 10 m/s";
}

// Homing: a far target turns the shot by ShotHoming x the slice a frame, one within 4 m twice that;
// once the target is behind the shot it bursts. Before 0.1 s of age it does not home.
TEST_F(Vand_Projectile, TheGumShotHomesAndBurstsBehindItsTarget)
{
	Vand_PhysicalObjectTest_Object* pxFirer = MakeFirer();
	auto* pxTarget = new Vand_PhysicalObjectTest_Object(kuTarget);
	Kelvo_Physics_Object* pxBody = pxTarget->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(10, -10, 10));
	const f32 fTurn = P_Projectile::dbg_fVand_Tovik_GummiShotHomeScale * kfFrame;
	const struct
	{
		V m_xTarget;
		f32 m_fAge;
		f32 m_fTurn;
	} axCases[] = {{V(10, -10, 10), 2.0f, fTurn}, {V(1.5f, -10, 1.5f), 2.0f, 2.0f * fTurn}, {V(10, -10, 10), 0.05f, 0.0f}};
	for (const auto& c : axCases)
	{
		pxBody->TeleportTo(c.m_xTarget);
		P_Projectile* pxGum = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GUMMI, V(0, -10, 0), V(0, 0, 1), 20.0f, 1.0f, 999), pxFirer);
		ASSERT_NE(pxGum, nullptr);
		pxGum->m_uTarget = kuTarget;
		pxGum->m_fTimer = c.m_fAge;
		pxGum->Update();
		EXPECT_NEAR(Heading(pxGum->m_xLastVelocity), c.m_fTurn, 1e-4f) << c.m_xTarget.x << " " << c.m_fAge;
		EXPECT_FALSE(pxGum->HasEnded());
		pxGum->SetThisAndClientsAsDestroyed();
	}
	pxBody->TeleportTo(V(0, -10, -3));
	P_Projectile* pxPast = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GUMMI, V(0, -10, 0), V(0, 0, 1), 20.0f), pxFirer);
	ASSERT_NE(pxPast, nullptr);
	pxPast->m_uTarget = kuTarget;
	pxPast->m_fTimer = 1.0f;
	pxPast->Update();
	EXPECT_TRUE(pxPast->HasEnded()) << "the target behind it";
}

// A gum shot skimming the floor (no upward push) touches it from the start but does not burst in its
// first 0.1 s; it bursts at a touch after that.
TEST_F(Vand_Projectile, TheGumShotsFirstTenthOnlyArmsItsBlast)
{
	const f32 fSavedBoost = P_Projectile::dbg_fVand_Tovik_GummiShotBoostScale;
	P_Projectile::dbg_fVand_Tovik_GummiShotBoostScale = 0.0f;
	P_Projectile* pxGum = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_GUMMI, V(0, -0.45f, 0), V(0, 0, 1), 20.0f), MakeFirer());
	ASSERT_NE(pxGum, nullptr);
	const u32 uGum = pxGum->GetGuid();
	f32 fAge = 0.0f;
	const int iFrames = FramesUntil(40, [&] {
		const P_Projectile* p = P_Projectile::FindProjectile(uGum);
		if (p)
			fAge = p->m_fTimer;
		return p == nullptr;
	});
	P_Projectile::dbg_fVand_Tovik_GummiShotBoostScale = fSavedBoost;
	ASSERT_GT(iFrames, 0) << "burst at a touch";
	EXPECT_GT(fAge, 0.1f - 1e-4f) << "not within its first 0.1 s";
	EXPECT_LT(fAge, 0.2f);
}

// The twin learns the kind and plays the person impact event at the update's volume, once.
TEST_F(Vand_Projectile, TheTwinPlaysThePersonSound)
{
	Test_SoundRequests xSounds;
	P_Projectile* pxShot = P_Projectile::CreateFromLaunch(Launch(VAND_PROJECTILE_PINECONE, V(0, -5, 0), V(0, 0, 1), 10.0f), MakeFirer());
	ASSERT_NE(pxShot, nullptr);
	pxShot->m_fImpactPersonSoundVolume = 0.75f;
	pxShot->SetProjectileFlag(P_Projectile::kuImpactPersonSoundShouldPlay, true);
	pxShot->MakeClientUpdateMessage();
	pxShot->MakeClientUpdateMessage();
	Frame();
	const auto* pxTwin = dynamic_cast<const Vand_ClientEntity_Projectile*>(Vand_ClientEntity_PhysicsObject::FindObject(pxShot->GetGuid()));
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->m_eType, u32(VAND_PROJECTILE_PINECONE));
	int iPlayed = 0;
	for (const auto& rxPlayed : xSounds.m_axPlayed)
		if (rxPlayed.m_bEvent && rxPlayed.m_uID == Vand_ClientEntity_Projectile::kuPersonImpactSound)
		{
			++iPlayed;
			EXPECT_FLOAT_EQ(rxPlayed.m_afArgs[0], 0.75f);
		}
	EXPECT_EQ(iPlayed, 1);
}
