#pragma once
// Localised text: strings by index for the current language.

class Kelvo_LocalisedText
{
public:
	static void Shutdown();
};
