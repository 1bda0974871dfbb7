// The server physics object: its start, the body it sets up, its block of chunk data in every
// version, the writers' defaults, and the client update it sends (a static body once).
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef Tool_PhysicalObjectWriter Writer_ServerEntityPhysicsObject;
typedef std::vector<u8> Bytes;

// A physics object made as the most derived class.
class Kelvo_PhysicsObject : public Kelvo_PhysicalObjectTest
{
protected:
	Kelvo_ServerEntity_PhysicsObject* Make()
	{
		auto* pxObject = new Kelvo_ServerEntity_PhysicsObject;
		m_pxTwin = MakeTwin(*pxObject);
		return pxObject;
	}
	// Reads a block into the object; whether the cursor is still good.
	static bool Read(Kelvo_ServerEntity_PhysicsObject& rxObject, const Bytes& aucBlock)
	{
		Kelvo_BE_Cursor xCursor(aucBlock.data(), aucBlock.size());
		rxObject.InitialiseFromChunkBuffer(xCursor);
		EXPECT_TRUE(xCursor.Failed() || xCursor.AtEnd());
		return xCursor.Ok();
	}
	static Bytes Fill(Kelvo_ServerEntity_PhysicsObject& rxObject)
	{
		Bytes aucBuffer(rxObject.GetChunkBufferSize(), 0xEE);
		char* pcCursor = reinterpret_cast<char*>(aucBuffer.data());
		rxObject.FillInChunkBuffer(pcCursor);
		aucBuffer.resize(size_t(pcCursor - reinterpret_cast<char*>(aucBuffer.data())));
		return aucBuffer;
	}

	Kelvo_PhysicalObjectTest_Twin* m_pxTwin = nullptr;
};
} // namespace

TEST_F(Kelvo_PhysicsObject, StartsMarkedWithoutABodyAndAnswersNoMessage)
{
	Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
	EXPECT_EQ(pxObject->GetClassification(), 7);
	EXPECT_EQ(pxObject->m_uPhysicalObjectFlags, 0x1u);
	EXPECT_EQ(pxObject->m_iBBIndex, -1);
	EXPECT_EQ(pxObject->m_pxDynamicObject, nullptr);
	EXPECT_FALSE(pxObject->m_bClientUpdated);
	EXPECT_EQ(Kelvo_ServerEntity_PhysicsObject::s_xList.Find(pxObject->GetGuid()), pxObject);
	EXPECT_EQ(PO::FindEntity(pxObject->GetGuid()), pxObject);
	for (u16 usID : {2, 8, 27, 129, 135})
		EXPECT_FALSE(Deliver(*pxObject, usID)) << usID;
	EXPECT_FALSE(pxObject->IsReadyToBeDestroyed());
	// 76 answered, 36 written.
	EXPECT_EQ(pxObject->GetChunkBufferSize(), 76u);
	EXPECT_EQ(Fill(*pxObject).size(), 36u);
}

