#include "Host/GX/GXGeometry.h"


#include "Host/GX/Host_GXCommand.h"
#include "Host/GX/Host_GXImmediate.h"
#include "Host/GX/Host_GXVertex.h"
#include "Host/GX/Host_GXVertexLoader.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
// The largest vertex: nine matrix indices, float position, float normal with binormal and tangent,
// two four-byte colours, eight float texture coordinates.
constexpr u32 MAX_VERTEX_BYTES = 9 + 12 + 36 + 8 + 64;
constexpr u32 HEADER_BYTES = 3;

u8 s_aucCommand[HEADER_BYTES + HOST_GX_MAX_VERTICES * MAX_VERTEX_BYTES];
u32 s_uUsed = 0;
u32 s_uExpected = 0;
bool s_bOpen = false;
bool s_bOverflow = false;
} // namespace

u8* Host_GXImmediateReserve(u32 uBytes)
{
	if (!s_bOpen || s_uUsed + uBytes > sizeof(s_aucCommand))
	{
		s_bOverflow = true;
		return nullptr;
	}
	u8* puc = s_aucCommand + s_uUsed;
	s_uUsed += uBytes;
	return puc;
}

void GXBegin(GXPrimitive ePrimitive, GXVtxFmt eFmt, u16 usVertices)
{
	if (s_bOpen)
		OSReport("GX: GXBegin without GXEnd; the open command is dropped\n");
	s_aucCommand[0] = static_cast<u8>(ePrimitive | (eFmt & 7));
	Kelvo_Endian::Store<u16>(s_aucCommand + 1, usVertices);
	s_uUsed = HEADER_BYTES;
	s_uExpected = HEADER_BYTES + usVertices * Host_GXVertexSize(eFmt & 7);
	s_bOpen = true;
	s_bOverflow = false;
}

void GXEnd()
{
	if (!s_bOpen)
		return;
	s_bOpen = false;
	Host_GXFifoWrite(s_uUsed);
	if (s_bOverflow || s_uUsed != s_uExpected)
	{
		OSReport("GX: GXEnd after %u bytes where the command takes %u; nothing drawn\n", s_uUsed, s_uExpected);
		return;
	}
	Host_GXRunCommands(s_aucCommand, s_uUsed, "immediate");
}

void GXSetCullMode(GXCullMode eMode)
{
	g_xHostGX.m_xTransform.m_ucCullMode = static_cast<u8>(eMode);
	Host_GXFifoWrite(5);
}

void GXGetCullMode(GXCullMode* peMode) { *peMode = static_cast<GXCullMode>(g_xHostGX.m_xTransform.m_ucCullMode); }
