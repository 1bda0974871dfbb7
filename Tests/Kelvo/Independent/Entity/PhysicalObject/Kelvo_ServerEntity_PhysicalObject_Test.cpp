// The server physical object: its start, registry and accessors, the messages it answers and sends,
// its flags' reactions, parent links, line of sight, teleports and the quaternion conversions.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef std::vector<u16> IDs;
typedef Kelvo_Vector_3 V;

class Kelvo_PhysicalObject : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		m_pxObject = MakeObject();
		m_pxTwin = MakeTwin(*m_pxObject);
	}

	Kelvo_PhysicalObjectTest_Object* m_pxObject = nullptr;
	Kelvo_PhysicalObjectTest_Twin* m_pxTwin = nullptr;
};

Kelvo_MsgData_PhysicalObject_TextureAnimation TextureAnimation(u32 uMask, u32 uSequence, f32 fSpeed)
{
	Kelvo_MsgData_PhysicalObject_TextureAnimation xData;
	xData.m_uMask = uMask;
	xData.m_uSequence = uSequence;
	xData.m_fSpeed = fSpeed;
	return xData;
}

Kelvo_Matrix_3x3 QuarterTurnAboutY_ServerEntityPhysicalObject()
{
	return Kelvo_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
}
} // namespace

TEST_F(Kelvo_PhysicalObject, StartsWithItsInitialValuesFiledAndWithoutABody)
{
	const PO& rx = *m_pxObject;
	EXPECT_EQ(rx.m_fHealth, 0.0f);
	EXPECT_EQ(rx.m_iAnimFlags, 1);
	EXPECT_EQ(rx.m_fAnimEndTime, 1.0f);
	EXPECT_EQ(rx.m_fAnimTimer, 0.0f);
	EXPECT_EQ(rx.m_sTextureAnimationSpeed, 100);
	EXPECT_EQ(rx.m_uParentGuid, 999u);
	EXPECT_EQ(rx.m_ePhysicsTypeBeforeAttach, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(rx.m_uPhysicalObjectFlags, 0u);
	EXPECT_EQ(rx.m_iBBIndex, 0);
	EXPECT_EQ(rx.m_pxDynamicObject, nullptr);
	EXPECT_EQ(rx.GetPosition(), V(0, 0, 0));
	const Kelvo_Matrix_3x3& rxOrientation = rx.GetOrientation();
	EXPECT_TRUE(rxOrientation.e11 == 1 && rxOrientation.e22 == 1 && rxOrientation.e33 == 1 && rxOrientation.e12 == 0 &&
				rxOrientation.e23 == 0 && rxOrientation.e31 == 0);
	EXPECT_EQ(rx.GetImpulse(), V(0, 0, 0));
	EXPECT_GE(rx.GetGuid(), Kelvo_Entity_System::FIRST_GAME_CREATED_GUID) << "a new GUID was drawn";

	// Registry: found by GUID, but not for 999 nor once marked destroyed.
	EXPECT_EQ(PO::FindEntity(rx.GetGuid()), m_pxObject);
	EXPECT_EQ(PO::FindEntity(999), nullptr);
	EXPECT_EQ(PO::s_xList.GetHashSize(), 32u);
	EXPECT_EQ(Kelvo_ServerEntity_Actor::s_xList.GetHashSize(), 4u);
	EXPECT_EQ(Kelvo_ServerEntity_Actor::s_xList.Find(rx.GetGuid()), nullptr) << "no engine class files itself there";
	m_pxObject->SetAsDestroyed();
	EXPECT_EQ(PO::FindEntity(rx.GetGuid()), nullptr);

	// The setters without a body do nothing.
	m_pxObject->SetPosition(V(1, 2, 3));
	m_pxObject->SetLinVelocity(V(1, 0, 0));
	m_pxObject->SetLinImpulse(V(1, 0, 0));
	m_pxObject->ResetCollisionObject();
	EXPECT_EQ(rx.GetPosition(), V(0, 0, 0));
}

// The accessors go to the body: its place, and a change of velocity that ignores its mass.
TEST_F(Kelvo_PhysicalObject, AccessorsGoToTheBody)
{
	Kelvo_Physics_Object* pxBody = m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(1, 2, 3));
	pxBody->SetInvMass(0.25f);
	EXPECT_EQ(m_pxObject->GetPosition(), V(1, 2, 3));
	m_pxObject->SetOrientation(QuarterTurnAboutY_ServerEntityPhysicalObject());
	EXPECT_NEAR(m_pxObject->GetOrientation().e13, 1.0f, 1e-6f);
	m_pxObject->SetLinImpulse(V(2, 0, 0));
	Kelvo_Vector_3 xLinear, xAngular;
	pxBody->GetVelocities(xLinear, xAngular);
	EXPECT_NEAR(xLinear.x, 2.0f, 1e-5f);
	m_pxObject->SetLinVelocity(V(0, 0, 4));
	pxBody->GetVelocities(xLinear, xAngular);
	EXPECT_NEAR(xLinear.z, 4.0f, 1e-5f);
	m_pxObject->InitialisePosition(V(5, 0, 0));
	EXPECT_EQ(m_pxObject->GetPosition(), V(5, 0, 0));
}

