// The game's physics objects over the real loader: the record by version through the factory's row
// for classification 7 (and the records it refuses), the saved stream read back, the 80-byte client
// update and its twin, the snap into a hand's snap-to point by server time, and a dropped body that
// freezes once it rests; on the players' level, a dropped crate kept awake by Tovik pressing on it,
// frozen over a small navigation graph whose links it blocks, and a drop 3 m from a snap-to point.
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_SnapToPoint.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HandOfZantorWriter.h"

namespace
{
typedef Vand_ServerEntity_PhysicsObject Object_ServerEntityPhysicsObject;
typedef Vand_ClientEntity_PhysicsObject ServerEntityPhysicsObjectTwin;
typedef Vand_ServerEntity_HandOfZantor_SnapToPoint Point;
typedef Tool_GameObjectWriter Writer;
typedef Kelvo_Vector_3 V;
typedef std::vector<u8> Bytes;

constexpr u32 kuPickable = Vand_ServerEntity_PhysicalObject::kuCanBePickedUpByHandOfZantor;
constexpr u32 kuPhysicsObjectGuid = 700;

Writer::Bases CrateBases(f32 fX, u32 uGameFlags, u32 uKind = KELVO_PHYSICS_OBJECT_DYNAMIC)
{
	return Vand_GameObjectLevelTest::Cube(fX, uGameFlags, uKind);
}

class Vand_PhysicsObject : public Vand_GameObjectLevelTest
{
protected:
	void TearDown() override
	{
		Vand_GameObjectLevelTest::TearDown();
		Object_ServerEntityPhysicsObject::s_fHoZSnapSpeed = Object_ServerEntityPhysicsObject::kfDefaultSnapSpeed;
	}
	// Each record an entity of classification 7.
	bool Load(const std::vector<std::pair<u32, Bytes>>& axObjects)
	{
		std::vector<Entity> axEntities;
		for (const auto& [uGuid, aucRecord] : axObjects)
			axEntities.push_back({uGuid, Object_ServerEntityPhysicsObject::CLASSIFICATION, aucRecord});
		return Vand_GameObjectLevelTest::Load(axEntities);
	}
	static Object_ServerEntityPhysicsObject* Find(u32 uGuid) { return Object_ServerEntityPhysicsObject::FindObject(uGuid); }
};

// The snap by server time alone: the object and the point are placed by hand and updated directly.
class Vand_PhysicsObjectSnap : public Vand_PhysicsObject
{
protected:
	void SetUp() override
	{
		Vand_PhysicsObject::SetUp();
		Kelvo_Timers::s_fServerAbsoluteTime = 100.0f;
	}
	static Object_ServerEntityPhysicsObject* MakeCrate(const V& xPosition)
	{
		auto* pxCrate = new Object_ServerEntityPhysicsObject(kuPhysicsObjectGuid);
		pxCrate->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
		pxCrate->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
		pxCrate->m_pxDynamicObject->TeleportTo(xPosition);
		pxCrate->SetCanBePickedUpByHandOfZantor(true);
		return pxCrate;
	}
	static Point* MakePoint(const V& xPosition)
	{
		auto* pxPoint = new Point(kuPhysicsObjectGuid + 1);
		pxPoint->m_xPosition = xPosition;
		pxPoint->m_fSnapDistance = 20.0f;
		return pxPoint;
	}
	static void UpdateAt(Object_ServerEntityPhysicsObject& rxCrate, f32 fSecondsAfterStart)
	{
		Kelvo_Timers::s_fServerAbsoluteTime = 100.0f + fSecondsAfterStart;
		rxCrate.Update();
	}
};

// Tovik at the origin facing +Z on the players' level, with hand-pickable crates of the default
// collision box (dynamic, version 3, blocking the links they stand on) placed by the test, and
// whatever else it writes.
class Vand_PhysicsObjectOnPlayersLevel : public Vand_PlayerLevelTest
{
protected:
	static constexpr u32 kuCrate = 3000, kuOtherCrate = 3001, kuPoint = 3010;

