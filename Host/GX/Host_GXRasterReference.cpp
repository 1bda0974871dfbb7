/*
 * Scans a whole row against three edges for its covered run.
 */
#include "Host/GX/Host_GXRasterReference.h"

void Host_GXRasterReferenceRun(const Host_GXEdge* pxEdges, s64 y, s64 iLeft, s64 iRight, s64& riFirst, s64& riLast)
{
	riFirst = iRight + 1;
	riLast = iLeft - 1;
	for (s64 x = iLeft; x <= iRight; ++x)
	{
		if (pxEdges[0].Inside(x, y) && pxEdges[1].Inside(x, y) && pxEdges[2].Inside(x, y))
		{
			// A value still past iRight means no hit yet, so only the first sets it.
			riFirst = riFirst <= iRight ? riFirst : x;
			riLast = x;
		}
	}
}
