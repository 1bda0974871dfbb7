#pragma once
// A marker in the behaviour tree while the character is dazed: the behaviour that owns the character
// makes it as a child while the dazed move runs and destroys it afterwards. It does nothing itself and
// never finishes on its own.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_Shared_Dazed : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1012;

	explicit Quor_Project_Behaviour_Shared_Dazed(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Shared_Dazed() override;
};
