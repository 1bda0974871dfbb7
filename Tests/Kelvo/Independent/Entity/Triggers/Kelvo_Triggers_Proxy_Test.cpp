// The proxy trigger and the entity template, made by the factory from records of the fixture writer:
// membership against live entities, forwarding, signals, records and saves.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/EntityTemplate/Kelvo_ServerEntity_Template.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ProxyTrigger.h"

namespace
{
typedef Kelvo_TriggerTest::Seen_t Seen_t;
typedef Kelvo_TriggerTest::W TriggersProxyW;

class Kelvo_ProxyAndTemplate : public Kelvo_TriggerTest
{
protected:
	// A server entity of the classification that notes the messages it receives as
	// "guid:ID<from" (with "f" when forwarded).
	Kelvo_EntityTest_Server* Member(u32 uGuid, u16 usClassification)
	{
		auto* pxMember = new Kelvo_EntityTest_Server(uGuid, usClassification);
		pxMember->m_fnOnMessage = [this](Kelvo_EntityTest_Server& rx, const Kelvo_Message* pxMsg) {
			m_axHeard.push_back(std::to_string(rx.GetGuid()) + ":" + std::to_string(pxMsg->GetMsgID()) + "<" +
								std::to_string(pxMsg->From) + (pxMsg->IsForwarded() ? "f" : ""));
		};
		return pxMember;
	}
	Kelvo_ServerEntity_ProxyTrigger* Proxy(const TriggersProxyW::Proxy& rxProxy, u32 uGuid = 370)
	{
		return Make<Kelvo_ServerEntity_ProxyTrigger>(uGuid, 52, TriggersProxyW::ProxyRecord(rxProxy));
	}
	static std::vector<u32> Members(const Kelvo_ServerEntity_ProxyTrigger& rxProxy)
	{
		std::vector<u32> auMembers;
		for (const Kelvo_ListElt<u32>* pxElt = rxProxy.m_xTargetList.m_pxFront; pxElt; pxElt = pxElt->m_pxNext)
			auMembers.push_back(pxElt->m_xData);
		return auMembers;
	}
	Seen_t Heard()
	{
		Seen_t axHeard;
		axHeard.swap(m_axHeard);
		return axHeard;
	}

	Seen_t m_axHeard;
};
} // namespace

// Messages 54 to 56 against live entities of the target class: another class, 999, a member twice,
// an absent or destroyed entity and the proxy itself add nothing; 56 empties the set first.
TEST_F(Kelvo_ProxyAndTemplate, ProxyMembership)
{
	for (u32 uGuid : {301u, 302u, 303u, 304u})
		Member(uGuid, 7);
	Member(309, 9);
	Deliver(*Member(305, 7), 2);
	TriggersProxyW::Proxy xProxy;
	xProxy.m_iTargetClass = 7;
	auto* pxProxy = Proxy(xProxy);
	ASSERT_NE(pxProxy, nullptr);
	EXPECT_FALSE(Updates(*pxProxy));
	EXPECT_EQ(pxProxy->GetClientUpdateMode(), -1);
	const struct
	{
		u16 m_usID;
		u32 m_uGuid;
		std::vector<u32> m_auMembers;
	} axSteps[] = {
		{54, 301, {301}},		   {54, 309, {301}}, {54, 301, {301}},		{54, 999, {301}},
		{54, 305, {301}},		   {54, 308, {301}}, {54, 302, {301, 302}}, {54, 303, {301, 302, 303}},
		{55, 302, {301, 303}},	   {55, 302, {301, 303}}, {56, 304, {304}}, {54, 301, {304, 301}},
		{56, 309, {}},			   {54, 370, {}},	  {56, 301, {301}},		{56, 308, {}},
	};
	for (const auto& rxStep : axSteps)
	{
		EXPECT_TRUE(Deliver(*pxProxy, rxStep.m_usID, Words({rxStep.m_uGuid})));
		EXPECT_EQ(Members(*pxProxy), rxStep.m_auMembers) << rxStep.m_usID << " " << rxStep.m_uGuid;
	}
	EXPECT_EQ(Heard(), Seen_t{"305:2<999"});

	// A proxy of proxies: its own GUID is not taken, so nothing comes back to it.
	xProxy.m_iTargetClass = 52;
	auto* pxOfProxies = Proxy(xProxy, 371);
	Deliver(*pxOfProxies, 54, Words({371}));
	Deliver(*pxOfProxies, 56, Words({371}));
	Deliver(*pxOfProxies, 54, Words({370}));
	EXPECT_EQ(Members(*pxOfProxies), std::vector<u32>{370});
	Deliver(*pxProxy, 54, Words({303}));
	EXPECT_TRUE(Deliver(*pxOfProxies, 5));
	EXPECT_EQ(Heard(), Seen_t{"303:5<370f"});
}

