#include "Host/GX/GXTexture.h"

#include "Host/GX/Host_GXState.h"

void GXInvalidateTexAll() { Host_GXFifoWrite(10); }
