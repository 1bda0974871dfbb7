// The client physical and physics objects: client updates applied part by part by their server
// times (health, model, place, visibility, texture animation, parent), the messages they follow, the
// three links and the unlink, drawing, line of sight and their level record.
#include "Tests/Support/Test_PrimaryController.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef Kelvo_ClientEntity_PhysicalObject CPO;
typedef Kelvo_Message_PhysicalObject_ClientUpdate Update_ClientEntityPhysicalObject;
typedef Kelvo_Vector_3 V;

constexpr u32 kuClientEntityPhysicalObjectShape = 0x5AA5;
constexpr u32 kuHiddenShape = 0x5BB5;

// A client physical object of a test class that records its deaths and health changes.
class TestClient : public Kelvo_ClientEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8035;

	static TestClient* Make(u32 uGuid)
	{
		Kelvo_Entity_System::NextClientGuid = uGuid;
		return new TestClient;
	}
	void MakeDead() override
	{
		++m_iDeaths;
		Kelvo_ClientEntity_PhysicalObject::MakeDead();
	}
	void HealthChanged(f32 fHealth) override { m_afHealthChanges.push_back(fHealth); }

	int m_iDeaths = 0;
	std::vector<f32> m_afHealthChanges;

private:
	TestClient() { Classification = CLASSIFICATION; }
};

// A client update with a shape, at the origin, unturned, health 1.
Update_ClientEntityPhysicalObject MakeUpdate()
{
	Update_ClientEntityPhysicalObject x;
	std::memset(static_cast<void*>(&x), 0, sizeof(x));
	x.m_xOrientation.Set(Kelvo_Quat(0, 0, 0, 1));
	x.m_fHealth = 1.0f;
	x.m_uShapeFileID = kuClientEntityPhysicalObjectShape;
	x.m_fAnimEndTime = 1.0f;
	x.m_uParentGuid = 999;
	x.m_sTextureAnimSpeed = 100;
	return x;
}

Kelvo_Matrix_3x3 QuarterTurnAboutY() { return Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0); }

bool OnRenderList(const Kelvo_Entity_Renderable& rxEntity)
{
	return Kelvo_Entity_Renderable::s_xRenderableList.FindIf(
			   [&](const Kelvo_Entity_Renderable& rx) { return &rx == &rxEntity; }) != nullptr;
}

class Kelvo_ClientPhysicalObject : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(kuClientEntityPhysicalObjectShape, Kelvo_Shape());
		Kelvo_Shape xHidden;
		xHidden.m_uFlags = Kelvo_Shape::kuFlagHidden;
		Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(kuHiddenShape, std::move(xHidden));
		m_uSkin = AddRiggedSkin("crate", {0xAB, 0xCD, 0x99, 0x55, 0});
		m_pxClient = TestClient::Make(400);
	}
	static Kelvo_Animation_PrimaryWrapper& Wrapper(CPO& rxClient)
	{
		return rxClient.GetShapeInstance().m_pxAnimation->m_xPrimaryWrapper;
	}
	// An update of the skin playing the animation.
	Update_ClientEntityPhysicalObject Skinned(u32 uAnimID = 0x77) const
	{
		Update_ClientEntityPhysicalObject x = MakeUpdate();
		x.m_uShapeFileID = m_uSkin;
		x.m_uAnimID = uAnimID;
		return x;
	}
	// A message to the client, with the payload's bytes, at the server time.
	static bool Deliver(CPO& rxTo, u16 usID, const std::vector<u8>& aucPayload = {}, f32 fSentTime = 0.0f)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, u32(aucPayload.size()), 0, nullptr);
		if (!aucPayload.empty())
			std::memcpy(pxMsg->GetData(), aucPayload.data(), aucPayload.size());
		pxMsg->SentTime = fSentTime;
		const bool bHandled = rxTo.HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
		return bHandled;
	}
	static Kelvo_Message_PhysicalObject_ChangeAnimation Anim(u32 uAnimID, u32 uFlags, f32 fStart, f32 fEnd)
	{
		Kelvo_Message_PhysicalObject_ChangeAnimation x;
		x.m_uAnimID = uAnimID;
		x.m_uAnimFileID = 0;
		x.m_iFlags = s32(uFlags);
		x.m_fTweenDuration = 0.25f;
		x.m_fStartTime = fStart;
		x.m_fEndTime = fEnd;
		return x;
	}

	u32 m_uSkin = 0;
	TestClient* m_pxClient = nullptr;
};
} // namespace

TEST_F(Kelvo_ClientPhysicalObject, StartsEmptyAndFiled)
{
	EXPECT_EQ(m_pxClient->GetGuid(), 400u);
	EXPECT_EQ(m_pxClient->m_fHealth, 0.0f);
	EXPECT_EQ(m_pxClient->m_uParentGuid, 999u);
	EXPECT_FALSE(m_pxClient->m_bStaticDoneUpdate);
	EXPECT_EQ(m_pxClient->GetShapeInstance().GetShapeOrSkinHashID(), 0u);
	EXPECT_EQ(CPO::FindEntity(400), m_pxClient);
	EXPECT_EQ(CPO::s_xList.GetHashSize(), 32u);
	m_pxClient->SetAsDestroyed();
	EXPECT_EQ(CPO::FindEntity(400), nullptr);
}

