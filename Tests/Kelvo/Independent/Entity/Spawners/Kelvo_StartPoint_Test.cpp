// Start points, server and client: new values, both halves made by the factory from records of every
// version, the active flag and its forwarding to the twin, the chunk buffer and the save, refusals.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ClientEntity_StartPoint.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_StartPoint.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"

namespace
{
typedef Tool_SpawnerWriter SpawnerWriter;
typedef Kelvo_ServerEntity_StartPoint Server_StartPoint;
typedef Kelvo_ClientEntity_StartPoint Client_StartPoint;

class Kelvo_StartPoint : public Kelvo_EntityTest
{
protected:
	// Both halves made by the factory from one ENTI chunk (flags as given).
	static void Make(u32 uGuid, const SpawnerWriter::Bytes& aucRecord, u32 uFlags = 0)
	{
		Tool_ChunkWriter xOut;
		Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, Server_StartPoint::CLASSIFICATION, uFlags, aucRecord);
		const Test_Written xWritten(xOut);
		Kelvo_Chunk_Entity xHeader;
		std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
		Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
		xHeader.Process(xBody);
	}
	static SpawnerWriter::StartPoint Record(s32 iVersion, u32 uFlags)
	{
		SpawnerWriter::StartPoint x;
		x.m_iVersion = iVersion;
		x.m_uFlags = uFlags;
		x.m_afPosition[0] = 1.0f;
		x.m_afPosition[2] = -2.0f;
		x.m_afOrientation[0] = 0.0f; // a quarter turn about y
		x.m_afOrientation[2] = -1.0f;
		x.m_afOrientation[6] = 1.0f;
		x.m_afOrientation[8] = 0.0f;
		if (iVersion >= 1)
			x.m_axEvents = {{7, 3}};
		return x;
	}
	template <class T> static void ExpectTurned(const T& rxPoint, const char* szCase)
	{
		EXPECT_EQ(rxPoint.m_xPosition, Kelvo_Vector_3(1.0f, 0.0f, -2.0f)) << szCase;
		EXPECT_EQ(rxPoint.m_xOrientation.e13, -1.0f) << szCase;
		EXPECT_EQ(rxPoint.m_xOrientation.e31, 1.0f) << szCase;
		EXPECT_EQ(rxPoint.m_xOrientation.e11, 0.0f) << szCase;
	}
};
} // namespace

// New halves are active at the origin, unturned; the server half neither updates nor sends client
// updates; each is in its own registry.
TEST_F(Kelvo_StartPoint, NewStartPoints)
{
	auto* pxServer = new Server_StartPoint(300);
	EXPECT_EQ(pxServer->GetClassification(), 41);
	EXPECT_EQ(pxServer->m_uStartPointFlags, 0x80000000u);
	EXPECT_EQ(pxServer->m_xPosition, Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(pxServer->m_xOrientation.e11, 1.0f);
	EXPECT_EQ(pxServer->m_xOrientation.e22, 1.0f);
	EXPECT_EQ(pxServer->m_xOrientation.e12, 0.0f);
	EXPECT_EQ(pxServer->GetClientUpdateMode(), -1);
	EXPECT_FALSE(Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == pxServer; }));
	EXPECT_FALSE(pxServer->IsFilledFromChunkBuffer());
	EXPECT_TRUE(pxServer->CanBeSavedToChunk());
	EXPECT_EQ(Server_StartPoint::FindStartPoint(300), pxServer);
	EXPECT_EQ(Client_StartPoint::FindStartPoint(300), nullptr);
}