	static void WriteCrate(Tool_ChunkWriter& rxFile, u32 uGuid, const V& xAt, f32 fInvMass = 1.0f)
	{
		Writer::Bases xBases;
		xBases.m_xBlock.m_uType = KELVO_PHYSICS_OBJECT_DYNAMIC;
		xBases.m_xBlock.m_fInvMass = fInvMass;
		xBases.m_xRecord.m_afPosition[0] = xAt.x;
		xBases.m_xRecord.m_afPosition[1] = xAt.y;
		xBases.m_xRecord.m_afPosition[2] = xAt.z;
		xBases.m_xRecord.m_uPhysicalObjectFlags = 0x1 | Kelvo_ServerEntity_PhysicalObject::kuFlagBlockWaypointLinks;
		xBases.m_xGame.m_uFlags = kuPickable;
		Tool_EntityChunkWriter::WriteEntity(rxFile, uGuid, Object_ServerEntityPhysicsObject::CLASSIFICATION, 0,
											Writer::WritePhysicsObject(3, {1.0f, 0}, xBases));
	}
	// What the hand does as it lets an object go: a dynamic body, woken, then the object's hook.
	static void DropAsTheHandDoes(Object_ServerEntityPhysicsObject& rxCrate)
	{
		rxCrate.m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_DYNAMIC);
		rxCrate.WakePhysicsObject();
		rxCrate.OnHoZDropped();
	}
	static bool Frozen(const Object_ServerEntityPhysicsObject& rxCrate)
	{
		return rxCrate.m_pxDynamicObject->m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL;
	}
	// Frames until the crate freezes (at most uLimit); the frames run.
	u32 FramesUntilFrozen(const Object_ServerEntityPhysicsObject& rxCrate, u32 uLimit)
	{
		u32 uFrames = 0;
		while (!Frozen(rxCrate) && uFrames < uLimit)
		{
			Frames(1);
			++uFrames;
		}
		return uFrames;
	}
};
} // namespace

// Versions 0 to 3: the opacity from 2, the flag word from 3; a pickable object of version 0 is frozen
// in place and blocks links, one of version 3 keeps its engine part's body; a pickable body meets the
// polygons of flag 0x2000 again.
TEST_F(Vand_PhysicsObject, RecordsByVersionThroughTheFactory)
{
	const Writer::PhysicsObject xOwn{0.25f, 0x80000005u};
	const struct
	{
		u32 m_uVersion;
		u32 m_uGameFlags;
		f32 m_fAlpha;
		u32 m_uFlags;
		KELVO_PHYSICS_OBJECT_TYPE m_eKind;
		bool m_bBlocksLinks;
	} axCases[] = {
		{0, kuPickable, 1.0f, 0, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, true},
		{0, 0, 1.0f, 0, KELVO_PHYSICS_OBJECT_DYNAMIC, false},
		{1, kuPickable, 1.0f, 0, KELVO_PHYSICS_OBJECT_DYNAMIC, false},
		{2, 0, 0.25f, 0, KELVO_PHYSICS_OBJECT_DYNAMIC, false},
		{3, kuPickable, 0.25f, 0x80000005u, KELVO_PHYSICS_OBJECT_DYNAMIC, false},
	};
	std::vector<std::pair<u32, Bytes>> axRecords;
	for (u32 i = 0; i < std::size(axCases); ++i)
		axRecords.push_back({kuPhysicsObjectGuid + i, Writer::WritePhysicsObject(axCases[i].m_uVersion, xOwn,
																	CrateBases(2.0f * i, axCases[i].m_uGameFlags))});
	ASSERT_TRUE(Load(axRecords));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	for (u32 i = 0; i < std::size(axCases); ++i)
	{
		const auto& c = axCases[i];
		const Object_ServerEntityPhysicsObject* pxObject = Find(kuPhysicsObjectGuid + i);
		ASSERT_NE(pxObject, nullptr) << i;
		EXPECT_EQ(pxObject->GetClassification(), 7) << i;
		EXPECT_EQ(pxObject->m_fAlpha, c.m_fAlpha) << i;
		EXPECT_EQ(pxObject->m_uAllVandPhysicsObjectFlags, c.m_uFlags) << i;
		EXPECT_EQ(pxObject->m_pxDynamicObject->m_eType, c.m_eKind) << i;
		EXPECT_EQ((pxObject->m_uPhysicalObjectFlags & 0x200) != 0, c.m_bBlocksLinks) << i;
		EXPECT_EQ(pxObject->m_fHealth, 50.0f) << i;
		EXPECT_EQ(pxObject->GetPosition(), V(2.0f * i, -0.5f, 0)) << i;
		const bool bIgnores2000 = (pxObject->m_pxDynamicObject->GetFlagsOfPolysToIgnore() & 0x2000) != 0;
		EXPECT_FALSE(bIgnores2000 && (c.m_uGameFlags & kuPickable)) << i;
	}
}

