// The physical object's record: level data of every version with its flag upgrades, events and link
// rows, the chunk buffer and stream forms written and read back, the blocked mark on loading, and
// bad data refused through the entity factory.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef Tool_PhysicalObjectWriter Writer_ServerEntityPhysicalObjectChunkData;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

const f32 kfHalfRoot = std::sqrt(0.5f);

Writer_ServerEntityPhysicalObjectChunkData::Record Sample()
{
	Writer_ServerEntityPhysicalObjectChunkData::Record xRecord;
	xRecord.m_afPosition[0] = 1.0f;
	xRecord.m_afPosition[1] = 2.0f;
	xRecord.m_afPosition[2] = 3.0f;
	xRecord.m_afOrientation[1] = kfHalfRoot; // a quarter turn about Y
	xRecord.m_afOrientation[3] = kfHalfRoot;
	xRecord.m_fHealth = 5.0f;
	xRecord.m_uFileID = 0x1111;
	xRecord.m_uAnimID = 0x33;
	xRecord.m_uAnimFileID = 0x44;
	xRecord.m_iAnimFlags = 2;
	xRecord.m_iBBIndex = 3;
	xRecord.m_uFlags = 0xC0000001u;
	xRecord.m_uPhysicalObjectFlags = 0x706;
	xRecord.m_fAnimTimer = 0.5f;
	xRecord.m_sTextureAnimationSpeed = -250;
	xRecord.m_ucTextureAnimationSequence = 6;
	xRecord.m_fAnimEndTime = 2.0f;
	xRecord.m_axEvents = {{3, 5}};
	xRecord.m_axLinks = {{7, 1}};
	return xRecord;
}

// An object whose orientation is twice a rotation: the writers normalise its quaternion.
class ScaledOrientation : public Kelvo_PhysicalObjectTest_Object
{
public:
	const Kelvo_Matrix_3x3& GetOrientation() const override { return s_xTwice; }
	inline static const Kelvo_Matrix_3x3 s_xTwice{2.0f, 0, 0, 0, 2.0f, 0, 0, 0, 2.0f};
};

class Kelvo_PhysicalObjectChunkData : public Kelvo_PhysicalObjectTest
{
protected:
	// A new object with a body, loaded from the bytes; whether the cursor read them all.
	static Kelvo_PhysicalObjectTest_Object* Load(const Bytes& aucData, u32 uFlagsBefore = 0)
	{
		Kelvo_PhysicalObjectTest_Object* pxObject = MakeObject();
		pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
		pxObject->m_uPhysicalObjectFlags = uFlagsBefore;
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		pxObject->InitialiseFromChunkBuffer(xCursor);
		EXPECT_TRUE(xCursor.Ok() && xCursor.AtEnd());
		return pxObject;
	}
	static Bytes Fill(PO& rxObject)
	{
		Bytes aucBuffer(rxObject.GetChunkBufferSize() + 8, 0xEE);
		char* pcCursor = reinterpret_cast<char*>(aucBuffer.data());
		rxObject.FillInChunkBuffer(pcCursor);
		aucBuffer.resize(size_t(pcCursor - reinterpret_cast<char*>(aucBuffer.data())));
		return aucBuffer;
	}
};
} // namespace

