// A frame of the game's look (a coded world and the engine's whole screen post-process, see
// GXGameLook.h) gives a picture whose hash is pinned here: every change that makes the graphics
// processor faster must leave it as it is. The fast paths and the reference paths draw it alike.
#include <utility>

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Tests/Host/GX/GXGameLook.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
// FNV-1a over the picture's colours, row by row.
u64 HashPicture()
{
	u64 uHash = 1469598103934665603ull;
	for (int y = 0; y < 480; ++y)
		for (int x = 0; x < 640; ++x)
		{
			u32 uARGB = 0;
			GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &uARGB);
			for (int i = 0; i < 4; ++i)
				uHash = (uHash ^ ((uARGB >> (8 * i)) & 255)) * 1099511628211ull;
		}
	return uHash;
}

class GXFrameTest : public ::testing::Test
{
protected:
	void TearDown() override { Host_GXSetReferencePath(false); }

	// A small world (20 triangles a mesh) and the post-process over it, twice: the second frame's
	// copies write the textures the first one's passes cached, and its glow mask reads the indirect
	// matrix the first one's ink lines loaded. The second is drawn on the path asked. Returns both
	// pictures' hashes.
	static std::pair<u64, u64> DrawFrames(bool bReference)
	{
		GXGameLook xLook(20);
		xLook.DrawWorld();
		xLook.PostProcess();
		const u64 uFirst = HashPicture();
		GXCopyDisp(const_cast<u8*>(xLook.Xfb().data()), GX_TRUE);
		Host_GXSetReferencePath(bReference);
		xLook.DrawWorld();
		xLook.PostProcess();
		return {uFirst, HashPicture()};
	}
};

TEST_F(GXFrameTest, PictureHashIsPinned)
{
	const std::pair<u64, u64> xHashes = DrawFrames(false);
	EXPECT_EQ(xHashes.first, 9701208807462257646ull);
	EXPECT_EQ(xHashes.second, 11831970911225605840ull);
}

TEST_F(GXFrameTest, ReferencePathsDrawTheSamePicture)
{
	EXPECT_EQ(DrawFrames(true).second, DrawFrames(false).second);
}
} // namespace
