#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"

VAND_GAMESTATE_ID Vand_Core::s_eGameState = VAND_GAMESTATE_VOID;
VAND_GAMESTATE_ID Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
bool Vand_Core::s_bReadyToQuit = false;
bool Vand_Core::s_bStartedFromDevMenu = false;

// The language first, before any text is loaded; then the game's chunk parser. The message-delivery,
// teleport and attraction callbacks, the static-message filter and the physics hooks arrive with the
// systems they serve, as does the loading of the common data.
void Vand_Core::EarlyInitialise()
{
	Kelvo_LocalisedText::Initialise(Platform_GetLanguage());
	SetProjectSpecificChunkParser(Vand_ChunkLoading_System::ParseChunk);
}

// The game's collision-extents lookup first; the other physics hooks, load-and-save and the common
// data arrive with the systems they serve.
void Vand_Core::LateInitialise()
{
	Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
}
void Vand_Core::Shutdown() {}

void Vand_Core::RequestState(VAND_GAMESTATE_ID eState) { s_ePendingGameState = eState; }

// Leaving and entering states does work only for the in-game state and the development front end,
// which come with the game's flow; the other states need nothing.
void Vand_Core::CheckForStateChange()
{
	if (s_ePendingGameState == s_eGameState)
		return;
	s_eGameState = s_ePendingGameState;
}

bool Vand_Core::MainLoop()
{
	CheckForStateChange();
	switch (s_eGameState)
	{
	case VAND_GAMESTATE_VOID:
		s_ePendingGameState = VAND_GAMESTATE_FRONT_END_DEVELOPMENT;
		break;
	case VAND_GAMESTATE_SHUTTING_DOWN:
		s_bReadyToQuit = true;
		break;
	default:
		break;
	}
	Kelvo_Timers::HandlePrimaryTimer();
	return !s_bReadyToQuit;
}
