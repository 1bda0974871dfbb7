// Pickups: the record by version through the factory's row for 0x8005 (the pickup part pinned to
// hand-checked bytes, bad kinds loaded but never collected), who may collect each kind and from how
// far, what a collection does for each kind, the flight with its apex and landing, the respawns, the
// 108-byte update and the twin's sounds, glow-free visibility and reaching animations.
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Msg_Collectible.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ClientEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_MsgData_PickupObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Vand_ServerEntity_PickupObject Pickup;
typedef Vand_ClientEntity_PickupObject PickupObjectTwin;
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

constexpr u32 kuGuid_PickupObject = 700;
constexpr u32 kuActive_PickupObject = Vand_ServerEntity_UsableObject::kuActive;
constexpr u32 kuHidden_PickupObject = Kelvo_ServerEntity_PhysicalObject::kuFlagHidden;

class Vand_PickupRecord : public Vand_GameObjectLevelTest
{
protected:
	static Writer::Pickup Food()
	{
		Writer::Pickup xPickup;
		xPickup.m_uSoundUseHash = 0x11;
		xPickup.m_uSoundBounceHash = 0x22;
		xPickup.m_uFlags = Pickup::kuAutoRespawn | 5;
		xPickup.m_fRadius = 1.5f;
		xPickup.m_afSpawnPoint[0] = 1.0f;
		xPickup.m_afEndPoint[0] = 3.0f;
		xPickup.m_fFlightHeight = 2.0f;
		xPickup.m_fRespawnDelay = 3.0f;
		xPickup.m_uType = VAND_PU_FOOD_GUMMI;
		xPickup.m_iValue = 40;
		xPickup.m_afPosition[2] = 4.0f;
		xPickup.m_afOrientation[0] = -1.0f;
		xPickup.m_xUsable.m_uFlags = kuActive_PickupObject;
		return xPickup;
	}
};

// A character's twin placed where a test says.
class PlacedTwin : public Vand_ServerPlayerTest_Twin
{
public:
	using Vand_ServerPlayerTest_Twin::Vand_ServerPlayerTest_Twin;
	void Place(const V& xPosition) { m_xCurrentPosition = xPosition; }
};

// A non-player character of the class's own classification.
class NPC_PickupObject : public Vand_ServerActor_NPC
{
public:
	explicit NPC_PickupObject(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(-1)
	{
		Classification = 0x8003;
	}
};

// Tovik, Jorv and plain actors over the message layer, with twins that record what reaches them.
class Vand_Pickup : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	// An active pickup of the kind and value at the place, radius 1.
	static Pickup* MakePickup(u32 uGuid, u32 eType, const V& xPosition = {0, 0, 0}, s32 iValue = 100)
	{
		auto* pxPickup = new Pickup(uGuid);
		pxPickup->m_eType = eType;
		pxPickup->m_iValue = iValue;
		pxPickup->SetPosition(xPosition);
		pxPickup->SetActive(true);
		return pxPickup;
	}
	// The lines (0x8023) a twin received, in order.
	static std::vector<u32> LinesOf(const Vand_ServerPlayerTest_Twin& rxTwin)
	{
		std::vector<u32> auLines;
		for (const Kelvo_PhysicalObjectTest_Received* pxReceived : rxTwin.Received(Vand_ServerEntity_Actor::MSG_DIALOGUE))
			auLines.push_back(u32(pxReceived->As<Kelvo_BE<u32>>()));
		return auLines;
	}
	template <class T> static T* MakeCharacter(u32 uGuid, VAND_CHARACTER_TYPE eType, const V& xPosition = {0, 0, 0})
	{
		auto* pxCharacter = new T(uGuid);
		SetUpActor(*pxCharacter, eType, xPosition, false);
		return pxCharacter;
	}
};
} // namespace

