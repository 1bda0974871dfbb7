#pragma once
// Whether the debugger output (OSReport) is written at all (our own). A program that runs the loaders
// over many inputs, such as a fuzz target, turns it off so that their refusals, which the load log
// keeps, do not flood the terminal; panics and fatal screens are written either way.
void Host_SetReportEnabled(bool bEnabled);
