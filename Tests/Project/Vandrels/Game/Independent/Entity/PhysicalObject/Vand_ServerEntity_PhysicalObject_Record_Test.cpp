// The game physical object's record: its versions' fields read behind the engine's record, the body's
// polygon mask rewritten, a record cut short, and the stream form written as the level data's bytes.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef Vand_ServerEntity_PhysicalObject SPO;
typedef Vand_PhysicalObjectTest_Object Object_ServerEntityPhysicalObjectRecord;
typedef Tool_PhysicalObjectWriter ServerEntityPhysicalObjectRecordWriter;
typedef std::vector<u8> Bytes;

// The health of 40 differs on purpose from the 80 in GameRecord below, so a value read back tells
// which of the two records it came from.
ServerEntityPhysicalObjectRecordWriter::Record EngineRecord()
{
	ServerEntityPhysicalObjectRecordWriter::Record xRecord;
	xRecord.m_afPosition[1] = -2.0f;
	xRecord.m_fHealth = 40.0f;
	xRecord.m_uFileID = 0x1111;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPhysicalObjectFlags = 0x1;
	xRecord.m_axEvents = {{10000, 2}};
	return xRecord;
}

ServerEntityPhysicalObjectRecordWriter::GameRecord GameRecord(u32 uFlags = 0x40000001u)
{
	ServerEntityPhysicalObjectRecordWriter::GameRecord xGame;
	xGame.m_uFlags = uFlags;
	xGame.m_uResistance = 0x30;
	xGame.m_fInitialHealth = 80.0f;
	return xGame;
}

class Vand_PhysicalObjectRecord : public Vand_PhysicalObjectTest
{
protected:
	// An object with a body whose polygon mask is the one given, read from the bytes; the cursor's
	// bytes left, or -1 when it failed.
	static Object_ServerEntityPhysicalObjectRecord* Read(const Bytes& aucData, int* piLeft = nullptr, u16 usMask = 0xFFFF)
	{
		// The body is given its mask before the read, because reading the record rewrites that
		// mask. The object comes back live, so a caller looping over cases destroys it before the
		// next one.
		Object_ServerEntityPhysicalObjectRecord* pxObject = new Object_ServerEntityPhysicalObjectRecord;
		pxObject->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC)->SetFlagsOfPolysToIgnore(usMask);
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		pxObject->InitialiseFromChunkBuffer(xCursor);
		if (piLeft)
			*piLeft = xCursor.Failed() ? -1 : int(xCursor.Remaining());
		return pxObject;
	}
};
} // namespace

TEST_F(Vand_PhysicalObjectRecord, EachVersionReadsItsFieldsBehindTheEnginesRecord)
{
	// Version 0 carries the flags alone: resistance stays 0 and the initial health is the engine's
	// 40. Versions 1 and 16 bound the range that adds the resistance, and from 17 on the record
	// brings its own initial health, 80.
	const struct
	{
		u32 m_uVersion;
		u32 m_uResistance;
		f32 m_fInitialHealth;
	} axCases[] = {{0, 0, 40}, {1, 0x30, 40}, {16, 0x30, 40}, {17, 0x30, 80}, {18, 0x30, 80}};
	for (const auto& rxCase : axCases)
	{
		int iLeft = 0;
		Object_ServerEntityPhysicalObjectRecord* pxObject = Read(ServerEntityPhysicalObjectRecordWriter::WriteGameRecord(rxCase.m_uVersion, GameRecord(), 16, EngineRecord()), &iLeft);
		// A count above 0 would mean bytes left unread, and -1 a read past the end, so 0 alone
		// proves that the layout of this version matches the writer's.
		EXPECT_EQ(iLeft, 0) << rxCase.m_uVersion << ": read whole";
		EXPECT_EQ(pxObject->m_fHealth, 40.0f) << rxCase.m_uVersion << ": the engine's record";
		EXPECT_EQ(pxObject->GetNumberOfEvents(), 1) << rxCase.m_uVersion;
		EXPECT_EQ(pxObject->m_uAllVandPhysicalObjectFlags, 0x40000001u) << rxCase.m_uVersion;
		EXPECT_EQ(pxObject->m_uResistance, rxCase.m_uResistance) << rxCase.m_uVersion;
		EXPECT_EQ(pxObject->m_fInitialHealth, rxCase.m_fInitialHealth) << rxCase.m_uVersion;
		pxObject->SetAsDestroyed();
	}
}