// Versions 0 to 4 keep every pickup field at its start (the engine record's place included); 5 adds
// the fields but keeps that place; 6 stands at its flight's end; 7 at its own position, turned. Every
// version is used without the use button, has no body and a flight of at least 0.01 m; auto-respawn
// keeps it updating while collected. A record cut short is refused; a kind past the table loads and
// is collected by nobody.
TEST_F(Vand_PickupRecord, RecordsByVersionThroughTheFactory)
{
	Tool_GameObjectWriter::Bases xBases = Cube(6.0f, 0);
	std::vector<Entity> axEntities;
	for (u32 uVersion : {4u, 5u, 6u, 7u})
		axEntities.push_back({kuGuid_PickupObject + uVersion, Pickup::CLASSIFICATION, Writer::WritePickup(uVersion, Food(), xBases)});
	Writer::Pickup xBad = Food();
	xBad.m_uType = 99;
	axEntities.push_back({kuGuid_PickupObject + 8, Pickup::CLASSIFICATION, Writer::WritePickup(7, xBad, xBases)});
	Bytes aucCut = Writer::WritePickup(7, Food(), xBases);
	aucCut.resize(aucCut.size() - 4);
	axEntities.push_back({kuGuid_PickupObject + 9, Pickup::CLASSIFICATION, aucCut});
	ASSERT_TRUE(Load(axEntities));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 709, classification 0x8005 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_EQ(Pickup::FindEntity(kuGuid_PickupObject + 9), nullptr);

	const Pickup* pxV4 = Pickup::FindEntity(kuGuid_PickupObject + 4);
	ASSERT_NE(pxV4, nullptr);
	EXPECT_EQ(pxV4->m_eType, u32(VAND_PU_FOOD));
	EXPECT_EQ(pxV4->m_iValue, 100);
	EXPECT_EQ(pxV4->m_fPickupRadius, 1.0f);
	EXPECT_EQ(pxV4->m_fFlightLength, 0.01f);
	EXPECT_EQ(pxV4->GetPosition(), V(6, -0.5f, 0));
	EXPECT_FALSE(pxV4->GetUpdateWhileInactive());
	for (u32 uVersion : {4u, 5u, 6u, 7u})
	{
		const Pickup* pxPickup = Pickup::FindEntity(kuGuid_PickupObject + uVersion);
		ASSERT_NE(pxPickup, nullptr) << uVersion;
		EXPECT_TRUE(pxPickup->GetAutoUse()) << uVersion;
		EXPECT_EQ(pxPickup->m_pxDynamicObject, nullptr) << uVersion;
		EXPECT_TRUE(pxPickup->IsActive()) << uVersion;
		EXPECT_EQ(pxPickup->m_uPhysicalObjectFlags & kuHidden_PickupObject, 0u) << uVersion;
	}
	const Pickup* pxV5 = Pickup::FindEntity(kuGuid_PickupObject + 5);
	EXPECT_EQ(pxV5->m_uSoundUseHash, 0x11u);
	EXPECT_EQ(pxV5->m_uSoundBounceHash, 0x22u);
	EXPECT_EQ(pxV5->m_uPickupFlags, Pickup::kuAutoRespawn | 5);
	EXPECT_EQ(pxV5->m_fPickupRadius, 1.5f);
	EXPECT_EQ(pxV5->m_xEndPoint, V(3, 0, 0));
	EXPECT_EQ(pxV5->m_fFlightHeight, 2.0f);
	EXPECT_EQ(pxV5->m_fRespawnDelay, 3.0f);
	EXPECT_EQ(pxV5->m_eType, u32(VAND_PU_FOOD_GUMMI));
	EXPECT_EQ(pxV5->m_iValue, 40);
	EXPECT_EQ(pxV5->m_fFlightLength, 0.01f);
	EXPECT_TRUE(pxV5->GetUpdateWhileInactive());
	EXPECT_EQ(pxV5->GetPosition(), V(6, -0.5f, 0)) << "the engine record's place";
	EXPECT_EQ(Pickup::FindEntity(kuGuid_PickupObject + 6)->GetPosition(), V(3, 0, 0)) << "the flight's end";
	const Pickup* pxV7 = Pickup::FindEntity(kuGuid_PickupObject + 7);
	EXPECT_EQ(pxV7->GetPosition(), V(0, 0, 4));
	EXPECT_EQ(pxV7->GetOrientation().e11, -1.0f);

	Pickup* pxBad = Pickup::FindEntity(kuGuid_PickupObject + 8);
	ASSERT_NE(pxBad, nullptr);
	Vand_ServerPlayerTest_Player xTovik(2001, Vand_ServerEntity_Player::CLASSIFICATION_TOVIK);
	xTovik.SetPosition(pxBad->GetPosition());
	u32 uNeeded = 0;
	EXPECT_FALSE(pxBad->CanUse(&xTovik, &uNeeded));
	EXPECT_EQ(uNeeded, 0u);
	pxBad->Use(&xTovik);
	EXPECT_FALSE(pxBad->IsActive()) << "used, it only goes";
}

// The pickup part of a version 7 record, pinned to hand-checked bytes.
TEST_F(Vand_PickupRecord, VersionSevenPartBytes)
{
	const Bytes aucWant = {
		0, 0, 0, 0x11, 0, 0, 0, 0x22, 0x40, 0, 0, 0x05, 0x3F, 0xC0, 0, 0,	// sounds, flags, radius 1.5
		0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							// spawn (1, 0, 0)
		0x40, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							// end (3, 0, 0)
		0x40, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,			// height 2, speed 1, flight 0, length 0
		0x40, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0x28,			// delay 3, timer 0, gummi, 40
		0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x80, 0, 0,							// position (0, 0, 4)
		0xBF, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							// orientation, row 1
		0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0,							// row 2
		0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,							// row 3
	};
	EXPECT_EQ(Writer::WritePickupPart(7, Food()), aucWant);
}

