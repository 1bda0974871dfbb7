// The game's client physical object: its start and end, the target list, the client update, the
// sound and particle-effect requests of its server twin, every handler of both halves given a
// payload shorter than its record, and the objects' twins made only from a whole first update.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

#include <functional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_MsgData_Interactive_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ClientEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Msg_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_MsgData_Destructible_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_MsgData_PickupObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_MsgData_Projectile_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Vand_ClientEntity_PhysicalObject CPO;
typedef Vand_PhysicalObjectTest_Twin ClientEntityPhysicalObjectTwin;
typedef Kelvo_Vector_3 V;

// The hash of the one marker on the rigged skin. A request naming another, such as 0x999, asks for
// a marker the model lacks.
constexpr u32 kuMarker = 0x1234;
// The one particle template the tests register. The short-payload test uses the same number as a
// sound event's ID.
constexpr u32 kuEffect = 0xEFFEC7;

// Adds to the base fixture a running particle system with one template and a rigged skin, which
// the placement cases need.
class Vand_ClientPhysicalObject : public Vand_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Vand_PhysicalObjectTest::SetUp();
		Kelvo_PFX_System::Initialise();
		Test_AddEffectTemplate(kuEffect);
		m_uRig = AddRiggedSkin("rig", {kuMarker});
	}
	// The base goes first here as it does in SetUp, not in mirrored order, so the particle system
	// is still up while the base tears down.
	void TearDown() override
	{
		Vand_PhysicalObjectTest::TearDown();
		Kelvo_PFX_System::Shutdown();
	}

	// A twin at the place, turned a quarter about Y, with the rigged model (a marker on its last bone)
	// when asked for.
	ClientEntityPhysicalObjectTwin* MakeTwinAt(u32 uGuid, const V& xPosition, bool bModel)
	{
		ClientEntityPhysicalObjectTwin* pxTwin = new ClientEntityPhysicalObjectTwin(uGuid);
		// Placed and turned before the shape is set up below, so that the shape starts from this
		// place and not from the origin.
		pxTwin->TeleportTo(xPosition, m_xTurned);
		if (bModel)
		{
			pxTwin->m_xShapeInstance.SetSkinAndAnimID(m_uRig, 0, 0, 0.0f);
			pxTwin->InitialiseShapePositionAndOrientation();
			// Drawn once, as a camera that sees everything draws it: its bones and sphere worked out.
			Kelvo_Entity_System::BeginRender();
			Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
		}
		return pxTwin;
	}
	// Counts the live nodes of a GUID where Find would give back a single object, so a double
	// listing shows. It walks one bucket: 301 & 31 is 13, 999 & 31 is 7. The mask has to agree
	// with the list's own hashing, or the count would be 0 whatever is listed. A node marked as
	// deleted is skipped, but a node whose object is merely set as destroyed still counts.
	static int TargetNodes(u32 uGuid)
	{
		int iCount = 0;
		for (auto* pxNode = CPO::s_xTargetList.GetBucketHead(uGuid & 31); pxNode; pxNode = pxNode->m_pxNext)
			iCount += !pxNode->m_bDeleted && pxNode->m_pxObject->GetGuid() == uGuid;
		return iCount;
	}

	// A quarter turn about Y. The 1 in third place is what the placement test reads back as e13 of
	// an effect's direction, which a direction left unturned would not give.
	const Kelvo_Matrix_3x3 m_xTurned{0, 0, 1, 0, 1, 0, -1, 0, 0};
	u32 m_uRig = 0;
};
} // namespace

