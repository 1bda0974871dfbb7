/*
 * Keeps up to four character HUDs in slots and draws them, followed by the pages they share.
 * Registration checks the character's classification, builds the matching HUD class and puts it in
 * the first free slot; unregistering deletes it and frees the slot. The pointer handed out by
 * registration is therefore the key for giving the HUD back, and is dead afterwards. Render lets
 * each HUD draw first, then switches the camera to full screen for the shared pages and puts the
 * previous camera back.
 */
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Halda_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Tovik_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Wenn_HUD.h"

namespace
{
// Jorv, Tovik, Wenn and Halda; the fifth character has no HUD.
bool HasHUD(u16 usClassification)
{
	// Keep this list in step with MakeHUD, whose default case takes whatever passes here without a
	// case of its own.
	return usClassification == 0x8009 || usClassification == 0x800A || usClassification == 0x800B ||
		   usClassification == 0x800D;
}

Vand_Generic_HUD* MakeHUD(Vand_ClientEntity_PhysicalObject* pxActor)
{
	switch (pxActor->GetClassification())
	{
	case 0x8009:
		return new Vand_Jorv_HUD(pxActor);
	case 0x800A:
		return new Vand_Tovik_HUD(pxActor);
	case 0x800B:
		return new Vand_Wenn_HUD(pxActor);
	// Only 0x800D gets here, because RegisterHUD turns away other classifications before calling.
	default:
		return new Vand_Halda_HUD(pxActor);
	}
}
} // namespace

Vand_Generic_HUD* Vand_HUD_System::s_apxPlayerSlots[kiNumSlots] = {};

void Vand_HUD_System::Initialise()
{
	Vand_Player_HUD::SetupStatics();
	Vand_Jorv_HUD::SetupStatics();
	Vand_Tovik_HUD::SetupStatics();
	Vand_Wenn_HUD::SetupStatics();
	Vand_Halda_HUD::SetupStatics();
	for (Vand_Generic_HUD*& rpxSlot : s_apxPlayerSlots)
		rpxSlot = nullptr;
}

void Vand_HUD_System::Shutdown() {}

void Vand_HUD_System::Render()
{
	for (Vand_Generic_HUD* pxSlot : s_apxPlayerSlots)
		if (pxSlot)
			pxSlot->Render();

	// The shared pages over the whole screen, at its top-left corner, whatever views the HUDs used.
	// The current camera is a player's view: it is given back afterwards, since the game camera sets
	// its field of view only when that changes and a split-screen view would keep the full screen's.
	const Kelvo_CameraData xSaved = Kelvo_Camera::GetCurrentCamera();
	// This overwrites the current camera, hence the copy taken just before.
	Kelvo_Camera::SetToDefaults();
	Kelvo_Render::Platform_AllowFullScreenRendering();
	const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
	// The offsets are fractions of the viewport: an offset of 0.25 on a width of 640 gives 160
	// pixels.
	Kelvo_Vector_3 xPosition(rxArea.XOffset * f32(Kelvo_Viewport::Width), rxArea.YOffset * f32(Kelvo_Viewport::Height),
							 0.0f);
	// The table's order is the drawing order, so the global page lies beneath any interrupt screen
	// that is up. An interrupt page shows while its count of active interrupts is not zero.
	const struct
	{
		u32 m_uPage;
		bool m_bShown;
	} axShared[] = {
		{Vand_Player_HUD::kuGlobalPage, true},
		{Vand_Player_HUD::kuClichePage, Vand_Player_HUD::s_uNumActiveClicheInterrupts != 0},
		{Vand_Player_HUD::kuCollectiblePage, Vand_Player_HUD::s_uNumActiveCollectibleInterrupts != 0},
		{Vand_Player_HUD::kuPowerupPage, Vand_Player_HUD::s_uNumActivePowerupInterrupts != 0},
	};
	for (const auto& rxShared : axShared)
	{
		if (!rxShared.m_bShown)
			continue;
		Kelvo_GUIMenu_Menu_Page* pxPage = Kelvo_GUIMenu_System::GetMenuPageByID(rxShared.m_uPage);
		// A page that cannot be found is passed over, and the others are still drawn.
		if (!pxPage)
			continue;
		pxPage->SetLocalPos(xPosition);
		// The shared pages are advanced here, once for each Render call, not by the single HUDs;
		// otherwise they would be updated once per character.
		pxPage->Update(1.0f);
		pxPage->Render(0);
	}
	// What was drawn for the full screen is flushed while the full-screen camera is still the
	// current one.
	Kelvo_Render::Platform_FlushDisplay();
	*Kelvo_Camera::s_pxCurrentCamera = xSaved;
	// The camera was replaced by plain assignment, so the frustum planes are marked out of date to
	// keep planes of the full-screen camera from being used with the restored one.
	Kelvo_Camera::s_xFrustumPlanes.m_bInvalid = true;
}

Vand_Generic_HUD* Vand_HUD_System::RegisterHUD(Vand_ClientEntity_PhysicalObject* pxActor)
{
	if (!pxActor || !HasHUD(pxActor->GetClassification()))
		return nullptr;
	// Slots are filled from the front, and a slot freed in the middle is the next one taken, so
	// slot order need not be the order of registration.
	for (Vand_Generic_HUD*& rpxSlot : s_apxPlayerSlots)
	{
		if (!rpxSlot)
		{
			rpxSlot = MakeHUD(pxActor);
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
			// Deleting through the base class relies on its virtual destructor, which lets the
			// character's own class release its menu page.
			delete rpxSlot;
			rpxSlot = nullptr;
			return;
		}
	}
}

// When two registered characters share the classification, the one in the lower slot is answered.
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
	// Counted afresh on each call, so there is no separate total to keep in step with the slots.
	int iCount = 0;
	for (const Vand_Generic_HUD* pxSlot : s_apxPlayerSlots)
		iCount += pxSlot ? 1 : 0;
	return iCount;
}
