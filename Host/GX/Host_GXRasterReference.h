#pragma once
// The reference coverage (ours): the fill rule applied as it is stated, one pixel centre at a time.
// The rasteriser's fast paths (edge walks, narrow boxes in vector lanes, quads) must cover exactly the
// pixels it covers; with the reference path on (Host_GXSetReferencePath) every triangle is covered by
// it, and the tests hold the fast paths to it.
#include "Host/GX/Host_GXEdge.h"

// The first and last pixel of row y, from column iLeft to iRight, whose centre lies inside all three
// edges of a triangle: riFirst > riLast when there is none. A triangle covers one run of each row.
void Host_GXRasterReferenceRun(const Host_GXEdge* pxEdges, s64 y, s64 iLeft, s64 iRight, s64& riFirst, s64& riLast);
