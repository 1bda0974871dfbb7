#pragma once
// The game menus in a running level: the game brought up as the program brings it up, a level
// started, and recording pages of the hashes the menus open, written with the menu writer and read
// by the layout reader. Console lines run through the console and give back what they printed.
#include <string>
#include <vector>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

class Vand_MenusTest : public Vand_Game_CoreTest
{
protected:
	typedef Tool_GUIMenuWriter W;
	typedef Kelvo_GUIMenu_System GUI;

	// A level of the name (its file "envs\NAME.wii"), started.
	explicit Vand_MenusTest(const char* szLevel = "Menus");
	~Vand_MenusTest() override;

	// A page of the hash with the children; an image object at a place; a text element.
	static W::Object Page(u32 uHash, std::vector<W::Object> axChildren = {});
	static W::Object Image(u32 uHash, f32 fX = 0.0f, f32 fY = 0.0f);
	static W::Object Text(u32 uHash);
	// Writes the pages into one layout file of the disc and reads it; true when nothing was logged.
	bool Load(const std::string& xFile, std::vector<W::Object> axPages);
	static bool Active(u32 uPageID) { return GUI::IsMenuPageHashActive(uPageID); }
	// Runs a console line; what it printed.
	static std::vector<std::string> Run(const std::string& xLine);
	// The text element's direct text (narrow), or "" when it has none.
	static std::string TextOf(u32 uPageID, u32 uElementID);
	static u32 TextIDOf(u32 uPageID, u32 uElementID);

	f32 m_fSavedFrameTime;
};
