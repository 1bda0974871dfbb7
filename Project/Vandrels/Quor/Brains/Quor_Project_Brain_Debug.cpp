// The game brain's console variables and its debug drawing: texts over the characters naming each
// one's brain owner and what its top behaviour is doing.
#include <cstdio>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Text.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

bool Quor_Project_Brain::s_bRenderAIGuids = false;
bool Quor_Project_Brain::s_bRenderAIBehaviourStates = false;
bool Quor_Project_Brain::s_bRenderAIPathLines = false;

namespace
{
// The AI's own text colour, opaque white.
const Kelvo_RGBA dbg_xDebugInfoColour(255 / 255.0f, 255 / 255.0f, 255 / 255.0f, 255 / 255.0f);

constexpr u32 kuLocalPlayerGuid = 1000;
constexpr f32 kfMaxDrawDistanceSquared = 4000.0f; // about 63.2 m
// The lines under a character's first text are placed by line feeds, one line of print each: a text's
// size shrinks with its distance just as a drop in metres does, and one line of print stands taller
// than 0.2 m of the world at every distance, so drops in metres wrote the lines over each other. The
// behaviour lines take the first two lines; the GUID comes below them.
constexpr const char* kszStateLine = "\nState: %s";
constexpr const char* kszGuidBelowStates = "\n\n%u";

void DrawText(const char* szText, const Kelvo_Vector_3& xPosition)
{
	Vand_DebugInfo_Text::Create(szText, xPosition, dbg_xDebugInfoColour, 0.0f, 0);
}

// The first local player has no place of its own: the character it controls stands in for it, and
// without one every character is near enough.
const Kelvo_Vector_3* GetReferencePosition()
{
	const Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayerControlledBy(kuLocalPlayerGuid);
	return pxPlayer ? &pxPlayer->GetPosition() : nullptr;
}

// The character whose texts are drawn, at the place of its brain's actor; null when it gets none.
const Vand_ServerEntity_Actor* GetDrawnActor(const Vand_ServerEntity_Actor& rxActor, const Kelvo_Vector_3* pxReference)
{
	if (!(rxActor.m_fHealth > 0.0f) || !rxActor.IsActive() || !rxActor.m_pxBrain)
		return nullptr;
	const Vand_ServerEntity_Actor* pxBrainActor =
		rxActor.m_pxBrain->m_pxMyServerActor ? rxActor.m_pxBrain->m_pxMyServerActor : &rxActor;
	if (pxReference && (pxBrainActor->GetPosition() - *pxReference).MagnitudeSquared() > kfMaxDrawDistanceSquared)
		return nullptr;
	return pxBrainActor;
}

void DrawGuid(const Quor_Project_Brain& rxBrain, const Kelvo_Vector_3& xPosition)
{
	char szText[16];
	std::snprintf(szText, sizeof(szText), Quor_Project_Brain::s_bRenderAIBehaviourStates ? kszGuidBelowStates : "%u",
				  rxBrain.GetOwnerGuid());
	DrawText(szText, xPosition);
}

// A framework manager on top is no game behaviour and has no texts of its own: it shows the base
// texts.
void DrawBehaviourState(const Quor_Project_Brain& rxBrain, const Kelvo_Vector_3& xPosition)
{
	const Quor_Behaviour* pxTop = rxBrain.m_pxFirstBehaviour;
	if (!pxTop)
		return;
	if (pxTop->GetType() == Quor_Behaviour::TYPE_GAMESCENE)
	{
		DrawText("Manager: Gamescene", xPosition);
		return;
	}
	const auto* pxGameTop = dynamic_cast<const Quor_Project_Behaviour*>(pxTop);
	char szText[33]; // 32 of text and the line feed
	std::snprintf(szText, sizeof(szText), "Manager: %s", pxGameTop ? pxGameTop->GetDebugTypeName() : "N/A");
	DrawText(szText, xPosition);
	std::snprintf(szText, sizeof(szText), kszStateLine, pxGameTop ? pxGameTop->GetDebugState() : "N/A");
	DrawText(szText, xPosition);
}

template <class Draw> void ForEachDrawnActor(Draw&& fnDraw)
{
	const Kelvo_Vector_3* pxReference = GetReferencePosition();
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
		if (const Vand_ServerEntity_Actor* pxActor = GetDrawnActor(*xIt.GetCurrent(), pxReference))
			fnDraw(*xIt.GetCurrent()->m_pxBrain, pxActor->GetPosition());
}
} // namespace

void Quor_Project_Brain::AddConsoleCommands()
{
	typedef Kelvo_CommandConsole Console;
	typedef Quor_Project_Tactical_System Tactical;
	Console::AddVar(u"AI.Render Actor Guids", &s_bRenderAIGuids, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"AI.Render AI Behaviour States", &s_bRenderAIBehaviourStates, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"AI.Render AI Path Lines", &s_bRenderAIPathLines, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"AI.Ladder Node Radius", &Tactical::s_fLadderPositionThreshold, 0.1f, 1.0f,
					Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"AI.Jump Node Radius", &Tactical::s_fJumpPositionThreshold, 0.1f, 1.0f, Console::REMOVE_AT_SHUTDOWN,
					0);
	Console::AddVar(u"AI.Switch Target Check Frequencey", &Tactical::s_fSwitchTargetTime, 0.5f, 10.0f,
					Console::REMOVE_AT_SHUTDOWN, 0);
}

void Quor_Project_Brain::RenderDebugInfo()
{
	Vand_DebugInfo_System::s_bAIRenderingEnabled = s_bRenderAIGuids || s_bRenderAIBehaviourStates;
	if (s_bRenderAIGuids)
		ForEachDrawnActor(DrawGuid);
	if (s_bRenderAIBehaviourStates)
		ForEachDrawnActor(DrawBehaviourState);
}