// A drop from above 0 to 0 or less is a death (stored as 0, the destroyed sound asked for once);
// other changes are told to the class; older updates are not applied, equal times are.
TEST_F(Kelvo_ClientPhysicalObject, HealthByItsServerTime)
{
	const struct
	{
		f32 m_fHealth, m_fTime;
		int m_iDeaths;
		std::vector<f32> m_afChanges;
		f32 m_fStored;
	} axSteps[] = {
		{5.0f, 1.0f, 0, {5.0f}, 5.0f},	   {5.0f, 2.0f, 0, {5.0f}, 5.0f},	// the same value: nothing
		{-3.0f, 3.0f, 1, {5.0f}, 0.0f},	   {-3.0f, 4.0f, 1, {5.0f, -3.0f}, -3.0f}, // from 0: a change
		{7.0f, 3.5f, 1, {5.0f, -3.0f}, -3.0f}, // older: dropped
		{7.0f, 4.0f, 1, {5.0f, -3.0f, 7.0f}, 7.0f}, // the same time: applied
	};
	const V xWhere(1, 2, 3);
	m_pxClient->TeleportTo(xWhere, QuarterTurnAboutY());
	Kelvo_ShapeSound_System::s_xHandler.AddShapeSounds({kuClientEntityPhysicalObjectShape, 0, 77});
	const Test_SoundRequests xSounds;
	for (const auto& rxStep : axSteps)
	{
		Update_ClientEntityPhysicalObject x = MakeUpdate();
		x.m_fHealth = rxStep.m_fHealth;
		m_pxClient->ProcessClientUpdate(&x, rxStep.m_fTime, false);
		EXPECT_EQ(m_pxClient->m_iDeaths, rxStep.m_iDeaths) << rxStep.m_fTime;
		EXPECT_EQ(m_pxClient->m_afHealthChanges, rxStep.m_afChanges) << rxStep.m_fTime;
		EXPECT_EQ(m_pxClient->m_fHealth, rxStep.m_fStored) << rxStep.m_fTime;
	}
	ASSERT_EQ(xSounds.m_axSounds.size(), 1u) << "the shape's destroyed sound, once";
	EXPECT_EQ(xSounds.m_axSounds[0].m_uSoundID, 77u);
	EXPECT_EQ(xSounds.m_axSounds[0].m_xPosition, xWhere);
}

// The model: a shape, or the skin and animation (for an animation or flag 0x400), or none for 0x10 or
// 0x80 whatever is given; the render flags follow the physical-object flags; older updates leave the
// model; a client that controls its model keeps it.
TEST_F(Kelvo_ClientPhysicalObject, TheModelFollowsTheUpdates)
{
	Update_ClientEntityPhysicalObject x = MakeUpdate();
	x.m_uPhysicalObjectFlags = 0x1 | 0x20 | 0x100 | 0x800;
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	Kelvo_Shape_Instance& rxInstance = m_pxClient->GetShapeInstance();
	EXPECT_TRUE(rxInstance.IsShape());
	EXPECT_EQ(rxInstance.GetShapeOrSkinHashID(), kuClientEntityPhysicalObjectShape);
	EXPECT_EQ(rxInstance.m_uFlags, 0x20u | 0x2 | 0x40 | 0x80 | 0x200);
	x.m_uPhysicalObjectFlags = 0;
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	EXPECT_EQ(rxInstance.m_uFlags, 0x20u);

	Update_ClientEntityPhysicalObject xSkin = Skinned();
	xSkin.m_iAnimFlags = 3;
	m_pxClient->ProcessClientUpdate(&xSkin, 0.5f, false);
	EXPECT_TRUE(rxInstance.IsShape()) << "older than the last model change";
	m_pxClient->ProcessClientUpdate(&xSkin, 2.0f, false);
	ASSERT_NE(rxInstance.m_pxAnimation, nullptr);
	EXPECT_FALSE(rxInstance.IsShape());
	EXPECT_EQ(rxInstance.GetShapeOrSkinHashID(), m_uSkin);
	EXPECT_EQ(Wrapper(*m_pxClient).GetPrimaryAnimHashID(), 0x77u);
	EXPECT_EQ(Test_PrimaryController(Wrapper(*m_pxClient))->m_uFlags, 0x10009u) << "looping, from animation flags 3";
	EXPECT_EQ(rxInstance.m_pxAnimation->ParentEntityGuid, 400u);

	Update_ClientEntityPhysicalObject xSkinOnly = Skinned(0);
	xSkinOnly.m_uPhysicalObjectFlags = 0x400;
	m_pxClient->SetShapeID(kuClientEntityPhysicalObjectShape, 3.0f);
	m_pxClient->ProcessClientUpdate(&xSkinOnly, 3.0f, false);
	EXPECT_NE(rxInstance.m_pxAnimation, nullptr) << "flag 0x400 gives the skin without an animation";

	for (u32 uFlags : {0x10u, 0x80u, 0x410u})
	{
		Update_ClientEntityPhysicalObject xNone = Skinned();
		xNone.m_uPhysicalObjectFlags = uFlags;
		m_pxClient->ProcessClientUpdate(&xNone, 4.0f, false);
		EXPECT_EQ(rxInstance.GetShapeOrSkinHashID(), 0u) << uFlags;
		EXPECT_EQ(rxInstance.m_pxAnimation, nullptr) << uFlags;
	}

	m_pxClient->m_bClientControlsShapeSkinAndAnim = true;
	m_pxClient->ProcessClientUpdate(&x, 5.0f, false);
	EXPECT_EQ(rxInstance.GetShapeOrSkinHashID(), 0u) << "the client keeps its own model";
	m_pxClient->SetShapeID(kuClientEntityPhysicalObjectShape, 3.5f);
	EXPECT_FALSE(rxInstance.IsShape()) << "SetShapeID keeps to the time too";
	m_pxClient->SetShapeID(kuClientEntityPhysicalObjectShape, 5.0f);
	EXPECT_TRUE(rxInstance.IsShape());
}

