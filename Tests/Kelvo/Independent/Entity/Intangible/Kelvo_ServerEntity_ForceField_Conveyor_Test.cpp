// The conveyor entity: its stream record pinned to hand-checked bytes and written back; the angles of
// version-0 data derived from the velocity; one physics field per box, placed by the entity's position
// and turned the opposite way to a volume trigger's box of the same quaternion; the fields following
// the active flag through messages, an inactive start and restores; records of another box count or of
// a later version; and the fields deleted with the entity.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_VolumeTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_ForceField_Conveyor.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField_Conveyor.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_VolumeTest::V V_ServerEntityForceFieldConveyor;
typedef Kelvo_VolumeTest::V3 V3_ServerEntityForceFieldConveyor;
typedef Kelvo_ServerEntity_ForceField_Conveyor Conveyor;

constexpr u32 kuServerEntityForceFieldConveyorGuid = 720;
const f32 kfHalfPi = 1.5707964f;

V_ServerEntityForceFieldConveyor::Conveyor Record_ServerEntityForceFieldConveyor(V_ServerEntityForceFieldConveyor::Volumes axVolumes, bool bActive = true)
{
	V_ServerEntityForceFieldConveyor::Conveyor x;
	x.m_bActive = bActive;
	x.m_xPosition = V3_ServerEntityForceFieldConveyor(1, 0, 2);
	x.m_xForce = V3_ServerEntityForceFieldConveyor(0, 0, 5);
	x.m_afAngles[0] = 0.5f;
	x.m_axVolumes = std::move(axVolumes);
	return x;
}

const Kelvo_Bounding_Box kxBelt(-1, 1, -0.5f, 0, -2, 2);

class Kelvo_Conveyors : public Kelvo_VolumeTest
{
protected:
	static Conveyor* Make(const V_ServerEntityForceFieldConveyor::Conveyor& rxRecord, u32 uGuid = kuServerEntityForceFieldConveyorGuid)
	{
		return Kelvo_VolumeTest::Make<Conveyor>(uGuid, 72, V_ServerEntityForceFieldConveyor::ConveyorRecord(rxRecord));
	}
	static W::Bytes Streamed(const Conveyor& rxConveyor)
	{
		Kelvo_Chunk_Memory_Stream xOut(64);
		rxConveyor.WriteToChunkStream(xOut);
		return W::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	}
	static void Restore(Conveyor& rxConveyor, const V_ServerEntityForceFieldConveyor::Conveyor& rxRecord)
	{
		const W::Bytes aucRecord = V_ServerEntityForceFieldConveyor::ConveyorRecord(rxRecord);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_Chunk_ChunkBuffer_Stream xIn(xCursor);
		rxConveyor.ReadFromChunkStream(xIn);
		EXPECT_FALSE(xIn.HasReadFailed());
	}
	static std::vector<bool> FieldsActive(const Conveyor& rxConveyor)
	{
		std::vector<bool> abActive;
		for (u32 i = 0; i < rxConveyor.GetNumberOfFields(); ++i)
			abActive.push_back(rxConveyor.GetField(i)->m_bIsActive);
		return abActive;
	}
};
} // namespace