// Each message's effect on the object and what it sends to the twins.
TEST_F(Kelvo_PhysicalObject, MessagesChangeTheObjectAndTellTheTwins)
{
	m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	m_pxObject->m_uAnimFileID = 0x77;
	m_pxObject->m_fAnimTimer = 3.0f;

	Kelvo_Message_PhysicalObject_ChangeAnimation xAnim;
	xAnim.m_uAnimID = 0x1234;
	xAnim.m_uAnimFileID = 0x99;
	xAnim.m_iFlags = 4;
	xAnim.m_fTweenDuration = 0.25f;
	xAnim.m_fStartTime = 0.5f;
	xAnim.m_fEndTime = 2.5f;
	EXPECT_TRUE(Deliver(*m_pxObject, 8, Payload(xAnim)));
	EXPECT_EQ(m_pxObject->m_uAnimID, 0x1234u);
	EXPECT_EQ(m_pxObject->m_iAnimFlags, 4);
	EXPECT_EQ(m_pxObject->m_fAnimTimer, 0.0f);
	EXPECT_EQ(m_pxObject->m_fAnimEndTime, 2.5f);
	EXPECT_EQ(m_pxObject->m_uAnimFileID, 0x77u) << "the animation file stays";
	ASSERT_EQ(m_pxTwin->IDs(), IDs{8});
	EXPECT_EQ(m_pxTwin->Last().m_aucPayload, Payload(xAnim)) << "all six fields passed on";
	EXPECT_EQ(m_pxTwin->Last().m_usClassification, 0);

	// Texture animation: the sequence and the speed in hundredths, rounded half away from zero and
	// kept within 16 bits; each only when its mask bit is set; then forwarded.
	const struct
	{
		u32 m_uMask;
		f32 m_fSpeed;
		u8 m_ucSequence;
		s16 m_sSpeed;
	} axTexture[] = {
		{0xC0000000u, 0.125f, 7, 13},
		{0x40000000u, -0.125f, 7, -13},
		{0x80000000u, 9.0f, 0x34, -13},
		{0x40000000u, 400.0f, 0x34, 32767},
		{0x40000000u, -1e9f, 0x34, -32768},
		{0x40000000u, NAN, 0x34, -32768},
		{0x00000000u, 1.0f, 0x34, -32768},
	};
	u32 uSequence = 7;
	for (const auto& rxCase : axTexture)
	{
		EXPECT_TRUE(Deliver(*m_pxObject, 26, Payload(TextureAnimation(rxCase.m_uMask, uSequence, rxCase.m_fSpeed))));
		EXPECT_EQ(m_pxObject->m_ucTextureAnimationSequence, rxCase.m_ucSequence) << rxCase.m_fSpeed;
		EXPECT_EQ(m_pxObject->m_sTextureAnimationSpeed, rxCase.m_sSpeed) << rxCase.m_fSpeed;
		EXPECT_EQ(m_pxTwin->Last().m_usMsgID, 26);
		EXPECT_EQ(m_pxTwin->Last().m_uFrom, m_pxObject->GetGuid());
		EXPECT_FALSE(m_pxTwin->Last().m_bGuaranteed);
		uSequence = 0x1234;
	}

	// Hide and show change flag 0x40 and are forwarded; collisions on and off change 0x4.
	m_pxTwin->m_axReceived.clear();
	EXPECT_TRUE(Deliver(*m_pxObject, 27));
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags, 0x40u);
	EXPECT_TRUE(Deliver(*m_pxObject, 30));
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags, 0x44u);
	EXPECT_TRUE(m_pxObject->m_pxDynamicObject->IsIgnore());
	EXPECT_TRUE(Deliver(*m_pxObject, 28));
	EXPECT_TRUE(Deliver(*m_pxObject, 29));
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags, 0u);
	EXPECT_FALSE(m_pxObject->m_pxDynamicObject->IsIgnore());
	EXPECT_EQ(m_pxTwin->IDs(), (IDs{27, 28}));

	// Destructible from bit 0 of the byte; the cutscene hiding goes to the class.
	EXPECT_TRUE(Deliver(*m_pxObject, 38, {0x03}));
	EXPECT_EQ(m_pxObject->m_uFlags, PO::kuIsDestructible);
	EXPECT_TRUE(Deliver(*m_pxObject, 38, {0x02}));
	EXPECT_EQ(m_pxObject->m_uFlags, 0u);
	EXPECT_TRUE(Deliver(*m_pxObject, 102, {5}));
	EXPECT_TRUE(Deliver(*m_pxObject, 102, {0}));
	EXPECT_EQ(m_pxObject->m_abHidden, (std::vector<bool>{true, false}));

	// A message this class does not handle goes to the server entity's base.
	EXPECT_FALSE(Deliver(*m_pxObject, 134));
	EXPECT_EQ(m_pxTwin->IDs(), (IDs{27, 28}));
}

