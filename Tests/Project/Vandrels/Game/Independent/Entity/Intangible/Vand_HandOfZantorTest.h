#pragma once
// The hand power over the real message layer, physics and a floor: hands at a place, pickable crates
// with a unit cube body, client twins that answer the line of sight for their server objects (the
// candidate search of an in-process game tests the client side), and the helpers to fire events
// into the recording blocks of the physical-object fixture.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_Hand.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_SnapToPoint.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Msg_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_StaticWorld.h"

// A crate: a physics object with a unit cube body of the kind at the place.
template <class Base> class Vand_HandOfZantorTest_Object : public Base
{
public:
	explicit Vand_HandOfZantorTest_Object(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Base(-1)
	{
		this->Classification = 0x8006;
	}
	void GiveBody(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Vector_3& xPosition)
	{
		this->m_pxDynamicObject = Kelvo_Physics_Object::Create(eType);
		this->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
		this->m_pxDynamicObject->TeleportTo(xPosition);
	}
	void SetUpHealth(f32 fHealth)
	{
		this->m_fHealth = fHealth;
		this->m_fInitialHealth = fHealth;
	}
};
typedef Vand_HandOfZantorTest_Object<Vand_ServerEntity_PhysicsObject> Vand_HandOfZantorTest_Crate;
typedef Vand_HandOfZantorTest_Object<Vand_ServerEntity_DestructibleObject> Vand_HandOfZantorTest_Barrel;

// What the client side of a crate answers to a line of sight: a hit on the server object's unit box
// where it is now.
class Vand_HandOfZantorTest_Shadow : public Kelvo_Entity_Renderable
{
public:
	explicit Vand_HandOfZantorTest_Shadow(const Vand_ServerEntity_PhysicsObject& rxObject)
		: Kelvo_Entity_Renderable(rxObject.GetGuid())
	{
		Classification = 0x8006;
	}
	void Render() override {}
	bool LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) override
	{
		// A ray straight down through the box's top face.
		const Vand_ServerEntity_PhysicsObject* pxObject = Vand_ServerEntity_PhysicsObject::FindObject(GetGuid());
		if (!pxObject)
			return false;
		const Kelvo_Vector_3& P = pxObject->GetPosition();
		const Kelvo_Vector_3& O = pxInput->m_xOrigin;
		if (std::abs(O.x - P.x) > 0.5f || std::abs(O.z - P.z) > 0.5f || pxInput->m_xDirection.y <= 0.0f)
			return false;
		const f32 fDistance = (P.y - 0.5f) - O.y;
		if (fDistance < 0.0f || fDistance >= pxOutput->m_fDistanceToIntersection)
			return false;
		pxOutput->m_fDistanceToIntersection = fDistance;
		pxOutput->m_uHitEntity = GetGuid();
		return true;
	}
};

// A hand whose level made it inactive.
class Vand_HandOfZantorTest_Hand : public Vand_ServerEntity_HandOfZantor
{
public:
	using Vand_ServerEntity_HandOfZantor::Vand_ServerEntity_HandOfZantor;
	void SetInactive() { m_bActive = false; }
};

