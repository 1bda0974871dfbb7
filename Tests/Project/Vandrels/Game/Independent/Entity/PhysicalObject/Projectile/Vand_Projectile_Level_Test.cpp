// Projectiles in a running level (the players' level fixture, over the real loader and level start):
// a turret (a game physics object the level places) that the test sends launches, Tovik at his start
// point and enemies placed by the level; every frame is the game's whole frame. What the scenes look
// at is what the game leaves: the damage messages the server entities receive (delivered as usual),
// the enemies' health, the sound requests of the clients, the impacts the AI hears, and the burst
// effects of the twins.
// The scenes: a stone of 20 m/s and power 0.5 hurting an enemy by 10 and staying, an egg ending on its
// hit; a shot at an enemy facing the firer blocked by its chance; a laser between two walls 6 m and
// 18 m apart (surface hits 0.1 s and 0.3 s apart); an M80 shot at 1 s of age; a shot led onto Tovik
// running sideways; a gum shot homing onto an enemy and bursting behind it, and one bursting at 20 s;
// the players' own shots: Jorv's slingshot, drawn and released by his owner's button, and Tovik's
// gummi ball firing its gum shot.
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ClientEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

namespace
{
typedef Vand_ServerEntity_Projectile P_ProjectileLevel;
typedef Kelvo_Vector_3 V;
typedef Tool_GameObjectWriter Writer;
typedef Vand_Player_ControlData CD;

constexpr u32 kuPlayer_ProjectileLevel = 2000, kuTurret = 3000, kuEnemy = 601, kuNone = 999;
constexpr u32 kuBurstEffect = 0xFC1F9361;
constexpr f32 kfPi_ProjectileLevel = 3.14159265f;

// The damage messages the server entities receive (they are delivered as usual): to whom, and what.
struct Dealt
{
	u32 m_uTo;
	Vand_Msg_Damage m_xDamage;
};
std::vector<Dealt> g_axDealt;
Kelvo_Entity_System::DeliverHook g_pfnDelivery = nullptr;
bool RecordDamage(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_Damage::MSG_ID)
		if (const auto* pxDamage = pxMsg->GetPayload<Vand_Msg_Damage>())
			g_axDealt.push_back({pxMsg->To, *pxDamage});
	return g_pfnDelivery && g_pfnDelivery(pxMsg);
}

// The impacts the AI is told of (a projectile's surface sound as its twin plays it).
class HeardImpacts : public Quor_Sound_Registry
{
public:
	void RegisterSound(u32 uSource, u32, const Kelvo_Vector_3&, f32, u32) override { m_auSources.push_back(uSource); }
	std::vector<u32> m_auSources;
};
} // namespace

