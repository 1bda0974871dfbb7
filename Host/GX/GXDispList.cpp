#include "Host/GX/GXDispList.h"

#include "Host/GX/Host_GXCommand.h"
#include "Host/GX/Host_GXState.h"

void GXCallDisplayList(const void* pList, u32 uBytes)
{
	Host_GXFifoWrite(9); // the call command: opcode, address, size
	if (pList && uBytes)
		Host_GXRunCommands(static_cast<const u8*>(pList), uBytes, "display list");
}