// An end time sent with an update (animation flag 0x80000000) is taken, whatever the time, when the
// animation loops or when it differs from the current one by other than a whole number.
TEST_F(Kelvo_ClientPhysicalObject, EndTimesFromUpdates)
{
	const struct
	{
		int m_iFlags;
		f32 m_fCurrent, m_fSent, m_fExpected;
	} axCases[] = {
		{int(0x80000000u), 1.0f, 2.5f, 2.5f}, {int(0x80000000u), 1.0f, 3.0f, 1.0f},
		{int(0x80000001u), 1.0f, 3.0f, 3.0f}, {int(0x80000000u), 1.0f, 1.0005f, 1.0f},
		{0, 1.0f, 2.5f, 1.0f},
	};
	for (const auto& rxCase : axCases)
	{
		Update_ClientEntityPhysicalObject x = Skinned();
		x.m_iAnimFlags = rxCase.m_iFlags;
		m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
		Test_PrimaryController(Wrapper(*m_pxClient))->m_fParametricEndTime = rxCase.m_fCurrent;
		x.m_fAnimEndTime = rxCase.m_fSent;
		m_pxClient->ProcessClientUpdate(&x, 0.0f, false);
		EXPECT_EQ(Wrapper(*m_pxClient).GetEndTime(0), rxCase.m_fExpected) << rxCase.m_iFlags << " " << rxCase.m_fSent;
		m_pxClient->GetShapeInstance().SetShape(0);
	}
}

// A static body is placed by its first update only, and again after an animation change; between
// them it stops being marked moving. A moving body's place goes to the renderable when asked, and its
// model is placed at once while it is marked moving. A linked object takes no place from updates.
TEST_F(Kelvo_ClientPhysicalObject, PlacesFromUpdates)
{
	Update_ClientEntityPhysicalObject x = MakeUpdate();
	x.m_uPhysicalObjectFlags = PO::kuFlagStatic;
	x.m_xPosition.Set(V(1, 0, 0));
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(1, 0, 0));
	EXPECT_EQ(m_pxClient->GetShapeInstance().m_xPos, V(1, 0, 0));
	EXPECT_TRUE(m_pxClient->m_bStaticDoneUpdate);
	x.m_xPosition.Set(V(2, 0, 0));
	m_pxClient->ProcessClientUpdate(&x, 2.0f, false);
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(1, 0, 0)) << "placed once";
	EXPECT_FALSE(m_pxClient->IsEntityCurrentlyMoving());
	EXPECT_TRUE(Deliver(*m_pxClient, 8, Payload(Anim(5, 0, 0, 1))));
	m_pxClient->ProcessClientUpdate(&x, 3.0f, false);
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(2, 0, 0)) << "placed again after an animation change";
	EXPECT_FALSE(m_pxClient->m_bAnimChanged);

	TestClient* pxMoving = TestClient::Make(401);
	Update_ClientEntityPhysicalObject xMoving = MakeUpdate();
	xMoving.m_xPosition.Set(V(0, 0, 5));
	pxMoving->ProcessClientUpdate(&xMoving, 1.0f, false);
	EXPECT_EQ(pxMoving->GetCurrentPosition(), V(0, 0, 0)) << "not asked to";
	EXPECT_EQ(pxMoving->GetShapeInstance().m_xPos, V(0, 0, 5)) << "the model placed while moving";
	pxMoving->ProcessClientUpdate(&xMoving, 1.5f, true);
	EXPECT_EQ(pxMoving->GetCurrentPosition(), V(0, 0, 5));
	xMoving.m_xPosition.Set(V(0, 0, 6));
	pxMoving->ProcessClientUpdate(&xMoving, 1.0f, true);
	EXPECT_EQ(pxMoving->GetCurrentPosition(), V(0, 0, 6)) << "the place of an older update still goes to the renderable";

	pxMoving->m_uParentGuid = 400;
	xMoving.m_uParentGuid = 400;
	xMoving.m_xPosition.Set(V(9, 9, 9));
	pxMoving->ProcessClientUpdate(&xMoving, 5.0f, true);
	EXPECT_EQ(pxMoving->GetCurrentPosition(), V(0, 0, 6)) << "linked: no place";
	pxMoving->m_uParentGuid = 999;
}