class Vand_HandOfZantorTest : public Vand_ServerPlayerTest
{
public:
	typedef Vand_ServerEntity_HandOfZantor Hand;
	static constexpr u32 kuHand = 4000;
	static constexpr u32 kuWenn = 2000;
	static constexpr u32 kuCrate = 4100;
	static constexpr u32 kuVolume = 4200;

protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		Hand::m_uHoZActiveCount = 0;
		Hand::s_uPlayerLastUsedAPortGuid = 0;
		Tool_PhysicsEnvironmentWriter xWorld;
		xWorld.AddFloor(-30, 30, -30, 30, 0.0f);
		ASSERT_TRUE(m_xWorld.Load(xWorld));
		AddBlocks(8);
	}
	void TearDown() override
	{
		Vand_ServerPlayerTest::TearDown();
		Hand::m_uHoZActiveCount = 0;
		Hand::s_uPlayerLastUsedAPortGuid = 0;
	}

	// A hand entity at the place and the twin that records what it sends its clients.
	Hand* MakeHand(const Kelvo_Vector_3& xPosition = {0, -3, 0}, u32 uGuid = kuHand)
	{
		auto* pxHand = new Hand(uGuid);
		pxHand->m_xPosition = xPosition;
		m_pxHandTwin = new Kelvo_PhysicalObjectTest_Twin(uGuid, Hand::CLASSIFICATION);
		return pxHand;
	}
	// A crate that the hand may or may not take, with a twin that answers the line of sight.
	template <class Object = Vand_HandOfZantorTest_Crate>
	static Object* MakeCrate(const Kelvo_Vector_3& xPosition, bool bPickable = true, u32 uGuid = kuCrate,
							 KELVO_PHYSICS_OBJECT_TYPE eType = KELVO_PHYSICS_OBJECT_DYNAMIC)
	{
		auto* pxCrate = new Object(uGuid);
		pxCrate->GiveBody(eType, xPosition);
		pxCrate->SetCanBePickedUpByHandOfZantor(bPickable);
		new Vand_HandOfZantorTest_Shadow(*pxCrate);
		return pxCrate;
	}
	// The event table's rows (event, block).
	static void SetEvents(Kelvo_Entity_Server& rxEntity, const std::vector<Kelvo_EventAndMessage>& axRows)
	{
		std::vector<u8> aucData;
		const auto Put = [&](u32 uValue, int iBytes) {
			for (int i = iBytes - 1; i >= 0; --i)
				aucData.push_back(u8(uValue >> (8 * i)));
		};
		Put(u32(axRows.size()), 4);
		for (const Kelvo_EventAndMessage& rxRow : axRows)
		{
			Put(rxRow.m_usEventID, 2);
			Put(rxRow.m_usMessageBlockID, 2);
		}
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		rxEntity.ReadEventsFromChunkBuffer(xCursor);
	}
	// Message 0x8008 for the character and camera volume, as the level sends it.
	static bool SendStart(Hand& rxHand, u32 uPlayer = kuWenn, u32 uVolume = 999)
	{
		return Deliver(rxHand, Hand::MSG_START, Words({uPlayer, uVolume}));
	}
	// Message 0x8044 as the client hand sends it.
	static bool SendState(Hand& rxHand, bool bActive, u32 uHolding = 999, u32 uLastAnim = 0,
						  const Kelvo_Vector_3& xDirection = {0, 0, 0}, f32 fYaw = 0.0f,
						  const Kelvo_Vector_3& xPosition = {0, -3, 0})
	{
		Vand_HandOfZantor_ClientToServer_Message xState{};
		xState.m_uLastAnimToFinish = uLastAnim;
		xState.m_xHandDirection.Set(xDirection);
		xState.m_xCamTargetPosition.Set(xPosition);
		xState.m_uObjectHolding = uHolding;
		xState.m_fYRotation = fYaw;
		xState.m_bActive = bActive ? 1 : 0;
		const u8* puc = reinterpret_cast<const u8*>(&xState);
		return Deliver(rxHand, Hand::MSG_CLIENT_STATE, std::vector<u8>(puc, puc + sizeof(xState)));
	}
	static Vand_ServerEntity_HandOfZantor_Hand* DisplayHand() { return Vand_ServerEntity_HandOfZantor_Hand::s_pxTheHand; }
	// The hand updates whose payload the twin received, in order.
	std::vector<Vand_HandOfZantor_ServerToClient_Message> Updates() const
	{
		std::vector<Vand_HandOfZantor_ServerToClient_Message> axUpdates;
		for (const Kelvo_PhysicalObjectTest_Received& rx : m_pxHandTwin->m_axReceived)
			if (rx.m_usMsgID == Hand::MSG_CLIENT_UPDATE)
				axUpdates.push_back(rx.As<Vand_HandOfZantor_ServerToClient_Message>());
		return axUpdates;
	}

	Test_StaticWorld m_xWorld;
	Kelvo_PhysicalObjectTest_Twin* m_pxHandTwin = nullptr;
};
