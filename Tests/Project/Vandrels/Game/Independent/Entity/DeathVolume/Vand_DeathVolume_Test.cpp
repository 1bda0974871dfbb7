// Death and damage volumes: their records through the factory's rows for 0x8016 and 22 (bad counts
// and kinds refused), the inside tests, the death volume's respawns (players by GUID, the dazed rule,
// the respawn list with 2050, the 56-byte start), the damage volume's messages (type by resistances,
// instant kill, the 0.1 m raise, the stop-camera message, NPCs switched off), and the damager's
// hand-over of the actors it downs.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/DamageVolume/Vand_ServerEntity_DamageVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/DeathVolume/Vand_ServerEntity_DeathVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Damager/Vand_ClientEntity_DamagerObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Damager/Vand_ServerEntity_DamagerObject.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Vand_ServerEntity_DeathVolume DeathVolume;
typedef Vand_ServerEntity_DamageVolume DamageVolume;
typedef Tool_GameObjectWriter Writer_DeathVolume;
typedef Kelvo_Vector_3 V;

constexpr u32 kuVolumeGuid = 870;
constexpr u32 kuPointGuid = 880;
const Kelvo_Matrix_3x3 kxUnturned(1, 0, 0, 0, 1, 0, 0, 0, 1);

class Vand_VolumeRecords : public Vand_GameObjectLevelTest
{
};

// A respawn point at the place, facing along the heading (radians about Y), active or not.
Vand_ServerEntity_Respawn* MakePoint(u32 uGuid, const V& xAt, f32 fHeading, bool bActive)
{
	auto* pxPoint = new Vand_ServerEntity_Respawn(uGuid);
	pxPoint->m_xPosition = xAt;
	const f32 s = std::sin(fHeading), c = std::cos(fHeading);
	pxPoint->m_xOrientation = Kelvo_Matrix_3x3(c, 0, s, 0, 1, 0, -s, 0, c);
	pxPoint->m_uStartPointFlags = bActive ? Kelvo_ServerEntity_StartPoint::kuFlagActive : 0u;
	return pxPoint;
}

// Players 2000 and 2001 with twins that keep what reaches them; damage messages are kept here instead
// of reaching the actors, so that their state is what the test sets.
class Vand_Volumes : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		Kelvo_Timers::s_fGameTime = 0.1f;
		Damages().clear();
		m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = KeepDamage;
	}
	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		Damages().clear();
		Vand_ServerPlayerTest::TearDown();
	}
	struct Damage
	{
		u32 m_uTo;
		Vand_Msg_Damage m_xData;
	};
	static std::vector<Damage>& Damages()
	{
		static std::vector<Damage> s_axDamages;
		return s_axDamages;
	}
	static bool KeepDamage(const Kelvo_Message* pxMsg)
	{
		if (pxMsg->GetMsgID() != Vand_Msg_Damage::MSG_ID)
			return false;
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Damage>())
			Damages().push_back({pxMsg->To, *pxData});
		return true;
	}
	// The player of the GUID with its twin, at the place.
	std::pair<Vand_ServerEntity_Player*, Vand_ServerPlayerTest_Twin*> Player(u32 uGuid, const V& xAt)
	{
		Vand_ServerEntity_Player* pxPlayer = MakePlayer(uGuid, VAND_CHARACTER_TYPE_TOVIK, 0x800A, xAt);
		pxPlayer->m_uSkinID = Kelvo_GetHashID(kszSkin);
		return {pxPlayer, MakeTwin(uGuid, VAND_CHARACTER_TYPE_TOVIK)};
	}
	// The death-volume starts (0x8034) a twin received, in order.
	static std::vector<Vand_Msg_Move_DeathVolume_Start> Starts(const Vand_ServerPlayerTest_Twin& rxTwin)
	{
		std::vector<Vand_Msg_Move_DeathVolume_Start> axStarts;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : rxTwin.Received(Vand_ServerEntity_Actor::MSG_MOVE_START))
		{
			EXPECT_EQ(pxReceived->m_aucPayload.size(), sizeof(Vand_Msg_Move_DeathVolume_Start));
			EXPECT_TRUE(pxReceived->m_bGuaranteed);
			axStarts.push_back(pxReceived->As<Vand_Msg_Move_DeathVolume_Start>());
		}
		return axStarts;
	}
	// An active death volume of one box of -1 to 1 about the place, its kind and respawn list given.
	static DeathVolume* MakeDeathVolume(const V& xAt, u32 eType, std::vector<u32> auPoints, u32 uFlags = DeathVolume::kuActive)
	{
		auto* pxVolume = new DeathVolume(kuVolumeGuid, true);
		pxVolume->m_xPosition = xAt;
		pxVolume->m_eType = eType;
		pxVolume->m_uDeathVolumeFlags = uFlags;
		pxVolume->m_uNumRespawnPoints = u32(auPoints.size());
		pxVolume->m_pxRespawnPoints = new u32[auPoints.size()];
		for (size_t i = 0; i < auPoints.size(); ++i)
			pxVolume->m_pxRespawnPoints[i] = auPoints[i];
		return pxVolume;
	}

	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = nullptr;
};
} // namespace

