#pragma once
// The base of every interactive menu object (type codes 2000 to 3999): a menu object that can take
// the cursor. It adds a selectable flag, a focus flag, a display state, four navigation exits to other
// widgets, one handler per notification kind, the default answer to the menu input (navigation,
// select and the action buttons, each clicking the widget itself) and the widget part of the layout
// record that every widget kind reads before its own fields. Children of a widget are drawn in the
// widget states their object flags name.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"

class Kelvo_GUIMenu_CommandManager;
class Kelvo_GUIMenu_ConsoleVar;
class Kelvo_GUIMenu_Menu_Page;

// A widget's display state: one of these bits at a time. The same bits in a child's object flags
// say in which of its widget's states the child is drawn.
enum Kelvo_GUIMenu_Widget_State : u32
{
	KELVO_GUIMENU_WIDGET_STATE_DISABLED = 1,
	KELVO_GUIMENU_WIDGET_STATE_DEFAULT = 2,
	KELVO_GUIMENU_WIDGET_STATE_CLICKED = 4,
	KELVO_GUIMENU_WIDGET_STATE_ROLL_ON = 8,
	KELVO_GUIMENU_WIDGET_STATE_ROLL_OFF = 16,
	KELVO_GUIMENU_WIDGET_STATE_HILIGHTED = 32,
	KELVO_GUIMENU_WIDGET_STATE_EDITING = 1024,
};

enum Kelvo_GUIMenu_Navigation_Exit : u32
{
	KELVO_GUIMENU_UI_NAV_EXIT_LEFT = 0,
	KELVO_GUIMENU_UI_NAV_EXIT_RIGHT = 1,
	KELVO_GUIMENU_UI_NAV_EXIT_UP = 2,
	KELVO_GUIMENU_UI_NAV_EXIT_DOWN = 3,
	KELVO_GUIMENU_UI_NAV_EXIT_MAX = 4,
};

class Kelvo_GUIMenu_Widget_Base : public Kelvo_GUIMenu_Root
{
public:
	// Object flags: report the value to the game as the page closes, and as it changes.
	static constexpr u32 FLAG_REPORT_ON_DEINIT = 0x40;
	static constexpr u32 FLAG_REPORT_CHANGES = 0x80;
	// A navigation chain ends at this many widgets.
	static constexpr u32 MAX_NAV_CHAIN = 64;
	static constexpr f32 DEFAULT_INITIAL_REPEAT_DELAY = 0.5f;
	static constexpr f32 DEFAULT_SECONDARY_REPEAT_DELAY = 0.2f;

	Kelvo_GUIMenu_Widget_Base() = default;
	~Kelvo_GUIMenu_Widget_Base() override = default;