// A dialogue line goes to the client machines' own handler (which speaks it), not to the twins;
// destruction fires the destruction event and tells the twins once, guaranteed.
TEST_F(Kelvo_PhysicalObject, DialogueLinesPassTheTwinsAndMessage2Destroys)
{
	const int iLive = LiveMessages();
	EXPECT_TRUE(Deliver(*m_pxObject, 75, {1, 2, 3}));
	EXPECT_TRUE(m_pxTwin->IDs().empty());
	EXPECT_EQ(LiveMessages(), iLive);

	EXPECT_TRUE(Deliver(*m_pxObject, 2));
	EXPECT_TRUE(m_pxObject->IsReadyToBeDestroyed());
	ASSERT_EQ(m_pxTwin->IDs(), IDs{2});
	EXPECT_TRUE(m_pxTwin->Last().m_bGuaranteed);
}

// A payload shorter than its record counts as none: the message changes nothing, sends nothing and
// is answered as handled.
TEST_F(Kelvo_PhysicalObject, ShortPayloadsChangeNothing)
{
	m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(1, 1, 1));
	const struct
	{
		u16 m_usID;
		u32 m_uSize;
	} axCases[] = {{8, 24}, {26, 12}, {38, 1}, {102, 1}, {129, 8}, {130, 8}, {131, 36}, {132, 24}, {135, 28}};
	for (const auto& rxCase : axCases)
	{
		for (u32 uSize : {0u, rxCase.m_uSize - 1})
		{
			EXPECT_TRUE(Deliver(*m_pxObject, rxCase.m_usID, std::vector<u8>(uSize, 0xFF))) << rxCase.m_usID;
			EXPECT_EQ(m_pxObject->m_uAnimID, 0u);
			EXPECT_EQ(m_pxObject->m_sTextureAnimationSpeed, 100);
			EXPECT_EQ(m_pxObject->m_uFlags, 0u);
			EXPECT_TRUE(m_pxObject->m_abHidden.empty());
			EXPECT_EQ(m_pxObject->m_uParentGuid, 999u);
			EXPECT_EQ(m_pxObject->GetPosition(), V(1, 1, 1));
		}
	}
	EXPECT_TRUE(m_pxTwin->IDs().empty());
}