// Versions 0 and 1 hold one respawn point and apply to players whatever the flags say (as does 2);
// version 0 drowns; version 4 adds the cylinder. Counts past the body and a kind of 4 are refused with
// a load-log line; the game damage volume steps over its version word and updates only while active.
TEST_F(Vand_VolumeRecords, RecordsThroughTheFactory)
{
	Writer_DeathVolume::DeathVolume xVolume;
	xVolume.m_uFlags = DeathVolume::kuActive | DeathVolume::kuUseCylindricalVolumes;
	xVolume.m_auRespawnPoints = {881, 2050};
	xVolume.m_afPosition[0] = 4.0f;
	xVolume.m_axBoxes.resize(2);
	xVolume.m_axBoxes[1].m_afBounds[1] = 3.0f;
	xVolume.m_axBoxes[1].m_afQuat[1] = 0.5f;
	xVolume.m_uType = VAND_DEATHVOLUMETYPE_HEAT;
	xVolume.m_fRadius = 1.5f;
	xVolume.m_afEnd1[1] = -2.0f;
	Writer_DeathVolume::DeathVolume xTooManyPoints = xVolume, xTooManyBoxes = xVolume, xBadKind = xVolume;
	xTooManyPoints.m_iRespawnCount = 0x40000000;
	xTooManyBoxes.m_iBoxCount = 3;
	xBadKind.m_uType = 4;
	Tool_DebugEntityWriter::DamageVolume xEngine;
	xEngine.m_xBox = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	xEngine.m_fDamagePerSec = 10.0f;
	xEngine.m_uFlags = Kelvo_ServerEntity_DamageVolume::kuFlagActive;
	xEngine.m_uObjectTypes = DamageVolume::kuPlayers;
	xEngine.m_uDamageTypes = 1u << VAND_DT_CRUSH;
	Tool_DebugEntityWriter::DamageVolume xOff = xEngine;
	xOff.m_uFlags = 0;
	std::vector<Entity> axEntities;
	for (u32 uVersion = 0; uVersion <= 4; ++uVersion)
		axEntities.push_back({kuVolumeGuid + uVersion, DeathVolume::CLASSIFICATION, Writer_DeathVolume::WriteDeathVolume(uVersion, xVolume)});
	axEntities.push_back({kuVolumeGuid + 5, DeathVolume::CLASSIFICATION, Writer_DeathVolume::WriteDeathVolume(4, xTooManyPoints)});
	axEntities.push_back({kuVolumeGuid + 6, DeathVolume::CLASSIFICATION, Writer_DeathVolume::WriteDeathVolume(4, xTooManyBoxes)});
	axEntities.push_back({kuVolumeGuid + 7, DeathVolume::CLASSIFICATION, Writer_DeathVolume::WriteDeathVolume(4, xBadKind)});
	axEntities.push_back({kuVolumeGuid + 8, DamageVolume::CLASSIFICATION, Writer_DeathVolume::WriteDamageVolume(xEngine, DamageVolume::kuStopCamera, 7)});
	axEntities.push_back({kuVolumeGuid + 9, DamageVolume::CLASSIFICATION, Writer_DeathVolume::WriteDamageVolume(xOff, 0)});
	ASSERT_TRUE(Load(axEntities));
	for (u32 uVersion = 0; uVersion <= 4; ++uVersion)
	{
		SCOPED_TRACE(uVersion);
		const DeathVolume* pxVolume = DeathVolume::FindEntity(kuVolumeGuid + uVersion);
		ASSERT_NE(pxVolume, nullptr);
		const u32 uFlags = uVersion <= 2 ? xVolume.m_uFlags | DeathVolume::kuAppliesToPlayers : xVolume.m_uFlags;
		EXPECT_EQ(pxVolume->m_uDeathVolumeFlags, uFlags);
		ASSERT_EQ(pxVolume->m_uNumRespawnPoints, uVersion <= 1 ? 1u : 2u);
		EXPECT_EQ(pxVolume->m_pxRespawnPoints[0], 881u);
		EXPECT_EQ(pxVolume->m_xPosition, V(4, 0, 0));
		ASSERT_EQ(pxVolume->m_uNumVolumes, 2u);
		EXPECT_EQ(pxVolume->m_pxVolumes[1].m_xBox.MaxX, 3.0f);
		EXPECT_EQ(pxVolume->m_pxVolumes[1].m_xOrient.y, 0.5f);
		EXPECT_EQ(pxVolume->m_eType, uVersion >= 1 ? u32(VAND_DEATHVOLUMETYPE_HEAT) : u32(VAND_DEATHVOLUMETYPE_DROWN));
		EXPECT_EQ(pxVolume->m_xCylindricalVolume.m_fRadius, uVersion >= 4 ? 1.5f : 0.0f);
		EXPECT_EQ(pxVolume->m_xCylindricalVolume.m_xEnd1.y, uVersion >= 4 ? -2.0f : 0.0f);
	}
	for (u32 uRefused = 5; uRefused <= 7; ++uRefused)
		EXPECT_EQ(DeathVolume::FindEntity(kuVolumeGuid + uRefused), nullptr) << uRefused;
	const std::string xLog = m_xWorld.LoadLog();
	EXPECT_NE(xLog.find(std::to_string(kuVolumeGuid + 5)), std::string::npos) << xLog;
	EXPECT_NE(xLog.find(std::to_string(kuVolumeGuid + 7)), std::string::npos) << xLog;

	auto* pxDamage = dynamic_cast<DamageVolume*>(Kelvo_ServerEntity_DamageVolume::s_xList.Find(kuVolumeGuid + 8));
	ASSERT_NE(pxDamage, nullptr);
	EXPECT_EQ(pxDamage->m_uAllVandDVFlags, DamageVolume::kuStopCamera);
	EXPECT_EQ(pxDamage->m_fDamagePerSec, 10.0f);
	EXPECT_EQ(pxDamage->m_xVolume.MinY, -2.0f);
	EXPECT_TRUE(Updates(*pxDamage));
	auto* pxOff = dynamic_cast<DamageVolume*>(Kelvo_ServerEntity_DamageVolume::s_xList.Find(kuVolumeGuid + 9));
	ASSERT_NE(pxOff, nullptr);
	EXPECT_FALSE(Updates(*pxOff));
	SendTo(kuVolumeGuid + 9, 3);
	EXPECT_TRUE(Updates(*pxOff));
	SendTo(kuVolumeGuid + 8, 4);
	EXPECT_FALSE(Updates(*pxDamage));
}

