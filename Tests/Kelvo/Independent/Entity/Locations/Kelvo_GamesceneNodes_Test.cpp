// Gamescene nodes: new values, the registry, messages 59, 76 and 81, arrivals and departures with
// their blocks, the shove direction, records and the save.
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"

#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"

namespace
{
typedef Kelvo_ServerNode_GamesceneNode GNode;
typedef Tool_GamesceneWriter G;

class Kelvo_GamesceneNodes : public Kelvo_LocationsTest
{
protected:
	// Builds the node by writing the record to bytes and reading them back, so defaults that a
	// version leaves untouched stay visible. A refused record gives null, so callers assert on the
	// result before using it.
	static GNode* MakeNode(u32 uGuid, const G::GamesceneNode& rxRecord)
	{
		return Make<GNode>(uGuid, GNode::CLASSIFICATION, G::GamesceneNodeRecord(rxRecord));
	}
};
} // namespace

// The GUID 999 stands for no actor and 0xFFFF for no message block, so neither lookup nor sending
// may treat them as real.
TEST_F(Kelvo_GamesceneNodes, NewNodesAndTheRegistry)
{
	auto* pxNode = new GNode(300);
	EXPECT_EQ(pxNode->GetClassification(), 55);
	EXPECT_EQ(pxNode->m_uGamesceneNodeFlags, 0u);
	// An eighth of pi, 22.5 degrees in radians, to each side.
	EXPECT_EQ(pxNode->m_fMaxCoverAngleClockwise, 0.39269909f);
	EXPECT_EQ(pxNode->m_fMaxCoverAngleAnticlockwise, 0.39269909f);
	EXPECT_EQ(pxNode->m_fShoveOrientX, 0.0f);
	EXPECT_EQ(pxNode->m_uShoveType, 0u);
	EXPECT_EQ(pxNode->m_uCurrentActorGuid, 999u);
	EXPECT_EQ(pxNode->m_usNodeArrivalMessageBlock, 0xFFFF);
	EXPECT_EQ(pxNode->m_usNodeDepartureMessageBlock, 0xFFFF);
	EXPECT_EQ(pxNode->m_uGamesceneBaseFlags, 0xC4000000u);
	// A node is listed twice, as a gamescene node and as a plain node; deleting it must take it
	// out of both lists.
	EXPECT_EQ(GNode::FindGamesceneNode(300), pxNode);
	EXPECT_EQ(Kelvo_ServerEntity_Node::FindNode(300), pxNode);
	EXPECT_EQ(GNode::FindGamesceneNode(999), nullptr);
	delete pxNode;
	EXPECT_EQ(GNode::FindGamesceneNode(300), nullptr);
	EXPECT_EQ(Kelvo_ServerEntity_Node::FindNode(300), nullptr);
}