// Flag 0x4 ignores the body; clearing it lets the body collide again unless flag 0x10 or the shape
// says it collides with nothing. A change of 0x80 pushes a client update at once. 0x400 follows the
// skin whatever is asked.
TEST_F(Kelvo_PhysicalObject, FlagChangesReact)
{
	Kelvo_Shape xNoCollision;
	xNoCollision.m_uFlags = Kelvo_Shape::kuFlagNoCollision;
	Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(0x5A5A, std::move(xNoCollision));
	Kelvo_Physics_Object* pxBody = m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	const struct
	{
		u32 m_uFileID, m_uSkinID, m_uOtherFlags;
		bool m_bIgnoredAfterClearing;
	} axCases[] = {
		{0, 0, 0, false},
		{0, 0, 0x10, true},
		{0x5A5A, 0, 0, true},
		{0x5A5A, 0x77, 0, false}, // with a skin the shape is not looked at
	};
	for (const auto& rxCase : axCases)
	{
		m_pxObject->m_uFileID = rxCase.m_uFileID;
		m_pxObject->m_uSkinID = rxCase.m_uSkinID;
		pxBody->SetIgnore(false);
		m_pxObject->SetPhysicalObjectFlags(0x4 | rxCase.m_uOtherFlags);
		EXPECT_TRUE(pxBody->IsIgnore());
		m_pxObject->SetNoCollisionsFlag(false);
		EXPECT_EQ(pxBody->IsIgnore(), rxCase.m_bIgnoredAfterClearing) << rxCase.m_uFileID << " " << rxCase.m_uOtherFlags;
		EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags & 0x400, rxCase.m_uSkinID ? 0x400u : 0u);
		m_pxObject->SetPhysicalObjectFlags(0);
	}
	m_pxObject->m_uSkinID = 0;
	m_pxObject->SetPhysicalObjectFlags(0x400);
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags, 0u);

	EXPECT_EQ(m_pxObject->m_iClientUpdates, 0);
	m_pxObject->SetPhysicalObjectFlags(0x80);
	m_pxObject->SetPhysicalObjectFlags(0x81);
	EXPECT_EQ(m_pxObject->m_iForced, 1);
	EXPECT_EQ(m_pxObject->m_iClientUpdates, 1);
	m_pxObject->SetPhysicalObjectFlags(0);
	EXPECT_EQ(m_pxObject->m_iClientUpdates, 2);

	// The named setters go through the same path.
	m_pxObject->SetBlockWaypointLinksFlag(true);
	m_pxObject->SetBlockWaypointExpansionFlag(true);
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags, 0x2200u);
}

