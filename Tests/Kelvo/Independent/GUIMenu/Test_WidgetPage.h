#pragma once
// A fixture for widgets on pages read from layout files, driven frame by frame with a fixed frame
// time: the console with a test command ("Test.Hit", logged) and variables, the menus with the game's
// notifications logged, the cues played by number, and helpers to load a page of objects written by
// the menu writer, open it, run frames and give it input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
typedef Tool_GUIMenuWriter W;
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_GUIMenu_Menu_Page Page;
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_Widget_Base Widget;
typedef Kelvo_GUIMenu_Widget_Button Button;

constexpr u32 kuCueBase = 0xC0E0;
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
constexpr f32 kfFrame = 0.1f;

u32 Hash(const char* szName) { return Kelvo_GetHashID(szName); }

// A widget object of the layout: its name hashes to its id; exits by name (left, right, up, down).
inline W::Object Make(u32 uType, u32 uVersion, const char* szName, std::vector<const char*> aszExits = {})
{
	W::Object xObject;
	xObject.m_uType = uType;
	xObject.m_uVersion = uVersion;
	xObject.m_xBase.m_xName = szName;
	xObject.m_xBase.m_uHashID = Hash(szName);
	for (size_t i = 0; i < aszExits.size() && i < 4; ++i)
		xObject.m_xWidget.m_auExits[i] = aszExits[i] && *aszExits[i] ? Hash(aszExits[i]) : 0;
	return xObject;
}

inline W::Object ImageObject(const char* szName, f32 fX, f32 fY, f32 fWidth, f32 fHeight)
{
	W::Object xObject;
	xObject.m_uType = 1001;
	xObject.m_uVersion = 0;
	xObject.m_xBase.m_xName = szName;
	xObject.m_xBase.m_uHashID = Hash(szName);
	xObject.m_xBase.m_uFlags = 0x43F;
	xObject.m_xBase.m_afPosition[0] = fX;
	xObject.m_xBase.m_afPosition[1] = fY;
	xObject.m_fWidth = fWidth;
	xObject.m_fHeight = fHeight;
	return xObject;
}

std::vector<Notify>& GameLog()
{
	static std::vector<Notify> s_axLog;
	return s_axLog;
}
void ToGame(const Notify* pxNotify) { GameLog().push_back(*pxNotify); }

std::vector<std::string>& CommandLog()
{
	static std::vector<std::string> s_axLog;
	return s_axLog;
}
bool TestHit(const char* szArgs, bool, bool)
{
	CommandLog().push_back(szArgs ? szArgs : "");
	return true;
}

class Test_WidgetPage : public ::testing::Test
{
protected:
	Test_WidgetPage()
	{
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_CommandConsole::LateInitialise();
		Kelvo_CommandConsole::AddCmd(u"Test.Hit", TestHit, kRemove, 0);
		Kelvo_CommandConsole::AddVar(u"Test.Int", &m_iInt, -1000, 1000, kRemove, 0);
		Kelvo_CommandConsole::AddVar(u"Test.Float", &m_fFloat, 0.0f, 200.0f, kRemove, 0);
		Kelvo_CommandConsole::AddVar(u"Test.Bool", &m_bBool, kRemove, 0);
		GUI::Initialise();
		GUI::RegisterExternalMessageCallback(ToGame);
		for (u32 i = 0; i < KELVO_GUIMENU_AUDIO_NUM_TYPES; ++i)
		{
			Kelvo_GUIMenu_Audio::s_uSoundEventHash[i] = kuCueBase + i;
			m_xSounds.m_xEvents[kuCueBase + i] = false;
		}
		Kelvo_Timers::s_fFrameTime = kfFrame;
		GameLog().clear();
		CommandLog().clear();
	}
	~Test_WidgetPage() override
	{
		GUI::Shutdown();
		Kelvo_GUIMenu_Audio::Initialise();
		Kelvo_CommandConsole::Shutdown();
		Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime;
	}

	// The page "P" of the children, read from a layout file.
	Page* Load(std::vector<W::Object> axChildren, const char* szPage = "P")
	{
		W::Object xPage;
		xPage.m_xBase.m_xName = szPage;
		xPage.m_xBase.m_uHashID = Hash(szPage);
		xPage.m_axChildren = std::move(axChildren);
		Tool_ChunkWriter xFile;
		W::WriteMenuPage(xFile, xPage);
		m_uLogged = m_xDisc.LoadLog().size();
		m_xDisc.LoadChunkFile(std::string(szPage) + ".guiBE", xFile.Terminator().Data());
		return GUI::FindMenuPageByID(Hash(szPage));
	}
	// Opens the page and runs frames until its widgets have had their init.
	void Open(const char* szPage = "P", bool bFocus = true)
	{
		ASSERT_TRUE(GUI::OpenMenuPage(Hash(szPage), bFocus, false));
		Frames(3);
		m_xSounds.m_axPlayed.clear();
		GameLog().clear();
	}
	static void Frames(u32 uCount)
	{
		for (u32 i = 0; i < uCount; ++i)
			GUI::Update();
	}
	// One frame with the input given to the page before the menus update.
	static u32 Input(Page* pxPage, u32 uInput)
	{
		const u32 uResult = pxPage->ProcessInputActivity(uInput);
		GUI::Update();
		return uResult;
	}
	template <class Kind> static Kind* Find(const char* szName)
	{
		return dynamic_cast<Kind*>(GUI::FindRootObjectByID(Hash(szName)));
	}
	// The cues played since the last call, by number.
	std::vector<u32> Cues()
	{
		std::vector<u32> auCues;
		for (const auto& rxPlayed : m_xSounds.m_axPlayed)
			if (rxPlayed.m_uID >= kuCueBase && rxPlayed.m_uID < kuCueBase + KELVO_GUIMENU_AUDIO_NUM_TYPES)
				auCues.push_back(rxPlayed.m_uID - kuCueBase);
		m_xSounds.m_axPlayed.clear();
		return auCues;
	}
	static void Post(u32 uTo, u32 uAction, u32 uType, u32 uData, u32 uFrom = Notify::OUTSIDE_MENUS)
	{
		Kelvo_GUIMenu_MessagePump::PostMessage(uTo, uFrom, uAction, uType, uData);
		GUI::Update();
	}
	std::string NewLog() const { return m_xDisc.LoadLog().substr(m_uLogged); }

	Test_Disc m_xDisc;
	Test_SoundRequests m_xSounds;
	int m_iInt = 0;
	f32 m_fFloat = 0.0f;
	bool m_bBool = false;
	size_t m_uLogged = 0;
	f32 m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
};
} // namespace