class Vand_ProjectileLevel : public Vand_Tovikball
{
protected:
	Vand_ProjectileLevel() { m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags; }
	// The events given to the material table go with the level: the table forgets them.
	~Vand_ProjectileLevel() override
	{
		if (m_bRecording)
		{
			Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = g_pfnDelivery;
			Quor_System::s_pxSoundRegistry = m_pxSavedRegistry;
		}
		for (u32 uEntry : m_auImpactEntries)
			Vand_Material_Sound_System::s_axMaterialSoundEvents[uEntry] = nullptr;
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = m_uSavedSlingshotLevel;
		Vand_ClientEntity_Jorv::s_iAmmoType = 0;
	}
	// Two pairs of walls 3 m high across x from 9 to 13: at z = -3 and 3 (6 m apart), and across x from
	// 15 to 19 at z = -9 and 9 (18 m apart).
	void AddToWorld(Tool_PhysicsEnvironmentWriter& rxWorld) override
	{
		rxWorld.AddWall(13.0f, -3.0f, 9.0f, -3.0f, -3.0f, 0.0f);
		rxWorld.AddWall(9.0f, 3.0f, 13.0f, 3.0f, -3.0f, 0.0f);
		rxWorld.AddWall(19.0f, -9.0f, 15.0f, -9.0f, -3.0f, 0.0f);
		rxWorld.AddWall(15.0f, 9.0f, 19.0f, 9.0f, -3.0f, 0.0f);
	}
	// The character (Tovik unless given) at his place and heading, wearing the walking table, the
	// enemies given, the turret standing on the floor at (-6, 0, -6) (a static game physics object of
	// the default box); settled for half a second, then recorded.
	void Start(const std::vector<LevelActor>& axEnemies, const V& xPlayer = V(-12.0f, 0.0f, 0.0f), f32 fHeading = 0.0f,
			   u16 usCharacter = kusTovik)
	{
		StartPlayers({{0, usCharacter, xPlayer, fHeading}}, axEnemies, 1, [](Tool_ChunkWriter& rxFile) {
			WriteWalkingTable(rxFile);
			Writer::Bases xBases;
			xBases.m_xBlock.m_uType = KELVO_PHYSICS_OBJECT_STATIC;
			xBases.m_xRecord.m_afPosition[0] = -6.0f;
			xBases.m_xRecord.m_afPosition[1] = -0.5f;
			xBases.m_xRecord.m_afPosition[2] = -6.0f;
			xBases.m_xRecord.m_uPhysicalObjectFlags = 0x3;
			Tool_EntityChunkWriter::WriteEntity(rxFile, kuTurret, Vand_ServerEntity_PhysicsObject::CLASSIFICATION, 0,
												Writer::WritePhysicsObject(3, {}, xBases));
		});
		Frames(1);
		WearWalkingTable(kuPlayer_ProjectileLevel);
		Frames(30);
		ASSERT_NE(Vand_ServerEntity_PhysicsObject::FindObject(kuTurret), nullptr);
		Record();
	}
	// From now on damage, surface impacts and burst effects are recorded, and the surface impact's
	// event is known for every material.
	void Record()
	{
		for (u32 uType = 0; uType < VAND_NUM_MATERIAL_TYPES; ++uType)
		{
			const u32 uEntry = uType * VAND_NUM_MATERIAL_SOUND_TYPES + VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT;
			if (Vand_Material_Sound_System::s_axMaterialSoundEvents[uEntry])
				continue;
			auto* pxEvent = new Kelvo_Sound_Event("slingshot_impact");
			pxEvent->m_uHashID = Vand_Material_Sound_System::s_auEventHashes[uEntry];
			Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxEvent);
			Vand_Material_Sound_System::s_axMaterialSoundEvents[uEntry] = pxEvent;
			m_auImpactEntries.push_back(uEntry);
		}
		if (!Kelvo_PFX_System::GetEffectTempByHash(kuBurstEffect))
			Test_AddEffectTemplate(kuBurstEffect, 30.0f);
		g_axDealt.clear();
		g_pfnDelivery = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordDamage;
		m_pxSavedRegistry = Quor_System::s_pxSoundRegistry;
		Quor_System::s_pxSoundRegistry = &m_xHeard;
		m_bRecording = true;
		m_uBurstsBefore = Bursts();
	}
	// The launch message to the firer, as its client or a level's message sends it; the new
	// projectile's GUID (999 when none was made).
	static u32 Launch(u32 uFirer, u32 eType, const V& xFrom, const V& xDirection, f32 fSpeed, f32 fPower,
					  u32 uTarget = kuNone)
	{
		Writer::Launch x;
		x.m_uType = eType;
		x.m_uTarget = uTarget;
		for (u32 i = 0; i < 3; ++i)
		{
			x.m_afPosition[i] = (&xFrom.x)[i];
			x.m_afDirection[i] = (&xDirection.x)[i];
		}
		x.m_fSpeed = fSpeed;
		x.m_fPower = fPower;
		const std::vector<u8> aucLaunch = Writer::WriteLaunch(x);
		const u32 uNext = Kelvo_Entity_System::NextGameCreatedGuid;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(P_ProjectileLevel::MSG_CREATE_PROJECTILE, u32(aucLaunch.size()), 0, aucLaunch.data());
		EXPECT_NE(pxMsg, nullptr);
		if (!pxMsg)
			return kuNone;
		pxMsg->To = uFirer;
		Kelvo_Network::Send(pxMsg, true, true);
		return P_ProjectileLevel::FindProjectile(uNext) ? uNext : kuNone;
	}
	// Frames until the predicate holds (at most iMax); the frames run, or -1.
	template <class Pred> int FramesUntil(int iMax, Pred&& fnDone)
	{
		for (int i = 1; i <= iMax; ++i)
		{
			Frames(1);
			if (fnDone())
				return i;
		}
		return -1;
	}
	static std::vector<Dealt> DealtTo(u32 uGuid)
	{
		std::vector<Dealt> ax;
		for (const Dealt& rx : g_axDealt)
			if (rx.m_uTo == uGuid)
				ax.push_back(rx);
		return ax;
	}
	static Vand_ServerEntity_Actor& Enemy(u32 uGuid = kuEnemy)
	{
		Vand_ServerEntity_Actor* pxEnemy = Vand_ServerEntity_Actor::FindEntity(uGuid);
		EXPECT_NE(pxEnemy, nullptr);
		return *pxEnemy;
	}
	// The enemy turned to the heading (radians about +Y from +Z).
	static void Face(Vand_ServerEntity_Actor& rxEnemy, f32 fHeading)
	{
		const f32 c = std::cos(fHeading), s = std::sin(fHeading);
		rxEnemy.TeleportTo(rxEnemy.GetPosition(), Kelvo_Matrix_3x3(c, 0, s, 0, 1, 0, -s, 0, c), true);
	}
	// The person impact events the clients played, by volume.
	std::vector<f32> PersonSounds() const
	{
		std::vector<f32> af;
		for (const Test_SoundRequests::Played& rx : m_xSounds.m_axPlayed)
			if (rx.m_bEvent && rx.m_uID == Vand_ClientEntity_Projectile::kuPersonImpactSound)
				af.push_back(rx.m_afArgs[0]);
		return af;
	}
	// The burst effects made so far.
	static size_t Bursts()
	{
		size_t uCount = 0;
		const Kelvo_PFX_Effect_Template* pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(kuBurstEffect);
		for (u32 uID = 1; uID < 4096; ++uID)
			if (const Kelvo_PFX_Entity_Effect* px = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID); px && px->m_pxTemplate == pxTemplate)
				++uCount;
		return uCount;
	}

	// The projectiles of a firer made since the GUID, in the order made.
	static std::vector<P_ProjectileLevel*> ShotsOf(u32 uFirer, u32 uFromGuid)
	{
		std::vector<P_ProjectileLevel*> apx;
		for (u32 uGuid = uFromGuid; uGuid < Kelvo_Entity_System::NextGameCreatedGuid; ++uGuid)
			if (P_ProjectileLevel* px = P_ProjectileLevel::FindProjectile(uGuid); px && px->m_uFirer == uFirer)
				apx.push_back(px);
		return apx;
	}

	HeardImpacts m_xHeard;
	Quor_Sound_Registry* m_pxSavedRegistry = nullptr;
	bool m_bRecording = false;
	std::vector<u32> m_auImpactEntries;
	size_t m_uBurstsBefore = 0;
	u32 m_uSavedSlingshotLevel = Vand_PlayerUpgrades::m_uJorvSlingshotLevel;
};