// The body's volume comes from the dynamic-extents lookup (the shape without a skin); flags 0x4,
// 0x10, 0x80 and a shape colliding with nothing make it ignored, and nothing here clears that.
TEST_F(Kelvo_PhysicalObject, ResetCollisionObjectTakesTheExtentsAndOnlyEverIgnores)
{
	const Kelvo_Collision_Object* apxBoxes[2];
	for (const u32 uHash : {0x1111u, 0x2222u})
	{
		Kelvo_Shape xShape;
		xShape.m_uFlags = Kelvo_Shape::kuFlagUseDynamicsBox | (uHash == 0x2222 ? Kelvo_Shape::kuFlagNoCollision : 0u);
		xShape.m_pxDynamicsCollisionData = new Kelvo_Collision_Box(-1, 1, -2, 0, -1, 1);
		apxBoxes[uHash == 0x2222] = xShape.m_pxDynamicsCollisionData;
		Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(uHash, std::move(xShape));
	}
	Kelvo_Physics_Object* pxBody = m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);

	const struct
	{
		u32 m_uFileID, m_uSkinID, m_uFlags;
		const Kelvo_Collision_Object* m_pxExpected;
		bool m_bIgnored;
	} axCases[] = {
		{0x1111, 0, 0, apxBoxes[0], false},
		{0x1111, 0x9999, 0, &Kelvo_Dynamic_Extents::GetDefaultBox(), false},
		{0x2222, 0, 0, apxBoxes[1], true},
		{0x1111, 0, 0x4, apxBoxes[0], true},
		{0x1111, 0, 0x10, apxBoxes[0], true},
		{0x1111, 0, 0x80, apxBoxes[0], true},
	};
	for (const auto& rxCase : axCases)
	{
		pxBody->SetIgnore(false);
		m_pxObject->m_uFileID = rxCase.m_uFileID;
		m_pxObject->m_uSkinID = rxCase.m_uSkinID;
		m_pxObject->m_uPhysicalObjectFlags = rxCase.m_uFlags;
		m_pxObject->ResetCollisionObject();
		EXPECT_EQ(pxBody->m_pxCollisionObject, rxCase.m_pxExpected) << rxCase.m_uFileID << " " << rxCase.m_uFlags;
		EXPECT_EQ(pxBody->IsIgnore(), rxCase.m_bIgnored) << rxCase.m_uFileID << " " << rxCase.m_uFlags;
	}
	pxBody->SetIgnore(true);
	m_pxObject->m_uPhysicalObjectFlags = 0;
	m_pxObject->SetBBIndex(3);
	EXPECT_EQ(m_pxObject->m_iBBIndex, 3);
	EXPECT_TRUE(pxBody->IsIgnore()) << "never cleared here";
}

// A link without physics: the body is ignored and follows the parent's position (orientation not),
// even a parent marked destroyed. A second link and an unlink while unlinked answer false and send
// nothing.
TEST_F(Kelvo_PhysicalObject, LinksWithoutPhysicsFollowTheParent)
{
	Kelvo_PhysicalObjectTest_Object* pxParent = MakeObject();
	pxParent->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(4, 5, 6));
	Kelvo_Physics_Object* pxBody = m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);

	EXPECT_FALSE(m_pxObject->UnlinkFromParent());
	EXPECT_TRUE(m_pxObject->LinkToParent(pxParent->GetGuid(), 0xABCD, false));
	EXPECT_FALSE(m_pxObject->LinkToParent(pxParent->GetGuid(), 0x1, true));
	ASSERT_EQ(m_pxTwin->IDs(), IDs{129});
	const auto& rxLink = m_pxTwin->Last().As<Kelvo_MsgData_PhysicalObject_LinkToMarker>();
	EXPECT_EQ(u32(rxLink.m_uParentGuid), pxParent->GetGuid());
	EXPECT_EQ(u32(rxLink.m_uMarkerHashID), 0xABCDu);
	EXPECT_TRUE(m_pxTwin->Last().m_bGuaranteed);
	EXPECT_EQ(m_pxObject->m_uParentGuid, pxParent->GetGuid());
	EXPECT_EQ(m_pxObject->m_uParentMarkerHashID, 0xABCDu);
	EXPECT_TRUE(pxBody->IsIgnore());
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags & PO::kuFlagLinkedWithPhysics, 0u);

	pxParent->SetOrientation(QuarterTurnAboutY_ServerEntityPhysicalObject());
	pxParent->SetAsDestroyed();
	m_pxObject->Update();
	EXPECT_EQ(m_pxObject->GetPosition(), V(4, 5, 6));
	EXPECT_NEAR(m_pxObject->GetOrientation().e11, 1.0f, 1e-6f) << "the orientation is not followed";

	EXPECT_TRUE(m_pxObject->UnlinkFromParent());
	EXPECT_FALSE(m_pxObject->UnlinkFromParent());
	EXPECT_EQ(m_pxTwin->IDs(), (IDs{129, 133}));
	EXPECT_TRUE(m_pxTwin->Last().m_aucPayload.empty());
	EXPECT_EQ(m_pxObject->m_uParentGuid, 999u);
	EXPECT_EQ(m_pxObject->m_uParentMarkerHashID, 0u);
	EXPECT_FALSE(pxBody->IsIgnore());
}

