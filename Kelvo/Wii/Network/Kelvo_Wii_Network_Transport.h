#pragma once
// The seam where a network transport attaches to the message layer's platform half. This platform
// has none, so nothing is attached and the remote paths send nothing; tests attach a recorder to see
// what the outgoing buffers send.
class Kelvo_Message;

class Kelvo_Wii_Network_Transport
{
public:
	virtual ~Kelvo_Wii_Network_Transport() = default;
	virtual void SendMessageToServer(const Kelvo_Message* pxMsg) = 0;
	virtual void SendMessageToClientMachine(const Kelvo_Message* pxMsg, int iMachine) = 0;

	static Kelvo_Wii_Network_Transport* s_pxAttached;
};
