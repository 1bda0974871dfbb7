#pragma once
// Level console variables over the trigger fixture and the console's registry: both twins made by the
// real factory from records written by the fixture writer (the client twin of a recording class where
// a test counts the changes reaching it), the registry emptied around each test.
#include <limits>

#include "Kelvo/Independent/Entity/Intangible/Kelvo_ClientEntity_ConsoleVar.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_ConsoleVar.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"

// A client twin that counts the change messages it is handed and whether they came guaranteed.
class Kelvo_ConsoleVarTest_Recorder : public Kelvo_ClientEntity_ConsoleVar
{
public:
	using Kelvo_ClientEntity_ConsoleVar::Kelvo_ClientEntity_ConsoleVar;
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg && pxMsg->GetMsgID() == 88)
			(pxMsg->IsGuaranteed() ? m_iGuaranteed : m_iUnguaranteed)++;
		return Kelvo_ClientEntity_ConsoleVar::HandleMessage(pxMsg);
	}
	int m_iGuaranteed = 0;
	int m_iUnguaranteed = 0;
};

class Kelvo_ConsoleVarTest : public Kelvo_TriggerTest
{
public:
	typedef Tool_DebugEntityWriter D;
	typedef Kelvo_CommandConsole_VarRepository VarRepo;
	enum
	{
		BOOL = 0,
		INT = 1,
		FLOAT = 2
	};

protected:
	void SetUp() override
	{
		Kelvo_TriggerTest::SetUp();
		Kelvo_CommandConsole::EarlyInitialise();
	}
	void TearDown() override
	{
		Kelvo_TriggerTest::TearDown();
		Kelvo_CommandConsole::Shutdown();
	}

	static D::ConsoleVar Record(s32 iType, const char* szName, u32 uTracked = 999, u32 uFlags = 0)
	{
		D::ConsoleVar xVar;
		xVar.m_iType = iType;
		xVar.m_xName = szName;
		xVar.m_uTrackedGuid = uTracked;
		xVar.m_uFlags = uFlags;
		return xVar;
	}
	// Both twins through the factory; the client twin, or null.
	static Kelvo_ClientEntity_ConsoleVar* MakeVar(u32 uGuid, s32 iType, const char* szName, u32 uTracked = 999, u32 uFlags = 0)
	{
		Kelvo_EntityChunkTest_Process(uGuid, 74, 0, D::ConsoleVarRecord(Record(iType, szName, uTracked, uFlags)));
		return Kelvo_ClientEntity_ConsoleVar::FindLive(uGuid);
	}
	// The server twin through the factory and a recording client twin read from the same record.
	static Kelvo_ConsoleVarTest_Recorder* MakeRecordedVar(u32 uGuid, const D::ConsoleVar& rxRecord)
	{
		const W::Bytes aucRecord = D::ConsoleVarRecord(rxRecord);
		Kelvo_EntityChunkTest_Process(uGuid, 74, Tool_EntityChunkWriter::kuFlagNoClient, aucRecord);
		auto* pxTwin = new Kelvo_ConsoleVarTest_Recorder(uGuid);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
		pxTwin->ReadFromChunkStream(xStream);
		return pxTwin;
	}
	static Kelvo_ServerEntity_ConsoleVar* Server(u32 uGuid)
	{
		return dynamic_cast<Kelvo_ServerEntity_ConsoleVar*>(Kelvo_Entity_Server::s_xList.Find(uGuid));
	}
	// Message 88 of the operation and operand, sent to the server twin as a level's block sends it.
	static void Change(u32 uGuid, u32 uOperation, f32 fOperand)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(88, 8, 0, nullptr);
		std::vector<u8> aucPayload = Words({uOperation, Bits(fOperand)});
		std::memcpy(pxMsg->GetData(), aucPayload.data(), 8);
		pxMsg->To = uGuid;
		pxMsg->From = 999;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static VarRepo::Var* Var(const char* szName) { return VarRepo::Find(szName); }
	// The variable's value as the console reads it, as a double, or NaN when it is not registered.
	static double Value(const char* szName)
	{
		const VarRepo::Var* pxVar = Var(szName);
		if (!pxVar)
			return std::numeric_limits<double>::quiet_NaN();
		switch (pxVar->m_eType)
		{
		case VarRepo::Var::TYPE_BOOL:
			return *pxVar->m_xData.pbData ? 1.0 : 0.0;
		case VarRepo::Var::TYPE_INT:
			return *pxVar->m_xData.piData;
		default:
			return *pxVar->m_xData.pfData;
		}
	}
	// Deletes the entity's twins as the destroy list does.
	static void Destroy(u32 uGuid)
	{
		SendTo(2, uGuid);
		Kelvo_Entity_System::FlushDestroyList();
	}
};