// Bits 0 to 14 of the body's mask kept; bit 15 the special-collisions flag.
TEST_F(Vand_PhysicalObjectRecord, TheSpecialCollisionsFlagIsTheBodysPolygonBit)
{
	// With the flag clear, 0xFFFF loses bit 15 and becomes 0x7FFF; with it set, 0x0001 gains the
	// bit and becomes 0x8001. The last case sets each flag except bit 28 and still ends at 0, so
	// no other flag may raise the polygon bit.
	const struct
	{
		u32 m_uFlags;
		u16 m_usMaskBefore, m_usMaskAfter;
	} axCases[] = {{0, 0xFFFF, 0x7FFF}, {SPO::kuIsSpecialObjectForCollisions, 0x0001, 0x8001}, {0xEFFFFFFFu, 0x8000, 0}};
	for (const auto& rxCase : axCases)
	{
		Object_ServerEntityPhysicalObjectRecord* pxObject = Read(ServerEntityPhysicalObjectRecordWriter::WriteGameRecord(17, GameRecord(rxCase.m_uFlags), 16, EngineRecord()), nullptr,
								rxCase.m_usMaskBefore);
		EXPECT_EQ(pxObject->m_pxDynamicObject->GetFlagsOfPolysToIgnore(), rxCase.m_usMaskAfter) << std::hex << rxCase.m_uFlags;
		pxObject->SetAsDestroyed();
	}
}

TEST_F(Vand_PhysicalObjectRecord, ARecordCutShortFailsItsCursorAndSetsNoGameField)
{
	// The flag is set here so that a mask rewritten too early would show: 0x0001 would turn into
	// 0x8001.
	Bytes aucData = ServerEntityPhysicalObjectRecordWriter::WriteGameRecord(17, GameRecord(SPO::kuIsSpecialObjectForCollisions), 16, EngineRecord());
	// A cut of 1 byte leaves the flags and the resistance whole in the data, yet they must stay 0:
	// fields may be stored only once the complete record has been read. The last cut leaves just 4
	// bytes, so the engine's part fails already.
	for (size_t uCut : {size_t(1), size_t(5), aucData.size() - 4})
	{
		int iLeft = 0;
		Object_ServerEntityPhysicalObjectRecord* pxObject = Read(Bytes(aucData.begin(), aucData.end() - uCut), &iLeft, 0x0001);
		EXPECT_EQ(iLeft, -1) << uCut;
		EXPECT_EQ(pxObject->m_uAllVandPhysicalObjectFlags, 0u) << uCut;
		EXPECT_EQ(pxObject->m_uResistance, 0u) << uCut;
		EXPECT_EQ(pxObject->m_pxDynamicObject->GetFlagsOfPolysToIgnore(), 0x0001) << uCut;
		pxObject->SetAsDestroyed();
	}
}

// Saves take the stream form, read back by the factory as level data: the two are the same bytes.
TEST_F(Vand_PhysicalObjectRecord, TheStreamFormIsTheLevelDatasVersion17)
{
	const Bytes aucLevel = ServerEntityPhysicalObjectRecordWriter::WriteGameRecord(17, GameRecord(), 16, EngineRecord());
	Object_ServerEntityPhysicalObjectRecord* pxObject = Read(aucLevel);
	Kelvo_Chunk_Memory_Stream xOut(512);
	// The object writes its fields into a chunk that is already open, so the test opens and closes
	// one around the call.
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	pxObject->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	// The chunk's header takes the first 16 bytes; what follows, up to the stream's position, is
	// the record itself.
	const u8* pucData = xOut.GetBuffer() + 16;
	EXPECT_EQ(Bytes(pucData, xOut.GetBuffer() + xOut.GetPosition()), aucLevel);
}