// Cut anywhere, a record is refused with a line in the load log; the rest of the level stands.
TEST_F(Vand_PhysicsObject, RecordsCutShortAreRefused)
{
	const Bytes aucWhole = Writer::WritePhysicsObject(3, {0.5f, 0}, CrateBases(0, kuPickable));
	for (size_t uCut : {size_t(1), size_t(4), size_t(8), aucWhole.size() - 4})
	{
		SCOPED_TRACE(uCut);
		ASSERT_TRUE(Load({{kuPhysicsObjectGuid, Bytes(aucWhole.begin(), aucWhole.end() - uCut)},
						  {kuPhysicsObjectGuid + 1, Writer::WritePhysicsObject(3, {0.5f, 0}, CrateBases(3, 0))}}));
		EXPECT_EQ(Find(kuPhysicsObjectGuid), nullptr);
		EXPECT_NE(m_xWorld.LoadLog().find("GUID 700, classification 0x0007 refused"), std::string::npos) << m_xWorld.LoadLog();
		EXPECT_NE(Find(kuPhysicsObjectGuid + 1), nullptr);
		Kelvo_Entity_System::Reset();
	}
}

// Version 3 pinned to hand-checked bytes: the version, the engine's block (version 5, dynamic, OBB,
// settings), the game's record (version 17 around the engine's record of version 16), then the
// opacity and the flag word; the object writes back the same version and tail and reads back equal.
TEST_F(Vand_PhysicsObject, VersionThreeBytesAndTheSavedStream)
{
	const Bytes aucRecord = Writer::WritePhysicsObject(3, {0.5f, 0x80000001u}, CrateBases(1, kuPickable));
	const Bytes aucHead = {0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0};
	const Bytes aucTail = {0x3F, 0, 0, 0, 0x80, 0, 0, 1};
	ASSERT_GT(aucRecord.size(), aucHead.size() + aucTail.size());
	EXPECT_EQ(Bytes(aucRecord.begin(), aucRecord.begin() + 16), aucHead);
	EXPECT_EQ(Bytes(aucRecord.end() - 8, aucRecord.end()), aucTail);
	EXPECT_EQ(Bytes(aucRecord.begin() + 40, aucRecord.begin() + 48), (Bytes{0, 0, 0, 17, 0, 0, 0, 16})) << "the game's "
																										   "record";

	ASSERT_TRUE(Load({{kuPhysicsObjectGuid, aucRecord}}));
	Kelvo_Chunk_Memory_Stream xSave(1024);
	Find(kuPhysicsObjectGuid)->WriteToChunkStream(xSave);
	const Bytes aucSaved(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	EXPECT_EQ(Bytes(aucSaved.begin(), aucSaved.begin() + 4), (Bytes{0, 0, 0, 3}));
	EXPECT_EQ(Bytes(aucSaved.end() - 8, aucSaved.end()), aucTail);
	Kelvo_Entity_System::Reset();
	ASSERT_TRUE(Load({{kuPhysicsObjectGuid, aucSaved}}));
	ASSERT_NE(Find(kuPhysicsObjectGuid), nullptr);
	EXPECT_EQ(Find(kuPhysicsObjectGuid)->m_fAlpha, 0.5f);
	EXPECT_EQ(Find(kuPhysicsObjectGuid)->m_uAllVandPhysicsObjectFlags, 0x80000001u);
	EXPECT_EQ(Find(kuPhysicsObjectGuid)->GetPosition(), V(1, -0.5f, 0));
}

// The 80-byte update: the game's physical-object part, then the opacity and flag word, big-endian.
// The twin comes with the first update, takes the opacity onto its model and keeps the flag word; a
// static object sends one update only.
TEST_F(Vand_PhysicsObject, ClientUpdateAndTwin)
{
	ASSERT_TRUE(Load({{kuPhysicsObjectGuid, Writer::WritePhysicsObject(3, {0.5f, 0x80000001u}, CrateBases(0, 0))},
					  {kuPhysicsObjectGuid + 1, Writer::WritePhysicsObject(3, {1.0f, 0}, CrateBases(3, 0, KELVO_PHYSICS_OBJECT_STATIC))}}));
	Object_ServerEntityPhysicsObject* pxObject = Find(kuPhysicsObjectGuid);
	Vand_MsgData_PhysicsObject_ClientUpdate xData;
	std::memset(static_cast<void*>(&xData), 0xAB, sizeof(xData));
	xData.FillIn_PhysicsObject(pxObject);
	const u8* pucBytes = reinterpret_cast<const u8*>(&xData);
	EXPECT_EQ(Bytes(pucBytes + 72, pucBytes + 80), (Bytes{0x3F, 0, 0, 0, 0x80, 0, 0, 1}));
	Vand_Message_PhysicalObject_ClientUpdate xGamePart;
	std::memset(static_cast<void*>(&xGamePart), 0, sizeof(xGamePart));
	xGamePart.FillIn_PhysicalObject(pxObject);
	EXPECT_EQ(std::memcmp(pucBytes, &xGamePart, 72), 0);

	for (int i = 0; i < 5; ++i)
		Frame();
	EXPECT_EQ(Find(kuPhysicsObjectGuid + 1)->GetClientUpdateMode(), -1) << "the static object is off client updating";
	EXPECT_NE(pxObject->GetClientUpdateMode(), -1);

	const ServerEntityPhysicsObjectTwin* pxTwin = ServerEntityPhysicsObjectTwin::FindObject(kuPhysicsObjectGuid);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->GetClassification(), 7);
	EXPECT_EQ(pxTwin->m_uAllVandPhysicsObjectFlags, 0x80000001u);
	EXPECT_EQ(pxTwin->GetShapeInstance().m_fAlpha, 0.5f);
	EXPECT_EQ(pxTwin->GetShapeInstance().GetShapeOrSkinHashID(), kuShape);
	EXPECT_NE(ServerEntityPhysicsObjectTwin::FindObject(kuPhysicsObjectGuid + 1), nullptr);
}