TEST_F(Vand_ClientPhysicalObject, StartsEmptyFiledAndGoesWithItsBody)
{
	ClientEntityPhysicalObjectTwin* pxTwin = new ClientEntityPhysicalObjectTwin(300);
	EXPECT_EQ(pxTwin->m_pxDynamicObject, nullptr);
	EXPECT_EQ(pxTwin->m_iCollisionBoxIndex, -1);
	EXPECT_EQ(pxTwin->m_uResistance, 0u);
	EXPECT_TRUE(pxTwin->GetIsTargetable());
	EXPECT_EQ(CPO::FindEntity(300), pxTwin);
	EXPECT_EQ(Kelvo_ClientEntity_PhysicalObject::FindEntity(300), pxTwin) << "the engine's object too";
	pxTwin->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// The handle is kept because the twin's pointer is gone after the delete; looking the handle
	// up then shows whether the body went too.
	const int iHandle = pxTwin->m_pxDynamicObject->m_iHandle;
	EXPECT_EQ(pxTwin->GetPhysicsObject(), pxTwin->m_pxDynamicObject);
	// Listed first, so that the delete has a target node to take away and the check on the target
	// list below means something.
	pxTwin->SetTargetable(true);
	delete pxTwin;
	EXPECT_EQ(CPO::s_xList.Find(300), nullptr);
	EXPECT_EQ(CPO::s_xTargetList.Find(300), nullptr);
	EXPECT_EQ(Kelvo_Physics_Object::GetObjectFromHandle(iHandle), nullptr) << "its body destroyed";
}

TEST_F(Vand_ClientPhysicalObject, AnObjectIsATargetOnceAndOnlyOneLiveObjectOfAGuidIs)
{
	ClientEntityPhysicalObjectTwin* pxFirst = new ClientEntityPhysicalObjectTwin(301);
	pxFirst->SetTargetable(false);
	EXPECT_EQ(TargetNodes(301), 0) << "leaving when not listed changes nothing";
	pxFirst->SetTargetable(true);
	pxFirst->SetTargetable(true);
	EXPECT_EQ(TargetNodes(301), 1);
	// A second live object under the same GUID: the check for a listed object goes by GUID, not by
	// pointer, so this one is turned away.
	ClientEntityPhysicalObjectTwin* pxSameGuid = new ClientEntityPhysicalObjectTwin(301);
	pxSameGuid->SetTargetable(true);
	EXPECT_EQ(TargetNodes(301), 1) << "a live object of the GUID is listed already";
	// Being set as destroyed does not unlist the first object. Its node stays, but no longer keeps
	// another object of the GUID out, so both nodes are counted until the first one leaves.
	pxFirst->SetAsDestroyed();
	pxSameGuid->SetTargetable(true);
	EXPECT_EQ(TargetNodes(301), 2) << "the listed one is going";
	// Leaving has to take out the caller's own node. Removing whichever node of GUID 301 came
	// first could drop the wrong object, which the Find below would show.
	pxFirst->SetTargetable(false);
	EXPECT_EQ(CPO::s_xTargetList.Find(301), pxSameGuid);

	// Objects without a GUID are each listed, but each once; gone, they leave no node behind.
	ClientEntityPhysicalObjectTwin* pxA = new ClientEntityPhysicalObjectTwin(999);
	// 999 stands for no GUID, so it can't tell objects apart: the once-only rule has to compare
	// the objects themselves here.
	ClientEntityPhysicalObjectTwin* pxB = new ClientEntityPhysicalObjectTwin(999);
	// Each object asks twice, in turns, so a check against only the latest node would let the
	// third call through. Four calls must leave two nodes.
	for (ClientEntityPhysicalObjectTwin* pxTwin : {pxA, pxB, pxA, pxB})
		pxTwin->SetTargetable(true);
	EXPECT_EQ(TargetNodes(999), 2);
	delete pxA;
	delete pxB;
	EXPECT_EQ(TargetNodes(999), 0);
}

TEST_F(Vand_ClientPhysicalObject, AClientUpdateCopiesTheResistanceThenTheEnginesPart)
{
	// The server object and its twin share GUID 302, which is how the update finds the twin.
	Vand_PhysicalObjectTest_Object* pxServer = new Vand_PhysicalObjectTest_Object(302);
	pxServer->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(4, -1, 2));
	pxServer->m_fHealth = 30.0f;
	pxServer->m_uResistance = 0x24;
	ClientEntityPhysicalObjectTwin* pxTwin = new ClientEntityPhysicalObjectTwin(302);
	// The update reaches the twin within this call; no delivery step is needed before the checks.
	pxServer->MakeClientUpdateMessage();
	EXPECT_EQ(pxTwin->m_uResistance, 0x24u);
	EXPECT_EQ(pxTwin->m_fHealth, 30.0f);
	EXPECT_EQ(pxTwin->GetCurrentPosition(), V(4, -1, 2));
	EXPECT_EQ(pxTwin->GetLastReportedServerTimestamp(), Kelvo_Timers::s_fServerAbsoluteTime) << "at the sent time";
	// Message 90 is the client update. With no payload it still answers true, and the resistance
	// from the whole update must stand.
	EXPECT_TRUE(Deliver(*pxTwin, 90)) << "without a payload: accepted, ignored";
	EXPECT_EQ(pxTwin->m_uResistance, 0x24u);
}

