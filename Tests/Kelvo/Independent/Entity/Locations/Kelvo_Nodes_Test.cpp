// Nodes, oriented nodes, lift nodes and the gamescene base: new values, the registries' look-up rule,
// messages 3, 4 and 72, availability, records of every version through the factory, the saves and
// the arrival messages.
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Node_Base.h"

namespace
{
typedef Kelvo_ServerEntity_Node Node;

// A node that counts its hooks.
class Kelvo_NodesTest_Hooked : public Kelvo_ServerEntity_Node
{
public:
	using Kelvo_ServerEntity_Node::Kelvo_ServerEntity_Node;
	void OnActivation() override { ++m_iActivations; }
	void OnDeactivation() override { ++m_iDeactivations; }
	int m_iActivations = 0, m_iDeactivations = 0;
};

class Kelvo_Nodes : public Kelvo_LocationsTest
{
};

bool Updates(const Kelvo_Entity_Server& rxEntity)
{
	return Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == &rxEntity; }) !=
		   nullptr;
}
} // namespace

// A new node is active and valid with no splines, at the origin; it neither updates nor sends client
// updates, and it is in the node registry; an oriented node is at zero angles.
TEST_F(Kelvo_Nodes, NewNodesAndTheirClasses)
{
	auto* pxNode = new Node(300);
	EXPECT_EQ(pxNode->m_uNodeFlags, 0x80040000u);
	EXPECT_EQ(pxNode->GetClassification(), 53);
	EXPECT_EQ(pxNode->m_puSplines, nullptr);
	EXPECT_EQ(pxNode->m_xPosition, V(0, 0, 0));
	EXPECT_FALSE(Updates(*pxNode));
	EXPECT_EQ(pxNode->GetClientUpdateMode(), -1);
	EXPECT_EQ(Node::FindNode(300), pxNode);
	EXPECT_FALSE(pxNode->IsFilledFromChunkBuffer());
	EXPECT_TRUE(pxNode->CanBeSavedToChunk());
	auto* pxOriented = new Kelvo_ServerNode_OrientedNode(301);
	EXPECT_EQ(pxOriented->GetClassification(), 54);
	EXPECT_EQ(pxOriented->m_xOrientation.z, 0.0f);
	auto* pxLift = new Kelvo_ServerNode_LiftNode(302);
	EXPECT_EQ(pxLift->GetClassification(), 63);
	EXPECT_EQ(pxLift->m_uLiftNodeFlags, 0u);
	EXPECT_EQ(Kelvo_ServerNode_LiftNode::FindLiftNode(302), pxLift);
	EXPECT_EQ(Node::FindNode(302), pxLift);
	EXPECT_EQ(Kelvo_ServerNode_LiftNode::FindLiftNode(301), nullptr) << "an oriented node is no lift node";

	const Kelvo_Gamescene_Node_Base xBase;
	EXPECT_EQ(xBase.m_uGamesceneBaseFlags, 0xC4000000u);
	EXPECT_EQ(xBase.m_iAStarIndex, -1);
	EXPECT_EQ(xBase.m_fSpecialActionChance, 1.0f);
	EXPECT_EQ(xBase.m_uAnimationSequenceID, 0xFFFFFFFFu);
	EXPECT_EQ(xBase.m_uRangeActorGuid, 999u);
}

// The look-up every registry shares: 999, an object marked destroyed and an entry removed during a
// walk are not found.
TEST_F(Kelvo_Nodes, TheRegistriesLookUpRule)
{
	auto* pxNode = new Kelvo_ServerNode_LiftNode(304);
	auto* pxOther = new Kelvo_ServerNode_LiftNode(308); // the same bucket
	EXPECT_EQ(Node::FindNode(999), nullptr);
	EXPECT_EQ(Kelvo_ServerNode_LiftNode::FindLiftNode(308), pxOther);
	pxNode->SetAsDestroyed();
	EXPECT_EQ(Node::FindNode(304), nullptr);
	EXPECT_EQ(Kelvo_ServerNode_LiftNode::FindLiftNode(304), nullptr);
	{
		Kelvo_Hashed_List_It<Kelvo_ServerNode_LiftNode> xWalk(Kelvo_ServerNode_LiftNode::s_xNodeList);
		delete pxOther;
		EXPECT_EQ(Kelvo_ServerNode_LiftNode::FindLiftNode(308), nullptr) << "marked deleted while the walk runs";
		EXPECT_EQ(Node::FindNode(308), nullptr);
	}
}