// Each version of the block: the body's kind, the flags it brings, and the settings it carries.
TEST_F(Kelvo_PhysicsObject, BlocksOfEveryVersion)
{
	const struct
	{
		u32 m_uVersion, m_uType;
		f32 m_fInvMass;
		KELVO_PHYSICS_OBJECT_TYPE m_eKind;
		u32 m_uFlags; // with 0x200 set beforehand
		bool m_bSettings, m_bAngularDrag;
	} axCases[] = {
		{0, 0, 0.5f, KELVO_PHYSICS_OBJECT_STATIC, 0x2203, false, false},
		{1, 0, 0.5f, KELVO_PHYSICS_OBJECT_STATIC, 0x2203, false, false},
		{2, 0, 0.5f, KELVO_PHYSICS_OBJECT_DYNAMIC, 0x201, false, false},
		{2, 1, 0.5f, KELVO_PHYSICS_OBJECT_STATIC, 0x2203, false, false},
		{3, 0, -2.0f, KELVO_PHYSICS_OBJECT_DYNAMIC, 0x201, true, false},
		{4, 7, 0.5f, KELVO_PHYSICS_OBJECT_STATIC, 0x2203, true, true},
		{5, 3, 0.0f, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, 0x201, true, true},
		{5, 1, 0.5f, KELVO_PHYSICS_OBJECT_ACTOR, 0x201, true, true},
	};
	Kelvo_Physics_Object* pxFresh = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	const f32 fDefaultAngularDrag = pxFresh->GetAngularDrag();
	Kelvo_Physics_Object::Destroy(pxFresh);
	for (const auto& rxCase : axCases)
	{
		Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
		pxObject->m_uPhysicalObjectFlags |= 0x200;
		Writer_ServerEntityPhysicsObject::PhysicsBlock xBlock;
		xBlock.m_uVersion = rxCase.m_uVersion;
		xBlock.m_uType = rxCase.m_uType;
		xBlock.m_iProxy = 2;
		xBlock.m_fGravityScale = 0.5f;
		xBlock.m_fElasticity = 0.25f;
		xBlock.m_fFriction = 0.75f;
		xBlock.m_fInvMass = rxCase.m_fInvMass;
		xBlock.m_fAngularDrag = 0.5f;
		ASSERT_TRUE(Read(*pxObject, Writer_ServerEntityPhysicsObject::WritePhysicsBlock(xBlock))) << rxCase.m_uVersion;
		const Kelvo_Physics_Object* pxBody = pxObject->m_pxDynamicObject;
		ASSERT_NE(pxBody, nullptr);
		EXPECT_EQ(pxBody->m_eType, rxCase.m_eKind) << rxCase.m_uVersion;
		// Version 0 sets 0x200 for a static body; version 1 leaves it as it was: both show it here.
		EXPECT_EQ(pxObject->m_uPhysicalObjectFlags, rxCase.m_uFlags) << rxCase.m_uVersion;
		EXPECT_EQ(pxBody->GetCollisionProxy(), rxCase.m_bSettings ? COLLISION_PROXY_SPHERESTACK : COLLISION_PROXY_OBB);
		if (rxCase.m_bSettings)
		{
			EXPECT_EQ(pxBody->GetGravityScale(), 0.5f);
			EXPECT_EQ(pxBody->GetElasticity(), 0.25f);
			EXPECT_EQ(pxBody->GetFriction(), 0.75f);
			EXPECT_EQ(pxBody->GetInvMass(false), rxCase.m_fInvMass > 0.0f ? rxCase.m_fInvMass : 1.0f)
				<< "an inverse mass of 0 or less reads as 1.0";
		}
		EXPECT_NEAR(pxBody->GetAngularDrag(), rxCase.m_bAngularDrag ? 0.5f : fDefaultAngularDrag, 1e-6f) << rxCase.m_uVersion;
		EXPECT_EQ(pxBody->m_pxRigidBodyInstance->m_uEntityGuid, pxObject->GetGuid());
	}
}

// Version 0 raises 0x200 for its static body; version 1 does not touch it.
TEST_F(Kelvo_PhysicsObject, Version0BlocksWaypointLinksAndVersion1LeavesIt)
{
	for (u32 uVersion : {0u, 1u})
	{
		Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
		Writer_ServerEntityPhysicsObject::PhysicsBlock xBlock;
		xBlock.m_uVersion = uVersion;
		ASSERT_TRUE(Read(*pxObject, Writer_ServerEntityPhysicsObject::WritePhysicsBlock(xBlock)));
		EXPECT_EQ(pxObject->m_uPhysicalObjectFlags, uVersion == 0 ? 0x2203u : 0x2003u);
	}
}

// A physics kind or collision proxy outside 0 to 3 is refused with a line in the load log, and so is
// a block cut short.
TEST_F(Kelvo_PhysicsObject, BadKindsProxiesAndShortBlocksAreRefused)
{
	const struct
	{
		u32 m_uType;
		s32 m_iProxy;
		size_t m_uCut;
		const char* m_szLine;
	} axCases[] = {
		{4, 0, 0, "physics type 4 is not 0 to 3"},
		{0xFFFFFFFFu, 0, 0, "physics type 4294967295 is not 0 to 3"},
		{2, 4, 0, "collision proxy 4 is not 0 to 3"},
		{2, -1, 0, "collision proxy -1 is not 0 to 3"},
		{2, 0, 1, nullptr},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
		Writer_ServerEntityPhysicsObject::PhysicsBlock xBlock;
		xBlock.m_uType = rxCase.m_uType;
		xBlock.m_iProxy = rxCase.m_iProxy;
		Bytes aucBlock = Writer_ServerEntityPhysicsObject::WritePhysicsBlock(xBlock);
		aucBlock.resize(aucBlock.size() - rxCase.m_uCut);
		Test_LogCapture xLog;
		EXPECT_FALSE(Read(*pxObject, aucBlock)) << rxCase.m_uType << " " << rxCase.m_iProxy;
		if (rxCase.m_szLine)
		{
			ASSERT_EQ(xLog.Lines().size(), 1u);
			EXPECT_NE(xLog.Lines()[0].find(rxCase.m_szLine), std::string::npos) << xLog.Lines()[0];
			EXPECT_NE(xLog.Lines()[0].find("GUID " + std::to_string(pxObject->GetGuid())), std::string::npos);
		}
	}
}

