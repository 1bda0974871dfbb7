// The curve helpers clamp to a bound unless the value is strictly on the right side of it, so a NaN
// becomes the bound; vectors clamp component by component.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
struct ClampCase
{
	float m_fValue;
	float m_fBound;
	float m_fToMinimum;
	float m_fToMaximum;
};

TEST(Kelvo_Graph, FloatClampsAndZero)
{
	const float fNaN = std::numeric_limits<float>::quiet_NaN();
	const ClampCase axCases[] = {
		{-1.0f, 0.0f, 0.0f, -1.0f}, {5.0f, 1.0f, 5.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 2.0f}, {fNaN, 3.0f, 3.0f, 3.0f},
	};
	for (const ClampCase& rx : axCases)
	{
		float fMin = rx.m_fValue, fMax = rx.m_fValue;
		Kelvo_Graph<float>::ClampToMinimum(fMin, rx.m_fBound);
		Kelvo_Graph<float>::ClampToMaximum(fMax, rx.m_fBound);
		EXPECT_EQ(fMin, rx.m_fToMinimum) << rx.m_fValue;
		EXPECT_EQ(fMax, rx.m_fToMaximum) << rx.m_fValue;
	}
	EXPECT_EQ(Kelvo_Graph<float>::GetZeroElement(), 0.0f);
}

TEST(Kelvo_Graph, VectorClampsEachComponentToOneBound)
{
	Kelvo_Vector_3 xToMinimum(-1.0f, 5.0f, 2.0f);
	Kelvo_Graph<Kelvo_Vector_3>::ClampToMinimum(xToMinimum, 0.0f);
	EXPECT_EQ(xToMinimum, Kelvo_Vector_3(0.0f, 5.0f, 2.0f));

	Kelvo_Vector_3 xToMaximum(-1.0f, 5.0f, 2.0f);
	Kelvo_Graph<Kelvo_Vector_3>::ClampToMaximum(xToMaximum, 1.0f);
	EXPECT_EQ(xToMaximum, Kelvo_Vector_3(-1.0f, 1.0f, 1.0f));

	Kelvo_Vector_3 xNaN(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f);
	Kelvo_Graph<Kelvo_Vector_3>::ClampToMaximum(xNaN, 1.0f);
	EXPECT_EQ(xNaN, Kelvo_Vector_3(1.0f, 0.5f, 0.5f));
	EXPECT_EQ(Kelvo_Graph<Kelvo_Vector_3>::GetZeroElement(), Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}
}

// Sampled curves: the source points, the sampled look-up, clamping, insertion and the graph block.
#include <memory>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"

