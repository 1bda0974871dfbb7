#pragma once
// The numeric widget: a spinner bound to a console variable. Select enters editing; left and right
// step the value between the minimum and the maximum with auto-repeat, flashing the decrease or
// increase arrow on each step; select or back leave editing. A text child shows the value as an
// integer or with a fixed number of decimals. The game (and the HUD) set the value by notification.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Element_Image;
class Kelvo_GUIMenu_Element_Text;

class Kelvo_GUIMenu_Widget_Numeric : public Kelvo_GUIMenu_Widget_Base
{
public:
	// Numeric flags: read the value from the variable every frame; stay editing.
	static constexpr u32 NUMERIC_FLAG_FOLLOW_VAR = 1;
	static constexpr u32 NUMERIC_FLAG_ALWAYS_EDITING = 2;
	static constexpr u32 MAX_PRECISION = 5;
	static constexpr u32 HIGHEST_VERSION = 3;

	Kelvo_GUIMenu_Widget_Numeric();
	~Kelvo_GUIMenu_Widget_Numeric() override = default;

	// The widget drawn with each arrow in the flash colour while its countdown runs.
	void Render(u32 uStateMask) override;
	// The states, the children once more, the flash countdowns and the feedback text.
	void Update(f32 fDeltaTime) override;
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// With object flag 0x40: the variable written and the value x 100 reported to the game.
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// The game's push (action 0x10001): the data as the value, neither scaled nor clamped.
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// Answered with the value x 1000.
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	// The range and the value from the bound variable, when it exists and is an integer or a float.
	void InitFromConsoleVar();
	bool HandleInputAutoRepeat(bool bHeld);

	f32 m_fElapsedTime = 0.0f;
	u32 m_uButtonRepeatPhase = 0;
	f32 m_fCurrentRepeatDelay = 0.0f;
	f32 m_fInitialRepeatDelay = DEFAULT_INITIAL_REPEAT_DELAY;
	f32 m_fSecondaryRepeatDelay = DEFAULT_SECONDARY_REPEAT_DELAY;
	f32 m_fCurrentValue = 0.0f;
	f32 m_fMinValue = 0.0f;
	f32 m_fMaxValue = 1.0f;
	f32 m_fStepValue = 0.0f;
	Kelvo_RGBA m_xFlashColour = Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
	f32 m_fDecFlashTimerCountdown = 0.0f;
	f32 m_fIncFlashTimerCountdown = 0.0f;
	f32 m_fFlashTimerStartVal = 0.1f;
	Kelvo_GUIMenu_Element_Image* m_pxDecImage = nullptr;
	Kelvo_GUIMenu_Element_Image* m_pxIncImage = nullptr;
	Kelvo_GUIMenu_Element_Text* m_pxFeedbackText = nullptr;
	bool m_bDisplayAsInteger = false;
	u32 m_uFloatingPointPrecision = 3;
	u32 m_uNumericFlags = 0;
	Kelvo_GUIMenu_ConsoleVar m_xConsoleVar;

private:
	void ShowValue();
};