// Every kind against the five characters and a non-player character, each standing on the pickup:
// who may collect it, and the character a refused one is told to fetch (only for 19 to 22). The
// refills want power below the maximum.
TEST_F(Vand_Pickup, WhoMayCollectEachKind)
{
	const u16 ausClasses[] = {0x8009, 0x800A, 0x800B, 0x800C, 0x800D, 0x8003};
	std::vector<Vand_ServerEntity_Player*> apxActors;
	for (u32 i = 0; i < 6; ++i)
	{
		apxActors.push_back(MakePlayer(2000 + i, VAND_CHARACTER_TYPE_GENERIC_ACTOR, ausClasses[i]));
		apxActors.back()->m_fPower = 50.0f;
	}
	// Per kind: the mask of those who may collect it (bit i for ausClasses[i]) and the hint.
	const struct
	{
		u32 m_uMask, m_uHint;
	} axKinds[VAND_NUM_PICKUPS + 1] = {
		{0x22, 0}, {0x02, 0}, {0x02, 0},																// food
		{0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},			// ammunition
		{0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},
		{0, 0}, {0, 0}, {0, 0}, {0, 0},																	// nobody
		{0x01, 1}, {0x02, 2}, {0x04, 3}, {0x18, 5},														// collectibles
		{0x1F, 0}, {0x1F, 0}, {0x1F, 0},																// power
		{0, 0},																							// past the table
	};
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, 0);
	for (u32 uKind = 0; uKind <= VAND_NUM_PICKUPS; ++uKind)
	{
		pxPickup->m_eType = uKind;
		for (u32 i = 0; i < 6; ++i)
		{
			u32 uNeeded = 77;
			const bool bMay = (axKinds[uKind].m_uMask >> i & 1) != 0;
			EXPECT_EQ(pxPickup->CanUse(apxActors[i], &uNeeded), bMay) << "kind " << uKind << ", class " << std::hex << ausClasses[i];
			const u32 uWant = bMay || axKinds[uKind].m_uHint == 0 ? 77u : axKinds[uKind].m_uHint;
			EXPECT_EQ(uNeeded, uWant) << "kind " << uKind << ", class " << std::hex << ausClasses[i];
		}
	}
	Vand_ServerEntity_Player* pxJorv = apxActors[0];
	for (u32 uKind : {24u, 25u})
	{
		pxPickup->m_eType = uKind;
		pxJorv->m_fPower = 100.0f;
		EXPECT_FALSE(pxPickup->CanUse(pxJorv, nullptr)) << "at full power";
		pxJorv->m_fPower = 99.9f;
		EXPECT_TRUE(pxPickup->CanUse(pxJorv, nullptr)) << "just below it";
	}
	pxPickup->m_eType = VAND_PU_POWERUP;
	EXPECT_TRUE(pxPickup->CanUse(pxJorv, nullptr));
	pxJorv->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true);
	EXPECT_FALSE(pxPickup->CanUse(pxJorv, nullptr)) << "dazed";
	pxJorv->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
	pxPickup->SetActive(false);
	EXPECT_FALSE(pxPickup->CanUse(pxJorv, nullptr)) << "inactive";
	pxPickup->SetActive(true);
	pxPickup->SetPickupFlag(Pickup::kuFlight, true);
	pxPickup->m_fFlight = 0.5f;
	EXPECT_FALSE(pxPickup->CanUse(pxJorv, nullptr)) << "in flight";
	EXPECT_FALSE(pxPickup->CanUse(nullptr, nullptr));
}

// The radius is strict; Tovik in the fat ball, gummi or fire ball form reaches plain and gummi food
// within 2 m whatever the radius, not helium food; on foot or in the helium ball he uses the radius.
TEST_F(Vand_Pickup, ToviksBallFormsReachFoodWithinTwoMetres)
{
	auto* pxTovik = MakeCharacter<Vand_ServerEntity_Tovik>(2001, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 1.9f));
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_FOOD);
	const struct
	{
		VAND_TOVIK_STATE m_eForm;
		u32 m_eType;
		f32 m_fZ;
		bool m_bReach;
	} axCases[] = {
		{VAND_TOVIK_ON_FOOT, VAND_PU_FOOD, 0.99f, true},	  {VAND_TOVIK_ON_FOOT, VAND_PU_FOOD, 1.0f, false},
		{VAND_TOVIK_FAT_BALL, VAND_PU_FOOD, 1.99f, true},	  {VAND_TOVIK_FAT_BALL, VAND_PU_FOOD, 2.0f, false},
		{VAND_TOVIK_GUMMI, VAND_PU_FOOD_GUMMI, 1.9f, true},	  {VAND_TOVIK_FIRE_BALL, VAND_PU_FOOD, 1.9f, true},
		{VAND_TOVIK_FAT_BALL, VAND_PU_FOOD_HELIUM, 1.9f, false}, {VAND_TOVIK_FAT_BALL, VAND_PU_FOOD_HELIUM, 0.9f, true},
		{VAND_TOVIK_HELIUM_BALL, VAND_PU_FOOD, 1.9f, false},
	};
	for (const auto& c : axCases)
	{
		pxTovik->m_eBallState = c.m_eForm;
		pxPickup->m_eType = c.m_eType;
		pxTovik->SetPosition(V(0, 0, c.m_fZ));
		EXPECT_EQ(pxPickup->CanUse(pxTovik, nullptr), c.m_bReach) << "form " << c.m_eForm << ", kind " << c.m_eType << ", at " << c.m_fZ;
	}
}

// In the fat ball, the fire ball and the gummi Tovik collects the food he reaches by himself, 1.5 m
// off, outside the pickup's radius; on foot and in the helium ball he leaves it to the use path.
TEST_F(Vand_Pickup, ToviksBallFormsCollectTheFoodTheyReach)
{
	auto* pxTovik = MakeCharacter<Vand_ServerEntity_Tovik>(2001, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 1.5f));
	MakeTwin(2001, VAND_CHARACTER_TYPE_TOVIK);
	Pickup* pxFood = MakePickup(kuGuid_PickupObject, VAND_PU_FOOD, V(0, 0, 0), 30);
	const struct
	{
		VAND_TOVIK_STATE m_eForm;
		bool m_bCollected;
	} axCases[] = {{VAND_TOVIK_ON_FOOT, false},
				   {VAND_TOVIK_HELIUM_BALL, false},
				   {VAND_TOVIK_FAT_BALL, true},
				   {VAND_TOVIK_FIRE_BALL, true},
				   {VAND_TOVIK_GUMMI, true}};
	for (const auto& c : axCases)
	{
		pxFood->SetActive(true);
		pxTovik->m_eBallState = c.m_eForm;
		pxTovik->m_fTovikCalories = 0.0f;
		pxTovik->CollectPickups();
		EXPECT_EQ(pxTovik->m_fTovikCalories, c.m_bCollected ? 30.0f : 0.0f) << "form " << c.m_eForm;
		EXPECT_EQ(pxFood->IsActive(), !c.m_bCollected) << "form " << c.m_eForm;
	}
}