// Boxes are placed about the volume's position and may be turned; the cylinder measures from the
// position towards the point (q = position - p), so a cylinder whose ends coincide is a sphere about
// position - end. A switched-off volume still counts for IsPositionInAnyDeathVolume.
TEST_F(Vand_Volumes, InsideTests)
{
	DeathVolume* pxVolume = MakeDeathVolume(V(10, 0, 0), VAND_DEATHVOLUMETYPE_FALL, {2050}, 0);
	pxVolume->m_pxVolumes[0].m_xBox = Kelvo_Bounding_Box(-1, 3, -1, 1, -1, 1);
	EXPECT_TRUE(DeathVolume::IsPositionInAnyDeathVolume(V(12.9f, 0, 0))) << "switched off, it still counts";
	EXPECT_FALSE(DeathVolume::IsPositionInAnyDeathVolume(V(8.9f, 0, 0)));
	// A quarter turn about Y: the long side lies along Z.
	const f32 h = std::sqrt(0.5f);
	pxVolume->m_pxVolumes[0].m_xOrient = Kelvo_Quat(0, h, 0, h);
	EXPECT_FALSE(pxVolume->Contains(V(12.9f, 0, 0)));
	EXPECT_TRUE(pxVolume->Contains(V(11, 0, 1.9f)) || pxVolume->Contains(V(11, 0, -1.9f)));

	pxVolume->SetDeathVolumeFlag(DeathVolume::kuUseCylindricalVolumes, true);
	pxVolume->m_xCylindricalVolume.m_fRadius = 1.0f;
	pxVolume->m_xCylindricalVolume.m_xEnd0 = V(2, 0, 0);
	pxVolume->m_xCylindricalVolume.m_xEnd1 = V(2, 0, 0);
	const struct
	{
		V m_xAt;
		bool m_bInside;
	} axSphere[] = {{V(8, 0, 0), true}, {V(8.9f, 0, 0), true}, {V(12, 0, 0), false}, {V(7.1f, 0, 0), true}, {V(8, 0, 1.1f), false}};
	for (const auto& c : axSphere)
		EXPECT_EQ(pxVolume->Contains(c.m_xAt), c.m_bInside) << "sphere " << c.m_xAt.x << " " << c.m_xAt.z;
	// A cylinder along -Y from 10 - end0: from (10, 0, 0) down to (10, 3, 0), radius 1.
	pxVolume->m_xCylindricalVolume.m_xEnd0 = V(0, 0, 0);
	pxVolume->m_xCylindricalVolume.m_xEnd1 = V(0, -3, 0);
	EXPECT_TRUE(pxVolume->Contains(V(10, 2.9f, 0.9f)));
	EXPECT_FALSE(pxVolume->Contains(V(10, 3.1f, 0)));
	EXPECT_FALSE(pxVolume->Contains(V(10, -0.1f, 0)));
	EXPECT_FALSE(pxVolume->Contains(V(11.1f, 1, 0)));
}

