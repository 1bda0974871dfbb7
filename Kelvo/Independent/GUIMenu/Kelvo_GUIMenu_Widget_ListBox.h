#pragma once
// The list box: a vertical list of entries made from one entry template, refilled every frame by the
// console commands bound to the template's elements (the list holds as many entries as there are
// indices for which every bound command succeeds, up to the allowed count). Up and down, held, move
// the selection with auto-repeat; the window of displayed entries follows it. The selection is
// reported to the game and can be set by it; the action buttons run the list's commands with the
// selection as their argument.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_CommandManager.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Dims.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ListBoxEntry.h"

class Kelvo_GUIMenu_Widget_ListBox : public Kelvo_GUIMenu_Widget_Base
{
public:
	// The drawn offset eases at this many entries a second.
	static constexpr f32 EASE_ENTRIES_PER_SECOND = 7.0f;
	// A layout asking for more entries than this is refused.
	static constexpr u32 MAX_ALLOWED_ENTRIES = 1024;
	static constexpr u32 NAME_CHARS = 128;
	static constexpr u32 NO_SELECTION = 0xFFFFFFFFu;

	Kelvo_GUIMenu_Widget_ListBox();
	~Kelvo_GUIMenu_Widget_ListBox() override;

	// The list's own children, then the entries of the window, the selected one highlighted.
	void Render(u32 uStateMask) override;
	// Refills the entries, clamps the selection, places the window and eases the drawn offset.
	void Update(f32 fDeltaTime) override;
	// The layout and the template; not the repeat delays, the looping or the selection.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// The template is named after the list, with "_Entry".
	void SetName(const Kelvo_String& rxName) override;
	void SetName(const char* szName) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	bool HandleInputAutoRepeat(bool bHeld);

	f32 m_fElapsedTime = 0.0f;
	u32 m_uButtonRepeatPhase = 0;
	f32 m_fCurrentRepeatDelay = 0.0f;
	f32 m_fInitialRepeatDelay = DEFAULT_INITIAL_REPEAT_DELAY;
	f32 m_fSecondaryRepeatDelay = DEFAULT_SECONDARY_REPEAT_DELAY;
	Kelvo_GUIMenu_Widget_ListBoxEntry m_xEntryTemplate;
	Kelvo_GUIMenu_Widget_ListBoxEntry* m_pxEntries = nullptr; // owned, m_uMaxAllowedEntries of them
	u32 m_uEntryCount = 0;
	Kelvo_GUIMenu_Dims m_xDims;
	u32 m_uSelectedIndex = 0;
	f32 m_fDisplayListOffsetY = 0.0f;
	f32 m_fDisplayTargetOffsetY = 0.0f;
	f32 m_fMoveDir = 0.0f;
	u32 m_uMaxAllowedEntries = 0;
	u32 m_uMaxDisplayedEntries = 1;
	f32 m_fEntryGapY = 0.0f;
	bool m_bDirtyRect = false;
	bool m_bLoopSelection = false;
	Kelvo_GUIMenu_CommandManager m_xCommandManager;
	Kelvo_TemplateHashTree<Kelvo_GUIMenu_ConsoleCmd> m_xPopulationFunctionTree;

protected:
	// The window start for the selection (the selection at the top once it has passed the first
	// window); both offsets take it.
	void PlaceWindow();
	// The data word to the game with the list's type.
	void PostToGame(u32 uAction, u32 uData) const;
	void MakeEntries();
	// Sets the layout sizes; the entry array is made again when the allowed count changes.
	void SetLayout(const Kelvo_GUIMenu_Dims& rxDims, u32 uAllowed, u32 uDisplayed);
};