// A short update is handled and changes nothing; a death without a destroyed shape takes the twin
// away after its debris, one with a destroyed shape shows that shape and stays.
TEST_F(Vand_PhysicsObject, TwinShortUpdateAndDeath)
{
	constexpr u32 kuFragments = 0xF5A9, kuBroken = 0xB50E;
	ASSERT_TRUE(Load({{kuPhysicsObjectGuid, Writer::WritePhysicsObject(3, {0.5f, 0}, CrateBases(0, 0))},
					  {kuPhysicsObjectGuid + 1, Writer::WritePhysicsObject(3, {0.5f, 0}, CrateBases(3, 0))}}));
	Frame();
	ServerEntityPhysicsObjectTwin* pxTwin = ServerEntityPhysicsObjectTwin::FindObject(kuPhysicsObjectGuid);
	ASSERT_NE(pxTwin, nullptr);
	Kelvo_Message* pxShort = Kelvo_Network::CreateMessage(90, 72, 7, nullptr);
	ASSERT_NE(pxShort, nullptr);
	std::memset(pxShort->GetData(), 0, 72);
	EXPECT_TRUE(pxTwin->HandleMessage(pxShort));
	Kelvo_Network::DestroyMessage(pxShort);
	EXPECT_EQ(pxTwin->GetShapeInstance().m_fAlpha, 0.5f);

	Kelvo_Fragment_System::Initialise();
	Kelvo_FragmentType* pxType = nullptr;
	ASSERT_TRUE(Kelvo_Fragment_System::NewFragmentType(kuFragments, pxType));
	pxType->m_iNumberOfFragments = 1;
	pxType->m_pxFragments = new Kelvo_Fragment[1];
	pxType->m_pxFragments[0].m_uShapeHash = kuBroken;
	pxType->m_pxFragments[0].m_uFlags = Kelvo_Fragment::kuDestroyedShape;
	Kelvo_Shape xBroken;
	Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(kuBroken, std::move(xBroken));

	pxTwin->MakeDead();
	EXPECT_TRUE(pxTwin->IsReadyToBeDestroyed()) << "the shape names no fragment type";
	Kelvo_Shape_System::s_xHandler.GetShape(kuShape)->m_uFragmentHashID = kuFragments;
	ServerEntityPhysicsObjectTwin* pxOther = ServerEntityPhysicsObjectTwin::FindObject(kuPhysicsObjectGuid + 1);
	ASSERT_NE(pxOther, nullptr);
	pxOther->MakeDead();
	EXPECT_FALSE(pxOther->IsReadyToBeDestroyed());
	EXPECT_EQ(pxOther->GetShapeInstance().GetShapeOrSkinHashID(), kuBroken);
	Kelvo_Shape_System::s_xHandler.GetShape(kuShape)->m_uFragmentHashID = 0;
	Kelvo_Fragment_System::Shutdown();
}

