// Display lists: draw commands in any format with NOP padding, read from their bytes, and refusals of
// other commands and of commands cut short, with nothing read past the list; and immediate commands
// whose vertex data do not match their format.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXDispListTest : public GXTestScene
{
protected:
	void SetUp() override
	{
		GXTestScene::SetUp();
		// Format 3: positions s16 with 4 fraction bits by 16-bit index, colour RGB565 direct.
		for (int i = 0; i < 4; ++i)
		{
			m_axPositions[i][0] = static_cast<s16>(m_afCorners[i][0] * 16);
			m_axPositions[i][1] = static_cast<s16>(m_afCorners[i][1] * 16);
			m_axPositions[i][2] = 0;
		}
		GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
		GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_S16, 4);
		GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_CLR0, GX_CLR_RGB, GX_RGB565, 0);
		GXSetArray(GX_VA_POS, m_axPositions, 6);
	}

	// A strip of the four corners in pure blue (RGB565 0x001F), then NOPs up to 32 bytes.
	static std::vector<u8> StripList()
	{
		std::vector<u8> aucList = {u8(GX_TRIANGLESTRIP | 3), 0, 4};
		for (u8 i : {0, 1, 3, 2})
			aucList.insert(aucList.end(), {0, i, 0x00, 0x1F});
		aucList.resize(32, 0x00);
		return aucList;
	}

	// The list in a heap block of exactly its size, so that a read past it is caught.
	static void Call(const std::vector<u8>& raucList)
	{
		std::unique_ptr<u8[]> pucExact(new u8[raucList.size()]);
		std::memcpy(pucExact.get(), raucList.data(), raucList.size());
		GXCallDisplayList(pucExact.get(), static_cast<u32>(raucList.size()));
	}

	const f32 m_afCorners[4][2] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
	Kelvo_BE<s16> m_axPositions[4][3];
};

constexpr u32 BLUE_ARGB = 0xFF0000FFu;

TEST_F(GXDispListTest, DrawsCommandsWithPadding)
{
	std::vector<u8> aucList = StripList();
	aucList.insert(aucList.begin(), 5, 0x00); // NOPs before the command as well
	Call(aucList);
	EXPECT_EQ(Count(BLUE_ARGB), 20 * 10);
	EXPECT_EQ(Count(BLUE_ARGB, 10, 10, 30, 20), 20 * 10);
}

// Runs of NOPs of every length around a word, between two draws and at the list's end: the draw after
// each run is read from its first byte.
TEST_F(GXDispListTest, RunsOfNopsOfAnyLengthPassToTheNextCommand)
{
	const std::vector<u8> aucPoint = {u8(GX_POINTS | 3), 0, 1, 0, 0, 0xF8, 0x00}; // red point at (9, 9)
	for (u32 uRun : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 25u})
	{
		SetUp();
		std::vector<u8> aucList = StripList();
		aucList.resize(19 + uRun, 0x00);
		aucList.insert(aucList.end(), aucPoint.begin(), aucPoint.end());
		aucList.resize(aucList.size() + uRun, 0x00);
		Call(aucList);
		EXPECT_EQ(Count(BLUE_ARGB), 20 * 10) << uRun << " NOPs";
		EXPECT_EQ(Peek(9, 9), 0xFFFF0000u) << uRun << " NOPs";
	}
}

TEST_F(GXDispListTest, EveryPrimitiveOpcodeAndFormatBitsAreRead)
{
	for (u32 uFmt = 0; uFmt < 8; ++uFmt)
	{
		SetUp();
		GXSetVtxAttrFmt(static_cast<GXVtxFmt>(uFmt), GX_VA_POS, GX_POS_XYZ, GX_S16, 4);
		GXSetVtxAttrFmt(static_cast<GXVtxFmt>(uFmt), GX_VA_CLR0, GX_CLR_RGB, GX_RGB565, 0);
		std::vector<u8> aucList = {u8(GX_QUADS | uFmt), 0, 4};
		for (u8 i : {0, 1, 2, 3})
			aucList.insert(aucList.end(), {0, i, 0x00, 0x1F});
		aucList.insert(aucList.end(), {u8(GX_POINTS | uFmt), 0, 1, 0, 0, 0xF8, 0x00}); // red point at (10, 10)
		Call(aucList);
		EXPECT_EQ(Count(BLUE_ARGB), 20 * 10) << "format " << uFmt;
		EXPECT_EQ(Peek(9, 9), 0xFFFF0000u) << "format " << uFmt;
	}
}

TEST_F(GXDispListTest, OtherCommandsAreRefusedAndEndTheList)
{
	std::vector<u8> aucList = {0x61, 0x45, 0x00, 0x00, 0x02}; // a register load
	const std::vector<u8> aucStrip = StripList();
	aucList.insert(aucList.end(), aucStrip.begin(), aucStrip.end());
	testing::internal::CaptureStderr();
	Call(aucList);
	const std::string xLog = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Count(BLUE_ARGB), 0);
	EXPECT_NE(xLog.find("unsupported command 0x61 at byte 0 of 37"), std::string::npos) << xLog;

	std::vector<u8> aucAfter = StripList();
	aucAfter.resize(19);		// the strip without its padding
	aucAfter.push_back(0x88);	// the second quads primitive is not one of ours
	testing::internal::CaptureStderr();
	Call(aucAfter);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("0x88 at byte 19"), std::string::npos);
	EXPECT_EQ(Count(BLUE_ARGB), 20 * 10); // what came before the refusal was drawn
}

TEST_F(GXDispListTest, TruncatedCommandsReadNothingPastTheList)
{
	const std::vector<u8> aucStrip = StripList();
	for (size_t uSize : {1, 2, 3, 8, 18})
	{
		SetUp();
		testing::internal::CaptureStderr();
		Call(std::vector<u8>(aucStrip.begin(), aucStrip.begin() + uSize));
		const std::string xLog = testing::internal::GetCapturedStderr();
		EXPECT_EQ(Count(BLUE_ARGB), 0) << uSize;
		EXPECT_NE(xLog.find("truncated draw command 0x9B at byte 0"), std::string::npos) << uSize << ": " << xLog;
	}
}

TEST_F(GXDispListTest, ImmediateCommandOfTheWrongSizeIsDropped)
{
	testing::internal::CaptureStderr();
	GXBegin(GX_TRIANGLES, GX_VTXFMT3, 3);
	for (u16 i = 0; i < 3; ++i)
	{
		GXPosition1x16(i);
		GXColor1u32(0x0000FFFFu); // four bytes where the format takes two
	}
	GXEnd();
	const std::string xLog = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Count(BLUE_ARGB), 0);
	EXPECT_NE(xLog.find("GXEnd after 21 bytes where the command takes 15"), std::string::npos) << xLog;
}
} // namespace
