#pragma once
// Draws left out (ours). A headless run draws many frames that nothing looks at, and drawing is most
// of its time. A filter the program sets may leave out the draws of such frames: everything else the
// graphics processor does still happens (state, texture lookups, copies, clears), so the engine meets
// the same processor, and only the pixels those draws would have written are missing.
//
// Where missing pixels go is followed. The frame buffer holds them within the box the left-out draws
// could reach (their scissor boxes) until a copy's clear covers that box; a copy that reads them
// marks what it writes (a texture, a display buffer) as holding them until a copy of drawn pixels
// writes it again. A draw drawn over them or sampling a texture that holds them, a peek at them, and
// a shown frame from a display buffer holding them that the video sink takes stop the program
// (OSPanic): that picture would differ from the one a run drawing every draw makes. So a filter that
// leaves out too much fails loudly and never changes a picture.
#include "Host/GX/Host_GXState.h"

// Called at every draw: true draws it, false leaves it out. Null (the default) draws every draw.
using Host_GXDrawFilter = bool (*)();
// Sets the filter; returns the one it replaces.
Host_GXDrawFilter Host_GXSetDrawFilter(Host_GXDrawFilter pfnFilter);

// Whether the bytes at p hold missing pixels (a copy of them was written there).
bool Host_GXHoldsLeftOut(const void* p);

// Used by the graphics processor's own files.
// Whether the filter draws a draw made now (every draw without a filter). Host_GXLeftOutDraw leaves
// out the others, so a draw command need not read their vertices.
bool Host_GXLeftOutFilterDraws();
// A draw reaching [iLeft, iRight) x [iTop, iBottom) of the frame buffer: false when the filter leaves
// it out; when drawn, it must not meet missing pixels.
bool Host_GXLeftOutDraw(s32 iLeft, s32 iTop, s32 iRight, s32 iBottom);
// A copy reading the rectangle and writing uBytes at pDest (null: nowhere), then, with bClear,
// clearing the rectangle.
void Host_GXLeftOutCopy(const Host_GXCopyRect& rxSource, const void* pDest, u32 uBytes, bool bClear);
// Whether a copy reading the rectangle reads missing pixels: all it writes is then marked as holding
// them, never to be shown or read, so it need not be written.
bool Host_GXLeftOutCopyReadsMissing(const Host_GXCopyRect& rxSource);
// A peek at one pixel.
void Host_GXLeftOutPeek(u32 uX, u32 uY);
// The frame buffer was cleared whole and nothing holds missing pixels any more (GXInit).
void Host_GXLeftOutReset();
