#pragma once
// Our own controls of the video interface, for tests: returns it to its state before VIInit (no
// callbacks, no buffers, the idle hook removed, the retrace count at 0) and the video sink to its start.
void Host_VIReset();

// The cable: 1 a digital (component) cable, 0 a composite one. Kept by Host_VIReset.
void Host_VISetDTVStatus(u32 uStatus);
