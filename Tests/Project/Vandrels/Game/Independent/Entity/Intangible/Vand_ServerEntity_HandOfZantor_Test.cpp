// The server hand: its level record through the factory and its save, the start and its refusals,
// the display hand placed and kept at its hover height, pick-up (only what allows it, levelled or
// not, the lift test, the neighbours let fall), letting go (forbidden, at the end, a destructible
// breaking), the candidate offered to the clients and the running count.
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Intangible/Vand_HandOfZantorTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_HandOfZantorWriter.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_HandOfZantorTest_Crate Crate;

class Vand_ServerHandOfZantor : public Vand_HandOfZantorTest
{
protected:
	// The activatable-with-position part: version 3, no events, active, at (1, -2, 3), unturned.
	static Bytes PlacePart()
	{
		Bytes auc = Words({3, 0, 0, 1, 0, 0x3F800000, 0xC0000000, 0x40400000});
		for (u32 u : {0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u})
			for (int i = 3; i >= 0; --i)
				auc.push_back(u8(u >> (8 * i)));
		return auc;
	}
	// An ENTI chunk of a save block through the factory.
	static void Process(u32 uGuid, u16 usClassification, const Bytes& aucRecord)
	{
		Tool_ChunkWriter xOut;
		Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, usClassification, Tool_EntityChunkWriter::kuFlagNoClient, aucRecord);
		const Bytes aucBlock = xOut.Terminator().Data();
		Kelvo_StaticSaveBlock xBlock(0x1000);
		xBlock.Clear(false);
		xBlock.AddData(aucBlock.data(), int(aucBlock.size()));
		Kelvo_LoadAndSave::LoadFromBuffer(xBlock, false);
	}
	// The hand started by the level for Wenn, who exists.
	Hand* Started(const Kelvo_Vector_3& xPosition = {0, -3, 0})
	{
		m_pxWenn = new Vand_ServerEntity_Wenn(kuWenn);
		Hand* pxHand = MakeHand(xPosition);
		EXPECT_TRUE(SendStart(*pxHand));
		return pxHand;
	}

	Vand_ServerEntity_Wenn* m_pxWenn = nullptr;
};
} // namespace

// Versions 0 to 3 of the record: hover height from 1 (10 before), the fixed-camera byte of version 2
// alone, the whole save-flag word from 3. A record shorter than its version is refused with a line.
TEST_F(Vand_ServerHandOfZantor, TheLevelRecordGivesHoverHeightAndSaveFlagsByVersion)
{
	struct Case
	{
		Bytes m_aucTail;
		f32 m_fHover;
		u32 m_uSaveFlags;
	};
	const Case axCases[] = {
		{Words({0}), 10.0f, 0},
		{Words({1, 0x40A00000}), 5.0f, 0},
		{Bytes{0, 0, 0, 2, 0x40, 0xA0, 0, 0, 0x03}, 5.0f, Hand::kuFixedCameraRotation},
		{Words({3, 0x40A00000, 0x40000001}), 5.0f, 0x40000001},
	};
	u32 uGuid = 4300;
	for (const Case& rx : axCases)
	{
		Bytes aucRecord = PlacePart();
		aucRecord.insert(aucRecord.end(), rx.m_aucTail.begin(), rx.m_aucTail.end());
		Process(++uGuid, Hand::CLASSIFICATION, aucRecord);
		const Hand* pxHand = Hand::FindEntity(uGuid);
		ASSERT_NE(pxHand, nullptr) << uGuid;
		EXPECT_EQ(pxHand->m_fHandHoverHeight, rx.m_fHover) << uGuid;
		EXPECT_EQ(pxHand->m_uSaveFlags, rx.m_uSaveFlags) << uGuid;
		EXPECT_EQ(pxHand->m_xPosition, Kelvo_Vector_3(1, -2, 3));
		EXPECT_EQ(pxHand->m_uZantorFlags, Hand::kuObjectDropEnabled);
	}
	for (const Bytes& aucTail : {Bytes{0, 0, 0}, Words({1}), Words({2, 0x40A00000}), Words({3, 0x40A00000})})
	{
		const Test_LogCapture xLog;
		Bytes aucRecord = PlacePart();
		aucRecord.insert(aucRecord.end(), aucTail.begin(), aucTail.end());
		Process(++uGuid, Hand::CLASSIFICATION, aucRecord);
		EXPECT_EQ(Hand::FindEntity(uGuid), nullptr) << uGuid;
		ASSERT_EQ(xLog.Lines().size(), 1u) << uGuid;
		EXPECT_NE(xLog.Lines()[0].find("classification 0x8014 refused"), std::string::npos) << xLog.Lines()[0];
	}
}