// Visibility from flag 0x40 (the renderable list follows), line of sight from 0x1000, the texture
// animation of an update in hundredths.
TEST_F(Kelvo_ClientPhysicalObject, VisibilityLineOfSightAndTextureAnimationFromUpdates)
{
	Update_ClientEntityPhysicalObject x = Skinned();
	x.m_uPhysicalObjectFlags = PO::kuFlagHidden | PO::kuFlagIgnoredByLOS;
	x.m_sTextureAnimSpeed = -250;
	x.m_ucTextureAnimSequence = 4;
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	EXPECT_TRUE(m_pxClient->IsInvisible());
	EXPECT_TRUE(m_pxClient->m_bIgnoreForLOS);
	EXPECT_FALSE(OnRenderList(*m_pxClient));
	const Kelvo_TextureAnimationController& rxTexture = m_pxClient->GetShapeInstance().m_pxAnimation->m_xTextureAnimController;
	EXPECT_EQ(rxTexture.m_fSpeed, -2.5f);
	EXPECT_EQ(rxTexture.m_uSequence, 4u);
	x.m_uPhysicalObjectFlags = 0;
	m_pxClient->ProcessClientUpdate(&x, 2.0f, false);
	EXPECT_FALSE(m_pxClient->IsInvisible());
	EXPECT_FALSE(m_pxClient->m_bIgnoreForLOS);
	EXPECT_TRUE(OnRenderList(*m_pxClient));
}

// Message 8's three cases and the flag rules of their end and start times; every one marks the
// animation changed.
TEST_F(Kelvo_ClientPhysicalObject, Message8StartsOrEndsTheAnimation)
{
	Update_ClientEntityPhysicalObject x = Skinned(0x10);
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	const struct
	{
		u32 m_uAnim, m_uFlags;
		f32 m_fStart, m_fEnd;
		u32 m_uPlaying;
		int m_iFlags;
		f32 m_fTimer, m_fEndTime;
	} axCases[] = {
		{0x20, 0xC0000001u, 0.25f, 2.5f, 0x20, int(0xC0000000u), 0.25f, 2.5f}, // to a position, the end given
		{0x21, 0x40000004u, 0.75f, 2.5f, 0x21, 0x40000004, 0.75f, 1.0f},		// reversed, none given: 0.0, before the start: kept
		{0x22, 0x40000000u, 0.5f, 2.5f, 0x22, 0x40000000, 0.5f, 1.0f},			// none given: 1.0
		{0x22, 0x80000000u, 0.5f, 3.5f, 0x22, 0x40000000, 0.5f, 3.5f},			// the same animation: its end only
		{0x23, 0x80000005u, 0.5f, 3.5f, 0x23, int(0x80000004u), 1.0f, 3.5f},	// another: from 1.0 reversed
		{0x24, 0x80000000u, 0.5f, 3.5f, 0x24, int(0x80000000u), 0.0f, 3.5f},	// another: from 0.0
		{0x25, 0x3u, 0.5f, 3.5f, 0x25, 0x3, 0.0f, 1.0f},						// just played
	};
	for (const auto& rxCase : axCases)
	{
		m_pxClient->m_bAnimChanged = false;
		EXPECT_TRUE(Deliver(*m_pxClient, 8, Payload(Anim(rxCase.m_uAnim, rxCase.m_uFlags, rxCase.m_fStart, rxCase.m_fEnd))));
		const Kelvo_Animation_PrimaryWrapper& rxWrapper = Wrapper(*m_pxClient);
		EXPECT_EQ(rxWrapper.GetPrimaryAnimHashID(), rxCase.m_uPlaying) << rxCase.m_uAnim;
		EXPECT_EQ(Test_PrimaryController(rxWrapper)->m_uFlags,
				  Kelvo_Animation_PrimaryWrapper::ConvertAnimFlagsToControllerFlags(rxCase.m_iFlags) | 0x8u)
			<< rxCase.m_uAnim;
		EXPECT_EQ(Test_PrimaryController(rxWrapper)->m_fParametricStartTime, rxCase.m_fTimer) << rxCase.m_uAnim;
		EXPECT_EQ(rxWrapper.GetEndTime(0), rxCase.m_fEndTime) << rxCase.m_uAnim;
		EXPECT_TRUE(m_pxClient->m_bAnimChanged);
	}
}