// 76 goes on to the current actor, from the node, and nowhere without one; 59 sets never-stop-here
// and goes on the same way; 81 clears it and sets stop-here; all three are handled; 3 and 4 still
// switch the node.
TEST_F(Kelvo_GamesceneNodes, MessagesToTheNodeAndItsActor)
{
	std::vector<std::string> axForwarded;
	auto* pxActor = new Kelvo_EntityTest_Server(900, 0x8036);
	// The callback holds axForwarded by reference, so the actor must receive nothing after this
	// test body ends. Each entry reads id<sender:size, so "76<300:4" is message 76 from node 300
	// with four bytes of data.
	pxActor->m_fnOnMessage = [&](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
		axForwarded.push_back(std::to_string(pxMsg->GetMsgID()) + "<" + std::to_string(pxMsg->From) + ":" +
							  std::to_string(pxMsg->GetDataSize()));
	};
	auto* pxNode = new GNode(300);
	// The steps share one node, so their order matters: flags carry over from row to row. The
	// 0x01000000 expected in the fourth row was left by the 81 before it; 59 then adds 0x02000000
	// to give 0x03000000, and the last 81 takes that bit away again.
	const struct
	{
		u32 m_uActor;
		u16 m_usID;
		u32 m_uFlags;
		std::vector<std::string> m_axForwarded;
	} axSteps[] = {
		{999, 76, 0u, {}},
		{999, 59, 0x02000000u, {}},
		{999, 81, 0x01000000u, {}},
		{900, 76, 0x01000000u, {"76<300:4"}},
		{900, 59, 0x03000000u, {"59<300:4"}},
		{900, 81, 0x01000000u, {}},
	};
	for (const auto& rxStep : axSteps)
	{
		axForwarded.clear();
		pxNode->m_uCurrentActorGuid = rxStep.m_uActor;
		EXPECT_TRUE(Deliver(*pxNode, rxStep.m_usID, Word(7))) << rxStep.m_usID;
		EXPECT_EQ(pxNode->m_uGamesceneNodeFlags, rxStep.m_uFlags) << rxStep.m_usID;
		EXPECT_EQ(axForwarded, rxStep.m_axForwarded) << rxStep.m_usID << " to " << rxStep.m_uActor;
	}
	EXPECT_TRUE(Deliver(*pxNode, 4));
	EXPECT_FALSE(pxNode->IsNodeActive());
	// An id the node does not know comes back as false, which gives the true results above their
	// meaning.
	EXPECT_FALSE(Deliver(*pxNode, 5));
}

// Arrival and departure set and clear the actor and send their blocks from the node; 0xFFFF sends
// nothing.
TEST_F(Kelvo_GamesceneNodes, ArrivalsAndDepartures)
{
	new Kelvo_EntityTest_Server(900, 0x8036);
	// Block 0 sends 200 to entity 900 and block 1 sends 201. Index 0 is a real block, which is why
	// "none" has to be 0xFFFF.
	ASSERT_TRUE(LoadBlocks({{To(900, 200)}, {To(900, 201)}}));
	G::GamesceneNode xRecord;
	xRecord.m_usArrivalBlock = 0;
	xRecord.m_usDepartureBlock = 1;
	GNode* pxNode = MakeNode(300, xRecord);
	ASSERT_NE(pxNode, nullptr);
	auto* pxQuiet = new GNode(301);
	Clear();
	// This test creates no entity 800: the node stores the GUID without needing its owner to
	// exist.
	pxNode->EnterNode(800);
	EXPECT_EQ(pxNode->m_uCurrentActorGuid, 800u);
	EXPECT_EQ(Received(), std::vector<std::string>{"900#200"});
	Clear();
	pxNode->ExitNode();
	EXPECT_EQ(pxNode->m_uCurrentActorGuid, 999u);
	EXPECT_EQ(Received(), std::vector<std::string>{"900#201"});
	Clear();
	pxQuiet->EnterNode(800);
	EXPECT_EQ(pxQuiet->m_uCurrentActorGuid, 800u);
	pxQuiet->ExitNode();
	EXPECT_EQ(pxQuiet->m_uCurrentActorGuid, 999u);
	EXPECT_TRUE(Received().empty());
}

// The angles are radians and turn the +z axis, X first and then Y: (sin Y cos X, -sin X, cos Y cos
// X). The last case pins that order: X of -45 degrees gives (0, 0.707, 0.707), and the half turn
// about y then flips z only. Turning in the other order would make y negative.
TEST_F(Kelvo_GamesceneNodes, ShoveDirections)
{
	const f32 fQuarter = 1.5707964f;
	const struct
	{
		f32 m_fX, m_fY;
		V m_xWant;
	} axCases[] = {{0.0f, 0.0f, V(0, 0, 1)}, {0.0f, fQuarter, V(1, 0, 0)}, {fQuarter, 0.0f, V(0, -1, 0)},
				   {-fQuarter / 2, 3.1415927f, V(0, 0.70710678f, -0.70710678f)}};
	GNode xNode(300);
	for (const auto& rxCase : axCases)
	{
		xNode.m_fShoveOrientX = rxCase.m_fX;
		xNode.m_fShoveOrientY = rxCase.m_fY;
		V xGot;
		xNode.GetShoveDirection(xGot);
		// Compared with a tolerance because the float quarter turn is not exactly half of pi, so
		// its cosine is not exactly 0.
		ExpectNear(xGot, rxCase.m_xWant, "shove");
	}
}