// A snap lasts the squared distance divided by the speed: 3 m at 30 takes 0.3 s, 10 m 3.33 s, 3 m at
// speed 1 9 s; the object moves in a straight line by the time gone and ends exactly on the point.
// An object already on the point ends its snap at once, with no position of 0 / 0.
TEST_F(Vand_PhysicsObjectSnap, LastsTheSquaredDistanceOverTheSpeed)
{
	const struct
	{
		f32 m_fDistance, m_fSpeed, m_fDuration;
	} axCases[] = {{3, 30, 0.3f}, {10, 30, 10.0f / 3.0f}, {3, 1, 9}, {0, 30, 0}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_fDistance);
		Object_ServerEntityPhysicsObject::s_fHoZSnapSpeed = c.m_fSpeed;
		Point* pxPoint = MakePoint(V(0, -0.5f, 0));
		Object_ServerEntityPhysicsObject* pxCrate = MakeCrate(V(c.m_fDistance, -0.5f, 0));
		pxCrate->OnHoZDropped();
		UpdateAt(*pxCrate, 0.0f);
		if (c.m_fDuration > 0.0f)
		{
			EXPECT_NEAR(pxCrate->m_fHoZSnapDistance, c.m_fDuration, 1e-4f);
			ASSERT_TRUE(pxCrate->IsMovingIntoSnapPoint());
			UpdateAt(*pxCrate, c.m_fDuration * 0.5f);
			EXPECT_NEAR(pxCrate->GetPosition().x, c.m_fDistance * 0.5f, 1e-3f);
			EXPECT_EQ(pxCrate->GetPosition().y, -0.5f);
			UpdateAt(*pxCrate, c.m_fDuration * 0.999f);
			EXPECT_TRUE(pxCrate->IsMovingIntoSnapPoint());
			UpdateAt(*pxCrate, c.m_fDuration * 1.001f);
		}
		EXPECT_FALSE(pxCrate->IsMovingIntoSnapPoint());
		EXPECT_TRUE(pxCrate->IsSnappedToHoZSnapPoint());
		EXPECT_EQ(pxCrate->GetPosition(), pxPoint->m_xPosition);
		EXPECT_EQ(pxPoint->m_uSnappedToGuid, kuPhysicsObjectGuid);
		Kelvo_Entity_System::Reset();
	}
}

// The turn into the point's orientation is spherical: a quarter of the way through a quarter turn
// about Y stands at 22.5 degrees (a normalised straight blend would stand at 21.6).
TEST_F(Vand_PhysicsObjectSnap, TurnsSphericallyIntoThePoint)
{
	Point* pxPoint = MakePoint(V(0, -0.5f, 0));
	pxPoint->m_xOrientation = Kelvo_Matrix_3x3(0, 0, -1, 0, 1, 0, 1, 0, 0);
	Object_ServerEntityPhysicsObject* pxCrate = MakeCrate(V(3, -0.5f, 0));
	pxCrate->OnHoZDropped();
	UpdateAt(*pxCrate, 0.0f);
	UpdateAt(*pxCrate, 0.075f);
	const f32 fCos = std::cos(22.5f * 3.14159265f / 180.0f);
	EXPECT_NEAR(pxCrate->GetOrientation().e11, fCos, 2e-4f);
	EXPECT_NEAR(pxCrate->GetOrientation().e22, 1.0f, 1e-5f);
	UpdateAt(*pxCrate, 0.31f);
	EXPECT_NEAR(pxCrate->GetOrientation().e13, -1.0f, 1e-5f);
}