// The level's record as the disc builder's writer makes it is read whole and saved back the same.
TEST_F(Vand_ServerHandOfZantor, TheWritersRecordReadsBackAndSavesTheSame)
{
	Tool_HandOfZantorWriter::Hand xRecord;
	xRecord.m_afPosition[0] = 4.0f;
	xRecord.m_afPosition[1] = -1.0f;
	xRecord.m_afOrientation[0] = -1.0f;
	xRecord.m_afOrientation[8] = -1.0f;
	xRecord.m_fHoverHeight = 2.5f;
	xRecord.m_uSaveFlags = Hand::kuFixedCameraRotation;
	const Bytes aucRecord = Tool_HandOfZantorWriter::HandRecord(xRecord);
	Process(4390, Hand::CLASSIFICATION, aucRecord);
	const Hand* pxHand = Hand::FindEntity(4390);
	ASSERT_NE(pxHand, nullptr);
	EXPECT_EQ(pxHand->m_xPosition, Kelvo_Vector_3(4, -1, 0));
	EXPECT_EQ(pxHand->m_xOrientation.Element[2][2], -1.0f);
	EXPECT_EQ(pxHand->m_fHandHoverHeight, 2.5f);
	EXPECT_EQ(pxHand->m_uSaveFlags, Hand::kuFixedCameraRotation);
	Kelvo_Chunk_Memory_Stream xSave(256);
	pxHand->WriteToChunkStream(xSave);
	EXPECT_EQ(Bytes(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition()), aucRecord);
}

