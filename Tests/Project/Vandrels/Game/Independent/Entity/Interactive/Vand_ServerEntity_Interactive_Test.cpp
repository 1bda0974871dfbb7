// Interactive objects: the record by version through the factory's row for 0x8013 (and the record
// pinned to hand-checked bytes), who may use one and from where, a whole use by a character with its
// messages and events, the 128-byte update and the twin that reads it, and a whole use by Tovik on
// the players' level through his real use move.
#include <cmath>

#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_MsgData_Interactive_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Vand_ServerEntity_Interactive Object_ServerEntityInteractive;
typedef Vand_ClientEntity_Interactive Twin;
typedef Tool_GameObjectWriter Writer_ServerEntityInteractive;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

constexpr u32 kuInteractiveGuid = 900;
constexpr u32 kuJorv = 2000, kuTovik = 2001, kuTillow = 2002;

Writer_ServerEntityInteractive::Interactive Lever()
{
	Writer_ServerEntityInteractive::Interactive xLever;
	xLever.m_uSoundUseHash = 0x5001;
	xLever.m_uSoundDoneHash = 0x5002;
	xLever.m_uVandrels = 0x06;
	for (u32 i = 0; i < 5; ++i)
	{
		xLever.m_auPlayerAnimHashes[i] = 0xA0 + i;
		xLever.m_auObjectAnimHashes[i] = 0xB0 + i;
	}
	xLever.m_uResetAnimHash = 0xC0;
	xLever.m_uFlags = Object_ServerEntityInteractive::kuOnlyIfUserOnGround | 3;
	xLever.m_afOriginOffset[2] = 1.0f;
	xLever.m_fOriginAngle = 0.5f;
	xLever.m_fUseRadius = 2.0f;
	xLever.m_fUseAngleTolerance = 0.25f;
	xLever.m_xUsable.m_uFlags = Vand_ServerEntity_UsableObject::kuActive;
	return xLever;
}

class Vand_InteractiveRecord : public Vand_GameObjectLevelTest
{
};

// A character (Tovik by default) on the players' level, a lever 2 m in front of him with its use
// origin 1 m in front of it (towards him), used by the characters of a mask (all by default), and a
// recorder of the level's blocks 0 to 15 (message 0x7000 + block).
class Vand_InteractiveLevel : public Vand_PlayerLevelTest
{
protected:
	static constexpr u32 kuLever = 950, kuRecorder = 951;

	void StartWithLever(u32 uVandrels = 0x1F, u16 usCharacter = kusTovik)
	{
		StartPlayers({{0, usCharacter}}, 1, [uVandrels](Tool_ChunkWriter& rxFile) {
			Writer_ServerEntityInteractive::Interactive xLever;
			xLever.m_uVandrels = uVandrels;
			xLever.m_xUsable.m_uFlags = Vand_ServerEntity_UsableObject::kuActive;
			xLever.m_afOriginOffset[2] = -1.0f;
			xLever.m_fUseRadius = 2.0f;
			Tool_GameObjectWriter::Bases xBases;
			xBases.m_xBlock.m_uType = KELVO_PHYSICS_OBJECT_STATIC;
			xBases.m_xRecord.m_afPosition[1] = -0.5f;
			xBases.m_xRecord.m_afPosition[2] = 2.0f;
			xBases.m_xRecord.m_uPhysicalObjectFlags = 0x3;
			xBases.m_xRecord.m_axEvents = {{2, 2}, {12, 12}, {10004, 4}, {10005, 5}};
			Tool_EntityChunkWriter::WriteEntity(rxFile, kuLever, Object_ServerEntityInteractive::CLASSIFICATION, 0, Writer_ServerEntityInteractive::WriteInteractive(2, xLever, xBases));
		});
		new Kelvo_EntityTest_Server(kuRecorder, 1);
		Kelvo_StaticMessageSet& rxSet = Kelvo_StaticMessage_System::s_xHandler.m_xMessageSet[KELVO_STATICMESSAGE_ENTITYSET];
		rxSet.SetupStorageSpace(16);
		for (u16 i = 0; i < 16; ++i)
		{
			rxSet.AllocateBlock(i, 1);
			rxSet.m_ppxMessagesInBlock[i][0].m_usMsgID = u16(0x7000 + i);
			rxSet.m_ppxMessagesInBlock[i][0].m_uSendTo = kuRecorder;
		}
		g_axEntityTestLog.clear();
	}
	static std::vector<u16> Fired()
	{
		std::vector<u16> ausFired;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
			if (rxEvent.m_cWhat == 'M' && rxEvent.m_uGuid == kuRecorder)
				ausFired.push_back(u16(rxEvent.m_usMsgID - 0x7000));
		return ausFired;
	}
};