// Each version read: its fields, where its events and link rows lie, and its flag upgrades.
TEST_F(Kelvo_PhysicalObjectChunkData, LevelDataOfEveryVersion)
{
	const struct
	{
		u32 m_uVersion;
		u32 m_uFlags;
		bool m_bEndTime, m_bLinks;
	} axCases[] = {
		{16, 0x306, true, true},  {15, 0x2306, true, true}, {14, 0x306, true, true}, {13, 0x306, false, true},
		{12, 0x306, false, false}, {11, 0x306, false, false}, {10, 0x306, false, false},
		{9, 0x70006, false, false}, // bits 8 to 15 moved up to 16 to 23
	};
	for (const auto& rxCase : axCases)
	{
		const PO& rx = *Load(Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(rxCase.m_uVersion, Sample()));
		const std::string szVersion = "version " + std::to_string(rxCase.m_uVersion);
		EXPECT_EQ(rx.m_uPhysicalObjectFlags, rxCase.m_uFlags) << szVersion;
		EXPECT_EQ(rx.m_uFlags, PO::kuIsDestructible) << szVersion << ": the blocked mark and unnamed bits cleared";
		EXPECT_EQ(rx.m_fHealth, 5.0f) << szVersion;
		EXPECT_EQ(rx.m_uFileID, 0x1111u);
		EXPECT_EQ(rx.m_uAnimID, 0x33u);
		EXPECT_EQ(rx.m_uAnimFileID, 0x44u);
		EXPECT_EQ(rx.m_iAnimFlags, 2);
		EXPECT_EQ(rx.m_iBBIndex, 3);
		EXPECT_EQ(rx.m_fAnimTimer, 0.5f);
		EXPECT_EQ(rx.m_fAnimEndTime, rxCase.m_bEndTime ? 2.0f : 1.0f) << szVersion;
		EXPECT_EQ(rx.m_sTextureAnimationSpeed, -250);
		EXPECT_EQ(rx.m_ucTextureAnimationSequence, 6);
		ASSERT_EQ(rx.GetNumberOfEvents(), 1) << szVersion;
		EXPECT_EQ(rx.GetEvents()[0].m_usEventID, 3);
		EXPECT_EQ(rx.GetEvents()[0].m_usMessageBlockID, 5);
		ASSERT_EQ(rx.m_ucNumLinksToBlock, rxCase.m_bLinks ? 1 : 0) << szVersion;
		if (rxCase.m_bLinks)
		{
			EXPECT_EQ(rx.m_pxLinksToBlock[0], (Kelvo_AI_NavConnection_Index{7, 1}));
		}
		EXPECT_EQ(rx.GetPosition(), V(1, 2, 3)) << szVersion;
		EXPECT_NEAR(rx.GetOrientation().e13, 1.0f, 1e-6f) << szVersion;
		EXPECT_EQ(rx.m_pxDynamicObject->m_pxCollisionObject, &Kelvo_Dynamic_Extents::GetDefaultBox());
	}
}

// Data of a version without a record reads only its version word (above 16 the head too), and the
// flag upgrades still run on the flags the object has: version 6 shifts them, sets 0x1 and clears
// 0x4. 0x400 follows the skin.
TEST_F(Kelvo_PhysicalObjectChunkData, UnknownVersionsKeepTheFieldsButUpgradeTheFlags)
{
	const PO& rxOld = *Load({0, 0, 0, 6}, 0x706);
	EXPECT_EQ(rxOld.m_uPhysicalObjectFlags, 0x70003u);
	EXPECT_EQ(rxOld.m_fAnimEndTime, 1.0f);
	EXPECT_EQ(rxOld.m_iAnimFlags, 1);

	Tool_ChunkWriter xNew;
	xNew.U32(17);
	Tool_EntityChunkWriter::WriteServerHead(xNew, {{4, 8}});
	const PO& rxNew = *Load(Test_Written(xNew).Bytes(), 0x706);
	EXPECT_EQ(rxNew.m_uPhysicalObjectFlags, 0x306u);
	ASSERT_EQ(rxNew.GetNumberOfEvents(), 1);
	EXPECT_EQ(rxNew.GetEvents()[0].m_usMessageBlockID, 8);

	Writer_ServerEntityPhysicalObjectChunkData::Record xSkinned = Sample();
	xSkinned.m_uSkinID = 0x2222;
	xSkinned.m_uPhysicalObjectFlags = 0;
	EXPECT_EQ(Load(Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, xSkinned))->m_uPhysicalObjectFlags, 0x400u);
}

// The chunk buffer written is version 16's level data (the writer's bytes for the same fields), of the
// size answered; read back, it gives the same object.
TEST_F(Kelvo_PhysicalObjectChunkData, TheChunkBufferIsVersion16sLevelData)
{
	Writer_ServerEntityPhysicalObjectChunkData::Record xRecord = Sample();
	xRecord.m_afOrientation[1] = 0.0f;
	xRecord.m_afOrientation[3] = 1.0f;
	xRecord.m_uFlags = PO::kuIsDestructible;
	xRecord.m_uPhysicalObjectFlags = 0x102; // without 0x200 the links are not blocked, which the flag word would show
	xRecord.m_axLinks = {{7, 1}, {2, 0}};
	const Bytes aucData = Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, xRecord);
	PO& rxObject = *Load(aucData);
	EXPECT_EQ(rxObject.GetChunkBufferSize(), 8u + 4u + 80u + 8u) << "head, 80 and the link rows";
	const Bytes aucFilled = Fill(rxObject);
	ASSERT_EQ(aucFilled.size(), aucData.size());
	for (size_t i = 0; i < aucData.size(); ++i)
		EXPECT_EQ(aucFilled[i], aucData[i]) << "byte " << i;
	EXPECT_EQ(aucData.size(), 4u + 12u + 76u + 8u);

	// The quaternion written is normalised.
	ScaledOrientation* pxScaled = new ScaledOrientation;
	const Bytes aucScaled = Fill(*pxScaled);
	const Bytes aucIdentity = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0};
	EXPECT_EQ(Bytes(aucScaled.begin() + 24, aucScaled.begin() + 40), aucIdentity);
}