// The other messages: 2, 26 (as sent; nothing without an animation), 27 and 28, 102 and 135; each
// handler with a payload shorter than its record changes nothing and answers handled.
TEST_F(Kelvo_ClientPhysicalObject, MessagesAndShortPayloads)
{
	Kelvo_MsgData_PhysicalObject_TextureAnimation xTexture;
	xTexture.m_uMask = 0xC0000000u;
	xTexture.m_uSequence = 3;
	xTexture.m_fSpeed = 0.5f;
	EXPECT_TRUE(Deliver(*m_pxClient, 26, Payload(xTexture))) << "no animation: handled, nothing changed";
	Update_ClientEntityPhysicalObject x = Skinned();
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	EXPECT_TRUE(Deliver(*m_pxClient, 26, Payload(xTexture)));
	const Kelvo_TextureAnimationController& rxTexture = m_pxClient->GetShapeInstance().m_pxAnimation->m_xTextureAnimController;
	EXPECT_EQ(rxTexture.m_uSequence, 3u);
	EXPECT_EQ(rxTexture.m_fSpeed, 0.5f) << "as sent";

	EXPECT_TRUE(Deliver(*m_pxClient, 27));
	EXPECT_TRUE(m_pxClient->IsInvisible());
	EXPECT_TRUE(Deliver(*m_pxClient, 28));
	EXPECT_TRUE(Deliver(*m_pxClient, 102, {1}));
	EXPECT_TRUE(m_pxClient->IsInvisible());
	EXPECT_TRUE(Deliver(*m_pxClient, 102, {0}));
	EXPECT_FALSE(m_pxClient->IsInvisible());

	Kelvo_MsgData_PhysicalObject_Teleport xTeleport;
	xTeleport.m_xPosition.Set(V(3, 2, 1));
	xTeleport.m_xOrientation.Set(Kelvo_Quat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
	EXPECT_TRUE(Deliver(*m_pxClient, 135, Payload(xTeleport)));
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(3, 2, 1));
	EXPECT_NEAR(m_pxClient->GetCurrentOrientation().e13, 1.0f, 1e-6f);

	const Kelvo_Animation_PrimaryWrapper& rxWrapper = Wrapper(*m_pxClient);
	const struct
	{
		u16 m_usID;
		u32 m_uSize;
	} axShort[] = {{8, 24}, {26, 12}, {102, 1}, {129, 8}, {130, 8}, {131, 36}, {132, 24}, {133, 0}, {135, 28}};
	for (const auto& rxCase : axShort)
	{
		if (rxCase.m_uSize == 0)
			continue;
		EXPECT_TRUE(Deliver(*m_pxClient, rxCase.m_usID, std::vector<u8>(rxCase.m_uSize - 1, 0xFF))) << rxCase.m_usID;
		EXPECT_EQ(rxWrapper.GetPrimaryAnimHashID(), 0x77u);
		EXPECT_EQ(rxTexture.m_uSequence, 3u);
		EXPECT_FALSE(m_pxClient->IsInvisible());
		EXPECT_EQ(m_pxClient->m_uParentGuid, 999u);
		EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(3, 2, 1));
	}
	EXPECT_FALSE(Deliver(*m_pxClient, 90, Payload(MakeUpdate()))) << "the client update is the derived classes'";
	EXPECT_TRUE(Deliver(*m_pxClient, 2));
	EXPECT_TRUE(m_pxClient->IsReadyToBeDestroyed());
}

// A marker link hangs this object's animation on the parent's; while linked it is drawn with the
// parent and Render only takes its animation's place; its invisibility keeps the parent from drawing
// it; the unlink leaves it where its animation shows it. Stale messages answer true and change
// nothing; a link needs a live parent and an animation on both.
TEST_F(Kelvo_ClientPhysicalObject, MarkerLinksHangTheAnimationOnTheParents)
{
	TestClient* pxParent = TestClient::Make(500);
	TestClient* pxNoModel = TestClient::Make(501);
	Update_ClientEntityPhysicalObject x = Skinned();
	pxParent->ProcessClientUpdate(&x, 1.0f, false);
	EXPECT_FALSE(m_pxClient->LinkToParent(500, 0xAB, 1.0f, false)) << "no animation here";
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	EXPECT_FALSE(m_pxClient->LinkToParent(501, 0xAB, 1.0f, false)) << "no animation on the parent";
	EXPECT_FALSE(m_pxClient->LinkToParent(777, 0xAB, 1.0f, false)) << "no parent";
	EXPECT_EQ(m_pxClient->m_pxParentAttachment, nullptr);

	EXPECT_TRUE(m_pxClient->LinkToParent(500, 0xAB, 2.0f, true));
	EXPECT_FALSE(m_pxClient->LinkToParent(500, 0xAB, 3.0f, false)) << "already linked";
	EXPECT_TRUE(m_pxClient->LinkToParent(501, 0xCD, 1.5f, false)) << "stale: answered, nothing changed";
	EXPECT_EQ(m_pxClient->m_uParentGuid, 500u);
	EXPECT_TRUE(m_pxClient->m_bAttachedWithPhysics);
	ASSERT_NE(m_pxClient->m_pxParentAttachment, nullptr);
	EXPECT_EQ(m_pxClient->m_pxParentAttachment->m_iMarkerPointIndex, 0);
	Kelvo_Animation* pxAnimation = m_pxClient->GetShapeInstance().m_pxAnimation;
	EXPECT_EQ(pxAnimation->m_pxParent, pxParent->GetShapeInstance().m_pxAnimation);

	// The parent drawn at a place carries this one's animation there; this one's Render follows.
	pxParent->GetShapeInstance().SetNewPosAndOri(V(4, 0, 4), QuarterTurnAboutY());
	pxParent->Render();
	m_pxClient->Render();
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(4, 0, 4));
	EXPECT_NEAR(m_pxClient->GetCurrentOrientation().e13, 1.0f, 1e-6f);

	EXPECT_FALSE(pxParent->LinkToParent(400, 0, 5.0f, false)) << "a parent hanging on its own child: a loop";
	EXPECT_EQ(pxParent->m_uParentGuid, 999u);

	m_pxClient->SetInvisibleByCutscene(true);
	EXPECT_EQ(m_pxClient->m_pxParentAttachment->m_uRenderFlagsToAdd, 0x02000000u);
	m_pxClient->SetInvisibleByCutscene(false);
	EXPECT_EQ(m_pxClient->m_pxParentAttachment->m_uRenderFlagsToAdd, 0u);

	EXPECT_TRUE(m_pxClient->UnlinkFromParent(1.0f)) << "stale";
	EXPECT_EQ(m_pxClient->m_uParentGuid, 500u);
	EXPECT_TRUE(Deliver(*m_pxClient, 133, {}, 3.0f));
	EXPECT_EQ(m_pxClient->m_uParentGuid, 999u);
	EXPECT_EQ(m_pxClient->m_pxParentAttachment, nullptr);
	EXPECT_FALSE(m_pxClient->m_bAttachedWithPhysics);
	EXPECT_EQ(pxAnimation->m_pxParent, nullptr);
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(4, 0, 4));
	EXPECT_FALSE(m_pxClient->UnlinkFromParent(4.0f)) << "not linked";
	EXPECT_EQ(pxNoModel->m_uParentGuid, 999u);
}