// While active, the death volume sends each active actor inside it that is vulnerable to its kind
// the 56-byte start of the death-volume move: players (GUIDs 2000 to 2003) only when it applies to
// them, the stop-camera message first when it detaches the camera; a dazed actor only once its
// knockdown began. The respawn list gives the first active point (its heading from its facing), 2050
// only while the actor's stored place is valid, and 2050 when nothing is usable.
TEST_F(Vand_Volumes, DeathVolumeRespawnsAtTheFirstUsablePoint)
{
	auto [pxTovik, pxTovikTwin] = Player(2000, V(0, 0, 0));
	auto [pxOther, pxOtherTwin] = Player(2001, V(30, 0, 0));
	Vand_ServerActor_NPC* pxNPC = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, false, V(0.5f, 0, 0));
	Vand_ServerPlayerTest_Twin* pxNPCTwin = MakeTwin(pxNPC->GetGuid(), VAND_CHARACTER_TYPE_GENERIC_ACTOR);
	MakePoint(kuPointGuid, V(5, 0, 5), 0.0f, false);
	MakePoint(kuPointGuid + 1, V(-5, -1, 2), 0.5f, true);
	DeathVolume* pxVolume = MakeDeathVolume(V(0, 0, 0), VAND_DEATHVOLUMETYPE_HEAT, {kuPointGuid, 2050, kuPointGuid + 1},
											DeathVolume::kuActive);
	pxTovik->m_xRespawnPosition = V(1, 2, 3);
	pxTovik->m_fRespawnOri = 0.25f;
	pxVolume->Update();
	EXPECT_TRUE(Starts(*pxTovikTwin).empty()) << "players only when it applies to them";
	auto axStarts = Starts(*pxNPCTwin);
	ASSERT_EQ(axStarts.size(), 1u);
	EXPECT_EQ(u32(axStarts[0].m_uID), Kelvo_GetHashID("Vand_Move_DeathVolume"));
	EXPECT_EQ(u32(axStarts[0].m_uMsgFlags), 0u);
	EXPECT_EQ(u32(axStarts[0].m_uStartFlags), Vand_Msg_Move_Start::kuForceAbort);
	EXPECT_EQ(u32(axStarts[0].m_eType), u32(VAND_DEATHVOLUMETYPE_HEAT));
	EXPECT_EQ(axStarts[0].m_xRespawn.Get(), V(-5, -1, 2)) << "the inactive point and the invalid stored place passed over";
	EXPECT_NEAR(f32(axStarts[0].m_fRespawnOri), 0.5f, 1e-5f);

	pxVolume->SetDeathVolumeFlag(DeathVolume::kuAppliesToPlayers | DeathVolume::kuDetachCameraOnDeath, true);
	pxTovik->m_bRespawnPositionValid = true;
	pxNPC->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	pxTovikTwin->m_axReceived.clear();
	pxNPCTwin->m_axReceived.clear();
	pxVolume->Update();
	EXPECT_TRUE(pxNPCTwin->m_axReceived.empty()) << "inactive";
	EXPECT_TRUE(Starts(*pxOtherTwin).empty()) << "outside";
	ASSERT_EQ(pxTovikTwin->m_axReceived.size(), 2u);
	EXPECT_EQ(pxTovikTwin->m_axReceived[0].m_usMsgID, DeathVolume::MSG_STOP_CAMERA);
	axStarts = Starts(*pxTovikTwin);
	ASSERT_EQ(axStarts.size(), 1u);
	EXPECT_EQ(axStarts[0].m_xRespawn.Get(), V(1, 2, 3)) << "2050 with a valid stored place";
	EXPECT_EQ(f32(axStarts[0].m_fRespawnOri), 0.25f);

	// Fireproof: not vulnerable to heat.
	pxTovikTwin->m_axReceived.clear();
	pxTovik->m_uSkinID = Kelvo_GetHashID("Tovik_Fireproof");
	pxVolume->Update();
	EXPECT_TRUE(pxTovikTwin->m_axReceived.empty());
	pxTovik->m_uSkinID = Kelvo_GetHashID(kszSkin);

	// Dazed in the middle of a punch: left alone until the knockdown begins.
	Down(*pxTovik);
	const struct
	{
		const char* m_szMove;
		bool m_bRespawned;
	} axMoves[] = {{"Vand_Move_Punch", false},		  {"Vand_Move_HeavyFlinch", true},	  {"Vand_Move_KnockdownLand", true},
				   {"Vand_Move_KnockdownDazed", true}, {"Vand_Move_KnockdownGetUp", true}, {nullptr, true}};
	for (const auto& c : axMoves)
	{
		pxTovikTwin->m_axReceived.clear();
		pxTovikTwin->SetMove(c.m_szMove);
		pxVolume->Update();
		EXPECT_EQ(Starts(*pxTovikTwin).size(), c.m_bRespawned ? 1u : 0u) << (c.m_szMove ? c.m_szMove : "no move");
	}

	// Nothing usable: 2050 with the stored place, valid or not; switched off: nothing.
	pxTovik->m_bRespawnPositionValid = false;
	Vand_ServerEntity_Respawn::FindRespawnPoint(kuPointGuid + 1)->m_uStartPointFlags = 0;
	EXPECT_EQ(pxVolume->ChooseRespawnPoint(pxTovik), DeathVolume::kuOwnRespawnPosition);
	pxTovikTwin->m_axReceived.clear();
	pxVolume->Update();
	axStarts = Starts(*pxTovikTwin);
	ASSERT_EQ(axStarts.size(), 1u);
	EXPECT_EQ(axStarts[0].m_xRespawn.Get(), V(1, 2, 3));
	SendTo(DeathVolume::MSG_DEACTIVATE, kuVolumeGuid);
	pxTovikTwin->m_axReceived.clear();
	pxVolume->Update();
	EXPECT_TRUE(pxTovikTwin->m_axReceived.empty());
	pxVolume->RespawnActor(pxTovik, 999);
	pxVolume->RespawnActor(pxTovik, kuPointGuid + 7);
	EXPECT_TRUE(pxTovikTwin->m_axReceived.empty()) << "no such point";
}

