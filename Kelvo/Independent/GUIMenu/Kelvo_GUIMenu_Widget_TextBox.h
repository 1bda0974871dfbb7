#pragma once
// The text box: shows one of its text elements. With a maximum character count it takes text entry
// into a string console variable through the platform's text input (select starts it), shown as
// typed or masked as a password; without one it is a read-only view whose text scrolls up and down
// while select is held.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Element_Text;

class Kelvo_GUIMenu_Widget_TextBox : public Kelvo_GUIMenu_Widget_Base
{
public:
	static constexpr u32 HIGHEST_VERSION = 4;
	// A layout asking for a longer entry than this is refused.
	static constexpr u32 MAX_ENTRY_CHARS = 4096;
	// The object flags set on the shown element, so that it is drawn in every state.
	static constexpr u32 ALL_STATE_FLAGS = 0x43F;
	// Print flags the scroll limit is measured with.
	static constexpr u32 MEASURE_PRINT_FLAGS = 0x180;
	// A password being typed shows at most this many asterisks.
	static constexpr u32 MAX_MASK_CHARS = 63;

	Kelvo_GUIMenu_Widget_TextBox();
	~Kelvo_GUIMenu_Widget_TextBox() override;

	// The entry (or its mask, or the prompt) into the shown element, then the widget's drawing.
	void Render(u32 uStateMask) override;
	// The widget's update, then the scroll limit.
	void Update(f32 fDeltaTime) override;
	// An empty entry of the source's size, the password rule and the variable (not the shown element
	// or the blank rule).
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	// Versions 0 to 4.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// The entry written to the variable.
	void TextInputEnded() override;
	// The entry sized by the variable and read from it.
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// An empty entry without blanks allowed gives the variable the prompt.
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	// The direct text child of the id becomes the shown element; false (nothing changed) for none.
	bool SetActiveText(u32 uHashID);
	// The lowest vertical text offset, from the shown text's height in the element.
	void BuildDisplayParams();

	f32 m_fOffsetYLimit = 0.0f;
	Kelvo_GUIMenu_Element_Text* m_pxActiveTextElement = nullptr;
	u32 m_uActiveTextFlagBackup = 0;
	char16_t* m_wszTextEntryString = nullptr; // owned
	u32 m_uTextEntryMaxChars = 0;
	bool m_bIsPasswordField = false;
	bool m_bAllowBlankString = false;
	Kelvo_GUIMenu_ConsoleVar m_xConsoleVar;

private:
	// An empty entry buffer of uChars wide characters.
	void MakeEntryBuffer(u32 uChars);
};