// 3 and 4 call their hooks only on a change, and are handled either way; availability needs an
// active node that is not occupied; other messages go to the server entity (2 destroys).
TEST_F(Kelvo_Nodes, ActivationMessagesAndAvailability)
{
	auto* pxNode = new Kelvo_NodesTest_Hooked(300);
	const struct
	{
		u16 m_usID;
		int m_iActivations, m_iDeactivations;
		bool m_bAvailable;
	} axSteps[] = {{3, 0, 0, true}, {4, 0, 1, false}, {4, 0, 1, false}, {3, 1, 1, true}};
	for (const auto& rxStep : axSteps)
	{
		EXPECT_TRUE(Deliver(*pxNode, rxStep.m_usID));
		EXPECT_EQ(pxNode->m_iActivations, rxStep.m_iActivations);
		EXPECT_EQ(pxNode->m_iDeactivations, rxStep.m_iDeactivations);
		EXPECT_EQ(pxNode->IsAvailable(), rxStep.m_bAvailable);
	}
	pxNode->m_uNodeFlags |= Node::kuFlagOccupied;
	EXPECT_FALSE(pxNode->IsAvailable());
	EXPECT_FALSE(Deliver(*pxNode, 5));
	EXPECT_TRUE(Deliver(*pxNode, 2));
	EXPECT_TRUE(pxNode->IsReadyToBeDestroyed());
}

// Versions 0 (no common head) and 1 read the same fields; spare bits are carried; 255 splines are
// read and written; an unknown version reads the head and keeps everything else; the save is the
// version-1 record.
TEST_F(Kelvo_Nodes, NodeRecordsOfEveryVersion)
{
	W::Node xNode;
	xNode.m_uFlags = 0x5008FFFFu; // occupied, splitting plane 1, smooth, spare bits; not active, not valid
	xNode.m_afPosition[0] = 1.5f;
	xNode.m_afPosition[2] = -2.0f;
	xNode.m_auSplines = {401, 402};
	xNode.m_axEvents = {{11, 3}};
	for (s32 iVersion : {0, 1})
	{
		xNode.m_iVersion = iVersion;
		auto* pxNode = Make<Node>(310 + iVersion, 53, W::NodeRecord(xNode));
		ASSERT_NE(pxNode, nullptr) << iVersion;
		EXPECT_EQ(pxNode->m_uNodeFlags, 0x5028FFFFu) << iVersion;
		EXPECT_EQ(pxNode->m_xPosition, V(1.5f, 0, -2.0f));
		ASSERT_EQ(pxNode->GetNumberOfSplines(), 2u);
		EXPECT_EQ(pxNode->m_puSplines[1], 402u);
		EXPECT_EQ(pxNode->GetNumberOfEvents(), iVersion == 1 ? 1 : 0);
		EXPECT_FALSE(pxNode->IsAvailable());
	}
	xNode.m_iVersion = 1;
	EXPECT_EQ(Saved(*Node::FindNode(311)), W::NodeRecord(xNode));

	xNode.m_auSplines.assign(255, 7);
	auto* pxMany = Make<Node>(320, 53, W::NodeRecord(xNode));
	ASSERT_NE(pxMany, nullptr);
	EXPECT_EQ(pxMany->GetNumberOfSplines(), 255u);
	EXPECT_EQ(Saved(*pxMany), W::NodeRecord(xNode));
	xNode.m_auSplines.clear();
	auto* pxNone = Make<Node>(321, 53, W::NodeRecord(xNode));
	ASSERT_NE(pxNone, nullptr);
	EXPECT_EQ(pxNone->m_puSplines, nullptr);
	EXPECT_EQ(Saved(*pxNone), W::NodeRecord(xNode));

	// A second read into the same node: the count changes, the array is replaced.
	xNode.m_auSplines = {9, 8, 7};
	const W::Bytes aucThree = W::NodeRecord(xNode);
	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(aucThree.data()), u32(aucThree.size()));
	pxMany->ReadFromChunkStream(xIn);
	EXPECT_FALSE(xIn.HasReadFailed());
	ASSERT_EQ(pxMany->GetNumberOfSplines(), 3u);
	EXPECT_EQ(pxMany->m_puSplines[2], 7u);

	xNode.m_iVersion = 2;
	auto* pxUnknown = Make<Node>(322, 53, W::NodeRecord(xNode));
	ASSERT_NE(pxUnknown, nullptr);
	EXPECT_EQ(pxUnknown->m_uNodeFlags, Node::kuNewFlags);
	EXPECT_EQ(pxUnknown->GetNumberOfEvents(), 1) << "its head is read";
}

