// Gamescene attractors over physical objects that record the pulses (63) and cancellations (64) they
// receive and that may accept a pulse by locking the attractor, as the AI does: creation, the timed
// pulses, both target types with the range and health tests, the game's hook, the locked object's
// pulses every frame, message 65, cancellation, records and the save.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"

namespace
{
typedef Kelvo_ServerNode_GamesceneAttractor Attractor;
typedef Tool_GamesceneWriter G;
typedef Kelvo_Vector_3 V;

// What the boxes received, as "guid#id" in order.
std::vector<std::string> g_axHeard;

// A living physical object at a place of its own that records pulses and cancellations; it locks the
// attractor that pulses it when told to.
class Kelvo_AttractorTest_Box : public Kelvo_PhysicalObjectTest_Object
{
public:
	Kelvo_AttractorTest_Box(u32 uGuid, const V& xAt) : Kelvo_Entity_Server(uGuid), m_xAt(xAt) { SetHealth(1.0f); }
	const V& GetPosition() const override { return m_xAt; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		const u16 usID = pxMsg->GetMsgID();
		if (usID != 63 && usID != 64)
			return Kelvo_PhysicalObjectTest_Object::HandleMessage(pxMsg);
		g_axHeard.push_back(std::to_string(Guid) + "#" + std::to_string(usID));
		const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
		m_aucLast.assign(pucData, pucData + pxMsg->GetDataSize());
		if (usID == 63 && m_bAccepts)
			if (auto* pxAttractor = dynamic_cast<Attractor*>(Kelvo_ServerEntity_Node::FindNode(pxMsg->From)))
			{
				pxAttractor->m_uGamesceneNodeFlags |= Attractor::kuFlagLockedDueToShare;
				pxAttractor->m_uLockedByGuid = Guid;
			}
		return true;
	}
	V m_xAt;
	bool m_bAccepts = false;
	std::vector<u8> m_aucLast;
};

std::vector<std::pair<u32, u32>> g_axHookCalls;
bool g_bHookTakes = false;
bool RecordingHook(u32 uGuid, const Attractor* pxAttractor)
{
	g_axHookCalls.push_back({uGuid, pxAttractor->GetGuid()});
	return g_bHookTakes;
}

class Kelvo_GamesceneAttractors : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		g_axHeard.clear();
		g_axHookCalls.clear();
		g_bHookTakes = false;
		Attractor::s_pfnProjectAttractServerEntity = nullptr;
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		Attractor::s_pfnProjectAttractServerEntity = nullptr;
		Kelvo_PhysicalObjectTest::TearDown();
	}
	static G::Attractor Record(u32 uType, u32 uTarget, f32 fRange, bool bActive = false)
	{
		G::Attractor x;
		x.m_xNode.m_xNode.m_uFlags = bActive ? 0x80040000u : 0x00040000u;
		x.m_xNode.m_xNode.m_afPosition[0] = 10.0f;
		x.m_uTargetType = uType;
		x.m_uTargetGuid = uTarget;
		x.m_fTargetRange = fRange;
		x.m_fAttractionSpeed = 2.0f;
		return x;
	}
	static Attractor* MakeAttractor(u32 uGuid, const G::Attractor& rxRecord)
	{
		return Kelvo_EntityChunkTest_Make<Attractor>(uGuid, Attractor::CLASSIFICATION, G::AttractorRecord(rxRecord));
	}
	static Kelvo_AttractorTest_Box* Box(u32 uGuid, f32 fX) { return new Kelvo_AttractorTest_Box(uGuid, V(fX, 0, 0)); }
	static std::vector<std::string> Heard()
	{
		std::vector<std::string> axHeard;
		axHeard.swap(g_axHeard);
		return axHeard;
	}
	static std::vector<u8> Bytes(const Kelvo_Entity_Server& rxEntity)
	{
		Kelvo_Chunk_Memory_Stream xOut(64);
		rxEntity.WriteToChunkStream(xOut);
		return std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	}
};
} // namespace

