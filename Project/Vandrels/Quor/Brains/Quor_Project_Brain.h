#pragma once
// The game brain of an actor. Here what the game's entity hooks read: the top of its behaviour stack,
// and the in-game render's pass of the brains' debug drawing, which draws nothing yet. The brain
// itself comes with the AI.
class Quor_Behaviour;

class Quor_Project_Brain
{
public:
	static void RenderDebugInfo() {}

	Quor_Behaviour* m_pxFirstBehaviour = nullptr;
};
