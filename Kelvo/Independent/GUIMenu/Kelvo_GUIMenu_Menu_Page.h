#pragma once
// A menu page: the root of a menu tree (a screen, an overlay, a loading page, a HUD panel). It owns
// its elements and widgets, keeps the widget that has the cursor, runs its opening and closing
// transitions (timed by its animators, at most 1 s each), takes the menu input while it has the
// focus (the back input goes back to the page it was opened from), and executes a console command
// as it opens and as it closes. The menu system lists, opens, focuses, updates and draws pages.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleCmd.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Dims.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"

class Kelvo_GUIMenu_Widget_Button;

class Kelvo_GUIMenu_Menu_Page : public Kelvo_GUIMenu_Root
{
public:
	// Page flags.
	static constexpr u32 PAGE_FLAG_BACK_STOP = 1;
	static constexpr u32 PAGE_FLAG_CAN_BACK_OUT = 2;
	static constexpr u32 PAGE_FLAG_CLOSE_ON_BACK = 4;
	static constexpr u32 PAGE_FLAG_CENTRE = 8;
	static constexpr u32 PAGE_FLAG_DATA_PAGE = 16;
	static constexpr u32 PAGE_FLAG_FULL_SCREEN = 32;
	static constexpr u32 DEFAULT_PAGE_FLAGS = 7;
	// Transition states (also the animators' state bits).
	static constexpr u32 STATE_IDLE = 0;
	static constexpr u32 STATE_OPENING = 0x800;
	static constexpr u32 STATE_CLOSING = 0x1000;
	static constexpr u32 STATE_OPEN = 0x2000;
	static constexpr f32 MAX_TRANSITION_TIME = 1.0f;
	// Elements directly on a page are drawn in every widget state.
	static constexpr u32 ELEMENT_STATE_MASK = 0x43F;
	static constexpr u32 HIGHEST_VERSION = 5;

	Kelvo_GUIMenu_Menu_Page();
	// The page leaves the menu system's tables as it goes (a page nested in another's tree is deleted
	// with its parent).
	~Kelvo_GUIMenu_Menu_Page() override;

	void Render(u32 uStateMask) override;
	void Update(f32 fDeltaTime) override;
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	u32 HandleMessage(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	void RecurseCalcWorldPosOnChildren() override;
	// The page record after the object header (uVersion is the page's version); the page is listed
	// by the menu system at its end, which may delete it in favour of a listed page of its name.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// As the base, but each line of the page's own is the hash of its path.
	void OutputGUIMenuIDInfo(const Kelvo_String& rxLogFile) override;
	u32 Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// Sets the child's local position to itself, which places it and its subtree.
	bool AddToThisContainer(Kelvo_GUIMenu_Root* pxChild) override;

	virtual bool IsWidgetOnMenu(u32 uID) const { return FindWidget(uID) != nullptr; }
	virtual Kelvo_GUIMenu_Dims GetDims() const { return m_xDims; }
	virtual void SetDims(f32 fWidth, f32 fHeight) { m_xDims = Kelvo_GUIMenu_Dims{fWidth, fHeight}; }
	virtual void SetDims(const Kelvo_GUIMenu_Dims& rxDims) { m_xDims = rxDims; }
	virtual void SetDims(const Kelvo_GUIMenu_Dims* pxDims) { m_xDims = *pxDims; }
	virtual Kelvo_Bounding_Rectangle GetBoundingRectangle();
	virtual void SetupDefaultElements() {}
	virtual u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg);
	virtual u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg);
	virtual u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg);
	virtual u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnEnable(const Kelvo_Message_GUIMenu_Notify*) { return 0; }

	// The widget to give the cursor: among the selectable widgets directly on the page, the first,
	// or the button with the most navigation exits.
	Kelvo_GUIMenu_Root* FindBestWidget() const;
	// A direct child with the id (any kind), or a widget with it in a child's subtree.
	Kelvo_GUIMenu_Root* FindWidget(u32 uID) const;
	// Takes the id as the next opening's start-up widget when the page's tree holds it.
	bool SetStartupOverrideWidgetID(u32 uID);
	u32 GetMenuPageFlags() const { return m_uMenuPageFlags; }
	// Seconds since the page finished opening; 0 in any other state.
	f32 GetTimeActive() const { return m_uState == STATE_OPEN ? m_fStateTimer : 0.0f; }
	bool CanBackOutOfThisMenu() const { return (m_uMenuPageFlags & PAGE_FLAG_CAN_BACK_OUT) != 0; }
	void SetBackButton(Kelvo_GUIMenu_Widget_Button* pxButton) { m_pxBackButton = pxButton; }
	void ClearBackButton(Kelvo_GUIMenu_Widget_Button*) { m_pxBackButton = nullptr; }
	// Raw: the stored hash. Otherwise the page to go back to, walking past pages without the back
	// stop (which forget where they came from); a walk that meets a page again stops at it.
	u32 GetBackMenuHash(bool bRaw);
	void SetBackMenuHash(u32 uHash) { m_uHashBackMenuID = uHash; }

	Kelvo_GUIMenu_Root* m_pxActiveWidget = nullptr;
	u32 m_uHashActiveWidget = 0;
	u32 m_uHashStartupWidget = 0;
	u32 m_uStartupWidgetOverride = 0;
	Kelvo_GUIMenu_Widget_Button* m_pxBackButton = nullptr;
	u32 m_uHashBackMenuID = 0;
	u32 m_uMenuPageFlags = DEFAULT_PAGE_FLAGS;
	Kelvo_GUIMenu_Dims m_xDims;
	Kelvo_GUIMenu_ConsoleCmd m_xOnInitCommand;
	Kelvo_GUIMenu_ConsoleCmd m_xOnDeInitCommand;
	u32 m_uState = STATE_IDLE;
	f32 m_fStateTimer = 0.0f;
	u32 m_uRefCount = 0;

private:
	bool ReadPageRecord(Kelvo_Chunk_Stream& rxStream, u32 uVersion);
	void PostToChildren(u32 uAction) const;
	void RollInActiveWidget() const;
	void PickStartupWidget();
	u32 HandleBack(u32 uResult);
};
