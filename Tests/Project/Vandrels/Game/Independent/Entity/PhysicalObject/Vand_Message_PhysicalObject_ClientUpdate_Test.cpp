// The client-update payloads: the physical object's 72 bytes filled from a server object, pinned to a
// byte image worked out by hand, and taken apart by the client object; the actor's record's layout.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

#include <cstring>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"

namespace
{
typedef Vand_Message_PhysicalObject_ClientUpdate Update;
typedef Vand_Message_Actor_ClientUpdate ActorUpdate;
typedef std::vector<u8> Bytes;

class Vand_ClientUpdatePayload : public Vand_PhysicalObjectTest
{
};
} // namespace

// A body at (1, -2, 3) turned a quarter about Y: the trace method's quaternion is (0, r, 0, r), r the
// square root of a half (0x3F3504F3). No animation, so its flags are sent as 0.
TEST_F(Vand_ClientUpdatePayload, TheFilledPhysicalObjectUpdateIsItsByteImage)
{
	Vand_PhysicalObjectTest_Object* pxObject = new Vand_PhysicalObjectTest_Object;
	Kelvo_Physics_Object* pxBody = pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, Kelvo_Vector_3(1, -2, 3));
	pxBody->SetOrientation(Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0));
	pxObject->m_fHealth = 75.0f;
	pxObject->m_uFileID = 0x11223344;
	pxObject->m_iAnimFlags = 5;
	pxObject->m_uPhysicalObjectFlags = 0x4001;
	pxObject->m_ucTextureAnimationSequence = 7;
	pxObject->m_uResistance = 0x0A0B0C0D;
	Update xUpdate;
	std::memset(static_cast<void*>(&xUpdate), 0xEE, sizeof(xUpdate));
	xUpdate.FillIn_PhysicalObject(pxObject);
	const Bytes aucExpected = {
		0, 0, 0, 0, 0x3F, 0x35, 0x04, 0xF3, 0, 0, 0, 0, 0x3F, 0x35, 0x04, 0xF3, // orientation
		0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0x40, 0x40, 0, 0,					  // position 1, -2, 3
		0x42, 0x96, 0, 0,													  // health 75
		0x11, 0x22, 0x33, 0x44,												  // the file (no skin)
		0, 0, 0, 0, 0, 0, 0, 0,												  // no animation, flags 0
		0, 0, 0, 0, 0x3F, 0x80, 0, 0,										  // timer 0, end time 1
		0, 0, 0x40, 0x01,													  // physical-object flags
		0, 0, 0x03, 0xE7, 0, 0, 0, 0,										  // no parent (999), no marker
		0, 0x64, 7, 0,														  // speed 100, sequence 7, padding 0
		0x0A, 0x0B, 0x0C, 0x0D,												  // resistance
	};
	const u8* pucBytes = reinterpret_cast<const u8*>(&xUpdate);
	EXPECT_EQ(Bytes(pucBytes, pucBytes + sizeof(xUpdate)), aucExpected);

	Vand_PhysicalObjectTest_Twin* pxTwin = new Vand_PhysicalObjectTest_Twin(999);
	xUpdate.Extract_PhysicalObject(pxTwin, 123.0f);
	EXPECT_EQ(pxTwin->m_uResistance, 0x0A0B0C0Du);
	EXPECT_EQ(pxTwin->m_fHealth, 0.0f) << "the engine's part is not the extract's";
}

TEST_F(Vand_ClientUpdatePayload, TheActorUpdateFollowsThePhysicalObjectsWithItsFieldsInPlace)
{
	const ActorUpdate xUpdate{};
	const auto Offset = [&](const void* pField) {
		return size_t(static_cast<const u8*>(pField) - reinterpret_cast<const u8*>(&xUpdate));
	};
	EXPECT_EQ(Offset(&xUpdate.m_uResistance), 68u);
	EXPECT_EQ(Offset(&xUpdate.m_uActorFlags), 72u);
	EXPECT_EQ(Offset(&xUpdate.m_fInitialHealth), 88u);
	EXPECT_EQ(Offset(&xUpdate.m_xAnimSequenceData), 96u);
	EXPECT_EQ(Offset(&xUpdate.m_eAllegiance), 120u);
	EXPECT_EQ(Offset(&xUpdate.m_fStunTimer), 136u);
}
