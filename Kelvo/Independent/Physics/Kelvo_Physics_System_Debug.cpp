// The physics debug display and the world's console names.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Ragdoll_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Vehicle.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuTextColumn = 1;
const u32 kuTextColour = 0xFFFFFFFF;

// Tallies one kind of body for one line of the display; a body counts towards the total whether or
// not it sleeps.
struct BodyCount
{
	u32 m_uTotal = 0;
	u32 m_uAwake = 0;

	void Count(const Body* px)
	{
		++m_uTotal;
		if (!px->m_bAsleep)
			++m_uAwake;
	}
};

// The awake count comes first and the total in brackets: 3 awake bodies out of 10 show as " 3
// (10)".
void ShowCount(u32 uLine, const char* szFormat, u32 uAwake, u32 uTotal)
{
	Kelvo_DebugText::AddTextBlock(kuTextColumn, uLine, kuTextColour, 0, szFormat, uAwake, uTotal);
}

// Draws and counts the bodies of a kind list that have a shape; an actor moved as a vehicle counts as
// a body only.
void DrawList(const Body* pxHead, BodyCount& rxBodies, BodyCount& rxActors)
{
	for (const Body* px = pxHead; px; px = px->m_pxNextInstance)
	{
		// Bodies without a shape are neither drawn nor counted, so a total can be smaller than the
		// length of its list.
		if (!px->m_pxDefinition)
			continue;
		px->DebuggingRender();
		rxBodies.Count(px);
		if (px->m_bActor && !px->m_bActor_MoveAsVehicle)
			rxActors.Count(px);
	}
}
} // namespace

void Kelvo_Physics_System::DebuggingRender()
{
	if (!s_bDisplayDebugInfo)
		return;
	Kelvo_Physics_Ragdoll_System::DebugRender();
	// DrawList needs somewhere to put actors for every list; xUnused takes those of the static and
	// external lists and is not shown.
	BodyCount xDynamic, xActors, xStatic, xExternal, xUnused;
	// Actors sit in the dynamic list and count in both tallies: 10 bodies of which 2 are walking
	// actors show totals of 10 and 2, not 8 and 2.
	DrawList(Body::s_pxDynamicList, xDynamic, xActors);
	ShowCount(1, "Dynamic:  %2u (%2u)", xDynamic.m_uAwake, xDynamic.m_uTotal);
	ShowCount(2, "Actor:    %2u (%2u)", xActors.m_uAwake, xActors.m_uTotal);
	DrawList(Body::s_pxStaticList, xStatic, xUnused);
	// The awake figure is a fixed 0 here, whatever the sleep flags of the static bodies say.
	ShowCount(3, "Static:   %2u (%2u)", 0, xStatic.m_uTotal);
	DrawList(Body::s_pxExternallyControlledList, xExternal, xUnused);
	ShowCount(4, "External: %2u (%2u)", xExternal.m_uAwake, xExternal.m_uTotal);
	for (Kelvo_Hashed_List_It<Kelvo_Physics_Vehicle> xIt(Kelvo_Physics_Vehicle::s_xVehicleList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->DebugRender();
	Kelvo_Physics_ForceField::DebugRenderAll();
}

bool Kelvo_Physics_System::ConsoleCmd_WakeAllObjects(bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Physics.WakeAllObjects");
		Kelvo_CommandConsole::Printf("    Wakes all existing physics objects.");
		return true;
	}
	// The next pointer is read after WakeUp returns, so WakeUp must leave the body in this list.
	for (Body* px = Body::s_pxDynamicList; px; px = px->m_pxNextInstance)
		px->WakeUp();
	return true;
}

void Kelvo_Physics_System::RegisterConsoleNames()
{
	Kelvo_CommandConsole::AddCmd(u"Physics.WakeAllObjects", ConsoleCmd_WakeAllObjects,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	// The console gets the address of the flag itself, so a change made there is seen by the next
	// DebuggingRender without any callback.
	Kelvo_CommandConsole::AddVar(u"Physics.Render", &s_bDisplayDebugInfo, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"Physics.RenderEnvCaches", &s_bDisplayDebugEnvCaches,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"Physics.RenderBroadphaseBBs", &s_bDisplayDebugBroadphaseBBs,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}