// Let go with no point in reach, a dynamic object falls, comes to rest on the floor, freezes there as
// an externally controlled body and stops looking for a point.
TEST_F(Vand_PhysicsObject, ADroppedObjectFreezesAtRest)
{
	Writer::Bases xBases = CrateBases(0, kuPickable);
	xBases.m_xRecord.m_afPosition[1] = -3.0f;
	ASSERT_TRUE(Load({{kuPhysicsObjectGuid, Writer::WritePhysicsObject(3, {1.0f, 0}, xBases)}}));
	Object_ServerEntityPhysicsObject* pxCrate = Find(kuPhysicsObjectGuid);
	pxCrate->OnHoZDropped();
	pxCrate->WakePhysicsObject();
	for (int i = 0; i < 600 && pxCrate->m_pxDynamicObject->m_eType == KELVO_PHYSICS_OBJECT_DYNAMIC; ++i)
	{
		Frame();
		EXPECT_TRUE(std::isfinite(pxCrate->GetPosition().y));
	}
	EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_FALSE(pxCrate->IsCheckingForHoZSnapPoints());
	EXPECT_NEAR(pxCrate->GetPosition().y, -0.5f, 0.05f);
}

// Two crates dropped 2.5 m over the floor fall as dynamic bodies. The one that Tovik walks into (too
// heavy to shift: it rests while he presses on it) is kept awake by his touch and freezes once he
// stops; the other freezes at rest long before, blocking the links of the waypoint under it. Taken by
// the hand and dropped over another waypoint, it lets the old links go and blocks the new ones.
TEST_F(Vand_PhysicsObjectOnPlayersLevel, ADroppedCrateIsWokenByAnActorThenFreezesAndReblocksLinks)
{
	StartPlayers({{0, kusTovik, V(0, 0, 0), 0.0f}}, 1, [](Tool_ChunkWriter& rxFile) {
		WriteWalkingTable(rxFile);
		WriteCrate(rxFile, kuCrate, V(0, -2.5f, 2.0f), 0.001f); // too heavy for him to shift
		WriteCrate(rxFile, kuOtherCrate, V(6, -2.5f, 2.0f));
	});
	// A waypoint under the other crate's place and one under where the hand will drop it, each
	// linked with one beside it.
	Test_NavGraph xGraph({{V(6, 0, 2), {1}}, {V(9, 0, 2), {0}}, {V(-6, 0, 2), {3}}, {V(-9, 0, 2), {2}}});
	Object_ServerEntityPhysicsObject* pxCrate = Object_ServerEntityPhysicsObject::FindObject(kuCrate);
	Object_ServerEntityPhysicsObject* pxOther = Object_ServerEntityPhysicsObject::FindObject(kuOtherCrate);
	ASSERT_NE(pxCrate, nullptr);
	ASSERT_NE(pxOther, nullptr);
	Frames(1);
	WearWalkingTable(2000);
	DropAsTheHandDoes(*pxCrate);
	DropAsTheHandDoes(*pxOther);
	Frames(30);
	for (const Object_ServerEntityPhysicsObject* pxObject : {pxCrate, pxOther})
	{
		EXPECT_FALSE(Frozen(*pxObject)) << "falling";
		EXPECT_GT(pxObject->GetPosition().y, -1.5f) << "fell";
	}
	EXPECT_TRUE(Test_NavGraph::Blocked().empty()) << "nothing blocked while they fall";

	// Tovik walks into the first crate and keeps pressing on it.
	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 0.5f);
	const u32 uOtherFrozeAfter = FramesUntilFrozen(*pxOther, 600);
	ASSERT_TRUE(Frozen(*pxOther)) << "the crate left alone comes to rest and freezes";
	EXPECT_NEAR(pxOther->GetPosition().y, 0.0f, 0.05f) << "on the floor";
	EXPECT_FALSE(pxOther->IsCheckingForHoZSnapPoints());
	const std::vector<Kelvo_AI_NavConnection_Index> axUnderIt = {{0, 0}, {1, 0}};
	EXPECT_EQ(Test_NavGraph::Blocked(), axUnderIt);
	Frames(uOtherFrozeAfter + 60);
	EXPECT_FALSE(Frozen(*pxCrate)) << "Tovik's touch keeps it awake";
	EXPECT_LT((Server(2000)->GetPosition() - pxCrate->GetPosition()).Magnitude(), 1.5f) << "he stands against it";

	Controls().m_xDirection = Kelvo_Vector_2(0.0f, 0.0f);
	FramesUntilFrozen(*pxCrate, 600);
	EXPECT_TRUE(Frozen(*pxCrate)) << "it freezes once he stops";
	EXPECT_LT((pxCrate->GetPosition() - V(0, 0, 2.0f)).Magnitude(), 0.3f) << "about where it fell, upright";

	// The hand takes the other crate away and drops it over the second waypoint.
	pxOther->OnHoZPickedUp(999);
	pxOther->m_pxDynamicObject->TeleportTo(V(-6, -1.0f, 2.0f));
	DropAsTheHandDoes(*pxOther);
	FramesUntilFrozen(*pxOther, 600);
	ASSERT_TRUE(Frozen(*pxOther));
	const std::vector<Kelvo_AI_NavConnection_Index> axMoved = {{2, 0}, {3, 0}};
	EXPECT_EQ(Test_NavGraph::Blocked(), axMoved);
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 0);
	EXPECT_EQ(Test_NavGraph::BlockCount(2, 0), 1);
}

