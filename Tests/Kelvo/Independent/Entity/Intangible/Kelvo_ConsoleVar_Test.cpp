// Level console variables: message 88's operations by the variable's type, with their rounding and
// limits; the registry's hand-over between entities of one name and to code; the dotless name; the
// server twin's mirroring of a counted and a time trigger; its record and forwarding.
#include <cfloat>
#include <climits>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Tests/Kelvo/Independent/Entity/Intangible/Kelvo_ConsoleVarTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
constexpr u32 SET = 0, ADD = 1, MUL = 2, TOGGLE = 3;
const f32 kfNaN = std::numeric_limits<f32>::quiet_NaN();
} // namespace

// Each case starts from a fresh variable of its type set to the start value (by message), then
// applies its operation.
TEST_F(Kelvo_ConsoleVarTest, ChangesByOperationRoundingAndLimits)
{
	const struct
	{
		const char* m_szCase;
		s32 m_iType;
		f32 m_fStart;
		u32 m_uOperation;
		f32 m_fOperand;
		double m_dExpected;
	} axCases[] = {
		{"int set 2.5 rounds away from zero", INT, 0, SET, 2.5f, 3},
		{"int set -2.5", INT, 0, SET, -2.5f, -3},
		{"int add 0.4 adds 0", INT, 7, ADD, 0.4f, 7},
		{"int add", INT, 7, ADD, -9.6f, -3},
		{"int multiply 5 by 0.5 gives round(2.5)", INT, 5, MUL, 0.5f, 3},
		{"int toggle does nothing", INT, 5, TOGGLE, 1, 5},
		{"int set beyond the upper limit", INT, 0, SET, 1e10f, INT_MAX},
		{"int set beyond the lower limit", INT, 0, SET, -1e10f, INT_MIN},
		{"int add past the range", INT, 2000000000, ADD, 2e9f, INT_MAX},
		{"int multiply past the range", INT, -5, MUL, 1e10f, INT_MIN},
		{"int set of NaN changes nothing", INT, 4, SET, kfNaN, 4},
		{"int multiply by NaN changes nothing", INT, 4, MUL, kfNaN, 4},
		{"int unknown operation", INT, 4, 7, 9, 4},
		{"int operation in the low byte only", INT, 4, 0x101, 2, 6},
		{"float set", FLOAT, 0, SET, 2.5f, 2.5},
		{"float add", FLOAT, 2.5f, ADD, 1.0f, 3.5},
		{"float multiply", FLOAT, 3.5f, MUL, 2.0f, 7.0},
		{"float multiply past the range", FLOAT, 3e38f, MUL, 10.0f, FLT_MAX},
		{"float toggle does nothing", FLOAT, 1.5f, TOGGLE, 1, 1.5},
		{"float add of NaN changes nothing", FLOAT, 1.5f, ADD, kfNaN, 1.5},
		{"bool set non-zero", BOOL, 0, SET, 0.25f, 1},
		{"bool set zero", BOOL, 1, SET, 0.0f, 0},
		{"bool toggle", BOOL, 1, TOGGLE, 0, 0},
		{"bool toggle back", BOOL, 0, TOGGLE, 0, 1},
		{"bool add does nothing", BOOL, 0, ADD, 1, 0},
		{"bool multiply does nothing", BOOL, 1, MUL, 0, 1},
		{"bool set of NaN changes nothing", BOOL, 1, SET, kfNaN, 1},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		const std::string xName = "Test.Case" + std::to_string(uGuid);
		ASSERT_NE(MakeVar(uGuid, rxCase.m_iType, xName.c_str()), nullptr);
		Change(uGuid, SET, rxCase.m_fStart);
		ASSERT_EQ(Value(xName.c_str()), double(rxCase.m_fStart));
		Change(uGuid, rxCase.m_uOperation, rxCase.m_fOperand);
		EXPECT_EQ(Value(xName.c_str()), rxCase.m_dExpected);
		++uGuid;
	}
}

