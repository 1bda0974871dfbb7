/*
 * Backs the payload accessors by comparing the size a message holds with the size a record needs.
 */
#include "Kelvo/Independent/Network/Kelvo_Message.h"

#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

bool Kelvo_Message::HasPayloadOf(u32 uLayoutSize) const
{
	if (m_pData && m_uDataSize >= uLayoutSize)
		return true;
	// A null data pointer is reported as 0 bytes, whatever m_uDataSize says.
	__Kelvo_OutputToDebugger("Message %u from %u refused: payload of %u bytes is shorter than its %u-byte layout\n",
							 u32(m_usMsgID), From, m_pData ? m_uDataSize : 0u, uLayoutSize);
	return false;
}