TEST_F(Vand_ClientPhysicalObject, ASoundEventPlaysOnceWhereTheObjectIs)
{
	Test_SoundRequests xSounds;
	// The flag says whether the event is endless: 0x51 ends, 0x52 does not, and 0x53 is left out
	// so that it is unknown.
	xSounds.m_xEvents = {{0x51, false}, {0x52, true}};
	ClientEntityPhysicalObjectTwin* pxTwin = MakeTwinAt(303, V(1, 2, 3), false);
	// All three are accepted as handled, though only the first may reach the sound system.
	for (u32 uEvent : {0x51u, 0x52u, 0x53u})
		EXPECT_TRUE(Deliver(*pxTwin, 0x804F, Words({uEvent})));
	// An assertion that stops the test, since the checks below read element 0.
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u) << "not an endless event, nor one unknown";
	EXPECT_TRUE(xSounds.m_axPlayed[0].m_bEvent);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0x51u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition, V(1, 2, 3));
	EXPECT_EQ(xSounds.m_axPlayed[0].m_afArgs[0], 1.0f);
}

// The four placements, tried in order; the effect flags 0x000F.
TEST_F(Vand_ClientPhysicalObject, AParticleEffectIsPlacedByTheFirstCaseThatApplies)
{
	const V xPlace(2, -1, 5);
	// Where the effect is expected: on an attachment that follows the marker, on one held at an
	// offset from a bone, or made once in the world with no attachment.
	enum Kind
	{
		ON_MARKER,
		ON_BONE,
		ONCE
	};
	// With a model, marker and attach together give a marker attachment, attach alone a bone
	// attachment, and a marker alone a single effect at the marker. A missing marker then makes
	// nothing instead of falling back to the object. Without a model both wishes are passed over
	// and the effect is made once at the object. An unknown template still gets its attachment,
	// but no effect behind it.
	const struct
	{
		const char* m_szCase;
		bool m_bModel;
		u32 m_uMarker;
		bool m_bAttach;
		u32 m_uTemplate;
		Kind m_eKind;
		u32 m_uEffectsMade;
	} axCases[] = {
		{"marker, attached", true, kuMarker, true, kuEffect, ON_MARKER, 1},
		{"attached, no marker", true, 0, true, kuEffect, ON_BONE, 1},
		{"marker, not attached", true, kuMarker, false, kuEffect, ONCE, 1},
		{"a marker the model lacks", true, 0x999, false, kuEffect, ONCE, 0},
		{"neither", true, 0, false, kuEffect, ONCE, 1},
		{"marker and attached without a model", false, kuMarker, true, kuEffect, ONCE, 1},
		{"an unknown template, attached", true, kuMarker, true, 0xBAD, ON_MARKER, 0},
	};
	// Each case takes a new GUID, 310 to 316, because the earlier twins are not deleted between
	// cases.
	u32 uGuid = 310;
	for (const auto& rxCase : axCases)
	{
		// Started afresh for each case so that its effect is number 1 again, which the lookups
		// below count on. The template has to be registered again after it.
		Kelvo_PFX_System::Initialise();
		Test_AddEffectTemplate(kuEffect);
		ClientEntityPhysicalObjectTwin* pxTwin = MakeTwinAt(uGuid++, xPlace, rxCase.m_bModel);
		Kelvo_Animation* pxAnimation = pxTwin->m_xShapeInstance.m_pxAnimation;
		ASSERT_EQ(pxAnimation != nullptr, rxCase.m_bModel) << rxCase.m_szCase;
		Vand_MsgData_PlayPFX xData;
		xData.m_uPFXHashID = rxCase.m_uTemplate;
		xData.m_uMarkerHashID = rxCase.m_uMarker;
		// The two values differ in the top bit alone, which asks for attaching. The other bits are
		// set in both, so none of them may sway the placement.
		xData.m_uFlags = rxCase.m_bAttach ? 0xFFFFFFFFu : 0x7FFFFFFFu;
		EXPECT_TRUE(Deliver(*pxTwin, 0x8022, Payload(xData))) << rxCase.m_szCase;

		const Kelvo_AnimationAttachment* pxAttachment = pxAnimation ? pxAnimation->m_pxFirstAttachment : nullptr;
		u32 uEffectID = 0;
		if (rxCase.m_eKind == ON_MARKER)
		{
			const auto* pxPFX = dynamic_cast<const Kelvo_AnimationAttachment_PFX*>(pxAttachment);
			ASSERT_NE(pxPFX, nullptr) << rxCase.m_szCase;
			// A negative index would mean that the attachment did not find its marker on the
			// model.
			EXPECT_GE(pxPFX->m_iMarkerPointIndex, 0) << rxCase.m_szCase;
			uEffectID = pxPFX->m_uEffectGuid;
		}
		else if (rxCase.m_eKind == ON_BONE)
		{
			const auto* pxPFX = dynamic_cast<const Kelvo_AnimationAttachment_BoneRelativePFX*>(pxAttachment);
			ASSERT_NE(pxPFX, nullptr) << rxCase.m_szCase;
			EXPECT_EQ(pxPFX->m_iBoneID, 0);
			// The centre is in world space, so the object's place is taken off to get the offset.
			// With the sphere centred on the model's origin that is (2, -1, 5) less (2, -1, 5), or
			// zero.
			EXPECT_EQ(pxPFX->m_xBoneRelativePosition, pxAnimation->m_xBSCentre - xPlace) << "the sphere's centre";
			uEffectID = pxPFX->m_uEffectGuid;
		}
		else
		{
			EXPECT_EQ(pxAttachment, nullptr) << rxCase.m_szCase;
			// No attachment holds the ID here, so it is taken to be 1, the first effect since the
			// restart, or 0 where none should exist.
			uEffectID = rxCase.m_uEffectsMade ? 1 : 0;
		}
		const Kelvo_PFX_Entity_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uEffectID);
		// For the unknown template this shows that the ID held by the attachment leads to no
		// effect.
		EXPECT_EQ(pxEffect != nullptr, rxCase.m_uEffectsMade == 1) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEffect(2), nullptr) << rxCase.m_szCase << ": one effect at most";
		// Whether the effect should be missing was judged above; there is only nothing more to
		// look at.
		if (!pxEffect)
			continue;
		// The 0x000F of the request with 0x1000 set besides, the same for all placements.
		EXPECT_EQ(pxEffect->m_usPFXFlags, 0x100F) << rxCase.m_szCase;
		if (rxCase.m_eKind == ONCE)
		{
			// The rig's marker and its sphere's centre both lie at the model's origin, here the place.
			EXPECT_EQ(pxEffect->m_xPosition, xPlace) << rxCase.m_szCase;
			EXPECT_NEAR(pxEffect->m_xDirection.e13, 1.0f, 1e-6f) << rxCase.m_szCase << ": turned as the object";
		}
		else
			EXPECT_EQ(pxEffect->m_xPosition, V(0, 0, 0)) << rxCase.m_szCase << ": made at the origin, then carried";
	}
}

