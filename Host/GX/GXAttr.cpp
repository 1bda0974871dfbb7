/*
 * Keeps the vertex layout, the vertex arrays and the texture-coordinate generators in the shared
 * g_xHostGX, for drawing to read later. Setters store their values first and then report the
 * change, through Host_GXRegWrite with the vertex dirty flag or through Host_GXFifoWrite with a
 * size in command bytes. An attribute, format or coordinate out of range makes a setter return
 * before it stores or reports anything, while the getters still fill their outputs.
 */
#include "Host/GX/GXAttr.h"

#include "Host/GX/Host_GXState.h"
#include "Host/OS/Host_Arena.h"

namespace
{
// The descriptor and format slot of an attribute: the normal-with-binormals shares the normal's.
int Slot(GXAttr eAttr)
{
	// GX_VA_NBT (25) lies below GX_VA_MAX_ATTR, so without this test it would get a slot of its
	// own; GX_VA_NULL (255) ends as -1.
	if (eAttr == GX_VA_NBT)
		return GX_VA_NRM;
	return eAttr < GX_VA_MAX_ATTR ? static_cast<int>(eAttr) : -1;
}
} // namespace

void GXClearVtxDesc()
{
	for (u8& ruc : g_xHostGX.m_xVertex.m_aucDesc)
		ruc = GX_NONE;
	Host_GXRegWrite(HOST_GX_DIRTY_VERTEX);
}

void GXSetVtxDesc(GXAttr eAttr, GXAttrType eType)
{
	const int iSlot = Slot(eAttr);
	// Slot also lets the matrix and light arrays (21 to 24) through for GXSetArray; they have no
	// descriptor, hence the upper bound.
	if (iSlot < 0 || iSlot > GX_VA_TEX7)
		return;
	// The matrix-index attributes are one direct byte or nothing.
	const bool bMatrixIndex = iSlot < GX_VA_POS;
	// An indexed type asked for a matrix index is turned into a direct one: GX_INDEX8 for
	// GX_VA_PNMTXIDX is stored as GX_DIRECT.
	g_xHostGX.m_xVertex.m_aucDesc[iSlot] = static_cast<u8>(bMatrixIndex && eType != GX_NONE ? GX_DIRECT : eType);
	Host_GXRegWrite(HOST_GX_DIRTY_VERTEX);
}

void GXGetVtxDesc(GXAttr eAttr, GXAttrType* peType)
{
	const int iSlot = Slot(eAttr);
	*peType = iSlot < 0 ? GX_NONE : static_cast<GXAttrType>(g_xHostGX.m_xVertex.m_aucDesc[iSlot]);
}

void GXSetVtxAttrFmt(GXVtxFmt eFmt, GXAttr eAttr, GXCompCnt eCount, GXCompType eType, u8 ucFrac)
{
	const int iSlot = Slot(eAttr);
	if (iSlot < GX_VA_POS || iSlot > GX_VA_TEX7 || eFmt >= GX_MAX_VTXFMT)
		return;
	Host_GXAttrFmt& rxFmt = g_xHostGX.m_xVertex.m_aaxFmt[eFmt][iSlot];
	rxFmt.m_ucCount = static_cast<u8>(eCount);
	rxFmt.m_ucType = static_cast<u8>(eType);
	rxFmt.m_ucFrac = static_cast<u8>(ucFrac & 31);
	Host_GXRegWrite(HOST_GX_DIRTY_VERTEX);
}

void GXGetVtxAttrFmt(GXVtxFmt eFmt, GXAttr eAttr, GXCompCnt* peCount, GXCompType* peType, u8* pucFrac)
{
	const int iSlot = Slot(eAttr);
	const Host_GXAttrFmt xFmt = (iSlot < 0 || eFmt >= GX_MAX_VTXFMT) ? Host_GXAttrFmt{} : g_xHostGX.m_xVertex.m_aaxFmt[eFmt][iSlot];
	*peCount = static_cast<GXCompCnt>(xFmt.m_ucCount);
	*peType = static_cast<GXCompType>(xFmt.m_ucType);
	*pucFrac = xFmt.m_ucFrac;
}

void GXSetArray(GXAttr eAttr, const void* pBase, u8 ucStride)
{
	const int iSlot = Slot(eAttr);
	if (iSlot < 0)
		return;
	Host_GXArray& rxArray = g_xHostGX.m_xVertex.m_axArray[iSlot];
	rxArray.m_pucBase = static_cast<const u8*>(pBase);
	rxArray.m_uStride = ucStride;
	// Cleared before the lookup, so that the previous array's end cannot stay beside the new base
	// should Host_MemoryBankEnd store nothing.
	rxArray.m_pucEnd = nullptr;
	Host_MemoryBankEnd(pBase, &rxArray.m_pucEnd);
	Host_GXRegWrite(HOST_GX_DIRTY_VERTEX);
}

// Vertices are read when they are drawn: there is no cache to invalidate.
void GXInvalidateVtxCache() { Host_GXFifoWrite(1); }

void GXSetNumTexGens(u8 ucCount)
{
	g_xHostGX.m_xTex.m_ucNumTexGens = ucCount < HOST_GX_NUM_TEXCOORDS ? ucCount : HOST_GX_NUM_TEXCOORDS;
	Host_GXFifoWrite(5);
}

void GXSetTexCoordGen(GXTexCoordID eCoord, GXTexGenType eFunc, GXTexGenSrc eSrc, u32 uMtx)
{
	GXSetTexCoordGen2(eCoord, eFunc, eSrc, uMtx, GX_FALSE, GX_PTIDENTITY);
}

void GXSetTexCoordGen2(GXTexCoordID eCoord, GXTexGenType eFunc, GXTexGenSrc eSrc, u32 uMtx, GXBool bNormalise, u32)
{
	if (eCoord >= GX_MAX_TEXCOORD)
		return;
	// A row past the matrix memory is replaced by the identity's row, 60.
	g_xHostGX.m_xTex.m_axGen[eCoord] = Host_GXTexGen{static_cast<u8>(eFunc), static_cast<u8>(eSrc),
													 static_cast<u8>(uMtx < HOST_GX_MATRIX_ROWS ? uMtx : u32(GX_IDENTITY)),
													 static_cast<u8>(bNormalise ? 1 : 0)};
	Host_GXFifoWrite(10);
}