// The stream form: the fields one by one, padding to a multiple of 4 of the chunk so far, then the
// link rows; read back whatever the version read, with the blocked mark cleared and the links
// blocked again as the flags say.
TEST_F(Kelvo_PhysicalObjectChunkData, TheStreamFormWithItsPadding)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(3, 0, 0), {0}}});
	Writer_ServerEntityPhysicalObjectChunkData::Record xRecord = Sample();
	xRecord.m_uPhysicalObjectFlags = PO::kuFlagBlockWaypointLinks;
	xRecord.m_axLinks = {{0, 0}, {1, 0}};
	PO& rxSaved = *Load(Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, xRecord));
	ASSERT_TRUE(Test_NavGraph::IsBlocked(0, 0));

	Kelvo_Chunk_Memory_Stream xOut(256);
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	xOut << u8(1); // a chunk of 17 bytes so far
	rxSaved.WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	const u8* pucData = xOut.GetBuffer();
	// 17 + version 4 + head 12 + 76 bytes of fields: 109, then three bytes of padding.
	EXPECT_EQ(xOut.GetPosition(), 109u + 3u + 8u);
	EXPECT_EQ(Bytes(pucData + 105, pucData + 120), (Bytes{0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}))
		<< "the end time, the padding and the two link rows";
	EXPECT_EQ(pucData[28], 1) << "the head's count";

	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(pucData), xOut.GetPosition());
	xIn.Skip(16);
	u8 ucFirst = 0;
	xIn >> ucFirst;
	Kelvo_PhysicalObjectTest_Object* pxLoaded = MakeObject();
	pxLoaded->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	pxLoaded->ReadFromChunkStream(xIn);
	EXPECT_FALSE(xIn.HasReadFailed());
	EXPECT_EQ(xIn.GetBytesLeft(), 0u);
	EXPECT_EQ(pxLoaded->m_uFlags, PO::kuIsDestructible | PO::kuBlockedLinks) << "blocked again";
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 2) << "by both objects";
	EXPECT_EQ(pxLoaded->m_fAnimEndTime, 2.0f);
	EXPECT_EQ(pxLoaded->m_sTextureAnimationSpeed, -250);
	EXPECT_EQ(pxLoaded->GetPosition(), V(1, 2, 3));
	EXPECT_NEAR(pxLoaded->GetOrientation().e13, 1.0f, 1e-6f);
	ASSERT_EQ(pxLoaded->GetNumberOfEvents(), 1);

	// Link rows that the stream does not hold mark it failed.
	Kelvo_Chunk_Memory_Stream xShort(static_cast<const void*>(pucData), xOut.GetPosition() - 2);
	xShort.Skip(17);
	MakeObject()->ReadFromChunkStream(xShort);
	EXPECT_TRUE(xShort.HasReadFailed());
}

// Level data that marks its links blocked is loaded unblocked and then blocked as its flags say,
// so that the navigation handler holds the connections.
TEST_F(Kelvo_PhysicalObjectChunkData, LoadingClearsTheBlockedMarkThenBlocks)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(3, 0, 0), {0}}});
	Writer_ServerEntityPhysicalObjectChunkData::Record xRecord = Sample();
	xRecord.m_uFlags = PO::kuBlockedLinks;
	xRecord.m_axLinks = {{1, 0}};
	xRecord.m_uPhysicalObjectFlags = PO::kuFlagBlockWaypointLinks;
	EXPECT_NE(Load(Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, xRecord))->m_uFlags & PO::kuBlockedLinks, 0u);
	EXPECT_TRUE(Test_NavGraph::IsBlocked(1, 0));
	xRecord.m_uPhysicalObjectFlags = PO::kuFlagBlockWaypointLinks | PO::kuFlagNoCollisions;
	EXPECT_EQ(Load(Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(14, xRecord))->m_uFlags & PO::kuBlockedLinks, 0u) << "no collisions: unblocked";
	EXPECT_EQ(Test_NavGraph::BlockCount(1, 0), 1);
	EXPECT_EQ(Load(Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(10, xRecord))->m_uFlags, 0u) << "old data keeps no blocked mark";
}