// A payload shorter than its record is none: the handler changes nothing and answers as it answers a
// message it handles, except the impulse, which is then not handled.
TEST_F(Vand_ClientPhysicalObject, EveryHandlerTakesAShortPayloadAsNone)
{
	// One server object and one twin serve all the cases, and what each whole payload does stays
	// in force for the next. A case therefore has to change something the earlier ones have not,
	// or its last check fails.
	Vand_PhysicalObjectTest_Object* pxServer = new Vand_PhysicalObjectTest_Object(320);
	pxServer->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	pxServer->SetUpHealth(50.0f, 100.0f);
	ClientEntityPhysicalObjectTwin* pxTwin = MakeTwinAt(320, V(1, 0, 0), false);
	Test_SoundRequests xSounds;
	xSounds.m_xEvents = {{kuEffect, false}};
	// Puts into one string what the payloads can change: the server object's health, parent and
	// speed, the twin's resistance and health, the number of sounds played and whether effect 1
	// exists. One comparison then catches a change in any of them.
	const auto State = [&] {
		V xLinear, xAngular;
		pxServer->m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		return std::to_string(pxServer->m_fHealth) + " " + std::to_string(pxServer->m_uParentGuid) + " " +
			   std::to_string(xLinear.MagnitudeSquared()) + " " + std::to_string(pxTwin->m_uResistance) + " " +
			   std::to_string(pxTwin->m_fHealth) + " " + std::to_string(xSounds.m_axPlayed.size()) + " " +
			   std::to_string(Kelvo_PFX_System::s_xHandler.GetEffect(1) != nullptr);
	};
	// Each payload acts when read whole: a link, a kill, a push, a resistance, a sound, an effect.
	Vand_MsgData_PlayPFX xEffect;
	xEffect.m_uPFXHashID = kuEffect;
	xEffect.m_uMarkerHashID = 0;
	xEffect.m_uFlags = 0;
	Vand_Msg_Impulse xImpulse;
	xImpulse.m_xVector.Set(V(0, 0, 50));
	xImpulse.m_uImpulseFlags = 0;
	Vand_Message_PhysicalObject_ClientUpdate xUpdate;
	// Filled from the server object first, so that the fields not set below hold real values; the
	// health and resistance are then made to differ from the twin's.
	xUpdate.FillIn_PhysicalObject(pxServer);
	xUpdate.m_fHealth = 10.0f;
	xUpdate.m_uResistance = 0x24;
	const struct
	{
		Kelvo_Entity* m_pxTo;
		u16 m_usID;
		std::vector<u8> m_aucWhole;
		bool m_bHandled;
	} axCases[] = {
		{pxServer, 0x8014, Words({0x141, kuMarker}), true},
		{pxServer, 0x8024, Words({0x42480000 /* 50 */, 0, 0x80000000u}), true},
		{pxServer, 0x8040, Payload(Damage(50, 0, Vand_Msg_Damage::kuKill | Vand_Msg_Damage::kuPush)), true},
		{pxServer, 0x8041, Payload(xImpulse), false},
		{pxTwin, 90, Payload(xUpdate), true},
		{pxTwin, 0x804F, Words({kuEffect}), true},
		{pxTwin, 0x8022, Payload(xEffect), true},
	};
	// Each payload is sent short and then whole to the same object, with the state taken before
	// either.
	for (const auto& rxCase : axCases)
	{
		const std::string xBefore = State();
		// One byte off the end is the smallest shortfall, so a handler that only looks for an
		// empty payload fails here.
		const std::vector<u8> aucShort(rxCase.m_aucWhole.begin(), rxCase.m_aucWhole.end() - 1);
		EXPECT_EQ(Deliver(*rxCase.m_pxTo, rxCase.m_usID, aucShort), rxCase.m_bHandled) << std::hex << rxCase.m_usID;
		EXPECT_EQ(State(), xBefore) << std::hex << rxCase.m_usID;
		Deliver(*rxCase.m_pxTo, rxCase.m_usID, rxCase.m_aucWhole);
		// Without this, a payload that does nothing even when whole would pass the check above and
		// prove nothing.
		EXPECT_NE(State(), xBefore) << std::hex << rxCase.m_usID << ": whole, it acts";
	}
}