// Tovik's food: the calories by kind (none for a value of 0), the eating interaction, and the line
// of the pickup's skin unless another active pickup lies closer than 5 m (4.9 m silences, 5.0 m does
// not; a collected one counts for nothing). A non-player character says the plain line. The pickup
// is switched off and its collect sound marked at the collector.
TEST_F(Vand_Pickup, FoodFeedsTovikAndHeCommentsUnlessCrowded)
{
	auto* pxTovik = MakeCharacter<Vand_ServerEntity_Tovik>(2001, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 0.5f));
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2001, VAND_CHARACTER_TYPE_TOVIK);
	Vand_ServerEntity_InteractionTrigger xEat(650, VAND_INTERACTION_TOVIK_EAT);
	Pickup* pxFood = MakePickup(kuGuid_PickupObject, VAND_PU_FOOD, V(0, 0, 0), 30);
	pxFood->m_uSkinID = 0x5118C64E;
	Pickup* pxOther = MakePickup(kuGuid_PickupObject + 1, VAND_PU_FOOD_HELIUM, V(0, 0, 5.39f));

	ASSERT_TRUE(pxFood->CanUse(pxTovik, nullptr));
	pxFood->Use(pxTovik);
	EXPECT_EQ(pxTovik->m_fTovikCalories, 30.0f);
	EXPECT_TRUE(xEat.IsTriggered());
	EXPECT_FALSE(pxFood->IsActive());
	EXPECT_NE(pxFood->m_uPhysicalObjectFlags & kuHidden_PickupObject, 0u);
	EXPECT_TRUE(pxFood->HasPickupFlag(Pickup::kuUseSoundShouldPlay));
	EXPECT_EQ(pxFood->m_xSoundUsePosition, V(0, 0, 0.5f));
	EXPECT_TRUE(LinesOf(*pxTwin).empty()) << "the other pickup 4.89 m away";

	const struct
	{
		u32 m_eType;
		s32 m_iValue;
		u32 m_uSkin;
		f32 m_fOtherZ;
		f32 m_fCalories, m_fGummi;
		std::vector<u32> m_auLines;
	} axCases[] = {
		{VAND_PU_FOOD, 0, 0x5118C64E, 5.5f, 30.0f, 0.0f, {Line(VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_TACO)}},
		{VAND_PU_FOOD_GUMMI, 20, 0x9DF9F579, 5.5f, 30.0f, 20.0f, {Line(VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOCHUNK)}},
		{VAND_PU_FOOD_HELIUM, 20, 0x12345678, 5.5f, 30.0f, 20.0f, {Line(VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD)}},
		{VAND_PU_FOOD, -5, 0x5118C64E, 5.4f, 30.0f, 20.0f, {}},
	};
	for (const auto& c : axCases)
	{
		pxTwin->m_axReceived.clear();
		pxOther->SetPosition(V(0, 0, c.m_fOtherZ));
		pxFood->m_eType = c.m_eType;
		pxFood->m_iValue = c.m_iValue;
		pxFood->m_uSkinID = c.m_uSkin;
		pxFood->SetActive(true);
		pxFood->Use(pxTovik);
		EXPECT_EQ(pxTovik->m_fTovikCalories, c.m_fCalories) << c.m_eType << " " << c.m_iValue;
		EXPECT_EQ(pxTovik->m_fGummi, c.m_fGummi) << c.m_eType << " " << c.m_iValue;
		EXPECT_EQ(LinesOf(*pxTwin), c.m_auLines) << c.m_eType << " " << c.m_iValue;
	}
	// The edge of the range: 5.0 m from Tovik plays the line.
	pxTwin->m_axReceived.clear();
	pxOther->SetPosition(V(0, 0, 5.5f));
	pxFood->SetActive(true);
	pxFood->Use(pxTovik);
	EXPECT_EQ(LinesOf(*pxTwin).size(), 1u);

	auto* pxNPC = new NPC_PickupObject(600);
	SetUpActor(*pxNPC, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(20, 0, 0), true);
	Vand_ServerPlayerTest_Twin* pxNPCTwin = MakeTwin(pxNPC->GetGuid(), VAND_CHARACTER_TYPE_GENERIC_ACTOR);
	Pickup* pxNPCFood = MakePickup(kuGuid_PickupObject + 2, VAND_PU_FOOD, V(20, 0, 0));
	ASSERT_TRUE(pxNPCFood->CanUse(pxNPC, nullptr));
	pxNPCFood->Use(pxNPC);
	EXPECT_EQ(LinesOf(*pxNPCTwin), std::vector<u32>{Line(VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD)});
}

