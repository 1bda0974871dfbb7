/*
 * Frees the decal buffer, which needs Kelvo_DecalBuffer's full definition for its virtual
 * destructor.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_Handler.h"

#include "Kelvo/Independent/SpecialFX/Kelvo_DecalBuffer.h"

void Kelvo_Decal_Handler::DestroyBuffer()
{
	delete m_pxFirstDecalBuffer;
	m_pxFirstDecalBuffer = nullptr;
}
