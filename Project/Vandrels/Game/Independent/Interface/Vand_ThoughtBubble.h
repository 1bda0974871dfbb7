#pragma once
// The thought bubbles over characters' heads. Their shared data is set up once at the game's late
// start-up; the bubbles come with the HUD.
class Vand_ThoughtBubble
{
public:
	static void SetupStatics();
};