namespace
{
std::vector<f32> PointValues(const Kelvo_Graph<f32>& rxGraph)
{
	std::vector<f32> afValues;
	for (auto* px = rxGraph.m_pxGraphSourceData->m_pxSpline_Points; px; px = px->m_pxNext)
		afValues.push_back(px->m_xValue);
	return afValues;
}

TEST(Kelvo_Graph, TwoValuesGiveFourPointsAndTheirSamples)
{
	// (2a - b at 2ta - tb), (a, ta), (b, tb), (2b - a at 2tb - ta); the ends extrapolated again.
	Kelvo_Graph<f32> xGraph(3, 1.0f, 3.0f, 0.0f, 2.0f);
	EXPECT_EQ(PointValues(xGraph), (std::vector<f32>{-1.0f, 1.0f, 3.0f, 5.0f}));
	const auto* pxFirst = xGraph.m_pxGraphSourceData->m_pxSpline_Points;
	EXPECT_EQ(pxFirst->m_fTime, -2.0f);
	EXPECT_EQ(pxFirst->m_pxNext->m_pxNext->m_pxNext->m_fTime, 4.0f);
	// A straight line through collinear points: the spline follows it.
	ASSERT_EQ(xGraph.m_uNumberOfDiscreteSamples, 3u);
	EXPECT_EQ(xGraph.m_pxDiscreteSamples[0], 1.0f);
	EXPECT_FLOAT_EQ(xGraph.m_pxDiscreteSamples[1], 2.0f);
	EXPECT_EQ(xGraph.m_pxDiscreteSamples[2], 3.0f);
	EXPECT_FLOAT_EQ(xGraph.GetCurveValue(0.5f), 1.5f);
	EXPECT_EQ(xGraph.GetCurveValue(9.0f), 5.0f); // beyond the last point: its value
}

// Below the domain by less than a sample step the line of the first two samples goes on; further
// below, the first sample.
TEST(Kelvo_Graph, SampledLookUpAtAndBeyondTheDomain)
{
	Kelvo_Graph<f32> xGraph(2, 0.0f, 4.0f, 0.0f, 1.0f);
	const struct
	{
		f32 m_fX, m_fValue;
	} axCases[] = {{-1.5f, 0.0f}, {-1.0f, 0.0f}, {-0.5f, -2.0f}, {0.0f, 0.0f},
				   {0.25f, 1.0f}, {0.75f, 3.0f}, {1.0f, 4.0f},	 {7.0f, 4.0f}};
	for (const auto& rx : axCases)
		EXPECT_FLOAT_EQ(xGraph.GetValue(rx.m_fX), rx.m_fValue) << rx.m_fX;

	Kelvo_Graph<f32> xOne(1, 2.5f, 9.0f, 0.0f, 1.0f);
	EXPECT_EQ(xOne.GetValue(-3.0f), 2.5f);
	EXPECT_EQ(xOne.GetValue(0.6f), 2.5f);
	Kelvo_Graph<f32> xEmpty;
	EXPECT_EQ(xEmpty.GetValue(0.5f), 0.0f);
}

TEST(Kelvo_Graph, TheSplineSpeedDefaultIsConstantAndClamped)
{
	Kelvo_Graph<f32> xGraph(16, 1.75f, 1.75f, 0.0f, 1.0f);
	xGraph.SetClampingValues(true, false, 0.0f, 1.0e30f);
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(xGraph.m_pxDiscreteSamples[i], 1.75f);
	EXPECT_EQ(xGraph.m_pxGraphSourceData->m_uFlags, Kelvo_Graph_Source_Data<f32>::kuUseClampMin);

	// A clamp that cuts the inner points: they move, the ends follow, the samples are taken again.
	Kelvo_Graph<f32> xCut(3, 0.0f, 4.0f, 0.0f, 1.0f);
	xCut.SetClampingValues(false, true, 0.0f, 3.0f);
	EXPECT_EQ(PointValues(xCut), (std::vector<f32>{-3.0f, 0.0f, 3.0f, 6.0f}));
	EXPECT_EQ(xCut.m_pxDiscreteSamples[2], 3.0f);
	Kelvo_Graph<f32> xNoSource;
	xNoSource.SetClampingValues(true, true, 0.0f, 1.0f);
	EXPECT_EQ(xNoSource.m_pxGraphSourceData, nullptr);
}

TEST(Kelvo_Graph, SplineSegmentsAreClampedAndStraightOnesAreNot)
{
	// Points -1, 0, 0.5, 1, 2 after inserting (0.5, 10): the segment 0..0.5 has neighbours both ways.
	Kelvo_Graph<f32> xGraph(2, 0.0f, 1.0f, 0.0f, 1.0f);
	xGraph.InsertPoint(10.0f, 0.5f);
	EXPECT_EQ(PointValues(xGraph), (std::vector<f32>{-10.0f, 0.0f, 10.0f, 1.0f, -8.0f}));
	// P0 -10, P1 0, P2 10, P3 1 at u = 0.5.
	const f32 fSpline = 0.5f * (20.0f * 0.5f + (-20.0f + 40.0f - 1.0f) * 0.25f + (-30.0f + 1.0f + 10.0f) * 0.125f);
	EXPECT_FLOAT_EQ(xGraph.GetCurveValue(0.25f), fSpline);
	xGraph.m_pxGraphSourceData->m_uFlags = Kelvo_Graph_Source_Data<f32>::kuUseClampMax;
	xGraph.m_pxGraphSourceData->m_fClampMax = 2.0f;
	EXPECT_EQ(xGraph.GetCurveValue(0.25f), 2.0f);
	EXPECT_FLOAT_EQ(xGraph.GetCurveValue(-0.5f), -5.0f); // first segment: a straight line, unclamped
	// Equal times: a new point goes after the ones at its time.
	xGraph.InsertPoint(7.0f, 0.5f);
	EXPECT_EQ(PointValues(xGraph)[3], 7.0f);
}

std::unique_ptr<Kelvo_Graph<f32>> ReadBlock(const std::vector<u32>& auWords, bool* pbFailed = nullptr)
{
	std::vector<u8> aucBytes;
	for (u32 u : auWords)
		for (int i = 3; i >= 0; --i)
			aucBytes.push_back(u8(u >> (8 * i)));
	const std::vector<u8>& rxConst = aucBytes;
	Kelvo_Chunk_Memory_Stream xStream(static_cast<const void*>(rxConst.data()), u32(rxConst.size()));
	std::unique_ptr<Kelvo_Graph<f32>> pxGraph(Kelvo_Graph<f32>::CreateFromChunkStream(xStream));
	if (pbFailed)
		*pbFailed = xStream.HasReadFailed();
	if (pxGraph)
	{
		EXPECT_EQ(xStream.GetBytesLeft(), 0u);
	}
	return pxGraph;
}

u32 FloatBits(f32 f)
{
	u32 u;
	std::memcpy(&u, &f, 4);
	return u;
}

TEST(Kelvo_Graph, GraphBlocksOfEveryLeadingWord)
{
	const u32 uOne = FloatBits(1.0f), uTwo = FloatBits(2.0f);
	const std::vector<std::vector<u32>> axBlocks = {
		{9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 2, uOne, uTwo}, // 9 points, no version
		{10000, 1, 0xAA, 0xBB, 2, uOne, uTwo},											  // 1 point skipped
		{10001, 0, 0xA, 0xB, 0xC, 2, uOne, uTwo},										  // 12 more bytes
		{10002, 0xFFFF, 2, uOne, uTwo},
		{0xFFFFFFFF, 1, 2, uOne, uTwo},
	};
	for (const std::vector<u32>& rxBlock : axBlocks)
	{
		std::unique_ptr<Kelvo_Graph<f32>> pxGraph = ReadBlock(rxBlock);
		ASSERT_TRUE(pxGraph) << rxBlock[0];
		EXPECT_EQ(pxGraph->m_pxGraphSourceData, nullptr);
		EXPECT_EQ(pxGraph->m_uNumberOfDiscreteSamples, 2u);
		EXPECT_EQ(pxGraph->GetValue(0.5f), 1.5f);
	}
}

TEST(Kelvo_Graph, GraphBlocksWhoseCountsPassTheirBytesAreRefused)
{
	const std::vector<std::vector<u32>> axBlocks = {
		{3, 0, 0, 0, 0, 0},			  // three points need 24 bytes: 20 follow
		{0x7FFFFFFF, 1},				  // a point count past any stream
		{10000, 0x40000000},			  // 8 x 2^30 overflows 32 bits
		{10002, 1, 3, FloatBits(1.0f), 0},	  // three samples, two there
		{10002, 1, 0xFFFFFFFF},			  // sample count past any stream
		{10001, 0, 0, 0},				  // the 12 bytes of 10001 cut
	};
	for (const std::vector<u32>& rxBlock : axBlocks)
	{
		bool bFailed = false;
		EXPECT_FALSE(ReadBlock(rxBlock, &bFailed)) << rxBlock[0] << " " << rxBlock[1];
		EXPECT_TRUE(bFailed);
	}
}

std::vector<u32> Written_Graph(const Kelvo_Graph<f32>& rxGraph)
{
	Kelvo_Chunk_Memory_Stream xStream(16u);
	rxGraph.WriteToChunkStream(xStream);
	std::vector<u32> auWords;
	for (u32 i = 0; i + 4 <= xStream.GetPosition(); i += 4)
	{
		const u8* p = xStream.GetBuffer() + i;
		auWords.push_back(u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3]);
	}
	return auWords;
}

