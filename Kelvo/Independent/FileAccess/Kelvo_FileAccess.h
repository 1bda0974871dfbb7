#pragma once
// File access: the two file handles over the disc layer, plain and compressed files.

class Kelvo_FileAccess
{
public:
	static void Initialise();
	static void Shutdown();
};