// With forwarding on, every other message goes to each member in turn as a forwarded copy from the
// proxy, 2 to 5 and 10 included (the proxy obeys none); with it off they are swallowed.
TEST_F(Kelvo_ProxyAndTemplate, ProxyForwarding)
{
	Member(301, 7);
	Member(302, 7);
	TriggersProxyW::Proxy xProxy;
	xProxy.m_iTargetClass = 7;
	xProxy.m_auMembers = {302, 301};
	auto* pxProxy = Proxy(xProxy);
	ASSERT_NE(pxProxy, nullptr);
	EXPECT_TRUE(Deliver(*pxProxy, 5));
	EXPECT_TRUE(Deliver(*pxProxy, 77, Words({1})));
	EXPECT_EQ(Heard(), (Seen_t{"302:5<370f", "301:5<370f", "302:77<370f", "301:77<370f"}));
	EXPECT_TRUE(Deliver(*pxProxy, 53));
	EXPECT_TRUE(Deliver(*pxProxy, 5));
	EXPECT_EQ(Heard(), Seen_t{});
	EXPECT_TRUE(Deliver(*pxProxy, 52));
	EXPECT_TRUE(Deliver(*pxProxy, 2));
	EXPECT_EQ(Heard(), (Seen_t{"302:2<370f", "301:2<370f"}));
	EXPECT_FALSE(pxProxy->IsReadyToBeDestroyed()) << "2 destroys the members, not the proxy";
	Kelvo_Entity_System::FlushDestroyList();
	EXPECT_TRUE(Deliver(*pxProxy, 5));
	EXPECT_EQ(Members(*pxProxy), (std::vector<u32>{302, 301})) << "destroyed members stay in the set";
	EXPECT_EQ(Heard(), Seen_t{});
}

// Version 0 has no common head; members read are appended; the save is the version-1 record.
TEST_F(Kelvo_ProxyAndTemplate, ProxyRecordsAndSave)
{
	TriggersProxyW::Proxy xProxy;
	xProxy.m_iVersion = 0;
	xProxy.m_uFlags = 0;
	xProxy.m_iTargetClass = 13;
	xProxy.m_auMembers = {301, 302};
	auto* pxOld = Proxy(xProxy);
	ASSERT_NE(pxOld, nullptr);
	EXPECT_FALSE(pxOld->IsFilledFromChunkBuffer());
	EXPECT_TRUE(pxOld->CanBeSavedToChunk());
	EXPECT_EQ(pxOld->m_uProxyFlags, 0u);
	EXPECT_EQ(pxOld->m_iTargetClass, 13);

	xProxy.m_iVersion = 1;
	xProxy.m_axEvents = {{3, 9}};
	xProxy.m_auMembers = {303};
	const TriggersProxyW::Bytes aucRecord = TriggersProxyW::ProxyRecord(xProxy);
	Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
	Kelvo_Chunk_ChunkBuffer_Stream xIn(xCursor);
	pxOld->ReadFromChunkStream(xIn);
	EXPECT_TRUE(xCursor.AtEnd());
	EXPECT_EQ(Members(*pxOld), (std::vector<u32>{301, 302, 303}));
	EXPECT_EQ(pxOld->GetNumberOfEvents(), 1);

	Kelvo_Chunk_Memory_Stream xOut(64);
	pxOld->WriteToChunkStream(xOut);
	xProxy.m_auMembers = {301, 302, 303};
	EXPECT_EQ(TriggersProxyW::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), TriggersProxyW::ProxyRecord(xProxy));
}

