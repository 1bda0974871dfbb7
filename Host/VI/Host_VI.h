#pragma once
// Our own controls of the video interface, for tests: returns it to its state before VIInit (no
// callbacks, no buffers, the idle hook removed, the retrace count at 0) and the video sink to its start.
#include "Host/OS/OSTypes.h"

void Host_VIReset();

// A retrace that falls in time a thread stands for (the level loader between its reads, whose disc
// reads take no time here): in virtual time one frame passes and its retrace is delivered; in real
// time the retrace is delivered when a 1/60 s boundary has passed since the last one. Never sleeps.
void Host_VIDeliverDueRetrace();

// The cable: 1 a digital (component) cable, 0 a composite one. Kept by Host_VIReset.
void Host_VISetDTVStatus(u32 uStatus);