// The save writes version 3, the hover height and the save flags after the place; 0x8044 has moved
// the place, and that is what is written.
TEST_F(Vand_ServerHandOfZantor, TheSaveWritesVersion3WithThePlaceTheClientReported)
{
	Hand* pxHand = Started();
	pxHand->m_fHandHoverHeight = 5.0f;
	pxHand->m_uSaveFlags = Hand::kuNoObjectRotation;
	SendState(*pxHand, true, 999, 0, {0, 0, 0}, 0.0f, {4, -1, 2});
	Kelvo_Chunk_Memory_Stream xSave(256);
	pxHand->WriteToChunkStream(xSave);
	const Bytes aucSaved(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	ASSERT_GE(aucSaved.size(), 12u);
	EXPECT_EQ(Bytes(aucSaved.end() - 12, aucSaved.end()), Words({3, 0x40A00000, 0x40000000}));
	const Bytes aucPlace = Words({0x40800000, 0xBF800000, 0x40000000});
	EXPECT_NE(std::search(aucSaved.begin(), aucSaved.end(), aucPlace.begin(), aucPlace.end()), aucSaved.end());
}

// The start takes the port's user (and clears it), sends the guaranteed update first, then the
// start to the clients, makes the display hand with its marker hovering 10 m over the floor, links
// Wenn and counts once; a second start is ignored.
TEST_F(Vand_ServerHandOfZantor, TheStartTakesThePortUserMakesTheDisplayHandAndCountsOnce)
{
	m_pxWenn = new Vand_ServerEntity_Wenn(kuWenn);
	Hand* pxHand = MakeHand({2, -3, 1});
	Hand::s_uPlayerLastUsedAPortGuid = kuWenn;
	EXPECT_TRUE(SendStart(*pxHand, 1234, kuVolume));
	EXPECT_EQ(Hand::s_uPlayerLastUsedAPortGuid, 0u);
	EXPECT_EQ(pxHand->m_uWennGuid, kuWenn);
	EXPECT_TRUE(pxHand->IsHoZActive());
	EXPECT_EQ(Hand::m_uHoZActiveCount, 1u);
	EXPECT_EQ(m_pxWenn->m_pxHoZInstance, pxHand);
	EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimIdle);

	ASSERT_NE(DisplayHand(), nullptr);
	EXPECT_EQ(pxHand->m_pxTheHand, DisplayHand());
	EXPECT_GE(DisplayHand()->GetGuid(), 200000u);
	const Kelvo_Physics_Object* pxBody = DisplayHand()->m_pxDynamicObject;
	ASSERT_NE(pxBody, nullptr);
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_EQ(pxBody->GetGravityScale(), 0.0f);
	EXPECT_EQ(pxBody->GetFlagsOfPolysToIgnore() & 0x2000, 0);
	EXPECT_EQ(DisplayHand()->m_uSkinID, Hand::kuDisplayHandSkin);
	EXPECT_NEAR(DisplayHand()->GetPosition().y, -10.0f, 1e-3f);
	EXPECT_NEAR(DisplayHand()->GetPosition().x, 2.0f, 1e-4f);

	ASSERT_GE(m_pxHandTwin->m_axReceived.size(), 2u);
	const Kelvo_PhysicalObjectTest_Received& rxFirst = m_pxHandTwin->m_axReceived[0];
	EXPECT_EQ(rxFirst.m_usMsgID, Hand::MSG_CLIENT_UPDATE);
	EXPECT_TRUE(rxFirst.m_bGuaranteed);
	EXPECT_EQ(rxFirst.m_usClassification, Hand::CLASSIFICATION);
	const Kelvo_PhysicalObjectTest_Received& rxStart = m_pxHandTwin->m_axReceived[1];
	EXPECT_EQ(rxStart.m_usMsgID, Hand::MSG_START);
	EXPECT_TRUE(rxStart.m_bGuaranteed);
	EXPECT_EQ(rxStart.m_uFrom, kuHand);
	EXPECT_EQ(rxStart.m_aucPayload, Words({kuWenn, kuVolume}));

	// Again while running: ignored, still handled.
	const size_t uReceived = m_pxHandTwin->m_axReceived.size();
	EXPECT_TRUE(SendStart(*pxHand, 1234));
	EXPECT_EQ(Hand::m_uHoZActiveCount, 1u);
	EXPECT_EQ(m_pxHandTwin->m_axReceived.size(), uReceived);
	EXPECT_EQ(pxHand->m_uWennGuid, kuWenn);
}

// The display hand's client update names its skin with the has-skin flag, so that the twin the
// update makes wears the hand model (without the flag the twin had no model and the hand was
// never drawn).
TEST_F(Vand_ServerHandOfZantor, TheDisplayHandsTwinWearsTheHandModel)
{
	m_pxWenn = new Vand_ServerEntity_Wenn(kuWenn);
	Hand* pxHand = MakeHand({2, -3, 1});
	ASSERT_TRUE(SendStart(*pxHand, kuWenn, kuVolume));
	ASSERT_NE(DisplayHand(), nullptr);
	EXPECT_NE(DisplayHand()->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin, 0u);

	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Hand::MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_PhysicsObject_ClientUpdate),
														Vand_ClientEntity_PhysicsObject::CLASSIFICATION, nullptr);
	ASSERT_NE(pxMsg, nullptr);
	pxMsg->GetPayloadToFill<Vand_MsgData_PhysicsObject_ClientUpdate>()->FillIn_PhysicsObject(DisplayHand());
	pxMsg->SetFromGuid(DisplayHand()->GetGuid());
	Kelvo_Entity_Client* pxTwin = Vand_ClientEntity_PhysicsObject::Create(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	auto* pxHandTwin = dynamic_cast<Vand_ClientEntity_PhysicsObject*>(pxTwin);
	ASSERT_NE(pxHandTwin, nullptr);
	EXPECT_NE(pxHandTwin->GetShapeInstance().m_pxAnimation, nullptr) << "the model made from the skin";
	delete pxTwin;
}