// A new attractor draws its first timer (a quarter second times the shared generator's fraction),
// updates every frame and is a gamescene node; the pulse's payload is the reserved word 0, the GUID,
// the position, the condition and the speed.
TEST_F(Kelvo_GamesceneAttractors, CreationAndThePulse)
{
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	Attractor* pxAttractor = MakeAttractor(500, Record(0, 107, 5.0f));
	ASSERT_NE(pxAttractor, nullptr);
	EXPECT_EQ(pxAttractor->m_fCheckTimer, 0.25f * xCopy.NextUnit());
	EXPECT_EQ(pxAttractor->GetClassification(), 58);
	EXPECT_EQ(Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(500), pxAttractor);
	EXPECT_TRUE(Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == pxAttractor; }));
	const Attractor xNew(501);
	EXPECT_EQ(xNew.m_uTargetGuid, 999u);
	EXPECT_EQ(xNew.m_fAttractionSpeed, 1.0f);
	EXPECT_EQ(xNew.m_uLockedByGuid, 999u);

	Kelvo_AttractorTest_Box* pxBox = Box(107, 12.0f);
	EXPECT_TRUE(Deliver(*pxAttractor, 3)) << "pulses at once";
	EXPECT_EQ(Heard(), std::vector<std::string>{"107#63"});
	const std::vector<u8> aucWant = {0, 0, 0, 0, 0, 0, 0x01, 0xF4, 0x41, 0x20, 0, 0, 0, 0,
									 0, 0, 0, 0, 0, 0, 0, 0,	0, 0, 0x40, 0, 0, 0};
	EXPECT_EQ(pxBox->m_aucLast, aucWant);
}

// Inactive, the attractor neither counts down nor pulses; active, its timer runs down by game time
// and each pulse draws a timer of 0.225 to 0.275 s.
TEST_F(Kelvo_GamesceneAttractors, TimedPulses)
{
	Attractor* pxAttractor = MakeAttractor(500, Record(0, 107, 5.0f));
	ASSERT_NE(pxAttractor, nullptr);
	Box(107, 12.0f);
	pxAttractor->m_fCheckTimer = 0.15f;
	pxAttractor->Update();
	EXPECT_EQ(pxAttractor->m_fCheckTimer, 0.15f);
	pxAttractor->m_uNodeFlags |= Kelvo_ServerEntity_Node::kuFlagActive;
	int iPulses = 0;
	for (int iFrame = 0; iFrame < 40; ++iFrame)
	{
		const f32 fBefore = pxAttractor->m_fCheckTimer;
		pxAttractor->Update();
		const size_t uHeard = Heard().size();
		iPulses += int(uHeard);
		if (fBefore - 0.1f < 0.0f)
		{
			EXPECT_EQ(uHeard, 1u) << iFrame;
			EXPECT_GE(pxAttractor->m_fCheckTimer, 0.225f) << iFrame;
			EXPECT_LE(pxAttractor->m_fCheckTimer, 0.275f) << iFrame;
		}
		else
		{
			EXPECT_EQ(uHeard, 0u) << iFrame;
			EXPECT_FLOAT_EQ(pxAttractor->m_fCheckTimer, fBefore - 0.1f) << iFrame;
		}
	}
	EXPECT_EQ(iPulses, 13) << "every third frame of 0.1 s";
}

// Condition 0 pulses only within the range, the bound included (range 0: only exactly at the node);
// another condition ignores the range; a dead object is never pulsed; a missing one is passed over.
TEST_F(Kelvo_GamesceneAttractors, RangeAndHealth)
{
	Attractor* pxAttractor = MakeAttractor(500, Record(0, 107, 0.0f));
	ASSERT_NE(pxAttractor, nullptr);
	Kelvo_AttractorTest_Box* pxBox = Box(107, 10.0f);
	const struct
	{
		const char* m_szCase;
		u32 m_uCondition;
		f32 m_fRange, m_fX, m_fHealth;
		bool m_bPulsed;
	} axCases[] = {
		{"at the node, range 0", 0, 0.0f, 10.0f, 1.0f, true},	{"just off the node", 0, 0.0f, 10.001f, 1.0f, false},
		{"at the range", 0, 2.0f, 12.0f, 1.0f, true},			{"past the range", 0, 2.0f, 12.01f, 1.0f, false},
		{"any range", 1, 0.0f, 1000.0f, 1.0f, true},			{"dead", 1, 0.0f, 10.0f, 0.0f, false},
	};
	for (const auto& rxCase : axCases)
	{
		pxAttractor->m_uTargetCondition = rxCase.m_uCondition;
		pxAttractor->m_fTargetRange = rxCase.m_fRange;
		pxBox->m_xAt = V(rxCase.m_fX, 0, 0);
		pxBox->SetHealth(rxCase.m_fHealth);
		pxAttractor->SendAttractionPulse();
		EXPECT_EQ(Heard().size(), rxCase.m_bPulsed ? 1u : 0u) << rxCase.m_szCase;
	}
	pxAttractor->m_uTargetGuid = 108;
	pxAttractor->SendAttractionPulse();
	EXPECT_TRUE(Heard().empty());
}

