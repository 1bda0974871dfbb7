#pragma once
// The debug-information overlay: game code anywhere asks it to show a line, a box or a text in the
// world for a while, for one frame or for good. Entries with an ID live in a tree keyed by it, so that
// a caller can refresh one entry every frame instead of stacking copies; the others in a list, newest
// first. Nothing is recorded unless the overlay is switched on ("Rendering.Vand_DebugInfo_System"),
// except texts while the AI's behaviour-state display is on. The level start and end start and stop
// it, the in-game frame updates it, the render pass draws it at the end of the world pass. Main
// thread only.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo.h"

class Vand_DebugInfo_System
{
public:
	// Registers the console variable (gone at the next reset) and deletes every entry.
	static void Initialise();
	static void Shutdown();
	// Every entry's time and fade; entries whose time has run out delete themselves.
	static void Update();
	// Every entry drawn, while the overlay or the AI display is on.
	static void Render();

	// The entry with the ID; null when none.
	static Vand_DebugInfo* Find(u32 uID);
	// Files a new entry: in the tree under its ID, or at the list's front without one. False (and the
	// caller deletes it) when the tree is being walked or has no room.
	static bool Add(Vand_DebugInfo* pxInfo);
	// Takes an entry being deleted out of its container.
	static void Remove(Vand_DebugInfo* pxInfo);
	static u32 GetNumEntries();

	static Kelvo_TemplateHashTree<Vand_DebugInfo*> s_xHashedInfoTree;
	static Kelvo_List<Vand_DebugInfo> s_xUnhashedInfoList;
	static bool s_bRenderingEnabled;   // "Rendering.Vand_DebugInfo_System"
	static bool s_bAIRenderingEnabled; // set by the AI brains' debug drawing while their display is on

private:
	static void DeleteAll();
};
