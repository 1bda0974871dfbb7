#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"

#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"

Vand_Generic_HUD* Vand_HUD_System::s_apxSlots[kiNumSlots] = {};

void Vand_HUD_System::Initialise() {}

void Vand_HUD_System::Shutdown() {}

void Vand_HUD_System::Render() {}

Vand_Generic_HUD* Vand_HUD_System::RegisterHUD(Vand_ClientEntity_PhysicalObject*)
{
	for (Vand_Generic_HUD*& rpxSlot : s_apxSlots)
	{
		if (!rpxSlot)
		{
			rpxSlot = new Vand_Generic_HUD;
			return rpxSlot;
		}
	}
	return nullptr;
}

void Vand_HUD_System::UnregisterHUD(Vand_Generic_HUD* pxHUD)
{
	if (!pxHUD)
		return;
	for (Vand_Generic_HUD*& rpxSlot : s_apxSlots)
	{
		if (rpxSlot == pxHUD)
		{
			delete rpxSlot;
			rpxSlot = nullptr;
			return;
		}
	}
}

int Vand_HUD_System::GetNumRegistered()
{
	int iCount = 0;
	for (const Vand_Generic_HUD* pxSlot : s_apxSlots)
		iCount += pxSlot ? 1 : 0;
	return iCount;
}