TEST(Kelvo_Graph, WrittenBlocksReadBackAsSamples)
{
	Kelvo_Graph<f32> xConstant(16, 1.75f, 1.75f, 0.0f, 1.0f);
	EXPECT_EQ(Written_Graph(xConstant), (std::vector<u32>{10003, 1, 1, FloatBits(1.75f)}));
	EXPECT_EQ(ReadBlock(Written_Graph(xConstant))->GetValue(0.9f), 1.75f);

	Kelvo_Graph<f32> xFourPoints(16, 0.0f, 2.0f, 0.0f, 1.0f);
	EXPECT_EQ(Written_Graph(xFourPoints), (std::vector<u32>{10003, 1, 2, FloatBits(0.0f), FloatBits(2.0f)}));

	Kelvo_Graph<f32> xFivePoints(3, 0.0f, 2.0f, 0.0f, 1.0f);
	xFivePoints.InsertPoint(5.0f, 0.5f);
	xFivePoints.Resample();
	const std::vector<u32> auFive = Written_Graph(xFivePoints);
	ASSERT_EQ(auFive.size(), 6u);
	EXPECT_EQ(auFive[2], 3u);
	EXPECT_EQ(auFive[4], FloatBits(5.0f));
	std::unique_ptr<Kelvo_Graph<f32>> pxRead = ReadBlock(auFive);
	EXPECT_EQ(pxRead->GetValue(0.5f), 5.0f);
	// Read back without source data: written again as its samples (or one value when they agree).
	EXPECT_EQ(Written_Graph(*pxRead), auFive);
}