// The level's character is taken without a port user; an inactive entity ignores the start; the
// start and the letting-go messages without their payload change nothing; any other message is not
// the hand's, activation included.
TEST_F(Vand_ServerHandOfZantor, StartsAndPayloadsThatChangeNothing)
{
	Hand* pxHand = MakeHand();
	EXPECT_TRUE(Deliver(*pxHand, Hand::MSG_START));
	EXPECT_TRUE(Deliver(*pxHand, Hand::MSG_ALLOW_DROP));
	EXPECT_FALSE(pxHand->IsHoZActive());
	EXPECT_TRUE(pxHand->IsObjectDropEnabled());
	EXPECT_TRUE(m_pxHandTwin->m_axReceived.empty());
	EXPECT_FALSE(Deliver(*pxHand, Kelvo_ServerEntity_Activatable::MSG_DEACTIVATE));
	EXPECT_TRUE(pxHand->IsActive());
	EXPECT_FALSE(pxHand->HandleMessage(nullptr));

	// Inactive: the start is ignored.
	auto* pxOther = new Vand_HandOfZantorTest_Hand(kuHand + 1);
	pxOther->SetInactive();
	EXPECT_TRUE(SendStart(*pxOther, 1234));
	EXPECT_FALSE(pxOther->IsHoZActive());

	EXPECT_TRUE(SendStart(*pxHand, 1234));
	EXPECT_EQ(pxHand->m_uWennGuid, 1234u);
	EXPECT_TRUE(pxHand->IsHoZActive());
	EXPECT_EQ(Hand::m_uHoZActiveCount, 1u);
}

// The client's state moves and turns the display hand: x and z of the direction, the yaw turned by
// pi; the hover makes the height error the vertical speed.
TEST_F(Vand_ServerHandOfZantor, TheClientStateSteersTheDisplayHandAndTheHoverHoldsItsHeight)
{
	Hand* pxHand = Started();
	const f32 fQuarter = kfTestPi / 2.0f;
	SendState(*pxHand, true, 999, 0, {3, 7, -2}, fQuarter);
	EXPECT_EQ(pxHand->m_xHandVelocity, Kelvo_Vector_3(3, 0, -2));
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(DisplayHand()->GetOrientation());
	EXPECT_NEAR(xEuler.y, fQuarter - kfTestPi, 1e-4f);

	DisplayHand()->SetPosition({0, -12, 0});
	pxHand->Update();
	EXPECT_NEAR(pxHand->m_xHandVelocity.y, 2.0f, 1e-3f);
	// The physics world moves it.
	for (int i = 0; i < 5; ++i)
		Kelvo_Physics_System::Update();
	EXPECT_GT(DisplayHand()->GetPosition().x, 0.0f);
	EXPECT_GT(DisplayHand()->GetPosition().y, -12.0f);

	// Out of the ground's reach the hand keeps its height.
	DisplayHand()->SetPosition({0, -60, 0});
	pxHand->Update();
	EXPECT_EQ(pxHand->m_xHandVelocity.y, 0.0f);
}

// Only an object that allows the hand is taken, whatever the client reports: a crate that does not
// leaves the hand empty, and the lookup repeats each frame.
TEST_F(Vand_ServerHandOfZantor, AnObjectThatIsNotPickableIsNeverHeld)
{
	Hand* pxHand = Started();
	Crate* pxCrate = MakeCrate({0, -0.5f, 0}, false);
	SendState(*pxHand, true, kuCrate);
	pxHand->Update();
	pxHand->Update();
	EXPECT_EQ(pxHand->m_pxObjectHolding, nullptr);
	EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxCrate->m_uHandAttachedTo, 999u);
	SendState(*pxHand, true, 999999);
	pxHand->Update();
	EXPECT_EQ(pxHand->m_pxObjectHolding, nullptr);
}

