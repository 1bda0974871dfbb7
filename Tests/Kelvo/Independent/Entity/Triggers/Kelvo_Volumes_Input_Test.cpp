// Outside input to the volume entities: records cut short and counts that are negative or run past
// their data are refused through the factory, on each side that reads them, with a line in the load
// log naming the entity's GUID and classification.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_VolumeTest.h"

#include <cstdio>

#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
typedef Kelvo_VolumeTest::V V_VolumesInput;
typedef Kelvo_VolumeTest::W VolumeWriter;

constexpr u32 kuVolumesInputGuid = 640;

VolumeWriter::Bytes Cut_VolumesInput(VolumeWriter::Bytes aucData, size_t uBytes)
{
	aucData.resize(aucData.size() - uBytes);
	return aucData;
}

// The big-endian word at the offset from the end replaced.
VolumeWriter::Bytes WordFromEnd(VolumeWriter::Bytes aucData, size_t uFromEnd, u32 uWord)
{
	const size_t uAt = aucData.size() - uFromEnd;
	for (int i = 0; i < 4; ++i)
		aucData[uAt + size_t(i)] = u8(uWord >> (24 - 8 * i));
	return aucData;
}

class Kelvo_VolumesInput : public Kelvo_VolumeTest
{
};
} // namespace

TEST_F(Kelvo_VolumesInput, BadRecordsAreRefusedOnEachSide)
{
	const VolumeWriter::Bytes aucTrigger = VolumeWriter::Join({VolumeWriter::ActivatableHead(3, true), VolumeWriter::TriggerPart(4, {0, 1, 2, 3, 4})});
	V_VolumesInput::VolumeTrigger xPart;
	xPart.m_axVolumes = {V_VolumesInput::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1))};
	const VolumeWriter::Bytes aucVolumes = VolumeWriter::Join({aucTrigger, V_VolumesInput::VolumeTriggerPart(xPart)});
	xPart.m_bClientWord = true;
	const VolumeWriter::Bytes aucClientVolumes = VolumeWriter::Join({aucTrigger, V_VolumesInput::VolumeTriggerPart(xPart)});
	V_VolumesInput::VolumeTrigger xOld = xPart;
	xOld.m_iVersion = 1;
	xOld.m_bClientWord = false;
	const VolumeWriter::Bytes aucOld = VolumeWriter::Join({aucTrigger, V_VolumesInput::VolumeTriggerPart(xOld)});
	const VolumeWriter::Bytes aucCamera =
		VolumeWriter::Join({VolumeWriter::ActivatableHead(3, true), V_VolumesInput::MultiVolumeBlock(2, {V_VolumesInput::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1))}, 60)});
	const VolumeWriter::Bytes aucLookAt = VolumeWriter::Join({aucTrigger, V_VolumesInput::LookAtPart(V_VolumesInput::LookAt())});
	V_VolumesInput::Conveyor xConveyor;
	xConveyor.m_axVolumes = {V_VolumesInput::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1))};
	const VolumeWriter::Bytes aucConveyor = V_VolumesInput::ConveyorRecord(xConveyor);
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	const struct
	{
		const char* m_szCase;
		u16 m_usClassification;
		VolumeWriter::Bytes m_aucBuffer;
		u32 m_uFlags;
		int m_iRefusals; // one a side
	} axCases[] = {
		// The volume trigger's part ends with its count and one box (40 bytes).
		{"volume trigger cut short", 20, Cut_VolumesInput(aucVolumes, 4), uNoClient, 1},
		{"volume trigger, old layout cut short", 20, Cut_VolumesInput(aucOld, 2), uNoClient, 1},
		{"volume trigger, negative count", 20, WordFromEnd(aucVolumes, 44, 0xFFFFFFFFu), uNoClient, 1},
		{"volume trigger, count past the part", 20, WordFromEnd(aucVolumes, 44, 2), uNoClient, 1},
		{"volume trigger, huge count", 20, WordFromEnd(aucVolumes, 44, 0x7FFFFFFFu), uNoClient, 1},
		{"client volume trigger cut short", 40, Cut_VolumesInput(aucClientVolumes, 44), 0, 2},
		{"client volume trigger, negative count", 40, WordFromEnd(aucClientVolumes, 48, 0x80000000u), 0, 2},
		{"client volume trigger, count past the part", 40, WordFromEnd(aucClientVolumes, 48, 3), 0, 2},
		// The camera volume's block ends with its count, one box and the priority.
		{"camera volume, count past the block", 51, WordFromEnd(aucCamera, 48, 2), 0, 2},
		{"camera volume cut short", 51, Cut_VolumesInput(aucCamera, 8), 0, 2},
		{"look-at record cut short", 35, Cut_VolumesInput(aucLookAt, 4), uNoClient, 1},
		// The conveyor's record ends with its count and one box.
		{"conveyor cut short", 72, Cut_VolumesInput(aucConveyor, 1), uNoClient, 1},
		{"conveyor, count past the record", 72, WordFromEnd(aucConveyor, 44, 2), uNoClient, 1},
		{"conveyor, huge count", 72, WordFromEnd(aucConveyor, 44, 0xFFFFFFFFu), uNoClient, 1},
	};
	for (const auto& rxCase : axCases)
	{
		Test_LogCapture xLog;
		MakeChunk(kuVolumesInputGuid, rxCase.m_usClassification, rxCase.m_aucBuffer, rxCase.m_uFlags);
		EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(kuVolumesInputGuid), nullptr) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(kuVolumesInputGuid), nullptr) << rxCase.m_szCase;
		char acLine[96];
		std::snprintf(acLine, sizeof(acLine), "Entity chunk of GUID %u, classification 0x%04x refused", kuVolumesInputGuid,
					  u32(rxCase.m_usClassification));
		int iRefusals = 0;
		for (const std::string& rxLine : xLog.Lines())
			iRefusals += rxLine.find(acLine) != std::string::npos;
		EXPECT_EQ(iRefusals, rxCase.m_iRefusals) << rxCase.m_szCase;
	}
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 0u) << "a refused conveyor's fields deleted with it";
	EXPECT_EQ(LiveMessages(), 0);
}