// From the turret's side, 8 m from an enemy facing away: a stone at 20 m/s with power 0.5 deals it
// about 10 (its speed times its power) and stays in the world, thrown back off it; an egg in the same
// shot ends in the frame of its hit. Each hit is heard once by the person impact event at volume 1
// (20 / 20), the egg's too though it ends at once, and the twins go with their projectile.
TEST_F(Vand_ProjectileLevel, AStoneHurtsByTenAndBouncesAnEggEndsOnItsHit)
{
	Start({{kuEnemy, V(0.0f, 0.0f, 8.0f)}});
	for (u32 eType : {u32(VAND_PROJECTILE_STONE), u32(VAND_PROJECTILE_EGG)})
	{
		SCOPED_TRACE(eType);
		g_axDealt.clear();
		m_xSounds.m_axPlayed.clear();
		const f32 fHealth = Enemy().m_fHealth;
		const u32 uShot = Launch(kuTurret, eType, V(0.0f, -1.2f, 0.0f), V(0.0f, 0.0f, 1.0f), 20.0f, 0.5f);
		ASSERT_NE(uShot, kuNone);
		ASSERT_GT(FramesUntil(60, [] { return !DealtTo(kuEnemy).empty(); }), 0) << "the shot reached the enemy";
		const std::vector<Dealt> axDealt = DealtTo(kuEnemy);
		ASSERT_EQ(axDealt.size(), 1u);
		const Vand_Msg_Damage& rxDamage = axDealt[0].m_xDamage;
		EXPECT_EQ(u32(rxDamage.m_uSourceEntity), kuTurret);
		EXPECT_NEAR(f32(rxDamage.m_fDamage), 10.0f, 0.1f);
		EXPECT_EQ(u32(rxDamage.m_eType), u32(VAND_DT_PROJECTILE));
		EXPECT_NEAR(Enemy().m_fHealth, fHealth - f32(rxDamage.m_fDamage), 1e-3f);
		const P_ProjectileLevel* pxShot = P_ProjectileLevel::FindProjectile(uShot);
		if (eType == VAND_PROJECTILE_STONE)
		{
			ASSERT_NE(pxShot, nullptr) << "a stone stays after its hit";
			Frames(5);
			ASSERT_NE(P_ProjectileLevel::FindProjectile(uShot), nullptr);
			EXPECT_LT(P_ProjectileLevel::FindProjectile(uShot)->m_xLastVelocity.z, 0.0f) << "thrown back off the enemy";
			EXPECT_EQ(DealtTo(kuEnemy).size(), 1u);
		}
		else
			EXPECT_EQ(pxShot, nullptr) << "an egg ends on its hit";
		Frames(1);
		ASSERT_EQ(PersonSounds().size(), 1u);
		EXPECT_NEAR(PersonSounds()[0], 1.0f, 0.01f);
		if (eType == VAND_PROJECTILE_STONE)
			P_ProjectileLevel::FindProjectile(uShot)->SetThisAndClientsAsDestroyed();
		Frames(2);
		EXPECT_EQ(Vand_ClientEntity_PhysicsObject::FindObject(uShot), nullptr) << "the twin went with it";
	}
}