// A damage volume's message for each case: nothing at 0.0 a second, type 0 with the kill flag for an
// instant kill whatever the resistances, nothing for an actor that resists every type, else the lowest
// type not resisted; the push flag with knock-back; damage per second times the frame's game time,
// from the volume, towards the box's centre.
TEST_F(Vand_Volumes, DamageVolumeMessagesByTypeAndResistance)
{
	auto [pxTovik, pxTwin] = Player(2000, V(0, 0, 0));
	auto* pxVolume = new DamageVolume(kuVolumeGuid);
	pxVolume->m_xVolume = Kelvo_Bounding_Box(-1, 3, -2, 0, -1, 1);
	pxVolume->m_uObjectTypeFlags = DamageVolume::kuPlayers;
	const u32 uCrushAndGummi = (1u << VAND_DT_CRUSH) | (1u << VAND_DT_GUMMI);
	const struct
	{
		const char* m_szCase;
		f32 m_fPerSecond;
		u32 m_uDVFlags, m_uVandFlags, m_uTypes, m_uResistance;
		bool m_bSent;
		u32 m_eType, m_uFlags;
	} axCases[] = {
		{"0.0 a second", 0.0f, 0, 0, uCrushAndGummi, 0, false, 0, 0},
		{"lowest type", 10.0f, 0, 0, uCrushAndGummi, 0, true, VAND_DT_CRUSH, 0},
		{"crush resisted", 10.0f, 0, 0, uCrushAndGummi, 1u << VAND_DT_CRUSH, true, VAND_DT_GUMMI, 0},
		{"every type resisted", 10.0f, 0, 0, uCrushAndGummi, 0xFFFFFFFFu, false, 0, 0},
		{"instant kill", 0.0f, Kelvo_ServerEntity_DamageVolume::kuFlagInstantKill, 0, uCrushAndGummi, 0xFFFFFFFFu, true, 0,
		 Vand_Msg_Damage::kuKill},
		{"knock-back", 10.0f, 0, DamageVolume::kuKnockBack, uCrushAndGummi, 0, true, VAND_DT_CRUSH, Vand_Msg_Damage::kuPush},
		{"a type past the table", 10.0f, 0, 0, 1u << 20, 0, true, 0, 0},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		pxVolume->m_fDamagePerSec = c.m_fPerSecond;
		pxVolume->m_uDVFlags = c.m_uDVFlags | Kelvo_ServerEntity_DamageVolume::kuFlagActive;
		pxVolume->m_uAllVandDVFlags = c.m_uVandFlags;
		pxVolume->m_uDamageTypeFlags = c.m_uTypes;
		pxTovik->m_uResistance = c.m_uResistance;
		Damages().clear();
		pxVolume->Update();
		ASSERT_EQ(Damages().size(), c.m_bSent ? 1u : 0u);
		if (!c.m_bSent)
			continue;
		const Vand_Msg_Damage& rxData = Damages()[0].m_xData;
		EXPECT_EQ(Damages()[0].m_uTo, 2000u);
		EXPECT_EQ(u32(rxData.m_eType), c.m_eType);
		EXPECT_EQ(u32(rxData.m_uFlags), c.m_uFlags);
		EXPECT_FLOAT_EQ(f32(rxData.m_fDamage), c.m_fPerSecond * 0.1f);
		EXPECT_EQ(u32(rxData.m_uSourceEntity), kuVolumeGuid);
		const V xDirection = rxData.m_xDirection.Get();
		EXPECT_NEAR(xDirection.x, 1.0f / std::sqrt(2.0f), 1e-5f) << "towards the centre (1, -1, 0)";
		EXPECT_NEAR(xDirection.y, -1.0f / std::sqrt(2.0f), 1e-5f);
	}
}

