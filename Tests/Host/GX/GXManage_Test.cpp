// Synchronisation and the FIFO: callbacks fire at once on the caller's thread (no display needed),
// setting one returns the one before, and the FIFO's write position counts the command bytes.
#include <vector>

#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXManageTest : public GXTestScene
{
protected:
	static inline std::vector<u16> s_ausTokens;
	static inline int s_iDone = 0;
	static void OnSync(u16 usToken) { s_ausTokens.push_back(usToken); }
	static void OnDone() { ++s_iDone; }
};

TEST_F(GXManageTest, DrawSyncAndDrawDoneCallbacksFireAtOnce)
{
	s_ausTokens.clear();
	s_iDone = 0;
	const GXDrawSyncCallback pfnSyncBefore = GXSetDrawSyncCallback(nullptr);
	const GXDrawDoneCallback pfnDoneBefore = GXSetDrawDoneCallback(nullptr);
	EXPECT_EQ(GXSetDrawSyncCallback(OnSync), nullptr);
	EXPECT_EQ(GXSetDrawDoneCallback(OnDone), nullptr);
	GXSetDrawSync(0xFFFE);
	GXSetDrawSync(7);
	EXPECT_EQ(s_ausTokens, (std::vector<u16>{0xFFFE, 7}));
	EXPECT_EQ(GXReadDrawSync(), 7);
	GXSetDrawDone();
	GXWaitDrawDone();
	GXDrawDone();
	EXPECT_EQ(s_iDone, 2);
	EXPECT_EQ(GXSetDrawSyncCallback(nullptr), &OnSync);
	EXPECT_EQ(GXSetDrawDoneCallback(nullptr), &OnDone);
	GXSetDrawSync(8);
	EXPECT_EQ(s_ausTokens.size(), 2u);
	GXSetDrawSyncCallback(pfnSyncBefore);
	GXSetDrawDoneCallback(pfnDoneBefore);
}

TEST_F(GXManageTest, FifoWritePositionCountsCommandBytesAndWraps)
{
	static u8 s_aucBuffer[256];
	GXFifoObj xFifo;
	GXInitFifoBase(&xFifo, s_aucBuffer, sizeof(s_aucBuffer));
	GXSetCPUFifo(&xFifo);
	GXSetGPFifo(&xFifo);
	EXPECT_EQ(GXGetCPUFifo(), &xFifo);
	EXPECT_EQ(GXGetFifoSize(&xFifo), 256u);
	void *pRead = nullptr, *pWrite = nullptr;
	GXGetFifoPtrs(&xFifo, &pRead, &pWrite);
	EXPECT_EQ(pWrite, s_aucBuffer);
	GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3); // 3 bytes of command, 3 x 16 of vertices
	for (int i = 0; i < 3; ++i)
		Vertex(0, 0, 0, 0);
	GXEnd();
	GXGetFifoPtrs(GXGetCPUFifo(), &pRead, &pWrite);
	EXPECT_EQ(pWrite, s_aucBuffer + 51);
	EXPECT_EQ(pRead, pWrite);
	for (int i = 0; i < 5; ++i)
		GXCallDisplayList(nullptr, 0); // 9 bytes each
	GXGetFifoPtrs(&xFifo, &pRead, &pWrite);
	EXPECT_EQ(pWrite, s_aucBuffer + 96);
	for (int i = 0; i < 40; ++i)
		GXSetCullMode(GX_CULL_NONE); // 5 bytes each: 296 wraps to 40
	GXGetFifoPtrs(&xFifo, &pRead, &pWrite);
	EXPECT_EQ(pWrite, s_aucBuffer + 40);
}
// The position counts each command on the FIFO that was the CPU FIFO when it was issued, whenever it
// is read: across a change of FIFO, a time with none, and a position set anew.
TEST_F(GXManageTest, FifoWritePositionCountsCommandsOnTheFifoTheyWereIssuedTo)
{
	static u8 s_aucFirst[64], s_aucSecond[64];
	GXFifoObj xFirst, xSecond;
	GXInitFifoBase(&xFirst, s_aucFirst, sizeof(s_aucFirst));
	GXInitFifoBase(&xSecond, s_aucSecond, sizeof(s_aucSecond));
	auto WriteOffset = [](const GXFifoObj& rxFifo) {
		void* pWrite = nullptr;
		GXGetFifoPtrs(&rxFifo, nullptr, &pWrite);
		return static_cast<u8*>(pWrite) - static_cast<u8*>(GXGetFifoBase(&rxFifo));
	};
	GXSetCPUFifo(&xFirst);
	for (int i = 0; i < 3; ++i)
		GXSetCullMode(GX_CULL_NONE); // 5 bytes each
	GXSetCPUFifo(&xSecond);
	GXSetCullMode(GX_CULL_NONE);
	EXPECT_EQ(WriteOffset(xFirst), 15);
	EXPECT_EQ(WriteOffset(xSecond), 5);
	GXSetCPUFifo(nullptr);
	GXSetCullMode(GX_CULL_NONE); // goes nowhere
	GXSetCPUFifo(&xFirst);
	for (int i = 0; i < 12; ++i)
		GXSetCullMode(GX_CULL_NONE); // 15 + 60 wraps to 11
	EXPECT_EQ(WriteOffset(xSecond), 5);
	EXPECT_EQ(WriteOffset(xFirst), 11);
	GXSetCullMode(GX_CULL_NONE);
	GXInitFifoPtrs(&xFirst, s_aucFirst + 2, s_aucFirst + 2); // after the command: it counts before
	GXSetCullMode(GX_CULL_NONE);
	EXPECT_EQ(WriteOffset(xFirst), 7);
	GXSetCullMode(GX_CULL_NONE);
	GXInitFifoBase(&xFirst, s_aucFirst, 32); // the FIFO made anew: its position starts over
	GXSetCullMode(GX_CULL_NONE);
	EXPECT_EQ(WriteOffset(xFirst), 5);
	GXInit(s_aucFifo, sizeof(s_aucFifo)); // the FIFOs on the stack are let go
}
} // namespace