// Tovik (hostile to the enemies' side, as the game's blueprints make him) shoots eggs at an enemy 4 m
// ahead that faces him: at a ranged block chance of 100 the enemy blocks (no damage, it blocks and its
// twin is told of the blocked hit); at 0 the shot hurts. Turned away, even a chance of 100 is not
// tried. Each touch is heard.
TEST_F(Vand_ProjectileLevel, AShotAtAFacingEnemyIsBlockedByItsChance)
{
	Start({{kuEnemy, V(0.0f, 0.0f, 4.0f)}}, V(0.0f, 0.0f, 0.0f));
	Server(kuPlayer_ProjectileLevel)->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	Vand_ServerEntity_Actor& rxEnemy = Enemy();
	auto* pxBrain = new Quor_Project_Brain(&rxEnemy);
	rxEnemy.m_pxBrain = pxBrain;
	const struct
	{
		f32 m_fChance, m_fHeading;
		bool m_bBlocked;
	} axCases[] = {{100.0f, kfPi_ProjectileLevel, true}, {0.0f, kfPi_ProjectileLevel, false}, {100.0f, 0.0f, false}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(testing::Message() << "chance " << c.m_fChance << ", heading " << c.m_fHeading);
		Face(rxEnemy, c.m_fHeading);
		pxBrain->m_fRangedBlockChance = c.m_fChance;
		pxBrain->m_uCodeAnimFlags = 0;
		rxEnemy.SetIsBlocking(false);
		rxEnemy.m_fHealth = 100.0f;
		Frames(2);
		g_axDealt.clear();
		m_xSounds.m_axPlayed.clear();
		const u32 uEgg = Launch(kuPlayer_ProjectileLevel, VAND_PROJECTILE_EGG, V(0.0f, -1.2f, 0.8f), V(0.0f, 0.0f, 1.0f), 20.0f, 0.5f);
		ASSERT_NE(uEgg, kuNone);
		EXPECT_EQ(P_ProjectileLevel::FindProjectile(uEgg)->m_uFirer, kuPlayer_ProjectileLevel);
		// The brain's code flags go to the enemy's twin with its next client update.
		bool bToldOfBlock = false;
		ASSERT_GT(FramesUntil(60,
							  [&] {
								  const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(kuEnemy);
								  bToldOfBlock |= pxTwin && (pxTwin->m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimBlockedHit) != 0;
								  return P_ProjectileLevel::FindProjectile(uEgg) == nullptr;
							  }),
				  0)
			<< "the egg hit";
		Frames(1);
		const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(kuEnemy);
		bToldOfBlock |= pxTwin && (pxTwin->m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimBlockedHit) != 0;
		EXPECT_EQ(DealtTo(kuEnemy).empty(), c.m_bBlocked);
		EXPECT_EQ(rxEnemy.m_fHealth < 100.0f, !c.m_bBlocked);
		EXPECT_EQ(rxEnemy.IsBlocking(), c.m_bBlocked);
		EXPECT_EQ(bToldOfBlock, c.m_bBlocked);
		EXPECT_EQ(PersonSounds().size(), 1u);
	}
}