// Version 0 has no head on either side; version 1 has one (its events read by the server, stepped
// over by the client); another version keeps the new values. The server takes only the active bit of
// the flag word, the client the whole word.
TEST_F(Kelvo_StartPoint, BothHalvesFromRecordsOfEveryVersion)
{
	const struct
	{
		const char* m_szCase;
		s32 m_iVersion;
		u32 m_uFlags;
		bool m_bRead;
		u32 m_uServerFlags, m_uClientFlags;
	} axCases[] = {
		{"version 0", 0, 0x7FFFFFFFu, true, 0x00000000u, 0x7FFFFFFFu},
		{"version 1", 1, 0x80000001u, true, 0x80000000u, 0x80000001u},
		{"version 1 inactive", 1, 0x7FFFFFFFu, true, 0x00000000u, 0x7FFFFFFFu},
		{"version 2", 2, 0x12345678u, false, 0x80000000u, 0x80000000u},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		Make(uGuid, SpawnerWriter::StartPointRecord(Record(rxCase.m_iVersion, rxCase.m_uFlags)));
		Server_StartPoint* pxServer = Server_StartPoint::FindStartPoint(uGuid);
		Client_StartPoint* pxClient = Client_StartPoint::FindStartPoint(uGuid);
		ASSERT_TRUE(pxServer && pxClient) << rxCase.m_szCase;
		EXPECT_EQ(pxServer->m_uStartPointFlags, rxCase.m_uServerFlags) << rxCase.m_szCase;
		EXPECT_EQ(pxClient->m_uStartPointFlags, rxCase.m_uClientFlags) << rxCase.m_szCase;
		EXPECT_EQ(pxServer->GetNumberOfEvents(), rxCase.m_iVersion >= 1 ? 1 : 0) << rxCase.m_szCase;
		if (rxCase.m_bRead)
		{
			ExpectTurned(*pxServer, rxCase.m_szCase);
			ExpectTurned(*pxClient, rxCase.m_szCase);
		}
		else
		{
			EXPECT_EQ(pxServer->m_xPosition, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)) << rxCase.m_szCase;
			EXPECT_EQ(pxClient->m_xPosition, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)) << rxCase.m_szCase;
		}
		++uGuid;
	}
}

// The server flag word keeps its other bits when the record's active bit is taken.
TEST_F(Kelvo_StartPoint, TheServerTakesOnlyTheActiveBit)
{
	auto* pxServer = new Server_StartPoint(300);
	pxServer->m_uStartPointFlags = 0x80000005u;
	const SpawnerWriter::Bytes aucRecord = SpawnerWriter::StartPointRecord(Record(0, 0x7FFFFFFFu));
	Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
	pxServer->InitialiseFromChunkBuffer(xCursor);
	EXPECT_TRUE(xCursor.Ok());
	EXPECT_EQ(pxServer->m_uStartPointFlags, 0x00000005u);
}

// 3 and 4 switch the server half and, forwarded, its twin; neither half handles 2 or any other.
TEST_F(Kelvo_StartPoint, MessagesSwitchBothHalves)
{
	Make(300, SpawnerWriter::StartPointRecord(Record(0, 0x00000000u)));
	Server_StartPoint* pxServer = Server_StartPoint::FindStartPoint(300);
	Client_StartPoint* pxClient = Client_StartPoint::FindStartPoint(300);
	ASSERT_TRUE(pxServer && pxClient);
	EXPECT_FALSE(pxClient->IsActive());
	const struct
	{
		u16 m_usID;
		bool m_bActive;
	} axSteps[] = {{3, true}, {3, true}, {4, false}, {3, true}, {4, false}};
	for (const auto& rxStep : axSteps)
	{
		SendTo(rxStep.m_usID, 300);
		EXPECT_EQ(pxServer->IsActive(), rxStep.m_bActive) << rxStep.m_usID;
		EXPECT_EQ(pxClient->IsActive(), rxStep.m_bActive) << rxStep.m_usID;
	}
	for (u16 usID : {2, 5, 10})
	{
		EXPECT_FALSE(Deliver(*pxServer, usID)) << usID;
		EXPECT_FALSE(Deliver(*pxClient, usID)) << usID;
	}
	EXPECT_FALSE(pxServer->IsReadyToBeDestroyed());
	EXPECT_FALSE(pxClient->IsReadyToBeDestroyed());
}

