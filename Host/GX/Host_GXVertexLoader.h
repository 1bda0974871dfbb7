#pragma once
// The vertex loader (ours): reads the vertices of one draw command from its big-endian bytes, as the
// vertex descriptor and the command's vertex format lay them out, direct or through the arrays. The
// same loader serves immediate-mode drawing and display lists (both hand it command bytes).
#include "Host/GX/Host_GXVertex.h"

// Bytes one vertex of the format takes in the command stream under the current descriptor.
u32 Host_GXVertexSize(u32 uFmt);

// Reads uCount vertices of format uFmt from pucData (which holds at least uCount vertex sizes) into
// pxOut. Returns the number of indexed reads that fell outside their array's memory bank (read as
// zeros).
u32 Host_GXLoadVertices(u32 uFmt, const u8* pucData, u32 uCount, Host_GXVertex* pxOut);
// As Host_GXLoadVertices, but vertices whose stream bytes repeat within the draw are read once:
// pxOut receives the ruUnique distinct vertices and pusIndices, for each of the uCount vertices of the
// draw, where its values are.
u32 Host_GXLoadSharedVertices(u32 uFmt, const u8* pucData, u32 uCount, Host_GXVertex* pxOut, u16* pusIndices, u32& ruUnique);
// The indexed reads of the uCount vertices that Host_GXLoadVertices would find outside their arrays,
// counted without reading the vertices (a draw left out reads none).
u32 Host_GXCountBadReads(u32 uFmt, const u8* pucData, u32 uCount);