class Vand_Interactive : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		AddBlocks(16);
		m_uUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	}
	void TearDown() override
	{
		Vand_ClientEntity_Player::s_bFlyCamera = false;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uUpgrades;
		Vand_ServerPlayerTest::TearDown();
	}
	// An active lever at the origin, unturned, with its origin 1 m along +Z facing its own way, events
	// 2, 12 and each character's two firing blocks of their own numbers (event - 10000 for those).
	static Object_ServerEntityInteractive* MakeLever(u32 uVandrels = 0x1F)
	{
		auto* pxLever = new Object_ServerEntityInteractive(kuInteractiveGuid);
		pxLever->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
		pxLever->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
		pxLever->m_xOriginOffset.Set(0, 0, 1);
		pxLever->m_uVandrels = uVandrels;
		pxLever->SetActive(true);
		std::vector<u8> aucEvents = Words({6, 2 << 16 | 2, 12 << 16 | 12, 10002u << 16 | 6, 10003u << 16 | 7,
										   10004u << 16 | 4, 10005u << 16 | 5});
		Kelvo_BE_Cursor xCursor(aucEvents.data(), aucEvents.size());
		pxLever->ReadEventsFromChunkBuffer(xCursor);
		return pxLever;
	}
	// A character at the place facing the heading (radians about Y).
	Vand_ServerEntity_Player* MakeCharacter(u32 uGuid, u16 usClassification, const V& xPosition, f32 fHeading = 0.0f)
	{
		Vand_ServerEntity_Player* pxPlayer = MakePlayer(uGuid, VAND_CHARACTER_TYPE_TOVIK, usClassification, xPosition);
		const f32 c = std::cos(fHeading), s = std::sin(fHeading);
		pxPlayer->SetOrientation(Kelvo_Matrix_3x3(c, 0, s, 0, 1, 0, -s, 0, c));
		return pxPlayer;
	}

	u32 m_uUpgrades = 0;
};
} // namespace

