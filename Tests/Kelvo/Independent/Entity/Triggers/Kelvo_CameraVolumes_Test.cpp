// Camera volumes: the multi-volume block of every version, pinned to hand-checked bytes, skipped and
// written back; both halves made by the factory (through the game's rows, as the game makes them)
// with their messages; the server half's chunk data with and without a twin, made again from a save;
// and the search for the governing volume with its priorities, ties, owners and inactive volumes.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_VolumeTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"

namespace
{
typedef Kelvo_VolumeTest::V V_CameraVolumes;
typedef Kelvo_VolumeTest::V3 V3;
typedef Kelvo_ClientEntity_CameraVolume ClientVolume;
typedef Kelvo_ServerEntity_CameraVolume ServerVolume;

constexpr u32 kuNone = 0xFFFFFFFFu;

// A client twin that keeps the messages it receives, for a server half made without its real twin.
class RecordingTwin : public Kelvo_Entity_Client
{
public:
	explicit RecordingTwin(u32 uGuid) : Kelvo_Entity_Client(uGuid) { Classification = 51; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		m_axReceived.push_back(std::to_string(pxMsg->GetMsgID()) + (pxMsg->IsGuaranteed() ? " guaranteed" : "") + "<" +
							   std::to_string(pxMsg->From));
		return true;
	}
	std::vector<std::string> m_axReceived;
};

class Kelvo_CameraVolumes : public Kelvo_VolumeTest
{
protected:
	// The activatable head and the block, on the sides the flags leave.
	static void MakeVolume(u32 uGuid, bool bActive, const W::Bytes& aucBlock, u32 uFlags = 0)
	{
		MakeChunk(uGuid, 51, W::Join({W::ActivatableHead(3, bActive), aucBlock}), uFlags);
	}
	static ClientVolume* Box(u32 uGuid, s32 iPriority, f32 fMinX, f32 fMaxX, bool bActive = true)
	{
		MakeVolume(uGuid, bActive, V_CameraVolumes::MultiVolumeBlock(2, {V_CameraVolumes::Box(Kelvo_Bounding_Box(fMinX, fMaxX, -5, 5, -5, 5))}, iPriority),
				   Tool_EntityChunkWriter::kuFlagNoServer);
		return ClientVolume::FindLive(uGuid);
	}
	static u32 Found(const V3& xPoint, u32 uPrevious, u32 uRequesting)
	{
		const ClientVolume* pxFound = ClientVolume::FindVolume(xPoint, uPrevious, uRequesting);
		return pxFound ? pxFound->GetGuid() : 0;
	}
};
} // namespace

// Each version read from a block followed by another word: the boxes, the priority (kept where the
// block has none) and where the block ends, which SkipChunk finds alike. The version-2 block is
// pinned word by word and written back the same; the version-0 block is one word 0.
TEST_F(Kelvo_CameraVolumes, BlocksOfEveryVersion)
{
	const W::Bytes aucPinned = Words({2, 1, 0xBF800000u, 0x3F800000u, 0, 0x40000000u, 0xBF800000u, 0x3F800000u, 0, 0, 0,
									  0x3F800000u, 60});
	EXPECT_EQ(V_CameraVolumes::MultiVolumeBlock(2, {V_CameraVolumes::Box(Kelvo_Bounding_Box(-1, 1, 0, 2, -1, 1))}, 60), aucPinned);
	const V_CameraVolumes::Volumes axTwo = {V_CameraVolumes::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)), V_CameraVolumes::TurnedBox(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 1.0f, V3(0, 1, 0))};
	const struct
	{
		const char* m_szCase;
		W::Bytes m_aucBlock;
		s32 m_iBoxes;
		s32 m_iPriority;
	} axCases[] = {
		{"version 0", V_CameraVolumes::MultiVolumeBlock(0, axTwo), 0, 33},
		{"version 1", V_CameraVolumes::MultiVolumeBlock(1, axTwo), 2, 33},
		{"version 2", aucPinned, 1, 60},
		{"version 2, negative count", V_CameraVolumes::MultiVolumeBlock(2, {}, 70, -5), 0, 70},
		{"version 9", V_CameraVolumes::MultiVolumeBlock(9, axTwo), 0, 33},
	};
	for (const auto& rxCase : axCases)
	{
		const W::Bytes aucData = W::Join({rxCase.m_aucBlock, Words({0xABCD})});
		Kelvo_BE_Cursor xRead(aucData.data(), aucData.size());
		Kelvo_CameraMultiVolume xVolume;
		xVolume.SetVolumes(axTwo.data(), 2);
		xVolume.m_iPriority = 33;
		xVolume.InitialiseFromChunkBuffer(xRead);
		EXPECT_EQ(xVolume.m_iNumOBB, rxCase.m_iBoxes) << rxCase.m_szCase;
		EXPECT_EQ(xVolume.m_pxVolumes != nullptr, rxCase.m_iBoxes != 0) << rxCase.m_szCase;
		EXPECT_EQ(xVolume.m_iPriority, rxCase.m_iPriority) << rxCase.m_szCase;
		EXPECT_EQ(xRead.ReadU32(), 0xABCDu) << rxCase.m_szCase;
		Kelvo_BE_Cursor xSkip(aucData.data(), aucData.size());
		Kelvo_CameraMultiVolume::SkipChunk(xSkip);
		EXPECT_EQ(xSkip.ReadU32(), 0xABCDu) << rxCase.m_szCase;
		if (rxCase.m_iBoxes == 2)
		{
			EXPECT_EQ(xVolume.m_pxVolumes[1].m_xOrient.y, axTwo[1].m_xOrient.y);
		}
	}

	Kelvo_BE_Cursor xPinned(aucPinned.data(), aucPinned.size());
	Kelvo_CameraMultiVolume xVolume;
	xVolume.InitialiseFromChunkBuffer(xPinned);
	EXPECT_EQ(xVolume.GetChunkBufferSize(), 12u + 40);
	W::Bytes aucOut(xVolume.GetChunkBufferSize());
	char* pcOut = reinterpret_cast<char*>(aucOut.data());
	xVolume.FillInChunkBuffer(pcOut);
	EXPECT_EQ(aucOut, aucPinned);
	EXPECT_EQ(Kelvo_CameraMultiVolume::GetChunkBufferSize_V0(), 4u);
	W::Bytes aucV0(4, 0xEE);
	pcOut = reinterpret_cast<char*>(aucV0.data());
	Kelvo_CameraMultiVolume::FillInChunkBuffer_V0(pcOut);
	EXPECT_EQ(aucV0, Words({0}));
}