// SetupPhysicsObject with the kind the body has changes only the optional 0x200; a static body
// turned dynamic loses 0x2 and keeps 0x2000.
TEST_F(Kelvo_PhysicsObject, SetupKeepsOrRetypesTheBody)
{
	Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, false);
	Kelvo_Physics_Object* pxBody = pxObject->m_pxDynamicObject;
	EXPECT_EQ(pxObject->m_uPhysicalObjectFlags, 0x2003u);
	pxObject->m_bClientUpdated = true;
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, true);
	EXPECT_EQ(pxObject->m_pxDynamicObject, pxBody);
	EXPECT_EQ(pxObject->m_uPhysicalObjectFlags, 0x2203u);
	EXPECT_TRUE(pxObject->m_bClientUpdated) << "no change, no new client update";
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, true);
	EXPECT_EQ(pxObject->m_pxDynamicObject, pxBody) << "retyped in place";
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxObject->m_uPhysicalObjectFlags, 0x2001u);
}

// The writers: version 5 with the body's kind and settings, read back alike; without a body the
// defaults, the kind from flag 0x2.
TEST_F(Kelvo_PhysicsObject, WritersGiveTheBodysSettingsOrTheDefaults)
{
	Kelvo_ServerEntity_PhysicsObject* pxEmpty = Make();
	const Bytes aucDynamic = {0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0,		  // version, dynamic, proxy 0
							  0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0,		  // gravity scale 1, elasticity 1
							  0x3E, 0x4C, 0xCC, 0xCD, 0x3A, 0x83, 0x12, 0x6F, // friction 0.2, drag 0.001
							  0x3F, 0x80, 0, 0, 0x3C, 0x23, 0xD7, 0x0A};	  // inverse mass 1, angular drag 0.01
	EXPECT_EQ(Fill(*pxEmpty), aucDynamic);
	pxEmpty->m_uPhysicalObjectFlags |= 0x2;
	Bytes aucStatic = aucDynamic;
	aucStatic[7] = 0;
	EXPECT_EQ(Fill(*pxEmpty), aucStatic);

	Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
	Writer_ServerEntityPhysicsObject::PhysicsBlock xBlock;
	xBlock.m_uType = 3;
	xBlock.m_iProxy = 1;
	xBlock.m_fGravityScale = 0.5f;
	xBlock.m_fElasticity = 0.25f;
	xBlock.m_fFriction = 0.75f;
	xBlock.m_fDrag = 0.125f;
	xBlock.m_fInvMass = 2.0f;
	xBlock.m_fAngularDrag = 0.0625f;
	const Bytes aucBlock = Writer_ServerEntityPhysicsObject::WritePhysicsBlock(xBlock);
	ASSERT_TRUE(Read(*pxObject, aucBlock));
	EXPECT_EQ(Fill(*pxObject), aucBlock);
}