// Version 0 ends after the sounds (every character, radius 5, tolerance a quarter turn); version 1
// keeps the object animations and drops the player ones; version 2 keeps everything. Cut, a record
// is refused.
TEST_F(Vand_InteractiveRecord, RecordsByVersionThroughTheFactory)
{
	std::vector<Entity> axEntities;
	for (u32 uVersion = 0; uVersion <= 2; ++uVersion)
		axEntities.push_back({kuInteractiveGuid + uVersion, Object_ServerEntityInteractive::CLASSIFICATION, Writer_ServerEntityInteractive::WriteInteractive(uVersion, Lever(), Cube(2.0f * uVersion, 0))});
	Bytes aucCut = Writer_ServerEntityInteractive::WriteInteractive(2, Lever(), Cube(8, 0));
	aucCut.resize(aucCut.size() - 4);
	axEntities.push_back({kuInteractiveGuid + 9, Object_ServerEntityInteractive::CLASSIFICATION, aucCut});
	ASSERT_TRUE(Load(axEntities));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 909, classification 0x8013 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_EQ(Object_ServerEntityInteractive::FindEntity(kuInteractiveGuid + 9), nullptr);

	const Object_ServerEntityInteractive* pxV0 = Object_ServerEntityInteractive::FindEntity(kuInteractiveGuid);
	ASSERT_NE(pxV0, nullptr);
	EXPECT_EQ(pxV0->m_uSoundUseHash, 0x5001u);
	EXPECT_EQ(pxV0->m_uSoundDoneHash, 0x5002u);
	EXPECT_EQ(pxV0->m_uVandrels, 0x1Fu);
	EXPECT_EQ(pxV0->m_fUseRadius, 5.0f);
	EXPECT_EQ(pxV0->m_fUseAngleTolerance, 0.7853982f);
	EXPECT_EQ(pxV0->m_uUser, 999u);
	for (u32 uVersion : {1u, 2u})
	{
		const Object_ServerEntityInteractive* pxObject = Object_ServerEntityInteractive::FindEntity(kuInteractiveGuid + uVersion);
		ASSERT_NE(pxObject, nullptr);
		EXPECT_EQ(pxObject->m_uVandrels, 0x06u);
		EXPECT_EQ(pxObject->m_auPlayerAnimHashes[4], uVersion == 1 ? 0u : 0xA4u) << uVersion;
		EXPECT_EQ(pxObject->m_auObjectAnimHashes[4], 0xB4u);
		EXPECT_EQ(pxObject->m_uInteractiveFlags, Object_ServerEntityInteractive::kuOnlyIfUserOnGround | 3);
		EXPECT_EQ(pxObject->m_xOriginOffset, V(0, 0, 1));
		EXPECT_EQ(pxObject->m_fOriginAngle, 0.5f);
		EXPECT_EQ(pxObject->m_fUseRadius, 2.0f);
		EXPECT_EQ(pxObject->m_fUseAngleTolerance, 0.25f);
		EXPECT_TRUE(pxObject->IsActive());
	}
}

// The interactive part of a version 2 record, pinned to hand-checked bytes.
TEST_F(Vand_InteractiveRecord, VersionTwoPartBytes)
{
	const Bytes aucPart = Writer_ServerEntityInteractive::WriteInteractivePart(2, Lever());
	const Bytes aucWant = {
		0, 0, 0x50, 0x01, 0, 0, 0x50, 0x02, 0, 0, 0, 0x06,				// sounds, mask
		0, 0, 0, 0xA0, 0, 0, 0, 0xB0, 0, 0, 0, 0xA1, 0, 0, 0, 0xB1,		// Jorv, Tovik
		0, 0, 0, 0xA2, 0, 0, 0, 0xB2, 0, 0, 0, 0xA3, 0, 0, 0, 0xB3,		// Wenn, Tillow
		0, 0, 0, 0xA4, 0, 0, 0, 0xB4,									// Halda
		0, 0, 0, 0xC0, 0, 0, 0x03, 0xE7, 0x10, 0, 0, 0x03,				// reset, user 999, flags
		0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,						// offset (0, 0, 1)
		0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0x3E, 0x80, 0, 0,					// angle 0.5, radius 2, tolerance 0.25
	};
	EXPECT_EQ(aucPart, aucWant);
}