// A version-1 record word by word; the factory makes the entity from it, with one field, and the
// entity writes the same record back.
TEST_F(Kelvo_Conveyors, TheRecordPinnedAndWrittenBack)
{
	const W::Bytes aucPinned = Words({1, 3, 0, 0, 1, 0, 0x3F800000u, 0, 0x40000000u,
									  0x3F800000u, 0, 0, 0, 0x3F800000u, 0, 0, 0, 0x3F800000u,
									  0, 0, 0x40A00000u, 0x3F000000u, 0, 0, 1,
									  0xBF800000u, 0x3F800000u, 0xBF000000u, 0, 0xC0000000u, 0x40000000u, 0, 0, 0, 0x3F800000u});
	const V_ServerEntityForceFieldConveyor::Conveyor xRecord = Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(kxBelt)});
	EXPECT_EQ(V_ServerEntityForceFieldConveyor::ConveyorRecord(xRecord), aucPinned);
	Conveyor* pxConveyor = Make(xRecord);
	ASSERT_NE(pxConveyor, nullptr);
	EXPECT_EQ(pxConveyor->GetClassification(), 72);
	EXPECT_EQ(Conveyor::s_xList.Find(kuServerEntityForceFieldConveyorGuid), pxConveyor);
	EXPECT_EQ(Conveyor::s_xList.GetHashSize(), 4u);
	EXPECT_EQ(pxConveyor->m_xForce, V3_ServerEntityForceFieldConveyor(0, 0, 5));
	EXPECT_EQ(pxConveyor->m_xForceEuler.x, 0.5f);
	ASSERT_EQ(pxConveyor->GetNumberOfFields(), 1u);
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 1u);
	EXPECT_EQ(Streamed(*pxConveyor), aucPinned);
	EXPECT_FALSE(pxConveyor->IsFilledFromChunkBuffer());
	EXPECT_TRUE(pxConveyor->CanBeSavedToChunk());
}

// Version 0 derives the angles from the velocity, those of the orientation looking along it; version
// 1 keeps the angles read.
TEST_F(Kelvo_Conveyors, TheAnglesOfVersionZeroComeFromTheVelocity)
{
	const struct
	{
		u32 m_uVersion;
		V3_ServerEntityForceFieldConveyor m_xForce;
		Kelvo_Euler_3 m_xAngles;
	} axCases[] = {
		{0, V3_ServerEntityForceFieldConveyor(0, 0, 5), Kelvo_Euler_3(0, 0, 0)},
		{0, V3_ServerEntityForceFieldConveyor(5, 0, 0), Kelvo_Euler_3(0, kfHalfPi, 0)},
		{0, V3_ServerEntityForceFieldConveyor(0, -5, 0), Kelvo_Euler_3(kfHalfPi, 0, 0)},
		{1, V3_ServerEntityForceFieldConveyor(0, 0, 5), Kelvo_Euler_3(1, 2, 3)},
	};
	u32 uGuid = kuServerEntityForceFieldConveyorGuid;
	for (const auto& rxCase : axCases)
	{
		V_ServerEntityForceFieldConveyor::Conveyor xRecord = Record_ServerEntityForceFieldConveyor({});
		xRecord.m_uVersion = rxCase.m_uVersion;
		xRecord.m_xForce = rxCase.m_xForce;
		xRecord.m_afAngles[0] = 1, xRecord.m_afAngles[1] = 2, xRecord.m_afAngles[2] = 3;
		Conveyor* pxConveyor = Make(xRecord, ++uGuid);
		ASSERT_NE(pxConveyor, nullptr);
		EXPECT_NEAR(pxConveyor->m_xForceEuler.x, rxCase.m_xAngles.x, 1e-6f) << rxCase.m_xForce.x << " " << rxCase.m_uVersion;
		EXPECT_NEAR(pxConveyor->m_xForceEuler.y, rxCase.m_xAngles.y, 1e-6f) << rxCase.m_xForce.x << " " << rxCase.m_uVersion;
		EXPECT_NEAR(pxConveyor->m_xForceEuler.z, rxCase.m_xAngles.z, 1e-6f) << rxCase.m_xForce.x << " " << rxCase.m_uVersion;
		EXPECT_EQ(pxConveyor->m_xForce, rxCase.m_xForce);
	}
}