// Version 0 reads everything (bytes of the node's own part pinned by hand); another version reads the
// oriented node and the gamescene data only; the save is version 0 and reads back.
TEST_F(Kelvo_GamesceneNodes, RecordsAndTheSave)
{
	G::GamesceneNode xRecord;
	xRecord.m_xNode.m_afPosition[1] = 2.0f;
	xRecord.m_afAngles[1] = 0.5f;
	xRecord.m_xBase.m_uFlags = 0x12345678u;
	xRecord.m_uFlags = 0x81000000u;
	xRecord.m_fCoverClockwise = 0.25f;
	xRecord.m_fCoverAnticlockwise = 0.5f;
	xRecord.m_fShoveX = 1.0f;
	xRecord.m_fShoveY = -1.0f;
	xRecord.m_uShoveType = 3;
	xRecord.m_uCurrentActor = 901;
	xRecord.m_usArrivalBlock = 4;
	xRecord.m_usDepartureBlock = 5;
	const W::Bytes aucRecord = G::GamesceneNodeRecord(xRecord);
	// The node's own part is 32 bytes, big-endian: seven words, then two 16-bit block indices. The
	// actor 901, for example, is 0x0385.
	const W::Bytes aucTail(aucRecord.end() - 32, aucRecord.end());
	const W::Bytes aucPinned = {0x81, 0, 0, 0, 0x3E, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0,
								0xBF, 0x80, 0, 0, 0, 0, 0, 3, 0, 0, 0x03, 0x85, 0, 4, 0, 5};
	EXPECT_EQ(aucTail, aucPinned);
	GNode* pxNode = MakeNode(300, xRecord);
	ASSERT_NE(pxNode, nullptr);
	EXPECT_EQ(pxNode->m_xPosition, V(0, 2, 0));
	EXPECT_EQ(pxNode->m_xOrientation.y, 0.5f);
	EXPECT_EQ(pxNode->m_uGamesceneBaseFlags, 0x12345678u);
	EXPECT_EQ(pxNode->m_uGamesceneNodeFlags, 0x81000000u);
	EXPECT_EQ(pxNode->m_fMaxCoverAngleAnticlockwise, 0.5f);
	EXPECT_EQ(pxNode->m_fShoveOrientY, -1.0f);
	EXPECT_EQ(pxNode->m_uCurrentActorGuid, 901u);
	EXPECT_EQ(pxNode->m_usNodeDepartureMessageBlock, 5);
	EXPECT_EQ(Saved(*pxNode), aucRecord);

	G::GamesceneNode xOther = xRecord;
	// The node is still created although its last 32 bytes go unread; the actor stays 999 instead
	// of becoming 901.
	xOther.m_iVersion = 1;
	GNode* pxOther = MakeNode(301, xOther);
	ASSERT_NE(pxOther, nullptr);
	EXPECT_EQ(pxOther->m_uGamesceneBaseFlags, 0x12345678u);
	EXPECT_EQ(pxOther->m_uGamesceneNodeFlags, 0u);
	EXPECT_EQ(pxOther->m_uCurrentActorGuid, 999u);

	W::Bytes aucShort = aucRecord;
	// One byte less cuts into the departure block, the last field, so even the smallest shortfall
	// must refuse the whole node.
	aucShort.resize(aucShort.size() - 1);
	EXPECT_EQ(Make<GNode>(303, GNode::CLASSIFICATION, aucShort), nullptr) << "truncated";
}
