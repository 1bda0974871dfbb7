#pragma once
// The check box: an on/off value bound to a console variable, read as its page opens and written on
// every change. Select toggles it, or (check box flag 1) left and right toggle it while up and down
// navigate. Its children show by the value: a child whose threshold condition is EQUAL 1 only while
// it is on, EQUAL 0 only while it is off.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Widget_CheckBox : public Kelvo_GUIMenu_Widget_Base
{
public:
	static constexpr u32 CHECKBOX_FLAG_LEFT_RIGHT = 1;
	static constexpr u32 HIGHEST_VERSION = 2;

	Kelvo_GUIMenu_Widget_CheckBox();
	~Kelvo_GUIMenu_Widget_CheckBox() override = default;

	void Render(u32 uStateMask) override;
	void Update(f32 fDeltaTime) override;
	// The binding and the flags, not the value.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// Another check box's value, or the game's: any non-zero data turns it on.
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	bool m_bIsOn = false;
	Kelvo_GUIMenu_ConsoleVar m_xConsoleVar;
	u32 m_uCheckboxFlags = 0;

private:
	// The value to the game (object flag 0x80 set) and to the variable.
	void ReportChange();
};
