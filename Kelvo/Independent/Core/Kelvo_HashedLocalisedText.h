#pragma once
// The hashed localised-text store: strings found by the hash of their key.

class Kelvo_HashedLocalisedText
{
public:
	static void Initialise();
	static void Shutdown();
};
