// Start-up, resources, shutdown and the remotes; the drawing is in Kelvo_Wii_HomeButtonMenu_Render.cpp.
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"

#include "Host/KPAD/kpad.h"
#include "Host/OS/OSReset.h"
#include "Host/OS/OSTime.h"
#include "Host/SC/sc.h"
#include "Host/TPL/Host_TPL.h"
#include "Host/VI/vi.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"

HBMDataInfo Kelvo_Wii_HomeButtonMenu::m_xHbmDataInfo{};
HBMControllerData Kelvo_Wii_HomeButtonMenu::m_xHbmControllerData{};
u32 Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_CLOSED;
void* Kelvo_Wii_HomeButtonMenu::m_pSoundFile = nullptr;
void* Kelvo_Wii_HomeButtonMenu::m_pSoundMemory = nullptr;
OSTick Kelvo_Wii_HomeButtonMenu::m_xBanIconTime = 0;
u32 Kelvo_Wii_HomeButtonMenu::m_uBanIconMode = Kelvo_Wii_HomeButtonMenu::BAN_ICON_HIDDEN;
void* Kelvo_Wii_HomeButtonMenu::m_xIconTpl = nullptr;
TPLPalette Kelvo_Wii_HomeButtonMenu::m_xIconPalette{};

namespace
{
constexpr const char* kszIconFile = "HomeButton/homeBtnIcon.tpl";
constexpr const char* kszSoundFile = "homeButton/HomeButtonSe.brsar"; // the disc finds it ignoring case
// The layout archive of each language code with an archive of its own; its region is the code.
const char* const kaszLayoutArchives[] = {
	"HomeButton/homeBtn.arc",	  "HomeButton/homeBtn_ENG.arc", "HomeButton/homeBtn_GER.arc", "HomeButton/homeBtn_FRA.arc",
	"HomeButton/homeBtn_SPA.arc", "HomeButton/homeBtn_ITA.arc", "HomeButton/homeBtn_NED.arc",
};
constexpr u32 kuNumLanguages = sizeof(kaszLayoutArchives) / sizeof(kaszLayoutArchives[0]);
// The layout's scale for the widescreen picture: 832 / 608 across, 1 down.
constexpr f32 kfAdjustX = 832.0f / 608.0f;
constexpr f32 kfAbsentPointer = -2.0f;

void FreeBlock(void*& rpBlock)
{
	if (rpBlock)
		Kelvo_Wii_MEM2::Free(rpBlock);
	rpBlock = nullptr;
}
} // namespace

void* Kelvo_Wii_HomeButtonMenu::LoadResourceFile(const char* szName, u32* puSize)
{
	if (puSize)
		*puSize = 0;
	const u32 uSize = Kelvo_FileAccess::Platform_GetFileSize(szName);
	if (uSize == 0)
		return nullptr;
	if (uSize > kuMaxResourceSize)
	{
		Kelvo_LoadRefusal::Log("HOME-button menu: %s refused: %u bytes, more than the %u it takes\n", szName, uSize,
							   kuMaxResourceSize);
		return nullptr;
	}
	const int iHandle = Kelvo_FileAccess::Open(szName);
	if (iHandle < 0)
		return nullptr;
	void* pBlock = Kelvo_Wii_MEM2::Allocate(uSize, true);
	if (!Kelvo_FileAccess::ReadData(iHandle, pBlock, static_cast<int>(uSize)))
		FreeBlock(pBlock);
	Kelvo_FileAccess::Close(iHandle);
	if (pBlock && puSize)
		*puSize = uSize;
	return pBlock;
}

s32 Kelvo_Wii_HomeButtonMenu::SoundCallback(s32, s32) { return 0; }

void Kelvo_Wii_HomeButtonMenu::Initialise()
{
	for (HBMKPadData& rxSlot : m_xHbmControllerData.wiiCon)
		rxSlot = HBMKPadData{nullptr, {0.0f, 0.0f}, 0};
	InitHomeButtonInfo(&m_xHbmDataInfo);
	HBMCreate(&m_xHbmDataInfo);
	LoadIcon();
	m_uState = STATE_CLOSED;
	m_uBanIconMode = BAN_ICON_HIDDEN;
}

// Any language without an archive of its own gets the English one and its region.
void Kelvo_Wii_HomeButtonMenu::InitHomeButtonInfo(HBMDataInfo* pxHbmInfo)
{
	HBMDataInfo& rxInfo = *pxHbmInfo;
	rxInfo = HBMDataInfo{};
	const u32 uLanguage = SCGetLanguage();
	rxInfo.region = static_cast<s32>(uLanguage < kuNumLanguages ? uLanguage : SC_LANG_ENGLISH);
	rxInfo.layoutBuf = LoadResourceFile(kaszLayoutArchives[rxInfo.region]);
	rxInfo.spkSeBuf = LoadResourceFile("HomeButton/SpeakerSe.arc");
	rxInfo.msgBuf = LoadResourceFile("HomeButton/home.csv");
	rxInfo.configBuf = LoadResourceFile("HomeButton/config.txt");
	rxInfo.sound_callback = SoundCallback;
	rxInfo.backFlag = 0;
	rxInfo.cursor = 0;
	rxInfo.adjust = HBMVec2{kfAdjustX, 1.0f};
	rxInfo.frameDelta = 1.0f;
	rxInfo.mem = Kelvo_Wii_MEM2::Allocate(kuMenuMemorySize, true);
	rxInfo.memSize = kuMenuMemorySize;
	rxInfo.pAllocator = nullptr;
}