// Type 0 asks the game's hook first, which may take the GUID; type 1 pulses the quarters 1, 2, 3, 0
// by GUID & 3 and stops once an object accepts; other types pulse nothing.
TEST_F(Kelvo_GamesceneAttractors, TargetTypesAndTheHook)
{
	Attractor* pxAttractor = MakeAttractor(500, Record(0, 2010, 0.0f));
	ASSERT_NE(pxAttractor, nullptr);
	pxAttractor->m_uTargetCondition = 1;
	Attractor::s_pfnProjectAttractServerEntity = RecordingHook;
	g_bHookTakes = true;
	Box(2010, 10.0f);
	pxAttractor->SendAttractionPulse();
	EXPECT_EQ(g_axHookCalls, (std::vector<std::pair<u32, u32>>{{2010, 500}}));
	EXPECT_TRUE(Heard().empty());
	g_bHookTakes = false;
	pxAttractor->SendAttractionPulse();
	EXPECT_EQ(Heard(), std::vector<std::string>{"2010#63"});

	pxAttractor->m_uTargetType = 1;
	for (u32 uGuid : {20, 21, 22, 23, 24, 25, 26})
		Box(uGuid, 10.0f);
	const std::vector<std::vector<std::string>> axQuarters = {
		{"21#63", "25#63"}, {"2010#63", "22#63", "26#63"}, {"23#63"}, {"20#63", "24#63"}, {"21#63", "25#63"}};
	for (const auto& axWant : axQuarters)
	{
		pxAttractor->SendAttractionPulse();
		std::vector<std::string> axGot = Heard();
		std::sort(axGot.begin(), axGot.end());
		EXPECT_EQ(axGot, axWant) << "quarter " << pxAttractor->m_uEntityMaskingCount;
	}
	EXPECT_EQ(g_axHookCalls.size(), 2u) << "type 1 does not ask the hook";

	static_cast<Kelvo_AttractorTest_Box*>(Kelvo_ServerEntity_PhysicalObject::FindEntity(22))->m_bAccepts = true;
	static_cast<Kelvo_AttractorTest_Box*>(Kelvo_ServerEntity_PhysicalObject::FindEntity(26))->m_bAccepts = true;
	pxAttractor->m_uEntityMaskingCount = 1;
	pxAttractor->SendAttractionPulse();
	const std::vector<std::string> axHeard = Heard();
	ASSERT_FALSE(axHeard.empty());
	EXPECT_EQ(axHeard.back(), std::to_string(pxAttractor->m_uLockedByGuid) + "#63") << "the walk stops at the first that accepts";
	EXPECT_LT(axHeard.size(), 3u);

	pxAttractor->m_uLockedByGuid = 999;
	pxAttractor->m_uTargetType = 2;
	pxAttractor->SendAttractionPulse();
	EXPECT_TRUE(Heard().empty());
}

// Locked, the attractor pulses only its object, every frame while it is 0.1 (squared) or more away,
// and then stops without unlocking; 65 unlocks and switches it off with no 64 unless it is to remain
// active.
TEST_F(Kelvo_GamesceneAttractors, LockedObjectsAndArrival)
{
	Attractor* pxAttractor = MakeAttractor(500, Record(0, 107, 100.0f, true));
	ASSERT_NE(pxAttractor, nullptr);
	Kelvo_AttractorTest_Box* pxBox = Box(107, 11.0f);
	Box(108, 10.5f);
	pxAttractor->m_uLockedByGuid = 107;
	pxAttractor->m_fCheckTimer = 0.0f;
	const struct
	{
		f32 m_fX;
		size_t m_uPulses;
	} axFrames[] = {{11.0f, 1}, {10.4f, 1}, {10.3163f, 1}, {10.3162f, 0}, {10.0f, 0}};
	for (const auto& rxFrame : axFrames)
	{
		pxBox->m_xAt = V(rxFrame.m_fX, 0, 0);
		pxAttractor->Update();
		const std::vector<std::string> axHeard = Heard();
		EXPECT_EQ(axHeard.size(), rxFrame.m_uPulses) << rxFrame.m_fX;
		for (const std::string& x : axHeard)
			EXPECT_EQ(x, "107#63");
		EXPECT_EQ(pxAttractor->m_uLockedByGuid, 107u);
	}
	EXPECT_EQ(pxAttractor->m_fCheckTimer, 0.0f) << "no countdown while locked";

	pxAttractor->m_uAttractorFlags = Attractor::kuFlagRemainActiveAfterArrival;
	EXPECT_TRUE(Deliver(*pxAttractor, 65));
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 107u);
	EXPECT_TRUE(pxAttractor->IsNodeActive());
	pxAttractor->m_uAttractorFlags = 0;
	EXPECT_TRUE(Deliver(*pxAttractor, 65));
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 999u);
	EXPECT_FALSE(pxAttractor->IsNodeActive());
	EXPECT_TRUE(Heard().empty()) << "no 64";
}