// The first update of an object without a twin makes it by its classification; one too short for the
// record its class's twin starts from (none, or a byte short) makes nothing and is not taken care of,
// so the next whole update makes the twin, its shape placed where the update puts the object.
TEST_F(Vand_ClientPhysicalObject, OnlyAWholeFirstUpdateMakesAnObjectsTwin)
{
	// Whole, a placed class's record begins with the engine's physical object part: the server object's place.
	Vand_PhysicalObjectTest_Object* pxServer = new Vand_PhysicalObjectTest_Object(330);
	pxServer->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V(4, -1, 2));
	Vand_Message_PhysicalObject_ClientUpdate xPlace;
	xPlace.FillIn_PhysicalObject(pxServer);
	// A class marked as placed gets a real position in its record and has its shape checked. The
	// others start from a record of zeros, and only their making is checked.
	const struct
	{
		u16 m_usClassification;
		size_t m_uRecord;
		bool m_bPlaced;
	} axClasses[] = {
		{7, sizeof(Vand_MsgData_PhysicsObject_ClientUpdate), true},
		{0x801F, sizeof(Vand_MsgData_PhysicsObject_ClientUpdate), true},
		{0x8012, sizeof(Vand_MsgData_PhysicsObject_ClientUpdate), true},
		{0x8006, sizeof(Vand_MsgData_Destructible_ClientUpdate), true},
		{9, sizeof(Kelvo_Message_DestructibleLight_ClientUpdate), true},
		{21, sizeof(Kelvo_Message_PhysicalObject_ClientUpdate), true},
		{0x800F, sizeof(Vand_MsgData_Projectile_ClientUpdate), true},
		{0x801B, sizeof(Vand_Message_PhysicalObject_ClientUpdate), true},
		{0x8004, sizeof(Vand_MsgData_UsableObject_ClientUpdate), false},
		{0x8005, sizeof(Vand_MsgData_PickupObject_ClientUpdate), false},
		{0x8013, sizeof(Vand_MsgData_Interactive_ClientUpdate), false},
		{0x8018, sizeof(Vand_MsgData_Interactive_ClientUpdate), false},
		{Vand_ClientEntity_HandOfZantor::CLASSIFICATION, sizeof(Vand_HandOfZantor_ServerToClient_Message), false},
	};
	// Raised before use, so the thirteen classes get GUIDs 4301 to 4313 and no class finds a twin
	// made for another.
	u32 uFrom = 4300;
	for (const auto& rxClass : axClasses)
	{
		SCOPED_TRACE(rxClass.m_usClassification);
		// Without a registered creator the short updates would make nothing for the wrong reason.
		ASSERT_NE(Vand_Entity_System::s_xClientCreatorsFromUpdate.Get(rxClass.m_usClassification), nullptr);
		++uFrom;
		// Both ends of too short: no payload at all, and one byte less than the record.
		for (size_t uSize : {size_t(0), rxClass.m_uRecord - 1})
		{
			EXPECT_FALSE(DeliverClientUpdate(rxClass.m_usClassification, uFrom, std::vector<u8>(uSize, 0))) << uSize;
			EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(uFrom), nullptr) << uSize;
		}
		std::vector<u8> aucWhole(rxClass.m_uRecord, 0);
		// Only the engine's part is copied in, as each placed record starts with it; any fields
		// after it stay 0. For class 21 that part is the whole record.
		if (rxClass.m_bPlaced)
			std::memcpy(aucWhole.data(), &xPlace, sizeof(Kelvo_Message_PhysicalObject_ClientUpdate));
		// The same GUID that was refused twice is now accepted, so a refusal must leave nothing
		// behind that blocks a later update.
		EXPECT_TRUE(DeliverClientUpdate(rxClass.m_usClassification, uFrom, aucWhole));
		Kelvo_Entity_Client* pxTwin = Kelvo_Entity_Client::s_xList.Find(uFrom);
		ASSERT_NE(pxTwin, nullptr);
		// Class 0x8018 has a creator of its own, but the twin it makes reports 0x8013.
		EXPECT_EQ(pxTwin->GetClassification(), rxClass.m_usClassification == 0x8018 ? 0x8013 : rxClass.m_usClassification)
			<< "the port's twin is a plain interactive object";
		if (rxClass.m_bPlaced)
		{
			const auto* pxObject = dynamic_cast<const Kelvo_ClientEntity_PhysicalObject*>(pxTwin);
			ASSERT_NE(pxObject, nullptr);
			// Read straight after the making, with no update or drawing between, so the creator
			// itself must have placed the shape.
			EXPECT_EQ(pxObject->GetShapeInstance().m_xPos, V(4, -1, 2)) << "placed from its first update";
		}
	}
	// 999 stands for no GUID: neither the refused updates nor the twins made may leave another
	// value here for a later object.
	EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 999u);
}
