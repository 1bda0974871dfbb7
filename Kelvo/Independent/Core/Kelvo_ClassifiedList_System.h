#pragma once
// Classified lists: entities bucketed by classification, with pooled nodes.

class Kelvo_ClassifiedList_System
{
public:
	static void Initialise();
	static void Shutdown();
};