// Switching off cancels a lock: a living object hears 64 (reserved word 0, the GUID); a dead or
// missing one is just let go; with no message record to be had the lock stays.
TEST_F(Kelvo_GamesceneAttractors, CancellingTheLock)
{
	Attractor* pxAttractor = MakeAttractor(500, Record(0, 107, 100.0f, true));
	ASSERT_NE(pxAttractor, nullptr);
	Kelvo_AttractorTest_Box* pxBox = Box(107, 11.0f);
	pxAttractor->m_uLockedByGuid = 107;
	EXPECT_TRUE(Deliver(*pxAttractor, 4));
	EXPECT_EQ(Heard(), std::vector<std::string>{"107#64"});
	EXPECT_EQ(pxBox->m_aucLast, (std::vector<u8>{0, 0, 0, 0, 0, 0, 0x01, 0xF4}));
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 999u);

	pxBox->SetHealth(0.0f);
	pxAttractor->m_uLockedByGuid = 107;
	pxAttractor->CancelAttraction();
	EXPECT_TRUE(Heard().empty());
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 999u);
	pxAttractor->m_uLockedByGuid = 109;
	pxAttractor->CancelAttraction();
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 999u);

	pxBox->SetHealth(1.0f);
	pxAttractor->m_uLockedByGuid = 107;
	std::vector<Kelvo_Message*> apxHeld;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxHeld.push_back(pxMsg);
	pxAttractor->CancelAttraction();
	pxAttractor->SendAttractionPulseToEntity(*pxBox);
	for (Kelvo_Message* pxMsg : apxHeld)
		Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, 107u);
	EXPECT_TRUE(Heard().empty());
}

// Version 2 reads the speed and flags (bytes of the attractor's own part pinned by hand); version 1
// the flags with speed 1; version 0 neither (the flags kept); another version nothing; the save is
// version 2 and reads back, unlocked.
TEST_F(Kelvo_GamesceneAttractors, RecordsAndTheSave)
{
	G::Attractor xRecord = Record(1, 107, 6.0f, true);
	xRecord.m_uTargetCondition = 3;
	xRecord.m_uAttractorFlags = 0x80000000u;
	const std::vector<u8> aucRecord = G::AttractorRecord(xRecord);
	const std::vector<u8> aucTail(aucRecord.end() - 24, aucRecord.end());
	EXPECT_EQ(aucTail, (std::vector<u8>{0, 0, 0, 1, 0, 0, 0, 107, 0, 0, 0, 3, 0x40, 0xC0, 0, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0}));
	const struct
	{
		s32 m_iVersion;
		u32 m_uType;
		f32 m_fSpeed;
		u32 m_uFlags;
	} axCases[] = {{2, 1, 2.0f, 0x80000000u}, {1, 1, 1.0f, 0x80000000u}, {0, 1, 1.0f, 0u}, {3, 0, 1.0f, 0u}};
	u32 uGuid = 500;
	for (const auto& rxCase : axCases)
	{
		G::Attractor x = xRecord;
		x.m_iVersion = rxCase.m_iVersion;
		Attractor* pxAttractor = MakeAttractor(uGuid++, x);
		ASSERT_NE(pxAttractor, nullptr) << rxCase.m_iVersion;
		EXPECT_EQ(pxAttractor->m_uTargetType, rxCase.m_uType) << rxCase.m_iVersion;
		EXPECT_EQ(pxAttractor->m_fAttractionSpeed, rxCase.m_fSpeed) << rxCase.m_iVersion;
		EXPECT_EQ(pxAttractor->m_uAttractorFlags, rxCase.m_uFlags) << rxCase.m_iVersion;
	}
	Attractor* pxAttractor = Kelvo_ServerNode_GamesceneAttractor::FindGamesceneNode(500) ? dynamic_cast<Attractor*>(
																							  Kelvo_ServerEntity_Node::FindNode(500))
																						: nullptr;
	ASSERT_NE(pxAttractor, nullptr);
	EXPECT_EQ(Bytes(*pxAttractor), aucRecord);
	pxAttractor->m_uLockedByGuid = 107;
	Attractor* pxLoaded = Kelvo_EntityChunkTest_Make<Attractor>(600, Attractor::CLASSIFICATION, Bytes(*pxAttractor));
	ASSERT_NE(pxLoaded, nullptr);
	EXPECT_EQ(pxLoaded->m_fTargetRange, 6.0f);
	EXPECT_EQ(pxLoaded->m_uTargetCondition, 3u);
	EXPECT_EQ(pxLoaded->m_uLockedByGuid, 999u);
	EXPECT_TRUE(pxLoaded->IsNodeActive());

	std::vector<u8> aucShort = aucRecord;
	aucShort.resize(aucShort.size() - 2);
	EXPECT_EQ(Kelvo_EntityChunkTest_Make<Attractor>(601, Attractor::CLASSIFICATION, aucShort), nullptr);
}