// The bone-relative and sticky links, the link and unlink of an update, an unlink whose parent has
// gone, and the destructor's unlink.
TEST_F(Kelvo_ClientPhysicalObject, BoneAndStickyLinksAndParentsThatGo)
{
	TestClient* pxParent = TestClient::Make(500);
	Update_ClientEntityPhysicalObject x = Skinned();
	pxParent->ProcessClientUpdate(&x, 1.0f, false);
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	Kelvo_Animation* pxParentAnimation = pxParent->GetShapeInstance().m_pxAnimation;
	Kelvo_Animation* pxAnimation = m_pxClient->GetShapeInstance().m_pxAnimation;

	Kelvo_MsgData_PhysicalObject_LinkToBone xBone;
	xBone.m_uParentGuid = 500;
	xBone.m_uBoneID = 2;
	xBone.m_xOffset.Set(V(0, -1, 0));
	xBone.m_xRotation.Set(Kelvo_Quat(0, 0, 0, 1));
	EXPECT_FALSE(Deliver(*m_pxClient, 131, Payload(xBone), 1.5f) && m_pxClient->m_uParentGuid == 500u)
		<< "a bone link needs the parent's pose";
	pxParent->GetShapeInstance().SetNewPosAndOri(V(1, 0, 0), QuarterTurnAboutY());
	pxParent->Render();
	EXPECT_TRUE(Deliver(*m_pxClient, 131, Payload(xBone), 2.0f));
	EXPECT_EQ(m_pxClient->m_uParentGuid, 500u);
	EXPECT_EQ(m_pxClient->m_pxParentAttachment, nullptr) << "no attachment of its own";
	Kelvo_Timers::s_uFrameNumber++;
	pxParent->Render();
	EXPECT_NEAR(pxAnimation->m_xPosition.x, 1.0f, 1e-6f);
	EXPECT_NEAR(pxAnimation->m_xPosition.y, -1.0f, 1e-6f);
	EXPECT_TRUE(Deliver(*m_pxClient, 133, {}, 3.0f));

	Kelvo_MsgData_PhysicalObject_LinkSticky xSticky;
	xSticky.m_uParentGuid = 500;
	xSticky.m_uMarkerHashID = 0x99;
	xSticky.m_uBoneID = 1;
	xSticky.m_xOffset.Set(V(1, 0, 0));
	EXPECT_TRUE(Deliver(*m_pxClient, 132, Payload(xSticky), 4.0f));
	ASSERT_NE(m_pxClient->m_pxParentAttachment, nullptr);
	EXPECT_EQ(static_cast<Kelvo_AnimationAttachment_Sticky*>(m_pxClient->m_pxParentAttachment)->m_uStickyBoneID, 1);
	pxParent->Render();
	EXPECT_NEAR(pxAnimation->m_xPosition.x, 1.0f, 1e-6f) << "on the marker until the sticking point is taken";
	EXPECT_NEAR(pxAnimation->m_xPosition.z, 0.0f, 1e-6f);

	// An update unlinks (parent 999) and links again, when later than the last link.
	Update_ClientEntityPhysicalObject xUnlinked = Skinned();
	m_pxClient->ProcessClientUpdate(&xUnlinked, 4.0f, false);
	EXPECT_EQ(m_pxClient->m_uParentGuid, 500u) << "not later than the last link";
	m_pxClient->ProcessClientUpdate(&xUnlinked, 5.0f, false);
	EXPECT_EQ(m_pxClient->m_uParentGuid, 999u);
	Update_ClientEntityPhysicalObject xLinked = Skinned();
	xLinked.m_uParentGuid = 500;
	xLinked.m_uParentMarkerHashID = 0x55;
	xLinked.m_uPhysicalObjectFlags = PO::kuFlagLinkedWithPhysics;
	m_pxClient->ProcessClientUpdate(&xLinked, 6.0f, false);
	EXPECT_EQ(m_pxClient->m_uParentGuid, 500u);
	EXPECT_TRUE(m_pxClient->m_bAttachedWithPhysics);

	// The parent gone: the unlink marks this object unlinked and answers false; no attachment is left
	// to touch.
	delete pxParent;
	EXPECT_EQ(pxAnimation->m_pxParent, nullptr);
	m_pxClient->SetInvisibleByCutscene(true);
	EXPECT_FALSE(m_pxClient->UnlinkFromParent(7.0f));
	EXPECT_EQ(m_pxClient->m_uParentGuid, 999u);
	EXPECT_EQ(m_pxClient->m_pxParentAttachment, nullptr);
	(void)pxParentAnimation;

	// A linked object going unlinks itself from a parent that stays.
	TestClient* pxOther = TestClient::Make(502);
	pxOther->ProcessClientUpdate(&x, 1.0f, false);
	TestClient* pxChild = TestClient::Make(503);
	pxChild->ProcessClientUpdate(&x, 1.0f, false);
	ASSERT_TRUE(pxChild->LinkToParent(502, 0, 1.0f, false));
	delete pxChild;
	EXPECT_EQ(pxOther->GetShapeInstance().m_pxAnimation->m_pxFirstAttachment, nullptr);
}