// A link with physics makes the body externally controlled, ignoring the parent's body; the unlink
// restores the former kind. The bone links ignore the body and send their payloads.
TEST_F(Kelvo_PhysicalObject, LinksWithPhysicsAndToBones)
{
	Kelvo_PhysicalObjectTest_Object* pxParent = MakeObject();
	Kelvo_Physics_Object* pxParentBody = pxParent->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	Kelvo_Physics_Object* pxBody = m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	ASSERT_TRUE(Deliver(*m_pxObject, 130, Payload(Kelvo_MsgData_PhysicalObject_LinkToMarker{{pxParent->GetGuid()}, {7}})));
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_EQ(pxBody->m_pxRigidBodyInstance->GetHandleToIgnore(), pxParentBody->m_iRigidBodyHandle);
	EXPECT_EQ(m_pxObject->m_ePhysicsTypeBeforeAttach, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_NE(m_pxObject->m_uPhysicalObjectFlags & PO::kuFlagLinkedWithPhysics, 0u);
	EXPECT_TRUE(Deliver(*m_pxObject, 133));
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxBody->m_pxRigidBodyInstance->GetHandleToIgnore(), -1);
	EXPECT_FALSE(pxBody->IsIgnore());
	EXPECT_EQ(m_pxObject->m_uPhysicalObjectFlags & PO::kuFlagLinkedWithPhysics, 0u);

	Kelvo_MsgData_PhysicalObject_LinkToBone xBone;
	xBone.m_uParentGuid = pxParent->GetGuid();
	xBone.m_uBoneID = 4;
	xBone.m_xOffset.Set(V(0.5f, 0, 0));
	xBone.m_xRotation.Set(Kelvo_Quat(0, 0, 0, 1));
	EXPECT_TRUE(Deliver(*m_pxObject, 131, Payload(xBone)));
	EXPECT_TRUE(pxBody->IsIgnore());
	EXPECT_EQ(m_pxObject->m_uParentMarkerHashID, 0u) << "the marker is not changed";
	EXPECT_EQ(m_pxTwin->Last().m_aucPayload, Payload(xBone));
	EXPECT_TRUE(Deliver(*m_pxObject, 133));

	Kelvo_MsgData_PhysicalObject_LinkSticky xSticky;
	xSticky.m_uParentGuid = pxParent->GetGuid();
	xSticky.m_uMarkerHashID = 9;
	xSticky.m_uBoneID = 2;
	xSticky.m_xOffset.Set(V(0, -1, 0));
	EXPECT_TRUE(Deliver(*m_pxObject, 132, Payload(xSticky)));
	EXPECT_TRUE(pxBody->IsIgnore());
	EXPECT_EQ(m_pxTwin->Last().m_aucPayload, Payload(xSticky));
	EXPECT_EQ(m_pxTwin->IDs(), (IDs{130, 133, 131, 133, 132}));
}