// A change without its whole payload is handled and changes nothing; one that changes the value sets
// the variable's modified flag, one that leaves it does not; a read-only variable is not changed; a
// variable that code registered keeps its own limits.
TEST_F(Kelvo_ConsoleVarTest, PayloadsModifiedFlagReadOnlyAndCodesLimits)
{
	Kelvo_ClientEntity_ConsoleVar* pxVar = MakeVar(300, INT, "Test.Int");
	ASSERT_NE(pxVar, nullptr);
	Change(300, SET, 4);
	EXPECT_TRUE(Deliver(*pxVar, 88, {}));
	EXPECT_TRUE(Deliver(*pxVar, 88, Words({SET})));
	EXPECT_EQ(Value("Test.Int"), 4);
	bool bModified = false;
	Var("Test.Int")->m_pbModified = &bModified;
	Change(300, SET, 4);
	EXPECT_FALSE(bModified) << "the same value";
	Change(300, ADD, 1);
	EXPECT_TRUE(bModified);
	Var("Test.Int")->m_bReadOnly = true;
	Change(300, ADD, 1);
	EXPECT_EQ(Value("Test.Int"), 5) << "read-only";

	int iCodes = 2;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"Test.Limited", &iCodes, 0, 10, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0));
	Kelvo_ClientEntity_ConsoleVar* pxAdopter = MakeVar(301, FLOAT, "Test.Limited");
	ASSERT_NE(pxAdopter, nullptr);
	EXPECT_FALSE(pxAdopter->OwnsConsoleVar());
	EXPECT_EQ(pxAdopter->GetType(), Kelvo_ClientEntity_ConsoleVar::TYPE_INT) << "the variable's type";
	EXPECT_EQ(pxAdopter->GetDataWord(), 2u) << "its value copied";
	Change(301, SET, 50.0f);
	EXPECT_EQ(iCodes, 10);
	Change(301, ADD, -70.0f);
	EXPECT_EQ(iCodes, 0);
}

// The first entity registers the variable; the second adopts it with its value. When the first goes,
// the second owns it with the first's value; when code registers the name, the code's storage takes
// over (without the level's value) and the entity's end leaves the variable in place.
TEST_F(Kelvo_ConsoleVarTest, TwoEntitiesOfOneNameThenCodeTakeTheVariableOver)
{
	Kelvo_ClientEntity_ConsoleVar* pxFirst = MakeVar(300, INT, "Test.Shared");
	ASSERT_NE(pxFirst, nullptr);
	Change(300, SET, 7);
	Kelvo_ClientEntity_ConsoleVar* pxSecond = MakeVar(301, INT, "Test.Shared");
	ASSERT_NE(pxSecond, nullptr);
	EXPECT_TRUE(pxFirst->OwnsConsoleVar());
	EXPECT_FALSE(pxSecond->OwnsConsoleVar());
	EXPECT_EQ(pxSecond->GetDataWord(), 7u);
	Change(301, ADD, 1);
	EXPECT_EQ(Value("Test.Shared"), 8) << "either entity's messages change the one variable";

	Destroy(300);
	EXPECT_EQ(Kelvo_ClientEntity_ConsoleVar::FindLive(300), nullptr);
	EXPECT_TRUE(pxSecond->OwnsConsoleVar());
	EXPECT_EQ(Value("Test.Shared"), 8);
	Change(301, ADD, 1);
	EXPECT_EQ(Value("Test.Shared"), 9);
	EXPECT_EQ(pxSecond->GetDataWord(), 9u) << "the second entity's data is the storage";

	int iCodes = 100;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"Test.Shared", &iCodes, -5, 5, Kelvo_CommandConsole::REMOVE_AT_RESET, 0));
	EXPECT_FALSE(pxSecond->OwnsConsoleVar());
	EXPECT_EQ(Var("Test.Shared")->m_xData.piData, &iCodes);
	EXPECT_EQ(Var("Test.Shared")->m_eRemove, Kelvo_CommandConsole::REMOVE_AT_RESET);
	EXPECT_EQ(Value("Test.Shared"), 100) << "the level's value is not copied";
	Destroy(301);
	ASSERT_NE(Var("Test.Shared"), nullptr);
	EXPECT_EQ(Var("Test.Shared")->m_xData.piData, &iCodes);
	// Without an owning entity a name already taken is refused to code.
	int iOther = 0;
	EXPECT_FALSE(Kelvo_CommandConsole::AddVar(u"Test.Shared", &iOther, 0, 1, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0));
}