// A laser flying between two walls (60 m/s, elasticity 1) hits them 0.1 s apart when they stand 6 m
// apart: over its first two hits the AI hears one surface impact, from the turret. 18 m apart the hits
// are 0.3 s apart and both are heard. The laser keeps flying at 60 m/s after each hit, and ends on
// touching an enemy, which it hurts by its speed.
TEST_F(Vand_ProjectileLevel, SurfaceHitsATenthApartAreHeardOnceAndThreeTenthsApartTwice)
{
	Start({{kuEnemy, V(0.0f, 0.0f, 8.0f)}});
	const struct
	{
		f32 m_fX;
		u32 m_uHeard;
	} axCases[] = {{11.0f, 1u}, {17.0f, 2u}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_fX);
		m_xHeard.m_auSources.clear();
		const u32 uLaser = Launch(kuTurret, VAND_PROJECTILE_LASER, V(c.m_fX, -1.5f, 0.0f), V(0.0f, 0.0f, 1.0f), 60.0f, 1.0f);
		ASSERT_NE(uLaser, kuNone);
		u32 uHits = 0;
		f32 fLastZ = 1.0f;
		std::vector<f32> afHitAges;
		ASSERT_GT(FramesUntil(120,
							  [&] {
								  const P_ProjectileLevel* pxLaser = P_ProjectileLevel::FindProjectile(uLaser);
								  if (!pxLaser)
									  return true;
								  const f32 z = pxLaser->m_xLastVelocity.z;
								  if (z * fLastZ < 0.0f)
								  {
									  ++uHits;
									  afHitAges.push_back(pxLaser->m_fTimer);
								  }
								  fLastZ = z;
								  return uHits == 2;
							  }),
				  0);
		ASSERT_NE(P_ProjectileLevel::FindProjectile(uLaser), nullptr) << "still flying";
		EXPECT_NEAR(P_ProjectileLevel::FindProjectile(uLaser)->m_xLastVelocity.Magnitude(), 60.0f, 1e-2f);
		ASSERT_EQ(afHitAges.size(), 2u);
		Frames(1);
		EXPECT_EQ(m_xHeard.m_auSources, std::vector<u32>(c.m_uHeard, kuTurret))
			<< "hits at " << afHitAges[0] << " s and " << afHitAges[1] << " s";
		P_ProjectileLevel::FindProjectile(uLaser)->SetThisAndClientsAsDestroyed();
		Frames(1);
	}
	const u32 uLaser = Launch(kuTurret, VAND_PROJECTILE_LASER, V(0.0f, -1.2f, 0.0f), V(0.0f, 0.0f, 1.0f), 60.0f, 0.5f);
	ASSERT_NE(uLaser, kuNone);
	ASSERT_GT(FramesUntil(30, [&] { return P_ProjectileLevel::FindProjectile(uLaser) == nullptr; }), 0) << "ended on the enemy";
	const std::vector<Dealt> axDealt = DealtTo(kuEnemy);
	ASSERT_EQ(axDealt.size(), 1u);
	EXPECT_NEAR(f32(axDealt[0].m_xDamage.m_fDamage), 30.0f, 0.1f) << "60 m/s times 0.5";
}