// A pick-up: externally controlled, levelled to its heading, the event, the animation, carried to
// the display hand; a drop request while letting go is forbidden keeps it; allowed, it falls
// (dynamic) and the event fires; with no object rotation the crate keeps its tilt.
TEST_F(Vand_ServerHandOfZantor, PickUpLevelsAndCarriesAndLettingGoFollowsTheAllowMessage)
{
	for (bool bNoRotation : {false, true})
	{
		Hand* pxHand = Started();
		pxHand->m_uSaveFlags = bNoRotation ? Hand::kuNoObjectRotation : 0;
		Crate* pxCrate = MakeCrate({0, -0.5f, 0});
		SetEvents(*pxCrate, {{10016, 1}, {10017, 2}});
		Kelvo_Matrix_3x3 xTilt;
		Kelvo_Euler_3(0.3f, 1.0f, 0.2f).ToMatrix(xTilt);
		pxCrate->SetOrientation(xTilt);
		Clear();

		SendState(*pxHand, true, kuCrate);
		pxHand->Update();
		ASSERT_EQ(pxHand->m_pxObjectHolding, pxCrate) << bNoRotation;
		EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
		EXPECT_TRUE(pxCrate->HasBeenPickedUpByHandOfZantor());
		EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimPickUp);
		EXPECT_EQ(Fired(), (std::vector<u16>{1}));
		EXPECT_EQ(pxCrate->GetPosition(), DisplayHand()->Vand_ServerEntity_PhysicsObject::GetPosition());
		Kelvo_Euler_3 xEuler;
		xEuler.FromMatrix(pxCrate->GetOrientation());
		if (bNoRotation)
			EXPECT_NEAR(xEuler.x, 0.3f, 1e-4f);
		else
		{
			// Levelled on pick-up, then turned with the hand (unturned here).
			EXPECT_NEAR(xEuler.x, 0.0f, 1e-4f);
			EXPECT_NEAR(xEuler.z, 0.0f, 1e-4f);
		}

		EXPECT_TRUE(Deliver(*pxHand, Hand::MSG_ALLOW_DROP, {0x00}));
		EXPECT_FALSE(pxHand->IsObjectDropEnabled());
		SendState(*pxHand, true, 999, Hand::kuAnimPickUp);
		pxHand->Update();
		EXPECT_EQ(pxHand->m_pxObjectHolding, pxCrate);

		EXPECT_TRUE(Deliver(*pxHand, Hand::MSG_ALLOW_DROP, {0xFE | 0x01}));
		pxHand->Update();
		EXPECT_EQ(pxHand->m_pxObjectHolding, nullptr);
		EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
		EXPECT_TRUE(pxCrate->IsCheckingForHoZSnapPoints());
		EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimDrop);
		EXPECT_EQ(Fired(), (std::vector<u16>{1, 2}));
		// Once the client has played the drop, idle again.
		SendState(*pxHand, true, 999, Hand::kuAnimDrop);
		pxHand->Update();
		EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimIdle);

		SendState(*pxHand, false);
		delete pxCrate;
		delete pxHand;
	}
}

// The 0x800b message reaches the clients from the hand, guaranteed, as it came.
TEST_F(Vand_ServerHandOfZantor, TheAllowMessageIsPassedToTheClients)
{
	Hand* pxHand = MakeHand();
	EXPECT_TRUE(Deliver(*pxHand, Hand::MSG_ALLOW_DROP, {0x00}));
	ASSERT_EQ(m_pxHandTwin->Count(Hand::MSG_ALLOW_DROP), 1);
	EXPECT_TRUE(m_pxHandTwin->Last().m_bGuaranteed);
	EXPECT_EQ(m_pxHandTwin->Last().m_uFrom, kuHand);
	EXPECT_EQ(m_pxHandTwin->Last().m_aucPayload, Bytes{0x00});
}