// Filed under "Unclassified.", the variable is not found under the name as written: 88 does not reach
// it, and it leaves the console with its entity.
TEST_F(Kelvo_ConsoleVarTest, ADotlessNameIsFiledUnclassifiedAndRemovedWithItsEntity)
{
	Kelvo_ClientEntity_ConsoleVar* pxVar = MakeVar(300, INT, "NoDot");
	ASSERT_NE(pxVar, nullptr);
	EXPECT_TRUE(pxVar->OwnsConsoleVar());
	ASSERT_NE(Var("Unclassified.NoDot"), nullptr);
	Change(300, SET, 5);
	EXPECT_EQ(Value("Unclassified.NoDot"), 0);
	EXPECT_EQ(Test_ConsoleRun("Unclassified.NoDot"), std::vector<std::string>({"Unclassified.NoDot: 0"}));
	Destroy(300);
	EXPECT_EQ(Var("Unclassified.NoDot"), nullptr);
}

// A type of -1, no name, or a type the entity does not know registers nothing.
TEST_F(Kelvo_ConsoleVarTest, RecordsThatRegisterNothing)
{
	EXPECT_NE(MakeVar(300, -1, "Test.NoType"), nullptr);
	EXPECT_NE(MakeVar(301, 3, "Test.Text"), nullptr);
	EXPECT_NE(MakeVar(302, INT, ""), nullptr);
	EXPECT_EQ(Var("Test.NoType"), nullptr);
	EXPECT_EQ(Var("Test.Text"), nullptr);
	EXPECT_EQ(Kelvo_ClientEntity_ConsoleVar::FindLive(302)->GetVarName(), nullptr);
}

// The count of a tracked counted trigger is mirrored each frame by one guaranteed change per change of
// the count; an unchanged count sends nothing.
TEST_F(Kelvo_ConsoleVarTest, ACountedTriggersCountIsMirroredOncePerChange)
{
	W::Counted xCounted;
	auto* pxCounter = Make<Kelvo_ServerEntity_CountedTrigger>(
		310, 13, W::Join({W::ActivatableHead(3, true), W::TriggerPart(4, {}), W::CountedPart(xCounted)}));
	ASSERT_NE(pxCounter, nullptr);
	Kelvo_ConsoleVarTest_Recorder* pxTwin = MakeRecordedVar(300, Record(INT, "Test.Counter", 310));
	Frames(2);
	EXPECT_EQ(pxTwin->m_iGuaranteed + pxTwin->m_iUnguaranteed, 0) << "0 already";
	for (int i = 1; i <= 3; ++i)
	{
		Deliver(*pxCounter, 86, Words({2}));
		Frames(3);
		EXPECT_EQ(Value("Test.Counter"), 2 * i);
		EXPECT_EQ(pxTwin->m_iGuaranteed, i);
	}
	EXPECT_EQ(pxTwin->m_iUnguaranteed, 0);
	// A variable changed behind the entity's back is set to the count again.
	Change(300, SET, 100);
	Frames(1);
	EXPECT_EQ(Value("Test.Counter"), 6);
}

