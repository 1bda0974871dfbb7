/*
 * Gathers one immediate-mode draw command in a static buffer and hands it to the command decoder.
 * GXBegin writes the header, works out the command's full size and points the shared cursor
 * g_xHostGXImmediate behind the header; GXEnd measures how far the cursor moved and runs the
 * command only if that size matches exactly.
 */
#include "Host/GX/GXGeometry.h"


#include "Host/GX/Host_GXCommand.h"
#include "Host/GX/Host_GXImmediate.h"
#include "Host/GX/Host_GXVertex.h"
#include "Host/GX/Host_GXVertexLoader.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_BE.h"
#include "Host/OS/Host_Reserve.h"

namespace
{
// The largest vertex: nine matrix indices, float position, float normal with binormal and tangent,
// two four-byte colours, eight float texture coordinates.
constexpr u32 MAX_VERTEX_BYTES = 9 + 12 + 36 + 8 + 64;
constexpr u32 HEADER_BYTES = 3;

u8 (&s_aucCommand)[HEADER_BYTES + HOST_GX_MAX_VERTICES * MAX_VERTEX_BYTES] =
	Host_ReserveArray<u8, HEADER_BYTES + HOST_GX_MAX_VERTICES * MAX_VERTEX_BYTES>();
u32 s_uExpected = 0;
bool s_bOpen = false;
bool s_bOverflow = false;

u32 Used() { return static_cast<u32>(g_xHostGXImmediate.m_pucNext - s_aucCommand); }
} // namespace

Host_GXImmediateSpace g_xHostGXImmediate = {nullptr, nullptr};

u8* Host_GXImmediateOverflow()
{
	// The flag makes GXEnd drop the command even if the byte count happens to match.
	s_bOverflow = true;
	return nullptr;
}

void GXBegin(GXPrimitive ePrimitive, GXVtxFmt eFmt, u16 usVertices)
{
	if (s_bOpen)
		OSReport("GX: GXBegin without GXEnd; the open command is dropped\n");
	s_aucCommand[0] = static_cast<u8>(ePrimitive | (eFmt & 7));
	Host_Endian::Store<u16>(s_aucCommand + 1, usVertices);
	g_xHostGXImmediate = {s_aucCommand + HEADER_BYTES, s_aucCommand + sizeof(s_aucCommand)};
	// The header counts too: 3 vertices of 16 bytes make 3 + 3 * 16 = 51 bytes.
	s_uExpected = HEADER_BYTES + usVertices * Host_GXVertexSize(eFmt & 7);
	s_bOpen = true;
	s_bOverflow = false;
}

void GXEnd()
{
	if (!s_bOpen)
		return;
	// Taken before the cursor is set to null below, since Used subtracts the buffer's start from
	// it.
	const u32 uUsed = Used();
	s_bOpen = false;
	g_xHostGXImmediate = {nullptr, nullptr};
	Host_GXFifoWrite(uUsed);
	if (s_bOverflow || uUsed != s_uExpected)
	{
		OSReport("GX: GXEnd after %u bytes where the command takes %u; nothing drawn\n", uUsed, s_uExpected);
		return;
	}
	Host_GXRunCommands(s_aucCommand, uUsed, "immediate");
}

void GXSetCullMode(GXCullMode eMode)
{
	g_xHostGX.m_xTransform.m_ucCullMode = static_cast<u8>(eMode);
	Host_GXFifoWrite(5);
}

void GXGetCullMode(GXCullMode* peMode) { *peMode = static_cast<GXCullMode>(g_xHostGX.m_xTransform.m_ucCullMode); }