// Colour and vector records skip control points of 20 and 16 bytes and read samples of 16 and 12; a
// record read into a curve frees what it held and keeps its domain.
TEST(Kelvo_Graph, ColourAndVectorRecordsByTheirElementSizes)
{
	const u32 uOne = FloatBits(1.0f), uHalf = FloatBits(0.5f);
	// 10001 with two colour points: 2 x 20 + 12 = 52 bytes skipped.
	std::vector<u32> auColour = {10001, 2};
	auColour.insert(auColour.end(), 13, 0xEEEEEEEE);
	auColour.insert(auColour.end(), {2, uOne, 0, 0, uOne, 0, uOne, uHalf, 0});
	std::vector<u8> aucColour;
	for (u32 u : auColour)
		for (int i = 3; i >= 0; --i)
			aucColour.push_back(u8(u >> (8 * i)));
	Kelvo_Graph<Kelvo_RGBA> xColour;
	xColour.m_fDomainMax = 2.0f;
	Kelvo_Chunk_Memory_Stream xColourStream(static_cast<const void*>(aucColour.data()), u32(aucColour.size()));
	ASSERT_TRUE(xColour.ProcessFromChunkStream(xColourStream));
	EXPECT_EQ(xColourStream.GetBytesLeft(), 0u);
	EXPECT_EQ(xColour.m_uNumberOfDiscreteSamples, 2u);
	EXPECT_EQ(xColour.m_fDomainMax, 2.0f) << "the domain is kept";
	const Kelvo_RGBA xMid = xColour.GetValue(1.0f);
	EXPECT_FLOAT_EQ(xMid.m_fR, 0.5f);
	EXPECT_FLOAT_EQ(xMid.m_fG, 0.5f);
	EXPECT_FLOAT_EQ(xMid.m_fB, 0.25f);
	EXPECT_FLOAT_EQ(xMid.m_fA, 0.5f);

	// A legacy count of 1 vector point (16 bytes), then one vector sample; read over a curve that had
	// source data and samples.
	const std::vector<u8> aucVector = Test_Words({1, 9, 9, 9, 9, 1, uOne, uHalf, uOne});
	Kelvo_Graph<Kelvo_Vector_3> xVector(8, Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 1, 1), 0.0f, 1.0f);
	Kelvo_Chunk_Memory_Stream xVectorStream(static_cast<const void*>(aucVector.data()), u32(aucVector.size()));
	ASSERT_TRUE(xVector.ProcessFromChunkStream(xVectorStream));
	EXPECT_EQ(xVector.m_pxGraphSourceData, nullptr);
	EXPECT_EQ(xVector.GetValue(0.3f), Kelvo_Vector_3(1.0f, 0.5f, 1.0f));

	// Counts that do not fit the bytes left fail and leave no samples.
	const std::vector<u8> aucCut = Test_Words({10002, 0, 2, uOne, uOne, uOne, uOne});
	Kelvo_Chunk_Memory_Stream xCutStream(static_cast<const void*>(aucCut.data()), u32(aucCut.size()));
	EXPECT_FALSE(xColour.ProcessFromChunkStream(xCutStream));
	EXPECT_EQ(xColour.m_uNumberOfDiscreteSamples, 0u);
	const Kelvo_RGBA xZero = xColour.GetValue(0.5f);
	EXPECT_EQ(xZero.m_fR + xZero.m_fG + xZero.m_fB + xZero.m_fA, 0.0f) << "no samples: the zero colour";
}

// Five samples 0, 10, 20, 40, 80 over 0 to 1, read from a file through its handle.
TEST(Kelvo_Graph, FiveSamplesReadFromAFileSampleAsTheLineBetweenThem)
{
	Test_Disc xDisc;
	xDisc.Write("curve.bin", Test_Words({10002, 7, 5, FloatBits(0.0f), FloatBits(10.0f), FloatBits(20.0f), FloatBits(40.0f), FloatBits(80.0f)}));
	const int iFile = Kelvo_FileAccess::Open("curve.bin");
	ASSERT_GE(iFile, 0);
	Kelvo_Graph<f32> xGraph;
	EXPECT_TRUE(xGraph.ProcessFromFileHandle(iFile));
	EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iFile), 32u);
	Kelvo_FileAccess::Close(iFile);
	const struct
	{
		f32 m_fX, m_fValue;
	} axCases[] = {
		{0.5f, 20.0f},					  // sample[2]
		{0.6f, 0.6f * 20.0f + 0.4f * 40.0f}, // between 2 and 3
		{1.2f, 80.0f},					  // beyond the domain: the last
		{-0.3f, 0.0f},					  // more than a step below: the first
		{-0.1f, 1.4f * 0.0f - 0.4f * 10.0f}, // less than a step below: the line goes on
	};
	for (const auto& rx : axCases)
		EXPECT_NEAR(xGraph.GetValue(rx.m_fX), rx.m_fValue, 1e-4f) << rx.m_fX;
}
} // namespace
