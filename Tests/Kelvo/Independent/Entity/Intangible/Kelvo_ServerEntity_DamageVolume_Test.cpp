// The damage volume: a new one is inverted; its record's versions (the head from 4, silent kill from
// 3, other flag bits ignored); messages 3 and 4; its chunk buffer and save stream.
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_DamageVolume.h"
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"

namespace
{
typedef Tool_DebugEntityWriter D;

// The game's volume stands in with a frame update that counts.
class TestVolume : public Kelvo_ServerEntity_DamageVolume
{
public:
	using Kelvo_ServerEntity_DamageVolume::Kelvo_ServerEntity_DamageVolume;
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxVolume = new TestVolume(rxData.GetGuid());
		pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxVolume;
	}
	void Update() override { ++m_iUpdates; }
	int m_iUpdates = 0;
};

class Kelvo_DamageVolumeTest : public Kelvo_TriggerTest
{
protected:
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 22, &TestVolume::Create};
};
} // namespace

TEST_F(Kelvo_DamageVolumeTest, ANewVolumeContainsNothing)
{
	TestVolume xVolume(300);
	EXPECT_EQ(xVolume.GetClassification(), 22);
	EXPECT_FALSE(xVolume.m_xVolume.Contains(Kelvo_Vector_3(0, 0, 0)));
	EXPECT_EQ(xVolume.m_fDamagePerSec, 0.0f);
	EXPECT_EQ(xVolume.m_uDVFlags, 0u);
	EXPECT_EQ(xVolume.GetClientUpdateMode(), -1) << "off the periodic client-update list";
	EXPECT_EQ(Kelvo_ServerEntity_DamageVolume::s_xList.Find(300), &xVolume);
}

TEST_F(Kelvo_DamageVolumeTest, RecordVersionsAndFlagBits)
{
	const struct
	{
		s32 m_iVersion;
		u32 m_uFlags;
		u32 m_uExpected;
	} axCases[] = {
		{4, 0xE0000000u, 0xE0000000u}, {4, 0x5FFFFFFFu, 0x40000000u}, {3, 0x20000000u, 0x20000000u},
		{2, 0xE0000000u, 0xC0000000u}, // silent kill only from version 3
		{2, 0x1234567u, 0u},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_iVersion);
		D::DamageVolume xRecord;
		xRecord.m_iVersion = rxCase.m_iVersion;
		xRecord.m_axEvents = {{1, 2}};
		xRecord.m_xBox = Kelvo_Bounding_Box(-1, 1, -2, 0, 3, 4);
		xRecord.m_fDamagePerSec = 12.5f;
		xRecord.m_uFlags = rxCase.m_uFlags;
		xRecord.m_uObjectTypes = 3;
		xRecord.m_uDamageTypes = 0x40;
		auto* pxVolume = Make<TestVolume>(uGuid, 22, D::DamageVolumeRecord(xRecord));
		ASSERT_NE(pxVolume, nullptr);
		EXPECT_EQ(pxVolume->m_uDVFlags, rxCase.m_uExpected);
		EXPECT_EQ(pxVolume->m_xVolume.MinY, -2.0f) << "the box after the head, or at 4 without one";
		EXPECT_EQ(pxVolume->m_xVolume.MaxZ, 4.0f);
		EXPECT_EQ(pxVolume->m_fDamagePerSec, 12.5f);
		EXPECT_EQ(pxVolume->m_uObjectTypeFlags, 3u);
		EXPECT_EQ(pxVolume->m_uDamageTypeFlags, 0x40u);
		EXPECT_EQ(pxVolume->GetNumberOfEvents(), rxCase.m_iVersion >= 4 ? 1 : 0);
		++uGuid;
	}
	// Older data keeps the silent-kill bit the volume had, and the unused bits.
	TestVolume xOld(400);
	xOld.m_uDVFlags = 0x20000001u;
	D::DamageVolume xRecord;
	xRecord.m_iVersion = 2;
	xRecord.m_uFlags = 0x80000000u;
	const W::Bytes aucRecord = D::DamageVolumeRecord(xRecord);
	Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
	xOld.InitialiseFromChunkBuffer(xCursor);
	EXPECT_EQ(xOld.m_uDVFlags, 0xA0000001u);
}

// 3 and 4 change only the active bit; the volume has no update of its own beyond its class's.
TEST_F(Kelvo_DamageVolumeTest, MessagesSwitchOnlyTheActiveBit)
{
	D::DamageVolume xRecord;
	xRecord.m_uFlags = 0xC0000000u;
	auto* pxVolume = Make<TestVolume>(300, 22, D::DamageVolumeRecord(xRecord));
	ASSERT_NE(pxVolume, nullptr);
	EXPECT_TRUE(Deliver(*pxVolume, 3));
	EXPECT_EQ(pxVolume->m_uDVFlags, 0xC0000000u);
	EXPECT_TRUE(Deliver(*pxVolume, 4));
	EXPECT_EQ(pxVolume->m_uDVFlags, 0x80000000u);
	EXPECT_TRUE(Updates(*pxVolume)) << "the update list is not changed";
	EXPECT_TRUE(Deliver(*pxVolume, 3));
	EXPECT_TRUE(pxVolume->IsActive());
	EXPECT_FALSE(Deliver(*pxVolume, 5));
	Frames(2);
	EXPECT_EQ(pxVolume->m_iUpdates, 2);
	EXPECT_TRUE(Deliver(*pxVolume, 2));
	EXPECT_TRUE(pxVolume->IsReadyToBeDestroyed());
}

// The chunk buffer is version 4 with the head, the other flag bits written 0; the save stream writes
// the word whole; a volume made again from its saved chunk holds its settings.
TEST_F(Kelvo_DamageVolumeTest, ChunkBufferAndSaveStream)
{
	D::DamageVolume xRecord;
	xRecord.m_iVersion = 3;
	xRecord.m_xBox = Kelvo_Bounding_Box(0, 2, -3, 0, 5, 6);
	xRecord.m_fDamagePerSec = 4.0f;
	xRecord.m_uFlags = 0x60000000u;
	xRecord.m_uObjectTypes = 1;
	xRecord.m_uDamageTypes = 2;
	auto* pxVolume = Make<TestVolume>(300, 22, D::DamageVolumeRecord(xRecord));
	ASSERT_NE(pxVolume, nullptr);
	pxVolume->m_uDVFlags |= 0x3;
	xRecord.m_iVersion = 4;
	EXPECT_EQ(Filled(*pxVolume), D::DamageVolumeRecord(xRecord));
	std::vector<u8> aucStream(256);
	char* pcCursor = reinterpret_cast<char*>(aucStream.data());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(pcCursor, u32(aucStream.size()));
	pxVolume->WriteToChunkStream(xStream);
	aucStream.resize(xStream.GetPosition());
	xRecord.m_uFlags = 0x60000003u;
	EXPECT_EQ(aucStream, D::DamageVolumeRecord(xRecord));

	const W::Bytes aucSaved = Filled(*pxVolume);
	Kelvo_Entity_System::Reset();
	auto* pxAgain = Make<TestVolume>(300, 22, aucSaved);
	ASSERT_NE(pxAgain, nullptr);
	EXPECT_EQ(pxAgain->m_xVolume.MinZ, 5.0f);
	EXPECT_EQ(pxAgain->m_uDVFlags, 0x60000000u);
}
