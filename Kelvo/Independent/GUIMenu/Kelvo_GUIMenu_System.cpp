#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_GUIMenu_System::ExternalMessageCallback Kelvo_GUIMenu_System::s_pfMessageCallback = nullptr;
Kelvo_ControlMap Kelvo_GUIMenu_System::s_xMenuControlMap;
bool Kelvo_GUIMenu_System::s_bControlMapOnStack = false;
u32 Kelvo_GUIMenu_System::s_uButtonInput = 0;
u32 Kelvo_GUIMenu_System::s_uTextInputID = 0;

namespace
{
constexpr const char* kszMenuAudioFile = "GUIMenu\\GUIAudio.klvBE";
constexpr u16 kusMenuNotifyMsgID = 134;
} // namespace

void Kelvo_GUIMenu_System::Initialise()
{
	Kelvo_GUIMenu_Animator_Storage::Initialise();
	Kelvo_GUIMenu_Audio::Initialise();
	Kelvo_ChunkLoading_System::LoadKelvoFile(kszMenuAudioFile, nullptr);
	Kelvo_GUIMenu_MessagePump::Reset();
	SetFocusedMenuByID(0);
	DestroyAllMenuPages();
	Kelvo_GUIMenu_Animator_Storage::Reset();
	ClearLocalVariables();
	Kelvo_GUIMenu_MessagePump::Initialise();
	Platform_InitInputMappings();
}

void Kelvo_GUIMenu_System::Reset()
{
	Kelvo_GUIMenu_MessagePump::Reset();
	SetFocusedMenuByID(0);
	DestroyAllMenuPages();
	Kelvo_GUIMenu_Animator_Storage::Reset();
}

void Kelvo_GUIMenu_System::Shutdown()
{
	Platform_ShutdownInputMappings();
	SetFocusedMenuByID(0);
	DestroyAllMenuPages();
	Kelvo_GUIMenu_Animator_Storage::Shutdown();
	Kelvo_GUIMenu_Audio::Shutdown();
	Kelvo_GUIMenu_MessagePump::Shutdown();
}

bool Kelvo_GUIMenu_System::LoadMenuText(const char* szStem, u32, s32 iLanguage, bool)
{
	const char* szCode = iLanguage <= 0 ? Kelvo_LocalisedText::GetTwoCharCodeForCurLang()
										: Kelvo_LocalisedText::GetTwoCharCodeForLang(Kelvo_LocalisedText_Language(iLanguage));
	char acPath[256];
	Kelvo_PrintfToBfr(acPath, "Misc\\Menu\\%s_%s.klvBE", sizeof(acPath), true, szStem, szCode);
	return Kelvo_ChunkLoading_System::LoadKelvoFile(acPath, nullptr);
}

void Kelvo_GUIMenu_System::Update()
{
	const u32 uInput = Platform_ShouldUpdateControls() ? Handle_ControllerInput() : 0;
	s_uButtonInput = uInput;
	Handle_MenuPageUpdate(uInput);
}

void Kelvo_GUIMenu_System::Handle_MenuPageUpdate(u32)
{
	DispatchMessages();
	if (s_uTextInputID != 0)
		UpdateTextInput();
}

// Records posted by the handlers are taken in the same drain. A record to a page is offered to each
// listed page in slot order; the table lists none yet.
void Kelvo_GUIMenu_System::DispatchMessages()
{
	while (const Kelvo_Message_GUIMenu_Notify* pxNotify = Kelvo_GUIMenu_MessagePump::GetNextMessage())
	{
		if (pxNotify->uToID == Kelvo_Message_GUIMenu_Notify::OUTSIDE_MENUS)
			SendOutsideMenus(*pxNotify);
	}
}

// To the game's callback; without one to this client's player entity, when the message layer runs.
void Kelvo_GUIMenu_System::SendOutsideMenus(const Kelvo_Message_GUIMenu_Notify& rxNotify)
{
	if (s_pfMessageCallback)
	{
		s_pfMessageCallback(&rxNotify);
		return;
	}
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(kusMenuNotifyMsgID, sizeof(Kelvo_MsgData_GUIMenu_Notify), 0, nullptr);
	if (!pxMsg)
		return;
	Kelvo_MsgData_GUIMenu_Notify* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_GUIMenu_Notify>();
	pxData->uActionType = rxNotify.uActionType;
	pxData->WidgetType = rxNotify.WidgetType;
	pxData->uToID = rxNotify.uToID;
	pxData->uFromID = rxNotify.uFromID;
	pxData->uData = rxNotify.uData;
	pxMsg->SetToGuid(Kelvo_Network::TO_PLAYER_ENTITY);
	pxMsg->SetFromGuid(Kelvo_Network::GetClientID());
	Kelvo_Network::Send(pxMsg, true, true);
}

// The owner of a finished input is looked up among the listed pages' objects; none is listed yet.
void Kelvo_GUIMenu_System::UpdateTextInput()
{
	Platform_UpdateTextInput();
	if (!Platform_IsTextInputFinished())
		return;
	Platform_EndTextInput();
	s_uTextInputID = 0;
}

void Kelvo_GUIMenu_System::Render()
{
	if (s_uTextInputID != 0)
		Platform_RenderTextInput();
}

bool Kelvo_GUIMenu_System::OpenMenuPage(u32, bool, bool) { return false; }
bool Kelvo_GUIMenu_System::CloseMenuPage(u32) { return false; }
bool Kelvo_GUIMenu_System::DestroyMenuPage(u32, bool) { return false; }
void Kelvo_GUIMenu_System::DestroyAllMenuPages() {}
bool Kelvo_GUIMenu_System::IsMenuPageHashActive(u32) { return false; }
u32 Kelvo_GUIMenu_System::GetFocusedMenuByID() { return 0; }

// A non-zero hash that no listed page carries changes nothing.
void Kelvo_GUIMenu_System::SetFocusedMenuByID(u32 uPageID)
{
	if (uPageID != 0 || !s_bControlMapOnStack)
		return;
	Kelvo_ControlManager::PopOverrideControls(&s_xMenuControlMap);
	s_bControlMapOnStack = false;
}

Kelvo_GUIMenu_Page* Kelvo_GUIMenu_System::FindMenuPageByID(u32) { return nullptr; }

void Kelvo_GUIMenu_System::RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback)
{
	s_pfMessageCallback = pfnCallback;
}

void Kelvo_GUIMenu_System::StartTextInput(u32 uOwnerID, char16_t* wszBuffer, u32 uMaxChars, const char16_t* wszInitialText)
{
	s_uTextInputID = uOwnerID;
	Platform_BeginTextInput(wszInitialText ? wszInitialText : u"", wszBuffer, uMaxChars);
}

void Kelvo_GUIMenu_System::ClearLocalVariables()
{
	s_pfMessageCallback = nullptr;
	s_bControlMapOnStack = false;
	s_uButtonInput = 0;
}