// Signals: 17 looks at the inputs, 18 at the outputs, the first match fires its block from the
// template; no other message is handled, 2 included.
TEST_F(Kelvo_ProxyAndTemplate, TemplateSignals)
{
	TriggersProxyW::Template xTemplate;
	xTemplate.m_axInputs = {{0xA, 6}, {0xB, 7}, {0xB, 8}};
	xTemplate.m_axOutputs = {{0xA, 9}};
	auto* pxTemplate = Make<Kelvo_ServerEntity_Template>(380, 34, TriggersProxyW::TemplateRecord(xTemplate));
	ASSERT_NE(pxTemplate, nullptr);
	EXPECT_FALSE(Updates(*pxTemplate));
	EXPECT_EQ(pxTemplate->GetClientUpdateMode(), -1);
	const struct
	{
		u16 m_usID;
		u32 m_uHash;
		bool m_bHandled;
		Seen_t m_axFired;
	} axCases[] = {
		{17, 0xB, true, {"7<380"}}, {17, 0xC, true, {}},		  {18, 0xA, true, {"9<380"}},
		{18, 0xB, true, {}},		{17, 0xA, true, {"6<380"}}, {5, 0xA, false, {}},
		{2, 0, false, {}},
	};
	for (const auto& rxCase : axCases)
	{
		EXPECT_EQ(Deliver(*pxTemplate, rxCase.m_usID, Words({rxCase.m_uHash})), rxCase.m_bHandled) << rxCase.m_usID;
		EXPECT_EQ(Fired(), rxCase.m_axFired) << rxCase.m_usID << " " << rxCase.m_uHash;
	}
	EXPECT_FALSE(pxTemplate->IsReadyToBeDestroyed());
}

// Versions up to 5 carry no common head; from 6 it comes last, after the extra bytes; version 7 is
// written back, its size the server entity's plus 20 and 8 a signal.
TEST_F(Kelvo_ProxyAndTemplate, TemplateRecords)
{
	TriggersProxyW::Template xTemplate;
	xTemplate.m_uMaster = 5;
	xTemplate.m_axInputs = {{0xA, 6}};
	xTemplate.m_axOutputs = {{0xB, 7}, {0xC, 8}};
	xTemplate.m_uExtraBytes = 3;
	xTemplate.m_axEvents = {{3, 10}};
	u32 uGuid = 380;
	for (s32 iVersion : {5, 6, 7})
	{
		xTemplate.m_iVersion = iVersion;
		auto* pxTemplate = Make<Kelvo_ServerEntity_Template>(++uGuid, 34, TriggersProxyW::TemplateRecord(xTemplate));
		ASSERT_NE(pxTemplate, nullptr) << iVersion;
		EXPECT_TRUE(pxTemplate->m_bMaster);
		EXPECT_EQ(pxTemplate->m_iNumOutputs, 2);
		EXPECT_EQ(pxTemplate->GetNumberOfEvents(), iVersion >= 6 ? 1 : 0) << iVersion;
		if (iVersion != 7)
			continue;
		EXPECT_EQ(pxTemplate->GetChunkBufferSize(), 8u + 4 + 20 + 24);
		xTemplate.m_uMaster = 1;
		xTemplate.m_uExtraBytes = 0;
		EXPECT_EQ(Filled(*pxTemplate), TriggersProxyW::TemplateRecord(xTemplate));
	}
}
