// Feeds the graphics layer's display-list reader arbitrary lists, as a level's meshes hand theirs over:
// the first byte picks the vertex description (the environment's indexed position, normal, colour
// and texture coordinate, the same without normals, a hierarchy mesh's 16-bit indices throughout, or
// the game look's: a hierarchy mesh's with its tag colour direct, the environment's with a second
// indexed texture coordinate in place of the colour),
// the rest is the list, drawn from small arrays in the memory bank. The sanitizers catch any read past
// the list or an array, the fuzzer any hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Host/GX/GX.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"

namespace
{
constexpr u32 kuArrayVertices = 64;
u8 s_aucFifo[256 * 1024];

// An array of the memory bank, where the graphics layer bounds its indexed reads, filled with bytes
// that give positions on the screen and every colour.
void* Array(u32 uStride)
{
	u8* puc = static_cast<u8*>(Kelvo_Wii_MEM2::Allocate(kuArrayVertices * uStride, true));
	for (u32 i = 0; i < kuArrayVertices * uStride; ++i)
		puc[i] = u8(i * 37);
	return puc;
}

void DescribeVertices(u8 ucChoice)
{
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	switch (ucChoice % 5)
	{
	case 3: // the game look's hierarchy meshes
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX16);
		GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
		break;
	case 4: // the game look's environment
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX8);
		GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
		GXSetVtxDesc(GX_VA_TEX1, GX_INDEX16);
		break;
	case 0: // the environment's meshes with normals
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX8);
		[[fallthrough]];
	case 1: // and without
		GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
		GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
		break;
	default: // a hierarchy mesh's
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX16);
		GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
		GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
		break;
	}
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	GXInit(s_aucFifo, sizeof(s_aucFifo));
	const f32 aafOrtho[4][4] = {{2.0f / 640.0f, 0, 0, -1}, {0, -2.0f / 480.0f, 0, 1}, {0, 0, 1, -1}, {0, 0, 0, 1}};
	GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	GXSetCullMode(GX_CULL_NONE);
	for (GXVtxFmt eFmt : {GX_VTXFMT0, GX_VTXFMT1, GX_VTXFMT2})
	{
		GXSetVtxAttrFmt(eFmt, GX_VA_POS, GX_POS_XYZ, eFmt == GX_VTXFMT0 ? GX_F32 : GX_S16, eFmt == GX_VTXFMT0 ? 0 : 4);
		GXSetVtxAttrFmt(eFmt, GX_VA_NRM, GX_NRM_XYZ, eFmt == GX_VTXFMT1 ? GX_S8 : GX_F32, eFmt == GX_VTXFMT1 ? 6 : 0);
		GXSetVtxAttrFmt(eFmt, GX_VA_CLR0, eFmt == GX_VTXFMT2 ? GX_CLR_RGBA : GX_CLR_RGB, eFmt == GX_VTXFMT2 ? GX_RGBA8 : GX_RGB565, 0);
		GXSetVtxAttrFmt(eFmt, GX_VA_TEX0, GX_TEX_ST, GX_S16, 8);
		GXSetVtxAttrFmt(eFmt, GX_VA_TEX1, GX_TEX_ST, GX_U8, 0);
	}
	GXSetArray(GX_VA_POS, Array(12), 12);
	GXSetArray(GX_VA_NRM, Array(12), 12);
	GXSetArray(GX_VA_CLR0, Array(4), 4);
	GXSetArray(GX_VA_TEX0, Array(4), 4);
	GXSetArray(GX_VA_TEX1, Array(3), 3);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize < 1 || uSize > 1u << 16)
		return 0;
	DescribeVertices(pucData[0]);
	// The list in a block of exactly its length, so that a read past its end is caught.
	const std::vector<u8> aucList(pucData + 1, pucData + uSize);
	GXCallDisplayList(aucList.data(), u32(aucList.size()));
	GXDrawDone();
	return 0;
}
