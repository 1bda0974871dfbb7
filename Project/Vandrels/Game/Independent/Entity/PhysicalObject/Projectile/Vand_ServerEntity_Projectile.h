#pragma once
// The server half of a projectile (classification 0x800F): a stone from the slingshot, the gum shot,
// a gun's bullet, a boss's laser or fire, the ape's barrel. A firer sends itself the creation message
// (0x8043); its physical object's handler hands it here, and the projectile is made as a game physics
// object with a dynamic body set up for its kind (one row of the kinds' table), aimed with lead on a
// moving target and raised by the distance it falls on the way. From then on it flies on its own:
// each collision report of its body deals its speed times its power to a hostile actor it touches
// (an actor facing the firer may block the shot by its brain's ranged block chance), a touch of an
// actor raises the person impact sound and a hit of the world the surface impact sound (at most every
// 0.2 s), and it ends by its kind's rules: on a hit, after its time, asleep. Lasers fly straight at
// 60 m/s; an M80 explodes after 4 s (a damaged one within 0.1 s); the boss's fire explodes on its
// first hit.
//
// The gum shot (kind 14) sets its own velocity every frame: a flight frame that rises during the first
// second, rolls 6 radians a second, turns towards its target at a limited rate and slows down by its
// age; it bursts in a radius blast on a hit after 0.1 s, on passing its target, or at 20 s. Seven
// console variables ("TovikBall.Gummi.*") tune it.
//
// The ape's barrel (kind 15) is grabbed (speed at or below 0: made and linked to the ape's hand
// marker) and thrown (speed above 0: unlinked and pushed along the direction); its four seconds start
// at the throw.
//
// Launches come from clients (the slingshot): a kind of 29 or more, or a speed, position or direction
// that is not finite, makes no projectile. A speed of 0 or less has no lead and no fall allowance; a
// target that names no live physical object is not aimed at (the shot flies along its direction).
//
// Client update (message 90, 100 bytes): the game physics object's 80, the person and surface impact
// volumes (each sent once, then cleared), the surface's material, the kind and the firer. Record,
// version 2: the version word and the game physics object's record; no chunk makes a projectile.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"

class Kelvo_Message;
class Vand_ServerActor_ZazizadoDed;
class Vand_ServerEntity_Actor;

