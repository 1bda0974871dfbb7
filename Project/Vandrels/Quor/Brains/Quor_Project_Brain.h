#pragma once
// The game brain of an actor. Here what the game's entity hooks read: the top of its behaviour stack.
// The brain itself comes with the AI.
class Quor_Behaviour;

class Quor_Project_Brain
{
public:
	Quor_Behaviour* m_pxFirstBehaviour = nullptr;
};