// The chunk buffer is the version-1 record with only the active bit (bytes pinned by hand); the save
// stream has the same layout with the whole word, and the factory makes the start point again from it.
TEST_F(Kelvo_StartPoint, ChunkBufferAndSave)
{
	SpawnerWriter::StartPoint xRecord = Record(1, 0x80000000u);
	xRecord.m_axEvents = {{7, 3}};
	const SpawnerWriter::Bytes aucRecord = SpawnerWriter::StartPointRecord(xRecord);
	const SpawnerWriter::Bytes aucPinned = {0, 0, 0, 1,	   0, 0, 0, 0,	  0, 0, 0, 1,	 0, 7, 0, 3,	// version, head
								0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0,				// position
								0, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0x80, 0, 0,					// row 1
								0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0,					// row 2
								0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,					// row 3
								0x80, 0, 0, 0};
	EXPECT_EQ(aucRecord, aucPinned);
	Make(300, aucRecord, Tool_EntityChunkWriter::kuFlagNoClient);
	Server_StartPoint* pxServer = Server_StartPoint::FindStartPoint(300);
	ASSERT_NE(pxServer, nullptr);
	pxServer->m_uStartPointFlags = 0x80000003u;
	EXPECT_EQ(pxServer->GetChunkBufferSize(), 12u + 56u) << "the head with one row, and 56";
	SpawnerWriter::Bytes aucFilled(pxServer->GetChunkBufferSize() + 4, 0xEE);
	char* pcCursor = reinterpret_cast<char*>(aucFilled.data());
	pxServer->FillInChunkBuffer(pcCursor);
	EXPECT_EQ(pcCursor - reinterpret_cast<char*>(aucFilled.data()), 68);
	aucFilled.resize(68);
	EXPECT_EQ(aucFilled, aucPinned) << "bit 31 only";

	Kelvo_Chunk_Memory_Stream xSave(64);
	pxServer->WriteToChunkStream(xSave);
	SpawnerWriter::Bytes aucSaved(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	SpawnerWriter::Bytes aucWhole = aucPinned;
	aucWhole.back() = 3;
	EXPECT_EQ(aucSaved, aucWhole) << "the whole word";

	pxServer->m_uStartPointFlags = 0x00000003u;
	auto* pxNew = new Server_StartPoint(301);
	Kelvo_BE_Cursor xCursor(aucFilled.data(), aucFilled.size());
	pxNew->InitialiseFromChunkBuffer(xCursor);
	EXPECT_TRUE(xCursor.AtEnd());
	ExpectTurned(*pxNew, "filled and read back");
	EXPECT_TRUE(pxNew->IsActive());

	Make(302, aucSaved, Tool_EntityChunkWriter::kuFlagNoClient);
	Server_StartPoint* pxLoaded = Server_StartPoint::FindStartPoint(302);
	ASSERT_NE(pxLoaded, nullptr);
	ExpectTurned(*pxLoaded, "saved and loaded");
	EXPECT_EQ(pxLoaded->m_uStartPointFlags, 0x80000000u);
	EXPECT_EQ(pxLoaded->GetNumberOfEvents(), 1);
}

// Truncated records and heads whose rows run past the body are refused on each side with a load-log
// line.
TEST_F(Kelvo_StartPoint, BadRecordsAreRefused)
{
	SpawnerWriter::Bytes aucTruncated = SpawnerWriter::StartPointRecord(Record(1, 0x80000000u));
	aucTruncated.resize(aucTruncated.size() - 1);
	SpawnerWriter::Bytes aucBadHead = SpawnerWriter::StartPointRecord(Record(1, 0x80000000u));
	aucBadHead[11] = 40; // forty event rows
	SpawnerWriter::Bytes aucNegativeHead = SpawnerWriter::StartPointRecord(Record(1, 0x80000000u));
	aucNegativeHead[8] = 0xFF;
	u32 uGuid = 300;
	for (const SpawnerWriter::Bytes& aucRecord : {aucTruncated, aucBadHead, aucNegativeHead})
	{
		const Test_LogCapture xLog;
		Make(uGuid, aucRecord);
		EXPECT_EQ(Server_StartPoint::FindStartPoint(uGuid), nullptr) << uGuid;
		EXPECT_EQ(Client_StartPoint::FindStartPoint(uGuid), nullptr) << uGuid;
		EXPECT_EQ(xLog.Lines().size(), 2u) << uGuid;
		++uGuid;
	}
}