// With mask 0x06 Jorv is refused and told Tovik (2) is needed; 0x10 names Halda (5); 0 names no one.
// The radius and the tolerance are inside at their bounds; kind 1 wants the helium upgrade and then
// names no one; Tillow needs no moves, Tovik does; on-ground objects ask the twin's floor contact.
TEST_F(Vand_Interactive, WhoMayUseItAndFromWhere)
{
	Object_ServerEntityInteractive* pxLever = MakeLever();
	Vand_ServerEntity_Player* pxJorv = MakeCharacter(kuJorv, 0x8009, V(0, 0, 1));
	const struct
	{
		u32 m_uMask;
		bool m_bUsable;
		u32 m_uHint;
	} axMasks[] = {{0x06, false, 2}, {0x10, false, 5}, {0, false, 0}, {0x01, true, 0}};
	for (const auto& c : axMasks)
	{
		pxLever->m_uVandrels = c.m_uMask;
		u32 uHint = 0;
		EXPECT_EQ(pxLever->CanUse(pxJorv, &uHint), c.m_bUsable) << c.m_uMask;
		EXPECT_EQ(uHint, c.m_uHint) << c.m_uMask;
	}
	pxLever->m_uVandrels = 0x1F;

	// The origin is (0, 0, 1); radius 2. Jorv faces heading 0, the origin the angle given.
	pxLever->m_fUseRadius = 2.0f;
	pxJorv->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	const struct
	{
		V m_xPosition;
		f32 m_fOriginAngle, m_fTolerance;
		bool m_bInside;
	} axPlaces[] = {{V(0, 0, 3), 0, 0.25f, true},		{V(0, 0, 3.01f), 0, 0.25f, false},
					{V(0, 0, 1), 0.25f, 0.25f, true},	{V(0, 0, 1), 0.25f, 0.2499f, false},
					{V(0, 0, 1), -0.25f, 0.25f, true},	{V(0, 0, 1), 6.0f, 0.3f, true}};
	for (const auto& c : axPlaces)
	{
		pxJorv->SetPosition(c.m_xPosition);
		pxLever->m_fOriginAngle = c.m_fOriginAngle;
		pxLever->m_fUseAngleTolerance = c.m_fTolerance;
		EXPECT_EQ(pxLever->IsInUseArea(pxJorv), c.m_bInside) << c.m_xPosition.z << " " << c.m_fOriginAngle;
	}
	EXPECT_EQ(Object_ServerEntityInteractive::HeadingOf(Kelvo_Matrix_3x3(1, 0, 0, 0, 0, -1, 0, 1, 0)), 0.0f) << "e13 = e33 = 0";

	pxJorv->SetPosition(V(0, 0, 1));
	pxLever->m_fOriginAngle = 0.0f;
	ASSERT_TRUE(pxLever->CanUse(pxJorv, nullptr));
	pxLever->m_iUsableObjectType = 1;
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags &= ~PlayerUpgradeFlagsUnion::kuHeliumTovikPermitted;
	pxLever->m_uVandrels = 0x02;
	u32 uHint = 0;
	EXPECT_FALSE(pxLever->CanUse(pxJorv, &uHint));
	EXPECT_EQ(uHint, 0u) << "kind 1 without the upgrade names no one";
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags |= PlayerUpgradeFlagsUnion::kuHeliumTovikPermitted;
	pxLever->m_uVandrels = 0x1F;
	EXPECT_TRUE(pxLever->CanUse(pxJorv, nullptr));

	// Twins that cannot start moves: Tillow may use it all the same.
	Vand_ServerEntity_Player* pxTillow = MakeCharacter(kuTillow, 0x800C, V(0, 0, 1));
	MakeTwin(kuJorv, VAND_CHARACTER_TYPE_JORV);
	MakeTwin(kuTillow, VAND_CHARACTER_TYPE_TILLOW);
	Vand_ClientEntity_Player::s_bFlyCamera = true;
	EXPECT_FALSE(pxLever->CanUse(pxJorv, nullptr));
	EXPECT_TRUE(pxLever->CanUse(pxTillow, nullptr));
	Vand_ClientEntity_Player::s_bFlyCamera = false;
	pxLever->m_uInteractiveFlags |= Object_ServerEntityInteractive::kuOnlyIfUserOnGround;
	EXPECT_FALSE(pxLever->CanUse(pxJorv, nullptr)) << "the twin has touched no floor";
	pxLever->SetActive(false);
	pxLever->m_uInteractiveFlags = 0;
	EXPECT_FALSE(pxLever->CanUse(pxJorv, nullptr)) << "inactive";
}

