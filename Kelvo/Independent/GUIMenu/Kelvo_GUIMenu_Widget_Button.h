#pragma once
// The button: activated by select (or clicking itself after a delay), it follows its hot link to a
// page or to another widget, runs the console commands bound to the button that clicked it, tells
// the game that it was clicked, and can close its page. It can stay hidden for a while after its
// page opens, and can be its page's back button.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_CommandManager.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Widget_Button : public Kelvo_GUIMenu_Widget_Base
{
public:
	// Button flags.
	static constexpr u32 BUTTON_FLAG_CLOSE_PAGE = 1;
	static constexpr u32 BUTTON_FLAG_AUTO_CLICK = 2;
	static constexpr u32 BUTTON_FLAG_NO_BACK = 4;
	static constexpr u32 BUTTON_FLAG_BACK_BUTTON = 8;
	static constexpr u32 HIGHEST_VERSION = 3;

	Kelvo_GUIMenu_Widget_Button();
	~Kelvo_GUIMenu_Widget_Button() override;

	// Hidden while its page has been open less than the minimum time; clicks itself once when
	// auto-clicking; passes the focus on when it cannot be selected while highlighted.
	void Update(f32 fDeltaTime) override;
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	// Select follows the hot link and tells the game (with object flag 0x80); every button runs its
	// own commands; the page closes when the link says so.
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	// Opens the linked page (or the page of the linked widget, on it) or moves the focus to a linked
	// widget of the same page. True when the button's page is to close.
	bool UseHotLink();
	u32 GetLinkToHash() const { return m_uHashLinkToObject; }

	u32 m_uButtonFlags = BUTTON_FLAG_CLOSE_PAGE;
	u32 m_uHashLinkToObject = 0;
	Kelvo_GUIMenu_CommandManager m_xCommandManager;
	f32 m_fMinTimeBeforeActive = 0.0f;
	f32 m_fTimeBeforeAutoclick = 0.0f;

private:
	// The activation shared by select and auto-click: the link, the game told, the commands for action.
	void Activate(u32 uAction);
	bool ClosesPage() const;
};