// An M80 lobbed from the turret lies 4 m from an enemy; Tovik's blow at its first second of age makes
// it explode about 0.1 s later (the blow arrives with the next frame's messages, and the fuse set to
// 3.9 s passes 4 s six updates after): radius damage from the turret (the enemy hurt by the
// explosion), and its twin's burst effect.
TEST_F(Vand_ProjectileLevel, AnM80ShotAtOneSecondExplodesATenthLater)
{
	Start({{kuEnemy, V(4.0f, 0.0f, 4.0f)}});
	const u32 uM80 = Launch(kuTurret, VAND_PROJECTILE_M80, V(0.0f, -1.0f, 4.0f), V(0.0f, 0.0f, 1.0f), 3.0f, 1.0f);
	ASSERT_NE(uM80, kuNone);
	ASSERT_GT(FramesUntil(120, [&] { return P_ProjectileLevel::FindProjectile(uM80)->m_fTimer >= 1.0f; }), 0);
	Vand_Damage_System::DealDamage(kuPlayer_ProjectileLevel, uM80, V(0.0f, 0.0f, 1.0f), 5.0f, VAND_DT_NORMAL, 0, 0, V(0.0f, 0.0f, 0.0f), 0);
	f32 fAge = 0.0f;
	const int iFrames = FramesUntil(60, [&] {
		const P_ProjectileLevel* pxM80 = P_ProjectileLevel::FindProjectile(uM80);
		if (pxM80)
			fAge = pxM80->m_fTimer;
		return pxM80 == nullptr;
	});
	ASSERT_GT(iFrames, 0) << "exploded";
	EXPECT_GE(iFrames, 6);
	EXPECT_LE(iFrames, 8);
	EXPECT_GT(fAge, 4.0f) << "the fuse passed its 4 s";
	EXPECT_LT(fAge, 4.0f + 1.5f / 60.0f);
	const std::vector<Dealt> axDealt = DealtTo(kuEnemy);
	ASSERT_EQ(axDealt.size(), 1u);
	EXPECT_EQ(u32(axDealt[0].m_xDamage.m_uSourceEntity), kuTurret);
	EXPECT_EQ(u32(axDealt[0].m_xDamage.m_eType), u32(VAND_DT_EXPLOSIVE));
	EXPECT_GT(f32(axDealt[0].m_xDamage.m_fDamage), 0.0f);
	EXPECT_LT(Enemy().m_fHealth, 100.0f);
	Frames(1);
	EXPECT_EQ(Bursts(), m_uBurstsBefore + 1);
}

// Tovik runs along +X at 5 m/s across the turret's line, 20 m from the launch point: a shot of 20 m/s
// at him (a geode, without gravity) is aimed 5 m ahead of him along his run.
TEST_F(Vand_ProjectileLevel, AShotAtTovikRunningSidewaysIsLedFiveMetres)
{
	Start({}, V(-12.0f, 0.0f, 12.0f), 0.5f * kfPi_ProjectileLevel);
	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	ASSERT_GT(FramesUntil(120,
						  [] {
							  V xLinear, xAngular;
							  Client(kuPlayer_ProjectileLevel)->m_pxDynamicObject->GetVelocities(xLinear, xAngular);
							  return std::fabs(xLinear.x - kfRunSpeed) < 0.05f;
						  }),
			  0)
		<< "running";
	const V xAt = Server(kuPlayer_ProjectileLevel)->GetPosition();
	const u32 uShot = Launch(kuTurret, VAND_PROJECTILE_GEODE, V(xAt.x, -1.0f, xAt.z - 20.0f), V(0.0f, 0.0f, 1.0f), 20.0f, 1.0f, kuPlayer_ProjectileLevel);
	ASSERT_NE(uShot, kuNone);
	const V v = P_ProjectileLevel::FindProjectile(uShot)->m_xLastVelocity;
	EXPECT_NEAR(v.Magnitude(), 20.0f, 1e-3f);
	EXPECT_NEAR(v.x / v.z, 5.0f / 20.0f, 0.02f) << v.x << " " << v.y << " " << v.z;
}

