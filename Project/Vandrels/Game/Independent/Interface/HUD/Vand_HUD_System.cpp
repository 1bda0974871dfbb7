#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"

namespace
{
// Jorv, Tovik, Wenn and Halda; the fifth character has no HUD.
bool HasHUD(u16 usClassification)
{
	return usClassification == 0x8009 || usClassification == 0x800A || usClassification == 0x800B ||
		   usClassification == 0x800D;
}
} // namespace

Vand_Generic_HUD* Vand_HUD_System::s_apxPlayerSlots[kiNumSlots] = {};

void Vand_HUD_System::Initialise()
{
	for (Vand_Generic_HUD*& rpxSlot : s_apxPlayerSlots)
		rpxSlot = nullptr;
}

void Vand_HUD_System::Shutdown() {}

void Vand_HUD_System::Render() {}

Vand_Generic_HUD* Vand_HUD_System::RegisterHUD(Vand_ClientEntity_PhysicalObject* pxActor)
{
	if (!pxActor || !HasHUD(pxActor->GetClassification()))
		return nullptr;
	for (Vand_Generic_HUD*& rpxSlot : s_apxPlayerSlots)
	{
		if (!rpxSlot)
		{
			rpxSlot = new Vand_Generic_HUD(pxActor);
			return rpxSlot;
		}
	}
	return nullptr;
}

void Vand_HUD_System::UnregisterHUD(Vand_Generic_HUD* pxHUD)
{
	if (!pxHUD)
		return;
	for (Vand_Generic_HUD*& rpxSlot : s_apxPlayerSlots)
	{
		if (rpxSlot == pxHUD)
		{
			delete rpxSlot;
			rpxSlot = nullptr;
			return;
		}
	}
}

Vand_Generic_HUD* Vand_HUD_System::GetCharacterHUD(u16 usClassification)
{
	for (Vand_Generic_HUD* pxSlot : s_apxPlayerSlots)
	{
		if (!pxSlot)
			continue;
		const Vand_ClientEntity_PhysicalObject* pxActor = pxSlot->GetActor();
		if (pxActor && pxActor->GetClassification() == usClassification)
			return pxSlot;
	}
	return nullptr;
}

int Vand_HUD_System::GetNumRegistered()
{
	int iCount = 0;
	for (const Vand_Generic_HUD* pxSlot : s_apxPlayerSlots)
		iCount += pxSlot ? 1 : 0;
	return iCount;
}
