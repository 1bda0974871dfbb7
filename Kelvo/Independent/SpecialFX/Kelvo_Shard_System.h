#pragma once
// Glass shards: nothing makes them yet, so the special effects' calls do nothing.

class Kelvo_Shard_System
{
public:
	static void Initialise() {}
	static void Reset() {}
	static void Shutdown() {}
	static void Update() {}
	static void Render() {}
};
