#pragma once
// Physical objects over the real message layer (server and client on one machine) and real physics
// handles: a plain physical object of a test class, a physics object of a test class made as the
// game's class makes it (its block, then the physical object's version-16 record; messages and updates
// passed on to the physical object), its client twin made the same way, and a client twin that keeps
// every message it receives. The entity reset at the end of each test deletes the objects, then the
// physics world, the shapes, the skins and the destroyed sounds asked for are emptied.
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

// A message as a client twin received it.
struct Kelvo_PhysicalObjectTest_Received
{
	u16 m_usMsgID;
	u16 m_usClassification;
	u32 m_uFrom;
	bool m_bGuaranteed;
	f32 m_fSentTime;
	std::vector<u8> m_aucPayload;

	template <class T> const T& As() const
	{
		EXPECT_GE(m_aucPayload.size(), sizeof(T)) << "message " << m_usMsgID;
		return *reinterpret_cast<const T*>(m_aucPayload.data());
	}
};

class Kelvo_PhysicalObjectTest_Twin : public Kelvo_Entity_Client
{
public:
	Kelvo_PhysicalObjectTest_Twin(u32 uGuid, u16 usClassification) : Kelvo_Entity_Client(uGuid)
	{
		Classification = usClassification;
	}
	// Takes the pending client GUID.
	explicit Kelvo_PhysicalObjectTest_Twin(u16 usClassification) { Classification = usClassification; }
	// The game's way of making a twin from its server's first message.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxTwin = new Kelvo_PhysicalObjectTest_Twin(pxMsg->GetEntityClassification());
		pxTwin->HandleMessage(pxMsg);
		return pxTwin;
	}
	int Count(u16 usMsgID) const
	{
		int iCount = 0;
		for (const Kelvo_PhysicalObjectTest_Received& rxReceived : m_axReceived)
			iCount += rxReceived.m_usMsgID == usMsgID;
		return iCount;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
		m_axReceived.push_back({pxMsg->GetMsgID(), pxMsg->GetEntityClassification(), pxMsg->From, pxMsg->IsGuaranteed(),
								pxMsg->SentTime, std::vector<u8>(pucData, pucData + pxMsg->GetDataSize())});
		Kelvo_Entity::HandleMessage(pxMsg);
		return true;
	}
	std::vector<u16> IDs() const
	{
		std::vector<u16> ausIDs;
		for (const Kelvo_PhysicalObjectTest_Received& rxReceived : m_axReceived)
			ausIDs.push_back(rxReceived.m_usMsgID);
		return ausIDs;
	}
	const Kelvo_PhysicalObjectTest_Received& Last() const { return m_axReceived.back(); }

	std::vector<Kelvo_PhysicalObjectTest_Received> m_axReceived;
};

class Kelvo_PhysicalObjectTest_Object : public Kelvo_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8034;

	explicit Kelvo_PhysicalObjectTest_Object(int iBBIndex = 0) : Kelvo_ServerEntity_PhysicalObject(iBBIndex)
	{
		Classification = CLASSIFICATION;
	}
	// A body of the kind with a unit cube's volume at the position.
	Kelvo_Physics_Object* GiveBody(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Vector_3& xPosition = {0, 0, 0})
	{
		m_pxDynamicObject = Kelvo_Physics_Object::Create(eType);
		m_pxDynamicObject->SetCollisionObject(&s_xCube);
		m_pxDynamicObject->TeleportTo(xPosition);
		return m_pxDynamicObject;
	}
	void ForceUpdateMessage() override { ++m_iForced; }
	void MakeClientUpdateMessage() override { ++m_iClientUpdates; }
	void HandleHideForCutscene(bool bHide) override { m_abHidden.push_back(bHide); }

	int m_iForced = 0;
	int m_iClientUpdates = 0;
	std::vector<bool> m_abHidden;

	inline static const Kelvo_Collision_Box s_xCube{-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};
};

// The game's kind of physics object: the physics block, then the physical object's record; the
// physical object's messages and update.
class Kelvo_PhysicalObjectTest_PhysicsObject : public Kelvo_ServerEntity_PhysicsObject
{
public:
	explicit Kelvo_PhysicalObjectTest_PhysicsObject(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1)
	{
	}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxObject = new Kelvo_PhysicalObjectTest_PhysicsObject(rxData.GetGuid());
		pxObject->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxObject;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		return Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
	void Update() override { Kelvo_ServerEntity_PhysicalObject::Update(); }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override
	{
		Kelvo_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
		if (rxCursor.Ok())
			Kelvo_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	}
	u32 GetChunkBufferSize() override
	{
		return Kelvo_ServerEntity_PhysicsObject::GetChunkBufferSize() +
			   Kelvo_ServerEntity_PhysicalObject::GetChunkBufferSize();
	}
	void FillInChunkBuffer(char*& rpcCursor) override
	{
		Kelvo_ServerEntity_PhysicsObject::FillInChunkBuffer(rpcCursor);
		Kelvo_ServerEntity_PhysicalObject::FillInChunkBuffer(rpcCursor);
	}
};

