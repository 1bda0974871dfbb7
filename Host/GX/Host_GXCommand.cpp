#include "Host/GX/Host_GXCommand.h"

#include <cstring>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/GX/Host_GXPrimitive.h"
#include "Host/GX/Host_GXVertexLoader.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_BE_Cursor.h"
#include "Host/OS/Host_Reserve.h"

namespace
{
Host_GXVertex (&s_axVertices)[HOST_GX_MAX_VERTICES] = Host_ReserveArray<Host_GXVertex, HOST_GX_MAX_VERTICES>();
u16 (&s_ausIndices)[HOST_GX_MAX_VERTICES] = Host_ReserveArray<u16, HOST_GX_MAX_VERTICES>();

// Lists of triangles and quads repeat a mesh's shared vertices, which are loaded once. A strip or fan
// makes each triangle with a vertex it has not sent yet, so its vertices repeat only where strips are
// joined, and looking for repeats would cost more than it saves.
bool SharesVertices(u8 ucCommand)
{
	const u32 uPrimitive = ucCommand & 0xF8u;
	return uPrimitive == GX_TRIANGLES || uPrimitive == GX_QUADS;
}

bool IsDrawCommand(u8 ucCommand)
{
	switch (ucCommand & 0xF8)
	{
	case GX_QUADS:
	case GX_TRIANGLES:
	case GX_TRIANGLESTRIP:
	case GX_TRIANGLEFAN:
	case GX_LINES:
	case GX_LINESTRIP:
	case GX_POINTS: return true;
	default: return false;
	}
}

// The no-ops ahead of the cursor, looked at eight bytes a step: a display list is padded to whole
// 32 bytes with them, and a list of one draw (a strip's) is often more padding than command.
size_t NopsAhead(const Host_BE_Cursor& rxCursor)
{
	static_assert(HOST_GX_CMD_NOP == 0, "a word of no-ops is zero");
	const u8* puc = rxCursor.Position();
	const size_t uRemaining = rxCursor.Remaining();
	size_t n = 0;
	for (u64 u = 0; n + 8 <= uRemaining; n += 8)
	{
		std::memcpy(&u, puc + n, 8);
		if (u)
			break;
	}
	while (n < uRemaining && puc[n] == HOST_GX_CMD_NOP)
		++n;
	return n;
}

bool Refuse(const char* szSource, const char* szWhy, u8 ucCommand, size_t uOffset, u32 uSize)
{
	OSReport("GX: %s: %s 0x%02X at byte %zu of %u; rest of the commands skipped\n", szSource, szWhy, ucCommand, uOffset, uSize);
	return false;
}

void ReportBadReads(u32 uBadReads, const char* szSource, size_t uStart)
{
	if (uBadReads)
		OSReport("GX: %s: %u indexed reads outside their arrays read as zero (command at byte %zu)\n", szSource, uBadReads, uStart);
}

// The vertex count and vertex bytes follow the command byte; the whole command must fit.
bool RunDraw(Host_BE_Cursor& rxCursor, u8 ucCommand, const char* szSource, u32 uSize)
{
	const size_t uStart = rxCursor.Offset() - 1;
	const u32 uCount = rxCursor.ReadU16();
	const u32 uFmt = ucCommand & 7;
	const u8* pucVertices = rxCursor.TakeArray(uCount, Host_GXVertexSize(uFmt));
	if (rxCursor.Failed())
		return Refuse(szSource, "truncated draw command", ucCommand, uStart, uSize);
	// A draw the filter leaves out goes on to the primitive stage without its vertices, which would
	// use none of them: its bad reads are only counted, to be reported as a drawn draw's are.
	if (!Host_GXLeftOutFilterDraws())
	{
		ReportBadReads(Host_GXCountBadReads(uFmt, pucVertices, uCount), szSource, uStart);
		Host_GXDrawVertices(ucCommand & 0xF8, s_axVertices, 0, nullptr, 0);
		return true;
	}
	u32 uUnique = uCount;
	const bool bShared = SharesVertices(ucCommand);
	ReportBadReads(bShared ? Host_GXLoadSharedVertices(uFmt, pucVertices, uCount, s_axVertices, s_ausIndices, uUnique)
						   : Host_GXLoadVertices(uFmt, pucVertices, uCount, s_axVertices),
				   szSource, uStart);
	Host_GXDrawVertices(ucCommand & 0xF8, s_axVertices, uUnique, bShared ? s_ausIndices : nullptr, uCount);
	return true;
}
} // namespace

bool Host_GXRunCommands(const u8* pucData, u32 uSize, const char* szSource)
{
	Host_BE_Cursor xCursor(pucData, uSize);
	while (!xCursor.AtEnd())
	{
		const u8 ucCommand = xCursor.ReadU8();
		if (ucCommand == HOST_GX_CMD_NOP)
		{
			xCursor.Skip(NopsAhead(xCursor));
			continue;
		}
		if (!IsDrawCommand(ucCommand))
			return Refuse(szSource, "unsupported command", ucCommand, xCursor.Offset() - 1, uSize);
		if (!RunDraw(xCursor, ucCommand, szSource, uSize))
			return false;
	}
	return true;
}