// The client reporting inactive ends the power: the display hand goes with its twins, the held
// crate is let go even while letting go is forbidden, the count falls, no more updates.
TEST_F(Vand_ServerHandOfZantor, TheEndLetsGoEvenWhenForbiddenAndDestroysTheDisplayHand)
{
	Hand* pxHand = Started();
	Crate* pxCrate = MakeCrate({0, -0.5f, 0});
	SendState(*pxHand, true, kuCrate);
	pxHand->Update();
	ASSERT_EQ(pxHand->m_pxObjectHolding, pxCrate);
	Deliver(*pxHand, Hand::MSG_ALLOW_DROP, {0x00});
	Vand_ServerEntity_HandOfZantor_Hand* pxDisplay = DisplayHand();
	const int iRunningMode = pxHand->GetClientUpdateMode();

	EXPECT_TRUE(SendState(*pxHand, false, kuCrate));
	EXPECT_FALSE(pxHand->IsHoZActive());
	EXPECT_EQ(Hand::m_uHoZActiveCount, 0u);
	EXPECT_EQ(pxHand->m_pxTheHand, nullptr);
	EXPECT_TRUE(pxDisplay->IsReadyToBeDestroyed());
	EXPECT_EQ(pxHand->m_pxObjectHolding, nullptr);
	EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimDrop);
	EXPECT_NE(pxHand->GetClientUpdateMode(), iRunningMode);
	// A state after the end changes nothing.
	EXPECT_TRUE(SendState(*pxHand, false));
	EXPECT_EQ(Hand::m_uHoZActiveCount, 0u);
}

// A destructible crate let go by the hand breaks at its next collision.
TEST_F(Vand_ServerHandOfZantor, ADroppedDestructibleBreaksAtItsNextCollision)
{
	Hand* pxHand = Started();
	auto* pxBarrel = MakeCrate<Vand_HandOfZantorTest_Barrel>({0, -5.0f, 0});
	pxBarrel->SetUpHealth(50.0f);
	SendState(*pxHand, true, kuCrate);
	pxHand->Update();
	ASSERT_EQ(pxHand->m_pxObjectHolding, pxBarrel);
	SendState(*pxHand, true, 999);
	pxHand->Update();
	EXPECT_TRUE(pxBarrel->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuExplodeOnNextCollision));
	pxBarrel->SetPosition({0, -3.0f, 0});
	for (int i = 0; i < 120 && pxBarrel->m_fHealth > 0.0f; ++i)
	{
		Kelvo_Physics_System::Update();
		pxBarrel->Update();
	}
	EXPECT_EQ(pxBarrel->m_fHealth, 0.0f);
	EXPECT_FALSE(pxBarrel->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuExplodeOnNextCollision));
}

// The running count never wraps: a hand destroyed while another runs sets it to 0, and the other's
// end leaves it at 0 (no character switch is barred for the rest of the level).
TEST_F(Vand_ServerHandOfZantor, TheRunningCountNeverGoesBelowZero)
{
	Hand* pxHand = Started();
	Hand* pxOther = MakeHand({5, -3, 0}, kuHand + 1);
	EXPECT_EQ(Hand::m_uHoZActiveCount, 1u);
	delete pxOther;
	EXPECT_EQ(Hand::m_uHoZActiveCount, 0u);
	SendState(*pxHand, false);
	EXPECT_EQ(Hand::m_uHoZActiveCount, 0u);
}

// A hand destroyed while Wenn steers it is let go at once: his next frame neither reads nor ends it.
TEST_F(Vand_ServerHandOfZantor, AHandDestroyedWhileWennHoldsItIsLetGo)
{
	Hand* pxHand = Started();
	ASSERT_EQ(m_pxWenn->m_pxHoZInstance, pxHand);
	delete pxHand;
	EXPECT_EQ(m_pxWenn->m_pxHoZInstance, nullptr);
	m_pxWenn->Update();
	EXPECT_EQ(m_pxWenn->GetHandOfZantorLevel(), 0);
}