// The tested point lies 0.1 m above the actor's place: 0.05 m under the lower face is inside, 0.05 m
// under the upper face outside. A player whose health is gone gets the stop-camera message every
// frame, inside or not. NPCs are switched off (message 4) when the volume says so, unless they are of
// a player character's type.
TEST_F(Vand_Volumes, DamageVolumeFacesCameraAndNPCs)
{
	auto [pxTovik, pxTwin] = Player(2000, V(0, 0.05f, 0));
	auto [pxOther, pxOtherTwin] = Player(2001, V(0, -1.95f, 0));
	auto* pxVolume = new DamageVolume(kuVolumeGuid);
	pxVolume->m_xVolume = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	pxVolume->m_uObjectTypeFlags = DamageVolume::kuPlayers;
	pxVolume->m_uDamageTypeFlags = 1;
	pxVolume->m_fDamagePerSec = 10.0f;
	pxVolume->m_uDVFlags = Kelvo_ServerEntity_DamageVolume::kuFlagActive;
	pxVolume->m_uAllVandDVFlags = DamageVolume::kuStopCamera;
	pxVolume->Update();
	ASSERT_EQ(Damages().size(), 1u);
	EXPECT_EQ(Damages()[0].m_uTo, 2000u) << "0.05 m under the lower face";

	pxTovik->m_fHealth = 0.0f;
	pxTovik->SetPosition(V(50, 0, 0));
	for (int iFrame = 0; iFrame < 3; ++iFrame)
		pxVolume->Update();
	EXPECT_EQ(pxTwin->Received(DeathVolume::MSG_STOP_CAMERA).size(), 3u) << "every frame, outside the box too";
	EXPECT_TRUE(pxOtherTwin->Received(DeathVolume::MSG_STOP_CAMERA).empty());

	Vand_ServerActor_NPC* pxEnemy = MakeNPC(VAND_CHARACTER_TYPE_GENERIC_ACTOR, false, V(0, 0, 0));
	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_JORV, false, V(0.5f, 0, 0));
	pxVolume->m_uObjectTypeFlags = DamageVolume::kuNPCs;
	pxVolume->m_uAllVandDVFlags = DamageVolume::kuDeactivateActor;
	Damages().clear();
	pxVolume->Update();
	EXPECT_FALSE(pxEnemy->IsActive()) << "switched off";
	ASSERT_EQ(Damages().size(), 1u);
	EXPECT_EQ(Damages()[0].m_uTo, pxBuddy->GetGuid()) << "a player character's type is hurt instead";
}

