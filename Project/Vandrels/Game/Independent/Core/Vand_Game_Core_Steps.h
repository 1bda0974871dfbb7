#pragma once
// The parts of the running level's sequences that live in their own files: the loading of the level
// behind the loading page, the local players, the cameras, and the frame's step table.
#include "Kelvo/Independent/Core/Kelvo_Core.h"

namespace Vand_Game_Core_Steps
{
// The load page chosen by game type is opened, the level file is read on the loading thread while the
// main thread draws loading frames (each reported as "LoadingFrame"), and the page is closed and
// destroyed.
void LoadLevelBehindLoadPage();
// Every engine camera back to its defaults at the origin, looking along +Z; camera 0 current.
void ResetCameras();
// One player in the wings and bowling mini-games, else the settings' number: GUID 1000 + i, local
// index i, each telling the server it has connected.
void CreateLocalPlayers();
// Every local player deleted; the list's deferred removals run after the walk.
void DestroyLocalPlayers();
// The game's entity classes register their console variables, each reported as it runs.
void AddEntityConsoleCommands();
// Carries out the pending drop-in or drop-out; nothing is pending afterwards.
void ProcessPlayerChange();
const Kelvo_Core::StepTable& FrameSteps();
// The in-game render pass: cameras, the environment's update, the frame with its world, debug and
// interface passes, and the entity statistics.
const Kelvo_Core::StepTable& RenderSteps();
} // namespace Vand_Game_Core_Steps