// Both halves from one chunk. The client: classification 51, its block and active flag, owned by no
// one, switched by 3 and 4 only. The server: never updating, answering 3 and 4 (and passing them on,
// guaranteed, only when they change it) and not 2.
TEST_F(Kelvo_CameraVolumes, BothHalvesAndTheirMessages)
{
	MakeVolume(720, false, V_CameraVolumes::MultiVolumeBlock(2, {V_CameraVolumes::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1))}, 65));
	auto* pxServer = Server<ServerVolume>(720);
	ClientVolume* pxClient = ClientVolume::FindLive(720);
	ASSERT_TRUE(pxServer && pxClient);
	EXPECT_EQ(pxClient->GetClassification(), 51);
	EXPECT_EQ(pxClient->m_xVolume.m_iNumOBB, 1);
	EXPECT_EQ(pxClient->m_xVolume.m_iPriority, 65);
	EXPECT_EQ(pxClient->GetOwnerGuid(), 999u);
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_FALSE(pxServer->IsActive());

	EXPECT_FALSE(pxServer->HandleMessage(nullptr));
	EXPECT_FALSE(pxClient->HandleMessage(nullptr));
	EXPECT_TRUE(Deliver(*pxServer, 3));
	EXPECT_TRUE(pxServer->IsActive());
	EXPECT_TRUE(pxClient->IsActive()) << "passed on";
	EXPECT_FALSE(Updates(*pxServer));
	EXPECT_FALSE(Deliver(*pxServer, 2));
	EXPECT_FALSE(pxServer->IsReadyToBeDestroyed());
	EXPECT_FALSE(Deliver(*pxClient, 2));
	EXPECT_FALSE(pxClient->IsReadyToBeDestroyed());
	EXPECT_FALSE(Deliver(*pxClient, 5));
	EXPECT_TRUE(Deliver(*pxClient, 4));
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_TRUE(Deliver(*pxServer, 3)) << "already active: nothing sent";
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_TRUE(Deliver(*pxServer, 4));
	EXPECT_FALSE(pxServer->IsActive());
	EXPECT_TRUE(Deliver(*pxClient, 3));
	EXPECT_TRUE(pxClient->IsActive());

	// What the twin receives: 3 and 4, guaranteed, from the volume.
	MakeVolume(721, true, V_CameraVolumes::MultiVolumeBlock(0, {}), Tool_EntityChunkWriter::kuFlagNoClient);
	auto* pxLone = Server<ServerVolume>(721);
	ASSERT_NE(pxLone, nullptr);
	EXPECT_FALSE(Updates(*pxLone)) << "active, yet never updating";
	auto* pxTwin = new RecordingTwin(721);
	SendTo(4, 721);
	SendTo(4, 721);
	SendTo(3, 721);
	EXPECT_EQ(pxTwin->m_axReceived, (std::vector<std::string>{"4 guaranteed<721", "3 guaranteed<721"}));
	EXPECT_FALSE(Updates(*pxLone));

	// Marked destroyed, both halves swallow every message.
	pxClient->SetAsDestroyed();
	EXPECT_TRUE(Deliver(*pxClient, 99));
}