// Ammunition goes to Jorv as the projectile one below the kind (nothing for a value of 0); a
// collectible sends 0x804E {kind, value} from the collector to the twins; the power-up starts the
// collector's immunity and the refills add the console variables' power.
TEST_F(Vand_Pickup, AmmunitionCollectiblesAndPower)
{
	auto* pxJorv = MakeCharacter<Vand_ServerEntity_Jorv>(2000, VAND_CHARACTER_TYPE_JORV);
	Vand_ServerPlayerTest_Twin* pxTwin = MakeTwin(2000, VAND_CHARACTER_TYPE_JORV);
	pxJorv->m_fInitialHealth = 1000.0f;
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_AMMO_EGG, V(0, 0, 0), 7);
	const u32 uEgg = pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG];
	pxPickup->Use(pxJorv);
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_EGG], uEgg + 7);
	const u32 uHalo = pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO];
	pxPickup->m_eType = VAND_PU_AMMO_HALO;
	pxPickup->m_iValue = 0;
	pxPickup->SetActive(true);
	ASSERT_TRUE(pxPickup->CanUse(pxJorv, nullptr)) << "collected though it holds nothing";
	pxPickup->Use(pxJorv);
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO], uHalo);
	pxPickup->m_iValue = 3;
	pxPickup->SetActive(true);
	pxPickup->Use(pxJorv);
	EXPECT_EQ(pxJorv->m_auAmmoCounts[VAND_PROJECTILE_HALO], uHalo + 3);
	EXPECT_TRUE(pxTwin->Received(Vand_Msg_Collectible::MSG_ID).empty());

	pxPickup->m_eType = VAND_PU_JORVCOUPON;
	pxPickup->m_iValue = 4;
	pxPickup->SetActive(true);
	pxPickup->Use(pxJorv);
	const auto apxCollected = pxTwin->Received(Vand_Msg_Collectible::MSG_ID);
	ASSERT_EQ(apxCollected.size(), 1u);
	EXPECT_EQ(apxCollected[0]->m_aucPayload, (Bytes{0, 0, 0, 19, 0, 0, 0, 4}));
	EXPECT_EQ(apxCollected[0]->m_uFrom, 2000u);
	EXPECT_TRUE(apxCollected[0]->m_bGuaranteed);

	Pickup::s_fSmallPowerPickup = 30.0f;
	pxPickup->m_eType = VAND_PU_POWER_SMALL;
	pxPickup->SetActive(true);
	pxPickup->Use(pxJorv);
	EXPECT_EQ(pxJorv->m_fPower, 30.0f);
	pxPickup->m_eType = VAND_PU_POWER_LARGE;
	pxPickup->SetActive(true);
	pxPickup->Use(pxJorv);
	EXPECT_EQ(pxJorv->m_fPower, 230.0f);
	Pickup::s_fSmallPowerPickup = 25.0f;
	pxPickup->m_eType = VAND_PU_POWERUP;
	pxPickup->SetActive(true);
	pxPickup->Use(pxJorv);
	EXPECT_GT(pxJorv->m_fImmunityTimer, 0.0f);
}

// Activation fires event 10018 and starts the flight at the spawn point; the pickup climbs to the
// flight's height at mid-flight (up is a smaller Y), lands on its end point with the landing sound
// marked, and is collectable only then. Paced by the length of the chord with the height: 2 m across
// and 1.5 m high makes √(4 + 9) m.
TEST_F(Vand_Pickup, FlightApexAndLanding)
{
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_FOOD);
	pxPickup->SetActive(false);
	pxPickup->SetPickupFlag(Pickup::kuFlight, true);
	pxPickup->m_xSpawnPoint = V(0, 0, 0);
	pxPickup->m_xEndPoint = V(2, 0, 0);
	pxPickup->m_fFlightHeight = 1.5f;
	const f32 fLength = std::sqrt(13.0f);
	pxPickup->m_fFlightSpeed = fLength; // a whole flight in one second
	pxPickup->HandleMessage(Kelvo_Network::CreateMessage(3, 0, 0, nullptr));
	EXPECT_TRUE(pxPickup->IsActive());
	EXPECT_FLOAT_EQ(pxPickup->m_fFlightLength, fLength);
	EXPECT_EQ(pxPickup->GetPosition(), V(0, 0, 0));
	EXPECT_EQ(pxPickup->GetClientUpdateMode(), int(ClientUpdateList_UpdateMode_Always));
	Kelvo_Timers::s_fGameTime = 0.5f;
	pxPickup->Update();
	EXPECT_FLOAT_EQ(pxPickup->m_fFlight, 0.5f);
	EXPECT_NEAR(pxPickup->GetPosition().x, 1.0f, 1e-5f);
	EXPECT_NEAR(pxPickup->GetPosition().y, -1.5f, 1e-5f) << "the apex, 1.5 m up";
	EXPECT_FALSE(pxPickup->HasPickupFlag(Pickup::kuBounceSoundShouldPlay));
	Vand_ServerEntity_Actor* pxTovik = MakePlayer(2001, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(1, -1.5f, 0));
	EXPECT_FALSE(pxPickup->CanUse(pxTovik, nullptr)) << "in flight";
	pxPickup->Update();
	EXPECT_EQ(pxPickup->m_fFlight, 1.0f);
	EXPECT_NEAR(pxPickup->GetPosition().x, 2.0f, 1e-5f);
	EXPECT_NEAR(pxPickup->GetPosition().y, 0.0f, 1e-5f);
	EXPECT_TRUE(pxPickup->HasPickupFlag(Pickup::kuBounceSoundShouldPlay));
	pxTovik->SetPosition(V(2, 0, 0));
	EXPECT_TRUE(pxPickup->CanUse(pxTovik, nullptr));

	// A flight with no span and no height is paced over 0.01 m.
	pxPickup->m_xEndPoint = V(0, 0, 0);
	pxPickup->m_fFlightHeight = 0.0f;
	pxPickup->SetActive(false);
	pxPickup->InstantRespawn();
	EXPECT_EQ(pxPickup->m_fFlightLength, 0.01f);
}