	// Nothing while hidden; otherwise each child drawn in the current state, with the state added to
	// the flags, and the display flushed after each.
	void Render(u32 uStateMask) override;
	// The menu object's update, then ROLL_ON becomes HILIGHTED and ROLL_OFF DEFAULT.
	void Update(f32 fDeltaTime) override;
	// The menu object's copy and the can-be-selectable flag (not the exits).
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	// Navigation, then select (data 16) or the highest action button (bits 5 to 13) clicks the widget.
	u32 ProcessInputActivity(u32 uInput) override;
	// By the action's low 16 bits; click, roll-in and roll-out handlers do not run while disabled,
	// but the focus flag follows roll-in and roll-out.
	u32 HandleMessage(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	void RecurseCalcWorldPosOnChildren() override;
	// Flag 512 and the selectable flag (hidden: not selectable).
	void SetHiddenByConditionVar(bool bHidden) override;
	// The menu object's part and the widget part (version, four exits, from version 1 the selectable
	// byte). False when either was not read whole; a widget part of a later version leaves the rest
	// of it unread, as the kind's fields then follow.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// Handled here when addressed to the widget or to everyone, else offered to the children.
	u32 Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;

	// Posts init to the child widgets and sets the state to DEFAULT; 0.
	virtual u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg);
	virtual u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) = 0;
	virtual u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual u32 OnEnable(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual void SetupDefaultElements() = 0;

	// The exit's target, passing over widgets that cannot be selected in the same direction; 0 for
	// none, or when the chain loops. A target no loaded page holds is answered as it is.
	u32 GetNavExitID(u32 uExit) const;
	u32 GetNavExitID_Internal(u32 uExit, u32* puVisited, u32 uDepth) const;
	// The first of up, down, left, right pressed: posts roll-in to its target and roll-out to this
	// widget, and plays the navigate cue (or the blocked cue without a target). The bit, or 0.
	u32 ProcessNavigationInput(u32 uInput);
	// The exits that lead somewhere.
	u32 CountNavExits() const;
	bool IsSelectable() const { return m_bSelectable && m_bCanBeSelectable; }
	u32 GetState() const { return m_uCurrentState; }
	void SetState(u32 uState) { m_uCurrentState = uState; }

	// A colour as 0xRRGGBBAA, each channel times 255 rounded half away from zero.
	static u32 PackColourRGBA(const Kelvo_RGBA& rxColour);
	// Rounded half away from zero.
	static s32 RoundHalfAway(f32 fValue);
	// A value reported in a notification's data word: rounded half away from zero, computed wide (a
	// negative value wraps as a signed word would).
	static u32 ReportWord(f64 dValue);

	bool m_bSelectable = true;
	bool m_bCanBeSelectable = true;
	bool m_bCursorOver = false; // kept for a pointer; nothing reads it
	bool m_bIsFocusedObject = false;
	u32 m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_DEFAULT;
	u32 m_auHashNavID[KELVO_GUIMENU_UI_NAV_EXIT_MAX] = {};

protected:
	// Draws an arrow in the flash colour while its countdown runs; the colour goes back as it was
	// (through its packed form) when the guard ends. Nothing without an arrow.
	class FlashGuard
	{
	public:
		FlashGuard(Kelvo_GUIMenu_Root* pxArrow, f32 fCountdown, const Kelvo_RGBA& rxFlash);
		~FlashGuard();
		FlashGuard(const FlashGuard&) = delete;
		FlashGuard& operator=(const FlashGuard&) = delete;

	private:
		Kelvo_GUIMenu_Root* m_pxArrow;
		u32 m_uSaved = 0;
	};

	// The stock roll and enable handlers most kinds use.
	u32 StockRollIn();
	u32 StockRollOut();
	u32 StockEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg);
	// ROLL_OFF becomes DEFAULT, CLICKED and ROLL_ON HILIGHTED.
	void SettleState();
	// A notification from this widget (its type code as the sender's) to the id.
	void Post(u32 uToID, u32 uAction, u32 uData) const;
	// One frame of the held-input auto-repeat: fires at once, after the initial delay, then every
	// secondary delay. The elapsed time is the previous update's.
	static bool AutoRepeat(bool bHeld, f32 fElapsed, u32& ruPhase, f32& rfCurrentDelay, f32 fInitialDelay,
						   f32 fSecondaryDelay);
	// Writes the value to the bound variable by its type: an integer variable the value truncated
	// toward zero, computed wide and kept within the variable's limits; a float variable the value;
	// nothing for another type or a name no variable has.
	static void WriteVarByType(const Kelvo_GUIMenu_ConsoleVar& rxVar, f64 dValue);
	// The lists' shared steps. The first entry a window of uDisplayed entries shows: the selection once
	// it has passed the first window, but never fewer than uDisplayed at the end.
	static u32 ListWindowStart(u32 uSelection, u32 uCount, u32 uDisplayed);
	// A list's click: with FLAG_REPORT_CHANGES and select, the selection reported to the game as a
	// change of the list type given and the navigate cue; then the commands of the action, with the
	// selection as their argument.
	void ListClicked(u32 uAction, u32 uSelection, u32 uListType, const Kelvo_GUIMenu_CommandManager& rxCommands) const;
	// The load-log line of a widget record that stops.
	void LogRecordFault(Kelvo_Chunk_Stream& rxStream, const char* szReason) const;
	// The end of a kind's fields: false (with a load-log line naming the kind) when they were cut short.
	bool CheckRecord(Kelvo_Chunk_Stream& rxStream, const char* szKind) const;
	// A direct child of the id and type code (any type for 0), or null.
	Kelvo_GUIMenu_Root* FindDirectChild(u32 uID, u32 uType) const;
	s32 IndexOfChild(const Kelvo_GUIMenu_Root* pxChild) const;
	// The nearest page above the widget, or null; the same page only when it is listed.
	Kelvo_GUIMenu_Menu_Page* OwnerPage() const;
	Kelvo_GUIMenu_Menu_Page* LoadedPage() const;
};
