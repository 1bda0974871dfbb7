#pragma once
// The message record through which entities, players and the engine's client services talk. Records
// come from the message layer's pool (Kelvo_Network::CreateMessage) and are routed by their To field
// (Kelvo_Network::Send).
//
// A payload is a big-endian byte image laid out as its message defines, declared as a record of
// Kelvo_BE<T> fields with a size static_assert, and never holds a host pointer:
//
//   struct Kelvo_MsgData_PlayerDisconnected
//   {
//       Kelvo_BE<u32> PlayerGuid;
//       Kelvo_BE<u32> m_eReason;
//   };
//   static_assert(sizeof(Kelvo_MsgData_PlayerDisconnected) == 8);
//
// A sender creates the message with the record's size and fills it in place:
//   Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(96, sizeof(Kelvo_MsgData_PlayerDisconnected), 0, nullptr);
//   if (pxMsg) { pxMsg->GetPayloadToFill<Kelvo_MsgData_PlayerDisconnected>()->PlayerGuid = uGuid; ... }
// and a receiver reads it through GetPayload<T>(), which refuses (null, with a log line) a payload
// shorter than the record.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include <cassert>
#include <type_traits>

class Kelvo_Message
{
public:
	static constexpr u32 FLAG_GUARANTEED = 0x80000000u;
	static constexpr u32 FLAG_FORWARDED = 0x40000000u;
	static constexpr u32 FLAG_ALLOCATED_OWN_DATA = 0x20000000u;

	void* GetData() const { return m_pData; }
	u32 GetDataSize() const { return m_uDataSize; }
	u16 GetMsgID() const { return m_usMsgID; }
	u16 GetEntityClassification() const { return m_usEntityClassification; }
	void SetToGuid(u32 uTo) { To = uTo; }
	void SetFromGuid(u32 uFrom) { From = uFrom; }
	u32 GetToGuid() const { return To; }
	u32 GetFromGuid() const { return From; }
	void UseGuaranteedDelivery() { m_uFlags |= FLAG_GUARANTEED; }

	bool IsGuaranteed() const { return (m_uFlags & FLAG_GUARANTEED) != 0; }
	bool IsForwarded() const { return (m_uFlags & FLAG_FORWARDED) != 0; }
	bool HasAllocatedOwnData() const { return (m_uFlags & FLAG_ALLOCATED_OWN_DATA) != 0; }
	void SetFlag(u32 uFlag, bool bSet) { m_uFlags = bSet ? m_uFlags | uFlag : m_uFlags & ~uFlag; }

	// The payload read as the record T, or null (with a line on the debugger output) when the payload
	// is shorter than T.
	template <class T> const T* GetPayload() const
	{
		static_assert(alignof(T) == 1 && std::is_trivially_copyable_v<T>, "payloads are byte-image records");
		return HasPayloadOf(sizeof(T)) ? static_cast<const T*>(m_pData) : nullptr;
	}
	// The payload as the record T for the sender to fill; the message was created with room for it.
	template <class T> T* GetPayloadToFill()
	{
		static_assert(alignof(T) == 1 && std::is_trivially_copyable_v<T>, "payloads are byte-image records");
		assert(m_pData && m_uDataSize >= sizeof(T));
		return static_cast<T*>(m_pData);
	}

	// Whether the payload holds at least uLayoutSize bytes; logs the refusal when not.
	bool HasPayloadOf(u32 uLayoutSize) const;

	u32 To;			  // a routing code 0-11 or a server entity's GUID
	u32 From;		  // the sender's GUID; 999 means none
	f32 SentTime;	  // server absolute time, stamped by Send when asked
	f32 DeliveryTime; // carried; the layer neither sets nor reads it
	u16 m_usMsgID;
	u16 m_usEntityClassification;
	u32 m_uDataSize;
	void* m_pData;
	u32 m_uFlags;
};