// Gum shots from the turret pitched 25 degrees up, one at an enemy 10 m ahead and one at nobody: the
// one at nobody keeps rising, the other turns down towards the enemy (its upward speed 1 m/s lower by
// the time it reaches it) but cannot reach it at the homing rate: it passes over it touching nothing,
// bursts once the enemy is behind it, close enough for the blast to hurt it, and its twin shows the
// burst. Launched straight up at nobody, one flies 20 s and bursts at its age, at 10 m/s.
TEST_F(Vand_ProjectileLevel, AGumShotHomesAndBurstsBehindItsTargetAndAtTwentySeconds)
{
	Start({{kuEnemy, V(0.0f, 0.0f, 10.0f)}});
	const V xUp(0.0f, -0.423f, 0.906f);
	const u32 uGum = Launch(kuTurret, VAND_PROJECTILE_GUMMI, V(0.0f, -1.5f, 0.0f), xUp, 20.0f, 1.0f, kuEnemy);
	const u32 uFree = Launch(kuTurret, VAND_PROJECTILE_GUMMI, V(-4.0f, -1.5f, 0.0f), xUp, 20.0f, 1.0f);
	ASSERT_NE(uGum, kuNone);
	ASSERT_NE(uFree, kuNone);
	V xLast;
	f32 fRise = 0.0f, fFreeRise = 0.0f;
	bool bTouched = false;
	ASSERT_GT(FramesUntil(120,
						  [&] {
							  const P_ProjectileLevel* pxGum = P_ProjectileLevel::FindProjectile(uGum);
							  if (!pxGum)
								  return true;
							  xLast = pxGum->GetPosition();
							  fRise = pxGum->m_xLastVelocity.y;
							  fFreeRise = P_ProjectileLevel::FindProjectile(uFree)->m_xLastVelocity.y;
							  bTouched |= pxGum->m_pxDynamicObject->HasHitSomething();
							  return false;
						  }),
			  0);
	EXPECT_GT(fRise, fFreeRise + 1.0f) << "turned down towards the enemy";
	EXPECT_FALSE(bTouched);
	EXPECT_NEAR(xLast.z, 10.0f, 0.5f) << "burst as it passed";
	const std::vector<Dealt> axDealt = DealtTo(kuEnemy);
	ASSERT_EQ(axDealt.size(), 1u);
	EXPECT_EQ(u32(axDealt[0].m_xDamage.m_eType), u32(VAND_DT_GUMMI));
	EXPECT_EQ(u32(axDealt[0].m_xDamage.m_uSourceEntity), kuTurret);
	Frames(1);
	EXPECT_EQ(Bursts(), m_uBurstsBefore + 1);
	ASSERT_NE(P_ProjectileLevel::FindProjectile(uFree), nullptr) << "the one at nobody flies on";
	P_ProjectileLevel::FindProjectile(uFree)->SetThisAndClientsAsDestroyed();

	SetTimeStep(0.1f);
	const u32 uUp = Launch(kuTurret, VAND_PROJECTILE_GUMMI, V(-10.0f, -1.0f, -10.0f), V(0.0f, -1.0f, 0.0f), 20.0f, 1.0f);
	ASSERT_NE(uUp, kuNone);
	f32 fAge = 0.0f, fSpeed = 0.0f;
	ASSERT_GT(FramesUntil(300,
						  [&] {
							  const P_ProjectileLevel* pxGum = P_ProjectileLevel::FindProjectile(uUp);
							  if (!pxGum)
								  return true;
							  fAge = pxGum->m_fTimer;
							  fSpeed = pxGum->m_xLastVelocity.Magnitude();
							  return false;
						  }),
			  0);
	EXPECT_NEAR(fAge, 20.0f, 0.11f) << "burst by age";
	EXPECT_NEAR(fSpeed, 10.0f, 0.1f);
}

