#pragma once
// A template of entries that play once or for a time, or idle for ever with fidgets; it reads and
// answers as every template does.
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

class Quor_Gamescene_StaticAnimTemplate : public Quor_Gamescene_AnimTemplate
{
public:
	Quor_Gamescene_StaticAnimTemplate() : Quor_Gamescene_AnimTemplate(TYPE_STATIC) {}
};
