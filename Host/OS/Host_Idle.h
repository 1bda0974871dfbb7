#pragma once
// Our own hook for an idle processor. On the console, a thread that yields while no other thread is
// ready simply keeps the processor until the next interrupt: a loop that polls state set by an
// interrupt handler (the engine's buffer swap waits this way for the video retrace) spins until the
// interrupt comes. Here nothing interrupts the baton holder, so such a yield calls the idle hook
// instead; the video layer installs one that delivers the next retrace (in virtual time at once, in
// real time at the next 1/60 s boundary). Without a hook an idle yield returns at once.

typedef void (*Host_IdleHook)();

// Installs the hook (null removes it) and returns the previous one.
Host_IdleHook Host_SetIdleHook(Host_IdleHook pfnHook);