// A static body sends once after it became static and once more after ForceUpdateMessage; with
// health 0, or moving, it sends at every request.
TEST_F(Kelvo_PhysicsObject, AStaticBodySendsItsClientUpdateOnce)
{
	Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, false);
	pxObject->m_fHealth = 1.0f;
	auto Sent = [&](int iRequests) {
		const size_t uBefore = m_pxTwin->m_axReceived.size();
		for (int i = 0; i < iRequests; ++i)
			pxObject->MakeClientUpdateMessage();
		return int(m_pxTwin->m_axReceived.size() - uBefore);
	};
	EXPECT_EQ(Sent(3), 1);
	pxObject->ForceUpdateMessage();
	EXPECT_EQ(Sent(3), 1);
	pxObject->m_fHealth = 0.0f;
	EXPECT_EQ(Sent(3), 3);
	pxObject->m_fHealth = 1.0f;
	const size_t uBefore = m_pxTwin->m_axReceived.size();
	pxObject->SetPhysicalObjectFlags(pxObject->m_uPhysicalObjectFlags | 0x80);
	EXPECT_EQ(m_pxTwin->m_axReceived.size(), uBefore + 1) << "a change of 0x80 sends at once";
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
	EXPECT_EQ(Sent(3), 3);

	// The pool exhausted: nothing sent, and the static body tries again at the next request.
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, false);
	std::vector<Kelvo_Message*> apxTaken;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxTaken.push_back(pxMsg);
	EXPECT_EQ(Sent(1), 0);
	for (Kelvo_Message* pxMsg : apxTaken)
		Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_EQ(Sent(2), 1);
}

// The client update's payload: the body's place with the orientation as computed, the skin or else
// the shape file, the animation flags only with an animation.
TEST_F(Kelvo_PhysicsObject, TheClientUpdateCarriesTheObjectsState)
{
	Kelvo_ServerEntity_PhysicsObject* pxObject = Make();
	pxObject->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
	pxObject->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
	pxObject->m_pxDynamicObject->TeleportTo(Kelvo_Vector_3(1, 2, 3));
	pxObject->m_fHealth = 7.5f;
	pxObject->m_uFileID = 0x111;
	pxObject->m_iAnimFlags = 6;
	pxObject->m_fAnimTimer = 0.5f;
	pxObject->m_fAnimEndTime = 2.0f;
	pxObject->m_uParentMarkerHashID = 0x42;
	pxObject->m_sTextureAnimationSpeed = -5;
	pxObject->m_ucTextureAnimationSequence = 9;
	pxObject->MakeClientUpdateMessage();
	pxObject->m_uSkinID = 0x222;
	pxObject->m_uAnimID = 0x333;
	pxObject->MakeClientUpdateMessage();
	ASSERT_EQ(m_pxTwin->m_axReceived.size(), 2u);
	const Kelvo_PhysicalObjectTest_Received& rxFirst = m_pxTwin->m_axReceived[0];
	EXPECT_EQ(rxFirst.m_usMsgID, 90);
	EXPECT_EQ(rxFirst.m_usClassification, 7);
	EXPECT_EQ(rxFirst.m_aucPayload.size(), 68u);
	const auto& rxUpdate = rxFirst.As<Kelvo_MsgData_PhysicsObject_ClientUpdate>();
	EXPECT_EQ(rxUpdate.m_xPosition.Get(), Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(rxUpdate.m_xOrientation.Get(), Kelvo_Quat(0, 0, 0, 1));
	EXPECT_EQ(f32(rxUpdate.m_fHealth), 7.5f);
	EXPECT_EQ(u32(rxUpdate.m_uShapeFileID), 0x111u);
	EXPECT_EQ(s32(rxUpdate.m_iAnimFlags), 0) << "no animation";
	EXPECT_EQ(f32(rxUpdate.m_fAnimTimer), 0.5f);
	EXPECT_EQ(f32(rxUpdate.m_fAnimEndTime), 2.0f);
	EXPECT_EQ(u32(rxUpdate.m_uPhysicalObjectFlags), 0x1u);
	EXPECT_EQ(u32(rxUpdate.m_uParentGuid), 999u);
	EXPECT_EQ(u32(rxUpdate.m_uParentMarkerHashID), 0x42u);
	EXPECT_EQ(s16(rxUpdate.m_sTextureAnimSpeed), -5);
	EXPECT_EQ(rxUpdate.m_ucTextureAnimSequence, 9);
	EXPECT_EQ(rxUpdate.m_ucPadding, 0);
	const auto& rxSecond = m_pxTwin->m_axReceived[1].As<Kelvo_MsgData_PhysicsObject_ClientUpdate>();
	EXPECT_EQ(u32(rxSecond.m_uShapeFileID), 0x222u);
	EXPECT_EQ(u32(rxSecond.m_uAnimID), 0x333u);
	EXPECT_EQ(s32(rxSecond.m_iAnimFlags), 6);
}
