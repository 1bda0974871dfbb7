// Usable objects over the real loader: the record by version through the factory's row for 0x8004,
// the messages that switch, trigger and untrigger them with their hooks, SetActive, the 84-byte client
// update and the twin's auto-use flag.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"

namespace
{
typedef Vand_ServerEntity_UsableObject Usable;
typedef Vand_ClientEntity_UsableObject ServerEntityUsableObjectTwin;
typedef Tool_GameObjectWriter Writer;
typedef std::vector<u8> Bytes;

constexpr u32 kuUsableGuid = 800;
constexpr u32 kuActive = Usable::kuActive, kuAutoUse = Usable::kuAutoUse;
constexpr u32 kuHidden = Kelvo_ServerEntity_PhysicalObject::kuFlagHidden;

class Vand_UsableObject : public Vand_GameObjectLevelTest
{
protected:
	// The usable object's record of the version over a unit cube whose event 2 fires block 2.
	static Bytes Record(u32 uVersion, u32 uFlags, u32 uPriority = 1, s32 iType = 0, f32 fX = 0.0f)
	{
		Writer::UsableObject xUsable;
		xUsable.m_uFlags = uFlags;
		xUsable.m_uPriority = uPriority;
		xUsable.m_iType = iType;
		return Writer::WriteUsableObject(uVersion, xUsable, Cube(fX, 0, KELVO_PHYSICS_OBJECT_DYNAMIC, {{2, 2}}));
	}
	static Usable& Find(u32 uGuid)
	{
		Usable* pxObject = Usable::FindEntity(uGuid);
		EXPECT_NE(pxObject, nullptr) << uGuid;
		return *pxObject;
	}
};
} // namespace

// Below version 3 an object is inactive of priority 1; versions 3 and 4 keep kind 0; an inactive
// object starts hidden and off the update list, an active one shown and updating. Every body is left
// out of the physics step. A record cut short is refused.
TEST_F(Vand_UsableObject, RecordsByVersionThroughTheFactory)
{
	const struct
	{
		u32 m_uVersion, m_uFlags, m_uPriority;
		s32 m_iType;
		u32 m_uWantFlags, m_uWantPriority;
		s32 m_iWantType;
	} axCases[] = {
		{0, kuActive, 7, 1, 0, 1, 0},
		{2, kuActive, 7, 1, 0, 1, 0},
		{3, kuActive | kuAutoUse | 5, 7, 1, kuActive | kuAutoUse | 5, 7, 0},
		{4, 0, 3, 1, 0, 3, 0},
		{5, kuActive, 0, 1, kuActive, 0, 1},
		{5, Usable::kuUpdateWhileInactive, 2, -4, Usable::kuUpdateWhileInactive, 2, -4},
	};
	std::vector<Entity> axEntities;
	for (u32 i = 0; i < std::size(axCases); ++i)
	{
		const auto& c = axCases[i];
		axEntities.push_back({kuUsableGuid + i, Usable::CLASSIFICATION, Record(c.m_uVersion, c.m_uFlags, c.m_uPriority, c.m_iType, 2.0f * i)});
	}
	Bytes aucCut = Record(5, kuActive);
	aucCut.pop_back();
	axEntities.push_back({kuUsableGuid + 50, Usable::CLASSIFICATION, aucCut});
	ASSERT_TRUE(Load(axEntities));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 850, classification 0x8004 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_EQ(Usable::FindEntity(kuUsableGuid + 50), nullptr);
	for (u32 i = 0; i < std::size(axCases); ++i)
	{
		const auto& c = axCases[i];
		const Usable& rxObject = Find(kuUsableGuid + i);
		EXPECT_EQ(rxObject.m_uUsableFlags, c.m_uWantFlags) << i;
		EXPECT_EQ(rxObject.GetPriority(), c.m_uWantPriority) << i;
		EXPECT_EQ(rxObject.GetUsableObjectType(), c.m_iWantType) << i;
		EXPECT_EQ((rxObject.m_uPhysicalObjectFlags & kuHidden) != 0, !rxObject.IsActive()) << i;
		EXPECT_EQ(Updates(rxObject), rxObject.IsActive() || rxObject.GetUpdateWhileInactive()) << i;
		EXPECT_TRUE(rxObject.m_pxDynamicObject->IsIgnore()) << i;
		EXPECT_FALSE(const_cast<Usable&>(rxObject).CanUse(nullptr, nullptr)) << "a plain usable object is never usable";
	}
}