// Without a message record nothing changes and the link answers false.
TEST_F(Kelvo_PhysicalObject, LinksNeedAMessage)
{
	std::vector<Kelvo_Message*> apxTaken;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxTaken.push_back(pxMsg);
	m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_FALSE(m_pxObject->LinkToParent(1234, 1, false));
	EXPECT_EQ(m_pxObject->m_uParentGuid, 999u);
	EXPECT_FALSE(m_pxObject->m_pxDynamicObject->IsIgnore());
	m_pxObject->ChangeAnim(5, 0, 2, 0, 0, 3.0f);
	EXPECT_EQ(m_pxObject->m_uAnimID, 5u) << "the state changes even when nothing can be sent";
	for (Kelvo_Message* pxMsg : apxTaken)
		Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_TRUE(m_pxTwin->IDs().empty());
}

// The ray hits the body's volume and names the object, unless it ignores the object, flags 0x10 or
// 0x1000 are set, or there is no body or volume.
TEST_F(Kelvo_PhysicalObject, LineOfSightAgainstTheBodysVolume)
{
	auto Test = [&](u32 uIgnore) {
		Kelvo_LOS_InputData xInput;
		xInput.Initialise(V(0, -10, 0), V(0, 1, 0), uIgnore, 100.0f);
		Kelvo_LOS_OutputData xOutput;
		xOutput.Reset(100.0f);
		const bool bHit = m_pxObject->LOSTest(&xInput, &xOutput);
		EXPECT_EQ(bHit, xOutput.m_uHitEntity == m_pxObject->GetGuid());
		return bHit ? xOutput.m_fDistanceToIntersection : -1.0f;
	};
	EXPECT_EQ(Test(999), -1.0f) << "no body";
	Kelvo_Physics_Object* pxBody = m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(0, 0, 0));
	EXPECT_NEAR(Test(999), 9.5f, 1e-4f);
	EXPECT_EQ(Test(m_pxObject->GetGuid()), -1.0f);
	for (u32 uFlags : {0x10u, 0x1000u})
	{
		m_pxObject->m_uPhysicalObjectFlags = uFlags;
		EXPECT_EQ(Test(999), -1.0f) << uFlags;
	}
	m_pxObject->m_uPhysicalObjectFlags = 0;
	pxBody->SetCollisionObject(nullptr);
	EXPECT_EQ(Test(999), -1.0f) << "no volume";
}