// An oriented node of version 0 carries its angles after the node; version 1 none.
TEST_F(Kelvo_Nodes, OrientedAndLiftNodeRecords)
{
	W::Node xNode;
	xNode.m_afPosition[1] = 3.0f;
	const f32 afAngles[3] = {0.25f, 0.5f, 0.75f};
	auto* pxZero = Make<Kelvo_ServerNode_OrientedNode>(330, 54, W::OrientedNodeRecord(0, xNode, afAngles));
	ASSERT_NE(pxZero, nullptr);
	EXPECT_EQ(pxZero->m_xOrientation.y, 0.5f);
	EXPECT_EQ(pxZero->m_xPosition.y, 3.0f);
	EXPECT_EQ(Saved(*pxZero), W::OrientedNodeRecord(0, xNode, afAngles));
	auto* pxOne = Make<Kelvo_ServerNode_OrientedNode>(331, 54, W::OrientedNodeRecord(1, xNode, afAngles));
	ASSERT_NE(pxOne, nullptr);
	EXPECT_EQ(pxOne->m_xOrientation.x, 0.0f);
	EXPECT_EQ(pxOne->m_xPosition.y, 3.0f);

	auto* pxLift = Make<Kelvo_ServerNode_LiftNode>(332, 63, W::LiftNodeRecord(0, xNode, afAngles, 0x80000001u));
	ASSERT_NE(pxLift, nullptr);
	EXPECT_TRUE(pxLift->IsStopHere());
	EXPECT_EQ(pxLift->m_xOrientation.z, 0.75f);
	EXPECT_EQ(Saved(*pxLift), W::LiftNodeRecord(0, xNode, afAngles, 0x80000001u));
	auto* pxLater = Make<Kelvo_ServerNode_LiftNode>(333, 63, W::LiftNodeRecord(1, xNode, afAngles, 0x80000000u));
	ASSERT_NE(pxLater, nullptr);
	EXPECT_FALSE(pxLater->IsStopHere()) << "a version-1 lift node reads nothing after its version";
	EXPECT_EQ(pxLater->m_xPosition.y, 0.0f);
}

// Message 72: bit 30 clears the stop (whatever bit 31 says), bit 31 alone sets it, neither changes
// nothing; a missing or short payload is handled and changes nothing.
TEST_F(Kelvo_Nodes, LiftNodeMessage72)
{
	auto* pxNode = new Kelvo_ServerNode_LiftNode(340);
	const struct
	{
		std::vector<u8> m_aucPayload;
		bool m_bStop;
	} axSteps[] = {
		{Word(0x80000000u), true}, {Word(0x00000001u), true}, {{}, true},		{{0x40, 0, 0}, true},
		{Word(0xC0000000u), false}, {{0x80, 0, 0}, false},		 {Word(0x80000000u), true}, {Word(0x40000000u), false},
	};
	for (const auto& rxStep : axSteps)
	{
		EXPECT_TRUE(Deliver(*pxNode, 72, rxStep.m_aucPayload));
		EXPECT_EQ(pxNode->IsStopHere(), rxStep.m_bStop) << rxStep.m_aucPayload.size();
	}
	EXPECT_TRUE(Deliver(*pxNode, 4));
	EXPECT_FALSE(pxNode->IsNodeActive());
}

