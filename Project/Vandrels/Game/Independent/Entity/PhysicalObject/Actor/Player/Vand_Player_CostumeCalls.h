#pragma once
// What the characters' costume calls (the cape, the costume, the saxophone, the bullhorn) report
// while the characters' own classes are still to come: the calls change nothing on the character
// yet, and each is passed to the observer when one is set, with the character's GUID and the call's
// name.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_ClientEntity_Actor;

class Vand_Player_CostumeCalls
{
public:
	typedef void (*Observer)(u32 uGuid, const char* szCall);

	static void Report(const Vand_ClientEntity_Actor* pxCharacter, const char* szCall);

	static Observer s_pfnObserver; // null: none
};