// A field per box: the box's half sizes, its centre moved by the entity's position but not turned by
// its orientation, the velocity; an unturned box gives the identity, and a turned one the transpose
// of the turn a volume trigger's box of the same quaternion takes.
TEST_F(Kelvo_Conveyors, OneFieldPerBoxPlacedByThePosition)
{
	V_ServerEntityForceFieldConveyor::Conveyor xRecord = Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(kxBelt), V_ServerEntityForceFieldConveyor::TurnedBox(kxBelt, kfHalfPi, V3_ServerEntityForceFieldConveyor(0, 1, 0))});
	const f32 afTurned[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
	std::copy(afTurned, afTurned + 9, xRecord.m_afOrientation);
	Conveyor* pxConveyor = Make(xRecord);
	ASSERT_NE(pxConveyor, nullptr);
	ASSERT_EQ(pxConveyor->GetNumberOfFields(), 2u);
	for (u32 i = 0; i < 2; ++i)
	{
		const Kelvo_OBB& rxBox = pxConveyor->GetField(i)->m_xOBB;
		EXPECT_EQ(rxBox.m_xHalfExtents.ToVector3(), V3_ServerEntityForceFieldConveyor(1, 0.25f, 2)) << i;
		EXPECT_EQ(rxBox.m_xCentre.ToVector3(), V3_ServerEntityForceFieldConveyor(1, -0.25f, 2)) << i;
		EXPECT_EQ(pxConveyor->GetField(i)->m_xVelocity.ToVector3(), V3_ServerEntityForceFieldConveyor(0, 0, 5)) << i;
		EXPECT_TRUE(pxConveyor->GetField(i)->m_bIsActive) << i;
	}
	const Kelvo_AMatrix3x3& rxIdentity = pxConveyor->GetField(0)->m_xOBB.m_xOrientation;
	EXPECT_EQ(rxIdentity.GetColumn1().ToVector3(), V3_ServerEntityForceFieldConveyor(1, 0, 0));
	EXPECT_EQ(rxIdentity.GetColumn2().ToVector3(), V3_ServerEntityForceFieldConveyor(0, 1, 0));
	EXPECT_EQ(rxIdentity.GetColumn3().ToVector3(), V3_ServerEntityForceFieldConveyor(0, 0, 1));

	// A volume trigger's box of this quaternion has its X axis along -Z; the field's lies along +Z.
	V3_ServerEntityForceFieldConveyor xTriggerX;
	pxConveyor->m_pxVolumes[1].m_xOrient.RotateVector(V3_ServerEntityForceFieldConveyor(1, 0, 0), xTriggerX);
	EXPECT_TRUE(Test_Near(xTriggerX, V3_ServerEntityForceFieldConveyor(0, 0, -1), 1e-6f));
	const Kelvo_AMatrix3x3& rxTurned = pxConveyor->GetField(1)->m_xOBB.m_xOrientation;
	EXPECT_TRUE(Test_Near(rxTurned.GetColumn1().ToVector3(), V3_ServerEntityForceFieldConveyor(0, 0, 1), 1e-6f));
	EXPECT_TRUE(Test_Near(rxTurned.GetColumn3().ToVector3(), V3_ServerEntityForceFieldConveyor(-1, 0, 0), 1e-6f));
}