// Arriving, a lift node sends the blocks of its event 11 (and no other event's).
TEST_F(Kelvo_Nodes, ArrivalMessagesAreEvent11)
{
	new Kelvo_EntityTest_Server(900, 0x8036);
	ASSERT_TRUE(LoadBlocks({{To(900, 200)}, {To(900, 201)}}));
	W::Node xNode;
	xNode.m_axEvents = {{11, 0}, {3, 1}};
	const f32 afAngles[3] = {0, 0, 0};
	auto* pxNode = Make<Kelvo_ServerNode_LiftNode>(350, 63, W::LiftNodeRecord(0, xNode, afAngles, 0));
	ASSERT_NE(pxNode, nullptr);
	Clear();
	pxNode->SendOnArrivalMessages();
	EXPECT_EQ(Received(), std::vector<std::string>{"900#200"});
}

// The gamescene base: version 2 as written; version 1 with one exit wait for both; version 0 with a
// word skipped before and after; another version reads nothing more.
TEST_F(Kelvo_Nodes, GamesceneBaseVersions)
{
	Kelvo_Gamescene_Node_Base xWritten;
	xWritten.m_uGamesceneBaseFlags = 0x12345678u;
	xWritten.m_fMinExitWaitTime = 1.0f;
	xWritten.m_fMaxExitWaitTime = 2.0f;
	xWritten.m_fSpecialActionChance = 0.5f;
	xWritten.m_fRangeFromActor = 3.0f;
	xWritten.m_uRangeActorGuid = 77;
	xWritten.m_uAnimationSequenceID = 5;
	xWritten.m_uExitConditions = 6;
	xWritten.m_uSpecialAction = 7;
	Kelvo_Chunk_Memory_Stream xOut(64);
	xWritten.WriteToChunkStream(xOut);
	const std::vector<u32> auFields = {0x12345678u, 0x3F800000u, 0x40000000u, 0x3F000000u, 0x40400000u, 77, 5, 6, 7};
	std::vector<u8> aucTwo = Word(2);
	for (u32 u : auFields)
		for (u8 uc : Word(u))
			aucTwo.push_back(uc);
	EXPECT_EQ(W::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), aucTwo);

	std::vector<u8> aucOne = Word(1), aucZero = Word(0);
	for (u8 uc : Word(0xEEEEEEEEu))
		aucZero.push_back(uc);
	for (size_t i = 0; i < auFields.size(); ++i)
		if (i != 2)
			for (u8 uc : Word(auFields[i]))
			{
				aucOne.push_back(uc);
				aucZero.push_back(uc);
			}
	for (u8 uc : Word(0xEEEEEEEEu))
		aucZero.push_back(uc);
	const struct
	{
		std::vector<u8> m_aucBytes;
		f32 m_fMax;
	} axCases[] = {{aucTwo, 2.0f}, {aucOne, 1.0f}, {aucZero, 1.0f}};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Gamescene_Node_Base xRead;
		Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(rxCase.m_aucBytes.data()), u32(rxCase.m_aucBytes.size()));
		xRead.ReadFromChunkStream(xIn);
		EXPECT_EQ(xIn.GetBytesLeft(), 0u);
		EXPECT_FALSE(xIn.HasReadFailed());
		EXPECT_EQ(xRead.m_uGamesceneBaseFlags, 0x12345678u);
		EXPECT_EQ(xRead.m_fMinExitWaitTime, 1.0f);
		EXPECT_EQ(xRead.m_fMaxExitWaitTime, rxCase.m_fMax);
		EXPECT_EQ(xRead.m_fSpecialActionChance, 0.5f);
		EXPECT_EQ(xRead.m_uRangeActorGuid, 77u);
		EXPECT_EQ(xRead.m_uSpecialAction, 7u);
	}
	const std::vector<u8> aucThree = Word(3);
	Kelvo_Gamescene_Node_Base xRead;
	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(aucThree.data()), u32(aucThree.size()));
	xRead.ReadFromChunkStream(xIn);
	EXPECT_EQ(xRead.m_uGamesceneBaseFlags, Kelvo_Gamescene_Node_Base::kuNewFlags);
}
