#pragma once
// The tree of named environments (the level's environment meshes) and the current environment: the
// one being loaded or shown. Until the rendering builds environments there is one current
// environment, made at Initialise and anew at each Reset, so that a level's start positions find a
// table.
class Kelvo_Environment;

class Kelvo_Environment_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_Environment* s_pxCurrentEnvironment;
};
