#pragma once
// Our own in-process host device for the host I/O interface (tests): what the development host would
// do on its side. Attached, enumeration finds it; its mail goes to the console's receive callback,
// and what the console writes is handed to it.
#include "Host/HIO2/hio2.h"

class Host_HIO2Device
{
public:
	virtual ~Host_HIO2Device() = default;
	virtual HIO2DeviceType GetType() const { return HIO2_DEVICE_EXI2USB_0; }
	// Whether an open succeeds.
	virtual bool Open() { return true; }
	// The host's mailbox as the console reads it.
	virtual u32 ReadMailbox() = 0;
	// The console's mail to the host; false: the interface is busy (the console retries).
	virtual bool WriteMailbox(u32 uMail) = 0;
	// A write into the host's memory; false: busy.
	virtual bool Write(u32 uAddress, const void* pBuffer, s32 iSize) = 0;
};

// Attaches the device (null detaches it, and an open handle becomes invalid).
void Host_HIO2Attach(Host_HIO2Device* pxDevice);
// The host posts mail: the open handle's receive callback runs (the caller makes the mail readable
// through its ReadMailbox first). Nothing happens while no handle is open.
void Host_HIO2MailArrived();
// The host goes away: the open handle's disconnect callback runs and the handle closes.
void Host_HIO2Disconnect();