// The game's kind of client physics object: made from its server's first client update and placed;
// messages other than the update passed on to the client physical object.
class Kelvo_PhysicalObjectTest_ClientPhysicsObject : public Kelvo_ClientEntity_PhysicsObject
{
public:
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxTwin = new Kelvo_PhysicalObjectTest_ClientPhysicsObject;
		pxTwin->HandleMessage(pxMsg);
		pxTwin->InitialiseShapePositionAndOrientation();
		return pxTwin;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		return Kelvo_ClientEntity_PhysicsObject::HandleMessage(pxMsg) ||
			   Kelvo_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
	}
};

class Kelvo_PhysicalObjectTest : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		Kelvo_Physics_System::Reset();
		// The models pose their bones as a camera that sees everything draws them.
		m_bSavedNoCulling = Kelvo_Hierarchy_System::s_bNoCulling;
		m_bSavedCameraActive = Kelvo_Camera::s_axCameraStorage[0].m_bIsActive;
		Kelvo_Hierarchy_System::s_bNoCulling = true;
		Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = true;
	}
	void TearDown() override
	{
		Kelvo_Hierarchy_System::s_bNoCulling = m_bSavedNoCulling;
		Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = m_bSavedCameraActive;
		Kelvo_EntityTest::TearDown();
		Kelvo_Physics_System::Reset();
		Kelvo_Shape_System::Reset();
		Kelvo_Animation_System::s_xHandler.ReleaseAll();
		Kelvo_ShapeSound_System::Reset();
	}

	bool m_bSavedNoCulling = false;
	bool m_bSavedCameraActive = false;

	// A skin of the name in the animation store; its name hash.
	static u32 AddSkin(const char* szName)
	{
		Kelvo_Hierarchy_Skin* pxSkin = nullptr;
		Kelvo_Animation_System::s_xHandler.NewSkin(szName, pxSkin);
		EXPECT_NE(pxSkin, nullptr);
		return Kelvo_GetHashID(szName);
	}

	// The same with three bones at the model's origin, in a chain, and markers on bone 2 of each hash.
	static u32 AddRiggedSkin(const char* szName, const std::vector<u32>& auMarkers)
	{
		Kelvo_Hierarchy_Skin* pxSkin = nullptr;
		Kelvo_Animation_System::s_xHandler.NewSkin(szName, pxSkin);
		if (!pxSkin)
		{
			ADD_FAILURE() << szName;
			return 0;
		}
		pxSkin->NumberOfBones = 3;
		pxSkin->ParentBone = new s32[3]{-1, 0, 1};
		pxSkin->BoneRestPose = new Kelvo_Hierarchy_Bone_RestFrame[3];
		pxSkin->BoneRestPosition = new Kelvo_Vector_3[3];
		pxSkin->BoneRestOrientation = new Kelvo_Matrix_3x3[3];
		for (s32 i = 0; i < 3; ++i)
			pxSkin->BoneRestPose[i] = {Kelvo_Vector_3(0, 0, 0), Kelvo_Quat(0, 0, 0, 1)};
		pxSkin->CalculateRestPose();
		pxSkin->NumberOfMarkerPoints = s32(auMarkers.size());
		pxSkin->MarkerPoint = new Kelvo_Hierarchy_Marker_Point[auMarkers.size()];
		for (size_t i = 0; i < auMarkers.size(); ++i)
		{
			pxSkin->MarkerPoint[i].Position = Kelvo_Vector_3(0, 0, 0);
			pxSkin->MarkerPoint[i].Matrix = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
			pxSkin->MarkerPoint[i].BoneIndex = 2;
			pxSkin->MarkerPoint[i].uNameHash = auMarkers[i];
		}
		return Kelvo_GetHashID(szName);
	}

	static Kelvo_PhysicalObjectTest_Object* MakeObject() { return new Kelvo_PhysicalObjectTest_Object; }
	static Kelvo_PhysicalObjectTest_Twin* MakeTwin(const Kelvo_Entity& rxServer)
	{
		return new Kelvo_PhysicalObjectTest_Twin(rxServer.GetGuid(), rxServer.GetClassification());
	}
	template <class T> static std::vector<u8> Payload(const T& rxRecord)
	{
		const u8* pucBytes = reinterpret_cast<const u8*>(&rxRecord);
		return std::vector<u8>(pucBytes, pucBytes + sizeof(T));
	}
};