// The server half writes its activatable head and its twin's block (a version-0 block without a
// twin); a save of it makes both halves again with their boxes, priority and flag.
TEST_F(Kelvo_CameraVolumes, TheServerHalfWritesItsTwinsBlock)
{
	const V_CameraVolumes::Volumes axBoxes = {V_CameraVolumes::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)), V_CameraVolumes::TurnedBox(Kelvo_Bounding_Box(2, 3, 0, 1, 0, 1), 0.5f, V3(0, 1, 0))};
	MakeVolume(730, true, V_CameraVolumes::MultiVolumeBlock(1, axBoxes));
	MakeVolume(731, true, V_CameraVolumes::MultiVolumeBlock(2, axBoxes, 80), Tool_EntityChunkWriter::kuFlagNoClient);
	auto* pxServer = Server<ServerVolume>(730);
	auto* pxLone = Server<ServerVolume>(731);
	ASSERT_TRUE(pxServer && pxLone);
	EXPECT_EQ(Filled(*pxServer), W::Join({W::ActivatableHead(3, true), V_CameraVolumes::MultiVolumeBlock(2, axBoxes, 50)}));
	EXPECT_EQ(pxServer->GetChunkBufferSize(), Filled(*pxServer).size());
	EXPECT_EQ(Filled(*pxLone), W::Join({W::ActivatableHead(3, true), Words({0})}));
	EXPECT_EQ(pxLone->GetChunkBufferSize(), 8u + 8 + 4);

	SendTo(4, 730);
	ClientVolume::FindLive(730)->m_xVolume.m_iPriority = 55;
	Kelvo_StaticSaveBlock xSave(4096);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	ClientVolume* pxAgain = ClientVolume::FindLive(730);
	ASSERT_NE(pxAgain, nullptr);
	ASSERT_NE(Server<ServerVolume>(730), nullptr);
	EXPECT_FALSE(Server<ServerVolume>(730)->IsActive());
	EXPECT_FALSE(pxAgain->IsActive());
	EXPECT_EQ(pxAgain->m_xVolume.m_iNumOBB, 2);
	EXPECT_EQ(pxAgain->m_xVolume.m_iPriority, 55);
	EXPECT_EQ(pxAgain->m_xVolume.m_pxVolumes[1].m_xOrient.y, axBoxes[1].m_xOrient.y);
	ClientVolume* pxLoneTwin = ClientVolume::FindLive(731);
	ASSERT_NE(pxLoneTwin, nullptr) << "a client made from the saved chunk, without boxes";
	EXPECT_EQ(pxLoneTwin->m_xVolume.m_iNumOBB, 0);
}

// The search: the containing active volume of highest priority for the one asking; a tie keeps the
// previous volume, else the first met (bucket GUID & 3, newest first); an owner's volume is its own;
// inactive volumes and priorities below 0 are never chosen; a volume without boxes holds every point.
TEST_F(Kelvo_CameraVolumes, FindVolumeChoosesByPriorityTiesAndOwners)
{
	Box(704, 50, 0, 10);
	Box(705, 50, 0, 10);
	Box(708, 50, 0, 10);
	Box(706, 60, 5, 15);
	Box(707, 70, 20, 30)->SetOwnerGuid(1000);
	MakeVolume(709, false, V_CameraVolumes::MultiVolumeBlock(2, {}, 90), Tool_EntityChunkWriter::kuFlagNoServer);
	MakeVolume(710, true, V_CameraVolumes::MultiVolumeBlock(2, {}, -1), Tool_EntityChunkWriter::kuFlagNoServer);
	const struct
	{
		V3 m_xPoint;
		u32 m_uPrevious;
		u32 m_uRequesting;
		u32 m_uFound; // 0: none
	} axCases[] = {
		{V3(2, 0, 0), kuNone, 1000, 708}, {V3(2, 0, 0), 999, 1000, 708},  {V3(2, 0, 0), 705, 1000, 705},
		{V3(2, 0, 0), 704, 1001, 704},	  {V3(7, 0, 0), 704, 1000, 706},  {V3(7, 0, 0), 706, 1000, 706},
		{V3(25, 0, 0), kuNone, 1000, 707}, {V3(25, 0, 0), 707, 1001, 0}, {V3(100, 0, 0), 710, 1000, 0},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Found(rxCase.m_xPoint, rxCase.m_uPrevious, rxCase.m_uRequesting), rxCase.m_uFound)
			<< rxCase.m_xPoint.x << " after " << rxCase.m_uPrevious << " for " << rxCase.m_uRequesting;

	// A version-0 volume: no boxes, priority 50, everywhere.
	MakeVolume(711, true, V_CameraVolumes::MultiVolumeBlock(0, {}), Tool_EntityChunkWriter::kuFlagNoServer);
	EXPECT_EQ(Found(V3(100, 0, 0), kuNone, 1000), 711u);
	EXPECT_EQ(Found(V3(7, 0, 0), kuNone, 1000), 706u);
	Deliver(*ClientVolume::FindLive(706), 4);
	EXPECT_EQ(Found(V3(7, 0, 0), 706, 1000), 708u) << "706 switched off";
}