// 3 to an active object and 4 to an inactive one change nothing; 5 and 10 reach their hooks only
// while active; each is handled. A trigger fires event 2 and switches the object off, as a use does.
TEST_F(Vand_UsableObject, MessagesSwitchTriggerAndUse)
{
	ASSERT_TRUE(Load({{kuUsableGuid, Usable::CLASSIFICATION, Record(5, 0)}}));
	Usable& rxObject = Find(kuUsableGuid);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(4, 0, 0, nullptr);
	EXPECT_TRUE(rxObject.HandleMessage(pxMsg)) << "4 to an inactive object";
	pxMsg->m_usMsgID = 5;
	EXPECT_TRUE(rxObject.HandleMessage(pxMsg)) << "5 to an inactive object";
	pxMsg->m_usMsgID = 10;
	EXPECT_TRUE(rxObject.HandleMessage(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
	Frame();
	EXPECT_EQ(Fired(), std::vector<u16>{});
	EXPECT_FALSE(rxObject.IsActive());

	SendTo(kuUsableGuid, 3);
	SendTo(kuUsableGuid, 3);
	Frame();
	EXPECT_TRUE(rxObject.IsActive());
	EXPECT_EQ(rxObject.m_uPhysicalObjectFlags & kuHidden, 0u);
	EXPECT_TRUE(Updates(rxObject));

	rxObject.Use(nullptr);
	Frame();
	Frame();
	EXPECT_EQ(Fired(), std::vector<u16>{2});
	EXPECT_FALSE(rxObject.IsActive());
	EXPECT_NE(rxObject.m_uPhysicalObjectFlags & kuHidden, 0u);
	EXPECT_FALSE(Updates(rxObject));
}

// SetActive and SetUpdateWhileInactive change the flag and the update list only: no hook runs, so the
// object is neither shown nor hidden.
TEST_F(Vand_UsableObject, SetActiveRunsNoHook)
{
	ASSERT_TRUE(Load({{kuUsableGuid, Usable::CLASSIFICATION, Record(5, 0)}}));
	Usable& rxObject = Find(kuUsableGuid);
	rxObject.SetActive(true);
	EXPECT_TRUE(rxObject.IsActive());
	EXPECT_TRUE(Updates(rxObject));
	EXPECT_NE(rxObject.m_uPhysicalObjectFlags & kuHidden, 0u) << "still hidden";
	rxObject.SetActive(false);
	EXPECT_FALSE(Updates(rxObject));
	rxObject.SetUpdateWhileInactive(true);
	EXPECT_TRUE(Updates(rxObject));
	EXPECT_EQ(Fired(), std::vector<u16>{});
}

// The 84-byte update: the physics object's 80 bytes, the auto-use byte and zero padding. The twin
// comes with the first update and learns the flag; a short update is handled and changes nothing.
TEST_F(Vand_UsableObject, ClientUpdateAndTwin)
{
	ASSERT_TRUE(Load({{kuUsableGuid, Usable::CLASSIFICATION, Record(5, kuActive | kuAutoUse)}}));
	Usable& rxObject = Find(kuUsableGuid);
	Vand_MsgData_UsableObject_ClientUpdate xData;
	std::memset(static_cast<void*>(&xData), 0xAB, sizeof(xData));
	xData.FillUsable(&rxObject);
	const u8* pucBytes = reinterpret_cast<const u8*>(&xData);
	EXPECT_EQ(Bytes(pucBytes + 76, pucBytes + 84), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
	Vand_MsgData_PhysicsObject_ClientUpdate xPhysics;
	std::memset(static_cast<void*>(&xPhysics), 0, sizeof(xPhysics));
	xPhysics.FillIn_PhysicsObject(&rxObject);
	EXPECT_EQ(std::memcmp(pucBytes, &xPhysics, 80), 0);

	Frame();
	ServerEntityUsableObjectTwin* pxTwin = ServerEntityUsableObjectTwin::FindEntity(kuUsableGuid);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->GetClassification(), Usable::CLASSIFICATION);
	EXPECT_TRUE(pxTwin->IsAutoUse());
	EXPECT_EQ(pxTwin->GetUseAnimID(nullptr), 124u);
	EXPECT_FALSE(pxTwin->IsEdible());
	Kelvo_Message* pxShort = Kelvo_Network::CreateMessage(90, 80, Usable::CLASSIFICATION, nullptr);
	std::memset(pxShort->GetData(), 0, 80);
	EXPECT_TRUE(pxTwin->HandleMessage(pxShort));
	Kelvo_Network::DestroyMessage(pxShort);
	EXPECT_TRUE(pxTwin->IsAutoUse());
}