// A collected pickup with auto-respawn and a 3 s delay keeps updating and comes back after 3 s of
// game time, not before (at half the time scale, after 6 s of frames); without auto-respawn it stays
// off the update list. InstantRespawn brings a collected flying pickup to the last 1 % of its flight,
// so it lands at the next update with its landing sound; on an active pickup it does nothing.
TEST_F(Vand_Pickup, RespawnsAfterTheDelayOrAtOnce)
{
	Vand_ServerEntity_Actor* pxTovik = MakePlayer(2001, VAND_CHARACTER_TYPE_TOVIK, 0x800A);
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_FOOD);
	pxPickup->SetPickupFlag(Pickup::kuAutoRespawn, true);
	pxPickup->m_fRespawnDelay = 3.0f;
	pxPickup->SetUpdateWhileInactive(true);
	pxPickup->Use(pxTovik);
	ASSERT_FALSE(pxPickup->IsActive());
	EXPECT_TRUE(Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == pxPickup; }));
	Kelvo_Timers::s_fGameTime = 0.25f; // 0.5 s frames at half speed
	for (u32 i = 0; i < 11; ++i)
		pxPickup->Update();
	EXPECT_FALSE(pxPickup->IsActive()) << "2.75 s of game time";
	pxPickup->Update();
	EXPECT_TRUE(pxPickup->IsActive()) << "3 s of game time";
	EXPECT_EQ(pxPickup->m_uPhysicalObjectFlags & kuHidden_PickupObject, 0u);

	Pickup* pxOnce = MakePickup(kuGuid_PickupObject + 1, VAND_PU_FOOD, V(5, 0, 0));
	pxOnce->Use(pxTovik);
	EXPECT_FALSE(Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == pxOnce; }));

	Pickup* pxFlying = MakePickup(kuGuid_PickupObject + 2, VAND_PU_FOOD, V(9, 0, 0));
	pxFlying->SetPickupFlag(Pickup::kuFlight, true);
	pxFlying->m_fFlight = 1.0f;
	pxFlying->m_xSpawnPoint = V(5, 0, 0);
	pxFlying->m_xEndPoint = V(9, 0, 0);
	pxFlying->InstantRespawn();
	EXPECT_EQ(pxFlying->m_fFlight, 1.0f) << "active: nothing";
	pxFlying->SetActive(false);
	pxFlying->InstantRespawn();
	EXPECT_TRUE(pxFlying->IsActive());
	EXPECT_FLOAT_EQ(pxFlying->m_fFlight, 0.99f);
	EXPECT_FLOAT_EQ(pxFlying->m_fFlightLength, 4.0f);
	Kelvo_Timers::s_fGameTime = 0.1f;
	pxFlying->Update();
	EXPECT_EQ(pxFlying->m_fFlight, 1.0f);
	EXPECT_EQ(pxFlying->GetPosition(), V(9, 0, 0));
	EXPECT_TRUE(pxFlying->HasPickupFlag(Pickup::kuBounceSoundShouldPlay));
}

// The 108-byte update: the usable object's 84 bytes (with the pickup's own position), then the
// collect sound and where (zero unless marked), the landing sound and the kind; the marks are
// cleared once sent. Pinned as a byte image.
TEST_F(Vand_Pickup, ClientUpdateBytes)
{
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_WENNDOLL, V(1, 2, 3));
	pxPickup->m_uSoundUseHash = 0xA1B2C3D4;
	pxPickup->m_uSoundBounceHash = 0x01020304;
	pxPickup->m_xSoundUsePosition = V(-1, 0.5f, 2);
	Vand_MsgData_PickupObject_ClientUpdate xData;
	std::memset(static_cast<void*>(&xData), 0xAB, sizeof(xData));
	xData.FillPickup(pxPickup);
	const u8* puc = reinterpret_cast<const u8*>(&xData);
	EXPECT_EQ(Bytes(puc + 84, puc + 108), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21}))
		<< "no sound marked";
	EXPECT_EQ(Bytes(puc + 80, puc + 84), (Bytes{1, 0, 0, 0})) << "used without the button";
	EXPECT_EQ(xData.m_xPosition.Get(), V(1, 2, 3));

	pxPickup->SetPickupFlag(Pickup::kuUseSoundShouldPlay | Pickup::kuBounceSoundShouldPlay, true);
	xData.FillPickup(pxPickup);
	EXPECT_EQ(Bytes(puc + 84, puc + 108), (Bytes{0xA1, 0xB2, 0xC3, 0xD4, 0xBF, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x40, 0, 0, 0,
												  0x01, 0x02, 0x03, 0x04, 0, 0, 0, 21}));
	pxPickup->MakeClientUpdateMessage();
	EXPECT_FALSE(pxPickup->HasPickupFlag(Pickup::kuUseSoundShouldPlay | Pickup::kuBounceSoundShouldPlay));
}

