#pragma once
// A template of entries looped for seconds or for a number of loops; it reads and answers as every
// template does.
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

class Quor_Gamescene_LoopingAnimTemplate : public Quor_Gamescene_AnimTemplate
{
public:
	Quor_Gamescene_LoopingAnimTemplate() : Quor_Gamescene_AnimTemplate(TYPE_LOOPING) {}
};