// A damager hands the actors it touches to its death volume when it pushes them or leaves them dazed;
// one on its feet stays. Its twin comes with its first update.
TEST_F(Vand_Volumes, DamagerHandsDownedActorsToItsDeathVolume)
{
	auto [pxTovik, pxTwin] = Player(2000, V(0, 0, 0));
	MakePoint(kuPointGuid, V(-5, -1, 2), 0.0f, true);
	MakeDeathVolume(V(100, 0, 0), VAND_DEATHVOLUMETYPE_FALL, {kuPointGuid}, 0);
	auto* pxPost = new Vand_ServerEntity_DamagerObject(890);
	pxPost->m_uDeathVolumeGuid = kuVolumeGuid;
	pxPost->HandleContact(2000);
	ASSERT_EQ(Damages().size(), 1u);
	EXPECT_FLOAT_EQ(f32(Damages()[0].m_xData.m_fDamage), 4.0f) << "40 a second";
	EXPECT_TRUE(Starts(*pxTwin).empty()) << "on its feet";
	Down(*pxTovik);
	pxPost->HandleContact(2000);
	auto axStarts = Starts(*pxTwin);
	ASSERT_EQ(axStarts.size(), 1u);
	EXPECT_EQ(axStarts[0].m_xRespawn.Get(), V(-5, -1, 2));
	EXPECT_EQ(u32(axStarts[0].m_eType), u32(VAND_DEATHVOLUMETYPE_FALL));

	pxTovik->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
	pxPost->m_uDamagerObjectFlags = Vand_ServerEntity_DamagerObject::kuKnockBack;
	pxPost->HandleContact(2000);
	EXPECT_EQ(Starts(*pxTwin).size(), 2u) << "pushed";
	pxPost->m_uDeathVolumeGuid = 999;
	Down(*pxTovik);
	pxPost->HandleContact(2000);
	EXPECT_EQ(Starts(*pxTwin).size(), 2u) << "no death volume";

	pxPost->MakeClientUpdateMessage();
	EXPECT_NE(dynamic_cast<Vand_ClientEntity_DamagerObject*>(Vand_ClientEntity_PhysicsObject::FindObject(890)), nullptr);
}