// The fields follow the entity's flag: 4 switches all off at once and 3 back on; an entity made
// inactive makes them inactive; a restore that deactivates switches them off, one of the same box
// count keeps the fields it made, one of another count makes them anew, inactive as the entity is.
TEST_F(Kelvo_Conveyors, TheFieldsFollowTheActiveFlag)
{
	Conveyor* pxConveyor = Make(Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(kxBelt), V_ServerEntityForceFieldConveyor::Box(kxBelt), V_ServerEntityForceFieldConveyor::Box(kxBelt)}));
	ASSERT_NE(pxConveyor, nullptr);
	EXPECT_EQ(FieldsActive(*pxConveyor), std::vector<bool>(3, true));
	SendTo(4, kuServerEntityForceFieldConveyorGuid);
	EXPECT_EQ(FieldsActive(*pxConveyor), std::vector<bool>(3, false));
	SendTo(3, kuServerEntityForceFieldConveyorGuid);
	EXPECT_EQ(FieldsActive(*pxConveyor), std::vector<bool>(3, true));

	Conveyor* pxOff = Make(Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(kxBelt)}, false), kuServerEntityForceFieldConveyorGuid + 1);
	ASSERT_NE(pxOff, nullptr);
	EXPECT_FALSE(pxOff->IsActive());
	EXPECT_EQ(FieldsActive(*pxOff), std::vector<bool>{false});

	const Kelvo_Physics_ForceField_Conveyor* pxFirst = pxConveyor->GetField(0);
	V_ServerEntityForceFieldConveyor::Conveyor xSame = Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(Kelvo_Bounding_Box(5, 6, 5, 6, 5, 6)), V_ServerEntityForceFieldConveyor::Box(kxBelt), V_ServerEntityForceFieldConveyor::Box(kxBelt)}, false);
	Restore(*pxConveyor, xSame);
	EXPECT_FALSE(pxConveyor->IsActive());
	EXPECT_EQ(FieldsActive(*pxConveyor), std::vector<bool>(3, false));
	EXPECT_EQ(pxConveyor->GetField(0), pxFirst) << "the same count: the fields stay as they were made";
	EXPECT_EQ(pxConveyor->m_pxVolumes[0].m_xBox.MinX, 5.0f);
	EXPECT_EQ(pxConveyor->GetField(0)->m_xOBB.m_xCentre.ToVector3(), V3_ServerEntityForceFieldConveyor(1, -0.25f, 2));

	V_ServerEntityForceFieldConveyor::Conveyor xFewer = Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(Kelvo_Bounding_Box(5, 7, 5, 6, 5, 6))}, false);
	Restore(*pxConveyor, xFewer);
	ASSERT_EQ(pxConveyor->GetNumberOfFields(), 1u);
	EXPECT_EQ(FieldsActive(*pxConveyor), std::vector<bool>{false});
	EXPECT_EQ(pxConveyor->GetField(0)->m_xOBB.m_xCentre.ToVector3(), V3_ServerEntityForceFieldConveyor(7, 5.5f, 7.5f));
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 2u) << "one each";
	SendTo(3, kuServerEntityForceFieldConveyorGuid);
	EXPECT_EQ(FieldsActive(*pxConveyor), std::vector<bool>{true});
}

// A record above version 1 ends at its version word: no boxes, no velocity, an empty field array.
// Destroyed, the entity deletes its fields.
TEST_F(Kelvo_Conveyors, LaterVersionsAndDestruction)
{
	V_ServerEntityForceFieldConveyor::Conveyor xLater = Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(kxBelt)});
	xLater.m_uVersion = 2;
	Conveyor* pxLater = Make(xLater);
	ASSERT_NE(pxLater, nullptr);
	EXPECT_EQ(pxLater->m_uNumVolumes, 0u);
	EXPECT_EQ(pxLater->m_xForce, V3_ServerEntityForceFieldConveyor(0, 0, 0));
	EXPECT_NE(pxLater->m_ppxConveyor, nullptr);
	EXPECT_EQ(pxLater->GetNumberOfFields(), 0u);
	SendTo(4, kuServerEntityForceFieldConveyorGuid);
	SendTo(3, kuServerEntityForceFieldConveyorGuid);

	ASSERT_NE(Make(Record_ServerEntityForceFieldConveyor({V_ServerEntityForceFieldConveyor::Box(kxBelt), V_ServerEntityForceFieldConveyor::Box(kxBelt)}), kuServerEntityForceFieldConveyorGuid + 1), nullptr);
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 2u);
	SendTo(2, kuServerEntityForceFieldConveyorGuid + 1);
	Frames(1);
	EXPECT_EQ(Server<Conveyor>(kuServerEntityForceFieldConveyorGuid + 1), nullptr);
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 0u);
	EXPECT_EQ(Conveyor::s_xList.Find(kuServerEntityForceFieldConveyorGuid + 1), nullptr);
}
