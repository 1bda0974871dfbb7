/*
 * Plays the host interface with one attached device and one handle, which is valid only while
 * s_xState says it is open. HIO2Open records the two callbacks, the console's calls reach the
 * device through OpenDevice, and the Host_ functions run the callbacks from the host's side.
 * Host_HIO2Attach comes first, since without a device nothing can be opened.
 */
#include "Host/HIO2/hio2.h"

#include "Host/HIO2/Host_HIO2.h"

namespace
{
struct HIO2State
{
	Host_HIO2Device* m_pxDevice = nullptr;
	bool m_bOpen = false;
	HIO2ReceiveCallback m_pfnReceive = nullptr;
	HIO2DisconnectCallback m_pfnDisconnect = nullptr;
};

HIO2State s_xState;
constexpr HIO2Handle kiHandle = 0;

Host_HIO2Device* OpenDevice(HIO2Handle hHandle)
{
	return hHandle == kiHandle && s_xState.m_bOpen ? s_xState.m_pxDevice : nullptr;
}
} // namespace

BOOL HIO2Init() { return TRUE; }

void HIO2Exit() { s_xState.m_bOpen = false; }

BOOL HIO2EnumDevices(HIO2EnumCallback pfnCallback)
{
	if (s_xState.m_pxDevice && pfnCallback)
		pfnCallback(s_xState.m_pxDevice->GetType());
	return TRUE;
}

HIO2Handle HIO2Open(HIO2DeviceType eType, HIO2ReceiveCallback pfnReceive, HIO2DisconnectCallback pfnDisconnect)
{
	Host_HIO2Device* pxDevice = s_xState.m_pxDevice;
	// The device's own Open runs last, so it is not asked when the handle is taken or the type
	// differs.
	if (!pxDevice || s_xState.m_bOpen || eType != pxDevice->GetType() || !pxDevice->Open())
		return HIO2_INVALID_HANDLE_VALUE;
	s_xState.m_bOpen = true;
	s_xState.m_pfnReceive = pfnReceive;
	s_xState.m_pfnDisconnect = pfnDisconnect;
	return kiHandle;
}

BOOL HIO2Close(HIO2Handle hHandle)
{
	if (!OpenDevice(hHandle))
		return FALSE;
	s_xState.m_bOpen = false;
	return TRUE;
}

BOOL HIO2ReadMailbox(HIO2Handle hHandle, u32* puMail)
{
	Host_HIO2Device* pxDevice = OpenDevice(hHandle);
	if (!pxDevice || !puMail)
		return FALSE;
	*puMail = pxDevice->ReadMailbox();
	return TRUE;
}

BOOL HIO2WriteMailbox(HIO2Handle hHandle, u32 uMail)
{
	Host_HIO2Device* pxDevice = OpenDevice(hHandle);
	return pxDevice && pxDevice->WriteMailbox(uMail) ? TRUE : FALSE;
}

BOOL HIO2Write(HIO2Handle hHandle, u32 uAddress, const void* pBuffer, s32 iSize)
{
	Host_HIO2Device* pxDevice = OpenDevice(hHandle);
	return pxDevice && iSize >= 0 && pxDevice->Write(uAddress, pBuffer, iSize) ? TRUE : FALSE;
}

void Host_HIO2Attach(Host_HIO2Device* pxDevice)
{
	// Replacing the whole state drops an open handle and its callbacks without running the
	// disconnect callback.
	s_xState = HIO2State{};
	s_xState.m_pxDevice = pxDevice;
}

void Host_HIO2MailArrived()
{
	if (s_xState.m_bOpen && s_xState.m_pfnReceive)
		s_xState.m_pfnReceive(kiHandle);
}

void Host_HIO2Disconnect()
{
	if (!s_xState.m_bOpen)
		return;
	// Closed before the callback, which therefore finds the handle invalid and may open again; the
	// device stays attached.
	s_xState.m_bOpen = false;
	if (s_xState.m_pfnDisconnect)
		s_xState.m_pfnDisconnect(kiHandle);
}