// Drawing: nothing while invisible or for a hidden shape; a drawn animated model takes the model's
// place. Line of sight against the shape's mesh at the current place, unless invisible, ignored, for
// missing arguments or for the entity the ray ignores.
TEST_F(Kelvo_ClientPhysicalObject, DrawingAndLineOfSight)
{
	Update_ClientEntityPhysicalObject x = Skinned();
	m_pxClient->ProcessClientUpdate(&x, 1.0f, false);
	m_pxClient->GetShapeInstance().SetNewPosAndOri(V(0, 0, 2), QuarterTurnAboutY());
	m_pxClient->SetInvisibleByCutscene(true);
	m_pxClient->Render();
	EXPECT_EQ(m_pxClient->GetShapeInstance().m_pxAnimation->m_xPosition, V(0, 0, 0)) << "not drawn";
	m_pxClient->SetInvisibleByCutscene(false);
	m_pxClient->Render();
	EXPECT_EQ(m_pxClient->GetShapeInstance().m_pxAnimation->m_xPosition, V(0, 0, 2));

	// A plate 4 m square as the shape's line-of-sight mesh.
	Tool_CollisionMeshWriter::Mesh xPlate;
	xPlate.m_xBox = Kelvo_Bounding_Box(-2, 2, -0.1f, 0.1f, -2, 2);
	xPlate.m_fRadius = 3.0f;
	xPlate.m_axVertices = {V(-2, 0, -2), V(2, 0, -2), V(2, 0, 2), V(-2, 0, 2)};
	xPlate.m_axPolys = {{{0, 1, 2, 3}}};
	Tool_ChunkWriter xOut;
	Tool_CollisionMeshWriter::Write(xOut, xPlate);
	const Test_Written xBytes(xOut);
	Kelvo_BE_Cursor xCursor = xBytes.Cursor();
	auto* pxMesh = new Kelvo_CollisionMesh;
	ASSERT_TRUE(pxMesh->ReadFromChunkStream(xCursor));
	Kelvo_Shape xShape;
	xShape.m_pxLOSCollisionData = pxMesh;
	Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(0x7007, std::move(xShape));
	m_pxClient->SetShapeID(0x7007, 2.0f);
	m_pxClient->TeleportTo(V(0, 1, 0), QuarterTurnAboutY());
	auto Hits = [&](u32 uIgnore, bool bNullOutput = false) {
		Kelvo_LOS_InputData xRay;
		xRay.Initialise(V(0.5f, -5, 0.5f), V(0, 1, 0), uIgnore, 100.0f);
		Kelvo_LOS_OutputData xHit;
		xHit.Reset(100.0f);
		const bool bHit = m_pxClient->LOSTest(&xRay, bNullOutput ? nullptr : &xHit);
		EXPECT_EQ(bHit, xHit.m_uHitEntity == 400u);
		EXPECT_TRUE(!bHit || std::fabs(xHit.m_fDistanceToIntersection - 6.0f) < 1e-4f) << xHit.m_fDistanceToIntersection;
		return bHit;
	};
	EXPECT_TRUE(Hits(999));
	EXPECT_FALSE(Hits(400));
	EXPECT_FALSE(Hits(999, true));
	m_pxClient->m_bIgnoreForLOS = true;
	EXPECT_FALSE(Hits(999));
	m_pxClient->m_bIgnoreForLOS = false;
	m_pxClient->SetInvisibleByPhysicalFlag(true);
	EXPECT_FALSE(Hits(999));
	m_pxClient->SetInvisibleByPhysicalFlag(false);
	m_pxClient->SetShapeID(kuHiddenShape, 3.0f);
	EXPECT_FALSE(Hits(999)) << "no mesh";
	m_pxClient->GetShapeInstance().SetShape(0);
}

// Hiding for a cutscene tells the server twin and sets the mark; with no message record only the mark
// changes.
TEST_F(Kelvo_ClientPhysicalObject, HideForCutsceneTellsTheServer)
{
	auto* pxServer = new Kelvo_EntityTest_Server(400, TestClient::CLASSIFICATION);
	Clear();
	m_pxClient->HideForCutscene(true);
	EXPECT_EQ(Seen('M'), std::vector<std::string>{"S32821:400"});
	EXPECT_TRUE(m_pxClient->IsInvisible());
	std::vector<Kelvo_Message*> apxTaken;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxTaken.push_back(pxMsg);
	m_pxClient->HideForCutscene(false);
	for (Kelvo_Message* pxMsg : apxTaken)
		Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_FALSE(m_pxClient->IsInvisible());
	EXPECT_EQ(Seen('M').size(), 1u);
	(void)pxServer;
}