// A tracked time trigger's elapsed time (flag bit 0) counts up from 0, sent unguaranteed every frame;
// while the external network is active, at most one change a tenth of a second goes out.
TEST_F(Kelvo_ConsoleVarTest, ATimeTriggersElapsedTimeIsMirroredAtMostTenASecondOnANetwork)
{
	W::Time xTime;
	xTime.m_fTime = 100.0f;
	xTime.m_fRemaining = 100.0f;
	ASSERT_NE(Make<Kelvo_ServerEntity_TimeTrigger>(320, 1, W::Join({W::ActivatableHead(3, true), W::TriggerPart(4, {}), W::TimePart(xTime)})),
			  nullptr);
	Kelvo_ConsoleVarTest_Recorder* pxElapsed = MakeRecordedVar(300, Record(FLOAT, "Test.Elapsed", 320, 1));
	Kelvo_ConsoleVarTest_Recorder* pxRemaining = MakeRecordedVar(301, Record(FLOAT, "Test.Remaining", 320, 0));
	Kelvo_Timers::s_fServerAbsoluteTime = 10.0f;
	for (int i = 1; i <= 4; ++i)
	{
		Frames(1);
		EXPECT_FLOAT_EQ(Value("Test.Elapsed"), 0.25 * i);
		EXPECT_FLOAT_EQ(Value("Test.Remaining"), 100.0 - 0.25 * i);
	}
	EXPECT_EQ(pxElapsed->m_iUnguaranteed, 4);
	EXPECT_EQ(pxElapsed->m_iGuaranteed, 0);
	EXPECT_EQ(pxRemaining->m_iUnguaranteed, 4);

	// On a network, frames 0.04 s apart: a change at most every 0.1 s, so every third frame's (kept
	// clear of the bound, which the clock's float steps would straddle).
	Kelvo_Network::s_bExternalNetworkActive = true;
	Kelvo_Timers::s_fServerAbsoluteTime = 20.0f;
	for (int i = 0; i < 30; ++i)
	{
		Frames(1);
		Kelvo_Timers::s_fServerAbsoluteTime += 0.04f;
	}
	EXPECT_EQ(pxElapsed->m_iUnguaranteed, 4 + 10);
}

// The server twin forwards 88 to its client twin, guaranteed, and writes its record with its twin's
// name; without a twin it writes a length of 0.
TEST_F(Kelvo_ConsoleVarTest, TheServerTwinForwardsAndWritesItsRecord)
{
	D::ConsoleVar xRecord = Record(INT, "Test.Counter", 3010, 1);
	xRecord.m_axEvents = {{3, 4}};
	Kelvo_ConsoleVarTest_Recorder* pxTwin = MakeRecordedVar(300, xRecord);
	Change(300, ADD, 3);
	EXPECT_EQ(pxTwin->m_iGuaranteed, 1);
	EXPECT_EQ(Value("Test.Counter"), 3);
	Kelvo_ServerEntity_ConsoleVar* pxServer = Server(300);
	ASSERT_NE(pxServer, nullptr);
	EXPECT_EQ(pxServer->m_uEntityToTrackGuid, 3010u);
	EXPECT_EQ(pxServer->m_uFlags, 1u);

	auto Written = [](const Kelvo_Entity_Server& rxEntity) {
		std::vector<u8> aucOut(512);
		char* pcCursor = reinterpret_cast<char*>(aucOut.data());
		Kelvo_Chunk_ChunkBuffer_Stream xStream(pcCursor, u32(aucOut.size()));
		rxEntity.WriteToChunkStream(xStream);
		aucOut.resize(xStream.GetPosition());
		return aucOut;
	};
	EXPECT_EQ(Written(*pxServer), D::ConsoleVarRecord(xRecord));
	Kelvo_Entity_System::Reset();
	Kelvo_EntityChunkTest_Process(301, 74, Tool_EntityChunkWriter::kuFlagNoClient, D::ConsoleVarRecord(xRecord));
	ASSERT_NE(Server(301), nullptr);
	xRecord.m_xName.clear();
	EXPECT_EQ(Written(*Server(301)), D::ConsoleVarRecord(xRecord));
}
