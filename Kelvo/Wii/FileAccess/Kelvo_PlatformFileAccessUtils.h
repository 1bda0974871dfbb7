#pragma once
// Called on every turn of a wait for the disc. On this platform the disc needs no attention while
// waiting (no drive errors to show, no movie to keep fed), so it answers 0.
class Kelvo_PlatformFileAccessUtils
{
public:
	static int CheckDiscStatus(void* pxMovie);
};