namespace
{
constexpr u32 kuServerEntityPhysicalObjectChunkDataGuid = 4321;

// A level's chunk for the test physics object: the physics block, then the record.
Bytes PhysicsChunk(const Writer_ServerEntityPhysicalObjectChunkData::PhysicsBlock& rxBlock, const Bytes& aucRecord)
{
	Bytes aucBuffer = Writer_ServerEntityPhysicalObjectChunkData::WritePhysicsBlock(rxBlock);
	aucBuffer.insert(aucBuffer.end(), aucRecord.begin(), aucRecord.end());
	return aucBuffer;
}

void Process(const Bytes& aucBuffer)
{
	Tool_ChunkWriter xOut;
	Tool_EntityChunkWriter::WriteEntity(xOut, kuServerEntityPhysicalObjectChunkDataGuid, 7, Tool_EntityChunkWriter::kuFlagNoClient, aucBuffer);
	const Test_Written xWritten(xOut);
	Kelvo_Chunk_Entity xHeader;
	std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
	Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
	xHeader.Process(xBody);
}
} // namespace

// A record, events or link rows past the body, or a physics kind or proxy outside 0 to 3, refuse the
// entity with a line in the load log; the same data whole makes it.
TEST_F(Kelvo_PhysicalObjectChunkData, BadDataRefusesTheEntity)
{
	Kelvo_EntityTest_ScopedCreator xRow(Kelvo_Chunk_Entity::s_xProjectServerCreators, 7,
										&Kelvo_PhysicalObjectTest_PhysicsObject::Create);
	const Writer_ServerEntityPhysicalObjectChunkData::PhysicsBlock xGood;
	Writer_ServerEntityPhysicalObjectChunkData::Record xManyEvents = Sample();
	xManyEvents.m_axEvents.resize(3);
	Bytes aucEventsPast = Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(14, xManyEvents);
	aucEventsPast.resize(aucEventsPast.size() - 4 - 2 * 4); // the link row and two event rows gone
	Bytes aucLinksPast = Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, Sample());
	aucLinksPast.pop_back();
	Bytes aucRecordCut = Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, Sample());
	aucRecordCut.resize(4 + 12 + 40);
	Writer_ServerEntityPhysicalObjectChunkData::PhysicsBlock xBadKind;
	xBadKind.m_uType = 5;
	Writer_ServerEntityPhysicalObjectChunkData::PhysicsBlock xBadProxy;
	xBadProxy.m_iProxy = 9;
	const struct
	{
		const char* m_szCase;
		Bytes m_aucBuffer;
		size_t m_uLines;
	} axCases[] = {
		{"a record cut short", PhysicsChunk(xGood, aucRecordCut), 1},
		{"events past the body", PhysicsChunk(xGood, aucEventsPast), 1},
		{"link rows past the body", PhysicsChunk(xGood, aucLinksPast), 1},
		{"a physics kind of 5", PhysicsChunk(xBadKind, Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, Sample())), 2},
		{"a collision proxy of 9", PhysicsChunk(xBadProxy, Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, Sample())), 2},
	};
	for (const auto& rxCase : axCases)
	{
		Test_LogCapture xLog;
		Process(rxCase.m_aucBuffer);
		EXPECT_EQ(PO::FindEntity(kuServerEntityPhysicalObjectChunkDataGuid), nullptr) << rxCase.m_szCase;
		ASSERT_EQ(xLog.Lines().size(), rxCase.m_uLines) << rxCase.m_szCase;
		EXPECT_NE(xLog.Lines().back().find("Entity chunk of GUID 4321, classification 0x0007 refused"), std::string::npos)
			<< xLog.Lines().back();
	}
	Process(PhysicsChunk(xGood, Writer_ServerEntityPhysicalObjectChunkData::WriteRecord(16, Sample())));
	const PO* pxMade = PO::FindEntity(kuServerEntityPhysicalObjectChunkDataGuid);
	ASSERT_NE(pxMade, nullptr);
	EXPECT_EQ(pxMade->GetPosition(), V(1, 2, 3));
	EXPECT_EQ(pxMade->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
}