// Jorv (hostile to the enemies' side, as the game's blueprints make him) holds the slingshot button
// for a third of a second (the slingshot drawn, then aiming) and lets go: one stone of his flies from
// inside him (his own body left out of its collisions) at the slingshot's 60 m/s and hurts the enemy
// 8 m ahead by its speed, heard at the full volume.
TEST_F(Vand_ProjectileLevel, JorvsSlingshotMakesARealStone)
{
	Vand_PlayerUpgrades::m_uJorvSlingshotLevel = 1;
	Start({{kuEnemy, V(0.0f, 0.0f, 8.0f)}}, V(0.0f, 0.0f, 0.0f), 0.0f, kusJorv);
	auto* pxJorv = dynamic_cast<Vand_ClientEntity_Jorv*>(Client(kuPlayer_ProjectileLevel));
	ASSERT_NE(pxJorv, nullptr);
	Server(kuPlayer_ProjectileLevel)->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	const u32 uFirst = Kelvo_Entity_System::NextGameCreatedGuid;
	Controls().m_uControlFlags = CD::kuSlingshot;
	Frames(2);
	ASSERT_EQ(pxJorv->m_eSlingshotState, SLINGSHOT_DRAW);
	// The level holds no slingshot clips: the draw's controller would run for ever. It runs out here.
	ASSERT_NE(pxJorv->m_pxSlingshotAnimation, nullptr);
	pxJorv->m_pxSlingshotAnimation->DestroyAllControllers();
	Frames(18);
	EXPECT_EQ(pxJorv->m_eSlingshotState, SLINGSHOT_IDLE) << "drawn and aiming";
	EXPECT_TRUE(ShotsOf(kuPlayer_ProjectileLevel, uFirst).empty()) << "drawn, not shot";
	Controls().m_uControlFlags = 0;
	Frames(2);
	const std::vector<P_ProjectileLevel*> apxShots = ShotsOf(kuPlayer_ProjectileLevel, uFirst);
	ASSERT_EQ(apxShots.size(), 1u) << "the release shoots once";
	const P_ProjectileLevel& rxStone = *apxShots[0];
	const u32 uStone = rxStone.GetGuid();
	EXPECT_EQ(rxStone.m_eType, u32(VAND_PROJECTILE_STONE));
	EXPECT_NEAR(rxStone.m_xLastVelocity.Magnitude(), 60.0f, 1.0f);
	EXPECT_GT(rxStone.m_xLastVelocity.z, 50.0f) << "ahead";
	Frames(20);
	const std::vector<Dealt> axToEnemy = DealtTo(kuEnemy);
	ASSERT_EQ(axToEnemy.size(), 1u);
	EXPECT_EQ(u32(axToEnemy[0].m_xDamage.m_uSourceEntity), kuPlayer_ProjectileLevel);
	EXPECT_EQ(u32(axToEnemy[0].m_xDamage.m_eType), u32(VAND_DT_PROJECTILE));
	EXPECT_NEAR(f32(axToEnemy[0].m_xDamage.m_fDamage), 60.0f, 2.0f) << "its speed times the slingshot's power of 1";
	EXPECT_TRUE(DealtTo(kuPlayer_ProjectileLevel).empty()) << "Jorv's own shot never meets him";
	ASSERT_FALSE(PersonSounds().empty());
	EXPECT_EQ(PersonSounds()[0], 1.0f) << "60 m/s over 20, clamped";
	EXPECT_NE(P_ProjectileLevel::FindProjectile(uStone), nullptr) << "a stone stays after its hit";
}

// Tovik as the gummi ball presses the shot: one gum shot of his leaves from in front of him along his
// facing at the shot's 20 m/s, its start shown by the gum effect; it flies clear of his own body and
// bursts (in the blast's radius of nobody but him, whom his own blast spares), its twin showing the
// burst.
TEST_F(Vand_ProjectileLevel, TheGummiBallsShotMakesARealGumShot)
{
	ClientTovik& rxTovik = StartTovik(V(0.0f, 0.0f, 0.0f), Vand_TovikballLevel::WriteFormModels);
	m_pxServer->m_fGummi = 1000.0f;
	m_pxServer->ChangeBallState(VAND_TOVIK_GUMMI, true);
	Frames(40);
	ASSERT_EQ(rxTovik.m_eBallState, VAND_TOVIK_GUMMI);
	Record();
	const size_t uEffects = Bursts();
	const u32 uFirst = Kelvo_Entity_System::NextGameCreatedGuid;
	Controls().m_uControlFlags = CD::kuGummiShoot;
	Frames(1);
	Controls().m_uControlFlags = 0;
	Frames(1);
	const std::vector<P_ProjectileLevel*> apxShots = ShotsOf(kuPlayer_ProjectileLevel, uFirst);
	ASSERT_EQ(apxShots.size(), 1u);
	const u32 uGum = apxShots[0]->GetGuid();
	EXPECT_EQ(apxShots[0]->m_eType, u32(VAND_PROJECTILE_GUMMI));
	EXPECT_NEAR(apxShots[0]->m_xLastVelocity.Magnitude(), 20.0f, 0.1f);
	EXPECT_GT(apxShots[0]->m_xLastVelocity.z, 19.0f) << "along his facing";
	EXPECT_EQ(Bursts(), uEffects + 1) << "the shot's start";
	Frames(6);
	ASSERT_NE(P_ProjectileLevel::FindProjectile(uGum), nullptr) << "clear of his body past its first tenth";
	int iFrames = 0;
	while (P_ProjectileLevel::FindProjectile(uGum) && iFrames < 300)
	{
		Frames(1);
		++iFrames;
	}
	ASSERT_EQ(P_ProjectileLevel::FindProjectile(uGum), nullptr) << "burst";
	Frames(1);
	EXPECT_EQ(Bursts(), uEffects + 2) << "the burst";
	EXPECT_TRUE(DealtTo(kuPlayer_ProjectileLevel).empty()) << "his own blast spares him";
}
