/*
 * Brings the game up in a small level of its own, builds menu pages in memory for the tests and
 * reads back what the menus did with them. Page, Image and Text only fill in objects; nothing
 * reaches the menus until Load writes them as a layout file on the test disc and has it read. The
 * frame time is shared by the whole program, so the constructor keeps the old value and the
 * destructor puts it back.
 */
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

Vand_MenusTest::Vand_MenusTest(const char* szLevel) : m_fSavedFrameTime(Kelvo_Timers::s_fFrameTime)
{
	// The level file has to be on the disc before the level is started from it.
	WriteLevel(szLevel, {});
	StartLevel();
	// A quarter of a second is exact in binary, so countdowns in the tests land on exact values:
	// four updates make one second.
	Kelvo_Timers::s_fFrameTime = 0.25f;
}

Vand_MenusTest::~Vand_MenusTest() { Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime; }

Tool_GUIMenuWriter::Object Vand_MenusTest::Page(u32 uHash, std::vector<W::Object> axChildren)
{
	W::Object xPage;
	xPage.m_xBase.m_xName = "Page" + std::to_string(uHash);
	xPage.m_xBase.m_uHashID = uHash;
	xPage.m_axChildren = std::move(axChildren);
	return xPage;
}

Tool_GUIMenuWriter::Object Vand_MenusTest::Image(u32 uHash, f32 fX, f32 fY)
{
	W::Object xObject;
	xObject.m_uType = 1001;
	xObject.m_uVersion = 0;
	xObject.m_xBase.m_xName = "Image" + std::to_string(uHash);
	xObject.m_xBase.m_uHashID = uHash;
	xObject.m_xBase.m_uFlags = 0x43F;
	xObject.m_xBase.m_afPosition[0] = fX;
	xObject.m_xBase.m_afPosition[1] = fY;
	xObject.m_fWidth = xObject.m_fHeight = 4.0f;
	return xObject;
}

Tool_GUIMenuWriter::Object Vand_MenusTest::Text(u32 uHash)
{
	W::Object xObject;
	xObject.m_uType = 1002;
	xObject.m_uVersion = 7;
	xObject.m_xBase.m_xName = "Text" + std::to_string(uHash);
	xObject.m_xBase.m_uHashID = uHash;
	xObject.m_xBase.m_uFlags = 0x43F;
	xObject.m_fWidth = 100.0f;
	xObject.m_fHeight = 20.0f;
	return xObject;
}

bool Vand_MenusTest::Load(const std::string& xFile, std::vector<W::Object> axPages)
{
	Tool_ChunkWriter xWriter;
	for (const W::Object& rxPage : axPages)
		W::WriteMenuPage(xWriter, rxPage);
	return m_xDisc.LoadChunkFile(xFile, xWriter.Terminator().Data());
}

std::vector<std::string> Vand_MenusTest::Run(const std::string& xLine) { return Test_ConsoleRun(xLine); }

std::string Vand_MenusTest::TextOf(u32 uPageID, u32 uElementID)
{
	const Kelvo_GUIMenu_Element_Text* pxText = Vand_Menus::FindTextElement(uPageID, uElementID);
	// A missing page or element and an element without text all give "".
	return pxText && pxText->GetText() ? Test_Narrow(pxText->GetText()) : "";
}

u32 Vand_MenusTest::TextIDOf(u32 uPageID, u32 uElementID)
{
	const Kelvo_GUIMenu_Element_Text* pxText = Vand_Menus::FindTextElement(uPageID, uElementID);
	return pxText ? pxText->GetTextID() : 0;
}