class Vand_ServerEntity_Projectile : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x800F;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 2;

	// m_uProjectileFlags, from the top bit.
	static constexpr u32 kuImpactPersonSoundShouldPlay = 0x80000000u;
	static constexpr u32 kuImpactSurfaceSoundShouldPlay = 0x40000000u;
	static constexpr u32 kuProjectileSpareFlags = 0x3FFFFFFFu;

	// The world polygons every projectile's body passes through.
	static constexpr u16 kusPolyFlagToIgnore = 0x1000;
	static constexpr u32 kuNoContactDamage = 0xFFFFFFFFu;
	static constexpr f32 kfGravity = 10.0f;
	static constexpr f32 kfFriction = 1000.0f;
	static constexpr f32 kfAngularDrag = 0.5f;
	static constexpr f32 kfTimedEnd = 4.0f;
	static constexpr f32 kfFireTimedEnd = 8.0f;
	static constexpr f32 kfSurfaceSoundGap = 0.2f;
	static constexpr f32 kfSoundFullSpeed = 20.0f;
	static constexpr f32 kfLaserSpeed = 60.0f;
	static constexpr f32 kfDamagedM80Timer = 3.9f;
	static constexpr f32 kfM80Range = 10.0f, kfM80Damage = 80.0f;
	static constexpr f32 kfFireRange = 5.0f;
	// Facing vectors whose dot product is below this face each other.
	static constexpr f32 kfFacingDot = -0.707f;
	static constexpr f32 kfHaloSpin = 30.0f;

	// The gum shot.
	static constexpr f32 kfGummiArmTime = 0.1f;
	static constexpr f32 kfGummiLifetime = 20.0f;
	static constexpr f32 kfGummiRollRate = 6.0f;
	static constexpr f32 kfGummiNearSquared = 16.0f;
	static constexpr f32 kfGummiNearStrength = 2.0f;
	static constexpr f32 kfGummiAimAbove = 0.2f;

	// How a kind of the table starts, flies and ends.
	enum SPEED_RULE : u8
	{
		SPEED_PAYLOAD,
		SPEED_THIRD_OF_PAYLOAD,
		SPEED_GUMMI
	};
	enum ORIENTATION_RULE : u8
	{
		ORIENT_NONE,
		ORIENT_ALONG_DIRECTION,
		ORIENT_HALO
	};
	enum END_RULE : u8
	{
		END_TIMED_OR_ASLEEP, // after 4 s or asleep
		END_FIRE,			 // after 8 s or asleep
		END_M80,			 // explodes after 4 s
		END_GUMMI,			 // the gum shot's own rules
		END_BARREL			 // 4 s after its throw
	};
	struct TypeSettings
	{
		u32 m_uSkinHash;
		bool m_bSphere;
		bool m_bGravity;
		f32 m_fElasticity;
		f32 m_fInvMass;
		f32 m_fPower; // below 0: the launch's power
		SPEED_RULE m_eSpeed;
		ORIENTATION_RULE m_eOrientation;
		bool m_bEndsOnHit;
		END_RULE m_eEnd;
		u32 m_eContactDamageType; // kuNoContactDamage for none
	};
	// The kind's row; null for a kind past the table.
	static const TypeSettings* GetTypeSettings(u32 eType);

	// With a GUID of 999 a new run-time GUID; joins s_xList.
	explicit Vand_ServerEntity_Projectile(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Projectile() override;

	// The projectile of a creation message (0x8043) from the firer, or the barrel's grab or throw for an
	// ape; null when none is made (a payload cut short or a launch refused).
	static Vand_ServerEntity_Projectile* CreateFromMessage(const Kelvo_Message* pxMsg, Vand_ServerEntity_PhysicalObject* pxFirer);
	static Vand_ServerEntity_Projectile* CreateFromLaunch(const Vand_Msg_CreateProjectile& rxLaunch,
														  Vand_ServerEntity_PhysicalObject* pxFirer);
	// The grab (speed at or below 0) returns the new barrel, the throw the barrel thrown.
	static Vand_ServerEntity_Projectile* CreateBarrelFromMessage(const Vand_Msg_CreateProjectile& rxLaunch,
																 Vand_ServerActor_ZazizadoDed* pxApe);
	// Registers the gum shot's seven variables, removed at the next reset (their values kept).
	static void AddConsoleCommands();

	// Impulses (0x8041) are handled and ignored; the rest is the game physics object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The base rules; a damaged M80 then explodes within 0.1 s.
	void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg) override;
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The 100-byte update; each pending sound is sent once.
	void MakeClientUpdateMessage() override;

	// A hit of the world at the speed: the surface sound with the material ahead, unless one was raised
	// within the last 0.2 s of the shot's age.
	void HandleEnvironmentHit(f32 fSpeed);

	bool HasFlag(u32 uFlag) const { return (m_uProjectileFlags & uFlag) != 0; }
	void SetProjectileFlag(u32 uFlag, bool bSet) { m_uProjectileFlags = bSet ? m_uProjectileFlags | uFlag : m_uProjectileFlags & ~uFlag; }
	bool HasEnded() const { return IsReadyToBeDestroyed(); }

	// The live projectile with the GUID, or null.
	static Vand_ServerEntity_Projectile* FindProjectile(u32 uGuid);

	f32 m_fTimer = 0.0f;
	f32 m_fPower = 1.0f;
	f32 m_fTimeLastSoundPlayed = -1.0f;
	f32 m_fImpactPersonSoundVolume = 0.0f;
	f32 m_fImpactMaterialSoundVolume = 0.0f;
	u32 m_uLastHit = NO_GUID;
	Kelvo_Vector_3 m_xLastVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_eType = VAND_PROJECTILE_STONE;
	u32 m_uFirer = NO_GUID;
	u32 m_uTarget = NO_GUID;
	u32 m_uProjectileFlags = 0;
	s16 m_sImpactSurfaceSoundSurfaceType = -1;

	static f32 dbg_fVand_Tovik_GummiShotRadius;
	static f32 dbg_fVand_Tovik_GummiShotDamage;
	static f32 dbg_fVand_Tovik_GummiShotBaseSpeed;
	static f32 dbg_fVand_Tovik_GummiShotSpeedDecayFactor;
	static f32 dbg_fVand_Tovik_GummiShotGravityScale;
	static f32 dbg_fVand_Tovik_GummiShotBoostScale;
	static f32 dbg_fVand_Tovik_GummiShotHomeScale;

	static Kelvo_Hashed_List<Vand_ServerEntity_Projectile> s_xList;

private:
	// The body, kind, skin, proxy, reports and settings shared by a launch and a grab.
	void SetUpBody(u32 eType, const TypeSettings& rxType);
	void Aim(const Vand_Msg_CreateProjectile& rxLaunch, const TypeSettings& rxType, f32 fSpeed);
	// Steps of the update.
	void HandleObjectReports(f32 fSpeed, bool& rbTouchedObject);
	// True when the shot is blocked by the touched actor.
	bool IsBlocked(const Vand_ServerEntity_Actor& rxFirer, Vand_ServerEntity_Actor& rxTouched) const;
	bool IsTimedOut() const;
	// The gum shot's flight; sets rbHit when it passed its target.
	void FlyGummi(bool& rbHit);
	void End();
};