// The candidate under the display hand is offered (ready) when it can rise 1 m: while never held, a
// body over part of it blocks it, and once held such a body does not. An actor blocks a crate never
// held.
TEST_F(Vand_ServerHandOfZantor, TheCandidateMustRiseClearUnlessItWasHeldBefore)
{
	Hand* pxHand = Started();
	DisplayHand()->SetPosition({0, -5, 0});
	Crate* pxCrate = MakeCrate({0, -0.5f, 0});
	const auto Offered = [&] {
		pxHand->MakeClientUpdateMessage(false);
		return pxHand->GetObjectPickupGuid();
	};
	EXPECT_EQ(Offered(), kuCrate);
	EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimReady);
	EXPECT_EQ(u32(Updates().back().m_uObjectToPickupGuid), kuCrate);
	EXPECT_EQ(u32(Updates().back().m_uCurrentAnim), Hand::kuAnimReady);

	// A static slab over one edge, out of the ray's way.
	Crate* pxSlab = MakeCrate({0.8f, -1.6f, 0}, false, kuCrate + 1, KELVO_PHYSICS_OBJECT_STATIC);
	Kelvo_Physics_System::Update();
	EXPECT_EQ(Offered(), 999u);
	EXPECT_EQ(pxHand->m_uCurrentAnimHash, Hand::kuAnimIdle);
	pxCrate->SetHasBeenPickedUpByHandOfZantor(true);
	EXPECT_EQ(Offered(), kuCrate);

	delete pxSlab;
	pxCrate->SetHasBeenPickedUpByHandOfZantor(false);
	MakeActor(kuCrate + 2, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {0.8f, -1.6f, 0});
	Kelvo_Physics_System::Update();
	EXPECT_EQ(Offered(), 999u);

	// Nothing is offered while the client plays the pick-up.
	SendState(*pxHand, true, 999, Hand::kuAnimPickUp);
	EXPECT_EQ(Offered(), 999u);
}

// Picking up an object held before frees the pickable objects within 1 m of its box: an externally
// controlled neighbour becomes dynamic; one in a snap point, or far away, stays.
TEST_F(Vand_ServerHandOfZantor, ARepeatPickUpLetsTheNeighboursFall)
{
	Hand* pxHand = Started();
	Crate* pxCrate = MakeCrate({0, -0.5f, 0});
	pxCrate->SetHasBeenPickedUpByHandOfZantor(true);
	Crate* pxNear = MakeCrate({0, -1.9f, 0}, true, kuCrate + 1, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	Crate* pxSnapped = MakeCrate({1.5f, -0.5f, 0}, true, kuCrate + 2, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	pxSnapped->SetIsSnappedToHoZSnapPoint(true);
	Crate* pxFar = MakeCrate({4, -0.5f, 0}, true, kuCrate + 3, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	SendState(*pxHand, true, kuCrate);
	pxHand->Update();
	ASSERT_EQ(pxHand->m_pxObjectHolding, pxCrate);
	EXPECT_EQ(pxNear->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(pxSnapped->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_EQ(pxFar->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
}

// The update's flags: deactivating (set by the character) and the camera rotation, clear with the
// level's fixed camera rotation.
TEST_F(Vand_ServerHandOfZantor, TheUpdateCarriesDeactivatingAndTheCameraRotation)
{
	Hand* pxHand = Started();
	pxHand->MakeClientUpdateMessage(false);
	pxHand->m_uSaveFlags = Hand::kuFixedCameraRotation;
	pxHand->SetDeactivating(true);
	pxHand->MakeClientUpdateMessage(false);
	const auto axUpdates = Updates();
	ASSERT_GE(axUpdates.size(), 2u);
	EXPECT_EQ(u32(axUpdates[axUpdates.size() - 2].m_uZantorMessageFlags), Vand_HandOfZantor_ServerToClient_Message::kuCameraRotationEnabled);
	EXPECT_EQ(u32(axUpdates.back().m_uZantorMessageFlags), Vand_HandOfZantor_ServerToClient_Message::kuDeactivating);
	EXPECT_EQ(u32(axUpdates.back().m_uDisplayHandGuid), DisplayHand()->GetGuid());
}