namespace
{
class Vand_VolumeLevel : public Vand_PlayerLevelTest
{
};
} // namespace

// On the players' level (the real level start and loader): Tovik standing in an active damage volume
// of 10 a second loses about 10 health a second, from the volume's own update; switched off (4), it
// hurts no more.
TEST_F(Vand_VolumeLevel, TovikLosesHealthInADamageVolume)
{
	StartPlayers({{0, kusTovik, V(0, 0, 0)}}, 1, [](Tool_ChunkWriter& rxFile) {
		Tool_DebugEntityWriter::DamageVolume xEngine;
		xEngine.m_xBox = Kelvo_Bounding_Box(-2, 2, -2, 0.5f, -2, 2);
		xEngine.m_fDamagePerSec = 10.0f;
		xEngine.m_uFlags = Kelvo_ServerEntity_DamageVolume::kuFlagActive;
		xEngine.m_uObjectTypes = DamageVolume::kuPlayers;
		xEngine.m_uDamageTypes = 1u << VAND_DT_NORMAL;
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuVolumeGuid, DamageVolume::CLASSIFICATION, 0, Writer_DeathVolume::WriteDamageVolume(xEngine, 0));
	});
	Vand_ServerEntity_Player* pxTovik = Server(2000);
	ASSERT_NE(pxTovik, nullptr);
	Frames(2);
	const f32 fBefore = pxTovik->m_fHealth;
	Frames(60);
	EXPECT_NEAR(fBefore - pxTovik->m_fHealth, 10.0f, 0.5f);
	Kelvo_Message* pxOff = Kelvo_Network::CreateMessage(DamageVolume::MSG_DEACTIVATE, 0, 0, nullptr);
	pxOff->SetToGuid(kuVolumeGuid);
	Kelvo_Network::Send(pxOff, true, true);
	const f32 fOff = pxTovik->m_fHealth;
	Frames(30);
	EXPECT_EQ(pxTovik->m_fHealth, fOff);
}