// The twin comes with the first update and plays each sound once: the collect sound where the
// collector stood, the landing sound where the twin is. A pickup that is not food and has no collect
// sound of its own plays the default one with the update that hides it, and with no other update;
// food plays no default. A short update is handled and changes nothing.
TEST_F(Vand_Pickup, TwinPlaysTheSoundsOnce)
{
	Test_SoundRequests xSounds;
	xSounds.m_xEvents = {{0x5001, false}, {0x5002, false}, {PickupObjectTwin::kuDefaultCollectSound, false}};
	Vand_ServerEntity_Actor* pxJorv = MakePlayer(2000, VAND_CHARACTER_TYPE_JORV, 0x8009, V(0, 0, 0.5f));
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_AMMO_EGG, V(0, 0, 0), 0);
	pxPickup->m_uSoundBounceHash = 0x5002;
	pxPickup->MakeClientUpdateMessage();
	PickupObjectTwin* pxTwin = PickupObjectTwin::FindEntity(kuGuid_PickupObject);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->m_eType, u32(VAND_PU_AMMO_EGG));
	EXPECT_TRUE(pxTwin->IsAutoUse());
	EXPECT_FALSE(pxTwin->IsEdible());
	pxPickup->MakeClientUpdateMessage();
	EXPECT_TRUE(xSounds.m_axPlayed.empty()) << "updates without a collection play nothing";

	pxPickup->Use(pxJorv);
	pxPickup->MakeClientUpdateMessage();
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, PickupObjectTwin::kuDefaultCollectSound);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition, V(0, 0, 0.5f));
	pxPickup->MakeClientUpdateMessage();
	EXPECT_EQ(xSounds.m_axPlayed.size(), 1u) << "hidden already";

	xSounds.m_axPlayed.clear();
	pxPickup->m_uSoundUseHash = 0x5001;
	pxPickup->SetPickupFlag(Pickup::kuBounceSoundShouldPlay, true);
	pxPickup->HandleMessage(Kelvo_Network::CreateMessage(3, 0, 0, nullptr));
	pxPickup->MakeClientUpdateMessage();
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0x5002u) << "the landing sound";
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition, pxTwin->GetCurrentPosition());
	xSounds.m_axPlayed.clear();
	pxJorv->SetPosition(V(0.5f, 0, 0));
	pxPickup->Use(pxJorv);
	pxPickup->MakeClientUpdateMessage();
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0x5001u) << "its own collect sound, not the default";
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition, V(0.5f, 0, 0));

	// Food without a collect sound plays none.
	xSounds.m_axPlayed.clear();
	Vand_ServerEntity_Actor* pxTovik = MakePlayer(2001, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(10, 0, 0));
	Pickup* pxFood = MakePickup(kuGuid_PickupObject + 1, VAND_PU_FOOD, V(10, 0, 0));
	pxFood->MakeClientUpdateMessage();
	pxFood->Use(pxTovik);
	pxFood->MakeClientUpdateMessage();
	EXPECT_TRUE(xSounds.m_axPlayed.empty());
	ASSERT_NE(PickupObjectTwin::FindEntity(kuGuid_PickupObject + 1), nullptr);
	EXPECT_TRUE(PickupObjectTwin::FindEntity(kuGuid_PickupObject + 1)->IsEdible());

	Kelvo_Message* pxShort = Kelvo_Network::CreateMessage(90, 104, Pickup::CLASSIFICATION, nullptr);
	std::memset(pxShort->GetData(), 0, 104);
	EXPECT_TRUE(pxTwin->HandleMessage(pxShort));
	Kelvo_Network::DestroyMessage(pxShort);
	EXPECT_EQ(pxTwin->m_eType, u32(VAND_PU_AMMO_EGG));
}

// The default collect sound goes with a collection only: not with the first update of a pickup placed
// inactive (the twin starts shown and that update hides it), nor with a level script deactivating a
// pickup the player saw; a collection once it is active again still plays it where the collector stood.
TEST_F(Vand_Pickup, TheDefaultCollectSoundNeedsACollection)
{
	Test_SoundRequests xSounds;
	xSounds.m_xEvents = {{PickupObjectTwin::kuDefaultCollectSound, false}};
	Vand_ServerEntity_Actor* pxJorv = MakePlayer(2000, VAND_CHARACTER_TYPE_JORV, 0x8009, V(1, 0, 0.5f));
	const auto Deliver = [](Pickup& rxPickup, u16 usMsgID)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, Pickup::CLASSIFICATION, nullptr);
		ASSERT_NE(pxMsg, nullptr);
		rxPickup.HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	};
	const struct
	{
		const char* m_szCase;
		bool m_bPlacedInactive;
	} axCases[] = {
		{"placed inactive", true},
		{"deactivated by a script", false},
	};
	u32 uGuid = kuGuid_PickupObject;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		xSounds.m_axPlayed.clear();
		Pickup* pxPickup = MakePickup(++uGuid, VAND_PU_AMMO_EGG, V(1, 0, 0), 0);
		if (c.m_bPlacedInactive)
		{
			// As the level's loader leaves a pickup whose record is inactive.
			pxPickup->SetActive(false);
			pxPickup->SetPhysicalObjectFlags(pxPickup->m_uPhysicalObjectFlags | kuHidden_PickupObject);
		}
		pxPickup->MakeClientUpdateMessage();
		PickupObjectTwin* pxTwin = PickupObjectTwin::FindEntity(uGuid);
		ASSERT_NE(pxTwin, nullptr);
		EXPECT_EQ(pxTwin->IsInvisible(), c.m_bPlacedInactive);
		if (!c.m_bPlacedInactive)
		{
			Deliver(*pxPickup, Pickup::MSG_DEACTIVATE);
			pxPickup->MakeClientUpdateMessage();
			EXPECT_TRUE(pxTwin->IsInvisible());
		}
		EXPECT_TRUE(xSounds.m_axPlayed.empty());

		Deliver(*pxPickup, Pickup::MSG_ACTIVATE);
		pxPickup->MakeClientUpdateMessage();
		ASSERT_FALSE(pxTwin->IsInvisible());
		pxPickup->Use(pxJorv);
		pxPickup->MakeClientUpdateMessage();
		EXPECT_TRUE(pxTwin->IsInvisible());
		ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
		EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, PickupObjectTwin::kuDefaultCollectSound);
		EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition, V(1, 0, 0.5f));
	}
}

