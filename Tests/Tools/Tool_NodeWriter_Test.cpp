// The node writer's records checked by hand against the layouts: a version-1 node with two splines,
// a four-point spline, a version-10001 graph block, a version-1 lift spline and a version-2 lift
// block.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_NodeWriter.h"

namespace
{
typedef Tool_NodeWriter NodeWriter;
typedef std::vector<u8> Bytes_NodeWriter;

Bytes_NodeWriter Words_NodeWriter(std::initializer_list<u32> auWords)
{
	Bytes_NodeWriter aucOut;
	for (u32 u : auWords)
		for (int i = 3; i >= 0; --i)
			aucOut.push_back(u8(u >> (8 * i)));
	return aucOut;
}
Bytes_NodeWriter Join(std::initializer_list<Bytes_NodeWriter> axParts)
{
	Bytes_NodeWriter aucOut;
	for (const Bytes_NodeWriter& rx : axParts)
		aucOut.insert(aucOut.end(), rx.begin(), rx.end());
	return aucOut;
}
} // namespace

TEST(Tool_NodeWriterTest, RecordsInTheirLayouts)
{
	NodeWriter::Node xNode;
	xNode.m_afPosition[0] = 1.0f;
	xNode.m_afPosition[1] = 2.0f;
	xNode.m_afPosition[2] = -1.0f;
	xNode.m_auSplines = {0x101, 0x102};
	const Bytes_NodeWriter aucNode = Words_NodeWriter({1, 0, 0,					 // version, empty common head
								 0x80240000u,				 // active, valid, two splines
								 0x3F800000u, 0x40000000u, 0xBF800000u, 0x101, 0x102});
	EXPECT_EQ(NodeWriter::NodeRecord(xNode), aucNode);

	const Bytes_NodeWriter aucPlainNode = Words_NodeWriter({1, 0, 0, 0x80040000u, 0, 0, 0});
	const Bytes_NodeWriter aucSpline =
		Join({Words_NodeWriter({0}), aucPlainNode,
			  Words_NodeWriter({0, 999, 5, 6, 0, 4,										   // flags, share, source, target, 1/length, n
					 0, 0, 0, 0x3F800000u, 0, 0, 0, 0x3F800000u,				   // two identities
					 0xBF800000u, 0, 0, 0, 0, 0, 0x3F800000u, 0, 0, 0x40000000u, 0, 0, // x = -1, 0, 1, 2
					 0, 0x3F800000u, 0x40000000u})});							   // distances 0, 1, 2
	EXPECT_EQ(NodeWriter::SplineRecord(NodeWriter::StraightSpline(0.0f, 5, 6)), aucSpline);

	const Bytes_NodeWriter aucGraph = Join({Words_NodeWriter({10001, 2}), Bytes_NodeWriter(16, 0x5A), Bytes_NodeWriter(12, 0xA5), Words_NodeWriter({1, 0x3F000000u})});
	EXPECT_EQ(NodeWriter::GraphBlock(10001, {0.5f}, 2), aucGraph);

	NodeWriter::LiftSpline xLift;
	xLift.m_uFlags = 0x10000000u;
	xLift.m_fTotalTime = 4.0f;
	const Bytes_NodeWriter aucLift = Join({Words_NodeWriter({1, 0}), aucPlainNode, Words_NodeWriter({0, 999, 999, 999, 0, 0}), // version 1, empty spline
								Words_NodeWriter({0x10000000u, 10003, 1, 1, 0x3FE00000u, 0x40800000u, 0})});
	EXPECT_EQ(NodeWriter::LiftSplineRecord(xLift), aucLift);

	NodeWriter::LiftBlock xBlock;
	xBlock.m_uFlags = 0xA1000000u; // active, auto-reverse, running
	xBlock.m_fProgress = 0.25f;
	xBlock.m_uSpline = 711;
	xBlock.m_uGotoNode = 704;
	xBlock.m_iProxy = 3;
	EXPECT_EQ(NodeWriter::LiftBlockRecord(xBlock), Words_NodeWriter({2, 0xA1000000u, 0x3E800000u, 711, 704, 3}));
	xBlock.m_uVersion = 0;
	EXPECT_EQ(NodeWriter::LiftBlockRecord(xBlock), Words_NodeWriter({0, 0xA1000000u, 0x3E800000u, 711}));
}