// A teleport moves the body and, when asked, tells the twins the position and the orientation as
// computed (not normalised), guaranteed; message 135 asks. Death fires the destruction event.
TEST_F(Kelvo_PhysicalObject, TeleportsAndMessage135)
{
	m_pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	m_pxObject->TeleportTo(V(1, 2, 3), QuarterTurnAboutY_ServerEntityPhysicalObject(), false);
	EXPECT_EQ(m_pxObject->GetPosition(), V(1, 2, 3));
	EXPECT_NEAR(m_pxObject->GetOrientation().e13, 1.0f, 1e-6f);
	EXPECT_TRUE(m_pxTwin->IDs().empty());

	const Kelvo_Matrix_3x3 xScaled(2.0f, 0, 0, 0, 2.0f, 0, 0, 0, 2.0f); // trace 6: s = sqrt(7), w = s/2
	m_pxObject->TeleportTo(V(4, 5, 6), xScaled, true);
	ASSERT_EQ(m_pxTwin->IDs(), IDs{135});
	const auto& rxSent = m_pxTwin->Last().As<Kelvo_MsgData_PhysicalObject_Teleport>();
	EXPECT_EQ(rxSent.m_xPosition.Get(), V(4, 5, 6));
	EXPECT_FLOAT_EQ(rxSent.m_xOrientation.w, std::sqrt(7.0f) / 2.0f);
	EXPECT_TRUE(m_pxTwin->Last().m_bGuaranteed);

	Kelvo_MsgData_PhysicalObject_Teleport xTeleport;
	xTeleport.m_xPosition.Set(V(-1, -2, -3));
	xTeleport.m_xOrientation.Set(Kelvo_Quat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
	EXPECT_TRUE(Deliver(*m_pxObject, 135, Payload(xTeleport)));
	EXPECT_EQ(m_pxObject->GetPosition(), V(-1, -2, -3));
	EXPECT_NEAR(m_pxObject->GetOrientation().e13, 1.0f, 1e-6f);
	EXPECT_EQ(m_pxTwin->IDs(), (IDs{135, 135}));

	m_pxObject->m_fHealth = 5.0f;
	m_pxObject->MakeDead();
	EXPECT_EQ(m_pxObject->m_fHealth, 0.0f);
}

// ChangeAnim and HideForCutscene tell the twins: message 8 of classification 0, message 102 with
// the byte, not guaranteed, then the class reacts.
TEST_F(Kelvo_PhysicalObject, ChangeAnimAndHideForCutsceneTellTheTwins)
{
	m_pxObject->ChangeAnim(0x10, 0x20, 3, 0.1f, 0.2f, 0.3f);
	ASSERT_EQ(m_pxTwin->IDs(), IDs{8});
	const auto& rxAnim = m_pxTwin->Last().As<Kelvo_Message_PhysicalObject_ChangeAnimation>();
	EXPECT_EQ(u32(rxAnim.m_uAnimFileID), 0x20u);
	EXPECT_EQ(f32(rxAnim.m_fEndTime), 0.3f);
	EXPECT_EQ(m_pxObject->m_uAnimFileID, 0u);

	m_pxObject->HideForCutscene(true);
	EXPECT_EQ(m_pxTwin->IDs(), (IDs{8, 102}));
	EXPECT_EQ(m_pxTwin->Last().m_aucPayload, std::vector<u8>{1});
	EXPECT_FALSE(m_pxTwin->Last().m_bGuaranteed);
	EXPECT_EQ(m_pxObject->m_abHidden, std::vector<bool>{true});
}

// The animation timer runs on game time while there is an animation.
TEST_F(Kelvo_PhysicalObject, TheAnimationTimerRunsOnGameTime)
{
	Kelvo_Timers::s_fGameTime = 0.25f;
	m_pxObject->Update();
	EXPECT_EQ(m_pxObject->m_fAnimTimer, 0.0f);
	m_pxObject->m_uAnimID = 1;
	m_pxObject->Update();
	m_pxObject->Update();
	EXPECT_EQ(m_pxObject->m_fAnimTimer, 0.5f);
	Kelvo_Timers::s_fGameTime = 0.0f;
}

// The trace method in each of its branches gives the quaternion whose matrix is the one given.
TEST(Kelvo_PhysicalObjectQuaternions, TheTraceMethodInvertsTheMatrixFormula)
{
	const Kelvo_Quat axQuats[] = {
		{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
		{0.5f, 0.5f, 0.5f, 0.5f}, {0.8f, -0.2f, 0.4f, 0.4f},
	};
	for (Kelvo_Quat xQuat : axQuats)
	{
		xQuat.Normalise();
		const Kelvo_Quat xBack = PO::QuatFromMatrix(PO::MatrixFromQuat(xQuat));
		const f32 fSign = xBack.Dot(xQuat) < 0.0f ? -1.0f : 1.0f;
		EXPECT_NEAR(xBack.x * fSign, xQuat.x, 1e-5f);
		EXPECT_NEAR(xBack.y * fSign, xQuat.y, 1e-5f);
		EXPECT_NEAR(xBack.z * fSign, xQuat.z, 1e-5f);
		EXPECT_NEAR(xBack.w * fSign, xQuat.w, 1e-5f);
	}
	const Kelvo_Matrix_3x3 xM = PO::MatrixFromQuat(Kelvo_Quat(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
	EXPECT_NEAR(xM.e12, -1.0f, 1e-6f) << "rows (1 - 2(y2 + z2), 2(xy - wz), ...)";
	EXPECT_NEAR(xM.e21, 1.0f, 1e-6f);
}
