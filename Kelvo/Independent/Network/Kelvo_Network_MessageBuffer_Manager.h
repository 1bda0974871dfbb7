#pragma once
// The outgoing buffers of every machine: an ordinary and a guaranteed buffer per machine handle (a
// client has one pair, to the server).
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer.h"

class Kelvo_Network_MessageBuffer_Manager
{
public:
	explicit Kelvo_Network_MessageBuffer_Manager(int iNumMachines);
	~Kelvo_Network_MessageBuffer_Manager();
	Kelvo_Network_MessageBuffer_Manager(const Kelvo_Network_MessageBuffer_Manager&) = delete;
	Kelvo_Network_MessageBuffer_Manager& operator=(const Kelvo_Network_MessageBuffer_Manager&) = delete;

	Kelvo_Network_MessageBuffer* GetBuffer(int iMachine, bool bGuaranteed) const;
	// Every machine's ordinary buffer, then its guaranteed one.
	void FlushAll();
	int GetNumMachines() const { return m_iNumMachines; }

private:
	Kelvo_Network_MessageBuffer* m_paxBufferArray[2]; // ordinary, guaranteed; indexed by machine
	int m_iNumMachines;
};