// The reaching animation for plain and gummi food, by height (0.5 m or more above the character) and
// side (to the left of its heading); Tovik's set is 70 further on; other kinds name none.
TEST_F(Vand_Pickup, TwinReachingAnimations)
{
	Pickup* pxPickup = MakePickup(kuGuid_PickupObject, VAND_PU_FOOD, V(0, 0, 0));
	pxPickup->MakeClientUpdateMessage();
	PickupObjectTwin* pxTwin = PickupObjectTwin::FindEntity(kuGuid_PickupObject);
	ASSERT_NE(pxTwin, nullptr);
	auto* pxJorv = new PlacedTwin(2000, VAND_CHARACTER_TYPE_JORV);
	auto* pxTovik = new PlacedTwin(2001, VAND_CHARACTER_TYPE_TOVIK);
	const struct
	{
		V m_xCharacter;
		u32 m_uID;
	} axCases[] = {
		{V(-1, 0, -1), 70},	  // level, to the left (+X of a character facing +Z)
		{V(1, 0, -1), 69},	  // level, to the right
		{V(-1, 0.5f, -1), 72}, // 0.5 m below the pickup, to the left
		{V(1, 0.5f, -1), 71},
		{V(0, 0.49f, 0), 69}, // right under it: no heading, not high enough
	};
	for (const auto& c : axCases)
	{
		pxJorv->Place(c.m_xCharacter);
		pxTovik->Place(c.m_xCharacter);
		EXPECT_EQ(pxTwin->GetUseAnimID(pxJorv), c.m_uID) << c.m_xCharacter.x << " " << c.m_xCharacter.y;
		EXPECT_EQ(pxTwin->GetUseAnimID(pxTovik), c.m_uID + 70) << c.m_xCharacter.x << " " << c.m_xCharacter.y;
	}
	pxTwin->m_eType = VAND_PU_FOOD_HELIUM;
	EXPECT_EQ(pxTwin->GetUseAnimID(pxJorv), 0u);
}

namespace
{
class Vand_PickupLevel : public Vand_PlayerLevelTest
{
};
} // namespace

// On the players' level (the real level start and loader): Tovik standing at food collects it without
// the button, his calories rising by its value; the food, set to respawn, comes back 3 s of game time later and is eaten again. Jorv at Wenn's doll is
// refused it, told Wenn is needed (hint 3).
TEST_F(Vand_PickupLevel, TovikEatsFoodAndJorvIsRefusedADoll)
{
	StartPlayers({{0, kusTovik, V(0, 0, 0)}, {1, kusJorv, V(8, 0, 0)}}, 2, [](Tool_ChunkWriter& rxFile) {
		Writer::Pickup xFood;
		xFood.m_uType = VAND_PU_FOOD;
		xFood.m_iValue = 40;
		xFood.m_uFlags = Pickup::kuAutoRespawn;
		xFood.m_fRespawnDelay = 3.0f;
		xFood.m_afPosition[1] = -0.5f;
		xFood.m_afPosition[2] = 0.3f;
		xFood.m_afSpawnPoint[1] = xFood.m_afEndPoint[1] = -0.5f;
		xFood.m_afSpawnPoint[2] = xFood.m_afEndPoint[2] = 0.3f;
		xFood.m_xUsable.m_uFlags = kuActive_PickupObject;
		Writer::Pickup xDoll = xFood;
		xDoll.m_uType = VAND_PU_WENNDOLL;
		xDoll.m_uFlags = 0;
		xDoll.m_afPosition[0] = xDoll.m_afSpawnPoint[0] = xDoll.m_afEndPoint[0] = 8.0f;
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuGuid_PickupObject, Pickup::CLASSIFICATION, 0, Writer::WritePickup(7, xFood, {}));
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuGuid_PickupObject + 1, Pickup::CLASSIFICATION, 0, Writer::WritePickup(7, xDoll, {}));
	});
	auto* pxTovik = dynamic_cast<Vand_ServerEntity_Tovik*>(Server(2000));
	ASSERT_NE(pxTovik, nullptr);
	Pickup* pxFood = Pickup::s_xList.Find(kuGuid_PickupObject);
	Pickup* pxDoll = Pickup::s_xList.Find(kuGuid_PickupObject + 1);
	ASSERT_NE(pxFood, nullptr);
	ASSERT_NE(pxDoll, nullptr);
	pxTovik->m_fTovikCalories = 100.0f;
	u32 uFrames = 0;
	while (pxFood->IsActive() && uFrames < 30)
	{
		Frames(1);
		++uFrames;
	}
	EXPECT_FALSE(pxFood->IsActive()) << "eaten";
	EXPECT_FLOAT_EQ(pxTovik->m_fTovikCalories, 140.0f);
	EXPECT_TRUE(pxDoll->IsActive());
	EXPECT_EQ(Server(2001)->m_uUsableVandrelNeeded, 3u);
	// Still standing there, he eats it again as soon as it is back.
	Frames(175);
	EXPECT_FLOAT_EQ(pxTovik->m_fTovikCalories, 140.0f) << "2.9 s";
	Frames(10);
	EXPECT_FLOAT_EQ(pxTovik->m_fTovikCalories, 180.0f) << "back after 3 s and eaten";
}