// A crate dropped 3 m from a snap-to point that takes it flies there in a straight line and arrives
// after 0.3 s of server time (the squared distance over the default speed 30), then stays on the
// point, frozen, while the frames go on.
TEST_F(Vand_PhysicsObjectOnPlayersLevel, ADrop3mFromASnapPointArrivesAfterThreeTenthsOfASecond)
{
	const V xPoint(5, -1.0f, 2.0f);
	StartPlayers({{0, kusTovik, V(0, 0, 0), 0.0f}}, 1, [&](Tool_ChunkWriter& rxFile) {
		WriteCrate(rxFile, kuCrate, xPoint + V(3, 0, 0));
		Tool_HandOfZantorWriter::SnapPoint xSnap;
		xSnap.m_afPosition[0] = xPoint.x;
		xSnap.m_afPosition[1] = xPoint.y;
		xSnap.m_afPosition[2] = xPoint.z;
		xSnap.m_auGuids = {kuCrate};
		xSnap.m_fSnapDistance = 4.0f;
		Tool_EntityChunkWriter::WriteEntity(rxFile, kuPoint, Tool_HandOfZantorWriter::kusSnapPointClassification, 0,
											Tool_HandOfZantorWriter::SnapPointRecord(xSnap));
	});
	Object_ServerEntityPhysicsObject* pxCrate = Object_ServerEntityPhysicsObject::FindObject(kuCrate);
	ASSERT_NE(pxCrate, nullptr);
	const auto* pxPoint = dynamic_cast<const Point*>(Kelvo_Entity_Server::s_xList.Find(kuPoint));
	ASSERT_NE(pxPoint, nullptr);
	DropAsTheHandDoes(*pxCrate);
	Frames(1);
	ASSERT_TRUE(pxCrate->IsMovingIntoSnapPoint());
	EXPECT_NEAR(pxCrate->m_fHoZSnapDistance, 0.3f, 1e-5f);
	const f32 fStart = pxCrate->m_fHoZSnapStartTime;
	f32 fArrived = -1.0f;
	for (int i = 0; i < 60 && fArrived < 0.0f; ++i)
	{
		Frames(1);
		const f32 fGone = Kelvo_Timers::s_fServerAbsoluteTime - fStart;
		if (pxCrate->IsSnappedToHoZSnapPoint())
			fArrived = fGone;
		else
		{
			const V xAt = pxCrate->GetPosition();
			EXPECT_NEAR(xAt.x, xPoint.x + 3.0f * (1.0f - fGone / 0.3f), 1e-3f) << fGone;
			EXPECT_EQ(xAt.y, xPoint.y) << "a straight line, no fall";
		}
	}
	EXPECT_GT(fArrived, 0.3f);
	EXPECT_LE(fArrived, 0.3f + 1.0f / 60.0f + 1e-4f);
	EXPECT_EQ(pxPoint->m_uSnappedToGuid, kuCrate);
	Frames(30);
	EXPECT_TRUE(Frozen(*pxCrate));
	EXPECT_EQ(pxCrate->GetPosition(), xPoint) << "held on the point";
}