// Tovik uses the lever: the use move's start (0x8034, 44 bytes, guaranteed, zero where not filled),
// then as the move reports its contact (5) and its end (124) events 2 and 10004, then 12 and 10005;
// the object stays visible; only message 3 makes it usable again, with its reset animation.
TEST_F(Vand_Interactive, AUseByTovikRunsItsMessagesAndEventsInOrder)
{
	Object_ServerEntityInteractive* pxLever = MakeLever();
	pxLever->m_auObjectAnimHashes[1] = 0xB1;
	pxLever->m_uResetAnimHash = 0xC0;
	Vand_ServerEntity_Player* pxTovik = MakeCharacter(kuTovik, 0x800A, V(0, 0, 1));
	ASSERT_TRUE(pxLever->CanUse(pxTovik, nullptr));
	Clear();
	s_axServerTrace.clear();
	pxLever->Use(pxTovik);
	EXPECT_EQ(pxLever->m_uUser, kuTovik);
	ASSERT_EQ(s_axServerTrace.size(), 1u);
	const u32 uUseID = Kelvo_GetHashID("Vand_Move_Use");
	EXPECT_EQ(s_axServerTrace[0], "0x8034 to 2001 from 900: 0 " + std::to_string(uUseID) + " 2147483648 0 0 0 0 0 0 900 0");

	Deliver(*pxLever, 5);
	Deliver(*pxLever, 124);
	EXPECT_EQ(Fired(), (std::vector<u16>{2, 4, 12, 5}));
	EXPECT_FALSE(pxLever->IsActive());
	EXPECT_EQ(pxLever->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden, 0u);
	EXPECT_EQ(pxLever->m_uUser, 999u);
	EXPECT_FALSE(pxLever->CanUse(pxTovik, nullptr));
	Deliver(*pxLever, 3);
	EXPECT_TRUE(pxLever->CanUse(pxTovik, nullptr));
}

// The 128-byte update: the sounds once each, the animations, the origin in the world and its heading;
// the twin takes the origin as a turn about Y and plays each sound once.
TEST_F(Vand_Interactive, ClientUpdateCarriesEachSoundOnce)
{
	Test_SoundRequests xSounds;
	xSounds.m_xEvents[0x5001] = false;
	Object_ServerEntityInteractive* pxLever = MakeLever();
	pxLever->m_uSoundUseHash = 0x5001;
	pxLever->m_uSoundDoneHash = 0x5002;
	pxLever->m_auPlayerAnimHashes[2] = 0xA2;
	pxLever->m_fOriginAngle = 0.5f;
	pxLever->SetPosition(V(1, 0, 0));
	pxLever->m_uSoundDoneHash = 0x5003;
	auto* pxTwin = new Twin(kuInteractiveGuid);
	Vand_MsgData_Interactive_ClientUpdate xData;
	Deliver(*pxLever, 5);
	xData.FillInteractive(pxLever);
	EXPECT_EQ(u32(xData.m_uSoundUseHash), 0x5001u);
	EXPECT_EQ(u32(xData.m_uSoundDoneHash), 0u);
	EXPECT_EQ(xData.m_xOriginPos.Get(), V(1, 0, 1));
	EXPECT_EQ(f32(xData.m_fOriginHeading), 0.5f);
	pxLever->MakeClientUpdateMessage();
	xData.FillInteractive(pxLever);
	EXPECT_EQ(u32(xData.m_uSoundUseHash), 0u) << "sent once";

	const u8* puc = reinterpret_cast<const u8*>(&xData);
	pxLever->m_uInteractiveFlags |= Object_ServerEntityInteractive::kuUseSoundShouldPlay | Object_ServerEntityInteractive::kuDoneSoundShouldPlay;
	xData.FillInteractive(pxLever);
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u) << "the update sent played the use sound on the twin";
	xSounds.m_axPlayed.clear();
	EXPECT_TRUE(Deliver(*pxTwin, 90, Bytes(puc, puc + sizeof(xData))));
	EXPECT_EQ(pxTwin->m_auPlayerAnimHashes[2], 0xA2u);
	EXPECT_EQ(pxTwin->m_xOriginPos, V(1, 0, 1));
	EXPECT_NEAR(pxTwin->m_xOriginOri.e13, std::sin(0.5f), 1e-6f);
	EXPECT_NEAR(pxTwin->m_xOriginOri.e31, -std::sin(0.5f), 1e-6f);
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u) << "the done sound is not known";
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0x5001u);
	EXPECT_TRUE(Deliver(*pxTwin, 90, Bytes(puc, puc + 100))) << "short: handled, ignored";
	EXPECT_EQ(xSounds.m_axPlayed.size(), 1u);
}