// The client's level record: version 16's health, model and place (at server time 0.01); other
// versions give nothing but the animation's owner. A record past the body refuses the client entity.
TEST_F(Kelvo_ClientPhysicalObject, TheLevelRecord)
{
	Tool_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[0] = 5.0f;
	xRecord.m_fHealth = 3.0f;
	xRecord.m_uFileID = kuClientEntityPhysicalObjectShape;
	auto Buffer = [&](u32 uVersion) {
		std::vector<u8> aucRecord = Tool_PhysicalObjectWriter::WriteRecord(16, xRecord);
		Kelvo_Endian::Store<u32>(aucRecord.data(), uVersion);
		aucRecord.erase(aucRecord.begin() + 4, aucRecord.begin() + 12); // no head
		aucRecord.resize(4 + 76);										 // no link rows
		return aucRecord;
	};
	auto Read = [&](TestClient& rxClient, const std::vector<u8>& aucData) {
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		rxClient.InitialiseFromChunkBuffer(xCursor);
		return xCursor.Ok();
	};
	ASSERT_TRUE(Read(*m_pxClient, Buffer(16)));
	EXPECT_EQ(m_pxClient->m_fHealth, 3.0f);
	EXPECT_EQ(m_pxClient->GetShapeInstance().GetShapeOrSkinHashID(), kuClientEntityPhysicalObjectShape);
	EXPECT_EQ(m_pxClient->GetCurrentPosition(), V(5, 0, 0));
	EXPECT_EQ(m_pxClient->GetLastReportedServerTimestamp(), 0.01f);

	xRecord.m_uSkinID = m_uSkin;
	xRecord.m_uAnimID = 0x66;
	TestClient* pxSkinned = TestClient::Make(410);
	ASSERT_TRUE(Read(*pxSkinned, Buffer(16)));
	EXPECT_EQ(Wrapper(*pxSkinned).GetPrimaryAnimHashID(), 0x66u);
	EXPECT_EQ(pxSkinned->GetShapeInstance().m_pxAnimation->ParentEntityGuid, 410u);
	TestClient* pxOld = TestClient::Make(411);
	ASSERT_TRUE(Read(*pxOld, Buffer(15)));
	EXPECT_EQ(pxOld->m_fHealth, 0.0f);

	// Through the factory: a record cut short leaves no client entity.
	Kelvo_EntityTest_ScopedCreator xRow(Kelvo_Chunk_Entity::s_xProjectClientCreators, TestClient::CLASSIFICATION,
										+[](Kelvo_Entity_ChunkData& rxData) -> Kelvo_Entity_Client* {
											TestClient* pxClient = TestClient::Make(rxData.GetGuid());
											pxClient->InitialiseFromChunkBuffer(rxData.Cursor());
											return pxClient;
										});
	for (size_t uLength : {size_t(80), size_t(79)})
	{
		std::vector<u8> aucData = Buffer(16);
		aucData.resize(uLength);
		Tool_ChunkWriter xFile;
		Tool_EntityChunkWriter::WriteEntity(xFile, 420 + u32(uLength), TestClient::CLASSIFICATION,
											Tool_EntityChunkWriter::kuFlagNoServer, aucData);
		const Test_Written xWritten(xFile);
		Kelvo_Chunk_Entity xHeader;
		std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
		Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
		Test_LogCapture xLog;
		xHeader.Process(xBody);
		EXPECT_EQ(CPO::FindEntity(420 + u32(uLength)) != nullptr, uLength == 80) << uLength;
		EXPECT_EQ(xLog.Lines().size(), uLength == 80 ? 0u : 1u);
	}
}

// The client physics object: classification 7, message 90 applied at its server time (its place
// whatever its age), other messages and a short update not handled or not applied.
TEST_F(Kelvo_ClientPhysicalObject, TheClientPhysicsObjectAppliesClientUpdates)
{
	Kelvo_Entity_System::NextClientGuid = 600;
	auto* pxTwin = new Kelvo_ClientEntity_PhysicsObject;
	EXPECT_EQ(pxTwin->GetClassification(), 7);
	EXPECT_EQ(pxTwin->GetGuid(), 600u);
	Update_ClientEntityPhysicalObject x = MakeUpdate();
	x.m_fHealth = 4.0f;
	x.m_xPosition.Set(V(1, 1, 1));
	EXPECT_TRUE(Deliver(*pxTwin, 90, Payload(x), 2.0f));
	EXPECT_EQ(pxTwin->m_fHealth, 4.0f);
	EXPECT_EQ(pxTwin->GetCurrentPosition(), V(1, 1, 1));
	x.m_fHealth = 2.0f;
	x.m_uShapeFileID = kuHiddenShape;
	x.m_xPosition.Set(V(2, 2, 2));
	EXPECT_TRUE(Deliver(*pxTwin, 90, Payload(x), 1.0f));
	EXPECT_EQ(pxTwin->m_fHealth, 4.0f) << "older";
	EXPECT_EQ(pxTwin->GetShapeInstance().GetShapeOrSkinHashID(), kuClientEntityPhysicalObjectShape) << "older";
	EXPECT_EQ(pxTwin->GetCurrentPosition(), V(2, 2, 2));
	EXPECT_TRUE(Deliver(*pxTwin, 90, std::vector<u8>(67, 0), 5.0f));
	EXPECT_EQ(pxTwin->m_fHealth, 4.0f) << "short: nothing applied";
	for (u16 usID : {2, 27, 135})
		EXPECT_FALSE(Deliver(*pxTwin, usID)) << usID;
	EXPECT_FALSE(pxTwin->IsReadyToBeDestroyed());
	EXPECT_FALSE(pxTwin->IsInvisible());
}
