#include "Tests/Support/Test_RemoteInput.h"

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"

Test_RemoteInput::Test_RemoteInput(const char* szScript, bool bIsFile)
	: m_uStartFrame(Host_TimeFramesCompleted()), m_bWasVirtual(Host_TimeIsVirtual()),
	  m_szPreviousInput(Host_GetOptions().m_szInput)
{
	Host_TimeSetVirtual(true);
	// A file goes the way of "--input FILE": the options name it and the library loads it when first
	// read; the frame count is its frame 0 only in a fresh program, so text is offset instead.
	Host_GetOptions().m_szInput = bIsFile ? szScript : nullptr;
	Host_WPADUseScriptText(bIsFile ? nullptr : szScript, m_uStartFrame);
	Kelvo_Timers::Reset();
	Kelvo_Input::Initialise();
}

Test_RemoteInput::~Test_RemoteInput()
{
	Kelvo_Input::Shutdown();
	Host_WPADUseScriptText(nullptr, 0);
	Host_GetOptions().m_szInput = m_szPreviousInput;
	Host_TimeSetVirtual(m_bWasVirtual);
}

void Test_RemoteInput::Frame()
{
	Kelvo_Input::Update();
	Kelvo_ControlManager::Update();
	Host_TimeEndOfFrame();
	Kelvo_Timers::HandlePrimaryTimer();
	++m_uFrame;
}