// A file that is missing, empty or not a whole texture palette leaves a line in the load log: the
// icon then never draws.
void Kelvo_Wii_HomeButtonMenu::LoadIcon()
{
	u32 uSize = 0;
	m_xIconTpl = LoadResourceFile(kszIconFile, &uSize);
	if (!m_xIconTpl && Kelvo_FileAccess::Platform_GetFileSize(kszIconFile) == 0)
		Kelvo_LoadRefusal::Log("HOME-button menu: %s not loaded: the file is missing or empty\n", kszIconFile);
	if (m_xIconTpl && !TPLBind(&m_xIconPalette, m_xIconTpl, uSize))
	{
		Kelvo_LoadRefusal::Log("HOME-button menu: %s refused: not a texture palette\n", kszIconFile);
		FreeBlock(m_xIconTpl);
	}
}

// A second start of the sound system (a restart) takes the blocks of the first back first.
void Kelvo_Wii_HomeButtonMenu::InitialiseSound()
{
	FreeBlock(m_pSoundFile);
	FreeBlock(m_pSoundMemory);
	m_pSoundFile = LoadResourceFile(kszSoundFile);
	m_pSoundMemory = Kelvo_Wii_MEM2::Allocate(kuSoundHeapSize, true);
	HBMCreateMemorySound(m_pSoundFile, m_pSoundMemory, kuSoundHeapSize);
}

void Kelvo_Wii_HomeButtonMenu::Shutdown()
{
	Host_TPLUnbind(&m_xIconPalette);
	FreeBlock(m_xIconTpl);
	FreeBlock(m_pSoundMemory);
	FreeBlock(m_pSoundFile);
	HBMDelete();
	FreeBlock(m_xHbmDataInfo.layoutBuf);
	FreeBlock(m_xHbmDataInfo.spkSeBuf);
	FreeBlock(m_xHbmDataInfo.msgBuf);
	FreeBlock(m_xHbmDataInfo.configBuf);
	FreeBlock(m_xHbmDataInfo.mem);
}

void Kelvo_Wii_HomeButtonMenu::ProcessController()
{
	const u32 uMenuState = m_uState & STATE_MASK;
	if (uMenuState == STATE_OPEN)
	{
		ReadRemotes();
		ActOnSelection(HBMCalc(&m_xHbmControllerData));
	}
	else if (uMenuState == STATE_CLOSED && IsHomePressed())
	{
		if (!(m_uState & STATE_FORBIDDEN))
		{
			HBMInit();
			m_uState = STATE_OPENING;
		}
		else if (m_uBanIconMode == BAN_ICON_HIDDEN)
		{
			m_uBanIconMode = BAN_ICON_FADING_IN;
			m_xBanIconTime = OSGetTick();
		}
	}
}

// A remote alone or with its nunchuk is handed over with its newest sample and pointer; anything else
// is marked absent, with its pointer sensing off until it returns.
void Kelvo_Wii_HomeButtonMenu::ReadRemotes()
{
	for (u32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c)
	{
		HBMKPadData& rxSlot = m_xHbmControllerData.wiiCon[c];
		const s32 iChan = static_cast<s32>(c);
		u32 uType = WPAD_DEV_NOT_FOUND;
		const bool bRemote = WPADProbe(iChan, &uType) != WPAD_ERR_NO_CONTROLLER &&
							 (uType == WPAD_DEV_CORE || uType == WPAD_DEV_FREESTYLE);
		Kelvo_Wii_Controller* pxController = dynamic_cast<Kelvo_Wii_Controller*>(Kelvo_Input::GetController(c));
		if (bRemote && pxController)
		{
			if (rxSlot.use_devtype != WPAD_DEV_CORE)
				KPADEnableDPD(iChan);
			rxSlot.kpad = &pxController->m_axKpadStatus[0];
			rxSlot.pos = HBMVec2{rxSlot.kpad->pos.x, rxSlot.kpad->pos.y};
			rxSlot.use_devtype = WPAD_DEV_CORE;
			continue;
		}
		if (rxSlot.use_devtype != WPAD_DEV_NOT_FOUND)
			KPADDisableDPD(iChan);
		rxSlot = HBMKPadData{nullptr, {kfAbsentPointer, kfAbsentPointer}, WPAD_DEV_NOT_FOUND};
	}
}

// Back to the game closes the menu at the end of this frame's drawing; the system menu and reset leave
// the program over a black screen. The other choices do nothing.
void Kelvo_Wii_HomeButtonMenu::ActOnSelection(HBMSelectBtnNum eSelection)
{
	switch (eSelection)
	{
	case HBM_SELECT_HOMEBTN:
		m_uState = (m_uState & ~STATE_MASK) | STATE_CLOSING;
		break;
	case HBM_SELECT_BTN1:
		BlankScreen();
		OSReturnToMenu();
		break;
	case HBM_SELECT_BTN2:
		BlankScreen();
		OSRestart(0);
		break;
	default:
		break;
	}
}

bool Kelvo_Wii_HomeButtonMenu::IsHomePressed()
{
	for (u32 c = 0; c < Kelvo_Input::MAX_CONTROLLERS; ++c)
		if (Kelvo_Input::IsKeyPressed(c, KELVO_WII_KEY_HOME))
			return true;
	return false;
}

void Kelvo_Wii_HomeButtonMenu::BlankScreen()
{
	VISetBlack(TRUE);
	VIFlush();
	VIWaitForRetrace();
}
