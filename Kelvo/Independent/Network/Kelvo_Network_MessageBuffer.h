#pragma once
// An outgoing buffer to one machine (external network only): messages packed one after another
// (Kelvo_MessagePacking) until the buffer is full or the frame ends, then sent: a single message as
// itself, two or more as one message 91 whose payload is the packed bytes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

class Kelvo_Network_MessageBuffer
{
public:
	static constexpr u32 BUFFER_SIZE = 1266;
	// What a message may need beyond its payload for the buffer to take it (the packed header needs
	// at most 15 bytes).
	static constexpr u32 HEADER_ALLOWANCE = 20;
	static constexpr u16 MSG_BUNDLE = 91;

	Kelvo_Network_MessageBuffer() = default;
	~Kelvo_Network_MessageBuffer();
	Kelvo_Network_MessageBuffer(const Kelvo_Network_MessageBuffer&) = delete;
	Kelvo_Network_MessageBuffer& operator=(const Kelvo_Network_MessageBuffer&) = delete;

	void Initialise(s32 iDestination, bool bGuaranteed);
	void AddMessage(const Kelvo_Message* pxMsg);
	void Flush();

	u32 GetPosition() const { return m_uPosition; }
	u32 GetMsgCount() const { return m_uMsgCount; }
	const char* GetBuffer() const { return m_pcBuffer; }

private:
	bool ShouldGoToMachine(const Kelvo_Message* pxMsg) const;
	bool Pack(const Kelvo_Message* pxMsg);
	Kelvo_Message* MakeMessageOfContents() const;
	void SendToDestination(const Kelvo_Message* pxMsg) const;

	char* m_pcBuffer = nullptr;
	u32 m_uPosition = 0;
	u32 m_uMsgCount = 0;
	s32 m_iDestination = 0; // machine handle; 0 is the server
	bool m_bGuaranteed = false;
};
