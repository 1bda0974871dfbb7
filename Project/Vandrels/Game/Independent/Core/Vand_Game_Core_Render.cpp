// The in-game render pass: how many cameras there are and which modules each sees, then one fixed
// list of passes between the frame's begin and end, starting from one fixed render state.
#include <algorithm>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugMessageTrigger_Messages.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugWaypointTrigger_Messages.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Rendering/Vand_SortedRender.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
constexpr u32 kuEntityStatsX = 3, kuUpdatingY = 40;
constexpr u32 kuEntityStatsColour = 0xFFFFFFFF;

// During a cutscene with the camera: one full-screen camera. Otherwise one (a mini-game) or one per
// local player; each active player character places its camera, then the modules are culled for it.
// With one camera only the first active character places it.
void Cameras()
{
	if (Kelvo_Render::s_bCutsceneHasCameraControl)
	{
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetViewingArea(1.0f, 1.0f, 0.0f, 0.0f);
		Kelvo_Camera::SetEntityToIgnore(0);
		Kelvo_Module_System::Update(nullptr, nullptr);
		return;
	}
	const s32 iCameras = Vand_Settings::IsMiniGame() ? 1 : s32(Vand_Settings::s_uNumberOfLocalPlayers);
	Kelvo_Camera::SetNumberOfCameras(iCameras);
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ClientEntity_Player* pxPlayer = xIt.GetCurrent();
		if (!pxPlayer->IsActive())
			continue;
		pxPlayer->UpdateCamera();
		Kelvo_Module_System::Update(nullptr, nullptr);
		if (iCameras == 1)
			break;
	}
}

void StartingRenderState() { Kelvo_Render::CurrentStates.SetStartingStates(); }

void LocalPlayers()
{
	for (Kelvo_Hashed_List_It<Vand_Player> xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->Render();
}

void DebugMessageTriggers() { Kelvo_DebugMessageTrigger_Messages::Render(0); }
void DebugWaypointTriggers() { Kelvo_DebugWaypointTrigger_Messages::Render(0); }

// Added after the frame ended: the lines show with the next frame's debug text. Rows 40 and 41 lie
// below a screen of fewer than 42 text rows (480 lines hold 34), so there the two lines move up to the
// screen's last two whole rows.
void EntityStats()
{
	if (!Vand_Game_Core::g_bShowEntityStats)
		return;
	const u32 uRows = u32(std::max(Kelvo_Viewport::Height, 0)) / u32(Kelvo_DebugText::kfCharHeight);
	const u32 uUpdatingY = uRows >= kuUpdatingY + 2 ? kuUpdatingY : (uRows >= 2 ? uRows - 2 : 0);
	Kelvo_DebugText::AddTextBlock(kuEntityStatsX, uUpdatingY, kuEntityStatsColour, 0, "Updating Entities: %d",
								  Kelvo_Entity_System::GetNumEntitiesUpdating());
	Kelvo_DebugText::AddTextBlock(kuEntityStatsX, uUpdatingY + 1, kuEntityStatsColour, 0, "Renderable Entities: %d",
								  Kelvo_Entity_System::GetNumRenderableEntities());
}

const Kelvo_Core::Step s_axRender[] = {
	{"Cameras", Cameras},
	{"Kelvo_Environment_System::Update", Kelvo_Environment_System::Update},
	{"Kelvo_Render::BeginFrame", Kelvo_Render::BeginFrame},
	{"StartingRenderState", StartingRenderState},
	{"Vand_SortedRender::BeginFrame", Vand_SortedRender::BeginFrame},
	{"Vand_SpecialFX::BeginGeometryLineRendering", Vand_SpecialFX::BeginGeometryLineRendering},
	{"Kelvo_Module_System::Render", Kelvo_Module_System::Render},
	{"Kelvo_SpecialFX_System::RenderDecals", Kelvo_SpecialFX_System::RenderDecals},
	{"Vand_SortedRender::RenderEntities", Vand_SortedRender::RenderEntities},
	{"Kelvo_SpecialFX_System::RenderProjectEffects", Kelvo_SpecialFX_System::RenderProjectEffects},
	{"Vand_SortedRender::RenderTranslucentEntitiesEarly", Vand_SortedRender::RenderTranslucentEntitiesEarly},
	{"Vand_SpecialFX::RenderLines", Vand_SpecialFX::RenderLines},
	{"Vand_SortedRender::RenderTranslucentEntitiesLate", Vand_SortedRender::RenderTranslucentEntitiesLate},
	{"LocalPlayers", LocalPlayers},
	{"Kelvo_Physics_System::DebuggingRender", Kelvo_Physics_System::DebuggingRender},
	{"Quor_Project_Brain::RenderDebugInfo", Quor_Project_Brain::RenderDebugInfo},
	{"Vand_DebugInfo_System::Render", Vand_DebugInfo_System::Render},
	{"Kelvo_SpecialFX_System::Render", Kelvo_SpecialFX_System::Render},
	{"Kelvo_SpecialFX_System::Render2DEffects", Kelvo_SpecialFX_System::Render2DEffects},
	{"Vand_ClientEntity_DestructibleObject::RenderHealthBars", Vand_ClientEntity_DestructibleObject::RenderHealthBars},
	{"Vand_HUD_System::Render", Vand_HUD_System::Render},
	{"Kelvo_GUIMenu_System::Render", Kelvo_GUIMenu_System::Render},
	{"Kelvo_DebugMessageTrigger_Messages::Render", DebugMessageTriggers},
	{"Kelvo_DebugWaypointTrigger_Messages::Render", DebugWaypointTriggers},
	{"Kelvo_CommandConsole::Render", Kelvo_CommandConsole::Render},
	{"Vand_SortedRender::EndFrame", Vand_SortedRender::EndFrame},
	{"Kelvo_Render::EndFrame", Kelvo_Render::EndFrame},
	{"EntityStats", EntityStats},
};
} // namespace

const Kelvo_Core::StepTable& Vand_Game_Core_Steps::RenderSteps()
{
	static const Kelvo_Core::StepTable s_xTable(s_axRender);
	return s_xTable;
}
