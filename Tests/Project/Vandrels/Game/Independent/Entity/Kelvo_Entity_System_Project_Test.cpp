// Client entities made from messages of server entities without a twin: the game's answers first,
// then the engine's, by message ID and the sender's classification; the creation request of the
// advanced lights.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
typedef std::vector<std::string> Seen_t;
typedef Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> MessageTable;
using Kelvo_ClientCreation = Kelvo_EntityTest;

// The game's creator contract: made with no GUID of its own, handed the message.
Kelvo_Entity_Client* CreateAndApply(const Kelvo_Message* pxMsg)
{
	auto* pxEntity = new Kelvo_EntityTest_Client(pxMsg->GetEntityClassification());
	pxEntity->HandleMessage(pxMsg);
	return pxEntity;
}
// The engine's creator contract: only made; the engine hands the message over.
Kelvo_Entity_Client* CreateOnly(const Kelvo_Message* pxMsg)
{
	return new Kelvo_EntityTest_Client(pxMsg->GetEntityClassification() ? pxMsg->GetEntityClassification() : 1);
}

class Kelvo_ClientCreationTables : public Kelvo_ClientCreation
{
protected:
	Kelvo_EntityTest_ScopedCreator<MessageTable, Kelvo_Entity_System::MessageCreator> m_axCreators[6] = {
		{Vand_Entity_System::s_xClientCreatorsFromUpdate, 0x8009, CreateAndApply},
		{Vand_Entity_System::s_xClientCreatorsFromUpdate, 0x8003, CreateAndApply},
		{Vand_Entity_System::s_xClientCreatorsByMessage, 108, CreateAndApply},
		{Kelvo_Entity_System::s_xClientCreatorsByMessage, 90, CreateOnly},
		{Kelvo_Entity_System::s_xClientCreatorsByMessage, 98, CreateOnly},
		{Kelvo_Entity_System::s_xClientCreatorsByMessage, 99, CreateOnly},
	};
};

// Each message comes from a server entity of its own GUID that has no client twin.
TEST_F(Kelvo_ClientCreationTables, EachMessageIsAnsweredAndMakesItsTwinByTheTables)
{
	const struct
	{
		u16 m_usMsgID;
		u16 m_usClassification;
		bool m_bAnswer;
		bool m_bMade;
	} axCases[] = {
		{2, 0x8009, true, false},	{3, 77, true, false},		{4, 77, true, false},		{27, 77, true, false},
		{28, 77, true, false},		{135, 77, true, false},		{126, 33, true, false},		{126, 10, true, false},
		{126, 77, false, false},	{101, 77, true, false},		{107, 77, true, false},		{105, 77, true, false},
		{90, 0x8009, true, true},	{90, 35, true, true},		{90, 0x800E, true, false},	{90, 0x8010, true, false},
		{90, 0x801A, true, false},	{90, 0x8003, true, true},	{90, 77, false, false},		{98, 3, true, true},
		{99, 3, true, true},		{108, 17, true, true},		{200, 77, false, false},
	};
	u32 uFrom = 500;
	for (const auto& rxCase : axCases)
	{
		++uFrom;
		Clear();
		Kelvo_Message* pxMsg = Make(rxCase.m_usMsgID, Kelvo_Network::TO_CLIENT_ENTITY, uFrom, rxCase.m_usClassification);
		EXPECT_EQ(Kelvo_Entity_System::DeliverMessageToClientEntity(pxMsg), rxCase.m_bAnswer)
			<< rxCase.m_usMsgID << "/" << rxCase.m_usClassification;
		Kelvo_Network::DestroyMessage(pxMsg);
		Kelvo_Entity_Client* pxTwin = Kelvo_Entity_Client::s_xList.Find(uFrom);
		EXPECT_EQ(pxTwin != nullptr, rxCase.m_bMade) << rxCase.m_usMsgID << "/" << rxCase.m_usClassification;
		if (pxTwin)
		{
			EXPECT_EQ(Seen('M'), (Seen_t{"C" + std::to_string(pxTwin->GetClassification()) + ":" + std::to_string(uFrom)}))
				<< "the twin has applied the message once";
		}
		EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 999u);
	}
}

// A client update of an advanced light (17 or 19) makes nothing and asks the server entity, once,
// for its creation message; with the pool used up nothing is asked and the update still counts as
// taken care of.
TEST_F(Kelvo_ClientCreation, AnAdvancedLightsUpdateSendsOneCreationRequest)
{
	auto* pxLight = new Kelvo_EntityTest_Server(600, 17);
	std::vector<std::pair<u32, u16>> axRequests;
	pxLight->m_fnOnMessage = [&](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
		axRequests.push_back({pxMsg->From, pxMsg->GetEntityClassification()});
		EXPECT_EQ(pxMsg->GetDataSize(), 0u);
	};
	Kelvo_Network::Send(Make(90, Kelvo_Network::TO_CLIENT_ENTITY, 600, 17), true, true);
	EXPECT_EQ(Seen('M'), (Seen_t{"S17:600"}));
	EXPECT_EQ(axRequests, (std::vector<std::pair<u32, u16>>{{1000, 17}}));
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(600), nullptr);

	std::vector<Kelvo_Message*> apxHeld;
	Kelvo_Message* pxUpdate = Make(90, Kelvo_Network::TO_CLIENT_ENTITY, 600, 19);
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxHeld.push_back(pxMsg);
	EXPECT_TRUE(Kelvo_Entity_System::DeliverMessageToClientEntity(pxUpdate));
	EXPECT_EQ(axRequests.size(), 1u);
	for (Kelvo_Message* pxMsg : apxHeld)
		Kelvo_Network::DestroyMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxUpdate);
}
} // namespace
