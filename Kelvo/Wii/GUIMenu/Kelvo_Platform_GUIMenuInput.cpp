// The menus on the remote: the menu control map on the first remote, its input word, and the text
// input, which this platform has no keyboard for: an input ends at the first menu update after it
// starts, with its buffer as it was.
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"

// State of one text input at a time: Platform_BeginTextInput fills all five, and
// Platform_EndTextInput resets the first three.
bool g_bDoingTextInput = false;
char16_t* g_wszTextInputBuffer = nullptr;
u32 g_uTextInputBufferMaxChars = 0;
u32 g_uTextInputCursorPos = 0;
u32 g_uTextInputFrameNumber = 0;

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_ControlMapping M;

// The controls that have a key; every other control reads 0.
const struct
{
	// A key may feed several controls: KELVO_WII_KEY_A drives 4 debounced and 19 with ON_PRESS, so
	// the hold type tells such entries apart.
	u8 m_ucControl;
	KELVO_WII_KEY m_eKey;
	M::KeyHoldType m_eHoldType;
} s_axMenuKeys[] = {
	{0, KELVO_WII_KEY_UP, M::ON_DEBOUNCED_PRESS},	  {1, KELVO_WII_KEY_DOWN, M::ON_DEBOUNCED_PRESS},
	{2, KELVO_WII_KEY_LEFT, M::ON_DEBOUNCED_PRESS},	  {3, KELVO_WII_KEY_RIGHT, M::ON_DEBOUNCED_PRESS},
	{4, KELVO_WII_KEY_A, M::ON_DEBOUNCED_PRESS},	  {5, KELVO_WII_KEY_1, M::ON_DEBOUNCED_PRESS},
	{6, KELVO_WII_KEY_2, M::ON_DEBOUNCED_PRESS},	  {14, KELVO_WII_KEY_B, M::ON_DEBOUNCED_PRESS},
	{15, KELVO_WII_KEY_UP, M::ON_PRESS},			  {16, KELVO_WII_KEY_DOWN, M::ON_PRESS},
	{17, KELVO_WII_KEY_LEFT, M::ON_PRESS},			  {18, KELVO_WII_KEY_RIGHT, M::ON_PRESS},
	{19, KELVO_WII_KEY_A, M::ON_PRESS},				  {20, KELVO_WII_KEY_1, M::ON_DEBOUNCED_PRESS},
	{21, KELVO_WII_KEY_2, M::ON_DEBOUNCED_PRESS},	  {29, KELVO_WII_KEY_B, M::ON_PRESS},
	{GUI::CONTROL_OPEN_DEBUG_MENU, KELVO_WII_KEY_1, M::ON_DEBOUNCED_PRESS},
};
} // namespace

void Kelvo_GUIMenu_System::Platform_InitInputMappings()
{
	// The old mappings go first, so a repeated call builds the map afresh from the table.
	s_xMenuControlMap.DeleteMappings();
	s_xMenuControlMap.CreateMappings(NUM_MENU_CONTROLS);
	s_xMenuControlMap.m_uControllerIndex = 0;
	for (const auto& rxKey : s_axMenuKeys)
		s_xMenuControlMap.AddKeyMapping(rxKey.m_ucControl, rxKey.m_eKey, rxKey.m_eHoldType, 1.0f);
}

void Kelvo_GUIMenu_System::Platform_ShutdownInputMappings() { s_xMenuControlMap.DeleteMappings(); }

// Packs the controls into a word, bit n standing for control n: with only 0 and 4 nonzero it
// returns 0x11. The shift needs NUM_INPUT_CONTROLS to be at most 32.
u32 Kelvo_GUIMenu_System::Handle_ControllerInput()
{
	u32 uInput = 0;
	for (u32 uControl = 0; uControl < NUM_INPUT_CONTROLS; ++uControl)
		if (s_xMenuControlMap.GetValue(uControl) != 0.0f)
			uInput |= 1u << uControl;
	// Reading the input has this side effect, so a caller should not use the function as a plain
	// query.
	if (s_xMenuControlMap.GetValue(CONTROL_OPEN_DEBUG_MENU) != 0.0f)
		Kelvo_DebugVariableSystem::OpenDisplayDVS();
	return uInput;
}

bool Kelvo_GUIMenu_System::Platform_ShouldUpdateControls() { return true; }
bool Kelvo_GUIMenu_System::Platform_ShouldRenderMenuPages() { return true; }

// The buffer is kept by pointer, not copied, so it must stay valid until Platform_EndTextInput.
// The first argument is ignored.
bool Kelvo_GUIMenu_System::Platform_BeginTextInput(const char16_t*, char16_t* wszBuffer, u32 uMaxChars)
{
	g_bDoingTextInput = true;
	g_wszTextInputBuffer = wszBuffer;
	g_uTextInputBufferMaxChars = uMaxChars;
	// The cursor starts at the capacity, whatever text the buffer holds: 16 for a limit of 16.
	g_uTextInputCursorPos = uMaxChars;
	g_uTextInputFrameNumber = Kelvo_Timers::s_uFrameNumber;
	return true;
}

void Kelvo_GUIMenu_System::Platform_UpdateTextInput() {}
void Kelvo_GUIMenu_System::Platform_RenderTextInput() {}
// The answer does not depend on g_bDoingTextInput, so it is also true when no input was begun.
bool Kelvo_GUIMenu_System::Platform_IsTextInputFinished() { return true; }

// Lets go of the caller's buffer without freeing or changing it; the cursor and frame number keep
// their values until the next begin.
void Kelvo_GUIMenu_System::Platform_EndTextInput()
{
	g_bDoingTextInput = false;
	g_wszTextInputBuffer = nullptr;
	g_uTextInputBufferMaxChars = 0;
}