// The whole use on the players' level: the use button makes Tovik's use move walk him to the origin
// and trigger the lever, then end the use: events 2 and 10004, then 12 and 10005, in that order. The
// lever is then out of use until message 3.
TEST_F(Vand_InteractiveLevel, TovikPullsTheLeverThroughHisUseMove)
{
	StartWithLever();
	Frames(10);
	Object_ServerEntityInteractive* pxLever = Object_ServerEntityInteractive::FindEntity(kuLever);
	ASSERT_NE(pxLever, nullptr);
	Vand_ServerEntity_Player* pxTovik = Server(2000);
	ASSERT_NE(pxTovik, nullptr);
	ASSERT_TRUE(pxLever->CanUse(pxTovik, nullptr));
	Controls().m_uControlFlags = Vand_Player_ControlData::kuUse;
	Frames(1);
	Controls().m_uControlFlags = 0;
	for (int i = 0; i < 240 && Fired().size() < 4; ++i)
		Frames(1);
	EXPECT_EQ(Fired(), (std::vector<u16>{2, 4, 12, 5}));
	EXPECT_NEAR(pxTovik->GetPosition().z, 1.0f, 0.1f) << "walked to the use origin";
	EXPECT_FALSE(pxLever->IsActive());
	EXPECT_EQ(pxLever->m_uUser, 999u);
	EXPECT_FALSE(pxLever->CanUse(pxTovik, nullptr));
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(3, 0, 0, nullptr);
	pxMsg->To = kuLever;
	Kelvo_Network::Send(pxMsg, true, true);
	EXPECT_TRUE(pxLever->CanUse(pxTovik, nullptr));
}

// Jorv at a lever only Tovik and Wenn may use (mask 0x06): he cannot use it, and his player's walk over
// the usable objects names Tovik (2), the first character the lever takes; the hint reaches his client
// twin, whose thought bubble shows Tovik's picture (5) to its owner. Nothing is used.
TEST_F(Vand_InteractiveLevel, JorvAtALeverForTovikAndWennThinksOfTovik)
{
	StartWithLever(0x06, kusJorv);
	Frames(10);
	Object_ServerEntityInteractive* pxLever = Object_ServerEntityInteractive::FindEntity(kuLever);
	ASSERT_NE(pxLever, nullptr);
	Vand_ServerEntity_Player* pxJorv = Server(2000);
	ASSERT_NE(pxJorv, nullptr);
	u32 uNeeded = 0;
	EXPECT_FALSE(pxLever->CanUse(pxJorv, &uNeeded));
	EXPECT_EQ(uNeeded, 2u);
	EXPECT_EQ(pxJorv->m_uUsableVandrelNeeded, 2u);
	Vand_ClientEntity_Player* pxClient = Client(2000);
	ASSERT_NE(pxClient, nullptr);
	EXPECT_TRUE(pxClient->HasPlayerFlag(Vand_ClientEntity_Player::kuUsingThoughtBubble));
	ASSERT_NE(pxClient->m_pxThoughtBubble, nullptr);
	EXPECT_EQ(pxClient->m_pxThoughtBubble->GetBubbleTextureIndex(pxClient->m_uOwnerGUID), 5);
	Controls().m_uControlFlags = Vand_Player_ControlData::kuUse;
	Frames(1);
	Controls().m_uControlFlags = 0;
	Frames(30);
	EXPECT_TRUE(Fired().empty()) << "the use button uses nothing";
	EXPECT_TRUE(pxLever->IsActive());
}
